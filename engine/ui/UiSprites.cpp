#include "engine/ui/UiSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/ui/Font.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& Cache() {
    static std::map<std::string, std::shared_ptr<Sprite>> cache;
    return cache;
}

std::string Key(const char* kind, std::initializer_list<float> values) {
    std::string k = kind;
    char buf[32];
    for (float v : values) {
        std::snprintf(buf, sizeof buf, "|%.4g", v);
        k += buf;
    }
    return k;
}

std::string ColorKey(Vec4 c) {
    return Key("", {c.x, c.y, c.z, c.w});
}

int Pixels(float units) {
    return std::max(1, static_cast<int>(std::ceil(units * UiSprites::DENSITY)));
}

constexpr float PPU = 100.0f * UiSprites::DENSITY;

std::shared_ptr<Sprite> Remember(const std::string& key, std::shared_ptr<Sprite> s) {
    Cache()[key] = s;
    return s;
}

// Icon outlines in a 100 x 100 design square, y up.
Shape IconShape(UiIcon icon) {
    using S = Shape;
    switch (icon) {
        case UiIcon::Pause:
            return S::Box({35, 50}, {9, 30}, 4) | S::Box({65, 50}, {9, 30}, 4);
        case UiIcon::Play:
            return S::Polygon({{32, 20}, {32, 80}, {80, 50}}).Rounded(3);
        case UiIcon::Close:
            return S::Segment({24, 24}, {76, 76}, 12) | S::Segment({24, 76}, {76, 24}, 12);
        case UiIcon::Lock: {
            S shackle = S::Arc({50, 60}, 19, 9, 0, 180) | S::Segment({31, 60}, {31, 46}, 9) |
                        S::Segment({69, 60}, {69, 46}, 9);
            S body = S::Box({50, 31}, {30, 21}, 6);
            S keyhole = S::Circle({50, 35}, 6.5f) | S::Box({50, 25}, {2.8f, 8}, 1.5f);
            return (shackle | body) - keyhole;
        }
        case UiIcon::Horn: {
            S mouthpiece = S::Box({17, 50}, {6, 5}, 2);
            S flare = S::Polygon({{22, 46}, {22, 54}, {50, 59}, {64, 76}, {64, 24}, {50, 41}}).Rounded(1.5f);
            S waves = S::Arc({64, 50}, 16, 5, -38, 38, true) | S::Arc({64, 50}, 27, 5, -38, 38, true);
            return mouthpiece | flare | waves;
        }
        case UiIcon::Bell: {
            S dome = S::Circle({50, 60}, 21);
            S skirt = S::Polygon({{29, 60}, {71, 60}, {80, 30}, {20, 30}});
            S rim = S::Box({50, 28}, {34, 5}, 3);
            S clapper = S::Circle({50, 16}, 7);
            S knob = S::Circle({50, 84}, 6);
            return dome | skirt | rim | clapper | knob;
        }
        case UiIcon::Camera: {
            S body = S::Box({50, 44}, {40, 26}, 8) | S::Box({38, 72}, {13, 7}, 3);
            S lens = S::Circle({50, 44}, 12) - S::Circle({50, 44}, 6);
            return (body - S::Circle({50, 44}, 17)) | lens;
        }
        case UiIcon::Brake: {
            S ring = S::Ring({50, 50}, 25, 8);
            S bang = S::Box({50, 57}, {4.5f, 12}, 3) | S::Circle({50, 36}, 5);
            S sides = S::Arc({50, 50}, 38, 6, 135, 225, true) | S::Arc({50, 50}, 38, 6, -45, 45, true);
            return ring | bang | sides;
        }
        case UiIcon::Light: {
            S lamp = S::Circle({42, 50}, 24) & S::Box({30, 50}, {15, 30});
            S beams = S::Segment({55, 70}, {88, 78}, 7) | S::Segment({55, 50}, {90, 50}, 7) |
                      S::Segment({55, 30}, {88, 22}, 7);
            return lamp | beams;
        }
        case UiIcon::FuelCan: {
            S body = S::Polygon({{24, 12}, {76, 12}, {76, 74}, {60, 88}, {24, 88}}).Rounded(4);
            S handle = S::Box({38, 79}, {9, 3.5f}, 3);
            S mark = S::Segment({38, 32}, {62, 64}, 5) | S::Segment({38, 64}, {62, 32}, 5);
            S spout = S::Segment({72, 84}, {84, 95}, 7);
            return ((body - handle) - mark) | spout;
        }
    }
    return {};
}
}  // namespace

SpriteAtlas& UiSprites::atlas() {
    static SpriteAtlas shared;
    return shared;
}

void UiSprites::ClearCache() {
    Cache().clear();
}

std::shared_ptr<Sprite> UiSprites::White() {
    const std::string key = "white";
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    SpritePainter p(8, 8);
    p.Fill(Shape::Box({4, 4}, {8, 8}), {1, 1, 1, 1});
    // Sampled well inside so filtering never reaches the transparent padding.
    auto full = atlas().Add(key, p, {0.5f, 0.5f}, PPU);
    Rect inner{full->rect().x + 2, full->rect().y + 2, 4, 4};
    auto s = Sprite::Create(full->texture(), inner, {0.5f, 0.5f}, PPU);
    s->name = key;
    return Remember(key, s);
}

std::shared_ptr<Sprite> UiSprites::RoundedRect(float radius, Vec4 fill, Vec4 border, float borderWidth) {
    const std::string key = Key("rounded", {radius, borderWidth}) + ColorKey(fill) + ColorKey(border);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    float r = std::max(radius, 0.5f);
    float side = 2.0f * r + 2.0f;
    SpritePainter p(Pixels(side), Pixels(side));
    p.SetUnit(DENSITY);
    float half = side * 0.5f;
    Shape outer = Shape::Box({half, half}, {half, half}, r);
    if (borderWidth > 0.0f) {
        p.Fill(outer, border);
        p.Fill(Shape::Box({half, half}, Vec2(half - borderWidth), std::max(0.0f, r - borderWidth)), fill);
    } else {
        p.Fill(outer, fill);
    }
    float b = std::ceil(r * DENSITY);
    return Remember(key, atlas().Add(key, p, {0.5f, 0.5f}, PPU, Vec4(b)));
}

std::shared_ptr<Sprite> UiSprites::ButtonFace(float radius, Vec4 bottom, Vec4 top, Vec4 border,
                                              float borderWidth) {
    const std::string key =
        Key("button", {radius, borderWidth}) + ColorKey(bottom) + ColorKey(top) + ColorKey(border);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    float r = std::max(radius, 1.0f);
    // Tall enough for the gradient to read, sliced so it stretches to any size.
    float width = 2.0f * r + 2.0f, height = std::max(2.0f * r + 2.0f, 40.0f);
    SpritePainter p(Pixels(width), Pixels(height));
    p.SetUnit(DENSITY);
    Vec2 c{width * 0.5f, height * 0.5f};
    p.Fill(Shape::Box(c, c, r), border);
    float bw = std::max(borderWidth, 0.0f);
    p.FillGradient(Shape::Box(c, c - Vec2(bw), std::max(0.0f, r - bw)), bottom, top);
    // A soft highlight along the top edge.
    p.Fill(Shape::Box({c.x, height - bw - 1.0f}, {c.x - r, 0.6f}, 0.6f), Vec4(1, 1, 1, 0.18f));
    float b = std::ceil(r * DENSITY);
    float v = std::ceil(std::max(r, height * 0.5f - 1.0f) * DENSITY);
    return Remember(key, atlas().Add(key, p, {0.5f, 0.5f}, PPU, Vec4(b, v, b, v)));
}

std::shared_ptr<Sprite> UiSprites::Circle(float diameter, Vec4 fill, Vec4 ring, float ringWidth) {
    const std::string key = Key("circle", {diameter, ringWidth}) + ColorKey(fill) + ColorKey(ring);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    SpritePainter p(Pixels(diameter), Pixels(diameter));
    p.SetUnit(DENSITY);
    float r = diameter * 0.5f;
    Vec2 c{r, r};
    if (ringWidth > 0.0f) {
        p.Fill(Shape::Circle(c, r - 0.5f), ring);
        p.Fill(Shape::Circle(c, r - 0.5f - ringWidth), fill);
    } else {
        p.Fill(Shape::Circle(c, r - 0.5f), fill);
    }
    return Remember(key, atlas().Add(key, p, {0.5f, 0.5f}, PPU));
}

std::shared_ptr<Sprite> UiSprites::Dial(float diameter, const DialStyle& st) {
    std::string key = Key("dial", {diameter, st.startDeg, st.sweepDeg, static_cast<float>(st.majorTicks),
                                   static_cast<float>(st.minorPerMajor), st.redZoneFrom}) +
                      ColorKey(st.faceBottom) + ColorKey(st.faceTop) + ColorKey(st.bezel) +
                      ColorKey(st.ticks) + ColorKey(st.redZone);
    for (const auto& l : st.labels) key += "|" + l;
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    SpritePainter p(Pixels(diameter), Pixels(diameter));
    p.SetUnit(DENSITY);
    const float R = diameter * 0.5f;
    const Vec2 c{R, R};
    p.Fill(Shape::Circle(c, R - 0.5f), st.bezel);
    p.FillGradient(Shape::Circle(c, R * 0.93f), st.faceBottom, st.faceTop);
    const int majors = std::max(1, st.majorTicks);
    const int minors = std::max(1, st.minorPerMajor + 1);
    const int steps = majors * minors;
    auto angleAt = [&](float fraction) { return (st.startDeg - st.sweepDeg * fraction) * Math::Deg2Rad; };
    if (st.redZoneFrom >= 0.0f && st.redZoneFrom < 1.0f) {
        float a0 = st.startDeg - st.sweepDeg, a1 = st.startDeg - st.sweepDeg * st.redZoneFrom;
        p.Fill(Shape::Arc(c, R * 0.80f, R * 0.06f, a0, a1), st.redZone);
    }
    for (int i = 0; i <= steps; ++i) {
        bool major = i % minors == 0;
        float a = angleAt(static_cast<float>(i) / steps);
        Vec2 dir{std::cos(a), std::sin(a)};
        float outer = R * 0.88f, inner = major ? R * 0.72f : R * 0.79f;
        float thick = major ? std::max(R * 0.035f, 1.0f) : std::max(R * 0.016f, 0.6f);
        p.Fill(Shape::Segment(c + dir * inner, c + dir * outer, thick), st.ticks);
    }
    if (!st.labels.empty()) {
        if (auto font = Font::Default()) {
            std::size_t n = std::min<std::size_t>(st.labels.size(), static_cast<std::size_t>(majors) + 1);
            for (std::size_t i = 0; i < n; ++i) {
                float a = angleAt(static_cast<float>(i) / majors);
                Vec2 at = c + Vec2(std::cos(a), std::sin(a)) * (R * 0.55f);
                p.DrawText(*font, st.labels[i], at, R * 0.15f, st.ticks);
            }
        }
    }
    return Remember(key, atlas().Add(key, p, {0.5f, 0.5f}, PPU));
}

std::shared_ptr<Sprite> UiSprites::Needle(float length, float width, Vec4 color) {
    const std::string key = Key("needle", {length, width}) + ColorKey(color);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    float hub = width * 0.9f;
    float tail = length * 0.18f;
    float w = 2.0f * hub + 2.0f, h = length + tail + 2.0f;
    SpritePainter p(Pixels(w), Pixels(h));
    p.SetUnit(DENSITY);
    Vec2 pivot{w * 0.5f, tail + 1.0f};
    Shape blade = Shape::Polygon({{pivot.x - width * 0.5f, pivot.y},
                                  {pivot.x - width * 0.12f, pivot.y + length - 0.5f},
                                  {pivot.x + width * 0.12f, pivot.y + length - 0.5f},
                                  {pivot.x + width * 0.5f, pivot.y}});
    Shape back = Shape::Polygon({{pivot.x - width * 0.35f, pivot.y},
                                 {pivot.x - width * 0.2f, pivot.y - tail + 0.5f},
                                 {pivot.x + width * 0.2f, pivot.y - tail + 0.5f},
                                 {pivot.x + width * 0.35f, pivot.y}});
    p.Fill(blade | back, color);
    p.Fill(Shape::Circle(pivot, hub), {0.15f, 0.15f, 0.17f, 1.0f});
    p.Fill(Shape::Circle(pivot, hub * 0.45f), color);
    return Remember(key, atlas().Add(key, p, {0.5f, pivot.y / h}, PPU));
}

std::shared_ptr<Sprite> UiSprites::SliderTrack(float thickness, Vec4 color) {
    const std::string key = Key("track", {thickness}) + ColorKey(color);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    float r = thickness * 0.5f;
    float w = thickness + 2.0f, h = thickness;
    SpritePainter p(Pixels(w), Pixels(h));
    p.SetUnit(DENSITY);
    p.Fill(Shape::Box({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, r), color);
    float b = std::ceil(r * DENSITY);
    return Remember(key, atlas().Add(key, p, {0.5f, 0.5f}, PPU, Vec4(b, 0, b, 0)));
}

std::shared_ptr<Sprite> UiSprites::SliderHandle(float diameter, Vec4 fill, Vec4 ring) {
    const std::string key = Key("handle", {diameter}) + ColorKey(fill) + ColorKey(ring);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    SpritePainter p(Pixels(diameter), Pixels(diameter));
    p.SetUnit(DENSITY);
    float r = diameter * 0.5f;
    Vec2 c{r, r};
    p.Fill(Shape::Circle(c + Vec2(0, -0.6f), r - 0.6f), {0, 0, 0, 0.35f});
    p.Fill(Shape::Circle(c, r - 1.2f), ring);
    p.FillGradient(Shape::Circle(c, r - 1.2f - std::max(1.0f, r * 0.14f)),
                   fill * Vec4(0.85f, 0.85f, 0.85f, 1), fill);
    return Remember(key, atlas().Add(key, p, {0.5f, 0.5f}, PPU));
}

std::shared_ptr<Sprite> UiSprites::Icon(UiIcon icon, float size, Vec4 color) {
    const std::string key = Key("icon", {static_cast<float>(icon), size}) + ColorKey(color);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    SpritePainter p(Pixels(size), Pixels(size));
    // Design units: the 100-unit square fills the picture.
    p.SetUnit(static_cast<float>(p.width()) / 100.0f);
    p.Fill(IconShape(icon), color);
    return Remember(key, atlas().Add(key, p, {0.5f, 0.5f}, PPU));
}

std::vector<std::shared_ptr<Sprite>> UiSprites::FontGlyphs(const Font& font, float size,
                                                           const std::u32string& chars, Vec4 color) {
    std::vector<std::shared_ptr<Sprite>> out;
    const float px = size * DENSITY;
    const int rasterPx = std::max(1, static_cast<int>(std::lround(px)));
    const int height = std::max(1, static_cast<int>(std::ceil(font.lineHeight() * px)));
    const float baseline = -font.descent() * px;
    for (char32_t ch : chars) {
        int g = font.GlyphIndex(ch);
        int width = std::max(1, static_cast<int>(std::ceil(font.Advance(g) * px)));
        SpritePainter p(width, height);
        Font::Bitmap b = font.Rasterize(g, static_cast<float>(rasterPx));
        for (int row = 0; row < b.height; ++row)
            for (int col = 0; col < b.width; ++col) {
                int x = b.left + col;
                int y = static_cast<int>(std::lround(baseline)) - b.top - row;
                float cov = b.coverage[static_cast<std::size_t>(row) * b.width + col] / 255.0f;
                p.Plot(x, y, color, cov);
            }
        out.push_back(
            atlas().Add(std::to_string(static_cast<std::uint32_t>(ch)), p, {0.0f, baseline / height}, PPU));
    }
    return out;
}

}  // namespace engine
