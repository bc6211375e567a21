// The consists' low-poly shapes: closed profiles lofted along +Z through scaled sections, with flat
// faces (no shared normals) and a colour per profile edge, so bevelled silhouettes, window bands
// and tapered noses come out of one routine.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace content {

class LowPolyMesh {
  public:
    struct ProfilePoint {
        engine::Vec2 p;       // x across, y up
        engine::Vec4 color;   // of the edge from this point to the next
    };
    // Where the profile is placed along the length: scaled about x = 0 and y = 0, then raised.
    struct Section {
        float z;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float raise = 0.0f;
        // When its alpha is above 0: the faces from this section to the next whose profile edge lies
        // between paintFrom and paintTo (profile y) take this colour (windscreens on sloped noses).
        engine::Vec4 paint{0};
        float paintFrom = 0.0f;
        float paintTo = 0.0f;
    };

    // The profile is closed and counter-clockwise seen from the front (+Z looking back).
    static std::shared_ptr<engine::Mesh> Loft(const std::vector<ProfilePoint>& profile,
                                              const std::vector<Section>& sections, engine::Vec4 capColor,
                                              bool caps = true);
    // A box with chamfered long edges, centred on the origin, length along Z.
    static std::shared_ptr<engine::Mesh> Block(engine::Vec3 size, float bevel, engine::Vec4 color);
    // A regular prism along Z, centred: boilers, tanks, buffers, chimneys (turned upright by the caller).
    static std::shared_ptr<engine::Mesh> Prism(int sides, float radius, float length, engine::Vec4 color);
    // One quad in the XY plane facing +Z, centred: seen from behind it is culled, so a windscreen
    // made of it can be looked through from the cab.
    static std::shared_ptr<engine::Mesh> Panel(float width, float height, engine::Vec4 color);
    // A bevelled rectangle profile, bottom at y = 0: carbodies.
    static std::vector<ProfilePoint> BodyProfile(float width, float height, float bevel, engine::Vec4 color);
};

}  // namespace content
