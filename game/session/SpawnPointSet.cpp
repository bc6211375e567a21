#include "game/session/SpawnPointSet.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/session/ConvoySpawner.h"

namespace ringline {

using namespace engine;
using nlohmann::json;

std::string SpawnPointSet::ToJson() const {
    // One marker a line, so a recapture reads well in a diff.
    std::string out = "{\"markers\": [";
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const Marker& m = markers[i];
        const json line = {{"name", m.name},
                           {"position", {m.position.x, m.position.y, m.position.z}},
                           {"rotation", {m.rotation.w, m.rotation.x, m.rotation.y, m.rotation.z}}};
        out += (i ? ",\n  " : "\n  ") + line.dump();
    }
    return out + "\n]}\n";
}

std::optional<SpawnPointSet> SpawnPointSet::FromJson(std::string_view text, std::string& error) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("markers") || !doc["markers"].is_array()) {
        error = "not a spawn-point set (an object with a \"markers\" array)";
        return std::nullopt;
    }
    SpawnPointSet set;
    for (const json& m : doc["markers"]) {
        const auto number = [](const json& a, std::size_t i) { return a.size() > i && a[i].is_number(); };
        if (!m.is_object() || !m.contains("name") || !m["name"].is_string() || !m.contains("position") ||
            !m.contains("rotation") || !m["position"].is_array() || !m["rotation"].is_array()) {
            error = "marker " + std::to_string(set.markers.size()) + " lacks a name, position or rotation";
            return std::nullopt;
        }
        const json& p = m["position"];
        const json& r = m["rotation"];
        if (p.size() != 3 || r.size() != 4 || !number(p, 0) || !number(p, 1) || !number(p, 2) || !number(r, 0) ||
            !number(r, 1) || !number(r, 2) || !number(r, 3)) {
            error = "marker '" + m["name"].get<std::string>() + "' has a bad position or rotation";
            return std::nullopt;
        }
        Marker out;
        out.name = m["name"].get<std::string>();
        out.position = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
        Quat q(r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>());
        if (glm::length(q) < 1e-6f) {
            error = "marker '" + out.name + "' has a zero rotation";
            return std::nullopt;
        }
        out.rotation = glm::normalize(q);
        set.markers.push_back(std::move(out));
    }
    return set;
}

SpawnPointSet SpawnPointSet::FromChildren(const GameObject& parent) {
    SpawnPointSet set;
    for (Transform* c : parent.transform().Children())
        set.markers.push_back({c->gameObject().name, c->position(), c->rotation()});
    return set;
}

GameObject* SpawnPointSet::Build(const std::string& rootName) const {
    GameObject* root = GameObject::Create(rootName);
    for (const Marker& m : markers) {
        GameObject* marker = GameObject::Create(m.name, root);
        marker->transform().SetPositionAndRotation(m.position, m.rotation);
    }
    return root;
}

int SpawnPointSet::RegisterAll() {
    int count = 0;
    for (int i = 0; i < Convoys::COUNT; ++i) {
        for (std::string_view direction : {ConvoySpawner::DIRECTION_GOING, ConvoySpawner::DIRECTION_BACK}) {
            const std::string path = ConvoySpawner::SpawnPointsPath(static_cast<ConvoyNames>(i), direction);
            const std::optional<std::string> text = Resources::LoadText(path);
            if (!text) continue;
            std::string error;
            std::optional<SpawnPointSet> set = FromJson(*text, error);
            if (!set) {
                Log::Error("Spawn points '" + path + "' refused: " + error);
                continue;
            }
            const std::string rootName = path.substr(path.find('/') + 1);
            Resources::RegisterTemplate(path, [set = *set, rootName] { return set.Build(rootName); });
            ++count;
        }
    }
    return count;
}

}  // namespace ringline
