#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collision.h"
#include "game/session/DerailDetection.h"
#include "tests/game/locomotive/LocomotiveFixture.h"

namespace ringline::test {
namespace {

using namespace engine;

TEST(DerailDetectionBreakTest, BreaksOnlyInTheMiddleAndTwoVehiclesFallApart) {
    std::minstd_rand random(7);
    EXPECT_EQ(DerailDetection::BreakIndices(2, random), (std::vector<int>{0, 1}));
    EXPECT_EQ(DerailDetection::BreakIndices(3, random), std::vector<int>{2});
    EXPECT_EQ(DerailDetection::BreakIndices(4, random), std::vector<int>{2});
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) {
        const auto picks = DerailDetection::BreakIndices(10, random);
        ASSERT_GE(picks.size(), 1u);
        ASSERT_LE(picks.size(), 2u);
        for (int p : picks) {
            ASSERT_GE(p, 2);
            ASSERT_LE(p, 7);
            seen.insert(p);
        }
    }
    EXPECT_EQ(seen.size(), 6u);
}

class DerailFixture : public LocomotiveFixture {
  protected:
    void SetUp() override {
        LocomotiveFixture::SetUp();
        convoy = GameObject::Create("Convoy");
        convoy->tag = "Convoy";
        loco = MakeLocomotive();
        loco->transform().SetParent(&convoy->transform());
        wagon = GameObject::Create("Wagon", convoy);
        wagon->AddComponent<RigidBody>()->SetUseGravity(false);
        auto* joint = wagon->AddComponent<CharacterJoint>();
        joint->connectedBody = loco->GetComponent<RigidBody>();
        body = GameObject::Create("Body", &loco->gameObject())->AddComponent<DerailDetection>();
        Step();
        DerailDetection::derailed = false;
    }
    void TearDown() override {
        DerailDetection::derailed = false;
        LocomotiveFixture::TearDown();
    }
    GameObject* convoy = nullptr;
    TrainEngine* loco = nullptr;
    GameObject* wagon = nullptr;
    DerailDetection* body = nullptr;
};

TEST_F(DerailFixture, ACollisionInTheMenuIsIgnored) {
    MainMenuController::gameStatus = GameStatus::main_menu;
    body->OnCollisionEnter(Collision{});
    EXPECT_FALSE(DerailDetection::derailed);
    EXPECT_TRUE(wagon->GetComponent<CharacterJoint>());
    EXPECT_FALSE(body->IsInvoking());
}

TEST_F(DerailFixture, TheFirstCollisionOfARunDerailsOnceAndSchedulesTheReturn) {
    MainMenuController::gameStatus = GameStatus::game_play;
    TrainEngine::gameHUD->SetActive(true);
    body->OnCollisionEnter(Collision{});
    EXPECT_TRUE(DerailDetection::derailed);
    EXPECT_FALSE(TrainEngine::gameHUD->activeSelf());
    EXPECT_FALSE(loco->enabled());
    EXPECT_FALSE(wagon->GetComponent<CharacterJoint>()) << "a two-vehicle consist falls apart";
    EXPECT_TRUE(body->IsInvoking("BackToMainMenu"));
    auto* other = GameObject::Create("Body", wagon)->AddComponent<DerailDetection>();
    Step();
    other->OnCollisionEnter(Collision{});
    EXPECT_FALSE(other->IsInvoking("BackToMainMenu")) << "one derailment per run";
    // The consist going away before the return (a new mission setup) takes the return with it.
    convoy->SetActive(false);
    EXPECT_FALSE(body->IsInvoking());
}

}  // namespace
}  // namespace ringline::test
