/*
 * Turns a mesh name into an uploaded mesh and remembers the answer by name. A lookup that misses
 * builds CPU data from a primitive or a model file, uploads it and stores the entry; parsed files
 * are kept in a map of their own, so that several names can share one. Failures are stored as
 * well, as a box, so a bad name costs its work once until Release.
 */
#include "engine/render/MeshLibrary.h"

#include "engine/log/Debug.h"
#include "engine/render/Primitives.h"

namespace engine {

const MeshLibrary::Entry& MeshLibrary::Find(const std::string& name, const std::string& contentRoot, Debug& debug)
{
    const auto found = entries_.find(name);
    return found != entries_.end() ? *found->second : Load(name, contentRoot, debug);
}

void MeshLibrary::Release()
{
    for (auto& [name, entry] : entries_)
        entry->mesh.Release();
    entries_.clear();
    files_.clear();
}

const MeshLibrary::Entry& MeshLibrary::Load(const std::string& name, const std::string& contentRoot, Debug& debug)
{
    auto entry = std::make_unique<Entry>();
    MeshData data;
    std::string file;
    std::string error;
    bool report = true;
    if (!MeshFor(name, contentRoot, data, file, error, report)) {
        if (report)
            debug.LogError("model " + file + ": " + error + "; a magenta box stands in");
        data = Primitives::Box();
        entry->standIn = true;
    }
    entry->mesh.Upload(data);
    // The entry lives behind a pointer, so the returned reference survives later insertions and
    // ends with Release.
    return *(entries_[name] = std::move(entry));
}

bool MeshLibrary::MeshFor(const std::string& name, const std::string& contentRoot, MeshData& out, std::string& file,
                          std::string& error, bool& report)
{
    file = name;
    if (Primitives::Make(name, out))
        return true;
    // "Bird.gltf#WingL" splits into "Bird.gltf" and "WingL"; without a '#', substr(0, npos) keeps
    // the whole name.
    const std::size_t hash = name.find('#');
    const std::string fileName = name.substr(0, hash);
    file = contentRoot + "/models/" + fileName;
    if (fileName.empty() || fileName.find("..") != std::string::npos) {
        error = "not a primitive nor a model file name";
        return false;
    }
    // A failed read is kept too, so a second mesh name from the same bad file stays silent.
    FileResult& result = Model(file, contentRoot);
    if (!result.ok) {
        error = result.error;
        report = !result.reported;
        result.reported = true;
        return false;
    }
    const ModelReader::Model* model = &result.model;
    if (hash == std::string::npos) {
        out = model->whole;
        return true;
    }
    const std::string meshName = name.substr(hash + 1);
    for (const ModelReader::NamedMesh& mesh : model->meshes) {
        // A mesh without triangles is passed over, so its name ends in the error below.
        if (mesh.name == meshName && !mesh.data.empty()) {
            out = mesh.data;
            return true;
        }
    }
    error = "no mesh named \"" + meshName + "\"";
    return false;
}

MeshLibrary::FileResult& MeshLibrary::Model(const std::string& path, const std::string& contentRoot)
{
    auto found = files_.find(path);
    if (found == files_.end()) {
        FileResult result;
        result.ok = ModelReader::Read(path, result.model, result.error, contentRoot);
        found = files_.emplace(path, std::move(result)).first;
    }
    return found->second;
}

}  // namespace engine
