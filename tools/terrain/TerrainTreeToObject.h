// Authoring tool: turns the trees painted on terrains into ordinary scene objects, picking each tree's
// template by the kind of ground under it ("Desert", "Forest" or "Mountain" in the name of the first
// object a ray straight down meets). Run by calling Convert, or by a scene build through convertOnStart.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/terrain/Terrain.h"

namespace ringline {

class TerrainTreeToObject final : public engine::Behaviour {
    RINGLINE_COMPONENT(TerrainTreeToObject)
  public:
    // Two templates per ground kind: desert 0 and 1, forest 2 and 3, mountain 4 and 5.
    static constexpr int TEMPLATE_COUNT = 6;
    static constexpr float RAY_HEIGHT = 1000.0f;

    std::int32_t offsetY = 2;
    engine::Ref<engine::Transform> treesParent;
    std::vector<engine::Ref<engine::Terrain>> listOfTerrains;
    std::vector<const engine::ObjectTemplate*> listOfTreeTemplates;
    // Converts when the component starts: a scene build sets it, because the colliders it makes meet
    // no ray until the build has ended.
    bool convertOnStart = false;

    // Creates one object per tree instance of every listed terrain. Refused with an error, creating
    // nothing, when fewer than six templates are given or one of the first six is missing.
    void Convert();

    void Start() override;

    // Whether an object's name marks a ground kind ("Desert", "Forest" or "Mountain").
    static bool IsGroundKind(const std::string& groundName);

  private:
    // The template index for the ground a tree's ray met (an object's name), two per kind; 0 for
    // other ground.
    int TemplateIndexFor(const std::string& groundName);

    std::mt19937 random{std::random_device{}()};
};

}  // namespace ringline
