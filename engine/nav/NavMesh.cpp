/*
 * Turns a Detour tile mesh into bytes and back. Write emits a header and then each occupied tile,
 * and Read takes the fields in the same order, so the two must change together. Read has Create
 * set up an empty grid, then runs CheckTile on each tile while it is still file bytes, copies it
 * into Detour's allocator and passes it to AddTile. The methods share mesh_, which Create sets;
 * counting, writing and adding tiles use it without a null test, so they need a mesh that came
 * from Create or Read.
 */
#include "engine/nav/NavMesh.h"

#include <cmath>
#include <cstring>

#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>

namespace engine {

namespace {

constexpr char kNavFileMagic[8] = {'Q', 'M', 'N', 'A', 'V', '1', '\0', '\0'};
// Detour's 32-bit polygon refs: tile and polygon bits share 22 bits (the rest is the salt).
constexpr int kNavRefBits = 22;
// The cap also keeps the section sizes in CheckTile small: a full vertex section is 12 * 1048576 =
// 12582912 bytes.
constexpr int kNavMaxCount = 1 << 20;  // bound on any count in a tile, far above what we build
constexpr float kNavMaxCoordinate = 1e6f;  // metres
constexpr float kNavMinTileWidth = 0.5f;  // metres
// Grid places may be negative, so CheckTile applies this to the absolute value of x and y; the
// layer must lie between 0 and this.
constexpr int kNavMaxTileCoordinate = 1 << 20;  // tile grid places, far from int overflow
// Matches the largest grid NavMeshBuilder::Build makes: it stops at 22 - 10 = 12 tile bits, and 1
// << 12 = 4096.
constexpr std::uint32_t kNavMaxFileTiles = 4096;  // the grid Detour allocates up front for a file

// Rounds up to a multiple of 4, the padding Detour gives each section of a tile, so the offsets
// computed in CheckTile agree with its own.
std::size_t NavAlign4(std::size_t x)
{
    // Adding 3 and clearing the two low bits takes 5 to 8 and leaves 8 at 8.
    return (x + 3) & ~std::size_t(3);
}

// A cursor over bytes it does not own, which must outlive it. at_ must never pass the end, because
// left() is an unsigned subtraction and would wrap to a huge number.
class NavFileReader {
public:
    explicit NavFileReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    // Copies the next sizeof(T) bytes and moves on, or returns false and leaves both the output
    // and the position alone. T may be an array, which is how the magic and the origin are read in
    // one call.
    template <class T>
    bool Read(T& out)
    {
        // Comparing what is left, rather than adding to at_, cannot overflow.
        if (bytes_.size() - at_ < sizeof(T))
            return false;
        // The position in the file need not be aligned for T, so the bytes are copied instead of
        // read through a cast pointer.
        std::memcpy(&out, bytes_.data() + at_, sizeof(T));
        at_ += sizeof(T);
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }
    const std::uint8_t* here() const { return bytes_.data() + at_; }
    // Does no bounds check: the caller compares count with left() first, as Read does for each
    // tile.
    void Skip(std::size_t count) { at_ += count; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// Appends the value's bytes as they lie in memory, the mirror of NavFileReader::Read. T must be
// trivially copyable, and its width is part of the file format, hence the casts to fixed-size
// integers in Write.
template <class T>
void NavFileWrite(std::vector<std::uint8_t>& out, const T& value)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
}

// memcpy that takes empty ranges (whose vectors may have no storage at all).
void NavCopy(void* to, const void* from, std::size_t bytes)
{
    // memcpy must not be given a null pointer even for zero bytes, and data() of an empty vector
    // may be null.
    if (bytes)
        std::memcpy(to, from, bytes);
}

// Finite and within a million metres: Detour squares coordinates, and an overflow to infinity
// leaves its nearest-edge search without an answer.
bool NavFinite(const float* values, std::size_t count)
{
    // An empty range passes, so a tile without extra detail vertices is not refused for it.
    for (std::size_t i = 0; i < count; ++i) {
        if (!std::isfinite(values[i]) || std::abs(values[i]) > kNavMaxCoordinate)
            return false;
    }
    return true;
}

}  // namespace

// Counts the slots that hold a tile. getMaxTiles is the grid's capacity, and a slot without a tile
// has a null header.
int NavMesh::tileCount() const
{
    // The const reference matters: dtNavMesh has a private non-const getTile, which overload
    // resolution would pick on a non-const mesh.
    const dtNavMesh& mesh = *mesh_;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header)
            ++count;
    }
    return count;
}

// Sums the polygons of the occupied slots. NavMeshBuilder::Build takes a sum of zero to mean that
// nothing is walkable.
int NavMesh::polygonCount() const
{
    const dtNavMesh& mesh = *mesh_;
    int count = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header)
            count += tile->header->polyCount;
    }
    return count;
}

// Lays out the magic, source hash, grid parameters and tile count, then each tile as its size and
// raw data. Read expects exactly this order and no bytes afterwards.
std::vector<std::uint8_t> NavMesh::Write() const
{
    const dtNavMesh& mesh = *mesh_;
    const dtNavMeshParams* params = mesh.getParams();
    std::vector<std::uint8_t> out(std::begin(kNavFileMagic), std::end(kNavFileMagic));
    NavFileWrite(out, sourceHash);
    for (int i = 0; i < 3; ++i)
        NavFileWrite(out, params->orig[i]);
    NavFileWrite(out, params->tileWidth);
    NavFileWrite(out, params->tileHeight);
    NavFileWrite(out, static_cast<std::uint32_t>(params->maxTiles));
    NavFileWrite(out, static_cast<std::uint32_t>(params->maxPolys));
    // Must count the same slots the loop below writes: a lower number would leave bytes that Read
    // refuses as trailing, a higher one would make it run out of data.
    NavFileWrite(out, static_cast<std::uint32_t>(tileCount()));
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (!tile || !tile->header)
            continue;
        // The size goes first so that Read can bound the tile before looking into it.
        NavFileWrite(out, static_cast<std::uint32_t>(tile->dataSize));
        out.insert(out.end(), tile->data, tile->data + tile->dataSize);
    }
    return out;
}

// Parses what Write produced. Each failure sets error and returns null, and the unique_ptr then
// frees the mesh together with the tiles already added.
std::unique_ptr<NavMesh> NavMesh::Read(std::span<const std::uint8_t> bytes, std::string& error)
{
    NavFileReader reader(bytes);
    char magic[8] = {};
    // All eight bytes are compared, the two trailing zeros included.
    if (!reader.Read(magic) || std::memcmp(magic, kNavFileMagic, sizeof magic) != 0) {
        error = "not a navigation mesh file";
        return nullptr;
    }
    std::uint64_t hash = 0;
    float origin[3] = {};
    float tileWidth = 0.0f, tileHeight = 0.0f;
    std::uint32_t maxTiles = 0, maxPolys = 0, tiles = 0;
    // The || chain reads left to right and stops at the first short read, so its order is the
    // file's field order.
    if (!reader.Read(hash) || !reader.Read(origin) || !reader.Read(tileWidth) || !reader.Read(tileHeight) ||
        !reader.Read(maxTiles) || !reader.Read(maxPolys) || !reader.Read(tiles)) {
        error = "the file ends inside its header";
        return nullptr;
    }
    // Checked before the casts to int below. Each limit is tested alone here; whether both fit one
    // polygon reference together is decided by init in Create. For example, 4096 tiles take 12
    // bits and leave 10 of the 22, or 1024 polygons per tile.
    if (maxTiles == 0 || maxPolys == 0 || maxTiles > kNavMaxFileTiles || maxPolys > (1u << kNavRefBits)) {
        error = "tile grid limits out of range";
        return nullptr;
    }
    if (tiles > maxTiles) {
        error = "more tiles (" + std::to_string(tiles) + ") than the grid holds (" + std::to_string(maxTiles) + ")";
        return nullptr;
    }
    auto mesh = Create(origin, tileWidth, tileHeight, static_cast<int>(maxTiles), static_cast<int>(maxPolys), error);
    if (!mesh)
        return nullptr;
    mesh->sourceHash = hash;
    for (std::uint32_t i = 0; i < tiles; ++i) {
        std::uint32_t size = 0;
        // Once this passes, the size bytes from here() lie inside the file, which CheckTile and
        // the copy below rely on.
        if (!reader.Read(size) || size > reader.left()) {
            error = "tile " + std::to_string(i) + ": the file ends inside it";
            return nullptr;
        }
        // Runs on the file's bytes before anything is allocated, so a refused tile leaves nothing
        // to free.
        if (!CheckTile(reader.here(), size, error)) {
            error = "tile " + std::to_string(i) + ": " + error;
            return nullptr;
        }
        // The memory must come from dtAlloc because AddTile has Detour release it with dtFree.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) {
            error = "out of memory for a tile of " + std::to_string(size) + " bytes";
            return nullptr;
        }
        std::memcpy(data, reader.here(), size);
        reader.Skip(size);
        const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
        // CheckTile does not know this grid's limit, so the count is compared here; a polygon
        // index past it would not fit the bits set aside for it. The buffer still belongs to this
        // function, hence the dtFree.
        if (static_cast<std::uint32_t>(header->polyCount) > maxPolys) {
            dtFree(data);
            error = "tile " + std::to_string(i) + ": more polygons than the grid allows";
            return nullptr;
        }
        // From this call on the mesh owns data, even on failure, so it must not be freed here.
        if (!mesh->AddTile(data, static_cast<int>(size), error)) {
            error = "tile " + std::to_string(i) + ": " + error;
            return nullptr;
        }
    }
    // The counts must account for the whole file, so a wrong tile count cannot pass unnoticed.
    if (reader.left() != 0) {
        error = std::to_string(reader.left()) + " bytes after the last tile";
        return nullptr;
    }
    return mesh;
}

// Makes an empty grid from a checked origin and tile size. Null comes back with error set when the
// values are out of range or Detour cannot initialise the mesh.
std::unique_ptr<NavMesh> NavMesh::Create(const float origin[3], float tileWidth, float tileHeight, int maxTiles,
                                         int maxPolysPerTile, std::string& error)
{
    // A query visits every grid place its box overlaps: tiny tiles would make that billions.
    if (!NavFinite(origin, 3) || !(tileWidth >= kNavMinTileWidth && tileWidth <= kNavMaxCoordinate) ||
        !(tileHeight >= kNavMinTileWidth && tileHeight <= kNavMaxCoordinate)) {
        // The sizes are tested by the range they must lie in and then negated, so a NaN, which
        // fails every comparison, ends up here too.
        error = "the tile grid's origin or tile size is out of range";
        return nullptr;
    }
    dtNavMeshParams params{};
    dtVcopy(params.orig, origin);
    params.tileWidth = tileWidth;
    params.tileHeight = tileHeight;
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolysPerTile;
    // The wrapper exists before init runs, so when init fails its destructor frees the Detour
    // mesh.
    auto mesh = std::make_unique<NavMesh>();
    mesh->mesh_ = dtAllocNavMesh();
    // init rounds both limits up to powers of two and fails when fewer than 10 bits of the 32-bit
    // reference remain for the salt.
    if (!mesh->mesh_ || dtStatusFailed(mesh->mesh_->init(&params))) {
        error = "a grid of " + std::to_string(maxTiles) + " tiles of " + std::to_string(maxPolysPerTile) +
                " polygons does not fit Detour's polygon references";
        return nullptr;
    }
    return mesh;
}

bool NavMesh::AddTile(unsigned char* data, int size, std::string& error)
{
    // With DT_TILE_FREE_DATA Detour frees the buffer along with the tile. A failed addTile has not
    // taken it, so it is freed below and the caller never has to.
    const dtStatus status = mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(status)) {
        dtFree(data);
        // The specific bits are tested in turn, since a failed status carries them beside the
        // general failure bit.
        error = status & DT_ALREADY_OCCUPIED ? "two tiles at one grid place"
                : status & DT_OUT_OF_MEMORY ? "more tiles than the grid holds"
                                            : "Detour refused the tile";
        return false;
    }
    return true;
}

// Works from the outside in: header fields, then the total size, then the contents of each
// section. Each stage relies on the one before, so no section may be touched until the size
// comparison has passed.
bool NavMesh::CheckTile(const unsigned char* data, std::size_t size, std::string& error)
{
    dtMeshHeader header{};
    if (size < sizeof header) {
        error = "shorter than a tile header";
        return false;
    }
    // Copied out because the tile may start at any offset in the file, with no alignment for the
    // struct.
    std::memcpy(&header, data, sizeof header);
    if (header.magic != DT_NAVMESH_MAGIC || header.version != DT_NAVMESH_VERSION) {
        error = "not a Detour tile of version " + std::to_string(DT_NAVMESH_VERSION);
        return false;
    }
    const int counts[] = {header.polyCount,       header.vertCount,      header.maxLinkCount, header.detailMeshCount,
                          header.detailVertCount, header.detailTriCount, header.bvNodeCount,  header.offMeshConCount};
    // Negative counts must go before the size sums, where they would convert to huge unsigned
    // values.
    for (const int count : counts) {
        if (count < 0 || count > kNavMaxCount) {
            error = "a count out of range";
            return false;
        }
    }
    // This game's meshes have no off-mesh links, and one detail mesh per polygon; Detour needs room
    // for at least one link.
    if (header.offMeshConCount != 0 || header.detailMeshCount != header.polyCount || header.maxLinkCount < 1) {
        error = "off-mesh links, no room for links, or a detail mesh count that differs from the polygon count";
        return false;
    }
    if (std::abs(header.x) > kNavMaxTileCoordinate || std::abs(header.y) > kNavMaxTileCoordinate ||
        header.layer < 0 || header.layer > kNavMaxTileCoordinate) {
        error = "the tile's grid place is out of range";
        return false;
    }
    // bmin and bmax are neighbours in dtMeshHeader, so six floats starting at bmin cover both
    // corners.
    const float* bounds = header.bmin;
    if (!NavFinite(bounds, 6) || !std::isfinite(header.bvQuantFactor) || !std::isfinite(header.walkableHeight) ||
        !std::isfinite(header.walkableRadius) || !std::isfinite(header.walkableClimb)) {
        error = "bounds or agent sizes are not finite";
        return false;
    }
    // The sections as Detour lays them out after the header.
    const std::size_t headerSize = NavAlign4(sizeof(dtMeshHeader));
    const std::size_t vertsSize = NavAlign4(sizeof(float) * 3 * header.vertCount);
    const std::size_t polysSize = NavAlign4(sizeof(dtPoly) * header.polyCount);
    const std::size_t linksSize = NavAlign4(sizeof(dtLink) * header.maxLinkCount);
    const std::size_t detailMeshesSize = NavAlign4(sizeof(dtPolyDetail) * header.detailMeshCount);
    const std::size_t detailVertsSize = NavAlign4(sizeof(float) * 3 * header.detailVertCount);
    // A detail triangle is 4 bytes: three corner indices and one byte of edge flags.
    const std::size_t detailTrisSize = NavAlign4(4 * static_cast<std::size_t>(header.detailTriCount));
    const std::size_t bvSize = NavAlign4(sizeof(dtBVNode) * header.bvNodeCount);
    // Off-mesh connections would form one more section, left out of the sum because their count
    // has to be zero.
    const std::size_t expected = headerSize + vertsSize + polysSize + linksSize + detailMeshesSize + detailVertsSize +
                                 detailTrisSize + bvSize;
    // Equality, not just enough room: from here on every section offset is known to lie inside the
    // data, and the vectors below cannot outgrow the tile.
    if (expected != size) {
        error = "its counts need " + std::to_string(expected) + " bytes, it has " + std::to_string(size);
        return false;
    }
    const unsigned char* at = data + headerSize;
    // The sections are copied into typed vectors because the source bytes may be unaligned.
    std::vector<float> verts(static_cast<std::size_t>(header.vertCount) * 3);
    NavCopy(verts.data(), at, verts.size() * sizeof(float));
    at += vertsSize;
    std::vector<dtPoly> polys(static_cast<std::size_t>(header.polyCount));
    NavCopy(polys.data(), at, polys.size() * sizeof(dtPoly));
    // The link section is skipped unread, as addTile builds the links afresh.
    at += polysSize + linksSize;
    std::vector<dtPolyDetail> details(static_cast<std::size_t>(header.detailMeshCount));
    NavCopy(details.data(), at, details.size() * sizeof(dtPolyDetail));
    at += detailMeshesSize;
    std::vector<float> detailVerts(static_cast<std::size_t>(header.detailVertCount) * 3);
    NavCopy(detailVerts.data(), at, detailVerts.size() * sizeof(float));
    at += detailVertsSize;
    // Single bytes have no alignment to respect, so these are read in place.
    const unsigned char* detailTris = at;
    at += detailTrisSize;
    std::vector<dtBVNode> nodes(static_cast<std::size_t>(header.bvNodeCount));
    NavCopy(nodes.data(), at, nodes.size() * sizeof(dtBVNode));

    if (!NavFinite(verts.data(), verts.size()) || !NavFinite(detailVerts.data(), detailVerts.size())) {
        error = "a vertex is not finite";
        return false;
    }
    // details[p] below is in range because the detail mesh count was required to equal the polygon
    // count.
    for (std::size_t p = 0; p < polys.size(); ++p) {
        const dtPoly& poly = polys[p];
        if (poly.getType() != DT_POLYTYPE_GROUND || poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) {
            error = "polygon " + std::to_string(p) + " is not a ground polygon of 3 to 6 corners";
            return false;
        }
        for (int j = 0; j < poly.vertCount; ++j) {
            // Zero marks an edge with no neighbour, and other plain values are a polygon index
            // plus one: with 10 polygons, 10 means polygon 9 and 11 is refused. With DT_EXT_LINK
            // set, the low byte is the tile side the edge lies on, 0 to 7.
            const unsigned short nei = poly.neis[j];
            const bool badNeighbour = (nei & DT_EXT_LINK) ? (nei & 0xff) > 7 : nei > header.polyCount;
            if (poly.verts[j] >= header.vertCount || badNeighbour) {
                error = "polygon " + std::to_string(p) + " names a corner or neighbour the tile does not have";
                return false;
            }
        }
        const dtPolyDetail& detail = details[p];
        // The outline test further down would refuse this too, but with a less direct message.
        if (detail.triCount == 0) {
            error = "polygon " + std::to_string(p) + " has no detail triangles";
            return false;
        }
        // Widened before adding, because vertBase and triBase are 32-bit values from the file and
        // a sum such as 4294967295 + 1 would wrap to 0.
        if (std::size_t(detail.vertBase) + detail.vertCount > std::size_t(header.detailVertCount) ||
            std::size_t(detail.triBase) + detail.triCount > std::size_t(header.detailTriCount)) {
            error = "detail mesh " + std::to_string(p) + " runs past the detail arrays";
            return false;
        }
        // Detour's nearest point off a polygon walks the detail edges flagged as its outline, and
        // needs one.
        bool outlined = false;
        for (int t = 0; t < detail.triCount; ++t) {
            // The fourth byte holds two flag bits per edge: a value of 4 marks edge 1, since 4 >>
            // 2 is 1.
            const unsigned char* tri = detailTris + 4 * (std::size_t(detail.triBase) + t);
            for (int edge = 0; edge < 3; ++edge)
                outlined = outlined || (dtGetDetailTriEdgeFlags(tri[3], edge) & DT_DETAIL_EDGE_BOUNDARY);
            // Three distinct corners: Detour's nearest-edge search skips every edge of a triangle
            // whose corners are all one.
            const bool distinct = tri[0] != tri[1] && tri[1] != tri[2] && tri[0] != tri[2];
            for (int k = 0; k < 3; ++k) {
                // Indices below the polygon's corner count name its own corners and the rest its
                // detail vertices. With 4 corners and 2 detail vertices, 0 to 5 are valid and 6 is
                // refused.
                if (tri[k] >= poly.vertCount + detail.vertCount || !distinct) {
                    error = "detail triangle of polygon " + std::to_string(p) + " names a missing vertex or one twice";
                    return false;
                }
            }
        }
        if (!outlined) {
            error = "the detail triangles of polygon " + std::to_string(p) + " have no outline edge";
            return false;
        }
    }
    // A node with i of 0 or more is a leaf naming a polygon. A negative i is how far to jump ahead
    // when the node's box is missed: with 10 nodes, node 7 may hold -3, which lands on the end,
    // but not -4. Widening to long long lets the smallest int be negated.
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        const int i = nodes[n].i;
        const bool bad = i >= 0 ? i >= header.polyCount : -static_cast<long long>(i) > static_cast<long long>(nodes.size() - n);
        if (bad) {
            error = "bounding-volume node " + std::to_string(n) + " points outside the tile";
            return false;
        }
    }
    return true;
}

// Leaves mesh_ null until Create fills it.
NavMesh::NavMesh() = default;

NavMesh::~NavMesh()
{
    // Accepts null, and frees the tile buffers the mesh owns as well.
    dtFreeNavMesh(mesh_);
}

}  // namespace engine
