// Progress of work that completes over several frames (scene loads). Routines can co_await it.
#pragma once

#include "engine/core/Event.h"

namespace engine {

class AsyncOperation {
public:
    float progress() const { return currentProgress; }
    bool isDone() const { return done; }
    // While false, a scene load stops at progress 0.9 and does not replace the current scene.
    bool allowSceneActivation = true;
    Event<AsyncOperation&> completed;

    void SetProgress(float p) { currentProgress = p < 0 ? 0 : (p > 1 ? 1 : p); }
    void Complete() {
        if (done) return;
        currentProgress = 1.0f;
        done = true;
        completed.Raise(*this);
    }

private:
    float currentProgress = 0.0f;
    bool done = false;
};

}  // namespace engine
