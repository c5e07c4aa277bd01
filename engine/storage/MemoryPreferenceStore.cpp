/*
 * Serves integer preferences from an ordered map; reading an unknown key gives 0 without adding an
 * entry.
 */
#include "engine/storage/MemoryPreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(std::string_view key)
{
    auto found = values_.find(key);
    return found == values_.end() ? 0 : found->second;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value)
{
    values_.insert_or_assign(std::string(key), value);
}

}  // namespace engine
