/*
 * Reads the back buffer into memory as tightly packed RGB rows, then encodes them as a PNG,
 * flipped upright.
 */
#include "engine/render/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

bool Screenshot::Write(const std::string& path, int width, int height, std::string& error)
{
    if (width <= 0 || height <= 0) {
        error = "the window has no pixels";
        return false;
    }
    const auto rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    // Rows must be unpadded to fit rowBytes: at width 5 a row is 15 bytes, but GL's default
    // alignment of 4 would write 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; PNG's is the top.
    stbi_flip_vertically_on_write(1);
    // Cleared so that a stale code from an earlier call is not reported as this failure's reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 3, pixels.data(), static_cast<int>(rowBytes))) {
        error = std::string("cannot write ") + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

}  // namespace engine
