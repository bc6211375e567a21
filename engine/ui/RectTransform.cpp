#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

namespace {
Mat4 LocalMatrixOf(const Transform& t) {
    Mat4 m = glm::translate(Mat4(1.0f), t.localPosition());
    m *= glm::mat4_cast(t.localRotation());
    return glm::scale(m, t.localScale());
}
}  // namespace

Mat4 RectTransform::LocalMatrix() const {
    Sync();
    return LocalMatrixOf(transform());
}

RectTransform::RectTransform(const RectTransform& o)
    : Component(o),
      anchorMinV(o.anchorMinV),
      anchorMaxV(o.anchorMaxV),
      pivotV(o.pivotV),
      sizeDeltaV(o.sizeDeltaV),
      anchoredPos(o.anchoredPos),
      writtenLocal(o.writtenLocal),
      written(o.written) {}

bool RectTransform::PartsValid() const {
    if (!indexBuilt || indexed.size() != gameObject().Components().size()) return false;
    for (const auto& r : indexed)
        if (!r) return false;
    return true;
}

const RectTransform::Parts& RectTransform::parts() const {
    if (PartsValid()) return index;
    index = Parts{};
    indexed.clear();
    std::vector<Component*> otherOwners;
    std::vector<ILayoutController*> others;
    for (const auto& c : gameObject().Components()) {
        indexed.emplace_back(c.get());
        // Every object has a Transform, and this RectTransform: nothing to find in them.
        if (c.get() == &transform() || c.get() == this) continue;
        if (auto* canvasHere = dynamic_cast<Canvas*>(c.get())) index.canvas = canvasHere;
        if (auto* m = dynamic_cast<RectMask2D*>(c.get())) index.mask = m;
        if (auto* g = dynamic_cast<Graphic*>(c.get())) index.graphics.push_back(g);
        if (auto* e = dynamic_cast<ILayoutElement*>(c.get())) {
            index.elementOwners.push_back(c.get());
            index.elements.push_back(e);
        }
        if (auto* k = dynamic_cast<ILayoutController*>(c.get())) {
            if (k->controlsSelf()) {
                index.controllerOwners.push_back(c.get());
                index.controllers.push_back(k);
            } else {
                otherOwners.push_back(c.get());
                others.push_back(k);
            }
        }
    }
    index.controllerOwners.insert(index.controllerOwners.end(), otherOwners.begin(), otherOwners.end());
    index.controllers.insert(index.controllers.end(), others.begin(), others.end());
    indexBuilt = true;
    return index;
}

Canvas* RectTransform::OwnCanvas() const {
    Canvas* c = parts().canvas;
    return c && !c->isBeingDestroyed() ? c : nullptr;
}

RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    if (!p) return nullptr;
    const std::size_t count = p->gameObject().Components().size();
    if (p != parentKey || count != parentComponentCount || (parentHadRect && !parentCache)) {
        parentKey = p;
        parentComponentCount = count;
        parentCache = p->gameObject().GetComponent<RectTransform>();
        parentHadRect = static_cast<bool>(parentCache);
    }
    return parentCache.get();
}

Canvas* RectTransform::canvas() const {
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (Canvas* c = r->OwnCanvas()) return c;
    return nullptr;
}

Canvas* RectTransform::rootCanvas() const {
    Canvas* found = nullptr;
    for (const RectTransform* r = this; r; r = r->parentRect())
        if (Canvas* c = r->OwnCanvas()) found = c;
    return found;
}

Rect RectTransform::rect() const {
    Vec2 size;
    Canvas* own = OwnCanvas();
    if (own && own->isScreenSpace() && own->isRootCanvas()) {
        size = own->canvasSize();
    } else {
        Vec2 parentSize{0.0f, 0.0f};
        if (RectTransform* p = parentRect()) parentSize = p->rect().size();
        size = parentSize * (anchorMaxV - anchorMinV) + sizeDeltaV;
    }
    return {-pivotV.x * size.x, -pivotV.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
    RectTransform* p = parentRect();
    if (!p) return {0.0f, 0.0f};
    Rect pr = p->rect();
    Vec2 lo = pr.min() + pr.size() * anchorMinV;
    Vec2 hi = pr.min() + pr.size() * anchorMaxV;
    return lo + (hi - lo) * pivotV;
}

void RectTransform::Sync() const {
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    Vec2 ref = AnchorReference();
    if (written && (lp.x != writtenLocal.x || lp.y != writtenLocal.y)) anchoredPos = Vec2(lp.x, lp.y) - ref;
    Vec2 want = ref + anchoredPos;
    if (want.x != lp.x || want.y != lp.y) t.SetLocalPosition({want.x, want.y, lp.z});
    writtenLocal = want;
    written = true;
}

Vec2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPos;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    Sync();
    anchorMinV = v;
    Sync();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    Sync();
    anchorMaxV = v;
    Sync();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    Sync();
    anchorMinV = min;
    anchorMaxV = max;
    Sync();
}

void RectTransform::SetPivot(Vec2 v) {
    Sync();
    pivotV = v;
    Sync();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    Sync();
    sizeDeltaV = v;
    Sync();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    Sync();
    anchoredPos = v;
    Sync();
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - sizeDeltaV * pivotV;
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + sizeDeltaV * (Vec2(1.0f) - pivotV);
}

void RectTransform::SetOffsetMin(Vec2 v) {
    Sync();
    Vec2 shift = v - (anchoredPos - sizeDeltaV * pivotV);
    sizeDeltaV -= shift;
    anchoredPos += shift * (Vec2(1.0f) - pivotV);
    Sync();
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Sync();
    Vec2 shift = v - (anchoredPos + sizeDeltaV * (Vec2(1.0f) - pivotV));
    sizeDeltaV += shift;
    anchoredPos += shift * pivotV;
    Sync();
}

void RectTransform::Stretch() {
    Sync();
    anchorMinV = {0.0f, 0.0f};
    anchorMaxV = {1.0f, 1.0f};
    sizeDeltaV = {0.0f, 0.0f};
    anchoredPos = {0.0f, 0.0f};
    Sync();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = static_cast<int>(axis);
    Vec2 parentSize{0.0f, 0.0f};
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vec2 sd = sizeDeltaV;
    sd[i] = size - parentSize[i] * (anchorMaxV[i] - anchorMinV[i]);
    SetSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool fromEnd = edge == Edge::Top || edge == Edge::Right;
    float anchor = fromEnd ? 1.0f : 0.0f;
    anchorMinV[axis] = anchor;
    anchorMaxV[axis] = anchor;
    sizeDeltaV[axis] = size;
    anchoredPos[axis] = fromEnd ? -inset - size * (1.0f - pivotV[axis]) : inset + size * pivotV[axis];
    Sync();
}

Mat4 RectTransform::CanvasMatrix() const {
    Canvas* root = rootCanvas();
    if (!root) return transform().localToWorldMatrix();
    const GameObject* stop = &root->gameObject();
    Mat4 m(1.0f);
    const RectTransform* r = this;
    for (Transform* t = &transform(); t && &t->gameObject() != stop; t = t->parent()) {
        // Follow the rectangles while the chain has them; a plain object between keeps its Transform.
        if (r && &r->transform() == t) {
            r->Sync();
            r = r->parentRect();
        } else {
            r = nullptr;
        }
        m = LocalMatrixOf(*t) * m;
    }
    return m;
}

Mat4 RectTransform::WorldMatrix() const {
    Canvas* root = rootCanvas();
    if (!root) return CanvasMatrix();
    return root->RootMatrix() * CanvasMatrix();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0.0f};
    out[1] = {r.xMin(), r.yMax(), 0.0f};
    out[2] = {r.xMax(), r.yMax(), 0.0f};
    out[3] = {r.xMax(), r.yMin(), 0.0f};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    Mat4 m = WorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(out[i], 1.0f));
}

bool RectTransform::ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const {
    Canvas* root = rootCanvas();
    Vec3 origin{screen.x, screen.y, -1.0f};
    Vec3 dir{0.0f, 0.0f, 1.0f};
    if (root && !root->PointerRay(screen, origin, dir)) return false;
    Mat4 inv = glm::inverse(WorldMatrix());
    Vec3 o = Vec3(inv * Vec4(origin, 1.0f));
    Vec3 d = Vec3(inv * Vec4(dir, 0.0f));
    if (std::fabs(d.z) < 1e-8f) return false;
    float t = -o.z / d.z;
    if (root && root->renderMode == Canvas::RenderMode::WorldSpace && t < 0.0f) return false;
    Vec3 p = o + d * t;
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
    Vec2 local;
    return ScreenPointToLocalPoint(screen, local) && rect().Contains(local);
}

}  // namespace engine
