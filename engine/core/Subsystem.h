// A per-world engine service (input, physics, rendering, scenes) that the frame loop calls at its
// fixed points. Created on first use through World::Get<T>().
#pragma once

namespace engine {

class GameObject;

class Subsystem {
public:
    virtual ~Subsystem() = default;
    // Before anything else in the frame (input).
    virtual void BeginFrame() {}
    // After FixedUpdate of the behaviours, once per fixed step (physics step and its reports).
    virtual void FixedStep(float dt) {}
    // After LateUpdate: 3D, then canvases, then panels.
    virtual void Render() {}
    // After end-of-frame routines and pending destroys (scene loads).
    virtual void EndFrame() {}
    // The live objects under root are about to be deactivated or destroyed; their components are
    // still live, so what they leave behind can still tell them (trigger exits).
    virtual void ObjectsLeaving(GameObject& root) {}
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

}  // namespace engine
