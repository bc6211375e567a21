#include "engine/prefs/DurableFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Reason(int err) {
    return std::generic_category().message(err);
}

fs::path FolderOf(const fs::path& file) {
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

bool SyncFolder(const fs::path& folder, std::string& error) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "opening the folder to sync it failed: " + Reason(errno);
        return false;
    }
    int rc = DurableFile::Calls().fsync(fd);
    int err = errno;
    ::close(fd);
    if (rc != 0) {
        error = "syncing the folder failed: " + Reason(err);
        return false;
    }
    return true;
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &utc);
    return buf;
}

// Renames without replacing; falls back to link + unlink where the file system lacks the flag.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    if (::unlink(from.c_str()) != 0) {
        int err = errno;
        ::unlink(to.c_str());
        return err;
    }
    return 0;
}

std::atomic<unsigned long long> temporaryCounter{0};

}  // namespace

DurableFile::SystemCalls& DurableFile::Calls() {
    static SystemCalls calls{::fsync, ::rename};
    return calls;
}

DurableFile::ReadResult DurableFile::Read(const fs::path& file, std::size_t maxBytes) {
    ReadResult result;
    // O_NONBLOCK keeps a FIFO planted at the path from blocking the open.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int err = errno;
        if (err == ENOENT || err == ENOTDIR) {
            result.status = ReadStatus::Missing;
        } else {
            result.status = ReadStatus::Unreadable;
            result.error = Reason(err);
        }
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        result.status = ReadStatus::Unreadable;
        result.error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
        ::close(fd);
        return result;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        result.status = ReadStatus::TooLarge;
        ::close(fd);
        return result;
    }
    result.bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    for (;;) {
        // The file may grow while it is read: keep going up to the limit.
        if (have == result.bytes.size()) {
            if (have > maxBytes) {
                result.status = ReadStatus::TooLarge;
                result.bytes.clear();
                ::close(fd);
                return result;
            }
            result.bytes.resize(std::min(maxBytes + 1, have + 4096));
        }
        ssize_t n = ::read(fd, result.bytes.data() + have, result.bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR) continue;
            result.status = ReadStatus::Unreadable;
            result.error = Reason(errno);
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    ::close(fd);
    result.bytes.resize(have);
    result.status = ReadStatus::Ok;
    return result;
}

bool DurableFile::Replace(const fs::path& file, std::string_view bytes, bool sync, std::string& error) {
    const fs::path folder = FolderOf(file);
    const std::string prefix = TemporaryPrefix(file);
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / (prefix + std::to_string(::getpid()) + "." + std::to_string(temporaryCounter++));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "creating a temporary file in '" + folder.string() + "' failed: " + Reason(errno);
        return false;
    }
    auto fail = [&](const char* step, int err) {
        ::close(fd);
        ::unlink(temporary.c_str());
        error = std::string(step) + " failed: " + Reason(err);
        return false;
    };
    int err = 0;
    if (!WriteAll(fd, bytes, err)) return fail("writing the temporary file", err);
    if (sync && Calls().fsync(fd) != 0) return fail("syncing the temporary file", errno);
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(temporary.c_str());
        error = "closing the temporary file failed: " + Reason(err);
        return false;
    }
    if (Calls().rename(temporary.c_str(), file.c_str()) != 0) {
        err = errno;
        ::unlink(temporary.c_str());
        error = "renaming the temporary file over it failed: " + Reason(err);
        return false;
    }
    // The new contents are in place; a failed folder sync only means they may not survive a power cut.
    if (sync && !SyncFolder(folder, error)) return false;
    return true;
}

DurableFile::AsideResult DurableFile::MoveAside(const fs::path& file, std::string_view tag, bool sync) {
    AsideResult result;
    const std::string base = file.filename().string() + "." + std::string(tag) + "-" + UtcStamp();
    const fs::path folder = FolderOf(file);
    for (int n = 0; n < 1000; ++n) {
        fs::path aside = folder / (n == 0 ? base : base + "-" + std::to_string(n));
        int err = RenameNoReplace(file, aside);
        if (err == EEXIST) continue;
        if (err == ENOENT) {
            result.status = AsideStatus::Missing;
            return result;
        }
        if (err != 0) {
            result.status = AsideStatus::Failed;
            result.error = Reason(err);
            return result;
        }
        result.status = AsideStatus::Moved;
        result.aside = aside;
        std::string ignored;
        // The move has happened either way; a folder that cannot be synced will show up on the next save.
        if (sync) SyncFolder(folder, ignored);
        return result;
    }
    result.status = AsideStatus::Failed;
    result.error = "no free name is left for the copy";
    return result;
}

void DurableFile::RemoveStaleTemporaries(const fs::path& file) {
    const std::string prefix = TemporaryPrefix(file);
    std::error_code ec;
    fs::directory_iterator it(FolderOf(file), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        // "<pid>.<counter>": anything else is not ours and stays.
        const char* begin = name.data() + prefix.size();
        const char* end = name.data() + name.size();
        long pid = 0;
        unsigned long long counter = 0;
        auto [afterPid, pidError] = std::from_chars(begin, end, pid);
        if (pidError != std::errc() || afterPid == end || *afterPid != '.') continue;
        auto [afterCounter, counterError] = std::from_chars(afterPid + 1, end, counter);
        if (counterError != std::errc() || afterCounter != end) continue;
        if (pid <= 0 || pid == ::getpid()) continue;
        // A live writer (or one we may not signal) still owns its temporary.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        ::unlink(it->path().c_str());
    }
}

std::string DurableFile::TemporaryPrefix(const fs::path& file) {
    return file.filename().string() + ".tmp.";
}

}  // namespace engine
