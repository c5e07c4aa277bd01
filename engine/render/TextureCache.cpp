/*
 * Loads named images into GL textures and hands out their ids, reading a file only the first time
 * its name is asked for. Create must run before Find, because the white texture it makes is the
 * answer for empty names and failed loads. Release deletes everything and needs the GL context
 * still current.
 */
#include "engine/render/TextureCache.h"

#include <stb_image.h>

#include "engine/log/Debug.h"

namespace engine {

namespace {

GLuint MakeTexture(int width, int height, const unsigned char* rgba)
{
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The colour bytes are stored as sRGB, so shaders sample them as linear values; alpha is left
    // as it is.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads mipmaps, so the texture would be incomplete without them.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

}  // namespace

GLuint TextureCache::Find(const std::string& name, const std::string& contentRoot, Debug& debug)
{
    if (name.empty())
        return white_;
    const auto found = textures_.find(name);
    return found != textures_.end() ? found->second : Load(name, contentRoot, debug);
}

void TextureCache::Create()
{
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
}

void TextureCache::Release()
{
    for (auto& [name, id] : textures_) {
        // Failed names share the white texture's id, which is deleted once, after the loop.
        if (id != white_)
            glDeleteTextures(1, &id);
    }
    textures_.clear();
    if (white_)
        glDeleteTextures(1, &white_);
    white_ = 0;
}

GLuint TextureCache::Load(const std::string& name, const std::string& contentRoot, Debug& debug)
{
    const std::string path = contentRoot + "/textures/" + name;
    GLuint id = white_;
    int width = 0;
    int height = 0;
    int channels = 0;
    // A name containing \"..\" is refused before any file is opened. The 4 asks for RGBA whatever
    // the file holds, to match MakeTexture's upload format.
    unsigned char* pixels = name.find("..") == std::string::npos
                                ? stbi_load(path.c_str(), &width, &height, &channels, 4)
                                : nullptr;
    if (pixels) {
        id = MakeTexture(width, height, pixels);
        stbi_image_free(pixels);
    } else {
        const char* reason = stbi_failure_reason();
        debug.LogError("texture " + path + ": " + (reason ? reason : "cannot be read") + "; plain white stands in");
    }
    // Failures are stored too, so a bad file is tried and logged once per name.
    textures_[name] = id;
    return id;
}

}  // namespace engine
