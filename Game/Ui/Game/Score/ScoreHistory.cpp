// The score history chart (see ScoreHistory.h).
#include "Game/Ui/Game/Score/ScoreHistory.h"

#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexOp.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Char/CharScore.h"
#include "Game/Char/CharScoreCli.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Game/Score/ScoreHistoryGeom.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace {

// Draws one line per team over a time axis that scrolls sideways. Most messages only mark state: a
// new type, a new slice of samples or a scroll sets m_seriesDirty, and the next prepare message
// rebuilds the lines from the samples in view, so several changes cost one rebuild. m_scroll, in
// content pixels, is shared by lines, grid, labels and the view transform, and is changed only in
// Scroll. When the sample count or the width changes, the chart notifies its parent of the extent,
// and the parent may send a scroll message back before that notification returns.
constexpr uint32_t kLayerFlags = 0x20003E0, kTexFlags = 402;
// The background sorts below the grid and the grid below the team lines.
constexpr uint32_t kSortBackground = 4, kSortGrid = 5, kSortLines = 6;
constexpr uint32_t kBackground = 0xc0000000, kGuide = 0xff808080, kAxis = 0xffffffff, kLabel = 0xffffeab8;
constexpr uint32_t kLineAlpha = 192;
constexpr uint32_t kLabelTextStyle = 8;  // the game's smallest
constexpr float kDash = 4, kDashPeriod = 8, kTickTop = 15, kTickBottom = 8, kAxisY = 11;

const ScoreHistoryWorld kDefaultWorld = {CharCliScoreEnumTeams, CharCliScoreGetHistory, CharCliScoreGetSampleCount};
const ScoreHistoryWorld* s_world = &kDefaultWorld;

// The texture has one colour, so a rectangle may use the same texture coordinate at every corner.
// The local texture handle is closed once the material exists; the caller owns the material
// returned and has to close it.
HGrMaterial SolidMaterial(uint32_t argb, uint32_t sort) {
    HGrTexture texture = GrBuildSolidColorTexture(&argb);
    const uint32_t op = GR_TEXOP_BLEND, flags = kTexFlags;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &flags, nullptr, nullptr, kLayerFlags, sort);
    if (texture)
        GrTextureClose(texture);
    return material;
}

// Where a model stands: its world transform moved along x.
void PlaceAt(HGrModel model, float x) {
    if (!model)
        return;
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {x, 0, 0});
    GrModelSetTransform(model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

// A model of solid rectangles {x0, y0, x1, y1}.
HGrModel RectsModel(const std::vector<MathRect>& rects, uint32_t argb, uint32_t sort) {
    if (rects.empty())
        return nullptr;
    std::vector<ScoreHistoryVertex> vertices;
    std::vector<uint16_t> indices;
    for (const MathRect& r : rects) {
        // Indices are relative to the rectangle's first vertex. The second rectangle starts at n =
        // 4, so its triangles are 4, 5, 7 and 4, 7, 6.
        const uint16_t n = uint16_t(vertices.size());
        vertices.push_back({r.x0, r.y0, 0, 0.5f, 0.5f});
        vertices.push_back({r.x1, r.y0, 0, 0.5f, 0.5f});
        vertices.push_back({r.x0, r.y1, 0, 0.5f, 0.5f});
        vertices.push_back({r.x1, r.y1, 0, 0.5f, 0.5f});
        for (uint16_t i : {0, 1, 3, 0, 3, 2})
            indices.push_back(uint16_t(n + i));
    }
    HGrGeoset geoset = GrGeosetCreate(uint32_t(vertices.size()), GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices.data(),
                                      uint32_t(indices.size()), indices.data(), 0);
    HGrMaterial material = SolidMaterial(argb, sort);
    // The geometry handle is passed on only if both it and the material were made; otherwise the
    // result is null. Both local handles are closed in either case, and the caller owns the model.
    const HandleRec* geometry = HandleRecOf(geoset);
    HGrModel model = geoset && material ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
    PlaceAt(model, 0);
    return model;
}

// Clearing the handle makes a second call harmless, which BuildBackground relies on when it closes
// models that were never built.
void CloseModel(HGrModel* model) {
    if (*model)
        GrModelClose(*model);
    *model = nullptr;
}

// Plain handles without a destructor: copying a line into m_teams copies the handles, and
// CloseTeams is what releases them. The position in m_teams is the series number used by the show
// message.
struct TeamLine {
    uint32_t team = 0;
    uint32_t enabled = 1;
    HGrDynaset dynaset = nullptr;
    HGrModel model = nullptr;
    // Counts calls of BuildLine, for the state message; hiding a team must not raise it.
    uint32_t builds = 0;
    uint32_t vertices = 0;
};

class CScoreHistory : public CtlInstance {
public:
    ~CScoreHistory() override {
        CloseTeams();
        CloseModel(&m_background);
        CloseModel(&m_guides);
        CloseModel(&m_axis);
    }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        m_type = uint32_t(createParam);
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_PREPARE);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_SCORE_RESET);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_SCORE_SLICE);
        // No layout has run yet, so this and the labels use the default size of 512 x 256. The
        // lines themselves wait for the first prepare message.
        BuildBackground();
        BuildTeams();
        UpdateLabels();
    }

    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_PREPARE);
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_SCORE_RESET);
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_SCORE_SLICE);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (rec->clientWidth != m_width || rec->clientHeight != m_height) {
            m_width = rec->clientWidth;
            m_height = rec->clientHeight;
            BuildBackground();
            // A new width changes which labels and samples are in view. Going through Scroll with
            // the unchanged offset moves the rebuilt models into place, refreshes the labels and
            // marks the lines for rebuilding.
            Scroll(m_scroll);
        }
        // True from the start, so the first layout reports the extent even when the size equals
        // the default. The flag is cleared before the report because the parent can answer it with
        // a scroll while this call is still running.
        if (m_samplesDirty) {
            m_samplesDirty = false;
            m_seriesDirty = true;
            TellExtent(s_world->sampleCount());
        }
        // Placed last, since both the resize and the parent's answer can change m_scroll and the
        // set of labels.
        PlaceLabels();
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnPrepare(const FrameMsgHdr& hdr, FramePrepareRec* rec) {
        if (m_seriesDirty) {
            // Hidden teams are rebuilt too, so showing one again needs no work beyond its flag.
            for (TeamLine& line : m_teams)
                BuildLine(line);
            m_seriesDirty = false;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_RENDER_3D:
            Render();
            return 1;
        case SCORE_HISTORY_MSG_SHOW_SERIES:
            if (const auto* msg = static_cast<const ScoreHistoryShowSeries*>(data)) {
                // The series is an index into m_teams, not a team id. Only the flag changes and
                // nothing is marked dirty, as Render leaves out the disabled lines.
                if (msg->series < m_teams.size())
                    m_teams[msg->series].enabled = msg->enabled ? 1 : 0;
                else
                    LogWrite(LOG_ERROR, "ScoreHistory: series %u of %zu; ignored", msg->series, m_teams.size());
            }
            return 1;
        case SCORE_HISTORY_MSG_SET_TYPE:
            m_type = uint32_t(reinterpret_cast<uintptr_t>(data));
            // The extent isn't reported again here: it depends on the sample count and the width,
            // not on the type.
            m_seriesDirty = true;
            UpdateLabels();
            return 1;
        case SCORE_HISTORY_MSG_SCROLL:
            Scroll(uint32_t(std::max<intptr_t>(0, reinterpret_cast<intptr_t>(data))));
            return 1;
        case CHAR_MSG_SCORE_RESET:
            // A reset may bring other teams, so the lines are made anew and all start enabled. The
            // extent follows with the queued layout.
            BuildTeams();
            m_samplesDirty = true;
            FrameQueueLayout(hdr.frameId);
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_SCORE_SLICE:
            m_seriesDirty = true;
            // A slice adds samples to known teams, so the teams aren't enumerated again. The
            // extent goes out at once, and a view at its end is scrolled along before the next
            // rebuild.
            TellExtent(s_world->sampleCount());
            return FrameCallBase(hdr, data, out);
        case SCORE_HISTORY_MSG_GET_STATE:
            if (auto* state = static_cast<ScoreHistoryState*>(out)) {
                *state = {m_scroll, m_type, {}, {}, {}, {}};
                for (const TeamLine& line : m_teams) {
                    state->teams.push_back(line.team);
                    state->enabled.push_back(line.enabled);
                    state->lineBuilds.push_back(line.builds);
                    state->lineVertices.push_back(line.vertices);
                }
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }

private:
    // With 300 samples in a width of 512 the extent is 88: 2 pixels a sample make 600, less the
    // 512 in view.
    void TellExtent(uint32_t samples) {
        FrameNotify(m_frameId, FRAME_NOTIFY_EX, ScoreHistoryExtent(samples, m_width), nullptr);
    }

    void CloseTeams() {
        for (TeamLine& line : m_teams) {
            CloseModel(&line.model);
            if (line.dynaset)
                GrDynasetClose(line.dynaset);
        }
        m_teams.clear();
    }

    void BuildTeams() {
        CloseTeams();
        uint32_t cursor = 0;
        // The cursor starts at 0 and a returned 0 ends the walk, so 0 can't be a team here.
        while (const uint32_t team = s_world->enumTeams(&cursor)) {
            TeamLine line;
            line.team = team;
            // White stays in use if the lookup writes no colour.
            uint32_t argb = 0xffffffff;
            ConstColorGetTeamColor(&argb, team);
            // The team colour's own alpha is replaced: 0xffffffff becomes 0xc0ffffff, as 192 is
            // 0xc0.
            HGrMaterial material = SolidMaterial((argb & 0xffffff) | kLineAlpha << 24, kSortLines);
            line.dynaset = GrDynasetCreate(GR_FVF_POSITION | GR_FVF_TEXCOORD0, 0);
            const HandleRec* geometry = HandleRecOf(line.dynaset);
            if (line.dynaset && material) {
                line.model = GrModelCreate(1, &geometry, &material, nullptr, nullptr);
                if (line.model)
                    GrModelSetLayer(line.model, 6);
                PlaceAt(line.model, 0);
            }
            if (material)
                GrMaterialClose(material);
            // Added even when its model could not be made, so the series numbers keep matching the
            // enumeration. BuildLine and Render pass over what is null.
            m_teams.push_back(line);
        }
        m_seriesDirty = true;
    }

    void BuildLine(TeamLine& line) {
        ++line.builds;
        s_world->history(line.team, m_type, &m_samples);
        const uint32_t n = uint32_t(m_samples.size());
        // Only the samples in view get vertices. At scroll 120 the first is sample 60, so of 300
        // samples 240 remain, giving 3 * 240 - 2 = 718 vertices.
        const uint32_t visible = ScoreHistoryVisibleCount(n, m_scroll, m_width);
        const uint32_t first = ScoreHistoryFirstSample(m_scroll);
        line.vertices = ScoreHistoryVertexCount(visible);
        if (!line.dynaset)
            return;
        const uint32_t indexCount = ScoreHistoryIndexCount(visible);
        m_vertices.resize(line.vertices);
        m_indices.resize(indexCount);
        // Built in member buffers first and copied afterwards. The buffers keep their capacity
        // between rebuilds, and the bounds below can be read from them without touching the locked
        // memory.
        ScoreHistoryBuildRibbon(m_samples.data(), first, visible, m_height, m_vertices.data(), m_indices.data());
        // Without samples in view the old indices are dropped, and front() and back() below are
        // never reached on an empty buffer.
        if (!line.vertices) {
            GrDynasetSetIndices(line.dynaset, 0, nullptr);
            return;
        }
        auto* v = static_cast<ScoreHistoryVertex*>(GrDynasetLockVertices(line.dynaset, line.vertices));
        if (v)
            std::copy(m_vertices.begin(), m_vertices.end(), v);
        const float x0 = m_vertices.front().x, x1 = m_vertices.back().x;
        // The bounds follow the part in view, with a margin of 2 to each side and above the
        // chart's height.
        GrDynasetUnlockVertices(line.dynaset, {x0 - 2, 0, 0}, {x1 + 2, m_height + 2, 0});
        if (uint16_t* idx = GrDynasetLockIndices(line.dynaset, indexCount))
            std::copy(m_indices.begin(), m_indices.end(), idx);
        GrDynasetUnlockIndices(line.dynaset);
    }

    // The background, the three dashed guides (1 pixel thick) and the time
    // axis with a tick every 32 pixels, each one model.
    void BuildBackground() {
        CloseModel(&m_background);
        CloseModel(&m_guides);
        CloseModel(&m_axis);
        const float w = std::floor(m_width), h = m_height;
        m_background = RectsModel({{0, 0, w, h}}, kBackground, kSortBackground);
        // One device pixel: any band that tall covers exactly one row of
        // pixel centres, wherever it falls.
        const float px = FrameGetUiScale() > 0 ? FrameGetUiScale() : 1.0f, half = px / 2;
        std::vector<MathRect> dashes;
        for (int k = 1; k <= 3; ++k) {
            // The guides divide the height above the axis strip into quarters. Their dashes run
            // one label step past the right edge, because PlaceModels can set the grid up to that
            // much to the left of the view.
            const float y = SCORE_HISTORY_AXIS_PX + (h - SCORE_HISTORY_AXIS_PX) * float(k) / 4;
            for (float x = 0; x < w + SCORE_HISTORY_LABEL_PX; x += kDashPeriod)
                dashes.push_back({x, y - half, x + kDash, y + half});
        }
        m_guides = RectsModel(dashes, kGuide, kSortGrid);
        std::vector<MathRect> axis = {{0, kAxisY - half, w + SCORE_HISTORY_LABEL_PX, kAxisY + half}};
        for (float x = 0; x < w + SCORE_HISTORY_LABEL_PX; x += SCORE_HISTORY_LABEL_PX)
            axis.push_back({x, kTickBottom, x + px, kTickTop});
        m_axis = RectsModel(axis, kAxis, kSortGrid);
        // New models stand at x = 0, so they have to be moved to the current scroll at once.
        PlaceModels();
    }

    void PlaceModels() {
        // The view is shifted left by m_scroll, so a model placed at m_scroll stays still on
        // screen.
        PlaceAt(m_background, float(m_scroll));
        // The grid moves in whole label steps: at scroll 100 it stands at 96, which is -4 on
        // screen. Ticks thus stay at the same times, and so do the dashes, whose period of 8
        // divides the step of 32.
        const float gridX = float(m_scroll - m_scroll % SCORE_HISTORY_LABEL_PX);
        PlaceAt(m_guides, gridX);
        PlaceAt(m_axis, gridX);
    }

    void Scroll(uint32_t requested) {
        m_seriesDirty = true;
        // The rules decide the final offset; a request of 101 becomes 100. The models and labels
        // below must be updated after it, as both read m_scroll.
        m_scroll = ScoreHistoryScroll(requested);
        PlaceModels();
        UpdateLabels();
    }

    // The labels in view, texts made once per second value.
    void UpdateLabels() {
        m_labelXs = ScoreHistoryLabelXs(m_scroll, m_width);
        for (uint32_t k = 0; k < m_labelXs.size(); ++k) {
            const uint32_t seconds = ScoreHistoryLabelSeconds(m_labelXs[k]);
            // Each second value is formatted once and kept for the life of the chart, so scrolling
            // back and forth reuses the texts.
            auto it = m_labelCache.find(seconds);
            if (it == m_labelCache.end())
                it = m_labelCache.emplace(seconds, ScoreHistoryLabelText(seconds)).first;
            // Labels are reused by their place in view, not by their time: after a scroll the
            // first frame simply gets another text. At scroll 100 the first label is at x = 96 and
            // reads 01:30.
            FrameId label = FrameGetChild(m_frameId, SCORE_HISTORY_CODE_LABEL_FIRST + k);
            if (!label) {
                label = FrameCreate(m_frameId, CTLTEXT_STYLE_HCENTER | CTLTEXT_STYLE_SINGLE_LINE,
                                    SCORE_HISTORY_CODE_LABEL_FIRST + k, CtlTextProc, 0, nullptr);
                FrameSetMouseFlags(label, 0, 0xFFFFFFFF);
                FrameSetTextStyle(label, kLabelTextStyle);
                CtlTextSetColor(label, kLabel);
            }
            if (CtlTextGetText(label) != it->second)
                CtlTextSetText(label, it->second.c_str());
        }
        // Removes labels left over from a wider view. The loop stops at the first code without a
        // frame, so label codes must run on without gaps.
        for (uint32_t k = uint32_t(m_labelXs.size());; ++k) {
            const FrameId label = FrameGetChild(m_frameId, SCORE_HISTORY_CODE_LABEL_FIRST + k);
            if (!label)
                break;
            FrameDestroy(label);
        }
        FrameQueueLayout(m_frameId);
    }

    void PlaceLabels() {
        // Centres each label on its tick, in frame coordinates: for x = 96 at scroll 100 the
        // rectangle starts at 96 - 100 - 16 = -20 and is 32 wide.
        for (uint32_t k = 0; k < m_labelXs.size(); ++k)
            if (const FrameId label = FrameGetChild(m_frameId, SCORE_HISTORY_CODE_LABEL_FIRST + k))
                FrameSetRect(label, {float(m_labelXs[k]) - float(m_scroll) - SCORE_HISTORY_LABEL_PX / 2, 0},
                             {SCORE_HISTORY_LABEL_PX, SCORE_HISTORY_AXIS_PX});
    }

    void Render() {
        const HGrDevice device = FrameGetDevice();
        if (!device || m_width <= 0 || m_height <= 0)
            return;
        // From here to the pops the device works in chart pixels, shifted by the scroll. Both
        // pushes need their pops on the way out, which is why the only early return stands before
        // them.
        GrTransformPush(GR_TRANSFORM_VIEW);
        GrTransformIdentity(GR_TRANSFORM_VIEW);
        GrTransformTranslate(GR_TRANSFORM_VIEW, {-float(m_scroll), 0, 0});
        GrTransformPush(GR_TRANSFORM_PROJECTION);
        GrTransformIdentity(GR_TRANSFORM_PROJECTION);
        GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, m_width, m_height}, 1);
        // Filled again for each render from the current handles, so models closed since the last
        // one can't be drawn.
        m_drawList.clear();
        for (HGrModel m : {m_background, m_guides, m_axis})
            if (m)
                m_drawList.push_back(m);
        // A line without vertices is left out, as well as one that is hidden or has no model.
        for (const TeamLine& line : m_teams)
            if (line.enabled && line.model && line.vertices)
                m_drawList.push_back(line.model);
        // Has to happen while the chart's view and projection are set, and before the draw call
        // that uses the models.
        for (HGrModel m : m_drawList)
            GrModelCaptureTransform(m);
        if (!m_drawList.empty())
            GrDevDrawModels(device, uint32_t(m_drawList.size()), m_drawList.data(), 0);
        GrDevFlush(device);
        GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
        GrTransformPop(GR_TRANSFORM_VIEW, 1);
    }

    float m_width = 512, m_height = 256;
    bool m_seriesDirty = true, m_samplesDirty = true;
    uint32_t m_type = 0;
    uint32_t m_scroll = 0;
    HGrModel m_background = nullptr, m_guides = nullptr, m_axis = nullptr;
    std::vector<TeamLine> m_teams;
    std::vector<uint32_t> m_samples;
    std::vector<ScoreHistoryVertex> m_vertices;
    std::vector<uint16_t> m_indices;
    std::vector<uint32_t> m_labelXs;
    std::unordered_map<uint32_t, std::u16string> m_labelCache;
    std::vector<HGrModel> m_drawList;
};

}  // namespace

// Keeps the pointer, not a copy, so the functions given must stay in place until null restores the
// default. Charts that are already open read the new source only when something next makes them
// rebuild.
void ScoreHistorySetWorld(const ScoreHistoryWorld* world) {
    s_world = world ? world : &kDefaultWorld;
}

int32_t ScoreHistoryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Creating the class comes before any instance, so it is answered here and only adds a style;
    // everything else goes to the chart object.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->styles |= FRAME_STYLE_MOUSE_NDC;
        return FrameCallBase(hdr, data, out);
    }
    return CtlInstanceProc<CScoreHistory>(hdr, data, out);
}
