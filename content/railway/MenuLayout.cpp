#include "content/railway/MenuLayout.h"

#include <string>

#include "content/ui/UiKit.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/OperationBinding.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "game/menus/MainMenuController.h"
#include "game/session/TrainConfig.h"
#include "game/session/TrainRoster.h"
#include "services/ads/VaroCanvasResizer.h"

namespace content {

using namespace engine;
using ringline::MainMenuController;

namespace {
const Vec4 INK{0.97f, 0.97f, 0.95f, 1};
const Vec4 DIM_INK{0.70f, 0.73f, 0.78f, 1};
const Vec4 PANEL{0.09f, 0.11f, 0.15f, 1};
const Vec4 PANEL_EDGE{0.30f, 0.34f, 0.42f, 1};
const Vec4 ACCENT{0.98f, 0.62f, 0.16f, 1};
const Vec4 ACCENT_DARK{0.80f, 0.42f, 0.06f, 1};
const Vec4 FACE_BOTTOM{0.16f, 0.19f, 0.25f, 1};
const Vec4 FACE_TOP{0.27f, 0.31f, 0.39f, 1};
const Vec4 GO_BOTTOM{0.10f, 0.50f, 0.22f, 1};
const Vec4 GO_TOP{0.22f, 0.72f, 0.34f, 1};

Text* Label(const std::string& name, GameObject* parent, const std::string& text, int size, Vec2 pos, Vec2 box,
            Vec4 color = INK) {
    return UiKit::Label(name, parent, text, size, pos, box, color);
}

Image* Panel(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec4 fill = PANEL) {
    return UiKit::Sliced(name, parent, UiSprites::RoundedRect(22, fill, PANEL_EDGE, 2.0f), anchor, pos, size);
}

// A flat face with a caption, clicking the controller's operation.
Button* FaceButton(const std::string& name, GameObject* parent, const std::string& caption, Vec2 anchor, Vec2 pos,
                   Vec2 size, MainMenuController* menu, const std::string& operation, Vec4 bottom = FACE_BOTTOM,
                   Vec4 top = FACE_TOP, int fontSize = 30) {
    Button* b = UiKit::CaptionButton(name, parent, UiSprites::ButtonFace(20, bottom, top, PANEL_EDGE, 2.0f), caption,
                                     fontSize, INK, anchor, pos, size);
    if (menu) b->onClick.AddBinding(OperationBinding::ToComponent(menu, operation));
    return b;
}

void StationLayouts(GameObject* list, std::vector<Ref<GameObject>>& out) {
    for (int n = MenuLayout::MIN_STATIONS; n <= MenuLayout::MAX_STATIONS; ++n) {
        GameObject* layout = &UiFactory::CreateStretched("Stations_" + std::to_string(n), list)->gameObject();
        const float width = list->GetComponent<RectTransform>()->sizeDelta().x;
        const float step = width / static_cast<float>(n);
        for (int i = 0; i < n; ++i) {
            RectTransform* slot = UiFactory::CreateRect("Station_" + std::to_string(i), layout, {0.5f, 0.5f},
                                                        {-0.5f * width + step * (i + 0.5f), 0}, {step, 120});
            GameObject* s = &slot->gameObject();
            if (i + 1 < n) {
                // The line to the next stop, under both circles.
                Image* rail = UiFactory::CreateImage("Line", s, UiSprites::White(), DIM_INK);
                UiKit::Place(rail->rectTransform(), {0.5f, 0.5f}, {0.5f * step, 22}, {step, 6});
                rail->raycastTarget = false;
            }
            Label("Text", s, "", 19, {0, -28}, {step - 4, 56});
            Image* on = UiFactory::CreateImage("Mission_Station_On", s, UiSprites::Circle(40, ACCENT, INK, 3));
            UiKit::Place(on->rectTransform(), {0.5f, 0.5f}, {0, 22}, {40, 40});
            Image* off = UiFactory::CreateImage("Mission_Station_Off", s, UiSprites::Circle(28, FACE_TOP, DIM_INK, 3));
            UiKit::Place(off->rectTransform(), {0.5f, 0.5f}, {0, 22}, {28, 28});
            on->raycastTarget = off->raycastTarget = false;
        }
        layout->SetActive(false);
        out.emplace_back(layout);
    }
}

void FuelGauge(GameObject* parent) {
    Image* frame = Panel("FuelGaugeFrame", parent, {1, 1}, {-190, -52}, {300, 84});
    Image* can = UiFactory::CreateImage("Can", &frame->gameObject(), UiSprites::Icon(UiIcon::FuelCan, 44, ACCENT));
    UiKit::Place(can->rectTransform(), {0, 0.5f}, {34, 0}, {44, 44});
    can->raycastTarget = false;
    // Eleven pictures, one per level; the gauge shows the one for the tank's whole units.
    GameObject* levels = &UiFactory::CreateRect(MainMenuController::FUEL_GAUGE, &frame->gameObject(), {0, 0.5f},
                                                {170, 6}, {200, 40})->gameObject();
    for (int k = 0; k <= 10; ++k) {
        RectTransform* r = UiFactory::CreateStretched(k < 10 ? "Fuel_0" + std::to_string(k) : "Fuel_10", levels);
        GameObject* level = &r->gameObject();
        for (int cell = 0; cell < 10; ++cell) {
            const Vec4 c = cell < k ? (k <= 2 ? Vec4(0.90f, 0.25f, 0.18f, 1) : ACCENT) : Vec4(0.25f, 0.28f, 0.34f, 1);
            Image* bar = UiFactory::CreateImage("Cell", level, UiSprites::RoundedRect(4, c));
            UiKit::Place(bar->rectTransform(), {0, 0.5f}, {9.0f + cell * 20.0f, 0}, {15, 32});
            bar->raycastTarget = false;
        }
        Label("Amount", level, std::to_string(k) + " / 10", 17, {0, -30}, {200, 22}, DIM_INK);
        level->SetActive(false);
    }
}

GameObject* FuelOffer(GameObject* parent, MainMenuController* menu) {
    GameObject* shade = &UiFactory::CreateStretched("FuelOffer", parent)->gameObject();
    shade->AddComponent<Image>()->color = {0, 0, 0, 0.55f};
    Image* box = Panel("Box", shade, {0.5f, 0.5f}, {0, 0}, {640, 360});
    GameObject* b = &box->gameObject();
    Image* can = UiFactory::CreateImage("Icon", b, UiSprites::Icon(UiIcon::FuelCan, 90, ACCENT));
    UiKit::Place(can->rectTransform(), {0.5f, 1}, {0, -80}, {90, 90});
    Label("Title", b, "Need more fuel?", 38, {0, 40}, {600, 50});
    Label("Body", b, "Watch a short video to add 1 unit of fuel.", 24, {0, -4}, {600, 40}, DIM_INK);
    FaceButton("ButtonWatchVideo", b, "WATCH VIDEO", {0.5f, 0}, {-140, 70}, {250, 92}, menu, "WatchVideo", GO_BOTTOM,
               GO_TOP);
    FaceButton("ButtonClose", b, "CLOSE", {0.5f, 0}, {140, 70}, {220, 92}, menu, "CloseFuelOffer");
    return shade;
}
}  // namespace

MainMenuController* MenuLayout::Build(GameObject* stopPoints, GameObject* settings) {
    GameObject* canvas = UiFactory::CreateCanvas("MainMenu", {1280, 720}, 0.5f, 10);
    GameObject* ui = &UiFactory::CreateStretched("MenuUI", canvas)->gameObject();
    canvas->AddComponent<ringline::VaroCanvasResizer>();
    GameObject* top = &UiFactory::CreateRect("TOP", ui, {0.5f, 1}, {0, -90}, {1280, 180})->gameObject();
    Panel("StripBackground", top, {0.5f, 0.5f}, {-150, 0}, {940, 150});
    ScrollRect* strip = UiFactory::CreateScrollView("Strip", top, {900, 130}, true, 14);
    UiKit::Place(*strip->gameObject().GetComponent<RectTransform>(), {0.5f, 0.5f}, {-150, 0}, {900, 130});
    RectTransform* contents = strip->content.get();

    std::vector<GameObject*> entries;
    for (const ringline::TrainRoster::Entry& e : ringline::TrainRoster::Entries()) {
        Image* face = UiFactory::CreateImage(std::string(e.name), &contents->gameObject(),
                                             UiSprites::ButtonFace(18, FACE_BOTTOM, FACE_TOP, PANEL_EDGE, 2.0f));
        face->type = Image::Type::Sliced;
        face->rectTransform().SetSizeDelta({160, 118});
        GameObject* go = &face->gameObject();
        auto* train = go->AddComponent<ringline::TrainConfig>();
        ringline::TrainRoster::Configure(e, *train);
        train->LoadAllMissions();
        if (!train->HasMissions()) {
            Object::DestroyImmediate(go);
            continue;
        }
        Image* selected = UiFactory::CreateImage("Selected", go, UiSprites::RoundedRect(18, {0, 0, 0, 0}, ACCENT, 5));
        selected->type = Image::Type::Sliced;
        selected->rectTransform().SetAnchors({0, 0}, {1, 1});
        selected->rectTransform().SetSizeDelta({8, 8});
        selected->raycastTarget = false;
        selected->gameObject().SetActive(false);
        Image* icon = UiFactory::CreateImage("Icon", go, UiSprites::Icon(UiIcon::Play, 34, ACCENT));
        UiKit::Place(icon->rectTransform(), {0.5f, 1}, {0, -30}, {34, 34});
        icon->raycastTarget = false;
        Text* name = Label("Name", go, std::string(e.name), 26, {0, -22}, {150, 36});
        // A long entry name ("BULET_TRAIN") shrinks to fit its button instead of being cut.
        name->resizeTextForBestFit = true;
        name->resizeTextMinSize = 14;
        name->resizeTextMaxSize = 26;
        entries.push_back(go);
    }

    GameObject* bottom = &UiFactory::CreateRect("BOTTOM", ui, {0.5f, 0}, {-150, 150}, {940, 270})->gameObject();
    Image* background = Panel("Mission_Background", bottom, {0.5f, 0.5f}, {0, 0}, {940, 270});
    GameObject* planner = &background->gameObject();
    Text* heading = Label("TravelPlanner", planner, "Travel Planner", 30, {0, 102}, {760, 44});
    Text* machine = Label("MachineName", planner, "", 24, {0, 68}, {760, 34}, ACCENT);
    GameObject* list = &UiFactory::CreateRect("STATIONS_LIST", planner, {0.5f, 0.5f}, {0, -30}, {720, 140})->gameObject();
    std::vector<Ref<GameObject>> layouts;
    StationLayouts(list, layouts);
    Image* lock = UiFactory::CreateImage("Locker", planner, UiSprites::Icon(UiIcon::Lock, 64, ACCENT));
    UiKit::Place(lock->rectTransform(), {1, 1}, {-50, -48}, {64, 64});
    lock->raycastTarget = false;
    Text* lockText = Label("LockerText", planner, "LOCKED - finish the previous route first", 22, {0, -118}, {700, 28}, ACCENT);

    // Objects of a scene wake in creation order: the controller's comes after every entry.
    GameObject* menuObject = GameObject::Create("MainMenuController");
    auto* menu = menuObject->AddComponent<MainMenuController>();
    FaceButton("ButtonLeft", planner, "<", {0, 0.5f}, {60, -30}, {96, 130}, menu, "OnLeftButtonClick", FACE_BOTTOM,
               FACE_TOP, 54);
    FaceButton("ButtonRight", planner, ">", {1, 0.5f}, {-60, -30}, {96, 130}, menu, "OnRightButtonClick", FACE_BOTTOM,
               FACE_TOP, 54);
    Button* depart = FaceButton("ButtonDepartNow", ui, "DEPART", {1, 0}, {-165, 150}, {270, 150}, menu,
                                "OnDepartNowButtonClick", GO_BOTTOM, GO_TOP, 44);
    FuelGauge(ui);
    Button* fuel = FaceButton("ButtonFuel", ui, "+ FUEL", {1, 1}, {-190, -150}, {200, 84}, menu, "OnFuelButtonClick",
                              ACCENT_DARK, ACCENT);
    Button* quit = FaceButton("ButtonQuit", ui, "QUIT", {1, 1}, {-190, -250}, {200, 84}, menu, "OnQuitButtonClick");
    Button* options = FaceButton("ButtonSettings", ui, "SETTINGS", {1, 1}, {-190, -250}, {200, 84}, nullptr, "");
    if (settings) options->onClick.AddBinding(OperationBinding::ToObject(settings, "Open"));
    for (GameObject* e : entries)
        if (auto* b = e->AddComponent<Button>()) {
            b->targetGraphic = e->GetComponent<Image>();
            b->onClick.AddBinding(OperationBinding::ToComponent(menu, "OnScrollBarButtonClick", e->name));
        }

    menu->ContentsView = contents;
    menu->travelPlanner = heading;
    menu->machineName = machine;
    menu->departNowButton = &depart->gameObject();
    menu->quitButton = &quit->gameObject();
    menu->fuelButton = &fuel->gameObject();
    menu->FuelOffer = FuelOffer(canvas, menu);
    menu->StationList = layouts;
    menu->lockers = {&lock->gameObject(), &lockText->gameObject()};
    menu->StopPoints = stopPoints;
    menu->MenuUI = ui;
    return menu;
}

}  // namespace content
