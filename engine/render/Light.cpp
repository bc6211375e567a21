#include "engine/render/Light.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() {
    registeredWith = &World::Current().Get<RenderSystem>();
    registeredWith->AddLight(this);
}

void Light::OnDisable() {
    if (registeredWith) registeredWith->RemoveLight(this);
    registeredWith = nullptr;
}

}  // namespace engine
