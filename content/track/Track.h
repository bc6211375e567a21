// A track in the scene: its spline, the rail running surface the wheel contacts roll on and the
// formation beneath. Content builds one per line with Track::Build.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/track/TrackSpline.h"
#include "engine/core/Component.h"
#include "engine/physics/TriangleMesh.h"

namespace engine {
class GameObject;
}

namespace content {

// A stretch of the line from one distance to another (on a loop `to` may pass the end and wrap).
struct SplineRange {
    float from = 0;
    float to = 0;
};

struct TrackBuildOptions {
    float railHalfWidth = 0.8f;  // running surface across both rails
    float railStep = 2.0f;
    float formationHalfWidth = 15.0f;
    float formationDrop = 0.35f;  // below the rail top
    float formationStep = 5.0f;
    float pieceLength = 50.0f;
    // Where the formation is built; empty for the whole line. Bridges and tunnel portals leave it out
    // where their own deck or floor carries whatever leaves the rails.
    std::vector<SplineRange> formationRanges;
};

// The running surface is on the RAIL layer, in short pieces so each wheel's ray stays cheap; the
// formation is solid ground for anything that leaves the rails. While active the spline is the
// physics world's default guide path. Sleepers, ballast and rails are drawn from the same spline.
class Track final : public engine::Component {
    RINGLINE_COMPONENT(Track)
  public:
    std::shared_ptr<const TrackSpline> spline;

    // "name" with children "RailSurface" and "Formation", each made of mesh collider pieces.
    static engine::GameObject* Build(const std::string& name, std::shared_ptr<const TrackSpline> spline,
                                     const TrackBuildOptions& options = {});
    // A ribbon along the spline from one distance to another, `drop` below it, in world coordinates:
    // banked with the cant, or level (the formation stays level under canted rails).
    static engine::TriangleMesh Ribbon(const TrackSpline& spline, float from, float to, float halfWidth,
                                       float drop, float step, bool level = false);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace content
