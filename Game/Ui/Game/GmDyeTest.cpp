// The dye window over fake items: stacks filling slots, the mix warnings
// and Apply's state, the item leaving while previewed, and the request
// Apply sends with the dyes compacted.
#include "Game/Ui/Game/GmDye.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Game/GmDyeRules.h"
#include "Game/Ui/Game/GmItemTestUtil.h"

#include <string>
#include <vector>

namespace {

// These ids key the fake world's items. They must be distinct and nonzero, because 0 stands for no
// item and for an empty slot.
constexpr uint32_t BLUE = 11, BLUE_PAIR = 12, RED = 13, GREEN = 14, MULTI = 15, COAT = 20, PLAIN_COAT = 21,
                   STRIPED_COAT = 22, FOREIGN_COAT = 23;

// The sender is a plain function pointer, so its lambda cannot capture the fixture; it reaches the
// running test's m_sent through this pointer.
std::vector<std::string>* s_sent = nullptr;

class GmDyeTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_sent = &m_sent;
        AddDye(BLUE, 1, 0x2);
        AddDye(BLUE_PAIR, 2, 0x2);
        AddDye(RED, 1, 0x5);
        AddDye(GREEN, 1, 0x4);  // the striped coat's colour 3, plus one
        AddDye(MULTI, 1, 0x52);
        AddItem(COAT, 0x25, GM_DYE_ITEM_FLAG_DYED);
        AddItem(PLAIN_COAT, 0, 0);
        AddItem(STRIPED_COAT, 0x3333, GM_DYE_ITEM_FLAG_DYED);
        AddItem(FOREIGN_COAT, 0, 0);
        // The ownership check must fail for this coat, so its inventory has to differ from the
        // controlled agent's own.
        m_items.items[FOREIGN_COAT].inventory = 9;
        // Records each request as text: 106, the item, the count, then the dyes. The 106 (0x6a) is
        // written here and is not an argument, so the tests check the item, count and dyes but not
        // the message number.
        GmDyeSetSender([](uint32_t item, unsigned count, const uint32_t dyes[]) {
            std::string line = "106 " + std::to_string(item) + " " + std::to_string(count);
            for (unsigned i = 0; i < count; ++i)
                line += " " + std::to_string(dyes[i]);
            s_sent->push_back(line);
            return true;
        });
        m_parent = MakeParent({0, 0}, {800, 800});
    }
    // The frames go first, while the recording sender still has a list to write to. The null
    // sender then puts back the item client's, so that no later caller reaches the lambda once
    // s_sent is null.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmDyeSetSender(nullptr);
        s_sent = nullptr;
        CtlTest::TearDown();
    }
    void AddDye(uint32_t id, uint32_t quantity, uint16_t colors) {
        GmFakeItem& item = m_items.items[id];
        item.quantity = quantity;
        item.data.type = GM_DYE_ITEM_TYPE;
        item.data.dyeColor = colors;
    }
    void AddItem(uint32_t id, uint16_t colors, uint32_t flags) {
        GmFakeItem& item = m_items.items[id];
        item.data.type = 5;
        item.data.dyeColor = colors;
        item.data.flags = flags;
    }
    // The create parameter is passed by address, so it lives in the fixture and not on this
    // function's stack. A second Open overwrites it.
    FrameId Open(uint32_t item, uint32_t firstDye = 0) {
        m_create = {firstDye, item};
        return Make(m_parent, GmDyeProc, 0, m_nextCode++, {0, 0}, {400, 600}, uintptr_t(&m_create));
    }
    // The drag record points at this function's own copy of the id, which is valid only until Drop
    // returns.
    static void Drop(FrameId target, uint32_t item, uint32_t type = 5) {
        FrameDragRec drag{};
        drag.type = type;
        drag.data = &item;
        FrameSendSys(target, FRAME_MSG_DROP, &drag, nullptr);
    }
    // Slots 0 to 3 are the window's children 2 to 5.
    static void DropDye(FrameId window, uint32_t slot, uint32_t dye) {
        Drop(FrameGetChild(window, GM_DYE_CHILD_SLOT_FIRST + slot), dye);
    }
    static bool ApplyEnabled(FrameId window) { return FrameIsEnabled(FrameGetChild(window, GM_DYE_CHILD_APPLY)); }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_items;
    GmDyeCreate m_create = {};
    std::vector<std::string> m_sent;
    FrameId m_parent = 0;
};

// Runs the stack limit through real drops. The mix shows that the emptied slot no longer counts:
// two slots of colour 2 give 0x22, where three would give 0x222.
TEST_F(GmDyeTest, AStackOfTwoStaysInTheLastTwoSlots) {
    const FrameId window = Open(PLAIN_COAT);
    for (uint32_t slot = 0; slot < 3; ++slot)
        DropDye(window, slot, BLUE_PAIR);
    const GmDyeState state = GmDyeGetState(window);
    EXPECT_EQ(std::vector<uint32_t>(state.dyes, state.dyes + 4), (std::vector<uint32_t>{0, BLUE_PAIR, BLUE_PAIR, 0}));
    EXPECT_EQ(state.mix, 0x22u);
}

TEST_F(GmDyeTest, WarningsAndApply) {
    struct Case {
        const char* what;
        uint32_t item;
        std::vector<uint32_t> dyes;  // by slot
        uint32_t warning;
    };
    // The stack size matters in the identical pairs: BLUE has quantity 1, so dropping it twice
    // would empty the first slot and leave one colour with no warning. BLUE with BLUE_PAIR shows
    // that colours are compared and not dye ids. For COAT, RED then BLUE mix to 0x52 against the
    // item's 0x25.
    const Case cases[] = {
        {"no item", 0, {BLUE}, GM_DYE_WARN_NO_ITEM},
        {"no colour", PLAIN_COAT, {}, GM_DYE_WARN_NO_COLOR},
        {"single with multi", PLAIN_COAT, {BLUE, MULTI}, GM_DYE_WARN_SINGLE_WITH_MULTI},
        {"two identical (a stack of two)", PLAIN_COAT, {BLUE_PAIR, BLUE_PAIR}, GM_DYE_WARN_ALL_EQUAL},
        {"two identical from two stacks", PLAIN_COAT, {BLUE, BLUE_PAIR}, GM_DYE_WARN_ALL_EQUAL},
        {"two different", PLAIN_COAT, {BLUE, RED}, GM_DYE_WARN_NONE},
        {"the item's own colours in another order", COAT, {RED, BLUE}, GM_DYE_WARN_SAME_AS_ITEM},
        {"v, v, v, v against v + 1", STRIPED_COAT, {GREEN}, GM_DYE_WARN_NONE},
    };
    for (const Case& c : cases) {
        // Each case gets its own window, destroyed at the end of the pass, so no dye carries over
        // into the next.
        const FrameId window = Open(c.item);
        for (uint32_t slot = 0; slot < c.dyes.size(); ++slot)
            DropDye(window, slot, c.dyes[slot]);
        EXPECT_EQ(GmDyeGetState(window).warning, c.warning) << c.what;
        EXPECT_EQ(ApplyEnabled(window), c.warning == GM_DYE_WARN_NONE) << c.what;
        FrameDestroy(window);
    }
}

TEST_F(GmDyeTest, TheItemLeavingClearsThePreview) {
    // RED goes into slot 0 at creation, so the window starts with a valid mix and the later
    // warning can only come from losing the item.
    const FrameId window = Open(PLAIN_COAT, RED);
    EXPECT_EQ(GmDyeGetState(window).warning, GM_DYE_WARN_NONE);
    uint32_t taken[4] = {1, PLAIN_COAT, 0, 0};
    FrameBroadcast(ITEM_MSG_ITEM_TAKEN, taken, nullptr);
    // Starts at 1 so that a message nobody answers cannot pass for an empty preview.
    uint32_t previewItem = 1;
    FrameSend(FrameGetChild(window, GM_DYE_CHILD_PREVIEW), GM_DYE_PREVIEW_MSG_GET_ITEM, nullptr, &previewItem);
    EXPECT_EQ(previewItem, 0u);
    EXPECT_EQ(GmDyeGetState(window).warning, GM_DYE_WARN_NO_ITEM);
    EXPECT_FALSE(ApplyEnabled(window));
}

TEST_F(GmDyeTest, ThePreviewTakesOnlyTheOwnDyeableItems) {
    const FrameId window = Open(0);
    const FrameId preview = FrameGetChild(window, GM_DYE_CHILD_PREVIEW);
    // The two drops fail for different reasons: the coat is in another inventory, and BLUE is
    // itself a dye. Had either been accepted, the item read below would not be 0.
    Drop(preview, FOREIGN_COAT);
    Drop(preview, BLUE);
    EXPECT_EQ(GmDyeGetState(window).item, 0u);
    // An accepted drop on the same preview shows that the refusals above were not just drops that
    // went nowhere.
    Drop(preview, COAT);
    EXPECT_EQ(GmDyeGetState(window).item, COAT);
}

// The dyes sit in slots 1 and 3 with gaps around them; the request must carry a count of 2 and the
// ids in slot order, without zeros. RED and GREEN differ in colour, so no warning holds Apply
// back.
TEST_F(GmDyeTest, ApplySendsTheDyesCompacted) {
    const FrameId window = Open(PLAIN_COAT);
    DropDye(window, 1, RED);
    DropDye(window, 3, GREEN);
    FrameNotify(FrameGetChild(window, GM_DYE_CHILD_APPLY), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    EXPECT_EQ(m_sent, (std::vector<std::string>{"106 21 2 13 14"}));
    EXPECT_FALSE(FrameIsValid(window)) << "Apply closes the window";
}

}  // namespace
