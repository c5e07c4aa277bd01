#pragma once
// The full-screen passes the renderer draws over one finished camera image, in order. The
// renderer fills it while it walks the scene (pipeline passes, then what each ImageEffect asks
// for) and clears it every frame; it keeps its capacity, so steady frames allocate nothing.

#include <vector>

namespace engine {

class ScreenMaterial;

class ImageCopies {
public:
    // Copy the image through `material` (drawn only when the material would change the picture).
    void Copy(const ScreenMaterial& material) { passes_.push_back(&material); }
    const std::vector<const ScreenMaterial*>& passes() const { return passes_; }
    void Clear() { passes_.clear(); }
    void Reserve(std::size_t count) { passes_.reserve(count); }

private:
    std::vector<const ScreenMaterial*> passes_;  // valid for the frame being drawn only
};

}  // namespace engine
