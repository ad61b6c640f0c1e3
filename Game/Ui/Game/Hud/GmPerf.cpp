// The performance display (see GmPerf.h).
#include "Game/Ui/Game/Hud/GmPerf.h"

#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Gr/GrPerf.h"
#include "Engine/Sound/Snd.h"
#include "Engine/Text/Text.h"
#include "Net/Msg/MsgPerf.h"

#include <algorithm>
#include <vector>

namespace {

// The live displays are listed in the order they were made, and the front one works for all: its
// timer refreshes every display's text and its prepare message feeds the graph. Creating a display
// on an empty list opens the graph and starts the timer; destroying the front one passes the timer
// on, and destroying the last closes the graph. The list, graph and timer flag are shared without
// a lock.
constexpr float kRefreshSeconds = 1.0f;
constexpr uint32_t kTextStyles = 0x300;

std::vector<FrameId> s_frames;
HGrPerfGraph s_graph = nullptr;
bool s_timer = false;

// The once-a-second refresh runs on a frame timer of the first display,
// handed on to the next when the first goes.
void ArmTimer(FrameId frame, float seconds) {
    FrameSetTimer(frame, 0, seconds);
    s_timer = true;
}

void OpenShared() {
    // Line i of the graph plots SndGetStat(i), so names, colours and the scaling in Sample() must
    // keep one order; Memory is index 3.
    static const char16_t* const kNames[GM_PERF_GRAPH_LINES] = {u"Sounds", u"Streams", u"Scripts", u"Memory",
                                                                u"Cache Misses"};
    static const uint32_t kColors[GM_PERF_GRAPH_LINES] = {0xFF00FF00, 0xFFFFFF40, 0xFF8080FF, 0xFFFF0000,
                                                          0xFFFF00FF};
    static const float kRange[2] = {0, 100};
    s_graph = GrPerfGraphCreate(u"Sounds", GM_PERF_GRAPH_LINES, kNames, kColors, kRange, 0, nullptr);
}

void CloseShared() {
    // Only the flag is cleared: the timer was set on the display now being destroyed.
    s_timer = false;
    if (s_graph)
        GrPerfGraphClose(s_graph);
    s_graph = nullptr;
}

void Sample() {
    // Without a graph nothing is sampled, while the text line goes on refreshing.
    if (!s_graph)
        return;
    float values[GM_PERF_GRAPH_LINES];
    for (uint32_t i = 0; i < GM_PERF_GRAPH_LINES; ++i)
        values[i] = float(SndGetStat(i));
    // Brings memory into the graph's range of 0 to 100: 52428800 bytes are plotted as 50.
    values[3] /= float(1u << 20);  // bytes to MiB
    GrPerfGraphAddValues(s_graph, values);
}

}  // namespace

uint32_t GmPerfCount() {
    return uint32_t(s_frames.size());
}

bool GmPerfGraphOpen() {
    return s_graph != nullptr;
}

bool GmPerfTimerRunning() {
    return s_timer;
}

void GmPerfRefresh() {
    // The larger of the two rates is shown, not their sum: 12 and 30 give 30.
    const uint32_t rate = std::max(MsgPerfGetRate(0), MsgPerfGetRate(1));
    const std::u16string text(TextEncode(GM_PERF_TEXT,
                                         {TextParam::Num(TEXT_PARAM_NUM1, GrPerfGetCounter(GR_COUNTER_TRIANGLES,
                                                                                           GR_PERIOD_LAST_FRAME)),
                                          TextParam::Num(TEXT_PARAM_NUM1 + 1,
                                                         GrPerfGetCounter(GR_COUNTER_FRAMES, GR_PERIOD_SECOND)),
                                          TextParam::Num(TEXT_PARAM_NUM1 + 2, rate)}));
    for (FrameId frame : s_frames)
        if (const FrameId line = FrameGetChild(frame, GM_PERF_CHILD_TEXT))
            CtlTextSetCodedText(line, text.c_str());
}

int32_t GmPerfProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frame = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE: {
        FrameSetMouseFlags(frame, 0, FRAME_MOUSE_DEFAULT);
        const FrameId line = FrameCreate(frame, kTextStyles, GM_PERF_CHILD_TEXT, CtlTextProc, 0, nullptr);
        FrameSetMouseFlags(line, 0, FRAME_MOUSE_DEFAULT);
        FrameRegisterMsg(frame, FRAME_MSG_PREPARE);
        s_frames.push_back(frame);
        // Tested after the push, so a size of 1 means this is the first display.
        if (s_frames.size() == 1) {
            OpenShared();
            ArmTimer(frame, 0.0f);  // due at once
        }
        return 1;
    }
    case FRAME_MSG_DESTROY: {
        // Must be read before the erase, after which the front is already the successor. With A
        // and B live, destroying A arms B's timer for a full second; destroying B leaves A's timer
        // alone.
        const bool first = !s_frames.empty() && s_frames.front() == frame;
        s_frames.erase(std::remove(s_frames.begin(), s_frames.end(), frame), s_frames.end());
        if (s_frames.empty())
            CloseShared();
        else if (first)
            ArmTimer(s_frames.front(), kRefreshSeconds);
        break;
    }
    case FRAME_MSG_TIMER:
        // Only timer 0 belongs to the refresh, and it is armed anew after each one; other ids go
        // to the base.
        if (const auto* rec = static_cast<const FrameTimerRec*>(data); rec && rec->id == 0) {
            GmPerfRefresh();
            ArmTimer(frame, kRefreshSeconds);
            return 1;
        }
        break;
    case FRAME_MSG_PREPARE:
        // One sample a frame, taken by the first display only.
        if (!s_frames.empty() && s_frames.front() == frame)
            Sample();
        break;
    case FRAME_MSG_LAYOUT: {
        // The base lays out first and its result is returned; the text line then gets the whole
        // client area.
        const int32_t result = FrameCallBase(hdr, data, out);
        const auto* rec = static_cast<const FrameLayoutRec*>(data);
        if (const FrameId line = FrameGetChild(frame, GM_PERF_CHILD_TEXT); line && rec)
            FrameSetRect(line, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return result;
    }
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}
