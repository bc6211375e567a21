// The four callbacks the video ad network client delivers on the main thread. An ad adapter derives
// from it and registers with VideoAdClient::AddListener; a destroyed listener is never called.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/services/VideoAdTypes.h"

namespace engine {

class VideoAdListener {
  public:
    VideoAdListener() = default;
    // A copy is a new listener: it is not registered anywhere.
    VideoAdListener(const VideoAdListener&) {}
    VideoAdListener& operator=(const VideoAdListener&) { return *this; }
    virtual ~VideoAdListener() = default;

    virtual void OnVideoAdReady(const std::string& placementId) = 0;
    virtual void OnVideoAdError(const std::string& message) = 0;
    virtual void OnVideoAdStart(const std::string& placementId) = 0;
    virtual void OnVideoAdFinish(const std::string& placementId, VideoAdShowResult result) = 0;

    std::weak_ptr<const int> lifetime() const { return token; }

  private:
    std::shared_ptr<const int> token = std::make_shared<const int>(0);
};

}  // namespace engine
