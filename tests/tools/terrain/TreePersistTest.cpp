#include <gtest/gtest.h>

#include <string>

#include "engine/serialization/NrbfObject.h"
#include "tools/terrain/TreePersist.h"

namespace ringline::test {
namespace {

TEST(TreePersistTest, ARecordRoundTripsAndAnotherClassIsRefused) {
    const TreePersist tree(12.5f, -3.25f);
    TreePersist back;
    std::string error;
    ASSERT_TRUE(TreePersist::FromNrbf(*tree.ToNrbf(), back, error)) << error;
    EXPECT_EQ(back, tree);

    engine::NrbfObject other("SpawnPointRecord");
    EXPECT_FALSE(TreePersist::FromNrbf(other, back, error));
    EXPECT_NE(error.find("not TreePersist"), std::string::npos) << error;
    engine::NrbfObject wrongKind(std::string(TreePersist::CLASS_NAME));
    wrongKind.Add("x", std::string("twelve"));
    EXPECT_FALSE(TreePersist::FromNrbf(wrongKind, back, error));
    EXPECT_EQ(back, tree);
}

}  // namespace
}  // namespace ringline::test
