#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

void Image::SetFillAmount(float amount) {
    fill = Math::Clamp01(amount);
}

float Image::pixelsPerUnit() const {
    float reference = 100.0f;
    if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit;
    float spritePpu = activeSprite() ? activeSprite()->pixelsPerUnit() : 100.0f;
    return spritePpu / reference;
}

float Image::preferredWidth() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    if (type == Type::Sliced) return (s->border().x + s->border().z) / pixelsPerUnit();
    return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
    const auto& s = activeSprite();
    if (!s) return 0.0f;
    if (type == Type::Sliced) return (s->border().y + s->border().w) / pixelsPerUnit();
    return s->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
    const auto& s = activeSprite();
    if (!s) return;
    RectTransform& r = rectTransform();
    r.SetAnchorMax(r.anchorMin());
    r.SetSizeDelta(s->rect().size() / pixelsPerUnit());
}

std::shared_ptr<Texture> Image::mainTexture() const {
    return activeSprite() ? activeSprite()->texture() : nullptr;
}

Vec4 Image::SpriteUv(Rect n) const {
    if (const auto& s = activeSprite()) return s->UvOf(n);
    return {n.x, 1.0f - n.yMax(), n.xMax(), 1.0f - n.y};
}

Rect Image::DrawingRect() const {
    Rect r = rectTransform().rect();
    if (!preserveAspect || !activeSprite() || type == Type::Sliced) return r;
    Vec2 size = activeSprite()->rect().size();
    if (size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteRatio = size.x / size.y;
    float rectRatio = r.width / r.height;
    Vec2 pivot = rectTransform().pivot();
    if (rectRatio > spriteRatio) {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    } else {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh, float) const {
    Vec4 c = drawColor();
    Rect r = DrawingRect();
    if (r.width <= 0 || r.height <= 0) return;
    switch (type) {
        case Type::Simple:
            AddSimple(mesh, r, c);
            break;
        case Type::Sliced:
            AddSliced(mesh, r, c);
            break;
        case Type::Filled:
            AddFilled(mesh, r, c);
            break;
    }
}

void Image::AddSimple(UiMesh& mesh, Rect r, Vec4 c) const {
    mesh.AddQuad(r, SpriteUv({0, 0, 1, 1}), c);
}

void Image::AddSliced(UiMesh& mesh, Rect r, Vec4 c) const {
    const auto& s = activeSprite();
    if (!s || s->border() == Vec4(0.0f)) {
        AddSimple(mesh, r, c);
        return;
    }
    Vec4 bPix = s->border();
    Vec2 spriteSize = s->rect().size();
    if (spriteSize.x <= 0.0f || spriteSize.y <= 0.0f) return;
    float ppu = pixelsPerUnit() * std::max(pixelsPerUnitMultiplier, 0.001f);
    Vec4 b = bPix / ppu;  // left, bottom, right, top in canvas units
    // Borders that do not fit shrink in proportion, so the corners never overlap.
    float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
    b.x *= sx;
    b.z *= sx;
    b.y *= sy;
    b.w *= sy;
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    float us[4] = {0, bPix.x / spriteSize.x, 1 - bPix.z / spriteSize.x, 1};
    float vs[4] = {0, bPix.y / spriteSize.y, 1 - bPix.w / spriteSize.y, 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            Rect cell = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            if (cell.width <= 0 || cell.height <= 0) continue;
            mesh.AddQuad(cell, SpriteUv(Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1])), c);
        }
}

void Image::AddFilled(UiMesh& mesh, Rect r, Vec4 c) const {
    if (fill <= 0.0f) return;
    switch (fillMethod) {
        case FillMethod::Horizontal: {
            Rect n = fillOrigin == 1 ? Rect(1 - fill, 0, fill, 1) : Rect(0, 0, fill, 1);
            mesh.AddQuad({r.x + n.x * r.width, r.y, n.width * r.width, r.height}, SpriteUv(n), c);
            return;
        }
        case FillMethod::Vertical: {
            Rect n = fillOrigin == 1 ? Rect(0, 1 - fill, 1, fill) : Rect(0, 0, 1, fill);
            mesh.AddQuad({r.x, r.y + n.y * r.height, r.width, n.height * r.height}, SpriteUv(n), c);
            return;
        }
        default:
            break;
    }
    if (fill >= 1.0f) {
        AddSimple(mesh, r, c);
        return;
    }
    float dir = fillClockwise ? -1.0f : 1.0f;
    if (fillMethod == FillMethod::Radial360) {
        static const float starts[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
        AddRadial(mesh, r, c, {0.5f, 0.5f}, starts[std::clamp(fillOrigin, 0, 3)], dir * 360.0f * fill);
    } else if (fillMethod == FillMethod::Radial180) {
        static const Vec2 centers[4] = {{0.5f, 0.0f}, {1.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.5f}};
        static const float inward[4] = {90.0f, 180.0f, 270.0f, 0.0f};
        int o = std::clamp(fillOrigin, 0, 3);
        AddRadial(mesh, r, c, centers[o], inward[o] - dir * 90.0f, dir * 180.0f * fill);
    } else {
        static const Vec2 corners[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        static const float inward[4] = {45.0f, -45.0f, -135.0f, 135.0f};
        int o = std::clamp(fillOrigin, 0, 3);
        AddRadial(mesh, r, c, corners[o], inward[o] - dir * 45.0f, dir * 90.0f * fill);
    }
}

// A sector of the unit square around center, from startDeg sweeping sweepDeg (negative clockwise),
// cut along the square's edges and fanned from the centre.
void Image::AddRadial(UiMesh& mesh, Rect r, Vec4 c, Vec2 center, float startDeg, float sweepDeg) const {
    auto boundary = [&](float deg) {
        float a = deg * Math::Deg2Rad;
        Vec2 d{std::cos(a), std::sin(a)};
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1.0f - center.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -center.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1.0f - center.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -center.y / d.y);
        return glm::clamp(center + d * t, Vec2(0.0f), Vec2(1.0f));
    };
    std::vector<std::pair<float, Vec2>> points;
    points.push_back({0.0f, boundary(startDeg)});
    float span = std::fabs(sweepDeg);
    float sign = sweepDeg < 0 ? -1.0f : 1.0f;
    const Vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (Vec2 k : corners) {
        Vec2 d = k - center;
        if (glm::length(d) < 1e-6f) continue;
        float deg = std::atan2(d.y, d.x) * Math::Rad2Deg;
        float along = std::fmod((deg - startDeg) * sign + 720.0f, 360.0f);
        if (along > 1e-4f && along < span - 1e-4f) points.push_back({along, k});
    }
    points.push_back({span, boundary(startDeg + sweepDeg)});
    std::sort(points.begin(), points.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto toVertex = [&](Vec2 n) {
        Vec4 uv = SpriteUv({n.x, n.y, 0, 0});
        return mesh.AddVertex(r.min() + n * r.size(), {uv.x, uv.w}, c);
    };
    std::uint32_t hub = toVertex(center);
    std::uint32_t prev = toVertex(points[0].second);
    for (std::size_t i = 1; i < points.size(); ++i) {
        std::uint32_t next = toVertex(points[i].second);
        mesh.AddTriangle(hub, prev, next);
        prev = next;
    }
}

}  // namespace engine
