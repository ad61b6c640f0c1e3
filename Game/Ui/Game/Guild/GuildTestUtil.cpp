// Test fixture of the guild windows (see GuildTestUtil.h).
#include "Game/Ui/Game/Guild/GuildTestUtil.h"

#include "Engine/Text/TextTestUtil.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"

namespace {

GuildUiTest* s_test = nullptr;

const GuildWorld kFake = {
    [](TextCodedString coded) { s_test->shown.push_back(u"chat " + TextWords(coded)); },
    [](TextCodedString coded) { s_test->shown.push_back(u"box " + TextWords(coded)); },
    [](uint32_t fileId) {
        const std::string n = std::to_string(fileId);
        s_test->shown.push_back(u"sound " + std::u16string(n.begin(), n.end()));
    },
    []() { return s_test->observing; },
    []() { return s_test->nowMs; },
};

}  // namespace

void GuildUiTest::SetUp() {
    PartyGuildTest::SetUp();
    s_test = this;
    GuildWorldSet(&kFake);
    Listen(GUILD_MSG_REQUEST_FAILED, [](const void* data) {
        const auto* r = static_cast<const GuildMsgFailed*>(data);
        GuildTransactionOnResult(r->transaction, r->reason);
        return std::vector<uint32_t>{r->transaction, r->reason};
    });
}

void GuildUiTest::TearDown() {
    GuildTransactionMgrDestroy();
    GuildWorldSet(nullptr);
    s_test = nullptr;
    PartyGuildTest::TearDown();
}

std::vector<std::u16string> GuildUiTest::TakeShown() {
    std::vector<std::u16string> taken;
    taken.swap(shown);
    return taken;
}

std::u16string GuildUiTest::Chat(TextCodedString coded) {
    return u"chat " + TextWords(coded);
}

std::u16string GuildUiTest::Box(TextCodedString coded) {
    return u"box " + TextWords(coded);
}
