#include "content/world/WorldTour.h"

#include <filesystem>

#include "content/world/Landscape.h"
#include "content/world/MinimapPictures.h"
#include "content/world/RingLine.h"
#include "content/world/StopPointBuilder.h"
#include "content/world/WorldLighting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/ScreenCapture.h"
#include "game/session/Stations.h"

namespace content {

using engine::Vec3;

namespace {
// A view from beside the track at distance s: `back` metres behind, `side` to the right, `up` above.
WorldTour::Shot Beside(const TrackSpline& line, const std::string& name, float s, float back, float side, float up,
                       float lookAhead, bool night = false) {
    const engine::GuideFrame f = line.LevelFrameAt(s);
    const Vec3 eye = f.point - f.tangent * back + f.lateral * side + Vec3(0, up, 0);
    const Vec3 target = line.PointAt(s + lookAhead) + Vec3(0, 2.0f, 0);
    return {name, eye, target, night};
}
}  // namespace

std::vector<WorldTour::Shot> WorldTour::Places(const TrackSpline& line) {
    std::vector<Shot> shots;
    for (int k : {0, 3, 5, 8}) {
        const std::string name = "station_" + std::string(ringline::Stations::SceneName(k));
        shots.push_back(Beside(line, name, RingLine::StationDistance(k), 60, 9, 6, 40));
    }
    shots.push_back(Beside(line, "station_Station07_platform", RingLine::StationDistance(10) - 70, 0, 3.8f, 2.2f, 60));
    shots.push_back(Beside(line, "cab_view_curve", 4850, 0, 0, 4.2f, 60));
    shots.push_back(Beside(line, "long_tunnel_portal", RingLine::LONG_TUNNEL.from - 80, 0, 5, 5, 80));
    shots.push_back(Beside(line, "inside_long_tunnel", RingLine::LONG_TUNNEL.from + 200, 0, 0, 4.0f, 30));
    shots.push_back(Beside(line, "short_tunnel", RingLine::SHORT_TUNNEL.to + 90, 0, -6, 6, -90));
    shots.push_back(Beside(line, "bridge", 0.5f * (RingLine::BRIDGE.from + RingLine::BRIDGE.to), 0, 70, -4, -20));
    shots.push_back(Beside(line, "on_the_bridge", RingLine::BRIDGE.from + 10, 0, 0, 4.2f, 60));
    shots.push_back(Beside(line, "road_bridge", 640, 0, 0, 4.2f, 70));
    shots.push_back({"over_the_land", {208, 650, -1150}, {208, 0, 60}, false});
    shots.push_back({"over_the_mountains", {600, 260, 300}, {1500, 60, 300}, false});
    shots.push_back({"desert_and_river", {-600, 160, -200}, {-1000, 10, -900}, false});
    {
        // Face to face with a name board on the right platform of Station09 (two lines of text).
        const engine::GuideFrame f = line.LevelFrameAt(RingLine::StationDistance(8) + 22);
        shots.push_back({"name_board", f.point + f.lateral * 1.0f + Vec3(0, 3.0f, 0) - f.tangent * 2.0f,
                         f.point + f.lateral * 5.8f + Vec3(0, 3.1f, 0), false});
    }
    shots.push_back({"windmills", {-20, 45, 500}, {10, 25, 610}, false});
    shots.push_back({"oil_pump", {-1105, 32, 240}, {-1120, 22, 260}, false});
    shots.push_back(Beside(line, "night_station", RingLine::StationDistance(0) - 50, 0, 6, 4, 60, true));
    shots.push_back(Beside(line, "night_line", 4850, 0, 0, 4.2f, 60, true));
    return shots;
}

void WorldTour::WriteMaps() const {
    if (!world.line) return;
    const Landscape land(world.line);
    const std::pair<const char*, std::shared_ptr<engine::Texture>> maps[] = {
        {"map_pause.png", MinimapPictures::Pause(land, 512)}, {"map_scrolling.png", MinimapPictures::Scrolling(land, 512)}};
    for (const auto& [name, texture] : maps) {
        engine::PixelImage image;
        image.width = texture->width();
        image.height = texture->height();
        image.rgba = texture->pixels();
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (engine::ScreenCapture::WritePng(image, path)) engine::Log::Info("WorldTour: wrote " + path);
    }
}

void WorldTour::Update() {
    // Each shot: place the camera, let a few frames draw, then save the last finished frame.
    if (index >= 0 && ++frame >= settleFrames) {
        const std::string path = (std::filesystem::path(folder) / (shots[index].name + ".png")).string();
        if (engine::ScreenCapture::Save(path)) engine::Log::Info("WorldTour: wrote " + path);
        frame = 0;
        ++index;
    } else if (index >= 0) {
        return;
    } else {
        index = 0;
    }
    if (index >= static_cast<int>(shots.size())) {
        WriteMaps();
        engine::Application::Quit();
        SetEnabled(false);
        return;
    }
    const Shot& shot = shots[index];
    transform().SetPosition(shot.position);
    transform().LookAt(shot.target);
    if (world.sun) WorldLighting::Apply(*world.sun, world.budget, shot.night);
}

}  // namespace content
