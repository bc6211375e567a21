// The numbers and looks of the ten consists: per vehicle its shape, mass, size, centre of mass,
// bogies and wheels; per consist its palette, drive, sounds and cab. The templates are built from
// these, and the tuning tests read them back.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace content {

enum class VehicleKind {
    SteamLocomotive,
    Tender,
    ShunterHood,    // hood unit with an end cab
    CabLocomotive,  // full-width body, cabs at both ends
    PowerCar,       // high-speed power car with a long nose
    HighSpeedCar,
    Railcar,        // multiple-unit car with a cab at the front
    Streamliner,
    Coach,
    BoxWagon,
    TankWagon,
};

struct Palette {
    engine::Vec4 body;
    engine::Vec4 stripe;
    engine::Vec4 roof;
    engine::Vec4 frame{0.16f, 0.16f, 0.18f, 1};
    engine::Vec4 window{0.10f, 0.14f, 0.20f, 1};
};

struct VehicleSpec {
    VehicleKind kind = VehicleKind::Coach;
    std::string name;
    float mass = 40000;  // kg
    float length = 20;
    float width = 3.0f;
    float height = 2.8f;            // body above its floor
    float floorHeight = 1.1f;       // above the rail
    float centerOfMassHeight = 1.3f;  // above the rail
    float bogieSpacing = 14;
    int axlesPerBogie = 1;
    float axleSpacing = 2.5f;
    float wheelRadius = 0.46f;
    // Its wheels are driven and braked from the locomotive's controls (multiple units).
    bool driven = false;
    // Body colour instead of the palette's, when its alpha is above 0 (teak coaches, red box wagons).
    engine::Vec4 tint{0};
    // The car's nose points backwards (the rear car of a multiple unit).
    bool facesBack = false;

    int wheelCount() const { return 2 * axlesPerBogie * 2; }
};

struct DriveSpec {
    float maxEnginePower = 2500;
    float maxSpeed = 120;  // km/h
    float brakeEfficiency = 0.5f;
    bool steam = false;
    bool electric = false;
    int cab = 0;  // CabInteriors index
    float hornPitch = 1.0f;
    float bellPitch = 1.0f;
};

struct ConsistDesign {
    std::string name;  // "CONVOY_LS08"
    std::string look;  // what it is, for people
    Palette palette;
    DriveSpec drive;
    std::vector<VehicleSpec> vehicles;  // [0] is the locomotive

    float totalMass() const;
    // Linear drag (1/s) that balances full power in the top gear band just above maxSpeed, so the
    // train settles at its top speed instead of running away.
    float BalancedDrag() const;
    // Tightest curve radius at top speed before the guide lets go by overturning, m (no cant).
    float MinimumCurveRadius() const;
    // The highest centre of mass of the consist's vehicles, m above the rail.
    float highestCenterOfMass() const;

    static const std::vector<ConsistDesign>& All();
    // nullptr when no consist has that name.
    static const ConsistDesign* Find(std::string_view name);
};

}  // namespace content
