// The select mission window's choices (see GmSelectMissionRules.h).
#include "Game/Ui/Game/Dialogs/GmSelectMissionRules.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Game/Const/ConstMission.h"

// Filters the offered ids against the map table and turns picked keys or drop-list items into
// values. The random key must be resolved against this filtered list, not the raw offer, or a draw
// could return an id the table lacks. Order and duplicates are kept.
std::vector<uint32_t> GmSelectMissionListed(const std::vector<uint32_t>& offered) {
    std::vector<uint32_t> listed;
    listed.reserve(offered.size());
    for (uint32_t mapId : offered) {
        if (mapId == GM_SELECT_MISSION_RANDOM || mapId >= MISSIONS) {
            LogWrite(LOG_ERROR, "SelectMission: offered map %u is not a map of the table; left out", mapId);
            continue;
        }
        listed.push_back(mapId);
    }
    return listed;
}

uint32_t GmSelectMissionResolve(uint32_t key, const std::vector<uint32_t>& listed) {
    if (key != GM_SELECT_MISSION_RANDOM)
        return key;
    // Must hold before the draw, since the remainder by a zero size is undefined.
    ASSERTMSG(!listed.empty(), "m_missionList.Count()");
    return listed[RandGetU32() % listed.size()];
}

bool GmSelectMissionFoeValue(uint32_t item, const std::vector<GmSelectMissionFoeOption>& options,
                             uint32_t* value) {
    if (options.empty())
        return false;
    // With two options, item 2 gives index 1, while item 3 gives index 2 and fails, leaving the
    // output untouched.
    const size_t index = item == 0 ? RandGetU32() % options.size() : size_t(item) - 1;
    if (index >= options.size())
        return false;
    *value = options[index].value;
    return true;
}

uint32_t GmSelectMissionFoeDescription(uint32_t item, const std::vector<GmSelectMissionFoeOption>& options) {
    if (item == 0 || item > options.size())
        return GM_SELECT_MISSION_RANDOM_FOE_DESCRIPTION;
    return options[item - 1].descriptionText;
}
