// The character client's events in the agent views (see MainCharView.h).
#include "Game/Main/Program/MainCharView.h"

#include "Base/Rtl/Log.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvGadget.h"
#include "Game/Char/CharEvent.h"
#include "Game/Char/CharMsgRead.h"

#include <cmath>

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

// A point from the server that is no pair of finite numbers is dropped.
bool FinitePoint(const AvAgentPoint& point, const char* what, uint32_t agent) {
    if (std::isfinite(point.x) && std::isfinite(point.y))
        return true;
    LogWrite(LOG_ERROR, "CharView: %s of agent %u at a point that is not finite dropped", what, agent);
    return false;
}

// A gadget's missiles landed: the results sent with them are already shown
// (they wait only on characters' deeds).
void GadgetCompleted(uint32_t agent, uint32_t key) {
    LogWrite(LOG_DEBUG, "CharView: gadget %u completed %u", agent, key);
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
    const auto word = [msg](unsigned i) { return CharMsgWord(msg, i); };
    switch (id) {
    case 0x35:
        // {agent, interval, modifier}: the agent's attack timing, both
        // values the bits of floats. The views keep the last good timing
        // when a value is not a positive finite number, and drop a timing
        // for an agent without a view.
        AvCharSetAttackTiming(word(1), CharMsgFloat(msg, 2), CharMsgFloat(msg, 3));
        return true;
    case 0x47:
        // {agent, posture}: the posture the character takes (1..5, 0 none).
        if (word(2) > AV_CHAR_POSTURES)
            LogWrite(LOG_ERROR, "CharView: posture %u of agent %u dropped", word(2), word(1));
        else
            AvCharSetPosture(word(1), word(2));
        return true;
    case 0x5b:
        // {own character, agent, value}: the marker the player sees on the
        // agent (the relay passes only those for the controlled character).
        if (word(3) > 0xff)
            LogWrite(LOG_ERROR, "CharView: marker %u of agent %u dropped", word(3), word(2));
        else
            AvCharSetMarker(word(2), word(3));
        return true;
    case 0xa0: {
        // {x, y, plane, agent, effect, seconds, team colour}: an effect on
        // the ground, shown at the moment of the agent's deed under way.
        const AvAgentPoint point{CharMsgFloat(msg, 1), CharMsgFloat(msg, 2), word(3), 0};
        if (!FinitePoint(point, "ground effect", word(4)))
            return true;
        AvCharEffect10(word(4), point, word(5), word(6), word(7));
        return true;
    }
    case 0xa3: {
        // {agent, x, y, plane, flight time, completion key, effect, 0}: a
        // missile of a character's ranged attack or of a gadget.
        const uint32_t agent = word(1);
        const AvAgentPoint point{CharMsgFloat(msg, 2), CharMsgFloat(msg, 3), word(4), 0};
        if (!FinitePoint(point, "missile", agent))
            return true;
        const float flight = CharMsgFloat(msg, 5);
        if (AvGetCharView(agent))
            AvCharAction11(agent, point, flight, word(6), word(7));
        else if (AvFindGadget(agent))
            AvGadgetAction11(agent, point, flight, word(7));
        else
            LogWrite(LOG_ERROR, "CharView: missile of agent %u, which has no view, dropped", agent);
        return true;
    }
    case 0xa5:
        // {agent, word 5, word 6}: a player's look words, kept until the
        // view exists.
        AvSetCharacterLook(word(1), word(2), word(3));
        return true;
    case 0xa6: {
        // {agent, completion key, value}: the results that follow wait for
        // the key (a missile's landing).
        const uint32_t agent = word(1);
        if (AvGetCharView(agent))
            AvCharAction12(agent, word(2), word(3));
        else if (AvFindGadget(agent))
            AvGadgetAction12(agent, GadgetCompleted, word(2));
        else
            LogWrite(LOG_ERROR, "CharView: completion %u of agent %u, which has no view, dropped", word(2),
                     agent);
        return true;
    }
    case 0xa8:
        // {agent, file}: a sound file played at the character.
        if (!word(2))
            LogWrite(LOG_ERROR, "CharView: sound of agent %u names no file; dropped", word(1));
        else
            AvCharPlaySound(word(1), word(2), AV_CHAR_SOUND_IMPORTANT);
        return true;
    default:
        return false;
    }
}
