#include "content/consists/ConsistArt.h"

#include <map>
#include <string>
#include <vector>

#include "content/consists/LowPolyMesh.h"
#include "engine/render/MeshFactory.h"

namespace content {

using namespace engine;

namespace {

using Parts = std::vector<std::pair<std::shared_ptr<Mesh>, Mat4>>;

Mat4 At(Vec3 p, Vec3 euler = Vec3(0)) { return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(Math::Euler(euler)); }

std::shared_ptr<Mesh> MergeParts(const Parts& parts, bool flip) {
    std::vector<MeshFactory::Part> list;
    const Mat4 turn = flip ? At(Vec3(0), Vec3(0, 180, 0)) : Mat4(1.0f);
    for (const auto& [mesh, m] : parts) list.push_back({mesh.get(), turn * m});
    return MeshFactory::Merge(list);
}

Vec4 Shade(Vec4 c, float k) { return {c.x * k, c.y * k, c.z * k, c.w}; }

// A carbody profile with a skirt, a stripe, a window band and a chamfered roof.
std::vector<LowPolyMesh::ProfilePoint> Carbody(float width, float h, const Palette& p, Vec4 body, bool windows) {
    const float w = 0.5f * width, b = 0.35f;
    const Vec4 win = windows ? p.window : body;
    return {{{-w, 0}, p.frame},         {{w, 0}, body},           {{w, 0.36f * h}, p.stripe},
            {{w, 0.44f * h}, body},     {{w, 0.52f * h}, win},    {{w, 0.78f * h}, body},
            {{w, h - b}, p.roof},       {{w - b, h}, p.roof},     {{-w + b, h}, p.roof},
            {{-w, h - b}, body},        {{-w, 0.78f * h}, win},   {{-w, 0.52f * h}, body},
            {{-w, 0.44f * h}, p.stripe}, {{-w, 0.36f * h}, body}};
}

void Underframe(Parts& parts, const VehicleSpec& v, const Palette& p) {
    parts.push_back({LowPolyMesh::Block({v.width - 0.4f, 0.4f, v.length - 0.8f}, 0.08f, p.frame),
                     At({0, v.floorHeight - 0.2f, 0})});
    for (float end : {-1.0f, 1.0f}) {
        parts.push_back({LowPolyMesh::Block({v.width - 0.2f, 0.45f, 0.25f}, 0.06f, Shade(p.frame, 1.4f)),
                         At({0, v.floorHeight - 0.25f, end * (0.5f * v.length - 0.12f)})});
        for (float side : {-0.85f, 0.85f})
            parts.push_back({LowPolyMesh::Prism(6, 0.16f, 0.4f, Shade(p.frame, 1.8f)),
                             At({side, 1.0f, end * (0.5f * v.length + 0.08f)})});
    }
}

void Pantograph(Parts& parts, const VehicleSpec& v, float z) {
    const Vec4 grey{0.25f, 0.26f, 0.28f, 1};
    const float top = v.floorHeight + v.height;
    parts.push_back({LowPolyMesh::Block({1.2f, 0.12f, 1.4f}, 0.03f, grey), At({0, top + 0.08f, z})});
    parts.push_back({LowPolyMesh::Block({0.08f, 0.08f, 1.6f}, 0.02f, grey), At({0, top + 0.55f, z + 0.5f}, {35, 0, 0})});
    parts.push_back({LowPolyMesh::Block({0.08f, 0.08f, 1.3f}, 0.02f, grey), At({0, top + 0.95f, z + 0.2f}, {-40, 0, 0})});
    parts.push_back({LowPolyMesh::Block({1.7f, 0.06f, 0.12f}, 0.02f, grey), At({0, top + 1.35f, z - 0.3f})});
}

// The top of the chimney or exhaust stack, before a rear-facing car is turned.
std::optional<Vec3> StackTop(const VehicleSpec& v, bool electric) {
    const float L = 0.5f * v.length, f = v.floorHeight, h = v.height;
    switch (v.kind) {
        case VehicleKind::SteamLocomotive:
            return Vec3(0, f + 2.62f, L - 1.0f);
        case VehicleKind::ShunterHood:
            return Vec3(0, f + 2.47f, L - 2.0f);
        default:
            break;
    }
    if (electric) return std::nullopt;
    switch (v.kind) {
        case VehicleKind::CabLocomotive:
            return Vec3(0, f + h + 0.3f, 0.2f * L);
        case VehicleKind::Railcar:
            return Vec3(0, f + h + 0.3f, -0.1f * L);
        case VehicleKind::PowerCar:
        case VehicleKind::Streamliner:
            return Vec3(0, f + h + 0.3f, L - 8.0f);
        default:
            return std::nullopt;
    }
}

// A roof housing with a short stack under a diesel's exhaust point.
void RoofStack(Parts& parts, const VehicleSpec& v, const Palette& p, bool electric) {
    if (v.kind == VehicleKind::SteamLocomotive || v.kind == VehicleKind::ShunterHood) return;
    const std::optional<Vec3> top = StackTop(v, electric);
    if (!top) return;
    const float roof = v.floorHeight + v.height;
    parts.push_back({LowPolyMesh::Block({1.0f, 0.22f, 1.6f}, 0.06f, Shade(p.roof, 0.85f)),
                     At({0, roof + 0.02f, top->z})});
    parts.push_back({LowPolyMesh::Prism(6, 0.14f, top->y - roof, {0.10f, 0.10f, 0.11f, 1}),
                     At({0, 0.5f * (roof + top->y), top->z}, {90, 0, 0})});
}

void Lamps(Parts& parts, const VehicleSpec& v, Vec4 color) {
    const Vec3 lamp = ConsistArt::HeadlampPosition(v);
    for (float side : {-0.75f, 0.75f})
        parts.push_back({LowPolyMesh::Prism(8, 0.16f, 0.1f, color), At({side, lamp.y, lamp.z})});
}

Parts CoachLike(const VehicleSpec& v, const Palette& p, Vec4 body) {
    Parts parts;
    Underframe(parts, v, p);
    const float L = 0.5f * v.length;
    parts.push_back({LowPolyMesh::Loft(Carbody(v.width, v.height, p, body, true),
                                       {{-L + 0.15f, 0.93f, 0.95f, v.floorHeight},
                                        {-L + 0.6f, 1, 1, v.floorHeight},
                                        {L - 0.6f, 1, 1, v.floorHeight},
                                        {L - 0.15f, 0.93f, 0.95f, v.floorHeight}},
                                       Shade(body, 0.8f)),
                     Mat4(1.0f)});
    return parts;
}

Parts CabCar(const VehicleSpec& v, const Palette& p, bool longNose) {
    Parts parts;
    Underframe(parts, v, p);
    const float L = 0.5f * v.length, f = v.floorHeight;
    std::vector<LowPolyMesh::Section> s = {{-L + 0.15f, 0.93f, 0.95f, f}, {-L + 0.6f, 1, 1, f}};
    const float h = v.height;
    LowPolyMesh::Section screen;
    if (longNose) {
        s.push_back({L - 6.0f, 1, 1, f});
        screen = {L - 3.8f, 0.95f, 0.84f, f, p.window, 0.5f * h, h};
        s.push_back(screen);
        s.push_back({L - 1.8f, 0.78f, 0.56f, f});
        s.push_back({L - 0.4f, 0.52f, 0.34f, f});
        s.push_back({L, 0.3f, 0.22f, f});
    } else {
        screen = {L - 1.8f, 1, 1, f, p.window, 0.5f * h, h};
        s.push_back(screen);
        s.push_back({L - 0.7f, 0.97f, 0.78f, f});
        s.push_back({L, 0.92f, 0.6f, f});
    }
    parts.push_back({LowPolyMesh::Loft(Carbody(v.width, h, p, p.body, true), s, p.stripe), Mat4(1.0f)});
    Lamps(parts, v, {1.0f, 0.96f, 0.82f, 1});
    return parts;
}

Parts Steam(const VehicleSpec& v, const Palette& p) {
    Parts parts;
    const float L = 0.5f * v.length, f = v.floorHeight;
    parts.push_back({LowPolyMesh::Block({v.width - 0.2f, 0.3f, v.length - 0.4f}, 0.06f, p.frame), At({0, f - 0.15f, 0})});
    parts.push_back({LowPolyMesh::Block({v.width - 0.3f, 0.5f, 0.3f}, 0.05f, p.stripe), At({0, f - 0.35f, L - 0.15f})});
    const float boilerY = f + 1.05f;
    const float boilerLength = v.length * 0.62f;
    const float boilerZ = L - 0.6f - 0.5f * boilerLength;
    parts.push_back({LowPolyMesh::Prism(10, 0.85f, boilerLength, p.body), At({0, boilerY, boilerZ})});
    for (float band : {-0.3f, 0.0f, 0.3f})
        parts.push_back({LowPolyMesh::Prism(10, 0.88f, 0.12f, p.stripe), At({0, boilerY, boilerZ + band * boilerLength})});
    parts.push_back({LowPolyMesh::Prism(10, 0.9f, 1.2f, Shade(p.frame, 1.2f)), At({0, boilerY, L - 0.9f})});
    parts.push_back({LowPolyMesh::Prism(8, 0.28f, 0.9f, Shade(p.frame, 1.1f)), At({0, boilerY + 1.1f, L - 1.0f}, {90, 0, 0})});
    parts.push_back({LowPolyMesh::Prism(8, 0.36f, 0.5f, p.stripe), At({0, boilerY + 0.95f, boilerZ}, {90, 0, 0})});
    for (float side : {-1.0f, 1.0f})
        parts.push_back({LowPolyMesh::Prism(8, 0.35f, 1.4f, Shade(p.frame, 1.3f)), At({side * 1.15f, 0.85f, L - 1.6f})});
    const float cabLength = 2.8f;
    const float cabZ = -L + 0.2f + 0.5f * cabLength;
    parts.push_back({LowPolyMesh::Block({v.width, 2.3f, cabLength}, 0.1f, p.body), At({0, f + 1.15f, cabZ})});
    parts.push_back({LowPolyMesh::Block({v.width + 0.25f, 0.16f, cabLength + 0.5f}, 0.05f, p.roof), At({0, f + 2.35f, cabZ})});
    for (float side : {-1.0f, 1.0f})
        parts.push_back({LowPolyMesh::Block({0.06f, 0.7f, 1.2f}, 0.02f, p.window),
                         At({side * 0.5f * v.width, f + 1.55f, cabZ + 0.3f})});
    Lamps(parts, v, {1.0f, 0.95f, 0.75f, 1});
    return parts;
}

Parts Tender(const VehicleSpec& v, const Palette& p) {
    Parts parts;
    Underframe(parts, v, p);
    parts.push_back({LowPolyMesh::Block({v.width - 0.1f, v.height, v.length - 0.5f}, 0.12f, p.body),
                     At({0, v.floorHeight + 0.5f * v.height, 0})});
    parts.push_back({LowPolyMesh::Block({v.width - 0.5f, 0.35f, v.length - 1.4f}, 0.15f, {0.08f, 0.08f, 0.09f, 1}),
                     At({0, v.floorHeight + v.height + 0.05f, 0.3f})});
    parts.push_back({LowPolyMesh::Block({v.width, 0.14f, v.length - 0.4f}, 0.04f, p.stripe),
                     At({0, v.floorHeight + 0.75f * v.height, 0})});
    return parts;
}

Parts Shunter(const VehicleSpec& v, const Palette& p) {
    Parts parts;
    Underframe(parts, v, p);
    const float L = 0.5f * v.length, f = v.floorHeight;
    const float hoodLength = v.length * 0.62f;
    parts.push_back({LowPolyMesh::Block({v.width - 0.9f, 1.9f, hoodLength}, 0.22f, p.body),
                     At({0, f + 0.95f, L - 0.3f - 0.5f * hoodLength})});
    const float cabLength = v.length - hoodLength - 0.8f;
    const float cabZ = -L + 0.4f + 0.5f * cabLength;
    parts.push_back({LowPolyMesh::Block({v.width - 0.1f, v.height, cabLength}, 0.18f, p.body), At({0, f + 0.5f * v.height, cabZ})});
    parts.push_back({LowPolyMesh::Block({v.width + 0.1f, 0.15f, cabLength + 0.3f}, 0.05f, p.roof), At({0, f + v.height + 0.05f, cabZ})});
    parts.push_back({LowPolyMesh::Block({v.width - 0.2f, 0.8f, cabLength + 0.04f}, 0.05f, p.window), At({0, f + 0.72f * v.height, cabZ})});
    parts.push_back({LowPolyMesh::Block({v.width - 0.1f, 0.22f, v.length - 0.5f}, 0.04f, p.stripe), At({0, f + 0.12f, 0})});
    parts.push_back({LowPolyMesh::Prism(6, 0.18f, 0.7f, {0.1f, 0.1f, 0.1f, 1}), At({0, f + 2.1f, L - 2.0f}, {90, 0, 0})});
    Lamps(parts, v, {1.0f, 0.95f, 0.8f, 1});
    return parts;
}

Parts BoxWagon(const VehicleSpec& v, const Palette& p, Vec4 body) {
    Parts parts;
    Underframe(parts, v, p);
    parts.push_back({LowPolyMesh::Block({v.width, v.height, v.length - 0.5f}, 0.12f, body),
                     At({0, v.floorHeight + 0.5f * v.height, 0})});
    parts.push_back({LowPolyMesh::Block({v.width + 0.1f, 0.2f, v.length - 0.3f}, 0.08f, p.roof),
                     At({0, v.floorHeight + v.height + 0.05f, 0})});
    for (float side : {-1.0f, 1.0f})
        parts.push_back({LowPolyMesh::Block({0.08f, v.height * 0.85f, 2.4f}, 0.03f, Shade(body, 0.7f)),
                         At({side * 0.5f * v.width, v.floorHeight + 0.45f * v.height, 0})});
    return parts;
}

Parts TankWagon(const VehicleSpec& v, const Palette& p, Vec4 body) {
    Parts parts;
    Underframe(parts, v, p);
    const float y = v.floorHeight + 1.35f;
    parts.push_back({LowPolyMesh::Prism(12, 1.3f, v.length - 1.6f, body), At({0, y, 0})});
    parts.push_back({LowPolyMesh::Prism(8, 0.45f, 0.5f, Shade(body, 1.3f)), At({0, y + 1.35f, 0}, {90, 0, 0})});
    parts.push_back({LowPolyMesh::Block({2.7f, 0.12f, 0.9f}, 0.03f, p.stripe), At({0, y + 1.3f, 0})});
    parts.push_back({LowPolyMesh::Prism(12, 1.32f, 0.25f, p.stripe), At({0, y, 0})});
    return parts;
}

std::string Key(const VehicleSpec& v, const Palette& p, bool electric) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%d|%.2f|%.2f|%.2f|%.2f|%d|%d|%.3f%.3f%.3f|%.3f%.3f%.3f|%.3f%.3f%.3f%.1f",
                  static_cast<int>(v.kind), v.length, v.width, v.height, v.floorHeight, v.facesBack, electric, p.body.x,
                  p.body.y, p.body.z, p.stripe.x, p.stripe.y, p.stripe.z, v.tint.x, v.tint.y, v.tint.z, v.tint.w);
    return buf;
}

}  // namespace

std::shared_ptr<Material> ConsistArt::BodyMaterial() {
    static auto m = [] {
        auto mat = Material::Create({1, 1, 1, 1}, "ConsistBody");
        mat->specular = 0.25f;
        mat->smoothness = 0.6f;
        return mat;
    }();
    return m;
}

std::shared_ptr<Material> ConsistArt::RunningGearMaterial() {
    static auto m = Material::Create({1, 1, 1, 1}, "ConsistRunningGear");
    return m;
}

std::shared_ptr<Material> ConsistArt::LampMaterial() {
    static auto m = [] {
        auto mat = Material::Create({1, 0.97f, 0.85f, 1}, "ConsistLamp");
        mat->emission = {1.0f, 0.92f, 0.7f};
        return mat;
    }();
    return m;
}

Vec3 ConsistArt::HeadlampPosition(const VehicleSpec& v) {
    switch (v.kind) {
        case VehicleKind::SteamLocomotive: return {0, v.floorHeight + 0.2f, 0.5f * v.length - 0.05f};
        case VehicleKind::ShunterHood: return {0, v.floorHeight + 1.5f, 0.5f * v.length - 0.25f};
        case VehicleKind::PowerCar:
        case VehicleKind::Streamliner: return {0, v.floorHeight + 0.45f, 0.5f * v.length - 0.1f};
        default: return {0, v.floorHeight + 0.75f, 0.5f * v.length + 0.02f};
    }
}

std::optional<Vec3> ConsistArt::ExhaustPosition(const VehicleSpec& v, bool electric) {
    std::optional<Vec3> top = StackTop(v, electric);
    if (top && v.facesBack) *top = Vec3(-top->x, top->y, -top->z);
    return top;
}

std::shared_ptr<Mesh> ConsistArt::BodyMesh(const VehicleSpec& v, const Palette& p, bool electric) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    const std::string key = Key(v, p, electric);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Palette pal = p;
    if (v.tint.w > 0) pal.body = v.tint;
    const Vec4 wagon = v.tint.w > 0 ? v.tint : Shade(p.stripe, 0.75f);
    Parts parts;
    switch (v.kind) {
        case VehicleKind::SteamLocomotive: parts = Steam(v, pal); break;
        case VehicleKind::Tender: parts = Tender(v, pal); break;
        case VehicleKind::ShunterHood: parts = Shunter(v, pal); break;
        case VehicleKind::CabLocomotive:
        case VehicleKind::Railcar: parts = CabCar(v, pal, false); break;
        case VehicleKind::PowerCar:
        case VehicleKind::Streamliner: parts = CabCar(v, pal, true); break;
        case VehicleKind::HighSpeedCar:
        case VehicleKind::Coach: parts = CoachLike(v, pal, pal.body); break;
        case VehicleKind::BoxWagon: parts = BoxWagon(v, pal, wagon); break;
        case VehicleKind::TankWagon: parts = TankWagon(v, pal, v.tint.w > 0 ? v.tint : Shade(p.frame, 1.3f)); break;
    }
    RoofStack(parts, v, pal, electric);
    if (electric && (v.kind == VehicleKind::CabLocomotive || v.kind == VehicleKind::Railcar || v.kind == VehicleKind::PowerCar))
        Pantograph(parts, v, -0.25f * v.length);
    auto mesh = MergeParts(parts, v.facesBack);
    mesh->name = "Body_" + key;
    cache[key] = mesh;
    return mesh;
}

std::shared_ptr<Mesh> ConsistArt::WheelSetMesh(float radius, Vec4 color) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    const std::string key = std::to_string(radius) + "|" + std::to_string(color.x);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    Parts parts;
    for (float side : {-0.75f, 0.75f}) {
        parts.push_back({LowPolyMesh::Prism(12, radius, 0.14f, color), At({side, 0, 0}, {0, 90, 0})});
        // A bright spoke across each wheel shows it turning.
        parts.push_back({LowPolyMesh::Block({0.16f, 1.6f * radius, 0.18f}, 0.02f, {0.75f, 0.72f, 0.66f, 1}),
                         At({side * 1.06f, 0, 0})});
    }
    parts.push_back({LowPolyMesh::Prism(6, 0.08f, 1.5f, {0.3f, 0.3f, 0.32f, 1}), At({0, 0, 0}, {0, 90, 0})});
    auto mesh = MergeParts(parts, false);
    cache[key] = mesh;
    return mesh;
}

std::shared_ptr<Mesh> ConsistArt::BogieMesh(int axles, float axleSpacing, float radius, Vec4 color) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    const std::string key = std::to_string(axles) + "|" + std::to_string(axleSpacing) + "|" + std::to_string(radius);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    const float length = (axles - 1) * axleSpacing + 2.0f * radius + 0.6f;
    Parts parts;
    for (float side : {-1.0f, 1.0f})
        parts.push_back({LowPolyMesh::Block({0.2f, 0.4f, length}, 0.06f, color), At({side * 0.98f, radius, 0})});
    parts.push_back({LowPolyMesh::Block({2.0f, 0.3f, 0.8f}, 0.06f, color), At({0, radius + 0.15f, 0})});
    auto mesh = MergeParts(parts, false);
    cache[key] = mesh;
    return mesh;
}

std::shared_ptr<Mesh> ConsistArt::WindowBandMesh(const VehicleSpec& v, const Palette& p) {
    const float L = 0.5f * v.length;
    // The stretch of the body that has its full width (where the band runs straight).
    float from = -L + 0.8f, to = L - 0.8f;
    switch (v.kind) {
        case VehicleKind::Coach:
        case VehicleKind::HighSpeedCar:
            break;
        case VehicleKind::CabLocomotive:
        case VehicleKind::Railcar:
            to = L - 2.0f;
            break;
        case VehicleKind::PowerCar:
        case VehicleKind::Streamliner:
            to = L - 6.2f;
            break;
        default:
            return nullptr;
    }
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    char key[128];
    std::snprintf(key, sizeof key, "%d|%.2f|%.2f|%.2f|%.2f|%d", static_cast<int>(v.kind), v.length, v.width,
                  v.height, v.floorHeight, v.facesBack);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // The band of the carbody profile: 0.52 to 0.78 of the height.
    const float h = v.height;
    Parts parts{{LowPolyMesh::Block({v.width + 0.03f, 0.26f * h - 0.04f, to - from}, 0.0f, p.window),
                 At({0, v.floorHeight + 0.65f * h, 0.5f * (from + to)})}};
    auto mesh = MergeParts(parts, v.facesBack);
    cache[key] = mesh;
    return mesh;
}

std::shared_ptr<Material> ConsistArt::WindowMaterial() {
    static auto m = [] {
        auto mat = Material::Create({1, 1, 1, 1}, "ConsistWindows");
        mat->specular = 0.5f;
        mat->smoothness = 0.8f;
        return mat;
    }();
    return m;
}

std::shared_ptr<Mesh> ConsistArt::LampMesh() {
    static auto mesh = LowPolyMesh::Prism(8, 0.17f, 0.06f, {1, 1, 1, 1});
    return mesh;
}

}  // namespace content
