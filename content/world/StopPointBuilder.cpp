/*
 * Creates a stop marker for each station and driving direction and appends it to the caller's
 * list. The strip and gate meshes are made once and shared by all the points. ZoneCentre turns a
 * station and direction into a distance along the line, which the spline turns into a position and
 * heading. Each object is then turned so that its local +Z is the driving direction, which the
 * gate mesh relies on.
 */
#include "content/world/StopPointBuilder.h"

#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "content/world/RingLine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/session/Stations.h"

namespace content {

using engine::GameObject;
using engine::Mat4;
using engine::Vec3;

std::string StopPointBuilder::Name(int station, bool going) {
    return "STOP_POINT_" + std::string(ringline::Stations::SceneName(station)) + "_" +
           (going ? DIRECTION_GOING : DIRECTION_BACK);
}

float StopPointBuilder::ZoneCentre(int station, bool going) {
    // Measured from the platform's middle. With a 200 m platform this is 100 - 6 - 20 = 74, so the
    // zone covers 54 to 94 and ends 6 m before the platform does.
    const float offset = 0.5f * RingLine::PLATFORM_LENGTH - ZONE_SETBACK - 0.5f * ZONE_LENGTH;
    return RingLine::StationDistance(station) + (going ? -offset : offset);
}

GameObject* StopPointBuilder::Build(GameObject& parent, const TrackSpline& line, std::vector<GameObject*>& stopPoints) {
    GameObject* root = GameObject::Create("StopPoints", &parent);
    const auto strip = [] {
        LowPoly m;
        m.Box(Mat4(1), {2.6f, 0.04f, ZONE_LENGTH}, {1, 1, 1, 1});
        return m.Take("StopZone");
    }();
    // A gate over the track at the zone's front end (local +Z is the driving direction).
    const auto gate = [] {
        LowPoly m;
        const float half = 0.5f * ZONE_LENGTH;
        for (float x : {-2.6f, 2.6f})
            m.Box(glm::translate(Mat4(1), Vec3(x, 2.6f, half)), {0.3f, 5.2f, 0.3f}, {1, 1, 1, 1});
        // Spans 5.1 to 5.6 in height, so it overlaps the tops of the 5.2 high posts, and ends
        // flush with their outer faces at 2.75.
        m.Box(glm::translate(Mat4(1), Vec3(0, 5.35f, half)), {5.5f, 0.5f, 0.3f}, {1, 1, 1, 1});
        // An arrow on the beam, pointing the way to stop.
        m.Triangle({-0.8f, 6.0f, half}, {0.8f, 6.0f, half}, {0, 6.9f, half}, {0, 0, -1}, {1, 1, 1, 1});
        return m.Take("StopGate");
    }();
    for (int k = 0; k < ringline::Stations::COUNT; ++k)
        for (bool going : {false, true}) {
            const float at = ZoneCentre(k, going);
            const engine::GuideFrame f = line.LevelFrameAt(at);
            GameObject* point = GameObject::Create(Name(k, going), root);
            point->transform().SetPosition(f.point + Vec3(0, 0.08f, 0));
            // Yaw only, so the gate and volume stay upright on a gradient. GOING runs towards
            // falling distances, hence the half turn.
            point->transform().SetRotation(engine::Math::Euler(0, line.HeadingAt(at) + (going ? 180.0f : 0.0f), 0));
            auto* own = point->AddComponent<engine::MeshRenderer>(strip, Palette::Marker());
            own->castShadows = false;
            own->receiveShadows = false;
            // The volume the locomotive must stand in: the zone's length, above the rails.
            auto* volume = point->AddComponent<engine::BoxCollider>();
            volume->SetSize({3.0f, 5.0f, ZONE_LENGTH});
            volume->SetCenter({0, 2.5f, 0});
            volume->SetTrigger(true);
            GameObject* marker = GameObject::Create("Gate", point);
            auto* r = marker->AddComponent<engine::MeshRenderer>(gate, Palette::Marker());
            r->castShadows = false;
            r->receiveShadows = false;
            // Hidden until a mission switches its stop points on.
            point->SetActive(false);
            // The list is not cleared first. If it came in empty, a point's index is 2 * k, plus 1
            // for GOING.
            stopPoints.push_back(point);
        }
    return root;
}

}  // namespace content
