#include "content/uidemo/UiDemoScene.h"

#include <string>

#include "content/uidemo/UiDemoController.h"
#include "engine/core/GameObject.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"

namespace content {

using namespace engine;

namespace {
const Vec4 WHITE{1, 1, 1, 1};
const Vec4 PANEL{0.13f, 0.15f, 0.20f, 0.96f};
const Vec4 EDGE{0.32f, 0.38f, 0.50f, 1.0f};

Image* Panel(const char* name, GameObject* parent, Vec2 pos, Vec2 size) {
    Image* img = UiFactory::CreateImage(name, parent, UiSprites::RoundedRect(14.0f, PANEL, EDGE, 1.5f));
    img->type = Image::Type::Sliced;
    img->rectTransform().SetSizeDelta(size);
    img->rectTransform().SetAnchoredPosition(pos);
    return img;
}

void Bind(Button* b, UiDemoController* target, const char* operation, MessageArg arg = {}) {
    b->onClick.AddBinding(OperationBinding::ToComponent(target, operation, std::move(arg)));
}
}  // namespace

GameObject* UiDemoScene::Build() {
    GameObject* canvas = UiFactory::CreateCanvas("DemoCanvas", {REFERENCE_WIDTH, REFERENCE_HEIGHT}, 0.5f);
    auto* controller = canvas->AddComponent<UiDemoController>();

    Image* background =
        UiFactory::CreateImage("Background", canvas, UiSprites::White(), {0.07f, 0.08f, 0.11f, 1});
    background->rectTransform().Stretch();
    background->raycastTarget = false;

    Text* title =
        UiFactory::CreateText("Title", canvas, "Ringline UI toolkit", 40, TextAnchor::MiddleCenter, WHITE);
    title->rectTransform().SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    title->rectTransform().SetSizeDelta({900, 60});
    title->rectTransform().SetAnchoredPosition({0, -48});

    // Left: slider, bar, two buttons and the click counter.
    Image* left = Panel("ControlsPanel", canvas, {-300, 10}, {560, 380});
    GameObject* lp = &left->gameObject();
    Text* value = UiFactory::CreateText("ValueLabel", lp, "Throttle 0%", 28, TextAnchor::MiddleLeft, WHITE);
    value->rectTransform().SetSizeDelta({480, 40});
    value->rectTransform().SetAnchoredPosition({0, 150});
    Slider* slider = UiFactory::CreateSlider("sliderThrottle", lp, {480, 44});
    slider->rectTransform()->SetAnchoredPosition({0, 100});
    slider->SetValueWithoutNotify(0.35f);
    auto changed = OperationBinding::ToComponent(controller, "OnSliderChanged");
    changed.passEventValue = true;
    slider->onValueChanged.AddBinding(changed);

    Image* barBack =
        UiFactory::CreateImage("BarBackground", lp, UiSprites::RoundedRect(6, {0.05f, 0.06f, 0.08f, 1}));
    barBack->type = Image::Type::Sliced;
    barBack->rectTransform().SetSizeDelta({480, 30});
    barBack->rectTransform().SetAnchoredPosition({0, 40});
    Image* bar =
        UiFactory::CreateImage("Bar", &barBack->gameObject(), UiSprites::White(), {0.35f, 0.85f, 0.45f, 1});
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->rectTransform().Stretch();
    bar->rectTransform().SetOffsetMin({4, 4});
    bar->rectTransform().SetOffsetMax({-4, -4});

    RectTransform* row = UiFactory::CreateRect("Buttons", lp, {0.5f, 0.5f}, {0, -40}, {480, 60});
    auto* rowLayout = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    rowLayout->spacing = 24;
    Button* clickMe = UiFactory::CreateButton("ButtonClickMe", &row->gameObject(), "Click me");
    Button* reset = UiFactory::CreateButton("ButtonReset", &row->gameObject(), "Reset");
    Bind(clickMe, controller, "OnClickMe");
    Bind(reset, controller, "OnReset");
    Text* clicks = UiFactory::CreateText("ClicksLabel", lp, "Clicks: 0", 34, TextAnchor::MiddleCenter, WHITE);
    clicks->rectTransform().SetSizeDelta({480, 50});
    clicks->rectTransform().SetAnchoredPosition({0, -130});

    // Right: a dial whose needle follows the slider, and the icons.
    Image* right = Panel("DialPanel", canvas, {300, 10}, {560, 380});
    GameObject* rp = &right->gameObject();
    DialStyle style;
    style.startDeg = UiDemoController::DIAL_START;
    style.sweepDeg = UiDemoController::DIAL_SWEEP;
    style.redZoneFrom = 0.8f;
    style.labels = {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "100"};
    Image* dial = UiFactory::CreateImage("SpeedometerBackground", rp, UiSprites::Dial(240, style));
    dial->rectTransform().SetAnchoredPosition({0, 50});
    dial->raycastTarget = false;
    auto needleSprite = UiSprites::Needle(100, 10, {0.96f, 0.36f, 0.22f, 1});
    Image* needle = UiFactory::CreateImage("Needle", &dial->gameObject(), needleSprite);
    needle->rectTransform().SetPivot(needleSprite->pivot() / needleSprite->rect().size());
    needle->rectTransform().SetAnchoredPosition({0, 0});
    needle->raycastTarget = false;

    RectTransform* icons = UiFactory::CreateRect("Icons", rp, {0.5f, 0.5f}, {0, -140}, {500, 44});
    auto* iconRow = icons->gameObject().AddComponent<HorizontalLayoutGroup>();
    iconRow->childControlWidth = iconRow->childControlHeight = false;
    iconRow->childAlignment = TextAnchor::MiddleCenter;
    for (UiIcon icon : {UiIcon::Horn, UiIcon::Bell, UiIcon::Camera, UiIcon::Brake, UiIcon::Light,
                        UiIcon::Pause, UiIcon::FuelCan, UiIcon::Lock})
        UiFactory::CreateImage("Icon", &icons->gameObject(),
                               UiSprites::Icon(icon, 40, {0.85f, 0.90f, 1.0f, 1}));

    // Bottom: a strip of ten entries that scrolls sideways.
    ScrollRect* strip = UiFactory::CreateScrollView("Strip", canvas, {1180, 110}, true, 12);
    strip->rectTransform()->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    strip->rectTransform()->SetAnchoredPosition({0, 80});
    for (int i = 1; i <= 10; ++i) {
        Button* entry = UiFactory::CreateButton("Entry" + std::to_string(i), &strip->content->gameObject(),
                                                "Station " + std::to_string(i), {210, 84});
        Bind(entry, controller, "OnEntry", i);
    }
    Text* selected =
        UiFactory::CreateText("SelectedLabel", canvas, "Selected: none", 26, TextAnchor::MiddleCenter, WHITE);
    selected->rectTransform().SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
    selected->rectTransform().SetSizeDelta({600, 36});
    selected->rectTransform().SetAnchoredPosition({0, 160});

    controller->clicksLabel = clicks;
    controller->valueLabel = value;
    controller->selectedLabel = selected;
    controller->bar = bar;
    controller->needle = &needle->rectTransform();
    controller->slider = slider;
    return canvas;
}

void UiDemoScene::Register(int buildIndex) {
    SceneManager::RegisterScene(SCENE_NAME, buildIndex, [] { Build(); });
}

}  // namespace content
