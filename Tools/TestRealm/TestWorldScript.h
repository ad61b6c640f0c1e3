// The test realm's world script: what its game server does once a character
// stands in a play map (realm option -worldscene). Everything the world
// items add to the realm's world lives here, so the script reads as one:
//
//   enter  the agents' clock is set, the players and the wolf are described
//          (player records, the wolf's class and name) and their agents are
//          added: the player's character at the map's spawn point, the
//          second player ("Bram") and the wolf ("Grey Wolf", agent 200) near
//          it; the player's agent is handed to the client to control.
//   tick   every 100 ms the agents' clock advances; every 4 s the wolf
//          wanders to its next point around its den. The orders of a tick
//          are the server's at the time the clock stood at, so they go
//          before the time message that moves the clock past them.
//   pack   on the outpost's map two more wolves roam a far den, out of
//          sight, of the compass and of the target cycle from the spawn
//          point: one wanders its square (move speed, then move), the
//          other is given every other agent order of the stream once per
//          entry (value, class, direction, flags, maximum speed, rotation
//          and its stop, team, a move to the first wolf, a stop, a place,
//          a removal and its return); their checksums follow from where
//          the script knows them to stand. With a ground item (not in
//          the realm) an item lies near the den, as an agent of the items.
//   answer the client's movement orders are echoed as the agent stream a
//          real server sends: a move to a point (0x3e, 0x48) moves the
//          player's agent there, a walk by keys (0x3d) moves it along the
//          walk's direction (a walk without a direction stops it).
//   party  the player leads a party of one, which Bram's party invites;
//          the party window's requests are answered (TestWorldParty.h).
//   items  the character's inventory (a backpack with a bow, a stack of
//          250 arrows and a shield, and gold) arrives with the entry; its
//          moves and splits in the backpack (0x72, 0x75) are answered as a
//          server does (TestGameMerchant.h keeps the character's side).
//   notices with the notice scene (realm option -noticescene), a couple of
//          seconds after the entry the server's notices arrive: a blurb of a
//          heading and two lines (0xb8) and a hint of 10 s (0x79); the blurb
//          is cleared (0xb9) a minute after the entry.
//   flag   with the party flag (realm option -partyflag), a second after
//          the entry the party's command flag is placed ahead of the spawn
//          point (0x66), where the follow camera shows it.
//   bless  the player's first chat line in the world (0x64) earns the
//          shrine's blessing: a 30 s effect on the player's agent (0x41)
//          and morale 110 (0x9b); the second brings the notices below at
//          the next tick, without the notice scene too.
//   cinematic with the entry cinematic (realm option -entrycinematic), two
//          seconds after the entry the kit's entry cinematic is sent, its
//          actor the player's character, with none of the map's two
//          players voting to skip; the player's vote (0x63) is counted as
//          one of two, and the second player's follows 45 seconds later
//          and skips to the end.
//   vote   with the vote scene (realm option -votescene), each chat line
//          the player says (0x64) brings, at the next tick, a request to
//          vote against the second player (0xfc, with the leech reason
//          allowed); every vote the player casts (0xc0) is kept and logged
//          as "TestGame: vote against <name> for reason <reason>".
//   guild  with the guild (realm option -guild), the player's guild, its
//          roster, invitations and history arrive with the entry, and its
//          requests are answered (TestWorldGuild.h).
//   quests the character's quest log and the outpost's objectives arrive
//          with the entry; the quest requests are answered
//          (TestGameQuests.h).
//   titles with titles (a fact of the in-process sessions), the
//          character's titles arrive with the entry, one of each class;
//          the title page's display (0x58) and hide (0x59) requests are
//          granted or refused in any case (TestGameTitles.h).
//   feats  the feat board's page requests (0x8d) are answered with six
//          places and the page's end (TestGameFeats.h).
//   merchant with a merchant (realm option -merchant), the merchant
//          ("Odo Pennyweather", agent 300) stands near the spawn point, the
//          character's inventory arrives with the entry, the merchant
//          offers his services a second after it (and again on OfferAgain,
//          the realm's SIGUSR2), and the character's item and account name
//          requests go to him (TestGameMerchant.h). With trader (realm
//          option -services) he also trades materials by tens, collects
//          trophies, crafts, teaches skills and unlocks heroes and skills: his quotes
//          (0x4c), trades and unlock requests (0x3b) go to him too.
//   skills with the skill scene (realm option -skillscene), the character's
//          professions, learned and unlocked skills and bar and the hero (its
//          record, agent and place in the own party) arrive with the
//          entry, and the offers follow one another: a capture after the
//          wolf a few seconds after the entry, a trainer's placement at the
//          tick after the capture's end, a tome at the tick after the
//          placement's answer (none without skillOffers: realm option
//          -skilluse); the skill windows' requests and the bar's skill uses
//          are answered (TestGameSkills.h).
//   npc    with the talking villager (realm option -npctalk), she stands
//          ahead of the spawn point; the player's interaction with her
//          (0x39) and dialogue answers (0x3b) are answered with her pages
//          (TestWorldNpc.h); with npcButtons (realm option -npcbuttons)
//          her greeting brings the server's answer buttons.
//   competitive with the competitive map (realm option -competitive), the
//          match's score lines and history and the account's unlocks
//          arrive with the entry (the realm makes the account's characters
//          competitive ones), the observe list is
//          answered, and the competitive item request goes to the
//          character's books (TestGameCompetitive.h, TestGameMerchant.h).
//
// Messages are structs in their decoded form (u32 id, then every field as
// the row gives it). Thread-safe: the game server's client threads and its
// ticker call it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Tools/TestRealm/TestGameCompetitive.h"
#include "Tools/TestRealm/TestGameFeats.h"
#include "Tools/TestRealm/TestGameMerchant.h"
#include "Tools/TestRealm/TestWorldGuild.h"
#include "Tools/TestRealm/TestWorldParty.h"
#include "Tools/TestRealm/TestGameQuests.h"
#include "Tools/TestRealm/TestGameSkills.h"
#include "Tools/TestRealm/TestGameTitles.h"
#include "Tools/TestRealm/TestWorldNpc.h"

struct TestWorldFacts {
    // The map's spawn point: the position the map load names.
    float spawn[2] = {1.0f, 2.0f};
    // The outpost's rectangle (the kit's cinderfold map): moves stay inside.
    float mapRect[4] = {-6144.0f, -6144.0f, 6144.0f, 6144.0f};
    uint32_t ownPlayer = 1;
    uint32_t ownAgent = 100;
    uint32_t otherPlayer = 2;
    uint32_t otherAgent = 101;
    // The packed appearance word of each player's record: both are of
    // profession 1 (a player always has a profession; with none the client
    // finds no figure pieces and substitutes them). The profession is bits
    // 20 to 23 of the word.
    uint32_t ownAppearance = 1u << 20;
    uint32_t otherAppearance = 1u << 20;
    uint32_t wolfAgent = 200;
    uint32_t wolfClass = 3;
    // Where the second player and the wolf stand, from the spawn point.
    float otherOffset[2] = {240.0f, -160.0f};
    float wolfOffset[2] = {-520.0f, 380.0f};
    // Where the wolf stands instead with realm option -wolfahead: ahead of
    // the spawn point, left of the view's middle, so that the follow
    // camera shows it beside the character as the character enters.
    float wolfAheadOffset[2] = {500.0f, 150.0f};
    float wanderRadius = 300.0f;
    // The pack's two wolves, on the outpost's map only (the wharf is too
    // small for a den that far), their den from the spawn point: more than
    // the compass's and the target cycle's 4500 units away, behind the
    // camera that follows the character from the spawn point.
    uint32_t packMap = 0x2000;
    uint32_t packAgents[2] = {201, 202};
    float packOffset[2] = {-5400.0f, -5400.0f};
    float packRadius = 200.0f;
    float packMaxSpeed = 200.0f;
    float packMoveSpeed = 0.75f;
    // The first wolf's wander order every packWanderTicks, at the cycle's
    // start; its checksum at packSumTicks into the cycle, when it stands at
    // the corner it was sent to.
    unsigned packWanderTicks = 40;
    unsigned packSumTicks = 30;
    // An item lying on the ground near the pack's den, on the pack's map
    // (0: none): its record and its agent (of the items' definition, 4,
    // its class value the item) arrive with the pack. Off in the realm, so
    // that no walk's download or picture changes; the in-process sessions
    // set it.
    uint32_t groundItem = 0;
    uint32_t groundItemAgent = 203;
    float groundItemOffset[2] = {-300.0f, 300.0f};  // from the den, clear of the wolves' square
    bool wolfWanders = true;  // false: the wolf stays at its den (realm option -wolfstill)
    // The party's command flag (realm option -partyflag): placed at that
    // tick after the entry, that far from the spawn point.
    bool partyFlag = false;
    unsigned partyFlagTicks = 10;
    float partyFlagOffset[2] = {400.0f, 60.0f};
    // A trade the second player asks for (realm option -tradeask): at that
    // tick after the entry he asks, offering an item of his and gold; the
    // game server's trade partner answers the client's requests.
    bool tradeAsk = false;
    unsigned tradeAskTicks = 10;
    uint32_t tradeItem = 9100;
    uint32_t tradeGold = 250;
    // The vitals each character enters with: health and energy maxima and
    // how full the health is (the wolf is hurt, so its bar shows it).
    uint32_t healthMax = 480;
    uint32_t energyMax = 25;
    uint32_t wolfHealthMax = 360;
    float wolfHealth = 0.75f;
    unsigned tickMs = 100;
    unsigned wanderTicks = 40;
    // The merchant, and the ticks from the entry to his offers.
    bool merchant = false;
    unsigned offerTicks = 10;
    // The merchant also trades as a trader (realm option -services).
    bool trader = false;
    // The character's titles arrive with the entry (off in the realm, so
    // that no walk's picture changes; the sessions set it).
    bool titles = false;
    // The player leads a guild (realm option -guild).
    bool guild = false;
    // The skill scene, and the ticks from the entry to its capture offer
    // (made, and the offers after it, only with skillOffers).
    bool skills = false;
    bool skillOffers = true;
    unsigned captureTicks = 30;
    // The competitive map (realm option -competitive).
    bool competitive = false;
    // An environment fade (server message 0x18e) at that tick after the
    // entry: the tagged environment `envFadeFrom` takes `envFadeTo`'s.
    bool envFade = false;
    uint32_t envFadeFrom = 0, envFadeTo = 0;
    unsigned envFadeTicks = 10;
    // The fireworks message (0x1a9) in that mode at that tick after the
    // entry; a show (mode 0 or 1) is stopped (mode 2) at the second.
    bool fireworks = false;
    uint32_t fireworksMode = 0;
    unsigned fireworksTicks = 10;
    unsigned fireworksStopTicks = 30;
    // The notice scene: the blurb and the hint at that tick after the
    // entry, the blurb's clear at the second.
    bool notices = false;
    unsigned noticeTicks = 20;
    unsigned noticeClearTicks = 600;
    uint32_t hintId = 31;
    uint32_t hintText = 29801;  // a text of the kit
    uint32_t hintSeconds = 20;  // long enough for a walk to picture it on a busy machine
    // The entry cinematic: the compiled script (empty: none), sent at that
    // tick after the entry; the second player votes to skip at that many
    // ticks after the player.
    std::vector<uint8_t> entryCinematic;
    unsigned cinematicTicks = 20;
    unsigned otherSkipTicks = 450;
    // The vote scene: a vote request naming the second player after each of
    // the player's chat lines.
    bool vote = false;
    bool voteLeech = true;
    // The talking villager (TestWorldNpc.h), with her answer buttons.
    bool npc = false;
    bool npcButtons = false;
    // The character's build sent at the entry (realm option -build): its
    // professions {agent, primary, secondary, flags} (server message 0xb6).
    // Without it the client knows no profession of its character.
    bool build = false;
    uint32_t primaryProfession = 1;  // as the appearance word's
    uint32_t secondaryProfession = 0;
    // The shrine's blessing on the player's first chat line in the world: a
    // timed effect of a kit skill and a morale boost.
    uint32_t blessingSkill = 312;
    uint32_t blessingBuff = 1;
    uint32_t blessingSeconds = 30;
    int32_t blessingMorale = 110;
    // The agents' checksums (0x23): every checksumTicks (0: never) the
    // second player's position and velocity as the server holds them (he
    // stands still); with badSum the one at badSumTicks after the entry is
    // wrong, once.
    unsigned checksumTicks = 0;
    bool badSum = false;
    unsigned badSumTicks = 140;
    // The agents' clock is silent for pauseMs (0: never) from pauseTicks
    // after the entry; the time it missed follows in one advance. The
    // client's clock reports are counted from the pause's start to
    // reportTicks after its end.
    unsigned pauseMs = 0;
    unsigned pauseTicks = 80;
    unsigned reportTicks = 15;
};

class TestWorldScript {
public:
    explicit TestWorldScript(const TestWorldFacts& facts = {}) : m_facts(facts), m_titles(facts.ownPlayer) {}

    const TestWorldFacts& Facts() const { return m_facts; }
    // The client identified by its connect data entered a play map: the
    // messages that put the players and the wolf into it.
    // The pack roams only when the map is packMap.
    std::vector<std::vector<uint8_t>> Enter(const std::vector<uint8_t>& connectData, uint32_t map = 0);
    // A client left its map (it connected again, or went elsewhere).
    void Leave(const std::vector<uint8_t>& connectData);
    // The answers to one client message (none for messages the script does
    // not handle).
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg,
                                             const std::vector<uint8_t>& connectData);
    // One clock tick for a client: the agents' time, the wolf's wandering.
    std::vector<std::vector<uint8_t>> Tick(const std::vector<uint8_t>& connectData);

    // The last targets the client reported (0xc1: shown, secondary); the
    // realm logs each report as "TestGame: targets <shown> <secondary>".
    void Targets(uint32_t out[2]);
    // The merchant offers his services again at the next tick (no merchant:
    // nothing happens).
    void OfferAgain();
    // The gold the merchant's books give the character (0 without him).
    uint32_t MerchantGold();
    // The player's last vote (0xc0): the name voted against and the reason;
    // false before the first.
    bool LastVote(std::u16string* name, uint32_t* reason);
    // How often, from this entry's clock pause to reportTicks after it, the
    // client told that the agents' clock stalled (0xc) and resumed (0xd);
    // the realm logs every report as "TestGame: agent clock stalled (N
    // around the pause)" or "resumed (N around the pause)".
    void ClockReports(unsigned* stalled, unsigned* resumed);
    // An observe request (0x8e) on the competitive map: true when it names
    // a listed game, so the mission scene sends the player to watch it.
    bool Observe(const std::vector<uint8_t>& msg, const std::vector<uint8_t>& connectData);

private:
    std::vector<uint8_t> MoveOwn(float x, float y, uint32_t plane) const;
    // The pack's entry, and its orders and checksums of one tick (orders
    // before the tick's time message, checksums after it).
    void PackEnter(std::vector<std::vector<uint8_t>>* out) const;
    void PackTick(std::vector<std::vector<uint8_t>>* orders, std::vector<std::vector<uint8_t>>* sums);
    // Where the first wolf stands after its orders of pack step n.
    void PackCorner(unsigned n, float* x, float* y) const;
    bool InWorld(const std::vector<uint8_t>& connectData) const;
    // From the clock's pause to reportTicks after its end.
    bool AroundThePause() const;

    TestWorldFacts m_facts;
    std::mutex m_mutex;
    std::vector<uint8_t> m_client;  // the connect data of the client in the world
    bool m_inWorld = false;
    unsigned m_ticks = 0;
    unsigned m_wanderStep = 0;
    // Whether the pack roams in this entry, and its ticks (those the clock
    // was not paused).
    bool m_pack = false;
    unsigned m_packTicks = 0;
    uint32_t m_targets[2] = {};
    TestMerchant m_merchant;
    TestWorldParty m_party;
    TestWorldGuild m_guild;
    TestQuests m_quests;
    TestTitles m_titles;
    TestFeats m_feats;
    TestSkills m_skills;
    TestCompetitive m_competitive;
    TestWorldNpc m_npc;
    // The ticks at which the skill scene's offers come; 0: none due.
    unsigned m_captureAt = 0, m_placeAt = 0, m_tomeAt = 0;
    // The tick at which the merchant offers; 0: no offer due.
    unsigned m_offerAt = 0;
    // The tick at which the environment fades; 0: none due.
    unsigned m_fadeAt = 0;
    // The ticks at which the fireworks start and stop; 0: none due.
    unsigned m_fireworksAt = 0, m_fireworksStopAt = 0;
    // The ticks at which the notices come and the blurb is cleared; 0: none due.
    unsigned m_noticesAt = 0;
    unsigned m_partyFlagAt = 0;
    unsigned m_tradeAt = 0;
    unsigned m_clearAt = 0;
    // The tick at which the entry cinematic is sent and the second player
    // votes to skip it; 0: none due. Whether it runs and the player voted.
    unsigned m_cinematicAt = 0;
    unsigned m_otherSkipAt = 0;
    bool m_cinematicRuns = false;
    bool m_playerSkipped = false;
    // The tick at which the vote is asked; 0: none due.
    unsigned m_voteAt = 0;
    bool m_voted = false;
    std::u16string m_voteName;
    uint32_t m_voteReason = 0;
    // Whether this entry's blessing was given, and the notices that follow
    // the player's second line.
    bool m_blessed = false;
    bool m_shrineSpoke = false;
    // The clock's pause: the tick it ends at (0: none running) and the time
    // it held back; whether this entry's pause and bad checksum were sent.
    unsigned m_pauseEnd = 0;
    unsigned m_reportsUntil = 0;
    uint32_t m_heldMs = 0;
    bool m_paused = false;
    bool m_badSumSent = false;
    unsigned m_stalled = 0, m_resumed = 0;  // around the pause
};
