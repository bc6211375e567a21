#include <gtest/gtest.h>

#include "app/ringline/AppOptions.h"

namespace ringline {
namespace {

TEST(TourOptionTest, TakesAFolderAndRefusesAMissingOne) {
    auto r = AppOptions::Parse({"--offscreen", "--tour", "/tmp/tour"});
    ASSERT_TRUE(r.options) << r.error;
    EXPECT_EQ(r.options->tour.value(), "/tmp/tour");
    EXPECT_FALSE(AppOptions::Parse({"--offscreen"}).options->tour);
    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--tour"}, {"--tour="}}) {
        auto refused = AppOptions::Parse(bad);
        EXPECT_FALSE(refused.options);
        EXPECT_EQ(refused.error, "ringline: --tour needs a folder");
    }
    EXPECT_NE(AppOptions::Usage().find("--tour DIR"), std::string::npos);
}

}  // namespace
}  // namespace ringline
