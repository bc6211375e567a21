/*
 * Links a terrain tile to the four around it in two stages. FindNeighbors reads the row and column
 * out of the object's name and looks the neighbours up by the names TileName builds; Start hands
 * those links to the terrain and applies the drawing settings. The links have to be filled before
 * Start, because FindNeighbors does not pass them to the terrain itself.
 */
#include "tools/terrain/TerrainNeighbor.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogEscape.h"
#include "engine/platform/QualitySettings.h"
#include "engine/render/Camera.h"

namespace ringline {
namespace {

// Succeeds when the whole text is one int: "12x", an empty field or a number beyond int's range
// fails.
bool ParseInt(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

// Empty fields are kept, so positions stay fixed. The fields are views into text, which must
// outlive them.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t at = text.find(separator, start);
        fields.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return fields;
        start = at + 1;
    }
}

engine::Terrain* TileAt(long long row, long long column) {
    engine::GameObject* tile = engine::GameObject::Find(TerrainNeighbor::TileName(row, column));
    return tile ? tile->GetComponent<engine::Terrain>() : nullptr;
}

}  // namespace

std::string TerrainNeighbor::TileName(long long row, long long column) {
    return TILE_NAME_PREFIX + std::to_string(row) + "_" + std::to_string(column);
}

void TerrainNeighbor::Start() {
    engine::Terrain* terrain = GetComponent<engine::Terrain>();
    if (!terrain) {
        engine::Log::Error("TerrainNeighbor on '" + engine::LogEscape::Text(gameObject().name) +
                           "': the object has no terrain");
        return;
    }
    terrain->SetNeighbors(left.get(), top.get(), right.get(), bottom.get());
    terrain->castShadows = false;
    // Trees are drawn as far as the camera sees at start-up, and as meshes only within shadow range.
    if (engine::Camera* camera = engine::Camera::main())
        terrain->treeDistance = camera->farClipPlane;
    else
        engine::Log::Error("TerrainNeighbor on '" + engine::LogEscape::Text(gameObject().name) +
                           "': no main camera to take the tree distance from");
    terrain->treeBillboardDistance = engine::QualitySettings::Current().shadowDistance;
    terrain->treeCrossFadeLength = TREE_CROSS_FADE_LENGTH;
    terrain->heightmapPixelError = HEIGHTMAP_PIXEL_ERROR;
    terrain->basemapDistance = BASEMAP_DISTANCE;
}

void TerrainNeighbor::FindNeighbors() {
    const std::vector<std::string_view> fields = Split(gameObject().name, '_');
    int r = 0, c = 0;
    // "Main Terrain_Slice_3_5" splits into "Main Terrain", "Slice", "3" and "5", so the row is
    // field 2 and the column field 3.
    if (fields.size() < 4 || !ParseInt(fields[2], r) || !ParseInt(fields[3], c)) {
        engine::Log::Error("TerrainNeighbor: '" + engine::LogEscape::Text(gameObject().name) +
                           "' is not a tile name of the form " + TILE_NAME_PREFIX + "row_column");
        return;
    }
    // Wide enough that the neighbours of any parsed index can be named.
    const long long row = r, column = c;
    // For row 3, column 5 the four lookups are 3_4, 3_6, 4_5 and 2_5. Running this again replaces
    // earlier links, also with empty ones.
    left = TileAt(row, column - 1);
    right = TileAt(row, column + 1);
    top = TileAt(row + 1, column);
    bottom = TileAt(row - 1, column);
}

}  // namespace ringline
