#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {

std::string VaroBuildConfig::Name(VaroPlatformTarget target) {
    switch (target) {
        case VaroPlatformTarget::Android_GooglePlay:
            return "Android_GooglePlay";
        case VaroPlatformTarget::Android_Amazon:
            return "Android_Amazon";
        case VaroPlatformTarget::Android_BlackBerry:
            return "Android_BlackBerry";
        case VaroPlatformTarget::Apple_iOS:
            return "Apple_iOS";
        case VaroPlatformTarget::Apple_MacOSX:
            return "Apple_MacOSX";
        case VaroPlatformTarget::HTML5_WebGL:
            return "HTML5_WebGL";
        case VaroPlatformTarget::Windows_Store:
            return "Windows_Store";
        case VaroPlatformTarget::Linux_Desktop:
            return "Linux_Desktop";
    }
    return std::to_string(static_cast<std::int32_t>(target));
}

std::string VaroBuildConfig::Name(VaroBuildType type) {
    switch (type) {
        case VaroBuildType::Free:
            return "Free";
        case VaroBuildType::Paid:
            return "Paid";
        case VaroBuildType::Premium:
            return "Premium";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace ringline
