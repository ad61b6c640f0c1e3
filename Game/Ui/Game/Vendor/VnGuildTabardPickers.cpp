// The tabard editor's three pickers (see VnGuildPages.h): the colours
// (three buttons choosing which colour is edited, a brightness slider and a
// grid of the 16 colour ids at the edited colour's brightness), the emblem
// (the choosable emblems in two rows of a horizontally scrolling view,
// kept scrolled to the selected one) and
// the pattern with its variant (four arrows). Each holds its part of the
// design and writes it into, or takes it from, a cape record; the words it
// takes are clamped into range by the design rules, so a cape from the
// server never indexes past a table.
#include "Game/Ui/Game/Vendor/VnGuildPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnGuildRules.h"
#include "Game/Ui/UiTabard.h"

#include <iterator>

namespace {

// Each picker starts from the cape given at creation and then answers the same three messages:
// randomize draws new values, write puts its own fields into the caller's cape, and read takes
// them from one. A player's action changes the picker's state and then notifies the parent without
// saying what changed; the parent fetches the result with write. The three messages themselves
// raise no notification, so whoever randomizes must collect afterwards. An emblem click climbs
// from the item through the grid and the view to the picker, carrying the emblem's index all the
// way.
constexpr uint32_t kTextBackground = 1030, kTextEmblem = 1029, kTextPattern = 1031, kTextPatternLabel = 1028;
constexpr uint32_t kGridLines = 2;
constexpr float kEmblemSide = 64, kButtonHeight = 24;
constexpr uint32_t kScrollTimer = 1;
constexpr float kScrollDelay = 0.1f;
constexpr uint32_t kScrollTries = 50;  // five seconds: a picker never laid out stops asking
// The emblem items show the emblem alone, lit on a dark field.
constexpr uint32_t kEmblemFieldColor = 0, kEmblemInkColor = COLOR_COUNT_GUILD * COLOR_COUNT_GUILD_BRIGHTNESS - 1;

// Null is a normal value here and means the guild has no cape to start from. VnTabardFromCape is
// handed it as it is.
const GuildCape* CapeParam(uintptr_t param) {
    return reinterpret_cast<const GuildCape*>(param);
}

class ColorPicker : public CtlInstance {
public:
    // Only the colours in it are used after creation. The other parts are neither updated nor
    // written out, as they belong to the other pickers.
    VnTabardDesign m_design{};
    // Serves both as an index into the design's colours and as the child code of the matching
    // button, so the button codes and the colour indexes must stay equal.
    uint32_t m_currColor = VN_TABARD_COLOR_EMBLEM;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_design = VnTabardFromCape(CapeParam(param));
        const FrameId f = hdr.frameId;
        const struct {
            uint32_t code, text;
            const char16_t* name;
        } buttons[] = {{VN_TABARD_COLOR_CODE_BACKGROUND, kTextBackground, u"BtnBackground"},
                       {VN_TABARD_COLOR_CODE_EMBLEM, kTextEmblem, u"BtnEmblem"},
                       {VN_TABARD_COLOR_CODE_PATTERN, kTextPattern, u"BtnPattern"}};
        for (const auto& b : buttons) {
            const FrameId button = FrameCreate(f, CTL_BTN_STYLE_CHECK, b.code, UiCtlBtnProc, 0, b.name);
            CtlBtnSetCodedText(button, TextEncodeId(b.text));
        }
        const FrameId slider = FrameCreate(f, 0, VN_TABARD_COLOR_CODE_BRIGHTNESS, UiCtlSliderProc, 0, u"Brightness");
        CtlSliderSetRange(slider, 0, int32_t(COLOR_COUNT_GUILD_BRIGHTNESS - 1));
        // This array and the parameter record that points to it are on the stack, so the address
        // handed to FrameCreate holds good only during that call.
        uint32_t colors[COLOR_COUNT_GUILD] = {};
        GridColors(colors);
        const GmCtlColorPickCreateParam grid{colors, 1, 0, COLOR_COUNT_GUILD, kGridLines,
                                             int32_t(m_design.colors[m_currColor].colorId)};
        FrameCreate(f, 0, VN_TABARD_COLOR_CODE_GRID, GmCtlColorPickProc, reinterpret_cast<uintptr_t>(&grid),
                    u"ColorPick");
        // Comes last because it sets the buttons, the slider and the grid, which must all exist by
        // then.
        ShowEdited();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        for (uint32_t code : {VN_TABARD_COLOR_CODE_BACKGROUND, VN_TABARD_COLOR_CODE_EMBLEM, VN_TABARD_COLOR_CODE_PATTERN}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            node->SetDims({0, kButtonHeight}, CLayout::DIMS_MIN);
            node->SetMargins(2, 2, 2, 2);
        }
        layout.EndGroup();
        layout.AddFrame(VN_TABARD_COLOR_CODE_BRIGHTNESS, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(4, 4, 4, 4);
        // The buttons and the slider have taken their strips by now, and the grid fills what is
        // left.
        layout.AddFrame(VN_TABARD_COLOR_CODE_GRID, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // The position in the array is the colour id. With brightness 2 on the edited colour, entry 5
    // is the packed form of id 5 at brightness 2. That is why the index the grid reports can be
    // stored directly as the new id.
    void GridColors(uint32_t colors[COLOR_COUNT_GUILD]) const {
        const uint32_t brightness = m_design.colors[m_currColor].brightness;
        for (uint32_t id = 0; id < COLOR_COUNT_GUILD; ++id)
            colors[id] = ConstColorPackGuild({uint8_t(id), uint8_t(brightness)});
    }
    // The buttons, the slider and the grid show the edited colour.
    void ShowEdited() {
        // Sets every button, so exactly the edited one is checked, whatever a click has done to
        // the check marks. The loop depends on the button codes being the colour indexes.
        for (uint32_t code = 0; code < VN_TABARD_COLORS; ++code)
            CtlBtnSetChecked(Child(code), code == m_currColor);
        CtlSliderSetValue(Child(VN_TABARD_COLOR_CODE_BRIGHTNESS), int32_t(m_design.colors[m_currColor].brightness));
        RedrawGrid();
    }
    void RedrawGrid() {
        uint32_t colors[COLOR_COUNT_GUILD] = {};
        GridColors(colors);
        GmCtlColorPickSetColors(Child(VN_TABARD_COLOR_CODE_GRID), colors,
                                int32_t(m_design.colors[m_currColor].colorId));
    }
    // Carries no value; the parent asks for the colours with the write message.
    void Changed() { FrameNotify(m_frameId, VN_TABARD_PICKER_NOTIFY_CHANGED, 0, nullptr); }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_TABARD_COLOR_CODE_BACKGROUND:
        case VN_TABARD_COLOR_CODE_EMBLEM:
        case VN_TABARD_COLOR_CODE_PATTERN:
            // Being unchecked counts as a choice too: a click on the button already checked still
            // means that colour, and ShowEdited puts its mark back.
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK || rec->notifyId == CTL_BTN_NOTIFY_CHECKED ||
                rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED) {
                // Choosing the edited colour changes no colour: the page
                // hears nothing.
                m_currColor = rec->childCode;
                // Checked before ShowEdited uses it as an index.
                ASSERTMSG(m_currColor < std::size(m_design.colors), "m_currColor < arrsize(m_colors)");
                ShowEdited();
            }
            return 1;
        case VN_TABARD_COLOR_CODE_BRIGHTNESS:
            if (rec->notifyId == CTL_SLIDER_NOTIFY_CHANGED || rec->notifyId == CTL_SLIDER_NOTIFY_ENDED) {
                const int32_t value = CtlSliderGetValue(Child(VN_TABARD_COLOR_CODE_BRIGHTNESS));
                const uint32_t brightness =
                    value < 0 ? 0 : std::min(uint32_t(value), COLOR_COUNT_GUILD_BRIGHTNESS - 1);
                // The slider reports while it moves and again when it ends, so an unchanged value
                // is dropped and the page hears of each change once. It also keeps the picker
                // quiet when ShowEdited sets the slider, since the value then equals the design's.
                if (brightness != m_design.colors[m_currColor].brightness) {
                    m_design.colors[m_currColor].brightness = uint8_t(brightness);
                    // The whole grid is drawn at the edited brightness, so every cell changes, not
                    // just the chosen one.
                    RedrawGrid();
                    Changed();
                }
            }
            return 1;
        case VN_TABARD_COLOR_CODE_GRID:
            // The limit is tested on the full parameter before it is narrowed to a byte; otherwise
            // 256 would pass as colour 0. The cells keep their colours, as the brightness stays
            // the same.
            if (rec->notifyId == FRAME_NOTIFY_EX && rec->param < COLOR_COUNT_GUILD) {
                m_design.colors[m_currColor].colorId = uint8_t(rec->param);
                Changed();
            }
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_TABARD_PICKER_MSG_RANDOMIZE:
            // Draws all three colours, not just the edited one, and leaves the choice of the
            // edited colour alone. With 16 ids, a random 35 becomes colour 3.
            for (ConstGuildColor& c : m_design.colors) {
                c.brightness = uint8_t(RandGetU32() % COLOR_COUNT_GUILD_BRIGHTNESS);
                c.colorId = uint8_t(RandGetU32() % COLOR_COUNT_GUILD);
            }
            ShowEdited();
            return 1;
        case VN_TABARD_PICKER_MSG_WRITE:
            if (auto* cape = static_cast<GuildCape*>(out)) {
                cape->backgroundColor = ConstColorPackGuild(m_design.colors[VN_TABARD_COLOR_BACKGROUND]);
                // The pattern's colour is the one the cape record calls its trim colour.
                cape->trimColor = ConstColorPackGuild(m_design.colors[VN_TABARD_COLOR_PATTERN]);
                cape->emblemColor = ConstColorPackGuild(m_design.colors[VN_TABARD_COLOR_EMBLEM]);
            }
            return 1;
        case VN_TABARD_PICKER_MSG_READ:
            if (const auto* cape = static_cast<const GuildCape*>(data)) {
                const VnTabardDesign d = VnTabardFromCape(cape);
                // Copies the colours alone and then shows them; no change is reported, since the
                // caller supplied the cape. A null cape leaves the picker as it was, and the
                // answer is still 1.
                std::copy(std::begin(d.colors), std::end(d.colors), std::begin(m_design.colors));
                ShowEdited();
            }
            return 1;
        case VN_TABARD_COLOR_MSG_GET_EDITED:
            if (out)
                *static_cast<uint32_t*>(out) = m_currColor;
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// One emblem of the picker: the emblem alone on a small cape, with the
// selection highlight over it.
class EmblemItem : public CtlInstance {
public:
    // The emblem's index, which is also this item's child code in the grid.
    uint32_t m_emblem = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_emblem = uint32_t(param);
        const FrameId f = hdr.frameId;
        // Two of the three colours are the same field colour, so nothing but the emblem stands
        // out. Like the request that points to it, this record lives only until OnCreate returns.
        const GuildCape cape{kEmblemFieldColor, kEmblemFieldColor, kEmblemInkColor, 0, 0, m_emblem, 0};
        const UiTabardRequest request{1, &cape};
        FrameCreate(f, UI_TABARD_STYLE_LOW_RES, 0, UiTabardProc, reinterpret_cast<uintptr_t>(&request), nullptr);
        // EmblemPicker::ShowSelection reaches the highlight through code 1, so the code must not
        // change without it.
        FrameCreate(f, 0, 1, VnSelectionProc, 0, nullptr);
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // Both children are given the whole item, so the highlight covers the same area as the
        // emblem. The false arguments differ from the side by side layouts elsewhere, which pass
        // true.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, false);
        layout.AddFrame(0, CLayout::PLACE_FILL, CLayout::PLACE_FILL, false);
        layout.AddFrame(1, CLayout::PLACE_FILL, CLayout::PLACE_FILL, false);
        layout.EndGroup();
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Acts on the press, not the release, and only for button 0 with the pointer over the
        // item. Other presses go to the base.
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId, FRAME_NOTIFY_EX, m_emblem, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

int32_t EmblemItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<EmblemItem>(hdr, data, out);
}

// The view's content: the items in two rows, the first holding half of
// them (rounded down).
class EmblemGrid : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // The emblem's index is both the child code and the creation parameter. The layout, the
        // highlight and the scrolling all find an item by that code.
        for (uint32_t n = 0; n < ConstGuildGetEmblemOffered(); ++n)
            FrameCreate(hdr.frameId, 0, n, EmblemItemProc, n, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        // With 25 emblems the first row holds 12, numbers 0 to 11, and the second 13, numbers 12
        // to 24. An odd one goes to the second row.
        const uint32_t count = ConstGuildGetEmblemOffered(), first = count / 2;
        layout.BeginColumn(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        for (uint32_t row = 0; row < 2; ++row) {
            layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
            for (uint32_t n = row ? first : 0; n < (row ? count : first); ++n)
                layout.AddFrame(n, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                    ->SetDims({kEmblemSide, kEmblemSide}, CLayout::DIMS_FIXED);
            layout.EndGroup();
        }
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Raised again in the grid's own name with the same parameter, so the emblem's index
        // survives the step up. The picker receives it under the view's code.
        if (rec && rec->notifyId == FRAME_NOTIFY_EX)
            return FrameNotify(m_frameId, FRAME_NOTIFY_EX, rec->param, nullptr);
        return FrameCallBase(hdr, rec, out);
    }
};

int32_t EmblemGridProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<EmblemGrid>(hdr, data, out);
}

// The selection is kept here alone. The items know only their own index and are told whether to
// show the highlight.
class EmblemPicker : public CtlInstance {
public:
    uint32_t m_emblem = 0;
    // Counts the timer's failed attempts over the picker's whole life; it is not reset.
    uint32_t m_scrollTries = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_emblem = VnTabardFromCape(CapeParam(param)).emblem;
        const FrameId view = FrameCreate(hdr.frameId, CTL_VIEW_STYLE_SCROLL_ON_BOTTOM, VN_TABARD_EMBLEM_CODE_VIEW,
                                         UiCtlViewProc, 0, u"Emblems");
        CtlViewCreateContent(view, 0, EmblemGridProc, 0);
        // The highlight needs only the items, so it can be set at once. Scrolling needs their
        // sizes, which come with the layout, and is left to the timer.
        ShowSelection();
        FrameSetTimer(hdr.frameId, kScrollTimer, kScrollDelay);
    }
    // The view scrolls to the selected emblem; until it is laid out there
    // is nothing to scroll, so the timer tries again.
    bool ScrollToSelection() {
        const FrameId view = FrameGetChild(m_frameId, VN_TABARD_EMBLEM_CODE_VIEW);
        const FrameId grid = Grid();
        const FrameId item = FrameGetChild(grid, m_emblem);
        MathVec2 offset = {}, size = {};
        if (!item)
            return false;
        FrameGetMetrics(item, &offset, &size, nullptr, nullptr);
        if (size.x <= 0 || size.y <= 0)
            return false;
        const MathVec2 at = FrameMapPoint(grid, offset, 0);
        CtlViewEnsureVisible(view, MathRect{at.x, at.y, at.x + size.x, at.y + size.y});
        return true;
    }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        // The order of the tests matters: another timer neither scrolls nor counts, and a success
        // ends the series before the counter moves. The fiftieth failure brings the counter to the
        // limit, and the timer is not set again.
        if (rec && rec->id == kScrollTimer && !ScrollToSelection() && ++m_scrollTries < kScrollTries)
            FrameSetTimer(m_frameId, kScrollTimer, kScrollDelay);
        return FrameCallBase(hdr, rec, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_TABARD_EMBLEM_CODE_VIEW, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    FrameId Grid() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, VN_TABARD_EMBLEM_CODE_VIEW)); }
    // Tells every item whether it is the selected one, so the previous selection need not be
    // remembered. The flag travels in the pointer argument itself.
    void ShowSelection() {
        const FrameId grid = Grid();
        for (uint32_t n = 0; n < ConstGuildGetEmblemOffered(); ++n)
            FrameSend(FrameGetChild(FrameGetChild(grid, n), 1), VN_SELECTION_MSG_SELECT,
                      reinterpret_cast<void*>(uintptr_t(n == m_emblem)), nullptr);
    }
    // The index must be in range already; the callers check or limit it. It notifies nobody, so
    // callers acting for the player send the change notification themselves.
    void Select(uint32_t index) {
        ASSERTMSG(index < ConstGuildGetEmblemOffered(), "index < ConstGuildGetValidEmblemCount()");
        m_emblem = index;
        ShowSelection();
        // The result can be ignored: the timer reads m_emblem when it fires, so it scrolls to the
        // newest selection once the grid is laid out.
        ScrollToSelection();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == VN_TABARD_EMBLEM_CODE_VIEW && rec->notifyId == FRAME_NOTIFY_EX) {
            // Tested before the cast and before Select, which asserts the same limit. An index
            // outside it is dropped, though the notification still counts as handled.
            if (rec->param < ConstGuildGetEmblemOffered()) {
                Select(uint32_t(rec->param));
                FrameNotify(m_frameId, VN_TABARD_PICKER_NOTIFY_CHANGED, 0, nullptr);
            }
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_TABARD_PICKER_MSG_RANDOMIZE: {
            // A new emblem every time: the one drawn is passed over.
            const uint32_t emblems = ConstGuildGetEmblemOffered();
            // The count must be above zero for the remainder. With 25 emblems and number 24
            // selected, drawing 24 again gives (24 + 1) % 25, which is 0, so the step past the
            // last one wraps to the first.
            uint32_t emblem = RandGetU32() % emblems;
            if (emblem == m_emblem)
                emblem = (emblem + 1) % emblems;
            Select(emblem);
            return 1;
        }
        case VN_TABARD_PICKER_MSG_WRITE:
            if (auto* cape = static_cast<GuildCape*>(out))
                cape->emblem = m_emblem;
            return 1;
        case VN_TABARD_PICKER_MSG_READ:
            // Relies on the conversion to bring the emblem into range, as Select asserts it.
            if (const auto* cape = static_cast<const GuildCape*>(data))
                Select(VnTabardFromCape(cape).emblem);
            return 1;
        case VN_TABARD_EMBLEM_MSG_GET:
            if (out)
                *static_cast<uint32_t*>(out) = m_emblem;
            return 1;
        // Does what a click on an item does, including the change notification, which sets it
        // apart from the read message. The index is the data pointer's own value, not something it
        // points to.
        case VN_TABARD_EMBLEM_MSG_CLICK: {
            const uint32_t index = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (index < ConstGuildGetEmblemOffered()) {
                Select(index);
                FrameNotify(m_frameId, VN_TABARD_PICKER_NOTIFY_CHANGED, 0, nullptr);
            }
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// Shows no value of its own, just a label and four arrows, so randomize and read have nothing to
// redraw here.
class PatternPicker : public CtlInstance {
public:
    // Kept whole because VnTabardStepPattern works on a full design. Only the pattern and the
    // variant are written out.
    VnTabardDesign m_design{};
    uint32_t m_flags = 0;  // the guild's current cape's

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        m_design = VnTabardFromCape(CapeParam(param));
        // Zero without a cape. It passes unchanged from the guild's cape into each cape this
        // picker writes; no arrow, randomize or read alters it.
        m_flags = CapeParam(param) ? CapeParam(param)->pattern : 0;
        const FrameId f = hdr.frameId;
        const FrameId label = FrameCreate(f, 0x100, VN_TABARD_PATTERN_CODE_TEXT, CtlTextProc, 0, u"TxtPattern");
        CtlTextSetCodedText(label, TextEncodeId(kTextPatternLabel));
        const struct {
            uint32_t code;
            const char16_t *name, *arrow;
        } arrows[] = {{VN_TABARD_PATTERN_CODE_LEFT_LARGE, u"BtnLeftLarge", u"<<"},
                      {VN_TABARD_PATTERN_CODE_LEFT, u"BtnLeft", u"<"},
                      {VN_TABARD_PATTERN_CODE_RIGHT, u"BtnRight", u">"},
                      {VN_TABARD_PATTERN_CODE_RIGHT_LARGE, u"BtnRightLarge", u">>"}};
        for (const auto& a : arrows)
            CtlBtnSetText(FrameCreate(f, 0, a.code, UiCtlBtnProc, 0, a.name), a.arrow);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        for (uint32_t code : {VN_TABARD_PATTERN_CODE_LEFT_LARGE, VN_TABARD_PATTERN_CODE_LEFT}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
            node->SetDims({kButtonHeight + 8, kButtonHeight}, CLayout::DIMS_MIN);
            node->SetMargins(2, 2, 2, 2);
        }
        // The outer button comes first here as well, since each takes the far end of what is left.
        // The row therefore reads <<, <, label, >, >>.
        for (uint32_t code : {VN_TABARD_PATTERN_CODE_RIGHT_LARGE, VN_TABARD_PATTERN_CODE_RIGHT}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            node->SetDims({kButtonHeight + 8, kButtonHeight}, CLayout::DIMS_MIN);
            node->SetMargins(2, 2, 2, 2);
        }
        // Placed last, so the label is centred in the space between the arrows.
        layout.AddFrame(VN_TABARD_PATTERN_CODE_TEXT, CLayout::PLACE_CENTER, CLayout::PLACE_CENTER, true);
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Anything but a click goes to the base, so the switch below deals only with presses of
        // the arrows.
        if (!rec || rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            return FrameCallBase(hdr, rec, out);
        VnTabardStep step;
        switch (rec->childCode) {
        case VN_TABARD_PATTERN_CODE_LEFT_LARGE: step = VnTabardStep::LeftLarge; break;
        case VN_TABARD_PATTERN_CODE_LEFT: step = VnTabardStep::Left; break;
        case VN_TABARD_PATTERN_CODE_RIGHT: step = VnTabardStep::Right; break;
        case VN_TABARD_PATTERN_CODE_RIGHT_LARGE: step = VnTabardStep::RightLarge; break;
        // Returns at once for an unknown child, so the step has a value whenever the code below is
        // reached.
        default: return FrameCallBase(hdr, rec, out);
        }
        VnTabardStepPattern(&m_design, step);
        // Sent after every step, without comparing the design before and after.
        FrameNotify(m_frameId, VN_TABARD_PICKER_NOTIFY_CHANGED, 0, nullptr);
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_TABARD_PICKER_MSG_RANDOMIZE:
            // Pattern and variant are drawn independently, so either may come out the same as
            // before.
            m_design.pattern = RandGetU32() % CONST_GUILD_SHAPES;
            m_design.variant = RandGetU32() % CONST_GUILD_PATTERNS;
            return 1;
        case VN_TABARD_PICKER_MSG_WRITE:
            if (auto* cape = static_cast<GuildCape*>(out)) {
                // The names do not line up: the design's pattern is the cape's background style,
                // its variant is the trim style, and the cape's own pattern field receives the
                // flags kept from the guild's cape.
                cape->backgroundStyle = m_design.pattern;
                cape->trimStyle = m_design.variant;
                cape->pattern = m_flags;
            }
            return 1;
        case VN_TABARD_PICKER_MSG_READ:
            if (const auto* cape = static_cast<const GuildCape*>(data)) {
                const VnTabardDesign d = VnTabardFromCape(cape);
                // Takes the pattern and the variant only; the flags stay those of the cape given
                // at creation.
                m_design.pattern = d.pattern;
                m_design.variant = d.variant;
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// This and the next two are the frame procedures the tabard page creates its pickers with. Each
// expects a pointer to a cape, or null, as the creation parameter.
int32_t VnGuildTabardColorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<ColorPicker>(hdr, data, out);
}

int32_t VnGuildTabardEmblemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<EmblemPicker>(hdr, data, out);
}

int32_t VnGuildTabardPatternProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PatternPicker>(hdr, data, out);
}
