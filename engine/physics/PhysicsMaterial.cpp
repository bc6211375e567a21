#include "engine/physics/PhysicsMaterial.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
std::map<std::string, PhysicsMaterial, std::less<>>& Definitions() {
    static std::map<std::string, PhysicsMaterial, std::less<>> defs = [] {
        std::map<std::string, PhysicsMaterial, std::less<>> d;
        PhysicsMaterial stabilizer;
        stabilizer.name = "stabilizer";
        stabilizer.friction = 0.0f;
        stabilizer.bounciness = 0.0f;
        // Minimum so that a stabilizer slides on any surface, whatever that surface asks for.
        stabilizer.frictionCombine = PhysicsMaterialCombine::Minimum;
        stabilizer.bounceCombine = PhysicsMaterialCombine::Minimum;
        d.emplace(stabilizer.name, stabilizer);
        return d;
    }();
    return defs;
}

float Combine(float a, float b, PhysicsMaterialCombine ma, PhysicsMaterialCombine mb) {
    switch (std::max(ma, mb)) {
        case PhysicsMaterialCombine::Average:
            return 0.5f * (a + b);
        case PhysicsMaterialCombine::Minimum:
            return std::min(a, b);
        case PhysicsMaterialCombine::Multiply:
            return a * b;
        case PhysicsMaterialCombine::Maximum:
            return std::max(a, b);
    }
    return 0.5f * (a + b);
}

// Game code may load materials before any physics world exists.
const bool loaderInstalled = (PhysicsMaterial::RegisterLoader(), true);
}  // namespace

const PhysicsMaterial& PhysicsMaterial::Default() {
    static const PhysicsMaterial material = [] {
        PhysicsMaterial m;
        m.name = "Default";
        return m;
    }();
    return material;
}

float PhysicsMaterial::CombineFriction(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return Combine(a.friction, b.friction, a.frictionCombine, b.frictionCombine);
}

float PhysicsMaterial::CombineBounce(const PhysicsMaterial& a, const PhysicsMaterial& b) {
    return Combine(a.bounciness, b.bounciness, a.bounceCombine, b.bounceCombine);
}

void PhysicsMaterial::Define(const PhysicsMaterial& material) {
    Definitions()[material.name] = material;
}

void PhysicsMaterial::RegisterLoader() {
    (void)loaderInstalled;
    Resources::RegisterLoader<PhysicsMaterial>([](std::string_view path) { return Load(path); });
}

std::shared_ptr<PhysicsMaterial> PhysicsMaterial::Load(std::string_view name) {
    auto& defs = Definitions();
    auto it = defs.find(name);
    if (it == defs.end()) {
        Log::Error("Physics material '" + std::string(name) + "' does not exist");
        return nullptr;
    }
    return std::make_shared<PhysicsMaterial>(it->second);
}

}  // namespace engine
