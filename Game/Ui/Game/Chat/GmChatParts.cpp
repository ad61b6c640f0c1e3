// The chat window's stand-in log, tabs and state button (see GmChatParts.h).
#include "Game/Ui/Game/Chat/GmChatParts.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Chat/ChatLog.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Chat/GmChatTables.h"

#include <algorithm>
#include <vector>

namespace {

// Asked of a stand-in for its state (out: uintptr_t); far above the
// controls' own message ids.
constexpr uint32_t kMsgGetState = 0x7EC40000;
constexpr float kLineGap = 1.0f;
constexpr uint32_t kTabChosen = 0xFFFFFFFF, kTabOther = 0xFFA8A8A8, kTabDisabled = 0xFF585858;

// The log ----------------------------------------------------------------------

struct LogState {
    uint32_t serial = 0;
    bool full = false;
    uint32_t shown = 0;
};

LogState* LogOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<LogState*>(*hdr.param);
}

LogState* LogOf(FrameId log) {
    uintptr_t slot = 0;
    FrameSend(log, kMsgGetState, nullptr, &slot);
    return reinterpret_cast<LogState*>(slot);
}

void LogLayout(FrameId log) {
    const MathRect rect = FrameGetClientRect(log);
    const float width = rect.x1 - rect.x0;
    float y = 0;
    // Newest at the bottom, older ones above it while there is room.
    for (uint32_t i = 0; i < GM_CHAT_LOG_LINES_FULL; ++i) {
        const FrameId line = FrameGetChild(log, i);
        if (!line || !FrameIsShown(line))
            continue;
        const float height = FrameMeasure(line, {width, 100000.0f}).y;
        FrameSetRect(line, {0, y}, {width, height});
        y += height + kLineGap;
    }
}

void LogRefresh(FrameId log, LogState* state) {
    const uint32_t serial = ChatLogGetSerial();
    for (uint32_t s = state->serial; s != serial; ++s)
        LogWrite(LOG_DEBUG, "Chat: a line arrived");
    state->serial = serial;
    // The newest lines on channels the player has not filtered out.
    struct Line {
        TextCodedString coded;
        uint32_t channel;
    };
    std::vector<Line> lines;
    uint32_t index = 0, channel = 0;
    while (TextCodedString coded = ChatLogGetLine(&index, &channel, nullptr))
        if (!PrefIsInitialized() || !ChatLogIsChannelHidden(channel))
            lines.push_back({coded, channel});
    const uint32_t room = state->full ? GM_CHAT_LOG_LINES_FULL : GM_CHAT_LOG_LINES_LINE;
    const uint32_t count = std::min<uint32_t>(room, uint32_t(lines.size()));
    for (uint32_t i = 0; i < GM_CHAT_LOG_LINES_FULL; ++i) {
        FrameId text = FrameGetChild(log, i);
        if (i >= count) {
            if (text)
                FrameShow(text, false);
            continue;
        }
        if (!text) {
            text = FrameCreate(log, 0, i, CtlTextProc, 0, nullptr);
            FrameSetMouseFlags(text, 0, FRAME_MOUSE_DEFAULT);
        }
        const Line& line = lines[lines.size() - 1 - i];
        CtlTextSetCodedText(text, line.coded);
        uint32_t color = 0;
        GmChatGetTextColor(line.channel, &color);
        CtlTextSetColor(text, color);
        FrameShow(text, true);
    }
    state->shown = count;
    LogLayout(log);
}

// The tabs ---------------------------------------------------------------------

struct TabsState {
    uint32_t selected = CHAT_TABS;
    uint32_t order[CHAT_TABS] = {};
    uint32_t count = 0;
};

TabsState* TabsOf(const FrameMsgHdr& hdr) {
    return reinterpret_cast<TabsState*>(*hdr.param);
}

TabsState* TabsOf(FrameId tabs) {
    uintptr_t slot = 0;
    FrameSend(tabs, kMsgGetState, nullptr, &slot);
    return reinterpret_cast<TabsState*>(slot);
}

void TabsLayout(FrameId tabs, const TabsState& state) {
    const MathRect rect = FrameGetClientRect(tabs);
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
        const uint32_t color = !FrameIsEnabled(button)              ? kTabDisabled
                               : state.order[i] == state.selected ? kTabChosen
                                                                  : kTabOther;
        FrameSend(button, CTL_TEXTBTN_MSG_SET_COLOR, reinterpret_cast<void*>(uintptr_t(color)), nullptr);
    }
}

}  // namespace

int32_t GmChatStandInLogProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId log = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        *hdr.param = reinterpret_cast<uintptr_t>(new LogState);
        FrameSetMouseFlags(log, 0, FRAME_MOUSE_DEFAULT);
        FrameRegisterMsg(log, FRAME_MSG_TICK);
        LogRefresh(log, LogOf(hdr));
        return 1;
    case FRAME_MSG_DESTROY:
        delete LogOf(hdr);
        *hdr.param = 0;
        break;
    case kMsgGetState:
        if (out)
            *static_cast<uintptr_t*>(out) = *hdr.param;
        return 1;
    case FRAME_MSG_TICK:
        if (LogState* state = LogOf(hdr); state && state->serial != ChatLogGetSerial())
            LogRefresh(log, state);
        break;
    case GM_CHAT_LOG_MSG_FULL:
        if (LogState* state = LogOf(hdr)) {
            state->full = reinterpret_cast<uintptr_t>(data) != 0;
            LogRefresh(log, state);
        }
        return 1;
    case FRAME_MSG_LAYOUT: {
        const int32_t result = FrameCallBase(hdr, data, out);
        LogLayout(log);
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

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
        if (!state || !page || page->code >= CHAT_TABS || state->count >= CHAT_TABS || FrameGetChild(tabs, page->code))
            return 0;
        const FrameId button = FrameCreate(tabs, 0, page->code, CtlTextBtnProc, 0, nullptr);
        FrameSend(button, CTL_TEXTBTN_MSG_SET_CODED_TEXT, const_cast<TextWord*>(TextEncodeId(page->label)), nullptr);
        FrameEnable(button, page->enabled);
        state->order[state->count++] = page->code;
        TabsLayout(tabs, *state);
        TabsMark(tabs, *state);
        return 1;
    }
    case GM_CHAT_TABS_MSG_SELECT:
        if (TabsState* state = TabsOf(hdr)) {
            state->selected = uint32_t(reinterpret_cast<uintptr_t>(data));
            TabsMark(tabs, *state);
        }
        return 1;
    case GM_CHAT_TABS_MSG_STATE:
        return 1;
    case FRAME_MSG_NOTIFY: {
        auto* n = static_cast<FrameNotifyRec*>(data);
        TabsState* state = TabsOf(hdr);
        if (n && state && n->childCode < CHAT_TABS && n->notifyId == CTL_TEXTBTN_NOTIFY_CLICK) {
            // The window chooses the tab and selects it here.
            FrameNotify(tabs, 7, n->childCode, nullptr);
            return 1;
        }
        break;
    }
    case FRAME_MSG_LAYOUT: {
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
    const TabsState* state = tabs ? TabsOf(tabs) : nullptr;
    return state ? state->selected : CHAT_TABS;
}

uint32_t GmChatLogGetShown(FrameId log) {
    const LogState* state = log ? LogOf(log) : nullptr;
    return state ? state->shown : 0;
}
