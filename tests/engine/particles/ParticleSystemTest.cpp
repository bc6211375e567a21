#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/MeshRenderer.h"

namespace engine::test {
namespace {

class ParticleSystemTest : public ::testing::Test {
  protected:
    ParticleSystem* Emitter(float rate = 10.0f, float lifetime = 100.0f) {
        GameObject* go = GameObject::Create("Emitter");
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->rateOverTime = rate;
        ps->startLifetime = lifetime;
        ps->duration = 1000.0f;
        return ps;
    }
    static void Run(ParticleSystem* ps, float seconds, float frame) {
        const int n = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < n; ++i) ps->Simulate(frame);
    }

    World world;
};

TEST_F(ParticleSystemTest, EmissionRateGivesTheSameCountWhateverTheFrameLength) {
    for (float frame : {0.5f, 0.1f, 1.0f / 60.0f, 0.013f}) {
        ParticleSystem* ps = Emitter(30.0f);
        Run(ps, 2.0f, frame);
        EXPECT_NEAR(ps->particleCount(), 60, 1) << "frame " << frame;
        // Particles born inside a long frame are spread over it by age, not all new.
        std::vector<float> ages;
        for (const Particle& p : ps->particles()) ages.push_back(p.age);
        EXPECT_NEAR(*std::min_element(ages.begin(), ages.end()), 0.0f, 1.0f / 30.0f + 1e-4f) << "frame " << frame;
        EXPECT_NEAR(*std::max_element(ages.begin(), ages.end()), 2.0f, 1.0f / 30.0f + 1e-4f) << "frame " << frame;
    }
}

TEST_F(ParticleSystemTest, LifetimeBoundsTheLiveCountAndStoppedSystemsDrain) {
    ParticleSystem* ps = Emitter(20.0f, 0.5f);
    Run(ps, 3.0f, 0.02f);
    EXPECT_NEAR(ps->particleCount(), 10, 1);
    for (const Particle& p : ps->particles()) EXPECT_LT(p.age, 0.5f);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    Run(ps, 0.52f, 0.02f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, TheCapHoldsForRateBurstsAndEmit) {
    ParticleSystem* ps = Emitter(1000.0f);
    ps->maxParticles = 50;
    ps->bursts = {{0.0f, 500}};
    Run(ps, 1.0f, 0.02f);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 50);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(7);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAndOneShotSystemsStop) {
    ParticleSystem* ps = Emitter(0.0f);
    ps->duration = 1.0f;
    ps->bursts = {{0.0f, 20}, {0.5f, 5}};
    struct Step {
        float until;
        int count;
    };
    // Frames of 1/8 s end exactly on the burst times and the cycle's end: each fires once.
    const Step looping[] = {{0.25f, 20}, {0.75f, 25}, {1.25f, 45}, {2.75f, 75}};
    float t = 0.0f;
    for (const Step& s : looping) {
        Run(ps, s.until - t, 0.125f);
        t = s.until;
        EXPECT_EQ(ps->particleCount(), s.count) << "at " << s.until;
    }

    // A frame longer than the whole cycle still fires each burst it covers once.
    ParticleSystem* once = Emitter(0.0f);
    once->duration = 1.0f;
    once->looping = false;
    once->bursts = {{0.0f, 20}, {0.5f, 5}};
    once->Simulate(3.0f);
    EXPECT_EQ(once->particleCount(), 25);
    EXPECT_FALSE(once->isEmitting());
    once->Simulate(1.0f);
    EXPECT_EQ(once->particleCount(), 25);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitterLocalOnesTravelWithIt) {
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        ParticleSystem* ps = Emitter(10.0f);
        ps->startSpeed = 0.0f;
        ps->simulationSpace = space;
        Transform& t = ps->transform();
        // 10 m/s along +X, 1 s.
        for (int i = 1; i <= 10; ++i) {
            t.SetPosition({static_cast<float>(i), 0, 0});
            ps->Simulate(0.1f);
        }
        ASSERT_EQ(ps->particleCount(), 10);
        std::vector<float> worldX;
        for (const Particle& p : ps->particles()) {
            const Vec3 w = space == ParticleSystem::SimulationSpace::World ? p.position : t.TransformPoint(p.position);
            worldX.push_back(w.x);
        }
        std::sort(worldX.begin(), worldX.end());
        if (space == ParticleSystem::SimulationSpace::World) {
            // One particle per metre of the path, each where the emitter was at its birth.
            for (int i = 0; i < 10; ++i) EXPECT_NEAR(worldX[i], i + 1.0f, 1e-4f);
        } else {
            for (float x : worldX) EXPECT_NEAR(x, 10.0f, 1e-4f);
        }
    }
}

TEST_F(ParticleSystemTest, LocalSpaceParticlesTurnWithTheEmitterWorldSpaceOnesKeepTheirHeading) {
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        ParticleSystem* ps = Emitter(0.0f);
        ps->startSpeed = 1.0f;
        ps->shapeAngle = 0.0f;
        ps->simulationSpace = space;
        ps->Emit(1);
        ps->transform().SetRotation(Math::Euler(0, 0, 90));  // +Y now points along -X
        ps->Simulate(1.0f);
        const Particle& p = ps->particles().at(0);
        const Vec3 w = space == ParticleSystem::SimulationSpace::World ? p.position
                                                                         : ps->transform().TransformPoint(p.position);
        const Vec3 expected = space == ParticleSystem::SimulationSpace::World ? Vec3(0, 1, 0) : Vec3(-1, 0, 0);
        EXPECT_NEAR(glm::length(w - expected), 0.0f, 1e-4f) << static_cast<int>(space);
    }
}

TEST_F(ParticleSystemTest, GravityDragAndTheOverLifeCurves) {
    ParticleSystem* ps = Emitter(0.0f, 10.0f);
    ps->startSpeed = 0.0f;
    ps->gravityModifier = 1.0f;
    ps->Emit(1);
    Run(ps, 1.0f, 0.01f);
    EXPECT_NEAR(ps->particles()[0].position.y, -0.5f * 9.81f, 0.06f);
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-3f);

    ParticleSystem* slowed = Emitter(0.0f, 10.0f);
    slowed->shapeAngle = 0.0f;
    slowed->startSpeed = 4.0f;
    slowed->drag = 1.0f;
    slowed->Emit(1);
    Run(slowed, 1.0f, 0.01f);
    EXPECT_NEAR(slowed->particles()[0].velocity.y, 4.0f * std::exp(-1.0f), 0.02f);

    ps->startSize = 2.0f;
    ps->startColor = {1, 0.5f, 0.5f, 1};
    ps->sizeOverLifetime = {{0, 0.5f}, {1, 2.5f}};
    ps->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.2f, {1, 1, 1, 1}}, {1, {0, 0, 0, 0}}};
    Particle p;
    p.startSize = 2.0f;
    p.lifetime = 2.0f;
    struct Case {
        float age;
        float size;
        Vec4 color;
    };
    const Case cases[] = {{0.0f, 1.0f, {1, 0.5f, 0.5f, 0}},
                          {0.2f, 1.4f, {1, 0.5f, 0.5f, 0.5f}},
                          {1.2f, 3.4f, {0.5f, 0.25f, 0.25f, 0.5f}},
                          {2.0f, 5.0f, {0, 0, 0, 0}}};
    for (const Case& c : cases) {
        p.age = c.age;
        EXPECT_NEAR(ps->SizeAt(p), c.size, 1e-5f) << "age " << c.age;
        EXPECT_NEAR(glm::length(ps->ColorAt(p) - c.color), 0.0f, 1e-5f) << "age " << c.age;
    }
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [&](std::uint32_t seed, ParticleSystem* ps = nullptr) {
        if (!ps) ps = Emitter(50.0f, 3.0f);
        ps->randomSeed = seed;
        ps->startSpeed = {1.0f, 3.0f};
        ps->startSize = {0.2f, 0.6f};
        ps->shapeRadius = 0.5f;
        Run(ps, 1.0f, 0.02f);
        std::vector<Vec3> out;
        for (const Particle& p : ps->particles()) out.push_back(p.position);
        return out;
    };
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // Played again from nothing, a system repeats itself.
    ParticleSystem* again = Emitter(50.0f, 3.0f);
    run(7, again);
    again->Stop(true);
    again->Play();
    EXPECT_EQ(run(7, again), a);
    // Directions stay inside the upward cone.
    for (const Vec3& p : a) EXPECT_GE(p.y, 0.0f);
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheSimulation) {
    ParticleSystem* ps = Emitter(10.0f);
    world.RunFrames(5, 0.1f);
    const int count = ps->particleCount();
    EXPECT_NEAR(count, 5, 1);
    const Vec3 first = ps->particles()[0].position;
    Time::timeScale = 0.0f;
    world.RunFrames(5, 0.1f);
    EXPECT_EQ(ps->particleCount(), count);
    EXPECT_EQ(ps->particles()[0].position, first);
}

// The mesh is drawn at its renderer's placement: map its vertices back to the world.
std::vector<Vec3> WorldVertices(const ParticleSystem& ps) {
    std::vector<Vec3> out;
    const Mat4 m = ps.meshRenderer()->transform().localToWorldMatrix();
    for (const Vec3& v : ps.mesh()->vertices) out.push_back(Vec3(m * Vec4(v, 1)));
    return out;
}

TEST_F(ParticleSystemTest, BillboardsFaceTheCameraBackToFrontAtTheRightWorldPlaceInBothSpaces) {
    const Vec3 eye(0, 0, -10);
    for (auto space : {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        ParticleSystem* ps = Emitter(0.0f);
        ps->simulationSpace = space;
        ps->startSpeed = 0.0f;
        ps->startSize = 1.0f;
        // A placed, turned and scaled emitter: the quads must still be 1 m squares facing the camera.
        ps->transform().SetPosition({2, 1, 3});
        ps->transform().SetRotation(Math::Euler(30, 45, 10));
        ps->transform().SetLocalScale({2, 2, 2});
        ps->Emit(1);
        ps->transform().SetPosition({2, 1, 6});  // a second one 3 m farther away
        ps->Emit(1);
        ps->BuildMesh(eye, Math::Identity());
        const Mesh& mesh = *ps->mesh();
        ASSERT_EQ(mesh.vertices.size(), 8u);
        ASSERT_EQ(mesh.indices.size(), 12u);
        ASSERT_EQ(mesh.colors.size(), 8u);
        EXPECT_TRUE(ps->meshRenderer() != nullptr && !ps->meshRenderer()->castShadows);
        EXPECT_TRUE(ps->meshRenderer()->material->transparent());

        const std::vector<Vec3> w = WorldVertices(*ps);
        // World space: the first particle stayed at z 3; local: both moved with the emitter.
        const float nearZ = space == ParticleSystem::SimulationSpace::World ? 3.0f : 6.0f;
        for (int q = 0; q < 2; ++q) {
            Vec3 centre(0.0f);
            for (int k = 0; k < 4; ++k) centre += w[q * 4 + k] / 4.0f;
            // Farther quad first.
            EXPECT_NEAR(centre.z, q == 0 ? 6.0f : nearZ, 1e-4f) << "space " << static_cast<int>(space);
            EXPECT_NEAR(glm::length(w[q * 4 + 1] - w[q * 4 + 0]), 1.0f, 1e-4f);
            EXPECT_NEAR(glm::length(w[q * 4 + 3] - w[q * 4 + 0]), 1.0f, 1e-4f);
            for (int tri = 0; tri < 2; ++tri) {
                const std::uint32_t* i = &mesh.indices[q * 6 + tri * 3];
                const Vec3 n = Mesh::FaceNormal(w[i[0]], w[i[1]], w[i[2]]);
                EXPECT_GT(glm::dot(glm::normalize(n), Vec3(0, 0, -1)), 0.999f);
            }
        }
    }
}

TEST_F(ParticleSystemTest, ACloneDrawsThroughItsOwnMesh) {
    ParticleSystem* ps = Emitter(10.0f);
    ps->Emit(3);
    GameObject* copy = Object::Instantiate(ps->gameObject());
    auto* other = copy->GetComponent<ParticleSystem>();
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->particleCount(), 3);
    EXPECT_NE(other->mesh(), ps->mesh());
    EXPECT_EQ(copy->GetComponents<MeshRenderer>().size(), 1u);
    EXPECT_EQ(copy->GetComponent<MeshRenderer>()->mesh, other->mesh());
}

}  // namespace
}  // namespace engine::test
