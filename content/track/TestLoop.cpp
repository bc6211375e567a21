#include "content/track/TestLoop.h"

#include "content/track/Track.h"
#include "content/track/TrackLayers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"

namespace content {

std::shared_ptr<TrackSpline> TestLoop::MakeSpline() {
    auto spline = std::make_shared<TrackSpline>(Vec3(0, RAIL_HEIGHT, 0), 0.0f);
    spline->AddStraight(STRAIGHT);
    spline->AddArc(RADIUS, 180);
    spline->AddStraight(STRAIGHT);
    spline->AddArc(RADIUS, 180);
    spline->AddGradeChange(GRADE_FROM, GRADE, TRANSITION);
    spline->AddGradeChange(GRADE_FROM + GRADE_LENGTH, 0, TRANSITION);
    spline->AddGradeChange(SecondStraight() + GRADE_FROM, -GRADE, TRANSITION);
    spline->AddGradeChange(SecondStraight() + GRADE_FROM + GRADE_LENGTH, 0, TRANSITION);
    spline->Close();
    return spline;
}

engine::GameObject* TestLoop::Build(const std::shared_ptr<TrackSpline>& spline) {
    TrackLayers::Configure();
    engine::GameObject* root = engine::GameObject::Create("TestLoop");
    Track::Build("Track", spline)->transform().SetParent(&root->transform());
    // A mesh rather than a box: rays and contacts against huge convex shapes lose precision.
    engine::GameObject* ground = engine::GameObject::Create("Ground", root);
    auto mesh = std::make_shared<engine::TriangleMesh>();
    const float x0 = RADIUS - 2000, x1 = RADIUS + 2000, z0 = 0.5f * STRAIGHT - 2000,
                z1 = 0.5f * STRAIGHT + 2000;
    mesh->vertices = {{x0, 0, z0}, {x1, 0, z0}, {x0, 0, z1}, {x1, 0, z1}};
    mesh->indices = {0, 2, 1, 1, 2, 3};
    ground->AddComponent<engine::MeshCollider>()->SetMesh(mesh);
    return root;
}

}  // namespace content
