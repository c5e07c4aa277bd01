#pragma once
// A preference store that lives only as long as the object: for tests, and the fallback when the file
// store cannot be opened.

#include "engine/storage/PreferenceStore.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int value) override;

private:
    std::map<std::string, int, std::less<>> values_;
};

}  // namespace engine
