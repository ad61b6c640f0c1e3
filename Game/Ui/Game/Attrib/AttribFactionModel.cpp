// The faction page's rules (see AttribFactionModel.h).
#include "Game/Ui/Game/Attrib/AttribFactionModel.h"

#include "Base/Rtl/Assert.h"

namespace {

const AttribFactionDef kFactions[ATTRIB_FACTIONS] = {
    {1, 0, 2, 695, 191406},
    {3, 1, 4, 696, 191408},
    {11, 2, 12, 27708, 191412},
    {5, 3, 6, 95124, 369945},
};

}  // namespace

const AttribFactionDef& AttribFactionGet(unsigned faction) {
    ASSERTMSG(faction < ATTRIB_FACTIONS, "m_charFaction < CHAR_FACTIONS");
    return kFactions[faction];
}

std::vector<unsigned> AttribFactionsShown(bool mapCountsFactions, const uint32_t earned[ATTRIB_FACTIONS]) {
    std::vector<unsigned> shown = {ATTRIB_FACTION_ALWAYS};
    bool any = mapCountsFactions;
    for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f)
        any = any || (f != ATTRIB_FACTION_ALWAYS && earned[f] != 0);
    if (any)
        for (unsigned f = 0; f < ATTRIB_FACTIONS; ++f)
            if (f != ATTRIB_FACTION_ALWAYS)
                shown.push_back(f);
    return shown;
}

uint32_t AttribPositionFlags(size_t index, size_t shown) {
    uint32_t flags = 0;
    if (index == 0)
        flags |= ATTRIB_POSITION_FIRST;
    if (index + 1 == shown)
        flags |= ATTRIB_POSITION_LAST;
    return flags;
}
