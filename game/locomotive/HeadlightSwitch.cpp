/*
 * Keeps the state in `lightsOn` and lets Apply push it to lights and materials; Start calls it
 * too, so the scene matches the flag before the first click.
 */
#include "game/locomotive/HeadlightSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"

namespace ringline {

using namespace engine;

void HeadlightSwitch::Start() { Apply(); }

void HeadlightSwitch::OnButtonLightClick() {
    lightsOn = !lightsOn;
    Apply();
}

void HeadlightSwitch::Apply() {
    // Looked up on each call, so lights added since the last click are included.
    for (Light* light : gameObject().GetComponentsInChildren<Light>(true))
        if (light->type == Light::Type::Spot) light->SetEnabled(lightsOn);
    for (const Glow& g : glows)
        if (g.material) g.material->emission = lightsOn ? g.on : g.off;
}

}  // namespace ringline
