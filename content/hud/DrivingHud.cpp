/*
 * Builds the driver's on-screen controls as one tree of UI objects and offers it as a template.
 * TemplateFor registers a builder under a path made from the options and loads the result; Build
 * then lays out sliders, dials, buttons and message panels through the helpers above it. The
 * helpers give each part its look and wiring, but nothing here turns a needle, changes a readout
 * or fills a message. Click operations are bound by name, so those strings must match the
 * operations of the component that answers them.
 */
#include "content/hud/DrivingHud.h"

#include <string>
#include <vector>

#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/locomotive/CustomUiButton.h"

namespace content {

using namespace engine;
using ringline::CustomUiButton;

namespace {

const Vec4 INK{0.95f, 0.96f, 0.98f, 1};
const Vec4 FACE_BOTTOM{0.10f, 0.12f, 0.16f, 0.92f};
const Vec4 FACE_TOP{0.22f, 0.25f, 0.31f, 0.92f};
const Vec4 FACE_EDGE{0.55f, 0.60f, 0.68f, 1};
const Vec4 ACTIVE_BOTTOM{0.80f, 0.45f, 0.06f, 0.95f};
const Vec4 ACTIVE_TOP{0.98f, 0.70f, 0.20f, 0.95f};
const Vec4 BRAKE_BOTTOM{0.62f, 0.08f, 0.06f, 0.95f};
const Vec4 BRAKE_TOP{0.90f, 0.22f, 0.16f, 0.95f};

Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size, Vec2 pos, Vec2 box) {
    return UiKit::Label(name, parent, text, size, pos, box, INK);
}

enum class Kind { Push, Check };

// The position is measured from the anchor, so buttons on the right or top use negative offsets:
// anchor {1, 0} with {-225, 95} lies 225 in from the right edge and 95 up from the bottom.
struct ButtonSpec {
    const char* name;
    UiIcon icon;
    const char* caption;
    Kind kind;
    Vec2 anchor;
    Vec2 position;
    float size;
    bool alarm = false;  // the pressed look is red (the safe brake)
};

// A round button: face image swapped by CustomUiButton, an icon and a caption, and the pointer
// events bound to the button's own operations.
GameObject* MakeButton(GameObject* parent, const ButtonSpec& s) {
    const float r = 0.5f * s.size;
    auto up = UiSprites::ButtonFace(r, FACE_BOTTOM, FACE_TOP, FACE_EDGE, 2.0f);
    auto down = s.alarm ? UiSprites::ButtonFace(r, BRAKE_BOTTOM, BRAKE_TOP, INK, 2.5f)
                        : UiSprites::ButtonFace(r, ACTIVE_BOTTOM, ACTIVE_TOP, INK, 2.5f);
    Image* face = UiKit::Sliced(s.name, parent, up, s.anchor, s.position, {s.size, s.size});
    GameObject* go = &face->gameObject();
    // Everything on the button scales with its size. At 140 the icon is 70 across and raised 11.2,
    // and the caption uses size 22 text 42 below the centre. The icon ignores raycasts so that
    // presses reach the face, which carries the event trigger.
    Image* icon = UiFactory::CreateImage("Icon", go, UiSprites::Icon(s.icon, s.size * 0.5f, INK));
    icon->rectTransform().SetSizeDelta({s.size * 0.5f, s.size * 0.5f});
    icon->rectTransform().SetAnchoredPosition({0, s.size * 0.08f});
    icon->raycastTarget = false;
    Label("Caption", go, s.caption, static_cast<int>(s.size * 0.16f), {0, -s.size * 0.3f}, {s.size, s.size * 0.2f});

    auto* button = go->AddComponent<CustomUiButton>();
    button->spritebuttonUp = up;
    button->spritebuttonDown = down;
    button->checkButton = s.kind == Kind::Check;
    auto* trigger = go->AddComponent<EventTrigger>();
    // A Check button acts once per completed click, whereas a Push button needs the press and the
    // release separately so that it can follow a held finger. The operations are given as strings,
    // so renaming one in CustomUiButton would not fail to compile here.
    if (button->checkButton) {
        trigger->Bind(EventTriggerType::PointerClick, button, "OnClick");
    } else {
        trigger->Bind(EventTriggerType::PointerDown, button, "OnPointerDown");
        trigger->Bind(EventTriggerType::PointerUp, button, "OnPointerUp");
    }
    return go;
}

// Upright slider for a thumb at the screen's side: a track, a fill from the bottom (or from the
// middle of a reversible throttle, drawn as a centre mark) and a large handle.
Slider* MakeVerticalSlider(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size,
                           float minValue, float maxValue, Vec4 fillColor) {
    RectTransform* r = UiFactory::CreateRect(name, parent, anchor, pos, size);
    GameObject* root = &r->gameObject();
    // The track is narrower than the control, whose full width is left for the handle: a width of
    // 96 gives a track of about 40.
    const float track = size.x * 0.42f;
    Image* bg = UiFactory::CreateImage("Background", root, UiSprites::SliderTrack(track, {0.08f, 0.09f, 0.12f, 0.85f}));
    bg->type = Image::Type::Sliced;
    bg->rectTransform().SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    bg->rectTransform().SetSizeDelta({track, 0.0f});
    bg->rectTransform().SetAnchoredPosition({0, 0});

    RectTransform* fillArea = UiFactory::CreateStretched("Fill Area", root);
    fillArea->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    // Shortening the area by size.x gives it the same length as the handle's slide area below, 260
    // of 356 for a 96 wide slider. The fill's end can then keep level with the handle's centre.
    fillArea->SetSizeDelta({track, -size.x});
    Image* fill = UiFactory::CreateImage("Fill", &fillArea->gameObject(), UiSprites::SliderTrack(track, fillColor));
    fill->type = Image::Type::Sliced;
    fill->rectTransform().Stretch();
    // The fill reaches half a track width past its area at both ends, so its rounded ends lie
    // beyond the value it marks and not short of it.
    fill->rectTransform().SetOffsetMin({0.0f, -track * 0.5f});
    fill->rectTransform().SetOffsetMax({0.0f, track * 0.5f});
    fill->raycastTarget = false;

    RectTransform* handleArea = UiFactory::CreateStretched("Handle Slide Area", root);
    // Insetting by half the handle's height at each end keeps the whole handle inside the control
    // at the minimum and the maximum.
    handleArea->SetOffsetMin({0.0f, size.x * 0.5f});
    handleArea->SetOffsetMax({0.0f, -size.x * 0.5f});
    Image* handle = UiFactory::CreateImage("Handle", &handleArea->gameObject(),
                                           UiSprites::SliderHandle(size.x, {0.96f, 0.97f, 0.99f, 1}, fillColor));
    handle->rectTransform().SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    handle->rectTransform().SetSizeDelta({0.0f, size.x});
    handle->preserveAspect = true;

    auto* slider = root->AddComponent<Slider>();
    slider->direction = Slider::Direction::BottomToTop;
    slider->fillRect = &fill->rectTransform();
    slider->handleRect = &handle->rectTransform();
    slider->targetGraphic = handle;
    // The range is set before the value. A range that crosses zero starts at 0, the middle of a -1
    // to 1 throttle; otherwise the slider starts at its minimum. The value is set without
    // notifying listeners, and the visuals are refreshed once the fill and handle are assigned.
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    slider->SetValueWithoutNotify(minValue < 0 && maxValue > 0 ? 0.0f : minValue);
    slider->UpdateVisuals();
    return slider;
}

void MakeDial(GameObject* parent, const std::string& name, const std::string& textName, Vec2 pos, float d,
              const DialStyle& style, const char* unit) {
    Image* dial = UiFactory::CreateImage(name, parent, UiSprites::Dial(d, style));
    UiKit::Place(dial->rectTransform(), {0.5f, 0.0f}, pos, {d, d});
    dial->raycastTarget = false;
    GameObject* go = &dial->gameObject();
    auto needleSprite = UiSprites::Needle(d * 0.40f, d * 0.045f, {0.98f, 0.40f, 0.16f, 1});
    Image* needle = UiFactory::CreateImage("Needle", go, needleSprite);
    // The sprite's pivot is divided by its size to get the 0 to 1 fraction that a RectTransform
    // expects. With that point placed on the dial's centre, rotating the needle swings it about
    // the hub and not about its own middle.
    needle->rectTransform().SetPivot(needleSprite->pivot() / needleSprite->rect().size());
    needle->rectTransform().SetAnchoredPosition({0, 0});
    needle->raycastTarget = false;
    // The readout sits in the gap at the bottom of the scale, below the hub.
    Label(textName, go, "000", static_cast<int>(d * 0.13f), {0, -d * 0.2f}, {d * 0.34f, d * 0.15f});
    Label("Unit", go, unit, static_cast<int>(d * 0.06f), {0, -d * 0.3f}, {d * 0.34f, d * 0.08f});
}

// Image plus a text as first child; both start hidden (the station stop shows them).
void MakeMessagePanel(GameObject* parent, const char* name, Vec4 color) {
    Image* panel =
        UiKit::Sliced(name, parent, UiSprites::RoundedRect(18, color, INK, 2.5f), {0.5f, 1.0f}, {0, -95}, {440, 120});
    Text* text = Label("Text", &panel->gameObject(), "", 34, {0, 0}, {420, 110});
    // Only the two components are disabled, not their object, so showing a message means enabling
    // both the image and the text.
    panel->SetEnabled(false);
    text->SetEnabled(false);
}

}  // namespace

std::string DrivingHud::TemplatePath(const Options& o) {
    // The path has to carry every option that Build reads, here the speed scale and the electric
    // flag. An option left out would make two different HUDs share one template.
    return "HUD/DrivingHUD_" + std::to_string(o.speedScale) + (o.electric ? "_Electric" : "");
}

const ObjectTemplate* DrivingHud::TemplateFor(const Options& o) {
    const std::string path = TemplatePath(o);
    // Each path is registered once, and later calls with the same options reuse it. The builder
    // captures the options by value because it may run after the caller's reference is gone.
    if (!Resources::HasTemplate(path)) Resources::RegisterTemplate(path, [o] { return Build(o); });
    return Resources::LoadTemplate(path);
}

GameObject* DrivingHud::Build(const Options& o) {
    GameObject* canvas = UiFactory::CreateCanvas("GameHUD", {REFERENCE_WIDTH, REFERENCE_HEIGHT}, 0.5f, 10);
    // All controls go under this stretched child, while the canvas above it is what Build returns
    // and what the pause click is sent to.
    GameObject* hud = &UiFactory::CreateStretched("HUD", canvas)->gameObject();

    const Vec4 brakeColor{0.92f, 0.26f, 0.18f, 1};
    const Vec4 powerColor{0.30f, 0.80f, 0.40f, 1};
    // Short enough to stay clear of the top corners' buttons when a phone's banner takes room; the
    // captions sit under them for the same reason.
    MakeVerticalSlider("sliderBrake", hud, {0, 0}, {80, 262}, {96, 356}, 0, 1, brakeColor);
    MakeVerticalSlider("sliderThrottle", hud, {1, 0}, {-80, 262}, {96, 356},
                                          o.electric ? -1.0f : 0.0f, 1.0f, powerColor);

    auto caption = [&](const char* name, const char* text, Vec2 anchor, Vec2 pos) {
        Text* t = Label(name, hud, text, 22, pos, {150, 30});
        t->rectTransform().SetAnchors(anchor, anchor);
        // The position is given again after the anchors change, because it is measured from them.
        t->rectTransform().SetAnchoredPosition(pos);
    };
    caption("BrakeCaption", "BRAKE", {0, 0}, {80, 45});
    caption("ThrottleCaption", o.electric ? "FWD / REV" : "POWER", {1, 0}, {-80, 45});
    if (o.electric) {
        // The centre of the reversible throttle is the neutral position.
        Image* mark = UiFactory::CreateImage("NeutralMark", hud, UiSprites::White(), {1, 1, 1, 0.8f});
        // The mark shares the throttle's centre. The handle's travel is inset equally at both
        // ends, so the middle of the -1 to 1 range falls exactly there.
        UiKit::Place(mark->rectTransform(), {1, 0}, {-80, 262}, {70, 4});
        mark->raycastTarget = false;
    }

    DialStyle speed;
    // The scale is laid out from the needle's own constants, so changing either one moves the
    // printed marks as well.
    speed.startDeg = 90.0f + SPEED_NEEDLE_ZERO;
    speed.sweepDeg = SPEED_NEEDLE_SWEEP;
    const int step = o.speedScale <= 200 ? 20 : 40;
    // A scale of 160 gives 8 intervals of 20 and nine labels, the zero left blank; 240 gives 6
    // intervals of 40. The scale should be a multiple of its step, or the labels no longer match
    // the marks.
    speed.majorTicks = o.speedScale / step;
    speed.redZoneFrom = 0.9f;
    for (int v = 0; v <= o.speedScale; v += step) speed.labels.push_back(v == 0 ? "" : std::to_string(v));
    MakeDial(hud, "SpeedometerBackground", "TextSpeedometer", {-125, 128}, 240, speed, "km/h");

    DialStyle rpm;
    rpm.startDeg = RPM_DIAL_START;
    rpm.sweepDeg = RPM_DIAL_SWEEP;
    rpm.majorTicks = 10;
    // Ten intervals need eleven labels, so the two ends get empty strings and keep their places in
    // the list. A 7 on this dial reads as 700 rpm.
    rpm.redZoneFrom = 0.85f;
    // The ends of this scale come close to the readout: they carry no number.
    for (int v = 0; v <= 10; ++v) rpm.labels.push_back(v == 0 || v == 10 ? "" : std::to_string(v));
    MakeDial(hud, "TachometerBackground", "TextTachometer", {125, 128}, 240, rpm, "x100 rpm");

    const ButtonSpec buttons[] = {
        {"ButtonSafeBrake", UiIcon::Brake, "SAFE BRAKE", Kind::Check, {0, 0}, {225, 95}, 140, true},
        {"ButtonLight", UiIcon::Light, "LIGHTS", Kind::Check, {0, 0}, {225, 250}, 104},
        {"ButtonHorn", UiIcon::Horn, "HORN", Kind::Push, {1, 0}, {-225, 95}, 140},
        {"ButtonBell", UiIcon::Bell, "BELL", Kind::Push, {1, 0}, {-225, 250}, 104},
        {"ButtonChangeCamera", UiIcon::Camera, "VIEW", Kind::Push, {1, 1}, {-75, -75}, 104},
        {"ButtonCenterCamera", UiIcon::Play, "CENTRE", Kind::Push, {1, 1}, {-195, -75}, 104},
    };
    for (const ButtonSpec& b : buttons) MakeButton(hud, b);
    // Without a reversible throttle a train that ran past its platform needs this to come back.
    if (!o.electric) {
        GameObject* reverse = MakeButton(hud, {"ButtonReverse", UiIcon::Play, "REVERSE", Kind::Check, {1, 0}, {-225, 390}, 104});
        // This relies on the child name "Icon" given in MakeButton. Turning only that child leaves
        // the caption upright.
        reverse->transform().Find("Icon")->SetLocalEulerAngles({0, 0, 180});  // pointing back
    }

    // The pause panel's controller lives on the HUD root and answers this click.
    Image* pauseFace = UiKit::Sliced("ButtonPause", hud, UiSprites::ButtonFace(45, FACE_BOTTOM, FACE_TOP, FACE_EDGE, 2.0f),
                                     {0, 1}, {70, -70}, {96, 96});
    Image* pauseIcon = UiFactory::CreateImage("Icon", &pauseFace->gameObject(), UiSprites::Icon(UiIcon::Pause, 48, INK));
    pauseIcon->rectTransform().SetSizeDelta({48, 48});
    pauseIcon->raycastTarget = false;
    auto* pause = pauseFace->gameObject().AddComponent<Button>();
    pause->targetGraphic = pauseFace;
    // The binding targets the canvas object and names the operation, so this code needs no
    // knowledge of the controller's type.
    pause->onClick.AddBinding(OperationBinding::ToObject(canvas, "PauseGame"));

    // The three panels take the same place at the top centre, so only one should be shown at a
    // time.
    MakeMessagePanel(hud, "RedPanel", {0.70f, 0.10f, 0.08f, 0.92f});
    MakeMessagePanel(hud, "YellowPanel", {0.78f, 0.58f, 0.05f, 0.92f});
    MakeMessagePanel(hud, "GreenPanel", {0.12f, 0.55f, 0.22f, 0.92f});
    return canvas;
}

}  // namespace content
