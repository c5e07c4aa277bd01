#pragma once
// Textures that materials and lines name, read once from <contentRoot>/textures (PNG or any
// format stb_image reads) and kept for the life of the GL context. A file that cannot be read logs
// one error line naming it and what is wrong, and plain white stands in. Looking a known name up
// allocates nothing; the empty name is plain white.

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {

class Debug;

class TextureCache {
public:
    GLuint white() const { return white_; }
    GLuint Find(const std::string& name, const std::string& contentRoot, Debug& debug);

    void Create();
    void Release();

private:
    GLuint Load(const std::string& name, const std::string& contentRoot, Debug& debug);

    GLuint white_ = 0;
    std::unordered_map<std::string, GLuint> textures_;
};

}  // namespace engine
