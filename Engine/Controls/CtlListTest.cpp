/*
 * Drives the list control through its public calls, simulated keys and mouse input, and notices
 * sent in the scroll bar's name, then checks the selection, the top row, the stored items and the
 * notices that come back. The fixture creates a parent frame, and each test makes its own lists in
 * it and fills them with coded texts, which have to be pumped before they can be read back.
 * Notices from all lists collect in one shared record, so tests clear it before the step they want
 * to observe. Y grows upward in every point and rect, so the first row of a list 300 high lies
 * just below y = 300.
 */
#include "Engine/Controls/CtlList.h"

#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An owner that measures every cell 50 x 10 and draws nothing.
int32_t OwnerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const FrameNotifyRec* rec = static_cast<const FrameNotifyRec*>(data);
        // The record carries a pointer to the size, so the answer is written in place and the
        // return value plays no part.
        if (rec->notifyId == CTL_LIST_NOTIFY_MEASURE_ITEM)
            *reinterpret_cast<const CtlListMeasureItem*>(rec->param)->size = {50, 10};
    }
    return FrameCallBase(hdr, data, out);
}

// Shares the parent frame and the text source among the helpers below.
class CtlListTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {600, 500});
    }
    // Each list gets a fresh code, so one test can hold several lists under the same parent.
    FrameId List(uint32_t styles = 0, const CtlListCreate* create = nullptr, MathVec2 size = {200, 300}) {
        return Make(m_parent, CtlListProc, styles, m_nextCode++, {10, 10}, size, uintptr_t(create));
    }
    // Rows "row0".."rowN-1"; the rows in disabled are not selectable.
    void Fill(FrameId list, uint32_t rows, std::vector<uint32_t> disabled = {}) {
        // Row i also gets the value 100 + i, which lets a search by value be told from one by
        // text.
        for (uint32_t i = 0; i < rows; ++i) {
            const std::u16string coded = m_texts.Coded(u"row" + Num(i));
            const bool off = std::find(disabled.begin(), disabled.end(), i) != disabled.end();
            CtlListInsertText(list, coded.c_str(), off ? uint32_t(CtlListItem::STATE_DISABLED) : 0u, 100 + i);
        }
        // The texts become readable here; before this the rows have nothing to show.
        m_texts.Pump();
    }
    static std::u16string Num(uint32_t i) {
        const std::string s = std::to_string(i);
        // Decimal digits have the same codes in both character types, so copying them one by one
        // is enough.
        return std::u16string(s.begin(), s.end());
    }
    // Returns the rows from the select notices in order and then drops notices of every kind, so
    // each call covers what happened since the previous one.
    std::vector<uint32_t> Selects() {
        std::vector<uint32_t> rows;
        for (const CtlNotice& n : m_notices)
            if (n.notifyId == CTL_LIST_NOTIFY_SELECT)
                rows.push_back(uint32_t(n.param));
        m_notices.clear();
        return rows;
    }
    CtlListItem HeaderItem(const char16_t* text) {
        m_headerTexts.push_back(m_texts.Coded(text));
        CtlListItem item = {};
        item.fieldMask = CtlListItem::FIELD_TEXT;
        item.text = m_headerTexts.back().data();
        return item;
    }
    // Collects the quads of all models in one layer into a flat list, losing which model each came
    // from.
    std::vector<MathRect> LayerQuads(FrameId frame, uint32_t layer) {
        TArray<HGrModel> models(16);
        FrameContentGetLayerModels(frame, layer, &models);
        std::vector<MathRect> rects;
        for (HGrModel model : models)
            for (uint32_t i = 0; i < GrModelGetQuadCount(model); ++i)
                rects.push_back(GrModelGetQuad(model, i).rect);
        return rects;
    }

    CtlTestTexts m_texts;
    std::vector<std::u16string> m_headerTexts;
    FrameId m_parent = 0;
};

// The selection follows the item, not the index: with row 1 selected, an insertion at 0 makes it
// 2, and an append leaves it there.
TEST_F(CtlListTest, InsertingBeforeTheSelectionMovesItQuietly) {
    const FrameId list = List();
    Fill(list, 3);
    CtlListSelect(list, 1);
    const std::u16string coded = m_texts.Coded(u"new");
    CtlListItem item = {};
    item.fieldMask = CtlListItem::FIELD_TEXT | CtlListItem::FIELD_INDEX;
    item.text = const_cast<char16_t*>(coded.c_str());
    item.index = 0;
    EXPECT_EQ(CtlListInsert(list, &item), 0u);
    EXPECT_EQ(CtlListGetSelection(list), 2u);
    item.index = 9;  // past the end appends
    EXPECT_EQ(CtlListInsert(list, &item), 4u);
    EXPECT_EQ(CtlListGetSelection(list), 2u);
    // Nothing was cleared since CtlListSelect, so this covers that call as well: selecting from
    // code raises no notice.
    EXPECT_TRUE(Selects().empty());
    m_texts.Pump();
    // The old row 1 is still the selected one, now at index 2.
    EXPECT_EQ(CtlListGetText(list, 2), u"row1");
}

// Deleting the selected row picks a neighbor: first the row that took its place, then rows toward
// 0, then rows toward the end.
TEST_F(CtlListTest, DeletingTheSelectionChoosesTheNearestSelectableRow) {
    struct Case {
        uint32_t rows;
        std::vector<uint32_t> disabled;
        uint32_t selected;
        uint32_t expected;  // after deleting the selected row
    };
    const Case kCases[] = {
        {4, {}, 3, 2},                        // the last row: the one before it
        {4, {}, 1, 1},                        // the row that took its place
        {5, {2}, 1, 0},                       // toward row 0 first (the new row 1 is old row 2)
        {5, {0, 2}, 1, 2},                    // none toward row 0: from there toward the end
        {3, {0, 2}, 1, CTL_LIST_INDEX_NULL},  // nothing selectable is left
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.selected);
        const FrameId list = List();
        Fill(list, c.rows, c.disabled);
        CtlListSelect(list, c.selected);
        m_notices.clear();
        // A null index deletes the selected row.
        CtlListDelete(list, CTL_LIST_INDEX_NULL);
        EXPECT_EQ(CtlListGetCount(list), c.rows - 1);
        EXPECT_EQ(CtlListGetSelection(list), c.expected);
        // Exactly one notice is expected, even if the index stays the same, as with 1 to 1, or if
        // no row is left to select.
        EXPECT_EQ(Selects(), (std::vector<uint32_t>{c.expected}));
        FrameDestroy(list);
    }
}

// Removing row 0 shifts the selection from 3 to 2. Removing row 3 then takes old row 4, which lies
// past the selection and shifts nothing.
TEST_F(CtlListTest, DeletingOtherRowsKeepsTheSelectedItem) {
    const FrameId list = List();
    Fill(list, 5);
    CtlListSelect(list, 3);
    CtlListDelete(list, 0);
    EXPECT_EQ(CtlListGetSelection(list), 2u);
    CtlListDelete(list, 3);
    CtlListDelete(list, 77);  // past the end: nothing
    EXPECT_EQ(CtlListGetSelection(list), 2u);
    EXPECT_EQ(CtlListGetText(list, 2), u"row3");
    EXPECT_TRUE(Selects().empty());
}

// The header is an ordinary row 0 for counting and reading text, but selection, keys, deletion and
// clearing leave it alone.
TEST_F(CtlListTest, TheHeaderIsNeverSelectedNorCleared) {
    CtlListItem header[2] = {HeaderItem(u"Name"), HeaderItem(u"Level")};
    // Two columns take one width; that of the last column is not passed.
    const float widths[] = {0.6f};
    const CtlListCreate create = {2, widths, header};
    const FrameId list = List(CTL_LIST_STYLE_HEADER | CTL_STYLE_TAB_STOP, &create);
    for (uint32_t i = 0; i < 3; ++i) {
        CtlListItem row[2] = {HeaderItem(u"n"), HeaderItem(u"l")};
        CtlListInsert(list, row);
    }
    m_texts.Pump();
    // Three data rows and the header.
    EXPECT_EQ(CtlListGetCount(list), 4u);
    EXPECT_EQ(CtlListGetText(list, 0, 1), u"Level");
    CtlListSelect(list, 0);
    EXPECT_EQ(CtlListGetSelection(list), CTL_LIST_INDEX_NULL);
    CtlListSelect(list, 1);
    // Row 1 is the first data row, so the key has nowhere to go and the selection stays.
    Key(list, KEY_UP);
    EXPECT_EQ(CtlListGetSelection(list), 1u);
    // A death test runs its statement in a child process, so the list here is still whole for the
    // checks that follow.
    EXPECT_DEATH(CtlListDelete(list, 0), "CTL_LIST_INDEX_HEADER");
    CtlListClear(list);
    EXPECT_EQ(CtlListGetCount(list), 1u);
    EXPECT_EQ(CtlListGetSelection(list), CTL_LIST_INDEX_NULL);
}

// Each key press raises one select notice with the resulting row, even if the selection did not
// move.
TEST_F(CtlListTest, EveryKeyReportsTheSelection) {
    const FrameId list = List(CTL_STYLE_TAB_STOP);
    Fill(list, 4, {2});
    Key(list, KEY_DOWN);    // none: row 0
    Key(list, KEY_DOWN);    // row 1
    Key(list, KEY_DOWN);    // row 2 is not selectable: row 3
    Key(list, KEY_DOWN);    // nothing further: stays
    Key(list, KEY_UP);      // skips row 2
    Key(list, 'A');         // any key
    // Six keys give six notices; the second 3 and the second 1 come from keys that changed
    // nothing.
    EXPECT_EQ(Selects(), (std::vector<uint32_t>{0, 1, 3, 3, 1, 1}));
    CtlListSelect(list, CTL_LIST_INDEX_NULL);
    Key(list, KEY_UP);  // none: from the last row
    EXPECT_EQ(Selects(), (std::vector<uint32_t>{3}));
}

// Tries the three ways to select in turn: a call, a key and a press inside the first row.
TEST_F(CtlListTest, NoSelectIgnoresEveryRequest) {
    const FrameId list = List(CTL_LIST_STYLE_NO_SELECT);
    Fill(list, 3);
    Pass();
    CtlListSelect(list, 1);
    Key(list, KEY_DOWN);
    MouseDown(list, 5, 300 - 5);
    EXPECT_EQ(CtlListGetSelection(list), CTL_LIST_INDEX_NULL);
    EXPECT_TRUE(Selects().empty());
}

// Setting fewer images or bytes than the item holds replaces the leading ones and keeps the rest;
// it neither shortens nor lengthens the stored arrays.
TEST_F(CtlListTest, ImagesAndDataOverwriteOnlyTheFront) {
    const FrameId list = List();
    uint32_t images[3] = {1, 2, 3};
    uint8_t data[4] = {1, 2, 3, 4};
    CtlListItem item = {};
    item.fieldMask = CtlListItem::FIELD_IMAGES | CtlListItem::FIELD_DATA;
    item.imageCount = 3;
    item.images = images;
    item.dataBytes = 4;
    item.data = data;
    CtlListInsert(list, &item);

    uint32_t front[1] = {9};
    uint8_t byte[1] = {7};
    CtlListItem set = {};
    set.fieldMask = CtlListItem::FIELD_IMAGES | CtlListItem::FIELD_DATA;
    set.index = 0;
    set.imageCount = 1;
    set.images = front;
    set.dataBytes = 1;
    set.data = byte;
    CtlListSetItem(list, set);

    uint32_t gotImages[8] = {};
    uint8_t gotData[8] = {};
    CtlListItem get = {};
    get.fieldMask = CtlListItem::FIELD_IMAGES | CtlListItem::FIELD_DATA;
    get.index = 0;
    // Room for more than is stored, to see which of the two counts the call corrects. The image
    // count comes back as 3, while the byte count stays at 8 although 4 bytes are stored.
    get.imageCount = 8;
    get.images = gotImages;
    get.dataBytes = 8;
    get.data = gotData;
    CtlListGetItem(list, &get);
    EXPECT_EQ(get.imageCount, 3u) << "the number of indices copied";
    EXPECT_EQ(get.dataBytes, 8u) << "not the number of bytes";
    EXPECT_EQ(std::vector<uint32_t>(gotImages, gotImages + 3), (std::vector<uint32_t>{9, 2, 3}));
    EXPECT_EQ(std::vector<uint8_t>(gotData, gotData + 4), (std::vector<uint8_t>{7, 2, 3, 4}));

    // Four images against the three stored: growing an item this way trips an assertion.
    uint32_t many[4] = {};
    set.fieldMask = CtlListItem::FIELD_IMAGES;
    set.imageCount = 4;
    set.images = many;
    EXPECT_DEATH(CtlListSetItem(list, set), "imageCount <= ptr->imageCount");
}

// All fields in the mask have to match the same row.
TEST_F(CtlListTest, FindMatchesEveryFieldOfTheMask) {
    const FrameId list = List();
    Fill(list, 4);
    std::u16string wanted = u"row2";
    CtlListItem find = {};
    find.fieldMask = CtlListItem::FIELD_TEXT;
    find.text = wanted.data();
    EXPECT_EQ(CtlListFind(list, &find), 2u);
    find.fieldMask = CtlListItem::FIELD_TEXT | CtlListItem::FIELD_VALUE;
    // This is the value of row 3, while the text belongs to row 2, whose value is 102, so no
    // single row matches both.
    find.value = 103;
    EXPECT_EQ(CtlListFind(list, &find), CTL_LIST_INDEX_NULL);
    find.fieldMask = CtlListItem::FIELD_VALUE;
    EXPECT_EQ(CtlListFind(list, &find), 3u);
}

// Three columns take two widths. The first leaves 0.3 of the whole, so 0.5 fails at the second
// column.
TEST_F(CtlListTest, WidthsThatPassTheWholeFailAtTheFirstTooWide) {
    const float widths[] = {0.7f, 0.5f};
    const CtlListCreate create = {3, widths, nullptr};
    EXPECT_DEATH(List(0, &create), "colWidth <= remainingWidth");
}

// Covers cells with no text to show, both by their measured height and by the line drawn for them.
TEST_F(CtlListTest, AnUndecodedCellIsAThinLineThreeUnitsHigh) {
    const FrameId list = List();
    const std::u16string coded = m_texts.Coded(u"later");
    CtlListInsertText(list, coded.c_str());
    CtlListItem textless = {};
    // With no field set, this row never gets a text, unlike the one above it, which has text once
    // the pump has run.
    CtlListInsert(list, &textless);
    const FrameId empty = List();
    CtlListInsert(empty, &textless);
    CtlListInsert(empty, &textless);
    // Exactly twice 3, so no border or row spacing adds to the height here.
    EXPECT_EQ(FrameMeasure(empty, {0, 0}).y, 6.0f) << "two rows of 3";
    Pass();
    m_texts.Pump();
    Pass();
    const std::vector<MathRect> lines = LayerQuads(list, CTL_LAYER_TEXT);
    // The textless row stays a line one unit high, one unit above its bottom.
    bool found = false;
    // The width test keeps out the quads of the short text, as the line runs across the whole
    // column; the 0.01 allows for rounding.
    for (const MathRect& r : lines)
        if (r.y1 - r.y0 <= 1.01f && r.x1 - r.x0 > 100)
            found = true;
    EXPECT_TRUE(found);
    // By now one row is a decoded line of text and the other still takes 3 units.
    EXPECT_GE(FrameMeasure(list, {0, 0}).y, CtlFontHeight(list) + 3);
}

// Checks that a page forward and a page back cancel out, and that single steps and absolute
// positions arrive as well.
TEST_F(CtlListTest, PagingForthAndBackReturnsToTheSameRow) {
    const FrameId list = List(0, nullptr, {200, 100});
    Fill(list, 40);
    Pass();
    Pass();
    // The scroll bar is the list's first child, and the notices below are sent in its name.
    const FrameId bar = FrameGetChild(list, 0);
    ASSERT_TRUE(FrameIsShown(bar)) << "the rows do not fit";
    CtlListSetTop(list, 10);
    Pass();
    FrameNotify(bar, CTL_SCROLL_NOTIFY_PAGE_FORWARD, 0, nullptr);
    const uint32_t forward = CtlListGetTop(list);
    EXPECT_GT(forward, 10u);
    // Paging uses the number of rows last shown, so the rows are built at the new top before
    // paging back.
    Pass();
    FrameNotify(bar, CTL_SCROLL_NOTIFY_PAGE_BACK, 0, nullptr);
    EXPECT_EQ(CtlListGetTop(list), 10u);
    FrameNotify(bar, CTL_SCROLL_NOTIFY_STEP_FORWARD, 0, nullptr);
    EXPECT_EQ(CtlListGetTop(list), 11u);
    // Far past the 40 rows, so the top has to be held back.
    FrameNotify(bar, CTL_SCROLL_NOTIFY_POSITION, 1000, nullptr);
    EXPECT_LT(CtlListGetTop(list), 40u) << "clamped to the last page";
}

// Compares two lists that differ only in the origin style, given the same top and the same wheel
// turn.
TEST_F(CtlListTest, OriginBottomStacksUpwardAndScrollsTheOtherWay) {
    const FrameId list = List(CTL_LIST_STYLE_ORIGIN_BOTTOM, nullptr, {200, 100});
    const FrameId plain = List(0, nullptr, {200, 100});
    Fill(list, 30);
    Fill(plain, 30);
    Pass();
    Pass();
    const CtlListHitTest low = CtlListHitTestPoint(list, {5, 2});
    EXPECT_EQ(low.row, 0u) << "the first row at the bottom";
    EXPECT_EQ(CtlListHitTestPoint(plain, {5, 98}).row, 0u) << "the first row at the top";
    CtlListSetTop(list, 5);
    // Away from row 0, so that both lists have room to move in either direction.
    CtlListSetTop(plain, 5);
    for (FrameId f : {list, plain}) {
        float delta = 120;
        FrameMouseRec wheel = {};
        // The wheel message carries its delta as the bits of a float in the button field, so the
        // bytes are copied rather than the number converted.
        std::memcpy(&wheel.button, &delta, sizeof(delta));
        FrameSendSys(f, FRAME_MSG_WHEEL, &wheel, nullptr);
    }
    // The same turn moves one list from 5 to 6 and the other from 5 to 4.
    EXPECT_EQ(CtlListGetTop(list), 6u);
    EXPECT_EQ(CtlListGetTop(plain), 4u);
}

// Checks the order of notices for a click and for the pointer entering and leaving a row.
TEST_F(CtlListTest, MouseSelectsPressesActivatesAndHovers) {
    const FrameId list = List();
    Fill(list, 3);
    Pass();
    Pass();
    const float y = 300 - 3;  // inside row 0
    m_notices.clear();
    MouseDown(list, 5, y);
    MouseUp(list, 5, y);
    std::vector<uint32_t> ids;
    for (const CtlNotice& n : m_notices)
        ids.push_back(n.notifyId);
    // Selection is reported before the press, and activation comes last.
    EXPECT_EQ(ids, (std::vector<uint32_t>{CTL_LIST_NOTIFY_SELECT, CTL_LIST_NOTIFY_PRESS, CTL_LIST_NOTIFY_ACTIVATE}));
    m_notices.clear();
    MouseMove(list, 5, y, false);
    // Below the lower edge of the list, so the pointer leaves the row without entering another.
    MouseMove(list, 5, -50, false);
    ids.clear();
    for (const CtlNotice& n : m_notices)
        ids.push_back(n.notifyId);
    EXPECT_EQ(ids, (std::vector<uint32_t>{CTL_LIST_NOTIFY_HOVER_ENTER, CTL_LIST_NOTIFY_HOVER_LEAVE}));
}

// The second number is the row's index after the move. Moving 1 to 3 gives the order 0, 2, 3, 1,
// 4; moving the last row to the front then pushes the selected one from 3 to 4.
TEST_F(CtlListTest, MovingARowTakesTheSelectionAlong) {
    const FrameId list = List();
    Fill(list, 5);
    CtlListSelect(list, 1);
    CtlListMoveRow(list, 1, 3);
    EXPECT_EQ(CtlListGetSelection(list), 3u);
    EXPECT_EQ(CtlListGetText(list, 3), u"row1");
    CtlListMoveRow(list, 4, 0);
    EXPECT_EQ(CtlListGetSelection(list), 4u);
    EXPECT_EQ(CtlListGetText(list, 4), u"row1");
}

// The parent is subclassed before the list exists, so it can answer measure notices from the first
// one on.
TEST_F(CtlListTest, AnOwnerMeasuresAndDrawsTheCells) {
    FrameSubclass(m_parent, OwnerProc, 0);
    const FrameId list = List(CTL_LIST_STYLE_OWNER_DRAW);
    Fill(list, 2);
    m_notices.clear();
    Pass();
    Pass();
    uint32_t draws = 0;
    for (const CtlNotice& n : m_notices)
        if (n.notifyId == CTL_LIST_NOTIFY_DRAW_ITEM)
            ++draws;
    // One draw for each row over both passes: the second pass does not draw the cells again.
    EXPECT_EQ(draws, 2u);
    // Two rows of 10, as the owner answered.
    EXPECT_EQ(FrameMeasure(list, {0, 0}).y, 20.0f);
}

}  // namespace
