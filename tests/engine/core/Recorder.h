// Test behaviour that writes every hook it receives into a shared journal.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine::test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

class Recorder : public Behaviour {
    RINGLINE_COMPONENT(Recorder)
public:
    std::string label = "r";
    int updates = 0;
    int fixedUpdates = 0;
    int pings = 0;
    int lastValue = 0;
    Ref<GameObject> buddy;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override {
        if (updates++ == 0) Note("Update");
    }
    void LateUpdate() override {}
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { ++pings; }
    void SetValue(int v) { lastValue = v; }
    RINGLINE_OPERATIONS(Recorder, RINGLINE_OP(Recorder, Ping), RINGLINE_OP(Recorder, SetValue))

private:
    void Note(const char* hook) { Journal().push_back(label + "." + hook); }
};

}  // namespace engine::test
