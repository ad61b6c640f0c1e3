// The test realm program's servers: the kinds table and the host that keeps
// what was started.
#include "Tools/TestRealm/TestRealmHost.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Net/FileCli/FcDep.h"
#include "Tools/TestRealm/TestAuthSrv.h"
#include "Tools/Content/ContentCinematic.h"
#include "Tools/Content/ContentServerText.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Proto/GameProto.h"
#include "Game/Net/Cli/GcAuthCmd.h"
#include "Game/Net/Cli/GcGameDefs.h"
#include "Tools/TestRealm/TestFileSrv.h"
#include "Tools/TestRealm/TestGameMission.h"
#include "Tools/TestRealm/TestGameSrv.h"
#include "Tools/TestRealm/TestPortal.h"
#include "Tools/TestRealm/TestRealmOptions.h"
#include "Tools/TestRealm/TestRealmServer.h"
#include "Tools/TestRealm/TestRealmTables.h"

const char* const TEST_REALM_CHARACTERS[2] = {"Mira Ashgrove", "Tobin Reed"};

namespace {

constexpr size_t PASSWORD_MAX_CHARS = 100;  // what a password digest takes
// The keys (the input layer's numbers) and the key actions of the score
// chart and the competitive item window.
constexpr uint32_t KEY_J = 74, KEY_SEMICOLON = 14;
constexpr uint32_t KEY_ACTION_SCORE_CHART = 189, KEY_ACTION_PVP_ITEM = 218;

std::string Loopback(uint32_t addr, unsigned port) {
    char text[32];
    snprintf(text, sizeof(text), "%u.%u.%u.%u:%u", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255, addr & 255,
             port);
    return text;
}

std::u16string Wide(const std::string& text) {
    std::u16string wide(text.size() + 1, u'\0');
    wide.resize(StrFromUtf8(wide.data(), text.c_str(), unsigned(wide.size())));
    return wide;
}

// The exercise protocol's client side is registered too; nothing here
// receives on it.
int IgnoreMessage(const void*, void*) {
    return 1;
}

bool StartExercise(const TestRealmOptions& options, TestRealmHost* host, std::string* error) {
    TestRealmRegister(IgnoreMessage);
    TestRealmServer* server = TestRealmServerStart(options.port);
    if (!server) {
        *error = "the exercise server cannot listen on 127.0.0.1:" + std::to_string(options.port);
        return false;
    }
    host->Add("exercise", Loopback(0x7F000001, TestRealmServerGetPort(server)),
              [server] { TestRealmServerStop(server); });
    return true;
}

bool StartAuth(const TestRealmOptions& options, TestRealmHost* host, std::string* error) {
    TestRealmAccounts& accounts = host->Accounts();
    if (options.login.empty()) {
        if (!accounts.Load(options.accountsFile)) {
            *error = "cannot load the accounts file " + options.accountsFile;
            return false;
        }
    } else {
        // The one made from the login, then the file's accounts (whose lines
        // may name the login's alias).
        std::string text;
        if (!TestRealmAccountFromPasswordFile(options.login, options.passwordFile, &text, error, options.mailStatus,
                                              options.gameAlias))
            return false;
        if (!options.accountsFile.empty()) {
            std::ifstream file(options.accountsFile);
            if (!file) {
                *error = "cannot read the accounts file " + options.accountsFile;
                return false;
            }
            text.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        const bool loaded = accounts.LoadText(text);
        OsWipeMemory(text.data(), text.size());
        if (!loaded) {
            *error = "the accounts are not usable (see the log line above)";
            return false;
        }
    }
    TestAuthServer* server = TestAuthServerStart(options.authPort, &accounts);
    if (!server) {
        *error = "the authentication server cannot listen on 127.0.0.1:" + std::to_string(options.authPort);
        return false;
    }
    // A realm that runs for hours keeps no copy of its traffic.
    TestAuthServerSetCapture(server, false);
    TestAuthServerSetEulaVersion(server, uint8_t(options.eulaVersion));
    TestAuthServerSetTerritory(server, options.territory);
    TestAuthServerSetRelogin(server, options.relogin);
    TestAuthServerSetDeleteError(server, options.deleteError);
    TestAuthServerSetExtraSlots(server, options.extraSlots);
    // On the competitive map the account's keys J and ; open the score chart
    // and the competitive item window, which no key opens by default.
    if (options.competitive)
        TestAuthServerSetKeyBindings(server, {{KEY_J, KEY_ACTION_SCORE_CHART}, {KEY_SEMICOLON, KEY_ACTION_PVP_ITEM}});
    if (!options.charactersFile.empty()) {
        std::ifstream in(options.charactersFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::map<std::u16string, TestRealmCharacterLook> looks;
        std::string reason;
        if (!in || !TestRealmParseCharacters(text.str(), &looks, &reason)) {
            *error = options.charactersFile + ": " + (in ? reason : "cannot be read");
            TestAuthServerStop(server);
            return false;
        }
        // On the competitive map every character is a competitive one.
        if (options.competitive)
            for (auto& [name, look] : looks)
                look.look.flagI = 1;
        TestAuthServerSetLooks(server, looks);
    }
    std::vector<TestRealmProduct> products;
    if (!options.storeFile.empty()) {
        std::ifstream in(options.storeFile, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string reason;
        if (!in || !TestRealmParseStore(text.str(), &products, &reason)) {
            *error = options.storeFile + ": " + (in ? reason : "cannot be read");
            TestAuthServerStop(server);
            return false;
        }
    }
    TestAuthServerSetStore(server, products, options.shop);
    TestAuthServerSetPaidRenames(server, options.paidRenames);
    if (!options.renameRequired.empty()) {
        std::string name = options.renameRequired;
        std::replace(name.begin(), name.end(), '_', ' ');
        char16_t wide[64];
        StrFromUtf8(wide, name.c_str(), 64);
        TestAuthServerSetRenameRequired(server, wide);
    }
    // The server profile (the message of the day) the content kit wrote
    // into the archive, sent to every client whose copy differs.
    if (!options.content.empty()) {
        std::vector<uint8_t> profile;
        if (ExeFileArchive* archive = ExeFileArchiveOpen(Wide(options.content).c_str(),
                                                         FILE_OPEN_READ | FILE_OPEN_READONLY, nullptr, nullptr,
                                                         nullptr)) {
            if (ExeFileRead(archive, CONTENT_SERVER_PROFILE_FILE_ID, 0, &profile) != EXE_FILE_READ_OK)
                profile.clear();
            ExeFileArchiveRelease(archive);
        }
        if (profile.size() > GC_PROFILE_RAW_MAX) {
            LogWrite(LOG_ERROR, "TestRealm: the server profile (%zu bytes) is larger than a client takes",
                     profile.size());
            profile.clear();
        }
        TestAuthServerSetProfile(server, profile);
    }
    host->auth = server;
    host->Add("auth", Loopback(0x7F000001, TestAuthServerGetPort(server)), [host, server] {
        host->auth = nullptr;
        TestAuthServerStop(server);
    });
    return true;
}

bool StartPortal(const TestRealmOptions& options, TestRealmHost* host, std::string* error) {
    TestPortal* portal = TestPortalStart(&host->Accounts(), options.certs);
    if (!portal) {
        *error = "the portal cannot make its certificate in " + options.certs + " or listen";
        return false;
    }
    TestPortalSetCapture(portal, false);
    if (options.portalError)
        TestPortalSetMode(portal, TEST_PORTAL_ERROR_ELEMENT);
    else if (options.portalOtp)
        TestPortalSetMode(portal, TEST_PORTAL_OTP);
    host->portal = portal;
    host->Add("portal", Loopback(0x7F000001, TestPortalGetPort(portal)), [host, portal] {
        host->portal = nullptr;
        TestPortalStop(portal);
    });
    host->Add("portal-ca", TestPortalCaFile(portal));
    return true;
}

// The model tests' deliberately faulty fixtures: the arm, whose sounds name a
// sequence it lacks, and its three animation files (one of another skeleton,
// one that names itself). Loading them logs errors on purpose, so the maps'
// manifests leave them out, as a server lists only what its maps use; the
// file server still serves them to the tests that ask for them by id.
constexpr uint32_t MODEL_TEST_FAULTY_FILES[] = {0x100401, 0x100402, 0x100403, 0x100404};

// The file ids the content archive's dependency table lists, without the
// faulty fixtures: what every map's manifest names.
std::vector<uint32_t> ContentFileIds(ExeFileArchive* archive, uint32_t dependFileId) {
    std::vector<uint32_t> ids;
    std::vector<uint8_t> table;
    if (!dependFileId || ExeFileRead(archive, dependFileId, 0, &table) != EXE_FILE_READ_OK)
        return ids;
    TArray<FcDepElement> list;
    FcDepParseToList(table.data(), uint32_t(table.size()), &list);
    for (unsigned i = 0; i < list.Count(); ++i)
        if (std::find(std::begin(MODEL_TEST_FAULTY_FILES), std::end(MODEL_TEST_FAULTY_FILES), list[i].fileId) ==
            std::end(MODEL_TEST_FAULTY_FILES))
            ids.push_back(list[i].fileId);
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool StartFile(const TestRealmOptions& options, TestRealmHost* host, std::string* error) {
    ExeFileArchive* archive = ExeFileArchiveOpen(Wide(options.content).c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY,
                                                 nullptr, nullptr, nullptr);
    if (!archive) {
        *error = "cannot open the content archive " + options.content;
        return false;
    }
    auto server = std::make_shared<TestFileSrv>();
    server->SetHelloIds(host->DependFileId(), TEST_REALM_PROGRAM_FILE_ID);
    // A client idle for minutes in the world keeps its connection.
    server->SetAnswerKeepAlives(true);
    server->ServeArchive(archive);
    if (!server->Start(options.fileAddr, options.filePort)) {
        ExeFileArchiveRelease(archive);
        *error = "the file server cannot listen on " + Loopback(options.fileAddr, options.filePort);
        return false;
    }
    host->file = server.get();
    if (host->game) {
        TestMissionScene scene;
        scene.files = ContentFileIds(archive, host->DependFileId());
        scene.playAddr = host->playAddr;
        scene.playKey = host->playKey;
        // The second instance (on the next address) loads the second map.
        if (host->playAddr != options.gameAddr) {
            scene.secondKey = TEST_REALM_SECOND_INSTANCE_KEY;
            // A district's travel from either instance reaches the other.
            scene.homeAddr = options.gameAddr;
            scene.homeKey = 0;
        }
        scene.creationSlotsFull = options.slotsFull;
        if (options.gameMap)
            scene.mapKind = MISSION_MAP_GAME;
        scene.observer = options.observe;
        scene.observeSecond = options.competitive;
        if (!options.feature.empty())
            scene.features.push_back(Wide(options.feature));
        if (options.waterMap)
            scene.mapFileId = TEST_REALM_WATER_MAP;
        if (options.worldScene) {
            // The outpost is the first instance's map; Play leads there.
            TestWorldFacts facts;
            facts.merchant = options.merchant;
            facts.trader = options.services;
            facts.guild = options.guild;
            facts.build = options.build;
            facts.skills = options.skillScene;
            facts.skillOffers = !options.skillUse;
            facts.competitive = options.competitive;
            facts.envFade = options.envFade;
            facts.envFadeFrom = options.envFadeFrom;
            facts.envFadeTo = options.envFadeTo;
            facts.fireworks = options.fireworks;
            facts.fireworksMode = options.fireworksMode;
            facts.notices = options.noticeScene;
            // The entry cinematic the content kit compiled into the archive.
            if (options.entryCinematic &&
                ExeFileRead(archive, CONTENT_CINEMATIC_ENTRY_FILE_ID, 0, &facts.entryCinematic) != EXE_FILE_READ_OK) {
                LogWrite(LOG_ERROR, "TestRealm: the content archive holds no entry cinematic");
                facts.entryCinematic.clear();
            }
            facts.vote = options.voteScene;
            facts.npc = options.npcTalk;
            facts.npcButtons = options.npcButtons;
            if (options.agentBadSum || options.agentPauseMs)
                facts.checksumTicks = 10;
            facts.badSum = options.agentBadSum;
            facts.pauseMs = options.agentPauseMs;
            facts.wolfWanders = !options.wolfStill && !options.wolfAhead;
            facts.partyFlag = options.partyFlag;
            facts.tradeAsk = options.tradeAsk;
            if (options.wolfAhead) {
                facts.wolfOffset[0] = facts.wolfAheadOffset[0];
                facts.wolfOffset[1] = facts.wolfAheadOffset[1];
            }
            scene.world = std::make_shared<TestWorldScript>(facts);
            host->world = scene.world;
            if (options.holdTravel)
                scene.hold = std::make_shared<TestHeldLoad>();
            host->hold = scene.hold;
            // A released load goes out before the world's tick, which then
            // plays in the map it entered.
            TestGameServerSetTicker(host->game, scene.world->Facts().tickMs,
                                    [world = scene.world, hold = scene.hold](const std::vector<uint8_t>& connectData) {
                                        std::vector<std::vector<uint8_t>> out;
                                        if (hold)
                                            out = hold->Take(connectData);
                                        const auto tick = world->Tick(connectData);
                                        out.insert(out.end(), tick.begin(), tick.end());
                                        return out;
                                    });
        }
        TestGameServerSetResponder(host->game, TestMissionResponder(scene));
    }
    host->Add("file", Loopback(options.fileAddr, server->Port()), [host, server, archive] {
        host->file = nullptr;
        server->Stop();
        ExeFileArchiveRelease(archive);
    });
    return true;
}

// The game server listens on the client port (the file server's) of its
// own loopback address and speaks every module of protocol 0 the client has.
bool StartGame(const TestRealmOptions& options, TestRealmHost* host, std::string* error) {
    static std::vector<const GcProtoModule*> modules;
    if (modules.empty()) {
        modules = {GcGameControlModule(), GcGameClientInfoModule()};
        unsigned count;
        const GcProtoModule* const* list = GameProtoModules(&count);
        modules.insert(modules.end(), list, list + count);
    }
    TestGameServer* server =
        TestGameServerStart(options.gameAddr, options.filePort, modules.data(), unsigned(modules.size()));
    if (!server) {
        *error = "the game server cannot listen on " + Loopback(options.gameAddr, options.filePort);
        return false;
    }
    // The authentication server hands selected characters to it, and sends
    // travel to its second instance on the next loopback address, so a map
    // change reconnects. Each entered map is described with the mission
    // scene; its manifest names the content archive's files once the file
    // server is up.
    const unsigned port = TestGameServerGetPort(server);
    const uint32_t second = options.gameAddr + 1;
    const bool twice = TestGameServerListenAlso(server, second);
    if (host->auth) {
        TestAuthServerSetGameServer(host->auth, options.gameAddr, port);
        if (twice)
            TestAuthServerSetTravel(host->auth, second, port, TEST_REALM_SECOND_INSTANCE_KEY);
        // With the world script the chosen character's Play enters the
        // outpost on the first instance; further travel goes to the second.
        if (options.worldScene)
            TestAuthServerSetPlay(host->auth, options.gameAddr, port, 0);
    }
    // A character created in the creation map plays on the instance
    // travel goes to.
    host->playAddr = twice ? second : options.gameAddr;
    host->playKey = TEST_REALM_SECOND_INSTANCE_KEY;
    TestMissionScene scene;
    scene.playAddr = host->playAddr;
    scene.playKey = host->playKey;
    scene.creationSlotsFull = options.slotsFull;
    TestGameServerSetResponder(server, TestMissionResponder(scene));
    host->game = server;
    host->Add("game", Loopback(options.gameAddr, port), [host, server] {
        if (host->auth) {
            TestAuthServerSetGameServer(host->auth, 0, 0);
            TestAuthServerSetTravel(host->auth, 0, 0, 0);
            TestAuthServerSetPlay(host->auth, 0, 0, 0);
        }
        host->game = nullptr;
        host->playAddr = host->playKey = 0;
        TestGameServerStop(server);
    });
    if (twice)
        host->Add("game2", Loopback(second, port));
    return true;
}



bool WantsExercise(const TestRealmOptions& o) {
    return o.portGiven || (!o.Accounts() && o.content.empty());
}
bool WantsAccounts(const TestRealmOptions& o) {
    return o.Accounts();
}
bool WantsFile(const TestRealmOptions& o) {
    return !o.content.empty();
}

}  // namespace

const std::vector<TestRealmServerKind>& TestRealmServerKinds() {
    // In start order: a server that needs another comes after it.
    static const std::vector<TestRealmServerKind> kinds = {
        {"auth", WantsAccounts, StartAuth},
        {"portal", WantsAccounts, StartPortal},
        {"game", WantsAccounts, StartGame},
        {"file", WantsFile, StartFile},
        {"exercise", WantsExercise, StartExercise},
    };
    return kinds;
}

bool TestRealmAccountFromPasswordFile(const std::string& login, const std::string& passwordFile,
                                      std::string* accountsText, std::string* error, unsigned mailStatus,
                                      const std::string& secondAlias) {
    FILE* file = fopen(passwordFile.c_str(), "re");
    if (!file) {
        *error = "cannot read the password file " + passwordFile;
        return false;
    }
    char line[PASSWORD_MAX_CHARS * 4 + 4] = {};
    const bool read = fgets(line, sizeof(line), file) != nullptr;
    fclose(file);
    size_t length = read ? strlen(line) : 0;
    while (length && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = 0;
    char16_t password[PASSWORD_MAX_CHARS + 2] = {};
    const unsigned chars = length ? StrFromUtf8(password, line, PASSWORD_MAX_CHARS + 2) : 0;
    OsWipeMemory(line, sizeof(line));
    bool ok = chars > 0 && chars <= PASSWORD_MAX_CHARS;
    if (!ok) {
        *error = "the password file " + passwordFile + " must hold a password of 1 to 100 characters on its first line";
    } else if (login.find_first_of(" \t\r\n") != std::string::npos) {
        *error = "the login " + login + " must be one word";
        ok = false;
    } else {
        // The game alias is the login's name part.
        std::string alias = login.substr(0, login.find('@'));
        if (alias.empty())
            alias = "Player";
        *accountsText = TestRealmAccountLine(Wide(login).c_str(), password, alias.c_str());
        for (const char* character : TEST_REALM_CHARACTERS)
            *accountsText += "character " + alias + " " + character + "\n";
        *accountsText += "mail " + alias + " " + std::to_string(mailStatus) + "\n";
        if (!secondAlias.empty())
            *accountsText += TestRealmAccountLine(Wide(login).c_str(), password, secondAlias.c_str());
    }
    OsWipeMemory(password, sizeof(password));
    return ok;
}

bool TestRealmHost::Start(const TestRealmOptions& options, uint32_t dependFileId, std::string* error) {
    m_dependFileId = dependFileId;
    for (const TestRealmServerKind& kind : TestRealmServerKinds()) {
        if (!kind.wanted(options))
            continue;
        if (!kind.start(options, this, error)) {
            StopAll();
            return false;
        }
    }
    return true;
}

void TestRealmHost::Add(std::string name, std::string address, std::function<void()> stop) {
    m_entries.push_back({std::move(name), std::move(address), std::move(stop)});
}

std::string TestRealmHost::Address(const std::string& name) const {
    for (const Entry& e : m_entries)
        if (e.name == name)
            return e.address;
    return {};
}

std::string TestRealmHost::Describe() const {
    std::string text;
    for (const Entry& e : m_entries)
        text += e.name + " " + e.address + "\n";
    return text;
}

void TestRealmHost::StopAll() {
    while (!m_entries.empty()) {
        Entry entry = std::move(m_entries.back());
        m_entries.pop_back();
        if (entry.stop)
            entry.stop();
    }
}
