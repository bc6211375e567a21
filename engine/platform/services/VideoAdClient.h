// Stand-in for the video ad network's client software: start-up with an app id and test mode,
// placements that become ready later, a banner (position, load, show, hide) and full-screen adverts
// with start and finish callbacks. It answers as the network would, failures included, with every
// callback on the main thread from BeginFrame (real time). The ad adapter drives it; the UI draws
// its visible state (banner strip, full-screen advert with countdown and close button) and calls
// Close() and Click().
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/platform/services/DelayedCallbacks.h"
#include "engine/platform/services/VideoAdListener.h"
#include "engine/platform/services/VideoAdTypes.h"

namespace engine {

class VideoAdClient : public Subsystem {
  public:
    enum class State { NotInitialized, Initializing, Initialized, Failed };

    // Reached through World::Current().Get<VideoAdClient>().
    static VideoAdClient& Current();

    VideoAdConfig& config() { return settings; }

    void SetDebugMode(bool debug) { debugMode = debug; }
    bool isDebugMode() const { return debugMode; }
    void AddListener(VideoAdListener& listener);
    void RemoveListener(VideoAdListener& listener);

    // Starts the network once; a second call is ignored. An empty id fails start-up.
    void Initialize(const std::string& gameId, bool testMode);
    State state() const { return status; }
    bool isInitialized() const { return status == State::Initialized; }
    bool testMode() const { return test; }
    const std::string& gameId() const { return appId; }
    bool IsReady(const std::string& placementId) const;

    void SetBannerPosition(VideoAdBannerPosition position) { bannerPos = position; }
    VideoAdBannerPosition bannerPosition() const { return bannerPos; }
    // Exactly one of the two callbacks follows.
    void LoadBanner(const std::string& placementId, BannerLoadOptions options);
    // Shows the loaded banner (loading it first when needed); the shown callback follows.
    void ShowBanner(const std::string& placementId, BannerShowOptions options);
    // destroy false keeps the banner loaded for the next show.
    void HideBanner(bool destroy);
    bool bannerLoaded() const { return loaded; }
    bool bannerVisible() const { return visible; }
    // 320x50 density-independent pixels, 728x90 when the screen's short side is 600 or more.
    ScreenRect bannerRect() const;
    bool ClickBanner();

    // Shows a full-screen advert; start and finish callbacks follow (Failed at once when it cannot).
    void Show(const std::string& placementId);
    bool advertShowing() const { return advert.has_value() && advert->started; }
    std::string advertPlacement() const { return advert ? advert->placementId : ""; }
    double advertSecondsLeft() const;
    bool advertCloseAvailable() const;
    // Seconds until the close button works: the skip delay when the advert may be skipped, else its end.
    double advertSecondsUntilClose() const;
    bool advertIsTest() const { return advert && advert->test; }
    // The close button: Finished after the countdown, Skipped when skipping is allowed; false while
    // the button is not available.
    bool Close();
    bool Click();
    int clickCount() const { return clicks; }

    void BeginFrame() override;

  private:
    struct Placement {
        VideoAdPlacementConfig config;
        bool ready = false;
        DelayedCallbacks::Id readyTimer = 0;
    };
    struct Advert {
        std::string placementId;
        double duration = 0;
        double skipAfter = -1;
        double startTime = 0;
        bool started = false;
        bool test = false;
    };
    struct Listener {
        VideoAdListener* listener;
        std::weak_ptr<const int> alive;
    };

    template <class F>
    void Notify(F&& f);
    void Debug(const std::string& message) const;
    const Placement* Find(const std::string& id) const;
    void FinishInitialize();
    void ScheduleReady(Placement& p, double delay);
    void StartBannerLoad(const std::string& placementId, BannerLoadOptions options);
    void FailShow(const std::string& placementId, const std::string& message);
    void EndAdvert(VideoAdShowResult result);

    VideoAdConfig settings;
    DelayedCallbacks queue;
    std::vector<Listener> listeners;
    std::map<std::string, Placement> placements;
    std::vector<std::pair<std::string, BannerLoadOptions>> waitingLoads;  // asked for during start-up
    State status = State::NotInitialized;
    std::string appId;
    bool test = false;
    bool debugMode = false;
    VideoAdBannerPosition bannerPos = VideoAdBannerPosition::BOTTOM_CENTER;
    bool loaded = false;
    bool visible = false;
    std::uint64_t showGeneration = 0;
    BannerShowOptions shownOptions;
    std::optional<Advert> advert;
    int clicks = 0;
};

}  // namespace engine
