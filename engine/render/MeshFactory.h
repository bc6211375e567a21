// Procedural meshes: box, sphere, cylinder, plane, a profile extruded along a path (rails, platforms,
// tunnel tubes), height fields (terrain), and merging of placed meshes into one (static batching).
// Content builders call it; shared primitives let repeated objects batch together. Texture v = 0 is at the
// top of a face (as Texture stores its rows).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFactory {
  public:
    enum class Primitive { Cube, Sphere, Cylinder, Plane, Quad };

    // One point of a path: where the profile's origin goes and which way its x (right) and y (up) point.
    struct PathFrame {
        Vec3 position;
        Vec3 right{1, 0, 0};
        Vec3 up{0, 1, 0};
    };
    struct Part {
        const Mesh* mesh;
        Mat4 transform{1.0f};
        // Multiplies the part's vertex colours, so differently coloured parts share one material.
        Vec4 color{1, 1, 1, 1};
    };

    // Centred on the origin.
    static std::shared_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Along Y, centred on the origin.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24,
                                          bool caps = true);
    // In the XZ plane facing +Y, centred on the origin.
    static std::shared_ptr<Mesh> Plane(Vec2 size = {10, 10}, int cellsX = 1, int cellsZ = 1);
    // A 1 x 1 square in the XY plane facing -Z (towards a camera looking along +Z).
    static std::shared_ptr<Mesh> Quad();

    // The profile is a polyline in the frame's (right, up) plane, counter-clockwise when looking along the
    // path, so its outside faces outwards (list it clockwise to face inwards, as a tube seen from inside).
    // smooth shares normals between profile segments (round tubes); otherwise edges stay sharp.
    // texture v runs along the path in metres times vPerMetre.
    static std::shared_ptr<Mesh> Extrude(const std::vector<Vec2>& profile, bool closedProfile,
                                         const std::vector<PathFrame>& path, bool closedPath = false,
                                         bool smooth = false, float vPerMetre = 1.0f);

    // heights[z * countX + x] in 0..1 scaled by size.y; the grid spans 0..size.x and 0..size.z.
    // Texture v follows the rows of heights (v = 0 at z = 0). colorAt (optional) gives each vertex a colour
    // from its position and normal.
    static std::shared_ptr<Mesh> HeightField(
        const std::vector<float>& heights, int countX, int countZ, Vec3 size,
        const std::function<Vec4(Vec3 position, Vec3 normal)>& colorAt = {});

    // One mesh holding every part at its placement.
    static std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts);

    // One shared mesh per primitive, the sizes of the engine's primitives (cube 1, sphere diameter 1,
    // cylinder diameter 1 and height 2, plane 10 x 10, quad 1 x 1).
    static std::shared_ptr<Mesh> Shared(Primitive p);

    // Turns every triangle to face the way its vertex normals point.
    static void OrientToNormals(Mesh& mesh);
};

}  // namespace engine
