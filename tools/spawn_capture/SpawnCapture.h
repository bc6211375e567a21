// Captures the spawn-point sets: each consist stands at every station's platform in one direction,
// its vehicles on the rails by distance along the line, the locomotive at the middle of that
// direction's stop zone; a capture trigger's recorder names a marker per vehicle and station.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/track/TrackSpline.h"
#include "game/session/ConvoyNames.h"
#include "game/session/SpawnPointSet.h"

namespace engine {
class GameObject;
}

namespace tools {

struct SpawnCapture {
    // Needs a World and the consist templates registered.
    static ringline::SpawnPointSet Capture(ringline::ConvoyNames convoy, bool going, const content::TrackSpline& line);
    // How far each vehicle's centre stands behind the locomotive's in the template.
    static std::vector<float> OffsetsBehindLead(const engine::GameObject& convoy);
    // Vehicles `behind` the locomotive's centre at `distance`, all facing the direction of travel:
    // rising distance for "BACK", falling for "GOING".
    static void PlaceFacing(engine::GameObject& convoy, const std::vector<float>& behind,
                            const content::TrackSpline& line, float distance, bool going);
    // Writes all 20 sets under folder/SpawnPoints/; returns false on the first file it cannot write.
    static bool WriteAll(const std::filesystem::path& folder, std::string& error);
};

}  // namespace tools
