/*
 * Replaces each convoy's registered template with one that builds the same object and then rigs it
 * for the game scene. Register captures the shared builder in a lambda, and Rig runs on the
 * finished object each time that lambda is called, so every built convoy gets its own components.
 * Rig depends on the vehicles being direct children of the convoy, with the leading one first.
 */
#include "content/railway/GameConsists.h"

#include <string>

#include "content/consists/ConsistBuilder.h"
#include "content/consists/ConsistTemplates.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthClips.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/Resources.h"
#include "game/session/ConvoyNames.h"
#include "game/session/DerailDetection.h"

namespace content {

using namespace engine;

namespace {
void Rig(GameObject& convoy) {
    // Cleared after the first child whether or not it had a body collider, so no later vehicle
    // ever receives the camera pivot.
    bool lead = true;
    for (Transform* v : convoy.transform().Children()) {
        GameObject& vehicle = v->gameObject();
        if (Transform* body = v->Find(ConsistBuilder::BODY_COLLIDER)) {
            auto* derail = body->gameObject().AddComponent<ringline::DerailDetection>();
            auto* crash = body->gameObject().AddComponent<AudioSource>();
            crash->SetClip(SynthClips::Get("crash"));
            // Each sound gets a source of its own, so crash and rumble can overlap.
            auto* rumble = body->gameObject().AddComponent<AudioSource>();
            rumble->SetClip(SynthClips::Get("derail_rumble"));
            derail->soundCrash = crash;
            derail->soundDerail = rumble;
            if (lead) {
                // Over the cab front: the front and cab views hang the camera 2 m above it.
                float halfLength = 6.0f;
                // A 16 m box gives a half length of 8 and a pivot at z = 5.5; without a box the
                // default 6 puts it at 3.5.
                if (auto* box = body->gameObject().GetComponent<BoxCollider>()) halfLength = 0.5f * box->size().z;
                GameObject* pivot = GameObject::Create("PivotMenuCameras", &vehicle);
                pivot->transform().SetLocalPosition({0, 1.6f, halfLength - 2.5f});
            }
        }
        lead = false;
    }
}
}  // namespace

void GameConsists::Register() {
    // Fresh shared templates first, so wrapping twice never stacks.
    ConsistTemplates::Register();
    // The cast from index to enum relies on the convoy names being numbered from 0 without gaps.
    for (int i = 0; i < ringline::Convoys::COUNT; ++i) {
        const std::string path = ConsistTemplates::PathOf(std::string(ringline::Convoys::Name(static_cast<ringline::ConvoyNames>(i))));
        const ObjectTemplate* original = Resources::LoadTemplate(path);
        if (!original) continue;
        // The builder is copied so that the lambda owns it and does not rely on `original`, whose
        // path is registered anew on the next line.
        auto build = original->build;
        Resources::RegisterTemplate(path, [build] {
            GameObject* convoy = build();
            if (convoy) Rig(*convoy);
            return convoy;
        });
    }
}

}  // namespace content
