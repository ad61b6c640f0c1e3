// The test realm's world script (see TestWorldScript.h).
#include "Tools/TestRealm/TestWorldScript.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Engine/Agent/AgMsg.h"
#include "Engine/Agent/AgTrack.h"
#include "Engine/Agent/Agent.h"
#include "Game/Guild/GuildProto.h"
#include "Tools/TestRealm/TestGameCinematic.h"
#include "Tools/TestRealm/TestGameItem.h"
#include "Tools/TestRealm/TestGameScene.h"
#include "Tools/TestRealm/TestGameSrv.h"

namespace {

// The character scene's rows the script speaks.
constexpr uint32_t MSG_PLAYER_SET = 0x58;
constexpr uint32_t MSG_ENV_FADE = 0x18e;
// The fireworks: {mode}, 0 or 1 a show of that palette, 2 its end.
constexpr uint32_t MSG_ENV_EFFECT = 0x1a9;
constexpr uint32_t MSG_HINT = 0x79;
constexpr uint32_t MSG_BLURB_LINE = 0xb8;
constexpr uint32_t MSG_BLURB_CLEAR = 0xb9;
constexpr uint32_t BLURB_HEADING = 0x1;
constexpr uint32_t MSG_TEAM_TOKEN = 0xf1;
constexpr uint32_t MSG_CLASS_SET = 0x55;
constexpr uint32_t MSG_PROFESSIONS = 0xb6;
constexpr uint32_t MSG_PARTY_FLAG = 0x66;
// The kit's models of the non-player classes (Content/Models): the wolf's
// four-legged figure and the standing figure the trader wears.
constexpr uint32_t MODEL_WOLF = 0x100480;
constexpr uint32_t MODEL_FIGURE = 0x100470;
constexpr uint32_t MSG_CHAR_AGENT = 0x70;
constexpr uint32_t MSG_CHAR_REMOVE = 0x3d;
constexpr uint32_t MSG_VISUAL_NAME = 0x9a;
// Character events {type, agent, value} and value events {type, agent, x}.
constexpr uint32_t MSG_CHAR_EVENT = 0x9e;
constexpr uint32_t MSG_CHAR_VALUE_EVENT = 0xa1;
// The party requests the world's parties answer.
constexpr uint32_t CLI_PARTY_FIRST = 0x98, CLI_PARTY_LAST = 0xb2;
constexpr uint32_t EVENT_HEALTH_MAX = 41;
constexpr uint32_t EVENT_ENERGY_MAX = 42;
constexpr uint32_t VALUE_HEALTH = 33;
// The client's movement orders.
// The name of the character the client plays.
constexpr const char16_t* kOwnName = u"Mira Ashgrove";
constexpr uint32_t CLI_WALK = 0x3d;
constexpr uint32_t CLI_TARGETS = 0xc1;
constexpr uint32_t CLI_MOVE_TO_POINT = 0x3e;
constexpr uint32_t CLI_MOVE_TO_MAP_POINT = 0x48;
constexpr uint32_t CLI_STOP = 0x47;
// The character's weapon set {set}, confirmed with the inventory's set
// selection {inventory, set}.
constexpr uint32_t CLI_WEAPON_SET = 0x32, MSG_WEAPON_SET_SELECTED = 0x147;
constexpr uint32_t WEAPON_SETS = 4;
// The client's item moves within the character's bags.
constexpr uint32_t CLI_ITEM_MOVE = 0x72, CLI_ITEM_SPLIT = 0x75;
// The request of the character's equipment record, and of a competitive
// item.
constexpr uint32_t CLI_EQUIP_RECORD = 0x85, CLI_PVP_ITEM = 0x86;
// The item flag of a competitive item that may be replaced without asking.
constexpr uint32_t COMPETITIVE_REPLACEABLE = 0x10000000;
// The skill windows' requests that bring the skill scene's next offer: a
// capture or its refusal, and a placement.
constexpr uint32_t CLI_CAPTURE = 0x5b, CLI_CAPTURE_REFUSE = 0x5a, CLI_SKILL_PLACE = 0x3c;
// A chat line the player sends.
constexpr uint32_t CLI_CHAT_SEND = 0x64;
// The vote: the server asks the player {name, leech reason allowed}; the
// player votes {name, reason}.
constexpr uint32_t MSG_VOTE_REQUEST = 0xfc;
constexpr uint32_t CLI_VOTE = 0xc0;
constexpr unsigned VOTE_NAME_UNITS = 32;
// A timed effect on an agent {agent, skill, value, buff id, seconds as float
// bits} and an agent's morale {agent, percent}.
constexpr uint32_t MSG_BUFF_TARGET_ADD_TIMED = 0x41;
constexpr uint32_t MSG_MORALE = 0x9b;

constexpr uint32_t CLASS_PLAYER_BASE = 0x30000000;
constexpr uint32_t CLASS_MONSTER_BASE = 0x20000000;
constexpr uint32_t DEF_CHARACTER = 1;
// An item lying in the world: its agent's definition and its record's flag.
constexpr uint32_t DEF_ITEM = 4;
constexpr uint32_t ITEM_ON_GROUND = 0x2000;
// The agents' clock starts here at each entry.
constexpr uint32_t CLOCK_START_MS = 1000;
// The second player's name.
constexpr const char16_t* kOtherName = u"Bram";
// How far a walk by keys leads before the next order.
constexpr float WALK_REACH = 2000.0f;
// Moves stay this far inside the map's edges.
constexpr float EDGE_MARGIN = 64.0f;

std::vector<uint8_t> Bytes(const void* msg, size_t bytes) {
    const uint8_t* p = static_cast<const uint8_t*>(msg);
    return std::vector<uint8_t>(p, p + bytes);
}

std::vector<uint8_t> AddAgent(uint32_t agent, uint32_t classValue, uint32_t team, float x, float y, float speed,
                              uint32_t flags = AGENT_FLAG_COLLIDE, uint32_t def = DEF_CHARACTER) {
    AgentMsgAdd add;
    add.agent = agent;
    add.classValue = classValue;
    add.agentDef = def;
    add.flags = flags;
    add.pos[0] = x;
    add.pos[1] = y;
    add.maxSpeed = speed;
    add.moveSpeed = 1.0f;
    add.boundingRadius = 20.0f;
    add.teamToken = team;
    return Bytes(&add, sizeof(add));
}

std::vector<uint8_t> Move(uint32_t agent, float x, float y, uint32_t plane) {
    return TestGameMsg(MSG_AGENT_MOVE).U(agent).F(x).F(y).U(plane & 0xffff).U(AGENT_PLANE_KEEP).Bytes();
}

// A server's wander order: the move speed, then the move.
void Wander(std::vector<std::vector<uint8_t>>* out, uint32_t agent, float moveSpeed, float x, float y) {
    out->push_back(TestGameMsg(MSG_AGENT_MOVE_SPEED).U(agent).F(moveSpeed).U(0).Bytes());
    out->push_back(Move(agent, x, y, 0));
}

uint32_t FloatBits(float v) {
    uint32_t u;
    memcpy(&u, &v, 4);
    return u;
}

// The checksum of an agent standing on plane 0: its point's bits (a still
// agent's velocity adds none).
std::vector<uint8_t> StillChecksum(uint32_t agent, float x, float y) {
    return TestGameMsg(MSG_AGENT_CHECKSUM).U(agent).U(FloatBits(x) ^ FloatBits(y)).Bytes();
}

// The wolf's square around its den, and the pack's.
constexpr float kCorners[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

float Clamp(float v, float lo, float hi) {
    return std::min(std::max(v, lo), hi);
}

float ReadFloat(const std::vector<uint8_t>& msg, size_t at) {
    const uint32_t bits = ByteGetLe32(msg.data() + at);
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

std::vector<std::vector<uint8_t>> TestWorldScript::Enter(const std::vector<uint8_t>& connectData, uint32_t map) {
    std::lock_guard<std::mutex> lock(m_mutex);
    const TestWorldFacts& f = m_facts;
    m_client = connectData;
    m_inWorld = true;
    m_ticks = 0;
    m_pack = map && map == f.packMap;
    m_packTicks = 0;
    m_blessed = false;
    m_pauseEnd = 0;
    m_reportsUntil = 0;
    m_heldMs = 0;
    m_paused = false;
    m_badSumSent = false;
    m_stalled = m_resumed = 0;
    m_shrineSpoke = false;
    m_wanderStep = 0;
    std::vector<std::vector<uint8_t>> out;
    auto add = [&](const TestGameMsg& m) { out.push_back(m.Bytes()); };
    add(TestGameMsg(MSG_AGENT_TIME_SET).U(CLOCK_START_MS));
    // The players and the wolf as the character client knows them.
    add(TestGameMsg(MSG_PLAYER_SET)
            .U(f.ownPlayer)
            .U(f.ownAgent)
            .U(f.ownAppearance)
            .U(0)
            .U(0)
            .U(0)
            .S(kOwnName, 32));
    add(TestGameMsg(MSG_PLAYER_SET)
            .U(f.otherPlayer)
            .U(f.otherAgent)
            .U(f.otherAppearance)
            .U(0)
            .U(0)
            .U(0)
            .S(kOtherName, 32));
    add(TestGameMsg(MSG_TEAM_TOKEN).U(f.ownPlayer));
    add(TestGameMsg(MSG_CLASS_SET)
            .U(f.wolfClass)
            .U(MODEL_WOLF)
            .U(0)
            .U(0x64000000)
            .U(0)
            .U(0x100)
            .U(0)
            .U(0)
            .S(TestGameChatCoded(u"Wolf"), 8));
    // The agents: the player at the spawn point, the others near it. The
    // players are of the own team (the token 0xf1 named), so the client
    // takes Bram for an ally; the wolf is of none, a foe.
    out.push_back(AddAgent(f.ownAgent, CLASS_PLAYER_BASE | f.ownPlayer, f.ownPlayer, f.spawn[0], f.spawn[1], 288));
    out.push_back(AddAgent(f.otherAgent, CLASS_PLAYER_BASE | f.otherPlayer, f.ownPlayer,
                           f.spawn[0] + f.otherOffset[0], f.spawn[1] + f.otherOffset[1], 288));
    out.push_back(AddAgent(f.wolfAgent, CLASS_MONSTER_BASE | f.wolfClass, 0, f.spawn[0] + f.wolfOffset[0],
                           f.spawn[1] + f.wolfOffset[1], 320));
    for (uint32_t agent : {f.ownAgent, f.otherAgent, f.wolfAgent})
        add(TestGameMsg(MSG_CHAR_AGENT).U(agent));
    // Names reach the client as coded texts, as every server text does.
    add(TestGameMsg(MSG_VISUAL_NAME).U(f.wolfAgent).S(TestGameChatCoded(u"Grey Wolf"), 32));
    // Their vitals: the maxima, then the wolf's wound.
    for (uint32_t agent : {f.ownAgent, f.otherAgent, f.wolfAgent}) {
        const uint32_t health = agent == f.wolfAgent ? f.wolfHealthMax : f.healthMax;
        add(TestGameMsg(MSG_CHAR_EVENT).U(EVENT_HEALTH_MAX).U(agent).U(health));
        if (agent != f.wolfAgent)
            add(TestGameMsg(MSG_CHAR_EVENT).U(EVENT_ENERGY_MAX).U(agent).U(f.energyMax));
    }
    add(TestGameMsg(MSG_CHAR_VALUE_EVENT).U(VALUE_HEALTH).U(f.wolfAgent).F(f.wolfHealth));
    if (m_pack)
        PackEnter(&out);
    if (f.build)
        add(TestGameMsg(MSG_PROFESSIONS).U(f.ownAgent).U(f.primaryProfession).U(f.secondaryProfession).U(0));
    // The client controls its own character from here on.
    add(TestGameMsg(MSG_AGENT_VALUE).U(f.ownAgent).U(1));
    // The player leads a party of one; Bram's party invites it.
    const auto party = m_party.Enter();
    out.insert(out.end(), party.begin(), party.end());
    if (f.merchant) {
        TestMerchantFacts merchantFacts = m_merchant.Facts();
        merchantFacts.trader = f.trader;
        m_merchant = TestMerchant(merchantFacts);
        const TestMerchantFacts& m = m_merchant.Facts();
        add(TestGameMsg(MSG_CLASS_SET)
                .U(m.classId)
                .U(MODEL_FIGURE)
                .U(0)
                .U(0x64000000)
                .U(0)
                .U(0x100)
                .U(0)
                .U(0)
                .S(u"Trader", 8));
        out.push_back(AddAgent(m.agent, CLASS_MONSTER_BASE | m.classId, 0, f.spawn[0] + m.offset[0],
                               f.spawn[1] + m.offset[1], 0));
        add(TestGameMsg(MSG_CHAR_AGENT).U(m.agent));
        add(TestGameMsg(MSG_VISUAL_NAME).U(m.agent).S(m.name, 32));
        const auto inventory = m_merchant.Inventory();
        out.insert(out.end(), inventory.begin(), inventory.end());
        m_offerAt = f.offerTicks ? f.offerTicks : 1;
    } else {
        // On the competitive map the character wears a competitive sword
        // that a new competitive item replaces without asking.
        TestMerchantFacts merchantFacts = m_merchant.Facts();
        merchantFacts.swordFlags = f.competitive ? COMPETITIVE_REPLACEABLE : 0;
        m_merchant = TestMerchant(merchantFacts);
        const auto inventory = m_merchant.Inventory(f.competitive);
        out.insert(out.end(), inventory.begin(), inventory.end());
    }
    if (f.npc) {
        TestWorldNpcFacts npcFacts = m_npc.Facts();
        npcFacts.buttons = f.npcButtons;
        m_npc = TestWorldNpc(npcFacts);
        const TestWorldNpcFacts& n = m_npc.Facts();
        out.push_back(m_npc.ClassSet());
        out.push_back(AddAgent(n.agent, CLASS_MONSTER_BASE | n.classId, f.ownPlayer, f.spawn[0] + n.offset[0],
                               f.spawn[1] + n.offset[1], 0));
        add(TestGameMsg(MSG_CHAR_AGENT).U(n.agent));
        add(TestGameMsg(MSG_VISUAL_NAME).U(n.agent).S(TestGameChatCoded(n.name), 32));
    }
    if (f.guild) {
        // The character the client plays leads the guild.
        TestWorldGuildFacts guildFacts = m_guild.Facts();
        guildFacts.player = kOwnName;
        m_guild = TestWorldGuild(guildFacts);
        const auto guild = m_guild.Enter();
        out.insert(out.end(), guild.begin(), guild.end());
    }
    const auto quests = m_quests.Enter();
    out.insert(out.end(), quests.begin(), quests.end());
    // The titles start again at each entry, none displayed; they arrive
    // only with the fact (the walks' pictures are of an entry without).
    m_titles = TestTitles(f.ownPlayer);
    if (f.titles) {
        const auto titles = m_titles.Enter();
        out.insert(out.end(), titles.begin(), titles.end());
    }
    m_captureAt = m_placeAt = m_tomeAt = 0;
    if (f.skills) {
        m_skills = TestSkills(m_skills.Facts());
        const auto skills = m_skills.Enter();
        out.insert(out.end(), skills.begin(), skills.end());
        // The hero stands in the player's party, where the roster finds it.
        const TestSkillsFacts& hero = m_skills.Facts();
        out.push_back(m_party.HeroJoins(hero.heroAgent, hero.hero, hero.heroOwner));
        if (f.skillOffers)
            m_captureAt = std::max(1u, f.captureTicks);
    }
    if (f.competitive) {
        const auto competitive = m_competitive.Enter();
        out.insert(out.end(), competitive.begin(), competitive.end());
    }
    m_fadeAt = f.envFade ? (f.envFadeTicks ? f.envFadeTicks : 1) : 0;
    m_fireworksAt = f.fireworks ? std::max(1u, f.fireworksTicks) : 0;
    m_fireworksStopAt = f.fireworks && f.fireworksMode < 2 ? std::max(m_fireworksAt + 1, f.fireworksStopTicks) : 0;
    m_noticesAt = f.notices ? std::max(1u, f.noticeTicks) : 0;
    m_partyFlagAt = f.partyFlag ? std::max(1u, f.partyFlagTicks) : 0;
    m_tradeAt = f.tradeAsk ? std::max(1u, f.tradeAskTicks) : 0;
    m_clearAt = f.notices ? std::max(m_noticesAt + 1, f.noticeClearTicks) : 0;
    m_voteAt = 0;
    m_cinematicAt = f.entryCinematic.empty() ? 0 : std::max(1u, f.cinematicTicks);
    m_otherSkipAt = 0;
    m_cinematicRuns = m_playerSkipped = false;
    return out;
}

void TestWorldScript::OfferAgain() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_facts.merchant && m_inWorld)
        m_offerAt = m_ticks + 1;
}

uint32_t TestWorldScript::MerchantGold() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_facts.merchant ? m_merchant.Gold() : 0;
}

bool TestWorldScript::LastVote(std::u16string* name, uint32_t* reason) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_voted)
        return false;
    *name = m_voteName;
    *reason = m_voteReason;
    return true;
}

void TestWorldScript::Leave(const std::vector<uint8_t>& connectData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (connectData == m_client)
        m_inWorld = false;
}

bool TestWorldScript::InWorld(const std::vector<uint8_t>& connectData) const {
    return m_inWorld && connectData == m_client;
}

std::vector<uint8_t> TestWorldScript::MoveOwn(float x, float y, uint32_t plane) const {
    const TestWorldFacts& f = m_facts;
    x = Clamp(x, f.mapRect[0] + EDGE_MARGIN, f.mapRect[2] - EDGE_MARGIN);
    y = Clamp(y, f.mapRect[1] + EDGE_MARGIN, f.mapRect[3] - EDGE_MARGIN);
    return Move(f.ownAgent, x, y, plane);
}

std::vector<std::vector<uint8_t>> TestWorldScript::Answer(uint32_t id, const std::vector<uint8_t>& msg,
                                                          const std::vector<uint8_t>& connectData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!InWorld(connectData))
        return {};
    switch (id) {
        // The client may report a stall of its own while it loads the map or
        // a frame takes long; the reports counted are those around the pause.
        case MSG_AGENT_TIME_STALLED:
            m_stalled += AroundThePause() ? 1 : 0;
            LogWrite(LOG_DEBUG, "TestGame: agent clock stalled (%u around the pause)", m_stalled);
            return {};
        case MSG_AGENT_TIME_RESUMED:
            m_resumed += AroundThePause() ? 1 : 0;
            LogWrite(LOG_DEBUG, "TestGame: agent clock resumed (%u around the pause)", m_resumed);
            return {};
        case CLI_MOVE_TO_POINT:
        case CLI_MOVE_TO_MAP_POINT: {
            // {id, x, y, plane}
            if (msg.size() < 16)
                return {};
            const float x = ReadFloat(msg, 4), y = ReadFloat(msg, 8);
            if (!std::isfinite(x) || !std::isfinite(y))
                return {};
            return {MoveOwn(x, y, ByteGetLe32(msg.data() + 12))};
        }
        case CLI_WEAPON_SET: {
            // {id, set}, the two words the client sends: a set of the four
            // is switched to at once.
            const uint32_t set = msg.size() >= 8 ? ByteGetLe32(msg.data() + 4) : WEAPON_SETS;
            if (msg.size() != 8 || set >= WEAPON_SETS) {
                LogWrite(LOG_DEBUG, "TestGame: a weapon set request of %zu bytes (set %u) refused", msg.size(), set);
                return {};
            }
            LogWrite(LOG_DEBUG, "TestGame: weapon set %u", set);
            return {TestGameMsg(MSG_WEAPON_SET_SELECTED).U(m_merchant.Facts().inventory).U(set).Bytes()};
        }
        case CLI_STOP: {
            // {id, x, y, plane}: the character stopped where it reports.
            if (msg.size() < 16)
                return {};
            LogWrite(LOG_DEBUG, "TestGame: stop at %.0f %.0f", double(ReadFloat(msg, 4)), double(ReadFloat(msg, 8)));
            return {TestGameMsg(MSG_AGENT_STOP).U(m_facts.ownAgent).Bytes()};
        }
        case CLI_WALK: {
            // {id, x, y, plane, dx, dy, direction}: the walk's start and its
            // step; no step stops the character where it is.
            if (msg.size() < 28)
                return {};
            const float x = ReadFloat(msg, 4), y = ReadFloat(msg, 8);
            const float dx = ReadFloat(msg, 16), dy = ReadFloat(msg, 20);
            if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(dx) || !std::isfinite(dy))
                return {};
            const float length = std::hypot(dx, dy);
            LogWrite(LOG_DEBUG, "TestGame: walk from %.0f %.0f by %.0f %.0f", double(x), double(y), double(dx),
                     double(dy));
            if (length < 1e-6f)
                return {TestGameMsg(MSG_AGENT_STOP).U(m_facts.ownAgent).Bytes()};
            return {MoveOwn(x + dx / length * WALK_REACH, y + dy / length * WALK_REACH,
                            ByteGetLe32(msg.data() + 12))};
        }
        case CLI_TARGETS: {
            // {id, shown, secondary}: the agents the player looks at.
            if (msg.size() < 12)
                return {};
            m_targets[0] = ByteGetLe32(msg.data() + 4);
            m_targets[1] = ByteGetLe32(msg.data() + 8);
            LogWrite(LOG_DEBUG, "TestGame: targets %u %u", m_targets[0], m_targets[1]);
            return {};
        }
        case CLI_VOTE: {
            // {id, name[32], reason}
            if (msg.size() < 4 + 2 * VOTE_NAME_UNITS + 4)
                return {};
            std::u16string name;
            for (unsigned i = 0; i < VOTE_NAME_UNITS; ++i) {
                const char16_t c = char16_t(msg[4 + 2 * i] | msg[4 + 2 * i + 1] << 8);
                if (!c)
                    break;
                name += c;
            }
            m_voted = true;
            m_voteName = name;
            m_voteReason = ByteGetLe32(msg.data() + 4 + 2 * VOTE_NAME_UNITS);
            LogWrite(LOG_DEBUG, u"TestGame: vote against %s for reason %u", name.c_str(), m_voteReason);
            return {};
        }
        case TEST_CINE_CLI_SKIP:
            // The player's vote: one of the map's two players; the second
            // player agrees a little later.
            if (!m_cinematicRuns || m_playerSkipped)
                return {};
            m_playerSkipped = true;
            m_otherSkipAt = m_ticks + std::max(1u, m_facts.otherSkipTicks);
            LogWrite(LOG_DEBUG, "TestGame: the player votes to skip the cinematic");
            return {TestGameCinematicSkipCount(1, 2)};
        case CLI_ITEM_MOVE:
        case CLI_ITEM_SPLIT:
        case CLI_EQUIP_RECORD:
            return m_merchant.Answer(id, msg);
        case CLI_PVP_ITEM:
            return m_facts.competitive ? m_merchant.Answer(id, msg) : std::vector<std::vector<uint8_t>>{};
        case CLI_CHAT_SEND: {
            // The outpost's shrine answers the player's first words in the
            // world with its blessing and the second with the outpost's
            // notices at the next tick (the game server echoes the line).
            const TestWorldFacts& f = m_facts;
            if (f.vote)
                m_voteAt = m_ticks + 1;
            if (m_blessed) {
                if (!m_shrineSpoke) {
                    m_shrineSpoke = true;
                    m_noticesAt = m_ticks + 1;
                    m_clearAt = std::max(m_clearAt, m_ticks + f.noticeClearTicks);
                }
                return {};
            }
            m_blessed = true;
            LogWrite(LOG_DEBUG, "TestGame: blessing of skill %u for %u s, morale %d", f.blessingSkill,
                     f.blessingSeconds, int(f.blessingMorale));
            return {TestGameMsg(MSG_BUFF_TARGET_ADD_TIMED)
                        .U(f.ownAgent)
                        .U(f.blessingSkill)
                        .U(0)
                        .U(f.blessingBuff)
                        .F(float(f.blessingSeconds))
                        .Bytes(),
                    TestGameMsg(MSG_MORALE).U(f.ownAgent).U(uint32_t(f.blessingMorale)).Bytes()};
        }
        default:
            if (m_facts.npc && TestWorldNpc::IsRequest(id))
                return m_npc.Answer(id, msg);
            if (id >= CLI_PARTY_FIRST && id <= CLI_PARTY_LAST)
                return m_party.Answer(id, msg);
            if (TestQuests::IsRequest(id))
                return m_quests.Answer(id, msg);
            if (TestTitles::IsRequest(id))
                return m_titles.Answer(id, msg);
            if (TestFeats::IsRequest(id))
                return m_feats.Answer(msg);
            if (m_facts.competitive && TestCompetitive::IsRequest(id))
                return m_competitive.Answer(id, msg);
            if (m_facts.skills && TestSkills::IsRequest(id)) {
                // Each offer answered brings the next at the next tick.
                if (id == CLI_CAPTURE || id == CLI_CAPTURE_REFUSE)
                    m_placeAt = m_ticks + 1;
                else if (id == CLI_SKILL_PLACE)
                    m_tomeAt = m_ticks + 1;
                return m_skills.Answer(id, msg);
            }
            if (m_facts.guild && id >= GUILD_PROTO_SEND_FIRST && id < GUILD_PROTO_SEND_FIRST + GUILD_PROTO_SEND_ROWS)
                return m_guild.Answer(id, msg);
            return m_facts.merchant ? m_merchant.Answer(id, msg) : std::vector<std::vector<uint8_t>>{};
    }
}

void TestWorldScript::PackCorner(unsigned n, float* x, float* y) const {
    const TestWorldFacts& f = m_facts;
    *x = f.spawn[0] + f.packOffset[0] + kCorners[n % 4][0] * f.packRadius;
    *y = f.spawn[1] + f.packOffset[1] + kCorners[n % 4][1] * f.packRadius;
}

namespace {

const char16_t* const kPackNames[2] = {u"Quillbrand", u"Dunmorrow"};

// The second wolf's orders, each at its tick of the pack's clock: every
// agent order of the stream that the wanderers do not give.
enum : unsigned {
    PACK_VALUE = 5,
    PACK_CLASS,
    PACK_DIRECTION,
    PACK_FLAGS,
    PACK_MAX_SPEED,
    PACK_ROTATE,
    PACK_ROTATE_STOP,
    PACK_TEAM,
    PACK_MOVE_TO_AGENT,
    PACK_STOP = 20,
    PACK_PLACE,
    PACK_PLACED_SUM = 25,
    PACK_REMOVE = 50,
    PACK_RETURN = 52,
};

}  // namespace

void TestWorldScript::PackEnter(std::vector<std::vector<uint8_t>>* out) const {
    const TestWorldFacts& f = m_facts;
    for (unsigned i = 0; i < 2; ++i) {
        const uint32_t agent = f.packAgents[i];
        // The first stands at its square's first corner, the second at the
        // den. Neither collides, so the first reaches every corner exactly.
        float x = f.spawn[0] + f.packOffset[0], y = f.spawn[1] + f.packOffset[1];
        if (i == 0)
            PackCorner(0, &x, &y);
        out->push_back(AddAgent(agent, CLASS_MONSTER_BASE | f.wolfClass, 0, x, y, f.packMaxSpeed, 0));
        out->push_back(TestGameMsg(MSG_CHAR_AGENT).U(agent).Bytes());
        out->push_back(TestGameMsg(MSG_VISUAL_NAME).U(agent).S(TestGameChatCoded(kPackNames[i]), 32).Bytes());
    }
    if (f.groundItem) {
        // The record first: the item client shows only items it knows.
        out->push_back(TestItemMsgFull({.item = f.groundItem, .flags = ITEM_ON_GROUND, .nameText = 13}).Bytes());
        out->push_back(AddAgent(f.groundItemAgent, f.groundItem, 0, f.spawn[0] + f.packOffset[0] + f.groundItemOffset[0],
                                f.spawn[1] + f.packOffset[1] + f.groundItemOffset[1], 0, 0, DEF_ITEM));
    }
}

void TestWorldScript::PackTick(std::vector<std::vector<uint8_t>>* orders, std::vector<std::vector<uint8_t>>* sums) {
    const TestWorldFacts& f = m_facts;
    const unsigned t = ++m_packTicks;
    const uint32_t first = f.packAgents[0], second = f.packAgents[1];
    float x, y;
    if (t % f.packWanderTicks == 0) {
        PackCorner(t / f.packWanderTicks, &x, &y);
        Wander(orders, first, f.packMoveSpeed, x, y);
    }
    if (t % f.packWanderTicks == f.packSumTicks) {
        // A side of the square takes 1.9 s at the pack's pace: the first
        // wolf stands at the corner of its last order.
        PackCorner(t / f.packWanderTicks, &x, &y);
        sums->push_back(StillChecksum(first, x, y));
    }
    const float denX = f.spawn[0] + f.packOffset[0], denY = f.spawn[1] + f.packOffset[1];
    auto order = [&](const TestGameMsg& m) { orders->push_back(m.Bytes()); };
    switch (t) {
        case PACK_VALUE: order(TestGameMsg(MSG_AGENT_VALUE).U(second).U(0)); break;
        case PACK_CLASS: order(TestGameMsg(MSG_AGENT_CLASS).U(second).U(CLASS_MONSTER_BASE | f.wolfClass)); break;
        case PACK_DIRECTION: order(TestGameMsg(MSG_AGENT_DIRECTION).U(second).F(0).F(1).U(0)); break;
        case PACK_FLAGS: order(TestGameMsg(MSG_AGENT_FLAGS).U(second).U(AGENT_FLAG_COLLIDE)); break;
        case PACK_MAX_SPEED: order(TestGameMsg(MSG_AGENT_MAX_SPEED).U(second).F(240)); break;
        case PACK_ROTATE: order(TestGameMsg(MSG_AGENT_ROTATE).U(second).F(1.5f).F(2.0f)); break;
        case PACK_ROTATE_STOP: order(TestGameMsg(MSG_AGENT_ROTATE_STOP).U(second)); break;
        case PACK_TEAM: order(TestGameMsg(MSG_AGENT_TEAM).U(second).U(9)); break;
        case PACK_MOVE_TO_AGENT:
            // Toward the first wolf, which stands at its first corner until
            // its first wander order.
            PackCorner(0, &x, &y);
            order(TestGameMsg(MSG_AGENT_MOVE_TO_AGENT).U(second).F(x).F(y).U(0).U(AGENT_PLANE_KEEP).U(first));
            break;
        case PACK_STOP: order(TestGameMsg(MSG_AGENT_STOP).U(second)); break;
        case PACK_PLACE: order(TestGameMsg(MSG_AGENT_PLACE).U(second).F(denX).F(denY).U(0)); break;
        case PACK_PLACED_SUM: sums->push_back(StillChecksum(second, denX, denY)); break;
        case PACK_REMOVE:
            // The character leaves, then its agent.
            order(TestGameMsg(MSG_CHAR_REMOVE).U(second));
            order(TestGameMsg(MSG_AGENT_REMOVE).U(second));
            break;
        case PACK_RETURN:
            orders->push_back(AddAgent(second, CLASS_MONSTER_BASE | f.wolfClass, 0, denX, denY, f.packMaxSpeed, 0));
            order(TestGameMsg(MSG_CHAR_AGENT).U(second));
            order(TestGameMsg(MSG_VISUAL_NAME).U(second).S(TestGameChatCoded(kPackNames[1]), 32));
            break;
        default: break;
    }
}

bool TestWorldScript::AroundThePause() const {
    return m_paused && (m_pauseEnd || m_ticks <= m_reportsUntil);
}

void TestWorldScript::ClockReports(unsigned* stalled, unsigned* resumed) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *stalled = m_stalled;
    *resumed = m_resumed;
}

bool TestWorldScript::Observe(const std::vector<uint8_t>& msg, const std::vector<uint8_t>& connectData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_facts.competitive && InWorld(connectData) && m_competitive.Observe(msg);
}

void TestWorldScript::Targets(uint32_t out[2]) {
    std::lock_guard<std::mutex> lock(m_mutex);
    out[0] = m_targets[0];
    out[1] = m_targets[1];
}

std::vector<std::vector<uint8_t>> TestWorldScript::Tick(const std::vector<uint8_t>& connectData) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!InWorld(connectData))
        return {};
    const TestWorldFacts& f = m_facts;
    std::vector<std::vector<uint8_t>> out;
    ++m_ticks;
    if (f.pauseMs && !m_paused && m_ticks >= f.pauseTicks) {
        m_paused = true;
        m_pauseEnd = m_ticks + std::max(1u, f.pauseMs / f.tickMs);
        LogWrite(LOG_DEBUG, "TestGame: the agents' clock pauses for %u ms", f.pauseMs);
    }
    if (m_pauseEnd) {
        if (m_ticks < m_pauseEnd) {
            m_heldMs += f.tickMs;
            return out;
        }
        m_pauseEnd = 0;
        m_reportsUntil = m_ticks + f.reportTicks;
        LogWrite(LOG_DEBUG, "TestGame: the agents' clock goes on with %u ms", m_heldMs);
    }
    // The orders of this tick were given at the time the clock stands at:
    // they come before the time message that moves it on (after it, the
    // server's copies would start a tick later than the server's own).
    if (f.wolfWanders && m_ticks % f.wanderTicks == 0) {
        // The wolf walks the four points of a square around its den.
        const float* c = kCorners[m_wanderStep++ % 4];
        Wander(&out, f.wolfAgent, 1.0f, f.spawn[0] + f.wolfOffset[0] + c[0] * f.wanderRadius,
               f.spawn[1] + f.wolfOffset[1] + c[1] * f.wanderRadius);
    }
    std::vector<std::vector<uint8_t>> packSums;
    if (m_pack)
        PackTick(&out, &packSums);
    out.push_back(TestGameMsg(MSG_AGENT_TIME_ADVANCE).U(m_heldMs + f.tickMs).Bytes());
    m_heldMs = 0;
    out.insert(out.end(), packSums.begin(), packSums.end());
    if (f.checksumTicks && m_ticks % f.checksumTicks == 0) {
        // The second player stands still: his point and no velocity.
        uint32_t sum = FloatBits(f.spawn[0] + f.otherOffset[0]) ^ FloatBits(f.spawn[1] + f.otherOffset[1]);
        if (f.badSum && !m_badSumSent && m_ticks >= f.badSumTicks) {
            m_badSumSent = true;
            sum ^= 1;
            LogWrite(LOG_DEBUG, "TestGame: a wrong checksum of agent %u", f.otherAgent);
        }
        out.push_back(TestGameMsg(MSG_AGENT_CHECKSUM).U(f.otherAgent).U(sum).Bytes());
    }
    if (m_fadeAt && m_ticks >= m_fadeAt) {
        m_fadeAt = 0;
        // The tag faded, the tag it takes, and the fade's milliseconds.
        out.push_back(TestGameMsg(MSG_ENV_FADE).U(f.envFadeFrom).U(f.envFadeTo).U(0).Bytes());
        LogWrite(LOG_DEBUG, "TestGame: environment %u fades to %u", f.envFadeFrom, f.envFadeTo);
    }
    if (m_fireworksAt && m_ticks >= m_fireworksAt) {
        m_fireworksAt = 0;
        out.push_back(TestGameMsg(MSG_ENV_EFFECT).U(f.fireworksMode).Bytes());
        LogWrite(LOG_DEBUG, "TestGame: fireworks mode %u", f.fireworksMode);
    } else if (m_fireworksStopAt && m_ticks >= m_fireworksStopAt) {
        m_fireworksStopAt = 0;
        out.push_back(TestGameMsg(MSG_ENV_EFFECT).U(2).Bytes());
        LogWrite(LOG_DEBUG, "TestGame: fireworks mode 2");
    }
    if (m_noticesAt && m_ticks >= m_noticesAt) {
        m_noticesAt = 0;
        out.push_back(TestGameMsg(MSG_BLURB_LINE).S(TestGameChatCoded(u"Cinderfold Wharf"), 128).U(BLURB_HEADING).Bytes());
        out.push_back(TestGameMsg(MSG_BLURB_LINE).S(TestGameChatCoded(u"The ferry leaves at dusk."), 128).U(0).Bytes());
        out.push_back(
            TestGameMsg(MSG_BLURB_LINE).S(TestGameChatCoded(u"Bring the lantern oil to the pier."), 128).U(0).Bytes());
        // The hint's text is one of the kit's: a single unit past the value base.
        const std::u16string hint(1, char16_t(0x100 + f.hintText));
        out.push_back(TestGameMsg(MSG_HINT)
                          .U(f.hintId)
                          .S(hint, 8)
                          .S(u"", 8)
                          .S(u"", 8)
                          .U(f.hintSeconds)
                          .U(0)
                          .U(0)
                          .U(0)
                          .U(0)
                          .Bytes());
        LogWrite(LOG_DEBUG, "TestGame: the notices are sent");
    }
    if (m_partyFlagAt && m_ticks >= m_partyFlagAt) {
        m_partyFlagAt = 0;
        const float x = f.spawn[0] + f.partyFlagOffset[0], y = f.spawn[1] + f.partyFlagOffset[1];
        out.push_back(TestGameMsg(MSG_PARTY_FLAG).F(x).F(y).U(0).Bytes());
        LogWrite(LOG_DEBUG, "TestGame: the party flag is placed at (%.0f, %.0f)", double(x), double(y));
    }
    if (m_tradeAt && m_ticks >= m_tradeAt) {
        m_tradeAt = 0;
        // His item is described first, as the server describes every item
        // a client is shown.
        out.push_back(TestItemMsgFull({.item = f.tradeItem, .type = 9, .nameText = 13}).Bytes());
        const auto opening = TestGameTradeOpen(f.otherAgent, f.tradeItem, 1, f.tradeGold);
        out.insert(out.end(), opening.begin(), opening.end());
        LogWrite(LOG_DEBUG, "TestGame: the second player asks to trade");
    }
    if (m_clearAt && m_ticks >= m_clearAt) {
        m_clearAt = 0;
        out.push_back(TestGameMsg(MSG_BLURB_CLEAR).Bytes());
        LogWrite(LOG_DEBUG, "TestGame: the blurb is cleared");
    }
    if (m_cinematicAt && m_ticks >= m_cinematicAt) {
        m_cinematicAt = 0;
        m_cinematicRuns = true;
        const auto cinematic =
            TestGameCinematicScript(f.entryCinematic, {{1, f.ownAgent, u""}}, TEST_CINE_GOOD, 0, 2);
        out.insert(out.end(), cinematic.begin(), cinematic.end());
        LogWrite(LOG_DEBUG, "TestGame: the entry cinematic is sent (%zu bytes)", f.entryCinematic.size());
    }
    if (m_otherSkipAt && m_ticks >= m_otherSkipAt) {
        m_otherSkipAt = 0;
        m_cinematicRuns = false;
        out.push_back(TestGameCinematicSkipCount(2, 2));
        out.push_back(TestGameCinematicSkipToEnd());
        LogWrite(LOG_DEBUG, "TestGame: the second player votes to skip: the cinematic skips to its end");
    }
    if (m_voteAt && m_ticks >= m_voteAt) {
        m_voteAt = 0;
        out.push_back(TestGameMsg(MSG_VOTE_REQUEST).S(kOtherName, VOTE_NAME_UNITS).U(f.voteLeech ? 1 : 0).Bytes());
        LogWrite(LOG_DEBUG, "TestGame: a vote is asked");
    }
    if (f.competitive) {
        const auto slice = m_competitive.Tick(m_ticks);
        out.insert(out.end(), slice.begin(), slice.end());
    }
    // The skill scene's offers, each when it is due.
    auto offer = [&](unsigned& at, const char* what, const auto& make) {
        if (!at || m_ticks < at)
            return;
        at = 0;
        const auto msgs = make();
        out.insert(out.end(), msgs.begin(), msgs.end());
        LogWrite(LOG_DEBUG, "TestGame: %s", what);
    };
    offer(m_captureAt, "the wolf's skills are offered for capture", [&] { return m_skills.CaptureOffer(); });
    offer(m_placeAt, "the trainer offers a skill", [&] { return m_skills.PlaceOffer(); });
    offer(m_tomeAt, "a tome is used", [&] { return m_skills.TomeOffer(); });
    if (m_offerAt && m_ticks >= m_offerAt) {
        m_offerAt = 0;
        const auto offers = m_merchant.Offers();
        out.insert(out.end(), offers.begin(), offers.end());
        LogWrite(LOG_DEBUG, "TestGame: the merchant offers his services");
    }
    return out;
}
