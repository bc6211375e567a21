#include "content/demo/DemoScene.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lcg.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scenes/SceneManager.h"

namespace content {

using engine::GameObject;
using engine::Lcg;
using engine::Material;
using engine::MeshFactory;
using engine::MeshRenderer;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float GROUND_SIZE = 400.0f;
constexpr float GROUND_HEIGHT = 18.0f;

// Flat inside and just outside the ring, hills further out.
float GroundHeight01(float x, float z) {
    const float r = std::sqrt(x * x + z * z);
    const float hills = 0.5f + 0.5f * std::sin(x * 0.021f) * std::cos(z * 0.027f);
    const float fromTrack = std::max(0.0f, r - DemoScene::RING_RADIUS - 12.0f);
    return hills * std::min(1.0f, fromTrack / 60.0f);
}

GameObject* Place(const char* name, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<Material> mat,
                  Vec3 pos, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform().SetPosition(pos);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return go;
}

void BuildGround(const DemoScene::Options& o) {
    const int n = std::max(o.groundResolution, 2);
    std::vector<float> heights(static_cast<std::size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            const float wx = (static_cast<float>(x) / (n - 1) - 0.5f) * GROUND_SIZE;
            const float wz = (static_cast<float>(z) / (n - 1) - 0.5f) * GROUND_SIZE;
            heights[static_cast<std::size_t>(z) * n + x] = GroundHeight01(wx, wz);
        }
    auto mesh = MeshFactory::HeightField(
        heights, n, n, {GROUND_SIZE, GROUND_HEIGHT, GROUND_SIZE}, [](Vec3 p, Vec3 normal) {
            const Vec4 grass{0.36f, 0.55f, 0.25f, 1};
            const Vec4 rock{0.55f, 0.50f, 0.44f, 1};
            const float t = engine::Math::Clamp01(p.y / GROUND_HEIGHT * 1.4f + (1.0f - normal.y) * 3.0f);
            return grass + (rock - grass) * t;
        });
    GameObject* ground = Place("Ground", mesh, Material::Create({1, 1, 1, 1}, "Ground"),
                               {-GROUND_SIZE / 2, 0, -GROUND_SIZE / 2});
    // Its gentle hills throw no shadow worth redrawing 19,000 triangles for.
    ground->GetComponent<MeshRenderer>()->castShadows = false;
}

void BuildTrack(const DemoScene::Options& o) {
    GameObject* track = GameObject::Create("Track");
    const int steps = 256;
    std::vector<MeshFactory::PathFrame> ring;
    for (int i = 0; i < steps; ++i) {
        const float a = static_cast<float>(i) / steps * 2.0f * engine::Math::PI;
        const Vec3 p{std::sin(a) * DemoScene::RING_RADIUS, 0, std::cos(a) * DemoScene::RING_RADIUS};
        // Outward is right, so the path runs clockwise seen from above.
        ring.push_back({p, glm::normalize(Vec3(p.x, 0, p.z)), {0, 1, 0}});
    }
    const std::vector<Vec2> ballast{{-2.2f, 0.0f}, {2.2f, 0.0f}, {1.5f, 0.45f}, {-1.5f, 0.45f}};
    Place("Ballast", MeshFactory::Extrude(ballast, false, ring, true),
          Material::Create({0.47f, 0.44f, 0.40f, 1}, "Ballast"), {0, 0, 0}, track);
    const std::vector<Vec2> rail{{-0.04f, 0}, {0.04f, 0}, {0.04f, 0.15f}, {-0.04f, 0.15f}};
    auto steel = Material::Create({0.62f, 0.62f, 0.66f, 1}, "Rail");
    for (float side : {-0.72f, 0.72f}) {
        std::vector<MeshFactory::PathFrame> offset = ring;
        for (auto& f : offset) f.position += f.right * side + Vec3(0, 0.61f, 0);
        Place("Rail", MeshFactory::Extrude(rail, true, offset, true), steel, {0, 0, 0}, track);
    }

    auto wood = Material::Create({0.40f, 0.27f, 0.16f, 1}, "Sleeper");
    const auto sleeper = MeshFactory::Box({2.6f, 0.16f, 0.25f});
    const int count = static_cast<int>(2.0f * engine::Math::PI * DemoScene::RING_RADIUS / 0.65f);
    std::vector<MeshFactory::Part> parts;
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) / count * 360.0f;
        const Vec3 p{std::sin(a * engine::Math::Deg2Rad) * DemoScene::RING_RADIUS, 0.53f,
                     std::cos(a * engine::Math::Deg2Rad) * DemoScene::RING_RADIUS};
        // The sleeper's length runs across the track (along the outward direction).
        const engine::Mat4 m =
            glm::translate(engine::Mat4(1.0f), p) * glm::mat4_cast(engine::Math::Euler(0, a + 90.0f, 0));
        if (o.mergeSleepers) {
            parts.push_back({sleeper.get(), m});
        } else {
            GameObject* s = Place("Sleeper", sleeper, wood, p, track);
            s->transform().SetRotation(engine::Math::Euler(0, a + 90.0f, 0));
        }
    }
    if (o.mergeSleepers) Place("Sleepers", MeshFactory::Merge(parts), wood, {0, 0, 0}, track);
}

void BuildObjects(const DemoScene::Options& o) {
    GameObject* root = GameObject::Create("Objects");
    const Vec4 colours[] = {{0.85f, 0.18f, 0.15f, 1},
                            {0.95f, 0.72f, 0.15f, 1},
                            {0.20f, 0.45f, 0.85f, 1},
                            {0.25f, 0.70f, 0.35f, 1},
                            {0.80f, 0.80f, 0.78f, 1}};
    std::vector<std::shared_ptr<Material>> mats;
    for (const Vec4& c : colours) mats.push_back(Material::Create(c));
    auto cube = MeshFactory::Shared(MeshFactory::Primitive::Cube);
    auto sphere = MeshFactory::Sphere(0.5f, o.sphereSegments, o.sphereRings);
    auto cylinder = MeshFactory::Shared(MeshFactory::Primitive::Cylinder);

    Lcg rng{12345u};
    for (int i = 0; i < o.objects; ++i) {
        const float a = rng.Range(0.0f, 2.0f * engine::Math::PI);
        const float r = std::sqrt(rng.Next()) * (DemoScene::RING_RADIUS - 8.0f);
        const float size = rng.Range(1.5f, 5.0f);
        const int kind = i % 20 < 7 ? 1 : (i % 20 < 9 ? 2 : 0);
        const auto& mat = mats[static_cast<std::size_t>(i) % mats.size()];
        GameObject* go = nullptr;
        const float height = kind == 2 ? size * 2.0f : size;
        const Vec3 pos{std::sin(a) * r, height / 2, std::cos(a) * r};
        if (kind == 0) go = Place("Box", cube, mat, pos, root);
        if (kind == 1) go = Place("Sphere", sphere, mat, pos, root);
        if (kind == 2) go = Place("Cylinder", cylinder, mat, pos, root);
        go->transform().SetLocalScale(Vec3(size));
        go->transform().SetRotation(engine::Math::Euler(0, rng.Range(0, 360), 0));
    }

    // In front of the camera: a box to read the scene by, and the see-through marker beside it.
    Place("RedBox", cube, mats[0], {-8, 1.5f, -66}, root)->transform().SetLocalScale(Vec3(3));
    // A stop-point-like marker standing over the track.
    GameObject* marker =
        Place("Marker", cube, DemoScene::MarkerMaterial(), {0, 2.6f, -DemoScene::RING_RADIUS}, root);
    marker->transform().SetLocalScale({4.4f, 4, 0.6f});
}

}  // namespace

std::shared_ptr<Material> DemoScene::MarkerMaterial() {
    static std::shared_ptr<Material> marker = [] {
        auto m = Material::Create({0.1f, 0.9f, 1.0f, 0.45f}, "Marker");
        m->shading = Material::Shading::Unlit;
        return m;
    }();
    return marker;
}

void DemoScene::Build(const Options& o) {
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = {0.70f, 0.76f, 0.82f, 1};
    engine::RenderSettings::fogStartDistance = 40.0f;
    engine::RenderSettings::fogEndDistance = 260.0f;
    engine::RenderSettings::ambientLight = {0.30f, 0.32f, 0.36f, 1};
    engine::RenderSettings::skyColor = {0.30f, 0.50f, 0.80f, 1};

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(engine::Math::Euler(50, -30, 0));
    auto* sunLight = sun->AddComponent<engine::Light>(engine::Light::Type::Directional);
    sunLight->color = {1.0f, 0.96f, 0.88f, 1};
    sunLight->intensity = 0.95f;
    sunLight->shadows = true;

    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform().SetPosition({-12, 4, -88});
    auto* lampLight = lamp->AddComponent<engine::Light>(engine::Light::Type::Point);
    lampLight->color = {1.0f, 0.7f, 0.3f, 1};
    lampLight->intensity = 1.5f;
    lampLight->range = 14.0f;

    // A lamp on a post beside the line, its cone on the ballast.
    GameObject* post = Place("LampPost", MeshFactory::Shared(MeshFactory::Primitive::Cylinder),
                             Material::Create({0.25f, 0.25f, 0.28f, 1}, "LampPost"), {2, 2.6f, -88});
    post->transform().SetLocalScale({0.15f, 2.6f, 0.15f});
    GameObject* head = GameObject::Create("SpotLamp");
    head->transform().SetPosition({2, 5.2f, -88});
    head->transform().LookAt(Vec3{1, 0, -84});
    auto* spot = head->AddComponent<engine::Light>(engine::Light::Type::Spot);
    spot->color = {1.0f, 0.85f, 0.6f, 1};
    spot->intensity = 2.0f;
    spot->range = 16.0f;
    spot->spotAngle = 70.0f;
    spot->innerSpotAngle = 40.0f;
    auto glass = Material::Create({1, 0.9f, 0.7f, 1}, "LampGlass");
    glass->emission = {0.9f, 0.75f, 0.45f};
    Place("LampGlass", MeshFactory::Shared(MeshFactory::Primitive::Sphere), glass, {2, 5.2f, -88})
        ->transform()
        .SetLocalScale(Vec3(0.5f));

    BuildGround(o);
    BuildTrack(o);
    BuildObjects(o);

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = engine::Camera::MAIN_CAMERA_TAG;
    cam->transform().SetPosition({16, 4.5f, -98});
    cam->transform().LookAt(Vec3{-4, 2, -62});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.3f;
    camera->farClipPlane = 400.0f;
}

void DemoScene::Register(int buildIndex) {
    engine::SceneManager::RegisterScene(SCENE_NAME, buildIndex, [] { Build(); });
}

}  // namespace content
