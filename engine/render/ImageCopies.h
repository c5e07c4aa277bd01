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
    void Copy(const ScreenMaterial& material) { Add(material, false); }
    // A pass the render pipeline runs itself (a ScreenMaterial marked pipelinePass): the renderer
    // may fold it into the world's own shaders instead of copying the image.
    void Pipeline(const ScreenMaterial& material) { Add(material, true); }
    const std::vector<const ScreenMaterial*>& passes() const { return passes_; }
    bool pipeline(std::size_t pass) const { return pipeline_[pass] != 0; }
    void Clear()
    {
        passes_.clear();
        pipeline_.clear();
    }
    void Reserve(std::size_t count)
    {
        passes_.reserve(count);
        pipeline_.reserve(count);
    }

private:
    void Add(const ScreenMaterial& material, bool pipeline)
    {
        passes_.push_back(&material);
        pipeline_.push_back(pipeline ? 1 : 0);
    }

    std::vector<const ScreenMaterial*> passes_;  // valid for the frame being drawn only
    std::vector<char> pipeline_;                 // per pass: asked for by the pipeline
};

}  // namespace engine
