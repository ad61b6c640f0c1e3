// The help guide's memory of the game: the maps the player entered and the
// skills the player met, newest first, kept for the whole time in the game.
// The game view creates, clears and destroys the context and reports each
// entered map; the HUD's effect and skill bar controls report skills. Each
// change is broadcast so that an open help guide refills its group. Ids come
// from server data: one past the tables is logged and ignored. Game thread
// only.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t HELP_GUIDE_RECENT_MAPS = 5;
constexpr uint32_t HELP_GUIDE_RECENT_SKILLS = 18;
constexpr uint32_t HELP_GUIDE_LISTED_SKILLS = 10;  // of the recent skills, at most this many are shown

enum : uint32_t {
    UI_MSG_HELP_RECENT_MAPS = 0x10000197,    // no data
    UI_MSG_HELP_RECENT_SKILLS = 0x10000198,  // no data
};

struct HelpGuideRecentMap {
    uint32_t mapId;
    uint32_t missionMap;  // 0 the outpost, 1 the mission or explorable area
    bool operator==(const HelpGuideRecentMap&) const = default;
};

void HelpGuideContextCreate();
void HelpGuideContextDestroy();
bool HelpGuideContextExists();
void HelpGuideClear();
void HelpGuideAddRecentMap(uint32_t mapId, uint32_t missionMap);
void HelpGuideAddRecentSkill(uint32_t skillId);
const std::vector<HelpGuideRecentMap>& HelpGuideGetRecentMaps();
const std::vector<uint32_t>& HelpGuideGetRecentSkills();

// The recent skills the guide lists: newest first, those on the skill bar
// (skill ids of its hotkeys) left out, at most HELP_GUIDE_LISTED_SKILLS.
std::vector<uint32_t> HelpGuideListedSkills(const std::vector<uint32_t>& recent, const uint32_t* barSkills,
                                            uint32_t barCount);
