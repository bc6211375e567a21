// Writes the build's publishing record, or prints the shipped one:
//   ringline_publishing_writer [--out FILE]        write (default: the resources' PlatformConfig.bytes)
//   ringline_publishing_writer --print [--resources FOLDER]
//                                                  load "PlatformConfig" as the game does and DebugPrint it
// The record ships inside the game, so the keystore passwords (RINGLINE_KEYSTORE_PASS and
// RINGLINE_KEYALIAS_PASS) never go into it, set or not.
#include <cstdio>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "services/core/PublishSettingsController.h"
#include "tools/publishing_writer/PublishingRecordWriter.h"

int main(int argc, char** argv) {
    std::filesystem::path out =
        (std::filesystem::path(RINGLINE_RESOURCES_DIR) / "PlatformConfig.bytes").lexically_normal();
    std::filesystem::path resources;
    bool print = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (arg == "--print") {
            print = true;
        } else {
            std::fprintf(stderr, "usage: %s [--out FILE] | --print [--resources FOLDER]\n", argv[0]);
            return 2;
        }
    }

    if (print) {
        if (!resources.empty()) engine::Resources::SetRoot(resources);
        engine::World world;
        engine::GameObject::Create("PublishSettings")->AddComponent<ringline::PublishSettingsController>();
        if (!ringline::PublishSettingsController::publishingPlatform) return 1;
        ringline::PublishSettingsController::DebugPrint();
        return 0;
    }

    std::string error;
    if (!ringline::PublishingRecordWriter::Write(out, error)) {
        engine::Log::Error("Cannot write " + out.string() + ": " + error);
        return 1;
    }
    engine::Log::Info("Wrote " + out.string());
    return 0;
}
