/*
 * Runs a scripted play session as a phase machine that Update advances once per frame: wait for
 * the menu, select an entry, depart, drive, wait for the grant, wait for the end. PlanStops fills
 * the stop list at the moment play begins, and NextStop and RemainingTo then tell DriveStep which
 * marker to aim for and how far off it is. Output goes through injected axes and mouse presses, so
 * sliders move gradually and a tap needs a second Update to be released. The phases share one
 * timer, phaseTime, which spaces out repeated taps as well as measuring waits. Finish either
 * records an outcome and quits, or prepares another round.
 */
#include "content/railway/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "content/world/StopPointBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/RailGuide.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/locomotive/TrainEngine.h"
#include "game/menus/MainMenuController.h"
#include "game/session/ConvoyNames.h"
#include "game/session/ConvoySpawner.h"
#include "game/session/DerailDetection.h"
#include "game/session/StopGrade.h"
#include "game/session/StopStationSignController.h"
#include "game/session/TrainConfig.h"

namespace content {

using namespace engine;
using ringline::GameStatus;
using ringline::MainMenuController;
using ringline::TrainEngine;

namespace {
// How far past the marker a stop still counts: the zone is 40 m and the locomotive must stand in it.
constexpr float MARKER_WINDOW = 14.0f;

MainMenuController* Menu() {
    GameObject* go = GameObject::Find("MainMenuController");
    return go ? go->GetComponent<MainMenuController>() : nullptr;
}

float SliderValue(const char* name) {
    GameObject* go = GameObject::Find(name);
    auto* s = go ? go->GetComponent<Slider>() : nullptr;
    return s ? s->value() : 0.0f;
}

// The axis that moves a slider towards `target`, as a held key would.
float AxisToward(const char* slider, float target) {
    // The gain of 8 gives full deflection from a difference of 0.125 upwards and eases off closer
    // in: slider 0.50 with target 0.55 yields 0.4. Below 0.01 the axis rests, which keeps the
    // slider from hunting around its target. A slider that can't be found reads as 0.
    const float diff = target - SliderValue(slider);
    return std::fabs(diff) < 0.01f ? 0.0f : Math::Clamp(diff * 8.0f, -1.0f, 1.0f);
}
}  // namespace

std::optional<Autopilot::Request>& Autopilot::PendingRequest() {
    static std::optional<Request> pending;
    return pending;
}

std::optional<int>& Autopilot::Outcome() {
    static std::optional<int> outcome;
    return outcome;
}

std::optional<Autopilot::Request> Autopilot::TakeRequest() {
    auto r = std::move(PendingRequest());
    // Moving out of an optional leaves it engaged with a moved-from value, so the reset is what
    // makes a second take come back empty.
    PendingRequest().reset();
    return r;
}

float Autopilot::ApproachSpeed(float remaining, float cruise, float deceleration) {
    if (remaining <= 0.3f) return 0.0f;
    // A creep for the last metres, so the train does not stall short of the marker.
    return std::min(cruise, std::max(1.2f, std::sqrt(2.0f * deceleration * remaining)));
}

void Autopilot::Say(const std::string& text) const {
    std::printf("autopilot: %s\n", text.c_str());
    // Flushed per line so that progress shows at once even when stdout is a pipe or a log file.
    std::fflush(stdout);
}

// Presses the left button at the object's centre, the mean of its four world corners, and leaves
// it held; the next Update lets go. Returns false without touching the mouse when the object or
// its RectTransform is missing.
bool Autopilot::Tap(const std::string& objectName) {
    GameObject* go = GameObject::Find(objectName);
    auto* rect = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    Vec3 corners[4];
    rect->GetWorldCorners(corners);
    const Vec3 centre = 0.25f * (corners[0] + corners[1] + corners[2] + corners[3]);
    Input::InjectMousePosition({centre.x, centre.y});
    Input::InjectMouseButton(0, true);
    tapReleasePending = true;
    return true;
}

// Call this every frame while driving: each call only sets how hard the axes push for now, judged
// from where the sliders stand at that moment.
void Autopilot::SetControls(float throttle, float brake) {
    Input::InjectAxis("Vertical", AxisToward(TrainEngine::PATH_THROTTLE, throttle));
    Input::InjectAxis("Brake", AxisToward(TrainEngine::PATH_BRAKE, brake));
}

void Autopilot::PlanStops() {
    stops.clear();
    MainMenuController* menu = Menu();
    if (!menu || !menu->activeTrain) return;
    const ringline::MissionConfig mission = menu->activeTrain->GetActualMission();
    going = mission.IsInverted;
    const std::string_view direction = going ? ringline::ConvoySpawner::DIRECTION_GOING : ringline::ConvoySpawner::DIRECTION_BACK;
    // Starts at 1, so the first station of the list is never planned as a stop. Stations beyond
    // the end of StationEnabled count as disabled, and those without a stop object in the scene
    // are left out, so each planned stop has a non-null object.
    for (std::size_t i = 1; i < mission.StationList.size(); ++i) {
        if (i >= mission.StationEnabled.size() || !mission.StationEnabled[i]) continue;
        Stop s;
        s.station = mission.StationList[i];
        s.name = ringline::ConvoySpawner::StopPointName(s.station, direction);
        s.object = GameObject::Find(s.name);
        if (s.object) stops.push_back(s);
    }
}

// A stop counts as still to be served while its MeshRenderer is enabled, and the first such stop
// in mission order wins. The result points into `stops`, so it must not be kept across a PlanStops
// call.
Autopilot::Stop* Autopilot::NextStop() {
    for (Stop& s : stops) {
        auto* r = s.object ? s.object->GetComponent<MeshRenderer>() : nullptr;
        if (r && r->enabled()) return &s;
    }
    return nullptr;
}

// Metres left to the marker, negative once past it. The train's place is the midpoint between its
// first and last bogie along the line; without a usable guide or line, the negated StopGrade
// offset stands in.
float Autopilot::RemainingTo(const Stop& stop) const {
    TrainEngine* loco = TrainEngine::instance.get();
    auto* guide = loco ? loco->GetComponent<RailGuide>() : nullptr;
    if (!guide || !line || guide->bogieCount() == 0) {
        if (!loco) return 0.0f;
        return -ringline::StopGrade::OffsetAlong(stop.object->transform(), loco->transform().position());
    }
    const float at = 0.5f * (guide->DistanceAlong(0) + guide->DistanceAlong(guide->bogieCount() - 1));
    const float target = StopPointBuilder::ZoneCentre(stop.station, going);
    const float length = line->Length();
    // Distance along the line falls when going and rises when coming back, hence the swapped
    // operands. The result is then wrapped to the shorter way round the ring: on a 3000 m line,
    // going from 100 to a target at 2900 gives -2800, which becomes 200.
    float d = going ? at - target : target - at;
    d = std::fmod(d, length);
    if (d > 0.5f * length) d -= length;
    if (d < -0.5f * length) d += length;
    return d;
}

void Autopilot::Finish(bool completed, const std::string& why) {
    Say(why);
    SetControls(0, 0);
    // SetControls may have left an axis pushing a slider back to zero. Both axes are cleared
    // afterwards because DriveStep no longer runs to update them, and a leftover value would act
    // like a key held down.
    Input::InjectAxis("Vertical", 0);
    Input::InjectAxis("Brake", 0);
    if (request.quitWhenDone) {
        Outcome() = completed ? 0 : 1;
        Application::Quit();
        phase = Phase::Done;
    } else {
        // Without quitting, a driving request goes back to Depart and taps for another run.
        phase = request.drive ? Phase::Depart : Phase::Done;
        phaseTime = 0;
    }
}

void Autopilot::Update() {
    // The release takes an Update of its own, so press and release fall in different frames and
    // the UI can see both. Returning here also keeps a new tap from starting before the old one
    // ends.
    if (tapReleasePending) {
        Input::InjectMouseButton(0, false);
        tapReleasePending = false;
        return;
    }
    phaseTime += Time::deltaTime;
    MainMenuController* menu = Menu();
    switch (phase) {
    case Phase::WaitForMenu:
        if (menu && menu->started() && menu->activeTrain && phaseTime > 0.2f) {
            // With neither an entry nor `drive` requested, Depart is still entered: it taps
            // nothing and takes over once play starts by other means.
            phase = request.consist ? Phase::SelectEntry : Phase::Depart;
            phaseTime = 0;
        }
        break;
    case Phase::SelectEntry: {
        GameObject* entry = GameObject::Find(*request.consist);
        if (!entry || !entry->GetComponent<ringline::TrainConfig>()) {
            Say("no locomotive entry named '" + *request.consist + "' in the strip");
            Finish(false, "mission failed: nothing to drive");
            break;
        }
        // Selection is confirmed by the menu's active train, not by the tap having been sent.
        // Until they match, the steps below repeat: drag, wait 0.3 s, tap.
        if (menu->activeTrain.get() == entry->GetComponent<ringline::TrainConfig>()) {
            Say("selected " + *request.consist);
            request.consist.reset();
            phase = request.drive ? Phase::Depart : Phase::Done;
            phaseTime = 0;
            break;
        }
        // Drag the strip to bring the entry into view once, let the strip settle (it keeps its ends
        // inside the view), then tap the entry where it stands.
        if (!dragged && menu->ContentsView) {
            auto* viewport = menu->ContentsView->transform().parent();
            auto* view = viewport ? viewport->gameObject().GetComponent<RectTransform>() : nullptr;
            if (view) {
                // Shifts the strip by half the view's width less the entry's local x: a view 1000
                // wide and an entry at 700 give -200.
                const float x = view->size().x * 0.5f - entry->transform().localPosition().x;
                menu->ContentsView->SetAnchoredPosition({x, menu->ContentsView->anchoredPosition().y});
            }
            dragged = true;
            phaseTime = 0;
        } else if (phaseTime > 0.3f) {
            Tap(entry->name);
            dragged = false;
            phaseTime = 0;
        }
        break;
    }
    case Phase::Depart:
        // Tested before anything else in this phase, so a departure is noticed however it came
        // about. The entry, route and convoy are stored now because the closing report is written
        // only after the game is back in the main menu.
        if (MainMenuController::gameStatus == GameStatus::game_play) {
            PlanStops();
            sawDerail = sawFinish = false;
            sinceProgress = 0;
            lastRemaining = 1e9f;
            const std::string entry = menu && menu->activeTrain ? menu->activeTrain->name() : "?";
            runEntry = entry;
            runIndex = menu && menu->activeTrain ? menu->activeTrain->actual_mission_number : 0;
            const auto convoy = ringline::Convoys::ForEntry(entry);
            runConvoy = convoy ? std::string(ringline::Convoys::Name(*convoy)) : "?";
            std::string names;
            for (const Stop& s : stops) names += " " + s.name;
            Say("departure of " + entry + " on route #" +
                std::to_string(menu && menu->activeTrain ? menu->activeTrain->actual_mission_number + 1 : 0) +
                " (" + (going ? "GOING" : "BACK") + "), stops:" + names);
            phase = stops.empty() ? Phase::WaitForEnd : Phase::Drive;
            phaseTime = 0;
            break;
        }
        if (!request.drive) break;
        if (menu && menu->FuelOffer && menu->FuelOffer->activeSelf()) {
            Finish(false, "mission failed: the tank is empty");
            break;
        }
        // Leaves a second between taps, so the game has time to act on one before the next is
        // sent.
        if (phaseTime > 1.0f) {
            if (menu && menu->activeTrain && !menu->activeTrain->CheckIfActualMissionIsUnlocked()) {
                Finish(false, "mission failed: the route on display is locked");
                break;
            }
            Tap("ButtonDepartNow");
            phaseTime = 0;
        }
        break;
    case Phase::Drive:
        DriveStep();
        break;
    case Phase::WaitForGrant:
    case Phase::WaitForEnd:
        // Both waiting phases hold the throttle at zero and the brake full on.
        SetControls(0, 1);
        if (ringline::DerailDetection::derailed) sawDerail = true;
        if (phase == Phase::WaitForGrant) {
            Stop* next = NextStop();
            // The grant is read from the stop list: once the served stop's renderer goes off,
            // NextStop yields another stop or none. progressAt still holds the index of the stop
            // that DriveStep was serving.
            if (!next || next->object != stops[static_cast<std::size_t>(progressAt)].object) {
                const Stop& served = stops[static_cast<std::size_t>(progressAt)];
                const float offset = ringline::StopGrade::OffsetAlong(served.object->transform(),
                                                                      TrainEngine::instance->transform().position());
                Say("departure granted at " + served.name + ": " + ringline::StopGrade::Describe(offset));
                phase = next ? Phase::Drive : Phase::WaitForEnd;
                phaseTime = 0;
            } else if (phaseTime > 20.0f) {
                Say("no countdown at " + next->name + "; driving again");
                phase = Phase::Drive;
            }
        }
        // Tested again rather than chained with else, since the block above may just have switched
        // to WaitForEnd. The finish flag is latched, so it still counts when the status turns to
        // main_menu in a later frame.
        if (phase == Phase::WaitForEnd) {
            for (auto* c : GameObject::FindObjectsOfType<ringline::StopStationSignController>())
                if (c->levelFinished) sawFinish = true;
        }
        if (MainMenuController::gameStatus == GameStatus::main_menu) {
            const std::string run = runEntry + " (" + runConvoy + ") mission index " + std::to_string(runIndex) +
                                    " (route #" + std::to_string(runIndex + 1) + ")";
            if (sawFinish && !sawDerail)
                Finish(true, "mission completed: " + run);
            else
                Finish(false, "mission failed: " + run + (sawDerail ? " derailed" : " ended before its last stop"));
        }
        break;
    case Phase::Done:
        break;
    }
}

void Autopilot::DriveStep() {
    TrainEngine* loco = TrainEngine::instance.get();
    if (ringline::DerailDetection::derailed || MainMenuController::gameStatus != GameStatus::game_play || !loco) {
        sawDerail = sawDerail || ringline::DerailDetection::derailed;
        phase = Phase::WaitForEnd;
        return;
    }
    Stop* next = NextStop();
    if (!next) {
        phase = Phase::WaitForEnd;
        return;
    }
    // Pointer difference gives the stop's index in `stops`, which WaitForGrant uses to recognise
    // the stop it is waiting at.
    progressAt = static_cast<float>(next - stops.data());
    auto* body = loco->GetComponent<RigidBody>();
    const float speed = body ? glm::length(body->velocity()) : 0.0f;
    const float remaining = RemainingTo(*next);
    if (remaining < lastRemaining - 0.5f) {
        lastRemaining = remaining;
        sinceProgress = 0;
    } else {
        sinceProgress += Time::deltaTime;
    }
    if (sinceProgress > stuckSeconds) {
        Finish(false, "mission failed: no progress towards " + next->name);
        return;
    }
    const bool atMarker = remaining <= 0.3f && remaining > -MARKER_WINDOW;
    // The same button sets and releases the safe brake, so taps are kept 0.3 s apart to let one
    // take effect before another could reverse it. The sliders go to neutral until the brake is
    // off.
    if (loco->safeBrakeIsOn && !atMarker) {
        if (phaseTime > 0.3f) {
            Say("releasing the safe brake");
            Tap("ButtonSafeBrake");
            phaseTime = 0;
        }
        SetControls(0, 0);
        return;
    }
    const float target = atMarker ? 0.0f : ApproachSpeed(remaining, cruiseSpeed, plannedDeceleration);
    float throttle = 0, brake = 0;
    // Throttle grows with the shortfall: 2 m/s too slow gives 0.55, and 5 m/s or more gives full.
    // Braking starts only beyond 0.2 m/s of excess: 0.5 m/s too fast gives 0.5, and about 1.13 m/s
    // gives full. Between the two the train coasts, which avoids flipping between throttle and
    // brake.
    const float error = target - speed;
    if (target == 0.0f) {
        brake = 1;
    } else if (error > 0.0f) {
        throttle = Math::Clamp(0.25f + 0.15f * error, 0.0f, 1.0f);
    } else if (error < -0.2f) {
        brake = Math::Clamp(0.1f - 0.8f * error, 0.0f, 1.0f);
    }
    SetControls(throttle, brake);
    // Printed every 50th frame when the environment variable is set; each control pair is the
    // value asked for, then where the slider stands.
    if (std::getenv("RINGLINE_AUTOPILOT_TRACE") && Time::frameCount % 50 == 0)
        std::printf("trace: remaining %.1f speed %.2f target %.2f throttle %.2f/%.2f brake %.2f/%.2f safe %d\n", remaining,
                    speed, target, throttle, SliderValue(TrainEngine::PATH_THROTTLE), brake,
                    SliderValue(TrainEngine::PATH_BRAKE), loco->safeBrakeIsOn);
    if (atMarker && speed < ringline::StopStationSignController::STAND_STILL_SPEED && phaseTime > 0.3f) {
        char text[160];
        std::snprintf(text, sizeof text, "standing at %s, %.1f m from the marker; safe brake on", next->name.c_str(),
                      static_cast<double>(std::fabs(remaining)));
        Say(text);
        Tap("ButtonSafeBrake");
        phase = Phase::WaitForGrant;
        phaseTime = 0;
    }
}

}  // namespace content
