// Hostile and damaged streams: each is refused with an error naming what was wrong, none crashes.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "tests/engine/serialization/NrbfTestSupport.h"

namespace engine {
namespace {

using testing::Bytes;

// One class holding one Object-typed member, with the member's record left to the case.
Bytes OneMember(std::int32_t id = 1) {
    Bytes b;
    b.Header(1).ObjectClass(id, "Demo.Box", {"item"});
    return b;
}

Bytes NestedBoxes(int depth) {
    Bytes b;
    b.Header(1);
    for (int i = 1; i <= depth; ++i) b.ObjectClass(i, "Demo.Box", {"item"});
    b.U8(10).End();
    return b;
}

// Object arrays of one element each, the innermost holding a null.
Bytes NestedArrays(int depth) {
    Bytes b;
    b.Header(1);
    for (int i = 1; i <= depth; ++i) b.U8(16).I32(i).I32(1);
    b.U8(10).End();
    return b;
}

Bytes ReferenceChain(int length) {
    Bytes b;
    b.Header(1);
    for (int i = 1; i <= length; ++i) {
        b.ObjectClass(i, "Demo.Box", {"item"});
        if (i < length)
            b.Ref(i + 1);
        else
            b.U8(10);
    }
    b.End();
    return b;
}

struct MalformedCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
};

std::vector<MalformedCase> MalformedCases() {
    std::vector<MalformedCase> cases;
    auto add = [&](const char* name, const Bytes& b, const char* error) {
        cases.push_back({name, b.data, error});
    };

    add("empty stream", Bytes(), "offset 0: empty stream");
    add("no header", Bytes().End(), "missing SerializationHeader");
    add("wrong version", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "unsupported format version 2.0");
    add("no message end", Bytes().Header().String(1, "x"), "without a MessageEnd");
    add("unknown record", Bytes().Header().U8(99), "offset 17: unknown record type 99");
    add("method call", Bytes().Header().U8(21), "MethodCall record is not supported");
    add("null at top level", Bytes().Header().U8(10).End(), "ObjectNull record is not allowed at top level");
    add("message end as a member", OneMember().End(), "unexpected MessageEnd record");
    add("header as a member", OneMember().Header().End(), "unexpected SerializationHeader record");
    add("unknown primitive in a record", OneMember().U8(8).U8(4).End(), "unknown primitive type 4");
    add("primitive type past the end", OneMember().U8(8).U8(19).End(), "unknown primitive type 19");
    add("String as a boxed primitive", OneMember().U8(8).U8(18).End(), "String is not allowed");
    add("unknown member type", Bytes().Header().U8(4).I32(1).Str("Demo.Box").I32(1).Str("item").U8(9).End(),
        "unknown member type 9");
    add("stream names shown safely in errors",
        Bytes().Header().U8(4).I32(1).Str("Demo.Box").I32(1).Str("a\nb\x1b").U8(9).End(),
        "for member \"a\\nb\\x1B\"");
    add("Null as a member primitive",
        Bytes().Header().U8(4).I32(1).Str("Demo.Box").I32(1).Str("item").U8(0).U8(17).End(),
        "Null is not allowed");
    add("huge member count", Bytes().Header().U8(4).I32(1).Str("Demo.Box").I32(0x7FFFFFFF),
        "member count 2147483647 exceeds");
    add("negative member count", Bytes().Header().U8(4).I32(1).Str("Demo.Box").I32(-1),
        "negative member count");
    add("string length past the end", Bytes().Header().U8(6).I32(1).U8s({0xFF, 0xFF, 0xFF, 0xFF, 0x07}),
        "string value length 2147483647 runs past the end");
    add("length varint with a sixth byte",
        Bytes().Header().U8(6).I32(1).U8s({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}), "bad length varint");
    add("length varint over 31 bits", Bytes().Header().U8(6).I32(1).U8s({0xFF, 0xFF, 0xFF, 0xFF, 0x08}),
        "bad length varint");
    add("huge primitive array", Bytes().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End(),
        "array of 2147483647 Int32 values exceeds");
    add("negative array length", Bytes().Header().U8(16).I32(1).I32(-5).End(), "negative array length -5");
    add("huge object array of nulls",
        Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(),
        "more than 1048576 members and elements");
    add("null run longer than its array", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(),
        "null run of 3 overflows an array of 2");
    add("empty null run", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(0).End(), "count of 0");
    add("null run past the last member", OneMember().U8(13).U8(2).End(), "past the last member");
    add("null run over a primitive member",
        Bytes()
            .Header()
            .U8(4)
            .I32(1)
            .Str("Demo.Box")
            .I32(2)
            .Str("a")
            .Str("b")
            .U8s({2, 0, 8})
            .U8(13)
            .U8(2)
            .End(),
        "null run covers primitive member \"b\"");
    add("rank 0", Bytes().Header().U8(7).I32(1).U8(2).I32(0).End(), "array rank 0");
    add("rank 2 single array", Bytes().Header().U8(7).I32(1).U8(0).I32(2).End(), "array rank 2");
    add("huge rectangular array",
        Bytes().Header().U8(7).I32(1).U8(2).I32(3).I32(65536).I32(65536).I32(65536).U8(2).End(),
        "array of more than");
    add("unknown array shape", Bytes().Header().U8(7).I32(1).U8(6).End(), "unknown array shape 6");
    add("duplicate object id", Bytes().Header().String(1, "a").String(1, "b").End(), "duplicate object id 1");
    add("duplicate library id", Bytes().Header().Library(2, "A").Library(2, "B").End(),
        "duplicate library id 2");
    add("undefined library", Bytes().Header().U8(5).I32(1).Str("Demo.Box").I32(0).I32(7).End(),
        "library id 7 is not defined");
    add("undefined reference", OneMember().Ref(5).End(),
        "reference to object id 5, which the stream never defines");
    add("undefined root", Bytes().Header(3).String(1, "a").End(), "root object id 3 is never defined");
    add("self reference", OneMember().Ref(1).End(), "reference cycle through object id 1");
    add("two-object cycle",
        Bytes()
            .Header()
            .ObjectClass(1, "Demo.Box", {"item"})
            .Ref(2)
            .ObjectClass(2, "Demo.Box", {"item"})
            .Ref(1)
            .End(),
        "reference cycle");
    add("cycle away from the root",
        Bytes()
            .Header()
            .String(1, "root")
            .ObjectClass(2, "Demo.Box", {"item"})
            .Ref(3)
            .ObjectClass(3, "Demo.Box", {"item"})
            .Ref(2)
            .End(),
        "reference cycle");
    add("depth bomb", NestedBoxes(100), "nested deeper than 64");
    add("reference chain", ReferenceChain(100), "object graph deeper than 64");
    add("ClassWithId to unknown metadata", Bytes().Header().U8(1).I32(1).I32(9).End(),
        "refers to metadata of object id 9");
    add("ClassWithId to a string", Bytes().Header().String(9, "s").U8(1).I32(1).I32(9).End(),
        "refers to metadata of object id 9");
    add("bad UTF-8 Char", OneMember().U8(8).U8(3).U8(0xC0).End(), "invalid UTF-8");
    add("Char outside the basic plane", OneMember().U8(8).U8(3).U8s({0xF0, 0x9F, 0x9A, 0x82}).End(),
        "invalid UTF-8");
    add("malformed Decimal", OneMember().U8(8).U8(5).Str("1e5").End(), "malformed Decimal");
    add("object in a string array",
        Bytes().Header().U8(17).I32(1).I32(1).ObjectClass(2, "Demo.Box", {}).End(),
        "string array element is a SystemClassWithMembersAndTypes record");
    add("string array referring to an object",
        Bytes().Header().U8(17).I32(1).I32(1).Ref(2).ObjectClass(2, "Demo.Box", {}).End(),
        "refers to object id 2, which is not a string");
    add("truncated Int32 member",
        Bytes().Header().U8(4).I32(1).Str("Demo.Box").I32(1).Str("n").U8s({0, 8, 0x01, 0x02}),
        "truncated Int32: needs 4 bytes, 2 left, in member \"n\"");
    return cases;
}

TEST(NrbfMalformed, EachStreamIsRefusedWithItsReason) {
    for (const auto& c : MalformedCases()) {
        SCOPED_TRACE(c.name);
        const NrbfResult result = NrbfReader::Read(c.bytes);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
        EXPECT_EQ(result.error().rfind("offset ", 0), 0u) << result.error();
    }
}

TEST(NrbfMalformed, DepthAndObjectLimitsHoldAtTheirBounds) {
    EXPECT_TRUE(NrbfReader::Read(NestedBoxes(64).data).ok());
    EXPECT_TRUE(NrbfReader::Read(ReferenceChain(64).data).ok());
    EXPECT_FALSE(NrbfReader::Read(ReferenceChain(65).data).ok());

    NrbfReaderLimits small;
    small.maxObjects = 3;
    Bytes four;
    four.Header().U8(17).I32(1).I32(3).String(2, "a").String(3, "b").String(4, "c").End();
    const NrbfResult result = NrbfReader::Read(four.data, small);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("more than 3 objects"), std::string::npos) << result.error();

    // A string referenced many times is counted once per reference.
    small = NrbfReaderLimits{};
    small.maxStringBytes = 100;
    Bytes copies;
    copies.Header().U8(17).I32(1).I32(11).String(2, std::string(10, 'z'));
    for (int i = 0; i < 10; ++i) copies.Ref(2);
    copies.End();
    EXPECT_TRUE(NrbfReader::Read(copies.data).ok());
    const NrbfResult limited = NrbfReader::Read(copies.data, small);
    ASSERT_FALSE(limited.ok());
    EXPECT_NE(limited.error().find("bytes of text"), std::string::npos) << limited.error();
}

TEST(NrbfMalformed, ARecordNestedPastTheDepthLimitIsRefusedByTheDepthRuleWhereItStarts) {
    constexpr std::size_t HEADER = 17;
    struct Case {
        const char* what;
        Bytes (*make)(int);
        std::size_t recordBytes;
    };
    for (const Case c : {Case{"classes", NestedBoxes, 24}, Case{"arrays", NestedArrays, 9}}) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(NrbfReader::Read(c.make(64).data).ok());
        const NrbfResult result = NrbfReader::Read(c.make(65).data);
        ASSERT_FALSE(result.ok());
        // The 65th record is the one past the limit.
        EXPECT_EQ(result.error(), "offset " + std::to_string(HEADER + 64 * c.recordBytes) +
                                      ": records nested deeper than 64 levels");
    }
}

TEST(NrbfMalformed, TheValueBudgetAddsUpAcrossRecords) {
    // An object array holding Int32 arrays (or null runs), each under the budget of 100 on its own.
    auto arrays = [](std::initializer_list<int> lengths, bool nullRuns = false) {
        Bytes b;
        b.Header().U8(16).I32(1).I32(static_cast<std::int32_t>(lengths.size()));
        std::int32_t id = 2;
        for (int n : lengths) {
            if (nullRuns) {
                b.U8(16).I32(id++).I32(n).U8(14).I32(n);
                continue;
            }
            b.U8(15).I32(id++).I32(n).U8(8);
            for (int i = 0; i < n; ++i) b.I32(i);
        }
        b.End();
        return b;
    };
    NrbfReaderLimits limits;
    limits.maxValues = 100;
    struct Case {
        const char* what;
        Bytes bytes;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {"one under", arrays({60}), ""},
        {"together under", arrays({40, 40}), ""},
        // 60 values, the first element, then 60 more: the second array tips it, at its own record.
        {"together over", arrays({60, 60}), "offset 276: more than 100 members and elements"},
        {"three small ones over", arrays({34, 34, 34}), "more than 100 members and elements"},
        {"null runs over", arrays({60, 60}, true), "more than 100 members and elements"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NrbfResult result = NrbfReader::Read(c.bytes.data, limits);
        if (*c.error == '\0') {
            EXPECT_TRUE(result.ok()) << result.error();
            continue;
        }
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
        EXPECT_TRUE(NrbfReader::Read(c.bytes.data).ok()) << "within the default budget";
    }
}

TEST(NrbfMalformed, EveryTruncationIsRefused) {
    const NrbfWriteResult written = NrbfWriter::Write(testing::SampleGraph());
    ASSERT_TRUE(written.ok()) << written.error();
    const auto& full = written.bytes();
    for (std::size_t length = 0; length < full.size(); ++length) {
        const NrbfResult result = NrbfReader::Read(std::span(full.data(), length));
        ASSERT_FALSE(result.ok()) << "prefix of " << length << " bytes was accepted";
        ASSERT_FALSE(result.error().empty());
    }
}

// Random damage to valid streams: the reader must never crash or hang, and whatever it accepts must
// survive a second trip through writer and reader unchanged.
TEST(NrbfMalformed, SeededMutationsNeverCrash) {
    const std::vector<std::vector<std::uint8_t>> seeds = {
        NrbfWriter::Write(testing::SampleGraph()).bytes(),
        ReferenceChain(5).data,
        Bytes().Header().U8(16).I32(1).I32(4).U8(13).U8(2).Ref(2).String(2, "s").End().data,
    };
    std::mt19937 random(20240611);
    constexpr std::uint8_t INTERESTING[] = {0x00, 0x01, 0x02, 0x07, 0x0B, 0x7F, 0x80, 0xFF};
    std::size_t accepted = 0;
    for (int round = 0; round < 20000; ++round) {
        std::vector<std::uint8_t> bytes = seeds[random() % seeds.size()];
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 6) {
                case 0:
                    bytes[at] = static_cast<std::uint8_t>(random());
                    break;
                case 1:
                    bytes[at] = INTERESTING[random() % std::size(INTERESTING)];
                    break;
                case 2:
                    bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8));
                    break;
                case 3:
                    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<std::uint8_t>(random()));
                    break;
                case 4:
                    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                case 5:
                    bytes.resize(at);
                    break;
            }
        }
        const NrbfResult result = NrbfReader::Read(bytes);
        if (!result.ok()) {
            // Format errors name their offset; anything else (an internal error) is a fault here.
            ASSERT_EQ(result.error().rfind("offset ", 0), 0u) << result.error();
            continue;
        }
        ++accepted;
        const NrbfWriteResult again = NrbfWriter::Write(result.value());
        ASSERT_TRUE(again.ok()) << "round " << round << ": " << again.error();
        const NrbfResult reread = NrbfReader::Read(again.bytes());
        ASSERT_TRUE(reread.ok()) << "round " << round << ": " << reread.error();
        ASSERT_EQ(testing::Difference(result.value(), reread.value()), "") << "round " << round;
    }
    // Some damage (a changed character in a string, say) leaves a valid stream; the loop must see both.
    EXPECT_GT(accepted, 0u);
    EXPECT_LT(accepted, 20000u);
}

}  // namespace
}  // namespace engine
