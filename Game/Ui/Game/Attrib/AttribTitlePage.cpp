// The title page and its rows (see AttribTitlePage.h).
#include "Game/Ui/Game/Attrib/AttribTitlePage.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Attrib/AttribFactionModel.h"
#include "Game/Ui/Game/Attrib/AttribFactionPage.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"

#include <algorithm>

namespace {

// Fills a sorted frame list with one row per known title and keeps it current from the character
// client's broadcasts. No record is kept between messages: a row holds its title index and
// position flags, and the sort function, the tooltip and the row's update each read the record
// anew through AttribWorldGet. A title broadcast reaches the page, which adds or resorts the row
// and resends the position flags, and also the row, which refreshes its own contents. A click on a
// box only sends a request; what the box shows is settled by the next update, from the displayed
// tier.
constexpr uint32_t kViewStyles = 0x20080, kNameStyles = 0x80300, kCheckStyles = 0x30300;
constexpr uint32_t kBarSkin = 6;
constexpr float kMargin = 6, kGap = 4, kSeparatorHeight = 1, kBarHeight = 14;
constexpr float kSeparatorOpacity = 0.5f;
constexpr uint32_t kTextLineBreak = 7;
constexpr uint32_t kTipAnchor = 10, kTipAlign = 3;
constexpr MathVec2 kTipOffset = {32, 0};

// Packs an integer into the pointer-sized data argument of a frame message; the receiver casts it
// back and must not dereference it.
void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// Adds nothing of its own, because the line's look comes from UiCtlBorderProc, which SetSeparator
// subclasses onto the frame.
int32_t SeparatorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

// The title's record; a title without one reads as empty.
AttribTitle ReadTitle(uint32_t index) {
    AttribTitle t;
    // The record is reset on failure, so nothing a failed read may have written to it survives. An
    // empty record has no tier maximum, so its row falls back to the title's own name.
    if (!AttribWorldGet().title(index, &t))
        t = AttribTitle{};
    return t;
}

}  // namespace

std::u16string AttribTitleBarText(uint32_t index, const AttribTitle& t) {
    // A complete title's nextPoints holds the marker 0xFFFFFFFF, not a number to show, so the
    // tier's start takes its place. With 150 points and a tier start of 100, a complete title
    // passes 150 and 100, while one whose next tier is at 300 passes 150 and 300.
    const std::u16string points =
        AttribTitleShowsNext(t)
            ? std::u16string(TextEncode(ATTRIB_TEXT_TITLE_NEXT,
                                        {TextParam::Num(TEXT_PARAM_NUM1, t.points),
                                         TextParam::Num(TEXT_PARAM_NUM1 + 1,
                                                        AttribTitleIsComplete(t) ? t.tierStart : t.nextPoints)}))
            : std::u16string(CharCliFormatTitleValue(t.flags, t.points));
    const std::u16string format = AttribWorldGet().titleBarText(index);
    // The format comes from the server, so it has to validate as coded text before it is encoded
    // with a parameter.
    if (format.empty() || !TextValidateCoded(format.c_str()))
        return points;
    return TextEncodeFromCoded(format.c_str(), {TextParam::Coded(TEXT_PARAM_CODED1, points.c_str())});
}

std::u16string AttribTitleTipText(uint32_t index, const AttribTitle& t) {
    const AttribWorld& w = AttribWorldGet();
    const ConstTitleData* data = ConstTitleGetClientData(index);
    const std::u16string titleName = data ? std::u16string(TextEncodeId(data->textId)) : std::u16string();
    // Returns before nextTier and nextPoints are read, since a complete title has no next tier and
    // its nextPoints is the marker.
    if (AttribTitleIsComplete(t)) {
        const std::u16string tier = w.tierName(t.tier, false);
        return TextEncode(ATTRIB_TEXT_TITLE_TIP_COMPLETE, {TextParam::Coded(TEXT_PARAM_CODED1, tier.c_str()),
                                                          TextParam::Coded(TEXT_PARAM_CODED1 + 1, titleName.c_str())});
    }
    const std::u16string format = w.titleTipText(index), next = w.tierName(t.nextTier, false);
    const std::u16string points = CharCliFormatTitleValue(t.flags, t.nextPoints);
    // Stays empty when the format is unusable, which lets the display line below stand as the
    // whole tooltip.
    std::u16string tip;
    if (!format.empty() && TextValidateCoded(format.c_str()))
        tip = TextEncodeFromCoded(format.c_str(), {TextParam::Coded(TEXT_PARAM_CODED1, next.c_str()),
                                                   TextParam::Coded(TEXT_PARAM_CODED1 + 1, points.c_str())});
    else
        LogWrite(LOG_ERROR, "AttribTitle: title %u has no usable tooltip text", index);
    // A tier start of 0 marks the first tier, which gets no display line. At tier 3 with display
    // tier 6, a start of 100 adds the line and a start of 0 does not.
    if (t.tierStart != 0 && t.tier < t.displayTier) {
        const std::u16string display = w.tierName(t.displayTier, false);
        const std::u16string line =
            TextEncode(ATTRIB_TEXT_TITLE_TIP_DISPLAY, {TextParam::Coded(TEXT_PARAM_CODED1, display.c_str())});
        // The break goes in only between two texts, so a tooltip made of the display line alone
        // does not open with an empty line.
        tip = tip.empty() ? line : std::u16string(TextConcatCoded(TextConcatId(tip.c_str(), kTextLineBreak), line.c_str()));
    }
    return tip;
}

namespace {

// The row's tooltip reads the title each time it is shown and again when
// the title changes.
class TitleTip : public UiTipContent {
public:
    // Holds the index and not the record, so a tooltip that outlasts a change of the title still
    // reads current values.
    explicit TitleTip(uint32_t index) : m_index(index) {}
    const char16_t* GetCodedText() override {
        m_text = AttribTitleTipText(m_index, ReadTitle(m_index));
        // The pointer refers to m_text, so it is good only until the next call or the end of this
        // object. Null stands for no text.
        return m_text.empty() ? nullptr : m_text.c_str();
    }
    bool OnFrameMsg(const FrameMsgHdr& hdr, void* data, void*) override {
        // True only for this row's title; the broadcast carries the title index in the data
        // pointer itself.
        return hdr.msgId == CHAR_MSG_TITLE && reinterpret_cast<uintptr_t>(data) == m_index;
    }
    void GetMsgIds(std::vector<uint32_t>* ids) override { ids->push_back(CHAR_MSG_TITLE); }

private:
    uint32_t m_index;
    std::u16string m_text;
};

// param->data is the title index that TitleRow::OnCreate put into its UiTipFactoryParam.
UiTipContent* MakeTitleTip(const UiTipFactoryParam* param) {
    return new TitleTip(uint32_t(param->data));
}

// The tier's long name when its record has a maximum, else the title's own
// name; a tier the client holds no name for shows none.
std::u16string NameText(uint32_t index, const AttribTitle& t) {
    // A missing tier name is logged and returned empty; it does not fall back to the title's name,
    // which is used only when the record has no tier maximum.
    if (t.tierMax) {
        std::u16string name = AttribWorldGet().tierName(t.tier, true);
        if (name.empty())
            LogWrite(LOG_ERROR, "AttribTitle: title %u is at tier %u, which has no name; shown without one", index,
                     t.tier);
        return name;
    }
    const ConstTitleData* data = ConstTitleGetClientData(index);
    if (!data)
        return {};
    return TextEncode(ATTRIB_TEXT_TITLE_NAME, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(data->textId))});
}

// One row of the list. Its state is the title index, fixed at creation, and the position flags,
// which the page sends after each change of the list.
class TitleRow : public CtlInstance {
public:
    uint32_t m_index = 0;
    uint32_t m_position = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // Has to be set before the tooltip parameter is filled and before Update, which both use
        // it.
        m_index = uint32_t(param);
        const FrameId f = hdr.frameId;
        FrameCreate(f, kCheckStyles, ATTRIB_TITLE_CODE_CHECK, UiCtlBtnProc, 0, nullptr);
        FrameCreate(f, kNameStyles, ATTRIB_TITLE_CODE_NAME, CtlTextProc, 0, nullptr);
        const FrameId bar = FrameCreate(f, 0, ATTRIB_TITLE_CODE_BAR, UiCtlProgressStatProc, 0, nullptr);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, Value(kBarSkin), nullptr);
        FrameSetMouseFlags(bar, 0, 0xFFFFFFFF);
        // m_position is still 0 here, so a new row starts out with a separator. A middle row,
        // whose flags are 0, is therefore already right when the page sends its position; a last
        // row drops the line then.
        SetSeparator();
        const UiTipFactoryParam tip{MakeTitleTip, m_index};
        FrameSetTooltip(f, 0, UiTipFactoryProc, reinterpret_cast<uintptr_t>(&tip), sizeof tip);
        FrameSetTooltipPlacement(f, kTipAnchor, kTipAlign, kTipOffset);
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        FrameRegisterMsg(f, CHAR_MSG_TITLE);
        FrameRegisterMsg(f, CHAR_MSG_PLAYER_VALUE);
        Update();
    }
    void SetSeparator() {
        const bool wanted = !(m_position & ATTRIB_POSITION_LAST);
        const FrameId separator = FrameGetChild(m_frameId, ATTRIB_TITLE_CODE_SEPARATOR);
        // Acts only when the wanted and the actual state differ, so repeated calls neither create
        // a second child under the same code nor destroy a frame that is not there.
        if (wanted && !separator) {
            const FrameId line = FrameCreate(m_frameId, 0, ATTRIB_TITLE_CODE_SEPARATOR, SeparatorProc, 0, nullptr);
            FrameSubclass(line, UiCtlBorderProc, 0);
            FrameSetOpacity(line, kSeparatorOpacity);
        } else if (!wanted && separator) {
            FrameDestroy(separator);
        }
    }
    void Update() {
        const AttribTitle t = ReadTitle(m_index);
        const FrameId box = FrameGetChild(m_frameId, ATTRIB_TITLE_CODE_CHECK);
        const bool can = AttribTitleCanDisplay(t);
        FrameShow(box, can);
        FrameEnable(box, can);
        // The check mark is rewritten from the displayed tier and not from the last click, so a
        // box that was clicked returns to the known state with the next update. Setting it this
        // way sends no display request.
        CtlBtnSetChecked(box, AttribTitleIsDisplayed(t, AttribWorldGet().displayedTier()));
        const AttribTitleBar values = AttribTitleGetBar(t);
        const FrameId bar = FrameGetChild(m_frameId, ATTRIB_TITLE_CODE_BAR);
        CtlProgressSetMax(bar, values.max);
        CtlProgressSetPos(bar, values.value);
        CtlProgressSetText(bar, AttribTitleBarText(m_index, t).c_str());
        CtlTextSetCodedText(FrameGetChild(m_frameId, ATTRIB_TITLE_CODE_NAME), NameText(m_index, t).c_str());
    }
    // The check box at the left, the name over the bar filling the rest; a
    // top margin unless first, the separator under it unless last.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        const bool first = m_position & ATTRIB_POSITION_FIRST;
        // The top margin and the separator's own margin space the rows evenly: 6 above the 1 high
        // line, and 6 below it as the next row's top margin.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(0, first ? 0 : kMargin, 0, 0);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(ATTRIB_TITLE_CODE_CHECK, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true);
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(kGap, 0, 0, 0);
        layout.AddFrame(ATTRIB_TITLE_CODE_NAME, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(ATTRIB_TITLE_CODE_BAR, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetDims({0, kBarHeight}, CLayout::DIMS_MIN);
        layout.EndGroup();
        layout.EndGroup();
        CLayout::SizeNode* separator =
            layout.AddFrame(ATTRIB_TITLE_CODE_SEPARATOR, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        separator->SetMargins(0, kMargin, 0, 0);
        separator->SetDims({0, kSeparatorHeight}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    // A left press on the row, beside its box, clicks the box while the box
    // can be used.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* mouse, void* out) {
        if (mouse && mouse->button == 0 && mouse->over) {
            const FrameId box = FrameGetChild(m_frameId, ATTRIB_TITLE_CODE_CHECK);
            if (FrameIsShown(box) && FrameIsEnabled(box))
                CtlBtnClick(box);
            // The press counts as handled even when the box is hidden or disabled and nothing was
            // clicked.
            return 1;
        }
        return FrameCallBase(hdr, mouse, out);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == ATTRIB_TITLE_CODE_CHECK && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            const AttribWorld& w = AttribWorldGet();
            // The box has already toggled when the click arrives, so its new state is the player's
            // wish: now checked asks to display this title, now unchecked asks to display none.
            if (CtlBtnIsChecked(rec->childFrameId))
                w.displayTitle(m_index);
            else
                w.hideTitle();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ATTRIB_ROW_MSG_SET_POSITION:
            // Unchanged flags are ignored, so the page can send positions to the whole list after
            // any title broadcast without rebuilding the layout of rows that kept their place.
            if (const uint32_t flags = uint32_t(reinterpret_cast<uintptr_t>(data)); flags != m_position) {
                m_position = flags;
                SetSeparator();
                // The flags and the separator are settled first because BuildLayout reads the one
                // and places the other; the old layout is cleared so that the new one replaces it.
                m_layout.Clear();
                BuildLayout(m_layout);
                FrameQueueLayout(m_frameId);
            }
            return 1;
        case ATTRIB_ROW_MSG_GET_POSITION:
            if (out)
                *static_cast<uint32_t*>(out) = m_position;
            return 1;
        case CHAR_MSG_TITLE:
            // The broadcast goes to the rows of other titles too, so only the matching one does
            // the work.
            if (reinterpret_cast<uintptr_t>(data) == m_index)
                Update();
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_PLAYER_VALUE:
            // Runs for any player value without looking at the payload; Update reads the displayed
            // tier itself. A change of displayed title touches two boxes, the old one and the new
            // one.
            Update();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

// A row's child code is its title index, so the records can be read from the frames alone. Equal
// titles sort after each other both ways, so this is not a strict ordering and does not fit
// std::sort.
uint32_t SortsAfter(FrameId a, FrameId b) {
    return AttribTitleSortsAfter(ReadTitle(FrameGetChildCode(a)), ReadTitle(FrameGetChildCode(b)));
}

// Owns no list of its titles: the frame list's child codes are the record of which titles have a
// row.
class TitlePage : public CtlInstance {
public:
    FrameId Rows() const { return AttribTitlePageGetRows(m_frameId); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId view = FrameCreate(hdr.frameId, kViewStyles, ATTRIB_TITLE_PAGE_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        // Set before the first row is added, so that the rows are placed in title order as they
        // come in.
        CtlFrameListSetSortFunc(Rows(), SortsAfter);
        for (const uint32_t index : AttribWorldGet().titles())
            Add(index);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_TITLE);
        UpdatePositions();
    }
    void Add(uint32_t index) {
        // Stops a server index outside the known titles before a row exists that would look up its
        // constant data.
        if (!AttribTitleIsKnown(index)) {
            LogWrite(LOG_ERROR, "AttribTitle: the server names title %u, beyond the %u known; it gets no row", index,
                     CONST_TITLES);
            return;
        }
        // The index is passed twice: as the child code, by which the page and the sort find the
        // row, and as the row's create parameter.
        CtlFrameListAddItem(Rows(), 0, index, AttribTitleRowProc, index);
    }
    void UpdatePositions() {
        const FrameId rows = Rows();
        // The rows are collected first because the last one can only be told once the count is
        // known.
        std::vector<FrameId> items;
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(rows, CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            items.push_back(item);
            FrameId next = 0;
            // code is both the row to continue from and the place for the next row's code; next
            // starts at 0, so the walk ends when no row follows.
            CtlFrameListGetRelativeItem(rows, CTL_FRAMELIST_AFTER, code, &next, &code);
            item = next;
        }
        // A single row is first and last at once and gets both flags.
        for (size_t i = 0; i < items.size(); ++i)
            FrameSend(items[i], ATTRIB_ROW_MSG_SET_POSITION, Value(AttribPositionFlags(i, items.size())), nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(ATTRIB_TITLE_PAGE_CODE_VIEW, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CHAR_MSG_TITLE) {
            const uint32_t index = uint32_t(reinterpret_cast<uintptr_t>(data));
            AttribTitle t;
            // An existing row is moved, since its sort values may have changed. A title without a
            // row gets one only once it has points, so a broadcast for an untouched title adds
            // nothing.
            if (CtlFrameListGetItemFrameId(Rows(), index))
                CtlFrameListResortItem(Rows(), index);
            else if (AttribWorldGet().title(index, &t) && t.points)
                Add(index);
            // A move or an addition can change the first and last flags of other rows, so the
            // whole list is gone through again.
            UpdatePositions();
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t AttribTitlePageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TitlePage>(hdr, data, out);
}

int32_t AttribTitleRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TitleRow>(hdr, data, out);
}

FrameId AttribTitlePageGetRows(FrameId page) {
    return CtlViewGetContentFrame(FrameGetChild(page, ATTRIB_TITLE_PAGE_CODE_VIEW));
}

bool AttribTitleIsKnown(uint32_t index) {
    return index < CONST_TITLES;
}
