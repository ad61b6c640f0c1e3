// The clock (see StClock.h).
#include "Game/Ui/Store/StClock.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Time.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Const/ConstTime.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Store/ConnStatus.h"
#include "Game/Ui/UiConstText.h"

namespace {

constexpr uint32_t kTextStyle = 11;
constexpr float kPeriod = 1.0f;

StClockSources s_sources = {};

uint64_t LocalTime() {
    return s_sources.localTime ? s_sources.localTime() : TimeGetFileTime();
}
uint64_t ServerTime() {
    return s_sources.serverTime ? s_sources.serverTime() : MissionCliGetServerTime();
}
unsigned FormatFlags() {
    return s_sources.formatFlags ? s_sources.formatFlags() : OsGetTimeFormatFlags();
}

class Clock : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId text = FrameCreate(hdr.frameId, 0xA4000, ST_CLOCK_CODE_TEXT, CtlTextProc, 0, u"TxtClock");
        FrameSetTextStyle(text, kTextStyle);
        FrameRegisterMsg(hdr.frameId, UI_MSG_PREF_VALUE_CHANGED);
        FrameSetTimer(hdr.frameId, 0, kPeriod);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        FrameSetRect(FrameGetChild(hdr.frameId, ST_CLOCK_CODE_TEXT), {rec->x0, rec->y0},
                     {rec->x1 - rec->x0, rec->y1 - rec->y0});
        return FrameCallBase(hdr, rec, nullptr);
    }
    void Update() {
        const FrameId text = FrameGetChild(m_frameId, ST_CLOCK_CODE_TEXT);
        unsigned flags = 0;
        const uint32_t mode = PrefGetValue(PREF_VALUE_CLOCK_MODE);
        if (!ClockDisplayFlags(mode, FormatFlags(), &flags)) {
            FrameShow(text, false);
            return;
        }
        ConstCodedText coded;
        if (!ConstTimeFormatClock(mode == 2 ? ServerTime() : LocalTime(), flags, &coded)) {
            FrameShow(text, false);
            return;
        }
        CtlTextSetCodedText(text, UiConstTextEncode(coded));
        FrameShow(text, true);
    }
    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec && rec->id == 0) {
            FrameSetTimer(hdr.frameId, 0, kPeriod);
            Update();
            return 0;
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_PREF_VALUE_CHANGED) {
            if (const auto* msg = static_cast<const PrefChangeMsg*>(data); msg && msg->pref == PREF_VALUE_CLOCK_MODE) {
                // The text follows the new choice at once, and the second
                // starts over from here.
                FrameKillTimer(hdr.frameId, 0);
                FrameSetTimer(hdr.frameId, 0, kPeriod);
                Update();
            }
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

void StClockSetSources(const StClockSources* sources) {
    s_sources = sources ? *sources : StClockSources{};
}

int32_t StClockProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Clock>(hdr, data, out);
}
