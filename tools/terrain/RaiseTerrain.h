// Height-map and texture editing tool for one terrain: raises or lowers the ground around a point,
// paints a circular patch of one texture layer, and collects and applies smoothing steps along a path.
// With TestWithMouse set, a left click on the ground raises a mound there and paints
// DeformationTextureNum, a right click does the same with layer 0. In debug builds the edits are undone
// when the application quits, so a test run leaves the terrain as it was.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainGrid.h"
#include "tools/terrain/RaiseSmooth.h"

namespace ringline {

class RaiseTerrain final : public engine::Behaviour {
    RINGLINE_COMPONENT(RaiseTerrain)
  public:
    bool TestWithMouse = false;
    engine::Ref<engine::Terrain> myTerrain;
    // Slope steps around a raised area.
    std::int32_t SmoothArea = 0;
    std::int32_t xResolution = 0;
    std::int32_t zResolution = 0;
    // Rows run along z, columns along x, as the terrain's own grids. Filled in debug builds only.
    engine::HeightGrid heights;
    engine::HeightGrid heightMapBackup;
    static constexpr float DEPTH_METER_CONVERT = 0.05f;
    static constexpr float TEXTURE_SIZE_MULTIPLIER = 1.25f;
    // Layer the left mouse button paints.
    std::int32_t DeformationTextureNum = 1;
    std::int32_t alphaMapWidth = 0;
    std::int32_t alphaMapHeight = 0;
    std::int32_t numOfAlphaLayers = 0;
    engine::AlphaGrid alphaMapBackup;
    // World size of one height sample along x and z.
    float stepX = 0.0f;
    float stepZ = 0.0f;
    engine::HeightGrid lstHeights;
    engine::HeightGrid lstHeightsBkp;
    std::vector<RaiseSmooth> toSmooth;

    // Reads the sizes (and in debug builds backs up the maps); every edit below needs it first and is
    // refused with an error until it has run on the terrain as it is now.
    bool init();

    // A stepped square mound of (lenx + smooth + 1) × (lenz + smooth + 1) samples centred on the point:
    // the inner cells at the point's height, each of the smooth rings outside them a step lower. Near
    // the terrain's low edges the square is moved inside; past the high edges it is cut off. incdec is
    // not used: the point's own height says how high the mound goes.
    void raiselowerTerrainArea(engine::Vec3 point, int lenx, int lenz, int smooth, float incdec);
    // Moves the sample under the point by incdec (normalised), kept within 0..1.
    void raiselowerTerrainPoint(engine::Vec3 point, float incdec);
    // Paints layer textureIDnum (weight 1, the others 0) in the cells nearer than half the crater size
    // to the point. Cells beyond the alpha maps are left out.
    void TextureDeformation(engine::Vec3 pos, float craterSizeInMeters, int textureIDnum);

    // Path smoothing: initRaising takes a working copy of the height map and a backup of it;
    // trackRaisingTerrain collects a change per sample passed, keeping the higher one for a sample
    // passed twice; applySmooth puts the collected changes into the working copy, updateRaising writes
    // the copy to the terrain and restoreHeights takes the copy back to the backup.
    void initRaising();
    void restoreHeights();
    void updateRaising();
    void initSmooth();
    void applySmooth();
    // Pulls the sample under posicao towards half a world unit below it, by the fraction smoothing.
    void trackRaisingTerrain(engine::Vec3 posicao, float smoothing);

    // The position over the terrain, 0..1 along each axis of its size.
    engine::Vec3 GetNormalizedPositionRelativeToTerrain(engine::Vec3 pos,
                                                        const engine::Terrain& terrain) const;
    // The position in cells of a map of mapWidth × mapHeight spread over the terrain (y is 0).
    engine::Vec3 GetRelativeTerrainPositionFromPos(engine::Vec3 pos, const engine::Terrain& terrain,
                                                   int mapWidth, int mapHeight) const;

    void Update() override;
    void OnApplicationQuit() override;

  private:
    // The terrain's data when init has run on it as it is now; otherwise nullptr, with an error.
    engine::TerrainData* Ready(const char* operation) const;
    // Whether the sizes init read are still the terrain's.
    bool InitMatches(const engine::TerrainData& data) const;
    // The height sample under a point on the terrain; false, with an error, off the terrain.
    bool SampleUnder(engine::Vec3 point, const char* operation, int& x, int& z) const;
    void EditAtMouse(int textureLayer);
};

}  // namespace ringline
