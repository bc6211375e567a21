#include "content/consists/CabInteriors.h"

#include <memory>
#include <string>

#include "content/consists/ConsistArt.h"
#include "content/consists/LowPolyMesh.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using namespace engine;

namespace {

using Parts = std::vector<std::pair<std::shared_ptr<Mesh>, Mat4>>;

Mat4 At(Vec3 p, Vec3 euler = Vec3(0)) { return glm::translate(Mat4(1.0f), p) * glm::mat4_cast(Math::Euler(euler)); }

struct CabStyle {
    Vec4 wall;
    Vec4 desk;
    Vec4 trim;
    bool steam = false;
    bool wide = false;  // a panoramic screen
};

// Camera space: the eye at the origin looking along +Z. Pillars and roof frame the view ahead;
// the desk or backhead fills the lower third.
std::shared_ptr<Mesh> CabMesh(const CabStyle& s) {
    Parts parts;
    const Vec4 dial{0.92f, 0.92f, 0.86f, 1};
    const Vec4 black{0.06f, 0.06f, 0.07f, 1};
    const float pillarX = s.wide ? 1.25f : 0.95f;
    for (float side : {-1.0f, 1.0f}) {
        parts.push_back({LowPolyMesh::Block({0.22f, 2.0f, 0.2f}, 0.05f, s.wall), At({side * pillarX, 0.1f, 1.1f}, {0, 0, side * -8})});
        parts.push_back({LowPolyMesh::Block({0.2f, 2.2f, 2.2f}, 0.05f, s.wall), At({side * (pillarX + 0.35f), 0.0f, 0.2f})});
    }
    parts.push_back({LowPolyMesh::Block({3.2f, 0.3f, 2.4f}, 0.08f, s.wall), At({0, 0.85f, 0.4f})});
    if (!s.wide) parts.push_back({LowPolyMesh::Block({0.12f, 1.0f, 0.12f}, 0.03f, s.wall), At({0, 0.35f, 1.12f})});
    if (s.steam) {
        // Backhead: the boiler's end with the firebox door, gauges and the regulator.
        parts.push_back({LowPolyMesh::Prism(10, 0.9f, 0.4f, s.desk), At({-0.2f, -0.7f, 1.3f})});
        parts.push_back({LowPolyMesh::Block({0.5f, 0.4f, 0.1f}, 0.05f, black), At({-0.2f, -1.1f, 1.08f})});
        for (float x : {-0.55f, 0.1f})
            parts.push_back({LowPolyMesh::Prism(10, 0.13f, 0.06f, dial), At({x, -0.35f, 1.08f})});
        parts.push_back({LowPolyMesh::Block({0.6f, 0.06f, 0.06f}, 0.02f, s.trim), At({0.2f, -0.55f, 1.0f}, {0, 0, 25})});
    } else {
        parts.push_back({LowPolyMesh::Block({2.4f, 0.5f, 0.7f}, 0.1f, s.desk), At({0, -0.75f, 0.85f}, {-12, 0, 0})});
        for (float x : {-0.6f, -0.2f, 0.25f})
            parts.push_back({LowPolyMesh::Prism(10, 0.11f, 0.05f, dial), At({x, -0.5f, 0.62f}, {-12, 0, 0})});
        parts.push_back({LowPolyMesh::Block({0.5f, 0.3f, 0.05f}, 0.02f, {0.10f, 0.30f, 0.35f, 1}), At({0.65f, -0.48f, 0.6f}, {-12, 0, 0})});
        parts.push_back({LowPolyMesh::Block({0.08f, 0.25f, 0.08f}, 0.02f, s.trim), At({0.55f, -0.35f, 0.55f})});
        parts.push_back({LowPolyMesh::Block({2.6f, 0.12f, 0.1f}, 0.03f, s.trim), At({0, -0.48f, 1.1f})});
    }
    std::vector<MeshFactory::Part> list;
    for (const auto& [mesh, m] : parts) list.push_back({mesh.get(), m});
    return MeshFactory::Merge(list);
}

}  // namespace

std::vector<GameObject*> CabInteriors::Build(GameObject* camera) {
    static const CabStyle styles[COUNT] = {
        {{0.20f, 0.14f, 0.10f, 1}, {0.12f, 0.12f, 0.13f, 1}, {0.85f, 0.65f, 0.25f, 1}, true, false},
        {{0.55f, 0.58f, 0.56f, 1}, {0.28f, 0.30f, 0.32f, 1}, {0.85f, 0.20f, 0.15f, 1}, false, false},
        {{0.70f, 0.70f, 0.66f, 1}, {0.20f, 0.24f, 0.30f, 1}, {0.95f, 0.75f, 0.15f, 1}, false, false},
        {{0.85f, 0.86f, 0.88f, 1}, {0.16f, 0.18f, 0.22f, 1}, {0.15f, 0.45f, 0.85f, 1}, false, true},
    };
    static std::shared_ptr<Mesh> meshes[COUNT];
    const char* names[COUNT] = {"CabSteam", "CabDiesel", "CabElectric", "CabHighSpeed"};
    std::vector<GameObject*> out;
    for (int i = 0; i < COUNT; ++i) {
        if (!meshes[i]) meshes[i] = CabMesh(styles[i]);
        GameObject* cab = GameObject::Create(names[i], camera);
        cab->AddComponent<MeshRenderer>(meshes[i], ConsistArt::BodyMaterial())->castShadows = false;
        cab->SetActive(false);
        out.push_back(cab);
    }
    return out;
}

}  // namespace content
