// Values written by NrbfWriter read back by NrbfReader unchanged, and the layout the writer chooses.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "tests/engine/serialization/NrbfTestSupport.h"

namespace engine {
namespace {

using Limits = std::numeric_limits<float>;
using DLimits = std::numeric_limits<double>;

const std::string LIB = "DemoLib";

std::shared_ptr<NrbfObject> Holder(std::vector<NrbfValue> values) {
    auto object = std::make_shared<NrbfObject>("Demo.Holder", LIB);
    for (std::size_t i = 0; i < values.size(); ++i)
        object->Add("m" + std::to_string(i), std::move(values[i]));
    return object;
}

std::vector<NrbfValue> EveryPrimitive() {
    return {false,
            true,
            std::uint8_t{0},
            std::uint8_t{255},
            std::int8_t{-128},
            std::int16_t{std::numeric_limits<std::int16_t>::min()},
            std::uint16_t{65535},
            std::numeric_limits<std::int32_t>::min(),
            std::numeric_limits<std::int32_t>::max(),
            std::numeric_limits<std::uint32_t>::max(),
            std::numeric_limits<std::int64_t>::min(),
            std::numeric_limits<std::uint64_t>::max(),
            0.0f,
            -0.0f,
            Limits::infinity(),
            -Limits::infinity(),
            Limits::quiet_NaN(),
            Limits::denorm_min(),
            Limits::max(),
            -0.0,
            DLimits::infinity(),
            DLimits::quiet_NaN(),
            DLimits::denorm_min(),
            DLimits::lowest(),
            char16_t{u'A'},
            char16_t{u'\u00E9'},
            char16_t{u'\u20AC'},
            char16_t{u'\uFFFD'},
            NrbfDecimal{"0"},
            NrbfDecimal{"-79228162514264337593543950335"},
            NrbfDecimal{"0.0001"},
            NrbfTimeSpan{std::numeric_limits<std::int64_t>::min()},
            NrbfTimeSpan{-1},
            NrbfDateTime{0, 0},
            NrbfDateTime{3155378975999999999, 1},
            NrbfDateTime{NrbfDateTime::MAX_TICKS, 3}};
}

struct RoundTripCase {
    const char* name;
    std::function<NrbfValue()> build;
};

const RoundTripCase ROUND_TRIPS[] = {
    {"every primitive as typed members", [] { return NrbfValue(Holder(EveryPrimitive())); }},
    {"every primitive boxed in an object array",
     [] { return NrbfValue(NrbfArray::Objects(EveryPrimitive())); }},
    {"strings",
     [] {
         return NrbfValue(Holder({"", "plain", "Grüße", "日本語", "🚂 train", std::string(200, 'x'),
                                  std::string(20000, 'y'), std::string("nul\0inside", 10)}));
     }},
    {"nested objects and a system class",
     [] {
         auto leaf = std::make_shared<NrbfObject>("System.Version");
         leaf->Add("_Major", 1);
         auto middle = Holder({leaf, "mid"});
         return NrbfValue(Holder({middle, nullptr, Holder({})}));
     }},
    {"shared objects and repeated strings",
     [] {
         auto shared = Holder({7});
         return NrbfValue(Holder({shared, shared, NrbfArray::Objects({shared, "s"}), "s"}));
     }},
    {"null runs of every length class",
     [] {
         std::vector<NrbfValue> elements(300);
         elements[0] = 1;
         elements[2] = 2;
         elements[6] = 3;
         return NrbfValue(NrbfArray::Objects(std::move(elements)));
     }},
    {"primitive arrays",
     [] {
         return NrbfValue(
             Holder({NrbfArray::Primitives(NrbfPrimitiveType::Byte, {std::uint8_t{0}, std::uint8_t{9}}),
                     NrbfArray::Primitives(NrbfPrimitiveType::Double, {1.0, DLimits::quiet_NaN()}),
                     NrbfArray::Primitives(NrbfPrimitiveType::Char, {char16_t{u'a'}, char16_t{u'\u00FF'}}),
                     NrbfArray::Primitives(NrbfPrimitiveType::Decimal, {NrbfDecimal{"1.5"}}),
                     NrbfArray::Primitives(NrbfPrimitiveType::Int32, {})}));
     }},
    {"string and object arrays",
     [] {
         return NrbfValue(
             Holder({NrbfArray::Strings({nullptr, "a", nullptr, nullptr, "a", ""}), NrbfArray::Strings({}),
                     NrbfArray::Objects({1, "two", Holder({}), NrbfArray::Strings({"in"}), nullptr})}));
     }},
    {"binary arrays of every shape",
     [] {
         auto classArray = std::make_shared<NrbfArray>(NrbfTypeInfo::Class("Demo.Holder", LIB),
                                                       std::vector<NrbfValue>{Holder({1}), nullptr});
         auto jagged = std::make_shared<NrbfArray>(
             NrbfTypeInfo::PrimitiveArray(NrbfPrimitiveType::Int32),
             std::vector<NrbfValue>{NrbfArray::Primitives(NrbfPrimitiveType::Int32, {1, 2}), nullptr});
         jagged->SetShape(NrbfArrayShape::Jagged, {2});
         auto grid = std::make_shared<NrbfArray>(
             NrbfTypeInfo::Primitive(NrbfPrimitiveType::Int16),
             std::vector<NrbfValue>{std::int16_t{1}, std::int16_t{2}, std::int16_t{3}, std::int16_t{4},
                                    std::int16_t{5}, std::int16_t{6}});
         grid->SetShape(NrbfArrayShape::Rectangular, {3, 2});
         auto offsetGrid = std::make_shared<NrbfArray>(NrbfTypeInfo::String(),
                                                       std::vector<NrbfValue>{"a", nullptr, nullptr, "d"});
         offsetGrid->SetShape(NrbfArrayShape::RectangularOffset, {2, 2}, {-1, 5});
         auto offsetLine = std::make_shared<NrbfArray>(NrbfTypeInfo::SystemClass("System.Version"),
                                                       std::vector<NrbfValue>{nullptr});
         offsetLine->SetShape(NrbfArrayShape::SingleOffset, {1}, {10});
         auto empty = std::make_shared<NrbfArray>(NrbfTypeInfo::Object());
         empty->SetShape(NrbfArrayShape::Rectangular, {0, 4});
         return NrbfValue(Holder({classArray, jagged, grid, offsetGrid, offsetLine, empty}));
     }},
    {"enums",
     [] {
         auto mode = NrbfObject::MakeEnum("Demo.Holder+Mode", LIB, 3);
         return NrbfValue(Holder({mode, NrbfObject::MakeEnum("Demo.Holder+Mode", LIB, -1), mode,
                                  NrbfArray::Objects({NrbfObject::MakeEnum("Demo.Holder+Mode", LIB, 5)})}));
     }},
    {"sample graph", [] { return testing::SampleGraph(); }},
    {"string root", [] { return NrbfValue("root text"); }},
    {"array root", [] { return NrbfValue(NrbfArray::Strings({"x"})); }},
};

TEST(NrbfRoundTrip, WrittenValuesReadBackUnchanged) {
    for (const auto& c : ROUND_TRIPS) {
        SCOPED_TRACE(c.name);
        const NrbfValue original = c.build();
        const NrbfWriteResult written = NrbfWriter::Write(original);
        ASSERT_TRUE(written.ok()) << written.error();
        const NrbfResult read = NrbfReader::Read(written.bytes());
        ASSERT_TRUE(read.ok()) << read.error();
        EXPECT_EQ(read.bytesRead(), written.bytes().size());
        EXPECT_EQ(testing::Difference(original, read.value()), "");
    }
}

TEST(NrbfRoundTrip, SharedObjectsStayShared) {
    const NrbfResult read = NrbfReader::Read(NrbfWriter::Write(testing::SampleGraph()).bytes());
    ASSERT_TRUE(read.ok()) << read.error();
    const auto root = read.object();
    const auto a = root->GetObject("a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a, root->GetObject("b"));
    EXPECT_EQ(a, root->GetArray("boxes")->At(2).ObjectRef());
    EXPECT_EQ(a, root->GetArray("points")->At(0).ObjectRef());
    EXPECT_EQ(root->GetEnum("mode"), 2);
    EXPECT_EQ(root->GetEnum("otherMode", 9), 0);
}

std::size_t CountRecords(const std::vector<std::uint8_t>& bytes, std::uint8_t record,
                         std::string_view marker) {
    // Counts records of one kind by the text that follows them (good enough for these small streams).
    std::size_t count = 0;
    const std::string text(bytes.begin(), bytes.end());
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        // record byte, 4-byte id, length byte, then the text
        if (at >= 6 && static_cast<std::uint8_t>(text[at - 6]) == record) ++count;
    }
    return count;
}

TEST(NrbfRoundTrip, WriterEmitsLibraryOnceAndMetadataOnce) {
    const auto a = Holder({1, "s"});
    const auto b = Holder({2, "t"});
    const auto c = Holder({3, nullptr});  // a null member changes the member types: new metadata
    const NrbfWriteResult written = NrbfWriter::Write(NrbfArray::Objects({a, b, c}));
    ASSERT_TRUE(written.ok()) << written.error();
    const auto& bytes = written.bytes();
    EXPECT_EQ(CountRecords(bytes, 12, LIB), 1u);
    EXPECT_EQ(CountRecords(bytes, 5, "Demo.Holder"), 2u);
    std::size_t withId = 0;
    for (std::size_t i = 0; i + 9 <= bytes.size(); ++i) {
        if (bytes[i] == 1 && bytes[i + 5] == 2 && bytes[i + 6] == 0 && bytes[i + 7] == 0 &&
            bytes[i + 8] == 0) {
            ++withId;  // ClassWithId pointing at the metadata of object 2, the first holder
        }
    }
    EXPECT_EQ(withId, 1u);
}

TEST(NrbfRoundTrip, WriterRefusesValuesTheFormatCannotCarry) {
    auto cyclic = Holder({});
    cyclic->Add("self", cyclic);
    NrbfValue deep = Holder({});
    for (int i = 0; i < 70; ++i) deep = Holder({deep});
    auto badRect = std::make_shared<NrbfArray>(NrbfTypeInfo::Object(), std::vector<NrbfValue>{1, 2, 3});
    badRect->SetShape(NrbfArrayShape::Rectangular, {2, 2});

    const struct {
        const char* name;
        NrbfValue root;
        const char* error;
    } cases[] = {
        {"null root", NrbfValue(), "root must be"},
        {"primitive root", NrbfValue(5), "root must be"},
        {"cycle", cyclic, "reference cycle"},
        {"too deep", deep, "deeper than 64"},
        {"lone surrogate", Holder({char16_t{0xD800}}), "surrogate"},
        {"bad decimal", Holder({NrbfDecimal{"1e5"}}), "Decimal"},
        {"datetime kind", Holder({NrbfDateTime{0, 4}}), "DateTime"},
        {"wrong primitive element", NrbfArray::Primitives(NrbfPrimitiveType::Int32, {1, 2.0}), "element 1"},
        {"object in string array", NrbfArray::Strings({"a", Holder({})}), "string array element 1"},
        {"lengths and size disagree", badRect, "lengths give 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const NrbfWriteResult written = NrbfWriter::Write(c.root);
        EXPECT_FALSE(written.ok());
        EXPECT_NE(written.error().find(c.error), std::string::npos) << written.error();
    }
    cyclic->Clear();
}

}  // namespace
}  // namespace engine
