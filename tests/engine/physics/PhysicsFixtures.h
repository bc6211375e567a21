// Small scenes the physics tests share: ground, balls and a behaviour that logs every report.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

class ContactLog final : public Behaviour {
    RINGLINE_COMPONENT(ContactLog)
  public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;

    void OnTriggerEnter(Collider& other) override {
        events.push_back("enter " + other.name() + " " + other.tag());
    }
    void OnTriggerExit(Collider& other) override {
        events.push_back("exit " + other.name() + " " + other.tag());
    }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.gameObject().name);
        collisions.push_back(c);
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};

// Flat ground at y = 0, 100 m across unless told. A mesh: rays against big convex shapes are imprecise.
inline GameObject* MakeGround(const std::string& name = "Ground", float size = 100) {
    GameObject* g = GameObject::Create(name);
    auto mesh = std::make_shared<TriangleMesh>();
    const float h = 0.5f * size;
    mesh->vertices = {{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}};
    mesh->indices = {0, 2, 1, 1, 2, 3};
    g->AddComponent<MeshCollider>()->SetMesh(mesh);
    return g;
}

// A dynamic ball of radius 0.5.
inline GameObject* MakeBall(const std::string& name, Vec3 at, float mass = 1.0f) {
    GameObject* b = GameObject::Create(name);
    b->transform().SetPosition(at);
    b->AddComponent<RigidBody>()->SetMass(mass);
    b->AddComponent<SphereCollider>();
    return b;
}

}  // namespace engine::test
