// A fake of the feat board's clients for its tests: entries by feat, page
// and place (a place can be taken away again), the requests the board sends
// ("feat page", in order), agents' coded names and the map's coded name.
#pragma once

#include "Game/Ui/Game/Feat/FeatWorld.h"

#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class FeatFakeWorld {
public:
    FeatFakeWorld();
    ~FeatFakeWorld();

    // An entry; its display name is given plain and held coded, as the
    // servers send it. nameCount UINT32_MAX: as many as given.
    void Add(uint32_t feat, uint32_t page, uint32_t slot, uint32_t score, const std::u16string& name, bool details,
             const std::vector<std::u16string>& names = {}, uint32_t nameCount = UINT32_MAX);
    std::vector<std::string> Take();

    std::vector<std::string> requests;
    std::map<uint32_t, std::u16string> agents;
    std::u16string mapName;
    std::map<std::pair<uint32_t, uint32_t>, std::vector<MissionFeat>> m_entries;
    std::map<std::tuple<uint32_t, uint32_t, uint32_t>, bool> m_present;

private:
    std::deque<std::u16string> m_texts;
};
