#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
struct Node {
    RectTransform* rect;
    std::vector<ILayoutElement*> elements;
    std::vector<ILayoutController*> controllers;  // self controllers first
};

void Collect(RectTransform& r, std::vector<Node>& out) {
    Node n{&r, {}, {}};
    const RectTransform::Parts& parts = r.parts();
    for (std::size_t i = 0; i < parts.elements.size(); ++i)
        if (LayoutUtility::IsLive(*parts.elementOwners[i])) n.elements.push_back(parts.elements[i]);
    for (std::size_t i = 0; i < parts.controllers.size(); ++i)
        if (LayoutUtility::IsLive(*parts.controllerOwners[i])) n.controllers.push_back(parts.controllers[i]);
    out.push_back(std::move(n));
    for (Transform* t : r.transform().Children()) {
        GameObject& go = t->gameObject();
        if (!go.activeInHierarchy()) continue;
        if (auto* cr = go.GetComponent<RectTransform>()) Collect(*cr, out);
    }
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    if (!root.gameObject().activeInHierarchy()) return;
    std::vector<Node> nodes;
    Collect(root, nodes);
    // Pre-order list: walking it backwards visits every child before its parent.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements) e->CalculateLayoutInputHorizontal();
    for (auto& n : nodes)
        for (ILayoutController* k : n.controllers) k->SetLayoutHorizontal();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        for (ILayoutElement* e : it->elements) e->CalculateLayoutInputVertical();
    for (auto& n : nodes)
        for (ILayoutController* k : n.controllers) k->SetLayoutVertical();
    for (auto& n : nodes) n.rect->Sync();
}

}  // namespace engine
