// The test realm program's command line. Numbers are plain decimal (a
// leading zero does not make octal); an unknown option, a bad or
// out-of-range number, a bad address or a stray word is an error that the
// program reports with its usage line. Paths are best given as "-name=path"
// (a word that begins with "/" is read as an option).
//
//   -port N           the exercise-protocol server's port (default 6112)
//   -seconds N        stop after N seconds (default: until SIGINT or SIGTERM)
//   -accounts=FILE    the accounts file (password digests only)
//   -login NAME       an account of its own, with...
//   -passwordfile=F   ...the password on the first line of F
//   -authport N       the authentication server's port (default 0: any)
//   -certs=FOLDER     where the portal writes its authority's certificate
//   -content=ARCHIVE  the file server serves this archive
//   -fileaddr A.B.C.D the file server's loopback address (default 127.0.0.1)
//   -fileport N       the file server's port (default 6112, the client port)
//   -gameaddr A.B.C.D the game server's loopback address (default 127.0.0.3);
//                     it listens on the file server's port, the client port
//   -portalerror      the portal refuses every login with an error element
//   -relogin          each connection's first Play is refused with error 14
//                     until the player logged in again
//   -territory N      the authentication server's own territory (default 2)
//   -deleteerror N    each connection's first character delete is refused with
//                     error N (0, the default: deletes are done)
//   -slotsfull        the creation map refuses every new character with error
//                     41 (no character slot free), as when the account's slots
//                     filled while the player was creating
//   -worldscene       Play leads into the outpost on the first game server:
//                     the world script (TestWorldScript.h) spawns the
//                     character with a wolf and a second player
//   -merchant         the world script with its merchant (TestGameMerchant.h),
//                     who offers his services once the character entered;
//                     SIGUSR2 makes him offer again
//   -services         the merchant also trades as a trader of materials by
//                     tens (quotes, then sells at the quote), collects,
//                     crafts, teaches skills, unlocks heroes and skills (implies
//                     merchant)
//   -npctalk          the world script's talking villager (TestWorldNpc.h)
//   -npcbuttons       her answer buttons and empty text (implies -npctalk)
//                     ahead of the spawn point, who answers the interact key
//   -guild            the world script's player leads a guild
//                     (TestWorldGuild.h) whose requests the realm answers
//   -build            the world script's character enters with its build
//                     (its professions), so a skill template of it can be
//                     saved
//   -skillscene       the world script's skill scene (TestGameSkills.h): the
//                     character's skills at the entry, then a capture, a
//                     trainer's placement and a tome offered in turn
//   -envfade TAG:TO   the world script fades the environment tagged TAG into
//                     the one tagged TO a second after the character entered
//   -fireworks MODE   the world script sends the fireworks message in that
//                     mode a second after the character entered: 0 or 1
//                     starts a show of that palette, which it stops two
//                     seconds later; 2 only stops one
//   -noticescene      the world script sends its notices (a blurb and a hint)
//                     two seconds after the character entered
//   -entrycinematic   the world script plays the kit's entry cinematic two
//                     seconds after the character entered
//   -feature NAME     every map entry switches the client feature NAME on
//   -votescene        the play maps are entered as game maps, and each of
//                     the player's chat lines brings a request to vote
//                     against the second player
//   -observe          the maps are entered as an observer: the player watches
//                     the outpost's world script without playing in it
//                     (implies -worldscene)
//   -agentbadsum      the world script sends the second player's agent
//                     checksum every second and once a wrong one
//   -agentpause N     the world script's agents' clock pauses for N ms
//                     once, then catches up; the client's reports are logged
//   -wolfstill        the world script's wolf stays at its den
//   -wolfahead        the world script's wolf stands still ahead of the
//                     spawn point, where the follow camera shows it
//   -partyflag        the world script places the party's command flag
//                     ahead of the spawn point
//   -tradeask         the world script's second player asks to trade
//   -holdtravel       a travel's map load on the second instance waits
//                     until SIGRTMIN releases it
//   -gamemap          the play maps are entered as game maps (implied by
//                     -votescene)
//   -competitive      the play maps are a match's competitive map
//                     (TestGameCompetitive.h): score lines and history,
//                     observable games, competitive items; the account's
//                     default keys bind the score chart and the competitive
//                     item window (implies -worldscene)
//   -portalotp        the portal asks every login for its one-time code
//                     "246810"
//   -mailstatus N     the e-mail status (0 to 3) the -login account's logins
//                     report; 2 and 3 ask the player to check the address
//   -store=FILE       the store's products (Content/Realm/Store.txt)
//   -shopiniterror N, -catalogerror N, -checkouterror N
//                     the store's opening, catalogue or every purchase is
//                     refused with error N
//   -catalogcurrency N the catalogue's currency whatever the account's
//   -catalogitems N   the catalogue lists N products
//   -checkoutsilent   purchases are never answered
//   -gamealias NAME   a second game account NAME behind the -login account's
//                     portal login (same password, no characters), so the
//                     player chooses between the two
//
// With accounts (a file or a login) the realm runs its authentication server
// and web portal, and with content its file server; the exercise server then
// runs only when -port is given.
#pragma once

#include "Tools/TestRealm/TestRealmStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TestRealmOptions {
    unsigned port = 0;      // TEST_REALM_DEFAULT_PORT unless given; 0 lets the system choose
    bool portGiven = false;
    unsigned seconds = 0;   // 0: run until SIGINT or SIGTERM
    bool help = false;
    std::string accountsFile;
    std::string login;
    std::string passwordFile;
    unsigned authPort = 0;
    std::string certs;
    std::string content;
    uint32_t fileAddr = 0x7F000001;  // host order
    unsigned filePort = 0;
    uint32_t gameAddr = 0x7F000003;  // host order
    bool portalError = false;
    unsigned eulaVersion = 5;  // the licence version the accounts have accepted
    unsigned extraSlots = 0;   // extra character slots of every account
    unsigned paidRenames = 0;  // renames every account has bought
    std::string renameRequired;  // a character that must be renamed before it plays
    std::string charactersFile;  // the characters' looks (Content/Realm/Characters.txt)
    std::string storeFile;       // the store's products (Content/Realm/Store.txt)
    TestRealmShopSettings shop;  // how the store answers
    bool relogin = false;        // the servers ask for the login again before the first play
    unsigned territory = 2;      // the authentication server's own territory
    unsigned deleteError = 0;    // each connection's first delete is refused with it (0: none)
    bool slotsFull = false;      // the creation map finds no character slot free
    bool worldScene = false;     // Play leads into the outpost's world script
    bool merchant = false;       // the world script's merchant (implies worldScene)
    bool services = false;       // the merchant also trades (implies merchant)
    bool guild = false;          // the player leads the world script's guild (implies worldScene)
    bool build = false;          // the world script's character enters with its build (implies worldScene)
    bool skillScene = false;     // the world script's skill offers (implies worldScene)
    bool npcTalk = false;        // the world script's talking villager (implies worldScene)
    bool npcButtons = false;     // her answer buttons and empty text (implies npcTalk)
    bool skillUse = false;       // the skill scene without offers, in game maps (implies skillScene, gameMap)
    bool envFade = false;        // the world script fades an environment (implies worldScene)
    uint32_t envFadeFrom = 0, envFadeTo = 0;
    bool fireworks = false;      // the world script sends fireworks (implies worldScene)
    uint32_t fireworksMode = 0;
    bool noticeScene = false;    // the world script sends its notices (implies worldScene)
    bool entryCinematic = false; // the world script plays the entry cinematic (implies worldScene)
    std::string feature;         // a client feature every map entry switches on (empty: none)
    bool voteScene = false;      // game maps and the world script's vote request (implies worldScene)
    bool observe = false;        // every map entered as an observer (implies worldScene)
    bool agentBadSum = false;    // agent checksums, one of them wrong (implies worldScene)
    unsigned agentPauseMs = 0;   // the agents' clock pauses this long (implies worldScene)
    bool wolfStill = false;      // the wolf stays at its den (implies worldScene)
    bool wolfAhead = false;      // the wolf stands still ahead of the spawn point (implies worldScene)
    bool waterMap = false;       // the first instance's map is the tarn, 0x2005 (implies worldScene)
    bool partyFlag = false;      // the party's command flag is placed (implies worldScene)
    bool tradeAsk = false;       // the second player asks to trade (implies worldScene)
    bool holdTravel = false;     // a travel's load on the second instance waits for SIGRTMIN (implies worldScene)
    bool gameMap = false;        // the play maps are game maps (implies worldScene)
    bool competitive = false;    // the competitive map (implies worldScene)
    bool portalOtp = false;      // the portal asks for a one-time code
    unsigned mailStatus = 1;     // the -login account's e-mail status
    std::string gameAlias;       // a second game account behind the -login account

    // The realm's login servers (authentication server and portal) run.
    bool Accounts() const { return !accountsFile.empty() || !login.empty(); }
};

constexpr unsigned TEST_REALM_DEFAULT_PORT = 6112;

// The program's usage text: a line per option.
const char* TestRealmUsage();
// The option words the parser knows (tests check the usage text names each).
std::vector<std::string> TestRealmOptionWords();

// Parses text, or the process's command line when text is null. False, with
// a one-line reason, when an option is bad.
bool TestRealmParseOptions(const char16_t text[], TestRealmOptions* options, char reason[], size_t reasonChars);
