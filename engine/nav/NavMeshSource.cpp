/*
 * Flattens the static colliders of a scene into one world-space triangle soup and fingerprints it.
 * CollectFrom walks the object tree from each root, the tree walk picks objects by activity and
 * layer, and a dispatcher turns each accepted collider into triangles. These steps append to the
 * same two arrays, so index values are offset by the vertex count found before a shape is added.
 * Hash reads the arrays in stored order, so the same shapes gathered in another order give another
 * fingerprint.
 */
#include "engine/nav/NavMeshSource.h"

#include <cstring>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

// The w of 1 lets the translation apply. The resulting w is dropped without a divide, which suits
// an affine matrix but not a projection.
Vector3 NavSourcePoint(const Matrix4& toWorld, const Vector3& local)
{
    return Vector3(toWorld * glm::vec4(local, 1.0f));
}

// Terrain cells as two up-facing triangles each, split as the collider splits them.
void NavSourceTerrain(NavMeshSource& out, const TerrainCollider& terrain)
{
    const TerrainData& data = terrain.terrainData;
    if (!data.IsValid())
        return;
    const Matrix4 toWorld = terrain.transform().localToWorldMatrix();
    // n samples per side span n - 1 cells, so a terrain 100 wide with 101 samples has columns 1
    // apart.
    const int n = data.resolution;
    const float dx = data.width / static_cast<float>(n - 1);
    const float dz = data.length / static_cast<float>(n - 1);
    const int first = out.vertexCount();
    out.vertices.reserve(out.vertices.size() + static_cast<std::size_t>(n) * n * 3);
    for (int z = 0; z < n; ++z) {
        for (int x = 0; x < n; ++x) {
            const Vector3 p = NavSourcePoint(
                toWorld, Vector3(static_cast<float>(x) * dx, data.GetHeight(x, z), static_cast<float>(z) * dz));
            out.vertices.insert(out.vertices.end(), {p.x, p.y, p.z});
        }
    }
    out.indices.reserve(out.indices.size() + static_cast<std::size_t>(n - 1) * (n - 1) * 6);
    for (int z = 0; z + 1 < n; ++z) {
        for (int x = 0; x + 1 < n; ++x) {
            // With n = 3, first = 0 and x = z = 1 the corners are 4, 5, 7 and 8, giving triangles
            // 4-7-5 and 5-7-8. Going from a to c (+z) before b (+x) is what points the normal up.
            const int a = first + z * n + x;  // (x, z)
            const int b = a + 1;              // (x + 1, z)
            const int c = a + n;              // (x, z + 1)
            const int d = c + 1;              // (x + 1, z + 1)
            out.indices.insert(out.indices.end(), {a, c, b, b, c, d});
        }
    }
}

void NavSourceMesh(NavMeshSource& out, const MeshCollider& mesh)
{
    const int count = static_cast<int>(mesh.vertices.size());
    const Matrix4 toWorld = mesh.transform().localToWorldMatrix();
    // Testing i + 2 drops an incomplete triple at the end: seven indices give two triangles.
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const int a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue;  // the collider reports a malformed mesh itself
        out.AddTriangle(NavSourcePoint(toWorld, mesh.vertices[static_cast<std::size_t>(a)]),
                        NavSourcePoint(toWorld, mesh.vertices[static_cast<std::size_t>(b)]),
                        NavSourcePoint(toWorld, mesh.vertices[static_cast<std::size_t>(c)]));
    }
}

void NavSourceCollider(NavMeshSource& out, const Collider& collider)
{
    if (collider.isTrigger || !collider.enabled() || collider.attachedRigidbody())
        return;
    // Spheres and capsules are approximated by their enclosing boxes in the collider's own frame.
    // Sizes are made positive first, because a negative extent would mirror the box and could turn
    // its faces inside out. A collider of a type not tested below adds nothing.
    const Matrix4 toWorld = collider.transform().localToWorldMatrix();
    if (const auto* terrain = dynamic_cast<const TerrainCollider*>(&collider))
        NavSourceTerrain(out, *terrain);
    else if (const auto* box = dynamic_cast<const BoxCollider*>(&collider))
        out.AddBox(toWorld, box->center, glm::abs(box->size) * 0.5f);
    else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider))
        out.AddBox(toWorld, sphere->center, Vector3(std::abs(sphere->radius)));
    else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        Vector3 half(std::abs(capsule->radius));
        // An axis outside 0 to 2 falls back to y, which also keeps the subscript on half in range.
        const int axis = capsule->direction >= 0 && capsule->direction <= 2 ? capsule->direction : 1;
        // Height includes the round caps, so it cannot shrink the box below the radius: radius 0.5
        // and height 2 give a half extent of 1 on the axis, height 0.6 gives 0.5.
        half[axis] = std::max(half[axis], 0.5f * std::abs(capsule->height));
        out.AddBox(toWorld, capsule->center, half);
    } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider))
        NavSourceMesh(out, *mesh);
}

// An inactive object cuts off its whole subtree, while a layer outside the mask skips just that
// object's colliders and still descends to its children.
void NavSourceTree(NavMeshSource& out, const GameObject& object, std::uint32_t layerMask)
{
    if (!object.activeSelf())
        return;
    if (layerMask & (1u << (object.layer() & 31))) {
        for (const auto& component : object.components()) {
            if (const auto* collider = dynamic_cast<const Collider*>(component.get()))
                NavSourceCollider(out, *collider);
        }
    }
    for (int i = 0; i < object.childCount(); ++i)
        NavSourceTree(out, object.GetChild(i), layerMask);
}

}  // namespace

int NavMeshSource::AddVertex(const Vector3& v)
{
    vertices.insert(vertices.end(), {v.x, v.y, v.z});
    return vertexCount() - 1;
}

void NavMeshSource::AddTriangle(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // Vertices are not shared between triangles; each call appends three. The declarators run left
    // to right, so the winding of a, b, c is kept.
    const int ia = AddVertex(a), ib = AddVertex(b), ic = AddVertex(c);
    indices.insert(indices.end(), {ia, ib, ic});
}

void NavMeshSource::AddBox(const Matrix4& toWorld, const Vector3& center, const Vector3& half)
{
    const int first = vertexCount();
    // Bits 0, 1 and 2 of i choose the positive side on x, y and z, so corner 6 is (-x, +y, +z).
    // The face table depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const Vector3 corner(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
        AddVertex(NavSourcePoint(toWorld, center + corner));
    }
    // Outward-facing faces, counter-clockwise seen from outside (up-facing top for the builder).
    static constexpr int kFaces[12][3] = {{2, 6, 3}, {3, 6, 7}, {0, 1, 4}, {1, 5, 4}, {0, 2, 1}, {1, 2, 3},
                                          {4, 5, 6}, {5, 7, 6}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    for (const auto& face : kFaces)
        indices.insert(indices.end(), {first + face[0], first + face[1], first + face[2]});
}

// Nothing is cleared first, so collecting the same scene twice duplicates its triangles.
void NavMeshSource::CollectFrom(const Scene& scene, std::uint32_t layerMask)
{
    for (int i = 0; i < scene.rootCount(); ++i)
        NavSourceTree(*this, scene.GetRoot(i), layerMask);
}

std::uint64_t NavMeshSource::Hash() const
{
    // FNV-1a over 32-bit words: the exact bits of every coordinate and index.
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](std::uint32_t word) {
        hash ^= word;
        hash *= 1099511628211ull;
    };
    for (const float v : vertices) {
        std::uint32_t bits = 0;
        // Copying the bits avoids rounding and aliasing trouble; it also makes 0.0 and -0.0 hash
        // differently.
        std::memcpy(&bits, &v, sizeof bits);
        mix(bits);
    }
    for (const int i : indices)
        mix(static_cast<std::uint32_t>(i));
    // The length marks where coordinates end and indices begin, which the run of words alone does
    // not show.
    mix(static_cast<std::uint32_t>(vertices.size()));
    return hash;
}

}  // namespace engine
