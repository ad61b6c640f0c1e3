// The item entry over a fake item client: the show flags its name is built
// with follow the trade value, and the same value again builds nothing.
#include "Game/Ui/Game/Vendor/VnItem.h"

#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"

#include <gtest/gtest.h>

namespace {

class VnItemTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {400, 60});
        m_world.items[kSword].data.type = 2;
    }
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        CtlTest::TearDown();
    }
    static constexpr uint32_t kSword = 10;
    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0;
};

TEST_F(VnItemTest, TheValueChoosesTheShowFlagsAndAnUnchangedValueBuildsNothing) {
    const uint32_t record[1] = {kSword};
    const FrameId entry = FrameCreate(m_parent, 0, 1, VnItemProc, reinterpret_cast<uintptr_t>(record), nullptr);
    ASSERT_TRUE(entry);
    EXPECT_EQ(m_world.lastName, (std::vector<uint32_t>{kSword, VN_ITEM_SHOW_FLAGS, 0}));
    struct Case {
        uint32_t value, flags;
        bool builds;
    };
    const Case cases[] = {{5, VN_ITEM_SHOW_FLAGS_VALUE, true},
                          {5, VN_ITEM_SHOW_FLAGS_VALUE, false},
                          {0, VN_ITEM_SHOW_FLAGS, true}};
    for (const Case& c : cases) {
        const unsigned before = m_world.nameBuilds;
        FrameSend(entry, VN_ITEM_MSG_SET_VALUE, reinterpret_cast<void*>(uintptr_t(c.value)), nullptr);
        EXPECT_EQ(m_world.nameBuilds != before, c.builds) << c.value;
        EXPECT_EQ(m_world.lastName, (std::vector<uint32_t>{kSword, c.flags, c.value})) << c.value;
    }
    // An id the item client does not hold leaves the entry empty: no name built.
    const unsigned before = m_world.nameBuilds;
    const uint32_t unknown = 9999;
    FrameSend(entry, VN_ITEM_MSG_SET_ITEM, const_cast<uint32_t*>(&unknown), nullptr);
    EXPECT_EQ(m_world.nameBuilds, before);
}

}  // namespace
