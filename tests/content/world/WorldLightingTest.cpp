/*
 * Counts the enabled tunnel lamps of one fixture world before and after its view distance is
 * switched from phone to desktop mode, with the camera held at one point in the long tunnel.
 */
#include <gtest/gtest.h>

#include "content/world/LightAndTreeBudget.h"
#include "content/world/RingLine.h"
#include "content/world/WorldLighting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "tests/content/world/WorldFixture.h"

namespace content::test {
namespace {

using engine::GameObject;
using engine::Vec3;

// Inside the long tunnel a phone lights only the nearest few lamps; a desktop lights more of them.
TEST_F(WorldFixture, PhonesLightFewerTunnelLampsThanDesktops) {
    GameObject* cam = MainCamera();
    cam->transform().SetPosition(handles.line->PointAt(RingLine::LONG_TUNNEL.from + 200) + Vec3(0, 4, 0));
    // Recounts on each call, so the same lambda serves both modes.
    auto lit = [&] {
        int n = 0;
        for (engine::Light* l : handles.tunnelLamps) n += l->enabled() ? 1 : 0;
        return n;
    };
    WorldLighting::SetViewDistance(nullptr, handles.budget, true);
    // An exact match, so at least that many lamps must be near enough to this camera position; a
    // cap alone would not pass.
    EXPECT_EQ(lit(), WorldLighting::MOBILE_MAX_LAMPS);
    WorldLighting::SetViewDistance(nullptr, handles.budget, false);
    EXPECT_GT(lit(), WorldLighting::MOBILE_MAX_LAMPS);
    EXPECT_LE(lit(), WorldLighting::DESKTOP_MAX_LAMPS);
    engine::Object::DestroyImmediate(cam);
}

}  // namespace
}  // namespace content::test
