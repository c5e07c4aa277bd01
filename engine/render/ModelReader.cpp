/*
 * Reads glTF, from a file or from memory, into triangle meshes. The loader parses the text or
 * binary form, fetching side files through callbacks that refuse paths outside one folder. Convert
 * then copies each mesh's primitives into a named mesh in its own coordinates, and after that
 * walks the scene's nodes to append placed copies to the whole model. Accessors are checked
 * against their buffers before their bytes are read, since offsets and counts come from the file.
 * A failure at any of these stages returns false with a message in `error`.
 */
#include "engine/render/ModelReader.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/storage/AtomicFile.h"

namespace engine {

namespace {

// Where an accessor's elements lie in its buffer, checked against the buffer's size.
struct AccessorView {
    // Stays null when the attribute is absent; ReadPrimitive then keeps the vertex's default
    // value.
    const unsigned char* data = nullptr;
    // Bytes from the start of one element to the start of the next, at least the element's own
    // size.
    std::size_t stride = 0;
    std::size_t count = 0;
};

// Zero marks a type this reader does not take, signed bytes and shorts among them; View turns it
// into an error.
std::size_t ComponentBytes(int componentType)
{
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
    }
}

// Whether `count` elements of `element` bytes, `stride` apart, from `offset` into the view, lie
// inside both the view and its buffer of `bufferBytes`; `start` is then the first one's offset in
// the buffer. Every size comes from the file, so nothing is added or multiplied before it is known
// not to pass the limit (a count near 2^62 would otherwise come round to a few bytes).
bool FitsInBuffer(const tinygltf::BufferView& view, std::size_t bufferBytes, std::size_t offset, std::size_t stride,
                  std::size_t element, std::size_t count, std::size_t& start)
{
    // The offset is compared first, so the subtraction after it cannot wrap below zero. With a
    // buffer of 100 bytes and a view starting at 40, a length of 60 passes and 61 is refused.
    if (view.byteOffset > bufferBytes || view.byteLength > bufferBytes - view.byteOffset || offset > view.byteLength)
        return false;
    start = view.byteOffset + offset;
    const std::size_t room = view.byteLength - offset;  // bytes from the first element to the view's end
    // With no elements nothing is read, so a start right at the view's end is fine.
    if (count == 0)
        return true;
    // The last element needs its own bytes but not the padding after it. With 28 bytes of room,
    // elements of 12 and a stride of 16, (28 - 12) / 16 = 1, so two elements fit, at bytes 0-11
    // and 16-27. The first test keeps room - element from wrapping.
    return element <= room && count - 1 <= (room - element) / stride;
}

// `wantComponents` per element (3 for VEC3, 1 for SCALAR) of `componentType`.
bool View(const tinygltf::Model& model, int accessorIndex, int wantComponents, int componentType,
          AccessorView& view, std::string& error)
{
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) {
        error = "an attribute names accessor " + std::to_string(accessorIndex) + ", which does not exist";
        return false;
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // ReadIndices passes the accessor's own component type, so for indices the ComponentBytes test
    // is what turns an unsupported type away. Sparse accessors keep replacement values in separate
    // views, which are not read here.
    if (accessor.componentType != componentType || components <= 0 || components != wantComponents ||
        ComponentBytes(componentType) == 0 || accessor.sparse.isSparse) {
        error = "accessor " + std::to_string(accessorIndex) + " has an unsupported element type";
        return false;
    }
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error = "accessor " + std::to_string(accessorIndex) + " has no buffer view";
        return false;
    }
    const tinygltf::BufferView& bufferView = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (bufferView.buffer < 0 || bufferView.buffer >= static_cast<int>(model.buffers.size())) {
        error = "buffer view " + std::to_string(accessor.bufferView) + " names a missing buffer";
        return false;
    }
    const tinygltf::Buffer& buffer = model.buffers[static_cast<std::size_t>(bufferView.buffer)];
    const std::size_t element = ComponentBytes(componentType) * static_cast<std::size_t>(components);
    // A byteStride of 0 means tightly packed: three floats then lie 12 bytes apart.
    const std::size_t stride = bufferView.byteStride ? bufferView.byteStride : element;
    std::size_t start = 0;
    // The stride test must come first: an element has at least one byte, so it also rules out a
    // division by zero in FitsInBuffer.
    if (stride < element || !FitsInBuffer(bufferView, buffer.data.size(), accessor.byteOffset, stride, element,
                                          accessor.count, start)) {
        error = "accessor " + std::to_string(accessorIndex) + " reaches past the end of its buffer (truncated?)";
        return false;
    }
    // Points into the model's own buffer without copying, so the view is good only while the model
    // lives unchanged.
    view = {buffer.data.data() + start, stride, accessor.count};
    return true;
}

Vector3 ReadVec3(const AccessorView& view, std::size_t i)
{
    float value[3];
    // Copied bytewise because the file's offsets and stride need not be aligned for a float. The
    // caller keeps i below view.count.
    std::memcpy(value, view.data + i * view.stride, sizeof value);
    return {value[0], value[1], value[2]};
}

bool DoubleSided(const tinygltf::Model& model, int material)
{
    return material >= 0 && material < static_cast<int>(model.materials.size()) &&
           model.materials[static_cast<std::size_t>(material)].doubleSided;
}

// Falls back to white, which leaves a colour unchanged when multiplied, if the primitive has no
// valid material. The factor's fourth number, alpha, is dropped.
Vector3 BaseColour(const tinygltf::Model& model, int material)
{
    if (material < 0 || material >= static_cast<int>(model.materials.size()))
        return Vector3(1.0f);
    const std::vector<double>& factor =
        model.materials[static_cast<std::size_t>(material)].pbrMetallicRoughness.baseColorFactor;
    if (factor.size() < 3)
        return Vector3(1.0f);
    return {static_cast<float>(factor[0]), static_cast<float>(factor[1]), static_cast<float>(factor[2])};
}

bool ReadIndices(const tinygltf::Model& model, const tinygltf::Primitive& primitive, std::size_t vertexCount,
                 std::uint32_t base, MeshData& out, std::string& error)
{
    // Without indices the vertices are taken in the order they are stored, three to a triangle.
    if (primitive.indices < 0) {
        for (std::size_t i = 0; i < vertexCount; ++i)
            out.indices.push_back(base + static_cast<std::uint32_t>(i));
        return true;
    }
    if (primitive.indices >= static_cast<int>(model.accessors.size())) {
        error = "the indices name a missing accessor";
        return false;
    }
    const int type = model.accessors[static_cast<std::size_t>(primitive.indices)].componentType;
    AccessorView view;
    if (!View(model, primitive.indices, 1, type, view, error))
        return false;
    for (std::size_t i = 0; i < view.count; ++i) {
        std::uint32_t index = 0;
        const unsigned char* at = view.data + i * view.stride;
        if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) index = *at;
        else if (type == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) { std::uint16_t v; std::memcpy(&v, at, 2); index = v; }
        else std::memcpy(&index, at, 4);
        // Checked against this primitive's own vertices, before the base is added; otherwise a bad
        // index could land in another primitive's vertices or past the end. With a base of 24,
        // index 3 becomes 27.
        if (index >= vertexCount) {
            error = "an index points past the end of its vertices";
            return false;
        }
        out.indices.push_back(base + index);
    }
    return true;
}

bool ReadPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, MeshData& out,
                   std::string& error)
{
    // A mode of -1 means the file left it out, and glTF's default is triangles. Other modes,
    // strips and fans included, succeed without adding anything.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
        return true;  // points and lines are not drawn
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) {
        error = "a primitive has no POSITION";
        return false;
    }
    AccessorView positions;
    AccessorView normals;
    AccessorView uvs;
    if (!View(model, position->second, 3, TINYGLTF_COMPONENT_TYPE_FLOAT, positions, error))
        return false;
    const auto normal = primitive.attributes.find("NORMAL");
    // View writes its own message when it fails; if the error is still empty, the counts were what
    // differed.
    if (normal != primitive.attributes.end() &&
        (!View(model, normal->second, 3, TINYGLTF_COMPONENT_TYPE_FLOAT, normals, error) || normals.count != positions.count))
        return error.empty() ? (error = "NORMAL and POSITION differ in count", false) : false;
    const auto uv = primitive.attributes.find("TEXCOORD_0");
    if (uv != primitive.attributes.end() &&
        (!View(model, uv->second, 2, TINYGLTF_COMPONENT_TYPE_FLOAT, uvs, error) || uvs.count != positions.count))
        return error.empty() ? (error = "TEXCOORD_0 and POSITION differ in count", false) : false;

    // The material's colour is baked into the vertices, because MeshData has no material of its
    // own.
    const Vector3 colour = BaseColour(model, primitive.material);
    // A mesh's primitives share one vertex list, so this one's indices are shifted by the number
    // of vertices already there.
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    for (std::size_t i = 0; i < positions.count; ++i) {
        MeshVertex vertex;
        vertex.position = ReadVec3(positions, i);
        if (normals.data)
            vertex.normal = ReadVec3(normals, i);
        if (uvs.data) {
            float uv[2];
            std::memcpy(uv, uvs.data + i * uvs.stride, sizeof uv);
            vertex.uv = {uv[0], uv[1]};
        }
        vertex.color = colour;
        out.vertices.push_back(vertex);
    }
    // Taken before the indices are read, so that a double-sided material adds back faces to this
    // primitive's triangles and not to earlier ones.
    const std::size_t firstIndex = out.indices.size();
    if (!ReadIndices(model, primitive, positions.count, base, out, error))
        return false;
    if (DoubleSided(model, primitive.material))
        out.AddBackFaces(firstIndex);
    return true;
}

Matrix4 NodeMatrix(const tinygltf::Node& node)
{
    // glTF and glm both store matrices column by column, so the sixteen numbers are copied
    // straight across.
    if (node.matrix.size() == 16) {
        Matrix4 m;
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
        return m;
    }
    // Built as translation * rotation * scale, so a point is scaled first and moved last: with
    // scale 2 and translation 5 along x, x = 1 goes to 7. Parts the node leaves out count as
    // identity.
    Matrix4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, Vector3(node.translation[0], node.translation[1], node.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while the constructor takes w first.
    if (node.rotation.size() == 4)
        m *= glm::mat4_cast(Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                                       static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    if (node.scale.size() == 3)
        m = glm::scale(m, Vector3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

void PlaceNode(const tinygltf::Model& model, int nodeIndex, const Matrix4& parent, ModelReader::Model& out, int depth)
{
    // The depth limit ends the recursion when a file's nodes form a loop.
    if (nodeIndex < 0 || nodeIndex >= static_cast<int>(model.nodes.size()) || depth > 64)
        return;
    const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(nodeIndex)];
    const Matrix4 world = parent * NodeMatrix(node);
    // A node's mesh number indexes out.meshes directly, so the meshes must all be converted before
    // the walk. A mesh named by two nodes is appended twice, and a node without a mesh still
    // passes its placement on to its children.
    if (node.mesh >= 0 && node.mesh < static_cast<int>(out.meshes.size()))
        out.whole.Append(out.meshes[static_cast<std::size_t>(node.mesh)].data, world);
    for (int child : node.children)
        PlaceNode(model, child, world, out, depth + 1);
}

bool Convert(const tinygltf::Model& model, ModelReader::Model& out, std::string& error)
{
    out = {};
    for (const tinygltf::Mesh& mesh : model.meshes) {
        ModelReader::NamedMesh named{mesh.name, {}};
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            if (!ReadPrimitive(model, primitive, named.data, error)) {
                error = "mesh \"" + mesh.name + "\": " + error;
                return false;
            }
        }
        // Pushed even when it came out empty, to keep positions here equal to the file's mesh
        // numbers, which PlaceNode relies on.
        out.meshes.push_back(std::move(named));
    }
    // A file that names no default scene gets its first one. If that scene does not exist, the
    // meshes are joined unplaced in the branch below.
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene < static_cast<int>(model.scenes.size())) {
        for (int node : model.scenes[static_cast<std::size_t>(scene)].nodes)
            PlaceNode(model, node, Matrix4(1.0f), out, 0);
    } else {
        for (const ModelReader::NamedMesh& mesh : out.meshes)
            out.whole.Append(mesh.data, Matrix4(1.0f));
    }
    // Looks at the placed result, so a file whose scene places none of its meshes fails as well.
    if (out.whole.empty()) {
        error = "it holds no triangles";
        return false;
    }
    return true;
}

// The side files a model names (buffers, pictures) are read only from inside one folder, whatever
// the uri says ("../../../etc/passwd", a percent-encoded "..%2F"). The paths are compared as
// written, with "." and ".." worked out: links inside the folder are the folder's own layout (the
// test trees link the content's folders in), and only who can write there can make one.
struct SideFiles {
    std::filesystem::path root;  // absolute, normalised
};

// Works on the text of the path: "models/../textures/a.png" becomes "textures/a.png" under the
// current folder, without following links.
std::filesystem::path Normal(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::absolute(path, ignored).lexically_normal();
}

bool Inside(const std::filesystem::path& path, const std::filesystem::path& root)
{
    // Compared part by part ("content2" is not inside "content"); a trailing "" part of a root
    // written with a closing slash matches nothing, so it is dropped first.
    auto end = root.end();
    if (end != root.begin() && std::prev(end)->empty())
        --end;
    // The path is inside when the root's parts are used up before a difference appears. A path
    // shorter than the root stops early and fails; the root itself passes.
    return std::mismatch(root.begin(), end, path.begin(), path.end()).first == end;
}

bool SideFileExists(const std::string& path, void*)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);  // a file outside is found, so that reading it says why not
}

std::string SideFilePath(const std::string& path, void*)
{
    return path;  // no expansion of "~" or variables
}

bool ReadSideFile(std::vector<unsigned char>* out, std::string* error, const std::string& path, void* user)
{
    const SideFiles& files = *static_cast<const SideFiles*>(user);
    const std::filesystem::path normal = Normal(path);
    if (!Inside(normal, files.root)) {
        *error = "lies outside the content folder";
        return false;
    }
    // Opens the normalised path, the same one that was checked.
    return AtomicFile::ReadAll(normal.string(), *out, *error);
}

bool WriteSideFile(std::string* error, const std::string&, const std::vector<unsigned char>&, void*)
{
    *error = "models are only read";
    return false;
}

// A loader whose side files come from inside `root` only.
void ConfineSideFiles(tinygltf::TinyGLTF& loader, SideFiles& files, const std::string& root)
{
    // An empty root means the current folder.
    files.root = Normal(root.empty() ? "." : root);
    // The loader keeps the address of `files`, so that object must stay alive and in place until
    // loading ends; both readers hold it as a local beside the loader.
    loader.SetFsCallbacks({&SideFileExists, &SideFilePath, &ReadSideFile, &WriteSideFile, &files});
}

// Cuts a message of several lines to its first, so that it fits one log line, and supplies a text
// when that is empty.
std::string FirstLine(std::string text)
{
    const std::size_t end = text.find('\n');
    if (end != std::string::npos)
        text.resize(end);
    return text.empty() ? "it cannot be read as glTF" : text;
}

}  // namespace

bool ModelReader::Read(const std::string& path, Model& out, std::string& error, const std::string& root)
{
    std::error_code failed;
    // A folder fails here as well as a missing path.
    if (!std::filesystem::is_regular_file(path, failed)) {
        error = "no such file";
        return false;
    }
    tinygltf::TinyGLTF loader;
    SideFiles files;
    // With no root given, side files are confined to the model's own folder. For a bare
    // "Rock.gltf" that folder is "", which ConfineSideFiles reads as the current one.
    ConfineSideFiles(loader, files, root.empty() ? std::filesystem::path(path).parent_path().string() : root);
    tinygltf::Model model;
    std::string warning;
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    const bool loaded = binary ? loader.LoadBinaryFromFile(&model, &error, &warning, path)
                               : loader.LoadASCIIFromFile(&model, &error, &warning, path);
    if (!loaded) {
        error = FirstLine(error);
        return false;
    }
    return Convert(model, out, error);
}

bool ModelReader::ReadMemory(const unsigned char* bytes, std::size_t size, const std::string& baseFolder, Model& out,
                             std::string& error)
{
    tinygltf::TinyGLTF loader;
    SideFiles files;
    // baseFolder serves twice: as the limit for side files, and below as the folder their relative
    // names start from.
    ConfineSideFiles(loader, files, baseFolder);
    tinygltf::Model model;
    std::string warning;
    // There is no file name to go by, so the form is told from the four bytes that open a binary
    // glTF. The size test first keeps memcmp within a shorter input.
    const bool binary = size >= 4 && std::memcmp(bytes, "glTF", 4) == 0;
    const auto length = static_cast<unsigned int>(size);
    const bool loaded = binary ? loader.LoadBinaryFromMemory(&model, &error, &warning, bytes, length, baseFolder)
                               : loader.LoadASCIIFromString(&model, &error, &warning, reinterpret_cast<const char*>(bytes),
                                                            length, baseFolder);
    if (!loaded) {
        error = FirstLine(error);
        return false;
    }
    return Convert(model, out, error);
}

}  // namespace engine
