/*
 * Replaces, reads, renames and cleans up whole files through static functions that share no state
 * but errno. Write goes through CreateTemporary, WriteAllBytes, fsync, close, rename and
 * SyncFolderOf in that order, so the target's name moves to the new contents only after they are
 * synced. A temporary's name carries its writer's pid, which RemoveStaleTemporaries reads back to
 * tell leftovers from writes still in progress. Several helpers report their reason through errno,
 * so a caller must use it before another call can change it.
 */
#include "engine/storage/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

bool AtomicFile::Write(const std::string& path, std::span<const uint8_t> bytes, std::string& error,
                       const FaultHook& fault)
{
    std::string tempPath;
    int fd = CreateTemporary(path, tempPath);
    if (fd < 0) {
        error = ErrnoText("cannot create a temporary file for", path, errno);
        return false;
    }
    // err holds the first failure, because the later close and unlink may overwrite errno. A close
    // error counts only when nothing failed before it.
    int err = 0;
    if (!WriteAllBytes(fd, bytes) || ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err == 0 && fault)
        err = fault();
    if (err == 0 && std::rename(tempPath.c_str(), path.c_str()) != 0)
        err = errno;
    if (err != 0) {
        ::unlink(tempPath.c_str());
        error = ErrnoText("cannot write", path, err);
        return false;
    }
    // The new contents are in place; without this the rename itself may not survive a power cut.
    if (!SyncFolderOf(path)) {
        // The rename has already happened, so this failure comes with the new contents at path and
        // no temporary file left.
        error = ErrnoText("wrote but cannot sync the folder of", path, errno);
        return false;
    }
    return true;
}

bool AtomicFile::ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                         std::size_t maxBytes)
{
    bytes.clear();
    // Opened without waiting (a FIFO's open would wait for a writer), then checked for what it is.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = ErrnoText("cannot open", path, errno);
        return false;
    }
    struct stat info {};
    // A file of exactly maxBytes passes. The loop below checks again, since the size can change
    // after this.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        const bool regular = S_ISREG(info.st_mode);
        error = "cannot read " + path + (regular ? ": larger than " + std::to_string(maxBytes) + " bytes"
                                                 : ": not a regular file");
        ::close(fd);
        return false;
    }
    uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = ErrnoText("cannot read", path, errno);
            ::close(fd);
            bytes.clear();
            return false;
        }
        if (got == 0)
            break;
        // Subtracting avoids the overflow that adding could cause with the default SIZE_MAX, and
        // it cannot wrap because bytes never grows past maxBytes. With a limit of 100 and 90 bytes
        // held, 10 more fit and 11 fail.
        if (static_cast<std::size_t>(got) > maxBytes - bytes.size()) {  // it grew while being read
            error = "cannot read " + path + ": larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            bytes.clear();
            return false;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    return true;
}

bool AtomicFile::MoveAside(const std::string& path, std::string& movedTo, std::string& error, std::time_t now)
{
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = path + ".damaged-" + stamp;
    // Tries the bare stamped name first, then "-1" to "-999".
    for (int counter = 0; counter < 1000; ++counter) {
        std::string candidate = counter == 0 ? base : base + "-" + std::to_string(counter);
        if (RenameNoReplace(path, candidate, error)) {
            movedTo = candidate;
            // The result is ignored: the file has been moved, and a failed sync does not undo
            // that.
            SyncFolderOf(path);
            return true;
        }
        // Only a taken name is worth another try. This relies on RenameNoReplace putting errno
        // back before it returns.
        if (errno != EEXIST)
            return false;
    }
    error = "cannot move aside " + path + ": every name up to " + base + "-999 is taken";
    return false;
}

bool AtomicFile::RenameNoReplace(const std::string& from, const std::string& to, std::string& error)
{
    // The kernel checks the name and renames in one step, so no other process can create the
    // target in between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno == EINVAL || errno == ENOSYS) {
        // The file system cannot rename without replacing: a hard link fails on an existing name as well.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
    }
    // Building the message may change errno, which MoveAside tests after this returns.
    int err = errno;
    error = ErrnoText("cannot rename", from, err) + " (to " + to + ")";
    errno = err;
    return false;
}

int AtomicFile::RemoveStaleTemporaries(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    // "save.dat" gives ".", "/save.dat" gives "/" and "/a/save.dat" gives "/a". Without the middle
    // case a file in the root would give an empty folder name.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // Values of 0 or less are dropped below, since kill would take them for a group of
        // processes instead of one. A pid now reused by another process counts as running, so its
        // file stays.
        const long pid = TemporaryOwner(name.substr(prefix.size()));
        // kill(pid, 0) tests for the process without signalling it; EPERM means it runs as someone else.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        const std::string stale = folder + "/" + name;
        struct stat info {};
        // lstat does not follow a symbolic link, so links and folders with a matching name are
        // left alone.
        if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(stale.c_str()) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

long AtomicFile::TemporaryOwner(const std::string& suffix)
{
    const size_t dash = suffix.find('-');
    // Both numbers must be present, and the pid has at most nine digits, so it fits a 32-bit
    // pid_t. "1234-0" gives 1234, while "-0", "1234" and "1234-" give -1.
    if (dash == 0 || dash == std::string::npos || dash > 9 || dash + 1 == suffix.size())
        return -1;
    for (size_t i = 0; i < suffix.size(); ++i) {
        // A second dash is refused here as well, as in "12-3-4".
        if (i != dash && (suffix[i] < '0' || suffix[i] > '9'))
            return -1;
    }
    return std::stol(suffix.substr(0, dash));
}

int AtomicFile::CreateTemporary(const std::string& path, std::string& tempPath)
{
    // O_EXCL makes each name unique among writers, in this process or another one.
    const std::string prefix = path + ".tmp-" + std::to_string(::getpid()) + "-";
    for (int counter = 0; counter < 1000; ++counter) {
        tempPath = prefix + std::to_string(counter);
        int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        // Only a taken name leads to the next number; any other error goes back as -1 with errno
        // set for Write to report.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

bool AtomicFile::WriteAllBytes(int fd, std::span<const uint8_t> bytes)
{
    size_t done = 0;
    // write may take fewer bytes than asked: if 6 of 10 go out, the next call starts at offset 6
    // with 4 left. An empty span succeeds without a call.
    while (done < bytes.size()) {
        ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

bool AtomicFile::SyncFolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot sync a folder at all; that is not a failed write.
    bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    // Saved because close may change errno, and Write reports it when the sync failed.
    int err = errno;
    ::close(fd);
    errno = err;
    return synced;
}

// The error number is passed in, so one saved earlier or returned by the fault hook is worded like
// a fresh errno.
std::string AtomicFile::ErrnoText(const std::string& what, const std::string& path, int err)
{
    return what + " " + path + ": " + std::strerror(err);
}

}  // namespace engine
