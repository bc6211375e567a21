#include "services/ui/VaroMenuItemCatalogue.h"

namespace ringline {

const std::vector<VaroMenuItem>& VaroMenuItemCatalogue::Entries() {
    static const std::vector<VaroMenuItem> entries = {
        {"FUEL_CAN", "Fuel can", "One unit of fuel for the next departure."},
        {"FUEL_TANK", "Full tank", "Fills the tank with ten units of fuel."},
        {"NIGHT_RUN", "Night run", "Drive the line after dark with the cab lights on."},
        {"FREIGHT_PACK", "Freight pack", "Extra wagons for the heavy consists."},
        {"NO_ADS", "No adverts", "Removes the banner and the full-screen adverts."},
    };
    return entries;
}

const VaroMenuItem* VaroMenuItemCatalogue::Find(std::string_view id) {
    for (const auto& entry : Entries())
        if (entry.id == id) return &entry;
    return nullptr;
}

}  // namespace ringline
