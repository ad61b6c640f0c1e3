// The store promotion panel: the offer rows from hand-built rights and
// features, the promotion bits' texts and pictures, and the panel itself.
#include "Game/Ui/Account/ActCtlPromo.h"
#include "Game/Ui/Account/ActLoginTestUtil.h"
#include "Game/Ui/Account/ActPromoOffer.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The account's features for the callback. It also records each id asked for, so a test can check
// which ids reach the callback.
struct Features {
    std::map<uint16_t, uint32_t> counts;
    std::vector<uint16_t> asked;
};

// Records the id before the lookup, so ids the account does not own are logged as well. A feature
// missing from the map counts as 0.
uint32_t Count(uint16_t feature, void* user) {
    auto* f = static_cast<Features*>(user);
    f->asked.push_back(feature);
    const auto it = f->counts.find(feature);
    return it == f->counts.end() ? 0 : it->second;
}

// From the fifth case on, most cases add just what rules out the row chosen before, so the answer
// moves down the table. Two of feature 91 drop rows 6 to 8 and give row 9. Two of feature 90 then
// drop rows 9 to 11, and since rows 12 to 14 also fall to feature 91, row 15 is next.
TEST(ActPromoOffer, GoldenRows) {
    struct Case {
        uint64_t a, b;
        std::map<uint16_t, uint32_t> features;
        uint32_t row, offer;
    };
    const Case kCases[] = {
        {0x0, 0x0, {}, 0, 31},                          // lacks campaign 1 and the B bits
        {0x1, 0x0, {}, 1, 14},                          // has 1, lacks 4
        {0x5, 0x0, {}, 2, 7},                           // lacks only 2
        {0x7, 0x0, {}, 3, 17},                          // all three, lacks B 0x20000
        {0x7, 0x20000, {}, 6, 87},
        {0x7, 0x20000, {{91, 2}}, 9, 61},               // 87 and 58 excluded by 91 >= 2
        {0x7, 0x20000, {{91, 2}, {90, 2}}, 15, 62},
        {0x7, 0x20000, {{91, 2}, {90, 2}, {93, 1}}, 18, 19},
        {0x7, 0x20000, {{91, 2}, {90, 2}, {93, 1}, {1, 5}}, 21, 56},
        {0x7, 0x200020000, {{91, 2}, {90, 2}, {93, 1}, {1, 5}}, 24, 49},
        {0x7, 0x200020000, {{91, 2}, {90, 2}, {93, 1}, {1, 5}, {28, 1}}, 27, 50},
        {0x7, 0x200020000, {{91, 2}, {90, 2}, {93, 1}, {1, 5}, {28, 1}, {29, 1}}, 29, 51},
        {0x7, 0x200020000, {{91, 2}, {90, 2}, {93, 1}, {1, 5}, {28, 1}, {29, 1}, {30, 1}}, 31, 52},
        {0x7, 0x200020000, {{91, 2}, {90, 2}, {93, 1}, {1, 5}, {28, 1}, {29, 1}, {30, 1}, {31, 1}}, 33, 53},
        {0x7, 0x200020000, {{91, 2}, {90, 2}, {93, 1}, {1, 5}, {28, 1}, {29, 1}, {30, 1}, {31, 1}, {32, 1}},
         ACT_PROMO_OFFER_ROWS, ACT_PROMO_OFFER_NONE},
        {0x7, 0x20000, {{91, 1}}, 6, 87},               // one of feature 91 does not exclude
    };
    for (const Case& c : kCases) {
        Features features{c.features, {}};
        ActPromoAccount account{c.a, c.b, Count, &features};
        // 999 is no possible result, so a call that left row unwritten would fail the check below.
        uint32_t row = 999;
        EXPECT_EQ(ActPromoSelectOffer(account, &row), c.offer) << std::hex << c.a << " " << c.b;
        EXPECT_EQ(row, c.row) << std::hex << c.a << " " << c.b;
    }
}

TEST(ActPromoOffer, FeatureRowsAndIdsOutsideTheTable) {
    // Feature 27 stands in for rights in the last rows, but their
    // exclusions still hold.
    Features features{{{27, 1}, {91, 2}, {90, 2}, {93, 1}, {1, 5}, {29, 1}, {15, 1}}, {}};
    // Rights B holds 0x20000 and 0x200000000 so that the rows of offers 17 and 56, which need one
    // of them missing, cannot stop the search early.
    ActPromoAccount account{0x1, 0x3f80 | 0x20000 | 0x200000000, Count, &features};
    // Rights A 0x1 lacks 0x4: row 1 comes first.
    EXPECT_EQ(ActPromoSelectOffer(account, nullptr), 14u);
    // With all three bits the first three rows fail, and the search runs on to the rows that
    // features decide.
    account.rightsA = 0x7;
    uint32_t row = 0;
    // 49 is excluded by feature 15, 50 (by rights or by feature 27) by
    // feature 29; 51 by rights A 0x2 comes next.
    EXPECT_EQ(ActPromoSelectOffer(account, &row), 51u);
    EXPECT_EQ(row, 29u);
    // The log covers both selections above. The unused exclusion slots hold feature 0, which must
    // never reach the callback.
    for (uint16_t id : features.asked)
        EXPECT_TRUE(id >= ACT_PROMO_FEATURE_FIRST && id <= ACT_PROMO_FEATURE_LAST) << id;
    // No feature callback: nothing is owned.
    ActPromoAccount none{0x7, 0x20000, nullptr, nullptr};
    // With every count 0 no exclusion strikes. Rows 3 to 5 fail because rights B has 0x20000, so
    // row 6 gives 87.
    EXPECT_EQ(ActPromoSelectOffer(none, nullptr), 87u);
}

TEST(ActPromoOffer, BitsTextsInOrder) {
    struct Case {
        uint32_t bits;
        uint64_t rightsB;
        bool matched;
        uint32_t headline, body;
    };
    // The cases with several bits pin the order of the text table. 0x100 alone with rights B
    // 0x20000 shows that its second entry still catches it, and 0x8000 that one bit of the 0x1C000
    // mask is enough.
    const Case kCases[] = {
        {0xFFFFFFFF, 0, false, 0, 0},          // not sent yet
        {0x0, 0, false, 0, 0},
        {0x4 | 0x20 | 0x8 | 0x20000, 0, true, 78771, 78769},  // 0x4 wins over every other bit
        {0x20 | 0x8, 0, true, 90032, 1},
        {0x100 | 0x80, 0, true, 92305, 1},     // 0x100 before 0x80 while B lacks 0x20000
        {0x100 | 0x80, 0x20000, true, 92301, 1},
        {0x100, 0x20000, true, 92305, 1},
        {0x800, 0, true, 94065, 88094},
        {0x1000, 0, true, 1, 88094},
        {0x8000, 0, true, 94707, 94706},
        {0x20000, 0, true, 96311, 1},
        {0x1, 0, false, 0, 0},                 // a bit the panel does not know
    };
    for (const Case& c : kCases) {
        ActPromoTexts texts;
        EXPECT_EQ(ActPromoBitsTexts(c.bits, c.rightsB, &texts), c.matched) << std::hex << c.bits;
        // Without a match the texts are not written, so there is nothing to compare.
        if (c.matched) {
            EXPECT_EQ(texts.headline, c.headline) << std::hex << c.bits;
            EXPECT_EQ(texts.body, c.body) << std::hex << c.bits;
        }
    }
}

TEST(ActPromoOffer, PicturesAndSizes) {
    struct Case {
        uint32_t bits, offer;
        uint32_t art, x, width;
        float size[2];
    };
    // The last case keeps picture and size apart: bit 0x8000 draws an area 244 wide, while the
    // size comes from offer 31, 256 - 2 * 48 = 160.
    const Case kCases[] = {
        {0x4 | 0x20, 7, 347724, 249, 263, {263, 392}},
        {0x20, 7, 357496, 6, 244, {244, 256}},
        {0x800, 7, 369091, 6, 244, {244, 256}},  // the bit shows offer 87
        {0x0, 7, 344374, 48, 160, {160, 256}},
        {0x0, 87, 369091, 6, 244, {244, 256}},
        {0x0, ACT_PROMO_OFFER_NONE, 344384, 20, 216, {216, 256}},
        {0x8000, 31, 369577, 6, 244, {160, 256}},  // measured by the offer
    };
    for (const Case& c : kCases) {
        const ActPromoPicture p = ActPromoGetPicture(c.bits, 0, c.offer);
        EXPECT_EQ(p.artFile, c.art) << std::hex << c.bits << " " << std::dec << c.offer;
        EXPECT_EQ(p.x, c.x) << std::hex << c.bits;
        EXPECT_EQ(p.width, c.width) << std::hex << c.bits;
        float size[2];
        // The picture call above takes the plain offer and substitutes it itself. Measuring does
        // not, so the substitution is made here. Without it the 0x800 case would measure 160
        // instead of 244.
        ActPromoMeasure(c.bits, ActPromoBitsOffer(c.bits, c.offer), size);
        EXPECT_EQ(size[0], c.size[0]) << std::hex << c.bits;
        EXPECT_EQ(size[1], c.size[1]) << std::hex << c.bits;
    }
}

// Runs the real panel procedure under a 1280 x 720 parent, with the account's rights coming from
// the fake shell.
class ActCtlPromoTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    ActFakeShell m_shell;
    FrameId m_parent = 0;
    void SetUp() override {
        CtlTest::SetUp();
        m_parent = MakeParent({0, 0}, {1280, 720});
    }
    void TearDown() override {
        // The parent goes first, the reverse of SetUp, while what the base class has set up still
        // stands.
        FrameDestroy(m_parent);
        CtlTest::TearDown();
    }
    // The state starts zeroed, so a field the panel does not fill reads as 0.
    ActCtlPromoState State(FrameId panel) {
        ActCtlPromoState state{};
        FrameSend(panel, ACT_CTL_PROMO_MSG_GET_STATE, nullptr, &state);
        return state;
    }
};

// Rights A 0x7 and rights B 0x20000 lead to row 6 of the table, so the panel starts with the texts
// of offer 87. The rights are set before the panel is created.
TEST_F(ActCtlPromoTest, PanelTakesTheOfferThenTheBits) {
    m_shell.rightsA = 0x7;
    m_shell.rightsB = 0x20000;
    const FrameId panel = FrameCreate(m_parent, 0, 9, ActCtlPromoProc, 0, u"Purchase");
    ActCtlPromoState state = State(panel);
    EXPECT_EQ(state.offer, 87u);
    EXPECT_EQ(state.headline, 82397u);
    EXPECT_EQ(state.body, 94065u);
    EXPECT_EQ(state.artFile, 0u);  // no picture before the bits
    // The bits travel as the pointer's value, not as the address of a variable. 0x4 wins over
    // 0x800, so texts, picture and size all change to those of 0x4.
    FrameSend(panel, ACT_CTL_PROMO_MSG_SET_BITS, reinterpret_cast<void*>(uintptr_t(0x4 | 0x800)), nullptr);
    state = State(panel);
    EXPECT_EQ(state.headline, 78771u);
    EXPECT_EQ(state.body, 78769u);
    EXPECT_EQ(state.artFile, 347724u);
    const MathVec2 size = FrameMeasureUnconstrained(panel);
    EXPECT_FLOAT_EQ(size.x, 263);
    EXPECT_FLOAT_EQ(size.y, 392);
    // Takes the notices collected so far, so that the one counted below belongs to the click.
    TakeNotices();
    CtlBtnClick(FrameGetChild(panel, ACT_CTL_PROMO_CHILD_BUTTON));
    // ASSERT stops the test here when the list is empty, before its first element is read.
    ASSERT_EQ(m_notices.size(), 1u);
    EXPECT_EQ(m_notices[0].notifyId, 7u);
    // The button is a child of the panel, but the notice must name the panel itself as the sender.
    EXPECT_EQ(m_notices[0].child, panel);
}

}  // namespace
