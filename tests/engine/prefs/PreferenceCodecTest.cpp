#include "engine/prefs/PreferenceCodec.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <string>

namespace engine {
namespace {

std::string Encoded(const PreferenceMap& values) {
    std::string bytes, error;
    EXPECT_TRUE(PreferenceCodec::Encode(values, bytes, error)) << error;
    return bytes;
}

PreferenceMap SampleValues() {
    using namespace std::string_literals;
    return {{"fuel", 3},
            {"volume", 0.75f},
            {"nan", std::bit_cast<float>(std::uint32_t{0x7fc00001})},
            {"selected", "consist\n4\0"s},
            {"", ""s},
            {"mission", -12}};
}

std::string Reseal(std::string b) {
    if (b.size() < PreferenceCodec::TRAILER_BYTES) return b;
    const std::size_t body = b.size() - PreferenceCodec::TRAILER_BYTES;
    std::uint64_t sum = PreferenceCodec::Checksum(std::string_view(b).substr(0, body));
    for (int i = 0; i < 8; ++i) b[body + i] = static_cast<char>((sum >> (8 * i)) & 0xff);
    return b;
}

std::string Mutate(std::string b, std::mt19937& rng) {
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const int edits = 1 + static_cast<int>(pick(4));
    for (int e = 0; e < edits && !b.empty(); ++e) {
        switch (pick(5)) {
            case 0:
                b[pick(b.size())] ^= static_cast<char>(1 << pick(8));
                break;
            case 1:
                b[pick(b.size())] = static_cast<char>(pick(256));
                break;
            case 2:
                b.resize(pick(b.size()));
                break;
            case 3:
                b.insert(pick(b.size() + 1), std::string(1 + pick(8), static_cast<char>(pick(256))));
                break;
            case 4:
                // Plant a large length or count where any field may sit.
                if (b.size() >= 4) {
                    const std::size_t at = pick(b.size() - 3);
                    const std::uint32_t v =
                        pick(2) ? 0xffffffffu : 0x80000000u + static_cast<std::uint32_t>(pick(1000));
                    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
                }
                break;
        }
    }
    return b;
}

TEST(PreferenceCodec, EncodingIsStableAndDecodesToTheSameValues) {
    const PreferenceMap values = SampleValues();
    const std::string bytes = Encoded(values);
    EXPECT_EQ(Encoded(values), bytes);
    PreferenceMap decoded;
    std::string error;
    ASSERT_TRUE(PreferenceCodec::Decode(bytes, decoded, error)) << error;
    EXPECT_EQ(Encoded(decoded), bytes);  // compares floats by their bits, NaN included

    PreferenceMap empty;
    ASSERT_TRUE(PreferenceCodec::Decode(Encoded({}), empty, error)) << error;
    EXPECT_TRUE(empty.empty());
}

TEST(PreferenceCodec, RandomBytesAreRejected) {
    std::mt19937 rng(7);
    const std::string good = Encoded(SampleValues());
    for (int i = 0; i < 3000; ++i) {
        std::string bytes(std::uniform_int_distribution<int>(0, 300)(rng), '\0');
        for (auto& c : bytes) c = static_cast<char>(rng());
        // Half start like a real file so the checks past the magic get exercised too.
        if (i % 2 && bytes.size() >= 16) bytes.replace(0, 16, good, 0, 16);
        PreferenceMap out;
        std::string error;
        EXPECT_FALSE(PreferenceCodec::Decode(bytes, out, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(out.empty());
    }
}

TEST(PreferenceCodec, MutatedFilesNeverCrashTheDecoder) {
    std::mt19937 rng(11);
    const std::string good = Encoded(SampleValues());
    int accepted = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string bytes = Mutate(good, rng);
        // Resealing gets the damage past the checksum so the record checks must catch it.
        const bool resealed = i % 2 == 0;
        if (resealed) bytes = Reseal(bytes);
        PreferenceMap out;
        std::string error;
        const bool ok = PreferenceCodec::Decode(bytes, out, error);
        if (!resealed && bytes != good) {
            ASSERT_FALSE(ok) << "damage slipped past the checksum";
        }
        if (ok) {
            ++accepted;
            // Whatever is accepted accounts for every byte (key order aside, it is what the writer makes).
            ASSERT_EQ(Encoded(out).size(), bytes.size());
        } else {
            ASSERT_FALSE(error.empty());
            ASSERT_TRUE(out.empty());
        }
    }
    EXPECT_GT(accepted, 0);  // resealed edits inside string values are valid files
}

}  // namespace
}  // namespace engine
