// The two map pictures of the pause panel, drawn in code as top views of the land, the line and its
// stations. Each is laid out for its minimap's calibration: the pause map's picture covers 2500 world
// units centred on (208, 48) with both axes reversed (a top view turned half round); the scrolling
// map's texture covers 2500 units shifted by (118, 280) and by half its texture window, whose u and v
// count from the bottom left while the texture's rows run from the top.
#pragma once

#include <memory>

#include "content/world/Landscape.h"
#include "engine/render/Texture.h"

namespace content {

struct MinimapPictures {
    static constexpr float EXTENT = 2500.0f;
    static constexpr engine::Vec2 PAUSE_CENTRE{208.0f, 48.0f};
    static constexpr engine::Vec2 SCROLLING_SUM{118.0f, 280.0f};
    static constexpr engine::Vec4 STATION_COLOUR{0.85f, 0.10f, 0.10f, 1.0f};

    static std::shared_ptr<engine::Texture> Pause(const Landscape& land, int size = 256);
    // For a texture window of RingLine::SCROLLING_MAP_WINDOW.
    static std::shared_ptr<engine::Texture> Scrolling(const Landscape& land, int size = 256);

    // The world point (x, z) under texture pixel (column, row from the top) of each picture.
    static engine::Vec2 PauseWorldAt(float column, float row, int size);
    static engine::Vec2 ScrollingWorldAt(float column, float row, int size);
};

}  // namespace content
