// Shared set-up of the social tests: a world with a fresh preference file, a log capture and the
// service on an object of its own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "tests/support/TempFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/services/GameService.h"
#include "engine/prefs/Prefs.h"
#include "services/core/VaroTools.h"
#include "services/social/VaroSocial.h"

namespace ringline::test {

class SocialRig : public ::testing::Test {
  protected:
    SocialRig() {
        engine::Prefs::Open(folder / "prefs.dat");
        VaroTools::_Instance = nullptr;
        engine::GameService::Current().config().responseDelay = 0.1;
    }
    ~SocialRig() override {
        VaroTools::_Instance = nullptr;
        engine::Prefs::Close();
    }

    VaroSocial* MakeSocial(VaroPlatformTarget platform) {
        auto* social = engine::GameObject::Create("Services")->AddComponent<VaroSocial>();
        social->buildPlatform = platform;
        return social;
    }
    // Signs the device account in through the game service stand-in.
    void SignIn(const std::string& id) {
        engine::GameService& service = engine::GameService::Current();
        service.config().deviceAccount = engine::GameServiceUser{id, "Me", false, false, nullptr};
        service.Authenticate(nullptr);
        Advance(0.2);
        ASSERT_TRUE(service.localUser().authenticated);
    }
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.Step(0.05f);
    }

    engine::test::TempFolder temp{"ringline-social"};
    std::filesystem::path folder = temp.Path();
    engine::World world;
    engine::LogCapture log;
};

}  // namespace ringline::test
