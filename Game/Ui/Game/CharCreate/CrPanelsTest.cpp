/*
 * Checks the panel lookups, then the preview's choice of visible pieces and its row of download
 * icons. Most of the tests walk tables of inputs and expected results and need no frames. The step
 * bar and download row tests carry state from one check to the next, so their order matters.
 */
#include "Game/Ui/Game/CharCreate/CrPanels.h"

#include <gtest/gtest.h>

#include "Game/Ui/Game/CharCreate/CrFakeHostTestUtil.h"
#include "Game/Ui/Game/CharCreate/CrPreview.h"

namespace {

TEST(CrPanels, ProfessionCardsFollowTheChapter) {
    CrFakeHost host;
    CrContext ctx;
    CrContextCreate(&ctx, &host, 0);
    struct Case {
        uint32_t chapter;
        std::vector<uint32_t> cards;
    };
    // Professions 1 to 6 appear in every chapter; chapter 2 adds 7 and 8, chapter 3 adds 9 and 10.
    const Case cases[] = {
        {1, {1, 2, 3, 4, 5, 6}},
        {2, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, {1, 2, 3, 4, 5, 6, 9, 10}},
    };
    for (const Case& c : cases) {
        // The chapter is written straight into the context, so the test covers the filter and not
        // the change of chapter.
        ctx.chapter = c.chapter;
        EXPECT_EQ(CrProfessionCards(ctx), c.cards) << "chapter " << c.chapter;
    }
}

// One flag runs through the whole walk. Steps 1 and 0 occur twice, with camera 0 before step 3 was
// reached and camera 3 after it.
TEST(CrPanels, StepBarKeepsTheNameCameraOnceTheAppearanceStepWasReached) {
    bool reached = false;
    const struct {
        unsigned step;
        uint32_t camera;
    } walk[] = {{0, 0}, {1, 0}, {2, 0}, {3, 2}, {4, 1}, {5, 3}, {1, 3}, {0, 3}};
    for (const auto& w : walk)
        EXPECT_EQ(CrStepBarCamera(w.step, &reached), w.camera) << w.step;
}

TEST(CrPanels, TextsAndForms) {
    const uint32_t markers[] = {348, 349, 351, 346, 347, 350};
    for (unsigned s = 0; s < CREATE_STATES; ++s)
        EXPECT_EQ(CrStepMarkerTextId(s), markers[s]);
    EXPECT_EQ(CrProfessionDescriptionTextId(1), 425u);
    EXPECT_EQ(CrProfessionDescriptionTextId(10), 31547u);
    EXPECT_EQ(CrProfessionDescriptionTextId(11), 0u);
    EXPECT_EQ(CrSexCardTextId(0), 421u);
    EXPECT_EQ(CrSexCardTextId(1), 420u);
    EXPECT_EQ(CrItemColorEmphasisedSlot(6), 1u);
    EXPECT_EQ(CrItemColorEmphasisedSlot(9), 0u);
    EXPECT_STREQ(CrItemColorGroupForm(9), "CharCreate-ItemColorGroupNoHelmColor");
    EXPECT_STREQ(CrItemColorGroupForm(1), "CharCreate-ItemColorGroup");
    EXPECT_STREQ(CrItemColorSlotForm(0, 6), "CharCreate-ItemColorNoHelmColor");
    EXPECT_STREQ(CrItemColorSlotForm(0, 2), "CharCreate-ItemColorPickHead");
    EXPECT_STREQ(CrItemColorSlotForm(3, 6), "CharCreate-ItemColorPick");
    EXPECT_EQ(CrItemColorLabelTextId(4), 389u);
    // Dye values and colour indices differ: dye 9 is the first creation colour, dye 8 the last of
    // the eight, and 13 is none of them.
    EXPECT_EQ(CrCreationColorIndex(9), 0);
    EXPECT_EQ(CrCreationColorIndex(8), 7);
    EXPECT_EQ(CrCreationColorIndex(13), -1);
}

TEST(CrPreview, PiecesShownPerStep) {
    struct Case {
        uint32_t step;
        bool showHead;
        uint32_t equipSlot;
        uint32_t item;
        bool known;
        uint32_t shown;
    };
    // A piece is shown as its own item id and a hidden one as 0. The rows change one condition at
    // a time: equip slot 4, the head, stays hidden in step 3 even with the flag set, and in step 4
    // the flag decides. An item that the client does not know gives 0 in either case.
    const Case cases[] = {
        {3, true, 0, 50, true, 0},   // weapons only in the body step
        {3, true, 4, 50, true, 0},   // nor the head
        {3, true, 2, 50, true, 50},
        {4, false, 4, 50, true, 0},  // the head needs the show-head flag
        {4, true, 4, 50, true, 50},
        {4, false, 1, 50, true, 50},
        {4, false, 3, 50, false, 0}, // unknown to the item client
        {4, false, 3, 0, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CrPreviewPieceToShow(c.step, c.showHead, c.equipSlot, c.item, c.known), c.shown)
            << c.step << " " << c.equipSlot;
}

TEST(CrPreview, DownloadIconsSlideToCloseGaps) {
    CrDownloadRow row;
    // The first icon rests 4 units after the text, at 104, and each further one 28 units on: 104,
    // 132, 160.
    row.textWidth = 100;
    EXPECT_FALSE(CrDownloadAdd(&row, 0));  // no icon for the weapon slots
    EXPECT_TRUE(CrDownloadAdd(&row, 2));
    EXPECT_TRUE(CrDownloadAdd(&row, 3));
    EXPECT_TRUE(CrDownloadAdd(&row, 6));
    // A slot already in the row is refused, as is the slot number 12; neither changes the count of
    // 3.
    EXPECT_FALSE(CrDownloadAdd(&row, 3));
    EXPECT_FALSE(CrDownloadAdd(&row, 12));
    ASSERT_EQ(row.icons.size(), 3u);
    // Two seconds outlast the slide of one second, so the icons are at rest when their places are
    // read.
    CrDownloadTick(&row, 2.0f);
    EXPECT_FLOAT_EQ(CrDownloadIconX(row.icons[0]), 104.0f);
    EXPECT_FLOAT_EQ(CrDownloadIconX(row.icons[2]), 104.0f + 2 * 28.0f);
    // Removing the first icon moves the others one place to the left. A second removal of the same
    // slot reports false and leaves the row alone.
    EXPECT_TRUE(CrDownloadRemove(&row, 2));
    EXPECT_FALSE(CrDownloadRemove(&row, 2));
    ASSERT_EQ(row.icons.size(), 2u);
    // The icons start where they were and reach their new places in a second.
    EXPECT_FLOAT_EQ(CrDownloadIconX(row.icons[0]), 104.0f + 28.0f);
    // Half of the second covers half of the 28 units, from 132 to 118.
    CrDownloadTick(&row, 0.5f);
    EXPECT_FLOAT_EQ(CrDownloadIconX(row.icons[0]), 104.0f + 14.0f);
    // A tick far longer than the time left must stop at the resting place and not run past it.
    CrDownloadTick(&row, 5.0f);
    EXPECT_FLOAT_EQ(CrDownloadIconX(row.icons[0]), 104.0f);
    EXPECT_FLOAT_EQ(CrDownloadIconX(row.icons[1]), 104.0f + 28.0f);
}

}  // namespace
