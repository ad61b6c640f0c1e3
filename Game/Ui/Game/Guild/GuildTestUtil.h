// Test fixtures of the guild windows: a guild world that records what the
// windows show (chat lines, boxes, sounds) with a fake map and clock; the
// guild client fed hand-built server messages with a listener that hands
// its results to the transaction manager as the guild window does
// (GuildUiTest); and the controls' frame system with the guild client for
// the windows themselves (GuildWinTest).
#pragma once

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Text/Text.h"
#include "Game/Party/PartyTestUtil.h"

#include <string>
#include <vector>

class GuildFakeWorld {
public:
    GuildFakeWorld();
    ~GuildFakeWorld();
    // "chat <words>", "box <words>", "sound <file id>" in order.
    std::vector<std::u16string> shown;
    bool observing = false;
    uint32_t nowMs = 100000;
    uint32_t mapType = 0;
    uint32_t mapRegion = 0;
    uint32_t gold = 100000;
    std::vector<std::u16string> Take();
};

// The record of a chat line or box of a text, for comparing with what the
// fake world took.
std::u16string GuildTestChat(TextCodedString coded);
std::u16string GuildTestBox(TextCodedString coded);

class GuildUiTest : public PartyGuildTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::u16string> TakeShown() { return m_world->Take(); }
    static std::u16string Chat(TextCodedString coded) { return GuildTestChat(coded); }
    static std::u16string Box(TextCodedString coded) { return GuildTestBox(coded); }
    GuildFakeWorld* m_world = nullptr;
};

class GuildWinTest : public CtlTest {
protected:
    void SetUp() override;
    void TearDown() override;
    std::vector<std::u16string> TakeShown() { return m_world->Take(); }
    // The requests sent since the last take, as words (id first).
    std::vector<std::vector<uint32_t>> TakeSent();
    GuildFakeWorld* m_world = nullptr;
};
