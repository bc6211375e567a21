// Rate-the-app and feedback-mail links: opens this app's review page in the build's store, or a
// feedback mail whose subject names product, platform and version. Menus and the test scene call it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {

class VaroRateApp : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroRateApp)

  public:
    VaroRateApp() = default;
    VaroRateApp(const VaroRateApp& other) : Behaviour(other) {}

    // For the build's platform and type.
    static void StartRateApp();
    static void StartRateApp(VaroPlatformTarget platform, VaroBuildType type);
    // The review page for a store, "" for a platform without one.
    static std::string RateLink(VaroPlatformTarget platform, VaroBuildType type);

    static void SendEmail();
    // "[REVIEW] product - Android GooglePlay - 1.2.3(12326)".
    static std::string FeedbackSubject(std::string_view productName, VaroPlatformTarget platform,
                                       std::string_view version, std::string_view code);
    static std::string FeedbackLink(std::string_view subject);

    // Form-style escaping in UTF-8 with spaces as "%20": letters, digits and "-_.*" stay.
    static std::string MyEscapeURL(std::string_view url);
};

}  // namespace ringline
