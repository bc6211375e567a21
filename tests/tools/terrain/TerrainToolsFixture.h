// A world with a log capture and small terrain tiles for the terrain tool tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"

namespace ringline::test {

class TerrainToolsFixture : public ::testing::Test {
  protected:
    // Flat ground at `level` (normalised), resolution samples a side over size.
    static std::shared_ptr<engine::TerrainData> FlatData(int resolution, engine::Vec3 size,
                                                         float level = 0.0f) {
        auto data = std::make_shared<engine::TerrainData>();
        data->name = "Flat";
        data->SetHeightmapResolution(resolution);
        data->SetSize(size);
        const int r = data->heightmapResolution();
        EXPECT_TRUE(data->SetHeights(0, 0, engine::HeightGrid(r, r, level)));
        return data;
    }

    // A tile with a terrain and its height-field collider.
    static engine::Terrain* Tile(const std::string& name, engine::Vec3 corner,
                                 std::shared_ptr<engine::TerrainData> data) {
        engine::GameObject* go = engine::Terrain::CreateTerrainGameObject(std::move(data), name);
        go->transform().SetPosition(corner);
        engine::Terrain* terrain = go->GetComponent<engine::Terrain>();
        terrain->Flush();
        return terrain;
    }

    // An error entry holding the text.
    bool ErrorHas(std::string_view text) const {
        for (const std::string& line : log.Lines(engine::LogLevel::Error))
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    engine::World world;
    engine::LogCapture log;
};

}  // namespace ringline::test
