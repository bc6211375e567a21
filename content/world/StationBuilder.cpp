/*
 * Builds every station of the ring as an object placed on the line and turned to its heading, so
 * all parts are laid out in a local frame with z along the track and x across it. Platforms,
 * building, houses and board frames are collected into one mesh per station, while sign faces,
 * lamps and colliders become child objects. The lamp lights start switched off and are appended to
 * the caller's list, through which they can be turned on later.
 */
#include "content/world/StationBuilder.h"

#include <string>

#include "content/world/LowPoly.h"
#include "content/world/NameBoardTexture.h"
#include "content/world/Palette.h"
#include "content/world/RingLine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/session/Stations.h"

namespace content {

using engine::GameObject;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

namespace {

// On the 180-long platform lamps start 18 from the end, at z = -72, -36, 0, 36 and 72: five a
// side, ten per station.
constexpr float LAMP_SPACING = 36.0f;

// Turns about the part's own centre first and then moves it, so yaw does not shift the position.
Mat4 At(Vec3 p, float yaw = 0) {
    return glm::translate(Mat4(1), p) * glm::mat4_cast(engine::Math::Euler(0, yaw, 0));
}

// An invisible box in the station's frame; the full size is given, not half extents.
void Collide(GameObject& station, const char* name, Vec3 centre, Vec3 size) {
    GameObject* go = GameObject::Create(name, &station);
    go->transform().SetLocalPosition(centre);
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
}

// The building on the left of the track, its long side along it.
void Building(LowPoly& m, float side, float along, bool large) {
    // The side is -1 or 1 and mirrors the offset. The centre lies 5.5 behind the platform's back
    // edge, and half the depth is 4.5, so a gap of 1 remains.
    const float x = side * (StationBuilder::PLATFORM_EDGE + StationBuilder::PLATFORM_WIDTH + 5.5f);
    const float length = large ? 26 : 16, depth = 9, height = large ? 6.5f : 4.5f;
    m.Box(At({x, height / 2 - 1, along}), {depth, height + 2, length}, Palette::PLASTER);
    m.Box(At({x, 0.6f, along}), {depth + 0.2f, 1.6f, length + 0.2f}, Palette::BRICK);
    // A pitched roof: two sloping planes and the gable ends.
    const float top = height - 1 + 2.6f, eave = height - 1;
    // The roof reaches 0.6 beyond the walls all round. The gable triangles take the same 0.6 off
    // again, which puts them in line with the end walls.
    const float hx = depth / 2 + 0.6f, hz = length / 2 + 0.6f;
    auto p = [&](float dx, float y, float dz) { return Vec3(x + dx, y, along + dz); };
    m.Quad(p(-hx, eave, -hz), p(0, top, -hz), p(0, top, hz), p(-hx, eave, hz), {-1, 1.5f, 0}, Palette::ROOF_RED);
    m.Quad(p(hx, eave, -hz), p(0, top, -hz), p(0, top, hz), p(hx, eave, hz), {1, 1.5f, 0},
           LowPoly::Shade(Palette::ROOF_RED, -0.15f));
    m.Triangle(p(-hx + 0.6f, eave, -hz + 0.6f), p(hx - 0.6f, eave, -hz + 0.6f), p(0, top - 0.4f, -hz + 0.6f),
               {0, 0, -1}, Palette::PLASTER);
    m.Triangle(p(-hx + 0.6f, eave, hz - 0.6f), p(hx - 0.6f, eave, hz - 0.6f), p(0, top - 0.4f, hz - 0.6f), {0, 0, 1},
               Palette::PLASTER);
    // Door and windows on the platform side.
    const float face = x - side * (depth / 2 + 0.03f);
    m.Box(At({face, 1.2f, along}), {0.1f, 2.4f, 1.8f}, Palette::WOOD);
    // Windows come every 4 units, leaving out those within 2 of the door. A length of 26 gives
    // -10, -6, 6 and 10; a length of 16 gives -5 and 3.
    for (float w = -length / 2 + 3; w < length / 2 - 2; w += 4)
        if (std::fabs(w) > 2) m.Box(At({face, 2.3f, along + w}), {0.1f, 1.4f, 1.4f}, Palette::DARK);
}

// A few houses beside the station, on the level ground of the corridor (rail top - 1 m).
void Village(LowPoly& m, int station) {
    const Vec4 walls[] = {Palette::PLASTER, Palette::WHITE, Palette::BRICK, {0.80f, 0.72f, 0.55f, 1}};
    const Vec4 roofs[] = {Palette::ROOF_RED, Palette::ROOF, {0.45f, 0.30f, 0.22f, 1}};
    // Each pair is x across the track and z along it, in the station's frame.
    const float spots[][2] = {{-24, -62}, {-23, -38}, {-25, 44}, {-24, 68}, {24, -50}, {25, 30}, {23, 58}};
    int i = 0;
    for (const auto& spot : spots) {
        // A fixed formula instead of random numbers, so a station's village is the same in every
        // build. For station 0 the seven plots give 0, 3, 1, 4, 2, 0, 3, which leaves the fourth
        // empty.
        const int pick = (station * 7 + i * 3) % 5;
        // Counted before the skip: otherwise the pick would stay at 4 after one empty plot and all
        // later plots would be empty too. The colour choices below therefore see the plot number
        // plus one.
        ++i;
        if (pick == 4) continue;  // not every plot is built on
        // With picks 0 to 3 the width is 7 to 10, the depth 6 or 8, and the height 3.2, 3.8 or
        // 4.4.
        const float w = 7 + pick, d = 6 + (pick % 2) * 2, h = 3.2f + 0.6f * (pick % 3);
        const float x = spot[0], z = spot[1], y0 = -1.0f;
        m.Box(At({x, y0 + h / 2, z}), {d, h, w}, walls[(station + i) % 4]);
        const float hx = d / 2 + 0.4f, hz = w / 2 + 0.4f, eave = y0 + h, top = eave + 2.2f;
        auto p = [&](float dx, float y, float dz) { return Vec3(x + dx, y, z + dz); };
        const Vec4 roof = roofs[(station + i) % 3];
        m.Quad(p(-hx, eave, -hz), p(0, top, -hz), p(0, top, hz), p(-hx, eave, hz), {-1, 1.5f, 0}, roof);
        m.Quad(p(hx, eave, -hz), p(0, top, -hz), p(0, top, hz), p(hx, eave, hz), {1, 1.5f, 0}, LowPoly::Shade(roof, -0.15f));
        for (float end : {-1.0f, 1.0f})
            m.Triangle(p(-d / 2, eave, end * w / 2), p(d / 2, eave, end * w / 2), p(0, top - 0.3f, end * w / 2),
                       {0, 0, end}, walls[(station + i) % 4]);
        // The wall nearer the track carries the door and windows, so houses on both sides look
        // towards the line.
        const float face = x > 0 ? x - d / 2 - 0.03f : x + d / 2 + 0.03f;
        m.Box(At({face, y0 + 1.0f, z}), {0.1f, 2.0f, 1.0f}, Palette::WOOD);
        m.Box(At({face, y0 + 2.0f, z + w / 4}), {0.1f, 1.0f, 1.0f}, Palette::DARK);
        m.Box(At({face, y0 + 2.0f, z - w / 4}), {0.1f, 1.0f, 1.0f}, Palette::DARK);
    }
}

void Platform(LowPoly& m, float side) {
    const float inner = StationBuilder::PLATFORM_EDGE, w = StationBuilder::PLATFORM_WIDTH;
    const float length = RingLine::PLATFORM_LENGTH, h = StationBuilder::PLATFORM_HEIGHT;
    const float x = side * (inner + w / 2);
    // Centre and height are chosen together so that the top is at the platform height and the
    // bottom at -1.2, below the station's origin. The colliders in Build repeat this box; change
    // both together.
    m.Box(At({x, (h - 1.2f) / 2, 0}), {w, h + 1.2f, length}, Palette::CONCRETE);
    // The strip's top is 0.015 above the concrete, so the two surfaces do not flicker against each
    // other.
    m.Box(At({side * (inner + 0.3f), h + 0.005f, 0}), {0.4f, 0.02f, length - 0.4f}, Palette::PLATFORM_EDGE);
    // Ramps down at both ends.
    for (float end : {-1.0f, 1.0f}) {
        // Multiplying by the end mirrors the ramp: it runs from z = 90 to 96 at one end and from
        // -90 to -96 at the other.
        const float z0 = end * length / 2, z1 = end * (length / 2 + 6);
        auto p = [&](float dx, float y, float z) { return Vec3(x + dx, y, z); };
        m.Quad(p(-w / 2, h, z0), p(w / 2, h, z0), p(w / 2, -1.2f, z1), p(-w / 2, -1.2f, z1), {0, 1, end * 0.2f},
               Palette::CONCRETE);
        // Closes the ramp's open flank on the track side, at the platform's inner edge.
        m.Triangle(p(-side * w / 2, h, z0), p(-side * w / 2, -1.2f, z0), p(-side * w / 2, -1.2f, z1), {-side, 0, 0},
                   LowPoly::Shade(Palette::CONCRETE, -0.2f));
    }
    // Benches and a shelter.
    for (float z : {-40.0f, 40.0f}) m.Box(At({side * (inner + w - 1.0f), h + 0.25f, z}), {0.6f, 0.5f, 2.4f}, Palette::WOOD);
    const float sx = side * (inner + w - 1.2f);
    m.Box(At({sx, h + 1.4f, 10}), {0.15f, 2.8f, 8}, Palette::WOOD);
    m.Box(At({sx - side * 0.6f, h + 2.9f, 10}), {1.8f, 0.15f, 8.4f}, Palette::ROOF);
}

}  // namespace

// Lamps are appended and the list is not cleared first, so a caller may pass one that already has
// entries.
GameObject* StationBuilder::Build(GameObject& parent, const TrackSpline& line, std::vector<engine::Light*>& lamps) {
    GameObject* root = GameObject::Create("Stations", &parent);
    // Pole and head meshes are made once, outside the station loop, and shared by every lamp.
    const auto poleMesh = [] {
        LowPoly p;
        p.Prism({0, 0, 0}, 4.6f, 0.08f, 0.06f, 4, Palette::DARK);
        p.Box(At({0.35f, 4.6f, 0}), {0.9f, 0.12f, 0.12f}, Palette::DARK);
        return p.Take("LampPole");
    }();
    const auto headMesh = engine::MeshFactory::Box({0.5f, 0.14f, 0.3f});
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        const float centre = RingLine::StationDistance(k);
        const engine::GuideFrame f = line.LevelFrameAt(centre);
        GameObject* station = GameObject::Create(std::string(ringline::Stations::SceneName(k)), root);
        station->transform().SetPosition(f.point);
        station->transform().SetRotation(engine::Math::Euler(0, line.HeadingAt(centre), 0));

        LowPoly m;
        Platform(m, -1);
        Platform(m, 1);
        // Every third station, counting from index 0, gets the large building.
        Building(m, -1, 14, k % 3 == 0);
        Village(m, k);
        // Name boards on both platforms, readable from the train.
        const auto board = engine::Material::Create({1, 1, 1, 1}, "NameBoard");
        board->texture = NameBoardTexture::Draw(ringline::Stations::RealName(k));
        board->emission = {0.22f, 0.22f, 0.22f};  // readable against the light
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (PLATFORM_EDGE + PLATFORM_WIDTH - 0.6f);
            for (float z : {-22.0f, 22.0f}) {
                for (float post : {-1.7f, 1.7f})
                    m.Box(At({x + side * 0.1f, PLATFORM_HEIGHT + 1.4f, z + post}), {0.1f, 2.8f, 0.1f}, Palette::DARK);
                // The white panel is 4.2 by 1.1 behind a face of 4 by 1, so a narrow rim stays
                // visible around the picture.
                m.Box(At({x + side * 0.1f, PLATFORM_HEIGHT + 2.55f, z}), {0.08f, 1.1f, 4.2f}, Palette::WHITE);
            }
        }
        GameObject* mesh = GameObject::Create("StationMesh", station);
        // This takes the collected geometry, so anything meant for the station's mesh has to be
        // added to the builder before this line.
        mesh->AddComponent<engine::MeshRenderer>(m.TakeDrawOnly(station->name), Palette::VertexColoured());

        // The boards' faces: quads with the name texture, one on each side of each board.
        for (float side : {-1.0f, 1.0f})
            for (float z : {-22.0f, 22.0f})
                for (float face : {-1.0f, 1.0f}) {
                    GameObject* sign = GameObject::Create("NameBoard", station);
                    // The panel is 0.08 thick, so its surface lies 0.04 from its centre. An offset
                    // of 0.05 puts each face 0.01 in front of it, enough to keep the picture from
                    // being hidden or flickering.
                    const float x = side * (PLATFORM_EDGE + PLATFORM_WIDTH - 0.6f) + side * 0.1f + face * 0.05f;
                    sign->transform().SetLocalPosition({x, PLATFORM_HEIGHT + 2.55f, z});
                    // The quad faces -Z; turn it to face across the track.
                    sign->transform().SetLocalRotation(engine::Math::Euler(0, face > 0 ? -90.0f : 90.0f, 0));
                    // Four to one, the shape of the 256 by 64 texture, so the letters are not
                    // stretched.
                    sign->transform().SetLocalScale({4.0f, 1.0f, 1});
                    auto* r = sign->AddComponent<engine::MeshRenderer>(
                        engine::MeshFactory::Shared(engine::MeshFactory::Primitive::Quad), board);
                    r->castShadows = false;
                }

        // Lamps along both platforms: spot lights looking down on the platform edge.
        for (float side : {-1.0f, 1.0f})
            for (float z = -RingLine::PLATFORM_LENGTH / 2 + 18; z < RingLine::PLATFORM_LENGTH / 2; z += LAMP_SPACING) {
                const float x = side * (PLATFORM_EDGE + PLATFORM_WIDTH - 0.35f);
                GameObject* lamp = GameObject::Create("PlatformLamp", station);
                lamp->transform().SetLocalPosition({x, PLATFORM_HEIGHT, z});
                // The pole's arm points along local +x, which is towards the track on the left
                // platform. The right platform needs half a turn for the same result.
                lamp->transform().SetLocalRotation(engine::Math::Euler(0, side > 0 ? 180.0f : 0.0f, 0));
                auto* pole = lamp->AddComponent<engine::MeshRenderer>(poleMesh, Palette::VertexColoured());
                pole->castShadows = false;
                GameObject* head = GameObject::Create("LampHead", lamp);
                head->transform().SetLocalPosition({0.75f, 4.55f, 0});
                head->AddComponent<engine::MeshRenderer>(headMesh, Palette::LampGlow())->castShadows = false;
                GameObject* light = GameObject::Create("LampLight", head);
                // Pitched by 90 degrees to aim the cone straight down from the head.
                light->transform().SetLocalRotation(engine::Math::Euler(90, 0, 0));
                auto* spot = light->AddComponent<engine::Light>(engine::Light::Type::Spot);
                spot->color = {1.0f, 0.86f, 0.62f, 1};
                spot->intensity = 1.6f;
                spot->range = 14.0f;
                spot->spotAngle = 110.0f;
                spot->innerSpotAngle = 70.0f;
                // Off from the start; the pointer handed over on the next line is how the owner of
                // the list switches it on.
                spot->SetEnabled(false);
                lamps.push_back(spot);
            }

        // Solid parts for anything that leaves the rails, and for rays looking for the ground.
        const float px = PLATFORM_EDGE + PLATFORM_WIDTH / 2;
        Collide(*station, "PlatformLeft", {-px, (PLATFORM_HEIGHT - 1.2f) / 2, 0},
                {PLATFORM_WIDTH, PLATFORM_HEIGHT + 1.2f, RingLine::PLATFORM_LENGTH});
        Collide(*station, "PlatformRight", {px, (PLATFORM_HEIGHT - 1.2f) / 2, 0},
                {PLATFORM_WIDTH, PLATFORM_HEIGHT + 1.2f, RingLine::PLATFORM_LENGTH});
    }
    return root;
}

}  // namespace content
