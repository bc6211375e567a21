#include "content/track/Track.h"

#include <cmath>
#include <cstdio>

#include "content/track/TrackLayers.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace content {

using engine::GameObject;
using engine::MeshCollider;
using engine::TriangleMesh;

namespace {

void AddPieces(GameObject& parent, const std::string& name, const TrackSpline& spline, SplineRange range,
               float halfWidth, float drop, float step, float pieceLength, int layer, bool level, int& count) {
    const float length = range.to - range.from;
    if (!(length > 0)) return;
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / pieceLength)));
    for (int i = 0; i < pieces; ++i) {
        const float from = range.from + length * i / pieces;
        const float to = range.from + length * (i + 1) / pieces;
        char label[32];
        std::snprintf(label, sizeof label, "_%03d", count++);
        GameObject* piece = GameObject::Create(name + label, &parent);
        piece->layer = layer;
        piece->AddComponent<MeshCollider>()->SetMesh(std::make_shared<const TriangleMesh>(
            Track::Ribbon(spline, from, to, halfWidth, drop, step, level)));
    }
}

}  // namespace

TriangleMesh Track::Ribbon(const TrackSpline& spline, float from, float to, float halfWidth, float drop,
                           float step, bool level) {
    TriangleMesh mesh;
    const int quads = std::max(1, static_cast<int>(std::ceil((to - from) / std::max(step, 0.01f))));
    for (int i = 0; i <= quads; ++i) {
        // The last station lands exactly on `to`, so neighbouring pieces share their edge.
        const float s = i == quads ? to : from + (to - from) * i / quads;
        const engine::GuideFrame f = level ? spline.LevelFrameAt(s) : spline.FrameAt(s);
        const Vec3 below(0, -drop, 0);
        mesh.vertices.push_back(f.point - f.lateral * halfWidth + below);
        mesh.vertices.push_back(f.point + f.lateral * halfWidth + below);
    }
    for (int i = 0; i < quads; ++i) {
        const std::uint32_t a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
    }
    return mesh;
}

GameObject* Track::Build(const std::string& name, std::shared_ptr<const TrackSpline> spline,
                         const TrackBuildOptions& o) {
    engine::World::Current().BeginBuild();
    GameObject* root = GameObject::Create(name);
    GameObject* rails = GameObject::Create("RailSurface", root);
    rails->layer = TrackLayers::RAIL;
    int railPieces = 0, formationPieces = 0;
    AddPieces(*rails, "RailSurface", *spline, {0, spline->Length()}, o.railHalfWidth, 0.0f, o.railStep,
              o.pieceLength, TrackLayers::RAIL, false, railPieces);
    GameObject* formation = GameObject::Create("Formation", root);
    std::vector<SplineRange> ranges = o.formationRanges;
    if (ranges.empty()) ranges.push_back({0, spline->Length()});
    for (const SplineRange& r : ranges)
        AddPieces(*formation, "Formation", *spline, r, o.formationHalfWidth, o.formationDrop, o.formationStep,
                  o.pieceLength, TrackLayers::DEFAULT, true, formationPieces);
    root->AddComponent<Track>()->spline = std::move(spline);
    engine::World::Current().EndBuild();
    return root;
}

void Track::OnEnable() {
    if (spline) engine::World::Current().Get<engine::PhysicsWorld>().SetDefaultGuidePath(spline);
}

void Track::OnDisable() {
    auto* physics = engine::World::Current().Find<engine::PhysicsWorld>();
    if (physics && physics->defaultGuidePath() == spline) physics->SetDefaultGuidePath(nullptr);
}

}  // namespace content
