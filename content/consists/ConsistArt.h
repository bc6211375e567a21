// The consists' shared looks: one vertex-coloured body mesh per vehicle design, wheel sets and bogie
// frames per size, and the few shared materials. Everything is made once and handed out again, so
// the coaches of a train and the trains of a session share their meshes.
#pragma once

#include <memory>
#include <optional>

#include "content/consists/ConsistDesign.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content {

class ConsistArt {
  public:
    static std::shared_ptr<engine::Material> BodyMaterial();
    static std::shared_ptr<engine::Material> RunningGearMaterial();
    // Emissive: headlamps read as lit even in daylight. Its emission is the lit lamp's; a switched-off
    // lens keeps a faint LAMP_OFF_EMISSION so the glass still catches the eye.
    static std::shared_ptr<engine::Material> LampMaterial();
    static constexpr engine::Vec3 LAMP_OFF_EMISSION{0.06f, 0.06f, 0.05f};

    // In the vehicle's frame: origin on the rail between the bogies, +Z forward.
    static std::shared_ptr<engine::Mesh> BodyMesh(const VehicleSpec& v, const Palette& p, bool electric);
    // Two wheels on an axle, axis along X, centred on the axle.
    static std::shared_ptr<engine::Mesh> WheelSetMesh(float radius, engine::Vec4 color);
    static std::shared_ptr<engine::Mesh> BogieMesh(int axles, float axleSpacing, float radius, engine::Vec4 color);
    static std::shared_ptr<engine::Mesh> LampMesh();
    // The passenger and cab window band of a carbody as a pane of its own (it sits a hair proud of the
    // sides), so the windows can glow at night; nullptr for vehicles without one.
    static std::shared_ptr<engine::Mesh> WindowBandMesh(const VehicleSpec& v, const Palette& p);
    // The panes' material; a consist copies it, so its lights light only its own windows.
    static std::shared_ptr<engine::Material> WindowMaterial();
    static constexpr engine::Vec3 WINDOW_LIT_EMISSION{0.50f, 0.44f, 0.30f};
    // Where a powered vehicle's exhaust leaves it (chimney or roof stack top), in the vehicle's frame;
    // none for electric and unpowered vehicles.
    static std::optional<engine::Vec3> ExhaustPosition(const VehicleSpec& v, bool electric);
    // Where the front headlamps sit on a vehicle of this kind (the nose, at lamp height).
    static engine::Vec3 HeadlampPosition(const VehicleSpec& v);
};

}  // namespace content
