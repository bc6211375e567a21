// Everything the canvases draw in one frame: vertices and commands sharing texture, clip and
// projection. The UI system builds it (also headless); a GL back end draws it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class Texture;

struct UiDrawList {
    struct Command {
        // nullptr draws plain colour.
        std::shared_ptr<Texture> texture;
        bool clip = false;
        // Screen pixels from the bottom left.
        Rect clipRect;
        // World-space canvases carry their camera's view-projection and position (for fog); screen ones use
        // pixels.
        bool worldSpace = false;
        Mat4 viewProjection{1.0f};
        Vec3 cameraPosition{0.0f};
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Command> commands;
    int screenWidth = 0;
    int screenHeight = 0;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace engine
