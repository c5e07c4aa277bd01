#pragma once
// The cross-promotion cache in the persistent data folder, and pictures made from its files:
//   <Kind>_MoreApps.json        the descriptor as downloaded (written by Icon placements only)
//   <Kind>Image<Id>.png         a promoted app's picture as downloaded (PNG or JPEG bytes)
// <Kind> is the placement's InHouse name. An id goes into a file name only when it names no
// other place: IsFileNamePart refuses the rest, and every path here is built from such ids.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "ads/InHouse.h"
#include "engine/picture/RgbaPicture.h"
#include "engine/picture/Sprite.h"

namespace engine {
class Debug;
}

class Utils {
public:
    static constexpr float kPixelsPerUnit = 40.0f;
    static constexpr std::size_t kMaxIdBytes = 200;  // "AppOpenImage" + id + ".png" stays a valid name

    // False for ids that cannot be part of a file name: empty, "." or "..", a slash or backslash,
    // a control character (NUL included), or longer than kMaxIdBytes.
    static bool IsFileNamePart(std::string_view id);

    static std::string GetSettingsFilePath(const std::string& dataFolder, InHouse kind);
    static bool ConfigFileExists(const std::string& dataFolder, InHouse kind);
    // Empty for an id that IsFileNamePart refuses.
    static std::string GetImagePath(const std::string& dataFolder, InHouse kind, std::string_view id);

    // Replaces the file at `path` with `bytes`: written beside it, then renamed into its place, so a
    // reader never finds half a file. Not synced to the disk: a frame never waits on one, and a
    // cache file lost to a crash is downloaded again. False with `error` naming the path and the reason.
    static bool WriteCacheFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

    // The picture in the file at `filePath`; null when there is no such file. A file that is there
    // but is no picture this game shows (truncated, oversized, another format) is null with one
    // error line naming it.
    static std::shared_ptr<const engine::RgbaPicture> LoadPNG(const std::string& filePath, engine::Debug& debug);
    // LoadPNG without the log, safe on any thread: null with `error` empty when there is no file,
    // null with `error` the line LoadPNG would write when it is no picture this game shows.
    static std::shared_ptr<const engine::RgbaPicture> ReadPNG(const std::string& filePath, std::string& error);
    // The whole picture as a sprite, pivot at its centre, 40 pixels a unit; null for no picture.
    static std::shared_ptr<const engine::Sprite> SpriteFromTex2d(std::shared_ptr<const engine::RgbaPicture> texture);
    static std::shared_ptr<const engine::Sprite> GetSprite(const std::string& path, engine::Debug& debug);
    static std::shared_ptr<const engine::Sprite> GetPromoSprite(const std::string& dataFolder, InHouse kind,
                                                                std::string_view id, engine::Debug& debug);
};
