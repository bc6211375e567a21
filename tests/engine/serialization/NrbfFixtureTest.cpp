// Streams laid out by hand the way .NET writes them, read through the public getters.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/serialization/NrbfArray.h"
#include "engine/serialization/NrbfObject.h"
#include "engine/serialization/NrbfReader.h"
#include "tests/engine/serialization/NrbfTestSupport.h"

namespace engine {
namespace {

// A settings class with a string, an int, a bool, a nested enum and one member a caller does not map.
const std::vector<std::uint8_t> SETTINGS_STREAM = {
    // SerializationHeader: root id 1, header id -1, version 1.0
    0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    // BinaryLibrary: id 2, "DemoLib"
    0x0C, 0x02, 0x00, 0x00, 0x00, 7, 'D', 'e', 'm', 'o', 'L', 'i', 'b',
    // ClassWithMembersAndTypes: object id 1, "Demo.Settings", 5 members
    0x05, 0x01, 0x00, 0x00, 0x00, 13, 'D', 'e', 'm', 'o', '.', 'S', 'e', 't', 't', 'i', 'n', 'g', 's', 0x05,
    0x00, 0x00, 0x00,
    //   member names: name, count, enabled, mode, secret
    4, 'n', 'a', 'm', 'e', 5, 'c', 'o', 'u', 'n', 't', 7, 'e', 'n', 'a', 'b', 'l', 'e', 'd', 4, 'm', 'o', 'd',
    'e', 6, 's', 'e', 'c', 'r', 'e', 't',
    //   member types: String, Primitive, Primitive, Class, String
    0x01, 0x00, 0x00, 0x04, 0x01,
    //   additional type infos: Int32; Boolean; class "Demo.Settings+Mode" in library 2
    0x08, 0x01, 18, 'D', 'e', 'm', 'o', '.', 'S', 'e', 't', 't', 'i', 'n', 'g', 's', '+', 'M', 'o', 'd', 'e',
    0x02, 0x00, 0x00, 0x00,
    //   library id of the class: 2
    0x02, 0x00, 0x00, 0x00,
    //   name: BinaryObjectString id 3, "Alpha"
    0x06, 0x03, 0x00, 0x00, 0x00, 5, 'A', 'l', 'p', 'h', 'a',
    //   count: Int32 42
    0x2A, 0x00, 0x00, 0x00,
    //   enabled: Boolean true
    0x01,
    //   mode: the enum value in place, ClassWithMembersAndTypes id -4, "Demo.Settings+Mode", 1 member
    0x05, 0xFC, 0xFF, 0xFF, 0xFF, 18, 'D', 'e', 'm', 'o', '.', 'S', 'e', 't', 't', 'i', 'n', 'g', 's', '+',
    'M', 'o', 'd', 'e', 0x01, 0x00, 0x00, 0x00,
    //     member "value__", type Primitive Int32, library 2, value 2
    7, 'v', 'a', 'l', 'u', 'e', '_', '_', 0x00, 0x08, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,
    //   secret: BinaryObjectString id 5, "hunter2"
    0x06, 0x05, 0x00, 0x00, 0x00, 7, 'h', 'u', 'n', 't', 'e', 'r', '2',
    // MessageEnd
    0x0B};

TEST(NrbfFixture, ReadsSettingsClassAndDropsSecret) {
    const NrbfResult result = NrbfReader::Read(SETTINGS_STREAM);
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(result.bytesRead(), SETTINGS_STREAM.size());
    const auto settings = result.object();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->ClassName(), "Demo.Settings");
    EXPECT_EQ(settings->LibraryName(), "DemoLib");
    ASSERT_EQ(settings->Members().size(), 5u);
    EXPECT_EQ(settings->GetString("name"), "Alpha");
    EXPECT_EQ(settings->GetInt32("count"), 42);
    EXPECT_TRUE(settings->GetBool("enabled"));
    EXPECT_EQ(settings->GetEnum("mode"), 2);
    const auto mode = settings->GetObject("mode");
    ASSERT_TRUE(mode);
    EXPECT_EQ(mode->ClassName(), "Demo.Settings+Mode");
    EXPECT_EQ(mode->LibraryName(), "DemoLib");
    EXPECT_EQ(settings->GetString("secret"), "hunter2");

    EXPECT_EQ(settings->Remove("secret"), 1u);
    EXPECT_FALSE(settings->Has("secret"));
    EXPECT_EQ(settings->GetString("secret", "gone"), "gone");
    EXPECT_EQ(settings->Members().size(), 4u);
}

TEST(NrbfFixture, GettersFallBackOnMissingOrMistypedMembers) {
    const auto settings = NrbfReader::Read(SETTINGS_STREAM).object();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->GetInt32("missing", -7), -7);
    EXPECT_EQ(settings->GetInt32("name", -7), -7);      // a string is not an int
    EXPECT_EQ(settings->GetString("count", "x"), "x");  // nor an int a string
    EXPECT_TRUE(settings->GetBool("count", true));
    EXPECT_EQ(settings->GetInt64("count"), 42);
    EXPECT_DOUBLE_EQ(settings->GetDouble("count", 0.5), 0.5);
    EXPECT_EQ(settings->GetEnum("name", 9), 9);
    EXPECT_EQ(settings->GetObject("name"), nullptr);
    EXPECT_EQ(settings->GetArray("mode"), nullptr);
}

// The forms .NET uses less often: metadata without types, forward and shared references, ClassWithId,
// a library record in a member position, an enum member carried as a boxed primitive, and a null run.
TEST(NrbfFixture, ReadsUntypedClassesForwardReferencesAndReusedMetadata) {
    testing::Bytes b;
    b.Header(1);
    // SystemClassWithMembers: id 1, "Demo.Pair", members first, second, mode, list
    b.U8(2).I32(1).Str("Demo.Pair").I32(4).Str("first").Str("second").Str("mode").Str("list");
    b.Ref(2).Ref(2);       // first and second: the same object, defined further on
    b.U8(8).U8(8).I32(3);  // mode: MemberPrimitiveTyped Int32 3
    b.Ref(6);              // list
    b.Library(10, "DemoLib");
    // ClassWithMembers: id 2, "Demo.Node", member label, library 10
    b.U8(3).I32(2).Str("Demo.Node").I32(1).Str("label").I32(10);
    b.Library(11, "OtherLib").String(3, "n");  // label, after a library record
    // ClassWithId: id 4 reusing the metadata of object 2
    b.U8(1).I32(4).I32(2).String(5, "m");
    // ArraySingleObject: id 6, length 5: object 4, three nulls, the string of id 3
    b.U8(16).I32(6).I32(5).Ref(4).U8(13).U8(3).Ref(3);
    b.End();

    const NrbfResult result = NrbfReader::Read(b.data);
    ASSERT_TRUE(result.ok()) << result.error();
    const auto pair = result.object();
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->LibraryName(), "");
    const auto first = pair->GetObject("first");
    ASSERT_TRUE(first);
    EXPECT_EQ(first, pair->GetObject("second"));
    EXPECT_EQ(first->ClassName(), "Demo.Node");
    EXPECT_EQ(first->LibraryName(), "DemoLib");
    EXPECT_EQ(first->GetString("label"), "n");
    EXPECT_EQ(pair->GetEnum("mode"), 3);

    const auto list = pair->GetArray("list");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->Size(), 5u);
    const NrbfObject* reused = list->At(0).AsObject();
    ASSERT_TRUE(reused);
    EXPECT_EQ(reused->ClassName(), "Demo.Node");
    EXPECT_EQ(reused->GetString("label"), "m");
    for (std::size_t i = 1; i <= 3; ++i) EXPECT_TRUE(list->At(i).IsNull()) << i;
    ASSERT_TRUE(list->At(4).AsString());
    EXPECT_EQ(*list->At(4).AsString(), "n");
}

TEST(NrbfFixture, StringRootAndTrailingBytes) {
    testing::Bytes b;
    b.Header(1).String(1, "just text").End().U8s({0xDE, 0xAD});
    const NrbfResult result = NrbfReader::Read(b.data);
    ASSERT_TRUE(result.ok()) << result.error();
    ASSERT_TRUE(result.value().AsString());
    EXPECT_EQ(*result.value().AsString(), "just text");
    EXPECT_EQ(result.bytesRead(), b.data.size() - 2);
}

}  // namespace
}  // namespace engine
