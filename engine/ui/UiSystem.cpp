#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatcher.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Sibling indices from the root down: comparing them orders objects as the hierarchy lists them.
std::vector<int> HierarchyPath(const Transform& t) {
    std::vector<int> path;
    const Transform* cur = &t;
    while (cur->parent()) {
        path.push_back(cur->GetSiblingIndex());
        cur = cur->parent();
    }
    const auto& roots = World::Current().Roots();
    auto it = std::find(roots.begin(), roots.end(), cur);
    path.push_back(static_cast<int>(it - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

bool Visible(Behaviour& b) {
    return b.isActiveAndEnabled();
}

void Visit(const RectTransform& rt, const Mat4& parentMatrix, bool isRoot, bool clipped, Rect clip,
           Canvas& root, std::vector<UiSystem::DrawnGraphic>& out) {
    const RectTransform::Parts& parts = rt.parts();
    if (!isRoot && parts.canvas && !parts.canvas->enabled()) return;
    Mat4 matrix = isRoot ? parentMatrix : parentMatrix * rt.LocalMatrix();
    for (Graphic* g : parts.graphics)
        if (Visible(*g) && !g->canvasRenderer().cull) out.push_back({g, &root, matrix, clipped, clip});
    if (parts.mask && Visible(*parts.mask)) {
        Rect r;
        if (parts.mask->ScreenClipRect(r)) {
            clip = clipped ? clip.Intersect(r) : r;
            clipped = true;
        }
    }
    for (Transform* child : rt.transform().Children()) {
        GameObject& go = child->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (auto* cr = go.GetComponent<RectTransform>()) Visit(*cr, matrix, false, clipped, clip, root, out);
    }
}
}  // namespace

UiSystem& UiSystem::Current() {
    return World::Current().Get<UiSystem>();
}

void UiSystem::AddCanvas(Canvas* canvas) {
    for (auto& c : canvases)
        if (c.get() == canvas) return;
    canvases.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases, [&](const Ref<Canvas>& c) { return !c || c.get() == canvas; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
    struct Item {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Item> items;
    for (const auto& c : canvases)
        if (c && c->isActiveAndEnabled() && c->isRootCanvas())
            items.push_back({c.get(), HierarchyPath(c->transform())});
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.canvas->isScreenSpace() != b.canvas->isScreenSpace()) return !a.canvas->isScreenSpace();
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(items.size());
    for (auto& i : items) out.push_back(i.canvas);
    return out;
}

void UiSystem::UpdateLayout() {
    for (Canvas* c : RootCanvases()) LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
}

std::vector<UiSystem::DrawnGraphic> UiSystem::CollectGraphics(Canvas& root) const {
    std::vector<DrawnGraphic> out;
    if (root.gameObject().activeInHierarchy())
        Visit(root.rectTransform(), root.RootMatrix(), true, false, {}, root, out);
    return out;
}

const UiDrawList& UiSystem::BuildDrawList() {
    UpdateLayout();
    frameList.Clear();
    frameList.screenWidth = Screen::width;
    frameList.screenHeight = Screen::height;
    for (Canvas* c : RootCanvases()) CanvasBatcher::Append(frameList, *c, CollectGraphics(*c));
    return frameList;
}

void UiSystem::Render() {
    // Headless runs keep rectangles laid out; the batching is only worth it when something draws.
    if (!drawsInRender || !drawBackend) {
        UpdateLayout();
        return;
    }
    BuildDrawList();
    drawBackend->Draw(frameList);
}

}  // namespace engine
