#include "content/services/LoadingScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/scenes/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSprites.h"
#include "services/core/VaroLoadingScene.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec4;

const Vec4 BACKGROUND{0.06f, 0.08f, 0.12f, 1.0f};
const Vec4 BAR_TRACK{0.16f, 0.19f, 0.25f, 1.0f};
const Vec4 BAR_FILL{0.96f, 0.62f, 0.16f, 1.0f};
const Vec4 TEXT{0.92f, 0.94f, 0.97f, 1.0f};
const Vec4 DIM_TEXT{0.62f, 0.66f, 0.72f, 1.0f};

engine::Text* Label(const char* name, GameObject* parent, int size, engine::TextAnchor alignment, Vec4 colour,
                    Vec2 anchor, Vec2 position, Vec2 box) {
    engine::Text* text = engine::UiFactory::CreateText(name, parent, "", size, alignment, colour);
    engine::RectTransform& rect = text->rectTransform();
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(anchor);
    rect.SetSizeDelta(box);
    rect.SetAnchoredPosition(position);
    return text;
}

}  // namespace

void LoadingScene::BuildCamera() {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = engine::Camera::MAIN_CAMERA_TAG;
    auto* camera = go->AddComponent<engine::Camera>();
    camera->clearFlags = engine::Camera::ClearFlags::SolidColor;
    camera->backgroundColor = BACKGROUND;
}

void LoadingScene::Build() {
    BuildCamera();
    GameObject* canvas = engine::UiFactory::CreateCanvas("LoadingCanvas");
    engine::UiFactory::CreateStretched("Background", canvas)
        ->gameObject()
        .AddComponent<engine::Image>()
        ->color = BACKGROUND;

    engine::Text* title = Label("Title", canvas, 72, engine::TextAnchor::MiddleCenter, TEXT, {0.5f, 0.5f},
                                {0.0f, 60.0f}, {900.0f, 110.0f});
    title->text = "Ringline";

    engine::Image* featured = engine::UiFactory::CreateImage(
        "FeaturedGame", canvas, engine::UiSprites::RoundedRect(16.0f, {0.20f, 0.30f, 0.45f, 1.0f}),
        {1, 1, 1, 1});
    featured->type = engine::Image::Type::Sliced;
    featured->rectTransform().SetSizeDelta({480.0f, 270.0f});
    featured->rectTransform().SetAnchoredPosition({0.0f, 60.0f});
    featured->gameObject().SetActive(false);

    engine::Image* track = engine::UiFactory::CreateImage(
        "ProgressBar", canvas, engine::UiSprites::RoundedRect(BAR_HEIGHT * 0.5f, BAR_TRACK), {1, 1, 1, 1});
    track->type = engine::Image::Type::Sliced;
    track->rectTransform().SetSizeDelta({BAR_WIDTH, BAR_HEIGHT});
    track->rectTransform().SetAnchoredPosition({0.0f, BAR_Y});

    engine::RectTransform* fillRect = engine::UiFactory::CreateStretched("Fill", &track->gameObject(), 4.0f);
    auto* bar = fillRect->gameObject().AddComponent<engine::Image>();
    bar->color = BAR_FILL;
    bar->type = engine::Image::Type::Filled;
    bar->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->fillOrigin = static_cast<int>(engine::Image::OriginHorizontal::Left);
    bar->SetFillAmount(0.0f);

    engine::Text* percentage = Label("Percentage", canvas, 30, engine::TextAnchor::MiddleCenter, TEXT,
                                     {0.5f, 0.5f}, {0.0f, BAR_Y - 44.0f}, {200.0f, 40.0f});
    engine::Text* version = Label("Version", canvas, 20, engine::TextAnchor::LowerRight, DIM_TEXT,
                                  {1.0f, 0.0f}, {-24.0f, 16.0f}, {400.0f, 30.0f});

    auto* loading = canvas->AddComponent<ringline::VaroLoadingScene>();
    loading->percentage = percentage;
    loading->imageBar = bar;
    loading->featuredGame = featured;
    loading->versionText = version;
}

void LoadingScene::Register() {
    engine::SceneManager::RegisterScene(NAME, BUILD_INDEX, [] { Build(); });
}

}  // namespace content
