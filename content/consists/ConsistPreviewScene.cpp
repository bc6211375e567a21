/*
 * Turns environment settings into Options and builds a scene from them. Build works in a fixed
 * order: templates, track and its looks, lighting, camera and input, then the director, and the
 * train last. The director gets its settings here but acts later, once the locomotive has started,
 * so Build only has to leave the camera scripts, cab interiors and options ready for it. Decorate
 * adds renderers only; TestLoop supplies the track itself.
 */
#include "content/consists/ConsistPreviewScene.h"

#include <cstdlib>
#include <vector>

#include "content/consists/CabInteriors.h"
#include "content/consists/ConsistDesign.h"
#include "content/consists/ConsistPlacement.h"
#include "content/consists/ConsistPreviewDirector.h"
#include "content/consists/ConsistTemplates.h"
#include "content/consists/LowPolyMesh.h"
#include "content/track/TestLoop.h"
#include "content/world/WorldLighting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/resources/Resources.h"
#include "engine/scenes/SceneManager.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/cameras/ViewPortCamera.h"
#include "game/locomotive/KeyboardController.h"

namespace content {

using namespace engine;

namespace {

// An empty variable counts as unset.
std::string Env(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

// Samples the track every step metres, shifted sideways by side and up by lift. With forward along
// +Z, up cross forward gives +X, so swapping the operands would mirror both the offset and the
// frames. The direction comes from a point 0.5 m further on.
std::vector<MeshFactory::PathFrame> Path(const TrackSpline& track, float step, float lift, float side) {
    std::vector<MeshFactory::PathFrame> path;
    for (float s = 0; s < track.Length(); s += step) {
        const Vec3 p = track.PointAt(s);
        const Vec3 ahead = track.PointAt(s + 0.5f);
        const Vec3 forward = glm::normalize(ahead - p);
        const Vec3 right = glm::normalize(glm::cross(Math::Up(), forward));
        path.push_back({p + right * side + Vec3(0, lift, 0), right, Math::Up()});
    }
    return path;
}

void Decorate(const TrackSpline& track) {
    GameObject* root = GameObject::Create("TrackLook");
    auto ground = Material::Create({0.42f, 0.58f, 0.30f, 1}, "PreviewGround");
    GameObject* plane = GameObject::Create("GroundLook", root);
    plane->transform().SetLocalScale({300, 1, 300});
    plane->transform().SetPosition({350, -0.02f, 250});
    plane->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Plane), ground);

    const std::vector<Vec2> ballast{{-2.4f, -0.52f}, {2.4f, -0.52f}, {1.6f, -0.12f}, {-1.6f, -0.12f}};
    GameObject* b = GameObject::Create("Ballast", root);
    b->AddComponent<MeshRenderer>(MeshFactory::Extrude(ballast, false, Path(track, 4.0f, 0, 0), true),
                                  Material::Create({0.50f, 0.46f, 0.42f, 1}, "PreviewBallast"));
    // The top is at height 0, so the track line runs at railhead level; the ballast's top at -0.12
    // buries the lowest 4 cm of the 16 cm rail.
    const std::vector<Vec2> rail{{-0.05f, -0.16f}, {0.05f, -0.16f}, {0.05f, 0.0f}, {-0.05f, 0.0f}};
    auto steel = Material::Create({0.66f, 0.66f, 0.70f, 1}, "PreviewRail");
    steel->specular = 0.6f;
    for (float side : {-0.7175f, 0.7175f}) {
        GameObject* r = GameObject::Create("Rail", root);
        r->AddComponent<MeshRenderer>(MeshFactory::Extrude(rail, true, Path(track, 4.0f, 0, side), true), steel);
    }
    // Sleepers only along the first straight, where the preview train stands.
    auto sleeper = LowPolyMesh::Block({2.6f, 0.14f, 0.26f}, 0.03f, {0.36f, 0.26f, 0.18f, 1});
    // The parts hold bare pointers to the one sleeper mesh, so it must stay alive until the merge
    // below. Merging leaves a single renderer for the whole row.
    std::vector<MeshFactory::Part> parts;
    for (float s = 0; s < TestLoop::STRAIGHT; s += 0.8f) {
        const Vec3 p = track.PointAt(s);
        const Vec3 f = glm::normalize(track.PointAt(s + 0.5f) - p);
        parts.push_back({sleeper.get(), glm::translate(Mat4(1.0f), p + Vec3(0, -0.2f, 0)) *
                                            glm::mat4_cast(Math::LookRotation(f, Math::Up()))});
    }
    GameObject* sl = GameObject::Create("Sleepers", root);
    sl->AddComponent<MeshRenderer>(MeshFactory::Merge(parts), Material::Create({1, 1, 1, 1}, "PreviewSleeper"));
}

}  // namespace

// A switch is on only for exactly "1"; "true" leaves it off. A throttle that is not a number reads
// as 0, which keeps the train standing.
ConsistPreviewScene::Options ConsistPreviewScene::Options::FromEnvironment() {
    Options o;
    o.consist = Env("RINGLINE_PREVIEW_CONSIST", "CONVOY_LS08");
    o.view = Env("RINGLINE_PREVIEW_VIEW", "outside");
    o.hud = Env("RINGLINE_PREVIEW_HUD", "0") == "1";
    o.throttle = static_cast<float>(std::atof(Env("RINGLINE_PREVIEW_THROTTLE", "0").c_str()));
    o.lights = Env("RINGLINE_PREVIEW_LIGHTS", "0") == "1";
    o.night = Env("RINGLINE_PREVIEW_NIGHT", "0") == "1";
    return o;
}

void ConsistPreviewScene::Build(const Options& o) {
    ConsistTemplates::Register();
    auto spline = TestLoop::MakeSpline();
    TestLoop::Build(spline);
    Decorate(*spline);

    RenderSettings::fog = true;
    RenderSettings::fogColor = {0.70f, 0.78f, 0.86f, 1};
    RenderSettings::fogStartDistance = 400;
    RenderSettings::fogEndDistance = 1800;
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Math::Euler(42, 125, 0));
    auto* light = sun->AddComponent<Light>(Light::Type::Directional);
    light->intensity = 1.1f;
    light->shadows = true;
    // Comes after the daytime fog and light, which would otherwise overwrite night values, and
    // before the camera background reads skyColor.
    if (o.night) WorldLighting::Apply(*light, {}, true);

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = Camera::MAIN_CAMERA_TAG;
    auto* cam = camObject->AddComponent<Camera>();
    cam->clearFlags = Camera::ClearFlags::SolidColor;
    cam->backgroundColor = o.night ? RenderSettings::skyColor : Vec4{0.62f, 0.75f, 0.90f, 1};
    // By day the fog ends at 1800 m, so it is complete before the far plane cuts the scenery off
    // at 2000 m.
    cam->farClipPlane = 2000;
    camObject->AddComponent<ringline::SmoothFollow3D>();
    // Starts disabled so that it does not compete with SmoothFollow3D for the camera before the
    // director picks a view.
    camObject->AddComponent<ringline::ViewPortCamera>()->SetEnabled(false);
    GameObject::Create("Input")->AddComponent<ringline::KeyboardController>();

    auto* director = GameObject::Create("PreviewDirector")->AddComponent<ConsistPreviewDirector>();
    director->view = o.view;
    director->hud = o.hud;
    director->throttle = o.throttle;
    director->lights = o.lights;
    for (GameObject* cab : CabInteriors::Build(camObject)) director->cabs.emplace_back(cab);

    // An unknown name ends the build here, with the track, camera and director in place but no
    // train for the director to act on.
    const ObjectTemplate* t = Resources::LoadTemplate(ConsistTemplates::PathOf(o.consist));
    if (!t) {
        Log::Error("ConsistPreview: no consist named '" + o.consist + "'");
        return;
    }
    // Created at the origin first, because the placement reads the vehicles' local positions as
    // the template laid them out and then moves them onto the track.
    GameObject* convoy = Object::Instantiate(*t, Vec3(0), Math::Identity());
    ConsistPlacement::PlaceOnTrack(*convoy, *spline, START_DISTANCE);
}

void ConsistPreviewScene::Register(int buildIndex) {
    SceneManager::RegisterScene(SCENE_NAME, buildIndex, [] { Build(Options::FromEnvironment()); });
}

}  // namespace content
