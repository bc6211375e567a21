// The developer scene "WorldPreview": the whole world with a camera at Station01, and the tour that
// photographs the line from a dozen places (ringline --offscreen --tour DIR).
#pragma once

#include <string>

namespace content {

struct WorldPreviewScene {
    static constexpr const char* SCENE_NAME = "WorldPreview";
    static constexpr int BUILD_INDEX = 13;

    static void Register(int buildIndex = BUILD_INDEX);
    // The next build of the scene runs the tour into `folder` and quits when it is done; returns the
    // scene's name to load.
    static std::string RequestTourScene(const std::string& folder);
};

}  // namespace content
