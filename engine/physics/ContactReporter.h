// Turns the touches of each physics step into enter and exit reports and delivers them to
// behaviours. Used by the physics world after each step.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/ContactRecorder.h"

namespace engine {

class Collider;

// OnCollisionEnter when two solid colliders start touching, OnTriggerEnter/OnTriggerExit when a
// collider starts or stops overlapping a trigger. Reports go, in a fixed order (the colliders'
// registration order), to the live behaviours of each collider's object and of its body's object.
// A pair ends once: the step that no longer finds it, or its collider leaving the world, whichever
// comes first; an exit goes only to the sides that were told of the enter.
class ContactReporter {
  public:
    void Process(const std::vector<ContactRecorder::Touch>& touches);
    // The collider is leaving the world (deactivated, disabled, destroyed): its pairs end now, with
    // exit reports, while both sides are still in place to hear them. A collider that only loses
    // its body stays in the world as static geometry: it ends its trigger pairs (the body's object
    // hears the exit) and keeps its contacts, which go on touching.
    void Leave(std::uint32_t colliderSequence, bool keepContacts = false);
    // The same without reports, for colliders torn down outside the lifecycle (destructors).
    void Forget(std::uint32_t colliderSequence);
    std::size_t touchingCount() const { return touching.size(); }

  private:
    static constexpr std::uint8_t SIDE_A = 1, SIDE_B = 2;
    struct Pair {
        std::uint64_t key;
        bool trigger;
        Ref<Collider> a, b;
        std::uint8_t told = 0;  // the sides that have heard the enter
    };
    // Receivers may end pairs while reports are still going out; look them up afresh each time.
    Pair* Find(std::uint64_t key);
    std::vector<Pair> Take(std::uint32_t colliderSequence, bool keepContacts);
    static void ReportExit(const Pair& pair);

    std::vector<Pair> touching;  // sorted by key
};

}  // namespace engine
