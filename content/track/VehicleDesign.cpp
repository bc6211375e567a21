#include "content/track/VehicleDesign.h"

namespace content {

VehicleDesign VehicleDesign::Locomotive() {
    VehicleDesign d;
    d.name = "Locomotive";
    d.bodyTag = "Locomotive";
    d.mass = 20000;
    d.length = 14;
    d.bogieSpacing = 9;
    d.centerOfMassHeight = 1.1f;  // heavy frame and engine low down
    return d;
}

VehicleDesign VehicleDesign::Wagon() {
    VehicleDesign d;
    d.name = "Wagon";
    return d;
}

VehicleDesign VehicleDesign::BenchVehicle() {
    VehicleDesign d;
    d.name = "Car";
    d.mass = 18000;
    d.length = 18;
    d.bogieSpacing = 12;
    d.axlesPerBogie = 2;
    return d;
}

}  // namespace content
