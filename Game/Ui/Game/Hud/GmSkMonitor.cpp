// The skill monitor and the warm-up display (see GmSkMonitor.h).
#include "Game/Ui/Game/Hud/GmSkMonitor.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/AgentView/AvAgent.h"
#include "Game/Ui/Game/Hud/GmCombatWorld.h"
#include "Game/Ui/Game/Hud/GmSkIcon.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace gm_combat;

// Turns skill use broadcasts into short-lived skill icons. Monitors registers for the broadcasts,
// finds or makes the AgentMonitor child of the using agent and forwards the message to it; that
// child makes the icon and sets the timer that ends it. Warmup registers on its own and shows the
// controlled character's timed uses. Child codes carry much of the state: an agent's monitor is
// found by its code, and the counter of the newest timed icon says which icon an end message is
// for.
constexpr uint32_t kMonitorStyle = 128;
// A warm-up icon fills the strip (0x80): the newest lies on top.
constexpr uint32_t kMonitorIconStyle = 256, kWarmupIconStyle = 0x1080;

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// The next child code in a range that includes both ends: 0x1FFFFFF is still handed out, and the
// step after it gives 0x1000000 again.
uint32_t Step(uint32_t code, uint32_t first, uint32_t term) {
    return code >= term ? first : code + 1;
}

uint32_t AgentOf(const void* data) {
    return data ? *static_cast<const uint32_t*>(data) : 0;
}

// A use broadcast as it comes: the seconds only where the message has them.
GmSkUse UseOf(uint32_t msgId, const void* data) {
    GmSkUse use = {0, 0, 0};
    if (!data)
        return use;
    const auto* words = static_cast<const uint32_t*>(data);
    use.agent = words[0];
    use.skill = words[1];
    // The other three messages carry two words, so reading seconds from them would run past their
    // data.
    if (msgId == GM_SK_MSG_ACTIVATION)
        use.seconds = static_cast<const GmSkUse*>(data)->seconds;
    return use;
}

// Relies on the four message ids being consecutive, 0x10000024 to 0x10000027.
bool IsUse(uint32_t msgId) {
    return msgId >= GM_SK_MSG_ACTIVATION_DONE && msgId <= GM_SK_MSG_ACTIVATION;
}

// Server values the monitors cannot show: no agent, an agent past the
// monitors' code range, or no skill where a skill is begun.
bool Acceptable(uint32_t msgId, const GmSkUse& use) {
    // The child code is 0x1000000 plus the agent, so the largest agent let through, 0xFFFFFE, gets
    // 0x1FFFFFE.
    if (use.agent == 0 || use.agent >= GM_SK_MONITOR_AGENT_TERM) {
        LogWrite(LOG_ERROR, "Skill monitor: agent %u of skill %u is out of range; dropped", use.agent, use.skill);
        return false;
    }
    if (use.skill == 0) {
        if (msgId == GM_SK_MSG_INSTANT || msgId == GM_SK_MSG_ACTIVATION)
            LogWrite(LOG_ERROR, "Skill monitor: agent %u uses skill 0; dropped", use.agent);
        return false;
    }
    return true;
}

// A skill icon under parent with the given child code, fading in.
FrameId MakeIcon(FrameId parent, uint32_t styles, uint32_t code, uint32_t skill, float seconds, float fadeIn) {
    const FrameId icon = FrameCreate(parent, styles, code, GmSkIconProc, 0, nullptr);
    FrameSend(icon, GM_SK_ICON_MSG_SET_SKILL, Value(skill), nullptr);
    if (seconds > 0)
        FrameSend(icon, GM_SK_ICON_MSG_SET_TIME, &seconds, nullptr);
    else
        FrameSend(icon, GM_SK_ICON_MSG_INSTANT, nullptr, nullptr);
    FrameFadeOpacity(icon, 0, 1, fadeIn, FRAME_FADE_FROM_SOURCE);
    return icon;
}

// Fades from the opacity the icon has now, so one still fading in does not jump, and destroys it
// at the end. An icon of 0 or one already being destroyed is left alone, so timer and notification
// handlers need no check of their own.
void FadeOut(FrameId icon, float seconds) {
    if (icon && !FrameIsDestroying(icon))
        FrameFadeOpacity(icon, FrameGetOpacity(icon), 0, seconds, FRAME_FADE_DESTROY);
}

// A finite, non-negative time of a server's message.
float Seconds(float seconds) {
    // NaN, infinity, zero and negative values give 0, and long times are cut: 100000 becomes
    // 86400. Without the finite test infinity would become 86400 too.
    return std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 86400.0f) : 0;
}

// ---------------------------------------------------------------------------
// One agent's monitor.

class AgentMonitor : public CtlInstance {
public:
    uint32_t m_agent = 0;
    // The code of the newest timed icon, or the next free one once that icon has been told its
    // end.
    uint32_t m_warmup = GM_SK_WARMUP_FIRST;
    uint32_t m_fast = GM_SK_FAST_FIRST;
    int32_t m_layer = 0;

    // The container hands each monitor its agent's uses: a broadcast to
    // every monitor would cost each use a call per agent in sight.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t agent) {
        m_agent = uint32_t(agent);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    }

    void Add(uint32_t code, const GmSkUse& use) {
        const float seconds = Seconds(use.seconds);
        if (const FrameId stale = FrameGetChild(m_frameId, code))
            FrameDestroy(stale);  // a code reused after its counter wrapped
        const FrameId icon = MakeIcon(m_frameId, kMonitorIconStyle, code, use.skill, seconds, GM_SK_MONITOR_FADE_IN);
        // The timer belongs to the monitor and has the icon's code as its id, which is how OnTimer
        // finds the icon again. A 3 s activation is due after 3 + 5 = 8 s, an instant skill after
        // 5 s.
        FrameSetTimer(m_frameId, code, seconds + GM_SK_MONITOR_STAY);
        FrameSetLayer(icon, m_layer++);
        FrameQueueLayout(m_frameId);
    }

    void OnUse(uint32_t msgId, const GmSkUse& use) {
        if (use.agent != m_agent || !Acceptable(msgId, use))
            return;
        switch (msgId) {
            case GM_SK_MSG_INSTANT:
                Add(m_fast, use);
                m_fast = Step(m_fast, GM_SK_FAST_FIRST, GM_SK_FAST_TERM);
                break;
            case GM_SK_MSG_ACTIVATION:
                // A child at m_warmup means the last activation had no end message yet, so the new
                // one takes the next code instead of replacing it. With 0x2000000 still there the
                // new icon gets 0x2000001, and the next end goes to that one.
                if (FrameGetChild(m_frameId, m_warmup))
                    m_warmup = Step(m_warmup, GM_SK_WARMUP_FIRST, GM_SK_WARMUP_TERM);
                Add(m_warmup, use);
                break;
            default: {
                const FrameId icon = FrameGetChild(m_frameId, m_warmup);
                if (!icon)
                    break;
                FrameSend(icon, msgId == GM_SK_MSG_ACTIVATION_DONE ? GM_SK_ICON_MSG_DONE : GM_SK_ICON_MSG_CANCELLED,
                          nullptr, nullptr);
                // Moving on makes a repeated end find no icon. The icon told here stays until its
                // timer.
                m_warmup = Step(m_warmup, GM_SK_WARMUP_FIRST, GM_SK_WARMUP_TERM);
                break;
            }
        }
        // Runs for ends as well as beginnings, and compares with Target(), not with the
        // ManualTarget() that decides which monitor shows.
        if (Target() == m_agent)
            NoteSkill(use.skill);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        // An icon whose code was reused before its time ran out is the
        // newer icon's; its own timer will end it.
        FadeOut(FrameGetChild(m_frameId, rec->id), GM_SK_MONITOR_FADE_OUT);
        return 1;
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const int32_t r = FrameCallBase(hdr, rec, nullptr);
        if (!rec)
            return r;
        // Icons are squares of the shorter side. Timed icons share one place and instant ones
        // another, offset by half an icon: {24, -24} in a 48 x 48 monitor. The layers set in Add
        // order the icons that overlap.
        const float s = std::max(0.0f, std::min(rec->clientWidth, rec->clientHeight));
        for (FrameId icon = FrameGetRelative(m_frameId, FRAME_REL_FIRST_CHILD, 0); icon;
             icon = FrameGetRelative(m_frameId, FRAME_REL_NEXT_CHILD, icon)) {
            const uint32_t code = FrameGetChildCode(icon);
            if (code >= GM_SK_FAST_FIRST && code <= GM_SK_FAST_TERM)
                FrameSetRect(icon, {s / 2, -s / 2}, {s, s});
            else
                FrameSetRect(icon, {0, 0}, {s, s});
        }
        return r;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Without the callout key, or with another param, the click goes on to the base.
        // GM_SK_ICON_NOTIFY_TIME_UP goes there too, because here the timer removes icons.
        if (rec && rec->notifyId == GM_SK_ICON_NOTIFY_CLICK && rec->param == 0 && CalloutKeyDown()) {
            uint32_t skill = 0;
            FrameSend(rec->childFrameId, GM_SK_ICON_MSG_GET_SKILL, nullptr, &skill);
            if (skill)
                SendAgentSkillRequest(m_agent, skill);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (IsUse(hdr.msgId)) {
            OnUse(hdr.msgId, UseOf(hdr.msgId, data));
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// ---------------------------------------------------------------------------
// The monitors of all agents.

class Monitors : public CtlInstance {
public:
    // The selected agent, kept even while it has no monitor, so that one made later starts
    // visible.
    uint32_t m_selected = 0;
    int32_t m_layer = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // Read here because a target chosen before this frame existed brings it no change message.
        m_selected = ManualTarget();
        for (uint32_t msg : {uint32_t(AV_MSG_AGENT_DESTROYED), uint32_t(AV_MSG_TARGET_CHANGED),
                             uint32_t(GM_SK_MSG_ACTIVATION_DONE), uint32_t(GM_SK_MSG_INSTANT),
                             uint32_t(GM_SK_MSG_ACTIVATION_CANCELLED), uint32_t(GM_SK_MSG_ACTIVATION)})
            FrameRegisterMsg(hdr.frameId, msg);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    }

    FrameId Of(uint32_t agent) const {
        // The range test also keeps the sum from wrapping: agent 0xFFFFFFFF would give code
        // 0xFFFFFF, outside the monitors' range.
        if (agent == 0 || agent >= GM_SK_MONITOR_AGENT_TERM)
            return 0;
        return FrameGetChild(m_frameId, GM_SK_MONITOR_FIRST + agent);
    }

    void OnTargetChanged() {
        const uint32_t target = ManualTarget();
        // The old monitor fades without the destroy flag: it keeps its icons and timers and can be
        // shown again. If the target is the same as before, both fades go to one monitor, and the
        // one to full opacity is asked for last.
        if (const FrameId old = Of(m_selected))
            FrameFadeOpacity(old, FrameGetOpacity(old), 0, GM_SK_MONITOR_CROSS_FADE, 0);
        if (const FrameId now = Of(target)) {
            FrameFadeOpacity(now, FrameGetOpacity(now), 1, GM_SK_MONITOR_CROSS_FADE, 0);
            FrameSetLayer(now, m_layer++);
        }
        m_selected = target;
    }

    // A use goes to its agent's monitor, made for a skill begun.
    void OnUse(uint32_t msgId, void* data) {
        const GmSkUse use = UseOf(msgId, data);
        if (const FrameId existing = Of(use.agent)) {
            FrameSend(existing, msgId, data, nullptr);
            return;
        }
        // An end for an agent without a monitor has no icon to tell, so it makes no monitor.
        if ((msgId != GM_SK_MSG_INSTANT && msgId != GM_SK_MSG_ACTIVATION) || !Acceptable(msgId, use))
            return;
        const FrameId monitor = FrameCreate(m_frameId, kMonitorStyle, GM_SK_MONITOR_FIRST + use.agent,
                                            GmSkAgentMonitorProc, use.agent, nullptr);
        // Size and opacity are set before the use is forwarded, so the first icon is made in a
        // monitor that has its place and is hidden unless its agent is selected.
        FrameSetRect(monitor, {0, 0}, RectSize());
        if (use.agent == m_selected)
            FrameSetLayer(monitor, m_layer++);
        else
            FrameSetOpacity(monitor, 0);
        FrameSend(monitor, msgId, data, nullptr);
    }

    MathVec2 RectSize() const {
        const MathRect r = FrameGetOuterRect(m_frameId);
        return {std::max(0.0f, r.x1 - r.x0), std::max(0.0f, r.y1 - r.y0)};
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const int32_t r = FrameCallBase(hdr, rec, nullptr);
        if (!rec)
            return r;
        for (FrameId monitor = FrameGetRelative(m_frameId, FRAME_REL_FIRST_CHILD, 0); monitor;
             monitor = FrameGetRelative(m_frameId, FRAME_REL_NEXT_CHILD, monitor))
            FrameSetRect(monitor, {0, 0}, {rec->clientWidth, rec->clientHeight});
        return r;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case AV_MSG_AGENT_DESTROYED:
                // The icons and pending timers go with the monitor. A monitor whose icons have all
                // gone is otherwise kept for its agent's next use.
                if (const FrameId monitor = Of(AgentOf(data)))
                    FrameDestroy(monitor);
                return 1;
            case AV_MSG_TARGET_CHANGED:
                OnTargetChanged();
                return 1;
            case GM_SK_MSG_ACTIVATION_DONE:
            case GM_SK_MSG_INSTANT:
            case GM_SK_MSG_ACTIVATION_CANCELLED:
            case GM_SK_MSG_ACTIVATION:
                OnUse(hdr.msgId, data);
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

// ---------------------------------------------------------------------------
// The controlled character's warm-ups.

class Warmup : public CtlInstance {
public:
    // Moves on before an icon is made and again after an end: the first icon gets 0x1000001 and,
    // once that has ended, the next gets 0x1000003.
    uint32_t m_code = GM_SK_WARMUP_ICON_FIRST;
    int32_t m_layer = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        for (uint32_t msg : {uint32_t(GM_SK_MSG_ACTIVATION_DONE), uint32_t(GM_SK_MSG_ACTIVATION_CANCELLED),
                             uint32_t(GM_SK_MSG_ACTIVATION)})
            FrameRegisterMsg(hdr.frameId, msg);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
    }

    void OnUse(uint32_t msgId, const GmSkUse& use) {
        if (use.agent == 0 || use.agent != ControlledAgent())
            return;
        // The comparison below is negated so that NaN, for which >= is false, is dropped as well:
        // 1.4 is dropped, 1.5 is shown.
        if (msgId == GM_SK_MSG_ACTIVATION) {
            // Shorter activations are over before an icon could be read.
            if (!(use.seconds >= GM_SK_WARMUP_LEAST) || use.skill == 0)
                return;
            m_code = Step(m_code, GM_SK_WARMUP_ICON_FIRST, GM_SK_WARMUP_ICON_TERM);
            if (const FrameId stale = FrameGetChild(m_frameId, m_code))
                FrameDestroy(stale);
            const FrameId icon = MakeIcon(m_frameId, kWarmupIconStyle, m_code, use.skill, Seconds(use.seconds), 1);
            FrameSetLayer(icon, m_layer++);
            FrameQueueLayout(m_frameId);
            return;
        }
        const FrameId icon = FrameGetChild(m_frameId, m_code);
        if (icon && !FrameIsDestroying(icon)) {
            // The fade is given a start of 1, not the icon's present opacity, and a cancelled
            // activation takes 2 s to go instead of 1 s.
            const bool done = msgId == GM_SK_MSG_ACTIVATION_DONE;
            FrameSend(icon, done ? GM_SK_ICON_MSG_DONE : GM_SK_ICON_MSG_CANCELLED, nullptr, nullptr);
            FrameFadeOpacity(icon, 1, 0, done ? 1.0f : 2.0f, FRAME_FADE_FROM_SOURCE | FRAME_FADE_DESTROY);
        }
        m_code = Step(m_code, GM_SK_WARMUP_ICON_FIRST, GM_SK_WARMUP_ICON_TERM);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        if (!rec || !rec->desired)
            return FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = rec->availableWidth;
        // 8 % of the width, capped by the height on offer, but at least 20 even where less is on
        // offer: 1000 x 200 gives 80, 1000 x 50 gives 50 and 100 x 200 gives 20.
        rec->desired[1] = std::max(20.0f, std::min(rec->availableHeight, 0.08f * rec->availableWidth));
        return 1;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Removes the icon of an activation whose end message has not come.
        if (rec && rec->notifyId == GM_SK_ICON_NOTIFY_TIME_UP) {
            FadeOut(rec->childFrameId, 1);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (IsUse(hdr.msgId)) {
            OnUse(hdr.msgId, UseOf(hdr.msgId, data));
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// Children being destroyed can still be linked to the frame, so they are skipped.
unsigned CountLive(FrameId frame) {
    unsigned count = 0;
    for (FrameId child = FrameGetRelative(frame, FRAME_REL_FIRST_CHILD, 0); child;
         child = FrameGetRelative(frame, FRAME_REL_NEXT_CHILD, child))
        if (!FrameIsDestroying(child))
            ++count;
    return count;
}

}  // namespace

int32_t GmSkMonitorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Monitors>(hdr, data, out);
}

int32_t GmSkAgentMonitorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<AgentMonitor>(hdr, data, out);
}

int32_t GmSkWarmupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Warmup>(hdr, data, out);
}

FrameId GmSkMonitorOf(FrameId monitors, uint32_t agent) {
    if (!monitors || agent == 0 || agent >= GM_SK_MONITOR_AGENT_TERM)
        return 0;
    return FrameGetChild(monitors, GM_SK_MONITOR_FIRST + agent);
}

unsigned GmSkMonitorCount(FrameId monitors) {
    return CountLive(monitors);
}

unsigned GmSkIconCount(FrameId frame) {
    return CountLive(frame);
}
