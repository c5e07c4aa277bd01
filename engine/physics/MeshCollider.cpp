/*
 * Turns a triangle mesh into a Bullet shape: a convex hull, or a triangle tree over a scaled copy
 * of the vertices. CreateShape checks the indices first, since Bullet reads them without a vertex
 * lookup of ours in between. SetMesh and the shape key work together through revision_ to trigger
 * a rebuild.
 */
#include "engine/physics/MeshCollider.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BulletMath.h"
#include "engine/registry/TypeBuilder.h"

namespace engine {

namespace {

// The scaled copy of the mesh that Bullet reads; a base of the shape so it outlives the shape's
// own destructor.
struct MeshStorage {
    std::vector<float> xyz;
    std::vector<int> triangles;
    // Holds pointers into the two vectors above, so it must be declared after them and they must
    // not be resized.
    btTriangleIndexVertexArray array;

    MeshStorage(std::vector<float> points, std::vector<int> indices)
        : xyz(std::move(points)),
          triangles(std::move(indices)),
          array(static_cast<int>(triangles.size() / 3), triangles.data(), 3 * static_cast<int>(sizeof(int)),
                static_cast<int>(xyz.size() / 3), xyz.data(), 3 * static_cast<int>(sizeof(float)))
    {
    }
};

// MeshStorage comes first in the base list, so array exists before the Bullet base receives its
// address.
class OwnedMeshShape : private MeshStorage, public btBvhTriangleMeshShape {
public:
    OwnedMeshShape(std::vector<float> points, std::vector<int> indices)
        : MeshStorage(std::move(points), std::move(indices)), btBvhTriangleMeshShape(&array, true)
    {
    }
};

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newIndices)
{
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // A new mesh with the same vertex and index counts would otherwise give an equal key and keep
    // the old shape.
    MarkShapeDirty();
}

std::unique_ptr<btCollisionShape> MeshCollider::CreateShape(const Vector3& scale)
{
    auto fail = [this](const std::string& why) {
        engine().debug.LogError("MeshCollider on '" + gameObject().path() + "': " + why);
        return nullptr;
    };
    // An empty list needs its own test, because 0 is also a multiple of 3.
    if (indices.empty() || indices.size() % 3 != 0)
        return fail(std::to_string(indices.size()) + " indices do not make whole triangles");
    for (int index : indices) {
        if (index < 0 || index >= static_cast<int>(vertices.size()))
            return fail("index " + std::to_string(index) + " is out of range (" +
                        std::to_string(vertices.size()) + " vertices)");
    }
    if (convex) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounding box update, which then runs once after the loop
        // instead of for each point. Vertices that no triangle uses still shape the hull.
        for (const Vector3& v : vertices)
            hull->addPoint(bullet::ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    std::vector<float> points;
    points.reserve(vertices.size() * 3);
    for (const Vector3& v : vertices) {
        const Vector3 scaled = v * scale;
        points.insert(points.end(), {scaled.x, scaled.y, scaled.z});
    }
    // The indices are copied, not moved, because the collider needs them again for the next
    // rebuild.
    return std::make_unique<OwnedMeshShape>(std::move(points), indices);
}

void MeshCollider::FillShapeKey(ShapeKey& key) const
{
    // Only the counts enter the key, so moving a vertex in place goes unnoticed until
    // MarkShapeDirty raises the revision.
    key.values = {static_cast<float>(vertices.size()), static_cast<float>(indices.size()), convex ? 1.0f : 0.0f};
    key.revision = revision_;
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& type)
{
    DescribeBase(type);
    type.field("vertices", &MeshCollider::vertices)
        .field("indices", &MeshCollider::indices)
        .field("convex", &MeshCollider::convex);
}

}  // namespace engine
