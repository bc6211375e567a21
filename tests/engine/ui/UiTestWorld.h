// A world with a fixed screen and a canvas, plus small helpers to place rectangles and press pointers.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

class UiTestWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        savedW = Screen::width;
        savedH = Screen::height;
        savedDpi = Screen::dpi;
        Screen::width = 800;
        Screen::height = 600;
        Screen::dpi = 96;
    }
    void TearDown() override {
        Screen::width = savedW;
        Screen::height = savedH;
        Screen::dpi = savedDpi;
    }

    GameObject* MakeCanvas(const char* name = "Canvas", float scale = 1.0f, int order = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* c = go->AddComponent<Canvas>();
        c->SetScaleFactor(scale);
        c->sortingOrder = order;
        return go;
    }

    static RectTransform* MakeRect(const char* name, GameObject* parent, Vec2 anchorMin, Vec2 anchorMax,
                                   Vec2 pivot, Vec2 anchored, Vec2 sizeDelta) {
        GameObject* go = GameObject::Create(name, parent);
        auto* r = go->AddComponent<RectTransform>();
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetSizeDelta(sizeDelta);
        r->SetAnchoredPosition(anchored);
        return r;
    }

    // A press and release at points (screen pixels from the bottom left), dispatched at once.
    void Click(Vec2 at, int pointer = -1) { Tap(at, at, pointer); }
    void Tap(Vec2 down, Vec2 up, int pointer = -1) {
        EventSystem& es = EventSystem::Current();
        es.PointerDown(pointer, down);
        if (up != down) es.PointerMove(pointer, up);
        es.PointerUp(pointer, up);
        es.ProcessEvents();
    }

    World world;

  private:
    int savedW = 0, savedH = 0;
    float savedDpi = 0;
};

}  // namespace engine::test
