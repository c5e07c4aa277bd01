#pragma once
// The key-value store the game keeps its small settings and progress counters in. Every value is a signed
// 32-bit integer; a key never written reads 0. A write is in the store when SetInt returns, so there is
// nothing to flush. Main thread only.

#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The value stored under `key`, or 0 when it was never written. Keys are compared byte for byte.
    virtual int GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
};

}  // namespace engine
