// Feeds arbitrary text to the cross-promotion descriptor reader, and every id it yields to the
// cache's file-name check: the reader must refuse or read, stay within its bounds, and no id that
// passes may name a path outside the folder.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/CrossPromoDescriptor.h"
#include "ads/Utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto descriptor = CrossPromoDescriptor::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!descriptor)
        return 0;
    if (descriptor->Items.size() > CrossPromoDescriptor::kMaxItems ||
        descriptor->Items.size() > static_cast<std::size_t>(descriptor->AppsCount))
        __builtin_trap();
    for (const AppItem& item : descriptor->Items) {
        const std::string path = Utils::GetImagePath("/data", InHouse::Big, item.Id);
        if (path.empty())
            continue;
        if (path.find('/', 1) != 5 || path.find('/', 6) != std::string::npos || path.find('\0') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
