#pragma once
// GL textures for pictures decoded at run time (engine::RgbaPicture, shown by Image widgets):
// uploaded the first time a picture is drawn and kept while the picture lives; a picture nothing
// holds any more loses its texture at the next Sweep. One upload per new picture; a steady frame
// looks its pictures up and allocates nothing. Needs the GL context for every call.

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

class RgbaPicture;

class PictureTextures {
public:
    // The texture of `picture` (a GL texture name), uploading it now when it has none.
    unsigned int Find(const std::shared_ptr<const RgbaPicture>& picture);
    // Deletes the textures of pictures that are gone.
    void Sweep();
    // Deletes every texture (before the GL context goes).
    void Release();

    int count() const { return static_cast<int>(textures_.size()); }

private:
    struct Entry {
        std::weak_ptr<const RgbaPicture> picture;
        unsigned int texture = 0;
    };
    static unsigned int Upload(const RgbaPicture& picture);

    std::unordered_map<const RgbaPicture*, Entry> textures_;
};

}  // namespace engine
