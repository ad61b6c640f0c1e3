#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextSelectable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Items measure 50 wide and as high as their user data's high half; they
// sort by the low half of their user data.
int32_t ItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_MEASURE) {
        static_cast<FrameMeasureRec*>(data)->desired[0] = 50;
        static_cast<FrameMeasureRec*>(data)->desired[1] = float(FrameGetUserData(hdr.frameId) >> 16);
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

uint32_t ByKey(FrameId a, FrameId b) {
    return (FrameGetUserData(a) & 0xFFFF) > (FrameGetUserData(b) & 0xFFFF) ? 1 : 0;
}

class CtlFrameListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 400});
    }
    FrameId List(uint32_t styles = 0, FrameProc proc = CtlFrameListProc) {
        return Make(m_parent, proc, styles, m_nextCode++, {0, 0}, {100, 200});
    }
    // The user data is set before the list sorts, through the create
    // parameter's procedure below.
    FrameId Add(FrameId list, uint32_t code, uint32_t key, uint32_t height = 10) {
        s_nextData = key | (height << 16);
        return CtlFrameListAddItem(list, 0, code, KeyedItemProc, 0);
    }
    static int32_t KeyedItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_CREATE)
            FrameSetUserData(hdr.frameId, s_nextData);
        return ItemProc(hdr, data, out);
    }
    std::vector<uint32_t> Order(FrameId list) {
        std::vector<uint32_t> codes;
        uint32_t code = 0;
        FrameId item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code);
        while (item) {
            codes.push_back(code);
            item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, nullptr, &code);
        }
        return codes;
    }
    // A keyed item that resorts the list's item s_resortWhileMaking while it
    // is being made.
    static int32_t ResortingItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
        const int32_t result = KeyedItemProc(hdr, data, out);
        if (hdr.msgId == FRAME_MSG_CREATE && s_resortWhileMaking)
            CtlFrameListResortItem(FrameGetParent(hdr.frameId), s_resortWhileMaking);
        return result;
    }
    static inline uint32_t s_nextData = 0;
    static inline uint32_t s_resortWhileMaking = 0;
    FrameId m_parent = 0;
};

TEST_F(CtlFrameListTest, SortedAddsKeepEqualItemsInOrderButAheadOfAnEqualFirst) {
    const FrameId list = List();
    CtlFrameListSetSortFunc(list, ByKey);
    const uint32_t keys[] = {5, 3, 9, 5, 1, 9, 1};
    for (uint32_t i = 0; i < 7; ++i)
        Add(list, 10 + i, keys[i]);
    // 1s: 14 then 16, except that 16, equal to the first, went in front.
    EXPECT_EQ(Order(list), (std::vector<uint32_t>{16, 14, 11, 10, 13, 12, 15}));
}

// Many sorted adds between removals, outside creations and moves stay in
// key order, equal keys in the order they came.
TEST_F(CtlFrameListTest, SortedAddsStaySortedAcrossOtherChanges) {
    const FrameId list = List();
    CtlFrameListSetSortFunc(list, ByKey);
    uint32_t code = 100, seed = 7;
    auto key = [&seed] { return (seed = seed * 1103515245 + 12345) >> 16 & 15; };
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 25; ++i)
            Add(list, code++, key());
        CtlFrameListDestroyItem(list, code - 3);
        s_nextData = key();
        FrameCreate(list, 0, code++, KeyedItemProc, 0, nullptr);  // made behind the list's back, then placed
        CtlFrameListResortItem(list, code - 1);
        CtlFrameListMoveItem(list, code - 5, CTL_FRAMELIST_FIRST, 0);
        CtlFrameListResortItem(list, code - 5);
    }
    const std::vector<uint32_t> order = Order(list);
    ASSERT_EQ(order.size(), 4u * 25);
    for (size_t i = 1; i < order.size(); ++i) {
        const uint32_t a = FrameGetUserData(CtlFrameListGetItemFrameId(list, order[i - 1])) & 0xFFFF;
        const uint32_t b = FrameGetUserData(CtlFrameListGetItemFrameId(list, order[i])) & 0xFFFF;
        EXPECT_LE(a, b) << i;
    }
}

// An item's creation may resort another item of the list (a group whose
// title arrives while the next group is being made): the add must still
// place the new item and later resorts among the real order, not a kept
// order that the nested resort already read with the new item in it.
TEST_F(CtlFrameListTest, ResortsDuringAnAddKeepTheListSorted) {
    struct Case {
        uint32_t resortWhileMaking[4];  // per add of codes 1..4: a code to resort while it is made, or 0
        std::vector<uint32_t> resortAfter;
    };
    const Case kCases[] = {
        {{0, 0, 0, 1}, {2}},
        {{0, 0, 1, 1}, {1, 2}},
        {{0, 1, 2, 3}, {2, 3, 1}},
        {{0, 0, 2, 1}, {2, 4, 3}},
        {{0, 0, 0, 0}, {1, 2, 3, 4}},
    };
    // Keys 3, 2, 1, 0 for codes 1..4: every add goes in front.
    for (const Case& c : kCases) {
        const FrameId list = List();
        CtlFrameListSetSortFunc(list, ByKey);
        for (uint32_t code = 1; code <= 4; ++code) {
            s_resortWhileMaking = c.resortWhileMaking[code - 1];
            s_nextData = 4 - code;
            CtlFrameListAddItem(list, 0, code, ResortingItemProc, 0);
        }
        s_resortWhileMaking = 0;
        for (uint32_t code : c.resortAfter)
            CtlFrameListResortItem(list, code);
        EXPECT_EQ(Order(list), (std::vector<uint32_t>{4, 3, 2, 1}))
            << c.resortWhileMaking[2] << c.resortWhileMaking[3];
    }
}

// Frames made elsewhere and adopted land where the same items added would,
// keep their ids, leave their holder and are stacked by the list.
TEST_F(CtlFrameListTest, AdoptedFramesSortInAsAddedItemsAndKeepTheirIds) {
    const FrameId added = List(), adopted = List(CTL_FRAMELIST_STYLE_SELECT_FIRST, CtlFrameListSelProc);
    CtlFrameListSetSortFunc(added, ByKey);
    CtlFrameListSetSortFunc(adopted, ByKey);
    const FrameId holder = FrameCreate(m_parent, 0, 999, nullptr, 0, nullptr);
    const uint32_t keys[] = {5, 3, 9, 5, 1, 9, 1};
    std::vector<FrameId> frames;
    for (uint32_t i = 0; i < 7; ++i) {
        Add(added, 10 + i, keys[i]);
        s_nextData = keys[i] | (10u << 16);
        frames.push_back(FrameCreate(holder, 0x300, 50 + i, KeyedItemProc, 0, nullptr));
    }
    for (uint32_t i = 0; i < 7; ++i)
        CtlFrameListAdoptItem(adopted, frames[i], 10 + i);
    EXPECT_EQ(Order(adopted), Order(added));
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(CtlFrameListGetItemFrameId(adopted, 10 + i), frames[i]) << i;
    EXPECT_EQ(FrameGetRelative(holder, FRAME_REL_FIRST_CHILD, 0), 0u);
    uint32_t selected = 0;
    ASSERT_TRUE(CtlFrameListGetSelection(adopted, &selected));
    EXPECT_EQ(selected, 10u) << "the first adopted of an empty list";
    Pass();
    MathRect addedRect, adoptedRect;
    for (uint32_t code : {16u, 12u}) {
        CtlFrameListGetItemRect(added, code, &addedRect);
        CtlFrameListGetItemRect(adopted, code, &adoptedRect);
        EXPECT_FLOAT_EQ(adoptedRect.y0 - adoptedRect.y1, addedRect.y0 - addedRect.y1) << code;
        EXPECT_FLOAT_EQ(adoptedRect.y1 - FrameGetOuterRect(adopted).y1, addedRect.y1 - FrameGetOuterRect(added).y1)
            << code;
    }
}

// An item of another list moves straight over: it sorts in where the same
// item added would, the list it left forgets it (its selection moves on, its
// order and later sorted adds hold without it) and both lists stack their
// items again.
TEST_F(CtlFrameListTest, AnItemOfAnotherListMovesStraightOver) {
    const FrameId from = List(CTL_FRAMELIST_STYLE_KEEP_SELECTION, CtlFrameListSelProc);
    const FrameId to = List(), added = List();
    for (FrameId list : {from, to, added})
        CtlFrameListSetSortFunc(list, ByKey);
    for (uint32_t key : {1u, 3u, 5u, 7u})
        Add(from, key, key);
    for (uint32_t key : {2u, 6u}) {
        Add(to, key, key);
        Add(added, key, key);
    }
    Add(added, 5, 5);
    CtlFrameListSelectItem(from, 5);
    Pass();
    const FrameId moved = CtlFrameListGetItemFrameId(from, 5);
    CtlFrameListAdoptItem(to, moved, 5);
    EXPECT_EQ(FrameGetParent(moved), to);
    EXPECT_EQ(CtlFrameListGetItemFrameId(to, 5), moved);
    EXPECT_EQ(Order(to), Order(added));
    EXPECT_EQ(Order(from), (std::vector<uint32_t>{1, 3, 7}));
    uint32_t selected = 0;
    ASSERT_TRUE(CtlFrameListGetSelection(from, &selected));
    EXPECT_EQ(selected, 7u) << "the selection moves to the next item";
    // The list it left sorts new items in among the ones it still holds.
    Add(from, 4, 4);
    Add(from, 8, 8);
    EXPECT_EQ(Order(from), (std::vector<uint32_t>{1, 3, 4, 7, 8}));
    Pass();
    MathRect toRect, addedRect;
    for (uint32_t code : {2u, 5u, 6u}) {
        CtlFrameListGetItemRect(to, code, &toRect);
        CtlFrameListGetItemRect(added, code, &addedRect);
        EXPECT_FLOAT_EQ(toRect.y1 - FrameGetOuterRect(to).y1, addedRect.y1 - FrameGetOuterRect(added).y1) << code;
    }
    MathRect fromRect;
    CtlFrameListGetItemRect(from, 3, &fromRect);
    EXPECT_FLOAT_EQ(FrameGetOuterRect(from).y1 - fromRect.y1, 10) << "item 3, second, starts one item below the top";
}

TEST_F(CtlFrameListTest, SortAllIsAStableMerge) {
    const FrameId list = List();
    const uint32_t keys[] = {4, 2, 4, 1, 3, 2, 0, 4, 1};
    for (uint32_t i = 0; i < 9; ++i)
        Add(list, 20 + i, keys[i]);
    CtlFrameListSetSortFunc(list, ByKey);
    EXPECT_EQ(Order(list), (std::vector<uint32_t>{26, 23, 28, 21, 25, 24, 20, 22, 27}));
    FrameSetUserData(CtlFrameListGetItemFrameId(list, 26), 9 | (10 << 16));
    CtlFrameListResortItem(list, 26);
    EXPECT_EQ(Order(list).back(), 26u);
}

TEST_F(CtlFrameListTest, SortAllOrdersLikeAStableSortAndKeepsSortedAddsRight) {
    // Keys drawn from a small range so equal keys are common; each size
    // sorted in one go must come out as std::stable_sort orders the keys,
    // and an add afterwards must land among them in its place.
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (uint32_t count : {0u, 1u, 2u, 3u, 7u, 64u, 170u}) {
        const FrameId list = List();
        std::vector<std::pair<uint32_t, uint32_t>> expected;  // key, code
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t key = next() % 9;
            Add(list, 100 + i, key);
            expected.push_back({key, 100 + i});
        }
        CtlFrameListSetSortFunc(list, ByKey);
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<uint32_t> codes;
        for (const auto& e : expected)
            codes.push_back(e.second);
        EXPECT_EQ(Order(list), codes) << count;

        // After every equal item already there, unless the first item is
        // equal: an add not after the first goes ahead of it.
        Add(list, 99, 4);
        const bool aheadOfFirst = !expected.empty() && expected.front().first >= 4;
        const auto at = aheadOfFirst ? expected.begin()
                                     : std::upper_bound(expected.begin(), expected.end(), std::make_pair(4u, ~0u));
        codes.insert(codes.begin() + (at - expected.begin()), 99);
        EXPECT_EQ(Order(list), codes) << count;
        FrameDestroy(list);
    }
}

TEST_F(CtlFrameListTest, DefaultStackingLeavesGapsOnlyForKeptHiddenItems) {
    for (uint32_t styles : {0u, uint32_t(CTL_FRAMELIST_STYLE_KEEP_HIDDEN)}) {
        const FrameId list = List(styles);
        Add(list, 1, 0, 10);
        Add(list, 2, 0, 20);
        const FrameId third = Add(list, 3, 0, 30);
        CtlFrameListShowItem(list, 2, false);
        Pass();
        const MathRect r = FrameGetOuterRect(third), l = FrameGetClientRect(list);
        EXPECT_FLOAT_EQ(l.y1 - r.y1, styles ? 30.0f : 10.0f) << styles;
        const MathVec2 size = FrameMeasure(list, {100, 0});
        EXPECT_FLOAT_EQ(size.y, styles ? 60.0f : 40.0f);
        FrameDestroy(list);
    }
}

TEST_F(CtlFrameListTest, EmptyListsAndHiddenItems) {
    const FrameId list = List(), fit = List(CTL_FRAMELIST_STYLE_FIT_WIDTH);
    EXPECT_TRUE(CtlFrameListIsEmpty(list));
    EXPECT_FLOAT_EQ(FrameMeasure(list, {100, 0}).x, 100);
    EXPECT_FLOAT_EQ(FrameMeasure(fit, {100, 0}).x, 0);
    Add(list, 1, 0);
    CtlFrameListShowItem(list, 1, false);
    FrameId item = 99;
    uint32_t code = 99;
    EXPECT_EQ(CtlFrameListFindShownItem(list, CTL_FRAMELIST_FIRST, 0, &item, &code), 0u);
    EXPECT_EQ(item, 0u);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(CtlFrameListIsItemShown(list, 1));
}

TEST_F(CtlFrameListTest, ItemNotificationsReachTheParent) {
    const FrameId list = List();
    const FrameId item = Add(list, 7, 0);
    FrameNotify(item, 12, 34, nullptr);
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, uint32_t(CTL_FRAMELIST_NOTIFY_ITEM));
}

class CtlSelectListTest : public CtlFrameListTest {
protected:
    FrameId AddText(FrameId list, uint32_t code, const char16_t* text) {
        const FrameId item = CtlFrameListAddItem(list, 0, code, CtlTextSelectableProc, 0);
        CtlTextSelectableSetText(item, text);
        return item;
    }
};

TEST_F(CtlSelectListTest, SelectFirstPicksTheFirstItemOnly) {
    const FrameId list = List(CTL_FRAMELIST_STYLE_SELECT_FIRST, CtlFrameListSelProc);
    const FrameId first = AddText(list, 1, u"one");
    AddText(list, 2, u"two");
    uint32_t code = 0;
    EXPECT_TRUE(CtlFrameListGetSelection(list, &code));
    EXPECT_EQ(code, 1u);
    EXPECT_TRUE(CtlTextSelectableIsSelected(first));
    EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"9:1"}));
}

TEST_F(CtlSelectListTest, HidingTheSelectionClearsOrMovesIt) {
    for (uint32_t styles : {0u, uint32_t(CTL_FRAMELIST_STYLE_KEEP_SELECTION)}) {
        const FrameId list = List(styles, CtlFrameListSelProc);
        for (uint32_t code = 1; code <= 3; ++code)
            AddText(list, code, u"x");
        CtlFrameListSelectItem(list, 2);
        TakeNotices();
        CtlFrameListShowItem(list, 2, false);
        uint32_t code = 0;
        const bool has = CtlFrameListGetSelection(list, &code);
        if (styles) {
            EXPECT_TRUE(has);
            EXPECT_EQ(code, 3u);
            EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"8:2", "9:3"}));
        } else {
            EXPECT_FALSE(has);
            EXPECT_EQ(TakeNotices(), (std::vector<std::string>{"8:2"}));
        }
        EXPECT_DEATH(CtlFrameListSelectItem(list, 2), "FrameIsShown");
        FrameDestroy(list);
    }
}

TEST_F(CtlSelectListTest, ClickSelectsAndDisablingTheSelectionGivesItUp) {
    const FrameId list = List(CTL_FRAMELIST_STYLE_KEEP_SELECTION, CtlFrameListSelProc);
    const FrameId a = AddText(list, 1, u"a");
    const FrameId b = AddText(list, 2, u"b");
    MouseDown(b, 2, 2);
    uint32_t code = 0;
    EXPECT_TRUE(CtlFrameListGetSelection(list, &code));
    EXPECT_EQ(code, 2u);
    FrameEnable(b, false);
    EXPECT_TRUE(CtlFrameListGetSelection(list, &code));
    EXPECT_EQ(code, 1u) << "moved to the neighbour before it";
    EXPECT_TRUE(CtlTextSelectableIsSelected(a));
    EXPECT_FALSE(CtlTextSelectableIsSelected(b));
}

TEST(CtlNaturalOrder, NumbersCompareByValueWhereTheRestIsEqual) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int32_t expected;
    };
    const Case kCases[] = {
        {u"item 2", u"item 10", -1},
        {u"item 10", u"item 9", 1},
        {u"a10b", u"a9c", -1},   // b before c decides
        {u"x010", u"x8", 0},     // octal 010 is 8
        {u"x0x1F", u"x31", 0},   // hexadecimal
        {u"abc", u"abd", -1},
        {u"same", u"same", 0},
        {u"v99999999999999999999999", u"v1", 1},  // saturates, never wraps
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(CtlTextSelectableCompareText(c.a, c.b), c.expected) << std::string(c.a, c.a + 3);
        EXPECT_EQ(CtlTextSelectableCompareText(c.b, c.a), -c.expected);
    }
}

TEST_F(CtlSelectListTest, SelectableTextsSortNaturally) {
    const FrameId list = List(0, CtlFrameListSelProc);
    CtlFrameListSetSortFunc(list, CtlTextSelectableSortFunc);
    const char16_t* texts[] = {u"Slot 10", u"Slot 2", u"Slot 1", u"Bag"};
    for (uint32_t i = 0; i < 4; ++i) {
        // Texts arrive after the add, so each item is resorted once it has one.
        AddText(list, 40 + i, texts[i]);
        CtlFrameListResortItem(list, 40 + i);
    }
    EXPECT_EQ(Order(list), (std::vector<uint32_t>{43, 42, 41, 40}));
}

using CtlFrameListDeathTest = CtlFrameListTest;

TEST_F(CtlFrameListDeathTest, AnItemOfTheListIsNotAdoptedAgain) {
    const FrameId list = List();
    const FrameId item = Add(list, 1, 1);
    EXPECT_DEATH(CtlFrameListAdoptItem(list, item, 1), "moves within it");
}

}  // namespace
