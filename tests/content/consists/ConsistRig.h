// A consist template on a track in a headless world, with the helpers the template and tuning
// tests share: placing it, releasing the safe brake, setting the controls, reading the lead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/consists/ConsistDesign.h"
#include "content/consists/ConsistPlacement.h"
#include "content/consists/ConsistTemplates.h"
#include "content/track/Track.h"
#include "content/track/TrackLayers.h"
#include "content/track/TrackSpline.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/RigidBody.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Slider.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace content::test {

constexpr float STEP = 0.02f;

// Records collisions reported for a vehicle body, as the derailment check would.
class BodyHits final : public engine::Behaviour {
    RINGLINE_COMPONENT(BodyHits)
  public:
    int count = 0;
    void OnCollisionEnter(const engine::Collision&) override { ++count; }
};

inline engine::GameObject* FlatGround(engine::GameObject* parent, float x0, float x1, float z0, float z1) {
    engine::GameObject* ground = engine::GameObject::Create("Ground", parent);
    auto mesh = std::make_shared<engine::TriangleMesh>();
    mesh->vertices = {{x0, 0, z0}, {x1, 0, z0}, {x0, 0, z1}, {x1, 0, z1}};
    mesh->indices = {0, 2, 1, 1, 2, 3};
    ground->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    return ground;
}

class ConsistRig {
  public:
    engine::World world;
    std::shared_ptr<TrackSpline> track;
    engine::GameObject* convoy = nullptr;
    ringline::TrainEngine* loco = nullptr;
    std::vector<BodyHits*> hits;

    ConsistRig() {
        world.Get<engine::InputSystem>();
        ConsistTemplates::Register();
        ringline::MainMenuController::gameStatus = ringline::GameStatus::game_play;
    }
    ~ConsistRig() { ringline::MainMenuController::gameStatus = ringline::GameStatus::main_menu; }

    // A straight of `length` metres with flat ground, or the given line.
    void UseStraight(float length, float grade = 0) {
        auto s = std::make_shared<TrackSpline>(engine::Vec3(0, 0.5f, 0), 0.0f);
        s->AddStraight(length);
        if (grade != 0) s->AddGradeChange(200, grade, 50);
        UseTrack(s, -50, 50, -100, length + 100);
    }
    void UseCircle(float radius) {
        auto s = std::make_shared<TrackSpline>(engine::Vec3(0, 0.5f, 0), 0.0f);
        s->AddArc(radius, 360);
        s->Close();
        UseTrack(s, -100, 2 * radius + 100, -radius - 100, radius + 100);
    }
    void UseTrack(std::shared_ptr<TrackSpline> s, float x0, float x1, float z0, float z1) {
        track = std::move(s);
        TrackLayers::Configure();
        engine::GameObject* root = engine::GameObject::Create("Line");
        Track::Build("Track", track)->transform().SetParent(&root->transform());
        FlatGround(root, x0, x1, z0, z1);
    }

    // Instantiates the template, puts it on the track and runs the first frame (its set-up).
    void Spawn(const std::string& name, float distance) {
        const engine::ObjectTemplate* t = engine::Resources::LoadTemplate(ConsistTemplates::PathOf(name));
        convoy = engine::Object::Instantiate(*t, engine::Vec3(0), engine::Math::Identity());
        ConsistPlacement::PlaceOnTrack(*convoy, *track, distance);
        for (engine::Transform* v : convoy->transform().Children())
            if (engine::Transform* body = v->Find("Body")) hits.push_back(body->gameObject().AddComponent<BodyHits>());
        world.Step(STEP);
        loco = convoy->transform().GetChild(0)->gameObject().GetComponent<ringline::TrainEngine>();
    }
    void ReleaseSafeBrake() {
        if (loco->safeBrakeIsOn) loco->OnButtonSafeBrakeClick();
    }
    void Controls(float throttle, float brake) {
        loco->sliderThrottle->SetValue(throttle);
        loco->sliderBrake->SetValue(brake);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / STEP + 0.5f); ++i) world.Step(STEP);
    }
    engine::RigidBody& lead() const { return *loco->currentRigidbody; }
    float speed() const { return glm::length(lead().velocity()); }
    float along() const { return lead().gameObject().GetComponent<engine::RailGuide>()->DistanceAlong(0); }
    bool allGuided() const {
        for (engine::Transform* v : convoy->transform().Children()) {
            auto* g = v->gameObject().GetComponent<engine::RailGuide>();
            if (!g || !g->isGuided()) return false;
        }
        return true;
    }
    int bodyHits() const {
        int n = 0;
        for (auto* h : hits) n += h->count;
        return n;
    }
    // Every vehicle moving along the track at this speed, as if it had been running for a while.
    void SetSpeed(float metresPerSecond) {
        for (engine::Transform* v : convoy->transform().Children()) {
            auto* b = v->gameObject().GetComponent<engine::RigidBody>();
            const engine::GuideFrame f = track->Project(b->worldCenterOfMass(), -1);
            b->SetVelocity(f.tangent * metresPerSecond);
            b->SetAngularVelocity(engine::Vec3(0, metresPerSecond * f.curvature, 0));
        }
    }
};

}  // namespace content::test
