#include "content/world/BridgeBuilder.h"

#include <cmath>

#include "content/world/Ground.h"
#include "content/world/LowPoly.h"
#include "content/world/Palette.h"
#include "engine/core/GameObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content {

using engine::GameObject;
using engine::Vec3;

namespace {
constexpr float PIECE = 6.0f;
constexpr float PIER_SPACING = 30.0f;
}  // namespace

GameObject* BridgeBuilder::Build(GameObject& parent, const Landscape& land, SplineRange span) {
    const TrackSpline& line = land.line();
    GameObject* root = GameObject::Create("Bridge", &parent);
    LowPoly deck, piers;
    // The deck top carries the ballast, just under the formation level; extended onto the banks.
    const float from = span.from - 8, to = span.to + 8;
    const int pieces = static_cast<int>(std::ceil((to - from) / PIECE));
    for (int i = 0; i < pieces; ++i) {
        const float s0 = from + (to - from) * i / pieces, s1 = from + (to - from) * (i + 1) / pieces;
        const engine::GuideFrame a = line.LevelFrameAt(s0), b = line.LevelFrameAt(s1);
        const float top = -Landscape::CORRIDOR_DROP + 0.05f, bottom = top - DECK_DEPTH;
        auto p = [&](const engine::GuideFrame& f, float x, float y) { return f.point + f.lateral * x + Vec3(0, y, 0); };
        const float w = DECK_HALF_WIDTH;
        deck.Quad(p(a, -w, top), p(a, w, top), p(b, w, top), p(b, -w, top), {0, 1, 0}, Palette::CONCRETE);
        deck.Quad(p(a, -w, bottom), p(a, w, bottom), p(b, w, bottom), p(b, -w, bottom), {0, -1, 0},
                  LowPoly::Shade(Palette::CONCRETE, -0.3f));
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 out = a.lateral * side;
            deck.Quad(p(a, side * w, bottom), p(a, side * w, top + 0.9f), p(b, side * w, top + 0.9f),
                      p(b, side * w, bottom), out, LowPoly::Shade(Palette::CONCRETE, -0.12f));
            deck.Quad(p(a, side * (w - 0.3f), top), p(a, side * (w - 0.3f), top + 0.9f), p(b, side * (w - 0.3f), top + 0.9f),
                      p(b, side * (w - 0.3f), top), -out, LowPoly::Shade(Palette::CONCRETE, -0.05f));
            deck.Quad(p(a, side * (w - 0.3f), top + 0.9f), p(a, side * w, top + 0.9f), p(b, side * w, top + 0.9f),
                      p(b, side * (w - 0.3f), top + 0.9f), {0, 1, 0}, Palette::CONCRETE);
        }
    }
    for (float s = span.from + PIER_SPACING / 2; s < span.to; s += PIER_SPACING) {
        const engine::GuideFrame f = line.LevelFrameAt(s);
        const float top = f.point.y - Landscape::CORRIDOR_DROP - DECK_DEPTH;
        const float ground = Ground::SurfaceAt(land, f.point.x, f.point.z) - 3.0f;
        const float height = top - ground;
        if (height < 1) continue;
        const engine::Mat4 place = glm::translate(engine::Mat4(1), Vec3(f.point.x, ground + height / 2, f.point.z)) *
                                   glm::mat4_cast(engine::Math::Euler(0, line.HeadingAt(s), 0));
        piers.Box(place, {5.0f, height, 2.2f}, Palette::CONCRETE);
        piers.Box(place * glm::translate(engine::Mat4(1), Vec3(0, height / 2 - 0.4f, 0)), {6.4f, 0.8f, 2.8f},
                  LowPoly::Shade(Palette::CONCRETE, 0.05f));
    }
    GameObject* deckObject = GameObject::Create("Deck", root);
    const auto deckCollision = deck.Collision();
    deckObject->AddComponent<engine::MeshRenderer>(deck.Take("BridgeDeck"), Palette::VertexColoured());
    deckObject->AddComponent<engine::MeshCollider>()->SetMesh(deckCollision);
    GameObject* pierObject = GameObject::Create("Piers", root);
    pierObject->AddComponent<engine::MeshRenderer>(piers.Take("BridgePiers"), Palette::VertexColoured());
    return root;
}

}  // namespace content
