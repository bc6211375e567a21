// Shared set-up of the session tests: a world, a log capture, and a fresh folder that holds the
// preference file, the resources and the persistent data folder; all of it goes away afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Resources.h"

namespace ringline::test {

class SessionFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "resources");
        std::filesystem::create_directories(root / "data");
        engine::Prefs::Open(PrefsFile());
        engine::Resources::ClearForTests();
        engine::Resources::SetRoot(root / "resources");
        engine::Application::SetPersistentDataPath(root / "data");
    }
    void TearDown() override {
        engine::Prefs::Close();
        engine::Resources::ClearForTests();
        engine::Application::SetPersistentDataPath({});
    }

    std::filesystem::path PrefsFile() const { return root / "prefs.dat"; }
    // Drops the in-memory store and reads the file again: only flushed values survive.
    void ReopenPrefs() { engine::Prefs::Open(PrefsFile()); }

    void WriteResource(const std::string& relative, const std::string& bytes) {
        const std::filesystem::path file = root / "resources" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
    }

    engine::test::TempFolder temp{"ringline-session"};
    std::filesystem::path root = temp.Path();
    engine::World world;
    engine::LogCapture log;
};

}  // namespace ringline::test
