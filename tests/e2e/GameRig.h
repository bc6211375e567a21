// A whole game in one process, as the ringline program assembles it (service content, the game scene,
// the pointer and input systems), headless unless a test asks for pictures. Tests play it the way a player
// does: they press what is on the screen by its object path and hold the HUD's controls.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "content/railway/RailwayScene.h"
#include "content/services/ServiceContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/DeviceProfile.h"
#include "engine/platform/services/VideoAdClient.h"
#include "engine/platform/Screen.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/gl/UiRenderHook.h"
#include "engine/ui/input/PointerInputBridge.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"
#include "game/session/TrainConfig.h"
#include "game/session/VaroBilling.h"
#include "services/core/VaroTools.h"
#include "tests/engine/platform/PlatformStateGuard.h"
#include "tests/support/ServiceRootState.h"
#include "tests/support/TempFolder.h"

namespace ringline::e2e {

class GameRig : public ::testing::Test {
  protected:
    static constexpr float STEP = 0.02f;

    void SetUp() override {
        engine::Prefs::Open(temp.Path() / "prefs.dat");
        test::ResetServiceRootState();
        engine::SceneManager::ClearRegistryForTests();
        engine::DeviceProfile::FromName(Device())->Apply();
        if (Drawn()) {
            engine::RenderOptions options;
            options.samples = 0;
            if (!world.Get<engine::RenderSystem>().Init(engine::RenderBackend::Offscreen, engine::Screen::width,
                                                        engine::Screen::height, options))
                GTEST_SKIP() << "EGL offscreen rendering cannot start on this machine";
            ASSERT_TRUE(engine::UiRenderHook::Install());
        }
        world.Get<engine::AudioSystem>().Open(engine::AudioBackendKind::Null);
        world.Get<engine::InputSystem>();
        world.Get<engine::PointerInputBridge>();
        content::RegisterServiceContent();
        content::RailwayScene::Register();
    }
    void TearDown() override {
        world.Quit();
        test::ResetServiceRootState();
        engine::SceneManager::ClearRegistryForTests();
        engine::Prefs::Close();
    }
    virtual const char* Device() const { return "desktop"; }
    // Drawn through the offscreen renderer, for the faults that only show when frames are drawn.
    virtual bool Drawn() const { return false; }
    // With RINGLINE_E2E_SHOTS=DIR set, a picture of the last frame goes to DIR/name.png, to look at.
    void Shot(const std::string& name) {
        const char* dir = std::getenv("RINGLINE_E2E_SHOTS");
        if (dir && *dir && Drawn()) engine::ScreenCapture::Save(std::string(dir) + "/" + name + ".png");
    }

    void Step(int frames = 1) { world.RunFrames(frames, STEP); }
    static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }
    // Loads a scene the way the program's start does: built at once, the first frame sees it.
    void Open(const std::string& scene) {
        engine::SceneManager::LoadScene(scene);
        world.Get<engine::SceneSystem>().EndFrame();
        Step(5);
    }
    bool StepUntilScene(const std::string& name, int frames = 600) {
        for (int i = 0; i < frames && ActiveScene() != name; ++i) Step();
        Step(5);
        return ActiveScene() == name;
    }
    template <class Predicate>
    bool StepUntil(Predicate done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    static MainMenuController* Menu() {
        engine::GameObject* go = engine::GameObject::Find("MainMenuController");
        return go ? go->GetComponent<MainMenuController>() : nullptr;
    }
    static float Fuel() {
        VaroBilling* ledger = VaroTools::FuelLedger();
        return ledger ? ledger->GetCurrencyAmount(VaroInAppsCurrencyName::FUEL) : -1.0f;
    }
    // The screen point at the centre of an active UI object found by name, or a path under one ("A/B/C").
    static std::optional<engine::Vec2> CentreOf(const std::string& path) {
        const auto slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root) return std::nullopt;
        engine::Transform* t = slash == std::string::npos ? &root->transform() : root->transform().Find(path.substr(slash + 1));
        if (!t || !t->gameObject().activeInHierarchy()) return std::nullopt;
        auto* rect = t->gameObject().GetComponent<engine::RectTransform>();
        if (!rect) return std::nullopt;
        engine::Vec3 c[4];
        rect->GetWorldCorners(c);
        return engine::Vec2(0.5f * (c[0] + c[2]));
    }
    // A mouse click at the centre of what the path names; false when it is not on the screen.
    bool Click(const std::string& path) {
        const auto at = CentreOf(path);
        if (!at) return false;
        engine::Input::InjectMousePosition(*at);
        Step();
        engine::Input::InjectMouseButton(0, true);
        Step();
        engine::Input::InjectMouseButton(0, false);
        Step();
        return true;
    }

    // Closes whatever full-screen advert or fallback screen is up, as a player would, within `seconds`.
    void CloseAdverts(float seconds) {
        for (int i = 0; i < seconds / STEP; ++i) {
            if (CentreOf("NetworkAdvert/CloseButton") && engine::VideoAdClient::Current().advertCloseAvailable())
                Click("NetworkAdvert/CloseButton");
            if (CentreOf("InterstitialCanvas/Panel/CloseButton")) Click("InterstitialCanvas/Panel/CloseButton");
            Step();
        }
    }

    engine::test::TempFolder temp{"ringline-e2e"};
    engine::test::PlatformStateGuard platformGuard;
    engine::World world;
};

}  // namespace ringline::e2e
