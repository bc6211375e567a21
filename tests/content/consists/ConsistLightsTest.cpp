#include <gtest/gtest.h>

#include "content/consists/ConsistArt.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "game/locomotive/CustomUiButton.h"
#include "tests/content/consists/ConsistRig.h"

namespace content::test {
namespace {

using namespace engine;

Light& Headlight(ringline::TrainEngine& e) {
    return *e.transform().Find("Headlight")->gameObject().GetComponent<Light>();
}

std::shared_ptr<Material> Lens(ringline::TrainEngine& e) {
    return e.transform().Find("Headlight/Lamp")->gameObject().GetComponent<MeshRenderer>()->material;
}

TEST(ConsistLightsTest, TheHudsLightButtonSwitchesTheHeadlightLensAndWindowGlowOfThisTrainOnly) {
    ConsistRig rig;
    rig.UseStraight(600);
    rig.Spawn("CONVOY_LS08", 100);
    ringline::TrainEngine& e = *rig.loco;
    GameObject* other = Object::Instantiate(*Resources::LoadTemplate(ConsistTemplates::PathOf("CONVOY_LS08")),
                                            Vec3(0, 0, 400), Math::Identity());
    rig.world.Step(STEP);
    ringline::TrainEngine& second =
        *other->transform().GetChild(0)->gameObject().GetComponent<ringline::TrainEngine>();

    EXPECT_FALSE(Headlight(e).enabled()) << "a train starts with its lights off";
    EXPECT_NE(Lens(e), Lens(second));
    // Departure shows the HUD.
    ringline::TrainEngine::gameHUD->SetActive(true);
    Transform* button = ringline::TrainEngine::gameHUD->transform().Find("HUD/ButtonLight");
    ASSERT_NE(button, nullptr);
    // The HUD of the newest locomotive is the one shown; wire its button to the first train as the
    // first train's own HUD was.
    button->gameObject().GetComponent<ringline::CustomUiButton>()->eventTarget = &e.gameObject();
    button->gameObject().SendMessage("OnClick");
    EXPECT_TRUE(Headlight(e).enabled());
    EXPECT_EQ(Lens(e)->emission, ConsistArt::LampMaterial()->emission);
    EXPECT_FALSE(Headlight(second).enabled());
    EXPECT_EQ(Lens(second)->emission, ConsistArt::LAMP_OFF_EMISSION);
    // The coaches' windows light up with the train's lights.
    auto coachWindows =
        rig.convoy->transform().GetChild(1)->Find("Model/Windows")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(coachWindows->material->emission, ConsistArt::WINDOW_LIT_EMISSION);
    button->gameObject().SendMessage("OnClick");
    EXPECT_FALSE(Headlight(e).enabled());
    EXPECT_EQ(Lens(e)->emission, ConsistArt::LAMP_OFF_EMISSION);
    EXPECT_EQ(coachWindows->material->emission, Vec3(0));
}

}  // namespace
}  // namespace content::test
