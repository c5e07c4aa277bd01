/*
 * Supplies the navigation system with a mesh for as long as the component is enabled. Enabling
 * collects the geometry, fingerprints it together with the settings, tries the baked file against
 * that fingerprint and builds a mesh if the file does not serve. The result is handed over with
 * this component as its owner, and disabling withdraws it under the same identity.
 */
#include "engine/nav/NavMeshSurface.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSource.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/registry/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// 256 << 20 is 268,435,456 bytes; shifting back by 20 gives the 256 shown in the message.
constexpr std::streamoff kNavMaxFileBytes = 256 << 20;  // a baked mesh larger than this is refused

std::string NavMilliseconds(std::chrono::steady_clock::time_point since)
{
    // A steady clock is not disturbed by changes to the system time. Adding 0.5 before the cast
    // rounds to the nearest millisecond, so 12.6 becomes 13.
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
    return std::to_string(static_cast<int>(ms + 0.5)) + " ms";
}

}  // namespace

// The same values feed the fingerprint and the build. layerMask is not among them: it reaches the
// fingerprint through the geometry that Collect gathers.
NavMeshBuildSettings NavMeshSurface::settings() const
{
    NavMeshBuildSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.tileSize = tileSize;
    return s;
}

void NavMeshSurface::Collect(NavMeshSource& source) const
{
    source.CollectFrom(gameObject().scene(), static_cast<std::uint32_t>(layerMask));
}

void NavMeshSurface::OnEnable()
{
    auto* system = engine().GetSystem<NavigationSystem>();
    if (!system)
        return;
    const auto started = std::chrono::steady_clock::now();
    const std::string where = "NavMeshSurface on '" + gameObject().path() + "'";
    // The geometry is needed even when a baked file is named, since its hash decides whether that
    // file still fits.
    NavMeshSource source;
    Collect(source);
    const NavMeshBuildSettings built = settings();
    const std::uint64_t hash = NavMeshBuilder::SourceHash(source, built);
    std::unique_ptr<NavMesh> mesh;
    if (!bakedMesh.empty()) {
        std::string why;
        mesh = ReadBaked(hash, why);
        if (!mesh)
            engine().debug.LogWarning(where + ": baked mesh '" + bakedMesh + "' " + why +
                                      "; building the navigation mesh now");
    }
    origin_ = mesh ? "baked" : "built";
    if (!mesh) {
        std::string error;
        mesh = NavMeshBuilder::Build(source, built, error, buildThreads);
        if (!mesh) {
            // Returning here leaves the navigation system untouched, so a mesh supplied by another
            // surface stays in use.
            origin_ = "none";
            engine().debug.LogError(where + ": no navigation mesh: " + error);
            return;
        }
    }
    // Logged before the hand-over, because the move leaves `mesh` empty.
    engine().debug.Log(where + ": navigation mesh " + origin_ + " in " + NavMilliseconds(started) + ", " +
                       std::to_string(mesh->polygonCount()) + " polygons");
    system->SetNavMesh(std::move(mesh), *this);
}

void NavMeshSurface::OnDisable()
{
    if (auto* system = engine().GetSystem<NavigationSystem>())
        system->ClearNavMesh(*this);
    origin_ = "none";
}

// On failure `why` holds the predicate of the caller's warning, which puts the file name before
// it, so new reasons must read on from there.
std::unique_ptr<NavMesh> NavMeshSurface::ReadBaked(std::uint64_t expectedHash, std::string& why) const
{
    // Opening at the end makes tellg return the file size; the seek back to 0 is then required
    // before reading.
    std::ifstream file(engine().contentRoot + "/" + bakedMesh, std::ios::binary | std::ios::ate);
    if (!file) {
        why = "cannot be read";
        return nullptr;
    }
    const std::streamoff size = file.tellg();
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size < 0 || size > kNavMaxFileBytes) {
        why = "is larger than " + std::to_string(kNavMaxFileBytes >> 20) + " MB";
        return nullptr;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    // A read that delivers fewer than `size` bytes sets the fail state, so a file cut short
    // meanwhile is caught here.
    if (!file) {
        why = "cannot be read";
        return nullptr;
    }
    std::string error;
    auto mesh = NavMesh::Read(bytes, error);
    if (!mesh) {
        why = "is broken (" + error + ")";
        return nullptr;
    }
    // The fingerprint is stored in the mesh itself, so it can be compared only after parsing.
    if (mesh->sourceHash != expectedHash) {
        why = "was baked from other geometry or settings";
        return nullptr;
    }
    return mesh;
}

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& type)
{
    type.field("agentRadius", &NavMeshSurface::agentRadius, {0.01f, 10.0f})
        .field("agentHeight", &NavMeshSurface::agentHeight, {0.01f, 100.0f})
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb, {0.0f, 100.0f})
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope, {1.0f, 89.0f})
        .field("cellSize", &NavMeshSurface::cellSize, {0.05f, 10.0f})
        .field("cellHeight", &NavMeshSurface::cellHeight, {0.05f, 10.0f})
        .field("tileSize", &NavMeshSurface::tileSize, {4.0f, 4096.0f})
        .field("layerMask", &NavMeshSurface::layerMask)
        .field("bakedMesh", &NavMeshSurface::bakedMesh)
        .field("buildThreads", &NavMeshSurface::buildThreads, {1, 64});
}

}  // namespace engine
