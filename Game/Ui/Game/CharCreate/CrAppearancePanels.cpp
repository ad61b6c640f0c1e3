/*
 * Builds the appearance step of character creation: a group of four choice grids whose cells each
 * show a character preview, and a height slider placed against the extent of the preview
 * character. A click, arrow key or slider movement does not change the display directly but writes
 * to the shared CrContext. The CR_MSG_ messages then make grids and slider read the context again,
 * so the context's appearance word is the one source of truth. Hovering a grid opens it and closes
 * the other three. A closed grid only notes that its previews are out of date and catches up when
 * it opens.
 */
#include "Game/Ui/Game/CharCreate/CrAppearancePanels.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/SmoothDamp.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/Game/CharCreate/CrGrid.h"
#include "Game/Ui/Game/CharCreate/CrPregameMsg.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/UiArt.h"

namespace {

// Null means GmDollProc. It is read when CrCellProc handles FRAME_MSG_CLASS_CREATE, so a
// replacement has to be set before that.
FrameProc s_dollProc = nullptr;

constexpr uint32_t kLabelStyle = 8;
constexpr uint32_t kLabelColor = 0xFFFFEAB8;
constexpr uint32_t kAppearanceStep = 3;
constexpr uint32_t kSelectionColor = 0xC0FFEAB8;
constexpr float kCellSize = 68.0f;
constexpr float kCellHoverSize = 78.2f;
// Half of the growth, (78.2 - 68) / 2 = 5.1. Moving the corner back by this much while the size
// grows keeps the cell's centre still, so the three cell constants have to change together.
constexpr float kCellHoverOffset = 5.1f;
constexpr float kCellSmoothing = 0.075f;
constexpr float kFadeSeconds = 0.5f;
constexpr float kFadeTick = 1.0f / 60.0f;
// The timer ids belong to different frames: a grid runs the refresh timer and a cell runs the fade
// timer.
constexpr uint32_t kRefreshTimer = 1;
constexpr uint32_t kFadeTimer = 2;
constexpr uint32_t kHeightProperty = CHAR_APPEARANCE_HEIGHT;

// One grid of the group. CrGroup creates child i from row i and later finds it through the
// CR_GRID_ constants, so the row order has to match those constants.
struct GridRow {
    const char16_t* name;
    unsigned property;
    uint32_t focus;
    uint32_t labelTextId;
};
constexpr GridRow kGrids[CR_GRIDS] = {
    {u"HairStyle", CHAR_APPEARANCE_HAIR_STYLE, 5, 415},
    {u"HairColor", CHAR_APPEARANCE_HAIR_COLOR, 5, 416},
    {u"FaceType", CHAR_APPEARANCE_FACE, 4, 419},
    {u"SkinColor", CHAR_APPEARANCE_SKIN_COLOR, 3, 417},
};

// A grid's and a cell's create parameter.
struct GridParam {
    // Both parameter records are passed by address and live in a local of the creating loop. The
    // receiver has to copy what it needs during OnCreate and must not keep the pointer.
    CrContext* ctx;
    unsigned property;
    uint32_t focus;
};
struct CellParam {
    CrContext* ctx;
    unsigned property;
    unsigned index;
    uint32_t focus;
};

// The create message's data points at a word that holds the parameter, here the address of a
// record or of the context. A zero parameter trips the assert, since the callers dereference the
// result without a test.
uintptr_t CreateParamOf(void* data) {
    ASSERTMSG(data && *static_cast<uintptr_t*>(data), "msg.createParam");
    return *static_cast<uintptr_t*>(data);
}

FrameId MakeLabel(FrameId parent, uint32_t styles, uint32_t code, uint32_t textId) {
    const FrameId label = FrameCreate(parent, styles, code, CtlTextProc, 0, u"Label");
    FrameSetTextStyle(label, kLabelStyle);
    CtlTextSetColor(label, kLabelColor);
    CtlTextSetCodedText(label, TextEncodeId(textId));
    FrameSetMouseFlags(label, 0, 0xffffffffu);
    return label;
}

// A cell of a grid: the character with one choice, growing under the
// pointer and when selected, fading in and out with its grid.
class CrCell : public UiCtlInstance {
public:
    // Copies the parameter first, because everything after it reads m_param. Both dampers start at
    // their targets, offset 0 and size 68, so a new cell does not animate until Retarget changes
    // them.
    void OnCreate(void* data) override {
        m_param = *reinterpret_cast<const CellParam*>(CreateParamOf(data));
        m_offset = {kCellSmoothing, 0, 0, 0};
        m_size = {kCellSmoothing, kCellSize, kCellSize, 0};
        FrameRegisterMsg(m_frameId, FRAME_MSG_TICK);
        FrameSetMouseFlags(m_frameId, FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER, 0);
        const uint32_t focus[2] = {m_param.focus, 1};
        FrameSend(m_frameId, DOLL_MSG_SET_FOCUS, const_cast<uint32_t*>(focus), nullptr);
        // As a bit pattern, -16 has every bit set except the lowest four.
        int32_t mask = -16;
        FrameSend(m_frameId, DOLL_MSG_SET_PART_MASK, &mask, nullptr);
        const uint32_t input[3] = {0, 0, m_param.focus};
        FrameSend(m_frameId, DOLL_MSG_SET_INPUT, const_cast<uint32_t*>(input), nullptr);
        ShowPreview();
    }

    // Only the context changes here. The cell does not mark itself selected: m_selected follows
    // CR_CELL_MSG_SELECTED, which the grid sends to all its cells so that the former choice
    // shrinks as the new one grows.
    void OnMouseDown(void*) override {
        if (FrameIsEnabledInTree(m_frameId))
            CrContextSetAppearance(m_param.ctx, m_param.property, m_param.index);
    }

    // The data pointer serves as a flag: non-null while the pointer is over the cell.
    void OnMouseOver(void* data) override {
        m_hover = data != nullptr;
        Retarget();
    }

    // The dampers advance even while the cell is hidden, so a cell shown later appears at its
    // settled size instead of finishing an old animation. Only a shown cell is placed.
    void OnTick(void* data) override {
        const float dt = data ? static_cast<const FrameTickRec*>(data)->smoothed : 0.0f;
        SmoothDampStep(&m_offset, dt);
        SmoothDampStep(&m_size, dt);
        if (FrameIsShown(m_frameId))
            Place();
    }

    // Moves the opacity linearly and sets the timer again until t reaches 1. For a fade from 0 to
    // 1 in 0.5 s, 0.25 s elapsed gives t = 0.5 and opacity 0.5. The cap on t makes the last step
    // land exactly on m_fadeTo. The division relies on StartFade keeping m_fadeSeconds above zero.
    void OnTimer(void* data) override {
        const auto* timer = static_cast<const FrameTimerRec*>(data);
        if (!timer || timer->id != kFadeTimer)
            return;
        m_fadeElapsed += timer->elapsed;
        const float t = std::min(1.0f, m_fadeElapsed / m_fadeSeconds);
        SetOpacity(m_fadeFrom + (m_fadeTo - m_fadeFrom) * t);
        if (t < 1.0f)
            FrameSetTimer(m_frameId, kFadeTimer, kFadeTick);
    }

    // Handles the two messages a grid sends to its cells. Everything else, the DOLL_MSG_ messages
    // included, returns false as not handled here.
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t* result) override {
        switch (hdr.msgId) {
        case CR_CELL_MSG_SELECTED:
            // The flag is the pointer value itself, 0 or 1, and must not be dereferenced.
            m_selected = data != nullptr;
            Retarget();
            *result = 1;
            return true;
        case CR_CELL_MSG_FADE: {
            // Three floats: the start opacity, the end opacity and the seconds. They are copied at
            // once, as they live in the sender's local array.
            const float* fade = static_cast<const float*>(data);
            StartFade(fade[0], fade[1], fade[2]);
            *result = 1;
            return true;
        }
        default:
            return false;
        }
    }

    // Shows the current appearance with just this cell's property replaced by its choice, so
    // neighbouring cells differ in that one property. CrGrid::ShowPreview builds the same word for
    // later refreshes.
    void ShowPreview() {
        const uint32_t word = CrGridPreviewWord(CrContextGetAppearanceWord(*m_param.ctx), m_param.property,
                                                CrContextGetChoiceValue(*m_param.ctx, m_param.property, m_param.index));
        FrameSend(m_frameId, DOLL_MSG_SET_APPEARANCE, const_cast<uint32_t*>(&word), nullptr);
    }

    // Sets targets only; OnTick carries the rectangle towards them. The enlarged cell goes to
    // layer 2, apart from its neighbours on layer 1, because at 78.2 units it reaches beyond its
    // own 68 unit square. The grid's background is on layer 0 and its selection frame on layer 4.
    void Retarget() {
        const bool big = m_hover || m_selected;
        m_offset.target = big ? kCellHoverOffset : 0.0f;
        m_size.target = big ? kCellHoverSize : kCellSize;
        FrameSetLayer(m_frameId, big ? 2 : 1);
    }

    // A cell at rest keeps its rectangle: placing it again every frame would
    // lay the grid out again every frame.
    void Place() {
        const FrameId grid = FrameGetParent(m_frameId);
        const MathRect client = FrameGetClientRect(grid);
        // The position depends on the grid's client height as well as the index, so it is worked
        // out anew on each call and a resized grid moves its cells without any message.
        const CrGridPoint at = CrGridCellPosition(m_param.index, client.y1 - client.y0);
        const float placed[3] = {at.x - m_offset.value, at.y - m_offset.value, m_size.value};
        if (std::fabs(placed[0] - m_placed[0]) < 0.01f && std::fabs(placed[1] - m_placed[1]) < 0.01f &&
            std::fabs(placed[2] - m_placed[2]) < 0.01f)
            return;
        // The comparison is with the last rectangle set, not with the previous tick. Slow movement
        // therefore adds up until it passes 0.01 and is applied, instead of being dropped tick by
        // tick.
        std::copy(placed, placed + 3, m_placed);
        FrameSetRect(m_frameId, {placed[0], placed[1]}, {placed[2], placed[2]});
    }

    // The fade continues from the opacity the cell has now.
    void StartFade(float from, float to, float seconds) {
        // The current opacity is turned into time already spent. Opening from 0 to 1 in 0.5 s with
        // the cell at 0.4 gives t = 0.4 and 0.2 s elapsed, leaving 0.3 s. Closing from 1 to 0 at
        // 0.4 gives t = 0.6. Opening a cell already at 1 gives t = 1, so it stays there. Equal
        // ends also give t = 1, which avoids a division by zero.
        m_fadeFrom = from;
        m_fadeTo = to;
        m_fadeSeconds = seconds > 0 ? seconds : kFadeSeconds;
        const float now = FrameGetOpacity(m_frameId);
        const float span = to - from;
        const float t = span != 0.0f ? std::clamp((now - from) / span, 0.0f, 1.0f) : 1.0f;
        m_fadeElapsed = t * m_fadeSeconds;
        // Drops the step still pending from an earlier fade before setting the first step of this
        // one.
        FrameKillTimer(m_frameId, kFadeTimer);
        FrameSetTimer(m_frameId, kFadeTimer, kFadeTick);
    }

    // The doll and the frame both get the value. StartFade reads the frame's opacity back to find
    // where a fade stands, so the two must be set together.
    void SetOpacity(float opacity) {
        FrameSend(m_frameId, DOLL_MSG_SET_OPACITY, &opacity, nullptr);
        FrameSetOpacity(m_frameId, opacity);
    }

    CellParam m_param{};
    bool m_hover = false;
    bool m_selected = false;
    SmoothDamp m_offset{};
    SmoothDamp m_size{};
    float m_fadeFrom = 0, m_fadeTo = 0, m_fadeSeconds = kFadeSeconds, m_fadeElapsed = 0;
    // Far outside any real position, so the first Place call always differs and sets the
    // rectangle.
    float m_placed[3] = {-1e9f, -1e9f, -1e9f};
};

// The class creation message is answered here, before any CrCell is involved. It makes the doll
// the base of the cell, which is how one frame can be sent both DOLL_MSG_ and CR_CELL_MSG_
// messages.
int32_t CrCellProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = s_dollProc ? s_dollProc : GmDollProc;
        *static_cast<FrameClassCreateRec*>(data)->baseParam = 0;
        return 0;
    }
    return UiCtlInstanceProc<CrCell>(hdr, data, out);
}

// The selection frame around the chosen cell.
int32_t CrSelectionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_REPAINT) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        // Four strips 3 units thick. The upright ones run from t to h - t, so no corner is covered
        // twice: in a frame 85.1 high they span 3 to 82.1.
        if (rec->layers & 1) {
            const float w = rec->width, h = rec->height, t = 3.0f;
            FrameAddSolidModel(hdr.frameId, {0, 0, w, t}, kSelectionColor, 0, nullptr);
            FrameAddSolidModel(hdr.frameId, {0, h - t, w, h}, kSelectionColor, 0, nullptr);
            FrameAddSolidModel(hdr.frameId, {0, t, t, h - t}, kSelectionColor, 0, nullptr);
            FrameAddSolidModel(hdr.frameId, {w - t, t, w, h - t}, kSelectionColor, 0, nullptr);
        }
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

// The choices of one property. CrGridUpdateFor sorts each context message into a selection change,
// a staggered refresh of the previews or a full one. The two changed flags carry refreshes over to
// the next opening.
class CrGrid : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        const GridParam& param = *reinterpret_cast<const GridParam*>(CreateParamOf(data));
        m_ctx = param.ctx;
        m_property = param.property;
        const unsigned row = RowOf(m_property);
        MakeLabel(m_frameId, 0, CR_GRID_CHILD_LABEL, kGrids[row].labelTextId);
        // All CR_GRID_CELLS cells are created once, whatever the current count, because the count
        // is read from the context and can change later. They start hidden; Open shows those below
        // the count.
        for (unsigned i = 0; i < CR_GRID_CELLS; ++i) {
            const CellParam cell{m_ctx, m_property, i, param.focus};
            // Names count from one and indices from zero, so cell 0 is Face1 and cell 15 is
            // Face16. The names are the same in every grid, whatever its property.
            const std::u16string name = u"Face" + Number(i + 1);
            const FrameId frame = FrameCreate(m_frameId, 0x18200 | FRAME_STYLE_HIDDEN, CR_GRID_CHILD_FIRST_CELL + i,
                                              CrCellProc, reinterpret_cast<uintptr_t>(&cell), name.c_str());
            FrameSetLayer(frame, 1);
        }
        const FrameId background = FrameCreate(m_frameId, 0, CR_GRID_CHILD_BACKGROUND, UiArtFrameProc, 0,
                                               u"Background");
        // The resting opacity of a closed grid: Open fades the background between 0.1 and 1, and
        // the selection frame between 0 and 1.
        FrameSetOpacity(background, 0.1f);
        FrameSetLayer(background, 0);
        const FrameId selection = FrameCreate(m_frameId, 0, CR_GRID_CHILD_SELECTION, CrSelectionProc, 0,
                                              u"Selection");
        FrameSetOpacity(selection, 0.0f);
        FrameSetLayer(selection, 4);
        FrameSetMouseFlags(selection, 0, 0xffffffffu);
        for (uint32_t msg : {CR_MSG_SEX, CR_MSG_APPEARANCE, CR_MSG_CHAPTER, CR_MSG_PROFESSION, 0x20000007u,
                             CR_MSG_STATE})
            FrameRegisterMsg(m_frameId, msg);
        FrameApplyForm(m_frameId, u"CharCreate-AppearancePick");
        FrameSend(Cell(0), CR_CELL_MSG_SELECTED, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        for (uint32_t key : {CR_KEY_DOWN, CR_KEY_LEFT, CR_KEY_RIGHT, CR_KEY_UP})
            FrameRegisterHotkey(m_frameId, key, FRAME_HOTKEY_ANY_MODIFIERS);
    }

    // The size follows the choice count, so a change of sex or profession has to invalidate the
    // layout as well as the previews.
    void OnMeasure(void* data) override {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        const CrGridPoint size = CrGridMeasure(Count());
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        FrameSetRect(FrameGetChild(m_frameId, CR_GRID_CHILD_BACKGROUND), {0, 0}, {rec.clientWidth, rec.clientHeight});
        FrameSetRect(FrameGetChild(m_frameId, CR_GRID_CHILD_LABEL), {8, rec.clientHeight - 22},
                     {rec.clientWidth - 16, 20});
        // The selection frame is placed from the client height, so it has to follow each layout.
        // Cells are not placed here, as each does that in its own tick.
        PlaceSelection();
    }

    void OnKeyDown(void* data) override {
        const auto* key = static_cast<const FrameKeyCodeRec*>(data);
        const unsigned n = Count();
        // All four grids register the same arrow hotkeys; the test of m_open lets only the open
        // one act on them.
        if (!key || !m_open || n == 0)
            return;
        const int32_t next = CrGridNavigate(key->key, static_cast<int32_t>(Current()), n);
        // A negative result means the key leads to no other choice.
        if (next < 0)
            return;
        ASSERTMSG(next < static_cast<int32_t>(n), "newValue >= 0 && newValue < (signed)valueCount");
        CrContextSetAppearance(m_ctx, m_property, static_cast<unsigned>(next));
    }

    // Refreshes one cell per timer step, which spreads the cost of rebuilding the previews. The
    // count is read anew at each step, and a negative cell ends the pass by not setting the timer
    // again.
    void OnTimer(void* data) override {
        const auto* timer = static_cast<const FrameTimerRec*>(data);
        if (!timer || timer->id != kRefreshTimer)
            return;
        const int32_t cell = CrGridRefreshNext(&m_refresh, Count());
        if (cell < 0)
            return;
        ShowPreview(static_cast<unsigned>(cell));
        FrameSetTimer(m_frameId, kRefreshTimer, 1.0f / CR_GRID_REFRESH_DIVISOR);
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) override {
        if (hdr.msgId == CR_GRID_MSG_OPEN) {
            Open(data != nullptr);
            *result = 1;
            return true;
        }
        if (hdr.msgId == CR_GRID_MSG_IS_OPEN) {
            if (out)
                *static_cast<uint32_t*>(out) = m_open ? 1 : 0;
            *result = 1;
            return true;
        }
        // This has to come after the CR_GRID_MSG_OPEN case, whose data is a flag of 0 or 1 and not
        // an address. The context messages carry a pointer to a 32-bit value; null counts as 0.
        const uint32_t param = data ? *static_cast<const uint32_t*>(data) : 0;
        if (hdr.msgId == CR_MSG_STATE) {
            const uint32_t step = m_ctx->state;
            // Open only records the flag while another step is showing. On entering the appearance
            // step it is therefore run again with that stored flag, to fade the cells in or out
            // and do any refresh still due. A repeated message for step 3 changes nothing.
            if (step == kAppearanceStep && m_step != kAppearanceStep) {
                m_step = step;
                Open(m_open);
                RefreshSelection();
            }
            m_step = step;
            return false;
        }
        switch (CrGridUpdateFor(hdr.msgId, param, m_property)) {
        case CrGridUpdate::Selection:
            RefreshSelection();
            break;
        case CrGridUpdate::Staggered:
            // Set whether or not the grid is open. Both flags are cleared only in Open, when the
            // grid opens during the appearance step.
            m_otherChanged = true;
            if (m_open)
                RestartStagger();
            break;
        case CrGridUpdate::Full:
            m_sexOrProfessionChanged = true;
            FrameInvalidateLayout(m_frameId);
            if (m_open)
                RefreshAll();
            break;
        case CrGridUpdate::None:
            break;
        }
        return false;
    }

    // Records the wish first and stops there outside the appearance step; the CR_MSG_STATE case
    // calls it again later. During the step it fades the cells below the count, hides the rest,
    // and when opening also does the refreshes missed while closed and takes the focus.
    void Open(bool open) {
        m_open = open;
        if (m_ctx->state != kAppearanceStep)
            return;
        const unsigned n = Count();
        for (unsigned i = 0; i < CR_GRID_CELLS; ++i) {
            const FrameId cell = Cell(i);
            if (i >= n) {
                FrameShow(cell, false);
                continue;
            }
            float fade[3] = {open ? 0.0f : 1.0f, open ? 1.0f : 0.0f, kFadeSeconds};
            if (open) {
                FrameShow(cell, true);
                // A pause in [0, 2) s, so the cells do not move in step.
                float pause = static_cast<float>(m_ctx->host->Random() % 2000) / 1000.0f;
                FrameSend(cell, DOLL_MSG_SET_PAUSE, &pause, nullptr);
            }
            FrameSend(cell, CR_CELL_MSG_FADE, fade, nullptr);
        }
        const FrameId background = FrameGetChild(m_frameId, CR_GRID_CHILD_BACKGROUND);
        const FrameId selection = FrameGetChild(m_frameId, CR_GRID_CHILD_SELECTION);
        if (!open) {
            FrameFadeOpacity(background, 1.0f, 0.1f, kFadeSeconds, 0);
            FrameFadeOpacity(selection, 1.0f, 0.0f, kFadeSeconds, 0);
            return;
        }
        // A full refresh also covers what a staggered one would do, so it clears both flags.
        if (m_sexOrProfessionChanged) {
            m_sexOrProfessionChanged = false;
            m_otherChanged = false;
            RefreshAll();
        } else if (m_otherChanged) {
            m_otherChanged = false;
            RestartStagger();
        }
        FrameFadeOpacity(background, 0.1f, 1.0f, kFadeSeconds, 0);
        FrameFadeOpacity(selection, 0.0f, 1.0f, kFadeSeconds, 0);
        FrameSetFocus(m_frameId);
    }

    // Starts again from the first cell even in the middle of a pass, because the cells already
    // done show the older appearance word. Killing the timer first drops the step still pending
    // from the old pass.
    void RestartStagger() {
        CrGridRefreshRestart(&m_refresh);
        FrameKillTimer(m_frameId, kRefreshTimer);
        FrameSetTimer(m_frameId, kRefreshTimer, 1.0f / CR_GRID_REFRESH_DIVISOR);
    }

    // Rebuilds every preview at once instead of one per timer step, then the selection, since the
    // count and the current index may both have changed.
    void RefreshAll() {
        const unsigned n = Count();
        for (unsigned i = 0; i < n; ++i)
            ShowPreview(i);
        RefreshSelection();
    }

    void RefreshSelection() {
        const unsigned n = Count();
        const unsigned current = Current();
        // Goes through all cells, not just the old and new choice, so the grid need not remember
        // which cell was selected before.
        for (unsigned i = 0; i < CR_GRID_CELLS; ++i) {
            FrameSend(Cell(i), CR_CELL_MSG_SELECTED, reinterpret_cast<void*>(uintptr_t(i == current)), nullptr);
            if (i >= n)
                FrameShow(Cell(i), false);
        }
        PlaceSelection();
    }

    // The frame encloses the enlarged cell: horizontally that cell spans -5.1 to 73.1 from its
    // base position and the frame -8.1 to 77. The index is capped at the last cell, so the frame
    // stays within the grid's cells even for a larger index.
    void PlaceSelection() {
        const MathRect client = FrameGetClientRect(m_frameId);
        const CrGridPoint at = CrGridCellPosition(std::min(Current(), CR_GRID_CELLS - 1), client.y1 - client.y0);
        FrameSetRect(FrameGetChild(m_frameId, CR_GRID_CHILD_SELECTION), {at.x - 8.1f, at.y - 7.1f}, {85.1f, 85.1f});
    }

    void ShowPreview(unsigned index) {
        const uint32_t word = CrGridPreviewWord(CrContextGetAppearanceWord(*m_ctx), m_property,
                                                CrContextGetChoiceValue(*m_ctx, m_property, index));
        FrameSend(Cell(index), DOLL_MSG_SET_APPEARANCE, const_cast<uint32_t*>(&word), nullptr);
    }

    unsigned Count() const { return CrContextGetChoiceCount(*m_ctx, m_property); }
    unsigned Current() const { return CrContextGetChoiceIndex(*m_ctx, m_property); }
    FrameId Cell(unsigned i) const { return FrameGetChild(m_frameId, CR_GRID_CHILD_FIRST_CELL + i); }

    // Finds the table row for a property. An unknown property trips the assert; past it, row 0 is
    // used.
    static unsigned RowOf(unsigned property) {
        for (unsigned row = 0; row < CR_GRIDS; ++row)
            if (kGrids[row].property == property)
                return row;
        ASSERTMSG(false, "grid property");
        return 0;
    }
    static std::u16string Number(unsigned n) {
        std::u16string out;
        const std::string digits = std::to_string(n);
        // Decimal digits have the same codes in UTF-16, so widening each char is enough.
        out.assign(digits.begin(), digits.end());
        return out;
    }

    CrContext* m_ctx = nullptr;
    unsigned m_property = 0;
    // The state last asked for, kept even while another step is showing.
    bool m_open = false;
    bool m_otherChanged = false;
    bool m_sexOrProfessionChanged = false;
    CrGridRefresh m_refresh;
    // The step last seen, kept so that the CR_MSG_STATE case can tell entering the appearance step
    // from staying in it.
    uint32_t m_step = kAppearanceStep;
};

int32_t CrGridProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrGrid>(hdr, data, out);
}

// The group: four grids, one open at a time, following the pointer.
class CrGroup : public UiCtlInstance {
public:
    // The create parameter is the context pointer itself, not a record. Child codes are the row
    // numbers, which Grid relies on. The hair style grid is the one opened at the start; the
    // others keep their closed default.
    void OnCreate(void* data) override {
        m_ctx = reinterpret_cast<CrContext*>(CreateParamOf(data));
        for (unsigned i = 0; i < CR_GRIDS; ++i) {
            const GridParam param{m_ctx, kGrids[i].property, kGrids[i].focus};
            FrameCreate(m_frameId, 0, i, CrGridProc, reinterpret_cast<uintptr_t>(&param), kGrids[i].name);
        }
        FrameApplyForm(m_frameId, u"CharCreate-AppearanceGroup");
        FrameRegisterMsg(m_frameId, CR_MSG_SEX);
        FrameRegisterMsg(m_frameId, CR_MSG_PROFESSION);
        FrameRegisterMsg(m_frameId, FRAME_MSG_HOVER_CHANGED);
        QueueGrids();
        FrameSend(FrameGetChild(m_frameId, CR_GRID_HAIR_STYLE), CR_GRID_MSG_OPEN,
                  reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    }

    void OnLayout(void* data) override {
        const auto& rec = *static_cast<const FrameLayoutRec*>(data);
        const float w = rec.clientWidth, h = rec.clientHeight;
        const MathVec2 hairStyle = Measure(CR_GRID_HAIR_STYLE), hairColor = Measure(CR_GRID_HAIR_COLOR);
        const MathVec2 face = Measure(CR_GRID_FACE), skin = Measure(CR_GRID_SKIN_COLOR);
        // Two columns at the screen's sides, each grid's second 40 units
        // below its first.
        const float hairY = h - hairStyle.y - 36, faceY = h - face.y - 36;
        FrameSetRect(Grid(CR_GRID_HAIR_STYLE), {20, hairY}, hairStyle);
        FrameSetRect(Grid(CR_GRID_HAIR_COLOR), {20, hairY - 40 - hairColor.y}, hairColor);
        FrameSetRect(Grid(CR_GRID_FACE), {w - face.x - 20, faceY}, face);
        FrameSetRect(Grid(CR_GRID_SKIN_COLOR), {w - skin.x - 20, faceY - 40 - skin.y}, skin);
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void*, void*, int32_t*) override {
        if (hdr.msgId == CR_MSG_SEX || hdr.msgId == CR_MSG_PROFESSION)
            QueueGrids();
        return false;
    }

    // Takes the frame now under the pointer, the first entry of the array. It may be a cell or a
    // label, hence the descendant test. When no grid is hit nothing is sent, so the last grid
    // stays open after the pointer leaves it.
    int32_t OnHover(const FrameId* frames) {
        const FrameId over = frames ? frames[0] : 0;
        if (!over || !FrameIsShown(m_frameId))
            return 0;
        unsigned hit = CR_GRIDS;
        for (unsigned i = 0; i < CR_GRIDS; ++i)
            if (over == Grid(i) || FrameIsDescendant(Grid(i), over))
                hit = i;
        if (hit == CR_GRIDS)
            return 0;
        // Each grid is told its state, the others to close and the hit one to open, which keeps a
        // single grid open.
        for (unsigned i = 0; i < CR_GRIDS; ++i)
            FrameSend(Grid(i), CR_GRID_MSG_OPEN, reinterpret_cast<void*>(uintptr_t(i == hit)), nullptr);
        return 0;
    }

    // The group is invalidated along with its grids because its own layout positions them by their
    // measured sizes.
    void QueueGrids() {
        for (unsigned i = 0; i < CR_GRIDS; ++i)
            FrameInvalidateLayout(Grid(i));
        FrameInvalidateLayout(m_frameId);
    }
    MathVec2 Measure(unsigned grid) const { return FrameMeasureUnconstrained(Grid(grid)); }
    FrameId Grid(unsigned i) const { return FrameGetChild(m_frameId, i); }

    CrContext* m_ctx = nullptr;
};

// The height slider beside the preview character.
class CrBodyScale : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        m_ctx = reinterpret_cast<CrContext*>(CreateParamOf(data));
        const FrameId label = MakeLabel(m_frameId, 0x24000, CR_BODY_CHILD_LABEL, 418);
        (void)label;
        m_slider = FrameCreate(m_frameId, CTL_SLIDER_STYLE_VERTICAL, CR_BODY_CHILD_SLIDER, UiCtlSliderProc, 0,
                               u"ScaleSlider");
        CtlSliderSetRange(m_slider, CR_HEIGHT_MIN, CR_HEIGHT_MAX);
        const FrameId marker = FrameCreate(m_frameId, 0, CR_BODY_CHILD_MARKER, UiArtFrameProc, 0, u"SliderMarker");
        FrameSetMouseFlags(marker, 0, 0xffffffffu);
        CtlSliderSetValue(m_slider, CrHeightFromWord(CrContextGetAppearanceWord(*m_ctx)));
        FrameApplyForm(m_frameId, u"CharCreate-AppearanceBodyScale");
        PlaceSelf();
        for (uint32_t msg : {uint32_t(FRAME_MSG_PREPARE), CR_MSG_APPEARANCE, CR_MSG_SEX, CR_MSG_PROFESSION,
                             0x20000007u})
            FrameRegisterMsg(m_frameId, msg);
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        if (n.childFrameId != m_slider)
            return;
        // Both notifications write the height, so the character follows the slider during a drag
        // as well as at its end. CrHeightToField turns the slider value into the field's form, the
        // counterpart of CrHeightFromWord.
        if (n.notifyId == CTL_SLIDER_NOTIFY_CHANGED || n.notifyId == CTL_SLIDER_NOTIFY_ENDED)
            CrContextSetAppearance(m_ctx, kHeightProperty,
                                   CrHeightToField(static_cast<int32_t>(static_cast<intptr_t>(n.param))));
    }

    void OnShow(void* data) override {
        if (data)
            FrameFadeOpacity(m_frameId, 0.0f, 1.0f, 1.0f, 4);
    }

    // The panel takes the right half of the screen; the next frame places
    // the slider again.
    void OnLayout(void*) override {
        // Resetting m_upper makes the next extent count as a large change. With upper = 0.6 the
        // difference from 1 is 0.4, above the limit of 0.1, so OnPrepare places the slider again.
        m_lower = m_upper = 1.0f;
        PlaceSelf();
    }

    // Sets the rectangle only when it differs, as this is also called from OnLayout. A 1600 by 900
    // screen gives origin (800, 0) and size 800 by 900.
    void PlaceSelf() {
        const MathVec2 screen = FrameGetScreenSize();
        const MathRect now = FrameGetOuterRect(m_frameId);
        const float w = screen.x / 2;
        if (now.x0 != w || now.y0 != 0 || now.x1 - now.x0 != w || now.y1 - now.y0 != screen.y)
            FrameSetRect(m_frameId, {w, 0}, {w, screen.y});
    }

    // Asks the pregame frame for the character's lower and upper edge in normalised coordinates.
    // Two zeros, or an edge beyond the -1 to 1 range, count as unknown. Otherwise the slider moves
    // only when upper has changed by more than a tenth: from 0.5, a change to 0.54 is ignored and
    // one to 0.56 is followed. A nearly invisible slider is placed regardless, so it can return at
    // an unchanged extent.
    void OnPrepare(void*) override {
        float extent[2] = {0, 0};
        CrPregameSend(m_ctx->pregameFrame, CR_PREGAME_MSG_EXTENT, nullptr, extent);
        const float lower = extent[0], upper = extent[1];
        if ((lower == 0 && upper == 0) || upper > 1 || lower < -1) {
            m_valid = false;
            Place();
        } else if (std::fabs(upper - m_upper) > 0.1f * std::fabs(m_upper) ||
                   FrameGetOpacity(m_slider) < 0.2f) {
            m_valid = true;
            m_lower = lower;
            m_upper = upper;
            Place();
        }
    }

    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t*) override {
        // Changes to other properties leave the height alone. A message without data names no
        // property and is treated as a possible height change.
        if (hdr.msgId == CR_MSG_APPEARANCE && data && *static_cast<const uint32_t*>(data) != kHeightProperty)
            return false;
        if (hdr.msgId == CR_MSG_APPEARANCE || hdr.msgId == CR_MSG_SEX || hdr.msgId == CR_MSG_PROFESSION ||
            hdr.msgId == 0x20000007u) {
            const int32_t height = CrHeightFromWord(CrContextGetAppearanceWord(*m_ctx));
            // A slider already at the word's height is left untouched, so a height that came from
            // the slider is not written back to it.
            if (CtlSliderGetValue(m_slider) != height)
                CtlSliderSetValue(m_slider, height);
        }
        return false;
    }

    // The slider spans the preview character's height on the right half of
    // the screen; it fades out while the character's extent is unknown.
    void Place() {
        if (!m_slider)
            return;
        if (!m_valid) {
            // OnPrepare calls this for each frame with an unknown extent. m_fadingOut keeps the
            // fade from starting over each time.
            if (FrameGetOpacity(m_slider) > 0.0f && !m_fadingOut) {
                m_fadingOut = true;
                FrameFadeOpacity(m_slider, 1.0f, 0.0f, 1.0f, 0);
            }
            return;
        }
        m_fadingOut = false;
        if (FrameGetOpacity(m_slider) != 1.0f)
            FrameFadeOpacity(m_slider, 0.0f, 1.0f, 1.0f, 0);
        const FrameId parent = FrameGetParent(m_frameId);
        // Converts the normalised edges to the parent's client units. With p.y = 200 and q.y = 700
        // the span is 500: the slider starts at 152 and is 532 high, the marker starts at 168 and
        // is 500 high, and the label sits at 282. An upper edge below the lower one gives a span
        // of 0, not a negative size.
        const MathVec2 p = FrameNormToClient(parent, {0, m_lower});
        const MathVec2 q = FrameNormToClient(parent, {0, m_upper});
        const float w = FrameGetScreenSize().x / 2;
        const float span = std::max(0.0f, q.y - p.y);
        FrameSetRect(m_slider, {0, p.y - 48}, {w, span + 32});
        FrameSetRect(FrameGetChild(m_frameId, CR_BODY_CHILD_MARKER), {w - 32, p.y - 32}, {32, span});
        FrameMoveTo(FrameGetChild(m_frameId, CR_BODY_CHILD_LABEL), {w - 144, p.y + 82});
    }

    CrContext* m_ctx = nullptr;
    FrameId m_slider = 0;
    // The edges last used for placing, which OnPrepare compares against; not necessarily the
    // newest extent.
    float m_lower = 1.0f, m_upper = 1.0f;
    bool m_valid = false;
    bool m_fadingOut = false;
};

}  // namespace

// The hover message is taken out here and given to OnHover, then still passed to the base. The
// hdr.param test comes before the instance is fetched; when it fails, the message takes the
// ordinary route below.
int32_t CrAppearanceGroupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_HOVER_CHANGED && hdr.param && *hdr.param) {
        UiCtlInstanceGet<CrGroup>(hdr)->OnHover(static_cast<const FrameId*>(data));
        return FrameCallBase(hdr, data, out);
    }
    return UiCtlInstanceProc<CrGroup>(hdr, data, out);
}

int32_t CrBodyScaleProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<CrBodyScale>(hdr, data, out);
}

// Passing null brings back GmDollProc.
void CrAppearanceSetDollProc(FrameProc proc) {
    s_dollProc = proc;
}

// The answer starts at 0, so a frame that does not handle the message reads as closed. It reports
// the state last asked for, which a grid records even outside the appearance step.
bool CrGridIsOpen(FrameId grid) {
    uint32_t open = 0;
    FrameSend(grid, CR_GRID_MSG_IS_OPEN, nullptr, &open);
    return open != 0;
}
