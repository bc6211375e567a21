#include "services/links/VaroMoreGames.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Application.h"

namespace ringline {

void VaroMoreGames::ShowMoreGames() {
    ShowMoreGames(VaroBuildConfig::BUILD_PLATFORM, VaroBuildConfig::COMPANY_NAME);
}

void VaroMoreGames::ShowMoreGames(VaroPlatformTarget platform, std::string_view companyName) {
    const std::string page = DeveloperPage(platform, companyName);
    if (!page.empty()) engine::Application::OpenURL(page);
}

std::string VaroMoreGames::DeveloperPage(VaroPlatformTarget platform, std::string_view companyName) {
    const bool maker = IsMaker(companyName);
    switch (platform) {
        case VaroPlatformTarget::Apple_iOS:
        case VaroPlatformTarget::Apple_MacOSX:
            return std::string(maker ? VaroBuildConfig::DEVELOPER_PAGE_APPLE
                                     : VaroBuildConfig::PARTNER_PAGE_APPLE);
        case VaroPlatformTarget::Android_GooglePlay:
            return std::string(maker ? VaroBuildConfig::DEVELOPER_PAGE_GPLAY
                                     : VaroBuildConfig::PARTNER_PAGE_GPLAY);
        default:
            return "";
    }
}

bool VaroMoreGames::IsMaker(std::string_view companyName) {
    std::string upper(companyName);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper.find(MAKER_WORD) != std::string::npos;
}

}  // namespace ringline
