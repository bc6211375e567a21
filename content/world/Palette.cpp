/*
 * Hands out shared materials, each created on the first call and kept in a function-local static.
 * Later calls return the same object, so a change made through one pointer shows on everything
 * that uses the material.
 */
#include "content/world/Palette.h"

namespace content {

using engine::Material;

std::shared_ptr<Material> Palette::VertexColoured() {
    static std::shared_ptr<Material> m = Material::Create({1, 1, 1, 1}, "World");
    return m;
}

std::shared_ptr<Material> Palette::Water() {
    // The lambda runs once, inside the static's initialisation, so the settings are complete
    // before a caller receives the material and later calls do not reset them.
    static std::shared_ptr<Material> m = [] {
        auto w = Material::Create(WATER, "Water");
        w->specular = 0.6f;
        w->smoothness = 0.8f;
        return w;
    }();
    return m;
}

std::shared_ptr<Material> Palette::Glass() {
    static std::shared_ptr<Material> m = [] {
        auto g = Material::Create({0.30f, 0.36f, 0.42f, 1}, "Window");
        g->emission = {0.10f, 0.09f, 0.05f};
        g->specular = 0.5f;
        return g;
    }();
    return m;
}

std::shared_ptr<Material> Palette::LampGlow() {
    static std::shared_ptr<Material> m = [] {
        auto g = Material::Create({1.0f, 0.95f, 0.80f, 1}, "LampGlow");
        g->emission = {0.9f, 0.8f, 0.55f};
        return g;
    }();
    return m;
}

std::shared_ptr<Material> Palette::Marker() {
    static std::shared_ptr<Material> m = [] {
        auto g = Material::Create({0.10f, 0.90f, 1.0f, 0.45f}, "StopPointMarker");
        g->shading = Material::Shading::Unlit;
        g->doubleSided = true;
        return g;
    }();
    return m;
}

}  // namespace content
