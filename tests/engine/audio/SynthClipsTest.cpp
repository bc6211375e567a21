#include "engine/audio/SynthClips.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipAnalysis.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

namespace engine::test {
namespace {

TEST(SynthClipsTest, EveryClipIsLoudWithoutClippingAndLoopsSeamlesslyWhereItLoops) {
    ASSERT_EQ(ClipSynth::Catalog().size(), 12u);
    for (const auto& recipe : ClipSynth::Catalog()) {
        auto clip = SynthClips::Get(recipe.name);
        ASSERT_NE(clip, nullptr) << recipe.name;
        const ClipStats st = ClipAnalysis::Measure(*clip);
        EXPECT_EQ(st.clipped, 0u) << recipe.name;
        EXPECT_GT(st.peakDb, -6.0f) << recipe.name;
        EXPECT_LT(st.peakDb, -0.5f) << recipe.name;
        EXPECT_GT(st.rmsDb, -25.0f) << recipe.name;
        EXPECT_LT(std::abs(st.dcOffset), 0.01f) << recipe.name;
        EXPECT_GE(st.seconds, 0.3f) << recipe.name;
        EXPECT_LE(st.seconds, 3.0f) << recipe.name;
        if (recipe.loopable) {
            EXPECT_LE(st.seamJump, 1.0f) << recipe.name;
        } else {
            // One-shots die away instead of stopping on a click.
            EXPECT_LT(std::abs(clip->samples().back()), 300) << recipe.name;
        }
    }
}

TEST(SynthClipsTest, ClipsHaveTheCharacterOfWhatTheyAreNamed) {
    struct Case {
        const char* name;
        float minCentreHz, maxCentreHz;
        float minStrongHz, maxStrongHz;
    };
    const Case cases[] = {
        {"diesel_loop", 40, 400, 30, 200},         // low and rumbling
        {"electric_loop", 100, 1500, 90, 800},     // hum and whine
        {"steam_loop", 3000, 12000, 0, 24000},     // hiss
        {"horn", 300, 1500, 300, 480},             // the chord
        {"bell", 500, 2000, 600, 640},             // its strike tone
        {"brake_squeal", 2000, 5000, 3100, 3200},  // a high squeal
        {"brake_release", 3000, 12000, 1500, 24000},
        {"steam_beat_1", 200, 4000, 30, 1500},
        {"wheel_clack", 100, 2000, 30, 3000},
        {"crash", 100, 3000, 20, 3000},
        {"derail_rumble", 100, 3000, 20, 3000},
    };
    for (const Case& c : cases) {
        const ClipStats st = ClipAnalysis::Measure(*SynthClips::Get(c.name));
        EXPECT_GE(st.centroidHz, c.minCentreHz) << c.name;
        EXPECT_LE(st.centroidHz, c.maxCentreHz) << c.name;
        EXPECT_GE(st.dominantHz, c.minStrongHz) << c.name;
        EXPECT_LE(st.dominantHz, c.maxStrongHz) << c.name;
    }
}

TEST(SynthClipsTest, TheSameNameAlwaysMakesTheSameSound) {
    EXPECT_EQ(ClipSynth::Render("crash"), ClipSynth::Render("crash"));
    EXPECT_NE(ClipSynth::Render("steam_beat_1"), ClipSynth::Render("steam_beat_2"));
    EXPECT_TRUE(ClipSynth::Render("no_such_clip").empty());
}

TEST(SynthClipsTest, ResourcesLoadSynthesisedClipsByPathAndShareThem) {
    World world;
    world.Get<AudioSystem>();  // installs the loader
    LogCapture log;
    auto a = Resources::Load<AudioClip>("Synth/horn");
    auto b = Resources::Load<AudioClip>("Synth/horn");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, SynthClips::Get("horn"));
    EXPECT_EQ(a->name(), "horn");
    EXPECT_EQ(a->frequency(), ClipSynth::RATE);
    EXPECT_EQ(Resources::Load<AudioClip>("Synth/whistle"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No synthesised clip named 'whistle'"));
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/missing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioClip 'Sounds/missing' not found"));
}

}  // namespace
}  // namespace engine::test
