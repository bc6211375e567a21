#include "game/cameras/CabController.h"

#include <string>

#include "engine/core/Log.h"

namespace ringline {

void CabController::HideCab() {
    for (auto& cab : listOfCabs)
        if (cab) cab->SetActive(false);
}

void CabController::ShowCab(int index) {
    HideCab();
    if (index < 0 || index >= static_cast<int>(listOfCabs.size()) || !listOfCabs[index]) {
        engine::Log::Error("CabController: no cab model " + std::to_string(index));
        return;
    }
    listOfCabs[index]->SetActive(true);
}

}  // namespace ringline
