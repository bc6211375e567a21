// Loads the build's publishing record from the resource "PlatformConfig" when it is created and keeps
// it for the whole run. Sits on a scene object; tools print the record through DebugPrint.
#pragma once

#include <optional>

#include "engine/core/Behaviour.h"
#include "services/core/PublishingPlatform.h"

namespace ringline {

class PublishSettingsController : public engine::Behaviour {
    RINGLINE_COMPONENT(PublishSettingsController)

  public:
    // The loaded record; empty while no load has succeeded.
    static inline std::optional<PublishingPlatform> publishingPlatform;

    PublishSettingsController() = default;
    PublishSettingsController(const PublishSettingsController& other) : Behaviour(other) {}

    void Awake() override;

    // Loads the record into publishingPlatform; on failure logs an error and keeps the previous value.
    void DeserializePlatformConfig();
    // One information entry listing the loaded record (not its texture type or commit flag).
    static void DebugPrint();
};

}  // namespace ringline
