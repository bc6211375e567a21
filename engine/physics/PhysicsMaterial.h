// Surface settings that colliders share: friction, bounce and how two touching surfaces combine
// them. Content and game code load them by name: Resources::Load<PhysicsMaterial>("stabilizer").
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// When two materials meet, the mode that comes later in this list wins.
enum class PhysicsMaterialCombine { Average, Minimum, Multiply, Maximum };

class PhysicsMaterial {
  public:
    std::string name;
    float friction = 0.6f;
    float bounciness = 0.0f;
    PhysicsMaterialCombine frictionCombine = PhysicsMaterialCombine::Average;
    PhysicsMaterialCombine bounceCombine = PhysicsMaterialCombine::Average;

    // What colliders without a material use.
    static const PhysicsMaterial& Default();
    static float CombineFriction(const PhysicsMaterial& a, const PhysicsMaterial& b);
    static float CombineBounce(const PhysicsMaterial& a, const PhysicsMaterial& b);

    // Makes a material loadable by name (replacing an earlier one of that name).
    static void Define(const PhysicsMaterial& material);
    // Installs the Resources loader; idempotent. Built in: "stabilizer" (no friction, no bounce).
    static void RegisterLoader();
    // The loader: a defined material by name, or nullptr with an error logged.
    static std::shared_ptr<PhysicsMaterial> Load(std::string_view name);
};

}  // namespace engine
