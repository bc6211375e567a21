/*
 * Build turns plan outlines into 3D points that follow the ground, then uses the same points
 * twice: Road lays flat strips along them, and the lane lambda shifts them sideways into
 * way-points for MakePath, on which Drive sets a vehicle. Road strips gather in one LowPoly and
 * the bridge's sides, underside and piers in another, so each becomes a mesh only after its last
 * piece is added. Pause and start indexes are positions in the point list given to MakePath, so
 * reordering that list moves the stops and starts too.
 */
#include "content/world/TrafficBuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/world/Ground.h"
#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/NPCPath.h"
#include "game/world/NPCPathController.h"
#include "game/world/NPCPathFollow.h"

namespace content {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float ROAD_HALF_WIDTH = 3.5f;
// Spaces both the drawn road points and the way-points made from them. The ramps and deck use a
// fixed 10 m step instead.
constexpr float WAYPOINT_SPACING = 20.0f;
// The length of one climb. The level deck reaches another 20 m either side of the line, so each
// half of the crossing is 90 m.
constexpr float RAMP_LENGTH = 70.0f;

// The loop among the fields: a rounded rectangle, clockwise seen from above.
std::vector<Vec2> FieldLoop() {
    const Vec2 centre{260, 150}, half{340, 300};
    const float r = 90;
    std::vector<Vec2> pts;
    const Vec2 corners[4] = {{half.x - r, half.y - r}, {half.x - r, -half.y + r}, {-half.x + r, -half.y + r},
                             {-half.x + r, half.y - r}};
    // Each corner sweeps a quarter circle in six steps, starting where the last one ended in
    // angle. The first runs from (510, 450) to (600, 360). The straight sides have no points of
    // their own: they are the gaps between one arc's end and the next arc's start.
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 6; ++i) {
            const float a = engine::Math::PI * 0.5f * (c + static_cast<float>(i) / 6);
            pts.push_back(centre + corners[c] + r * Vec2(std::sin(a), std::cos(a)));
        }
    return pts;
}

// Points every `step` metres along a closed polyline.
std::vector<Vec2> Resample(const std::vector<Vec2>& loop, float step, bool closed) {
    std::vector<Vec2> out;
    const std::size_t n = loop.size();
    // How far into the next segment the next point falls, so the spacing runs on across corners.
    // With a step of 20, a first segment of 50 gets points at 0, 20 and 40 and leaves a carry of
    // 10. A segment shorter than the carry gets no point and just uses up part of it.
    float carry = 0;
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
        const Vec2 a = loop[i], b = loop[(i + 1) % n];
        const float len = glm::length(b - a);
        for (float t = carry; t < len; t += step) out.push_back(a + (b - a) * (t / len));
        carry = std::fmod(carry + std::ceil((len - carry) / step) * step - len, step);
        if (carry < 0) carry += step;
    }
    // An open line keeps its exact end, so its last gap may be shorter than the step. A closed one
    // leaves the short gap between its last point and its first.
    if (!closed) out.push_back(loop.back());
    return out;
}

std::shared_ptr<engine::Mesh> CarMesh(Vec4 colour) {
    LowPoly m;
    // Forward is +Z: the smooth followers look where they drive.
    m.Box(glm::translate(engine::Mat4(1), Vec3(0, 0.75f, 0)), {1.8f, 0.8f, 4.2f}, colour);
    m.Box(glm::translate(engine::Mat4(1), Vec3(0, 1.45f, -0.3f)), {1.6f, 0.65f, 2.2f}, LowPoly::Shade(colour, 0.1f));
    m.Box(glm::translate(engine::Mat4(1), Vec3(0, 1.45f, 0.82f)), {1.5f, 0.55f, 0.1f}, Palette::DARK);
    // The wheels are 0.7 high and centred at 0.35, so they touch y = 0 and the mesh can stand
    // directly on a way-point.
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.3f, 1.3f}) m.Box(glm::translate(engine::Mat4(1), Vec3(x, 0.35f, z)), {0.3f, 0.7f, 0.7f}, Palette::DARK);
    return m.Take("Car");
}

std::shared_ptr<engine::Mesh> TruckMesh() {
    LowPoly m;
    m.Box(glm::translate(engine::Mat4(1), Vec3(0, 1.3f, 2.6f)), {2.3f, 2.0f, 1.9f}, Palette::ROOF_RED);
    m.Box(glm::translate(engine::Mat4(1), Vec3(0, 1.8f, -1.2f)), {2.4f, 2.6f, 5.4f}, Palette::WHITE);
    for (float x : {-1.05f, 1.05f})
        for (float z : {-2.6f, -0.9f, 2.6f}) m.Box(glm::translate(engine::Mat4(1), Vec3(x, 0.45f, z)), {0.35f, 0.9f, 0.9f}, Palette::DARK);
    return m.Take("Truck");
}

ringline::NPCPath* MakePath(GameObject& parent, const char* name, const std::vector<Vec3>& points,
                            const std::vector<int>& pauses, float pause) {
    GameObject* go = GameObject::Create(name, &parent);
    auto* path = go->AddComponent<ringline::NPCPath>();
    for (std::size_t i = 0; i < points.size(); ++i) {
        GameObject* marker = GameObject::Create("WayPoint", go);
        marker->transform().SetPosition(points[i]);
        auto* wp = marker->AddComponent<ringline::WayPoint>();
        // Pauses are matched by index into points, and the way-points are added in that same
        // order.
        if (std::find(pauses.begin(), pauses.end(), static_cast<int>(i)) != pauses.end()) {
            wp->isPausePoint = true;
            wp->pauseTime = pause;
        }
        path->listOfWayPoint.emplace_back(wp);
    }
    return path;
}

void Drive(GameObject& parent, ringline::NPCPath& path, std::shared_ptr<engine::Mesh> mesh, int startAt, float speed,
           bool reverse) {
    // The name must be read here, before the mesh is moved into the renderer below.
    GameObject* vehicle = GameObject::Create(mesh->name, &parent);
    const auto& points = path.listOfWayPoint;
    const Vec3 at = points[startAt]->transform().position();
    const Vec3 next = points[(startAt + 1) % points.size()]->transform().position();
    vehicle->transform().SetPosition(at);
    vehicle->transform().SetRotation(engine::Math::LookRotation(reverse ? at - next : next - at));
    vehicle->AddComponent<engine::MeshRenderer>(std::move(mesh), Palette::VertexColoured());
    auto* follow = vehicle->AddComponent<ringline::NPCPathFollow>();
    follow->npcPath = &path;
    follow->speed = speed;
    follow->smooth = true;
    follow->rotationSpeed = 6;
    follow->reverse = reverse;
    // Less than the 3.4 m between the two lanes where the truck turns round.
    follow->wayPointArrivedDistance = 3.0f;
    // A forward vehicle already stands on startAt, so its first target is the point after it,
    // wrapping to 0 from the last.
    follow->wayPointIndex = reverse ? startAt : (startAt + 1) % static_cast<int>(points.size());
}

// A strip along a polyline of 3D points, on or above the ground.
void Road(LowPoly& m, const std::vector<Vec3>& pts, bool closed) {
    const std::size_t n = pts.size();
    for (std::size_t i = 0; i < (closed ? n : n - 1); ++i) {
        const Vec3 a = pts[i], b = pts[(i + 1) % n];
        // The wrapped neighbours are only meaningful on a closed road. At the ends of an open one
        // the segment's own points replace them below.
        const Vec3 prev = pts[(i + n - 1) % n], next = pts[(i + 2) % n];
        auto side = [](Vec3 from, Vec3 to) {
            const Vec3 d = glm::normalize(Vec3(to.x - from.x, 0, to.z - from.z));
            return Vec3(d.z, 0, -d.x);
        };
        // The edge at a point is square to the line between its two neighbours, not to either
        // segment. Segment i's far edge and segment i + 1's near edge therefore use the same pair
        // of points and meet without a gap or overlap at bends.
        const Vec3 sa = glm::normalize(side(closed || i > 0 ? prev : a, b)) * ROAD_HALF_WIDTH;
        const Vec3 sb = glm::normalize(side(a, closed || i + 2 < n ? next : b)) * ROAD_HALF_WIDTH;
        m.Quad(a - sa, a + sa, b + sb, b - sb, {0, 1, 0}, Palette::ROAD);
        // A dashed centre line.
        if (i % 2 == 0) {
            // Raised 3 cm so the dash doesn't flicker against the road surface. It covers the
            // first half of every second segment.
            const Vec3 lift(0, 0.03f, 0), w = glm::normalize(sa) * 0.12f;
            m.Quad(a - w + lift, a + w + lift, a + (b - a) * 0.5f + w + lift, a + (b - a) * 0.5f - w + lift, {0, 1, 0},
                   Palette::WHITE);
        }
    }
}

}  // namespace

GameObject* TrafficBuilder::Build(GameObject& parent, const Landscape& land) {
    GameObject* root = GameObject::Create("Traffic", &parent);
    root->AddComponent<ringline::NPCPathController>();
    LowPoly roads;
    auto onGround = [&](Vec2 p) {
        // Low ground is lifted to 1 m above the water before the 0.25 m clearance is added, so the
        // road never lies lower than 1.25 m above it.
        return Vec3(p.x, std::max(Ground::SurfaceAt(land, p.x, p.y), Landscape::WATER_LEVEL + 1.0f) + 0.25f, p.y);
    };

    // The field loop.
    std::vector<Vec3> loop;
    for (Vec2 p : Resample(FieldLoop(), WAYPOINT_SPACING, true)) loop.push_back(onGround(p));
    Road(roads, loop, true);
    // Cars keep to the right: their way-points sit 1.7 m right of the centre line.
    auto lane = [](const std::vector<Vec3>& pts, float offset, bool closed) {
        std::vector<Vec3> out;
        const std::size_t n = pts.size();
        for (std::size_t i = 0; i < n; ++i) {
            // The direction comes from the neighbours on both sides, as in Road, so lanes stay
            // parallel to the strip round bends. A negative offset gives the left lane.
            const Vec3 a = pts[closed || i > 0 ? (i + n - 1) % n : 0], b = pts[closed || i + 1 < n ? (i + 1) % n : n - 1];
            const Vec3 d = glm::normalize(Vec3(b.x - a.x, 0, b.z - a.z));
            out.push_back(pts[i] + Vec3(d.z, 0, -d.x) * offset + Vec3(0, 0.05f, 0));
        }
        return out;
    };
    const std::vector<Vec3> fieldLane = lane(loop, 1.7f, true);
    // The junction with the bridge road is at the loop's north side; cars pause there to give way.
    const Vec2 junction{260 + 80, 150 + 300};
    // Picks the lane point nearest the junction in plan, since resampling seldom puts one exactly
    // there.
    int junctionIndex = 0;
    for (std::size_t i = 0; i < fieldLane.size(); ++i)
        if (glm::length(Vec2(fieldLane[i].x, fieldLane[i].z) - junction) <
            glm::length(Vec2(fieldLane[junctionIndex].x, fieldLane[junctionIndex].z) - junction))
            junctionIndex = static_cast<int>(i);
    ringline::NPCPath* fieldPath = MakePath(*root, "FieldLoopPath", fieldLane, {junctionIndex}, 2.5f);
    const Vec4 colours[] = {{0.80f, 0.20f, 0.18f, 1}, {0.20f, 0.42f, 0.78f, 1}, {0.92f, 0.80f, 0.25f, 1}};
    const int cars = 3;
    // Multiplying before dividing spreads the cars evenly: 121 points give starts at 0, 40 and 80.
    for (int c = 0; c < cars; ++c)
        Drive(*root, *fieldPath, CarMesh(colours[c]), c * static_cast<int>(fieldLane.size()) / cars, 13.0f, false);

    // The bridge road: from the junction north over the line to the farms, as an out-and-back loop.
    const TrackSpline& line = land.line();
    const engine::GuideFrame cross = line.LevelFrameAt(BRIDGE_AT);
    const Vec2 over{cross.point.x, cross.point.z};
    Vec2 across{cross.lateral.x, cross.lateral.z};
    // The frame's lateral may point to either side of the line. Turned away from the junction, it
    // makes negative t the near side and positive t the farms' side everywhere below.
    if (glm::dot(across, over - junction) < 0) across = -across;
    const float deck = cross.point.y + BRIDGE_CLEARANCE;
    std::vector<Vec3> bridgeRoad;
    const Vec2 nearEnd = over - across * (RAMP_LENGTH + 20), farEnd = over + across * (RAMP_LENGTH + 20);
    for (Vec2 p : Resample({junction, nearEnd}, WAYPOINT_SPACING, false)) bridgeRoad.push_back(onGround(p));
    for (float t = -(RAMP_LENGTH + 20); t <= RAMP_LENGTH + 20 + 0.1f; t += 10) {
        const Vec2 p = over + across * t;
        // Ramp is 0 at 90 m from the line and 1 within 20 m, then smoothed so the road has no kink
        // at either end of the climb. At 50 m it is 40 / 70 = 0.57, which smooths to about 0.61 of
        // the way from ground to deck.
        const float ramp = std::clamp((RAMP_LENGTH + 20 - std::fabs(t)) / RAMP_LENGTH, 0.0f, 1.0f);
        const Vec3 g = onGround(p);
        bridgeRoad.push_back({p.x, g.y + (deck - g.y) * ramp * ramp * (3 - 2 * ramp), p.y});
    }
    for (Vec2 p : Resample({farEnd, farEnd + across * 160.0f}, WAYPOINT_SPACING, false)) bridgeRoad.push_back(onGround(p));
    Road(roads, bridgeRoad, false);
    // The deck's sides, parapets and the piers, clear of the track.
    LowPoly bridge;
    for (std::size_t i = 0; i + 1 < bridgeRoad.size(); ++i) {
        const Vec3 a = bridgeRoad[i], b = bridgeRoad[i + 1];
        const float lift = std::min(a.y - onGround({a.x, a.z}).y, b.y - onGround({b.x, b.z}).y);
        // Skips road lying near the ground. It must come before the normalize below: nearEnd and
        // farEnd each appear twice in a row, and such a pair has no direction, but its lift is 0.
        if (lift < 0.5f) continue;
        const Vec3 d = glm::normalize(Vec3(b.x - a.x, 0, b.z - a.z)), s(d.z, 0, -d.x);
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 e = s * side * ROAD_HALF_WIDTH;
            bridge.Quad(a + e - Vec3(0, 1.0f, 0), a + e + Vec3(0, 0.9f, 0), b + e + Vec3(0, 0.9f, 0),
                        b + e - Vec3(0, 1.0f, 0), e, Palette::CONCRETE);
        }
        bridge.Quad(a - s * ROAD_HALF_WIDTH - Vec3(0, 1.0f, 0), a + s * ROAD_HALF_WIDTH - Vec3(0, 1.0f, 0),
                    b + s * ROAD_HALF_WIDTH - Vec3(0, 1.0f, 0), b - s * ROAD_HALF_WIDTH - Vec3(0, 1.0f, 0), {0, -1, 0},
                    LowPoly::Shade(Palette::CONCRETE, -0.3f));
    }
    GameObject* piers = GameObject::Create("RoadBridgePiers", root);
    for (float t : {-16.0f, 16.0f}) {
        const Vec2 p = over + across * t;
        // The foot goes 1 m into the ground and the top meets the deck's underside, 1 m below the
        // road.
        const float ground = Ground::SurfaceAt(land, p.x, p.y) - 1.0f;
        const float top = deck - 1.0f;
        const engine::Mat4 place = glm::translate(engine::Mat4(1), Vec3(p.x, (ground + top) / 2, p.y)) *
                                   glm::mat4_cast(engine::Math::LookRotation(Vec3(across.x, 0, across.y)));
        bridge.Box(place, {2 * ROAD_HALF_WIDTH + 1, top - ground, 1.6f}, Palette::CONCRETE);
        // The pier is drawn as part of the bridge mesh, so this object only carries its collider.
        // Position, rotation and size must match the box above.
        GameObject* pier = GameObject::Create("Pier", piers);
        pier->transform().SetPosition({p.x, (ground + top) / 2, p.y});
        pier->transform().SetRotation(engine::Math::LookRotation(Vec3(across.x, 0, across.y)));
        pier->AddComponent<engine::BoxCollider>()->SetSize({2 * ROAD_HALF_WIDTH + 1, top - ground, 1.6f});
    }
    GameObject* bridgeObject = GameObject::Create("RoadBridge", root);
    bridgeObject->AddComponent<engine::MeshRenderer>(bridge.Take("RoadBridge"), Palette::VertexColoured());
    GameObject* roadObject = GameObject::Create("Roads", root);
    auto* roadRenderer = roadObject->AddComponent<engine::MeshRenderer>(roads.Take("Roads"), Palette::VertexColoured());
    roadRenderer->castShadows = false;

    // The truck drives out on the right lane and back on the other, waiting at both ends.
    std::vector<Vec3> truckLoop = lane(bridgeRoad, 1.7f, false);
    const std::vector<Vec3> back = lane(bridgeRoad, -1.7f, false);
    const int farIndex = static_cast<int>(truckLoop.size()) - 1;
    // Appending the left lane backwards makes a closed circuit. With n road points, index n - 1
    // ends the way out and n starts the way back across the road, so the pauses at n and 0 come
    // just after each crossing.
    truckLoop.insert(truckLoop.end(), back.rbegin(), back.rend());
    ringline::NPCPath* truckPath =
        MakePath(*root, "BridgeRoadPath", truckLoop, {farIndex + 1, 0}, 4.0f);
    Drive(*root, *truckPath, TruckMesh(), 2, 10.0f, false);
    return root;
}

}  // namespace content
