// What is heard, measured on the mixed output of the OpenAL loopback device.
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipAnalysis.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine::test {
namespace {

class AudioLoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        audio = &world.Get<AudioSystem>();
        audio->Open(AudioBackendKind::Loopback);
        ASSERT_EQ(audio->kind(), AudioBackendKind::Loopback) << "the OpenAL loopback device is needed here";
    }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = true) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        s->SetLoop(loop);
        return s;
    }
    // OpenAL glides to new gains and positions; measure after the glide.
    ClipStats Listen(float seconds) {
        audio->RenderLoopback(audio->loopbackRate() / 20);
        const auto samples =
            audio->RenderLoopback(static_cast<int>(seconds * static_cast<float>(audio->loopbackRate())));
        return ClipAnalysis::Measure(samples, 2, audio->loopbackRate());
    }

    LogCapture log;
    World world;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioLoopbackTest, AHornIsHeardWhenPlayedAndNotBefore) {
    auto* horn = MakeSource(Resources::Load<AudioClip>("Synth/horn"));
    ASSERT_NE(horn->clip(), nullptr);
    EXPECT_LT(Listen(0.2f).rmsDb, -90.0f);
    horn->Play();
    const ClipStats heard = Listen(0.5f);
    EXPECT_GT(heard.rmsDb, -30.0f);
    EXPECT_EQ(heard.clipped, 0u);
    // The strongest tone is one of the chord's.
    EXPECT_GT(heard.dominantHz, 300.0f);
    EXPECT_LT(heard.dominantHz, 480.0f);
}

TEST_F(AudioLoopbackTest, VolumeAboveOneIsHeardAsOne) {
    auto* s = MakeSource(SineClip(440, 1.0f, 0.25f));
    s->SetVolume(1.0f);
    s->Play();
    const float full = Listen(0.5f).rmsDb;
    s->SetVolume(2.0f);
    const float asked2 = Listen(0.5f).rmsDb;
    s->SetVolume(0.5f);
    const float half = Listen(0.5f).rmsDb;
    EXPECT_NEAR(asked2, full, 0.1f);
    EXPECT_NEAR(half, full - 6.02f, 0.3f);
}

TEST_F(AudioLoopbackTest, PitchShiftsTheHeardFrequencyUpToTheLimit) {
    auto* s = MakeSource(SineClip(400, 1.0f));
    struct Case {
        float pitch, heardHz;
    };
    for (Case c : {Case{1.0f, 400.0f}, Case{2.0f, 800.0f}, Case{0.5f, 200.0f}, Case{10.0f, 1200.0f}}) {
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_NEAR(Listen(0.5f).dominantHz, c.heardHz, c.heardHz * 0.02f) << "pitch " << c.pitch;
    }
}

TEST_F(AudioLoopbackTest, GlobalPauseSilencesAndResumeContinues) {
    auto* s = MakeSource(SineClip(440, 2.0f, 0.5f), false);
    s->Play();
    world.RunFrames(5, 0.1f);
    const float before = s->time();
    EXPECT_NEAR(before, 0.5f, 0.01f);
    AudioSystem::SetPaused(true);
    EXPECT_LT(Listen(0.3f).rmsDb, -90.0f);
    world.RunFrames(5, 0.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), before, 1e-3);
    AudioSystem::SetPaused(false);
    EXPECT_GT(Listen(0.3f).rmsDb, -20.0f);
    EXPECT_NEAR(s->time(), before + 0.35f, 0.01f);  // 0.05 s glide and 0.3 s heard
}

TEST_F(AudioLoopbackTest, ASourceUnPausedDuringTheGlobalPauseStaysSilentUntilItLifts) {
    auto* s = MakeSource(SineClip(440, 2.0f, 0.5f));
    s->Play();
    EXPECT_GT(Listen(0.2f).rmsDb, -20.0f);
    s->Pause();
    AudioSystem::SetPaused(true);
    s->UnPause();
    const float held = s->time();
    EXPECT_TRUE(s->isPlaying());  // it counts as playing, held by the global pause
    EXPECT_LT(Listen(0.3f).rmsDb, -90.0f);
    EXPECT_NEAR(s->time(), held, 1e-3);
    AudioSystem::SetPaused(false);
    EXPECT_GT(Listen(0.3f).rmsDb, -20.0f);
}

TEST_F(AudioLoopbackTest, AClipThatDoesNotLoopEndsInSilence) {
    auto* s = MakeSource(SineClip(440, 0.25f), false);
    s->Play();
    EXPECT_GT(Listen(0.2f).rmsDb, -20.0f);
    Listen(0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_LT(Listen(0.2f).rmsDb, -90.0f);
}

TEST_F(AudioLoopbackTest, SpatialSourcesFadeWithDistanceFromTheListener) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    auto* near = MakeSource(SineClip(440, 1.0f));
    near->SetSpatial(true);
    near->SetDistances(5.0f, 500.0f);
    near->transform().SetPosition({0, 0, 5});
    near->Play();
    world.Step(0.0f);
    const float atFive = Listen(0.3f).rmsDb;
    near->transform().SetPosition({0, 0, 50});
    world.Step(0.0f);
    const float atFifty = Listen(0.3f).rmsDb;
    // Inverse distance from the reference distance: ten times as far is 20 dB down.
    EXPECT_NEAR(atFive - atFifty, 20.0f, 1.5f);
}

TEST_F(AudioLoopbackTest, GroupAndMasterVolumesMultiplyTheSourceVolume) {
    auto* s = MakeSource(SineClip(440, 1.0f, 0.25f));
    s->Play();
    const float full = Listen(0.3f).rmsDb;
    struct Case {
        AudioGroup group;
        float source, music, engine, master, heardDb;  // heard relative to full
    };
    const Case cases[] = {
        {AudioGroup::Engine, 1.0f, 1.0f, 0.5f, 1.0f, -6.02f},
        {AudioGroup::Engine, 0.5f, 1.0f, 0.5f, 0.5f, -18.06f},
        {AudioGroup::Music, 1.0f, 0.25f, 0.5f, 1.0f, -12.04f},
        {AudioGroup::Effects, 1.0f, 0.1f, 0.1f, 1.0f, 0.0f},  // other groups leave it alone
        {AudioGroup::Engine, 1.0f, 1.0f, 4.0f, 2.0f, 0.0f},   // above 1 is heard as 1
    };
    for (const Case& c : cases) {
        s->SetGroup(c.group);
        s->SetVolume(c.source);
        audio->SetGroupVolume(AudioGroup::Music, c.music);
        audio->SetGroupVolume(AudioGroup::Engine, c.engine);
        audio->SetMasterVolume(c.master);
        EXPECT_NEAR(Listen(0.3f).rmsDb - full, c.heardDb, 0.3f)
            << "group " << static_cast<int>(c.group) << " source " << c.source << " master " << c.master;
    }
    EXPECT_EQ(audio->masterVolume(), 1.0f);
    EXPECT_EQ(audio->groupVolume(AudioGroup::Engine), 1.0f);
    // Below 0 (or not a number) is silence; the source keeps its own volume.
    audio->SetGroupVolume(AudioGroup::Engine, -1.0f);
    EXPECT_EQ(audio->groupVolume(AudioGroup::Engine), 0.0f);
    EXPECT_LT(Listen(0.2f).rmsDb, -90.0f);
    audio->SetGroupVolume(AudioGroup::Engine, 1.0f);
    audio->SetMasterVolume(std::nanf(""));
    EXPECT_EQ(audio->masterVolume(), 0.0f);
    EXPECT_LT(Listen(0.2f).rmsDb, -90.0f);
    EXPECT_EQ(s->volume(), 1.0f);
}

TEST_F(AudioLoopbackTest, DopplerShiftsThePitchOfMovingSourcesAndListeners) {
    // A 400 Hz tone 100 m ahead; each case moves the source or the listener along the line between them.
    constexpr float SPEED = 34.33f;  // a tenth of the speed of sound
    struct Case {
        const char* what;
        float level, sourceSpeed, listenerSpeed;  // towards the other, m/s
        float heardHz;
    };
    const Case cases[] = {
        {"off by default", 0.0f, SPEED, 0.0f, 400.0f},
        {"source approaching", 1.0f, SPEED, 0.0f, 400.0f / 0.9f},
        {"source receding", 1.0f, -SPEED, 0.0f, 400.0f / 1.1f},
        {"listener approaching", 1.0f, 0.0f, SPEED, 400.0f * 1.1f},
        {"doubled level", 2.0f, SPEED, 0.0f, 400.0f / 0.8f},
        {"standing still", 1.0f, 0.0f, 0.0f, 400.0f},
    };
    for (const Case& c : cases) {
        World local;
        AudioSystem& sound = local.Get<AudioSystem>();
        sound.Open(AudioBackendKind::Loopback);
        GameObject* ears = GameObject::Create("Ears");
        ears->AddComponent<AudioListener>();
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(SineClip(400, 1.0f));
        s->SetLoop(true);
        s->SetSpatial(true);
        if (c.level > 0) s->SetDopplerLevel(c.level);
        s->transform().SetPosition({0, 0, 100});
        s->Play();
        constexpr float DT = 0.02f;
        for (int frame = 0; frame < 5; ++frame) {
            s->transform().SetPosition(s->transform().position() - Vec3(0, 0, c.sourceSpeed * DT));
            ears->transform().SetPosition(ears->transform().position() + Vec3(0, 0, c.listenerSpeed * DT));
            local.Step(DT);
        }
        sound.RenderLoopback(sound.loopbackRate() / 20);
        const auto heard = sound.RenderLoopback(sound.loopbackRate() / 2);
        EXPECT_NEAR(ClipAnalysis::Measure(heard, 2, sound.loopbackRate()).dominantHz, c.heardHz, 3.0f)
            << c.what;
        EXPECT_EQ(s->pitch(), 1.0f) << c.what;
    }
}

}  // namespace
}  // namespace engine::test
