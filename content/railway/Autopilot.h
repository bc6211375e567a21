// Plays the game scene as a player would, through the menu and the HUD only: taps a locomotive entry,
// taps depart, then moves the throttle and brake by the named input axes and taps the safe brake,
// stopping inside every stop zone of the mission and waiting out the countdown. It prints a line for
// each thing it does; asked to, it ends the program with the run's outcome.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/track/TrackSpline.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace content {

class Autopilot : public engine::Behaviour {
    RINGLINE_COMPONENT(Autopilot)
  public:
    struct Request {
        std::optional<std::string> consist;  // entry to tap in the strip
        bool drive = false;
        bool quitWhenDone = false;
    };
    // Read by the game scene when it builds.
    static void SetRequest(Request request) { PendingRequest() = std::move(request); }
    static std::optional<Request> TakeRequest();
    // 0 completed, 1 derailed or failed; empty while nothing ended the program.
    static std::optional<int> ExitCode() { return Outcome(); }

    Request request;
    std::shared_ptr<const TrackSpline> line;
    float cruiseSpeed = 22.0f;      // m/s
    float plannedDeceleration = 0.3f;  // m/s^2 the approach plans for
    float stuckSeconds = 240.0f;

    void Update() override;

    // Target speed at `remaining` metres before the stop marker.
    static float ApproachSpeed(float remaining, float cruise, float deceleration);

  private:
    enum class Phase { WaitForMenu, SelectEntry, Depart, Drive, WaitForGrant, WaitForEnd, Done };
    struct Stop {
        int station = 0;
        std::string name;
        engine::GameObject* object = nullptr;
    };
    void Say(const std::string& line) const;
    void Finish(bool completed, const std::string& why);
    bool Tap(const std::string& objectName);
    void SetControls(float throttle, float brake);
    void PlanStops();
    Stop* NextStop();
    float RemainingTo(const Stop& stop) const;
    void DriveStep();

    static std::optional<Request>& PendingRequest();
    static std::optional<int>& Outcome();

    Phase phase = Phase::WaitForMenu;
    float phaseTime = 0.0f;
    bool tapReleasePending = false;
    bool dragged = false;
    bool going = false;
    bool sawDerail = false;
    bool sawFinish = false;
    std::vector<Stop> stops;
    float progressAt = 0.0f;
    float lastRemaining = 0.0f;
    float sinceProgress = 0.0f;
    std::string runEntry;
    std::string runConvoy;
    int runIndex = 0;
};

}  // namespace content
