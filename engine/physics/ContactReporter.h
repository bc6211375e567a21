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
class ContactReporter {
  public:
    void Process(const std::vector<ContactRecorder::Touch>& touches);
    // The collider left the world: its pairs end without an exit report (it enters anew when it returns).
    void Forget(std::uint32_t colliderSequence);
    std::size_t touchingCount() const { return touching.size(); }

  private:
    struct Pair {
        std::uint64_t key;
        bool trigger;
        Ref<Collider> a, b;
    };
    std::vector<Pair> touching;  // sorted by key
};

}  // namespace engine
