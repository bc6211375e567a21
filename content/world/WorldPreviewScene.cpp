#include "content/world/WorldPreviewScene.h"

#include <filesystem>
#include <optional>

#include "content/world/RailwayWorld.h"
#include "content/world/RingLine.h"
#include "content/world/WorldLighting.h"
#include "content/world/WorldTour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"

namespace content {

namespace {
std::optional<std::string>& PendingTour() {
    static std::optional<std::string> folder;
    return folder;
}

void Build() {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->tag = engine::Camera::MAIN_CAMERA_TAG;
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->nearClipPlane = 0.3f;
    camera->fieldOfView = 55;
    RailwayWorld::Handles world = RailwayWorld::Build();
    const engine::GuideFrame f = world.line->LevelFrameAt(RingLine::StationDistance(0) - 60);
    cam->transform().SetPosition(f.point + f.lateral * 9.0f + engine::Vec3(0, 6, 0));
    cam->transform().LookAt(world.line->PointAt(RingLine::StationDistance(0) + 20));
    WorldLighting::SetViewDistance(camera, world.budget, false);
    if (PendingTour()) {
        std::error_code ec;
        std::filesystem::create_directories(*PendingTour(), ec);
        if (ec) engine::Log::Error("WorldTour: cannot make the folder " + *PendingTour() + ": " + ec.message());
        auto* tour = cam->AddComponent<WorldTour>();
        tour->folder = *PendingTour();
        tour->shots = WorldTour::Places(*world.line);
        tour->world = world;
        PendingTour().reset();
    }
}
}  // namespace

void WorldPreviewScene::Register(int buildIndex) {
    engine::SceneManager::RegisterScene(SCENE_NAME, buildIndex, [] { Build(); });
}

std::string WorldPreviewScene::RequestTourScene(const std::string& folder) {
    PendingTour() = folder;
    return SCENE_NAME;
}

}  // namespace content
