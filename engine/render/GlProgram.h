#pragma once
// A linked GLSL program (vertex + fragment shader) and its uniform locations by name. Needs a
// current GL context; the owner deletes it while the context is still current (Release).

#include <epoxy/gl.h>

#include <initializer_list>
#include <string>

namespace engine {

class GlProgram {
public:
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // Each stage's source as parts joined in order (a version line, shared pieces, its main).
    using Source = std::initializer_list<const char*>;

    // False with the compiler's or linker's message in `error`.
    bool Build(Source vertexSource, Source fragmentSource, std::string& error);
    void Release();

    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

private:
    static GLuint Compile(GLenum stage, Source source, std::string& error);

    GLuint id_ = 0;
};

}  // namespace engine
