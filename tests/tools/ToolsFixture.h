// A world, a log capture and a fresh temporary folder for the tool tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace ringline::test {

class ToolsFixture : public ::testing::Test {
  protected:
    static std::string Read(const std::filesystem::path& file) { return engine::test::TempFolder::ReadBytes(file); }

    engine::test::TempFolder temp{"ringline-tools"};
    std::filesystem::path root = temp.Path();
    engine::World world;
    engine::LogCapture log;
};

}  // namespace ringline::test
