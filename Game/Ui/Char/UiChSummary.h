// The decoded form of a character summary's data block: how the character
// looks, what it wears and where it stands. The character screens, the
// selector cards and the info panel read it; the UI core fills it from live
// values and encodes it back for its own character.
#pragma once

#include "Game/Net/Cli/GcApi.h"

#include <cstdint>
#include <vector>

constexpr uint32_t UI_CH_SUMMARY_LOCATION_CODE_DEFAULT = 0x6E657762;
constexpr unsigned UI_CH_SUMMARY_ITEMS_MAX = 5;
// A map at or above this id is not in the constant tables.
constexpr uint32_t UI_CH_SUMMARY_TABLE_MAPS = 877;

struct UiChSummaryItem {
    uint32_t itemId;
    uint32_t color;
    uint32_t extra;
    bool operator==(const UiChSummaryItem&) const = default;
};

struct UiChSummary {
    uint32_t appearance = 0;  // packed word; slot 3 the primary profession
    uint32_t chapter = 1;     // 0..15
    uint8_t locationKey[16] = {};
    std::vector<UiChSummaryItem> items;  // at most 5
    uint32_t level = 0;                  // 0..31
    uint32_t mapId = 0;
    uint32_t locationCode = UI_CH_SUMMARY_LOCATION_CODE_DEFAULT;
    uint32_t pvp = 0;
    uint32_t secondaryProfession = 0;  // 0..15, 0 none
    uint32_t flag14 = 0;
};

// Decodes a data block of `bytes` bytes. 8 bytes carry only the appearance;
// one zero byte means no character. Otherwise the appearance record codec
// decodes it; on failure the summary returns to its defaults (items and the
// PvP flag kept) and false is returned. *error (may be null) is set when an
// older record could not be converted.
bool UiChSummaryDecode(UiChSummary* summary, uint32_t bytes, const uint8_t* data, bool* error);
// The same for a summary record of the client shell; a data length above the
// record's 64 bytes is refused.
bool UiChSummaryDecodeRecord(UiChSummary* summary, const NetCharacterSummary& record);
// True when the record's data decodes without error (a valid summary).
bool UiChSummaryIsValid(const NetCharacterSummary& record);

// Item at index: true and its values, or false and zeros beyond the count.
bool UiChSummaryGetItem(const UiChSummary& summary, unsigned index, uint32_t* itemId, uint32_t* color,
                        uint32_t* extra);
uint32_t UiChSummaryGetPrimaryProfession(const UiChSummary& summary);
bool UiChSummaryHasLocationKey(const UiChSummary& summary);

struct UiChSummaryLive {
    uint32_t pvp;
    bool updateLocation;
    uint32_t mapId;
    uint32_t locationCode;
    uint8_t locationKey[16];
    uint32_t appearance;
    uint32_t level;
    std::vector<UiChSummaryItem> items;  // the first 5 are kept
    uint32_t chapter;
    uint32_t secondaryProfession;
    uint32_t flag14;
};
// Stores the live values; true when anything the summary shows changed. The
// location is stored only with updateLocation, and only for a map outside the
// tables or one whose record does not carry flag 0x400. A PvP character of
// chapter 1 is stored with chapter 0.
bool UiChSummarySet(UiChSummary* summary, const UiChSummaryLive& live);

// Appends the data block (a version-6 appearance record).
void UiChSummaryEncode(const UiChSummary& summary, std::vector<uint8_t>* out);
