// The current World's scene state: the active scene and the loads waiting for the end of the frame.
// SceneManager's static calls land here.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Subsystem.h"
#include "engine/scenes/Scene.h"

namespace engine {

class SceneSystem final : public Subsystem {
public:
    struct Pending {
        std::string name;
        int buildIndex;
        std::shared_ptr<AsyncOperation> operation;  // null for a plain load
        int framesLoading = 0;
    };

    void Request(Pending p) { pending.push_back(std::move(p)); }
    void EndFrame() override;
    int Order() const override { return 100; }

    Scene active;
    Event<const Scene&, LoadSceneMode> sceneLoaded;

private:
    void Activate(const Pending& p);
    std::vector<Pending> pending;
    int lastHandle = 0;
};

}  // namespace engine
