// The more-games link: opens the developer page of the maker (or its partner) in the build's store.
// Menus and the test scene call it.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "services/buildconfig/VaroBuildConfig.h"

namespace ringline {

class VaroMoreGames : public engine::Behaviour {
    RINGLINE_COMPONENT(VaroMoreGames)

  public:
    // A company name holding this word, in any letter case, is the maker itself.
    static constexpr std::string_view MAKER_WORD = "QUILLON";

    VaroMoreGames() = default;
    VaroMoreGames(const VaroMoreGames& other) : Behaviour(other) {}

    // For the build's platform and company.
    static void ShowMoreGames();
    static void ShowMoreGames(VaroPlatformTarget platform, std::string_view companyName);
    // The developer page to open, "" for a platform without a store page.
    static std::string DeveloperPage(VaroPlatformTarget platform, std::string_view companyName);
    static bool IsMaker(std::string_view companyName);
};

}  // namespace ringline
