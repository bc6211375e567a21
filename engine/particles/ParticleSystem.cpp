#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

constexpr float GRAVITY = 9.81f;
// Guards against a zero-length cycle turning one frame into endless wrap-arounds.
constexpr float SHORTEST_CYCLE = 0.01f;
constexpr int MAX_CYCLES_PER_STEP = 64;

template <class Key, class Value>
Value EvaluateKeys(const std::vector<Key>& keys, float t, Value Key::*field, Value fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().time) return keys.front().*field;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Key& b = keys[i];
        if (t > b.time) continue;
        const Key& a = keys[i - 1];
        const float span = b.time - a.time;
        const float f = span > 0.0f ? (t - a.time) / span : 1.0f;
        return a.*field + (b.*field - a.*field) * f;
    }
    return keys.back().*field;
}

}  // namespace

ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Behaviour(o),
      duration(o.duration),
      looping(o.looping),
      playOnAwake(o.playOnAwake),
      maxParticles(o.maxParticles),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      startSize(o.startSize),
      startColor(o.startColor),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      simulationSpace(o.simulationSpace),
      rateOverTime(o.rateOverTime),
      bursts(o.bursts),
      shapeAngle(o.shapeAngle),
      shapeRadius(o.shapeRadius),
      sizeOverLifetime(o.sizeOverLifetime),
      colorOverLifetime(o.colorOverLifetime),
      randomSeed(o.randomSeed),
      material(o.material),
      live(o.live),
      emitting(o.emitting),
      cycleTime(o.cycleTime),
      emissionDebt(o.emissionDebt),
      rngState(o.rngState),
      reseed(o.reseed) {}

std::shared_ptr<Texture> ParticleSystem::SoftDotTexture() {
    static const std::shared_ptr<Texture> dot = [] {
        constexpr int N = 32;
        std::vector<std::uint8_t> px(N * N * 4);
        for (int y = 0; y < N; ++y)
            for (int x = 0; x < N; ++x) {
                const float dx = (x + 0.5f) / N * 2.0f - 1.0f;
                const float dy = (y + 0.5f) / N * 2.0f - 1.0f;
                const float r2 = std::min(dx * dx + dy * dy, 1.0f);
                // (1 - r²)² has no visible rim and a soft, round middle.
                const float a = (1.0f - r2) * (1.0f - r2);
                std::uint8_t* p = &px[(y * N + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        auto t = std::make_shared<Texture>(N, N, std::move(px));
        t->name = "ParticleSoftDot";
        t->wrap = Texture::Wrap::Clamp;
        t->filter = Texture::Filter::Bilinear;
        return t;
    }();
    return dot;
}

std::shared_ptr<Material> ParticleSystem::CreateDefaultMaterial() {
    auto m = Material::Create({1, 1, 1, 1}, "Particles");
    m->shading = Material::Shading::Unlit;
    m->forceTransparent = true;
    m->doubleSided = true;
    m->receivesFog = true;
    m->texture = SoftDotTexture();
    return m;
}

void ParticleSystem::Awake() {
    drawMesh = std::make_shared<Mesh>("Particles");
    MeshRenderer* r = GetComponent<MeshRenderer>();
    if (!r) r = gameObject().AddComponent<MeshRenderer>();
    renderer = r;
    if (!material) material = CreateDefaultMaterial();
    r->mesh = drawMesh;
    r->material = material;
    r->castShadows = false;
    r->receiveShadows = false;
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    if (emitting) return;
    if (live.empty()) {
        // Seeded at the first emission, so a seed set right after AddComponent (which plays) still counts.
        reseed = true;
        emissionDebt = 0.0f;
    }
    emitting = true;
    cycleTime = 0.0f;
    hasLastEmitterPosition = false;
}

void ParticleSystem::Stop(bool clear) {
    emitting = false;
    if (clear) live.clear();
}

float ParticleSystem::Random01() {
    if (reseed) {
        // xorshift needs a non-zero state; mixing keeps nearby seeds apart.
        rngState = (randomSeed ^ 0x9E3779B9u) * 2654435761u;
        if (rngState == 0) rngState = 1;
        reseed = false;
    }
    rngState ^= rngState << 13;
    rngState ^= rngState >> 17;
    rngState ^= rngState << 5;
    return static_cast<float>(rngState >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::SizeAt(const Particle& p) const {
    return p.startSize * EvaluateKeys(sizeOverLifetime, p.normalizedAge(), &SizeKey::size, 1.0f);
}

Vec4 ParticleSystem::ColorAt(const Particle& p) const {
    return startColor * EvaluateKeys(colorOverLifetime, p.normalizedAge(), &ColorKey::color, Vec4(1.0f));
}

void ParticleSystem::Emit(int count) {
    const Vec3 at = transform().position();
    const Quat rot = transform().rotation();
    for (int i = 0; i < count; ++i) Spawn(0.0f, at, rot);
}

void ParticleSystem::Spawn(float age, Vec3 emitterPosition, Quat emitterRotation) {
    if (static_cast<int>(live.size()) >= maxParticles) return;
    Particle p;
    p.lifetime = std::max(Pick(startLifetime), 1e-3f);
    p.startSize = std::max(Pick(startSize), 0.0f);
    const float speed = Pick(startSpeed);
    // Even over the cap of the cone around +Y.
    const float cosAngle = std::cos(Math::Clamp(shapeAngle, 0.0f, 180.0f) * Math::Deg2Rad);
    const float y = 1.0f - Random01() * (1.0f - cosAngle);
    const float side = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float phi = 2.0f * Math::PI * Random01();
    const Vec3 dir(side * std::cos(phi), y, side * std::sin(phi));
    // Even over the disc.
    const float rr = shapeRadius * std::sqrt(Random01());
    const float phi2 = 2.0f * Math::PI * Random01();
    const Vec3 offset(rr * std::cos(phi2), 0.0f, rr * std::sin(phi2));
    if (age >= p.lifetime) return;

    Vec3 gravity(0.0f, -GRAVITY * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::World) {
        p.position = emitterPosition + emitterRotation * offset;
        p.velocity = emitterRotation * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
        gravity = transform().InverseTransformDirection(gravity);
    }
    // Born part-way through the step: it has already flown for age seconds.
    p.position += p.velocity * age + 0.5f * gravity * age * age;
    p.velocity += gravity * age;
    p.age = age;
    live.push_back(p);
}

void ParticleSystem::EmitOverInterval(float from, float to, float after, Vec3 startPosition, Vec3 endPosition,
                                      Quat rotation) {
    const float span = to - from;
    auto at = [&](float s) { return span > 0.0f ? Math::Lerp(startPosition, endPosition, s / span) : endPosition; };
    for (const Burst& b : bursts)
        if (b.time >= from && b.time < to)
            for (int i = 0; i < b.count; ++i) Spawn(to - b.time + after, at(b.time - from), rotation);
    if (rateOverTime <= 0.0f || span <= 0.0f) return;
    // Emission instants fall where the running count crosses a whole number, evenly in time.
    const float total = emissionDebt + rateOverTime * span;
    const int n = static_cast<int>(std::floor(total));
    for (int k = 0; k < n; ++k) {
        const float s = (static_cast<float>(k) + 1.0f - emissionDebt) / rateOverTime;
        Spawn(span - s + after, at(s), rotation);
    }
    emissionDebt = total - static_cast<float>(n);
}

void ParticleSystem::Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    Vec3 gravity(0.0f, -GRAVITY * gravityModifier, 0.0f);
    if (simulationSpace == SimulationSpace::Local) gravity = transform().InverseTransformDirection(gravity);
    const float keep = drag > 0.0f ? 1.0f / (1.0f + drag * dt) : 1.0f;
    std::size_t kept = 0;
    for (Particle& p : live) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        live[kept++] = p;
    }
    live.resize(kept);

    const Vec3 now = transform().position();
    const Quat rot = transform().rotation();
    const Vec3 before = hasLastEmitterPosition ? lastEmitterPosition : now;
    lastEmitterPosition = now;
    hasLastEmitterPosition = true;
    if (!emitting) return;

    // A step that crosses the end of a cycle is split there, so bursts fire once per cycle.
    const float cycle = std::max(duration, SHORTEST_CYCLE);
    float done = 0.0f;
    for (int round = 0; round < MAX_CYCLES_PER_STEP && done < dt && emitting; ++round) {
        const float step = std::min(dt - done, cycle - cycleTime);
        const Vec3 a = Math::Lerp(before, now, done / dt);
        const Vec3 b = Math::Lerp(before, now, (done + step) / dt);
        EmitOverInterval(cycleTime, cycleTime + step, dt - done - step, a, b, rot);
        done += step;
        cycleTime += step;
        if (cycleTime >= cycle) {
            if (looping) {
                cycleTime = 0.0f;
            } else {
                cycleTime = cycle;
                emitting = false;
            }
        }
    }
}

void ParticleSystem::BuildMesh(Vec3 eye, Quat cameraRotation) {
    if (!drawMesh) return;
    const Mat4 toWorld = simulationSpace == SimulationSpace::Local ? transform().localToWorldMatrix() : Mat4(1.0f);
    billboards.Build(
        live, {eye, cameraRotation}, toWorld, transform().worldToLocalMatrix(),
        [this](std::uint32_t i) { return ParticleBillboards::Look{SizeAt(live[i]), ColorAt(live[i])}; }, *drawMesh);
}

void ParticleSystem::Update() { Simulate(Time::deltaTime); }

void ParticleSystem::LateUpdate() {
    MeshRenderer* r = renderer.get();
    if (!r) return;
    r->material = material;
    if (const Camera* cam = Camera::main()) BuildMesh(cam->transform().position(), cam->transform().rotation());
}

}  // namespace engine
