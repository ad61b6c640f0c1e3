// Test fixtures of the guild windows (see GuildTestUtil.h).
#include "Game/Ui/Game/Guild/GuildTestUtil.h"

#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Ui/Game/Guild/GuildContext.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"

#include <cstring>

namespace {

// Backs the fixtures with a fake guild world and a record of sent requests. The world's hooks and
// the send tap take no context argument, so they reach the running test's data through the two
// statics here. A GuildFakeWorld must therefore exist while a hook can be called, and just one can
// be current at a time.
GuildFakeWorld* s_world = nullptr;
std::vector<std::vector<uint32_t>> s_sent;

const GuildWorld kFake = {
    [](TextCodedString coded) { s_world->shown.push_back(GuildTestChat(coded)); },
    [](TextCodedString coded) { s_world->shown.push_back(GuildTestBox(coded)); },
    [](uint32_t fileId) {
        const std::string n = std::to_string(fileId);
        s_world->shown.push_back(u"sound " + std::u16string(n.begin(), n.end()));
    },
    []() { return s_world->observing; },
    []() { return s_world->nowMs; },
    []() { return s_world->mapType; },
    []() { return s_world->mapRegion; },
    []() { return s_world->gold; },
};

// Copies the message as whole 32-bit words and drops a remainder: 10 bytes give 2 words.
void Tap(const void* msg, unsigned bytes) {
    std::vector<uint32_t> words(bytes / 4);
    memcpy(words.data(), msg, words.size() * 4);
    s_sent.push_back(words);
}

}  // namespace

GuildFakeWorld::GuildFakeWorld() {
    s_world = this;
    GuildWorldSet(&kFake);
}

// Takes the hooks out before clearing s_world, since each hook dereferences it.
GuildFakeWorld::~GuildFakeWorld() {
    GuildWorldSet(nullptr);
    s_world = nullptr;
}

std::vector<std::u16string> GuildFakeWorld::Take() {
    std::vector<std::u16string> taken;
    taken.swap(shown);
    return taken;
}

std::u16string GuildTestChat(TextCodedString coded) {
    return u"chat " + TextWords(coded);
}

std::u16string GuildTestBox(TextCodedString coded) {
    return u"box " + TextWords(coded);
}

void GuildUiTest::SetUp() {
    PartyGuildTest::SetUp();
    m_world = new GuildFakeWorld;
    Listen(GUILD_MSG_REQUEST_FAILED, [](const void* data) {
        const auto* r = static_cast<const GuildMsgFailed*>(data);
        GuildTransactionOnResult(r->transaction, r->reason);
        return std::vector<uint32_t>{r->transaction, r->reason};
    });
}

void GuildUiTest::TearDown() {
    GuildTransactionMgrDestroy();
    delete m_world;
    m_world = nullptr;
    PartyGuildTest::TearDown();
}

void GuildWinTest::SetUp() {
    CtlTest::SetUp();
    m_world = new GuildFakeWorld;
    // The record is static and outlives a test, so requests left by an earlier one are cleared
    // here.
    s_sent.clear();
    GcGameSetSendTap(Tap);
    PartyTestFreeContexts();
    GuildCliSetWorld(GuildCliWorld{});
    GuildContextCreate();
}

// The manager and the context go first, while the fake world and the send tap are still in place
// for anything they do on the way out.
void GuildWinTest::TearDown() {
    GuildTransactionMgrDestroy();
    GuildContextDestroy();
    PartyTestFreeContexts();
    GcGameSetSendTap(nullptr);
    delete m_world;
    m_world = nullptr;
    CtlTest::TearDown();
}

std::vector<std::vector<uint32_t>> GuildWinTest::TakeSent() {
    std::vector<std::vector<uint32_t>> sent;
    sent.swap(s_sent);
    return sent;
}
