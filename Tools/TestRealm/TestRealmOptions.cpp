// The test realm program's options, read through the shared command-line
// parser; its numbers and addresses are taken as strings and read here
// strictly.
#include "Tools/TestRealm/TestRealmOptions.h"

#include <cstdint>
#include <cstdio>

#include "Base/Rtl/CmdParser.h"
#include "Base/Rtl/Str.h"

namespace {

enum : uint32_t {
    OPTION_PORT = 1,
    OPTION_SECONDS,
    OPTION_HELP,
    OPTION_ACCOUNTS,
    OPTION_LOGIN,
    OPTION_PASSWORD_FILE,
    OPTION_AUTH_PORT,
    OPTION_CERTS,
    OPTION_CONTENT,
    OPTION_FILE_ADDR,
    OPTION_FILE_PORT,
    OPTION_GAME_ADDR,
    OPTION_PORTAL_ERROR,
    OPTION_EULA_VERSION,
    OPTION_EXTRA_SLOTS,
    OPTION_PAID_RENAMES,
    OPTION_RENAME_REQUIRED,
    OPTION_CHARACTERS,
    OPTION_RELOGIN,
    OPTION_TERRITORY,
    OPTION_DELETE_ERROR,
    OPTION_SLOTS_FULL,
    OPTION_WORLD_SCENE,
    OPTION_MERCHANT,
    OPTION_SERVICES,
    OPTION_GUILD,
    OPTION_BUILD,
    OPTION_SKILL_SCENE,
    OPTION_SKILL_USE,
    OPTION_NPC_TALK,
    OPTION_NPC_BUTTONS,
    OPTION_ENV_FADE,
    OPTION_FIREWORKS,
    OPTION_NOTICE_SCENE,
    OPTION_ENTRY_CINEMATIC,
    OPTION_FEATURE,
    OPTION_VOTE_SCENE,
    OPTION_OBSERVE,
    OPTION_AGENT_BAD_SUM,
    OPTION_AGENT_PAUSE,
    OPTION_WOLF_STILL,
    OPTION_WOLF_AHEAD,
    OPTION_WATER_MAP,
    OPTION_PARTY_FLAG,
    OPTION_TRADE_ASK,
    OPTION_HOLD_TRAVEL,
    OPTION_GAME_MAP,
    OPTION_COMPETITIVE,
    OPTION_PORTAL_OTP,
    OPTION_MAIL_STATUS,
    OPTION_GAME_ALIAS,
    OPTION_STORE,
    OPTION_SHOP_INIT_ERROR,
    OPTION_CATALOG_ERROR,
    OPTION_CATALOG_CURRENCY,
    OPTION_CATALOG_ITEMS,
    OPTION_CHECKOUT_ERROR,
    OPTION_CHECKOUT_SILENT,
};

const CmdDef s_options[] = {
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"port", OPTION_PORT},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"seconds", OPTION_SECONDS},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"help", OPTION_HELP},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"accounts", OPTION_ACCOUNTS},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"login", OPTION_LOGIN},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"passwordfile", OPTION_PASSWORD_FILE},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"authport", OPTION_AUTH_PORT},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"certs", OPTION_CERTS},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"content", OPTION_CONTENT},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"fileaddr", OPTION_FILE_ADDR},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"fileport", OPTION_FILE_PORT},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"gameaddr", OPTION_GAME_ADDR},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"portalerror", OPTION_PORTAL_ERROR},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"eulaversion", OPTION_EULA_VERSION},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"extraslots", OPTION_EXTRA_SLOTS},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"paidrenames", OPTION_PAID_RENAMES},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"renamerequired", OPTION_RENAME_REQUIRED},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"characters", OPTION_CHARACTERS},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"relogin", OPTION_RELOGIN},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"territory", OPTION_TERRITORY},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"deleteerror", OPTION_DELETE_ERROR},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"slotsfull", OPTION_SLOTS_FULL},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"worldscene", OPTION_WORLD_SCENE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"merchant", OPTION_MERCHANT},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"services", OPTION_SERVICES},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"guild", OPTION_GUILD},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"build", OPTION_BUILD},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"skillscene", OPTION_SKILL_SCENE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"skilluse", OPTION_SKILL_USE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"npctalk", OPTION_NPC_TALK},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"npcbuttons", OPTION_NPC_BUTTONS},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"envfade", OPTION_ENV_FADE},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"fireworks", OPTION_FIREWORKS},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"noticescene", OPTION_NOTICE_SCENE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"entrycinematic", OPTION_ENTRY_CINEMATIC},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"feature", OPTION_FEATURE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"votescene", OPTION_VOTE_SCENE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"observe", OPTION_OBSERVE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"agentbadsum", OPTION_AGENT_BAD_SUM},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"agentpause", OPTION_AGENT_PAUSE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"wolfstill", OPTION_WOLF_STILL},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"wolfahead", OPTION_WOLF_AHEAD},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"watermap", OPTION_WATER_MAP},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"partyflag", OPTION_PARTY_FLAG},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"tradeask", OPTION_TRADE_ASK},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"holdtravel", OPTION_HOLD_TRAVEL},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"gamemap", OPTION_GAME_MAP},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"competitive", OPTION_COMPETITIVE},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"portalotp", OPTION_PORTAL_OTP},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"mailstatus", OPTION_MAIL_STATUS},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"gamealias", OPTION_GAME_ALIAS},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"store", OPTION_STORE},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"shopiniterror", OPTION_SHOP_INIT_ERROR},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"catalogerror", OPTION_CATALOG_ERROR},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"catalogcurrency", OPTION_CATALOG_CURRENCY},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"catalogitems", OPTION_CATALOG_ITEMS},
    {CMD_ARG_NAMED | CMD_TYPE_STRING, u"checkouterror", OPTION_CHECKOUT_ERROR},
    {CMD_ARG_NAMED | CMD_TYPE_FLAG, u"checkoutsilent", OPTION_CHECKOUT_SILENT},
};

const char s_usage[] =
    "usage: hm_testrealm_server [options]\n"
    "  -port N            the exercise server on 127.0.0.1:N (default 6112; 0: the system chooses)\n"
    "  -seconds N         stop after N seconds (default: run until SIGINT or SIGTERM)\n"
    "  -accounts=FILE     accounts file (\"account <login> <digest> <alias>\", \"character <alias> <name>\")\n"
    "  -login NAME        an account NAME with two characters, whose password is...\n"
    "  -passwordfile=FILE ...the first line of FILE\n"
    "  -authport N        the authentication server's port (default 0: the system chooses)\n"
    "  -certs=FOLDER      where the portal writes its authority's certificate (portal-ca.pem)\n"
    "  -content=ARCHIVE   serve this content archive from the file server\n"
    "  -fileaddr A.B.C.D  the file server's loopback address (default 127.0.0.1)\n"
    "  -fileport N        the file server's port (default 6112, the client port)\n"
    "  -gameaddr A.B.C.D  the game server's loopback address (default 127.0.0.3); it listens on\n"
    "                     the file server's port, the client port\n"
    "  -portalerror       the portal refuses every login with an error element (code 16 at\n"
    "                     server 3, module 7, line 120), for the client's error box\n"
    "  -eulaversion N     the licence version every account has accepted (default 5)\n"
    "  -extraslots N      extra character slots of every account (default 0); SIGUSR1 adds one\n"
    "                     while the realm runs\n"
    "  -paidrenames N     renames every account has bought (default 0; every login reports one\n"
    "                     used)\n"
    "  -renamerequired=NAME  the character NAME (\"_\" for a blank) must be renamed before it\n"
    "                     plays\n"
    "  -characters=FILE   the characters' looks and summary versions (Content/Realm/Characters.txt)\n"
    "  -relogin           the servers ask each connection to log in again: its first Play is\n"
    "                     refused with error 14 until the player has logged in again\n"
    "  -territory N       the territory the authentication server reports as its own, 0 to 6\n"
    "                     (default 2)\n"
    "  -deleteerror N     each connection's first character delete is refused with error N\n"
    "                     (default 0: deletes are done; 43: the character could not be deleted)\n"
    "  -slotsfull         the creation map refuses every new character with error 41 (no\n"
    "                     character slot free)\n"
    "  -worldscene        Play leads into the outpost (map 0x2000 on the first game server):\n"
    "                     the character at its spawn point with a wolf and a second player,\n"
    "                     the agents' clock and movement answered as a real server would\n"
    "  -merchant          the outpost's world script with a merchant near the spawn point who\n"
    "                     offers buying, selling, customizing and the account's name a second\n"
    "                     after the character enters (SIGUSR2: he offers again)\n"
    "  -services          the merchant also trades as a trader of materials by tens (he quotes\n"
    "                     a unit's price and sells it at the quote), collects trophies for a\n"
    "                     reward, crafts from materials, teaches skills and unlocks heroes\n"
    "                     and skills for reward points (implies -merchant)\n"
    "  -guild             the outpost's player leads a guild with a roster, invitations and\n"
    "                     history; the realm answers its guild requests (implies -worldscene)\n"
    "  -build             the outpost's character enters with its build: its professions\n"
    "                     (primary 1, no secondary), so a skill template of it can be saved\n"
    "                     (implies -worldscene)\n"
    "  -skillscene        the outpost's character enters with professions, learned and\n"
    "                     unlocked skills and a bar; three seconds later the wolf's skills are\n"
    "                     offered for capture, then a trainer's skill to place, then a tome;\n"
    "                     each follows the answer to the one before (implies -worldscene)\n"
    "  -skilluse          the skill scene's character, bar and hero without its offers, in\n"
    "                     play maps entered as game maps: a skill used from the bar ends\n"
    "                     its use at once and recharges, skill 1 without end (implies\n"
    "                     -skillscene and -gamemap)\n"
    "  -npctalk           a villager stands ahead of the outpost's spawn point; the interact\n"
    "                     key on her opens her dialogue, whose first choice leads to a second\n"
    "                     page (implies -worldscene)\n"
    "  -npcbuttons        the villager's greeting also brings the server's answer buttons\n"
    "                     (a skill, two pages, one of them unknown, a bottom-row button); her\n"
    "                     other answers lead to an empty text (implies -npctalk)\n"
    "  -envfade TAG:TO    the outpost's world script fades the environment tagged TAG into the\n"
    "                     one tagged TO (server message 0x18e) a second after the character\n"
    "                     enters (a TAG the map lacks names its global environment)\n"
    "  -fireworks MODE    the outpost's world script sends the fireworks message (0x1a9) in that\n"
    "                     mode a second after the character enters: 0 or 1 starts a show of that\n"
    "                     palette and stops it two seconds later, 2 only stops (implies -worldscene)\n"
    "  -noticescene       the outpost's world script sends its notices two seconds after the\n"
    "                     character enters: a blurb (a heading and two lines) and a hint of\n"
    "                     20 s; the blurb is cleared a minute after the entry\n"
    "  -entrycinematic    the outpost's world script plays the kit's entry cinematic two\n"
    "                     seconds after the character enters; the player's skip vote is\n"
    "                     counted as one of two, the second player's follows 45 seconds\n"
    "                     later and skips to the end\n"
    "  -feature NAME      every map entry switches the client feature NAME on (the game\n"
    "                     server's configuration value NAME = 1), such as MobileHUD\n"
    "  -votescene         the play maps are entered as game maps, and each chat line the\n"
    "                     player says in the world brings a request to vote against the\n"
    "                     second player (server message 0xfc); the votes are logged\n"
    "  -observe           every map is entered as an observer (the last word of server message\n"
    "                     0x198): the player watches the outpost's world script\n"
    "  -agentbadsum       the outpost's world script sends the second player's agent checksum\n"
    "                     every second, and once, 14 s after the entry, a wrong one (implies\n"
    "                     -worldscene)\n"
    "  -agentpause N      the agents' clock is silent for N ms (at most 60000) 8 s after the\n"
    "                     entry, then catches up; the client's stall and resume reports are\n"
    "                     logged (implies -worldscene, with the checksums of -agentbadsum but\n"
    "                     no wrong one unless it is given too)\n"
    "  -wolfstill         the outpost's wolf stays at its den instead of wandering, so that\n"
    "                     pictures and clicks find it in one place (implies -worldscene)\n"
    "  -wolfahead         the outpost's wolf stands still ahead of the spawn point, where the\n"
    "                     follow camera shows it as the character enters, so that pictures\n"
    "                     and clicks find it there (implies -worldscene)\n"
    "  -watermap          Play leads into Glassreed Tarn (map 0x2005), the kit's flooded\n"
    "                     ground whose water reflects the sky, instead of the outpost\n"
    "                     (implies -worldscene)\n"
    "  -partyflag         the outpost's world script places the party's command flag ahead of\n"
    "                     the spawn point (server message 0x66) a second after the character\n"
    "                     enters (implies -worldscene)\n"
    "  -tradeask          the outpost's world script's second player asks the character to\n"
    "                     trade a second after it enters, offering an item and gold, and\n"
    "                     completes the trade (implies -worldscene)\n"
    "  -holdtravel        the map load of a travel to the second instance waits, with the\n"
    "                     loading screen up, until SIGRTMIN releases it (implies -worldscene)\n"
    "  -gamemap           the play maps are entered as game maps, where the target keys cycle\n"
    "                     through foes (implies -worldscene)\n"
    "  -competitive       the play maps are a match's competitive map: the character is a\n"
    "                     competitive character with unlocked upgrades, score lines count\n"
    "                     down beside a score history of two teams, five games can be\n"
    "                     observed (on the second instance) and competitive items are\n"
    "                     made; the account's keys J and ; open the score chart and the\n"
    "                     competitive item window (implies -worldscene)\n"
    "  -portalotp         the portal asks every login for the one-time code 246810\n"
    "  -mailstatus N      the e-mail status, 0 to 3, of the -login account (default 1; 2 rejected\n"
    "                     and 3 returned ask the player to check the address)\n"
    "  -gamealias NAME    a second game account NAME behind the -login account (same password,\n"
    "                     no characters): the player chooses one after the portal login\n"
    "  -store=FILE        the store's products and prices (Content/Realm/Store.txt)\n"
    "  -shopiniterror N   the store's opening is refused with error N\n"
    "  -catalogerror N    the store's catalogue is refused with error N\n"
    "  -catalogcurrency N the catalogue's currency, whatever the account's (0 to 15)\n"
    "  -catalogitems N    the catalogue lists N products (made-up ones after the store's)\n"
    "  -checkouterror N   every purchase is refused with error N\n"
    "  -checkoutsilent    purchases are never answered\n"
    "  -help              show this text and quit (also --help)\n"
    "With accounts the authentication server and portal run, with content the file server;\n"
    "the exercise server then runs only when -port is given.\n";

struct ParseState {
    char* reason;
    size_t reasonChars;
    bool failed;
};

void NoteError(const char16_t message[], unsigned, const char16_t[], const char16_t[], void* user) {
    ParseState* state = static_cast<ParseState*>(user);
    if (!state->failed)
        StrToUtf8(state->reason, message, unsigned(state->reasonChars));
    state->failed = true;
}

// Digits only, at most `limit`.
bool ReadDecimal(const char16_t text[], unsigned limit, unsigned* value) {
    if (!text[0])
        return false;
    uint64_t number = 0;
    for (const char16_t* c = text; *c; ++c) {
        if (*c < u'0' || *c > u'9')
            return false;
        number = number * 10 + unsigned(*c - u'0');
        if (number > limit)
            return false;
    }
    *value = unsigned(number);
    return true;
}

// "a.b.c.d" with every part 0..255 and the first 127: the realm listens on
// loopback addresses only.
bool ReadLoopback(const char16_t text[], uint32_t* addr) {
    uint32_t value = 0;
    const char16_t* c = text;
    for (unsigned part = 0; part < 4; ++part) {
        if (part) {
            if (*c != u'.')
                return false;
            ++c;
        }
        unsigned number = 0;
        unsigned digits = 0;
        for (; *c >= u'0' && *c <= u'9' && digits < 4; ++c, ++digits)
            number = number * 10 + unsigned(*c - u'0');
        if (!digits || digits > 3 || number > 255)
            return false;
        value = (value << 8) | number;
    }
    if (*c || (value >> 24) != 127)
        return false;
    *addr = value;
    return true;
}

std::string Shown(const char16_t text[]) {
    char shown[64];
    StrToUtf8(shown, text, sizeof(shown));
    return shown;
}

std::string Utf8(const char16_t text[]) {
    std::string out(StrLen(text) * 3 + 1, '\0');
    out.resize(StrToUtf8(out.data(), text, unsigned(out.size())));
    return out;
}

bool ReadNumberOption(HCmdParser parser, uint32_t id, const char name[], unsigned limit, unsigned* value,
                      ParseState* state) {
    if (!CmdIsGiven(parser, id))
        return true;
    const char16_t* text = CmdGetString(parser, id);
    if (ReadDecimal(text, limit, value))
        return true;
    snprintf(state->reason, state->reasonChars, "-%s needs a decimal number from 0 to %u, not \"%s\"", name,
             limit, Shown(text).c_str());
    state->failed = true;
    return false;
}

// A path or name that must not be empty when given.
bool ReadTextOption(HCmdParser parser, uint32_t id, const char name[], std::string* value, ParseState* state) {
    if (!CmdIsGiven(parser, id))
        return true;
    const char16_t* text = CmdGetString(parser, id);
    if (text[0]) {
        *value = Utf8(text);
        return true;
    }
    snprintf(state->reason, state->reasonChars, "-%s needs a value (write -%s=VALUE)", name, name);
    state->failed = true;
    return false;
}

bool ReadOptions(HCmdParser parser, TestRealmOptions* options, ParseState* state) {
    options->help = CmdGetValue(parser, OPTION_HELP) != 0;
    options->portalError = CmdGetValue(parser, OPTION_PORTAL_ERROR) != 0;
    options->relogin = CmdGetValue(parser, OPTION_RELOGIN) != 0;
    options->slotsFull = CmdGetValue(parser, OPTION_SLOTS_FULL) != 0;
    options->services = CmdGetValue(parser, OPTION_SERVICES) != 0;
    options->merchant = CmdGetValue(parser, OPTION_MERCHANT) != 0 || options->services;
    options->guild = CmdGetValue(parser, OPTION_GUILD) != 0;
    options->build = CmdGetValue(parser, OPTION_BUILD) != 0;
    options->skillUse = CmdGetValue(parser, OPTION_SKILL_USE) != 0;
    options->npcButtons = CmdGetValue(parser, OPTION_NPC_BUTTONS) != 0;
    options->npcTalk = CmdGetValue(parser, OPTION_NPC_TALK) != 0 || options->npcButtons;
    options->skillScene = CmdGetValue(parser, OPTION_SKILL_SCENE) != 0 || options->skillUse;
    // The merchant stands in the world script's outpost.
    options->noticeScene = CmdGetValue(parser, OPTION_NOTICE_SCENE) != 0;
    options->entryCinematic = CmdGetValue(parser, OPTION_ENTRY_CINEMATIC) != 0;
    options->voteScene = CmdGetValue(parser, OPTION_VOTE_SCENE) != 0;
    options->observe = CmdGetValue(parser, OPTION_OBSERVE) != 0;
    options->agentBadSum = CmdGetValue(parser, OPTION_AGENT_BAD_SUM) != 0;
    options->wolfStill = CmdGetValue(parser, OPTION_WOLF_STILL) != 0;
    options->wolfAhead = CmdGetValue(parser, OPTION_WOLF_AHEAD) != 0;
    options->waterMap = CmdGetValue(parser, OPTION_WATER_MAP) != 0;
    options->partyFlag = CmdGetValue(parser, OPTION_PARTY_FLAG) != 0;
    options->tradeAsk = CmdGetValue(parser, OPTION_TRADE_ASK) != 0;
    options->holdTravel = CmdGetValue(parser, OPTION_HOLD_TRAVEL) != 0;
    options->competitive = CmdGetValue(parser, OPTION_COMPETITIVE) != 0;
    options->gameMap = CmdGetValue(parser, OPTION_GAME_MAP) != 0 || options->voteScene || options->skillUse;
    if (!ReadNumberOption(parser, OPTION_AGENT_PAUSE, "agentpause", 60000, &options->agentPauseMs, state))
        return false;
    options->worldScene = CmdGetValue(parser, OPTION_WORLD_SCENE) != 0 || options->merchant || options->noticeScene ||
                          options->entryCinematic ||
                          options->guild || options->voteScene || options->observe || options->agentBadSum ||
                          options->npcTalk || options->agentPauseMs || options->build || options->skillScene || options->wolfStill ||
                          options->wolfAhead || options->partyFlag || options->tradeAsk || options->gameMap || options->competitive ||
                          options->waterMap || options->holdTravel;
    options->portalOtp = CmdGetValue(parser, OPTION_PORTAL_OTP) != 0;
    options->shop.checkoutSilent = CmdGetValue(parser, OPTION_CHECKOUT_SILENT) != 0;
    if (CmdIsGiven(parser, OPTION_CATALOG_CURRENCY)) {
        unsigned currency = 0;
        if (!ReadNumberOption(parser, OPTION_CATALOG_CURRENCY, "catalogcurrency", 15, &currency, state))
            return false;
        options->shop.currency = int32_t(currency);
    }
    options->portGiven = CmdIsGiven(parser, OPTION_PORT);
    if (!ReadNumberOption(parser, OPTION_PORT, "port", 0xFFFF, &options->port, state) ||
        !ReadNumberOption(parser, OPTION_SECONDS, "seconds", 0x7FFFFFFF, &options->seconds, state) ||
        !ReadNumberOption(parser, OPTION_AUTH_PORT, "authport", 0xFFFF, &options->authPort, state) ||
        !ReadNumberOption(parser, OPTION_FILE_PORT, "fileport", 0xFFFF, &options->filePort, state) ||
        !ReadNumberOption(parser, OPTION_EULA_VERSION, "eulaversion", 0xFF, &options->eulaVersion, state) ||
        !ReadNumberOption(parser, OPTION_TERRITORY, "territory", 6, &options->territory, state) ||
        !ReadNumberOption(parser, OPTION_DELETE_ERROR, "deleteerror", 0xFFFF, &options->deleteError, state) ||
        !ReadNumberOption(parser, OPTION_MAIL_STATUS, "mailstatus", 3, &options->mailStatus, state) ||
        !ReadTextOption(parser, OPTION_GAME_ALIAS, "gamealias", &options->gameAlias, state) ||
        !ReadTextOption(parser, OPTION_STORE, "store", &options->storeFile, state) ||
        !ReadTextOption(parser, OPTION_FEATURE, "feature", &options->feature, state) ||
        !ReadNumberOption(parser, OPTION_SHOP_INIT_ERROR, "shopiniterror", 0xFFFF, &options->shop.initError, state) ||
        !ReadNumberOption(parser, OPTION_CATALOG_ERROR, "catalogerror", 0xFFFF, &options->shop.catalogError, state) ||
        !ReadNumberOption(parser, OPTION_CATALOG_ITEMS, "catalogitems", 200, &options->shop.items, state) ||
        !ReadNumberOption(parser, OPTION_CHECKOUT_ERROR, "checkouterror", 0xFFFF, &options->shop.checkoutError, state) ||
        !ReadNumberOption(parser, OPTION_EXTRA_SLOTS, "extraslots", 125, &options->extraSlots, state) ||
        !ReadNumberOption(parser, OPTION_PAID_RENAMES, "paidrenames", 0xFFFF, &options->paidRenames, state) ||
        !ReadTextOption(parser, OPTION_RENAME_REQUIRED, "renamerequired", &options->renameRequired, state) ||
        !ReadTextOption(parser, OPTION_CHARACTERS, "characters", &options->charactersFile, state) ||
        !ReadTextOption(parser, OPTION_ACCOUNTS, "accounts", &options->accountsFile, state) ||
        !ReadTextOption(parser, OPTION_LOGIN, "login", &options->login, state) ||
        !ReadTextOption(parser, OPTION_PASSWORD_FILE, "passwordfile", &options->passwordFile, state) ||
        !ReadTextOption(parser, OPTION_CERTS, "certs", &options->certs, state) ||
        !ReadTextOption(parser, OPTION_CONTENT, "content", &options->content, state))
        return false;
    if (CmdIsGiven(parser, OPTION_ENV_FADE)) {
        const std::string text = Utf8(CmdGetString(parser, OPTION_ENV_FADE));
        unsigned long from = 0, to = 0;
        char colon = 0, extra = 0;
        if (sscanf(text.c_str(), "%lu%c%lu%c", &from, &colon, &to, &extra) != 3 || colon != ':' || from > 0xFFFF ||
            to > 0xFFFF || text.find_first_not_of("0123456789:") != std::string::npos) {
            snprintf(state->reason, state->reasonChars, "-envfade needs TAG:TO, two numbers up to 65535, not \"%s\"",
                     text.c_str());
            return false;
        }
        options->envFade = true;
        options->envFadeFrom = uint32_t(from);
        options->envFadeTo = uint32_t(to);
        // The fade reaches the outpost of the world script.
        options->worldScene = true;
    }
    if (CmdIsGiven(parser, OPTION_FIREWORKS)) {
        const std::string text = Utf8(CmdGetString(parser, OPTION_FIREWORKS));
        if (text != "0" && text != "1" && text != "2") {
            snprintf(state->reason, state->reasonChars, "-fireworks needs a mode of 0, 1 or 2, not \"%s\"",
                     text.c_str());
            return false;
        }
        options->fireworks = true;
        options->fireworksMode = uint32_t(text[0] - '0');
        options->worldScene = true;
    }
    if (CmdIsGiven(parser, OPTION_FILE_ADDR) && !ReadLoopback(CmdGetString(parser, OPTION_FILE_ADDR), &options->fileAddr)) {
        snprintf(state->reason, state->reasonChars, "-fileaddr needs a loopback address 127.x.y.z, not \"%s\"",
                 Shown(CmdGetString(parser, OPTION_FILE_ADDR)).c_str());
        return false;
    }
    if (CmdIsGiven(parser, OPTION_GAME_ADDR) && !ReadLoopback(CmdGetString(parser, OPTION_GAME_ADDR), &options->gameAddr)) {
        snprintf(state->reason, state->reasonChars, "-gameaddr needs a loopback address 127.x.y.z, not \"%s\"",
                 Shown(CmdGetString(parser, OPTION_GAME_ADDR)).c_str());
        return false;
    }
    if (options->login.empty() != options->passwordFile.empty()) {
        snprintf(state->reason, state->reasonChars, "-login and -passwordfile go together");
        return false;
    }
    if (options->login.empty() && (CmdIsGiven(parser, OPTION_MAIL_STATUS) || !options->gameAlias.empty())) {
        snprintf(state->reason, state->reasonChars, "-mailstatus and -gamealias need -login");
        return false;
    }
    if (options->gameAlias.size() > 63 || options->gameAlias.find_first_of(" \t") != std::string::npos) {
        snprintf(state->reason, state->reasonChars, "-gamealias needs one word of at most 63 characters");
        return false;
    }
    if (options->Accounts() && options->certs.empty()) {
        snprintf(state->reason, state->reasonChars, "the portal needs -certs=FOLDER for its certificate");
        return false;
    }
    return true;
}

}  // namespace

bool TestRealmParseOptions(const char16_t text[], TestRealmOptions* options, char reason[], size_t reasonChars) {
    *options = TestRealmOptions{};
    options->port = TEST_REALM_DEFAULT_PORT;
    options->filePort = TEST_REALM_DEFAULT_PORT;
    reason[0] = 0;
    ParseState state = {reason, reasonChars, false};
    HCmdParser parser = CmdParserCreate(s_options, sizeof(s_options) / sizeof(s_options[0]));
    if (!CmdParse(parser, nullptr, NoteError, text, &state))
        state.failed = true;
    if (!state.failed && !ReadOptions(parser, options, &state))
        state.failed = true;
    CmdParserClose(parser);
    if (state.failed && !reason[0])
        snprintf(reason, reasonChars, "bad command line");
    return !state.failed;
}

const char* TestRealmUsage() {
    return s_usage;
}

std::vector<std::string> TestRealmOptionWords() {
    std::vector<std::string> words;
    for (const CmdDef& def : s_options) {
        std::string word;
        for (const char16_t* c = def.name; *c; ++c)
            word += char(*c);
        words.push_back(word);
    }
    return words;
}
