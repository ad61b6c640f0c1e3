// The help guide window: a search box for the game's online encyclopedia
// and six groups of links to its pages about what the player is doing (the
// quests and the current map, guilds, recent maps, recent skills, the
// character's professions and skill bar, fixed topics). Each link is a web
// link control; a group without an available page is hidden. What the
// groups read of the game comes through HelpGuideWorld. Opened by the
// registry row "HelpGuide" (its key). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>
#include <vector>

enum : uint32_t {
    HELP_GUIDE_CODE_SEARCH = 0,
    HELP_GUIDE_CODE_BOX = 1,
    HELP_GUIDE_CODE_DIVIDER = 2,
    HELP_GUIDE_CODE_VIEW = 3,
};
enum : uint32_t {
    HELP_CONTENT_CODE_TOPICS = 0,  // the list holding group 5
    HELP_CONTENT_CODE_GROUPS = 1,  // the list holding groups 0, 4, 3, 2, 1
    HELP_CONTENT_CODE_TITLE = 2,
    HELP_CONTENT_CODE_SUBTITLE = 3,
};
enum : uint32_t {
    HELP_GROUP_CODE_HEADER = 0,
    HELP_GROUP_CODE_ENTRIES = 1,
};
constexpr uint32_t HELP_GROUP_MSG_HAS_PAGES = 84;  // out: uint32_t
// A group to its list: its first page became available (1) or its last
// went (0).
constexpr uint32_t HELP_GROUP_NOTIFY_PAGES = 7;

struct HelpGuideQuest {
    uint32_t challengeId;
    std::u16string label;  // coded
};
// What the groups read; null members answer nothing.
struct HelpGuideWorld {
    std::vector<HelpGuideQuest> (*quests)();
    bool (*currentMap)(uint32_t* mapId, uint32_t* missionMap);  // false outside a map
    std::vector<std::u16string> (*guildNames)();                // the guilds' names, then the name table's
    bool (*professions)(uint32_t* primary, uint32_t* secondary);
    void (*barSkills)(uint32_t skills[8]);  // the controlled character's hotkeys, 0 for none
};
// Null puts the client's own answers back.
void HelpGuideSetWorld(const HelpGuideWorld* world);
// The client's own answer for the quests group: the quests of the character
// client's log that have a second name, in the log's order.
std::vector<HelpGuideQuest> HelpGuideClientQuests();

int32_t HelpGuideProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t HelpGuideContentProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t HelpGuideGroupProc(const FrameMsgHdr& hdr, void* data, void* out);

FrameId HelpGuideGetContent(FrameId window);
FrameId HelpGuideGetGroup(FrameId window, uint32_t group);
// The group's link frames in their order.
std::vector<FrameId> HelpGuideGetEntries(FrameId group);
// Registers the window with the game view's registry and makes the context
// of recent maps and skills.
void HelpGuideInstall();
