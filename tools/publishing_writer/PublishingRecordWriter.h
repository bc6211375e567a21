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
    // The stream object: the record's members, then the signing keystore's names (the game's reader
    // drops both). The signing passwords are never written; the signing step reads them from the
    // environment when it signs.
    static std::shared_ptr<engine::NrbfObject> StreamObject(const PublishingPlatform& record);
    // Replaces `file` through a temporary; false with `error` set on failure.
    static bool Write(const std::filesystem::path& file, std::string& error);
};

}  // namespace ringline
