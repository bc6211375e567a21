// A headless start synthesises no clip: nothing is heard, and making all of them was most of the
// start. A clip asked for later is made then, the same as ever.
#include <gtest/gtest.h>

#include "app/ringline/App.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/SynthClips.h"
#include "tests/support/TempFolder.h"

namespace ringline {
namespace {

TEST(HeadlessStartTest, MakesNoClipUntilOneIsUsedAndThenTheRightOne) {
    engine::test::TempFolder folder;
    AppOptions options;
    options.headless = true;
    options.frames = 1;
    options.fixedFrameTime = 0.02;
    options.prefsPath = (folder / "prefs.dat").string();
    const int before = engine::SynthClips::renderedCount();
    ASSERT_EQ(App(options).Run(), 0);
    EXPECT_EQ(engine::SynthClips::renderedCount(), before);

    auto bell = engine::SynthClips::Get("bell");
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(engine::SynthClips::renderedCount(), before + 1);
    auto expected =
        engine::AudioClip::FromFloat("bell", engine::ClipSynth::Render("bell"), engine::ClipSynth::RATE);
    EXPECT_EQ(bell->frequency(), expected->frequency());
    EXPECT_EQ(bell->samples(), expected->samples());
    EXPECT_EQ(engine::SynthClips::Get("bell"), bell);  // made once
    EXPECT_EQ(engine::SynthClips::renderedCount(), before + 1);
}

}  // namespace
}  // namespace ringline
