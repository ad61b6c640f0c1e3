// Character list building, the three orders and the saved slot order.
#include "Game/Ui/Char/UiChList.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Char/UiChSummary.h"

#include <algorithm>
#include <cstring>

namespace {

class PrefSlotStore final : public UiChSlotStore {
public:
    std::u16string Load() override {
        // An unset preference reads as an empty order, which UiChListApplySavedOrder accepts as
        // valid.
        const char16_t* value = PrefGetString(PREF_STRING_SLOT_ORDER);
        return value ? std::u16string(value) : std::u16string();
    }
    void Save(const std::u16string& value) override { PrefSetString(PREF_STRING_SLOT_ORDER, value.c_str()); }
};

int CompareNames(const UiChListEntry& a, const UiChListEntry& b) {
    return StrCmp(a.summary.name, b.summary.name, UI_CH_NAME_CHARS);
}

// Rank in the PvP order: PvP characters, other characters, characters whose
// summary does not decode, empty slots.
unsigned PvpRank(const UiChListEntry& e) {
    // Tested before decoding, so an empty slot ranks last and not among the summaries that fail to
    // decode.
    if (!UiChListEntryHasName(e))
        return 3;
    UiChSummary s;
    if (!UiChSummaryDecodeRecord(&s, e.summary))
        return 2;
    return s.pvp ? 0 : 1;
}

}  // namespace

bool UiChListEntryHasName(const UiChListEntry& e) {
    return e.summary.name[0] != 0;
}

UiChSlotStore& UiChSlotStorePref() {
    // One shared store, created on first use and kept until the program ends.
    static PrefSlotStore store;
    return store;
}

// Unpacks two slot bytes per unit, low byte first, up to the first zero byte. Unit 0x0201 gives 1
// and 2; 0x0003 gives 3 and ends the list.
std::vector<uint8_t> UiChSlotOrderRead(const std::u16string& value) {
    std::vector<uint8_t> bytes;
    for (char16_t unit : value) {
        uint8_t lo = static_cast<uint8_t>(unit & 0xFF), hi = static_cast<uint8_t>(unit >> 8);
        if (!lo)
            break;
        bytes.push_back(lo);
        if (!hi)
            break;
        bytes.push_back(hi);
    }
    return bytes;
}

// Packs the slots of the leading named entries, in list order. The list must be in name order with
// empty entries last: the position is what ties a byte to its character, and writing stops at the
// first entry without a name.
std::u16string UiChSlotOrderWrite(const std::vector<UiChListEntry>& list) {
    size_t n = list.size();
    // Rounded up to whole units plus one zero unit, so the reader finds an end: 3 entries take 3 +
    // 1 + 2 = 6 bytes.
    std::vector<uint8_t> bytes(n + (n & 1) + 2, 0);
    for (size_t i = 0; i < n && UiChListEntryHasName(list[i]); ++i) {
        // Slots are assigned below the list size, and the total slots are
        // capped so that each fits a signed byte.
        bytes[i] = static_cast<uint8_t>(list[i].slot + 1);
    }
    // The preference holds PREF_STRING_CHARS units with the terminator.
    size_t units = std::min<size_t>(bytes.size() / 2, PREF_STRING_CHARS - 1);
    // Slots 2, 0, 1 are stored as bytes 3, 1, 2, giving units 0x0103, 0x0002 and 0. The added 1
    // keeps slot 0 apart from the end mark.
    std::u16string value(units, 0);
    for (size_t i = 0; i < units; ++i)
        value[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    return value;
}

uint32_t UiChListTotalSlots(uint32_t extraSlots) {
    // Compared before adding, so a huge extraSlots gives the maximum and cannot wrap around.
    return extraSlots >= UI_CH_SLOTS_MAX - UI_CH_BASE_SLOTS ? UI_CH_SLOTS_MAX : UI_CH_BASE_SLOTS + extraSlots;
}

// Appends to the list and sorts the whole of it by name, so entries put in beforehand are sorted
// and counted too; UiChListRemoveCharacter relies on that. Empty entries come after the sort,
// which keeps them last. More characters than totalSlots are all kept.
void UiChListBuild(std::vector<UiChListEntry>* list, const std::vector<NetCharacterSummary>& summaries,
                   uint32_t totalSlots, uint32_t* charCount) {
    for (const NetCharacterSummary& s : summaries) {
        if (s.hidden != 0)
            continue;
        UiChListEntry e{-1, s};
        // A name without its terminator is cut at the last unit.
        e.summary.name[UI_CH_NAME_CHARS - 1] = 0;
        list->push_back(e);
    }
    *charCount = static_cast<uint32_t>(list->size());
    std::stable_sort(list->begin(), list->end(),
                     [](const UiChListEntry& a, const UiChListEntry& b) { return CompareNames(a, b) < 0; });
    while (list->size() < totalSlots) {
        UiChListEntry empty{};
        empty.slot = -1;
        list->push_back(empty);
    }
}

std::vector<NetCharacterSummary> UiChListReadShell() {
    std::vector<NetCharacterSummary> out;
    NetCharacterSummary s;
    for (uint32_t i = 0; NetGameClientGetCharacterSummaryByIndex(i, &s); ++i)
        out.push_back(s);
    return out;
}

// Byte i belongs to entry i, so the list must be in name order with its slots at -1. With 4
// entries and bytes 3, 1, 3 the first two get slots 2 and 0, the repeated 3 is refused, and the
// remaining entries take the free slots 1 and 3. The result is false because of the refused byte.
bool UiChListApplySavedOrder(std::vector<UiChListEntry>* list, const std::u16string& saved) {
    std::vector<uint8_t> bytes = UiChSlotOrderRead(saved);
    size_t size = list->size();
    // Surplus bytes are ignored and missing ones filled in below; neither makes the order invalid.
    size_t k = std::min(bytes.size(), size);
    std::vector<bool> used(size, false);
    bool valid = true;
    for (size_t i = 0; i < k; ++i) {
        // Read as signed, so 0x80 and above turn negative and are refused like a zero byte.
        int s = static_cast<int8_t>(bytes[i]) - 1;
        if (s >= 0 && static_cast<size_t>(s) < size && !used[static_cast<size_t>(s)]) {
            (*list)[i].slot = s;
            used[static_cast<size_t>(s)] = true;
        } else {
            valid = false;
        }
    }
    size_t next = 0;
    for (UiChListEntry& e : *list) {
        if (e.slot != -1)
            continue;
        while (next < size && used[next])
            ++next;
        // As many slots are free as entries are waiting for one.
        e.slot = static_cast<int32_t>(next);
        ++next;
    }
    if (!valid)
        LogWrite(LOG_DEBUG, "Saved character slot order repaired");
    return valid;
}

void UiChListOrder(std::vector<UiChListEntry>* list, uint32_t mode, UiChSlotStore& store) {
    switch (mode) {
        case UI_CH_SORT_CUSTOM:
            // Saving has to happen before the sort by slot, because UiChSlotOrderWrite needs name
            // order.
            if (!UiChListApplySavedOrder(list, store.Load()))
                store.Save(UiChSlotOrderWrite(*list));
            std::stable_sort(list->begin(), list->end(),
                             [](const UiChListEntry& a, const UiChListEntry& b) { return a.slot < b.slot; });
            break;
        case UI_CH_SORT_PVP: {
            // Ranks are worked out once per entry, so the sort does not decode summaries at every
            // comparison.
            std::vector<std::pair<unsigned, UiChListEntry>> ranked;
            ranked.reserve(list->size());
            for (const UiChListEntry& e : *list)
                ranked.emplace_back(PvpRank(e), e);
            std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
                if (a.first != b.first)
                    return a.first < b.first;
                return CompareNames(a.second, b.second) < 0;
            });
            for (size_t i = 0; i < ranked.size(); ++i)
                (*list)[i] = ranked[i].second;
            break;
        }
        default:
            break;  // by name: as built
    }
}

void UiChListRemoveCharacter(const char16_t name[], const std::vector<NetCharacterSummary>& summaries,
                             uint32_t totalSlots, UiChSlotStore& store) {
    // The removed character is put back first so that the saved bytes line up with the names they
    // were written for. With Ann, Bo, Cy saved as 3, 1, 2, removing Bo leaves 3, 2; without Bo in
    // the list, Cy would take Bo's byte.
    std::vector<UiChListEntry> list(1);
    list[0].slot = -1;
    StrCopy(list[0].summary.name, name, UI_CH_NAME_CHARS);
    uint32_t count = 0;
    UiChListBuild(&list, summaries, totalSlots, &count);
    UiChListApplySavedOrder(&list, store.Load());
    for (size_t i = 0; i < list.size(); ++i) {
        if (StrCmp(list[i].summary.name, name, UI_CH_NAME_CHARS) == 0) {
            list.erase(list.begin() + static_cast<ptrdiff_t>(i));
            break;
        }
    }
    store.Save(UiChSlotOrderWrite(list));
}

void UiChListRenameCharacter(const char16_t oldName[], const char16_t newName[],
                             const std::vector<NetCharacterSummary>& summaries, uint32_t totalSlots,
                             UiChSlotStore& store) {
    // Without a saved order there is nothing to carry over, and the store is not written.
    std::u16string saved = store.Load();
    if (UiChSlotOrderRead(saved).empty())
        return;
    // The slots as they were saved, under the old name (the shell may
    // already list the new one).
    std::vector<NetCharacterSummary> before = summaries;
    for (NetCharacterSummary& s : before)
        if (StrCmp(s.name, newName, UI_CH_NAME_CHARS) == 0)
            StrCopy(s.name, oldName, UI_CH_NAME_CHARS);
    std::vector<UiChListEntry> list;
    uint32_t count = 0;
    UiChListBuild(&list, before, totalSlots, &count);
    UiChListApplySavedOrder(&list, saved);
    // Renamed only after the saved slots are applied, since those match the order under the old
    // name. Ann and Bo saved as 1, 2 become Bo and Zed saved as 2, 1 when Ann is renamed Zed.
    for (UiChListEntry& e : list)
        if (StrCmp(e.summary.name, oldName, UI_CH_NAME_CHARS) == 0) {
            StrCopy(e.summary.name, newName, UI_CH_NAME_CHARS);
            break;
        }
    // Back into name order with the empty entries last; each keeps its slot.
    std::stable_sort(list.begin(), list.end(), [](const UiChListEntry& a, const UiChListEntry& b) {
        bool an = UiChListEntryHasName(a), bn = UiChListEntryHasName(b);
        if (an != bn)
            return an;
        // Two empty entries compare as equal, which std::stable_sort needs for a consistent order.
        return an && CompareNames(a, b) < 0;
    });
    store.Save(UiChSlotOrderWrite(list));
}
