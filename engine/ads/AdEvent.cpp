/*
 * Maps an ad format to its log word, falling back to "ad" for values outside the enum.
 */
#include "engine/ads/AdEvent.h"

namespace engine {

const char* AdFormatName(AdFormat format)
{
    switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::Mrec: return "MREC";
    }
    return "ad";
}

}  // namespace engine
