#pragma once
// Writes what the current GL framebuffer shows as a PNG (call before the buffers are swapped).

#include <string>

namespace engine {

class Screenshot {
public:
    // False with `error` when the file cannot be written.
    static bool Write(const std::string& path, int width, int height, std::string& error);
};

}  // namespace engine
