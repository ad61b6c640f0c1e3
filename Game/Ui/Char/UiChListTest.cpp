/*
 * Checks how the character list is built, ordered, saved and repaired, with results written out by
 * hand or found by brute force. Character makes a summary, Built turns summaries into a
 * name-sorted, padded list, and UiChListOrder or UiChListApplySavedOrder then work on that list.
 * Building has to come first, because the bytes of a saved order belong to characters by their
 * place in name order. Names flattens a list into one string, so a whole arrangement is compared
 * at once, and FakeStore holds the saved value in memory and counts the writes to it.
 */
#include "Game/Ui/Char/UiChList.h"

#include "Base/Rtl/Str.h"
#include "Game/Ui/Char/UiChSummary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The counter tells a write of an unchanged value from no write at all, which comparing value
// alone could not show.
class FakeStore final : public UiChSlotStore {
public:
    explicit FakeStore(std::u16string value = {}) : value(std::move(value)) {}
    std::u16string Load() override { return value; }
    void Save(const std::u16string& v) override {
        value = v;
        ++saves;
    }
    std::u16string value;
    unsigned saves = 0;
};

enum Kind { PLAIN, PVP, BROKEN };

// The summary bytes come from the real encoder, so the PvP order is tested through decoding. A
// nonzero state goes into hidden and keeps the character out of a built list.
NetCharacterSummary Character(const char16_t* name, Kind kind = PLAIN, uint32_t state = 0) {
    NetCharacterSummary s{};
    s.hidden = state;
    StrCopy(s.name, name, UI_CH_NAME_CHARS);
    UiChSummary decoded;
    decoded.pvp = kind == PVP;
    std::vector<uint8_t> data;
    UiChSummaryEncode(decoded, &data);
    // Damaged after encoding, so the record keeps its size but no longer decodes; the PvP order
    // must still give such a character a fixed place.
    if (kind == BROKEN)
        data[0] = 9;
    std::memcpy(s.summary, data.data(), data.size());
    s.summaryBytes = static_cast<uint32_t>(data.size());
    return s;
}

// Each entry is followed by a comma, the last one too, and an entry without a name becomes "-": A,
// B and one empty slot give "A,B,-,".
std::u16string Names(const std::vector<UiChListEntry>& list) {
    std::u16string out;
    for (const UiChListEntry& e : list) {
        out += e.summary.name[0] ? std::u16string(e.summary.name) : u"-";
        out += u',';
    }
    return out;
}

// Starts from a new list because UiChListBuild appends to what it is given.
std::vector<UiChListEntry> Built(const std::vector<NetCharacterSummary>& summaries, uint32_t total,
                                 uint32_t* count = nullptr) {
    std::vector<UiChListEntry> list;
    uint32_t n = 0;
    UiChListBuild(&list, summaries, total, &n);
    if (count)
        *count = n;
    return list;
}

TEST(UiChList, BuildSortsListedCharactersByNameAndPadsWithEmptySlots) {
    uint32_t count = 0;
    // "Gone" has state 3600 and is left out, so three names remain and two empty entries fill the
    // list up to five.
    auto list = Built(
        {Character(u"Zed"), Character(u"Gone", PLAIN, 3600), Character(u"Ann"), Character(u"Bo")}, 5, &count);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(Names(list), u"Ann,Bo,Zed,-,-,");
    // Building hands out no slots; they stay -1 until a saved order is applied.
    for (const UiChListEntry& e : list)
        EXPECT_EQ(e.slot, -1);
    // More characters than slots: nothing is added and nothing dropped.
    EXPECT_EQ(Names(Built({Character(u"B"), Character(u"A"), Character(u"C")}, 2)), u"A,B,C,");
}

TEST(UiChList, BuildCutsANameWithoutTerminator) {
    NetCharacterSummary s = Character(u"");
    // Fills the array to its last unit. Without a cut to 19 characters and a terminator, making a
    // string from the name would read past the array.
    for (char16_t& c : s.name)
        c = u'x';
    auto list = Built({s}, 2);
    EXPECT_EQ(std::u16string(list[0].summary.name), std::u16string(UI_CH_NAME_CHARS - 1, u'x'));
}

TEST(UiChList, TotalSlotsStopAtWhatASignedByteHolds) {
    // Two base slots plus the extra ones: 124 gives 126, 125 gives 127, and from there the limit
    // holds. In 32 bits 0xFFFFFFFF + 2 would wrap to 1, so the limit must not depend on that sum.
    EXPECT_EQ(UiChListTotalSlots(0), 2u);
    EXPECT_EQ(UiChListTotalSlots(124), 126u);
    EXPECT_EQ(UiChListTotalSlots(125), 127u);
    EXPECT_EQ(UiChListTotalSlots(126), 127u);
    EXPECT_EQ(UiChListTotalSlots(0xFFFFFFFF), 127u);
}

TEST(UiChList, SavesThreeSlotsAsTheKnownValue) {
    auto list = Built({Character(u"A"), Character(u"B"), Character(u"C")}, 3);
    list[0].slot = 2;
    list[1].slot = 0;
    list[2].slot = 1;
    // Slots 2, 0, 1 become bytes 3, 1, 2. The first two pack low byte first into 0x0103, the third
    // shares its unit with the padding byte, and the zero unit ends the value.
    EXPECT_EQ(UiChSlotOrderWrite(list), (std::u16string{0x0103, 0x0002, 0x0000}));
    // Bytes stop at the first entry without a name; the value keeps its zero unit.
    auto padded = Built({Character(u"A")}, 4);
    padded[0].slot = 3;
    // The length follows all four entries, not the one name: four bytes and two zero bytes make
    // three units, with only the first byte set.
    EXPECT_EQ(UiChSlotOrderWrite(padded), (std::u16string{0x0004, 0x0000, 0x0000}));
}

TEST(UiChList, ReaderTakesBytesUpToTheFirstZero) {
    // 0x0002 holds byte 2 and then a zero, so reading stops there and 0x0504 is ignored. In 0x0200
    // below, the low byte is already zero and nothing is read.
    EXPECT_EQ(UiChSlotOrderRead({0x0103, 0x0002, 0x0504}), (std::vector<uint8_t>{3, 1, 2}));
    EXPECT_EQ(UiChSlotOrderRead({0x0201}), (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(UiChSlotOrderRead({0x0200}), (std::vector<uint8_t>{}));
    EXPECT_EQ(UiChSlotOrderRead({}), (std::vector<uint8_t>{}));
}

TEST(UiChList, SavedOrderIsAppliedOrRepaired) {
    struct Case {
        const char* name;
        std::u16string saved;
        std::vector<int32_t> slots;  // of A, B, C, empty, empty
        bool valid;
    };
    // A bad byte costs only its own entry the slot. For bytes 3, 3, 1 A takes slot 2, B's repeat
    // is refused, C takes slot 0, and B gets the free slot 1. 0xFF is -1 as a signed byte. Bytes
    // past the fifth entry are not looked at, so 6, 7 and 8 do not make the value invalid.
    const Case kCases[] = {
        {"empty value: name order", u"", {0, 1, 2, 3, 4}, true},
        {"three slots", {0x0103, 0x0002}, {2, 0, 1, 3, 4}, true},
        {"partial: free slots handed out in order", {0x0004}, {3, 0, 1, 2, 4}, true},
        {"repeated byte", {0x0303, 0x0001}, {2, 1, 0, 3, 4}, false},
        {"byte beyond the list", {0x0109}, {1, 0, 2, 3, 4}, false},
        {"negative byte", {0x01FF}, {1, 0, 2, 3, 4}, false},
        {"more bytes than entries", {0x0201, 0x0403, 0x0605, 0x0807}, {0, 1, 2, 3, 4}, true},
    };
    for (const Case& c : kCases) {
        auto list = Built({Character(u"A"), Character(u"B"), Character(u"C")}, 5);
        EXPECT_EQ(UiChListApplySavedOrder(&list, c.saved), c.valid) << c.name;
        std::vector<int32_t> slots;
        for (const UiChListEntry& e : list)
            slots.push_back(e.slot);
        EXPECT_EQ(slots, c.slots) << c.name;
    }
}

TEST(UiChList, CustomOrderSavesOnlyARepairedValue) {
    FakeStore empty;
    auto list = Built({Character(u"A"), Character(u"B")}, 3);
    UiChListOrder(&list, UI_CH_SORT_CUSTOM, empty);
    // An empty value is valid and means name order, so merely showing the list must not create a
    // saved order.
    EXPECT_EQ(empty.saves, 0u);
    EXPECT_EQ(Names(list), u"A,B,-,");

    FakeStore repeated({0x0202});
    list = Built({Character(u"A"), Character(u"B")}, 3);
    UiChListOrder(&list, UI_CH_SORT_CUSTOM, repeated);
    EXPECT_EQ(repeated.saves, 1u);
    EXPECT_EQ(Names(list), u"B,A,-,");  // A keeps slot 1, B takes the free slot 0
    // The bytes stay in name order although the list is now in slot order: A's 2 is the low byte
    // and B's 1 the high byte.
    EXPECT_EQ(repeated.value, (std::u16string{0x0102, 0x0000, 0x0000}));
    // The repaired value reads back valid.
    list = Built({Character(u"A"), Character(u"B")}, 3);
    EXPECT_TRUE(UiChListApplySavedOrder(&list, repeated.value));
}

TEST(UiChList, PvpOrderPutsPvpCharactersFirst) {
    FakeStore store;
    auto list = Built({Character(u"Alf"), Character(u"Zoe", PVP), Character(u"Bea", PVP)}, 4);
    UiChListOrder(&list, UI_CH_SORT_PVP, store);
    EXPECT_EQ(Names(list), u"Bea,Zoe,Alf,-,");
    // Only the custom order may write to the store; looking at another order must leave the
    // player's arrangement alone.
    EXPECT_EQ(store.saves, 0u);
}

// Every order checked against the order a brute-force search finds: among
// all permutations of six entries, the one in which no pair is out of order.
TEST(UiChList, EachModeMatchesTheBruteForceOrderOfSixEntries) {
    // Five characters for six entries: the sixth is the empty slot added by Built, so its place is
    // checked too.
    const std::vector<NetCharacterSummary> six = {Character(u"Eve", PVP), Character(u"Dan"),
                                                  Character(u"Cat", BROKEN), Character(u"Bob", PVP),
                                                  Character(u"Al")};
    // Reference ranks written out by hand: PvP, plain, undecodable, empty.
    auto rank = [](const UiChListEntry& e) {
        std::u16string n = e.summary.name;
        if (n.empty())
            return 3;
        if (n == u"Eve" || n == u"Bob")
            return 0;
        return n == u"Cat" ? 2 : 1;
    };
    // A strict order: rank first in PvP mode, then named before empty, then by name. Equal entries
    // are before each other in neither direction.
    auto before = [&](const UiChListEntry& a, const UiChListEntry& b, uint32_t mode) {
        if (mode == UI_CH_SORT_PVP && rank(a) != rank(b))
            return rank(a) < rank(b);
        std::u16string na = a.summary.name, nb = b.summary.name;
        if (na.empty() != nb.empty())
            return nb.empty();
        return na < nb;
    };
    auto base = Built(six, 6);
    for (uint32_t mode : {UI_CH_SORT_NAME, UI_CH_SORT_PVP}) {
        std::array<int, 6> p = {0, 1, 2, 3, 4, 5};
        std::vector<std::u16string> sorted;
        do {
            bool ok = true;
            // An arrangement passes when no later entry belongs before an earlier one.
            for (int i = 0; i < 6 && ok; ++i)
                for (int j = i + 1; j < 6 && ok; ++j)
                    ok = !before(base[p[j]], base[p[i]], mode);
            if (ok) {
                std::vector<UiChListEntry> l;
                for (int i : p)
                    l.push_back(base[i]);
                sorted.push_back(Names(l));
            }
        } while (std::next_permutation(p.begin(), p.end()));
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        // One distinct result proves that the reference order leaves no ties, so the comparison
        // below has a single right answer.
        ASSERT_EQ(sorted.size(), 1u) << mode;
        // Whatever order the summaries come in, the result is that one.
        std::array<int, 5> q = {0, 1, 2, 3, 4};
        // Runs through all 120 input orders, so the result cannot depend on the order in which
        // summaries arrive.
        do {
            std::vector<NetCharacterSummary> in;
            for (int i : q)
                in.push_back(six[i]);
            auto list = Built(in, 6);
            FakeStore store;
            UiChListOrder(&list, mode, store);
            ASSERT_EQ(Names(list), sorted[0]) << mode;
        } while (std::next_permutation(q.begin(), q.end()));
    }
    // Custom order: every arrangement of six slots saved, read back in place.
    std::array<int, 6> p = {0, 1, 2, 3, 4, 5};
    const std::vector<NetCharacterSummary> named = {Character(u"A"), Character(u"B"), Character(u"C"),
                                                    Character(u"D"), Character(u"E"), Character(u"F")};
    do {
        std::u16string saved;
        // p[i] is the slot of the i-th name. Slots 2 and 0 give 3 | 1 << 8 = 0x0103. No zero unit
        // is added, so the reader must also stop at the end of the value.
        for (int i = 0; i < 6; i += 2)
            saved += static_cast<char16_t>((p[i] + 1) | (p[i + 1] + 1) << 8);
        FakeStore store(saved);
        auto list = Built(named, 6);
        UiChListOrder(&list, UI_CH_SORT_CUSTOM, store);
        // A full permutation has no repeated or out-of-range byte, so nothing may count as
        // repaired.
        ASSERT_EQ(store.saves, 0u);
        for (int i = 0; i < 6; ++i)
            ASSERT_EQ(list[p[i]].summary.name[0], u'A' + i);
    } while (std::next_permutation(p.begin(), p.end()));
}

TEST(UiChList, RemovingACharacterFreesItsSlotAndKeepsTheOthers) {
    // A in slot 2, B in slot 0, C in slot 1; B is deleted.
    FakeStore store({0x0103, 0x0002});
    // The summaries no longer contain B, yet its byte can only be found by its old place in name
    // order, which is why the name is passed as well.
    UiChListRemoveCharacter(u"B", {Character(u"A"), Character(u"C")}, 3, store);
    EXPECT_EQ(store.saves, 1u);
    // Bytes 3, 1, 2 lose the middle one and become 3, 2. Closing the gap in the slots instead
    // would move A and C.
    EXPECT_EQ(store.value, (std::u16string{0x0203, 0x0000}));
    auto list = Built({Character(u"A"), Character(u"C")}, 3);
    UiChListOrder(&list, UI_CH_SORT_CUSTOM, store);
    EXPECT_EQ(Names(list), u"-,C,A,");
}

TEST(UiChList, RenamingACharacterKeepsEverySlot) {
    // Ann 2, Bo 0, Cid 1; Ann becomes Zoe, last in name order.
    for (bool shellRenamedFirst : {false, true}) {
        FakeStore store({0x0103, 0x0002});
        std::vector<NetCharacterSummary> now = {Character(shellRenamedFirst ? u"Zoe" : u"Ann"),
                                                Character(u"Bo"), Character(u"Cid")};
        UiChListRenameCharacter(u"Ann", u"Zoe", now, 3, store);
        EXPECT_EQ(store.saves, 1u);
        auto list = Built({Character(u"Zoe"), Character(u"Bo"), Character(u"Cid")}, 3);
        UiChListOrder(&list, UI_CH_SORT_CUSTOM, store);
        // In name order the bytes go from 3, 1, 2 for Ann, Bo, Cid to 1, 2, 3 for Bo, Cid, Zoe.
        // Left unmoved, Ann's 3 would go to Bo.
        EXPECT_EQ(Names(list), u"Bo,Cid,Zoe,") << shellRenamedFirst;
    }
    // Without a saved order nothing is written.
    FakeStore none;
    UiChListRenameCharacter(u"Ann", u"Zoe", {Character(u"Zoe")}, 2, none);
    EXPECT_EQ(none.saves, 0u);
}

}  // namespace
