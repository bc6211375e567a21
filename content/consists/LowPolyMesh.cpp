#include "content/consists/LowPolyMesh.h"

#include <algorithm>
#include <cmath>

namespace content {

using namespace engine;

namespace {

// Adds one flat triangle facing `outward` (as near as its winding allows).
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec4 color, Vec3 outward) {
    Vec3 n = Mesh::FaceNormal(a, b, c);
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const float len = glm::length(n);
    if (len < 1e-9f) return;
    n /= len;
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (Vec3 v : {a, b, c}) {
        m.vertices.push_back(v);
        m.normals.push_back(n);
        m.colors.push_back(color);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

Vec3 At(const LowPolyMesh::ProfilePoint& p, const LowPolyMesh::Section& s) {
    return {p.p.x * s.scaleX, p.p.y * s.scaleY + s.raise, s.z};
}

}  // namespace

std::shared_ptr<Mesh> LowPolyMesh::Loft(const std::vector<ProfilePoint>& profile, const std::vector<Section>& sections,
                                        Vec4 capColor, bool caps) {
    auto mesh = std::make_shared<Mesh>("LowPoly");
    const std::size_t n = profile.size();
    if (n < 3 || sections.size() < 2) return mesh;
    Vec2 centre{0};
    for (const auto& p : profile) centre += p.p;
    centre /= static_cast<float>(n);
    for (std::size_t s = 0; s + 1 < sections.size(); ++s) {
        const Section& a = sections[s];
        const Section& b = sections[s + 1];
        for (std::size_t i = 0; i < n; ++i) {
            const auto& p = profile[i];
            const auto& q = profile[(i + 1) % n];
            const Vec3 a0 = At(p, a), a1 = At(q, a), b0 = At(p, b), b1 = At(q, b);
            const Vec2 mid = 0.5f * (p.p + q.p) - centre;
            const Vec3 out{mid.x, mid.y, 0};
            const bool painted = a.paint.w > 0 && std::min(p.p.y, q.p.y) >= a.paintFrom &&
                                 std::max(p.p.y, q.p.y) <= a.paintTo;
            const Vec4 color = painted ? a.paint : p.color;
            Tri(*mesh, a0, a1, b1, color, out);
            Tri(*mesh, a0, b1, b0, color, out);
        }
    }
    if (caps) {
        for (int end = 0; end < 2; ++end) {
            const Section& s = end == 0 ? sections.front() : sections.back();
            const Vec3 c{centre.x * s.scaleX, centre.y * s.scaleY + s.raise, s.z};
            const Vec3 out{0, 0, end == 0 ? -1.0f : 1.0f};
            for (std::size_t i = 0; i < n; ++i)
                Tri(*mesh, c, At(profile[i], s), At(profile[(i + 1) % n], s), capColor, out);
        }
    }
    mesh->MarkChanged();
    return mesh;
}

std::shared_ptr<Mesh> LowPolyMesh::Panel(float width, float height, Vec4 color) {
    auto mesh = std::make_shared<Mesh>("Panel");
    const float w = 0.5f * width, h = 0.5f * height;
    const Vec3 out{0, 0, 1};
    Tri(*mesh, {-w, -h, 0}, {w, -h, 0}, {w, h, 0}, color, out);
    Tri(*mesh, {-w, -h, 0}, {w, h, 0}, {-w, h, 0}, color, out);
    mesh->MarkChanged();
    return mesh;
}

std::vector<LowPolyMesh::ProfilePoint> LowPolyMesh::BodyProfile(float width, float height, float bevel, Vec4 color) {
    const float w = 0.5f * width;
    return {{{-w, 0}, color},         {{w, 0}, color},          {{w, height - bevel}, color},
            {{w - bevel, height}, color}, {{-w + bevel, height}, color}, {{-w, height - bevel}, color}};
}

std::shared_ptr<Mesh> LowPolyMesh::Block(Vec3 size, float bevel, Vec4 color) {
    const float w = 0.5f * size.x, h = 0.5f * size.y, b = std::min(bevel, 0.45f * std::min(size.x, size.y));
    const std::vector<ProfilePoint> profile = {{{-w + b, -h}, color}, {{w - b, -h}, color}, {{w, -h + b}, color}, {{w, h - b}, color},
               {{w - b, h}, color},   {{-w + b, h}, color}, {{-w, h - b}, color}, {{-w, -h + b}, color}};
    return Loft(profile, {{-0.5f * size.z}, {0.5f * size.z}}, color);
}

std::shared_ptr<Mesh> LowPolyMesh::Prism(int sides, float radius, float length, Vec4 color) {
    std::vector<ProfilePoint> profile;
    for (int i = 0; i < sides; ++i) {
        // A flat face at the bottom, so tanks and boilers sit on their frames.
        const float a = 2.0f * Math::PI * (static_cast<float>(i) + 0.5f) / static_cast<float>(sides) - 0.5f * Math::PI;
        profile.push_back({{radius * std::cos(a), radius * std::sin(a)}, color});
    }
    return Loft(profile, {{-0.5f * length}, {0.5f * length}}, color);
}

}  // namespace content
