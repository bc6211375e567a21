#include "engine/platform/services/VideoAdClient.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

std::string_view ShowResultName(VideoAdShowResult result) {
    switch (result) {
        case VideoAdShowResult::Failed:
            return "Failed";
        case VideoAdShowResult::Skipped:
            return "Skipped";
        case VideoAdShowResult::Finished:
            return "Finished";
    }
    return "Failed";
}

VideoAdClient& VideoAdClient::Current() {
    return World::Current().Get<VideoAdClient>();
}

void VideoAdClient::Debug(const std::string& message) const {
    if (debugMode) Log::Info("VideoAds: " + message);
}

void VideoAdClient::AddListener(VideoAdListener& listener) {
    for (const auto& l : listeners)
        if (l.listener == &listener && !l.alive.expired()) return;
    listeners.push_back({&listener, listener.lifetime()});
}

void VideoAdClient::RemoveListener(VideoAdListener& listener) {
    std::erase_if(listeners, [&](const Listener& l) { return l.listener == &listener || l.alive.expired(); });
}

template <class F>
void VideoAdClient::Notify(F&& f) {
    std::erase_if(listeners, [](const Listener& l) { return l.alive.expired(); });
    const auto snapshot = listeners;
    for (const auto& l : snapshot)
        if (!l.alive.expired()) f(*l.listener);
}

const VideoAdClient::Placement* VideoAdClient::Find(const std::string& id) const {
    auto it = placements.find(id);
    return it == placements.end() ? nullptr : &it->second;
}

bool VideoAdClient::IsReady(const std::string& placementId) const {
    const Placement* p = Find(placementId);
    return p && p->ready;
}

void VideoAdClient::Initialize(const std::string& gameId, bool testMode) {
    if (status != State::NotInitialized) {
        Debug("Initialize ignored: already started with game id '" + appId + "'");
        return;
    }
    status = State::Initializing;
    appId = gameId;
    test = testMode;
    placements.clear();
    for (const auto& c : settings.placements) placements[c.id].config = c;
    Debug("Initializing with game id '" + gameId + "'" + (testMode ? " in test mode" : ""));
    queue.Post(settings.initializeDelay, [this] { FinishInitialize(); });
}

void VideoAdClient::FinishInitialize() {
    std::string error = settings.initializeError;
    if (error.empty() && appId.find_first_not_of(" \t\r\n") == std::string::npos)
        error = "Initialization failed: game id '" + appId + "' is not valid";
    auto loads = std::move(waitingLoads);
    waitingLoads.clear();
    if (!error.empty()) {
        status = State::Failed;
        Debug(error);
        Notify([&](VideoAdListener& l) { l.OnVideoAdError(error); });
        for (auto& [id, o] : loads)
            if (o.errorCallback)
                o.errorCallback("Banner load failed: the client did not start (" + error + ")");
        return;
    }
    status = State::Initialized;
    Debug("Initialized");
    for (auto& [id, p] : placements)
        if (p.config.type == VideoAdPlacementType::Video && p.config.fill)
            ScheduleReady(p, p.config.readyDelay);
    for (auto& [id, o] : loads) StartBannerLoad(id, std::move(o));
}

void VideoAdClient::ScheduleReady(Placement& p, double delay) {
    const std::string id = p.config.id;
    p.readyTimer = queue.Post(delay, [this, id] {
        auto it = placements.find(id);
        if (it == placements.end()) return;
        it->second.ready = true;
        it->second.readyTimer = 0;
        Debug("Placement '" + id + "' is ready");
        Notify([&](VideoAdListener& l) { l.OnVideoAdReady(id); });
    });
}

void VideoAdClient::LoadBanner(const std::string& placementId, BannerLoadOptions options) {
    auto fail = [&](std::string error) {
        queue.Post(0, [options = std::move(options), error = std::move(error)] {
            if (options.errorCallback) options.errorCallback(error);
        });
    };
    if (status == State::NotInitialized) return fail("Banner load failed: the client is not initialized");
    if (status == State::Failed) return fail("Banner load failed: the client did not start");
    const Placement* p = Find(placementId);
    if (!p || p->config.type != VideoAdPlacementType::Banner)
        return fail("Banner load failed: no banner placement '" + placementId + "'");
    if (status == State::Initialized) return StartBannerLoad(placementId, std::move(options));
    // Still starting: the load begins when start-up finishes.
    waitingLoads.emplace_back(placementId, std::move(options));
}

void VideoAdClient::StartBannerLoad(const std::string& placementId, BannerLoadOptions options) {
    queue.Post(settings.bannerLoadDelay, [this, placementId, options = std::move(options)] {
        const Placement* p = Find(placementId);
        if (p && p->config.fill) {
            loaded = true;
            Debug("Banner loaded");
            if (options.loadCallback) options.loadCallback();
        } else {
            loaded = false;
            visible = false;
            ++showGeneration;
            Debug("Banner failed: " + settings.bannerError);
            if (options.errorCallback) options.errorCallback(settings.bannerError);
        }
    });
}

void VideoAdClient::ShowBanner(const std::string& placementId, BannerShowOptions options) {
    const std::uint64_t generation = ++showGeneration;
    auto reveal = [this, generation, options]() mutable {
        queue.Post(settings.bannerShowDelay, [this, generation, options = std::move(options)] {
            if (generation != showGeneration || !loaded) return;
            visible = true;
            shownOptions = options;
            Debug("Banner shown");
            if (options.showCallback) options.showCallback();
        });
    };
    if (loaded) return reveal();
    BannerLoadOptions load;
    load.loadCallback = [this, generation, reveal]() mutable {
        if (generation == showGeneration) reveal();
    };
    load.errorCallback = [this](const std::string& error) { Debug("Banner show failed: " + error); };
    LoadBanner(placementId, std::move(load));
}

void VideoAdClient::HideBanner(bool destroy) {
    ++showGeneration;  // a show still on its way is dropped
    if (destroy) loaded = false;
    if (!visible) return;
    visible = false;
    Debug(destroy ? "Banner destroyed" : "Banner hidden");
    if (auto hidden = shownOptions.hideCallback) queue.Post(0, std::move(hidden));
}

ScreenRect VideoAdClient::bannerRect() const {
    if (!visible) return {};
    const double dpi = Screen::dpi > 0 ? Screen::dpi : 160.0;
    const double shortSideDp = std::min(Screen::width, Screen::height) * 160.0 / dpi;
    const bool large = shortSideDp >= 600.0;
    ScreenRect r;
    r.width = static_cast<int>(std::lround((large ? 728 : 320) * dpi / 160.0));
    r.height = static_cast<int>(std::lround((large ? 90 : 50) * dpi / 160.0));
    const int left = 0, centre = (Screen::width - r.width) / 2, right = Screen::width - r.width;
    const int top = 0, middle = (Screen::height - r.height) / 2, bottom = Screen::height - r.height;
    switch (bannerPos) {
        case VideoAdBannerPosition::TOP_LEFT:
            r.x = left, r.y = top;
            break;
        case VideoAdBannerPosition::TOP_CENTER:
            r.x = centre, r.y = top;
            break;
        case VideoAdBannerPosition::TOP_RIGHT:
            r.x = right, r.y = top;
            break;
        case VideoAdBannerPosition::BOTTOM_LEFT:
            r.x = left, r.y = bottom;
            break;
        case VideoAdBannerPosition::BOTTOM_CENTER:
            r.x = centre, r.y = bottom;
            break;
        case VideoAdBannerPosition::BOTTOM_RIGHT:
            r.x = right, r.y = bottom;
            break;
        case VideoAdBannerPosition::CENTER:
            r.x = centre, r.y = middle;
            break;
    }
    return r;
}

bool VideoAdClient::ClickBanner() {
    if (!visible) return false;
    ++clicks;
    if (auto clicked = shownOptions.clickCallback) queue.Post(0, std::move(clicked));
    if (!settings.clickUrl.empty()) Application::OpenURL(settings.clickUrl);
    return true;
}

void VideoAdClient::FailShow(const std::string& placementId, const std::string& message) {
    Debug("Show failed: " + message);
    queue.Post(0, [this, placementId, message] {
        Notify([&](VideoAdListener& l) { l.OnVideoAdError(message); });
        Notify([&](VideoAdListener& l) { l.OnVideoAdFinish(placementId, VideoAdShowResult::Failed); });
    });
}

void VideoAdClient::Show(const std::string& placementId) {
    if (status != State::Initialized)
        return FailShow(placementId, "Show failed: the client is not initialized");
    if (advert) return FailShow(placementId, "Show failed: an advert is already showing");
    auto it = placements.find(placementId);
    if (it == placements.end() || it->second.config.type != VideoAdPlacementType::Video)
        return FailShow(placementId, "Show failed: no video placement '" + placementId + "'");
    Placement& p = it->second;
    if (!p.ready) return FailShow(placementId, "Show failed: placement '" + placementId + "' is not ready");
    if (!settings.showError.empty()) return FailShow(placementId, settings.showError);

    p.ready = false;  // the network fetches a new advert after this one
    advert = Advert{placementId, p.config.duration, p.config.skipAfter, 0, false, test};
    queue.Post(settings.showStartDelay, [this, placementId] {
        if (!advert || advert->placementId != placementId || advert->started) return;
        advert->started = true;
        advert->startTime = DelayedCallbacks::Now();
        Debug("Advert started on '" + placementId + "'");
        Notify([&](VideoAdListener& l) { l.OnVideoAdStart(placementId); });
    });
}

double VideoAdClient::advertSecondsLeft() const {
    if (!advertShowing()) return 0;
    return std::max(0.0, advert->duration - (DelayedCallbacks::Now() - advert->startTime));
}

bool VideoAdClient::advertCloseAvailable() const {
    if (!advertShowing()) return false;
    const double elapsed = DelayedCallbacks::Now() - advert->startTime;
    return advertSecondsLeft() <= 0 || (advert->skipAfter >= 0 && elapsed >= advert->skipAfter);
}

double VideoAdClient::advertSecondsUntilClose() const {
    if (!advertShowing()) return 0;
    const double untilEnd = advertSecondsLeft();
    if (advert->skipAfter < 0) return untilEnd;
    return std::min(untilEnd, std::max(0.0, advert->skipAfter - (DelayedCallbacks::Now() - advert->startTime)));
}

bool VideoAdClient::Close() {
    if (!advertCloseAvailable()) return false;
    EndAdvert(advertSecondsLeft() <= 0 ? VideoAdShowResult::Finished : VideoAdShowResult::Skipped);
    return true;
}

bool VideoAdClient::Click() {
    if (!advertShowing()) return false;
    ++clicks;
    if (!settings.clickUrl.empty()) Application::OpenURL(settings.clickUrl);
    return true;
}

void VideoAdClient::EndAdvert(VideoAdShowResult result) {
    const std::string id = advert->placementId;
    advert.reset();
    Debug("Advert on '" + id + "' ended: " + std::string(ShowResultName(result)));
    queue.Post(0, [this, id, result] { Notify([&](VideoAdListener& l) { l.OnVideoAdFinish(id, result); }); });
    auto it = placements.find(id);
    if (it != placements.end() && it->second.config.fill)
        ScheduleReady(it->second, it->second.config.readyDelay);
}

void VideoAdClient::BeginFrame() {
    if (advertShowing() && !settings.playbackError.empty() &&
        DelayedCallbacks::Now() - advert->startTime >= settings.playbackErrorAfter) {
        const std::string message = settings.playbackError;
        queue.Post(0, [this, message] { Notify([&](VideoAdListener& l) { l.OnVideoAdError(message); }); });
        EndAdvert(VideoAdShowResult::Failed);
    }
    queue.RunDue();
}

}  // namespace engine
