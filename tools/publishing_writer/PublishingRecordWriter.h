// Makes the build's publishing record from the build settings and writes it as PlatformConfig.bytes.
// Run by the publishing-record writer tool whenever a setting changes; its output is committed.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "services/core/PublishingPlatform.h"

namespace engine {
class NrbfObject;
}

namespace ringline {

class PublishingRecordWriter {
  public:
    // The record of this build, all values from VaroBuildConfig.
    static PublishingPlatform BuildRecord();
    // The stream object: the record's members, then the signing keystore's names and, only when their
    // settings are set, its passwords (the game's reader drops all four).
    static std::shared_ptr<engine::NrbfObject> StreamObject(const PublishingPlatform& record);
    // Replaces `file` through a temporary; false with `error` set on failure.
    static bool Write(const std::filesystem::path& file, std::string& error);
};

}  // namespace ringline
