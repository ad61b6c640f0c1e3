// The material cache: an index of the crafting materials (items of type 11)
// the character carries, grouped by material kind (0..40) and, within a
// kind, sorted by ascending quantity (equal quantities in insertion order),
// with each kind's total. It exists while a crafter page does (one at a
// time) and follows the item broadcasts through Add, Remove and Update.
// Nodes live in one growable array whose node 0 is reserved (index 0 means
// none) and are recycled through a free list. Items come from the server:
// an item the client does not know or without a material kind is skipped,
// neither cached nor counted. Game thread only.
#pragma once

#include <cstdint>

constexpr uint32_t VN_ELEMENT_KINDS = 41;
constexpr uint32_t VN_ITEM_TYPE_MATERIAL = 11;
constexpr int32_t VN_ELEMENT_ENUM_END = -1;

// Builds the cache from the current inventory's carried and equipment
// bags (at most 89 items). Creating it twice is a programming error.
void VnElementCacheCreate();
// Frees everything; nothing happens without a cache.
void VnElementCacheDestroy();
bool VnElementCacheExists();
uint32_t VnElementCacheGetTotal(uint32_t kind);
// 1 when the item was added (a known material of a kind below 41, not yet
// cached), else 0.
uint32_t VnElementCacheAdd(uint32_t item);
// 1 when the item was cached and is removed, else 0.
uint32_t VnElementCacheRemove(uint32_t item);
// 1 when the item's quantity changed and it moved to its new place, else 0
// (also 0 for an item without flag bit 2 or no material).
uint32_t VnElementCacheUpdate(uint32_t item);
// The kind's next item: cursor 0 starts at the first; the cursor becomes the
// next node, or -1 after the last; with cursor -1 the answer is 0.
uint32_t VnElementCacheEnum(uint32_t kind, int32_t* cursor);
