// A CPU particle emitter for steam, smoke, dust and sparks: emission rate and bursts, lifetime, start speed
// and size, size and colour over life, gravity and drag, local or world simulation, and a cap on live
// particles. Draws every particle as one camera-facing quad of a single mesh through the MeshRenderer on
// its own object (added when missing), blended back to front with a soft round texture, fogged like meshes,
// casting no shadow. Put it on an object of its own, not on one that already draws a mesh.
//
// Particles leave from a disc of shapeRadius around the object's origin, inside a cone of shapeAngle
// around the object's +Y. The same randomSeed and inputs give the same particles.
//
//   auto* steam = GameObject::Create("Steam", chimney)->AddComponent<ParticleSystem>();
//   steam->rateOverTime = 30;
//   steam->startSpeed = {1.5f, 2.5f};
//   steam->sizeOverLifetime = {{0, 0.5f}, {1, 2.5f}};
//   steam->colorOverLifetime = {{0, {1, 1, 1, 0}}, {0.1f, {1, 1, 1, 0.6f}}, {1, {1, 1, 1, 0}}};
//   steam->simulationSpace = ParticleSystem::SimulationSpace::World;
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/particles/Particle.h"
#include "engine/particles/ParticleBillboards.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem final : public Behaviour {
    RINGLINE_COMPONENT(ParticleSystem)
  public:
    enum class SimulationSpace {
        // Particles move with the object (a smoke stack's glow).
        Local,
        // Particles stay where they were born while the object moves on (steam behind a train).
        World,
    };
    // A value picked evenly between min and max for each particle.
    struct Range {
        Range(float v = 0.0f) : min(v), max(v) {}
        Range(float lo, float hi) : min(lo), max(hi) {}
        float min;
        float max;
    };
    // count particles at time seconds into each cycle.
    struct Burst {
        float time = 0.0f;
        int count = 0;
    };
    // Keys of the over-life curves, at normalised age 0..1, linear between keys.
    struct SizeKey {
        float time;
        float size;
    };
    struct ColorKey {
        float time;
        Vec4 color;
    };

    ParticleSystem() = default;
    // A clone copies the settings and the live particles and draws through its own mesh.
    ParticleSystem(const ParticleSystem& other);

    // One emission cycle in seconds; bursts repeat each cycle when looping.
    float duration = 5.0f;
    bool looping = true;
    bool playOnAwake = true;
    // Live particles never exceed this; emissions beyond it are dropped.
    int maxParticles = 1000;

    Range startLifetime{2.0f};
    // Metres per second along the emission direction.
    Range startSpeed{1.0f};
    // Edge of the quad in metres.
    Range startSize{0.5f};
    Vec4 startColor{1, 1, 1, 1};
    // Multiplies the world's gravity (9.81 m/s² down); negative makes particles rise (warm steam).
    float gravityModifier = 0.0f;
    // Share of the velocity lost per second (air resistance); 0 keeps it.
    float drag = 0.0f;
    SimulationSpace simulationSpace = SimulationSpace::Local;

    // Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<Burst> bursts;

    // Degrees from +Y (0 is a straight jet, 90 a flat fan) and the radius of the emitting disc.
    float shapeAngle = 25.0f;
    float shapeRadius = 0.0f;

    // Multiply startSize and startColor over each particle's life; empty curves leave them unchanged.
    std::vector<SizeKey> sizeOverLifetime;
    std::vector<ColorKey> colorOverLifetime;

    std::uint32_t randomSeed = 1;
    // Unlit, blended, fogged, double-sided, with the soft round texture; made on Awake when unset.
    std::shared_ptr<Material> material;

    // Starts emitting from the beginning of a cycle (no effect while emitting). With nothing alive it starts
    // the random sequence from randomSeed again, so a replay repeats.
    void Play();
    // Stops emitting; live particles finish their lives unless clear is set.
    void Stop(bool clear = false);
    void Clear() { live.clear(); }
    // Emits count particles now at the object's placement (the cap still holds).
    void Emit(int count);
    // Advances the simulation by seconds of game time; Update calls it with the frame's game time.
    void Simulate(float seconds);

    bool isEmitting() const { return emitting; }
    // Emitting or with particles alive.
    bool isPlaying() const { return emitting || !live.empty(); }
    int particleCount() const { return static_cast<int>(live.size()); }
    // In the simulation space: the object's local frame or the world.
    const std::vector<Particle>& particles() const { return live; }
    // Seconds into the current cycle.
    float time() const { return cycleTime; }

    float SizeAt(const Particle& p) const;
    Vec4 ColorAt(const Particle& p) const;

    // Rebuilds the drawn mesh for a camera at eye with the given rotation; LateUpdate does it for the
    // main camera.
    void BuildMesh(Vec3 eye, Quat cameraRotation);
    const std::shared_ptr<Mesh>& mesh() const { return drawMesh; }
    MeshRenderer* meshRenderer() const { return renderer.get(); }

    // A white disc whose alpha falls off smoothly to the rim; shared by every particle system.
    static std::shared_ptr<Texture> SoftDotTexture();
    static std::shared_ptr<Material> CreateDefaultMaterial();

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void Spawn(float age, Vec3 emitterPosition, Quat emitterRotation);
    void EmitOverInterval(float from, float to, float dt, Vec3 startPosition, Vec3 endPosition, Quat rotation);
    float Random01();
    float Pick(Range r) { return r.min + (r.max - r.min) * Random01(); }

    std::vector<Particle> live;
    bool emitting = false;
    float cycleTime = 0.0f;
    float emissionDebt = 0.0f;
    std::uint32_t rngState = 1;
    bool reseed = true;
    Vec3 lastEmitterPosition{0.0f};
    bool hasLastEmitterPosition = false;
    std::shared_ptr<Mesh> drawMesh;
    Ref<MeshRenderer> renderer;
    ParticleBillboards billboards;
};

}  // namespace engine
