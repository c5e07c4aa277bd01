#pragma once
// The key-value store the game keeps its small settings and progress counters in. Every value is a signed
// 32-bit integer; a key never written reads 0. GetInt sees a write as soon as SetInt returns; a store on
// disk may put it in its file a moment later, on a thread of its own, so that no frame waits for the disk.
// Main thread only.

#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The value stored under `key`, or 0 when it was never written. Keys are compared byte for byte.
    virtual int GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    // Once a frame (the engine calls it): a store that writes in the background says here, on the main
    // thread, what went wrong there.
    virtual void Poll() {}
    // Returns once what was set before the call has been written, or has failed to be, once. For tests; the
    // game never needs it (a store writes what is queued when it is destroyed).
    virtual void Flush() {}
};

}  // namespace engine
