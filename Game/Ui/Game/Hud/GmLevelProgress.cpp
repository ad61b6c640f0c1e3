// The experience bar (see GmLevelProgress.h).
#include "Game/Ui/Game/Hud/GmLevelProgress.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlProgress.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharSheet.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlProgress.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include <algorithm>
#include <limits>

namespace {

using namespace gm_combat;

// Shows one character stat as a filled bar with a help button beside it, and keeps both current
// from broadcast messages. OnCreate builds the bar, fills it through Refresh and then registers
// for the stat, attribute point and preference messages that OnMessage handles. Whether the help
// button exists follows the preference flag: the code here sets or clears the flag, and the
// resulting change message makes or destroys the button. The pre-layout message records which half
// of the screen the bar is in, and OnLayout reads that to place the button. Clicks on both
// children arrive through OnNotify.
constexpr uint32_t kBarStyles = 0x10080, kHelpStyles = 0x40120;
constexpr uint32_t kRequestTarget = 2;

class Level : public CtlInstance {
public:
    bool m_vertical = false, m_lower = false, m_right = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // Clicks are read from the bar child's notifications, so the bar gets the default mouse
        // flags below and this frame gets none.
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
        const FrameId bar = FrameCreate(hdr.frameId, kBarStyles, GM_LEVEL_CODE_BAR, UiCtlProgressStatProc, 0, nullptr);
        FrameSend(bar, UI_CTL_PROGRESS_STAT_MSG_SET_SKIN, reinterpret_cast<void*>(uintptr_t(GM_LEVEL_BAR_SKIN)),
                  nullptr);
        FrameSetMouseFlags(bar, FRAME_MOUSE_DEFAULT, 0);
        if (PrefFlagOn(GM_LEVEL_PREF_HELP))
            MakeHelp();
        // The full form is needed here: the level text is otherwise set only when a level message
        // arrives.
        Refresh(true);
        for (uint32_t msg : {uint32_t(CHAR_MSG_ATTRIB_POINTS), uint32_t(CHAR_MSG_STAT),
                             uint32_t(UI_MSG_PREF_FLAG_CHANGED)})
            FrameRegisterMsg(hdr.frameId, msg);
    }

    FrameId Bar() const { return FrameGetChild(m_frameId, GM_LEVEL_CODE_BAR); }
    FrameId Help() const { return FrameGetChild(m_frameId, GM_LEVEL_CODE_HELP); }

    // May be called while the button already stands, for instance when a second level-up sets the
    // flag again; the early return keeps it to one button. The queued layout is what gives a new
    // button its rectangle, in OnLayout.
    void MakeHelp() {
        if (Help())
            return;
        const FrameId help = FrameCreate(m_frameId, kHelpStyles, GM_LEVEL_CODE_HELP, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(help, TextEncodeId(GM_LEVEL_TEXT_HELP));
        FrameQueueLayout(m_frameId);
    }

    // Reads everything afresh instead of adding up changes, so a missed or repeated message does
    // no lasting harm. With experience 1250 in a level from 1000 to 2000 the bar gets maximum 1000
    // and position 250. The text is rebuilt only when full is set, since experience alone does not
    // change it.
    void Refresh(bool full) {
        const uint32_t experience = Stat(GM_LEVEL_STAT_EXPERIENCE);
        uint64_t start = 0, next = 0;
        LevelRange(experience, &start, &next);
        const GmLevelFill fill = GmLevelProgressFill(experience, start, next);
        const FrameId bar = Bar();
        CtlProgressSetMax(bar, fill.range);
        CtlProgressSetPos(bar, fill.value);
        if (full)
            CtlProgressSetText(bar, TextEncode(GM_LEVEL_TEXT_LEVEL,
                                               {TextParam::Num(TEXT_PARAM_NUM1, Stat(GM_LEVEL_STAT_LEVEL))}));
    }

    void OnClick() {
        const uint32_t agent = ControlledAgent();
        if (!agent || !AgentIsValid(agent))
            return;
        SetTarget(agent);
        if (CalloutKeyDown())
            SendAgentRequest(kRequestTarget, agent);
    }

    // The record is in the parent's units, so the centre is converted to screen units before it is
    // compared with the screen's middle. Units count up: on a screen 768 high a centre at y 24 is
    // below 384 and counts as lower. A layout is queued only when one of the three answers
    // changed; queuing it every time would make each layout ask for another.
    void UpdateSides(const FrameLayoutPreRec& rec) {
        const MathVec2 centre =
            FrameClientToScreen(FrameGetParent(m_frameId), {rec.x + rec.width / 2, rec.y + rec.height / 2});
        const MathVec2 screen = FrameGetScreenSize();
        const bool vertical = rec.height > rec.width, lower = centre.y < screen.y / 2, right = centre.x > screen.x / 2;
        if (vertical == m_vertical && lower == m_lower && right == m_right)
            return;
        m_vertical = vertical;
        m_lower = lower;
        m_right = right;
        FrameQueueLayout(m_frameId);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const int32_t r = FrameCallBase(hdr, rec, nullptr);
        if (!rec)
            return r;
        const float W = rec->clientWidth, H = rec->clientHeight;
        FrameSetRect(Bar(), {0, 0}, {W, H});
        if (const FrameId help = Help()) {
            const MathVec2 size = FrameMeasureUnconstrained(help);
            float x = 0, w = size.x;
            if (m_vertical) {
                // Centres the button on a vertical bar: with W 8 and w 100, x is -46, so it sticks
                // out equally on both sides.
                x = W / 2 - w / 2;
            } else {
                w = std::max(size.x, W);
                // A button wider than the bar grows towards the middle of the screen. On the right
                // half with W 400 and w 500, x is -100 and the right edges meet; on the left half
                // x is 0 and the left edges meet.
                x = m_right ? W - w : 0;
            }
            // Rectangles count up from the bottom: above the bar is y = H + 1.
            const float y = m_lower ? H + 1 : -1 - size.y;
            // The button lies outside this frame's own rectangle, one unit away: with a height of
            // 20 the lower place spans -21 to -1.
            FrameSetRect(help, {x, y}, {w, size.y});
        }
        return r;
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (!rec || !rec->desired)
            return FrameCallBase(hdr, rec, nullptr);
        GmLevelProgressMeasure(rec->availableWidth, rec->availableHeight, rec->desired);
        return 1;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == GM_LEVEL_CODE_BAR && rec->notifyId == FRAME_NOTIFY_MOUSE_DOWN) {
            const auto* mouse = reinterpret_cast<const FrameMouseRec*>(rec->param);
            if (mouse && mouse->button == BUTTON_LEFT)
                OnClick();
            // The press goes on to the base whether or not it targeted the character.
            return FrameCallBase(hdr, rec, out);
        }
        if (rec && rec->childCode == GM_LEVEL_CODE_HELP && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            // The parent is told first, because clearing the flag sends the change message that
            // destroys the button.
            FrameNotify(m_frameId, GM_LEVEL_NOTIFY_HELP, 0, nullptr);
            SetPrefFlag(GM_LEVEL_PREF_HELP, 0);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case FRAME_MSG_LAYOUT_PRE:
                if (data)
                    UpdateSides(*static_cast<const FrameLayoutPreRec*>(data));
                return FrameCallBase(hdr, data, out);
            case CHAR_MSG_STAT: {
                // The stat's number travels in the pointer value itself; data must not be
                // dereferenced here.
                const uint32_t stat = uint32_t(reinterpret_cast<uintptr_t>(data));
                if (stat == GM_LEVEL_STAT_EXPERIENCE) {
                    Refresh(false);
                } else if (stat == GM_LEVEL_STAT_LEVEL) {
                    Refresh(true);
                    // The button is not made here: setting the flag brings
                    // UI_MSG_PREF_FLAG_CHANGED back to this frame, and that case calls MakeHelp.
                    SetPrefFlag(GM_LEVEL_PREF_HELP, 1);
                }
                return 1;
            }
            case CHAR_MSG_ATTRIB_POINTS:
                if (data && static_cast<const CharMsgAttribPoints*>(data)->points == 0)
                    SetPrefFlag(GM_LEVEL_PREF_HELP, 0);
                return 1;
            case UI_MSG_PREF_FLAG_CHANGED: {
                const auto* change = static_cast<const PrefChangeMsg*>(data);
                if (!change || change->pref != GM_LEVEL_PREF_HELP)
                    return 1;
                if (change->value)
                    MakeHelp();
                else if (const FrameId help = Help())
                    FrameDestroy(help);
                return 1;
            }
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// Both ends of the level count as inside: 1000 in 1000 to 2000 gives {1000, 0}, and 2000 gives
// {1000, 1000}. An empty range is refused so that the bar's maximum is never 0.
GmLevelFill GmLevelProgressFill(uint32_t experience, uint64_t start, uint64_t next) {
    if (start <= experience && experience <= next && next > start) {
        const uint64_t range = next - start;
        // The subtraction is done in 64 bits, and a range that does not fit 32 falls through to
        // the full bar instead of being cut short. The value needs no test of its own, as it is at
        // most the range.
        if (range <= std::numeric_limits<uint32_t>::max())
            return {uint32_t(range), uint32_t(experience - start)};
    }
    return {1, 1};
}

// The longer side is kept and the other becomes the thickness; a square counts as horizontal. 400
// x 100 gives 32, 400 x 20 keeps its 20, and 40 x 20 gives 3.2, raised to 4. The minimum wins over
// the available space: a width of 2 still yields 4.
void GmLevelProgressMeasure(float w, float h, float out[2]) {
    if (h <= w) {
        out[0] = w;
        out[1] = std::max(4.0f, std::min(h, 0.08f * w));
    } else {
        out[0] = std::max(4.0f, std::min(w, 0.08f * h));
        out[1] = h;
    }
}

int32_t GmLevelProgressProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Level>(hdr, data, out);
}
