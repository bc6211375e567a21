/*
 * Runs the locomotive as a loop whose state carries over from one physics step to the next:
 * throttle and gear ratio set the target for currentRPM, currentRPM gives the wheel torque, and
 * the speed that results picks the next gear ratio. Start removes the previous HUD, prepares
 * wheels and body, then binds the new HUD's widgets and points its buttons back at this object.
 * Speed and engine speed also feed the gauges, the engine sound and the beat count that
 * LocomotiveExhaust reads. The horn fades run beside this loop on repeating invokes.
 */
#include "game/locomotive/TrainEngine.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/cameras/DrivingViews.h"
#include "game/cameras/SmoothFollow3D.h"
#include "game/locomotive/CustomUiButton.h"
#include "game/locomotive/VehicleWheels.h"
#include "game/menus/MainMenuController.h"

namespace ringline {

using namespace engine;

namespace {
// Seconds between two volume steps; the two constants below are the size of a step.
constexpr float HORN_FADE_RATE = 0.05f;
constexpr float HORN_FADE_IN = 0.035f;
constexpr float HORN_FADE_OUT = 0.025f;

void SetNeedle(Image& needle, float z) {
    Vec3 e = needle.transform().localEulerAngles();
    e.z = z;
    needle.transform().SetLocalEulerAngles(e);
}
}  // namespace

// Bands are tenths of m, tried from the lowest up: 30 against 120 fails 12 and 24, passes 36 and
// gives 0.78. At m or above, the ratio passed in stays.
float TrainEngine::GearRatioFor(float v, float m, float current) {
    static constexpr float UPPER[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
    static constexpr float RATIOS[] = {1.0f, 0.89f, 0.78f, 0.68f, 0.58f, 0.5f, 0.42f, 0.35f, 0.28f, 0.22f};
    for (int band = 0; band < 10; ++band)
        if (v < UPPER[band] * m) return RATIOS[band];
    return current;
}

std::string TrainEngine::Format000(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03ld", std::lround(value));
    return buf;
}

void TrainEngine::Awake() { instance = this; }

void TrainEngine::Start() {
    // gameHUD is static, so it may still hold an earlier locomotive's HUD. It has to go at once,
    // before BuildHud looks up ButtonSafeBrake by name and could meet the old button.
    if (gameHUD) {
        Object::DestroyImmediate(gameHUD.get());
        gameHUD = nullptr;
        Resources::CollectGarbage();
    }
    if (Camera* cam = Camera::main())
        if (auto* follow = cam->GetComponent<SmoothFollow3D>()) follow->target = &transform();
    if (useWheelTransformAnimation) SetWheelAnimationSpeed(0);

    VehicleWheels::Prepare(gameObject());

    currentRigidbody = VehicleWheels::PrepareBody(*this, centerOfMass.get(), "TrainEngine");
    BuildHud();
}

void TrainEngine::BuildHud() {
    if (!gameHUDTemplate) {
        Log::Error("TrainEngine on '" + name() + "' has no HUD template");
        return;
    }
    GameObject* hud = Object::Instantiate(*gameHUDTemplate, Vec3(0), Math::Identity());
    // Stored before the child check, so that even a HUD rejected below is removed by the next
    // locomotive's Start.
    gameHUD = hud;
    if (!hud || hud->transform().childCount() == 0) {
        Log::Error("The driving HUD template has no first child");
        return;
    }
    Transform& root = *hud->transform().GetChild(0);
    auto find = [&](const char* path) -> GameObject* {
        Transform* t = root.Find(path);
        if (!t) Log::Error(std::string("The driving HUD has no '") + path + "'");
        return t ? &t->gameObject() : nullptr;
    };
    auto component = [&]<class T>(const char* path, Ref<T>& out) {
        if (GameObject* go = find(path)) out = go->template GetComponent<T>();
    };
    component(PATH_THROTTLE, sliderThrottle);
    component(PATH_BRAKE, sliderBrake);
    component(PATH_SPEED_TEXT, textSpeedometer);
    component(PATH_SPEED_NEEDLE, imageSpeedometerNeedle);
    component(PATH_RPM_TEXT, textTachometer);
    component(PATH_RPM_NEEDLE, imageTachometerNeedle);
    for (const char* button : HUD_BUTTONS)
        if (GameObject* go = find(button))
            if (auto* b = go->GetComponent<CustomUiButton>()) b->eventTarget = &gameObject();
    // Only a HUD without a reversible throttle carries the reverse button.
    if (Transform* reverse = root.Find(BUTTON_REVERSE))
        if (auto* b = reverse->gameObject().GetComponent<CustomUiButton>()) b->eventTarget = &gameObject();

    // The click needs the eventTarget set above and a HUD that is still active, since a lookup by
    // name misses hidden objects; hiding it therefore comes last.
    if (startOnSafeBreak)
        if (GameObject* button = GameObject::Find("ButtonSafeBrake")) button->SendMessage("OnClick");
    hud->SetActive(false);
}

// The order matters: DriveWheels works with the speed and engine speed of the step before, and the
// gear ratio it picks is used by UpdateRpm. UpdateSpeedometer runs before UpdateEngineSound so
// that the beats are timed by this step's speed.
void TrainEngine::FixedUpdate() {
    if (safeBrakeIsOn) {
        ApplySafeBrake();
    } else {
        DriveWheels();
        CheckElectricReverse();
        SpinWheels();
        ApplyServiceBrake();
    }
    UpdateSpeedometer();
    UpdateEngineSound();
    UpdateRpm();
    UpdateTachometer();
}

float TrainEngine::Throttle() const { return sliderThrottle ? sliderThrottle->value() : 0.0f; }

// Metres a second and never negative; the direction of travel has to come from elsewhere, such as
// the wheel rpm.
float TrainEngine::BodySpeed() const { return currentRigidbody ? glm::length(currentRigidbody->velocity()) : 0.0f; }

void TrainEngine::ApplySafeBrake() {
    for (auto& w : listOfWheelColliders)
        if (w) w->brakeTorque = maxEnginePower;
}

// With the default maxima, gear ratio 1 and 475 rpm, the power is 2500 * 475 / 237.5 = 5000, and
// four wheels get 5000 * 5 / 4 = 6250 each, signed by powerDirection. A negative currentRPM turns
// the torque round as well.
void TrainEngine::DriveWheels() {
    gearRatio = GearRatioFor(currentSpeed, maxSpeed, gearRatio);
    currentEnginePower = maxEnginePower * gearRatio * currentRPM / (maxRPM * 0.25f);
    if (listOfWheelColliders.empty()) return;
    const float torque = powerDirection * currentEnginePower * 5.0f / static_cast<float>(listOfWheelColliders.size());
    for (auto& w : listOfWheelColliders)
        if (w) w->motorTorque = torque;
}

// Only the flag is set here: a negative throttle already pulls currentRPM, and with it the torque,
// below zero.
void TrainEngine::CheckElectricReverse() {
    if (isElectricTrain && sliderThrottle) reverseIsOn = sliderThrottle->value() < 0.0f;
}

void TrainEngine::SpinWheels() {
    if (listOfWheelColliders.empty() || !listOfWheelColliders.front()) return;
    const float r = listOfWheelColliders.front()->rpm();
    if (useWheelTransformAnimation) {
        // currentSpeed has no sign, so the first wheel's rpm tells which way the animation runs.
        const float sign = r < 0 ? -1.0f : 1.0f;
        SetWheelAnimationSpeed(sign * animationSpeedFactor * currentSpeed / maxSpeed);
        PlayWheelAnimation();
        return;
    }
    VehicleWheels::Spin(listOfWheels, pendingWheelTurn, r * Time::deltaTime * wheelRotatinFactor);
}

// Rewrites the brake torque every step, which also replaces what ApplySafeBrake left once that
// brake is released. By default a slider value of 1 gives 2500 * 1 * 0.5 = 1250, half the safe
// brake's torque.
void TrainEngine::ApplyServiceBrake() {
    if (!sliderBrake) return;
    UpdateBrakeSound();
    brakeTorque = maxEnginePower * sliderBrake->value() * brakeEfficiency;
    for (auto& w : listOfWheelColliders)
        if (w) w->brakeTorque = brakeTorque;
}

void TrainEngine::UpdateBrakeSound() {
    if (!currentRigidbody || listOfSoundBrake.size() < 2 || !listOfSoundBrake[1]) return;
    const float v = BodySpeed();
    if (v <= 0.03f) return;
    AudioSource& squeal = *listOfSoundBrake[1];
    const float b = sliderBrake->value();
    if (b > 0) {
        if (!squeal.isPlaying()) squeal.Play();
        squeal.SetVolume(b * v * 0.25f);
    } else if (squeal.isPlaying()) {
        squeal.Stop();
    }
}

void TrainEngine::UpdateSpeedometer() {
    if (!imageSpeedometerNeedle) return;
    const float v = BodySpeed();
    // The needle works in km/h and stops at maxSpeed, while currentSpeed follows showKMH and is
    // not capped. SPEED_ACERT scales the text alone: 10 m/s is 36 km/h on the needle and "063" in
    // the text.
    const float k = std::min(v * KMH_PER_MS, maxSpeed);
    SetNeedle(*imageSpeedometerNeedle, offsetSpeedometerNeedle - offsetEndSpeedometerNeedle * k / maxSpeed);
    currentSpeed = v * (showKMH ? KMH_PER_MS : MPH_PER_MS);
    if (textSpeedometer) textSpeedometer->text = Format000(currentSpeed * SPEED_ACERT);
}

void TrainEngine::UpdateEngineSound() {
    if (MainMenuController::gameStatus != GameStatus::game_play) return;
    // A steam locomotive keeps its two alternating beat sounds in slots 0 and 1 and its loop in
    // slot 2, so the size check below covers the beats too.
    const std::size_t loop = steamSound ? 2 : 0;
    if (listOfSoundEngine.size() <= loop || !listOfSoundEngine[loop]) return;
    AudioSource& s = *listOfSoundEngine[loop];
    if (s.isPlaying())
        s.SetPitch(steamSound ? currentRPM / (maxRPM * 0.25f) * 0.5f + 0.5f : currentRPM / (maxRPM * 0.66f) * 0.5f + 1.0f);
    else {
        s.SetVolume(0.25f);
        s.Play();
    }
    if (!steamSound) return;
    // The gap between beats shrinks with speed: at 60 of 120 it is 120 / 60 / 5 = 0.4 seconds. The
    // speed test comes first to keep a standing train from dividing by zero. totalTime starts at
    // 1000, so the first beat follows almost as soon as the train moves.
    if (currentSpeed > 0.01f && totalTime > maxSpeed / currentSpeed / 5.0f) {
        totalTime = 0;
        lastIndex = lastIndex == 0 ? 1 : 0;
        ++beatCount;
        if (auto& beat = listOfSoundEngine[static_cast<std::size_t>(lastIndex)]) beat->Play();
    } else {
        totalTime += Time::fixedDeltaTime;
    }
}

// Engine speed climbs slowly and falls ten times faster: reaching 475 from 0 takes 950 steps,
// dropping back takes 95.
void TrainEngine::UpdateRpm() {
    const float target = maxRPM * gearRatio * Throttle();
    if (currentRPM < target) {
        currentRPM += RPM_UP_PER_STEP;
        if (currentRPM > maxRPM) currentRPM = maxRPM;
    } else if (currentRPM > target) {
        currentRPM -= RPM_DOWN_PER_STEP;
        if (currentRPM < -maxRPM) currentRPM = -maxRPM;
    }
}

void TrainEngine::UpdateTachometer() {
    if (!imageTachometerNeedle) return;
    // Averaging the raised and the real value lifts the low end without passing maxRPM: by default
    // 0 rpm reads 75 and 950 reads 950. The jitter goes to the needle only, so the text stays
    // steady.
    const float a = std::fabs(currentRPM) + minRPM;
    const float s = a > maxRPM ? maxRPM : a;
    const float b = (s + std::fabs(currentRPM)) * 0.5f;
    const float j = std::uniform_real_distribution<float>(0.0f, 2.0f)(jitter);
    SetNeedle(*imageTachometerNeedle, -(offsetTachometerNeedle + offsetEndTachometerNeedle * (b + j) / maxRPM));
    if (textTachometer) textTachometer->text = Format000(b);
}

// Setting the brake also shuts the throttle, so UpdateRpm, which still runs while braked, winds
// the engine down. Releasing it plays the first brake sound.
void TrainEngine::OnButtonSafeBrakeClick() {
    safeBrakeIsOn = !safeBrakeIsOn;
    if (!safeBrakeIsOn) {
        if (!listOfSoundBrake.empty() && listOfSoundBrake[0]) listOfSoundBrake[0]->Play();
        return;
    }
    if (sliderThrottle) sliderThrottle->SetValue(0);
    if (animationWheels) StopWheelAnimation();
}

// Flipping the sign reverses the torque from the next DriveWheels on; currentRPM is left alone.
void TrainEngine::OnButtonReverseClick() {
    reverseIsOn = !reverseIsOn;
    powerDirection = -powerDirection;
}

// Both fades are cancelled first, since a StopHorn still running would pull against StartHorn.
// From silence, 0.035 every 0.05 seconds reaches full volume in about 1.4 seconds.
void TrainEngine::OnButtonHornDown() {
    if (!soundHorn) return;
    soundHorn->SetVolume(0);
    soundHorn->Play();
    CancelInvoke("StartHorn");
    CancelInvoke("StopHorn");
    InvokeRepeating("StartHorn", 0, HORN_FADE_RATE);
}

void TrainEngine::OnButtonHornUp() {
    CancelInvoke("StartHorn");
    CancelInvoke("StopHorn");
    InvokeRepeating("StopHorn", 0, HORN_FADE_RATE);
}

void TrainEngine::StartHorn() {
    if (!soundHorn) return;
    const float v = soundHorn->volume() + HORN_FADE_IN;
    if (v > 1.0f) {
        soundHorn->SetVolume(1.0f);
        CancelInvoke("StartHorn");
        return;
    }
    soundHorn->SetVolume(v);
}

// Fades from whatever volume the press had reached, about two seconds from full. The source is
// silenced, not stopped.
void TrainEngine::StopHorn() {
    if (!soundHorn) return;
    const float v = soundHorn->volume() - HORN_FADE_OUT;
    if (v < 0.0f) {
        soundHorn->SetVolume(0.0f);
        CancelInvoke("StopHorn");
        return;
    }
    soundHorn->SetVolume(v);
}

void TrainEngine::OnButtonBellDown() {
    if (!soundBell) return;
    soundBell->SetVolume(1.0f);
    soundBell->Play();
}

AnimationState* TrainEngine::WheelAnimationState() {
    AnimationState* state = animationWheels ? animationWheels->GetState(WHEEL_ANIMATION_STATE) : nullptr;
    if (!state && !reportedNoWheelAnimation) {
        reportedNoWheelAnimation = true;
        Log::Error("TrainEngine on '" + name() + "' has no wheel animation state '" + WHEEL_ANIMATION_STATE +
                   "'");
    }
    return state;
}

void TrainEngine::SetWheelAnimationSpeed(float speed) {
    if (AnimationState* state = WheelAnimationState()) state->speed = speed;
}

void TrainEngine::PlayWheelAnimation() {
    // A playing state keeps its time, so calling this every step does not restart the wheels. Without
    // the state the template is broken: reported once, not every step.
    if (WheelAnimationState()) animationWheels->Play();
}

void TrainEngine::StopWheelAnimation() {
    // Stopping rewinds; the wheels and rods keep their angle instead, so the next start does not snap
    // them back to the clip's first pose.
    if (!animationWheels) return;
    AnimationState* state = WheelAnimationState();
    const float time = state ? state->time : 0.0f;
    animationWheels->Stop();
    if (state) state->time = time;
}

void TrainEngine::OnButtonChangeCameraDown() {
    cameraIndex += 1;
    if (cameraIndex == DrivingViews::COUNT) cameraIndex = 0;
    DrivingViews::Apply(cameraIndex, indexOfCab);
}

// Steps back one because the button handler adds one: 0 becomes -1, then 0. Only an exact COUNT
// wraps there, so index must lie between 0 and COUNT.
void TrainEngine::SetCamera(int index) {
    cameraIndex = index - 1;
    OnButtonChangeCameraDown();
}

void TrainEngine::ActivateGameCameras() { SetCamera(0); }

void TrainEngine::SetTunnelView() { DrivingViews::ApplyTunnelView(); }

}  // namespace ringline
