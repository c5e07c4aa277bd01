/*
 * Builds the vertex and index lists of the built-in meshes in memory, with no GL calls. Flat
 * shapes are put together from quads by AddQuad. Round ones are a short profile of (radius,
 * height) points that Lathe turns about the y axis. Both give a face its own four vertices, all
 * with the same normal, so shapes look faceted, and both wind triangles clockwise as seen from
 * outside, which the renderer treats as the front.
 */
#include "engine/render/Primitives.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The corners must run so that cross(b - a, c - a) points along `normal`; reversed, the face would
// be culled. Both triangles share the diagonal a-c. `base` is read before the vertices go in: a
// second quad starts at 4 and gets indices 4 5 6, 4 6 7.
void AddQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal)
{
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector3 corners[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        mesh.vertices.push_back({corners[i], normal, Vector3(1.0f), uvs[i]});
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(base + index);
}

}  // namespace

// An unknown name leaves `out` untouched.
bool Primitives::Make(std::string_view name, MeshData& out)
{
    if (name == "box") out = Box();
    else if (name == "sphere") out = Sphere();
    else if (name == "capsule") out = Capsule();
    else if (name == "cylinder") out = Cylinder();
    else if (name == "cone") out = Cone();
    else if (name == "plane") out = Plane();
    else return false;
    return true;
}

MeshData Primitives::Box()
{
    MeshData mesh;
    const float h = 0.5f;
    AddQuad(mesh, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(mesh, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(mesh, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(mesh, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(mesh, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(mesh, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return mesh;
}

MeshData Primitives::Sphere()
{
    Vector2 profile[13];
    // Thirteen points in steps of 15 degrees from the bottom pole to the top one: i = 0 gives (0,
    // -0.5), i = 6 the equator (0.5, 0), i = 12 gives (0, 0.5).
    for (int i = 0; i <= 12; ++i) {
        const float angle = kPi * (static_cast<float>(i) / 12.0f - 0.5f);
        profile[i] = {0.5f * std::cos(angle), 0.5f * std::sin(angle)};
    }
    return Lathe(profile, 13, 20);
}

MeshData Primitives::Capsule()
{
    // Two hemispheres of radius 0.5 joined by a cylinder: 2 m tall in all, like the colliders.
    Vector2 profile[14];
    // Fills the profile from both ends at once: i = 0 sets the tips (0, -1) and (0, 1), i = 6 sets
    // points 6 and 7 at (0.5, -0.5) and (0.5, 0.5). The band between those two is the straight
    // wall.
    for (int i = 0; i <= 6; ++i) {
        const float angle = 0.5f * kPi * (static_cast<float>(i) / 6.0f - 1.0f);
        profile[i] = {0.5f * std::cos(angle), -0.5f + 0.5f * std::sin(angle)};
        profile[13 - i] = {profile[i].x, -profile[i].y};
    }
    return Lathe(profile, 14, 20);
}

MeshData Primitives::Cylinder()
{
    const Vector2 profile[] = {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.5f}};
    return Lathe(profile, 6, 20);
}

MeshData Primitives::Cone()
{
    // The slope runs by (-0.5, 1), so its normal leans up: (1, 0.5) normalised, about (0.89,
    // 0.45).
    const Vector2 profile[] = {{0.0f, -0.5f}, {0.5f, -0.5f}, {0.5f, -0.5f}, {0.0f, 0.5f}};
    return Lathe(profile, 4, 20);
}

MeshData Primitives::Plane()
{
    MeshData mesh;
    AddQuad(mesh, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return mesh;
}

// The profile must run from bottom to top along the outside: the normal is the direction of travel
// turned toward +radius, so a reversed profile would face inward.
MeshData Primitives::Lathe(const Vector2* profile, int count, int sides)
{
    // Flat-shaded: every band between two profile points gets its own vertices, so a repeated
    // profile point makes a hard edge (the rim of a cylinder).
    MeshData mesh;
    for (int i = 0; i + 1 < count; ++i) {
        const Vector2 p0 = profile[i];
        const Vector2 p1 = profile[i + 1];
        // A band of no length has no direction, and normalising it would divide by zero.
        if (p0 == p1)
            continue;
        const Vector2 along = p1 - p0;
        const Vector2 outward = glm::normalize(Vector2(along.y, -along.x));
        for (int s = 0; s < sides; ++s) {
            const float a0 = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(sides);
            const float a1 = 2.0f * kPi * static_cast<float>(s + 1) / static_cast<float>(sides);
            // The normal is taken halfway between the two edges, which makes one flat facet per
            // side.
            const float mid = 0.5f * (a0 + a1);
            const Vector3 normal(outward.x * std::cos(mid), outward.y, outward.x * std::sin(mid));
            const float u0 = static_cast<float>(s) / static_cast<float>(sides);
            const float u1 = static_cast<float>(s + 1) / static_cast<float>(sides);
            // v follows the point's index, not the length along the profile, and skipped bands
            // still use up their share: a cylinder's wall spans 0.4 to 0.6.
            const float v0 = static_cast<float>(i) / static_cast<float>(count - 1);
            const float v1 = static_cast<float>(i + 1) / static_cast<float>(count - 1);
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            mesh.vertices.push_back({{p0.x * std::cos(a0), p0.y, p0.x * std::sin(a0)}, normal, Vector3(1.0f), {u0, v0}});
            mesh.vertices.push_back({{p0.x * std::cos(a1), p0.y, p0.x * std::sin(a1)}, normal, Vector3(1.0f), {u1, v0}});
            mesh.vertices.push_back({{p1.x * std::cos(a1), p1.y, p1.x * std::sin(a1)}, normal, Vector3(1.0f), {u1, v1}});
            mesh.vertices.push_back({{p1.x * std::cos(a0), p1.y, p1.x * std::sin(a0)}, normal, Vector3(1.0f), {u0, v1}});
            // The angle turns from +x toward +z, so this order faces out.
            for (std::uint32_t index : {0u, 2u, 1u, 0u, 3u, 2u})
                mesh.indices.push_back(base + index);
        }
    }
    return mesh;
}

}  // namespace engine
