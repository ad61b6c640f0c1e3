// Test fixture of the guild windows: the guild client fed hand-built server
// messages (PartyGuildTest) with a guild world that records what the windows
// show, and a listener that hands the guild client's results to the
// transaction manager as the guild window does.
#pragma once

#include "Engine/Text/Text.h"
#include "Game/Party/PartyTestUtil.h"

#include <string>
#include <vector>

class GuildUiTest : public PartyGuildTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // "chat <words>", "box <words>", "sound <file id>" in order, taken.
    std::vector<std::u16string> TakeShown();
    // The record of a chat line or box of a text, for comparing with
    // TakeShown.
    static std::u16string Chat(TextCodedString coded);
    static std::u16string Box(TextCodedString coded);

public:
    std::vector<std::u16string> shown;
    bool observing = false;
    uint32_t nowMs = 100000;
};
