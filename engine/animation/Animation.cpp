#include "engine/animation/Animation.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

Vec4 ReadProperty(const Transform& t, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPosition: return Vec4(t.localPosition(), 0.0f);
        case AnimatedProperty::LocalRotation: {
            const Quat q = t.localRotation();
            return Vec4(q.x, q.y, q.z, q.w);
        }
        case AnimatedProperty::LocalEulerAngles: return Vec4(t.localEulerAngles(), 0.0f);
        case AnimatedProperty::LocalScale: return Vec4(t.localScale(), 0.0f);
    }
    return Vec4(0.0f);
}

void WriteProperty(Transform& t, AnimatedProperty property, Vec4 v) {
    switch (property) {
        case AnimatedProperty::LocalPosition: t.SetLocalPosition(Vec3(v)); break;
        case AnimatedProperty::LocalRotation: t.SetLocalRotation(glm::normalize(Quat(v.w, v.x, v.y, v.z))); break;
        case AnimatedProperty::LocalEulerAngles: t.SetLocalEulerAngles(Vec3(v)); break;
        case AnimatedProperty::LocalScale: t.SetLocalScale(Vec3(v)); break;
    }
}

// Adds value with weight w to a running blend that already holds total weight `have`.
Vec4 Accumulate(AnimatedProperty property, Vec4 acc, float have, Vec4 value, float w) {
    if (have <= 0.0f) return value;
    const float t = w / (have + w);
    if (property == AnimatedProperty::LocalRotation) {
        const Quat a(acc.w, acc.x, acc.y, acc.z);
        const Quat b(value.w, value.x, value.y, value.z);
        const Quat q = glm::slerp(a, b, t);
        return Vec4(q.x, q.y, q.z, q.w);
    }
    return acc + (value - acc) * t;
}

}  // namespace

Animation::Animation(const Animation& o) : Behaviour(o), clip(o.clip), playAutomatically(o.playAutomatically) {
    for (const auto& s : o.states) states.push_back(std::make_unique<AnimationState>(*s));
}

AnimationState* Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string name) {
    if (!c) {
        Log::Error("Animation on " + gameObject().name + ": AddClip without a clip");
        return nullptr;
    }
    if (name.empty()) name = c->name;
    if (name.empty()) {
        Log::Error("Animation on " + gameObject().name + ": AddClip needs a name for an unnamed clip");
        return nullptr;
    }
    if (!clip) clip = c;
    auto state = std::make_unique<AnimationState>(name, std::move(c));
    AnimationState* raw = state.get();
    for (auto& s : states)
        if (s->name() == name) {
            s = std::move(state);
            return raw;
        }
    states.push_back(std::move(state));
    return raw;
}

void Animation::RemoveClip(std::string_view name) {
    std::erase_if(states, [&](const auto& s) { return s->name() == name; });
}

AnimationState* Animation::GetState(std::string_view name) const {
    for (const auto& s : states)
        if (s->name() == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) {
        Log::Error("Animation on " + gameObject().name + ": Play without a default clip");
        return false;
    }
    for (const auto& s : states)
        if (s->clip() == clip) return Play(s->name());
    AnimationState* added = AddClip(clip);
    return added && Play(added->name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Error("Animation on " + gameObject().name + ": no state named " + std::string(name));
        return false;
    }
    for (auto& s : states)
        if (s.get() != target && s->isPlaying) StopState(*s);
    target->isPlaying = true;
    target->weight = 1.0f;
    target->fadeTarget = 1.0f;
    target->fadeRate = 0.0f;
    return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0.0f) return Play(name);
    AnimationState* target = GetState(name);
    if (!target) {
        Log::Error("Animation on " + gameObject().name + ": no state named " + std::string(name));
        return false;
    }
    const float rate = 1.0f / fadeLength;
    for (auto& s : states) {
        if (s.get() == target || !s->isPlaying) continue;
        s->fadeTarget = 0.0f;
        s->fadeRate = rate;
    }
    if (!target->isPlaying) {
        target->isPlaying = true;
        target->weight = 0.0f;
    }
    target->fadeTarget = 1.0f;
    target->fadeRate = rate;
    return true;
}

void Animation::StopState(AnimationState& s) {
    s.isPlaying = false;
    s.time = 0.0f;
    s.weight = 0.0f;
    s.fadeRate = 0.0f;
}

void Animation::Stop() {
    for (auto& s : states) StopState(*s);
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) StopState(*s);
}

bool Animation::isPlaying() const {
    return std::any_of(states.begin(), states.end(), [](const auto& s) { return s->isPlaying; });
}

bool Animation::IsPlaying(std::string_view name) const {
    const AnimationState* s = GetState(name);
    return s && s->isPlaying;
}

void Animation::Start() {
    if (playAutomatically && clip) Play();
}

void Animation::Update() { Advance(Time::deltaTime); }

void Animation::Advance(float dt) {
    std::vector<AnimationState*> finished;
    for (auto& sp : states) {
        AnimationState& s = *sp;
        if (!s.isPlaying) continue;
        s.time += dt * s.speed;
        if (s.fadeRate > 0.0f) {
            s.weight = Math::MoveTowards(s.weight, s.fadeTarget, s.fadeRate * dt);
            if (s.weight == s.fadeTarget) s.fadeRate = 0.0f;
            if (s.weight <= 0.0f && s.fadeTarget <= 0.0f) finished.push_back(&s);
        }
        if (s.wrapMode == WrapMode::Once) {
            // Reaching either end (backwards play ends at 0) shows the end pose once, then stops.
            const float len = s.length();
            if ((s.speed > 0.0f && s.time >= len) || (s.speed < 0.0f && s.time <= 0.0f)) {
                s.time = std::clamp(s.time, 0.0f, len);
                finished.push_back(&s);
            }
        }
    }
    Sample();
    for (AnimationState* s : finished) StopState(*s);
}

Animation::Binding* Animation::Bind(const std::string& path, AnimatedProperty property) {
    Binding* b = nullptr;
    for (Binding& existing : bindings)
        if (existing.property == property && existing.path == path) {
            b = &existing;
            break;
        }
    if (!b) {
        b = &bindings.emplace_back();
        b->path = path;
        b->property = property;
    }
    if (!b->target) {
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (!t) {
            if (!b->reportedMissing)
                Log::Error("Animation on " + gameObject().name + ": no child at path " + path);
            b->reportedMissing = true;
            return nullptr;
        }
        b->target = t;
        b->rest = ReadProperty(*t, property);
        b->reportedMissing = false;
    }
    return b;
}

void Animation::Sample() {
    for (Binding& b : bindings) b.weight = 0.0f;
    for (const auto& sp : states) {
        const AnimationState& s = *sp;
        if (!s.isPlaying || s.weight <= 0.0f || !s.clip()) continue;
        const float t = s.WrappedTime();
        for (const AnimationCurve& c : s.clip()->curves()) {
            if (c.keys().empty()) continue;
            const Vec4 v = c.Evaluate(t);
            // Bind may grow the list: look the binding up again for every curve.
            Binding* b = Bind(c.path, c.property);
            if (!b) continue;
            b->value = Accumulate(c.property, b->value, b->weight, v, s.weight);
            b->weight += s.weight;
        }
    }
    for (Binding& b : bindings) {
        if (b.weight <= 0.0f || !b.target) continue;
        if (b.weight < 1.0f) b.value = Accumulate(b.property, b.value, b.weight, b.rest, 1.0f - b.weight);
        if (b.writtenVersion == b.target->version() && b.written == b.value) continue;
        WriteProperty(*b.target, b.property, b.value);
        b.written = b.value;
        b.writtenVersion = b.target->version();
    }
}

}  // namespace engine
