// Keeps the world's live terrains and, each frame after LateUpdate and before drawing, chooses their
// patches' levels of detail and their near and far trees from the main camera. Levels are chosen for
// all tiles together so linked neighbours agree on their shared edges. Only level indices and mesh
// pointers change per frame; patch meshes are built once per level and edge shape and cached.
#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"

namespace engine {

class Camera;
class Terrain;

class TerrainSystem final : public Subsystem {
  public:
    void Add(Terrain* terrain);
    void Remove(Terrain* terrain);
    const std::vector<Terrain*>& terrains() const { return live; }

    // Chooses levels and trees for a camera (the main camera each frame; tests and tools call it directly).
    void UpdateFor(const Camera& camera);
    // The same for an eye position and a vertical field of view over a viewport height in pixels.
    void UpdateFor(Vec3 eye, float fieldOfViewDegrees, float viewportHeight);

    void Render() override;
    // Before the renderer (-100) draws the frame.
    int Order() const override { return -200; }

  private:
    std::vector<Terrain*> live;
};

}  // namespace engine
