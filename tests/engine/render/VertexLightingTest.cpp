// Lighting per vertex, as the low quality levels do, draws flat-shaded objects as lighting per pixel does:
// sun and ambient on a turned box, a tinted texture, fog.
#include "OffscreenScene.h"
#include "engine/render/Light.h"
#include "engine/render/Texture.h"

namespace engine::test {
namespace {

class VertexLightingTest : public OffscreenScene {
  protected:
    // The same scene at a level; fog distances are set so the level's draw distance scales them to 4..12 m.
    PixelImage At(int level, RenderStats& stats) {
        QualitySettings::SetQualityLevel(level);
        const float scale = QualitySettings::Current().drawDistanceScale;
        RenderSettings::fog = true;
        RenderSettings::fogColor = {0.8f, 0.8f, 0.8f, 1};
        RenderSettings::fogStartDistance = 4.0f / scale;
        RenderSettings::fogEndDistance = 12.0f / scale;
        const PixelImage img = Frame();
        stats = render.stats();
        return img;
    }
};

TEST_F(VertexLightingTest, FlatShadedObjectsLookAsTheyDoLitPerPixel) {
    RenderSettings::ambientLight = {0.2f, 0.25f, 0.3f, 1};
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(Math::Euler(40, 30, 0));
    Light* light = sun->AddComponent<Light>(Light::Type::Directional);
    light->shadows = false;
    light->color = {1, 0.9f, 0.8f, 1};
    MeshRenderer* box = Box({0.6f, 0, 6}, Material::Create({0.9f, 0.5f, 0.3f, 1}), 2.0f);
    box->transform().SetRotation(Math::Euler(20, 35, 10));
    auto tinted = Material::Create({0.6f, 1.0f, 0.6f, 1});
    tinted->texture = Texture::Solid(4, 4, {1, 0.5f, 1, 1});
    GameObject* quad = GameObject::Create("Quad");
    quad->transform().SetPosition({-1.2f, 0.3f, 9});
    quad->transform().SetLocalScale(Vec3(3));
    quad->transform().SetRotation(Math::Euler(0, 25, 0));
    quad->AddComponent<MeshRenderer>(MeshFactory::Shared(MeshFactory::Primitive::Quad), tinted);

    // Levels 1 and 2 differ in lighting only (same texture size; draw distance made up for by the fog).
    RenderStats perVertexStats, perPixelStats;
    const PixelImage perVertex = At(1, perVertexStats);
    const PixelImage perPixel = At(2, perPixelStats);
    EXPECT_EQ(perVertexStats.vertexLitDraws, 2);
    EXPECT_EQ(perPixelStats.vertexLitDraws, 0);
    float worst = 0.0f;
    int covered = 0;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const Vec4 a = perVertex.Pixel(x, y), b = perPixel.Pixel(x, y);
            worst = std::max(worst, std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)}));
            covered += glm::length(Vec3(b) - Vec3(BACKGROUND)) > 0.05f;
        }
    EXPECT_GT(covered, SIZE * SIZE / 8);
    EXPECT_LT(worst, 0.03f);
}

}  // namespace
}  // namespace engine::test
