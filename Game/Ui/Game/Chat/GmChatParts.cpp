// The chat window's stand-in tabs and state button (see GmChatParts.h).
#include "Game/Ui/Game/Chat/GmChatParts.h"

#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Chat/GmChatTables.h"

namespace {

// Asked of a stand-in for its state (out: uintptr_t); far above the
// controls' own message ids.
constexpr uint32_t kMsgGetState = 0x7EC40000;
// These equal CHAT_PAGE_COLOR_* in GmChatPage.h but are separate constants, so a change to one set
// does not reach the other.
constexpr uint32_t kTabChosen = 0xFFFFFFFF, kTabOther = 0xFFA8A8A8, kTabDisabled = 0xFF585858;

// The tabs ---------------------------------------------------------------------

struct TabsState {
    // CHAT_TABS is one past the last tab code and stands for no selection.
    uint32_t selected = CHAT_TABS;
    // Tab codes in the order they were added, which is also left to right; only the first count
    // entries hold tabs.
    uint32_t order[CHAT_TABS] = {};
    uint32_t count = 0;
};

TabsState* TabsOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<TabsState*>(*hdr.param);
}

// Reaches the state from outside the procedure by asking the frame. The slot stays 0 when the
// frame does not answer, so the result can be null.
TabsState* TabsOf(FrameId tabs) {
    uintptr_t slot = 0;
    FrameSend(tabs, kMsgGetState, nullptr, &slot);
    return reinterpret_cast<TabsState*>(slot);
}

void TabsLayout(FrameId tabs, const TabsState& state) {
    const MathRect rect = FrameGetClientRect(tabs);
    // A tab is a sixth of the strip however many exist: in a strip 420 wide each gets 70, and
    // three tabs fill the left half.
    const float width = (rect.x1 - rect.x0) / CHAT_TABS;
    for (uint32_t i = 0; i < state.count; ++i)
        if (const FrameId button = FrameGetChild(tabs, state.order[i]))
            FrameSetRect(button, {i * width, 0}, {width, rect.y1 - rect.y0});
}

// The chosen tab bright, the others dim, a disabled one dimmer.
void TabsMark(FrameId tabs, const TabsState& state) {
    for (uint32_t i = 0; i < state.count; ++i) {
        const FrameId button = FrameGetChild(tabs, state.order[i]);
        if (!button)
            continue;
        // Disabled is tested first, so a chosen tab that is disabled still gets the disabled
        // colour.
        const uint32_t color = !FrameIsEnabled(button)              ? kTabDisabled
                               : state.order[i] == state.selected ? kTabChosen
                                                                  : kTabOther;
        // The colour travels as the pointer's value, not as an address.
        FrameSend(button, CTL_TEXTBTN_MSG_SET_COLOR, reinterpret_cast<void*>(uintptr_t(color)), nullptr);
    }
}

}  // namespace

int32_t GmChatTabsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId tabs = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        *hdr.param = reinterpret_cast<uintptr_t>(new TabsState);
        return 1;
    case FRAME_MSG_DESTROY:
        delete TabsOf(hdr);
        *hdr.param = 0;
        break;
    case kMsgGetState:
        if (out)
            *static_cast<uintptr_t*>(out) = *hdr.param;
        return 1;
    case GM_CHAT_TABS_MSG_ADD: {
        TabsState* state = TabsOf(hdr);
        const auto* page = static_cast<const GmChatTabPage*>(data);
        // The page code becomes the button's child code, so an existing child with that code means
        // a duplicate. The count test keeps the write to order in bounds.
        if (!state || !page || page->code >= CHAT_TABS || state->count >= CHAT_TABS || FrameGetChild(tabs, page->code))
            return 0;
        const FrameId button = FrameCreate(tabs, 0, page->code, CtlTextBtnProc, 0, nullptr);
        FrameSend(button, CTL_TEXTBTN_MSG_SET_CODED_TEXT, const_cast<TextWord*>(TextEncodeId(page->label)), nullptr);
        // Must come before TabsMark, which reads the enabled state to pick the colour.
        FrameEnable(button, page->enabled);
        state->order[state->count++] = page->code;
        TabsLayout(tabs, *state);
        TabsMark(tabs, *state);
        return 1;
    }
    case GM_CHAT_TABS_MSG_SELECT:
        if (TabsState* state = TabsOf(hdr)) {
            // Stored without a range check: a code that no tab has simply leaves none bright. No
            // notice goes out from here, so the window can select from inside its own handler.
            state->selected = uint32_t(reinterpret_cast<uintptr_t>(data));
            TabsMark(tabs, *state);
        }
        return 1;
    case GM_CHAT_TABS_MSG_STATE:
        return 1;
    case FRAME_MSG_NOTIFY: {
        auto* n = static_cast<FrameNotifyRec*>(data);
        TabsState* state = TabsOf(hdr);
        // A button's child code is its tab code, so the click is passed up with that code
        // unchanged. Other notices go on to the base.
        if (n && state && n->childCode < CHAT_TABS && n->notifyId == CTL_TEXTBTN_NOTIFY_CLICK) {
            // The window chooses the tab and selects it here.
            FrameNotify(tabs, 7, n->childCode, nullptr);
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT: {
        // The base lays out first, then the tabs are placed from the strip's current rectangle;
        // the caller still gets the base's result.
        const int32_t result = FrameCallBase(hdr, data, out);
        if (TabsState* state = TabsOf(hdr))
            TabsLayout(tabs, *state);
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t GmChatStateButtonProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case GM_CHAT_STATE_MSG_SET:
        return 1;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

bool GmChatTabsHasPage(FrameId tabs, uint32_t code) {
    return tabs && code < CHAT_TABS && FrameGetChild(tabs, code) != 0;
}

bool GmChatTabsIsEnabled(FrameId tabs, uint32_t code) {
    const FrameId button = GmChatTabsHasPage(tabs, code) ? FrameGetChild(tabs, code) : 0;
    return button && FrameIsEnabled(button);
}

uint32_t GmChatTabsGetSelected(FrameId tabs) {
    // A missing strip and one that does not answer both read as no selection.
    const TabsState* state = tabs ? TabsOf(tabs) : nullptr;
    return state ? state->selected : CHAT_TABS;
}
