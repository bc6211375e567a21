#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine::test {
namespace {

class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override { world.Get<AudioSystem>().Open(AudioBackendKind::Null); }

    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool loop = false, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Speaker");
        go->SetActive(false);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->SetLoop(loop);
        s->SetPlayOnAwake(playOnAwake);
        go->SetActive(true);
        return s;
    }

    LogCapture log;
    World world;
};

TEST_F(AudioSourceTest, VolumeAndPitchAreLimitedToWhatTheOutputCanDo) {
    auto* s = MakeSource(SineClip(440, 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float asked, volume, pitch;
    };
    for (Case c : {Case{0.5f, 0.5f, 0.5f}, Case{2.5f, 1.0f, 2.5f}, Case{10.0f, 1.0f, AudioSource::MAX_PITCH},
                   Case{-1.0f, 0.0f, 0.0f}, Case{nan, 0.0f, 0.0f}}) {
        s->SetVolume(c.asked);
        s->SetPitch(c.asked);
        EXPECT_FLOAT_EQ(s->volume(), c.volume) << c.asked;
        EXPECT_FLOAT_EQ(s->pitch(), c.pitch) << c.asked;
    }
}

TEST_F(AudioSourceTest, TheFarDistanceNeverComesBelowTheNearOne) {
    auto* s = MakeSource(SineClip(440, 1));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float nearAsked, farAsked, nearKept, farKept;
    };
    for (Case c : {Case{5, 500, 5, 500}, Case{50, 10, 50, 50}, Case{10, 10, 10, 10}, Case{-3, 20, 0.01f, 20},
                   Case{nan, nan, 0.01f, 0.01f}, Case{20, nan, 20, 20}}) {
        s->SetDistances(c.nearAsked, c.farAsked);
        EXPECT_FLOAT_EQ(s->minDistance(), c.nearKept) << c.nearAsked << " " << c.farAsked;
        EXPECT_FLOAT_EQ(s->maxDistance(), c.farKept) << c.nearAsked << " " << c.farAsked;
    }
}

TEST_F(AudioSourceTest, PlaysFromTheStartAndStopsAtTheEndOfAClipThatDoesNotLoop) {
    auto* s = MakeSource(SineClip(440, 1.0f));
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    world.RunFrames(5, 0.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);
    s->Play();  // again: from the start
    EXPECT_NEAR(s->time(), 0.0f, 1e-6);
    world.RunFrames(9, 0.1f);
    EXPECT_TRUE(s->isPlaying());
    world.RunFrames(2, 0.1f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndPitchSetsTheSpeed) {
    auto* looped = MakeSource(SineClip(440, 1.0f), true);
    auto* fast = MakeSource(SineClip(440, 1.0f));
    fast->SetPitch(2.0f);
    looped->Play();
    fast->Play();
    world.RunFrames(4, 0.1f);
    EXPECT_NEAR(fast->time(), 0.8f, 1e-3);
    world.RunFrames(9, 0.1f);
    EXPECT_FALSE(fast->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_NEAR(looped->time(), 0.3f, 1e-3);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseContinues) {
    auto* s = MakeSource(SineClip(440, 2.0f));
    s->Play();
    world.RunFrames(3, 0.1f);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    world.RunFrames(5, 0.1f);
    EXPECT_NEAR(s->time(), 0.3f, 1e-3);
    s->UnPause();
    world.RunFrames(2, 0.1f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
    s->UnPause();  // nothing to continue
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySourceWhereItWasAndResumesIt) {
    auto* a = MakeSource(SineClip(440, 5.0f));
    auto* b = MakeSource(SineClip(440, 5.0f));
    a->Play();
    world.RunFrames(2, 0.1f);
    AudioSystem::SetPaused(true);
    EXPECT_TRUE(AudioSystem::IsPaused());
    b->Play();  // started during the pause: waits too
    world.RunFrames(10, 0.1f);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_NEAR(a->time(), 0.2f, 1e-3);
    EXPECT_NEAR(b->time(), 0.0f, 1e-6);
    // A source paused by itself stays paused across the global resume.
    auto* c = MakeSource(SineClip(440, 5.0f));
    c->Play();
    c->Pause();
    AudioSystem::SetPaused(false);
    world.RunFrames(3, 0.1f);
    EXPECT_NEAR(a->time(), 0.5f, 1e-3);
    EXPECT_NEAR(b->time(), 0.3f, 1e-3);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_NEAR(c->time(), 0.0f, 1e-6);
}

TEST_F(AudioSourceTest, SoundRunsInRealTimeWhenTheGameIsFrozen) {
    auto* s = MakeSource(SineClip(440, 5.0f));
    s->Play();
    Time::timeScale = 0.0f;
    world.RunFrames(4, 0.1f);
    EXPECT_NEAR(s->time(), 0.4f, 1e-3);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenTheSourceBecomesLive) {
    auto* s = MakeSource(SineClip(440, 5.0f), false, true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject().SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on 'Speaker' is not active; Play ignored"));
    s->gameObject().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());

    auto* quiet = MakeSource(SineClip(440, 5.0f), false, false);
    EXPECT_FALSE(quiet->isPlaying());
    quiet->SetClip(nullptr);
    quiet->Play();  // no clip: nothing to play
    EXPECT_FALSE(quiet->isPlaying());
}

TEST_F(AudioSourceTest, CloneCopiesSettingsButNotPlayback) {
    auto* s = MakeSource(SineClip(440, 5.0f), true);
    s->SetVolume(0.3f);
    s->SetPitch(1.5f);
    s->SetGroup(AudioGroup::Engine);
    s->SetDopplerLevel(2.0f);
    s->Play();
    world.RunFrames(2, 0.1f);
    GameObject* copy = Object::Instantiate(s->gameObject());
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip(), s->clip());
    EXPECT_FLOAT_EQ(c->volume(), 0.3f);
    EXPECT_FLOAT_EQ(c->pitch(), 1.5f);
    EXPECT_TRUE(c->loop());
    EXPECT_EQ(c->group(), AudioGroup::Engine);
    EXPECT_FLOAT_EQ(c->dopplerLevel(), 2.0f);
    EXPECT_FALSE(c->isPlaying());
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, ChangingTheBackEndKeepsWhatPlaysAndWhere) {
    auto* s = MakeSource(SineClip(440, 5.0f));
    s->Play();
    world.RunFrames(5, 0.1f);
    AudioSystem& audio = world.Get<AudioSystem>();
    audio.Open(AudioBackendKind::Loopback);
    ASSERT_EQ(audio.kind(), AudioBackendKind::Loopback);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5f, 1e-3);
    world.RunFrames(5, 0.1f);
    EXPECT_NEAR(s->time(), 1.0f, 1e-3);
}

TEST_F(AudioSourceTest, DestroyingASourceReleasesItsVoice) {
    auto* s = MakeSource(SineClip(440, 5.0f));
    s->Play();
    EXPECT_EQ(world.Get<AudioSystem>().liveSources(), 1u);
    Object::DestroyImmediate(&s->gameObject());
    EXPECT_EQ(world.Get<AudioSystem>().liveSources(), 0u);
}

}  // namespace
}  // namespace engine::test
