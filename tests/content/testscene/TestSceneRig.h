// Shared set-up of the test scene's tests: the service content rig with the test scene registered too.
#pragma once

#include "content/testscene/TestSceneContent.h"
#include "content/testscene/VaroToolsTestScene.h"
#include "services/ui/VaroMenuItemButton.h"
#include "services/ui/VaroToolsTest.h"
#include "tests/content/services/ServiceContentRig.h"

namespace content::test {

class TestSceneRig : public ServiceContentRig {
  protected:
    TestSceneRig() { RegisterTestScene(); }

    void Advance(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) world.Step(0.05f);
    }
    // Opens the test scene directly and runs its first frame; its controller, or nullptr.
    ringline::VaroToolsTest* OpenTestScene() {
        engine::SceneManager::LoadScene(VaroToolsTestScene::NAME);
        world.Step(0.05f);
        world.Step(0.05f);
        return engine::GameObject::FindObjectOfType<ringline::VaroToolsTest>();
    }
};

}  // namespace content::test
