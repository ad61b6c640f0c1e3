/*
 * Creates error lines under a test parent and checks their text and icon index through the child
 * codes. It then destroys them and makes another, which takes the shared image list through its
 * release and new creation.
 */
#include "Game/Ui/Store/StoreErrorLine.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"

namespace {

class StoreErrorLineTest : public CtlTest {
protected:
    TestDefaultArchive m_archive;
    CtlTestTexts m_texts;
};

TEST_F(StoreErrorLineTest, IconByValueAndTextById) {
    const FrameId parent = MakeParent({0, 0}, {400, 100});
    // Two lines share the class's pictures; each keeps its own icon.
    const FrameId first = Make(parent, StoreErrorLineProc, 0, 1, {0, 0}, {400, 40}, 38536);
    const FrameId second = Make(parent, StoreErrorLineProc, 0, 2, {0, 50}, {400, 40}, 40824);
    EXPECT_EQ(CtlTextGetCodedText(FrameGetChild(first, STORE_ERROR_LINE_CODE_TEXT)),
              std::u16string(TextEncodeId(38536)));
    struct Case {
        uintptr_t value;
        int32_t icon;
    };
    // The values run in order on the same line: 7 shows that any non-zero value means alert, and
    // the closing 0 that the note icon returns.
    const Case kCases[] = {{0, 1}, {1, 3}, {7, 3}, {0, 1}};
    for (const Case& c : kCases) {
        FrameSend(first, STORE_ERROR_LINE_MSG_SET, reinterpret_cast<void*>(c.value), nullptr);
        EXPECT_EQ(CtlImageListGetIndex(FrameGetChild(first, STORE_ERROR_LINE_CODE_ICON)), c.icon) << c.value;
    }
    // The second line was never sent a value, so it still has the icon set at creation.
    EXPECT_EQ(CtlImageListGetIndex(FrameGetChild(second, STORE_ERROR_LINE_CODE_ICON)), 1);
    // Both lines must go, since one that is left would keep the class in use.
    FrameDestroy(first);
    FrameDestroy(second);
    // The class made its pictures again for a new line after the last went.
    const FrameId third = Make(parent, StoreErrorLineProc, 0, 3, {0, 0}, {400, 40}, 38536);
    FrameSend(third, STORE_ERROR_LINE_MSG_SET, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    EXPECT_EQ(CtlImageListGetIndex(FrameGetChild(third, STORE_ERROR_LINE_CODE_ICON)), 3);
    Pass();
}

}  // namespace
