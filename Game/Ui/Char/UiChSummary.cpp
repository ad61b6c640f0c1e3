// Character summaries: the data block in and out through the appearance
// record codec, and the update from live values.
#include "Game/Ui/Char/UiChSummary.h"

#include "Base/Rtl/ByteOrder.h"
#include "Base/Rtl/Log.h"
#include "Game/Char/CharAppearance.h"
#include "Game/Const/CharData.h"
#include "Game/Const/ConstMission.h"

#include <algorithm>
#include <cstring>

namespace {

// A map record flag: the map keeps the location a summary last stored.
constexpr uint32_t kMapKeepsLocation = 0x400;

// Restores the three location fields together, to the values a new UiChSummary has, so that no old
// key stays beside a reset map id.
void ResetLocation(UiChSummary* s) {
    s->mapId = 0;
    s->locationCode = UI_CH_SUMMARY_LOCATION_CODE_DEFAULT;
    std::memset(s->locationKey, 0, sizeof(s->locationKey));
}

// The range test comes first, so the tables are asked only for ids below UI_CH_SUMMARY_TABLE_MAPS.
// A map without a record counts as storing, like one beyond the tables.
bool StoresLocation(uint32_t mapId) {
    if (mapId >= UI_CH_SUMMARY_TABLE_MAPS)
        return true;
    const ConstMissionData* map = ConstMissionGetClientData(mapId);
    return !map || !(map->flags & kMapKeepsLocation);
}

}  // namespace

bool UiChSummaryDecode(UiChSummary* s, uint32_t bytes, const uint8_t* data, bool* error) {
    if (error)
        *error = false;
    if (bytes == 8) {
        // Only the first four bytes are read. Chapter, level, items, secondary profession and the
        // flags keep what the summary held before.
        s->appearance = ByteGetLe32(data);
        ResetLocation(s);
        return true;
    }
    // Only the appearance is cleared here; the location and everything else stay, so a caller that
    // reuses a summary still sees the former values. A single byte other than zero goes on to the
    // codec.
    if (bytes == 1 && data[0] == 0) {
        s->appearance = 0;
        return true;
    }
    SummaryAppearance a;
    if (!MissionCliReadAppearance(data, bytes, &a, nullptr)) {
        // A record the codec recognised by its version but could not bring
        // to the current one is a conversion problem.
        if (error && bytes >= 2) {
            // The length test above ensures that both version bytes exist. A version 3 record that
            // fails sets the error; a version 7 record fails without it, as does a damaged one of
            // the current version.
            unsigned version = ByteGetLe16(data);
            *error = version >= 3 && version < APPEARANCE_VERSION;
        }
        // flag14, like the items and the PvP flag, keeps its former value on this path.
        s->appearance = 0;
        s->chapter = 1;
        s->level = 0;
        s->secondaryProfession = 0;
        ResetLocation(s);
        return false;
    }
    // From here each field of the summary is replaced, unlike in the short forms above.
    s->appearance = a.valueA;
    s->chapter = a.kind;
    s->mapId = a.valueG;
    s->locationCode = a.valueH;
    // The codec carries the 16-byte key as four little-endian words: bytes 1, 2, 3, 4 are the word
    // 0x04030201. UiChSummaryEncode reads them the same way, so the key survives a round trip.
    BytePutLe32(s->locationKey, a.valueB);
    BytePutLe32(s->locationKey + 4, a.valueC);
    BytePutLe32(s->locationKey + 8, a.valueD);
    BytePutLe32(s->locationKey + 12, a.valueE);
    s->level = a.valueF;
    s->pvp = a.flagI;
    s->secondaryProfession = a.valueJ;
    s->flag14 = a.flagK;
    // The loop appends, so a reused summary would otherwise keep its old items in front.
    s->items.clear();
    for (unsigned i = 0; i < a.count; ++i)
        s->items.push_back({a.compositeIds[i], a.colors[i], a.bytes[i]});
    return true;
}

bool UiChSummaryDecodeRecord(UiChSummary* s, const NetCharacterSummary& record) {
    // The length comes with the record and must be checked before decoding, which would otherwise
    // read past the record's block.
    if (record.summaryBytes > NET_CHARACTER_SUMMARY_MAX) {
        LogWrite(LOG_ERROR, "Character summary with %u data bytes refused", record.summaryBytes);
        return false;
    }
    bool error = false;
    return UiChSummaryDecode(s, record.summaryBytes, record.summary, &error) && !error;
}

// Decodes into a temporary that is thrown away. The single zero byte that means no character also
// counts as valid.
bool UiChSummaryIsValid(const NetCharacterSummary& record) {
    UiChSummary s;
    return UiChSummaryDecodeRecord(&s, record);
}

bool UiChSummaryGetItem(const UiChSummary& s, unsigned index, uint32_t* itemId, uint32_t* color,
                        uint32_t* extra) {
    if (index >= s.items.size()) {
        *itemId = *color = *extra = 0;
        return false;
    }
    *itemId = s.items[index].itemId;
    *color = s.items[index].color;
    *extra = s.items[index].extra;
    return true;
}

uint32_t UiChSummaryGetPrimaryProfession(const UiChSummary& s) {
    return CharDataAppearanceGet(3, s.appearance);
}

bool UiChSummaryHasLocationKey(const UiChSummary& s) {
    return std::any_of(std::begin(s.locationKey), std::end(s.locationKey), [](uint8_t b) { return b != 0; });
}

// Works out the values as they would be stored, then compares those with the summary. Comparing
// the raw ones would report a change on each call for a PvP character of chapter 1, whose stored
// chapter is 0, or for one with more than five items.
bool UiChSummarySet(UiChSummary* s, const UiChSummaryLive& live) {
    uint32_t chapter = live.pvp && live.chapter == 1 ? 0 : live.chapter;
    size_t count = std::min<size_t>(live.items.size(), UI_CH_SUMMARY_ITEMS_MAX);
    std::vector<UiChSummaryItem> items(live.items.begin(),
                                       live.items.begin() + static_cast<ptrdiff_t>(count));
    // When this is false the location is neither compared nor written, so the summary keeps the
    // last one stored.
    bool storeLocation = live.updateLocation && StoresLocation(live.mapId);
    bool same = s->pvp == live.pvp && s->appearance == live.appearance && s->level == live.level &&
                s->chapter == chapter && s->secondaryProfession == live.secondaryProfession &&
                s->items == items;
    if (storeLocation)
        same = same && s->mapId == live.mapId && s->locationCode == live.locationCode &&
               std::memcmp(s->locationKey, live.locationKey, sizeof(s->locationKey)) == 0;
    if (same)
        return false;
    s->pvp = live.pvp;
    s->appearance = live.appearance;
    s->level = live.level;
    s->chapter = chapter;
    s->secondaryProfession = live.secondaryProfession;
    s->flag14 = live.flag14;
    s->items = std::move(items);
    if (storeLocation) {
        s->mapId = live.mapId;
        s->locationCode = live.locationCode;
        std::memcpy(s->locationKey, live.locationKey, sizeof(s->locationKey));
    }
    return true;
}

// Mirrors the field mapping in UiChSummaryDecode; a change to one needs the same change in the
// other, or blocks no longer read back as written.
void UiChSummaryEncode(const UiChSummary& s, std::vector<uint8_t>* out) {
    SummaryAppearance a{};
    a.valueA = s.appearance;
    a.kind = s.chapter;
    a.valueG = s.mapId;
    a.valueH = s.locationCode;
    a.valueB = ByteGetLe32(s.locationKey);
    a.valueC = ByteGetLe32(s.locationKey + 4);
    a.valueD = ByteGetLe32(s.locationKey + 8);
    a.valueE = ByteGetLe32(s.locationKey + 12);
    a.valueF = s.level;
    a.flagI = s.pvp;
    a.valueJ = s.secondaryProfession;
    a.flagK = s.flag14;
    // A summary with seven items is written with its first five.
    a.count = static_cast<uint32_t>(std::min<size_t>(s.items.size(), UI_CH_SUMMARY_ITEMS_MAX));
    for (unsigned i = 0; i < a.count; ++i) {
        a.compositeIds[i] = s.items[i].itemId;
        a.colors[i] = s.items[i].color;
        a.bytes[i] = s.items[i].extra;
    }
    MissionCliWriteAppearance(a, out);
}
