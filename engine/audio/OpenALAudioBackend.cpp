#include "engine/audio/OpenALAudioBackend.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {
// OpenAL is right handed with -Z forward; the engine is left handed with +Z forward.
void ToAl(Vec3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}
}  // namespace

OpenALAudioBackend::OpenALAudioBackend(ALCdevice* device, ALCcontext* context, bool loopback)
    : device(device), context(context), loopback(loopback) {}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenDevice(std::string& failure) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        failure = "OpenAL could not open the default device";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        failure = "OpenAL could not create a context on the default device";
        alcCloseDevice(device);
        return nullptr;
    }
    auto backend = std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, false));
    backend->Bind();
    return backend;
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(std::string& failure) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        failure = "OpenAL has no loopback extension";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto renderSamples =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !renderSamples) {
        failure = "OpenAL loopback functions are missing";
        return nullptr;
    }
    ALCdevice* device = openLoopback(nullptr);
    if (!device) {
        failure = "OpenAL could not open a loopback device";
        return nullptr;
    }
    // Float output and no limiter or dither, so measured levels are the mixer's own.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 LOOPBACK_RATE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        failure = "OpenAL could not create a loopback context";
        alcCloseDevice(device);
        return nullptr;
    }
    auto backend = std::unique_ptr<OpenALAudioBackend>(new OpenALAudioBackend(device, context, true));
    backend->renderFn = reinterpret_cast<void*>(renderSamples);
    backend->Bind();
    return backend;
}

OpenALAudioBackend::~OpenALAudioBackend() {
    Bind();
    for (auto& [id, v] : voices)
        if (v.source) alDeleteSources(1, &v.source);
    voices.clear();
    for (auto& [id, b] : buffers) alDeleteBuffers(1, &b.name);
    buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void OpenALAudioBackend::Bind() {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

ALuint OpenALAudioBackend::Source(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return 0;
    Bind();
    return it->second.source;
}

VoiceId OpenALAudioBackend::CreateVoice() {
    Bind();
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        source = 0;
        // A device has a fixed number of sources; past it a voice stays silent.
        if (!reportedSourceLimit) Log::Error("Audio: out of OpenAL sources; further sounds are silent");
        reportedSourceLimit = true;
    }
    VoiceId id = nextId++;
    voices[id] = Voice{source, nullptr};
    return id;
}

void OpenALAudioBackend::DestroyVoice(VoiceId voice) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    Bind();
    if (it->second.source) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    voices.erase(it);
    DropUnusedBuffers();
}

ALuint OpenALAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = buffers.find(clip->id()); it != buffers.end()) return it->second.name;
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    const auto& pcm = clip->samples();
    alBufferData(name, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: could not upload clip '" + clip->name() + "'");
        alDeleteBuffers(1, &name);
        return 0;
    }
    buffers[clip->id()] = Buffer{name, clip};
    return name;
}

void OpenALAudioBackend::DropUnusedBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenALAudioBackend::SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) {
    auto it = voices.find(voice);
    if (it == voices.end()) return;
    Bind();
    Voice& v = it->second;
    if (v.source) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    v.clip = clip && clip->frames() > 0 ? clip : nullptr;
    if (v.source && v.clip) alSourcei(v.source, AL_BUFFER, static_cast<ALint>(BufferFor(v.clip)));
    DropUnusedBuffers();
}

void OpenALAudioBackend::Apply(VoiceId voice, const VoiceSettings& s) {
    ALuint source = Source(voice);
    if (!source) return;
    alSourcef(source, AL_GAIN, s.gain);
    alSourcef(source, AL_PITCH, s.pitch);
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    ALfloat p[3] = {0, 0, 0};
    if (s.spatial) ToAl(s.position, p);
    alSourcei(source, AL_SOURCE_RELATIVE, s.spatial ? AL_FALSE : AL_TRUE);
    alSourcefv(source, AL_POSITION, p);
    alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, s.minDistance));
    alSourcef(source, AL_MAX_DISTANCE, std::max(s.minDistance, s.maxDistance));
}

void OpenALAudioBackend::Start(VoiceId voice, float fromSeconds) {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.source || !it->second.clip) return;
    Bind();
    ALuint source = it->second.source;
    alSourceRewind(source);
    // An offset set on a stopped source is where the next play begins.
    if (fromSeconds > 0) alSourcef(source, AL_SEC_OFFSET, std::min(fromSeconds, it->second.clip->length()));
    alSourcePlay(source);
}

void OpenALAudioBackend::Stop(VoiceId voice) {
    if (ALuint source = Source(voice)) alSourceRewind(source);
}

void OpenALAudioBackend::Pause(VoiceId voice) {
    if (ALuint source = Source(voice)) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcePause(source);
    }
}

void OpenALAudioBackend::Resume(VoiceId voice) {
    if (ALuint source = Source(voice)) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(source);
    }
}

VoiceState OpenALAudioBackend::State(VoiceId voice) {
    ALuint source = Source(voice);
    if (!source) return VoiceState::Stopped;
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    return VoiceState::Stopped;
}

float OpenALAudioBackend::Time(VoiceId voice) {
    ALuint source = Source(voice);
    if (!source) return 0.0f;
    ALfloat seconds = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioBackend::SetTime(VoiceId voice, float seconds) {
    auto it = voices.find(voice);
    if (it == voices.end() || !it->second.source || !it->second.clip) return;
    Bind();
    alSourcef(it->second.source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, it->second.clip->length()));
}

void OpenALAudioBackend::SetListener(Vec3 position, Quat rotation) {
    Bind();
    ALfloat p[3];
    ToAl(position, p);
    alListenerfv(AL_POSITION, p);
    ALfloat orientation[6];
    ToAl(rotation * Vec3(0, 0, 1), orientation);
    ToAl(rotation * Vec3(0, 1, 0), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenALAudioBackend::Advance(float seconds) {
    if (!loopback || seconds <= 0) return;
    // Whole frames only; the remainder carries so long runs keep exact time.
    pendingFrames += static_cast<double>(seconds) * LOOPBACK_RATE;
    const int frames = static_cast<int>(pendingFrames);
    pendingFrames -= frames;
    if (frames > 0) Render(frames);
}

std::vector<float> OpenALAudioBackend::Render(int frames) {
    if (!loopback || frames <= 0) return {};
    Bind();
    std::vector<float> out(static_cast<std::size_t>(frames) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderFn)(device, out.data(), frames);
    return out;
}

}  // namespace engine
