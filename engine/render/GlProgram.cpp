/*
 * Compiles two shader stages, links them into a program and keeps its GL name in id_. Build stops
 * at the first stage that fails, and each failure path frees the GL objects made so far and leaves
 * the driver's message in error.
 */
#include "engine/render/GlProgram.h"

#include <vector>

namespace engine {

bool GlProgram::Build(Source vertexSource, Source fragmentSource, std::string& error)
{
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fragment) {
        // Deleting name 0 is ignored by GL, so this also covers a failed vertex stage.
        glDeleteShader(vertex);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &linked);
    if (!linked) {
        GLint length = 0;
        glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
        glGetProgramInfoLog(id_, length, nullptr, log.data());
        error = std::string("shader link: ") + log.data();
        Release();
        return false;
    }
    return true;
}

void GlProgram::Release()
{
    if (id_)
        glDeleteProgram(id_);
    id_ = 0;
}

GLuint GlProgram::Compile(GLenum stage, Source source, std::string& error)
{
    const GLuint shader = glCreateShader(stage);
    // With null lengths, GL reads each part up to its terminating zero.
    glShaderSource(shader, static_cast<GLsizei>(source.size()), source.begin(), nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The extra byte keeps the text terminated even when the reported length is 0.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace engine
