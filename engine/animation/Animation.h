// Plays transform key-frame clips on an object and its children: named states with speed, wrap mode and
// weight, Play, Stop and CrossFade, sampled every frame in game time (a time scale of 0 freezes it).
// Locomotives drive their wheel state's speed from the drive; props loop their clips.
//
//   auto spin = AnimationClip::Create("Spin", WrapMode::Loop);
//   spin->SetCurve("Wheel01", AnimatedProperty::LocalEulerAngles, {{0, Vec3(0)}, {1, Vec3(360, 0, 0)}});
//   auto* anim = go->AddComponent<Animation>();
//   anim->AddClip(spin);
//   anim->Play("Spin");
//   (*anim)["Spin"]->speed = 2;
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationState.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Animation final : public Behaviour {
    RINGLINE_COMPONENT(Animation)
  public:
    Animation() = default;
    // A clone gets its own states (same clips, times and speeds) and binds to its own children.
    Animation(const Animation& other);

    // The clip Play() without a name plays; AddClip on an empty component also sets it.
    std::shared_ptr<AnimationClip> clip;
    // Start plays the default clip.
    bool playAutomatically = true;

    // Adds a state for the clip under name (the clip's name when empty); an existing state of that name
    // is replaced. Returns the state, or nullptr (logged) for a missing clip or name.
    AnimationState* AddClip(std::shared_ptr<AnimationClip> clip, std::string name = {});
    void RemoveClip(std::string_view name);
    int GetClipCount() const { return static_cast<int>(states.size()); }
    // nullptr when there is no such state.
    AnimationState* GetState(std::string_view name) const;
    AnimationState* operator[](std::string_view name) const { return GetState(name); }

    // Plays the default clip's state. False (logged) without one.
    bool Play();
    // Plays the state at full weight and stops every other one. A state already playing keeps its time;
    // a stopped one starts from its current time (0 after Stop). False (logged) for an unknown name.
    bool Play(std::string_view name);
    // Fades the state in to full weight and every other playing state out, over fadeLength seconds of game
    // time; states that fade out completely stop. A fade length of 0 or less is Play(name).
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stop rewinds to time 0; the objects keep the last pose they were given.
    void Stop();
    void Stop(std::string_view name);
    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Writes the pose of the playing states to the objects now, without advancing time.
    void Sample();

    void Start() override;
    void Update() override;

  private:
    struct Binding {
        std::string path;
        AnimatedProperty property;
        Ref<Transform> target;
        // The value before this component first animated it: what weights below 1 blend towards.
        Vec4 rest{0.0f};
        bool reportedMissing = false;
        float weight = 0.0f;
        Vec4 value{0.0f};
        // What the last write left: an unchanged value on an untouched target is not written again, so a
        // paused animation leaves its objects still (the renderer keeps still things cached).
        Vec4 written{0.0f};
        std::uint64_t writtenVersion = 0;
    };
    void Advance(float deltaTime);
    Binding* Bind(const std::string& path, AnimatedProperty property);
    void StopState(AnimationState& s);

    std::vector<std::unique_ptr<AnimationState>> states;
    std::vector<Binding> bindings;
};

}  // namespace engine
