// A headless world with a bare locomotive: a rigid body without gravity (its speed is what the test
// sets), four wheel contacts and a minimal driving HUD template with every path the drive looks up.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelContact.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/locomotive/CustomUiButton.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"

namespace ringline::test {

// Seconds per frame, so 50 steps make one second. Frame counts and expected values throughout the
// tests are worked out from it.
constexpr float STEP = 0.02f;

// Records the messages it receives, in order.
class MessageLog final : public engine::Behaviour {
    RINGLINE_COMPONENT(MessageLog)
  public:
    std::vector<std::string> received;
    void OnButtonHornDown() { received.push_back("OnButtonHornDown"); }
    void OnButtonHornUp() { received.push_back("OnButtonHornUp"); }
    void OnButtonSafeBrakeClick() { received.push_back("OnButtonSafeBrakeClick"); }
    void OnButtonChangeCameraDown() { received.push_back("OnButtonChangeCameraDown"); }
    void OnButtonChangeCameraUp() { received.push_back("OnButtonChangeCameraUp"); }
    void Custom() { received.push_back("Custom"); }
    // Messages arrive by name, so a handler has to be listed here as well as defined above before
    // a test can expect it.
    RINGLINE_OPERATIONS(MessageLog, RINGLINE_OP(MessageLog, OnButtonHornDown), RINGLINE_OP(MessageLog, OnButtonHornUp),
                        RINGLINE_OP(MessageLog, OnButtonSafeBrakeClick),
                        RINGLINE_OP(MessageLog, OnButtonChangeCameraDown),
                        RINGLINE_OP(MessageLog, OnButtonChangeCameraUp), RINGLINE_OP(MessageLog, Custom))
};

// Leaves eventTarget unset for the caller to fill in. With check set the button answers clicks and
// toggles; without it the button answers pointer down and up.
inline CustomUiButton* AddHudButton(const std::string& name, engine::GameObject* parent, bool check) {
    engine::Image* img = engine::UiFactory::CreateImage(name, parent, engine::UiSprites::White());
    auto* b = img->gameObject().AddComponent<CustomUiButton>();
    b->spritebuttonUp = engine::UiSprites::Circle(10, {1, 1, 1, 1});
    // Red against white for the raised look, so the two states never share a sprite.
    b->spritebuttonDown = engine::UiSprites::Circle(10, {1, 0, 0, 1});
    b->checkButton = check;
    return b;
}

// Returns the canvas and not the "HUD" object below it, so lookups from the result begin with
// "HUD/". A throttleMin of -1 gives the two-way throttle an electric train reverses with; 0 gives
// a forward-only one.
inline engine::GameObject* BuildTestHud(float throttleMin) {
    using namespace engine;
    GameObject* canvas = UiFactory::CreateCanvas("TestHUD");
    GameObject* hud = &UiFactory::CreateStretched("HUD", canvas)->gameObject();
    UiFactory::CreateSlider("sliderThrottle", hud, {300, 40}, throttleMin, 1);
    UiFactory::CreateSlider("sliderBrake", hud, {300, 40}, 0, 1);
    for (const char* dial : {"SpeedometerBackground", "TachometerBackground"}) {
        GameObject* d = &UiFactory::CreateImage(dial, hud, UiSprites::White())->gameObject();
        UiFactory::CreateImage("Needle", d, UiSprites::White());
        // The first letter picks the text's name: "SpeedometerBackground" starts with S and gets
        // TextSpeedometer, the other dial gets TextTachometer.
        UiFactory::CreateText(dial[0] == 'S' ? "TextSpeedometer" : "TextTachometer", d, "");
    }
    // The only check button here. There is no ButtonReverse, so a test that needs one adds it
    // itself.
    AddHudButton("ButtonSafeBrake", hud, true);
    for (const char* push : {"ButtonBell", "ButtonCenterCamera", "ButtonChangeCamera", "ButtonHorn", "ButtonLight"})
        AddHudButton(push, hud, false);
    return canvas;
}

// A derived fixture that overrides SetUp or TearDown must call the version here too: SetUp first,
// before anything is built, and TearDown last.
class LocomotiveFixture : public ::testing::Test {
  protected:
    engine::World world;

    void SetUp() override {
        // The null backend needs no sound device, while sources still report whether they play and
        // how loud.
        world.Get<engine::AudioSystem>().Open(engine::AudioBackendKind::Null);
        // Registered as functions, so loading is what builds a HUD. Both names must be known
        // before MakeLocomotive asks for them.
        engine::Resources::RegisterTemplate("Test/HUD", [] { return BuildTestHud(0); });
        engine::Resources::RegisterTemplate("Test/HUD_Electric", [] { return BuildTestHud(-1); });
        // The status is static and would carry over from one test to the next. Engine sounds stay
        // silent until a test switches to game_play.
        MainMenuController::gameStatus = GameStatus::main_menu;
    }
    void TearDown() override { MainMenuController::gameStatus = GameStatus::main_menu; }

    engine::AudioSource* Source(engine::GameObject* parent, const std::string& name, const char* clip, bool loop) {
        auto* s = engine::GameObject::Create(name, parent)->AddComponent<engine::AudioSource>();
        // Off, so that a source found playing was started by the drive and not by its own
        // creation.
        s->SetPlayOnAwake(false);
        s->SetClip(engine::SynthClips::Get(clip));
        s->SetLoop(loop);
        return s;
    }

    // Not started: tests adjust fields, then Step() runs the set-up.
    TrainEngine* MakeLocomotive(const std::string& name = "Loco", bool electric = false, bool steam = false) {
        using namespace engine;
        GameObject* go = GameObject::Create(name);
        auto* body = go->AddComponent<RigidBody>();
        body->SetMass(50000);
        body->SetUseGravity(false);
        GameObject* com = GameObject::Create("CenterOfMass", go);
        com->transform().SetLocalPosition({0, 1.2f, 0});
        auto* e = go->AddComponent<TrainEngine>();
        e->centerOfMass = com;
        e->isElectricTrain = electric;
        e->steamSound = steam;
        // The template has to match the train type: only the electric HUD lets the throttle go
        // below zero.
        e->gameHUDTemplate = Resources::LoadTemplate(electric ? "Test/HUD_Electric" : "Test/HUD");
        // Two bogies with two sides each give the four wheel contacts. The loop also adds one
        // visual wheel per bogie, so the two lists differ in length.
        for (const char* bogie : {"BogieFront", "BogieRear"}) {
            GameObject* b = GameObject::Create(bogie, go);
            for (const char* side : {"L", "R"}) {
                auto* w = GameObject::Create(std::string(bogie) + side, b)->AddComponent<WheelContact>();
                w->radius = 0.5f;
                w->suspensionDistance = 0.2f;
                e->listOfWheelColliders.emplace_back(w);
            }
            GameObject* wheel = GameObject::Create(std::string("Visual") + bogie, go);
            e->listOfWheels.emplace_back(&wheel->transform());
        }
        // The horn loops because it is held and faded by volume; the bell does not loop, so one
        // press rings it through once.
        e->soundHorn = Source(go, "Horn", "horn", true);
        e->soundBell = Source(go, "Bell", "bell", false);
        // The order matters, as these lists are read by index: for steam, entries 0 and 1 are the
        // alternating beats and 2 is the steady loop; a diesel has its loop at 0.
        if (steam)
            e->listOfSoundEngine = {Source(go, "Beat1", "steam_beat_1", false), Source(go, "Beat2", "steam_beat_2", false),
                                    Source(go, "Steam", "steam_loop", true)};
        else
            e->listOfSoundEngine = {Source(go, "Engine", "diesel_loop", true)};
        // Index 0 is the hiss on releasing the safe brake, index 1 the looping squeal of the
        // slider brake.
        e->listOfSoundBrake = {Source(go, "Release", "brake_release", false), Source(go, "Squeal", "brake_squeal", true)};
        return e;
    }
    void Step(int frames = 1) { world.RunFrames(frames, STEP); }
    // Travel is along world z only, and the whole velocity is replaced. Call it again to change
    // speed; with gravity off it needs no upkeep.
    static void SetSpeed(TrainEngine& e, float metresPerSecond) {
        e.GetComponent<engine::RigidBody>()->SetVelocity({0, 0, metresPerSecond});
    }
    // Angles repeat every 360 degrees, so -90 and 270 are the same needle position. Compare the
    // result through Math::DeltaAngle, not directly.
    static float NeedleZ(const engine::Ref<engine::Image>& needle) { return needle->transform().localEulerAngles().z; }
};

}  // namespace ringline::test
