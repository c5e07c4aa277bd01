/*
 * Caches one GL texture per picture, keyed by the picture's address and guarded by a weak
 * reference, so the cache never keeps a picture alive. Find uploads on a miss, Sweep drops entries
 * whose picture has expired, and Release drops them all.
 */
#include "engine/render/PictureTextures.h"

#include <epoxy/gl.h>

#include "engine/picture/RgbaPicture.h"

namespace engine {

unsigned int PictureTextures::Find(const std::shared_ptr<const RgbaPicture>& picture)
{
    // 0 is GL's name for no texture.
    if (!picture || picture->empty())
        return 0;
    const auto found = textures_.find(picture.get());
    if (found != textures_.end()) {
        // Same address, same picture only while the old one still lives.
        if (found->second.picture.lock() == picture)
            return found->second.texture;
        // A new picture has taken a dead one's address. The old entry must go first, since emplace
        // does not overwrite an existing key.
        glDeleteTextures(1, &found->second.texture);
        textures_.erase(found);
    }
    const unsigned int texture = Upload(*picture);
    textures_.emplace(picture.get(), Entry{picture, texture});
    return texture;
}

void PictureTextures::Sweep()
{
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.picture.expired()) {
            glDeleteTextures(1, &it->second.texture);
            // erase returns the next entry, so only the other branch advances.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void PictureTextures::Release()
{
    for (auto& [picture, entry] : textures_)
        glDeleteTextures(1, &entry.texture);
    textures_.clear();
}

unsigned int PictureTextures::Upload(const RgbaPicture& picture)
{
    // Widgets draw in the window's own colour space, so the bytes go in as they are (not sRGB).
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, picture.pixels().data());
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

}  // namespace engine
