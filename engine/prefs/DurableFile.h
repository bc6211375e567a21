// File operations that keep the last good contents through crashes and failures: replace through a
// synced temporary and a rename, read with a size limit, move aside without overwriting. Used by
// PreferenceStore.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class DurableFile {
  public:
    enum class ReadStatus { Ok, Missing, TooLarge, Unreadable };
    struct ReadResult {
        ReadStatus status = ReadStatus::Missing;
        std::string bytes;
        std::string error;  // the reason, for Unreadable
    };
    // Missing also covers a folder on the path that is not a folder: there is nothing to keep.
    static ReadResult Read(const std::filesystem::path& file, std::size_t maxBytes);

    // Writes `bytes` to a fresh temporary beside `file`, syncs it (when `sync`), renames it over
    // `file` and syncs the folder. On failure the old file is untouched, the temporary is removed
    // and `error` names the step and the system's reason.
    static bool Replace(const std::filesystem::path& file, std::string_view bytes, bool sync,
                        std::string& error);

    enum class AsideStatus { Moved, Missing, Failed };
    struct AsideResult {
        AsideStatus status = AsideStatus::Failed;
        std::filesystem::path aside;
        std::string error;
    };
    // Renames `file` to "<name>.<tag>-<UTC time>[-n]" in its folder, never over an existing name.
    static AsideResult MoveAside(const std::filesystem::path& file, std::string_view tag, bool sync);

    // The calls whose order makes a replace durable (sync the temporary, rename, sync the folder).
    // Tests swap in recorders to check that order, or to make a call fail, without a power cut.
    struct SystemCalls {
        int (*fsync)(int fd);
        int (*rename)(const char* from, const char* to);
    };
    static SystemCalls& Calls();

    // Temporaries are "<name>.tmp.<pid>.<counter>"; this removes those whose process is gone.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);
    static std::string TemporaryPrefix(const std::filesystem::path& file);
};

}  // namespace engine
