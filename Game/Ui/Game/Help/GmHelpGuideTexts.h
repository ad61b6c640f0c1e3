// The help guide's fixed tables and addresses: the text naming a map's kind
// (town, mission, explorable area, ...) in its entry, the groups' titles,
// the fixed topics, and the encyclopedia's search address of a search text.
#pragma once

#include <cstdint>
#include <string>

constexpr uint32_t HELP_ENTRY_GROUP_TYPES = 6;
enum : uint32_t {
    HELP_GROUP_QUESTS = 0,
    HELP_GROUP_GUILDS = 1,
    HELP_GROUP_RECENT_MAPS = 2,
    HELP_GROUP_RECENT_SKILLS = 3,
    HELP_GROUP_CHARACTER = 4,
    HELP_GROUP_TOPICS = 5,
};
constexpr uint32_t HELP_TEXT_NO_KIND = 3;  // the kind text of a map the table does not name
constexpr uint32_t HELP_TEXT_SEARCH = 70138;    // the search button
constexpr uint32_t HELP_TEXT_SUBTITLE = 70163;  // above the groups with headers
constexpr uint32_t HELP_TEXT_MAP_ENTRY = 70139;
constexpr uint32_t HELP_TEXT_PROFESSION = 70157;
constexpr uint32_t HELP_TEXT_GUILD = 8;

// The kind text of a map of record kind kind, entered as missionMap (0 the
// outpost, 1 the map itself). A pair the table leaves open is logged and
// gives HELP_TEXT_NO_KIND.
uint32_t HelpGuideMapKindText(uint32_t mapId, uint32_t kind, uint32_t missionMap);
uint32_t HelpGuideGroupTitle(uint32_t group);

constexpr uint32_t HELP_GUIDE_TOPICS = 5;
struct HelpGuideTopic {
    uint32_t textId;
    uint32_t urlId;
};
const HelpGuideTopic& HelpGuideGetTopic(uint32_t topic);

// What the search button opens for the text in the box: the encyclopedia's
// search page for it, or its start page when the box is empty (UTF-8).
std::string HelpGuideSearchAddress(const char16_t text[]);
