// The cards of the character selector as the select screen sees them: one
// place per list entry (a name, or none for an empty slot), the selected
// place, and the background picture each card's region chooses.
#pragma once

#include "Game/Net/Cli/GcApi.h"

#include <cstdint>
#include <string>
#include <vector>

class UiChCards {
public:
    void Clear();
    // Appends a card for the summary, or an empty place for null.
    void Add(const NetCharacterSummary* summary);
    // Selects the card bearing the name; null selects none; an unknown name
    // changes nothing.
    void Select(const char16_t* name);
    int32_t GetSelection() const { return m_selected; }
    // Empties the first card with the name; its place stays.
    void Remove(const char16_t name[]);
    void Rename(const char16_t oldName[], const char16_t newName[]);
    size_t Count() const { return m_names.size(); }
    // The name at an index, or null for an empty place or an index beyond the cards.
    const char16_t* NameAt(int32_t index) const;

private:
    int32_t Find(const char16_t name[]) const;
    std::vector<std::u16string> m_names;  // empty for an empty place
    int32_t m_selected = -1;
};

// The texture file of a card's background: by the region of the map where
// the summary says the character stands; 164404 when the summary does not
// decode or the map or region is unknown.
uint32_t UiChCardRegionPicture(const NetCharacterSummary& summary);
