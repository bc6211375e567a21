// On a vehicle body of a consist: the first body collision of a run derails the train: the consist
// breaks, the driver loses control, the camera circles the wreck and the menu returns after 5 s.
#pragma once

#include <random>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class AudioSource;
}

namespace ringline {

class SmoothFollow3D;

class DerailDetection : public engine::Behaviour {
    RINGLINE_COMPONENT(DerailDetection)
  public:
    engine::Ref<engine::AudioSource> soundDerail;
    engine::Ref<engine::AudioSource> soundCrash;
    engine::Ref<SmoothFollow3D> smoothFollow3D;
    engine::Ref<engine::Transform> centerOfMass;
    static inline bool derailed = false;

    static constexpr float BACK_TO_MENU_DELAY = 5.0f;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void Update() override;
    // A consist removed before its return fires must not bring the menu back a second time.
    void OnDisable() override;
    void BreakConvoy();
    void BackToMainMenu();

    // The break rule on a consist of `count` vehicles: the indices whose couplings go. Two vehicles
    // fall apart; three or four break between the locomotive's pair and the rear; longer ones lose up
    // to two couplings among vehicles 2 .. count - 3.
    static std::vector<int> BreakIndices(int count, std::minstd_rand& random);

    RINGLINE_OPERATIONS(DerailDetection, RINGLINE_OP(DerailDetection, BackToMainMenu),
                        RINGLINE_OP(DerailDetection, BreakConvoy))
};

}  // namespace ringline
