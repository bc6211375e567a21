#include <gtest/gtest.h>

#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {
namespace {

// Log lines and store links spell the enumerations by name; a value from outside shows as its number.
TEST(VaroBuildConfigTest, EnumerationsAreSpelledByNameAndUnknownValuesByNumber) {
    EXPECT_EQ(VaroBuildConfig::Name(VaroPlatformTarget::Android_GooglePlay), "Android_GooglePlay");
    EXPECT_EQ(VaroBuildConfig::Name(VaroPlatformTarget::HTML5_WebGL), "HTML5_WebGL");
    EXPECT_EQ(VaroBuildConfig::Name(VaroPlatformTarget::Windows_Store), "Windows_Store");
    EXPECT_EQ(VaroBuildConfig::Name(static_cast<VaroPlatformTarget>(42)), "42");
    EXPECT_EQ(VaroBuildConfig::Name(VaroBuildType::Premium), "Premium");
    EXPECT_EQ(VaroBuildConfig::Name(static_cast<VaroBuildType>(-1)), "-1");
}

}  // namespace
}  // namespace ringline
