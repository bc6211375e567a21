#include "services/recording/VaroRecGamePlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace ringline {

void VaroRecGamePlay::AwakeCustom() {
    for (auto* object : {&recGamePlayCanvas, &stopButtonFaceCam, &stopButtonScreenOnly})
        if (*object) (*object)->SetActive(false);
}

void VaroRecGamePlay::Update() {
    count += engine::Time::deltaTime;
}

}  // namespace ringline
