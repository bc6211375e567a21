#include "services/links/VaroRateApp.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

namespace ringline {
namespace {

std::string IosAppId(VaroBuildType type) {
    switch (type) {
        case VaroBuildType::Premium:
            return std::string(VaroBuildConfig::IOS_PREMIUM_APPID);
        case VaroBuildType::Paid:
            return std::string(VaroBuildConfig::IOS_PAID_APPID);
        case VaroBuildType::Free:
            return std::string(VaroBuildConfig::IOS_FREE_APPID);
    }
    return "";
}

bool FormSafe(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '*';
}

}  // namespace

void VaroRateApp::StartRateApp() {
    StartRateApp(VaroBuildConfig::BUILD_PLATFORM, VaroBuildConfig::BUILD_TYPE);
}

void VaroRateApp::StartRateApp(VaroPlatformTarget platform, VaroBuildType type) {
    switch (platform) {
        case VaroPlatformTarget::Android_GooglePlay:
            engine::Log::Info("StartRateApp - GooglePlay");
            break;
        case VaroPlatformTarget::Apple_MacOSX:
            engine::Log::Info("StartRateApp - MacOSX");
            break;
        case VaroPlatformTarget::Apple_iOS:
            engine::Log::Info("StartRateApp - iOS iTunes Store");
            break;
        default:
            return;
    }
    engine::Application::OpenURL(RateLink(platform, type));
}

std::string VaroRateApp::RateLink(VaroPlatformTarget platform, VaroBuildType type) {
    switch (platform) {
        case VaroPlatformTarget::Android_GooglePlay:
            return std::string(VaroBuildConfig::GPLAY_DETAILS_LINK) +
                   std::string(VaroBuildConfig::FULL_BUNDLE_ID);
        case VaroPlatformTarget::Apple_MacOSX:
            return std::string(VaroBuildConfig::MAC_REVIEW_LINK) +
                   std::string(VaroBuildConfig::MAC_PREMIUM_APPID);
        case VaroPlatformTarget::Apple_iOS:
            return std::string(VaroBuildConfig::IOS_REVIEW_LINK) + IosAppId(type);
        default:
            return "";
    }
}

void VaroRateApp::SendEmail() {
    engine::Application::OpenURL(
        FeedbackLink(FeedbackSubject(engine::Application::productName, VaroBuildConfig::BUILD_PLATFORM,
                                     VaroBuildConfig::BUILD_VERSION, VaroBuildConfig::BUILD_CODE_VERSION)));
}

std::string VaroRateApp::FeedbackSubject(std::string_view productName, VaroPlatformTarget platform,
                                         std::string_view version, std::string_view code) {
    std::string platformName = VaroBuildConfig::Name(platform);
    for (char& c : platformName)
        if (c == '_') c = ' ';
    return "[REVIEW] " + std::string(productName) + " - " + platformName + " - " + std::string(version) +
           "(" + std::string(code) + ")";
}

std::string VaroRateApp::FeedbackLink(std::string_view subject) {
    return "mailto:" + std::string(VaroBuildConfig::FEEDBACK_MAIL) + "?subject=" + MyEscapeURL(subject);
}

std::string VaroRateApp::MyEscapeURL(std::string_view url) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string form;
    form.reserve(url.size() * 3);
    for (unsigned char c : url) {
        if (FormSafe(c)) {
            form += static_cast<char>(c);
        } else if (c == ' ') {
            form += '+';
        } else {
            form += '%';
            form += HEX[c >> 4];
            form += HEX[c & 0x0F];
        }
    }
    std::string escaped;
    escaped.reserve(form.size());
    for (char c : form) {
        if (c == '+')
            escaped += "%20";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace ringline
