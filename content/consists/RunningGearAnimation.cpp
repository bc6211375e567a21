#include "content/consists/RunningGearAnimation.h"

#include <cmath>
#include <vector>

#include "content/consists/ConsistArt.h"
#include "content/consists/LowPolyMesh.h"
#include "content/track/TrackLayers.h"
#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

// Where the cylinders sit (ConsistArt's steam engine): their axis height and rear end from the front.
constexpr float CYLINDER_HEIGHT = 0.85f;
constexpr float CYLINDER_REAR_FROM_FRONT = 2.3f;
// The wheel sets stand turned about Y like the wheel contacts.
constexpr float WHEEL_YAW = 180.0f;

std::string Side(float side) {
    return side < 0 ? "L" : "R";
}

GameObject* Rod(const std::string& name, GameObject* parent, float length, Vec4 color) {
    GameObject* go = GameObject::Create(name, parent);
    go->layer = TrackLayers::RUNNING_GEAR;
    std::vector<MeshFactory::Part> parts;
    auto bar = LowPolyMesh::Block({0.09f, 0.16f, length}, 0.02f, color);
    auto boss = LowPolyMesh::Prism(6, 0.11f, 0.12f, color * 0.8f + Vec4(0, 0, 0, 0.2f));
    parts.push_back({bar.get(), Mat4(1.0f)});
    for (float end : {-0.5f, 0.5f})
        parts.push_back({boss.get(), glm::translate(Mat4(1.0f), Vec3(0, 0, end * length)) *
                                         glm::mat4_cast(Math::Euler(0, 90, 0))});
    go->AddComponent<MeshRenderer>(MeshFactory::Merge(parts), ConsistArt::RunningGearMaterial());
    return go;
}

}  // namespace

Vec3 RunningGearAnimation::CrankPin(Vec3 wheelSet, float angle, float side, float phase, float crank) {
    // The pin turns with the wheel set; its own frame is the wheel set's at angle + phase.
    return wheelSet + Math::Euler(angle + phase, WHEEL_YAW, 0) * Vec3(-side, 0, crank);
}

float RunningGearAnimation::TurnsPerSecondAtTopSpeed(const VehicleSpec& v, float maxSpeedKmh) {
    return maxSpeedKmh / 3.6f / (2.0f * Math::PI * v.wheelRadius);
}

Animation* RunningGearAnimation::Build(GameObject& loco, const VehicleSpec& v, Vec4 rodColor,
                                       const std::string& stateName) {
    auto clip = AnimationClip::Create(stateName, WrapMode::Loop);
    clip->SetLength(1.0f);
    const float crank = CRANK_SHARE * v.wheelRadius;
    const float front = 0.5f * v.length;
    for (int bogie = 0; bogie < 2; ++bogie) {
        const std::string b = bogie == 0 ? "F" : "R";
        const float bz = (bogie == 0 ? 0.5f : -0.5f) * v.bogieSpacing;
        Transform* frame = loco.transform().Find("Bogie_" + b);
        if (!frame) continue;
        std::vector<Vec3> sets;
        for (int axle = 0; axle < v.axlesPerBogie; ++axle) {
            const std::string path = "Bogie_" + b + "/WheelSet_" + b + std::to_string(axle);
            const Transform* set = loco.transform().Find(path);
            if (!set) continue;
            sets.push_back(set->localPosition());
            clip->SetCurve(path, AnimatedProperty::LocalEulerAngles,
                           {{0, Vec3(0, WHEEL_YAW, 0)}, {1, Vec3(360, WHEEL_YAW, 0)}});
        }
        if (sets.size() < 2) continue;
        for (float side : {-1.0f, 1.0f}) {
            const float phase = side > 0 ? SIDE_PHASE : 0.0f;
            // The coupling rod keeps level: it moves as its pins do.
            const float span = sets.back().z - sets.front().z;
            const std::string rod = "CouplingRod_" + Side(side);
            Rod(rod, &frame->gameObject(), std::fabs(span) + 0.2f, rodColor);
            std::vector<Keyframe> rodKeys, mainPos, mainTurn;
            // The connecting rod runs from the front bogie's rear crank pin to a crosshead just behind
            // the cylinder, which slides along the cylinder's line.
            const Vec3 driven = sets.front();
            const float cylinderRear = front - CYLINDER_REAR_FROM_FRONT - bz;
            const float mainLength = cylinderRear - driven.z - crank - 0.05f;
            for (int k = 0; k <= KEYS_PER_TURN; ++k) {
                const float t = static_cast<float>(k) / KEYS_PER_TURN;
                const float angle = 360.0f * t;
                const Vec3 a = CrankPin(sets.front(), angle, side * ROD_SIDE, phase, crank);
                const Vec3 c = CrankPin(sets.back(), angle, side * ROD_SIDE, phase, crank);
                rodKeys.emplace_back(t, 0.5f * (a + c));
                if (bogie != 0) continue;
                Vec3 pin = CrankPin(driven, angle, side * MAIN_ROD_SIDE, phase, crank);
                const float rise = CYLINDER_HEIGHT - pin.y;
                const Vec3 head(pin.x, CYLINDER_HEIGHT,
                                pin.z + std::sqrt(mainLength * mainLength - rise * rise));
                const Vec3 d = head - pin;
                mainPos.emplace_back(t, 0.5f * (pin + head));
                mainTurn.emplace_back(t, Vec3(std::atan2(-d.y, d.z) * Math::Rad2Deg, 0, 0));
            }
            clip->SetCurve("Bogie_" + b + "/" + rod, AnimatedProperty::LocalPosition, rodKeys);
            if (bogie != 0) continue;
            const std::string main = "MainRod_" + Side(side);
            Rod(main, &frame->gameObject(), mainLength, rodColor);
            clip->SetCurve("Bogie_" + b + "/" + main, AnimatedProperty::LocalPosition, mainPos);
            clip->SetCurve("Bogie_" + b + "/" + main, AnimatedProperty::LocalEulerAngles, mainTurn);
        }
    }
    auto* anim = loco.AddComponent<Animation>();
    anim->AddClip(clip, stateName);
    return anim;
}

}  // namespace content
