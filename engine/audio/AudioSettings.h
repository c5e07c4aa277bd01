#pragma once
// Game-wide sound state: the master volume and the global pause. The window's mixer reads it every
// mixed block; game code writes it (the menu's sound toggle, pausing while an ad shows).

namespace engine {

struct AudioSettings {
    float volume = 1.0f;  // master volume 0..1, multiplies every source
    bool pause = false;   // true: every source holds its place and is silent
};

}  // namespace engine
