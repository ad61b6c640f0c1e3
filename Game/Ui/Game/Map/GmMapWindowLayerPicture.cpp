// The picture layer of local-map mode: the current map's own DXT1 picture
// (word 26 of its record) in 256 x 256 tiles, with the fading edge band
// round the bounds, rebuilt only when the shown area leaves the area it was
// built for. A picture that is missing, unreadable, not DXT1 or of an
// unreasonable size leaves the layer empty (logged); the others still draw.
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/GrImage.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgMem.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapPicture.h"

#include <cstring>
#include <vector>

namespace {

// In map units, the same units as the camera's bounds.
constexpr float EDGE_WIDTH = 32;

// Load runs once, in the constructor; after that only the edge band changes. m_picture gates
// everything: while it is null no band is built and nothing draws. Both models live in a space
// whose y is the map's y negated, so map y 100 is model y -100.
class LayerPicture final : public GmMapWindowLayer {
public:
    // Load has to come first, because UpdateEdge returns at once without a picture.
    explicit LayerPicture(GmMapWindowCamera* camera) : GmMapWindowLayer(camera) {
        Load();
        UpdateEdge();
    }
    ~LayerPicture() override {
        if (m_picture)
            GrModelClose(m_picture);
        if (m_edge)
            GrModelClose(m_edge);
    }

    void Prepare(float seconds) override {
        (void)seconds;
        UpdateEdge();
    }

    void Draw(HGrDevice device) override {
        if (!m_picture)
            return;
        // The band can be null when its creation failed; the count of 1 then keeps the null entry
        // out of the draw.
        HGrModel models[2] = {m_picture, m_edge};
        m_camera->ViewPush();
        GmMapWindowDrawModels(device, m_edge ? 2 : 1, models);
        GmMapWindowCamera::ViewPop();
    }

    void Describe(GmMapWindowLayerInfo* info) const override {
        info->kinds |= GM_MAP_WINDOW_LAYER_PICTURE;
        info->pictureTiles = m_picture ? m_tiles : 0;
    }

private:
    void Load() {
        const ConstMissionData* record = GmMapGetRecord(GmMapGetCurrentMap());
        // A map without a record or a picture id returns here without a log line.
        if (!record || !record->fileId26)
            return;
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(record->fileId26, path);
        ImgLevelTable bits = nullptr;
        uint32_t format = 0, levels = 0;
        Coord2u dims = {0, 0};
        if (!GrImageReadFile(path, &bits, nullptr, &format, &dims, &levels) || !bits) {
            LogWrite(LOG_ERROR, "Map window: the map picture %u does not read as an image", record->fileId26);
            return;
        }
        // From here on bits is owned by this method, so each way out frees it.
        if (format != GR_FORMAT_DXT1 || !dims.x || !dims.y || dims.x > GM_MAP_PICTURE_MAX_SIDE ||
            dims.y > GM_MAP_PICTURE_MAX_SIDE) {
            LogWrite(LOG_ERROR, "Map window: the map picture %u (format %u, %u x %u) is not a DXT1 map picture",
                     record->fileId26, format, dims.x, dims.y);
            GrImageFree(bits);
            return;
        }
        const Coord2u grid = GmMapPictureGrid(dims);
        std::vector<HGrMaterial> materials;
        const uint32_t op = 7, param = 0x19A;
        for (uint32_t r = 0; r < grid.y; ++r)
            for (uint32_t c = 0; c < grid.x; ++c) {
                ImgLevelTable tile = ImgMemAlloc(GR_FORMAT_DXT1, {GM_MAP_PICTURE_TILE, GM_MAP_PICTURE_TILE}, 1,
                                                 nullptr);
                HGrTexture texture = nullptr;
                if (tile) {
                    GmMapPictureTile(bits[0], dims, c, r, tile[0]);
                    texture = GrTextureCreate(tile, GR_FORMAT_DXT1, {GM_MAP_PICTURE_TILE, GM_MAP_PICTURE_TILE}, 1,
                                              0x20);
                    ImgMemFree(tile);
                }
                // A failed tile still pushes a null, which keeps one entry per grid cell in row
                // order and lets the check below see the failure.
                materials.push_back(
                    texture ? GrMaterialCreate(1, &texture, &op, &param, nullptr, nullptr, 0x20003E0, 0) : nullptr);
                if (texture)
                    GrTextureClose(texture);
            }
        GrImageFree(bits);
        // One missing tile drops the whole picture; a model is never made with holes in it.
        bool complete = true;
        for (HGrMaterial m : materials)
            complete = complete && m;
        if (complete) {
            // The rectangle covers whole tiles, not dims: a grid of 3 x 2 gives {0, -512, 768, 0}
            // and 6 tiles, with the top edge at y 0.
            const float w = float(GM_MAP_PICTURE_TILE * grid.x), h = float(GM_MAP_PICTURE_TILE * grid.y);
            m_picture = GmMapTiledModelCreate({0, -h, w, 0}, grid, {GM_MAP_PICTURE_TILE, GM_MAP_PICTURE_TILE}, 0,
                                              materials.data());
            m_tiles = grid.x * grid.y;
        }
        // The local handles are closed whether or not the model was made.
        for (HGrMaterial m : materials)
            if (m)
                GrMaterialClose(m);
        if (m_picture)
            GmMapWindowPlaceIdentity(m_picture);
    }

    void UpdateEdge() {
        if (!m_picture)
            return;
        MathVec2 e, c;
        m_camera->View(&e, &c);
        // The shown area in model space: a centre y of 100 and a height of 60 give -130 to -70.
        const MathRect q = {c.x - e.x / 2, -c.y - e.y / 2, c.x + e.x / 2, -c.y + e.y / 2};
        // The band is kept while the view stays inside the area it was built for, as when zooming
        // in on the spot. That area has no margin, so a pan at the same zoom rebuilds it.
        if (m_edge && q.x0 >= m_built.x0 && q.y0 >= m_built.y0 && q.x1 <= m_built.x1 && q.y1 <= m_built.y1)
            return;
        // Recording the area before the band exists does no harm: if creation fails, m_edge stays
        // null and the test above lets the next call try again.
        m_built = q;
        const uint32_t* b = m_camera->bounds;
        // Negating y swaps the two y edges, so that y0 stays the smaller: {0, 0, 625, 625} becomes
        // {0, -625, 625, 0}. The conversion to float comes before the minus, as negating the
        // unsigned value would wrap.
        const MathRect bounds = {float(b[0]), -float(b[3]), float(b[2]), -float(b[1])};
        if (m_edge)
            GmMapEdgeBandUpdate(m_edge, bounds, EDGE_WIDTH, q);
        else if ((m_edge = GmMapEdgeBandCreate(bounds, EDGE_WIDTH, q)))
            GmMapWindowPlaceIdentity(m_edge);
    }

    HGrModel m_picture = nullptr;
    HGrModel m_edge = nullptr;
    // The view rectangle of the last band build, in model space; it means nothing while m_edge is
    // null.
    MathRect m_built = {0, 0, 0, 0};
    uint32_t m_tiles = 0;
};

}  // namespace

// The caller owns the returned layer; the camera must outlive it, as each Prepare and Draw reads
// it.
GmMapWindowLayer* GmMapWindowLayerPictureCreate(GmMapWindowCamera* camera) {
    return new LayerPicture(camera);
}
