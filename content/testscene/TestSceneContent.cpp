#include "content/testscene/TestSceneContent.h"

#include "content/testscene/VaroToolsTestScene.h"

namespace content {

void RegisterTestScene() {
    VaroToolsTestScene::Register();
}

}  // namespace content
