// The observer's layer: one dot per agent in seven groups (drawn in group
// order, so the later groups lie on top), coloured by the agent's map
// colour, the followed agent ringed; a click on a dot selects the agent as
// the game view does, and a hover names it.
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include "Base/Rtl/Handle.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Base/Rtl/FileId.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Ui/Game/View/GmViewInput.h"
#include "Game/Ui/Game/Map/GmMapWindowClient.h"

#include <cmath>

namespace {

// Rebuilds the agents' dots from the client's callbacks on each Prepare and answers the mouse from
// that same snapshot. Prepare fills the dot list and a matching vertex list, places the ring on
// the followed agent and has Rebuild turn the vertices into one model. Pick searches the dot list
// for clicks and hovers, so it finds agents where they stood at the last Prepare. A click
// broadcasts a selection and marks the focus change it causes, so that the message handler does
// not move the map for it.
constexpr uint32_t FILE_DOT = 50465, FILE_RING = 50466;
constexpr uint32_t DIM = 0x1, SECOND_HALF = 0x2;
// The filter is passed unchanged to the client's enumAgents; the flags decide how the group's dots
// look. DIM halves the colour, SECOND_HALF takes the right half of the dot art.
struct Group {
    uint32_t filter, flags;
};
constexpr Group GROUPS[] = {{0xFC0008, DIM},        {0x140900, DIM}, {0x40001, DIM}, {0x1F8D0, SECOND_HALF},
                            {0x1F808, 0},           {0x5F900, 0},    {0x801, 0}};
// A dot's half-side and pick radius in map units at zoom 1.
constexpr float DOT_HALF = 7;
// The height of the art a dot uses, in texture coordinates from the top: a little less than half
// of the texture.
constexpr float DOT_V = 0.484375f;

class LayerObserver final : public GmMapWindowLayer {
public:
    explicit LayerObserver(GmMapWindowCamera* camera) : GmMapWindowLayer(camera) {
        char16_t path[FILE_ID_MAX_PATH];
        FileIdToPath(FILE_DOT, path);
        HGrTexture texture = GrTextureCreateFromFile(path, 0x20);
        const uint32_t op = 7, param = 0x1E2;
        m_material = GrMaterialCreate(1, &texture, &op, &param, nullptr, nullptr, 0x20003E0, 10);
        if (texture)
            GrTextureClose(texture);
        // The focus message is registered on the camera's frame, and the destructor unregisters it
        // there, so the frame has to outlive this layer.
        FrameRegisterMsg(camera->frame, AV_MSG_FOCUS_CHANGED);
    }
    ~LayerObserver() override {
        FrameUnregisterMsg(m_camera->frame, AV_MSG_FOCUS_CHANGED);
        if (m_model)
            GrModelClose(m_model);
        if (m_ring)
            GrModelClose(m_ring);
        if (m_material)
            GrMaterialClose(m_material);
    }

    void Prepare(float seconds) override {
        (void)seconds;
        const GmMapWindowClient& client = GmMapWindowGetClient();
        // The tooltip of an agent that left goes with it.
        if (m_tipAgent && !(client.agentValid && client.agentValid(m_tipAgent))) {
            m_tipAgent = 0;
            FrameClearTooltip(m_camera->frame);
        }
        // Everything is gathered anew, so agents that moved or left need no tracking. The ring
        // stays hidden unless the followed agent turns up in a group below.
        m_dots.clear();
        m_ringShown = false;
        m_focus = client.focusAgent ? client.focusAgent() : 0;
        // Dividing by the zoom keeps the dots at one size on the screen: at zoom 2 the half-side
        // is 3.5 map units.
        const float h = DOT_HALF / m_camera->Zoom();
        std::vector<GmMapVertexCuv> vertices;
        std::vector<uint32_t> agents;
        for (const Group& g : GROUPS) {
            agents.clear();
            if (client.enumAgents)
                client.enumAgents(g.filter, &agents);
            // An agent returned for two groups gets two dots, the later one on top. An agent
            // without a position, or with one that is not finite, gets none and so cannot be
            // picked either.
            for (uint32_t agent : agents) {
                MathVec3 pos;
                if (!client.agentPos || !client.agentPos(agent, &pos))
                    continue;
                const MathVec2 at = m_camera->WorldToMap({pos.x, pos.y});
                if (!(std::isfinite(at.x) && std::isfinite(at.y)))
                    continue;
                uint32_t colour = client.mapColor ? client.mapColor(agent) : 0xFFFFFFFFu;
                // Halves red, green and blue and keeps alpha: 0xFF80C040 becomes 0xFF406020. The
                // mask removes the bit each channel would shift into the one below it.
                if (g.flags & DIM)
                    colour = (colour & 0xFF000000u) | ((colour >> 1) & 0x007F7F7Fu);
                const float u0 = (g.flags & SECOND_HALF) ? 0.5f : 0.0f;
                GmMapVertexCuv v[4];
                GmMapWindowQuad(v, {at.x, -at.y}, h, colour, u0, 0, 0.5f, DOT_V);
                vertices.insert(vertices.end(), v, v + 4);
                // Dots and vertices are appended together, so dot n owns vertices 4n to 4n + 3.
                m_dots.push_back({agent, at, h, colour, u0});
                // A focus of 0 means that nobody is followed. If the agent has several dots, the
                // last one sets the ring's place and its half of the art.
                if (agent == m_focus && m_focus)
                    PlaceRing(at, h, u0);
            }
        }
        // Called even with no vertices, because Rebuild also drops the model of the previous pass.
        Rebuild(vertices);
    }

    bool OnMouseDown(MathVec2 pointer, uint32_t flags) override {
        const uint32_t agent = Pick(pointer);
        if (!agent)
            return false;
        // Set before the broadcast, so that a focus message arriving while the broadcast still
        // runs already finds it.
        m_ignoreFocus = true;
        GmGameSelect select = {(flags & 1) ? 3u : 6u, agent};
        FrameBroadcast(GM_MSG_GAME_SELECT, &select, nullptr);
        return true;
    }

    void OnMouseMove(MathVec2 pointer) override {
        const uint32_t agent = Pick(pointer);
        if (agent == m_tipAgent)
            return;
        const GmMapWindowClient& client = GmMapWindowGetClient();
        // An agent without a name counts like no agent: a tooltip still open for another one is
        // closed.
        const char16_t* name = agent && client.agentName ? client.agentName(agent) : nullptr;
        if (name && name[0]) {
            m_tipAgent = agent;
            GmMapWindowShowTip(*m_camera, pointer, name);
        } else if (m_tipAgent) {
            m_tipAgent = 0;
            GmMapWindowShowTip(*m_camera, pointer, nullptr);
        }
    }

    void OnUiMessage(uint32_t id, const void* data) override {
        (void)data;
        if (id != AV_MSG_FOCUS_CHANGED)
            return;
        // The focus change a click on a dot caused keeps the map where it
        // is; any other glides to the new focus.
        if (m_ignoreFocus)
            m_ignoreFocus = false;
        else
            m_camera->SetCenter(m_camera->GetFocus(), false);
    }

    void Draw(HGrDevice device) override {
        HGrModel models[2];
        uint32_t count = 0;
        if (m_model)
            models[count++] = m_model;
        // The ring can be marked as shown while its art failed to load, so the model is tested as
        // well.
        if (m_ringShown && m_ring)
            models[count++] = m_ring;
        m_camera->ViewPush();
        GmMapWindowDrawModels(device, count, models);
        GmMapWindowCamera::ViewPop();
    }

    void Describe(GmMapWindowLayerInfo* info) const override {
        info->kinds |= GM_MAP_WINDOW_LAYER_OBSERVER;
        info->dots = m_dots;
        info->agentHighlight = m_ringShown;
        info->tipAgent = m_tipAgent;
    }

private:
    void PlaceRing(MathVec2 at, float h, float u0) {
        m_ringShown = true;
        // The ring's art is loaded the first time an agent is followed.
        if (!m_ring && !m_ringTried) {
            // Set before the load, so art that fails to load is not requested again on each
            // Prepare.
            m_ringTried = true;
            m_ring = GmMapWindowQuadCreate(FILE_RING, 0x20, 4, 0x99A, 11);
        }
        if (!m_ring)
            return;
        GrTransformPush(GR_TRANSFORM_WORLD);
        GrTransformIdentity(GR_TRANSFORM_WORLD);
        GrTransformTranslate(GR_TRANSFORM_WORLD, {at.x, -at.y, 0});
        GrTransformScaleUniform(GR_TRANSFORM_WORLD, 3 * h);
        GrModelSetTransform(m_ring, 0);
        GrTransformPop(GR_TRANSFORM_WORLD, 1);
        // The texture transform scales the ring's coordinates by half and shifts them by u0, so
        // the ring uses the same half of its art as the dot it surrounds.
        GrTransformPush(GR_TRANSFORM_TEXTURE);
        GrTransformIdentity(GR_TRANSFORM_TEXTURE);
        GrTransformTranslate(GR_TRANSFORM_TEXTURE, {u0, 0, 0});
        GrTransformScale(GR_TRANSFORM_TEXTURE, {0.5f, 0.5f, 1});
        GrModelStoreMatrix(m_ring, 0);
        GrTransformPop(GR_TRANSFORM_TEXTURE, 1);
        GrModelSetColor(m_ring, 0xFFFFFF00u);
    }

    void Rebuild(const std::vector<GmMapVertexCuv>& vertices) {
        // The old model is closed first, so on each early return below the layer has no model and
        // Draw leaves the dots out.
        if (m_model)
            GrModelClose(m_model);
        m_model = nullptr;
        const uint32_t dots = uint32_t(vertices.size() / 4);
        // Sixteen-bit indices reach 16384 dots; more agents than that are not
        // drawn (they still pick).
        const uint32_t drawn = std::min(dots, 16384u);
        if (!drawn || !m_material)
            return;
        std::vector<uint16_t> indices;
        indices.reserve(6 * drawn);
        // Two triangles per dot. The last dot that fits, number 16383, ends at index 4 * 16383 + 3
        // = 65535, the largest a uint16_t holds.
        for (uint32_t d = 0; d < drawn; ++d)
            for (uint32_t k : {0u, 1u, 2u, 2u, 1u, 3u})
                indices.push_back(uint16_t(4 * d + k));
        HGrGeoset geoset = GrGeosetCreate(4 * drawn, GR_FVF_POSITION | GR_FVF_DIFFUSE | GR_FVF_TEXCOORD0,
                                          vertices.data(), 6 * drawn, indices.data(), 0);
        if (!geoset)
            return;
        const HandleRec* geometry = HandleRecOf(geoset);
        m_model = GrModelCreate(1, &geometry, &m_material, nullptr, nullptr);
        GrGeosetClose(geoset);
        if (m_model) {
            GrModelSetLayer(m_model, 6);
            GmMapWindowPlaceIdentity(m_model);
        }
    }

    // The nearest dot within the pick radius whose agent is still valid
    // (the first on ties); 0 for none.
    uint32_t Pick(MathVec2 pointer) const {
        const GmMapWindowClient& client = GmMapWindowGetClient();
        const MathVec2 p = m_camera->ScreenToMap(pointer);
        const float r = DOT_HALF / m_camera->Zoom();
        // Squared distances are compared, which avoids a root. A dot exactly at the radius is not
        // picked, as the test below is strict.
        float best = r * r;
        uint32_t found = 0;
        for (const GmMapWindowLayerInfo::Dot& d : m_dots) {
            const float dx = d.at.x - p.x, dy = d.at.y - p.y, dist = dx * dx + dy * dy;
            // The validity test is needed because the agent may have left since the last Prepare.
            // It runs only for a dot nearer than the best so far, and an agent that fails it does
            // not hide a valid one farther away.
            if (dist < best && client.agentValid && client.agentValid(d.agent))
                best = dist, found = d.agent;
        }
        return found;
    }

    HGrMaterial m_material = nullptr;
    HGrModel m_model = nullptr;
    HGrModel m_ring = nullptr;
    bool m_ringTried = false;
    bool m_ringShown = false;
    uint32_t m_focus = 0;
    // The dots of the last Prepare in drawing order, shared by Pick and Describe.
    std::vector<GmMapWindowLayerInfo::Dot> m_dots;
    bool m_ignoreFocus = false;
    // The agent whose name the tooltip shows, 0 for none. OnMouseMove compares against it to leave
    // the tooltip alone while the pointer stays on one dot.
    uint32_t m_tipAgent = 0;
};

}  // namespace

GmMapWindowLayer* GmMapWindowLayerObserverCreate(GmMapWindowCamera* camera) {
    return new LayerObserver(camera);
}
