// The gadget view (see AvGadget.h).
#include "Game/AgentView/AvGadget.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvItem.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvProj.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvUtil.h"

#include <cmath>
#include <utility>

namespace {

// Runs the gadget views: their model and animations, the missiles they launch, and the dropped
// items that stay hidden until a gadget activates. Launch and release work is queued as actions on
// timed triggers held in m_triggers, and OnTrigger carries it out when the trigger fires. A launch
// sends its missiles and queues a release for each arrival, and a release runs the queued
// callbacks. Game data comes through s_world, whose callbacks are tested before use, and the free
// functions at the end look up the view by agent id and forward to it.
AvGadgetWorld s_world;
// {item, gadget}: items whose appearance waits for the gadget's activation.
std::vector<std::pair<uint32_t, uint32_t>> s_gadgetDrops;

// Lets the gadget's dropped items appear; the last entry takes each
// released one's place.
void ReleaseDrops(uint32_t gadget, bool withDrop) {
    // The index stays put after a removal because the entry moved in has not been tested yet. With
    // {a,G} {b,H} {c,G} and G released, c moves to the front and is released next, then b moves
    // there and stays.
    for (size_t i = 0; i < s_gadgetDrops.size();) {
        if (s_gadgetDrops[i].second != gadget) {
            ++i;
            continue;
        }
        // Copied out first, since the slot is overwritten and the entry removed before the item's
        // view is called.
        const uint32_t item = s_gadgetDrops[i].first;
        s_gadgetDrops[i] = s_gadgetDrops.back();
        s_gadgetDrops.pop_back();
        if (AvItem* view = AvFindItem(item))
            view->Appear(withDrop);
    }
}

bool FlightTimeValid(float t) {
    // Zero is refused as well as negatives, NaN and infinity.
    return std::isfinite(t) && t > 0;
}

}  // namespace

void AvGadgetSetWorld(const AvGadgetWorld& world) {
    s_world = world;
}

AvGadget::AvGadget(uint32_t agent) : AvAgent(agent, AV_KIND_GADGET) {
    AvGadgetData d;
    // On failure here or at the model the view still exists, only without a model, which is why
    // the other methods test m_model.
    if (!s_world.gadgetData || !s_world.gadgetData(agent, &d)) {
        LogWrite(LOG_ERROR, "AgentView: gadget agent %u is unknown to the gadget client; shown without a model",
                 agent);
        return;
    }
    m_info = d.info;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(d.modelFileId, path);
    HModel model = ModelCreate(path, m_pos, 2, nullptr);
    if (!model) {
        LogWrite(LOG_ERROR, "AgentView: gadget %u: model %u could not be made", agent, d.modelFileId);
        return;
    }
    SetModel(model);
    ModelSetLayer(m_model, 3);
    // The local handle is closed only after SetModel has been given the model; from here on the
    // view works through m_model.
    ModelClose(model);
    // The scale is a percentage: 150 becomes 1.5, and 100 needs no call.
    if (d.scale != 100)
        SetScale(float(d.scale) * 0.01f, true);
    ModelPlaySequenceById(m_model, AV_SEQ_GADGET_IDLE, 7);
}

AvGadget::~AvGadget() {
    // Cancelled so that no trigger held here fires for a view that is gone; actions still queued
    // on them are discarded unrun.
    for (Pending& p : m_triggers)
        AvTriggerCancel(p.trigger);
    m_triggers.clear();
    // Items still waiting for this gadget's activation land as it goes.
    ReleaseDrops(m_agent, false);
}

uint32_t AvGadget::GetRingStyle(bool target, uint32_t out[2]) {
    return AvWorldObjectRingStyle(target, out);
}

void AvGadget::GetLabel(AvLabel* main, AvLabel* detail) {
    if (main)
        *main = AvLabel{s_world.name ? s_world.name(m_agent) : nullptr, 0, 0xFFFFFF00u, 0xC0FFFF00u, 0};
    if (detail)
        *detail = AvLabel{};
}

bool AvGadget::Render(bool culled, float dt, std::vector<HGrModel>* drawList) {
    if (culled)
        return false;
    // The opacity is refreshed before it is tested, so a view that was fully transparent can come
    // back in this same frame.
    UpdateOpacity();
    if (!m_opacity || !m_model)
        return false;
    ModelUpdateRender(m_model, dt, drawList, 0);
    m_flags |= AV_FLAG_DRAWN;
    return true;
}

bool AvGadget::Matches(uint32_t mask, float* priority) {
    // Written even when the answer is false, so the caller's value does not stay unset.
    if (priority)
        *priority = 0;
    // Either of the two info bits is enough: an m_info of 2 or 4 can match, 1 cannot.
    return (mask & m_kind) && (m_info & 0x6) && !(m_flags & AV_FLAG_DISABLED);
}

void AvGadget::Activate(uint32_t mode) {
    const int32_t index = m_model ? AvSeqPick(m_model, AV_SEQ_GADGET_ACTIVATE, 0) : -1;
    float t = 0;
    if (index != -1) {
        ModelPlaySequence(m_model, uint32_t(index), mode);
        t = AvSeqGetEventTime(m_model, index, 1);
        if (!std::isfinite(t))
            t = 0;
    }
    // Queued even without a model or an activation sequence, then with delay 0, because OnTrigger
    // releases the waiting drops on it. It is not put in m_triggers, so FlushSequences leaves it
    // alone.
    AvTriggerAddForAgent(AV_TRIGGER_GADGET_ACTIVATED, t, AV_SEQ_GADGET_ACTIVATE, 0, m_agent);
    m_flags |= AV_FLAG_ACTIVE;
}

void AvGadget::Deactivate(uint32_t mode) {
    int32_t index = m_model ? AvSeqPick(m_model, AV_SEQ_GADGET_IDLE, 0) : -1;
    // Falls back to sequence id 0 when there is no idle one; if that is missing too, the animation
    // is left as it is and only the flag is cleared.
    if (index == -1 && m_model)
        index = AvSeqPick(m_model, 0, 0);
    if (index != -1)
        ModelPlaySequence(m_model, uint32_t(index), mode);
    m_flags &= ~AV_FLAG_ACTIVE;
}

void AvGadget::Launch() {
    int32_t index = m_model ? AvSeqPick(m_model, AV_SEQ_GADGET_LAUNCH, 0) : -1;
    if (index == -1) {
        LogWrite(LOG_ERROR, "Gadget lacks launch animation");
        index = 0;
    }
    float t = 0;
    if (m_model) {
        ModelPlaySequence(m_model, uint32_t(index), 4);
        t = AvSeqGetEventTime(m_model, index, 1);
    }
    // A time that is not finite counts as no execute event. The trigger is still added, with delay
    // 0, so missiles queued on it are launched even without a usable animation.
    if (!std::isfinite(t) || !m_model) {
        LogWrite(LOG_ERROR, "Gadget launch animation lacks execute trigger");
        t = 0;
    }
    if (AvTrigger* trigger = AvTriggerAddForAgent(AV_TRIGGER_GADGET_LAUNCH, t, 0, 0, m_agent))
        m_triggers.push_back({trigger, {}});
}

// Returns the first entry with this code that is not already firing, or adds one with delay 0. A
// missile queued after Launch therefore waits for the animation's event, while one without a
// pending launch goes at the next chance. The pointer leads into m_triggers, so use it before
// anything adds or erases an entry.
AvGadget::Pending* AvGadget::FindOrQueue(uint32_t code) {
    for (Pending& p : m_triggers)
        if (p.trigger->code == code && !p.trigger->firing)
            return &p;
    AvTrigger* trigger = AvTriggerAddForAgent(code, 0, 0, 0, m_agent);
    if (!trigger)
        return nullptr;
    m_triggers.push_back({trigger, {}});
    return &m_triggers.back();
}

bool AvGadget::QueueProjectile(const AvAgentPoint& target, float flightTime, uint32_t effectId) {
    // A server flight time that is no finite positive number would make the
    // arc and the arrival's delay meaningless.
    if (!FlightTimeValid(flightTime)) {
        LogWrite(LOG_ERROR, "AgentView: gadget %u: missile with flight time %g refused", m_agent, double(flightTime));
        return false;
    }
    if (!std::isfinite(target.x) || !std::isfinite(target.y)) {
        LogWrite(LOG_ERROR, "AgentView: gadget %u: missile without a target point refused", m_agent);
        return false;
    }
    Pending* p = FindOrQueue(AV_TRIGGER_GADGET_LAUNCH);
    if (!p)
        return false;
    p->actions.push_back({11, target, flightTime, effectId, nullptr, 0});
    return true;
}

void AvGadget::QueueCallback(AvGadgetCallback callback, uint32_t arg) {
    if (!callback)
        return;
    // Joins a pending release if there is one: with a missile in the air for 1.5 s and no other
    // release waiting, the callback runs at its arrival. Otherwise it gets a release of its own
    // with delay 0.
    if (Pending* p = FindOrQueue(AV_TRIGGER_GADGET_RELEASE))
        p->actions.push_back({12, {}, 0, 0, callback, arg});
}

void AvGadget::Forget(const AvTrigger* trigger) {
    for (size_t i = 0; i < m_triggers.size(); ++i)
        if (m_triggers[i].trigger == trigger) {
            m_triggers.erase(m_triggers.begin() + long(i));
            return;
        }
}

void AvGadget::OnTrigger(const AvTrigger* trigger) {
    if (trigger->code == AV_TRIGGER_GADGET_ACTIVATED) {
        if (trigger->data == AV_SEQ_GADGET_ACTIVATE)
            ReleaseDrops(m_agent, true);
        return;
    }
    if (trigger->code != AV_TRIGGER_GADGET_LAUNCH && trigger->code != AV_TRIGGER_GADGET_RELEASE)
        return;
    // The actions are moved out and the entry dropped before any of them runs, since callbacks may
    // queue more work on this gadget and the arrivals below grow m_triggers. The trigger record
    // itself is still read in the loop, so it must last until this method returns.
    std::vector<Action> actions;
    for (Pending& p : m_triggers)
        if (p.trigger == trigger)
            actions = std::move(p.actions);
    Forget(trigger);
    for (const Action& a : actions) {
        if (trigger->code == AV_TRIGGER_GADGET_RELEASE) {
            if (a.code == 12)
                a.callback(m_agent, a.arg);
            continue;
        }
        if (a.code != 11)
            continue;
        Fire(a);
        // One arrival per missile, so two queued missiles give two releases. It is queued even if
        // Fire found no model to show, which keeps callbacks timed by the flight.
        if (AvTrigger* arrival = AvTriggerAddForAgent(AV_TRIGGER_GADGET_RELEASE, a.flightTime, 0, 0, m_agent))
            m_triggers.push_back({arrival, {}});
    }
}

void AvGadget::Fire(const Action& a) const {
    const uint32_t file = s_world.effectModel ? s_world.effectModel(a.effectId) : 0;
    if (!file)
        return;
    // The missile lands on the ground under the target point.
    const AvWorld& w = AvGetWorld();
    float altitude = m_pos.z;
    MathVec3 normal;
    // The height is set back to the gadget's own because a failed query may already have written
    // to it.
    if (!w.queryAltitude || !w.queryAltitude(a.target, 5.0f, &altitude, &normal))
        altitude = m_pos.z;
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(file, path);
    AvProjLaunch(path, GetAttachPoint(AV_GADGET_LAUNCH_POINT), {a.target.x, a.target.y, altitude}, a.flightTime, 0);
}

void AvGadget::FlushSequences() {
    // Launches and releases settle at once (a launch's missiles arrive at
    // once too); anything else is dropped.
    while (!m_triggers.empty()) {
        AvTrigger* t = m_triggers.front().trigger;
        if (t->code == AV_TRIGGER_GADGET_LAUNCH || t->code == AV_TRIGGER_GADGET_RELEASE) {
            AvTriggerFire(t);
            Forget(t);  // compares the address only: the record is gone
        } else {
            // The entry goes before the cancel, so m_triggers does not hold a pointer to a
            // cancelled trigger.
            m_triggers.erase(m_triggers.begin());
            AvTriggerCancel(t);
        }
    }
}

void AvGadget::SetTint(const float adjust[5]) {
    if (m_model && s_world.tint)
        s_world.tint(m_model, adjust);
}

void AvGadget::SetParty(uint32_t party) {
    // Without a partyValid callback every party counts as unknown and is refused.
    if (!s_world.partyValid || !s_world.partyValid(party)) {
        LogWrite(LOG_ERROR, "AgentView: gadget %u: party %u is unknown; colours kept", m_agent, party);
        return;
    }
    if (m_model && s_world.partyColors)
        s_world.partyColors(m_model, party);
}

void AvGadget::SetDisabled(bool on) {
    if (on) {
        m_flags |= AV_FLAG_DISABLED;
        // A disabled gadget gives up both target roles, and Matches then rejects it. Enabling it
        // again does not give the roles back.
        SetTargeted(false);
        SetSecondTarget(false);
    } else {
        m_flags &= ~AV_FLAG_DISABLED;
    }
}

// --- entries ---

AvGadget* AvFindGadget(uint32_t agent) {
    // The cast also gives null for a view of the gadget kind that is not an AvGadget, so callers
    // need just the one null test.
    return dynamic_cast<AvGadget*>(AvFindOfKind(agent, AV_KIND_GADGET));
}

namespace {
// The gadget client's messages can name an agent without a gadget view.
AvGadget* Find(uint32_t agent, const char* entry) {
    AvGadget* g = AvFindGadget(agent);
    if (!g)
        LOG_ONCE(LOG_ERROR, "AgentView: %s for agent %u without a gadget view ignored", entry, agent);
    return g;
}
}  // namespace

bool AvCreateGadget(uint32_t agent) {
    // Any earlier view of the agent goes first, another gadget included. A replaced gadget thus
    // releases its waiting drops before the new one is constructed.
    if (AvAgent* old = ManagerFindAgent(agent)) {
        LogWrite(LOG_ERROR, "Agentview type %d replaced by gadget", int(old->Kind()));
        AvManagerDestroyView(old);
    }
    return AvManagerAddView(new AvGadget(agent));
}

void AvDestroyGadget(uint32_t agent) {
    if (AvGadget* g = AvFindGadget(agent))
        AvManagerDestroyView(g);
}

void AvGadgetActivate(uint32_t agent, uint32_t mode) {
    if (AvGadget* g = Find(agent, "activation"))
        g->Activate(mode);
}

void AvGadgetDeactivate(uint32_t agent, uint32_t mode) {
    if (AvGadget* g = Find(agent, "deactivation"))
        g->Deactivate(mode);
}

void AvGadgetLaunch(uint32_t agent) {
    // Unlike activation or colour, a launch for an agent without a gadget view is passed over
    // without a log line, as are the two queued actions below.
    if (AvGadget* g = AvFindGadget(agent))
        g->Launch();
}

void AvGadgetAction11(uint32_t agent, const AvAgentPoint& target, float flightTime, uint32_t effectId) {
    if (AvGadget* g = AvFindGadget(agent))
        g->QueueProjectile(target, flightTime, effectId);
}

void AvGadgetAction12(uint32_t agent, AvGadgetCallback callback, uint32_t arg) {
    if (AvGadget* g = AvFindGadget(agent))
        g->QueueCallback(callback, arg);
}

void AvGadgetSetTint(uint32_t agent, const float adjust[5]) {
    if (AvGadget* g = Find(agent, "colour"))
        g->SetTint(adjust);
}

void AvGadgetSetParty(uint32_t agent, uint32_t party) {
    if (AvGadget* g = Find(agent, "party"))
        g->SetParty(party);
}

void AvGadgetDisable(uint32_t agent, bool on) {
    if (AvGadget* g = Find(agent, "disabling"))
        g->SetDisabled(on);
}

void AvGadgetQueueDrop(uint32_t item, uint32_t gadget) {
    // Neither id is checked. The entry waits until the gadget activates or its view is destroyed,
    // and an item whose view is gone by then is skipped.
    s_gadgetDrops.push_back({item, gadget});
}

void AvGadgetShutdown() {
    // Forgets the waiting items without making them appear; gadgets destroyed after this have
    // nothing to release.
    s_gadgetDrops.clear();
}
