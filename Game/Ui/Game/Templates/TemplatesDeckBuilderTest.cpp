// The installed template windows give the deck builder its template button:
// the storage menu of skill templates for the window's agent, which follows
// the agent the window edits, placed at the row's left with the label after
// it.
#include "Game/Ui/Game/GmDeckBuilder.h"

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctTemplate.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"
#include "Game/Ui/Game/Templates/TemplatesSaveDialog.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenu.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 100, kHero = 200;

// The world below returns this list by reference, so it has to outlive every call; a list local to
// the lambda would be gone on return.
const std::vector<uint32_t> kNoUnlocks;
uint32_t s_remembered[GM_DECK_REMEMBERED];
// A made-up world for the deck builder, with the player as the default agent and no unlocks. The
// functions are matched to the struct's members by position, so moving one shifts the answers of
// those after it. It is handed over by pointer and therefore lives as long as the program.
const GmDeckBuilderWorld kDeckWorld = {
    []() -> uint32_t { return kPlayer; },
    [](uint32_t agent) -> uint32_t { return agent == kHero ? 1 : 0; },
    [](uint32_t, uint32_t* word) {
        *word = 1;
        return true;
    },
    [](uint32_t) -> uint32_t { return 2; },
    [](uint32_t) -> uint32_t { return 0; },
    [](uint32_t) -> uint32_t { return 0; },
    [](uint32_t) { return TextEncodeId(888); },
    [] { return false; },
    [] { return false; },
    [] { return false; },
    []() -> uint32_t { return 0; },
    [] { return std::vector<std::pair<uint32_t, uint32_t>>{}; },
    []() -> const std::vector<uint32_t>& { return kNoUnlocks; },
    [](uint32_t, uint32_t) -> uint32_t { return 0; },
    [](uint32_t) { return true; },
    [](uint32_t, bool) {},
    [](uint32_t, uint32_t) {},
    []() -> uint32_t* { return s_remembered; },
};

// The game view's side: the save dialog requests it heard ({type, agent}).
struct View : CtlInstance {
    // Static because CtlInstanceProc makes the View, so the fixture has no pointer to it. SetUp
    // empties the list for each test.
    static inline std::vector<std::pair<uint32_t, uint32_t>> saveOpens;
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) { FrameRegisterMsg(hdr.frameId, UI_MSG_TEMPLATES_SAVE_OPEN); }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // A message without data is passed on, since the type and agent are read from that data.
        if (hdr.msgId == UI_MSG_TEMPLATES_SAVE_OPEN && data) {
            const auto* open = static_cast<const TemplatesSaveOpen*>(data);
            saveOpens.push_back({open->type, open->agent});
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};
int32_t ViewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<View>(hdr, data, out);
}

class TemplatesDeckBuilderTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        View::saveOpens.clear();
        GmSkWorldSet(nullptr);
        // The deck world and the template windows are set up before the window is created, so both
        // are in place while it builds its row.
        GmDeckBuilderSetWorld(&kDeckWorld);
        TemplatesInstall(nullptr);
        m_parent = MakeParent({0, 0}, {500, 700});
        FrameCreate(m_parent, 0, 9, ViewProc, 0, u"View");
        m_window = Make(m_parent, GmDeckBuilderProc, 0, 20, {0, 0}, {500, 700});
        Pass();
    }
    void TearDown() override {
        if (FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        Pass();
        // Undoes TemplatesInstall, whose registrations are global and would carry over into other
        // tests. This comes after the frames are destroyed, so no open window loses its procedures
        // or its world.
        for (uint32_t dialog = 0; dialog < GM_INT_TEMPLATES_DIALOGS; ++dialog)
            GmViewRegisterWindowProc(TemplatesDialogToRegistry(dialog), nullptr);
        GmDeckBuilderSetTemplateButton(nullptr);
        GmDeckBuilderSetWorld(nullptr);
        CtlTest::TearDown();
    }
    // The template button is a storage menu, and the drop-down is that menu's own child, hence the
    // two steps down. It is looked up on each use, so a menu that was rebuilt in between is found
    // too.
    FrameId Menu() const {
        return FrameGetChild(FrameGetChild(m_window, GM_DECK_CODE_TEMPLATES), TEMPLATES_STORAGE_MENU_CODE_MENU);
    }
    // Opens the drop-down and chooses its save entry; false without one.
    bool ChooseSave() {
        const FrameId menu = Menu();
        if (!menu)
            return false;
        // The press on the button opens the list, which is looked up only afterwards. If there is
        // no list, the loop does not run and the result is false.
        MouseDown(UiCtlDropMenuGetButton(menu), 10, 10);
        const FrameId list = FrameGetChild(menu, UI_CTL_DROP_MENU_CODE_LIST);
        for (FrameId entry = list ? FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0) : 0; entry;
             entry = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, entry)) {
            // The entry is known by its user data, not by its label or place. A disabled save
            // entry is not chosen, so the tests also notice when saving is not on offer.
            if (FrameGetUserData(entry) == TEMPLATES_MENU_SAVE && FrameIsEnabled(entry)) {
                // Reports the choice as the entry itself would, without a second mouse press. The
                // pass after it runs before the caller looks at the recorded requests.
                FrameNotify(entry, UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN, 0, nullptr);
                Pass();
                return true;
            }
        }
        return false;
    }

    // As a member it exists before SetUp and until after TearDown, so the template code has its
    // world for the whole life of the windows.
    TemplatesFakeWorld m_templates;
    FrameId m_parent = 0, m_window = 0;
};

TEST_F(TemplatesDeckBuilderTest, TheTemplateButtonSavesTheEditedAgentsSkills) {
    ASSERT_TRUE(ChooseSave());
    // The window stays open while its agent changes. The second request must name the hero, which
    // fails if the menu keeps the agent it was created with.
    GmDeckBuilderSetAgent(m_window, kHero);
    ASSERT_TRUE(ChooseSave());
    EXPECT_EQ(View::saveOpens, (std::vector<std::pair<uint32_t, uint32_t>>{{ACCOUNT_TEMPLATE_TYPE_SKILL, kPlayer},
                                                                          {ACCOUNT_TEMPLATE_TYPE_SKILL, kHero}}));
}

TEST_F(TemplatesDeckBuilderTest, TheButtonStandsAtTheRowsLeftWithTheLabelTenUnitsAfterIt) {
    const FrameId button = FrameGetChild(m_window, GM_DECK_CODE_TEMPLATES);
    const FrameId label = FrameGetChild(m_window, GM_DECK_CODE_LABEL);
    ASSERT_TRUE(FrameIsShown(button));
    const MathRect b = FrameGetOuterRect(button), l = FrameGetOuterRect(label);
    const MathRect w = FrameGetClientRect(m_window);
    EXPECT_FLOAT_EQ(b.x0 - w.x0, 1);
    // A button with no width would still pass both distance checks, so its width is checked
    // separately. If it is 20 wide, it runs from 1 to 21 and the label starts at 31.
    EXPECT_GT(b.x1 - b.x0, 0);
    EXPECT_FLOAT_EQ(l.x0 - b.x1, 10);
    // Both in the row under the selector, the button centred in it.
    EXPECT_NEAR((b.y0 + b.y1) / 2, (l.y0 + l.y1) / 2, 0.5);
}

}  // namespace
