// The web link: a text link to a page of the game's wiki (a quest, a guild,
// a mission, a skill, a profession's skills) or to a page of the URL table,
// with the address as its tooltip. Clicking it opens the address through
// the UI (UiOpenUrlText, which warns before it launches the browser).
// Values from game data that name nothing (a quest, mission or skill past
// the tables, an empty guild name) are logged and leave the link as it was.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    UI_CTL_WEB_LINK_URL = 0,         // a page of the URL table
    UI_CTL_WEB_LINK_QUEST = 1,
    UI_CTL_WEB_LINK_GUILD = 2,
    UI_CTL_WEB_LINK_MISSION = 3,
    UI_CTL_WEB_LINK_SKILL = 4,
    UI_CTL_WEB_LINK_PROFESSION = 5,  // the skills of a profession
    UI_CTL_WEB_LINK_TYPES = 6,       // none
};

enum : uint32_t {
    UI_CTL_WEB_LINK_MSG_SET_URL = 84,         // data: the URL id (1-51) as a value
    UI_CTL_WEB_LINK_MSG_SET_QUEST = 85,       // data: the quest id as a value
    UI_CTL_WEB_LINK_MSG_SET_GUILD = 86,       // data: the guild's name
    UI_CTL_WEB_LINK_MSG_SET_MISSION = 87,     // data: const UiCtlWebLinkMission*
    UI_CTL_WEB_LINK_MSG_SET_SKILL = 88,       // data: the skill id as a value
    UI_CTL_WEB_LINK_MSG_SET_PROFESSION = 89,  // data: the profession as a value
    UI_CTL_WEB_LINK_MSG_GET_TEXT = 90,        // out: std::u16string, the label as shown
    UI_CTL_WEB_LINK_MSG_IS_AVAILABLE = 91,    // out: uint32_t
    UI_CTL_WEB_LINK_MSG_SET_CODED_TEXT = 92,  // data: the label's coded text
};
struct UiCtlWebLinkMission {
    uint32_t missionId;
    uint32_t missionMap;  // 0 the outpost, 1 the mission or explorable area
};
// To the parent: the label's text arrived (param: the decode cookie).
constexpr uint32_t UI_CTL_WEB_LINK_NOTIFY_TEXT_READY = 8;
constexpr uint32_t UI_CTL_WEB_LINK_CODE_BUTTON = 0;
constexpr uint32_t UI_CTL_WEB_LINK_DEFAULT_URL = 4;
constexpr uint32_t UI_CTL_WEB_LINK_CHALLENGES = 1452;
constexpr uint32_t UI_CTL_WEB_LINK_MISSION_MAPS = 2;

int32_t UiCtlWebLinkProc(const FrameMsgHdr& hdr, void* data, void* out);

// The link's address, as UTF-8 (empty for an unknown type). The wiki pages
// come from URL id 20; a guild name is percent-encoded.
std::string UiCtlWebLinkBuildUrl(uint32_t linkType, uint32_t value1, uint32_t value2, const char16_t* guildName);
// What the tooltip shows of an address: without its scheme, and for a wiki
// address only the host.
std::string UiCtlWebLinkTipText(const std::string& address);
// The address the link opens (tests, windows).
std::string UiCtlWebLinkGetUrl(FrameId frameId);
