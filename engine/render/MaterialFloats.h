#pragma once
// Named float properties of a material ("_Alpha", "_Contribution", ...) that game code sets and the
// renderer reads. A handful per material: a short list searched in order. Setting a name already
// present allocates nothing.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class MaterialFloats {
public:
    void Set(std::string_view name, float value);
    // The value set under `name`, else `fallback`.
    float Get(std::string_view name, float fallback) const;
    bool Has(std::string_view name) const;
    const std::vector<std::pair<std::string, float>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, float>> entries_;
};

}  // namespace engine
