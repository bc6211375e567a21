#include <gtest/gtest.h>

#include "content/world/Landscape.h"
#include "content/world/MinimapPictures.h"
#include "content/world/RingLine.h"
#include "game/session/Stations.h"

namespace content::test {
namespace {

using engine::Vec2;
using engine::Vec4;

bool IsStation(const engine::Texture& t, Vec2 pixel) {
    const Vec4 c = t.GetPixel(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
    return glm::length(Vec4(c) - MinimapPictures::STATION_COLOUR) < 0.05f;
}

// The pause minimap puts its pin at ((208 - x) m, (48 - z) m) from the picture's centre (m = UI units
// per world unit, half the width spanning 1250 units, y up); the scrolling minimap sets its texture
// window to (0.5 - (x + 118) / 2500, 0.5 - (z + 280) / 2500), counted from the bottom left, with the
// arrow over the window's centre. Where these put each station, its picture shows the station.
TEST(MinimapPicturesTest, TheCalibrationOfEachMinimapLandsOnTheStationsOfItsPicture) {
    auto line = RingLine::MakeSpline();
    const Landscape land(line);
    const int size = 256;
    const auto pause = MinimapPictures::Pause(land, size);
    const auto scrolling = MinimapPictures::Scrolling(land, size);
    const float width = 600;  // any UI width: the scale follows it
    const float m = width * 0.5f / 1250;
    const float window = RingLine::SCROLLING_MAP_WINDOW;
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        SCOPED_TRACE(k);
        const engine::Vec3 p = line->PointAt(RingLine::StationDistance(k));
        const Vec2 pin((208 - p.x) * m, (48 - p.z) * m);
        const Vec2 pausePixel((0.5f + pin.x / width) * size, (0.5f - pin.y / width) * size);
        EXPECT_TRUE(IsStation(*pause, pausePixel)) << pausePixel.x << ", " << pausePixel.y;

        const Vec2 corner(0.5f - (p.x + 118) / 2500, 0.5f - (p.z + 280) / 2500);
        const Vec2 centre = corner + 0.5f * Vec2(window);
        const Vec2 scrollingPixel(centre.x * size, (1 - centre.y) * size);
        EXPECT_TRUE(IsStation(*scrolling, scrollingPixel)) << scrollingPixel.x << ", " << scrollingPixel.y;
    }
}

}  // namespace
}  // namespace content::test
