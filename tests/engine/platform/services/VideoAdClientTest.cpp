#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/services/VideoAdClient.h"
#include "tests/engine/platform/PlatformStateGuard.h"

namespace engine {
void PrintTo(const ScreenRect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace engine

namespace engine::test {
namespace {

using Lines = std::vector<std::string>;

struct RecordingListener : VideoAdListener {
    Lines events;
    void OnVideoAdReady(const std::string& id) override { events.push_back("ready " + id); }
    void OnVideoAdError(const std::string& message) override { events.push_back("error " + message); }
    void OnVideoAdStart(const std::string& id) override { events.push_back("start " + id); }
    void OnVideoAdFinish(const std::string& id, VideoAdShowResult result) override {
        events.push_back("finish " + id + " " + std::string(ShowResultName(result)));
    }
};

// One world with a client on short, known delays and a recording listener.
struct Rig {
    Rig() {
        VideoAdConfig& c = client.config();
        c.initializeDelay = 0.5;
        c.bannerLoadDelay = 1.0;
        c.bannerShowDelay = 0.25;
        c.showStartDelay = 0.25;
        c.placements = {
            {"banner", VideoAdPlacementType::Banner, true, 0, 0, -1},
            {"rewardedVideo", VideoAdPlacementType::Video, true, 3.0, 5.0, -1},
            {"video", VideoAdPlacementType::Video, true, 1.0, 10.0, 2.0},
            {"empty", VideoAdPlacementType::Video, false, 1.0, 10.0, -1},
        };
        client.AddListener(listener);
    }
    // Frames of 50 ms of real time.
    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.Step(0.05f);
    }
    void StartAndWaitForAll() {
        client.Initialize("1234567", true);
        Advance(4.0);
        listener.events.clear();
    }

    World world;
    VideoAdClient& client = world.Get<VideoAdClient>();
    RecordingListener listener;
};

class VideoAdClientTest : public ::testing::Test {
  protected:
    void Advance(double seconds) { rig.Advance(seconds); }
    void StartAndWaitForAll() { rig.StartAndWaitForAll(); }

    PlatformStateGuard guard;
    Rig rig;
    VideoAdClient& client = rig.client;
    RecordingListener& listener = rig.listener;
};

TEST_F(VideoAdClientTest, PlacementsBecomeReadyAfterStartUpAndTheirDelay) {
    client.Initialize("1234567", true);
    EXPECT_EQ(client.state(), VideoAdClient::State::Initializing);
    EXPECT_TRUE(listener.events.empty());
    Advance(1.4);
    EXPECT_TRUE(listener.events.empty());
    EXPECT_FALSE(client.IsReady("video"));
    Advance(0.2);
    EXPECT_EQ(listener.events, (Lines{"ready video"}));
    Advance(2.0);
    EXPECT_EQ(listener.events, (Lines{"ready video", "ready rewardedVideo"}));
    Advance(10.0);
    EXPECT_FALSE(client.IsReady("empty"));
    EXPECT_TRUE(client.IsReady("rewardedVideo"));
    EXPECT_TRUE(client.testMode());

    client.Initialize("other", false);  // ignored, as the network starts once
    EXPECT_EQ(client.gameId(), "1234567");
    EXPECT_TRUE(client.testMode());
}

TEST(VideoAdClientFailures, StartUpFailureIsReportedAndLaterRequestsFail) {
    struct Case {
        std::string gameId, configuredError, expected;
    };
    const Case cases[] = {
        {"", "", "error Initialization failed: game id '' is not valid"},
        {"1234567", "Initialization failed: network unreachable",
         "error Initialization failed: network unreachable"},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.client.config().initializeError = c.configuredError;
        std::string bannerError;
        rig.client.Initialize(c.gameId, false);
        rig.client.LoadBanner("banner", {nullptr, [&](const std::string& e) { bannerError = e; }});
        rig.Advance(1.5);
        EXPECT_EQ(rig.client.state(), VideoAdClient::State::Failed);
        EXPECT_EQ(rig.listener.events, (Lines{c.expected}));
        EXPECT_NE(bannerError.find("the client did not start"), std::string::npos) << bannerError;
        rig.client.Show("rewardedVideo");
        rig.Advance(0.1);
        EXPECT_EQ(rig.listener.events.back(), "finish rewardedVideo Failed");
    }
}

TEST(VideoAdClientFailures, BannerLoadAnswersExactlyOnceWithSuccessOrTheConfiguredError) {
    for (bool fill : {true, false}) {
        Rig rig;
        rig.client.config().placements[0].fill = fill;
        rig.client.config().bannerError = "No fill: try later";
        Lines answers;
        rig.client.Initialize("1234567", false);
        rig.client.LoadBanner("banner", {[&] { answers.push_back("loaded"); },
                                         [&](const std::string& e) { answers.push_back("failed " + e); }});
        rig.Advance(1.45);  // start-up and load take 1.5 s
        EXPECT_TRUE(answers.empty());
        rig.Advance(10.0);
        EXPECT_EQ(answers, (Lines{fill ? "loaded" : "failed No fill: try later"}));
        EXPECT_EQ(rig.client.bannerLoaded(), fill);
    }
}

TEST_F(VideoAdClientTest, BannerRequestsThatCannotWorkFail) {
    Lines answers;
    auto options = [&] {
        return BannerLoadOptions{[&] { answers.push_back("loaded"); },
                                 [&](const std::string& e) { answers.push_back(e); }};
    };
    client.LoadBanner("banner", options());
    Advance(0.1);
    client.Initialize("1234567", false);
    client.LoadBanner("rewardedVideo", options());
    client.LoadBanner("nope", options());
    Advance(3.0);
    EXPECT_EQ(answers, (Lines{"Banner load failed: the client is not initialized",
                              "Banner load failed: no banner placement 'rewardedVideo'",
                              "Banner load failed: no banner placement 'nope'"}));
}

TEST_F(VideoAdClientTest, BannerShowsAfterItsDelayAndHidesKeepingItLoaded) {
    StartAndWaitForAll();
    Lines seen;
    BannerShowOptions show{[&] { seen.push_back("shown"); }, [&] { seen.push_back("hidden"); }, nullptr};
    client.SetBannerPosition(VideoAdBannerPosition::BOTTOM_CENTER);
    client.ShowBanner("banner", show);  // not loaded yet: loads first
    Advance(1.2);
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_TRUE(seen.empty());
    Advance(0.2);
    EXPECT_TRUE(client.bannerVisible());
    EXPECT_EQ(seen, (Lines{"shown"}));

    client.HideBanner(false);
    EXPECT_FALSE(client.bannerVisible());
    EXPECT_TRUE(client.bannerLoaded());
    Advance(0.1);
    EXPECT_EQ(seen, (Lines{"shown", "hidden"}));

    // A hide before the banner is on screen drops the pending show.
    client.ShowBanner("banner", show);
    client.HideBanner(false);
    Advance(1.0);
    EXPECT_EQ(seen, (Lines{"shown", "hidden"}));
    EXPECT_FALSE(client.bannerVisible());

    client.ShowBanner("banner", show);
    Advance(0.3);  // loaded: only the show delay
    EXPECT_TRUE(client.bannerVisible());
    client.HideBanner(true);
    EXPECT_FALSE(client.bannerLoaded());
}

TEST_F(VideoAdClientTest, BannerStripSizeFollowsDensityAndPosition) {
    StartAndWaitForAll();
    client.ShowBanner("banner", {});
    Advance(1.5);
    ASSERT_TRUE(client.bannerVisible());
    struct Case {
        int width, height;
        float dpi;
        VideoAdBannerPosition position;
        ScreenRect expected;
    };
    const Case cases[] = {
        // Phone: 320x50 dp at 401 dpi.
        {2340, 1080, 401.0f, VideoAdBannerPosition::BOTTOM_CENTER, {769, 955, 802, 125}},
        {2340, 1080, 401.0f, VideoAdBannerPosition::TOP_LEFT, {0, 0, 802, 125}},
        {2340, 1080, 401.0f, VideoAdBannerPosition::TOP_RIGHT, {1538, 0, 802, 125}},
        {2340, 1080, 401.0f, VideoAdBannerPosition::CENTER, {769, 477, 802, 125}},
        // Tablet (short side 930 dp): 728x90 dp at 264 dpi.
        {2048, 1536, 264.0f, VideoAdBannerPosition::TOP_CENTER, {423, 0, 1201, 149}},
        {2048, 1536, 264.0f, VideoAdBannerPosition::BOTTOM_RIGHT, {847, 1387, 1201, 149}},
        // A desktop window at 96 dpi is 1200 dp high, so it gets the large strip too.
        {1280, 720, 96.0f, VideoAdBannerPosition::BOTTOM_LEFT, {0, 666, 437, 54}},
    };
    for (const Case& c : cases) {
        Screen::width = c.width;
        Screen::height = c.height;
        Screen::dpi = c.dpi;
        client.SetBannerPosition(c.position);
        EXPECT_EQ(client.bannerRect(), c.expected)
            << c.width << "x" << c.height << " position " << static_cast<int>(c.position);
    }
    client.HideBanner(false);
    EXPECT_EQ(client.bannerRect(), ScreenRect{});
}

TEST_F(VideoAdClientTest, NonSkippableAdvertFinishesOnlyAfterTheCountdownInRealTime) {
    StartAndWaitForAll();
    client.Show("rewardedVideo");
    EXPECT_TRUE(listener.events.empty());  // callbacks never arrive inside the call
    EXPECT_FALSE(client.advertShowing());
    Advance(0.3);
    EXPECT_EQ(listener.events, (Lines{"start rewardedVideo"}));
    ASSERT_TRUE(client.advertShowing());
    EXPECT_FALSE(client.IsReady("rewardedVideo"));
    EXPECT_NEAR(client.advertSecondsLeft(), 4.95, 0.06);
    EXPECT_TRUE(client.advertIsTest());

    // The advert pauses nothing and counts real time, so a frozen game does not hold it up.
    Time::timeScale = 0.0f;
    Advance(3.0);
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_FALSE(client.advertCloseAvailable());
    EXPECT_FALSE(client.Close());
    Advance(2.0);
    EXPECT_TRUE(client.advertCloseAvailable());
    EXPECT_DOUBLE_EQ(client.advertSecondsLeft(), 0.0);
    EXPECT_TRUE(client.Close());
    EXPECT_FALSE(client.advertShowing());
    Advance(0.05);
    EXPECT_EQ(listener.events, (Lines{"start rewardedVideo", "finish rewardedVideo Finished"}));
    Advance(3.0);
    EXPECT_EQ(listener.events.back(), "ready rewardedVideo");  // the next advert is fetched
}

TEST_F(VideoAdClientTest, SkippableAdvertClosedEarlyIsSkipped) {
    StartAndWaitForAll();
    client.Show("video");
    Advance(0.3);
    Advance(1.0);
    EXPECT_FALSE(client.Close());
    Advance(1.0);
    EXPECT_TRUE(client.advertCloseAvailable());
    EXPECT_GT(client.advertSecondsLeft(), 7.0);
    EXPECT_TRUE(client.Close());
    Advance(0.05);
    EXPECT_EQ(listener.events, (Lines{"start video", "finish video Skipped"}));
}

TEST(VideoAdClientFailures, ShowsThatCannotRunReportAnErrorThenFailed) {
    struct Case {
        const char* name;
        std::function<void(Rig&)> arrange;
        std::string placement, error;
    };
    const Case cases[] = {
        {"not started", [](Rig&) {}, "rewardedVideo", "Show failed: the client is not initialized"},
        {"not ready yet",
         [](Rig& r) {
             r.client.Initialize("1", false);
             r.Advance(0.6);
         },
         "rewardedVideo", "Show failed: placement 'rewardedVideo' is not ready"},
        {"unknown", [](Rig& r) { r.StartAndWaitForAll(); }, "bonus",
         "Show failed: no video placement 'bonus'"},
        {"banner placement", [](Rig& r) { r.StartAndWaitForAll(); }, "banner",
         "Show failed: no video placement 'banner'"},
        {"no fill", [](Rig& r) { r.StartAndWaitForAll(); }, "empty",
         "Show failed: placement 'empty' is not ready"},
        {"configured failure",
         [](Rig& r) {
             r.StartAndWaitForAll();
             r.client.config().showError = "Video player error";
         },
         "video", "Video player error"},
        {"another advert showing",
         [](Rig& r) {
             r.StartAndWaitForAll();
             r.client.Show("video");
             r.Advance(0.3);
             r.listener.events.clear();
         },
         "rewardedVideo", "Show failed: an advert is already showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        c.arrange(rig);
        rig.listener.events.clear();
        rig.client.Show(c.placement);
        rig.Advance(0.05);
        EXPECT_EQ(rig.listener.events, (Lines{"error " + c.error, "finish " + c.placement + " Failed"}));
    }
}

TEST_F(VideoAdClientTest, PlaybackFailureAfterStartEndsTheAdvertAsFailed) {
    StartAndWaitForAll();
    client.config().playbackError = "Video stream broke off";
    client.config().playbackErrorAfter = 1.0;
    client.Show("rewardedVideo");
    Advance(0.3);
    EXPECT_TRUE(client.advertShowing());
    Advance(1.0);
    EXPECT_FALSE(client.advertShowing());
    EXPECT_EQ(listener.events,
              (Lines{"start rewardedVideo", "error Video stream broke off", "finish rewardedVideo Failed"}));
}

TEST_F(VideoAdClientTest, DebugModeDecidesWhetherTheClientWritesToTheLog) {
    LogCapture log;
    client.SetDebugMode(false);
    StartAndWaitForAll();
    client.ShowBanner("banner", {});
    Advance(1.5);
    EXPECT_EQ(log.Entries().size(), 0u);
    client.SetDebugMode(true);
    client.HideBanner(false);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "VideoAds: Banner hidden"));
}

TEST_F(VideoAdClientTest, DestroyedListenerIsNeverCalled) {
    auto gone = std::make_unique<RecordingListener>();
    client.AddListener(*gone);
    gone.reset();
    client.Initialize("1234567", false);
    Advance(4.0);
    EXPECT_EQ(listener.events, (Lines{"ready video", "ready rewardedVideo"}));
    client.RemoveListener(listener);
    client.Show("video");
    Advance(1.0);
    EXPECT_EQ(listener.events, (Lines{"ready video", "ready rewardedVideo"}));
}

TEST_F(VideoAdClientTest, ClicksOpenTheAdvertisersLink) {
    UrlOpener::SetMode(UrlOpener::Mode::RecordOnly);
    UrlOpener::ClearRequests();
    client.config().clickUrl = "https://example.com/advertiser";
    StartAndWaitForAll();
    int bannerClicks = 0;
    EXPECT_FALSE(client.ClickBanner());
    client.ShowBanner("banner", {nullptr, nullptr, [&] { ++bannerClicks; }});
    Advance(1.5);
    EXPECT_TRUE(client.ClickBanner());
    EXPECT_FALSE(client.Click());  // no full-screen advert
    client.Show("video");
    Advance(0.3);
    EXPECT_TRUE(client.Click());
    Advance(0.05);
    EXPECT_EQ(bannerClicks, 1);
    EXPECT_EQ(client.clickCount(), 2);
    ASSERT_EQ(UrlOpener::Requests().size(), 2u);
    EXPECT_EQ(UrlOpener::Requests()[1].url, "https://example.com/advertiser");
}

}  // namespace
}  // namespace engine::test
