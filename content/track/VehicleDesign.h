// The numbers a rail vehicle of the test rig is built from: body, mass, centre of mass, bogies,
// wheel contacts and stabilizer spheres. The presets are the rig's locomotive and wagon.
#pragma once

#include <string>

namespace content {

struct VehicleDesign {
    std::string name = "Vehicle";
    std::string bodyTag = "Untagged";
    float mass = 15000;  // kg
    float length = 16;   // body box
    float width = 3;
    float height = 2.6f;
    float floorHeight = 0.9f;         // underside of the body above the rail
    float centerOfMassHeight = 1.2f;  // above the rail
    float bogieSpacing = 11;          // between the bogie centres
    int axlesPerBogie = 1;
    float axleSpacing = 2.5f;
    float contactSpacing = 1.5f;  // between the left and right wheel contacts
    float wheelRadius = 0.46f;
    float suspensionTravel = 0.15f;
    float staticDeflection = 0.05f;  // spring compression under the vehicle's weight
    float dampingRatio = 0.5f;
    float adhesion = 0.35f;
    float rollingResistance = 0.002f;
    int stabilizers = 2;  // zero-friction spheres at mid-body, one over each rail
    float drag = 0.0f;
    float couplerHeight = 1.0f;
    float couplerGap = 1.0f;  // between neighbouring bodies

    int wheelCount() const { return 2 * axlesPerBogie * 2; }

    // The rig's powered vehicle and its wagons.
    static VehicleDesign Locomotive();
    static VehicleDesign Wagon();
    // The benchmark's vehicle: two axles per bogie (8 wheel contacts) and 2 stabilizers.
    static VehicleDesign BenchVehicle();
};

}  // namespace content
