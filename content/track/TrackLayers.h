// Layers of the rail world and which of them meet. Neither vehicle bodies nor their running gear
// (stabilizer spheres) touch the rail running surface: only the wheel contacts' rays see it. The
// spheres meet the formation and the ground once a vehicle has left the rails.
#pragma once

namespace content {

struct TrackLayers {
    static constexpr int DEFAULT = 0;
    static constexpr int RAIL = 8;
    static constexpr int VEHICLE_BODY = 9;
    static constexpr int RUNNING_GEAR = 10;

    static constexpr const char* RAIL_NAME = "Rail";
    static constexpr const char* VEHICLE_BODY_NAME = "VehicleBody";
    static constexpr const char* RUNNING_GEAR_NAME = "RunningGear";

    // Names the layers and sets these rules in the current World's collision matrix.
    static void Configure();
};

}  // namespace content
