#include <gtest/gtest.h>

#include "game/menus/MainMenuController.h"
#include "game/menus/VaroMinimap2.h"
#include "game/menus/VaroMinimapPause.h"
#include "game/session/StopGrade.h"

namespace ringline::test {
namespace {

using engine::Vec2;
using engine::Vec3;

TEST(MenuFormulasTest, FuelGaugeShowsTheWholeUnitsWithinTheTank) {
    const struct {
        float amount;
        const char* image;
    } cases[] = {{0, "Fuel_00"}, {3.0f, "Fuel_03"}, {3.9f, "Fuel_03"}, {9.99f, "Fuel_09"},
                 {10, "Fuel_10"}, {12, "Fuel_10"}, {-1, "Fuel_00"}};
    for (const auto& c : cases) EXPECT_EQ(MainMenuController::FuelImageName(c.amount), c.image) << c.amount;
}

TEST(MenuFormulasTest, StationNamesBreakAtTheirUnderscores) {
    EXPECT_EQ(MainMenuController::StationLabel(8), "San\nFrancisco");
    EXPECT_EQ(MainMenuController::StationLabel(0), "Boston");
    EXPECT_EQ(MainMenuController::StationLabel(-1), "");
}

TEST(MenuFormulasTest, MinimapCalibrationPoints) {
    const float m = 400 * 0.5f / 1250;
    EXPECT_EQ(VaroMinimapPause::MapPoint({208, 5, 48}, {-208, -48}, m), Vec2(0, 0));
    EXPECT_EQ(VaroMinimapPause::MapPoint({208 - 1250, 0, 48 - 1250}, {-208, -48}, m), Vec2(200, 200));
    EXPECT_FLOAT_EQ(VaroMinimapPause::ArrowAngle(0), -90);
    EXPECT_FLOAT_EQ(VaroMinimapPause::ArrowAngle(270), -360);
    const Vec2 corner = VaroMinimap2::WindowCorner({-118, 0, -280}, {118, 280}, {2500, 2500});
    EXPECT_FLOAT_EQ(corner.x, 0.5f);
    EXPECT_FLOAT_EQ(corner.y, 0.5f);
}

TEST(MenuFormulasTest, StopGradesRunFromAToE) {
    const struct {
        float offset;
        char grade;
    } cases[] = {{0, 'A'}, {-2, 'A'}, {2.5f, 'B'}, {-7, 'C'}, {15, 'D'}, {15.5f, 'E'}, {-30, 'E'}};
    for (const auto& c : cases) EXPECT_EQ(StopGrade::Grade(c.offset), c.grade) << c.offset;
    EXPECT_EQ(StopGrade::Describe(-1.44f), "Stop A: 1.4 m short of the marker");
}

}  // namespace
}  // namespace ringline::test
