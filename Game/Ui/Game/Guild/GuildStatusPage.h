// The status tab of the guild navigator (form "GuildStatus"): the message
// of the day with its author, which officers and the leader edit in place
// ("MOTD", form "GuildMotd"), and the guild's history, newest first
// ("History", form "GuildHistory"). Both follow the guild client's
// broadcasts. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Children of the page.
enum : uint32_t {
    GUILD_STATUS_CODE_MOTD = 0,
    GUILD_STATUS_CODE_HISTORY = 1,
};
// Children of the message panel.
enum : uint32_t {
    GUILD_MOTD_CODE_TITLE = 0,
    GUILD_MOTD_CODE_AUTHOR = 1,
    GUILD_MOTD_CODE_EDIT = 2,
    GUILD_MOTD_CODE_EDIT_BTN = 3,
    GUILD_MOTD_CODE_CANCEL = 4,
    GUILD_MOTD_CODE_SUBMIT = 5,
};
// Children of the history panel.
enum : uint32_t {
    GUILD_HISTORY_CODE_TITLE = 0,
    GUILD_HISTORY_CODE_LIST = 1,
};

// The message panel's buttons by the player's rank and whether it edits.
struct GuildMotdButtons {
    bool shown;
    bool editEnabled, cancelEnabled, submitEnabled;
};
GuildMotdButtons GuildMotdDecideButtons(uint32_t playerRank, bool editing);
// The author line: 579 {7: author}, or none (empty) without an author.
TextCodedString GuildMotdAuthorText(const char16_t* author);
// A history event's line: 31279 {10: its date, 11: its text}; a text that is
// not a valid coded text shows as empty.
TextCodedString GuildHistoryEventText(uint32_t packedTime, const char16_t* eventText);

int32_t GuildStatusPageProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GuildMotdPanelProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GuildHistoryPanelProc(const FrameMsgHdr& hdr, void* data, void* out);
// The history panel's event lines, top (newest) first (tests).
uint32_t GuildHistoryGetLineCount(FrameId panel);
FrameId GuildHistoryGetLine(FrameId panel, uint32_t index);
