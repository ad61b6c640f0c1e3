// Token tables map a fixed set of UTF-16 keywords to integer ids and back,
// for parsers that read keywords out of running text (markup tags, chat
// commands). Lookups ignore ASCII case. The hash covers only as many leading
// characters as the table's shortest keyword has, so a table can be probed at
// a position in running text without knowing where the keyword ends.
#pragma once

#include "Base/Rtl/TArray.h"

#include <cstdint>

struct TokenEntry {
    const char16_t* keyword;  // must outlive the table: it is not copied
    int32_t id;
};

struct TokenKeywordSlot {
    const char16_t* keyword;  // null: empty slot
    int32_t id;
    uint32_t hash;
    uint32_t length;
};

struct TokenIdSlot {
    const char16_t* keyword;  // null: empty slot
    int32_t id;
};

struct CTokenTable {
    TArray<TokenKeywordSlot> m_keywordSlots;
    unsigned m_hashLength = 0;  // length of the shortest keyword
    uint32_t m_slotMask = 0;
    TArray<TokenIdSlot> m_idSlots;
};

// Builds the table from count entries (at least one, none empty).
void TokenTableInit(CTokenTable* table, unsigned count, const TokenEntry entries[]);
// True if a keyword starts at *cursor: the cursor moves past it and id is its
// id. Else false and id is -1. When one keyword is a prefix of another, the
// one met first along the probe sequence wins.
bool TokenTableMatch(const CTokenTable* table, const char16_t** cursor, int32_t* id);
// True if the whole text is a keyword, with its id; else false and id -1.
bool TokenTableFind(const CTokenTable* table, const char16_t text[], int32_t* id);
// The keyword of an id, or null for an unknown id.
const char16_t* TokenTableGetText(const CTokenTable* table, int32_t id);
