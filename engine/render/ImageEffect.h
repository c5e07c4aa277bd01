#pragma once
// A component that processes each finished camera image itself: the renderer calls
// OnRenderImage once per drawn frame, in scene order, and the component asks for the copies it
// wants. Headless runs draw nothing, so it is never called there. A component that is one marks
// itself with kKindImageEffect in its constructor: the renderer's walk finds it by that mark.

namespace engine {

class ImageCopies;

class ImageEffect {
public:
    virtual ~ImageEffect() = default;
    virtual void OnRenderImage(ImageCopies& copies) = 0;
};

}  // namespace engine
