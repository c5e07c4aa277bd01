#pragma once
// Whole-file reads and crash-safe whole-file writes for saved state.
// A write goes to a temporary file in the target's folder, is synced, then renamed over the target, so a
// crash or a full disk leaves either the old file or the new one, never a mix.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AtomicFile {
public:
    // Test hook run once the temporary file is written and synced, just before the rename. It returns an
    // errno value to fail the write with (the temporary file is then removed), or 0 to go on.
    using FaultHook = std::function<int()>;

    // Replaces the file at `path` with `bytes`. On failure returns false with `error` naming the path and the
    // system's reason; the old file (if any) is left as it was and no temporary file stays behind.
    static bool Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error,
                      const FaultHook& fault = {});

    // Reads the whole file at `path` into `bytes` (replacing its contents). False with `error` on failure,
    // including a missing file, one larger than `maxBytes`, and anything that is not a regular file (a
    // FIFO or a device in the data folder would otherwise hold the reader until someone writes to it).
    static bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                        std::size_t maxBytes = SIZE_MAX);

    // Renames a damaged file to `path` + ".damaged-<yyyymmdd-hhmmss>" (UTC at `now`), adding "-1", "-2", ...
    // when that name is taken. Never deletes and never replaces an existing file. `movedTo` gets the new path.
    static bool MoveAside(const std::string& path, std::string& movedTo, std::string& error,
                          std::time_t now = std::time(nullptr));

    // Removes the temporary files that writes of `path` left behind when their process died mid-write
    // ("<path>.tmp-<pid>-<n>" whose process no longer runs). Files of a live process, and any other name,
    // are left alone. Returns how many were removed.
    static int RemoveStaleTemporaries(const std::string& path);

    // Renames `from` to `to` only when nothing exists at `to`; false with errno EEXIST text otherwise.
    static bool RenameNoReplace(const std::string& from, const std::string& to, std::string& error);

private:
    static int CreateTemporary(const std::string& path, std::string& tempPath);
    // The pid in a temporary file's name "<file>.tmp-<pid>-<n>", given the part after "<file>.tmp-";
    // -1 when the name is not one of ours.
    static long TemporaryOwner(const std::string& suffix);
    static bool WriteAllBytes(int fd, std::span<const uint8_t> bytes);
    static bool SyncFolderOf(const std::string& path);
    static std::string ErrnoText(const std::string& what, const std::string& path, int err);
};

}  // namespace engine
