#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/UrlOpener.h"
#include "services/links/VaroMoreGames.h"
#include "services/links/VaroRateApp.h"
#include "tests/engine/platform/PlatformStateGuard.h"

namespace ringline::test {
namespace {

using P = VaroPlatformTarget;
using T = VaroBuildType;

class VaroLinksTest : public ::testing::Test {
  protected:
    VaroLinksTest() {
        engine::UrlOpener::SetMode(engine::UrlOpener::Mode::RecordOnly);
        engine::UrlOpener::ClearRequests();
    }
    ~VaroLinksTest() override { engine::Application::productName = productName; }
    static std::vector<std::string> Opened() {
        std::vector<std::string> urls;
        for (const auto& r : engine::UrlOpener::Requests()) {
            EXPECT_EQ(r.outcome, engine::UrlOpener::Outcome::Recorded) << r.url << ": " << r.detail;
            urls.push_back(r.url);
        }
        return urls;
    }
    // What the services logged, without the opener's own record of each request.
    std::vector<std::string> ServiceLines() const {
        std::vector<std::string> lines;
        for (const auto& e : log.Entries())
            if (e.message.rfind("OpenURL", 0) != 0) lines.push_back(e.message);
        return lines;
    }
    static std::string S(std::string_view s) { return std::string(s); }

    engine::test::PlatformStateGuard guard;
    const std::string productName = engine::Application::productName;
    engine::LogCapture log;
};

TEST_F(VaroLinksTest, RateAppOpensTheStoresReviewPageAndLogsWhichStore) {
    struct Case {
        P platform;
        T type;
        std::string line;
        std::string url;
    };
    const Case cases[] = {
        {P::Android_GooglePlay, T::Free, "StartRateApp - GooglePlay",
         S(VaroBuildConfig::GPLAY_DETAILS_LINK) + S(VaroBuildConfig::FULL_BUNDLE_ID)},
        {P::Apple_MacOSX, T::Premium, "StartRateApp - MacOSX",
         S(VaroBuildConfig::MAC_REVIEW_LINK) + S(VaroBuildConfig::MAC_PREMIUM_APPID)},
        {P::Apple_iOS, T::Premium, "StartRateApp - iOS iTunes Store",
         S(VaroBuildConfig::IOS_REVIEW_LINK) + S(VaroBuildConfig::IOS_PREMIUM_APPID)},
        {P::Apple_iOS, T::Paid, "StartRateApp - iOS iTunes Store",
         S(VaroBuildConfig::IOS_REVIEW_LINK) + S(VaroBuildConfig::IOS_PAID_APPID)},
        {P::Apple_iOS, T::Free, "StartRateApp - iOS iTunes Store",
         S(VaroBuildConfig::IOS_REVIEW_LINK) + S(VaroBuildConfig::IOS_FREE_APPID)},
        {P::Apple_iOS, static_cast<T>(9), "StartRateApp - iOS iTunes Store",
         S(VaroBuildConfig::IOS_REVIEW_LINK)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        engine::UrlOpener::ClearRequests();
        log.Clear();
        VaroRateApp::StartRateApp(c.platform, c.type);
        EXPECT_EQ(Opened(), std::vector<std::string>{c.url});
        EXPECT_EQ(ServiceLines(), std::vector<std::string>{c.line});
        EXPECT_EQ(log.Lines(engine::LogLevel::Info).at(0), c.line);
    }

    engine::UrlOpener::ClearRequests();
    VaroRateApp::StartRateApp();
    EXPECT_EQ(Opened(), std::vector<std::string>{VaroRateApp::RateLink(VaroBuildConfig::BUILD_PLATFORM,
                                                                       VaroBuildConfig::BUILD_TYPE)});
}

TEST_F(VaroLinksTest, OtherPlatformsOpenNothingAndLogNothing) {
    for (P other : {P::Android_Amazon, P::Android_BlackBerry, P::HTML5_WebGL, P::Windows_Store}) {
        VaroRateApp::StartRateApp(other, T::Free);
        VaroMoreGames::ShowMoreGames(other, "Quillon Games");
        VaroMoreGames::ShowMoreGames(other, "Someone Else");
    }
    EXPECT_TRUE(engine::UrlOpener::Requests().empty());
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VaroLinksTest, FeedbackMailCarriesTheEscapedSubject) {
    const std::string subject =
        VaroRateApp::FeedbackSubject("Ringline", P::Android_GooglePlay, "1.2.3", "12326");
    EXPECT_EQ(subject, "[REVIEW] Ringline - Android GooglePlay - 1.2.3(12326)");
    EXPECT_EQ(VaroRateApp::FeedbackLink(subject),
              "mailto:" + S(VaroBuildConfig::FEEDBACK_MAIL) +
                  "?subject=%5BREVIEW%5D%20Ringline%20-%20Android%20GooglePlay%20-%201.2.3%2812326%29");
    EXPECT_EQ(VaroRateApp::FeedbackSubject("X", P::Apple_MacOSX, "2.0", "7"),
              "[REVIEW] X - Apple MacOSX - 2.0(7)");

    engine::Application::productName = "Ring Line";
    VaroRateApp::SendEmail();
    const auto opened = Opened();
    ASSERT_EQ(opened.size(), 1u);
    const std::string expectedSubject = VaroRateApp::MyEscapeURL(
        VaroRateApp::FeedbackSubject("Ring Line", VaroBuildConfig::BUILD_PLATFORM,
                                     VaroBuildConfig::BUILD_VERSION, VaroBuildConfig::BUILD_CODE_VERSION));
    EXPECT_EQ(opened[0], "mailto:" + S(VaroBuildConfig::FEEDBACK_MAIL) + "?subject=" + expectedSubject);
    EXPECT_EQ(opened[0].find(' '), std::string::npos);
    EXPECT_NE(opened[0].find("Ring%20Line"), std::string::npos);
}

TEST_F(VaroLinksTest, EscapingIsFormStyleWithSpacesAsPercentTwenty) {
    const std::pair<std::string, std::string> cases[] = {
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},  // a literal plus stays a plus
        {"AZaz09-_.*", "AZaz09-_.*"},
        {"&=?#/%:", "%26%3D%3F%23%2F%25%3A"},
        {"\xC3\xA9", "%C3%A9"},  // é in UTF-8
        {"line\nbreak", "line%0Abreak"},
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(VaroRateApp::MyEscapeURL(in), out) << in;
}

TEST_F(VaroLinksTest, MoreGamesPicksTheMakersOrThePartnersPage) {
    struct Case {
        P platform;
        const char* company;
        std::string_view page;
    };
    const Case cases[] = {
        {P::Android_GooglePlay, "Quillon Games", VaroBuildConfig::DEVELOPER_PAGE_GPLAY},
        {P::Android_GooglePlay, "the quILLon studio", VaroBuildConfig::DEVELOPER_PAGE_GPLAY},
        {P::Android_GooglePlay, "Partner Co", VaroBuildConfig::PARTNER_PAGE_GPLAY},
        {P::Apple_iOS, "QUILLON", VaroBuildConfig::DEVELOPER_PAGE_APPLE},
        {P::Apple_MacOSX, "quillon games", VaroBuildConfig::DEVELOPER_PAGE_APPLE},
        {P::Apple_MacOSX, "Quill On", VaroBuildConfig::PARTNER_PAGE_APPLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.company);
        engine::UrlOpener::ClearRequests();
        VaroMoreGames::ShowMoreGames(c.platform, c.company);
        EXPECT_EQ(Opened(), std::vector<std::string>{S(c.page)});
    }
    EXPECT_TRUE(ServiceLines().empty());

    engine::UrlOpener::ClearRequests();
    VaroMoreGames::ShowMoreGames();
    EXPECT_EQ(Opened(), std::vector<std::string>{VaroMoreGames::DeveloperPage(
                            VaroBuildConfig::BUILD_PLATFORM, VaroBuildConfig::COMPANY_NAME)});
}

}  // namespace
}  // namespace ringline::test
