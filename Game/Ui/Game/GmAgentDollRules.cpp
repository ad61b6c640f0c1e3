// The agent portrait's decisions (see GmAgentDollRules.h).
#include "Game/Ui/Game/GmAgentDollRules.h"

#include "Game/Const/ConstChar.h"
#include "Game/Ui/Game/GmGoldAmount.h"

// Decides on plain values handed in: the template and parameters of a profession line, the parts a
// figure hides, and the effect a drag gets. No state is kept, so callers gather the inputs again
// whenever the game changes. The hidden parts come from HiddenBy, whose table order has to match
// the GM_AGENT_DOLL_HIDE_ bits, and are then adjusted for the map and the cape.
TextCodedString GmProfessionTextBuild(uint32_t primary, uint32_t secondary, int32_t level) {
    const bool withLevel = level != GM_PROFESSION_NO_LEVEL;
    const TextParam levelParam = TextParam::Num(TEXT_PARAM_NUM1, uint32_t(level));
    // The secondary is tested first because a dual line needs both abbreviations. For 2, 3, 15
    // this gives template 826 with 15 as the number and the two abbreviations in consecutive coded
    // parameters.
    if (secondary != 0) {
        const TextCodedString first = TextEncodeId(ConstCharGetProfessionAbbrevTextId(primary));
        const TextCodedString second = TextEncodeId(ConstCharGetProfessionAbbrevTextId(secondary));
        const TextParam a = TextParam::Coded(TEXT_PARAM_CODED1, first);
        const TextParam b = TextParam::Coded(TEXT_PARAM_CODED1 + 1, second);
        return withLevel ? TextEncode(GM_PROFESSION_TEXT_DUAL, {levelParam, a, b})
                         : TextEncode(GM_PROFESSION_TEXT_DUAL, {a, b});
    }
    if (primary != 0) {
        const TextParam a =
            TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(ConstCharGetProfessionAbbrevTextId(primary)));
        return withLevel ? TextEncode(GM_PROFESSION_TEXT_SINGLE, {levelParam, a})
                         : TextEncode(GM_PROFESSION_TEXT_SINGLE, {a});
    }
    return withLevel ? TextEncode(GM_PROFESSION_TEXT_LEVEL, {levelParam}) : TextEncodeId(GM_PROFESSION_TEXT_EMPTY);
}

namespace {

// Bits of the character flags word that, when clear, hide a part: cape,
// helm, costume one, costume two.
constexpr uint32_t kOutpostShow[4] = {0x02, 0x08, 0x20, 0x80};
// Each game bit is half its outpost partner, so the word 0x55 shows everything on a game map and
// nothing in an outpost.
constexpr uint32_t kGameShow[4] = {0x01, 0x04, 0x10, 0x40};

uint32_t HiddenBy(const uint32_t (&show)[4], uint32_t word) {
    uint32_t flags = 0;
    // The table index becomes the hide bit, so reordering a table would hide the wrong part. Word
    // 0x54 against the game table lacks only 0x01, which gives 1, the cape.
    for (unsigned part = 0; part < 4; ++part)
        if (!(word & show[part]))
            flags |= 1u << part;
    return flags;
}

}  // namespace

uint32_t GmAgentDollHiddenParts(const GmAgentDollHideInput& in) {
    uint32_t flags = 0;
    if (in.controlled) {
        if (in.mapKind == GM_AGENT_DOLL_MAP_OUTPOST) {
            flags = HiddenBy(kOutpostShow, in.characterFlags);
        } else if (in.mapKind == GM_AGENT_DOLL_MAP_GAME) {
            flags = HiddenBy(kGameShow, in.characterFlags);
            if ((in.mapFlags & GM_AGENT_DOLL_MAP_FLAG_NO_COSTUMES) &&
                !(in.mapFlags & GM_AGENT_DOLL_MAP_FLAG_COSTUMES_ALLOWED))
                flags |= GM_AGENT_DOLL_HIDE_COSTUME_1 | GM_AGENT_DOLL_HIDE_COSTUME_2;
        }
    }
    // Applied last so that it wins over the character's own settings, and for other agents too:
    // 0xF becomes 0xE, and 0 becomes 0xC. The helm bit is left as it was.
    if (in.capeOverride) {
        flags &= ~GM_AGENT_DOLL_HIDE_CAPE;
        flags |= GM_AGENT_DOLL_HIDE_COSTUME_1 | GM_AGENT_DOLL_HIDE_COSTUME_2;
    }
    return flags;
}

uint32_t GmAgentDollItemDropEffect(const GmAgentDollItemDrop& drop) {
    if (!drop.hasInventory || !drop.usable)
        return GM_AGENT_DOLL_DROP_NONE;
    return (!drop.armour || !drop.hero) ? GM_AGENT_DOLL_DROP_EQUIP : GM_AGENT_DOLL_DROP_NONE;
}

uint32_t GmAgentDollGoldDropEffect(bool controlled, uint32_t carried, uint32_t storage) {
    return controlled && GmGoldWithdrawRoom(carried, storage) > 0 ? GM_AGENT_DOLL_DROP_GOLD : GM_AGENT_DOLL_DROP_NONE;
}
