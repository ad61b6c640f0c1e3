// The character client's events in the agent views (see MainCharView.h).
#include "Game/Main/Program/MainCharView.h"

#include "Game/AgentView/AvCharApi.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharMsgRead.h"

namespace {

// The character client names its pools by a choice word: 0 is health
// (pools 0 and 1), 1 is energy (pool 2). The views count them the other way.
uint32_t StatOf(uint32_t choice) {
    return choice == 0 ? AV_CHAR_STAT_HEALTH : AV_CHAR_STAT_ENERGY;
}

// The server's pool of an agent (0x9c): {choice, 0, .., fraction, rate} sets
// the health the server reports; an energy refill (event 32) comes as
// {1, 0} and then {1, 1}: full, then no regeneration.
void Pool(const CharViewCall& c) {
    const uint32_t choice = c.args[0];
    if (choice == 0)
        AvCharSetStatFraction(c.agent, AV_CHAR_STAT_HEALTH, c.x, c.y);
    else if (c.args[1] == 1)
        AvCharSetStatFraction(c.agent, AV_CHAR_STAT_ENERGY, 1.0f, 0.0f);
}

// A change of a pool by an event, shown on the bar: {source, choice,
// pending value, variant} with the change (a fraction of the maximum) in x.
void PoolChange(const CharViewCall& c) {
    if (c.args[1] == 0)
        AvCharDamage(c.agent, c.args[0], c.x, c.args[2], 0);
}

}  // namespace

void MainCharViewCall(const CharViewCall& c) {
    switch (c.op) {
    case 33:  // a pool's value, as a fraction: {choice} in args[0], x
    case 34:
        AvCharSetStatEventFraction(c.agent, StatOf(c.args[0]), c.x);
        break;
    case 43:  // a pool's regeneration, as a fraction a second
    case 44:
        AvCharSetStatEventRegen(c.agent, StatOf(c.args[0]), c.x);
        break;
    case 41:  // a pool's maximum: {choice, value}
        if (c.args[1])
            AvCharSetStatMax(c.agent, StatOf(c.args[0]), c.args[1]);
        break;
    case 36:  // the level the server shows
    case 37:
        AvCharSetLevel(c.agent, c.args[0]);
        break;
    case CHAR_VIEW_POOL:
        Pool(c);
        break;
    case CHAR_VIEW_F:
        PoolChange(c);
        break;
    case CHAR_VIEW_STATUS:
        AvCharSetStatus(c.agent, c.args[0]);
        break;
    case CHAR_VIEW_STATUS_ALT:
        AvCharSetStatusChange(c.agent, c.args[0]);
        break;
    default:
        break;
    }
}

bool MainCharViewRelay(uint32_t id, const void* msg) {
    switch (id) {
    case 0x35:
        // {agent, interval, modifier}: the agent's attack timing, both
        // values the bits of floats. The views keep the last good timing
        // when a value is not a positive finite number, and drop a timing
        // for an agent without a view.
        AvCharSetAttackTiming(CharMsgWord(msg, 1), CharMsgFloat(msg, 2), CharMsgFloat(msg, 3));
        return true;
    default:
        return false;
    }
}
