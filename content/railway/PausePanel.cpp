#include "content/railway/PausePanel.h"

#include <string>

#include "content/railway/MapPictures.h"
#include "content/ui/UiKit.h"
#include "content/world/RingLine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/GameSettings.h"
#include "game/menus/PausePanelController.h"
#include "game/menus/VaroMinimap2.h"
#include "game/menus/VaroMinimapPause.h"
#include "services/ads/VaroCanvasResizer.h"

namespace content {

using namespace engine;

namespace {
const Vec4 INK{0.97f, 0.97f, 0.95f, 1};
const Vec4 PANEL{0.09f, 0.11f, 0.15f, 0.94f};
const Vec4 PANEL_EDGE{0.30f, 0.34f, 0.42f, 1};
const Vec4 ACCENT{0.98f, 0.62f, 0.16f, 1};

Button* PanelButton(const std::string& name, GameObject* parent, const std::string& caption, Vec2 pos, Vec4 bottom,
                    Vec4 top, GameObject* target, const std::string& operation) {
    Button* b = UiKit::CaptionButton(name, parent, UiSprites::ButtonFace(20, bottom, top, PANEL_EDGE, 2.0f), caption, 34,
                                     INK, {1, 0}, pos, {260, 96});
    b->onClick.AddBinding(OperationBinding::ToObject(target, operation));
    return b;
}
}  // namespace

void PausePanel::Build(GameObject& canvas, const TrackSpline& line, GameObject* settings) {
    GameObject* panel = &UiFactory::CreateStretched("PausePanel", &canvas)->gameObject();
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    Image* box = UiKit::Sliced("Box", panel, UiSprites::RoundedRect(24, PANEL, PANEL_EDGE, 2.0f), {0.5f, 0.5f}, {0, 0},
                               {1180, 620});
    GameObject* b = &box->gameObject();
    Text* title = UiFactory::CreateText("Title", b, "PAUSED", 44, TextAnchor::MiddleCenter, INK);
    UiKit::Place(title->rectTransform(), {0.5f, 1}, {150, -50}, {600, 60});

    // The minimap and its sibling "MissionList", where the station list copy lands.
    GameObject* maps = &UiFactory::CreateRect("Maps", b, {0, 0.5f}, {230, 0}, {420, 580})->gameObject();
    auto* picture = UiFactory::CreateRect("PauseMap", maps, {0.5f, 0.5f}, {0, 60}, {400, 400})->gameObject().AddComponent<RawImage>();
    picture->texture = MapPictures::PauseMap(line);
    picture->raycastTarget = false;
    Image* pin = UiFactory::CreateImage("Pin", &picture->gameObject(), UiSprites::Circle(22, ACCENT, INK, 3));
    pin->rectTransform().SetSizeDelta({22, 22});
    Image* arrow = UiFactory::CreateImage("Arrow", &pin->gameObject(), UiSprites::Icon(UiIcon::Play, 30, INK));
    arrow->rectTransform().SetSizeDelta({30, 30});
    auto* minimap = picture->gameObject().AddComponent<ringline::VaroMinimapPause>();
    minimap->map = picture;
    minimap->playerPin = &pin->transform();
    minimap->arrow = &arrow->gameObject();
    GameObject* list = &UiFactory::CreateRect("MissionList", maps, {0.5f, 0.5f}, {570, 140}, {940, 270})->gameObject();
    list->transform().SetLocalScale({0.7f, 0.7f, 1});

    // The scrolling map: the picture's window slides under the fixed arrow.
    auto* window = UiFactory::CreateRect("ScrollingMap", b, {0, 0}, {620, 150}, {220, 220})->gameObject().AddComponent<RawImage>();
    window->texture = MapPictures::ScrollingMap(line);
    window->uvRect = Rect(0, 0, RingLine::SCROLLING_MAP_WINDOW, RingLine::SCROLLING_MAP_WINDOW);
    window->raycastTarget = false;
    Image* trainArrow = UiFactory::CreateImage("TrainArrow", &window->gameObject(), UiSprites::Icon(UiIcon::Play, 34, ACCENT));
    trainArrow->rectTransform().SetSizeDelta({34, 34});
    auto* scrolling = window->gameObject().AddComponent<ringline::VaroMinimap2>();
    scrolling->map = window;
    scrolling->trainArrow = &trainArrow->gameObject();

    PanelButton("ButtonResume", b, "RESUME", {-170, 190}, {0.10f, 0.50f, 0.22f, 1}, {0.22f, 0.72f, 0.34f, 1}, &canvas,
                "ResumeGame");
    PanelButton("ButtonQuit", b, "QUIT RUN", {-170, 75}, {0.62f, 0.10f, 0.08f, 1}, {0.88f, 0.24f, 0.18f, 1}, &canvas,
                "QuitToMainMenu");
    if (settings)
        PanelButton("ButtonSettings", b, "SETTINGS", {-170, 305}, {0.16f, 0.19f, 0.25f, 1}, {0.27f, 0.31f, 0.39f, 1},
                    settings, "Open");
    auto* controller = canvas.AddComponent<ringline::PausePanelController>();
    controller->panel = panel;
    controller->minimap = minimap;
    panel->SetActive(false);
}

void PausePanelBinder::LateUpdate() {
    GameObject* hud = ringline::TrainEngine::gameHUD.get();
    if (!hud || !line || hud->GetComponent<ringline::PausePanelController>()) return;
    PausePanel::Build(*hud, *line, settings.get());
    ringline::GameSettings::ApplyToLocomotive();
    // The HUD's controls move below the banner like the menu's.
    if (!hud->GetComponent<ringline::VaroCanvasResizer>()) hud->AddComponent<ringline::VaroCanvasResizer>();
}

}  // namespace content
