/*
 * Edits one terrain's height and texture maps by two routes. The direct edits turn a world
 * position into samples or cells, change that part of the map and write it straight back. The path
 * route works on a copy, lstHeights: changes gather in toSmooth, applySmooth puts them into the
 * copy and updateRaising writes it out. Both routes depend on init, whose stored sizes Ready
 * compares with the terrain before an edit. In debug builds init also takes the backups that
 * OnApplicationQuit writes back.
 */
#include "tools/terrain/RaiseTerrain.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"

namespace ringline {
namespace {

using engine::Vec3;

bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Truncates towards zero; far-off positions stay far off instead of wrapping round.
long long Truncate(double v) {
    // Casting an out-of-range double to an integer is undefined in C++, so the value is limited
    // first. A NaN passes through clamp unchanged, which is why callers test the position with
    // Finite beforehand.
    return static_cast<long long>(std::clamp(v, -1e15, 1e15));
}

void Refuse(const char* operation, const std::string& why) {
    engine::Log::Error(std::string("RaiseTerrain: ") + operation + " refused: " + why);
}

std::string Where(Vec3 p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")";
}

bool Holds(const engine::HeightGrid& grid, int width, int height) {
    return grid.width == width && grid.height == height && !grid.empty();
}

}  // namespace

engine::TerrainData* RaiseTerrain::Ready(const char* operation) const {
    if (!myTerrain || !myTerrain->terrainData) {
        Refuse(operation, "no terrain with data to edit");
        return nullptr;
    }
    engine::TerrainData* data = myTerrain->terrainData.get();
    if (!InitMatches(*data)) {
        Refuse(operation, "init has not run on the terrain as it is now");
        return nullptr;
    }
    return data;
}

bool RaiseTerrain::InitMatches(const engine::TerrainData& data) const {
    // The sizes start at 0, so the first test fails until init has read a real height map.
    return xResolution > 0 && xResolution == data.heightmapWidth() && zResolution == data.heightmapHeight() &&
           alphaMapWidth == data.alphamapWidth() && alphaMapHeight == data.alphamapHeight() &&
           numOfAlphaLayers == data.alphamapLayers();
}

bool RaiseTerrain::SampleUnder(Vec3 point, const char* operation, int& x, int& z) const {
    const Vec3 n = GetNormalizedPositionRelativeToTerrain(point, *myTerrain);
    // The range test is a negated one because comparisons with NaN are false, so a NaN coordinate
    // is refused as well.
    if (!Finite(point) || !(n.x >= 0 && n.x <= 1 && n.z >= 0 && n.z <= 1)) {
        Refuse(operation, "the point " + Where(point) + " is not over the terrain");
        return false;
    }
    // The far edge itself maps one past the last sample.
    x = std::min(static_cast<int>(n.x * xResolution), xResolution - 1);
    // With 513 samples, n.z = 0.5 gives 256.5 and so sample 256, while n.z = 1 gives 513, which is
    // cut to 512.
    z = std::min(static_cast<int>(n.z * zResolution), zResolution - 1);
    return true;
}

// Running it again in a debug build replaces the backups with the maps as they stand then, so
// quitting goes back to that later state and not to the first one.
bool RaiseTerrain::init() {
    if (!myTerrain || !myTerrain->terrainData) {
        Refuse("init", "no terrain with data to edit");
        return false;
    }
    const engine::TerrainData& data = *myTerrain->terrainData;
    xResolution = data.heightmapWidth();
    zResolution = data.heightmapHeight();
    alphaMapWidth = data.alphamapWidth();
    alphaMapHeight = data.alphamapHeight();
    numOfAlphaLayers = data.alphamapLayers();
    if (engine::Application::isDebugBuild) {
        heights = data.GetHeights(0, 0, xResolution, zResolution);
        heightMapBackup = heights;
        alphaMapBackup = data.GetAlphamaps(0, 0, alphaMapWidth, alphaMapHeight);
    }
    stepX = data.size().x / static_cast<float>(xResolution);
    stepZ = data.size().z / static_cast<float>(zResolution);
    initSmooth();
    return true;
}

// Cells are set, not added to, so ground higher than the mound is brought down to it.
void RaiseTerrain::raiselowerTerrainArea(Vec3 point, int lenx, int lenz, int smooth, float incdec) {
    constexpr const char* OP = "raiselowerTerrainArea";
    engine::TerrainData* data = Ready(OP);
    if (!data) return;
    if (lenx < 0 || lenz < 0 || smooth < 0) {
        Refuse(OP, "the extents and the smoothing steps must not be negative");
        return;
    }
    if (!Finite(point)) {
        Refuse(OP, "the point is not a finite position");
        return;
    }
    const Vec3 n = GetNormalizedPositionRelativeToTerrain(point, *myTerrain);
    const long long steps = static_cast<long long>(smooth) + 1;
    const long long lx = lenx + steps, lz = lenz + steps;
    // The square starts half its width before the point's sample. A start below 0 moves to 0
    // without narrowing the square, whereas a start at or past the far edge becomes xResolution,
    // which leaves a width of 0 and is refused below.
    const long long xBase = std::clamp(Truncate(static_cast<double>(n.x) * xResolution) - lx / 2, 0LL,
                                       static_cast<long long>(xResolution));
    const long long zBase = std::clamp(Truncate(static_cast<double>(n.z) * zResolution) - lz / 2, 0LL,
                                       static_cast<long long>(zResolution));
    const int width = static_cast<int>(std::min(lx, xResolution - xBase));
    const int height = static_cast<int>(std::min(lz, zResolution - zBase));
    if (width <= 0 || height <= 0) {
        Refuse(OP, "the area at " + Where(point) + " lies beyond the terrain");
        return;
    }
    engine::HeightGrid block =
        data->GetHeights(static_cast<int>(xBase), static_cast<int>(zBase), width, height);
    const float top = n.y;
    // Each step fills a square one ring smaller than the last, so the last steps leave the inner cells
    // at the full height and the outer rings a step lower each.
    for (long long e = 1; e <= steps; ++e) {
        // With lenx = 10 and smooth = 1, steps is 2 and lx is 12: step 1 fills columns 0 to 11 at
        // half the height, then step 2 fills columns 1 to 10 at the full height.
        const double inset = static_cast<double>(e) * 0.5;
        const long long first = static_cast<long long>(inset);
        if (first >= width || first >= height) break;
        const float value = std::clamp(top * static_cast<float>(e) / static_cast<float>(steps), 0.0f, 1.0f);
        // The far limits come from lz and lx, not from the clipped block, so a mound cut off by
        // the terrain's edge keeps its slope where the full square would have it.
        for (long long j = first; j < height && static_cast<double>(j) < static_cast<double>(lz) - inset; ++j)
            for (long long i = first; i < width && static_cast<double>(i) < static_cast<double>(lx) - inset;
                 ++i)
                block(static_cast<int>(j), static_cast<int>(i)) = value;
    }
    data->SetHeights(static_cast<int>(xBase), static_cast<int>(zBase), block);
}

void RaiseTerrain::raiselowerTerrainPoint(Vec3 point, float incdec) {
    constexpr const char* OP = "raiselowerTerrainPoint";
    engine::TerrainData* data = Ready(OP);
    if (!data) return;
    if (!std::isfinite(incdec)) {
        Refuse(OP, "the change is not a finite number");
        return;
    }
    int x = 0, z = 0;
    if (!SampleUnder(point, OP, x, z)) return;
    // The terrain's own sample, not the working copy: area edits and path smoothing do not update that.
    const float value = std::clamp(data->GetHeight(x, z) + incdec, 0.0f, 1.0f);
    // Outside debug builds init leaves heights empty, hence the test. Grids take the row z first,
    // whereas GetHeight and SetHeights take x first.
    if (Holds(heights, xResolution, zResolution)) heights(z, x) = value;
    data->SetHeights(x, z, engine::HeightGrid(1, 1, value));
}

void RaiseTerrain::TextureDeformation(Vec3 pos, float craterSizeInMeters, int textureIDnum) {
    constexpr const char* OP = "TextureDeformation";
    engine::TerrainData* data = Ready(OP);
    if (!data) return;
    if (!Finite(pos) || !std::isfinite(craterSizeInMeters) || craterSizeInMeters < 0) {
        Refuse(OP, "the position and the crater size must be finite and the size not negative");
        return;
    }
    // A layer out of range would match no l in the painting loop and leave the painted cells with
    // every weight at 0.
    if (textureIDnum < 0 || textureIDnum >= numOfAlphaLayers) {
        Refuse(OP, "layer " + std::to_string(textureIDnum) + " is not one of the terrain's " +
                       std::to_string(numOfAlphaLayers) + " layers");
        return;
    }
    const Vec3 size = data->size();
    const Vec3 p = GetRelativeTerrainPositionFromPos(pos, *myTerrain, alphaMapWidth, alphaMapHeight);
    const double cellsPerMetreX = alphaMapWidth / static_cast<double>(size.x);
    const double cellsPerMetreZ = alphaMapHeight / static_cast<double>(size.z);
    const long long w = Truncate(cellsPerMetreX * craterSizeInMeters);
    const long long h = Truncate(cellsPerMetreZ * craterSizeInMeters);
    // A crater narrower than a cell paints nothing.
    if (w <= 0 || h <= 0) return;
    const long long x0 = Truncate(p.x) - w / 2, z0 = Truncate(p.z) - h / 2;
    // The patch is cut to the maps before the read, but x0 and z0 keep the uncut corner, because
    // the distances below are measured from the whole patch's middle.
    const long long cx0 = std::max(x0, 0LL), cx1 = std::min(x0 + w, static_cast<long long>(alphaMapWidth));
    const long long cz0 = std::max(z0, 0LL), cz1 = std::min(z0 + h, static_cast<long long>(alphaMapHeight));
    if (cx1 <= cx0 || cz1 <= cz0) {
        Refuse(OP, "the patch at " + Where(pos) + " lies beyond the terrain");
        return;
    }
    engine::AlphaGrid block = data->GetAlphamaps(static_cast<int>(cx0), static_cast<int>(cz0),
                                                 static_cast<int>(cx1 - cx0), static_cast<int>(cz1 - cz0));
    const double radius = craterSizeInMeters * 0.5;
    for (int r = 0; r < block.height; ++r)
        for (int c = 0; c < block.width; ++c) {
            // Row i and column j of the whole patch, of which the block is the part on the maps.
            const long long i = cz0 + r - z0, j = cx0 + c - x0;
            // Cell offsets are turned back into world units, so the patch stays round on a terrain
            // whose cells are not square.
            const double dx = static_cast<double>(j - w / 2) / cellsPerMetreX;
            const double dz = static_cast<double>(i - h / 2) / cellsPerMetreZ;
            if (std::sqrt(dx * dx + dz * dz) >= radius) continue;
            for (int l = 0; l < block.layers; ++l) block(r, c, l) = l == textureIDnum ? 1.0f : 0.0f;
        }
    data->SetAlphamaps(static_cast<int>(cx0), static_cast<int>(cz0), block);
}

void RaiseTerrain::initRaising() {
    engine::TerrainData* data = Ready("initRaising");
    if (!data) return;
    lstHeights = data->GetHeights(0, 0, xResolution, zResolution);
    lstHeightsBkp = lstHeights;
}

// The terrain stays as it is until updateRaising runs. toSmooth is kept, so a following
// applySmooth puts the same changes in again.
void RaiseTerrain::restoreHeights() {
    if (!Holds(lstHeightsBkp, xResolution, zResolution)) {
        Refuse("restoreHeights", "initRaising has not run");
        return;
    }
    lstHeights = lstHeightsBkp;
}

void RaiseTerrain::updateRaising() {
    constexpr const char* OP = "updateRaising";
    engine::TerrainData* data = Ready(OP);
    if (!data) return;
    if (!Holds(lstHeights, xResolution, zResolution)) {
        Refuse(OP, "initRaising has not run");
        return;
    }
    // This writes the whole map, so direct edits made to the terrain since initRaising are
    // overwritten by the older copy.
    data->SetHeights(0, 0, lstHeights);
}

// applySmooth leaves the list filled, so a new path needs this call first; otherwise the earlier
// changes are applied along with the new ones.
void RaiseTerrain::initSmooth() {
    toSmooth = {};
}

void RaiseTerrain::applySmooth() {
    constexpr const char* OP = "applySmooth";
    if (!Holds(lstHeights, xResolution, zResolution)) {
        Refuse(OP, "initRaising has not run");
        return;
    }
    for (const RaiseSmooth& s : toSmooth) {
        if (s.x < 0 || s.x >= lstHeights.width || s.z < 0 || s.z >= lstHeights.height ||
            !std::isfinite(s.y)) {
            Refuse(OP, "the change at sample (" + std::to_string(s.x) + ", " + std::to_string(s.z) +
                           ") is off the height map or not a finite height; it is skipped");
            continue;
        }
        lstHeights(s.z, s.x) = s.y;
    }
}

void RaiseTerrain::trackRaisingTerrain(Vec3 posicao, float smoothing) {
    constexpr const char* OP = "trackRaisingTerrain";
    engine::TerrainData* data = Ready(OP);
    if (!data) return;
    if (!Holds(lstHeights, xResolution, zResolution)) {
        Refuse(OP, "initRaising has not run");
        return;
    }
    if (!std::isfinite(smoothing)) {
        Refuse(OP, "the smoothing is not a finite number");
        return;
    }
    int x = 0, z = 0;
    if (!SampleUnder(posicao, OP, x, z)) return;
    // Read from the working copy, which collecting does not alter, so repeated passes over a
    // sample start from the same height until applySmooth runs.
    const float current = lstHeights(z, x);
    const float target = (posicao.y - 0.5f - myTerrain->GetPosition().y) / data->size().y;
    // On a terrain based at 0 and 100 high, a point at 30 has the target 29.5 / 100 = 0.295; from
    // 0.2 with smoothing 0.5 the result is 0.2475. Smoothing 0 keeps the ground and 1 reaches the
    // target.
    const float y = current + (target - current) * smoothing;
    // One entry per sample matters because applySmooth runs in list order: with two, the later
    // would win even if it were lower.
    for (RaiseSmooth& s : toSmooth)
        if (s.x == x && s.z == z) {
            s.y = std::max(s.y, y);
            return;
        }
    toSmooth.emplace_back(x, z, y);
}

// The result is not limited, so a point off the terrain gives values outside 0..1 and the caller
// decides what to do with them. The y part is on the scale of the height samples, which lets
// raiselowerTerrainArea use it as a height.
Vec3 RaiseTerrain::GetNormalizedPositionRelativeToTerrain(Vec3 pos, const engine::Terrain& terrain) const {
    if (!terrain.terrainData) {
        engine::Log::Error("RaiseTerrain: the terrain has no data to measure positions by");
        return Vec3(0);
    }
    return (pos - terrain.GetPosition()) / terrain.terrainData->size();
}

Vec3 RaiseTerrain::GetRelativeTerrainPositionFromPos(Vec3 pos, const engine::Terrain& terrain, int mapWidth,
                                                     int mapHeight) const {
    const Vec3 n = GetNormalizedPositionRelativeToTerrain(pos, terrain);
    return {static_cast<float>(mapWidth) * n.x, 0.0f, static_cast<float>(mapHeight) * n.z};
}

void RaiseTerrain::Update() {
    if (!TestWithMouse) return;
    if (engine::Input::GetMouseButtonDown(0)) EditAtMouse(DeformationTextureNum);
    if (engine::Input::GetMouseButtonDown(1)) EditAtMouse(0);
}

void RaiseTerrain::EditAtMouse(int textureLayer) {
    // The test mode may be switched on in a running game: the first click takes the backups.
    const bool ready = myTerrain && myTerrain->terrainData && InitMatches(*myTerrain->terrainData);
    if (!ready && !init()) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::Log::Error("RaiseTerrain: the mouse test needs a main camera");
        return;
    }
    const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray.origin, ray.direction, hit)) return;
    raiselowerTerrainArea(hit.point, 10, 10, SmoothArea, 0);
    TextureDeformation(hit.point, 20, textureLayer);
}

void RaiseTerrain::OnApplicationQuit() {
    if (!engine::Application::isDebugBuild || !myTerrain || !myTerrain->terrainData) return;
    engine::TerrainData& data = *myTerrain->terrainData;
    // The backups are empty when init has not run, and then there is nothing to put back.
    if (!heightMapBackup.empty()) data.SetHeights(0, 0, heightMapBackup);
    if (!alphaMapBackup.empty()) data.SetAlphamaps(0, 0, alphaMapBackup);
}

}  // namespace ringline
