// The character stat (see AttribCharStat.h).
#include "Game/Ui/Game/Attrib/AttribCharStat.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Controls/UiCtlStat.h"
#include "Game/Ui/Game/Attrib/AttribWindow.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Attrib/AttribWorld.h"

#include <algorithm>

namespace {

// Wraps a toolkit stat control and feeds it one statistic, chosen by the create parameter.
// Creation labels the control, attaches a tooltip factory and registers for CHAR_MSG_STAT; after
// that, a broadcast whose data equals the index sends the value again. The tooltip is separate
// from the frame: it keeps just the index and builds its text from the world when asked.
constexpr uint32_t kStatStyles = 0x280;
constexpr uint32_t kTextNone = 3;
constexpr uint32_t kStatLevel = ATTRIB_STAT_LEVEL, kStatRenown = ATTRIB_STAT_13, kStatRenownNext = 14;

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// The tooltip reads the statistics each time it is shown; the renown's
// follows both statistics it tells of.
class StatTip : public UiTipContent {
public:
    explicit StatTip(uint32_t stat) : m_stat(stat) {}
    const char16_t* GetCodedText() override {
        m_text = AttribCharStatTipText(m_stat);
        return m_text.c_str();
    }
    // True for the renown tip when statistic 13 or 14 changed, as its text is made from both. The
    // level's tip holds no number, so no change concerns it.
    bool OnFrameMsg(const FrameMsgHdr& hdr, void* data, void*) override {
        const uintptr_t changed = reinterpret_cast<uintptr_t>(data);
        return hdr.msgId == CHAR_MSG_STAT && m_stat == kStatRenown &&
               (changed == kStatRenown || changed == kStatRenownNext);
    }
    void GetMsgIds(std::vector<uint32_t>* ids) override { ids->push_back(CHAR_MSG_STAT); }

private:
    uint32_t m_stat;
    std::u16string m_text;
};

UiTipContent* MakeStatTip(const UiTipFactoryParam* param) {
    return new StatTip(uint32_t(param->data));
}

class CharStat : public CtlInstance {
public:
    uint32_t m_stat = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // Checked at full width, before the cast to 32 bits could turn a large parameter into a
        // valid index. 14 passes, 15 does not.
        ASSERTMSG(param < ATTRIB_CHAR_STATS, "m_charStat < CHAR_STATS");
        m_stat = uint32_t(param);
        const FrameId control = FrameCreate(hdr.frameId, kStatStyles, ATTRIB_CHAR_STAT_CODE_CONTROL, UiCtlStatProc, 0, nullptr);
        uint32_t text = AttribCharStatNameText(m_stat);
        // Logged but not fatal: the control is still built, with text 3 as its label.
        if (text == kTextNone)
            LogWrite(LOG_ERROR, "GmCharStat has no name for stat %u.", m_stat);
        const std::u16string name = TextEncodeId(text);
        FrameSend(control, UI_CTL_STAT_MSG_SET_NAME, const_cast<char16_t*>(name.c_str()), nullptr);
        const UiTipFactoryParam tip{MakeStatTip, m_stat};
        FrameSetTooltip(control, 0, UiTipFactoryProc, reinterpret_cast<uintptr_t>(&tip), sizeof tip);
        FrameSetMouseFlags(control, FRAME_MOUSE_HOVER, 0);
        FrameRegisterMsg(hdr.frameId, CHAR_MSG_STAT);
        // Comes last, because it needs both m_stat and the child control.
        Update();
    }
    void Update() {
        const int32_t value = int32_t(AttribWorldGet().stat(m_stat));
        // Widened through the signed type, so a negative statistic keeps its sign in a 64-bit
        // pointer: 0xFFFFFFFF is sent as -1, not as 4294967295.
        FrameSend(FrameGetChild(m_frameId, ATTRIB_CHAR_STAT_CODE_CONTROL), UI_CTL_STAT_MSG_SET_VALUE,
                  Value(uintptr_t(intptr_t(value))), nullptr);
    }
    // The stat control's own size.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base answers first and its result is returned; the desired size is then overwritten
        // with the control's, measured within the same available room. Without a record or a place
        // for the size, the base's answer stands.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        if (rec && rec->desired) {
            const MathVec2 size = FrameMeasure(FrameGetChild(m_frameId, ATTRIB_CHAR_STAT_CODE_CONTROL),
                                               {rec->availableWidth, rec->availableHeight});
            rec->desired[0] = size.x;
            rec->desired[1] = size.y;
        }
        return result;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The broadcast's data is the statistic's index, not its value, so Update reads the value
        // from the world.
        if (hdr.msgId == CHAR_MSG_STAT && reinterpret_cast<uintptr_t>(data) == m_stat)
            Update();
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Only the level and the renown have names. Others, statistic 14 included, give text 3, which
// CharStat::OnCreate takes as the sign to log.
uint32_t AttribCharStatNameText(uint32_t stat) {
    switch (stat) {
    case kStatLevel:
        return ATTRIB_TEXT_STAT_LEVEL;
    case kStatRenown:
        return ATTRIB_TEXT_STAT_RENOWN;
    default:
        return kTextNone;
    }
}

std::u16string AttribCharStatTipText(uint32_t stat) {
    const AttribWorld& w = AttribWorldGet();
    switch (stat) {
    case kStatLevel:
        return TextEncodeId(ATTRIB_TEXT_STAT_LEVEL_TIP);
    case kStatRenown: {
        // How far to the next step: what is still missing, and the step.
        const uint32_t have = w.stat(kStatRenown), next = w.stat(kStatRenownNext);
        // Unsigned, so the comparison guards against a wrap: 40 of 160 leaves 120, while 70 of 10
        // gives 0 and not a huge number.
        const uint32_t missing = next > have ? next - have : 0;
        return TextEncode(ATTRIB_TEXT_STAT_RENOWN_TIP,
                          {TextParam::Num(TEXT_PARAM_NUM1, missing), TextParam::Num(TEXT_PARAM_NUM1 + 1, next)});
    }
    default:
        return TextEncodeId(kTextNone);
    }
}

int32_t AttribCharStatProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CharStat>(hdr, data, out);
}
