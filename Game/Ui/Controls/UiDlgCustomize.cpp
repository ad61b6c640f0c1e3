// The window-customization page (see UiDlgCustomize.h).
#include "Game/Ui/Controls/UiDlgCustomize.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlPlaceHandle.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Builds a page on which windows can be shown, hidden and moved, with buttons to reset or undo
// their places. Creation broadcasts a request for the window list, snapshots the preferences of
// the placeable windows, and makes a handle for each in the windows' parent. The nested list
// procedure makes a check box per listed window from the same list. Both procedures write through
// the preference functions and listen for UI_MSG_PREF_WINDOW_CHANGED, so buttons and boxes also
// follow changes made elsewhere. Destroying the page broadcasts the end of customizing.
constexpr uint32_t kTextReset = 41930;
constexpr uint32_t kTextUndo = 41982;
constexpr uint32_t kTextLine1 = 758;
constexpr uint32_t kTextLine2 = 760;
constexpr uint32_t kTextHeader = 38704;
constexpr float kColumnWidth = 210;
constexpr float kButtonWidth = 140;

// One placeable window. saved is its state when the page opened and is not updated later, so Undo
// goes back to that point and not by one step.
struct Entry {
    uint32_t childCode;
    uint32_t pref;
    PrefWindowState saved;
};

// Owned by the page frame through its parameter word. The list frame is given the address of
// windows, so this object must exist before that frame is created.
struct Page {
    std::vector<Entry> entries;
    uint32_t firstHandleCode = 0;
    UiCustomizeWindowList windows = {};
};

FrameId FirstChild(FrameId frameId) {
    return FrameGetRelative(frameId, FRAME_REL_FIRST_CHILD, 0);
}
// Asks the parent for the child after this one; 0 ends the loops that walk the children.
FrameId NextSibling(FrameId frameId) {
    const FrameId parent = FrameGetParent(frameId);
    return parent ? FrameGetRelative(parent, FRAME_REL_NEXT_CHILD, frameId) : 0;
}

// Gives null when there is no parameter word and also after destroy has set it to 0.
Page* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Page*>(*hdr.param) : nullptr;
}

// The message carries two words, of which the first is the preference index. Null data leaves the
// zeros, so it reads as index 0.
uint32_t ChangedPref(const void* data) {
    uintptr_t change[2] = {};
    if (data)
        memcpy(change, data, sizeof(change));
    return uint32_t(change[0]);
}

// Recomputes both buttons from the current preferences: Reset is enabled if at least one window is
// off its default, Undo if at least one differs from its snapshot. The two are independent, as a
// window may have been off its default before the page opened.
void RefreshButtons(FrameId frameId, const Page& page) {
    bool notDefault = false, moved = false;
    for (const Entry& e : page.entries) {
        notDefault |= !PrefIsWindowDefault(e.pref);
        PrefWindowState now;
        PrefGetWindow(e.pref, &now);
        moved |= !DlgCustomizeSamePlace(now, e.saved);
    }
    FrameEnable(FrameGetChild(frameId, DLG_CUSTOMIZE_CODE_RESET), notDefault);
    FrameEnable(FrameGetChild(frameId, DLG_CUSTOMIZE_CODE_UNDO), moved);
}

void Create(const FrameMsgHdr& hdr) {
    const FrameId frameId = hdr.frameId;
    ASSERTMSG(hdr.param && !*hdr.param, "!*hdr.param");
    Page* page = new Page();
    *hdr.param = reinterpret_cast<uintptr_t>(page);
    // Must come first: the handlers of this broadcast fill in the list that the check boxes,
    // entries and handles below are made from.
    FrameBroadcast(UI_MSG_CUSTOMIZE_COLLECT, nullptr, &page->windows);
    const UiCustomizeWindowList& w = page->windows;

    const FrameId reset = FrameCreate(frameId, 0x40100, DLG_CUSTOMIZE_CODE_RESET, UiCtlBtnProc, 0, nullptr);
    CtlBtnSetCodedText(reset, TextEncodeId(kTextReset));
    const FrameId undo = FrameCreate(frameId, 0x40100 | FRAME_STYLE_DISABLED, DLG_CUSTOMIZE_CODE_UNDO, UiCtlBtnProc,
                                     0, nullptr);
    CtlBtnSetCodedText(undo, TextEncodeId(kTextUndo));
    const uint32_t texts[3][2] = {{DLG_CUSTOMIZE_CODE_TEXT_1, kTextLine1},
                                  {DLG_CUSTOMIZE_CODE_TEXT_2, kTextLine2},
                                  {DLG_CUSTOMIZE_CODE_HEADER, kTextHeader}};
    for (const auto& t : texts) {
        const FrameId text = FrameCreate(frameId, 0x100, t[0], CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(text, TextEncodeId(t[1]));
        if (t[0] == DLG_CUSTOMIZE_CODE_HEADER)
            FrameSetTextStyle(text, 8);
    }
    const FrameId view = FrameCreate(frameId, 0x20000, DLG_CUSTOMIZE_CODE_LIST, UiCtlViewProc, 0, nullptr);
    // The content frame reads the list through this pointer while it handles its own create
    // message.
    CtlViewCreateContent(view, 0, DlgCustomizeListProc, reinterpret_cast<uintptr_t>(&page->windows));
    FrameSubclass(view, UiCtlBorderProc, 0);

    page->firstHandleCode = w.firstHandleCode;
    // A list with a missing array is treated as empty.
    for (uint32_t i = 0; i < w.count && w.childCodes && w.flags && w.prefs; ++i) {
        // The bitwise test binds tighter than the ||, so this reads as flag set or index out of
        // range.
        if (w.flags[i] & UI_CUSTOMIZE_WINDOW_NOT_PLACEABLE || w.prefs[i] >= PREF_WINDOWS)
            continue;
        Entry e = {w.childCodes[i], w.prefs[i], {}};
        // The snapshot is taken before any handle exists, so it holds the places from before this
        // page could move a window.
        PrefGetWindow(e.pref, &e.saved);
        page->entries.push_back(e);
    }
    if (w.parent && FrameIsValid(w.parent)) {
        // Handle codes count the entries kept, not the positions in the list. If the second of
        // three windows is not placeable and the first code is 100, the first window gets 100 and
        // the third gets 101.
        for (uint32_t i = 0; i < page->entries.size(); ++i) {
            // Lives for this iteration only, so its address is good just for the duration of the
            // FrameCreate call.
            const UiCtlPlaceCreate create = {page->entries[i].childCode, page->entries[i].pref};
            FrameCreate(w.parent, 1, w.firstHandleCode + i, UiCtlPlaceProc, reinterpret_cast<uintptr_t>(&create),
                        nullptr);
        }
    }
    // Needs the entries and both buttons in place; it replaces the disabled state that Undo was
    // created with.
    RefreshButtons(frameId, *page);
    FrameRegisterMsg(frameId, UI_MSG_PREF_WINDOW_CHANGED);
}

// Places things from the top down, and y grows upward, so a height is subtracted before each
// rectangle is set. The header spans the full width, the right column holds texts and buttons, and
// the list takes what is left.
void Layout(FrameId frameId, float width, float height) {
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (!(width > 0) || !(height > 0))
        return;
    const float line = FrameGetFontHeight(frameId);
    float top = height;
    const FrameId header = FrameGetChild(frameId, DLG_CUSTOMIZE_CODE_HEADER);
    const float headerHeight = header ? FrameMeasure(header, {width, height}).y : 0;
    if (header)
        FrameSetRect(header, {0, top - headerHeight}, {width, headerHeight});
    top -= headerHeight + line / 2;
    // With width 500 and line height 20 the column starts at 290, its content at 300 with a width
    // of 200, and the list gets 280. The max calls keep a narrow page from giving negative sizes.
    const float columnLeft = std::max(width - kColumnWidth, 0.0f);
    const float innerLeft = columnLeft + line / 2;
    const float innerWidth = std::max(width - innerLeft, 0.0f);
    float y = top;
    for (uint32_t code : {DLG_CUSTOMIZE_CODE_TEXT_1, DLG_CUSTOMIZE_CODE_TEXT_2}) {
        const FrameId text = FrameGetChild(frameId, code);
        const float h = text ? FrameMeasure(text, {innerWidth, height}).y : 0;
        if (text)
            FrameSetRect(text, {innerLeft, y - h}, {innerWidth, h});
        y -= h + line;
    }
    for (uint32_t code : {DLG_CUSTOMIZE_CODE_RESET, DLG_CUSTOMIZE_CODE_UNDO}) {
        const FrameId button = FrameGetChild(frameId, code);
        if (!button)
            continue;
        const float h = FrameMeasure(button, {kButtonWidth, height}).y;
        // Centres the button in the column: with the numbers above, 300 + (200 - 140) / 2 = 330.
        FrameSetRect(button, {innerLeft + (innerWidth - kButtonWidth) / 2, y - h}, {kButtonWidth, h});
        y -= h;
    }
    // The list starts at the bottom edge and reaches up to the gap under the header.
    if (const FrameId list = FrameGetChild(frameId, DLG_CUSTOMIZE_CODE_LIST))
        FrameSetRect(list, {0, 0}, {std::max(columnLeft - line / 2, 0.0f), std::max(top, 0.0f)});
}

}  // namespace

// Compares coordinates after rounding to whole units, so small float differences do not count as a
// move: 9.6 and 10.4 are the same place, 10.4 and 10.6 are not. The flags must match exactly.
bool DlgCustomizeSamePlace(const PrefWindowState& a, const PrefWindowState& b) {
    auto same = [](float x, float y) { return std::lround(x) == std::lround(y); };
    return a.flags == b.flags && same(a.x1, b.x1) && same(a.y1, b.y1) && same(a.x2, b.x2) && same(a.y2, b.y2);
}

int32_t DlgCustomizeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    // Create and destroy are handled before the object lookup, since create makes the object and
    // destroy removes it.
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        Create(hdr);
        return 0;
    case FRAME_MSG_DESTROY: {
        // Sent while the page object still exists, as the list the handlers filled in goes away
        // with it.
        FrameBroadcast(UI_MSG_CUSTOMIZE_END, nullptr, nullptr);
        delete Object(hdr);
        if (hdr.param)
            *hdr.param = 0;
        return 0;
    }
    default:
        break;
    }
    Page* page = Object(hdr);
    if (!page)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (!rec || rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            break;
        if (rec->childCode == DLG_CUSTOMIZE_CODE_RESET) {
            // Counts down with the decrement inside the test, so the unsigned index does not wrap:
            // three entries give 2, 1, 0.
            for (size_t i = page->entries.size(); i-- > 0;)
                PrefResetWindow(page->entries[i].pref);
            if (FrameIsValid(frameId))
                FrameEnable(FrameGetChild(frameId, DLG_CUSTOMIZE_CODE_RESET), false);
            return 1;
        }
        if (rec->childCode == DLG_CUSTOMIZE_CODE_UNDO) {
            // Writes the snapshots back but keeps them, so later moves can be undone to the same
            // state.
            for (const Entry& e : page->entries)
                PrefSetWindow(e.pref, &e.saved);
            if (FrameIsValid(frameId))
                FrameEnable(FrameGetChild(frameId, DLG_CUSTOMIZE_CODE_UNDO), false);
            return 1;
        }
        break;
    }
    case UI_MSG_PREF_WINDOW_CHANGED: {
        const uint32_t pref = ChangedPref(data);
        // Changes to windows that have no entry here are ignored. One refresh covers all entries,
        // so the loop stops at the first match.
        for (const Entry& e : page->entries) {
            if (e.pref == pref) {
                RefreshButtons(frameId, *page);
                break;
            }
        }
        break;
    }
    case FRAME_MSG_LAYOUT:
        if (const auto* rec = static_cast<const FrameLayoutRec*>(data))
            Layout(frameId, rec->clientWidth, rec->clientHeight);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

// Uses the preference index as the child code of each check box, so a notification or a change
// message leads to the right window without a lookup table.
int32_t DlgCustomizeListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        // The create parameter is the address of the window list and is required; it is read
        // during this message and not kept.
        ASSERTMSG(param, "data.createParam");
        const auto* w = reinterpret_cast<const UiCustomizeWindowList*>(param);
        for (uint32_t i = 0; i < w->count && w->childCodes && w->flags && w->prefs; ++i) {
            // A different flag from the one for handles, so a window can have a check box without
            // a handle, or the reverse.
            if (w->flags[i] & UI_CUSTOMIZE_WINDOW_NOT_LISTED || w->prefs[i] >= PREF_WINDOWS)
                continue;
            // A listed window whose frame does not exist right now gets no check box, as there is
            // no title to show.
            const FrameId window = w->parent ? FrameGetChild(w->parent, w->childCodes[i]) : 0;
            if (!window)
                continue;
            // Two list rows with the same preference would claim the same child code, which is a
            // programming error.
            ASSERTMSG(!FrameGetChild(frameId, w->prefs[i]), "!FrameGetChild(frameId, childCode)");
            const FrameId check = FrameCreate(frameId, 0x10300, w->prefs[i], UiCtlBtnProc, 0, nullptr);
            const char16_t* title = FrameGetTitle(window);
            CtlBtnSetText(check, title ? title : u"");
            CtlBtnSetChecked(check, PrefIsWindowVisible(w->prefs[i]));
        }
        FrameRegisterMsg(frameId, UI_MSG_PREF_WINDOW_CHANGED);
        return 0;
    }
    case FRAME_MSG_NOTIFY: {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec && rec->childCode < PREF_WINDOWS &&
            (rec->notifyId == CTL_BTN_NOTIFY_CHECKED || rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED)) {
            // The child code is the preference index, already checked against PREF_WINDOWS above.
            PrefSetWindowVisible(rec->childCode, rec->notifyId == CTL_BTN_NOTIFY_CHECKED);
            return 1;
        }
        break;
    }
    case UI_MSG_PREF_WINDOW_CHANGED: {
        const uint32_t pref = ChangedPref(data);
        // Brings the box in line when the window was shown or hidden by other means; an index
        // without a box here is skipped.
        if (const FrameId check = pref < PREF_WINDOWS ? FrameGetChild(frameId, pref) : 0)
            CtlBtnSetChecked(check, PrefIsWindowVisible(pref));
        break;
    }
    case FRAME_MSG_LAYOUT: {
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (!rec)
            break;
        // Stacks the boxes downward from the top edge at full width: in a height of 100, two boxes
        // of 20 sit at y 80 and 60.
        float y = rec->clientHeight;
        for (FrameId child = FirstChild(frameId); child;
             child = NextSibling(child)) {
            const float h = FrameMeasure(child, {rec->clientWidth, rec->clientHeight}).y;
            FrameSetRect(child, {0, y - h}, {rec->clientWidth, h});
            y -= h;
        }
        return 1;
    }
    case FRAME_MSG_MEASURE: {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            break;
        // The widest child sets the width and the heights add up, matching the stacking in the
        // layout: 120 by 20 and 90 by 20 give 120 by 40. An empty list measures 0 by 0.
        float width = 0, height = 0;
        for (FrameId child = FirstChild(frameId); child;
             child = NextSibling(child)) {
            const MathVec2 size = FrameMeasure(child, {rec->availableWidth, rec->availableHeight});
            width = std::max(width, size.x);
            height += size.y;
        }
        rec->desired[0] = width;
        rec->desired[1] = height;
        return 1;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
