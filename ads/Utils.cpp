/*
 * Builds the cache's file paths, replaces its files and turns its pictures into sprites. The
 * loading calls form a chain: GetPromoSprite makes a path, GetSprite loads it through LoadPNG and
 * ReadPNG, and SpriteFromTex2d wraps the result. A missing picture travels down that chain as
 * null. Nothing is kept between calls, so each load reads the file again.
 */
#include "ads/Utils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log/Debug.h"

bool Utils::IsFileNamePart(std::string_view id)
{
    // The longest name is SmartBanner (11) + Image (5) + id (200) + .png (4) = 220 bytes, or 225
    // with the .part ending of WriteCacheFile, still under the 255 that common filesystems allow.
    if (id.empty() || id == "." || id == ".." || id.size() > kMaxIdBytes)
        return false;
    for (const char c : id) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
        // characters below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f)
            return false;
    }
    return true;
}

std::string Utils::GetSettingsFilePath(const std::string& dataFolder, InHouse kind)
{
    return dataFolder + "/" + InHouseName(kind) + "_MoreApps.json";
}

bool Utils::ConfigFileExists(const std::string& dataFolder, InHouse kind)
{
    // With an error code the lookup answers false on failure instead of throwing.
    std::error_code ignored;
    return std::filesystem::is_regular_file(GetSettingsFilePath(dataFolder, kind), ignored);
}

std::string Utils::GetImagePath(const std::string& dataFolder, InHouse kind, std::string_view id)
{
    // ReadPNG takes the empty path for a missing file, so a refused id ends as no picture and no
    // log line.
    if (!IsFileNamePart(id))
        return {};
    return dataFolder + "/" + InHouseName(kind) + "Image" + std::string(id) + ".png";
}

bool Utils::WriteCacheFile(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error)
{
    // In the same folder as the target, since a rename cannot cross filesystems.
    const std::string part = path + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, so that an error in the last flush, such as a full disk, is seen
        // too.
        out.close();
        if (!out) {
            error = "cannot write " + part + ": " + std::strerror(errno);
            std::remove(part.c_str());
            return false;
        }
    }
    // Renaming over an existing file makes some filesystems (ext4) write the new data out first,
    // tens of milliseconds on a busy disk; the old file goes first instead. Reads and writes of
    // the cache all happen on the main thread, so none can fall between the two.
    std::remove(path.c_str());
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

std::shared_ptr<const engine::RgbaPicture> Utils::LoadPNG(const std::string& filePath, engine::Debug& debug)
{
    std::string error;
    auto picture = ReadPNG(filePath, error);
    if (!error.empty())
        debug.LogError(error);
    return picture;
}

std::shared_ptr<const engine::RgbaPicture> Utils::ReadPNG(const std::string& filePath, std::string& error)
{
    error.clear();
    std::error_code ignored;
    if (filePath.empty() || !std::filesystem::exists(filePath, ignored))
        return nullptr;
    std::string reason;
    auto picture = std::make_shared<engine::RgbaPicture>(engine::RgbaPicture::Load(filePath, reason));
    // An empty picture means the load failed; it becomes null so callers need to test only the
    // pointer.
    if (picture->empty()) {
        error = "CrossPromo: picture " + filePath + " " + reason;
        return nullptr;
    }
    return picture;
}

std::shared_ptr<const engine::Sprite> Utils::SpriteFromTex2d(std::shared_ptr<const engine::RgbaPicture> texture)
{
    // At 40 pixels a unit, a picture 80 pixels wide makes a sprite 2 units wide.
    return engine::Sprite::Whole(std::move(texture), kPixelsPerUnit);
}

std::shared_ptr<const engine::Sprite> Utils::GetSprite(const std::string& path, engine::Debug& debug)
{
    return SpriteFromTex2d(LoadPNG(path, debug));
}

std::shared_ptr<const engine::Sprite> Utils::GetPromoSprite(const std::string& dataFolder, InHouse kind,
                                                            std::string_view id, engine::Debug& debug)
{
    return GetSprite(GetImagePath(dataFolder, kind, id), debug);
}
