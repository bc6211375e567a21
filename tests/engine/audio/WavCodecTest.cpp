#include "engine/audio/WavCodec.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/audio/SynthClips.h"

namespace engine::test {
namespace {

TEST(WavCodecTest, EncodedClipsDecodeToTheSameSamples) {
    auto bell = SynthClips::Get("bell");
    std::vector<std::int16_t> stereo = {1, -1, 32767, -32768, 0, 5};
    auto pair = AudioClip::Create("pair", stereo, 2, 22050);
    for (const auto& clip : {bell, pair}) {
        const auto bytes = WavCodec::Encode(*clip);
        ASSERT_EQ(bytes.size(), 44 + clip->samples().size() * 2);
        std::string error;
        auto back = WavCodec::Decode("again", bytes, error);
        ASSERT_NE(back, nullptr) << error;
        EXPECT_EQ(back->samples(), clip->samples());
        EXPECT_EQ(back->channels(), clip->channels());
        EXPECT_EQ(back->frequency(), clip->frequency());
    }
}

TEST(WavCodecTest, DamagedOrUnsupportedFilesAreRefusedWithTheReason) {
    auto clip = AudioClip::Create("c", {1, 2, 3, 4}, 1, 8000);
    const auto good = WavCodec::Encode(*clip);
    auto with = [&](std::size_t at, std::vector<std::uint8_t> patch) {
        auto b = good;
        std::memcpy(b.data() + at, patch.data(), patch.size());
        return b;
    };
    struct Case {
        std::vector<std::uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {{}, "not a RIFF WAVE file"},
        {std::vector<std::uint8_t>(good.begin(), good.begin() + 11), "not a RIFF WAVE file"},
        {with(8, {'A', 'V', 'I', ' '}), "not a RIFF WAVE file"},
        {std::vector<std::uint8_t>(good.begin(), good.end() - 2), "a chunk runs past the end of the file"},
        {with(40, {0xFF, 0xFF, 0xFF, 0x7F}), "a chunk runs past the end of the file"},
        {with(22, {3, 0}), "3 channels (1 or 2 supported)"},
        {with(34, {8, 0}), "sample format 1 with 8 bits (16-bit PCM or 32-bit float supported)"},
        {with(24, {0, 0, 0, 0}), "sample rate 0 out of range"},
        {with(36, {'j', 'u', 'n', 'k'}), "no data chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(WavCodec::Decode("bad", c.bytes, error), nullptr) << c.reason;
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
}  // namespace engine::test
