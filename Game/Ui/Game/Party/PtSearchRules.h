// The party search's rules without frames: the order and names of the
// listing types, the preference that folds each type's category, which
// listings the parties tab hides, the order of the rows in a category, the
// tab the window opens on, which action buttons show and take clicks, and
// what listing the own party's post sends. The window's lists and rows
// decide with these. Pure but for the logging and the category title's
// pooled text.
#pragma once

#include "Engine/Text/Text.h"

#include <cstdint>
#include <span>
#include <string_view>

// Listing types in the order the type selector and the parties tab show
// them; type 1 is the default.
constexpr uint32_t PT_SEARCH_TYPES = 5;
constexpr uint32_t PT_SEARCH_TYPE_DEFAULT = 1;
std::span<const uint32_t> PtSearchTypeOrder();

// The name text of a listing type; the empty text for a type past the
// table (types come from the server).
uint32_t PtSearchTypeText(uint32_t type);

// The boolean preference that holds whether a type's category is folded;
// false for a type past the table (nothing to fold or store).
bool PtSearchTypeFoldPref(uint32_t type, uint32_t* pref);

// What the filter and the row order read of one listing.
struct PtSearchRowFacts {
    bool requestIn = false;   // the listed party asked to join the own
    bool requestOut = false;  // the own party asked to join it
    uint32_t sortKey = 0;
};

// Whether the parties tab hides a listing: only in territory 2, with the
// preference to show every language off, for a listing of another district
// language than the current instance's that no request in either direction
// concerns.
bool PtSearchRowHidden(uint32_t territory, bool showAllLanguages, uint32_t rowLanguage, uint32_t ownLanguage,
                       const PtSearchRowFacts& row);

// Whether the left row belongs after the right one in a category: rows that
// both asked and were asked first, then those the own party asked, then
// those that asked the own party, then the rest; the smaller sort key first
// within each.
bool PtSearchRowAfter(const PtSearchRowFacts& left, const PtSearchRowFacts& right);

// Tabs of the window.
enum : uint32_t {
    PT_SEARCH_TAB_PARTIES = 0,
    PT_SEARCH_TAB_HEROES = 1,
    PT_SEARCH_TAB_HENCHMEN = 2,
    PT_SEARCH_TABS = 3,
};

// The tab to show: the first enabled one going round from the stored tab
// to the next higher (after the henchmen the parties); the stored tab
// itself when none is enabled. A stored tab past the last reads as the
// parties.
uint32_t PtSearchChooseTab(uint32_t stored, const bool enabled[PT_SEARCH_TABS]);

// Action buttons by child code, as bits 1 << code.
enum : uint32_t {
    PT_SEARCH_BTN_ACCEPT = 0,
    PT_SEARCH_BTN_ADD_HERO = 1,
    PT_SEARCH_BTN_ADD_HENCHMAN = 2,
    PT_SEARCH_BTN_DECLINE = 3,
    PT_SEARCH_BTN_CLOSE = 4,
    PT_SEARCH_BTN_JOIN = 5,
    PT_SEARCH_BTN_DISMISS = 6,
    PT_SEARCH_BTN_WITHDRAW = 7,
    PT_SEARCH_BTN_WHISPER = 8,
    PT_SEARCH_BTN_NAME_ACTION = 9,
};
struct PtSearchButtons {
    uint32_t shown = 0, enabled = 0;
    bool operator==(const PtSearchButtons&) const = default;
};

// What the parties tab's buttons read: the selected listing (0: none) and
// the own one, whether the local player leads, the requests between the
// two, whether the listing is of the current district, and the sizes.
struct PtSearchPartyFacts {
    uint32_t selected = 0, own = 0;
    bool leader = false;
    bool requestIn = false, requestOut = false;
    bool sameDistrict = false;
    uint32_t ownSize = 0, listedSize = 0, mapMax = 0;
};
PtSearchButtons PtSearchPartyButtons(const PtSearchPartyFacts& facts);
// The heroes tab (a hero selected, it is in the party) and the henchmen
// tab (the local player leads, a henchman selected, it is in the party).
PtSearchButtons PtSearchHeroButtons(bool selected, bool inParty);
PtSearchButtons PtSearchHenchmanButtons(bool leader, bool selected, bool inParty);

// What posting the own listing sends: nothing when it is listed with the
// same description (over the listing's 32 characters) and type, the type
// change alone when only the type differs, else a post.
enum PtSearchPost : uint32_t {
    PT_SEARCH_POST_NOTHING = 0,
    PT_SEARCH_POST_TYPE = 1,
    PT_SEARCH_POST_LISTING = 2,
};
constexpr size_t PT_SEARCH_DESCRIPTION_CHARS = 32;
PtSearchPost PtSearchPostKind(bool listed, std::u16string_view listedDescription, uint32_t listedType,
                              std::u16string_view description, uint32_t type);

// A category's rows: all of them, and those the filter shows.
struct PtSearchCounts {
    uint32_t total = 0, shown = 0;
    bool operator==(const PtSearchCounts&) const = default;
};
void PtSearchCountAdd(PtSearchCounts* counts, bool hidden);
// A row removed (shown: whether the filter showed it). Listings come and go
// in the server's order: a removal the counts do not hold is logged and the
// counts never go below 0 nor show more than they hold.
void PtSearchCountRemove(PtSearchCounts* counts, bool shown);
// The category's title (pooled): the type's name with the shown and total
// counts while the filter hides some, else with the total.
TextCodedString PtSearchCategoryTitle(uint32_t type, const PtSearchCounts& counts);
