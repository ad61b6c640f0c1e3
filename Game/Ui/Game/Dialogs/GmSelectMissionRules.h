// The select mission window's choices: the offered maps it lists (from the
// party frame's server data: ids past the map table are left out), the map
// the random entry stands for, and the foe option a drop-list item returns.
#pragma once

#include <cstdint>
#include <vector>

constexpr uint32_t GM_SELECT_MISSION_RANDOM = 0;  // the random entry's key
constexpr uint32_t GM_SELECT_MISSION_RANDOM_PICTURE = 164483;
constexpr uint32_t GM_SELECT_MISSION_RANDOM_NAME = 841;
constexpr uint32_t GM_SELECT_MISSION_RANDOM_DESCRIPTION = 840;
constexpr uint32_t GM_SELECT_MISSION_RANDOM_FOE = 838;
constexpr uint32_t GM_SELECT_MISSION_RANDOM_FOE_DESCRIPTION = 839;

struct GmSelectMissionFoeOption {
    uint32_t value;
    uint32_t nameText;
    uint32_t descriptionText;
};
static_assert(sizeof(GmSelectMissionFoeOption) == 12);

// What the party frame hands the window (its create parameter points to it).
struct GmSelectMissionChoices {
    std::vector<uint32_t> missions;  // map ids in display order
    std::vector<GmSelectMissionFoeOption> foeOptions;
};

// The listed maps: the offered ones in order, without ids from the map
// table's end up and without 0 (the random entry's key); each left out is
// logged.
std::vector<uint32_t> GmSelectMissionListed(const std::vector<uint32_t>& offered);
// The map a chosen key stands for: the key itself, or for the random entry
// a map drawn from the list (list not empty).
uint32_t GmSelectMissionResolve(uint32_t key, const std::vector<uint32_t>& listed);
// The value of drop-list item item: item 0 draws an option, item i > 0 is
// option i - 1. False for an item past the options or no options.
bool GmSelectMissionFoeValue(uint32_t item, const std::vector<GmSelectMissionFoeOption>& options,
                             uint32_t* value);
// The description shown under the drop list for item item.
uint32_t GmSelectMissionFoeDescription(uint32_t item, const std::vector<GmSelectMissionFoeOption>& options);
