#include "tools/spawn_capture/SpawnCapture.h"

#include <fstream>

#include "content/consists/ConsistTemplates.h"
#include "content/world/RingLine.h"
#include "content/world/StopPointBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RailGuide.h"
#include "engine/resources/Resources.h"
#include "game/session/ConvoySpawner.h"
#include "game/session/SaveSpawnPoints.h"
#include "game/session/Stations.h"

namespace tools {

using namespace engine;
using ringline::ConvoyNames;

std::vector<float> SpawnCapture::OffsetsBehindLead(const GameObject& convoy) {
    std::vector<float> out;
    const Transform& root = convoy.transform();
    if (root.childCount() == 0) return out;
    // The template lays the vehicles out along -Z.
    const float leadZ = root.GetChild(0)->localPosition().z;
    for (Transform* v : root.Children()) out.push_back(leadZ - v->localPosition().z);
    return out;
}

void SpawnCapture::PlaceFacing(GameObject& convoy, const std::vector<float>& behind, const content::TrackSpline& line,
                               float distance, bool going) {
    const float sign = going ? -1.0f : 1.0f;
    const auto& vehicles = convoy.transform().Children();
    for (std::size_t i = 0; i < vehicles.size() && i < behind.size(); ++i) {
        Transform* v = vehicles[i];
        const float s = distance - sign * behind[i];
        float half = 5.0f;
        if (auto* guide = v->gameObject().GetComponent<RailGuide>(); guide && !guide->bogiePoints.empty())
            half = guide->bogiePoints.front().z;
        const Vec3 front = line.PointAt(s + sign * half);
        const Vec3 rear = line.PointAt(s - sign * half);
        v->SetPositionAndRotation(0.5f * (front + rear), Math::LookRotation(front - rear, Math::Up()));
    }
}

ringline::SpawnPointSet SpawnCapture::Capture(ConvoyNames convoy, bool going, const content::TrackSpline& line) {
    GameObject* stations = GameObject::Create("Stations");
    for (int k = 0; k < ringline::Stations::COUNT; ++k) {
        GameObject* s = GameObject::Create(std::string(ringline::Stations::SceneName(k)), stations);
        s->transform().SetPosition(line.PointAt(content::RingLine::StationDistance(k)));
    }
    const std::string direction(going ? ringline::ConvoySpawner::DIRECTION_GOING : ringline::ConvoySpawner::DIRECTION_BACK);
    GameObject* parent = GameObject::Create("SPAWN_POINTS_" + std::string(ringline::Convoys::Name(convoy)) + "_" + direction);
    const ObjectTemplate* t =
        Resources::LoadTemplate(content::ConsistTemplates::PathOf(std::string(ringline::Convoys::Name(convoy))));
    GameObject* consist = t ? Object::Instantiate(*t, Vec3(0), Math::Identity()) : nullptr;
    ringline::SpawnPointSet set;
    if (consist) {
        GameObject* capture = GameObject::Create("Capture");
        auto* recorder = capture->AddComponent<ringline::SaveSpawnPoints>();
        recorder->spawnPointsParent = &parent->transform();
        recorder->convoy = &consist->transform();
        recorder->stationParent = &stations->transform();
        const std::vector<float> behind = OffsetsBehindLead(*consist);
        for (int k = 0; k < ringline::Stations::COUNT; ++k) {
            PlaceFacing(*consist, behind, line, content::StopPointBuilder::ZoneCentre(k, going), going);
            recorder->SaveSpawnPoint();
        }
        set = ringline::SpawnPointSet::FromChildren(*parent);
        Object::DestroyImmediate(capture);
        Object::DestroyImmediate(consist);
    }
    Object::DestroyImmediate(parent);
    Object::DestroyImmediate(stations);
    return set;
}

bool SpawnCapture::WriteAll(const std::filesystem::path& folder, std::string& error) {
    content::ConsistTemplates::Register();
    const auto line = content::RingLine::MakeSpline();
    std::filesystem::create_directories(folder / "SpawnPoints");
    for (int i = 0; i < ringline::Convoys::COUNT; ++i) {
        for (bool going : {true, false}) {
            const auto convoy = static_cast<ConvoyNames>(i);
            const ringline::SpawnPointSet set = Capture(convoy, going, *line);
            if (set.markers.empty()) {
                error = "no consist template for " + std::string(ringline::Convoys::Name(convoy));
                return false;
            }
            const std::string path = ringline::ConvoySpawner::SpawnPointsPath(
                convoy, going ? ringline::ConvoySpawner::DIRECTION_GOING : ringline::ConvoySpawner::DIRECTION_BACK);
            const std::filesystem::path file = folder / (path + ".json");
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << set.ToJson();
            if (!out) {
                error = "cannot write " + file.string();
                return false;
            }
        }
    }
    return true;
}

}  // namespace tools
