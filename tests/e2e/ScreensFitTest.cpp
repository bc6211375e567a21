#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "GameRig.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"
#include "game/session/TrainRoster.h"

namespace ringline::e2e {
namespace {

using namespace engine;

// A phone: the network banner takes the top of a short screen.
class PhoneScreensTest : public GameRig {
  protected:
    const char* Device() const override { return "phone"; }
    // Screen-space box of an active UI object, (min x, min y, max x, max y).
    static Vec4 Box(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        if (!go) return Vec4(0);
        Vec3 c[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(c);
        return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
    }
};

TEST_F(PhoneScreensTest, TheSettingsPanelStaysWholeBelowTheBanner) {
    Open("StartScene");
    ASSERT_TRUE(StepUntilScene(content::RailwayScene::NAME));
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("NetworkBanner") != nullptr; }, 1000)) << "the network banner";
    Step(120);  // the canvases make room for it
    ASSERT_TRUE(Click("ButtonSettings"));
    Step(2);
    const Vec4 banner = Box("NetworkBanner");
    const Vec4 panel = Box("Box");
    ASSERT_GT(panel.z - panel.x, 0);
    EXPECT_GE(panel.x, 0);
    EXPECT_GE(panel.y, 0) << "the panel's foot leaves the screen";
    EXPECT_LE(panel.z, Screen::width);
    EXPECT_LE(panel.w, banner.y + 1) << "the panel's head sits under the banner";
    EXPECT_TRUE(Click("ButtonClose"));
    EXPECT_FALSE(GameObject::Find("SettingsPanel"));
}

// On a phone with the network banner up, no two controls or captions of the driving HUD cover each other.
TEST_F(PhoneScreensTest, TheDrivingHudKeepsItsControlsApartBelowTheBanner) {
    Open("StartScene");
    ASSERT_TRUE(StepUntilScene(content::RailwayScene::NAME));
    ASSERT_TRUE(StepUntil([] { return GameObject::Find("NetworkBanner") != nullptr; }, 1000));
    ASSERT_TRUE(Click("ButtonDepartNow"));
    Step(120);  // the HUD makes room for the banner
    const char* parts[] = {"ButtonPause", "ButtonChangeCamera", "ButtonCenterCamera", "ButtonReverse", "ButtonBell",
                           "ButtonHorn",  "ButtonLight",        "ButtonSafeBrake",    "BrakeCaption",  "ThrottleCaption",
                           "sliderBrake", "sliderThrottle",     "SpeedometerBackground", "TachometerBackground"};
    const Vec4 banner = Box("NetworkBanner");
    std::vector<std::pair<std::string, Vec4>> boxes;
    for (const char* name : parts) {
        ASSERT_TRUE(GameObject::Find(name)) << name;
        boxes.emplace_back(name, Box(name));
        EXPECT_LE(boxes.back().second.w, banner.y + 1) << name << " reaches under the banner";
        EXPECT_GE(boxes.back().second.y, 0) << name << " leaves the screen";
    }
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            const Vec4 a = boxes[i].second, b = boxes[j].second;
            const bool apart = a.z <= b.x || b.z <= a.x || a.w <= b.y || b.w <= a.y;
            EXPECT_TRUE(apart) << boxes[i].first << " covers " << boxes[j].first;
        }
}

// Every locomotive entry shows its whole name on the strip.
TEST_F(PhoneScreensTest, EveryEntryNameFitsItsButton) {
    Open(content::RailwayScene::NAME);
    for (const auto& e : TrainRoster::Entries()) {
        GameObject* entry = GameObject::Find(std::string(e.name));
        ASSERT_TRUE(entry) << e.name;
        auto* text = entry->transform().Find("Name")->gameObject().GetComponent<Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, e.name);
        EXPECT_FALSE(text->layout().truncated) << e.name;
        EXPECT_LE(text->layout().maxLineWidth, text->rectTransform().size().x) << e.name;
    }
}

}  // namespace
}  // namespace ringline::e2e
