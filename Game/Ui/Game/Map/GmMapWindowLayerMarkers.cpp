// The markers layer: the character client's map markers, their icons copied
// into pages of 16 cells of one 128 x 128 texture each, every page one
// submodel of one model; the followed marker's highlight; the tooltip with
// a marker's name; and, for an observer, a click observes the marker.
//
// A marker keeps the cell it was first given while the window lives (its
// quad turns transparent once it is gone), so cells are never reused and
// every 16 new markers add a page. Only the pages whose markers changed are
// rebuilt; a zoom rebuilds them all (the quads keep their size on screen).
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTextureMod.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Game/Char/CharQuest.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"

#include <cmath>

namespace {

constexpr uint32_t PAGE_IMAGES = 16;
constexpr uint32_t PAGE_SIDE = 128, CELL = 32;
constexpr uint32_t FILE_HIGHLIGHT = 191421;
constexpr uint32_t MARKER_ALWAYS_SHOWN = 0x1;
constexpr uint32_t MARKER_IDS = 0x1000;
// A marker is picked within this many map units at zoom 1.
constexpr float PICK_RADIUS = 13;

struct Slot {
    uint32_t id = 0;  // 0: free
    uint32_t image = 0;
    bool visible = false;
};

struct Page {
    HGrGeoset geoset = nullptr;  // null: to rebuild
    HGrMaterial material = nullptr;
    HGrTexture texture = nullptr;
    std::vector<GmMapVertexCuv> vertices;  // as last built
};

class LayerMarkers final : public GmMapWindowLayer {
public:
    explicit LayerMarkers(GmMapWindowCamera* camera) : GmMapWindowLayer(camera) {
        const GmMapWindowClient& client = GmMapWindowGetClient();
        if (client.markerEnum) {
            uint32_t cursor = 0;
            CharMarkerInfo m{};
            std::vector<uint32_t> ids;
            while (client.markerEnum(&cursor, &m))
                ids.push_back(m.markerId);
            for (uint32_t id : ids)
                OnMarkerChanged(id);
        }
    }
    ~LayerMarkers() override {
        if (m_model)
            GrModelClose(m_model);
        if (m_highlight)
            GrModelClose(m_highlight);
        for (Page& p : m_pages) {
            if (p.geoset)
                GrGeosetClose(p.geoset);
            if (p.material)
                GrMaterialClose(p.material);
            if (p.texture)
                GrTextureClose(p.texture);
        }
    }

    void OnUiMessage(uint32_t id, const void* data) override {
        if (id == CHAR_MSG_MARKER) {
            OnMarkerChanged(uint32_t(reinterpret_cast<uintptr_t>(data)));
        } else if (id == CHAR_MSG_MAP_MARKED) {
            const GmMapWindowClient& client = GmMapWindowGetClient();
            if (!client.markerEnum)
                return;
            uint32_t cursor = 0;
            CharMarkerInfo m{};
            std::vector<uint32_t> ids;
            while (client.markerEnum(&cursor, &m))
                ids.push_back(m.markerId);
            for (uint32_t marker : ids)
                OnMarkerChanged(marker);
        }
    }

    void OnZoomChanged() override {
        for (Page& p : m_pages)
            Invalidate(p);
    }

    void Prepare(float seconds) override {
        (void)seconds;
        RebuildPages();
        PlaceHighlight();
    }

    bool OnMouseDown(MathVec2 pointer, uint32_t flags) override {
        (void)flags;
        const uint32_t marker = Pick(pointer);
        if (!marker)
            return false;
        const GmMapWindowClient& client = GmMapWindowGetClient();
        if (client.observing && client.observing() && client.observeMarker)
            client.observeMarker(marker);
        return true;
    }

    void OnMouseMove(MathVec2 pointer) override {
        const uint32_t marker = Pick(pointer);
        if (marker == m_tipMarker)
            return;
        CharMarkerInfo m{};
        const GmMapWindowClient& client = GmMapWindowGetClient();
        if (marker && client.markerGet(marker, &m) && m.text && m.text[0]) {
            m_tipMarker = marker;
            GmMapWindowShowTip(*m_camera, pointer, m.text);
        } else if (m_tipMarker) {
            m_tipMarker = 0;
            GmMapWindowShowTip(*m_camera, pointer, nullptr);
        }
    }

    void Draw(HGrDevice device) override {
        if (!m_model && !m_highlightShown)
            return;
        HGrModel models[2];
        uint32_t count = 0;
        if (m_highlightShown && m_highlight)
            models[count++] = m_highlight;
        if (m_model)
            models[count++] = m_model;
        m_camera->ViewPush();
        GmMapWindowDrawModels(device, count, models);
        GmMapWindowCamera::ViewPop();
    }

    void Describe(GmMapWindowLayerInfo* info) const override {
        info->kinds |= GM_MAP_WINDOW_LAYER_MARKERS;
        info->markerPages = uint32_t(m_pages.size());
        info->markerHighlight = m_highlightShown;
        info->markerHighlightAt = m_highlightAt;
        info->tipMarker = m_tipMarker;
        std::vector<uint32_t> quadOfPage(m_pages.size(), 0);
        for (const Slot& s : m_slots) {
            if (!s.id)
                continue;
            GmMapWindowLayerInfo::Marker out{s.id, s.image, s.visible, {0, 0}, 0, 0};
            const Page& p = m_pages[s.image / PAGE_IMAGES];
            const uint32_t q = quadOfPage[s.image / PAGE_IMAGES]++;
            if (4 * q + 3 < p.vertices.size()) {
                const GmMapVertexCuv& a = p.vertices[4 * q];
                const GmMapVertexCuv& d = p.vertices[4 * q + 3];
                out.at = {(a.x + d.x) / 2, -(a.y + d.y) / 2};
                out.half = (d.x - a.x) / 2;
                out.colour = a.argb;
            }
            info->markers.push_back(out);
        }
    }

private:
    const GmMapWindowClient& Client() const { return GmMapWindowGetClient(); }

    bool Get(uint32_t id, CharMarkerInfo* out) const {
        *out = CharMarkerInfo{};
        return Client().markerGet && Client().markerGet(id, out);
    }

    MathVec2 MapPoint(const CharMarkerInfo& m) const { return m_camera->WorldToMap({m.point.x, m.point.y}); }

    bool Shown(const CharMarkerInfo& m) const {
        return (m.b & MARKER_ALWAYS_SHOWN) || GmMapUsesLocalMap() || GmMapIsBlockExplored(MapPoint(m));
    }

    void Invalidate(Page& p) {
        if (p.geoset)
            GrGeosetClose(p.geoset);
        p.geoset = nullptr;
    }

    void OnMarkerChanged(uint32_t id) {
        // The character client keeps no marker of id 0 or past its table.
        if (id == 0 || id >= MARKER_IDS)
            return;
        if (m_slots.size() <= id)
            m_slots.resize(id + 1);
        Slot& slot = m_slots[id];
        CharMarkerInfo m{};
        const bool exists = Get(id, &m);
        // The tooltip of a marker that went or can no longer be seen goes
        // with it.
        if (id == m_tipMarker && (!exists || !Shown(m))) {
            m_tipMarker = 0;
            FrameClearTooltip(m_camera->frame);
        }
        if (!exists) {
            if (slot.id) {
                slot.visible = false;
                Invalidate(m_pages[slot.image / PAGE_IMAGES]);
            }
            return;
        }
        const bool visible = Shown(m);
        if (!slot.id) {
            if (m_nextImage % PAGE_IMAGES == 0)
                AddPage();
            slot = {id, m_nextImage++, visible};
            Invalidate(m_pages[slot.image / PAGE_IMAGES]);
        } else if (slot.visible != visible) {
            slot.visible = visible;
            Invalidate(m_pages[slot.image / PAGE_IMAGES]);
        }
        CopyIcon(slot, m);
    }

    void AddPage() {
        Page p;
        p.texture = GrTextureCreateBlank(GR_FORMAT_A8R8G8B8, {PAGE_SIDE, PAGE_SIDE}, 0, 0x70);
        const uint32_t op = 7, param = 0x42;
        p.material = GrMaterialCreate(1, &p.texture, &op, &param, nullptr, nullptr, 0x20003E0, 0);
        m_pages.push_back(std::move(p));
        m_modelDirty = true;
    }

    // The icon into the slot's cell, tinted by the marker's team colour;
    // only its first 32 x 32 texels, whatever the file's size.
    void CopyIcon(const Slot& slot, const CharMarkerInfo& m) {
        Page& page = m_pages[slot.image / PAGE_IMAGES];
        if (!page.texture || !m.c)
            return;
        // The icon's file id comes from the server: one no path can name
        // leaves the cell empty.
        if (m.c > FILE_ID_MAX) {
            LogWrite(LOG_ERROR, "Map window: marker %u names icon file %#x, past the file ids; no icon", m.markerId,
                     m.c);
            return;
        }
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(m.c, path);
        HGrTexture icon = GrTextureCreateFromFile(path, 0x70);
        if (!icon)
            return;
        if (m.a)
            if (const float* adjust = ConstColorGetTeamColorAdjust(m.a))
                GrTextureAdjustColors(icon, adjust[0], adjust[1], adjust[2], adjust[3], adjust[4]);
        const uint32_t k = slot.image % PAGE_IMAGES;
        const uint32_t cell[4] = {0, 0, CELL, CELL};
        GrTextureBlt(page.texture, {CELL * (k % 4), CELL * (k / 4)}, icon, cell, 0, 0);
        GrTextureClose(icon);
    }

    void RebuildPages() {
        uint32_t stale = 0;
        for (const Page& p : m_pages)
            stale += p.geoset ? 0 : 1;
        // Handing the model a page's new geometry rebuilds the bounds of
        // every page it holds, so several new pages (a zoom rebuilds them
        // all) make one new model instead of one such rebuild each.
        if (stale > 1)
            m_modelDirty = true;
        if (stale) {
            std::vector<std::vector<GmMapVertexCuv>> lists(m_pages.size());
            const float h = 16 / m_camera->Zoom();
            for (const Slot& s : m_slots) {
                if (!s.id)
                    continue;
                const uint32_t p = s.image / PAGE_IMAGES, k = s.image % PAGE_IMAGES;
                if (m_pages[p].geoset)
                    continue;
                CharMarkerInfo m{};
                MathVec2 at = {0, 0};
                if (Get(s.id, &m))
                    at = MapPoint(m);
                // A point the server sent that is not finite stands at the
                // origin, transparent: nothing drawn may hold a NaN.
                const bool finite = std::isfinite(at.x) && std::isfinite(at.y);
                if (!finite)
                    at = {0, 0};
                const uint32_t colour = s.visible && finite ? 0xFFFFFFFFu : 0x00FFFFFFu;
                const float col = float(k % 4), row = float(k / 4);
                GmMapVertexCuv v[4];
                GmMapWindowQuad(v, {at.x, -at.y}, h, colour, col * CELL / PAGE_SIDE, row * CELL / PAGE_SIDE,
                               float(CELL) / PAGE_SIDE, float(CELL) / PAGE_SIDE);
                lists[p].insert(lists[p].end(), v, v + 4);
            }
            for (size_t i = m_pages.size(); i-- > 0;) {
                Page& page = m_pages[i];
                if (page.geoset)
                    continue;
                page.vertices = std::move(lists[i]);
                const uint32_t quads = uint32_t(page.vertices.size() / 4);
                if (m_indices.size() < 6 * size_t(quads))
                    for (uint32_t q = uint32_t(m_indices.size() / 6); q < quads; ++q)
                        for (uint32_t d : {0u, 1u, 2u, 2u, 1u, 3u})
                            m_indices.push_back(uint16_t(4 * q + d));
                page.geoset = GrGeosetCreate(uint32_t(page.vertices.size()),
                                             GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0,
                                             page.vertices.data(), 6 * quads, m_indices.data(), 0);
                if (m_model && !m_modelDirty && page.geoset)
                    GrModelSetGeometry(m_model, uint32_t(i), HandleRecOf(page.geoset));
            }
        }
        if (m_modelDirty) {
            if (m_model)
                GrModelClose(m_model);
            m_model = nullptr;
            std::vector<const HandleRec*> geometry;
            std::vector<HGrMaterial> materials;
            bool complete = true;
            for (const Page& p : m_pages) {
                complete = complete && p.geoset && p.material;
                geometry.push_back(HandleRecOf(p.geoset));
                materials.push_back(p.material);
            }
            if (complete && !m_pages.empty()) {
                m_model = GrModelCreate(uint32_t(m_pages.size()), geometry.data(), materials.data(), nullptr,
                                        nullptr);
                if (m_model) {
                    GrModelSetLayer(m_model, 6);
                    GmMapWindowPlaceIdentity(m_model);
                }
            }
            m_modelDirty = false;
        }
    }

    // A followed marker whose record is gone has no highlight (the agent
    // views may keep following a marker the server removed).
    void PlaceHighlight() {
        m_highlightShown = false;
        const uint32_t followed = Client().focusMarker ? Client().focusMarker() : 0;
        if (!followed)
            return;
        CharMarkerInfo m{};
        if (!Get(followed, &m))
            return;
        const MathVec2 at = MapPoint(m);
        if (!(std::isfinite(at.x) && std::isfinite(at.y)))
            return;
        m_highlightShown = true;
        m_highlightAt = at;
        // The ring's art is loaded the first time a marker is followed.
        if (!m_highlight && !m_highlightTried) {
            m_highlightTried = true;
            m_highlight = GmMapWindowQuadCreate(FILE_HIGHLIGHT, 0x20, 4, 0, 0);
        }
        if (!m_highlight)
            return;
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformTranslate(GR_TRANSFORM_WORLD, {at.x, -at.y, 0});
        GrTransformScaleUniform(GR_TRANSFORM_WORLD, 32 / m_camera->Zoom());
        GrModelSetTransform(m_highlight, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }

    // The nearest shown marker within the pick radius (the first on ties);
    // 0 for none.
    uint32_t Pick(MathVec2 pointer) const {
        const MathVec2 p = m_camera->ScreenToMap(pointer);
        const float r = PICK_RADIUS / m_camera->Zoom();
        float best = r * r;
        uint32_t found = 0;
        for (const Slot& s : m_slots) {
            if (!s.id || !s.visible)
                continue;
            CharMarkerInfo m{};
            if (!Get(s.id, &m))
                continue;
            const MathVec2 at = MapPoint(m);
            const float dx = at.x - p.x, dy = at.y - p.y, d = dx * dx + dy * dy;
            if (d < best)
                best = d, found = s.id;
        }
        return found;
    }

    std::vector<Slot> m_slots;
    std::vector<Page> m_pages;
    std::vector<uint16_t> m_indices;
    HGrModel m_model = nullptr;
    bool m_modelDirty = false;
    uint32_t m_nextImage = 0;
    HGrModel m_highlight = nullptr;
    bool m_highlightTried = false;
    bool m_highlightShown = false;
    MathVec2 m_highlightAt = {0, 0};
    uint32_t m_tipMarker = 0;
};

}  // namespace

GmMapWindowLayer* GmMapWindowLayerMarkersCreate(GmMapWindowCamera* camera) {
    return new LayerMarkers(camera);
}
