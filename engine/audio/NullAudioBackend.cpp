#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

VoiceId NullAudioBackend::CreateVoice() {
    VoiceId id = nextId++;
    voices[id] = Voice{};
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    voices.erase(voice);
}

void NullAudioBackend::SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) {
    if (Voice* v = Find(voice)) {
        v->clip = clip;
        v->state = VoiceState::Stopped;
        v->offset = 0.0;
    }
}

void NullAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) v->settings = settings;
}

void NullAudioBackend::Start(VoiceId voice, float fromSeconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip || v->clip->frames() == 0) return;
    v->state = VoiceState::Playing;
    v->offset = std::clamp<double>(fromSeconds, 0.0, v->clip->length());
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->state = VoiceState::Stopped;
        v->offset = 0.0;
    }
}

void NullAudioBackend::Pause(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Resume(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

VoiceState NullAudioBackend::State(VoiceId voice) {
    Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::Time(VoiceId voice) {
    Voice* v = Find(voice);
    return v ? static_cast<float>(v->offset) : 0.0f;
}

void NullAudioBackend::SetTime(VoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    v->offset = std::clamp<double>(seconds, 0.0, v->clip->length());
}

void NullAudioBackend::Advance(float seconds) {
    if (seconds <= 0) return;
    for (auto& [id, v] : voices) {
        if (v.state != VoiceState::Playing) continue;
        const double length = v.clip->length();
        v.offset += static_cast<double>(seconds) * v.settings.pitch;
        if (v.offset < length) continue;
        if (v.settings.loop) {
            v.offset = std::fmod(v.offset, length);
        } else {
            v.state = VoiceState::Stopped;
            v.offset = 0.0;
        }
    }
}

}  // namespace engine
