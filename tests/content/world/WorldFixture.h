// One built world shared by the world tests: building it takes a moment, and the tests only read it
// (each clearance drive adds and removes its own train).
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "content/world/RailwayWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace content::test {

class WorldFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engineWorld = std::make_unique<engine::World>();
        handles = RailwayWorld::Build();
    }
    static void TearDownTestSuite() {
        handles = {};
        engineWorld.reset();
    }
    // The main camera the world's budgets (lamps, trees) measure their distances from.
    static engine::GameObject* MainCamera() {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->tag = engine::Camera::MAIN_CAMERA_TAG;
        cam->AddComponent<engine::Camera>();
        return cam;
    }
    static inline std::unique_ptr<engine::World> engineWorld;
    static inline RailwayWorld::Handles handles;
};

}  // namespace content::test
