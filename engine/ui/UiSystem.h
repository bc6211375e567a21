// The per-world UI service: live canvases, their layout, their graphics in draw order with clipping,
// and the frame's draw list for the back end. The event system and hit tests read the same lists.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawBackend.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Canvas;
class Graphic;

class UiSystem final : public Subsystem {
  public:
    struct DrawnGraphic {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
        // The graphic's own space to screen pixels (screen canvases) or to the world.
        Mat4 matrix{1.0f};
        bool clipped = false;
        Rect clip;
    };

    static UiSystem& Current();

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    // Live root canvases, drawn first to last: world-space ones, then screen ones by sorting order,
    // ties in hierarchy order.
    std::vector<Canvas*> RootCanvases() const;
    // Layout of every canvas, and the local positions of their rectangles brought up to date.
    void UpdateLayout();
    // Visible graphics of one root canvas in draw order (parents before children, children in order).
    std::vector<DrawnGraphic> CollectGraphics(Canvas& root) const;

    // Lays out and batches every canvas into the frame's draw list.
    const UiDrawList& BuildDrawList();
    const UiDrawList& drawList() const { return frameList; }

    void SetBackend(std::unique_ptr<UiDrawBackend> backend) { drawBackend = std::move(backend); }
    UiDrawBackend* backend() const { return drawBackend.get(); }
    // False when the renderer draws the list itself from its overlay step.
    bool drawsInRender = true;

    void Render() override;
    // After scene loads: a scene's first Start already reads laid-out positions.
    void EndFrame() override { UpdateLayout(); }
    int Order() const override { return 1000; }

  private:
    std::vector<Ref<Canvas>> canvases;
    UiDrawList frameList;
    std::unique_ptr<UiDrawBackend> drawBackend;
};

}  // namespace engine
