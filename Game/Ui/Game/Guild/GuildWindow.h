// The guild window, the registry's row "Guild": with a guild, the
// navigator (the guild's name and tag, its status line, the travel button
// to the guild hall and the tabs roster, status, invitations, alliance);
// without one, the page of incoming invitations. It is rebuilt whenever the
// player's membership changes or the guild client becomes ready (the tab
// chosen last survives in the guild UI context), and it hands the guild
// client's results to the transaction manager it owns. The window reads
// guild state through the guild client and keeps no copy of it. Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

// Children of the window.
enum : uint32_t {
    GUILD_WINDOW_CODE_CONTENT = 0,
};
// Children of the navigator ("GuildNav").
enum : uint32_t {
    GUILD_NAV_CODE_GUILD = 0,
    GUILD_NAV_CODE_STATUS = 1,
    GUILD_NAV_CODE_TRAVEL = 2,
    GUILD_NAV_CODE_PAGES = 3,
};
// Pages of the navigator, in tab order.
enum : uint32_t {
    GUILD_PAGE_ROSTER = 0,
    GUILD_PAGE_STATUS = 1,
    GUILD_PAGE_INVITATIONS = 2,
    GUILD_PAGE_ALLIANCE = 3,
    GUILD_PAGES = 4,
};

int32_t GuildWindowProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GuildNavProc(const FrameMsgHdr& hdr, void* data, void* out);

// The navigator's texts as they are now: the header, the status line, the
// travel button's text (0: hidden).
TextCodedString GuildNavHeaderText();
TextCodedString GuildNavStatusText();
uint32_t GuildNavTravelText();
// The text of a guild status kind.
uint32_t GuildStatusKindText(int32_t kind);

// Registers the window on its registry row and the guild UI context with
// the game-UI context.
void GuildInstall();
