// The shape and ground cover of the land around the line, as functions of the plan position: hills,
// the eastern mountain range, the river valley under the bridge and the lake it feeds, the western
// desert strip, forests and fields. Near the track the ground drops to below the formation so nothing
// of it reaches a vehicle; the bridge's valley stays open.
#pragma once

#include <memory>
#include <vector>

#include "content/track/TrackSpline.h"
#include "content/world/LineCorridor.h"
#include "engine/core/Math.h"

namespace content {

class Landscape {
  public:
    enum class Cover { Grass, Field, Forest, Desert, Mountain, Riverbank };

    // The ground the world covers, centred on the map pictures' centre.
    static constexpr float ORIGIN_X = 208.0f - 1600.0f;
    static constexpr float ORIGIN_Z = 48.0f - 1600.0f;
    static constexpr float SIZE = 3200.0f;
    static constexpr float WATER_LEVEL = 8.0f;
    // Below the rail top across the corridor (more than the formation drop plus half the cant).
    static constexpr float CORRIDOR_DROP = 1.0f;
    static constexpr float CORRIDOR_FLAT = 30.0f;   // half-width of the level ground
    static constexpr float CORRIDOR_BLEND = 60.0f;  // then back to the natural ground over this

    explicit Landscape(std::shared_ptr<const TrackSpline> line);

    // Ground height with the corridor levelled; `near`, if given, receives the corridor query it made.
    float HeightAt(float x, float z, LineCorridor::Nearest* near = nullptr) const;
    // The land as it would be without the railway.
    float NaturalAt(float x, float z) const;
    Cover CoverAt(float x, float z) const;
    engine::Vec4 ColorAt(engine::Vec3 p, engine::Vec3 normal) const { return ColorAt(p, normal, CoverAt(p.x, p.z)); }
    // With the cover at p already known.
    engine::Vec4 ColorAt(engine::Vec3 p, engine::Vec3 normal, Cover cover) const;
    const LineCorridor& corridor() const { return lineCorridor; }
    const TrackSpline& line() const { return *spline; }

    // The river's centreline: from the south-west edge under the bridge into the lake.
    static engine::Vec2 RiverPoint(float t);  // t 0..1
    static constexpr engine::Vec2 LAKE{-250.0f, -250.0f};
    static constexpr float LAKE_RADIUS = 130.0f;

  private:
    float RiverDistance(float x, float z) const;
    std::shared_ptr<const TrackSpline> spline;
    LineCorridor lineCorridor;
    std::vector<engine::Vec2> river;  // RiverPoint at RIVER_SEGMENTS + 1 even steps
    static constexpr int RIVER_SEGMENTS = 60;
};

}  // namespace content
