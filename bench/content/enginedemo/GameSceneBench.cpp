/*
 * Builds the scene's land, track, houses, lamps, train and camera in one call, and aims that
 * camera for two fixed views. One closed line ties it together: the height and tree-density
 * functions measure their distance to the same rounded rectangle that the spline traces, so the
 * ground is level and treeless where the track runs. Cottages, lamps and train are then placed by
 * distance along that spline. Build has to run before either view method, since both use the
 * camera it creates.
 */
#include "GameSceneBench.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/enginedemo/EngineDemoArt.h"
#include "content/enginedemo/EngineDemoLand.h"
#include "content/track/TestConsist.h"
#include "content/track/Track.h"
#include "content/track/TrackLayers.h"
#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "content/world/TrackLook.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace bench {

using namespace engine;

namespace {
constexpr float TRACK_LEVEL = 20.0f;
constexpr float TILE = 1000.0f;

// Eases from 0 at edge0 to 1 at edge1 with zero slope at both ends, and clamps outside them. The
// edges must differ, because their difference is the divisor.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Distance from the loop: a rectangle 1400 x 1800 m round (950, 950) with corners of 200 m radius.
float FromLine(float x, float z) {
    // The half sizes 700 and 900 less the 200 m corner radius leave 500 and 700. At (250, 950) qx
    // is 200 and qz is -700, so the result is 0, on the line; at the centre it is 700. The outer
    // fabs makes the distance positive on both sides of the track.
    const float qx = std::fabs(x - 950.0f) - 500.0f, qz = std::fabs(z - 950.0f) - 700.0f;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qz, 0.0f));
    return std::fabs(outside + std::min(std::max(qx, qz), 0.0f) - 200.0f);
}

// Rolling hills, levelled to the track along the line.
float Ground(float x, float z) {
    const float hills = 24.0f + 22.0f * std::sin(x * 0.0041f) * std::cos(z * 0.0037f) +
                        9.0f * std::sin(x * 0.013f + z * 0.009f) + 4.0f * std::sin(x * 0.031f - z * 0.027f);
    // Up to 14 m from the line this is a flat 19.6, 0.4 under the track level; from 70 m on it is
    // the plain hills; at 42 m it is halfway between.
    return TRACK_LEVEL - 0.4f + (hills - TRACK_LEVEL + 0.4f) * Smooth(14.0f, 70.0f, FromLine(x, z));
}

// Density from 0 to 1: none within 12 m of the line, the full patch pattern from 20 m.
float Woods(float x, float z) {
    const float patches = 0.5f + 0.5f * std::sin(x * 0.006f + 0.7f) * std::cos(z * 0.005f - 2.25f);
    return patches * Smooth(12.0f, 20.0f, FromLine(x, z));
}

// Four straights and four quarter circles of 200 m radius come to about 6057 m. The start point,
// lengths and radius must agree with the rectangle in FromLine, or the track leaves its levelled
// strip.
std::shared_ptr<content::TrackSpline> Loop() {
    auto line = std::make_shared<content::TrackSpline>(Vec3(250, TRACK_LEVEL, 250), 0.0f);
    for (float straight : {1400.0f, 1000.0f, 1400.0f, 1000.0f}) {
        line->AddStraight(straight);
        line->AddArc(200, 90);
    }
    line->Close(0.05f);
    return line;
}

std::shared_ptr<Mesh> VehicleMesh(const content::VehicleDesign& d, Vec4 colour, bool cab) {
    content::LowPoly shape;
    const float bodyY = d.floorHeight + 0.5f * d.height;
    shape.Box(glm::translate(Mat4(1.0f), Vec3(0, bodyY, 0)), {d.width, d.height, d.length}, colour);
    shape.Box(glm::translate(Mat4(1.0f), Vec3(0, d.floorHeight + d.height + 0.15f, 0)),
              {d.width - 0.4f, 0.3f, d.length - 1.0f}, content::LowPoly::Shade(colour, -0.25f));
    for (float end : {-0.5f, 0.5f}) {
        shape.Box(glm::translate(Mat4(1.0f), Vec3(0, 0.45f, end * d.bogieSpacing)), {2.2f, 0.7f, 3.2f}, content::Palette::DARK);
        // The dark panel's centre lies 0.01 m inside the end wall, and its 0.06 m thickness makes
        // it stand out by 0.02 m, so the two faces don't coincide.
        if (cab) shape.Box(glm::translate(Mat4(1.0f), Vec3(0, bodyY + 0.4f, end * (d.length - 0.02f))), {2.2f, 0.8f, 0.06f},
                           content::Palette::DARK);
    }
    return shape.Take(cab ? "Locomotive" : "Wagon");
}

GameObject* LampPost(Vec3 at) {
    content::LowPoly post;
    post.Prism({0, 0, 0}, 6.5f, 0.14f, 0.1f, 5, content::Palette::METAL);
    post.Box(glm::translate(Mat4(1.0f), Vec3(0, 6.5f, -0.8f)), {0.12f, 0.12f, 1.6f}, content::Palette::METAL);
    GameObject* go = GameObject::Create("Lamp Post");
    go->transform().SetPosition(at);
    go->AddComponent<MeshRenderer>(post.Take("Lamp Post"), content::Palette::VertexColoured());
    GameObject* head = GameObject::Create("Lamp", go);
    head->transform().SetLocalPosition({0, 6.35f, -1.5f});
    // A quarter turn about x brings the cube's local z upright, so the 0.2 in its scale is the
    // lamp's height.
    head->transform().SetRotation(Math::Euler(90, 0, 0));
    head->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Cube), content::Palette::LampGlow())
        ->transform()
        .SetLocalScale({0.5f, 0.5f, 0.2f});
    GameObject* spot = GameObject::Create("Spot", go);
    spot->transform().SetLocalPosition({0, 6.2f, -1.5f});
    spot->transform().SetRotation(Math::Euler(90, 0, 0));
    auto* light = spot->AddComponent<Light>(Light::Type::Spot);
    light->color = {1.0f, 0.88f, 0.66f, 1};
    light->intensity = 2.5f;
    light->range = 18;
    light->spotAngle = 75;
    light->innerSpotAngle = 50;
    return go;
}
}  // namespace

// The result holds plain pointers to the created components, so it is usable only while those
// objects exist. Fog is set through static settings and so is not confined to this scene.
GameScene GameScene::Build() {
    GameScene s;
    GameObject* sunObject = GameObject::Create("Sun");
    sunObject->transform().SetRotation(Math::Euler(42, 50, 0));
    s.sun = sunObject->AddComponent<Light>(Light::Type::Directional);
    s.sun->shadows = true;
    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.62f, 0.74f, 0.86f, 1};

    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col) {
            const Vec3 corner{col * TILE, 0, row * TILE};
            // Each tile has its own seed, 11 to 14, while all four sample the same Ground and
            // Woods functions.
            auto data = content::EngineDemoLand::TileData(corner, TILE, 513, 3000,
                                                          static_cast<std::uint32_t>(row * 2 + col + 11), &Ground, &Woods);
            GameObject* go = Terrain::CreateTerrainGameObject(data, "Main Terrain_Slice_" + std::to_string(row) + "_" + std::to_string(col));
            go->transform().SetPosition(corner);
            Terrain* t = go->GetComponent<Terrain>();
            // The settings the game's tiles draw with.
            t->heightmapPixelError = 34;
            t->basemapDistance = 350;
            t->treeDistance = 1000;
            t->treeBillboardDistance = 40;
            t->treeCrossFadeLength = 10;
            s.tiles.push_back(t);
        }
    // The arguments run -x, +z, +x, -z. With the index row * 2 + col, tile 0 has tile 2 on its +z
    // side and tile 1 on its +x side; each link must be matched from the other tile.
    s.tiles[0]->SetNeighbors(nullptr, s.tiles[2], s.tiles[1], nullptr);
    s.tiles[1]->SetNeighbors(s.tiles[0], s.tiles[3], nullptr, nullptr);
    s.tiles[2]->SetNeighbors(nullptr, nullptr, s.tiles[3], s.tiles[0]);
    s.tiles[3]->SetNeighbors(s.tiles[2], nullptr, nullptr, s.tiles[1]);

    s.line = Loop();
    content::TrackLayers::Configure();
    GameObject* track = content::Track::Build("Track", s.line);
    content::TrackLook::Build(*track, *s.line);

    // Thirty cottages in pairs every 200 m, the first two steaming; eight lamps round the train.
    for (int i = 0; i < 30; ++i) {
        // Integer division gives both houses of a pair the same distance: 0 and 1 stand at 150 m,
        // 28 and 29 at 2950 m.
        const float d = 150.0f + 200.0f * static_cast<float>(i / 2);
        const float side = (i % 2 == 0) ? 1.0f : -1.0f;
        const GuideFrame f = s.line->LevelFrameAt(d);
        GameObject* house = content::EngineDemoArt::Cottage(nullptr, i < 2);
        const Vec3 at = f.point + f.lateral * (side * 19.0f);
        // At 19 m out the ground has already begun to blend into the hills, so the height is
        // sampled there instead of taken from the track. The 0.2 m sinks the base into the slope.
        house->transform().SetPosition({at.x, Ground(at.x, at.z) - 0.2f, at.z});
        house->transform().SetRotation(Math::Euler(0, s.line->HeadingAt(d) + (side > 0 ? 90.0f : -90.0f), 0));
        if (auto* p = house->GetComponentInChildren<ParticleSystem>()) s.steam.push_back(p);
        ++s.buildings;
    }
    for (int i = 0; i < 8; ++i) {
        // The pairs stand at 240, 285, 330 and 375 m, short of the locomotive's 400 m mark.
        const float d = 240.0f + 45.0f * static_cast<float>(i / 2);
        const GuideFrame f = s.line->LevelFrameAt(d);
        GameObject* post = LampPost(f.point + f.lateral * ((i % 2 == 0) ? 4.5f : -4.5f) - Vec3(0, 0.5f, 0));
        // The arm runs along the post's local -z, so the opposite yaws point a pair's arms in
        // opposite directions. Turning about the vertical leaves the spot's pitch as it was.
        post->transform().SetRotation(Math::Euler(0, s.line->HeadingAt(d) + ((i % 2 == 0) ? 90.0f : -90.0f), 0));
        s.spots.push_back(post->GetComponentInChildren<Light>());
    }

    const content::VehicleDesign loco = content::VehicleDesign::Locomotive(), wagon = content::VehicleDesign::Wagon();
    content::TestConsist train = content::TestConsist::Build(*s.line, TRAIN_AT, loco, wagon, 9);
    auto locoMesh = VehicleMesh(loco, {0.70f, 0.22f, 0.18f, 1}, true);
    auto wagonMesh = VehicleMesh(wagon, {0.30f, 0.40f, 0.52f, 1}, false);
    // Vehicle 0 gets the locomotive's mesh; the others share a single wagon mesh.
    for (std::size_t i = 0; i < train.vehicles.size(); ++i) {
        GameObject* look = GameObject::Create("Look", train.vehicles[i].get());
        s.trainLooks.push_back(
            look->AddComponent<MeshRenderer>(i == 0 ? locoMesh : wagonMesh, content::Palette::VertexColoured()));
        ++s.vehicles;
    }

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = Camera::MAIN_CAMERA_TAG;
    s.camera = cam->AddComponent<Camera>();
    s.camera->fieldOfView = 55;
    return s;
}

void GameScene::GroundView() const {
    // The eye is at 440 m and the target at 340 m, both on the first 1400 m straight, so the view
    // runs back past the locomotive.
    const GuideFrame f = line->LevelFrameAt(TRAIN_AT + 40);
    camera->transform().SetPosition(f.point + f.lateral * 6.0f + Vec3(0, 4, 0));
    camera->transform().LookAt(line->PointAt(TRAIN_AT - 60) + Vec3(0, 1.5f, 0));
}

void GameScene::HighView() const {
    // The eye is 250 m outside the tiles' z = 0 edge, midway across their 2000 m width, and looks
    // down at about 28 degrees.
    camera->transform().SetPosition({1000, 600, -250});
    camera->transform().LookAt(Vec3(1000, 0, 900));
}

}  // namespace bench
