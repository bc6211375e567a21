#include "app/ringline/StandInScene.h"

#include <cstdio>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scenes/SceneManager.h"

namespace ringline {

namespace {
// Turns its object and reports once per second of game time.
class Spinner : public engine::Behaviour {
    RINGLINE_COMPONENT(Spinner)
public:
    float degreesPerSecond = 90.0f;
    void Start() override { InvokeRepeating("Report", 1.0f, 1.0f); }
    void FixedUpdate() override {
        transform().Rotate(engine::Vec3(0, 1, 0), degreesPerSecond * engine::Time::deltaTime);
    }
    void Report() {
        char line[160];
        std::snprintf(line, sizeof line, "Demo: %.0f s of game time, frame %lld, spinner yaw %.1f degrees",
                      engine::Time::time, static_cast<long long>(engine::Time::frameCount),
                      transform().eulerAngles().y);
        engine::Log::Info(line);
    }
    RINGLINE_OPERATIONS(Spinner, RINGLINE_OP(Spinner, Report))
};
}  // namespace

void StandInScene::Register() {
    engine::SceneManager::RegisterScene(NAME, 0, [] {
        engine::GameObject* ground = engine::GameObject::Create("Ground");
        ground->transform().SetLocalScale({100, 1, 100});
        engine::GameObject* box = engine::GameObject::Create("Spinner");
        box->transform().SetPosition({0, 1, 5});
        box->AddComponent<Spinner>();
    });
}

}  // namespace ringline
