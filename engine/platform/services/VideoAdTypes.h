// The video ad network client's value types: show results, banner positions, placement and fill
// settings, and the banner load and show options with their callbacks.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class VideoAdShowResult { Failed = 0, Skipped = 1, Finished = 2 };
std::string_view ShowResultName(VideoAdShowResult result);

// The numbers are the network's own, so callers can pass their positions through unchanged.
enum class VideoAdBannerPosition {
    TOP_LEFT = 0,
    TOP_CENTER = 1,
    TOP_RIGHT = 2,
    BOTTOM_LEFT = 3,
    BOTTOM_CENTER = 4,
    BOTTOM_RIGHT = 5,
    CENTER = 6,
};

enum class VideoAdPlacementType { Banner, Video };

struct VideoAdPlacementConfig {
    std::string id;
    VideoAdPlacementType type = VideoAdPlacementType::Video;
    bool fill = true;         // false: never becomes ready (banner: every load fails)
    double readyDelay = 2.0;  // seconds after start-up, and again after each show
    double duration = 30.0;   // length of the advert
    double skipAfter = -1.0;  // close allowed after this many seconds; negative: only at the end
};

// What the network would answer; tests change it before Initialize.
struct VideoAdConfig {
    double initializeDelay = 0.5;
    std::string initializeError;  // non-empty: start-up fails with this message
    std::vector<VideoAdPlacementConfig> placements{
        {"banner", VideoAdPlacementType::Banner, true, 0.0, 0.0, -1.0},
        {"rewardedVideo", VideoAdPlacementType::Video, true, 3.0, 30.0, -1.0},
        {"video", VideoAdPlacementType::Video, true, 3.0, 15.0, 5.0},
    };
    double bannerLoadDelay = 1.0;
    double bannerShowDelay = 0.25;
    std::string bannerError = "No fill for placement 'banner'";  // sent when the banner has no fill
    double showStartDelay = 0.25;
    std::string showError;      // non-empty: every full-screen show fails with it
    std::string playbackError;  // non-empty: a started advert fails with it after playbackErrorAfter
    double playbackErrorAfter = 1.0;
    std::string clickUrl;  // opened on a click when set
};

struct BannerLoadOptions {
    std::function<void()> loadCallback;
    std::function<void(const std::string& error)> errorCallback;
};

struct BannerShowOptions {
    std::function<void()> showCallback;
    std::function<void()> hideCallback;
    std::function<void()> clickCallback;
};

struct ScreenRect {
    int x = 0;  // from the left edge
    int y = 0;  // from the top edge
    int width = 0;
    int height = 0;
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace engine
