#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <map>
#include <mutex>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

void AddQuad(Mesh& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> m) {
    MeshFactory::OrientToNormals(*m);
    m->MarkChanged();
    return m;
}

}  // namespace

void MeshFactory::OrientToNormals(Mesh& m) {
    if (m.normals.size() != m.vertices.size()) return;
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const std::uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a >= m.vertices.size() || b >= m.vertices.size() || c >= m.vertices.size()) continue;
        const Vec3 face = Mesh::FaceNormal(m.vertices[a], m.vertices[b], m.vertices[c]);
        const Vec3 wanted = m.normals[a] + m.normals[b] + m.normals[c];
        if (glm::dot(face, wanted) < 0) std::swap(m.indices[i + 1], m.indices[i + 2]);
    }
}

std::shared_ptr<Mesh> MeshFactory::Box(Vec3 size) {
    auto m = std::make_shared<Mesh>("Box");
    const Vec3 h = size * 0.5f;
    struct Face {
        Vec3 n, up;
    };
    const Face faces[] = {{{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}},
                          {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}}, {{0, -1, 0}, {0, 0, -1}}};
    for (const Face& f : faces) {
        // Right as seen by someone facing the side from outside (left-handed: up x forward).
        const Vec3 right = glm::cross(f.n, f.up);
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        const Vec2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (const Vec2& c : corners) {
            m->vertices.push_back((f.n + right * c.x + f.up * c.y) * h);
            m->normals.push_back(f.n);
            m->uv.push_back({(c.x + 1) * 0.5f, (1 - c.y) * 0.5f});
        }
        AddQuad(*m, base, base + 1, base + 2, base + 3);
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto m = std::make_shared<Mesh>("Sphere");
    for (int r = 0; r <= rings; ++r) {
        const float v = static_cast<float>(r) / rings;
        const float polar = v * Math::PI;
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / segments;
            const float azimuth = u * 2.0f * Math::PI;
            const Vec3 n{std::sin(polar) * std::sin(azimuth), -std::cos(polar),
                         std::sin(polar) * std::cos(azimuth)};
            m->vertices.push_back(n * radius);
            m->normals.push_back(n);
            m->uv.push_back({u, 1 - v});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t a = r * row + s;
            // The pole rows would make zero-area triangles: leave them out.
            if (r == 0)
                m->indices.insert(m->indices.end(), {a, a + row, a + row + 1});
            else if (r == rings - 1)
                m->indices.insert(m->indices.end(), {a, a + row, a + 1});
            else
                AddQuad(*m, a, a + 1, a + row + 1, a + row);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::Cylinder(float radius, float height, int segments, bool caps) {
    segments = std::max(segments, 3);
    auto m = std::make_shared<Mesh>("Cylinder");
    const float h = height * 0.5f;
    for (int s = 0; s <= segments; ++s) {
        const float u = static_cast<float>(s) / segments;
        const float a = u * 2.0f * Math::PI;
        const Vec3 n{std::sin(a), 0, std::cos(a)};
        m->vertices.push_back(n * radius + Vec3(0, -h, 0));
        m->normals.push_back(n);
        m->uv.push_back({u, 1});
        m->vertices.push_back(n * radius + Vec3(0, h, 0));
        m->normals.push_back(n);
        m->uv.push_back({u, 0});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = static_cast<std::uint32_t>(s * 2);
        AddQuad(*m, a, a + 2, a + 3, a + 1);
    }
    if (caps) {
        for (float side : {-1.0f, 1.0f}) {
            const auto centre = static_cast<std::uint32_t>(m->vertices.size());
            m->vertices.push_back({0, side * h, 0});
            m->normals.push_back({0, side, 0});
            m->uv.push_back({0.5f, 0.5f});
            for (int s = 0; s <= segments; ++s) {
                const float a = static_cast<float>(s) / segments * 2.0f * Math::PI;
                m->vertices.push_back({std::sin(a) * radius, side * h, std::cos(a) * radius});
                m->normals.push_back({0, side, 0});
                m->uv.push_back({0.5f + 0.5f * std::sin(a), 0.5f + 0.5f * std::cos(a)});
            }
            for (int s = 0; s < segments; ++s)
                m->indices.insert(m->indices.end(), {centre, centre + 1 + s, centre + 2 + s});
        }
    }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::Plane(Vec2 size, int cellsX, int cellsZ) {
    cellsX = std::max(cellsX, 1);
    cellsZ = std::max(cellsZ, 1);
    auto m = std::make_shared<Mesh>("Plane");
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            const Vec2 t{static_cast<float>(x) / cellsX, static_cast<float>(z) / cellsZ};
            m->vertices.push_back({(t.x - 0.5f) * size.x, 0, (t.y - 0.5f) * size.y});
            m->normals.push_back({0, 1, 0});
            m->uv.push_back({t.x, 1 - t.y});
        }
    const auto row = static_cast<std::uint32_t>(cellsX + 1);
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            const std::uint32_t a = z * row + x;
            AddQuad(*m, a, a + 1, a + row + 1, a + row);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::Quad() {
    auto m = std::make_shared<Mesh>("Quad");
    const Vec2 corners[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const Vec2& c : corners) {
        m->vertices.push_back({c.x, c.y, 0});
        m->normals.push_back({0, 0, -1});
        m->uv.push_back({c.x + 0.5f, 0.5f - c.y});
    }
    AddQuad(*m, 0, 1, 2, 3);
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::Extrude(const std::vector<Vec2>& profile, bool closedProfile,
                                           const std::vector<PathFrame>& inPath, bool closedPath, bool smooth,
                                           float vPerMetre) {
    auto m = std::make_shared<Mesh>("Extrusion");
    const std::size_t pc = profile.size();
    if (pc < 2 || inPath.size() < 2) {
        Log::Error("MeshFactory::Extrude needs at least 2 profile points and 2 path frames");
        return Finish(m);
    }
    std::vector<PathFrame> path = inPath;
    // Repeating the first frame closes the loop and keeps texture v continuous along it.
    if (closedPath) path.push_back(inPath.front());

    // Segment j runs from profile point j to j + 1 (wrapping when closed).
    const std::size_t segments = closedProfile ? pc : pc - 1;
    auto segNormal = [&](std::size_t j) {
        const Vec2 d = profile[(j + 1) % pc] - profile[j];
        const float len = glm::length(d);
        return len > 1e-9f ? Vec2(d.y, -d.x) / len : Vec2(0, 1);
    };
    // The profile's vertices: (point index, 2D normal, u); hard edges get one pair per segment.
    struct PVert {
        std::size_t point;
        Vec2 normal;
        float u;
    };
    std::vector<PVert> pverts;
    std::vector<std::pair<std::size_t, std::size_t>> segs;
    float u = 0;
    if (smooth) {
        for (std::size_t j = 0; j < pc; ++j) {
            Vec2 n{0};
            if (j < segments) n += segNormal(j);
            if (j > 0)
                n += segNormal(j - 1);
            else if (closedProfile)
                n += segNormal(pc - 1);
            const float len = glm::length(n);
            if (j > 0) u += glm::length(profile[j] - profile[j - 1]);
            pverts.push_back({j, len > 1e-9f ? n / len : Vec2(0, 1), u});
        }
        if (closedProfile) {
            u += glm::length(profile[0] - profile[pc - 1]);
            pverts.push_back({0, pverts[0].normal, u});
        }
        for (std::size_t j = 0; j < segments; ++j) segs.push_back({j, j + 1});
    } else {
        for (std::size_t j = 0; j < segments; ++j) {
            const Vec2 n = segNormal(j);
            const float len = glm::length(profile[(j + 1) % pc] - profile[j]);
            segs.push_back({pverts.size(), pverts.size() + 1});
            pverts.push_back({j, n, u});
            pverts.push_back({(j + 1) % pc, n, u + len});
            u += len;
        }
    }

    float v = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const PathFrame& f = path[i];
        if (i > 0) v += glm::length(f.position - path[i - 1].position) * vPerMetre;
        const Vec3 right = glm::normalize(f.right);
        const Vec3 up = glm::normalize(f.up);
        for (const PVert& pv : pverts) {
            const Vec2 p = profile[pv.point];
            m->vertices.push_back(f.position + right * p.x + up * p.y);
            m->normals.push_back(glm::normalize(right * pv.normal.x + up * pv.normal.y));
            m->uv.push_back({pv.u, v});
        }
    }
    const auto ring = static_cast<std::uint32_t>(pverts.size());
    for (std::size_t i = 0; i + 1 < path.size(); ++i)
        for (const auto& [a, b] : segs) {
            const auto r0 = static_cast<std::uint32_t>(i) * ring;
            const std::uint32_t r1 = r0 + ring;
            AddQuad(*m, r0 + static_cast<std::uint32_t>(a), r1 + static_cast<std::uint32_t>(a),
                    r1 + static_cast<std::uint32_t>(b), r0 + static_cast<std::uint32_t>(b));
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::HeightField(const std::vector<float>& heights, int countX, int countZ,
                                               Vec3 size, const std::function<Vec4(Vec3, Vec3)>& colorAt) {
    auto m = std::make_shared<Mesh>("HeightField");
    if (countX < 2 || countZ < 2 || heights.size() != static_cast<std::size_t>(countX) * countZ) {
        Log::Error("MeshFactory::HeightField: " + std::to_string(heights.size()) + " heights do not make a " +
                   std::to_string(countX) + "x" + std::to_string(countZ) + " grid (at least 2x2)");
        return Finish(m);
    }
    const float dx = size.x / (countX - 1);
    const float dz = size.z / (countZ - 1);
    auto at = [&](int x, int z) {
        x = std::clamp(x, 0, countX - 1);
        z = std::clamp(z, 0, countZ - 1);
        return heights[static_cast<std::size_t>(z) * countX + x] * size.y;
    };
    m->vertices.reserve(heights.size());
    for (int z = 0; z < countZ; ++z)
        for (int x = 0; x < countX; ++x) {
            const Vec3 p{x * dx, at(x, z), z * dz};
            // Central differences; one-sided at the border.
            const float sx =
                (at(x + 1, z) - at(x - 1, z)) / (dx * (std::min(x + 1, countX - 1) - std::max(x - 1, 0)));
            const float sz =
                (at(x, z + 1) - at(x, z - 1)) / (dz * (std::min(z + 1, countZ - 1) - std::max(z - 1, 0)));
            const Vec3 n = glm::normalize(Vec3(-sx, 1.0f, -sz));
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->uv.push_back({static_cast<float>(x) / (countX - 1), static_cast<float>(z) / (countZ - 1)});
            if (colorAt) m->colors.push_back(colorAt(p, n));
        }
    for (int z = 0; z + 1 < countZ; ++z)
        for (int x = 0; x + 1 < countX; ++x) {
            const auto a = static_cast<std::uint32_t>(z * countX + x);
            const auto row = static_cast<std::uint32_t>(countX);
            AddQuad(*m, a, a + 1, a + row + 1, a + row);
        }
    return Finish(m);
}

std::shared_ptr<Mesh> MeshFactory::Merge(const std::vector<Part>& parts) {
    auto m = std::make_shared<Mesh>("Merged");
    bool anyUv = false;
    for (const Part& p : parts) anyUv = anyUv || (p.mesh && !p.mesh->uv.empty());
    for (const Part& p : parts) {
        if (!p.mesh) continue;
        const Mesh& src = *p.mesh;
        Mesh withNormals(src);
        if (withNormals.normals.size() != src.vertices.size()) withNormals.RecalculateNormals();
        const glm::mat3 nm = glm::inverseTranspose(glm::mat3(p.transform));
        const auto base = static_cast<std::uint32_t>(m->vertices.size());
        for (std::size_t i = 0; i < src.vertices.size(); ++i) {
            m->vertices.push_back(Vec3(p.transform * Vec4(src.vertices[i], 1.0f)));
            m->normals.push_back(glm::normalize(nm * withNormals.normals[i]));
            m->colors.push_back((src.colors.empty() ? Vec4(1.0f) : src.colors[i]) * p.color);
            if (anyUv) m->uv.push_back(src.uv.empty() ? Vec2(0.0f) : src.uv[i]);
        }
        // A mirroring placement turns faces inside out; keep them facing out.
        const bool mirrored = glm::determinant(glm::mat3(p.transform)) < 0;
        for (std::size_t i = 0; i + 2 < src.indices.size(); i += 3) {
            const std::uint32_t a = src.indices[i], b = src.indices[i + 1], c = src.indices[i + 2];
            if (mirrored)
                m->indices.insert(m->indices.end(), {base + a, base + c, base + b});
            else
                m->indices.insert(m->indices.end(), {base + a, base + b, base + c});
        }
    }
    m->MarkChanged();
    return m;
}

std::shared_ptr<Mesh> MeshFactory::Shared(Primitive p) {
    static std::mutex lock;
    static std::map<Primitive, std::shared_ptr<Mesh>> made;
    std::lock_guard<std::mutex> guard(lock);
    auto& slot = made[p];
    if (!slot) {
        switch (p) {
            case Primitive::Cube:
                slot = Box();
                break;
            case Primitive::Sphere:
                slot = Sphere();
                break;
            case Primitive::Cylinder:
                slot = Cylinder();
                break;
            case Primitive::Plane:
                slot = Plane({10, 10}, 10, 10);
                break;
            case Primitive::Quad:
                slot = Quad();
                break;
        }
    }
    return slot;
}

}  // namespace engine
