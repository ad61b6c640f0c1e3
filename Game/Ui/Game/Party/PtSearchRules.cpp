// The party search's rules (see PtSearchRules.h).
#include "Game/Ui/Game/Party/PtSearchRules.h"

#include "Base/Rtl/Log.h"

#include <algorithm>

namespace {

// Each decision here is a function of its arguments and the constant tables below, so the caller
// gathers the facts and applies the answer. Row ordering goes through one request rank, button
// sets are built as bit masks, and category counts live in a caller-owned struct that adds and
// removals keep in step for the title. Types and tabs outside their ranges are caught before they
// index a table.
constexpr uint32_t kTypeOrder[PT_SEARCH_TYPES] = {1, 2, 0, 4, 3};
// Indexed by type, as is the fold table, while kTypeOrder is indexed by display position: position
// 3 holds type 4, whose text is 57833.
constexpr uint32_t kTypeText[PT_SEARCH_TYPES] = {57782, 57784, 57785, 57786, 57833};
constexpr uint32_t kTypeFoldPref[PT_SEARCH_TYPES] = {39, 40, 41, 42, 38};
constexpr uint32_t kTextEmpty = 100298;
constexpr uint32_t kFilteredTerritory = 2;
constexpr uint32_t kTextTitle = 57884;          // {coded 1: type name, number 1: total}
constexpr uint32_t kTextTitleFiltered = 57885;  // {coded 1: type name, number 1: shown, number 2: total}

// 0: asked both ways, 1: the own party asked, 2: the listed party asked, 3: neither.
uint32_t Rank(const PtSearchRowFacts& row) {
    // Tested first, since a row asked both ways would otherwise match the next test and rank 1.
    if (row.requestIn && row.requestOut)
        return 0;
    if (row.requestOut)
        return 1;
    return row.requestIn ? 2 : 3;
}

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const uint32_t> PtSearchTypeOrder() {
    return kTypeOrder;
}

uint32_t PtSearchTypeText(uint32_t type) {
    return type < PT_SEARCH_TYPES ? kTypeText[type] : kTextEmpty;
}

// On false, *pref is left as the caller had it.
bool PtSearchTypeFoldPref(uint32_t type, uint32_t* pref) {
    if (type >= PT_SEARCH_TYPES)
        return false;
    *pref = kTypeFoldPref[type];
    return true;
}

bool PtSearchRowHidden(uint32_t territory, bool showAllLanguages, uint32_t rowLanguage, uint32_t ownLanguage,
                       const PtSearchRowFacts& row) {
    return territory == kFilteredTerritory && !row.requestIn && !row.requestOut && !showAllLanguages &&
           rowLanguage != ownLanguage;
}

bool PtSearchRowAfter(const PtSearchRowFacts& left, const PtSearchRowFacts& right) {
    const uint32_t l = Rank(left), r = Rank(right);
    // Strict comparisons make equal rows come after neither one, which a sort needs. A row with
    // rank 2 and key 9 still precedes one with rank 3 and key 1.
    if (l != r)
        return l > r;
    return left.sortKey > right.sortKey;
}

uint32_t PtSearchChooseTab(uint32_t stored, const bool enabled[PT_SEARCH_TABS]) {
    // Clamped before the loop so that the fallback return is also a valid tab: 7 with nothing
    // enabled gives 0.
    if (stored >= PT_SEARCH_TABS)
        stored = PT_SEARCH_TAB_PARTIES;
    for (uint32_t i = 0; i < PT_SEARCH_TABS; ++i) {
        // The modulo wraps the walk: from stored 2 it tries 2, 0, 1.
        const uint32_t tab = (stored + i) % PT_SEARCH_TABS;
        if (enabled[tab])
            return tab;
    }
    return stored;
}

namespace {

constexpr uint32_t Bit(uint32_t code) {
    return 1u << code;
}

}  // namespace

PtSearchButtons PtSearchPartyButtons(const PtSearchPartyFacts& f) {
    PtSearchButtons b;
    if (!f.selected)
        return b;
    if (f.selected == f.own) {
        b.shown = Bit(PT_SEARCH_BTN_WHISPER);
        b.enabled = f.leader ? 0 : Bit(PT_SEARCH_BTN_WHISPER);
        return b;
    }
    b.shown = b.enabled = Bit(PT_SEARCH_BTN_WHISPER) | Bit(PT_SEARCH_BTN_NAME_ACTION);
    // Only the enabled bit goes; the button stays visible for a listing of another district.
    if (!f.sameDistrict)
        b.enabled &= ~Bit(PT_SEARCH_BTN_NAME_ACTION);
    if (!f.leader)
        return b;
    // 64-bit, so sizes from the server cannot wrap past the maximum.
    const bool tooLarge = uint64_t(f.ownSize) + f.listedSize > f.mapMax;
    // With requests both ways no branch below applies, so both masks stay 0 and the leader gets no
    // extra button.
    uint32_t add = 0, disable = 0;
    if (f.requestOut && !f.requestIn) {
        add = Bit(PT_SEARCH_BTN_WITHDRAW);
    } else if (!f.requestOut && !f.requestIn) {
        add = Bit(PT_SEARCH_BTN_JOIN);
        disable = tooLarge ? Bit(PT_SEARCH_BTN_JOIN) : 0;
    } else if (f.requestIn && !f.requestOut) {
        add = Bit(PT_SEARCH_BTN_ACCEPT) | Bit(PT_SEARCH_BTN_DECLINE);
        disable = tooLarge ? Bit(PT_SEARCH_BTN_ACCEPT) : 0;
    }
    b.shown |= add;
    // A button that is too large to use is shown but takes no clicks: sizes 5 and 2 against a
    // maximum of 6 show join disabled, while 4 and 2 leave it enabled.
    b.enabled |= add & ~disable;
    return b;
}

PtSearchButtons PtSearchHeroButtons(bool selected, bool inParty) {
    if (!selected)
        return {};
    return {Bit(PT_SEARCH_BTN_ADD_HERO) | Bit(PT_SEARCH_BTN_DISMISS),
            inParty ? Bit(PT_SEARCH_BTN_DISMISS) : Bit(PT_SEARCH_BTN_ADD_HERO)};
}

PtSearchButtons PtSearchHenchmanButtons(bool leader, bool selected, bool inParty) {
    if (!leader || !selected)
        return {};
    return {Bit(PT_SEARCH_BTN_ADD_HENCHMAN) | Bit(PT_SEARCH_BTN_DISMISS),
            inParty ? Bit(PT_SEARCH_BTN_DISMISS) : Bit(PT_SEARCH_BTN_ADD_HENCHMAN)};
}

PtSearchPost PtSearchPostKind(bool listed, std::u16string_view listedDescription, uint32_t listedType,
                              std::u16string_view description, uint32_t type) {
    // Both sides are cut to the same length, so text beyond it cannot force a new post. substr
    // from 0 accepts shorter and empty strings.
    if (listed && listedDescription.substr(0, PT_SEARCH_DESCRIPTION_CHARS) ==
                      description.substr(0, PT_SEARCH_DESCRIPTION_CHARS))
        return listedType == type ? PT_SEARCH_POST_NOTHING : PT_SEARCH_POST_TYPE;
    return PT_SEARCH_POST_LISTING;
}

void PtSearchCountAdd(PtSearchCounts* counts, bool hidden) {
    ++counts->total;
    if (!hidden)
        ++counts->shown;
}

void PtSearchCountRemove(PtSearchCounts* counts, bool shown) {
    if (!counts->total || (shown && !counts->shown)) {
        LogWrite(LOG_ERROR, "Party search: a category of %u rows (%u shown) loses a%s row", counts->total,
                 counts->shown, shown ? " shown" : " hidden");
        // Only an empty category stops here. With rows left but none shown, the removal still
        // lowers the total: {2, 0} becomes {1, 0}.
        if (!counts->total)
            return;
    }
    --counts->total;
    if (shown && counts->shown)
        --counts->shown;
    // Needed when a row is removed as hidden while all counted rows are shown: {1, 1} drops to
    // total 0, and this pulls shown down to 0 too.
    counts->shown = std::min(counts->shown, counts->total);
}

TextCodedString PtSearchCategoryTitle(uint32_t type, const PtSearchCounts& counts) {
    const TextCodedString name = TextEncodeId(PtSearchTypeText(type));
    if (counts.shown < counts.total)
        return TextEncode(kTextTitleFiltered, {TextParam::Coded(TEXT_PARAM_CODED1, name),
                                               TextParam::Num(TEXT_PARAM_NUM1, counts.shown),
                                               TextParam::Num(TEXT_PARAM_NUM1 + 1, counts.total)});
    return TextEncode(kTextTitle, {TextParam::Coded(TEXT_PARAM_CODED1, name),
                                   TextParam::Num(TEXT_PARAM_NUM1, counts.total)});
}
