/*
 * Computes the height, cover and colour of the ground from the plan position, with no stored
 * height grid. NaturalAt shapes the land without the line, and HeightAt blends that towards the
 * track bed using the corridor query. CoverAt sorts a position by river, lake, natural height and
 * noise, and ColorAt turns the cover into a colour. The constructor fills the river polyline that
 * RiverDistance searches; the queries only read, so they can be called in any order.
 */
#include "content/world/Landscape.h"

#include <algorithm>
#include <cmath>

#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "content/world/RingLine.h"

namespace content {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

// Smoothstep from 0 at e0 to 1 at e1. The edges may be given in falling order but must differ:
// Smooth(-860, -960, -910) has t = -50 / -100 = 0.5 and returns 0.5.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Cheap value noise: the same land on every machine.
float Hash(int x, int z) {
    // Unsigned arithmetic makes negative cells and overflow wrap in a defined way.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(z) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
}

float Noise(float x, float z) {
    // Floor, not a plain cast, keeps fx and fz within 0 to 1 for negative input: x = -0.25 gives
    // cell -1 and fx = 0.75.
    const int xi = static_cast<int>(std::floor(x)), zi = static_cast<int>(std::floor(z));
    const float fx = x - xi, fz = z - zi;
    // The eased weights have zero slope at the cell edges, so neighbouring cells join without a
    // crease.
    const float u = fx * fx * (3 - 2 * fx), v = fz * fz * (3 - 2 * fz);
    const float a = Hash(xi, zi), b = Hash(xi + 1, zi), c = Hash(xi, zi + 1), d = Hash(xi + 1, zi + 1);
    return a + (b - a) * u + (c - a) * v + (a - b - c + d) * u * v;
}

constexpr float BRIDGE_OPEN = 12.0f;  // the valley stays open this far inside the bridge's ends

}  // namespace

Landscape::Landscape(std::shared_ptr<const TrackSpline> line) : spline(std::move(line)), lineCorridor(*spline) {
    for (int i = 0; i <= RIVER_SEGMENTS; ++i) river.push_back(RiverPoint(static_cast<float>(i) / RIVER_SEGMENTS));
}

Vec2 Landscape::RiverPoint(float t) {
    // Through the bridge (about -556, -590) from the south-west corner to the lake, with a bend.
    const Vec2 a{-1420, -1300}, b{-560, -592}, c = LAKE;
    const Vec2 p = t < 0.7f ? a + (b - a) * (t / 0.7f) : b + (c - b) * ((t - 0.7f) / 0.3f);
    // Both bends are zero between t = 0.7 and 0.72, so the river passes exactly through b whatever
    // the sines give.
    const float bend = std::sin(t * 9.0f) * 60.0f * (1 - Smooth(0.55f, 0.7f, t)) + std::sin(t * 20) * 12 * Smooth(0.72f, 0.8f, t);
    return p + Vec2(0.7f, -0.7f) * bend;
}

// Projects the point on each river segment, clamped to the segment's ends, and keeps the smallest
// squared distance. Each call walks the whole polyline.
float Landscape::RiverDistance(float x, float z) const {
    const Vec2 q(x, z);
    float best2 = 1e18f;
    for (std::size_t i = 1; i < river.size(); ++i) {
        const Vec2 a = river[i - 1], d = river[i] - a;
        const float t = std::clamp(glm::dot(q - a, d) / glm::dot(d, d), 0.0f, 1.0f);
        const Vec2 off = q - (a + d * t);
        best2 = std::min(best2, glm::dot(off, off));
    }
    return std::sqrt(best2);
}

float Landscape::NaturalAt(float x, float z) const {
    float h = 16.0f;
    h += 5.0f * std::sin(x * 0.0051f + 1.3f) * std::cos(z * 0.0043f - 0.4f);
    h += 7.0f * (Noise(x * 0.008f, z * 0.008f) - 0.5f) + 3.0f * (Noise(x * 0.025f, z * 0.025f) - 0.5f);
    // The mountain range along the east, highest in the north-east.
    const float ridge = std::exp(-std::pow((x - 1560.0f - 80.0f * std::sin(z * 0.004f)) / 210.0f, 2.0f));
    const float peaks = 0.55f + 0.45f * Noise(x * 0.006f + 7, z * 0.006f) + 0.2f * std::sin(z * 0.003f + 1);
    h += 260.0f * ridge * peaks + 40.0f * ridge * (Noise(x * 0.03f, z * 0.03f) - 0.5f);
    // Low hills across the south and the north.
    h += 18.0f * Smooth(-1150, -1450, z) + 22.0f * Smooth(1250, 1600, z) * Noise(x * 0.01f, z * 0.01f + 3);
    // The desert strip in the west is flatter, with low dunes.
    const float desert = Smooth(-860, -960, x);
    h += desert * (2.5f * std::sin(x * 0.05f + z * 0.013f) + 1.5f);
    // The river valley and the lake.
    const float river = RiverDistance(x, z);
    const float valley = 1 - Smooth(22, 95, river);
    const float lake = 1 - Smooth(LAKE_RADIUS * 0.7f, LAKE_RADIUS * 1.4f, glm::length(Vec2(x, z) - LAKE));
    // The larger of the two, not their sum, so where valley and lake overlap the ground is not
    // carved past full depth.
    const float carve = std::max(valley, lake);
    // Comes last so that it overrides the hills and dunes: with carve = 1 the height is 8 - 3 = 5
    // whatever was added before.
    return h + (WATER_LEVEL - 3.0f - h) * carve;
}

float Landscape::HeightAt(float x, float z, LineCorridor::Nearest* near) const {
    const float natural = NaturalAt(x, z);
    const LineCorridor::Nearest n = lineCorridor.Query(x, z);
    if (near) *near = n;
    // Past 30 + 60 = 90 from the centreline. A query that finds nothing reports a distance of 1e9
    // and so also ends here.
    if (n.distance > CORRIDOR_FLAT + CORRIDOR_BLEND) return natural;
    const float along = n.along;
    // Over the bridge the valley stays open below the deck.
    const SplineRange bridge = RingLine::BRIDGE;
    // Stays 0 off the bridge and rises from 0 at each end, so the embankment runs into the valley
    // without a step.
    float open = 0;
    if (along > bridge.from && along < bridge.to)
        open = Smooth(bridge.from, bridge.from + BRIDGE_OPEN, along) * (1 - Smooth(bridge.to - BRIDGE_OPEN, bridge.to, along));
    const float bed = n.railHeight - CORRIDOR_DROP;
    const float level = 1 - Smooth(CORRIDOR_FLAT, CORRIDOR_FLAT + CORRIDOR_BLEND, n.distance);
    // Cuttings and embankments: the bed wins near the track whether the land is higher or lower.
    const float levelled = natural + (bed - natural) * level;
    // Where fully open, the ground is the natural land or 6 below the bed, whichever is lower:
    // with the bed at 20, natural 5 stays 5 and natural 18 becomes 14.
    return levelled + (std::min(natural, bed - 6.0f) - levelled) * open;
}

// The first match wins, so the order ranks the covers: riverbank beats desert, and desert beats
// mountain.
Landscape::Cover Landscape::CoverAt(float x, float z) const {
    if (RiverDistance(x, z) < 40 || glm::length(Vec2(x, z) - LAKE) < LAKE_RADIUS * 1.2f) return Cover::Riverbank;
    if (x < -900 + 70 * (Noise(x * 0.01f, z * 0.01f) - 0.5f)) return Cover::Desert;
    if (NaturalAt(x, z) > 70) return Cover::Mountain;
    const float forest = Noise(x * 0.004f + 11, z * 0.004f - 5);
    if (forest > 0.62f) return Cover::Forest;
    // Fields inside the ring, in a patchwork turned off the compass.
    const float u = x * 0.94f + z * 0.34f, v = -x * 0.34f + z * 0.94f;
    if (glm::length(Vec2(x - 200, z - 50)) < 650 && Hash(static_cast<int>(std::floor(u / 140)), static_cast<int>(std::floor(v / 110))) > 0.35f)
        return Cover::Field;
    return Cover::Grass;
}

Vec4 Landscape::ColorAt(Vec3 p, Vec3 normal, Cover cover) const {
    const float steep = 1 - normal.y;
    const float jitter = 0.06f * (Hash(static_cast<int>(p.x * 0.3f), static_cast<int>(p.z * 0.3f)) - 0.5f);
    Vec4 c;
    switch (cover) {
        case Cover::Desert: c = Palette::SAND; break;
        case Cover::Forest: c = Palette::FOREST_FLOOR; break;
        case Cover::Riverbank: c = p.y < WATER_LEVEL + 1.5f ? Palette::RIVERBED : Palette::GRASS; break;
        case Cover::Field: {
            // Must keep the same turn and plot size as CoverAt, or crop colours would change in
            // the middle of a field. The + 3 reads another plot's hash, so the crop does not
            // depend on the value that made this plot a field.
            const float u = p.x * 0.94f + p.z * 0.34f, v = -p.x * 0.34f + p.z * 0.94f;
            c = Hash(static_cast<int>(std::floor(u / 140)) + 3, static_cast<int>(std::floor(v / 110))) > 0.5f
                    ? Palette::FIELD
                    : Palette::FIELD_GREEN;
            break;
        }
        case Cover::Mountain: c = p.y > 190 ? Palette::SNOW : Palette::ROCK; break;
        default: c = Palette::GRASS;
    }
    // Slopes fade to rock: normal.y = 0.6 gives steep = 0.4 and a blend of 0.45. Snow is left as
    // it is.
    if (steep > 0.25f && c != Palette::SNOW) c = c + (Palette::ROCK - c) * std::min(1.0f, (steep - 0.25f) * 3);
    // The levelled corridor reads as trodden ground.
    const LineCorridor::Nearest n = lineCorridor.Query(p.x, p.z);
    // The height test leaves out the open valley under the bridge, which is near the line in plan
    // but well below the bed.
    if (n.distance < 9 && p.y > n.railHeight - CORRIDOR_DROP - 0.5f) c = c + (Palette::BALLAST - c) * 0.35f;
    return LowPoly::Shade(c, jitter);
}

}  // namespace content
