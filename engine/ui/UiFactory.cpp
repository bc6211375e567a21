#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSprites.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

GameObject* UiFactory::CreateCanvas(const std::string& name, Vec2 referenceResolution, float match,
                                    int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = referenceResolution;
    canvas->matchWidthOrHeight = match;
    canvas->sortingOrder = sortingOrder;
    return go;
}

RectTransform* UiFactory::CreateRect(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 position,
                                     Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<RectTransform>();
    r->SetAnchors(anchor, anchor);
    r->SetPivot({0.5f, 0.5f});
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

RectTransform* UiFactory::CreateStretched(const std::string& name, GameObject* parent, float margin) {
    GameObject* go = GameObject::Create(name, parent);
    auto* r = go->AddComponent<RectTransform>();
    r->Stretch();
    r->SetOffsetMin({margin, margin});
    r->SetOffsetMax({-margin, -margin});
    return r;
}

Image* UiFactory::CreateImage(const std::string& name, GameObject* parent, std::shared_ptr<Sprite> sprite,
                              Vec4 color) {
    RectTransform* r = CreateRect(name, parent);
    auto* img = r->gameObject().AddComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    if (img->sprite) img->SetNativeSize();
    return img;
}

namespace {

// Plain and rich labels are set up the same way: a default-sized rect that ignores raycasts.
template <typename Label>
Label* CreateLabel(const std::string& name, GameObject* parent, const std::string& text, int fontSize,
                   TextAnchor alignment, Vec4 color) {
    RectTransform* r = UiFactory::CreateRect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 30.0f});
    auto* t = r->gameObject().AddComponent<Label>();
    t->text = text;
    t->fontSize = fontSize;
    t->alignment = alignment;
    t->color = color;
    t->raycastTarget = false;
    return t;
}

}  // namespace

Text* UiFactory::CreateText(const std::string& name, GameObject* parent, const std::string& text,
                            int fontSize, TextAnchor alignment, Vec4 color) {
    return CreateLabel<Text>(name, parent, text, fontSize, alignment, color);
}

RichText* UiFactory::CreateRichText(const std::string& name, GameObject* parent, const std::string& text,
                                    int fontSize, TextAnchor alignment, Vec4 color) {
    return CreateLabel<RichText>(name, parent, text, fontSize, alignment, color);
}

Button* UiFactory::CreateButton(const std::string& name, GameObject* parent, const std::string& label,
                                Vec2 size) {
    RectTransform* r = CreateRect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    auto* img = r->gameObject().AddComponent<Image>();
    img->sprite = UiSprites::ButtonFace(12.0f, {0.16f, 0.36f, 0.62f, 1}, {0.30f, 0.55f, 0.86f, 1},
                                        {0.08f, 0.16f, 0.30f, 1});
    img->type = Image::Type::Sliced;
    auto* button = r->gameObject().AddComponent<Button>();
    button->targetGraphic = img;
    Text* t = CreateText("Text", &r->gameObject(), label, static_cast<int>(size.y * 0.38f));
    t->rectTransform().Stretch();
    return button;
}

Slider* UiFactory::CreateSlider(const std::string& name, GameObject* parent, Vec2 size, float minValue,
                                float maxValue) {
    RectTransform* r = CreateRect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    GameObject* root = &r->gameObject();
    const float track = size.y * 0.4f;
    Image* bg = CreateImage("Background", root, UiSprites::SliderTrack(track, {0.12f, 0.13f, 0.16f, 0.9f}));
    bg->type = Image::Type::Sliced;
    bg->rectTransform().SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    bg->rectTransform().SetSizeDelta({0.0f, track});
    bg->rectTransform().SetAnchoredPosition({0.0f, 0.0f});

    RectTransform* fillArea = CreateStretched("Fill Area", root);
    fillArea->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    fillArea->SetSizeDelta({-size.y, track});
    Image* fill =
        CreateImage("Fill", &fillArea->gameObject(), UiSprites::SliderTrack(track, {0.30f, 0.72f, 0.98f, 1}));
    fill->type = Image::Type::Sliced;
    fill->rectTransform().Stretch();
    fill->rectTransform().SetOffsetMin({-track * 0.5f, 0.0f});
    fill->rectTransform().SetOffsetMax({track * 0.5f, 0.0f});
    fill->raycastTarget = false;

    RectTransform* handleArea = CreateStretched("Handle Slide Area", root);
    handleArea->SetOffsetMin({size.y * 0.5f, 0.0f});
    handleArea->SetOffsetMax({-size.y * 0.5f, 0.0f});
    Image* handle =
        CreateImage("Handle", &handleArea->gameObject(),
                    UiSprites::SliderHandle(size.y, {0.96f, 0.97f, 0.99f, 1}, {0.20f, 0.45f, 0.80f, 1}));
    handle->rectTransform().SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
    handle->rectTransform().SetSizeDelta({size.y, 0.0f});
    handle->preserveAspect = true;

    auto* slider = root->AddComponent<Slider>();
    slider->fillRect = &fill->rectTransform();
    slider->handleRect = &handle->rectTransform();
    slider->targetGraphic = handle;
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    slider->SetValueWithoutNotify(minValue);
    slider->UpdateVisuals();
    return slider;
}

ScrollRect* UiFactory::CreateScrollView(const std::string& name, GameObject* parent, Vec2 size,
                                        bool horizontal, float spacing) {
    RectTransform* r = CreateRect(name, parent, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    GameObject* root = &r->gameObject();
    auto* bg = root->AddComponent<Image>();
    bg->sprite = UiSprites::RoundedRect(10.0f, {0.08f, 0.09f, 0.12f, 0.85f}, {0.35f, 0.4f, 0.5f, 1.0f}, 1.5f);
    bg->type = Image::Type::Sliced;
    RectTransform* viewport = CreateStretched("Viewport", root, 6.0f);
    viewport->gameObject().AddComponent<RectMask2D>();
    // The viewport catches drags between entries.
    auto* hit = viewport->gameObject().AddComponent<Image>();
    hit->color = {1, 1, 1, 0.001f};
    GameObject* content = GameObject::Create("Content", &viewport->gameObject());
    auto* cr = content->AddComponent<RectTransform>();
    auto* fitter = content->AddComponent<ContentSizeFitter>();
    if (horizontal) {
        cr->SetAnchors({0.0f, 0.0f}, {0.0f, 1.0f});
        cr->SetPivot({0.0f, 0.5f});
        cr->SetSizeDelta({0.0f, 0.0f});
        auto* row = content->AddComponent<HorizontalLayoutGroup>();
        row->spacing = spacing;
        row->childAlignment = TextAnchor::MiddleLeft;
        row->childForceExpandWidth = false;
        row->childForceExpandHeight = false;
        row->childControlWidth = false;
        row->childControlHeight = false;
        fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    } else {
        cr->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        cr->SetPivot({0.5f, 1.0f});
        cr->SetSizeDelta({0.0f, 0.0f});
        auto* column = content->AddComponent<VerticalLayoutGroup>();
        column->spacing = spacing;
        column->childAlignment = TextAnchor::UpperCenter;
        column->childForceExpandWidth = false;
        column->childForceExpandHeight = false;
        column->childControlWidth = false;
        column->childControlHeight = false;
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    cr->SetAnchoredPosition({0.0f, 0.0f});
    auto* scroll = root->AddComponent<ScrollRect>();
    scroll->content = cr;
    scroll->viewport = viewport;
    scroll->horizontal = horizontal;
    scroll->vertical = !horizontal;
    return scroll;
}

}  // namespace engine
