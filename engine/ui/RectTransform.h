// The rectangle of a UI object (anchors, pivot, anchored position, size); it drives the Transform's
// local position. Layout groups, widgets, hit tests and drawing read it; game code moves UI with it.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class ILayoutController;
class ILayoutElement;
class RectMask2D;

// The local position is the pivot's place in the parent, so code may move UI objects through either.
class RectTransform final : public Component {
    RINGLINE_COMPONENT(RectTransform)
  public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    RectTransform() = default;
    // Copies the rectangle; the copy's canvas link is made by the copy's own Canvas.
    RectTransform(const RectTransform& o);

    Vec2 anchorMin() const { return anchorMinV; }
    Vec2 anchorMax() const { return anchorMaxV; }
    Vec2 pivot() const { return pivotV; }
    Vec2 sizeDelta() const { return sizeDeltaV; }
    Vec2 anchoredPosition() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    // Offsets of the lower-left and upper-right corners from their anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Anchors over the whole parent with no offsets.
    void Stretch();

    // The rectangle in its own space: the origin is the pivot.
    Rect rect() const;
    Vec2 size() const { return rect().size(); }
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors on one edge of the parent, the rectangle inset from it and sized along that axis.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    RectTransform* parentRect() const;
    // The nearest canvas on this object or above it, and the outermost one.
    Canvas* canvas() const;
    Canvas* rootCanvas() const;

    // Own space to the parent's space (after syncing the local position).
    Mat4 LocalMatrix() const;
    // Own space to the root canvas's space (canvas units).
    Mat4 CanvasMatrix() const;
    // Own space to where the canvas lives: screen pixels from the bottom left for screen-space canvases,
    // the world for world-space ones.
    Mat4 WorldMatrix() const;
    // Corners in the order bottom left, top left, top right, bottom right.
    void GetLocalCorners(Vec3 out[4]) const;
    void GetWorldCorners(Vec3 out[4]) const;
    // Where a screen point (pixels from the bottom left) falls in this rectangle's own space. False when
    // it cannot be mapped (a world canvas with no camera, a plane seen edge-on).
    bool ScreenPointToLocalPoint(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    // Writes the local position from the anchored position, first adopting a local position set
    // directly on the Transform since the last write. A new RectTransform starts at anchored (0, 0).
    void Sync() const;

    // The UI components of this object, indexed on first use and again whenever its component list
    // changes, so layout, drawing and hit tests do not search it every time.
    struct Parts {
        Canvas* canvas = nullptr;
        RectMask2D* mask = nullptr;
        std::vector<Graphic*> graphics;
        std::vector<Component*> elementOwners;
        std::vector<ILayoutElement*> elements;
        // Self controllers (size fitters) first.
        std::vector<Component*> controllerOwners;
        std::vector<ILayoutController*> controllers;
    };
    const Parts& parts() const;

  private:
    friend class Canvas;
    Vec2 AnchorReference() const;
    Canvas* OwnCanvas() const;
    bool PartsValid() const;

    Vec2 anchorMinV{0.5f, 0.5f};
    Vec2 anchorMaxV{0.5f, 0.5f};
    Vec2 pivotV{0.5f, 0.5f};
    Vec2 sizeDeltaV{100.0f, 100.0f};
    mutable Vec2 anchoredPos{0.0f, 0.0f};
    mutable Vec2 writtenLocal{0.0f, 0.0f};
    mutable bool written = false;
    mutable Parts index;
    mutable std::vector<Ref<Component>> indexed;
    mutable bool indexBuilt = false;
    // The parent's RectTransform, looked up again when the parent or its component list changes.
    mutable const Transform* parentKey = nullptr;
    mutable std::size_t parentComponentCount = 0;
    mutable Ref<RectTransform> parentCache;
    mutable bool parentHadRect = false;
};

}  // namespace engine
