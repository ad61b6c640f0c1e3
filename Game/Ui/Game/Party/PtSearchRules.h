// The party search's rules without frames: the order and names of the
// listing types, the preference that folds each type's category, which
// listings the parties tab hides and the order of the rows in a category.
// The window's lists and rows decide with these. Any thread (pure).
#pragma once

#include <cstdint>
#include <span>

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
