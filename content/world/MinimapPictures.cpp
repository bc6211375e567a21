/*
 * Paints the land, the line and the stations into a square texture, in that order, because later
 * marks overwrite earlier ones. Both maps share Draw and differ only in the function that turns a
 * pixel into a world position. Draw also inverts that function to place the line and stations, so
 * it must be linear, with each picture axis along one world axis.
 */
#include "content/world/MinimapPictures.h"

#include <cmath>
#include <functional>
#include <vector>

#include "content/world/Palette.h"
#include "content/world/RingLine.h"
#include "game/session/Stations.h"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

using WorldAt = std::function<Vec2(float column, float row)>;

std::shared_ptr<engine::Texture> Draw(const Landscape& land, int size, const WorldAt& worldAt) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    auto put = [&](int c, int r, Vec4 colour) {
        // Marks that reach over the edge are cut off here instead of writing outside the buffer.
        if (c < 0 || r < 0 || c >= size || r >= size) return;
        std::uint8_t* p = &px[(static_cast<std::size_t>(r) * size + c) * 4];
        p[0] = static_cast<std::uint8_t>(std::clamp(colour.x, 0.0f, 1.0f) * 255);
        p[1] = static_cast<std::uint8_t>(std::clamp(colour.y, 0.0f, 1.0f) * 255);
        p[2] = static_cast<std::uint8_t>(std::clamp(colour.z, 0.0f, 1.0f) * 255);
        p[3] = 255;
    };
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c) {
            // The half steps sample the land at the pixel's centre.
            const Vec2 w = worldAt(c + 0.5f, r + 0.5f);
            const float h = land.NaturalAt(w.x, w.y);
            // Uses the natural height, so cuttings and embankments do not show, and an upright
            // normal, so slopes are not tinted as rock.
            const Vec4 colour = h < Landscape::WATER_LEVEL ? Palette::WATER : land.ColorAt({w.x, h, w.y}, {0, 1, 0});
            put(c, r, colour);
        }
    // The inverse of worldAt for an axis-aligned picture: from two probes.
    const Vec2 o = worldAt(0, 0), dc = worldAt(1, 0) - o, dr = worldAt(0, 1) - o;
    auto pixel = [&](Vec2 w) {
        // An axis that does not change with the column or row has a step of 0; dividing by 1e9
        // instead makes its term vanish. On the pause map dc.y is 0, so the column comes from x
        // alone.
        return Vec2((w.x - o.x) / (dc.x != 0 ? dc.x : 1e9f) + (w.y - o.y) / (dc.y != 0 ? dc.y : 1e9f),
                    (w.x - o.x) / (dr.x != 0 ? dr.x : 1e9f) + (w.y - o.y) / (dr.y != 0 ? dr.y : 1e9f));
    };
    const TrackSpline& line = land.line();
    for (float s = 0; s < line.Length(); s += 2) {
        const Vec3 p = line.PointAt(s);
        const Vec2 q = pixel({p.x, p.z});
        // A dot of 2 by 2 pixels for each step along the line.
        for (int dy = -1; dy <= 0; ++dy)
            for (int dx = -1; dx <= 0; ++dx)
                put(static_cast<int>(q.x) + dx, static_cast<int>(q.y) + dy, Palette::DARK);
    }
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        const Vec3 p = line.PointAt(RingLine::StationDistance(k));
        const Vec2 q = pixel({p.x, p.z});
        // A square of 7 by 7 pixels: a white border one pixel wide round a coloured middle of 5 by
        // 5.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                put(static_cast<int>(std::floor(q.x)) + dx, static_cast<int>(std::floor(q.y)) + dy,
                    std::abs(dx) == 3 || std::abs(dy) == 3 ? Palette::WHITE : MinimapPictures::STATION_COLOUR);
    }
    auto texture = std::make_shared<engine::Texture>(size, size, std::move(px));
    texture->wrap = engine::Texture::Wrap::Clamp;
    return texture;
}

}  // namespace

// The picture's middle, column = row = size / 2, gives PAUSE_CENTRE, and column 0 lies half of
// EXTENT towards larger x.
Vec2 MinimapPictures::PauseWorldAt(float column, float row, int size) {
    // The pin sits at ((208 - x), (48 - z)) times the scale from the centre, y up: x runs right to
    // left and z top to bottom.
    return {PAUSE_CENTRE.x - EXTENT * (column / size - 0.5f), PAUSE_CENTRE.y + EXTENT * (row / size - 0.5f)};
}

Vec2 MinimapPictures::ScrollingWorldAt(float column, float row, int size) {
    // The window's centre (u, v) = (0.5 + w/2 - (x + 118) / 2500, 0.5 + h/2 - (z + 280) / 2500), v from
    // the bottom.
    const float w = RingLine::SCROLLING_MAP_WINDOW;
    // Rows count from the top but v from the bottom, hence the 1 minus.
    const float u = column / size, v = 1 - row / size;
    // The window formula solved for the position: at u = v = 0.5 + w / 2 the first terms vanish
    // and the result is minus SCROLLING_SUM.
    return {EXTENT * (0.5f + 0.5f * w - u) - SCROLLING_SUM.x, EXTENT * (0.5f + 0.5f * w - v) - SCROLLING_SUM.y};
}

std::shared_ptr<engine::Texture> MinimapPictures::Pause(const Landscape& land, int size) {
    return Draw(land, size, [size](float c, float r) { return PauseWorldAt(c, r, size); });
}

std::shared_ptr<engine::Texture> MinimapPictures::Scrolling(const Landscape& land, int size) {
    return Draw(land, size, [size](float c, float r) { return ScrollingWorldAt(c, r, size); });
}

}  // namespace content
