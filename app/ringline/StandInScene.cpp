#include "app/ringline/StandInScene.h"

#include <cstdio>
#include <string>

#include "content/demo/DemoScene.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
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
// Sounds the horn while the "Horn" control is held.
class HornOnKey : public engine::Behaviour {
    RINGLINE_COMPONENT(HornOnKey)
public:
    engine::Ref<engine::AudioSource> horn;
    void Awake() override {
        horn = GetComponent<engine::AudioSource>();
        if (horn) horn->SetClip(engine::SynthClips::Get("horn"));
    }
    void Update() override {
        if (!horn) return;
        if (engine::Input::GetButtonDown("Horn")) {
            horn->Play();
            engine::Log::Info("Demo: horn");
        }
        if (engine::Input::GetButtonUp("Horn")) horn->Stop();
    }
};
}  // namespace

void StandInScene::Register() {
    engine::SceneManager::RegisterScene(NAME, BUILD_INDEX, [] {
        content::DemoScene::Build();
        engine::GameObject* box = engine::GameObject::Create("Spinner");
        box->transform().SetPosition({0, 1, 5});
        box->AddComponent<Spinner>();
        engine::GameObject* cab = engine::GameObject::Create("Cab");
        cab->AddComponent<engine::AudioListener>();
        auto* source = cab->AddComponent<engine::AudioSource>();
        source->SetPlayOnAwake(false);
        source->SetLoop(true);
        cab->AddComponent<HornOnKey>();
    });
}

}  // namespace ringline
