// The command flags layer: the party's flag and the flags of the first three
// of the player's heroes, each a 32 x 32 cell of the flag art (column = the
// flag, the lower row when a shown marker stands close by), kept at their
// size on the screen at every zoom.
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharQuest.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"

#include <algorithm>
#include <cmath>

namespace {

// Keeps four flag models in step with points from the client and places them on the map. The
// constructor builds a quad and a model per flag on one shared material, then feeds the first
// points through SetFlag, the same path later messages take. SetFlag stores the point, decides
// whether the flag is visible, picks its art row and hands over to Place, which sets the model's
// transform from the camera. A zoom change needs only Place, since neither the points nor the art
// depend on the zoom.
constexpr uint32_t FILE_FLAG_ART = 256682;
constexpr uint32_t FLAGS = 4;
// A flag this close to a shown marker (384 world units) takes the lower row.
constexpr float NEAR_SQUARED = 147456;

class LayerHeroFlags final : public GmMapWindowLayer {
public:
    explicit LayerHeroFlags(GmMapWindowCamera* camera) : GmMapWindowLayer(camera) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(FILE_FLAG_ART, path);
        HGrTexture texture = GrTextureCreateFromFile(path, 0x20);
        const uint32_t op = 7, param = 0x192;
        m_material = GrMaterialCreate(1, &texture, &op, &param, nullptr, nullptr, 0x20003E0, 0);
        if (texture)
            GrTextureClose(texture);
        // The models have to exist before the first SetFlag below, which sets visibility, geometry
        // and transform on them. A flag whose quad or material failed keeps a null model: its
        // state is still tracked, but nothing is drawn for it.
        for (uint32_t i = 0; i < FLAGS; ++i) {
            m_flags[i].point = {INFINITY, INFINITY};
            HGrGeoset geoset = BuildQuad(i, false);
            const HandleRec* geometry = HandleRecOf(geoset);
            if (geoset && m_material)
                m_flags[i].model = GrModelCreate(1, &geometry, &m_material, nullptr, nullptr);
            if (geoset)
                GrGeosetClose(geoset);
        }
        const GmMapWindowClient& client = GmMapWindowGetClient();
        // Starts at infinity so that a client without the callback leaves the party's flag hidden.
        CharPoint party{INFINITY, INFINITY, 0, 0};
        if (client.partyFlag)
            client.partyFlag(&party);
        SetFlag(0, {party.x, party.y});
        std::vector<GmMapHero> heroes;
        if (client.heroes)
            client.heroes(&heroes);
        // Flag i belongs to hero i - 1. With two heroes, flags 1 and 2 get their points and flag 3
        // gets infinity, which hides it.
        for (uint32_t i = 1; i < FLAGS; ++i)
            SetFlag(i, i <= heroes.size() ? MathVec2{heroes[i - 1].x, heroes[i - 1].y} : MathVec2{INFINITY, INFINITY});
    }
    ~LayerHeroFlags() override {
        for (Flag& f : m_flags)
            if (f.model)
                GrModelClose(f.model);
        if (m_material)
            GrMaterialClose(m_material);
    }

    void OnUiMessage(uint32_t id, const void* data) override {
        if (!data)
            return;
        if (id == CHAR_MSG_SHARED_POINT) {
            const auto* p = static_cast<const CharPoint*>(data);
            SetFlag(0, {p->x, p->y});
        } else if (id == CHAR_MSG_HERO_POINT) {
            const auto* p = static_cast<const CharMsgHeroPoint*>(data);
            // Only the player's own heroes have flags; another agent's point
            // (a stranger's hero, any agent the server names) is ignored.
            std::vector<GmMapHero> heroes;
            const GmMapWindowClient& client = GmMapWindowGetClient();
            if (client.heroes)
                client.heroes(&heroes);
            const auto it = std::find_if(heroes.begin(), heroes.end(),
                                         [&](const GmMapHero& h) { return h.agent == p->agent; });
            if (it == heroes.end()) {
                LogWrite(LOG_DEBUG, "Map window: flag of agent %u, not a hero of the player; ignored", p->agent);
                return;
            }
            // Flag 0 is the party's, so the hero at index 0 owns flag 1. The hero at index 3 gives
            // k = 4, which has no flag, and the message is dropped.
            const size_t k = size_t(it - heroes.begin()) + 1;
            if (k < FLAGS)
                SetFlag(uint32_t(k), {p->x, p->y});
        }
    }

    // Hidden flags can be skipped, because SetFlag calls Place with the current zoom when one is
    // shown again.
    void OnZoomChanged() override {
        for (uint32_t i = 0; i < FLAGS; ++i)
            if (m_flags[i].shown)
                Place(i);
    }

    void Draw(HGrDevice device) override {
        HGrModel models[FLAGS];
        uint32_t count = 0;
        // Hidden flags are handed over as well; SetFlag has cleared their submodel flags. The
        // array has room for all four, so count stays within it.
        for (const Flag& f : m_flags)
            if (f.model)
                models[count++] = f.model;
        m_camera->ViewPush();
        GmMapWindowDrawModels(device, count, models);
        GmMapWindowCamera::ViewPop();
    }

    void Describe(GmMapWindowLayerInfo* info) const override {
        info->kinds |= GM_MAP_WINDOW_LAYER_HERO_FLAGS;
        for (uint32_t i = 0; i < FLAGS; ++i) {
            const Flag& f = m_flags[i];
            // A hidden flag's point may be infinite, so it is reported as {0, 0} instead of being
            // converted. The last value is the scale Place uses.
            info->flags[i] = {f.shown, f.near, f.shown ? m_camera->WorldToMap(f.point) : MathVec2{0, 0},
                              1 / m_camera->Zoom()};
        }
    }

private:
    // The point is kept in world units so that Place can convert it afresh at each zoom. The shown
    // field follows from the point and is written together with it in SetFlag.
    struct Flag {
        HGrModel model = nullptr;
        MathVec2 point;  // world units
        bool shown = false;
        bool near = false;
    };

    // Builds a quad around the origin with a half-side of 16, so Place can move and scale it by
    // the transform alone. Flag 2 near a marker reads u from 0.5 to 0.75 and v from 0.5 to 1. The
    // two triangles share the edge between vertices 1 and 2.
    static HGrGeoset BuildQuad(uint32_t i, bool near) {
        GmMapVertexCuv v[4];
        GmMapWindowQuad(v, {0, 0}, 16, 0xFFFFFFFF, i * 0.25f, near ? 0.5f : 0.0f, 0.25f, 0.5f);
        const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
        return GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0, v, 6, indices, 0);
    }

    // Whether a marker the map shows stands within reach of the point.
    bool NearMarker(MathVec2 point) const {
        const GmMapWindowClient& client = GmMapWindowGetClient();
        if (!client.markerEnum)
            return false;
        const bool local = GmMapUsesLocalMap();
        uint32_t cursor = 0;
        CharMarkerInfo m{};
        while (client.markerEnum(&cursor, &m)) {
            const float dx = m.point.x - point.x, dy = m.point.y - point.y;
            // Written as a negated less-than so that a marker with a NaN coordinate is skipped
            // too. A marker exactly 384 units away does not count.
            if (!(dx * dx + dy * dy < NEAR_SQUARED))
                continue;
            // A marker counts if its own bit 0 is set, if the local map is in use, or if its block
            // is explored. The block lookup comes last, so it runs only when the other two do not
            // settle it.
            if ((m.b & 1) || local || GmMapIsBlockExplored(m_camera->WorldToMap({m.point.x, m.point.y})))
                return true;
        }
        return false;
    }

    // A point that is not finite (+infinity is the server's "none") hides
    // the flag.
    void SetFlag(uint32_t i, MathVec2 point) {
        Flag& f = m_flags[i];
        // Point and visibility are stored before the model check, so Describe reports them even
        // for a flag without a model.
        f.point = point;
        f.shown = std::isfinite(point.x) && std::isfinite(point.y);
        if (!f.model)
            return;
        GrModelSetSubmodelFlags(f.model, f.shown ? 1 : 0);
        if (!f.shown)
            return;
        // The distance is measured in world units, so a zoom cannot change the row and
        // OnZoomChanged need not repeat this test.
        f.near = NearMarker(point);
        // If the new quad cannot be created, the model keeps the geometry it had and is still
        // moved to the new point.
        if (HGrGeoset geoset = BuildQuad(i, f.near)) {
            GrModelSetGeometry(f.model, 0, HandleRecOf(geoset));
            GrGeosetClose(geoset);
        }
        Place(i);
    }

    void Place(uint32_t i) {
        Flag& f = m_flags[i];
        if (!f.model)
            return;
        // Map y is negated for the drawn world, as for the other quads of the map. At zoom 2 the
        // scale is 0.5: the 32-unit quad covers 16 map units, which the zoom brings back to 32 on
        // the screen.
        const MathVec2 p = m_camera->WorldToMap(f.point);
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformTranslate(GR_TRANSFORM_WORLD, {p.x, -p.y, 0});
        GrTransformScaleUniform(GR_TRANSFORM_WORLD, 1 / m_camera->Zoom());
        GrModelSetTransform(f.model, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
    }

    HGrMaterial m_material = nullptr;
    // Index 0 is the party's flag, 1 to 3 are the heroes' in the order of the client's list.
    Flag m_flags[FLAGS];
};

}  // namespace

GmMapWindowLayer* GmMapWindowLayerHeroFlagsCreate(GmMapWindowCamera* camera) {
    return new LayerHeroFlags(camera);
}
