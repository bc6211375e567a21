#include "content/railway/MapPictures.h"

#include <cmath>
#include <functional>

#include "content/world/RingLine.h"
#include "engine/render/Texture.h"

namespace content {

using namespace engine;

namespace {
const Vec4 GROUND{0.36f, 0.52f, 0.30f, 1};
const Vec4 TRACK{0.97f, 0.93f, 0.80f, 1};
const Vec4 STATION{0.98f, 0.62f, 0.16f, 1};

void Dot(Texture& t, float u, float v, int radius, Vec4 c) {
    const int cx = static_cast<int>(u * t.width());
    const int cy = static_cast<int>(v * t.height());
    for (int y = cy - radius; y <= cy + radius; ++y)
        for (int x = cx - radius; x <= cx + radius; ++x)
            if (x >= 0 && y >= 0 && x < t.width() && y < t.height() && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
                t.SetPixel(x, y, c);
}

// `toUv` maps a world point to texture units (u right, v down the stored rows).
std::shared_ptr<Texture> Draw(const TrackSpline& line, const std::function<Vec2(Vec3)>& toUv, int width) {
    auto t = Texture::Solid(MapPictures::SIZE, MapPictures::SIZE, GROUND);
    t->wrap = Texture::Wrap::Clamp;
    const float length = line.Length();
    for (float s = 0; s < length; s += 2.0f) {
        const Vec2 uv = toUv(line.PointAt(s));
        Dot(*t, uv.x, uv.y, width, TRACK);
    }
    for (int k = 0; k < 12; ++k) {
        const Vec2 uv = toUv(line.PointAt(RingLine::StationDistance(k)));
        Dot(*t, uv.x, uv.y, width * 3, STATION);
    }
    t->MarkChanged();
    return t;
}
}  // namespace

std::shared_ptr<Texture> MapPictures::PauseMap(const TrackSpline& line) {
    // The pin's place is (208 - x, 48 - z) scaled so the picture spans 2500 m: the picture's right is
    // towards -x and its top towards -z.
    return Draw(line, [](Vec3 p) { return Vec2(0.5f + (208.0f - p.x) / 2500.0f, 0.5f - (48.0f - p.z) / 2500.0f); }, 2);
}

std::shared_ptr<Texture> MapPictures::ScrollingMap(const TrackSpline& line) {
    // The window's corner is 0.5 - (x + 118) / 2500 and the arrow sits at the window's middle.
    const float half = 0.5f * RingLine::SCROLLING_MAP_WINDOW;
    return Draw(line,
                [half](Vec3 p) {
                    return Vec2(0.5f + half - (p.x + 118.0f) / 2500.0f, 1.0f - (0.5f + half - (p.z + 280.0f) / 2500.0f));
                },
                3);
}

}  // namespace content
