/*
 * Builds the fixed table of consists and derives tuning numbers from it. MakeAll fills each design
 * in turn: Vehicle supplies the common measurements, and the lines after it change what differs
 * from the VehicleSpec defaults. All keeps the finished table and Find searches it by name. The
 * derived methods store nothing; they work from the drive and vehicle numbers on each call, so a
 * changed mass or power carries through to them.
 */
#include "content/consists/ConsistDesign.h"

#include <algorithm>

namespace content {

using engine::Vec4;

namespace {

constexpr float GRAVITY = 9.81f;
// Distance from the track's centre line to a rail, m; the lever arm that holds a vehicle upright
// in MinimumCurveRadius.
constexpr float HALF_GAUGE = 0.7175f;
// The top gear band's ratio and where its full power meets the drag, relative to maxSpeed.
constexpr float TOP_GEAR = 0.22f;
// At 1.02 a 120 km/h train balances at 122.4 km/h, so it can still reach its stated top speed.
constexpr float BALANCE_AT = 1.02f;
constexpr float ROLLING_RESISTANCE = 0.002f;

// Takes tonnes and stores kilograms. Width, height, floor height, axle spacing, driven, tint and
// facing are not parameters, so they keep the VehicleSpec defaults until the caller sets them; a
// plain coach ends up 3.0 m wide with a 2.8 m body.
VehicleSpec Vehicle(VehicleKind kind, std::string name, float tonnes, float length, float com, float bogieSpacing,
                    int axles, float radius) {
    VehicleSpec v;
    v.kind = kind;
    v.name = std::move(name);
    v.mass = tonnes * 1000.0f;
    v.length = length;
    v.centerOfMassHeight = com;
    v.bogieSpacing = bogieSpacing;
    v.axlesPerBogie = axles;
    v.wheelRadius = radius;
    return v;
}

// Index 0 gives A and 7 gives H, the highest used here; past 25 the result would no longer be a
// capital letter.
std::string Letter(int i) { return std::string(1, static_cast<char>('A' + i)); }

std::vector<ConsistDesign> MakeAll() {
    std::vector<ConsistDesign> all;

    {  // A two-car diesel railcar for branch lines.
        ConsistDesign d{"CONVOY_181", "two-car diesel railcar", {}, {}, {}};
        // Body, stripe and roof in that order; frame and window are left out and take their
        // Palette defaults.
        d.palette = {{0.95f, 0.74f, 0.16f, 1}, {0.78f, 0.15f, 0.12f, 1}, {0.45f, 0.46f, 0.48f, 1}};
        // Positional, in DriveSpec's order: engine power, top speed in km/h, brake efficiency,
        // steam, electric, cab index, horn pitch, bell pitch. A field inserted in the middle of
        // that struct would shift the numbers here.
        d.drive = {13400, 120, 0.15f, false, false, 1, 1.25f, 1.1f};
        for (int i = 0; i < 2; ++i) {
            VehicleSpec v = Vehicle(VehicleKind::Railcar, i == 0 ? "Railcar_Front" : "Railcar_Rear", 42, 22, 1.3f, 15, 2, 0.42f);
            v.height = 2.7f;
            v.floorHeight = 1.0f;
            v.axleSpacing = 2.2f;
            v.driven = true;
            v.facesBack = i == 1;
            d.vehicles.push_back(v);
        }
        all.push_back(d);
    }
    {  // Express passenger steam engine with tender and teak coaches.
        ConsistDesign d{"CONVOY_4268", "express steam engine", {}, {}, {}};
        d.palette = {{0.10f, 0.34f, 0.20f, 1}, {0.86f, 0.66f, 0.26f, 1}, {0.10f, 0.10f, 0.11f, 1}};
        d.drive = {42700, 90, 0.3f, true, false, 0, 1.0f, 0.9f};
        VehicleSpec loco = Vehicle(VehicleKind::SteamLocomotive, "Engine_4268", 75, 13, 1.6f, 6.5f, 2, 0.75f);
        loco.height = 2.3f;
        loco.floorHeight = 1.3f;
        loco.axleSpacing = 1.9f;
        d.vehicles.push_back(loco);
        VehicleSpec tender = Vehicle(VehicleKind::Tender, "Tender", 40, 8, 1.5f, 4.6f, 1, 0.5f);
        tender.height = 2.2f;
        d.vehicles.push_back(tender);
        for (int i = 0; i < 3; ++i) {
            VehicleSpec c = Vehicle(VehicleKind::Coach, "Coach_" + Letter(i), 35, 18, 1.4f, 12, 1, 0.46f);
            c.height = 2.7f;
            c.floorHeight = 1.0f;
            // Alpha 1 makes this teak replace the palette's green; the engine and tender keep
            // alpha 0 and stay with the palette.
            c.tint = {0.56f, 0.33f, 0.17f, 1};
            d.vehicles.push_back(c);
        }
        all.push_back(d);
    }
    {  // High-speed train: power cars at both ends, every car motored. Its top speed is what the
       // line's 300 m curves allow without cant; flange climb, not overturning, sets it.
        ConsistDesign d{"CONVOY_BULET_TRAIN", "high-speed multiple unit", {}, {}, {}};
        d.palette = {{0.94f, 0.95f, 0.96f, 1}, {0.12f, 0.32f, 0.72f, 1}, {0.80f, 0.82f, 0.85f, 1}};
        d.drive = {50000, 180, 0.12f, false, true, 3, 1.4f, 1.3f};
        for (int i = 0; i < 8; ++i) {
            const bool end = i == 0 || i == 7;
            // Cars 0 and 7 are the power cars; cars 1 to 6 are named Car_A to Car_F, hence i - 1.
            // The centre of mass at 0.65 m puts the overturning radius at 231 m for 180 km/h,
            // inside the 300 m curves.
            VehicleSpec v = Vehicle(end ? VehicleKind::PowerCar : VehicleKind::HighSpeedCar,
                                    i == 0 ? "PowerCar_Lead" : i == 7 ? "PowerCar_Tail" : "Car_" + Letter(i - 1), 45,
                                    end ? 24 : 22, 0.65f, 16, 1, 0.43f);
            v.height = 2.6f;
            v.floorHeight = 0.9f;
            v.width = 2.95f;
            v.driven = true;
            v.facesBack = i == 7;
            d.vehicles.push_back(v);
        }
        all.push_back(d);
    }
    {  // Yard shunter with box wagons.
        ConsistDesign d{"CONVOY_LK06", "diesel shunter", {}, {}, {}};
        d.palette = {{0.93f, 0.48f, 0.10f, 1}, {0.12f, 0.12f, 0.13f, 1}, {0.30f, 0.30f, 0.32f, 1}};
        d.drive = {22000, 70, 0.3f, false, false, 1, 0.9f, 1.0f};
        VehicleSpec loco = Vehicle(VehicleKind::ShunterHood, "Shunter_LK06", 50, 11, 1.5f, 5.5f, 2, 0.5f);
        loco.height = 2.9f;
        loco.axleSpacing = 1.6f;
        d.vehicles.push_back(loco);
        for (int i = 0; i < 4; ++i) {
            VehicleSpec w = Vehicle(VehicleKind::BoxWagon, "Wagon_" + Letter(i), 30, 13, 1.5f, 8, 1, 0.46f);
            w.height = 2.9f;
            w.tint = i % 2 == 0 ? Vec4{0.55f, 0.22f, 0.14f, 1} : Vec4{0.28f, 0.36f, 0.48f, 1};
            d.vehicles.push_back(w);
        }
        all.push_back(d);
    }
    {  // Heavy freight steam engine.
        ConsistDesign d{"CONVOY_LK14", "freight steam engine", {}, {}, {}};
        d.palette = {{0.13f, 0.13f, 0.14f, 1}, {0.76f, 0.12f, 0.10f, 1}, {0.22f, 0.22f, 0.23f, 1}};
        d.drive = {36200, 80, 0.4f, true, false, 0, 0.8f, 0.85f};
        VehicleSpec loco = Vehicle(VehicleKind::SteamLocomotive, "Engine_LK14", 90, 15, 1.6f, 8, 2, 0.7f);
        loco.height = 2.4f;
        loco.floorHeight = 1.3f;
        loco.axleSpacing = 2.0f;
        d.vehicles.push_back(loco);
        VehicleSpec tender = Vehicle(VehicleKind::Tender, "Tender", 45, 9, 1.5f, 5, 1, 0.5f);
        tender.height = 2.3f;
        d.vehicles.push_back(tender);
        for (int i = 0; i < 5; ++i) {
            VehicleSpec w = Vehicle(i % 2 == 0 ? VehicleKind::BoxWagon : VehicleKind::TankWagon, "Wagon_" + Letter(i),
                                    40, 12, 1.5f, 7, 1, 0.46f);
            w.height = 2.8f;
            d.vehicles.push_back(w);
        }
        all.push_back(d);
    }
    {  // Main-line diesel with four coaches: the first train a player drives.
        ConsistDesign d{"CONVOY_LS08", "main-line diesel", {}, {}, {}};
        d.palette = {{0.16f, 0.32f, 0.64f, 1}, {0.88f, 0.89f, 0.91f, 1}, {0.34f, 0.35f, 0.38f, 1}};
        d.drive = {43800, 120, 0.25f, false, false, 1, 1.0f, 1.0f};
        VehicleSpec loco = Vehicle(VehicleKind::CabLocomotive, "Engine_LS08", 90, 19, 1.3f, 11, 2, 0.5f);
        loco.height = 2.9f;
        loco.floorHeight = 1.2f;
        loco.axleSpacing = 2.4f;
        d.vehicles.push_back(loco);
        for (int i = 0; i < 4; ++i) d.vehicles.push_back(Vehicle(VehicleKind::Coach, "Coach_" + Letter(i), 40, 22, 1.4f, 15, 1, 0.46f));
        all.push_back(d);
    }
    {  // Electric express locomotive, low-slung for the faster curves.
        ConsistDesign d{"CONVOY_LT50", "electric express locomotive", {}, {}, {}};
        d.palette = {{0.78f, 0.14f, 0.12f, 1}, {0.93f, 0.93f, 0.94f, 1}, {0.40f, 0.41f, 0.44f, 1}};
        d.drive = {78700, 160, 0.15f, false, true, 2, 1.15f, 1.0f};
        VehicleSpec loco = Vehicle(VehicleKind::CabLocomotive, "Engine_LT50", 84, 19, 0.95f, 10.5f, 2, 0.55f);
        loco.height = 2.7f;
        loco.floorHeight = 1.2f;
        loco.axleSpacing = 2.4f;
        d.vehicles.push_back(loco);
        // These coaches, at 1.0 m, have a higher centre of mass than the 0.95 m locomotive and so
        // decide the curve radius: 281 m at 160 km/h. At the 1.4 m used behind CONVOY_LS08 it
        // would be 393 m.
        for (int i = 0; i < 5; ++i) d.vehicles.push_back(Vehicle(VehicleKind::Coach, "Coach_" + Letter(i), 40, 22, 1.0f, 15, 1, 0.46f));
        all.push_back(d);
    }
    {  // Twin-section freight diesel with eight tank wagons: the longest train.
        ConsistDesign d{"CONVOY_TE10M", "twin-section freight diesel", {}, {}, {}};
        d.palette = {{0.20f, 0.42f, 0.22f, 1}, {0.96f, 0.80f, 0.20f, 1}, {0.32f, 0.33f, 0.34f, 1}};
        d.drive = {61500, 100, 0.3f, false, false, 1, 0.75f, 0.8f};
        for (int i = 0; i < 2; ++i) {
            VehicleSpec s = Vehicle(VehicleKind::CabLocomotive, i == 0 ? "Section_A" : "Section_B", 130, 21, 1.5f, 12, 2, 0.525f);
            s.width = 3.1f;
            s.height = 3.0f;
            s.floorHeight = 1.3f;
            s.axleSpacing = 2.3f;
            s.driven = true;
            s.facesBack = i == 1;
            d.vehicles.push_back(s);
        }
        for (int i = 0; i < 8; ++i) d.vehicles.push_back(Vehicle(VehicleKind::TankWagon, "Tank_" + Letter(i), 50, 12, 1.5f, 7, 1, 0.46f));
        all.push_back(d);
    }
    {  // Four-car electric commuter unit.
        ConsistDesign d{"CONVOY_VIS", "electric commuter unit", {}, {}, {}};
        d.palette = {{0.44f, 0.22f, 0.58f, 1}, {0.84f, 0.85f, 0.88f, 1}, {0.62f, 0.63f, 0.66f, 1}};
        d.drive = {34500, 140, 0.06f, false, true, 2, 1.3f, 1.2f};
        const char* names[] = {"Cab_Front", "Car_B", "Car_C", "Cab_Rear"};
        for (int i = 0; i < 4; ++i) {
            const bool cab = i == 0 || i == 3;
            // The middle cars borrow the coach shape but are motored like the cab cars and ride on
            // two-axle bogies, so wheelCount gives 8 instead of 4 for the hauled coaches.
            VehicleSpec v = Vehicle(cab ? VehicleKind::Railcar : VehicleKind::Coach, names[i], 40, 20, 1.1f, 14, 2, 0.43f);
            v.height = 2.8f;
            v.floorHeight = 1.0f;
            v.axleSpacing = 2.2f;
            v.driven = true;
            v.facesBack = i == 3;
            d.vehicles.push_back(v);
        }
        all.push_back(d);
    }
    {  // Stainless streamliner with two matching coaches.
        ConsistDesign d{"CONVOY_DELOREAN", "stainless streamliner", {}, {}, {}};
        d.palette = {{0.74f, 0.76f, 0.78f, 1}, {0.95f, 0.45f, 0.10f, 1}, {0.58f, 0.60f, 0.62f, 1}};
        d.drive = {31500, 140, 0.15f, false, false, 3, 1.15f, 1.1f};
        VehicleSpec loco = Vehicle(VehicleKind::Streamliner, "Streamliner", 60, 20, 1.0f, 13, 2, 0.46f);
        loco.height = 2.6f;
        loco.floorHeight = 1.0f;
        d.vehicles.push_back(loco);
        for (int i = 0; i < 2; ++i) {
            VehicleSpec c = Vehicle(VehicleKind::Coach, "Coach_" + Letter(i), 35, 20, 1.0f, 14, 1, 0.46f);
            c.height = 2.6f;
            c.floorHeight = 1.0f;
            d.vehicles.push_back(c);
        }
        all.push_back(d);
    }
    return all;
}

}  // namespace

float ConsistDesign::totalMass() const {
    float m = 0;
    for (const auto& v : vehicles) m += v.mass;
    return m;
}

// For CONVOY_LS08 the force is 20 x 43,800 x 0.22 x 0.22 / 0.5 = 84,797 N. Rolling resistance
// takes 4,905 N, and the remaining 79,892 N over 250,000 kg x 34 m/s gives about 0.0094 per
// second.
float ConsistDesign::BalancedDrag() const {
    const float m = totalMass();
    // The first vehicle's wheels stand for the whole train, so the list must not be empty.
    const float radius = vehicles.front().wheelRadius;
    const float topForce = 20.0f * drive.maxEnginePower * TOP_GEAR * TOP_GEAR / radius;
    const float topSpeed = BALANCE_AT * drive.maxSpeed / 3.6f;
    // Dividing by mass and speed turns the force into a rate per second. The clamp gives zero drag
    // when rolling resistance alone exceeds the top-gear force; a negative value would push the
    // train.
    return std::max(0.0f, (topForce - ROLLING_RESISTANCE * m * GRAVITY) / (m * topSpeed));
}

float ConsistDesign::highestCenterOfMass() const {
    float h = 0;
    for (const auto& v : vehicles) h = std::max(h, v.centerOfMassHeight);
    return h;
}

// A vehicle tips when the sideways acceleration v * v / r times the centre-of-mass height
// outweighs gravity times half the gauge; this is solved for r. CONVOY_LS08 at 33.3 m/s with
// coaches at 1.4 m gives 1,111 x 1.4 / (9.81 x 0.7175) = 221 m.
float ConsistDesign::MinimumCurveRadius() const {
    const float v = drive.maxSpeed / 3.6f;
    return v * v * highestCenterOfMass() / (GRAVITY * HALF_GAUGE);
}

// Built on the first call and constant from then on, so references and pointers into it stay valid
// until the program ends.
const std::vector<ConsistDesign>& ConsistDesign::All() {
    static const std::vector<ConsistDesign> all = MakeAll();
    return all;
}

// Exact, case-sensitive match. The pointer refers into the table behind All, so the caller must
// not delete it.
const ConsistDesign* ConsistDesign::Find(std::string_view name) {
    for (const auto& d : All())
        if (d.name == name) return &d;
    return nullptr;
}

}  // namespace content
