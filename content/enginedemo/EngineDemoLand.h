// The ground of the EngineDemo scene: one height function over the whole plane (a meadow in the middle,
// a ridge to the north, wooded hills east and west), terrain tiles sampled from it with four painted
// layers and trees, and the rocky hill the tunnel runs through (a mesh, since terrains have no holes).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/terrain/TerrainData.h"

namespace content {

class EngineDemoLand {
  public:
    static constexpr float TILE_SIZE = 600.0f;
    static constexpr float TILE_HEIGHT = 120.0f;
    // The meadow's centre, where the windmill and the cottage stand; the portal faces it from the north.
    static constexpr engine::Vec3 MEADOW{300, 0, 300};
    static constexpr engine::Vec3 PORTAL{300, 0, 430};
    static constexpr float BORE_DEPTH = 36.0f;

    // Ground height in metres at a world x and z (the tunnel hill not included).
    static float Height(float x, float z);
    // Where trees may grow, 0..1 (0 on the meadow, the track and the steep rock).
    static float Forest(float x, float z);

    using Field = float (*)(float x, float z);
    // A tile of `size` metres with its south-west corner at `corner`, `resolution` height samples a side
    // and up to `trees` trees where `forest` allows; other scenes pass their own ground.
    static std::shared_ptr<engine::TerrainData> TileData(engine::Vec3 corner, float size, int resolution,
                                                         int trees, std::uint32_t seed, Field height = &Height,
                                                         Field forest = &Forest);

    // The hill over the bore, open where the bore meets its surface (the portal facade covers the cut).
    static engine::GameObject* TunnelHill(engine::GameObject* parent);
};

}  // namespace content
