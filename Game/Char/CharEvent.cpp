// Character events and vitals.
#include "Game/Char/CharEvent.h"

#include <algorithm>
#include <cmath>

#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMsg.h"
#include "Game/Char/CharProto.h"

namespace {

// Applies the server's character events and vitals messages to the per-agent vitals records and
// reports them to the view and the character objects. The receive handlers unpack a message and
// call the matching CharCli function, which checks the values, grows the agent's record, changes
// its pools or status and then reports. Some events only leave a value in the context that a later
// event hands to the view and clears, so the order of messages matters. World callbacks and hooks
// are optional and are tested before each call.
constexpr uint32_t STATUS_DEAD = CHAR_STATUS_DEAD;

// One set for the whole process, not one per context.
CharEventHooks s_hooks;

// Without a clock callback the time is 0 for every pool operation.
uint32_t Now() {
    const CharCliWorld& w = CharCliGetWorld();
    return w.syncTime ? w.syncTime() : 0;
}

// Without a view callback the call is dropped silently; the state changes made by the callers
// stand.
void View(uint32_t op, uint32_t agent, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0,
          float x = 0, float y = 0) {
    const CharCliWorld& w = CharCliGetWorld();
    if (w.view)
        w.view(CharViewCall{op, agent, {a, b, c, d}, x, y});
}

// Puts the float ahead of the four integers, so callers that pass only x need not spell out the
// zeros.
void ViewX(uint32_t op, uint32_t agent, float x, uint32_t a = 0, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0) {
    View(op, agent, a, b, c, d, x);
}

// Growing to agent 21 also creates empty records for the agents below it, so present marks those
// that a message has really named; CharCliVitalsGet relies on it. Null, already logged, for an
// agent at or beyond the table's bound. The pointer holds only until the table grows again.
CharVitals* VitalsGrow(uint32_t agent, const char* operation) {
    CharVitals* v = CharCliCtx().vitals.Grow(agent, operation);
    if (v)
        v->present = true;
    return v;
}

// Clears the five values of events 23 to 27 but not pendingEffectValue, which event 10 sets and
// the value events use up.
void ClearPending(CharCliContext& c) {
    std::fill(std::begin(c.pendingEffectValues), std::end(c.pendingEffectValues), 0u);
}

// The pool value plus delta, limited to the maximum and from below to 0 (to
// the old value when that is negative).
void PoolAdd(CharPool* pool, uint32_t t, float base, float delta) {
    CharPoolSet(pool, t, base, delta, true);
}

// Preconditions of the event types; false (logged) when the event breaks one.
bool EventValid(uint32_t type, uint32_t agent, uint32_t source, uint32_t value) {
    // For these two types source is an index into equipModel and equipDye, and EventRow uses it
    // without another check. In other types it is no slot and passes unchecked.
    if ((type == 14 || type == 15) && source >= CHAR_EQUIP_SLOTS) {
        LogWrite(LOG_ERROR, "CharCli: event %u for agent %u names equipment slot %u (at most 4); dropped", type,
                 agent, source);
        return false;
    }
    if ((type == 41 || type == 42) && value == 0) {
        LogWrite(LOG_ERROR, "CharCli: event %u for agent %u sets a pool maximum of 0; dropped", type, agent);
        return false;
    }
    return true;
}

// The view's part of an event, run last by CharCliEvent after the pools and the object hook. Its
// Grow calls on visuals have the same bound as the vitals table, so an agent that got this far is
// in range there too.
void EventRow(CharCliContext& c, uint32_t type, uint32_t agent, uint32_t source, uint32_t value) {
    uint32_t* p = c.pendingEffectValues;  // p23 to p27
    switch (type) {
        case 0:
            if (CharVisual* visual = c.visuals.Grow(agent, "character event"))
                visual->model = value;
            View(0, agent, value);
            break;
        case 14:
        case 15:
            if (CharVisual* visual = c.visuals.Grow(agent, "character event")) {
                if (type == 14)
                    visual->equipModel[source] = value;
                else
                    visual->equipDye[source] = value;
            }
            View(0, agent, value);
            break;
        case 1: case 2: case 3: case 9: case 12: case 13: case 19:
        case 46: case 47: case 49: case 58: case 59:
            View(type, agent);
            break;
        case 45:
        case 57:
            View(45, agent);
            break;
        case 4:
            View(4, agent, source, 0);
            break;
        case 6:
        // Both types share view operation 6; the last argument tells them apart, 1 for type 6 and
        // 0 for type 7.
        case 7:
            View(6, agent, value, type == 6 ? 1 : 0);
            break;
        case 11: case 29: case 30: case 31: case 39: case 65: case 66:
            View(type, agent, value);
            break;
        case 20:
            View(20, agent, source, value);
            break;
        // Type 20 with the agent itself as the source.
        case 21:
            View(20, agent, agent, value);
            break;
        // Uses up what events 23 to 27 stored, and the first non-zero value in the order p[3],
        // p[4], p[2] picks the operation. Example: event 26 with 9 sets p[3], so event 22 with 5
        // sends CHAR_VIEW_A with 5 and 9. With all three at 0 it sends CHAR_VIEW_D with p[1] and
        // p[0].
        case 22:
            if (p[3])
                View(CHAR_VIEW_A, agent, value, p[3]);
            else if (p[4])
                View(CHAR_VIEW_B, agent, value, p[4]);
            else if (p[2])
                View(CHAR_VIEW_C, agent, value, p[2]);
            else
                View(CHAR_VIEW_D, agent, value, p[1], p[0]);
            // Clears the values that were not used as well, so none of them carries over into the
            // next event 22 or 28.
            ClearPending(c);
            break;
        case 23: case 24: case 25: case 26: case 27:
            // Type 23 goes to p[0] and type 27 to p[4]. The view hears nothing until event 22 or
            // 28 follows.
            p[type - 23] = value;
            break;
        // Takes CHAR_VIEW_D whatever p[2] to p[4] hold, with bit 0x10 added to p[0]: a stored 3
        // goes out as 0x13.
        case 28:
            View(CHAR_VIEW_D, agent, value, p[1], p[0] | 0x10);
            ClearPending(c);
            break;
        case 32:
            View(CHAR_VIEW_POOL, agent, 1, 0);
            View(CHAR_VIEW_POOL, agent, 1, 1);
            break;
        case 35:
            ViewX(35, agent, 0.4f);
            break;
        case 36:
        case 37:
            // A word7 of 0 overrides nothing, so an event with value 0 gives way to data word 7
            // again.
            if (CharVisual* visual = c.visuals.Grow(agent, "character event"))
                visual->word7 = value;
            if (type == 37 && s_hooks.heroLevel)
                s_hooks.heroLevel(agent, value);
            View(type, agent, value);
            break;
        case 38: case 50: case 60:
            View(type, agent, source, value);
            break;
        case 41:
        case 42:
            // The pools already have the new maximum from CharCliEvent; this only tells the view,
            // with 0 for type 41 and 1 for type 42.
            View(41, agent, type == 41 ? 0 : 1, value);
            break;
        // Goes out as a frame message and not through View, so it is sent even when no view
        // callback is set.
        case 48: {
            uint32_t payload[2] = {agent, value};
            FrameBroadcast(CHAR_MSG_EVENT_48, payload, nullptr);
            break;
        }
        case 54:
            View(54, agent, 0, value);
            break;
        default:
            break;  // nothing beyond the vitals and the character object
    }
}

// The message layouts are plain 32-bit words with the id first. Words that carry a float arrive as
// its bits and go through AsFloat.
struct MsgEvent { uint32_t id, type, agent, value; };
struct MsgEventSource { uint32_t id, type, agent, source, value; };
struct MsgPool { uint32_t id, agent, fraction, rate; };
struct MsgStatus { uint32_t id, agent, status; };

// Copies the bits instead of converting the number: 0x3F800000 becomes 1.0, where a cast would
// give 1065353216.
float AsFloat(uint32_t bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

// This message has no source, so 0 is passed; for types 14 and 15 that means equipment slot 0.
void RecvEvent(const void* msg) {
    const auto m = CharMsgAs<MsgEvent>(msg);
    CharCliEvent(m.type, m.agent, 0, m.value);
}

void RecvEventSource(const void* msg) {
    const auto m = CharMsgAs<MsgEventSource>(msg);
    CharCliEvent(m.type, m.agent, m.source, m.value);
}

void RecvValueEvent(const void* msg) {
    const auto m = CharMsgAs<MsgEvent>(msg);
    CharCliValueEvent(m.type, m.agent, 0, AsFloat(m.value));
}

void RecvValueEventSource(const void* msg) {
    const auto m = CharMsgAs<MsgEventSource>(msg);
    CharCliValueEvent(m.type, m.agent, m.source, AsFloat(m.value));
}

void RecvPool(const void* msg) {
    const auto m = CharMsgAs<MsgPool>(msg);
    CharCliVitalsSetPool(m.agent, AsFloat(m.fraction), AsFloat(m.rate));
}

void RecvStatus(const void* msg) {
    const auto m = CharMsgAs<MsgStatus>(msg);
    CharCliVitalsSetStatus(m.agent, m.status, false);
}

void RecvStatusAlt(const void* msg) {
    const auto m = CharMsgAs<MsgStatus>(msg);
    CharCliVitalsSetStatus(m.agent, m.status, true);
}

const CharProtoBinding s_rows[] = {
    {0x9e, RecvEvent}, {0x9f, RecvEventSource}, {0xa1, RecvValueEvent}, {0xa2, RecvValueEventSource},
    {0x9c, RecvPool},  {0xef, RecvStatus},      {0xf0, RecvStatusAlt},
};

}  // namespace

// Binding and unbinding use the same table, so a row added to it is covered both ways.
void CharCliEventBind(bool bind) {
    if (bind)
        CharProtoBind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
    else
        CharProtoUnbind(s_rows, sizeof(s_rows) / sizeof(s_rows[0]));
}

void CharCliSetEventHooks(const CharEventHooks& hooks) {
    s_hooks = hooks;
}

// Checks the event before it touches any state, so a refused one changes nothing. The order after
// that is pools, object hook, pending values, view.
void CharCliEvent(uint32_t type, uint32_t agent, uint32_t source, uint32_t value) {
    if (!EventValid(type, agent, source, value))
        return;
    CharVitals* v = VitalsGrow(agent, "character event");
    if (!v)
        return;
    CharCliContext& c = CharCliCtx();
    const uint32_t t = Now();
    const bool dead = v->status & STATUS_DEAD;
    switch (type) {
        // Fills pool 2 to its maximum and stops its regeneration.
        case 32:
            CharPoolSetFraction(&v->pools[2], t, 1.0f);
            CharPoolSetRegen(&v->pools[2], t, 0.0f);
            break;
        case 41:
            // Pools 0 and 1 share one maximum; type 42 sets that of pool 2.
            CharPoolSetMax(&v->pools[0], t, value, !dead);
            CharPoolSetMax(&v->pools[1], t, value, !dead);
            break;
        case 42:
            CharPoolSetMax(&v->pools[2], t, value, !dead);
            break;
    }
    // Only these five types reach the object. Type 8 has no row in EventRow, so this hook is its
    // only report.
    if (CharObject* object = CharCliObjectFind(agent))
        if (s_hooks.objectEvent && (type == 4 || type == 8 || type == 13 || type == 50 || type == 60))
            s_hooks.objectEvent(object, type, source, value);
    // Kept until a value event of type 16, 17, 18, 55 or 56 passes it to the view and sets it back
    // to 0.
    if (type == 10)
        c.pendingEffectValue = value;
    if (type == 64)
        c.event64Agent = agent;
    // Only the view's part is skipped here; vitals, object hook and pending values have already
    // been updated.
    if ((c.clientFlags & CHAR_CLIENT_FLAG_SYNTH) || type >= CHAR_EVENT_TYPES)
        return;
    EventRow(c, type, agent, source, value);
}

void CharCliValueEvent(uint32_t type, uint32_t agent, uint32_t source, float x) {
    // Types 33 and 34 carry a fraction of the pool, so 1.0 is the most they may set. Other types
    // may exceed it but must still be finite.
    if (!std::isfinite(x) || ((type == 33 || type == 34) && x > 1.0f)) {
        LogWrite(LOG_ERROR, "CharCli: value event %u for agent %u with value %g; dropped", type, agent, double(x));
        return;
    }
    CharVitals* v = VitalsGrow(agent, "value event");
    if (!v)
        return;
    CharCliContext& c = CharCliCtx();
    const uint32_t t = Now();
    CharPool* pools = v->pools;
    switch (type) {
        case 16:
        case 55:
            // x is a share of the maximum: with a maximum of 80, a value of 50 and x = -0.25 the
            // pool drops by 20 to 30. From a value of 10 the result would be -10 and is limited to
            // 0.
            PoolAdd(&pools[2], t, CharPoolGet(pools[2], t), x * pools[2].max);
            break;
        case 33:
            CharPoolSetFraction(&pools[0], t, x);
            break;
        case 34:
            CharPoolSetFraction(&pools[2], t, x);
            break;
        case 43:
            CharPoolSetRegen(&pools[0], t, x * pools[0].max);
            break;
        case 44:
            CharPoolSetRegen(&pools[2], t, x * pools[2].max);
            break;
        case 52:
        case 62: {
            // Starts from the lower of pools 0 and 1. With 90 and 70, a maximum of 100 and x =
            // 0.1, pool 0 becomes 70 + 10 = 80.
            const float base = std::min(CharPoolGet(pools[0], t), CharPoolGet(pools[1], t));
            PoolAdd(&pools[0], t, base, x * pools[0].max);
            break;
        }
    }
    // Types 5 and 51 have no case in the view switch below, so the object hook is their only
    // report.
    if (CharObject* object = CharCliObjectFind(agent))
        if (s_hooks.objectValue && (type == 5 || type == 51 || type == 61))
            s_hooks.objectValue(object, type, x);
    // Returns before the pending value is read, so it stays stored for a later value event.
    if (c.clientFlags & CHAR_CLIENT_FLAG_SYNTH)
        return;
    const uint32_t pending = c.pendingEffectValue;
    switch (type) {
        case 16:
            ViewX(CHAR_VIEW_E, agent, x, source, pending, 0);
            c.pendingEffectValue = 0;
            break;
        case 17:
        case 18:
            // The last argument is 1 or 2 here and 0 for type 16. Types 17 and 18 change no pool.
            ViewX(CHAR_VIEW_E, agent, x, source, pending, type - 16);
            c.pendingEffectValue = 0;
            break;
        case 55:
        case 56:
            // Type 55 has also changed pool 2 above; type 56 is only shown.
            ViewX(CHAR_VIEW_F, agent, x, source, 1, pending, type == 56 ? 1 : 0);
            c.pendingEffectValue = 0;
            break;
        case 33:
        case 43:
            ViewX(type, agent, x, 0);
            break;
        case 34:
        case 44:
            // The argument names the pool for the view: 1 for pool 2, and 0 for pool 0 in the case
            // above, the same numbering as in events 41 and 42.
            ViewX(type, agent, x, 1);
            break;
        case 52:
            // Unlike type 55 this neither passes on nor clears the pending value.
            ViewX(CHAR_VIEW_F, agent, x, source, 0, 0, 0);
            break;
        case 53:
            ViewX(CHAR_VIEW_F, agent, x, source, 0, 0, 1);
            break;
        case 62:
            ViewX(62, agent, x, 0);
            break;
        case 61:
        case 63:
            ViewX(type, agent, x);
            break;
        default:
            break;
    }
}

// Sets pool 1. Both numbers are checked before the record grows, so a refused message leaves no
// trace but the log line.
void CharCliVitalsSetPool(uint32_t agent, float fraction, float rate) {
    if (!std::isfinite(fraction) || !std::isfinite(rate) || fraction > 1.0f) {
        LogWrite(LOG_ERROR, "CharCli: pool of agent %u set to %g at %g per second; dropped", agent, double(fraction),
                 double(rate));
        return;
    }
    CharVitals* v = VitalsGrow(agent, "vitals pool");
    if (!v)
        return;
    const uint32_t t = Now();
    CharPoolSetFraction(&v->pools[1], t, fraction);
    // The rate arrives as a share of the maximum: 0.05 with a maximum of 200 regenerates 10. The
    // view below gets the unscaled numbers.
    CharPoolSetRegen(&v->pools[1], t, rate * v->pools[1].max);
    View(CHAR_VIEW_POOL, agent, 0, 0, 0, 0, fraction, rate);
}

void CharCliVitalsSetStatus(uint32_t agent, uint32_t status, bool alt) {
    CharVitals* v = VitalsGrow(agent, "vitals status");
    if (!v)
        return;
    v->status = status;
    // Death empties all three pools and stops their regeneration. Any other status leaves the
    // pools as they are.
    if (status & STATUS_DEAD) {
        const uint32_t t = Now();
        for (CharPool& pool : v->pools) {
            CharPoolSetRegen(&pool, t, 0.0f);
            CharPoolSetValue(&pool, t, 0.0f);
        }
    }
    View(alt ? CHAR_VIEW_STATUS_ALT : CHAR_VIEW_STATUS, agent, status);
    if (CharObject* object = CharCliObjectFind(agent)) {
        // With a hook set, updating the object's own status is left to the hook; the vitals record
        // has the new status either way.
        if (s_hooks.objectStatus)
            s_hooks.objectStatus(object, status);
        else
            object->status = status;
    }
}

// Looks the agent up without growing the table. A record that exists only because a higher agent
// number was grown counts as missing.
const CharVitals* CharCliVitalsGet(uint32_t agent) {
    const CharVitals* v = CharCliCtx().vitals.Find(agent);
    return v && v->present ? v : nullptr;
}

// Gives the pool's value at the current time. An unknown agent or a pool number of 3 or more reads
// as 0, just like an empty pool.
float CharCliVitalsGetPool(uint32_t agent, uint32_t pool) {
    const CharVitals* v = CharCliVitalsGet(agent);
    return v && pool < CHAR_POOLS ? CharPoolGet(v->pools[pool], Now()) : 0.0f;
}

uint32_t CharCliVitalsGetStatus(uint32_t agent) {
    const CharVitals* v = CharCliVitalsGet(agent);
    return v ? v->status : 0;
}

uint32_t CharCliGetEvent64Agent() {
    return CharCliCtx().event64Agent;
}

// Copies the values without using them up; out[0] is from event 23 and out[4] from event 27.
void CharCliGetPendingEffectValues(uint32_t out[5]) {
    std::copy(std::begin(CharCliCtx().pendingEffectValues), std::end(CharCliCtx().pendingEffectValues), out);
}

uint32_t CharCliGetPendingEffectValue() {
    return CharCliCtx().pendingEffectValue;
}
