#include "content/testscene/VaroToolsTestScene.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/menus/FontNames.h"
#include "game/menus/UIBitmapFont.h"
#include "services/ui/VaroMenuItemButton.h"
#include "services/ui/VaroToolsTest.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

const Vec4 BACKGROUND{0.10f, 0.12f, 0.17f, 1.0f};
const Vec4 PANEL{0.13f, 0.15f, 0.20f, 0.94f};
const Vec4 EDGE{0.32f, 0.38f, 0.50f, 1.0f};
const Vec4 TEXT{0.93f, 0.95f, 0.98f, 1.0f};
const Vec4 DIM_TEXT{0.66f, 0.70f, 0.78f, 1.0f};
const Vec4 ACCENT{0.96f, 0.62f, 0.16f, 1.0f};
// Dark enough behind the item's labels to keep them readable.
const Vec4 HIGHLIGHT{0.42f, 0.27f, 0.09f, 1.0f};
// Grey until the video network's adapter has been found.
const Vec4 LAMP_LAYOUT{0.45f, 0.47f, 0.52f, 1.0f};

struct ServiceButton {
    const char* name;
    const char* label;
    const char* operation;
};

constexpr ServiceButton BUTTONS[] = {
    {"ShowBannerButton", "Show banner", "TestShowBanner"},
    {"HideAdsButton", "Hide ads", "TestHideAds"},
    {"InterstitialButton", "Interstitial", "TestShowInterstitial"},
    {"RewardedButton", "Rewarded", "TestShowRewarded"},
    {"DashboardButton", "Dashboard", "TestShowDashboard"},
    {"LeaderboardButton", "Leaderboard", "ShowLeaderBoard"},
    {"RateAppButton", "Rate app", "RateApp"},
    {"FeedbackButton", "Feedback", "EmailFeedback"},
    {"ReloadSceneButton", "Reload scene", "TestReloadScene"},
    {"RecordButton", "Record", "TestRecordGameplay"},
    {"NotificationButton", "Notification", "TestLocalNotification"},
    {"MoreGamesButton", "More games", "TestMoreGames"},
};

engine::Image* Panel(const char* name, GameObject* parent, Vec2 position, Vec2 size) {
    engine::Image* image = engine::UiFactory::CreateImage(
        name, parent, engine::UiSprites::RoundedRect(14.0f, PANEL, EDGE, 1.5f));
    image->type = engine::Image::Type::Sliced;
    image->raycastTarget = false;
    image->rectTransform().SetSizeDelta(size);
    image->rectTransform().SetAnchoredPosition(position);
    return image;
}

engine::Text* Label(const char* name, GameObject* parent, const std::string& text, int size,
                    engine::TextAnchor alignment, Vec4 colour, Vec2 position, Vec2 box) {
    engine::Text* label = engine::UiFactory::CreateText(name, parent, text, size, alignment, colour);
    label->raycastTarget = false;
    label->rectTransform().SetSizeDelta(box);
    label->rectTransform().SetAnchoredPosition(position);
    return label;
}

ringline::UIBitmapFont* BitmapLabel(const char* name, GameObject* parent, ringline::FontNames font,
                                    Vec4 colour, Vec2 anchor, Vec2 position) {
    engine::RectTransform* rect =
        engine::UiFactory::CreateRect(name, parent, anchor, position, {10.0f, 10.0f});
    rect->SetPivot(anchor);
    auto* label = rect->gameObject().AddComponent<ringline::UIBitmapFont>();
    label->fontIndex = static_cast<int>(font);
    label->SetColor(colour);
    return label;
}

}  // namespace

void VaroToolsTestScene::BuildWorld(ringline::VaroToolsTest& test) {
    engine::RenderSettings::fog = false;
    engine::RenderSettings::ambientLight = {0.32f, 0.34f, 0.40f, 1.0f};

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->tag = engine::Camera::MAIN_CAMERA_TAG;
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = BACKGROUND;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(engine::Math::Euler(50.0f, -30.0f, 0.0f));
    sun->AddComponent<engine::Light>(engine::Light::Type::Directional)->intensity = 0.9f;

    GameObject* cube = GameObject::Create("Cube");
    cube->transform().SetPosition({0.0f, 0.1f, 6.0f});
    cube->transform().SetRotation(engine::Math::Euler(25.0f, 30.0f, 0.0f));
    cube->AddComponent<engine::MeshRenderer>(engine::MeshFactory::Box({1.5f, 1.5f, 1.5f}),
                                             engine::Material::Create(ACCENT, "TestCube"));
    test.cube = cube;
}

void VaroToolsTestScene::BuildButtons(GameObject& canvas, ringline::VaroToolsTest& test) {
    GameObject* panel = &Panel("ServicesPanel", &canvas, {-430.0f, -20.0f}, {400.0f, 560.0f})->gameObject();
    Label("ServicesTitle", panel, "Services", 26, engine::TextAnchor::MiddleCenter, TEXT, {0.0f, 245.0f},
          {360.0f, 40.0f});
    int i = 0;
    for (const ServiceButton& entry : BUTTONS) {
        engine::Button* button =
            engine::UiFactory::CreateButton(entry.name, panel, entry.label, {178.0f, 58.0f});
        const float x = (i % 2 == 0) ? -93.0f : 93.0f;
        const float y = 175.0f - static_cast<float>(i / 2) * 78.0f;
        button->rectTransform()->SetAnchoredPosition({x, y});
        button->onClick.AddBinding(engine::OperationBinding::ToComponent(&test, entry.operation));
        ++i;
    }
}

void VaroToolsTestScene::BuildLamps(GameObject& canvas, ringline::VaroToolsTest& test) {
    struct Lamp {
        const char* name;
        const char* label;
        engine::Ref<engine::Image>* field;
    };
    const Lamp lamps[] = {{"BannerLamp", "BANNER", &test.bannerButton},
                          {"InterstitialLamp", "INTERSTITIAL", &test.interstitialButton},
                          {"RewardedLamp", "REWARDED", &test.rewardedButton}};
    int i = 0;
    for (const Lamp& lamp : lamps) {
        const float x = (static_cast<float>(i) - 1.0f) * 130.0f;
        engine::Image* image = engine::UiFactory::CreateImage(
            lamp.name, &canvas, engine::UiSprites::Circle(44.0f, {1, 1, 1, 1}, {0.1f, 0.1f, 0.1f, 1}, 2.0f),
            LAMP_LAYOUT);
        image->raycastTarget = false;
        image->rectTransform().SetSizeDelta({44.0f, 44.0f});
        image->rectTransform().SetAnchoredPosition({x, 235.0f});
        *lamp.field = image;
        Label((std::string(lamp.name) + "Label").c_str(), &canvas, lamp.label, 16,
              engine::TextAnchor::MiddleCenter, DIM_TEXT, {x, 196.0f}, {130.0f, 24.0f});
        ++i;
    }
}

void VaroToolsTestScene::BuildPlayerPanel(GameObject& canvas, ringline::VaroToolsTest& test) {
    GameObject* panel = &Panel("PlayerPanel", &canvas, {430.0f, -20.0f}, {400.0f, 560.0f})->gameObject();

    engine::RectTransform* avatarRect =
        engine::UiFactory::CreateRect("UserAvatar", panel, {0.5f, 0.5f}, {-150.0f, 215.0f}, {72.0f, 72.0f});
    test.userAvatar = avatarRect->gameObject().AddComponent<engine::RawImage>();
    // Starts beside the picture, inside the panel.
    test.userName =
        BitmapLabel("UserName", panel, ringline::FontNames::Arial, TEXT, {0.5f, 0.5f}, {-100.0f, 215.0f});
    test.userName->gameObject().GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    test.userScoreRank = Label("UserScoreRank", panel, "", 17, engine::TextAnchor::MiddleLeft, DIM_TEXT,
                               {0.0f, 160.0f}, {370.0f, 26.0f});

    Label("ItemsTitle", panel, "Items", 22, engine::TextAnchor::MiddleLeft, TEXT, {0.0f, 125.0f},
          {370.0f, 30.0f});
    engine::ScrollRect* list =
        engine::UiFactory::CreateScrollView("ItemScrollView", panel, {380.0f, 380.0f}, false, 8.0f);
    list->rectTransform()->SetAnchoredPosition({0.0f, -80.0f});
    test.ItemScrollContent = &list->content->gameObject();
    test.menuItemButtonTemplate = BuildItemTemplate();
}

GameObject* VaroToolsTestScene::BuildItemTemplate() {
    // A root object: a copy takes the template's world scale, and a canvas child's would be scaled.
    GameObject* item = GameObject::Create(ITEM_TEMPLATE_NAME);
    auto* rect = item->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({356.0f, 66.0f});
    auto* background = item->AddComponent<engine::Image>();
    background->sprite = engine::UiSprites::RoundedRect(10.0f, {0.20f, 0.23f, 0.30f, 1.0f});
    background->type = engine::Image::Type::Sliced;
    auto* button = item->AddComponent<engine::Button>();
    auto* menuItem = item->AddComponent<ringline::VaroMenuItemButton>();
    button->onClick.AddBinding(engine::OperationBinding::ToComponent(menuItem, "OnButtonPressed"));

    engine::Image* highlight = engine::UiFactory::CreateImage(
        "Selected", item, engine::UiSprites::RoundedRect(10.0f, HIGHLIGHT, ACCENT, 3.0f));
    highlight->type = engine::Image::Type::Sliced;
    highlight->raycastTarget = false;
    highlight->rectTransform().Stretch();
    // The description may take two lines; its box holds both below the title.
    engine::Text* title =
        Label("Title", item, "", 20, engine::TextAnchor::UpperLeft, TEXT, {4.0f, 15.0f}, {330.0f, 26.0f});
    engine::Text* description = Label("Description", item, "", 14, engine::TextAnchor::UpperLeft, DIM_TEXT,
                                      {4.0f, -14.0f}, {330.0f, 34.0f});
    menuItem->ItemTitle = &title->gameObject();
    menuItem->ItemDescription = &description->gameObject();
    menuItem->ItemSelectedImage = &highlight->gameObject();
    item->SetActive(false);
    return item;
}

void VaroToolsTestScene::Build() {
    GameObject* canvas = engine::UiFactory::CreateCanvas("GameCanvas");
    auto* test = canvas->AddComponent<ringline::VaroToolsTest>();
    test->gameCanvas = canvas->GetComponent<engine::Canvas>();
    test->canvasMainRect = canvas->GetComponent<engine::RectTransform>();
    BuildWorld(*test);

    // At the bottom: the banner advert takes the top edge.
    engine::Text* title = Label("Title", canvas, "VaroTools test scene", 20, engine::TextAnchor::MiddleCenter,
                                DIM_TEXT, {0.0f, 0.0f}, {700.0f, 30.0f});
    title->rectTransform().SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    title->rectTransform().SetAnchoredPosition({0.0f, 24.0f});

    BuildButtons(*canvas, *test);
    BuildLamps(*canvas, *test);
    BuildPlayerPanel(*canvas, *test);

    test->rewardText = Label("RewardText", canvas, "", 26, engine::TextAnchor::MiddleCenter, ACCENT,
                             {0.0f, -200.0f}, {400.0f, 40.0f});
    test->selectedFont = BitmapLabel("SelectedFont", canvas, ringline::FontNames::SansSerif, TEXT,
                                     {0.5f, 0.5f}, {0.0f, -250.0f});
}

void VaroToolsTestScene::Register() {
    engine::SceneManager::RegisterScene(NAME, BUILD_INDEX, [] { Build(); });
}

}  // namespace content
