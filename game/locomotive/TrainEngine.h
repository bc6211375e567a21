// The locomotive of a consist: turns the HUD's throttle and brake sliders into wheel torques every
// physics step (gear bands, an engine-speed model, service and safe brake), drives the speedometer,
// tachometer and engine sounds, horn and bell, and builds the driving HUD before its first frame.
// The convoy template sets its per-locomotive values; the newest locomotive is `instance`.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelContact.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace ringline {

class TrainEngine : public engine::Behaviour {
    RINGLINE_COMPONENT(TrainEngine)
  public:
    static inline float SPEED_ACERT = 1.75f;
    static constexpr float KMH_PER_MS = 3.6f;
    static constexpr float MPH_PER_MS = 2.237f;
    static constexpr float RPM_UP_PER_STEP = 0.5f;
    static constexpr float RPM_DOWN_PER_STEP = 5.0f;
    static constexpr const char* WHEEL_ANIMATION_STATE = "AnimationWheels";

    int indexOfCab = 0;
    engine::Ref<engine::AudioSource> soundHorn;
    engine::Ref<engine::AudioSource> soundBell;
    bool steamSound = false;
    std::vector<engine::Ref<engine::AudioSource>> listOfSoundEngine;
    std::vector<engine::Ref<engine::AudioSource>> listOfSoundBrake;
    float powerDirection = -1.0f;
    const engine::ObjectTemplate* gameHUDTemplate = nullptr;
    bool isElectricTrain = false;
    engine::Ref<engine::Slider> sliderThrottle;
    float brakeEfficiency = 0.5f;
    engine::Ref<engine::Slider> sliderBrake;
    engine::Ref<engine::GameObject> centerOfMass;
    float wheelRotatinFactor = 5.0f;
    bool useWheelTransformAnimation = false;
    float animationSpeedFactor = 1.0f;
    // Plays the state WHEEL_ANIMATION_STATE (wheels, and rods where the locomotive has them).
    engine::Ref<engine::Animation> animationWheels;
    std::vector<engine::Ref<engine::Transform>> listOfWheels;
    // Wheel turn not shown yet (see VehicleWheels::Spin).
    float pendingWheelTurn = 0.0f;
    std::vector<engine::Ref<engine::WheelContact>> listOfWheelColliders;
    float currentEnginePower = 0.0f;
    float maxEnginePower = 2500.0f;
    float brakeTorque = 0.0f;
    float currentSpeed = 0.0f;
    bool reverseIsOn = false;
    bool startOnSafeBreak = true;
    bool safeBrakeIsOn = false;
    bool showKMH = true;
    engine::Ref<engine::Text> textSpeedometer;
    engine::Ref<engine::Image> imageSpeedometerNeedle;
    float offsetSpeedometerNeedle = 0.0f;
    float offsetEndSpeedometerNeedle = 0.0f;
    engine::Ref<engine::Text> textTachometer;
    engine::Ref<engine::Image> imageTachometerNeedle;
    float offsetTachometerNeedle = -155.0f;
    float offsetEndTachometerNeedle = 306.0f;
    float rpmAccert = 1.0f;
    float maxRPM = 950.0f;
    float minRPM = 150.0f;
    float currentRPM = 0.0f;
    float maxSpeed = 120.0f;
    float engineSoundModifier = 0.0f;
    engine::Ref<engine::AudioSource> engineAudioSource;
    engine::Ref<engine::Transform> wagonConnectPoint;
    engine::Ref<engine::RigidBody> nextWagon;
    engine::Ref<engine::RigidBody> currentRigidbody;
    static inline engine::Ref<engine::GameObject> gameHUD;
    static inline engine::Ref<TrainEngine> instance;
    float totalTime = 1000.0f;
    int lastIndex = 0;
    int cameraIndex = 0;
    float gearRatio = 1.0f;

    // The HUD elements, by path under the HUD's first child.
    static constexpr const char* PATH_THROTTLE = "sliderThrottle";
    static constexpr const char* PATH_BRAKE = "sliderBrake";
    static constexpr const char* PATH_SPEED_TEXT = "SpeedometerBackground/TextSpeedometer";
    static constexpr const char* PATH_SPEED_NEEDLE = "SpeedometerBackground/Needle";
    static constexpr const char* PATH_RPM_TEXT = "TachometerBackground/TextTachometer";
    static constexpr const char* PATH_RPM_NEEDLE = "TachometerBackground/Needle";
    static constexpr const char* HUD_BUTTONS[] = {"ButtonBell",  "ButtonCenterCamera", "ButtonChangeCamera",
                                                  "ButtonHorn",  "ButtonLight",        "ButtonSafeBrake"};
    static constexpr const char* BUTTON_REVERSE = "ButtonReverse";

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

    void OnButtonSafeBrakeClick();
    void OnButtonReverseClick();
    void OnButtonHornDown();
    void OnButtonHornUp();
    void OnButtonBellDown();
    void OnButtonBellUp() {}
    void StartHorn();
    void StopHorn();
    // The driving views (see DrivingViews): the change-camera button advances them.
    void OnButtonChangeCameraDown();
    void OnButtonChangeCameraUp() {}
    void SetCamera(int cameraIndex);
    void ActivateGameCameras();
    void SetTunnelView();

    // Gear ratio of the band the speed falls in (display unit against maxSpeed); `current` above it.
    static float GearRatioFor(float speed, float maxSpeed, float current);
    // "000": rounded, at least three digits.
    static std::string Format000(float value);
    // Exhaust beats played since start (steam scheme): the chimney puffs in time with them.
    int exhaustBeats() const { return beatCount; }

    RINGLINE_OPERATIONS(TrainEngine, RINGLINE_OP(TrainEngine, OnButtonSafeBrakeClick),
                        RINGLINE_OP(TrainEngine, OnButtonReverseClick), RINGLINE_OP(TrainEngine, OnButtonHornDown),
                        RINGLINE_OP(TrainEngine, OnButtonHornUp), RINGLINE_OP(TrainEngine, OnButtonBellDown),
                        RINGLINE_OP(TrainEngine, OnButtonBellUp), RINGLINE_OP(TrainEngine, StartHorn),
                        RINGLINE_OP(TrainEngine, StopHorn), RINGLINE_OP(TrainEngine, OnButtonChangeCameraDown),
                        RINGLINE_OP(TrainEngine, OnButtonChangeCameraUp), RINGLINE_OP(TrainEngine, SetCamera),
                        RINGLINE_OP(TrainEngine, ActivateGameCameras), RINGLINE_OP(TrainEngine, SetTunnelView))

  private:
    void BuildHud();
    void ApplySafeBrake();
    void DriveWheels();
    void CheckElectricReverse();
    void SpinWheels();
    void ApplyServiceBrake();
    void UpdateBrakeSound();
    void UpdateSpeedometer();
    void UpdateEngineSound();
    void UpdateRpm();
    void UpdateTachometer();
    // The wheel animation state of animationWheels; a missing one is a template error, logged once.
    engine::AnimationState* WheelAnimationState();
    void SetWheelAnimationSpeed(float speed);
    void PlayWheelAnimation();
    void StopWheelAnimation();
    float Throttle() const;
    float BodySpeed() const;

    bool reportedNoWheelAnimation = false;
    int beatCount = 0;
    std::minstd_rand jitter{12345u};
};

}  // namespace ringline
