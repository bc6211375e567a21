#include "GltfText.h"
#include "engine/model/ModelLoader.h"
#include "tests/engine/render/OffscreenScene.h"

namespace engine::test {
namespace {

using ModelDrawTest = OffscreenScene;

// A face that looks along glTF's +Z (a model's front) is drawn when it faces the camera and culled from
// behind, as the file's author meant it.
TEST_F(ModelDrawTest, LoadedFacesAreCulledOnlyFromBehind) {
    std::optional<Model> model = ModelLoader::Read(Bytes(TriangleGltf()), "triangle.gltf");
    ASSERT_TRUE(model.has_value());
    model->materials[0]->shading = Material::Shading::Unlit;
    model->materials[0]->alphaCutoff = 0.0f;
    model->materials[0]->color = {1, 1, 1, 1};
    model->nodes[0].rotation = Math::Identity();
    GameObject* top = model->Instantiate();
    Transform& tri = *top->transform().GetChild(0);
    tri.SetLocalScale(Vec3(6));
    struct Case {
        float yaw;
        Vec3 position;
        bool drawn;
    };
    // Facing away from the camera (its front along +Z, as the camera looks), then turned to face it.
    const Case cases[] = {{0, {1, -1, 5}, false}, {180, {-1, -1, 5}, true}};
    for (const Case& c : cases) {
        tri.SetLocalPosition(c.position);
        tri.SetLocalRotation(Math::Euler(0, c.yaw, 0));
        const Vec4 centre = CenterAfterFrame();
        if (c.drawn)
            EXPECT_THAT(centre, ::testing::Not(ColorNear(BACKGROUND, 0.05f))) << "yaw " << c.yaw;
        else
            EXPECT_THAT(centre, ColorNear(BACKGROUND, 0.02f)) << "yaw " << c.yaw;
    }
}

}  // namespace
}  // namespace engine::test
