// The storage menu's drop-down over the templates' fake world: the entries
// of a character's skill menu and whether the open dialogs disable them,
// the refill when a dialog of its type opens while it is open, and what
// choosing the code entry broadcasts.
#include "Game/Ui/Game/Templates/TemplatesStorageMenu.h"

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Game/Templates/TemplatesLoadDialog.h"
#include "Game/Ui/Game/Templates/TemplatesStorageMenuModel.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"
#include "Game/Ui/Game/Templates/TemplatesTestUtil.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The game view's side: which template dialogs are open, and the code
// dialog requests it heard.
struct View : CtlInstance {
    static inline std::set<uint32_t> open;
    static inline std::vector<TemplatesCodeOpen> codeOpens;
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameRegisterMsg(hdr.frameId, UI_MSG_TEMPLATES_DIALOG_QUERY);
        FrameRegisterMsg(hdr.frameId, UI_MSG_TEMPLATES_CODE_OPEN);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == UI_MSG_TEMPLATES_DIALOG_QUERY) {
            auto* query = static_cast<TemplatesDialogQuery*>(data);
            query->open = open.count(query->dialog);
            return 1;
        }
        if (hdr.msgId == UI_MSG_TEMPLATES_CODE_OPEN) {
            codeOpens.push_back(*static_cast<const TemplatesCodeOpen*>(data));
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};
int32_t ViewProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<View>(hdr, data, out);
}

class TemplatesStorageMenuTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        View::open.clear();
        View::codeOpens.clear();
        m_parent = MakeParent({0, 0}, {800, 600});
        FrameCreate(m_parent, 0, 9, ViewProc, 0, u"View");
        m_holder = Make(m_parent, TemplatesStorageMenuProc, 0, 4, {100, 400}, {24, 24});
        FrameSend(m_holder, TEMPLATES_STORAGE_MENU_MSG_SET_AGENT, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        FrameSend(m_holder, TEMPLATES_STORAGE_MENU_MSG_SET_TYPE,
                  reinterpret_cast<void*>(uintptr_t(ACCOUNT_TEMPLATE_TYPE_SKILL)), nullptr);
        Pass();
    }
    FrameId Menu() const { return FrameGetChild(m_holder, TEMPLATES_STORAGE_MENU_CODE_MENU); }
    std::vector<FrameId> Items() {
        std::vector<FrameId> items;
        const FrameId list = FrameGetChild(Menu(), UI_CTL_DROP_MENU_CODE_LIST);
        for (FrameId child = FrameGetRelative(list, FRAME_REL_FIRST_CHILD, 0); child;
             child = FrameGetRelative(list, FRAME_REL_NEXT_CHILD, child))
            items.push_back(child);
        return items;
    }
    // "code:enabled" per entry, in menu order.
    std::vector<std::string> Entries() {
        std::vector<std::string> entries;
        for (FrameId item : Items())
            entries.push_back(std::to_string(FrameGetUserData(item)) + (FrameIsEnabled(item) ? "" : "-off"));
        return entries;
    }
    void OpenDropDown() { MouseDown(UiCtlDropMenuGetButton(Menu()), 12, 12); }

    TemplatesFakeWorld world;
    FrameId m_parent = 0, m_holder = 0;
};

TEST_F(TemplatesStorageMenuTest, EntriesFollowTheOpenDialogsAndTheMap) {
    View::open = {0};  // the equipment code dialog: the code entry is off for skills too
    OpenDropDown();
    ASSERT_TRUE(UiCtlDropMenuIsOpen(Menu()));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1", "3", "2", "0-off"}));
    // A load dialog of the menu's type opening refills the open drop-down.
    View::open = {0, 3};
    const TemplatesLoadOpen load{ACCOUNT_TEMPLATE_TYPE_SKILL, 1};
    FrameBroadcast(UI_MSG_TEMPLATES_LOAD_OPEN, const_cast<TemplatesLoadOpen*>(&load), nullptr);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1-off", "3", "2", "0-off"}));
    // In a game map load is off even with no load dialog open.
    View::open = {};
    world.mapKind = 1;
    uint32_t closed = 3;
    FrameBroadcast(UI_MSG_TEMPLATES_DIALOG_CLOSE, &closed, nullptr);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"1-off", "3", "2", "0"}));
}

TEST_F(TemplatesStorageMenuTest, WithoutACharacterOnlyManageAndCodeAndCodeOpensAnEmptyDialog) {
    FrameSend(m_holder, TEMPLATES_STORAGE_MENU_MSG_SET_AGENT, nullptr, nullptr);
    OpenDropDown();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"2", "0"}));
    FrameNotify(Items()[1], UI_CTL_DROP_MENU_ENTRY_NOTIFY_CHOSEN, 0, nullptr);
    ASSERT_EQ(View::codeOpens.size(), 1u);
    EXPECT_EQ(View::codeOpens[0].agent, 0u);
    EXPECT_EQ(View::codeOpens[0].type, uint32_t(ACCOUNT_TEMPLATE_TYPE_SKILL));
    EXPECT_EQ(View::codeOpens[0].code, nullptr);
}

}  // namespace
