#include <gtest/gtest.h>

#include <string>

#include "TestSceneRig.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content::test {
namespace {

class VaroToolsTestSceneTextFitTest : public TestSceneRig {};

// Every label of the test scene, the item list's included, fits its box: a text that needs more
// lines than its box holds is cut off ("...and the full-screen").
TEST_F(VaroToolsTestSceneTextFitTest, EveryTextFitsItsBox) {
    ASSERT_NE(OpenTestScene(), nullptr);
    int checked = 0;
    for (engine::Text* text : engine::GameObject::FindObjectsOfType<engine::Text>()) {
        if (text->text.empty()) continue;
        const engine::Vec2 box = text->rectTransform().size();
        SCOPED_TRACE(text->gameObject().name + " '" + text->text + "'");
        EXPECT_LE(text->preferredHeight(), box.y + 0.5f);
        if (text->horizontalOverflow != engine::HorizontalWrapMode::Wrap)
            EXPECT_LE(text->preferredWidth(), box.x + 0.5f);
        ++checked;
    }
    EXPECT_GT(checked, 20) << "the scene's labels were not found";
}

}  // namespace
}  // namespace content::test
