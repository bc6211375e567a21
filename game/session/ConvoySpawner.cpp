#include "game/session/ConvoySpawner.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "game/locomotive/TrainEngine.h"
#include "game/session/Stations.h"

namespace ringline {

using namespace engine;

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

void SetRenderersOf(GameObject& stopPoint, bool on) {
    if (auto* own = stopPoint.GetComponent<MeshRenderer>()) own->SetEnabled(on);
    for (Transform* child : stopPoint.transform().Children()) {
        if (auto* r = child->gameObject().GetComponent<MeshRenderer>())
            r->SetEnabled(on);
        else if (auto* light = child->gameObject().GetComponent<Light>())
            light->SetEnabled(on);
    }
}

void StoreText(std::string_view key, const std::string& value) {
    Prefs::SetString(key, value);
    Prefs::Save();
}
}  // namespace

void ConvoySpawner::Awake() { instance = this; }

void ConvoySpawner::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

std::string ConvoySpawner::SpawnPointsPath(ConvoyNames convoy, std::string_view direction) {
    return std::string(SPAWN_POINTS_PREFIX) + std::string(Convoys::Name(convoy)) + "_" + std::string(direction);
}

std::string ConvoySpawner::StopPointName(int station, std::string_view direction) {
    return "STOP_POINT_" + std::string(Stations::SceneName(station)) + "_" + std::string(direction);
}

void ConvoySpawner::SetMissionParams(const std::vector<int>& stations, const std::vector<bool>& enabled,
                                     ConvoyNames consist, bool going) {
    if (!instance) {
        Log::Error("ConvoySpawner: no spawner in the scene");
        return;
    }
    instance->Setup(stations, enabled, consist, going);
}

void ConvoySpawner::Setup(const std::vector<int>& stations, const std::vector<bool>& enabled, ConvoyNames consist,
                          bool going) {
    // The return after a derailment runs on a vehicle of the old consist, so it cannot go at once:
    // it leaves the scene now (its trigger contacts end) and is destroyed at the end of the frame.
    for (GameObject* old : {convoy.get(), spawnPointsParent.get()}) {
        if (!old) continue;
        old->SetActive(false);
        Object::Destroy(old);
    }
    convoy = nullptr;
    spawnPointsParent = nullptr;
    // Only one consist's meshes are held at a time on small phones.
    Resources::UnloadUnused();
    Resources::CollectGarbage();
    if (stations.empty() || !Stations::IsValid(stations[0])) {
        Log::Error("ConvoySpawner: a mission without a valid first station");
        return;
    }
    const std::string_view direction = going ? DIRECTION_GOING : DIRECTION_BACK;
    EnableStopPoints(stations, enabled, direction);
    const std::string consistName(Convoys::Name(consist));
    SetCurrentConvoy(Lower(consistName));
    SetCurrentStation(Lower(Stations::SceneName(stations[0])));

    const std::string spawnPath = SpawnPointsPath(consist, direction);
    if (const ObjectTemplate* points = Resources::LoadTemplate(spawnPath))
        spawnPointsParent = Object::Instantiate(*points, Vec3(0), Math::Identity());
    else
        Log::Error("ConvoySpawner: no spawn points '" + spawnPath + "'");
    const std::string convoyPath = std::string(CONVOY_PREFIX) + consistName;
    if (const ObjectTemplate* t = Resources::LoadTemplate(convoyPath))
        convoy = Object::Instantiate(*t, Vec3(0), Math::Identity());
    else
        Log::Error("ConvoySpawner: no consist '" + convoyPath + "'");
    PlaceVehicles(Stations::SceneName(stations[0]));
}

void ConvoySpawner::PlaceVehicles(std::string_view firstStation) {
    if (!convoy || !spawnPointsParent) return;
    const std::string station = Lower(firstStation);
    std::vector<Transform*> markers;
    for (Transform* m : spawnPointsParent->transform().Children())
        if (Lower(m->gameObject().name).find(station) != std::string::npos) markers.push_back(m);
    for (Transform* vehicle : convoy->transform().Children()) {
        const std::string vehicleName = Lower(vehicle->gameObject().name);
        for (Transform* m : markers)
            if (Lower(m->gameObject().name).find(vehicleName) != std::string::npos)
                vehicle->SetPositionAndRotation(m->position(), m->rotation());
    }
}

void ConvoySpawner::EnableStopPoints(const std::vector<int>& stations, const std::vector<bool>& enabled,
                                     std::string_view direction) {
    for (auto& p : listOfStopPoints)
        if (p) p->SetActive(false);
    for (std::size_t i = 1; i < stations.size(); ++i) {
        if (i >= enabled.size() || !enabled[i]) continue;
        const std::string wanted = Lower(StopPointName(stations[i], direction));
        for (auto& p : listOfStopPoints) {
            if (!p || Lower(p->name) != wanted) continue;
            p->SetActive(true);
            ShowStopPoint(*p);
        }
    }
}

void ConvoySpawner::ShowStopPoint(GameObject& stopPoint) { SetRenderersOf(stopPoint, true); }

void ConvoySpawner::ShowMissionCompleted() {
    if (instance && instance->panelMissionCompled) instance->panelMissionCompled->SetActive(true);
}

void ConvoySpawner::ShowMissionFailed() {
    if (instance && instance->panelMissionFailed) instance->panelMissionFailed->SetActive(true);
}

void ConvoySpawner::HideMessagePanels() {
    if (!instance) return;
    if (instance->panelMissionCompled) instance->panelMissionCompled->SetActive(false);
    if (instance->panelMissionFailed) instance->panelMissionFailed->SetActive(false);
}

void ConvoySpawner::SetCurrentConvoy(const std::string& value) { StoreText(KEY_CURRENT_CONVOY, value); }
void ConvoySpawner::SetCurrentStation(const std::string& value) { StoreText(KEY_CURRENT_STATION, value); }
void ConvoySpawner::SetCurrentDirection(const std::string& value) { StoreText(KEY_CURRENT_DIRECTION, value); }

void ConvoySpawner::activeGameHud() {
    if (TrainEngine::gameHUD) TrainEngine::gameHUD->SetActive(true);
}

void ConvoySpawner::Update() {
    if (!currentMaterial) return;
    Vec4 c = currentMaterial->color;
    const float step = fadeSpeed > 0 ? Time::deltaTime / fadeSpeed : 1.0f;
    if (faiding) {
        c.w -= step;
        if (c.w < 0.15f) faiding = false;
    } else {
        c.w += step;
        if (c.w > 0.85f) faiding = true;
    }
    currentMaterial->color = c;
}

}  // namespace ringline
