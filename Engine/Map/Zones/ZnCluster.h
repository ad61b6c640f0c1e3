// Ground cover drawn in clusters: the pieces of each 4 x 4 block of level-0
// chunks (384 x 384 units) merged into one model of one draw, their
// textures sharing one atlas per map. The atlas and the per-piece records
// are built at the first draw with a device; clusters are built when their
// block is first drawn and released when it leaves the level-0 grid. A
// cluster draws with the atlas alone until its terrain chunk has a light
// texture; then, on a device that draws it, with the two-texture material
// of ZnClusterMaterial.h, lit by that texture and swayed by the wind when
// one of its pieces asks for sway.
// Game thread only.
#pragma once

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct IZones;
struct ZnVisLevels;

enum : uint8_t {
    CLUSTER_FLAG_SWAY = 0x1,
    CLUSTER_FLAG_MULTITEXTURED = 0x2,
};

// A ground-cover id's piece: its mesh, its atlas rows and its flags (bit
// 0x1: the piece asked for sway).
struct ZnGroundCoverPiece {
    HGrGeoset geoset = nullptr;
    float u[3] = {1, 0, 0};
    float v[3] = {0, 1, 0};
    uint32_t flags = 0;
};

struct ZnCluster {
    int32_t x0 = 0, y0 = 0;  // the level-0 chunk of the block's lower corner
    float cx = 0, cy = 0, z = 0;
    HGrModel model = nullptr;  // none when the block holds no pieces
    uint8_t alpha = 255;
    uint8_t flags = 0;
    bool swayAsked = false;  // a piece asked for sway
    HGrTexture light = nullptr;  // the terrain's light texture the material reads (a reference)
};

struct ZnGroundCover {
    bool built = false;
    HGrTexture atlas = nullptr;
    HGrMaterial material = nullptr;
    std::vector<ZnGroundCoverPiece> pieces;  // by ground-cover id; index 0 stays empty
    // By the level-0 chunk of the block's lower corner.
    std::map<std::pair<int32_t, int32_t>, ZnCluster> clusters;
    std::vector<ZnCluster*> visible[2];
    float swayPhase = 0;
    // The device refused the two-texture material: clusters keep the
    // one-layer one.
    bool twoTextureRefused = false;
};

// Where a cluster finds the terrain's light texture: a new handle on the
// light texture of the terrain chunk holding a sample, or null while it has
// none. Tests replace it; null puts the terrain's back.
using ZnLightTextureReader = HGrTexture (*)(const IZones* zones, const uint32_t sample[2]);
void ZnSetLightTextureReader(ZnLightTextureReader reader);

// The atlas cell rows of a cell at (x, y) of w x h in an atlas of W x H.
void ZnAtlasRows(uint32_t x, uint32_t y, uint32_t w, uint32_t h, uint32_t W, uint32_t H, float u[3], float v[3]);

// The ground-cover pieces of the 4 x 4 block of level-0 chunks whose lower
// corner is chunk (x0, y0), as GrModelCreateMerged takes them: each piece's
// geoset, world rows and atlas rows, and the union of their flags.
struct ZnClusterPieces {
    std::vector<HGrGeoset> geosets;
    std::vector<std::array<float, 4>> xs, ys, zs;
    std::vector<std::array<float, 3>> us, vs;
    uint32_t flags = 0;
};
template <size_t N>
const float (*ZnRows(const std::vector<std::array<float, N>>& rows))[N] {
    return reinterpret_cast<const float(*)[N]>(rows.data());
}
void ZnClusterGatherPieces(IZones* zones, int32_t x0, int32_t y0, ZnClusterPieces* out);

// Builds the atlas and the pieces (once; needs a device).
void ZnBuildGroundCoverAtlas(IZones* zones);
// The clusters of the level-0 grid seen in each view (vis null: all), built
// on first sight; clusters of blocks that left the grid are released.
void ZnClustersRebuildVisible(IZones* zones, const ZnVisLevels* vis, int64_t gx, int64_t gy);
// Fades the view's clusters by distance and appends those not faded out.
// In the main view, on a device that draws it, a cluster takes the
// two-texture material once its terrain chunk has a light texture, and
// again whenever the terrain makes that chunk's light texture anew.
void ZnClustersGather(IZones* zones, uint32_t view, std::vector<HGrModel>* out);
// Stores the sway phase in the clusters' sway constant.
void ZnClustersSetSway(float phase);
// Closes every cluster, piece geoset, the atlas and the material.
void ZnReleaseGroundCover(IZones* zones);
