// Skill list groups and entries as frames: copies as items, removal of the
// last copy, groups without a title, the grid of icons, rows with tags or
// badges, and drags only where the owner allows them.
#include "Game/Ui/Game/Controls/GmCtlSkListGroup.h"

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Game/Controls/GmCtlSelection.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::map<uint32_t, ConstSkillData> s_skills;
uint32_t s_mayDrag = 0;

const ConstSkillData* FakeSkill(uint32_t skill) {
    auto it = s_skills.find(skill);
    return it == s_skills.end() ? nullptr : &it->second;
}

ConstSkillData Skill(uint32_t id, uint32_t nameTextId) {
    ConstSkillData s{};
    s.id = id;
    s.attribute = ATTRIB_NONE;
    s.title = GM_SK_TITLE_NONE;
    s.nameTextId = nameTextId;
    return s;
}

// The owner of the group: answers whether an entry may be dragged.
int32_t OwnerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY) {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (rec && rec->notifyId == GM_CTL_SKILL_GROUP_NOTIFY_MAY_DRAG && rec->out)
            *static_cast<uint32_t*>(rec->out) = s_mayDrag;
        return 1;
    }
    return FrameCallBase(hdr, data, out);
}

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class GmCtlSkListGroupTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        m_world = GmSkWorldDefault();
        m_world.skillData = FakeSkill;
        GmSkWorldSet(&m_world);
        s_skills = {{10, Skill(10, 888)}, {11, Skill(11, 892)}, {12, Skill(12, 886)}};
        s_mayDrag = 0;
        m_owner = FrameCreate(FrameGetRoot(), 0, 900, OwnerProc, 0, nullptr);
        FrameSetRect(m_owner, {0, 0}, {400, 600});
    }
    void TearDown() override {
        FrameDestroy(m_owner);
        Pass();
        CtlTest::TearDown();
        GmSkWorldSet(nullptr);
    }
    FrameId MakeGroup(const char16_t* titleLiteral, uint32_t view, float width = 200) {
        const TextCodedString title =
            titleLiteral ? TextEncode(GM_SK_TEXT_LITERAL, {TextParam::Str(TEXT_PARAM_LITERAL1, titleLiteral)}) : nullptr;
        m_title = title ? std::u16string(title) : std::u16string();
        const GmCtlSkListGroupCreate create = {1, title ? m_title.c_str() : nullptr};
        const FrameId group = FrameCreate(m_owner, 0, m_nextCode++, GmCtlSkListGroupProc, uintptr_t(&create), nullptr);
        FrameSetRect(group, {0, 0}, {width, 500});
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_VIEW_MODE, Value(view), nullptr);
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED, Value(1), nullptr);
        return group;
    }
    static void Add(FrameId group, uint32_t skill, uint32_t flags = 0) {
        const GmCtlSkListEntryRec entry = {skill, flags};
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_ADD, const_cast<GmCtlSkListEntryRec*>(&entry), nullptr);
    }
    static FrameId Entries(FrameId group) { return FrameGetChild(group, GM_CTL_SKILL_GROUP_CODE_ENTRIES); }
    static uint32_t Copies(FrameId group, uint32_t skill) {
        uint32_t copies = 0;
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_COPY_COUNT, Value(skill), &copies);
        return copies;
    }
    // Lets the text system deliver the names.
    void Settle(UiTestTexts& texts) {
        texts.Decode(TextEncodeId(1));
        for (int i = 0; i < 5; ++i)
            Pass();
    }
    GmSkWorld m_world{};
    FrameId m_owner = 0;
    std::u16string m_title;
};

// Copies are the items skill, skill + 65536, skill + 131072, and a removal
// takes the last, whether the group has been shown (its entries are frames)
// or not yet (records, whose frames come at the first layout).
TEST_F(GmCtlSkListGroupTest, CopiesAreItemsAndRemovalTakesTheLast) {
    for (const bool shownFirst : {true, false}) {
        SCOPED_TRACE(shownFirst ? "shown first" : "shown at the end");
        const FrameId group = MakeGroup(u"Fire", 2);
        if (shownFirst)
            Pass();
        Add(group, 10);
        Add(group, 10);
        Add(group, 10);
        Add(group, 11);
        EXPECT_EQ(CtlFrameListIsEmpty(Entries(group)), !shownFirst) << "no frames before the group is seen";
        EXPECT_EQ(Copies(group, 10), 3u);
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_REMOVE, Value(10), nullptr);
        EXPECT_EQ(Copies(group, 10), 2u);
        Pass();
        EXPECT_NE(CtlFrameListGetItemFrameId(Entries(group), 10), 0u);
        EXPECT_NE(CtlFrameListGetItemFrameId(Entries(group), 10 + 65536), 0u);
        EXPECT_EQ(CtlFrameListGetItemFrameId(Entries(group), 10 + 131072), 0u);
        EXPECT_NE(CtlFrameListGetItemFrameId(Entries(group), 11), 0u);
        uint32_t empty = 9;
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_IS_EMPTY, nullptr, &empty);
        EXPECT_EQ(empty, 0u);
        for (uint32_t skill : {10u, 10u, 11u})
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_REMOVE, Value(skill), nullptr);
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_IS_EMPTY, nullptr, &empty);
        EXPECT_EQ(empty, 1u);
        EXPECT_TRUE(CtlFrameListIsEmpty(Entries(group)));
        EXPECT_DEATH(FrameSend(group, GM_CTL_SKILL_GROUP_MSG_REMOVE, Value(10), nullptr), "skillCopyCount");
        FrameDestroy(group);
    }
}

// A closed group keeps its entries as records; opening it makes their
// frames at its next layout, in name order as if added while open.
TEST_F(GmCtlSkListGroupTest, AClosedGroupMakesItsEntriesWhenOpened) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    const FrameId group = MakeGroup(u"All", 2);
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED, Value(0), nullptr);
    for (uint32_t skill : {11u, 12u, 10u, 11u})
        Add(group, skill);
    Settle(texts);
    EXPECT_TRUE(CtlFrameListIsEmpty(Entries(group))) << "nobody sees a closed group's entries";
    std::u16string title;
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_TITLE, nullptr, &title);
    EXPECT_EQ(title, u"All (4)");
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED, Value(1), nullptr);
    Settle(texts);
    std::vector<uint32_t> items;
    uint32_t code = 0;
    for (FrameId at = CtlFrameListGetRelativeItem(Entries(group), CTL_FRAMELIST_FIRST, 0, nullptr, &code); at;
         at = CtlFrameListGetRelativeItem(Entries(group), CTL_FRAMELIST_AFTER, code, nullptr, &code))
        items.push_back(code);
    // "Core skills", "No cost" twice, "Other skills".
    EXPECT_EQ(items, (std::vector<uint32_t>{10, 11, 11 + 65536, 12}));
}

TEST_F(GmCtlSkListGroupTest, HeaderCountsAndAGroupWithoutTitleHasNone) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    const FrameId titled = MakeGroup(u"Fire", 2);
    Add(titled, 10);
    Add(titled, 11);
    Settle(texts);
    std::u16string title;
    FrameSend(titled, GM_CTL_SKILL_GROUP_MSG_GET_TITLE, nullptr, &title);
    EXPECT_EQ(title, u"Fire (2)");

    const FrameId untitled = MakeGroup(nullptr, 2);
    Add(untitled, 10);
    Pass();
    EXPECT_EQ(FrameGetChild(untitled, GM_CTL_SKILL_GROUP_CODE_HEADER), 0u);
    const MathRect group = FrameGetOuterRect(untitled);
    const MathRect entries = FrameGetOuterRect(Entries(untitled));
    EXPECT_FLOAT_EQ(entries.y1, group.y1) << "the entries start at the group's top";
}

// An emptied group that serves another key takes the new title, loses its
// header for none and makes one, above its entries, for a title again.
TEST_F(GmCtlSkListGroupTest, AGroupServingAnotherKeyTakesItsTitleAndHeader) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    const FrameId group = MakeGroup(u"Fire", 2);
    Add(group, 10);
    Add(group, 11);
    Settle(texts);
    const GmCtlSkListGroupCreate none = {7, nullptr};
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_RESET, const_cast<GmCtlSkListGroupCreate*>(&none), nullptr);
    EXPECT_EQ(FrameGetChild(group, GM_CTL_SKILL_GROUP_CODE_HEADER), 0u);
    uint32_t value = 0;
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_SORT_CODE, nullptr, &value);
    EXPECT_EQ(value, 7u);
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_IS_EMPTY, nullptr, &value);
    EXPECT_EQ(value, 1u);
    EXPECT_EQ(Copies(group, 10), 0u);

    const std::u16string ice(TextEncode(GM_SK_TEXT_LITERAL, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Ice")}));
    const GmCtlSkListGroupCreate titled = {2, ice.c_str()};
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_RESET, const_cast<GmCtlSkListGroupCreate*>(&titled), nullptr);
    const FrameId header = FrameGetChild(group, GM_CTL_SKILL_GROUP_CODE_HEADER);
    ASSERT_NE(header, 0u);
    EXPECT_EQ(FrameGetRelative(group, FRAME_REL_FIRST_CHILD, 0), header) << "the header before the entries";
    Add(group, 12);
    Settle(texts);
    std::u16string title;
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_TITLE, nullptr, &title);
    EXPECT_EQ(title, u"Ice (1)");
    const MathRect whole = FrameGetOuterRect(group);
    EXPECT_FLOAT_EQ(FrameGetOuterRect(header).y1, whole.y1) << "the header at the group's top";
    EXPECT_LT(FrameGetOuterRect(Entries(group)).y1, whole.y1);
}

TEST_F(GmCtlSkListGroupTest, EntriesAreSortedByNameOnceDecoded) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    const FrameId group = MakeGroup(u"All", 2);
    Add(group, 11);  // "No cost"
    Add(group, 10);  // "Core skills"
    Add(group, 12);  // "Other skills"
    Settle(texts);
    std::vector<GmCtlSkListEntryRec> entries;
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_ENTRIES, nullptr, &entries);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].skillId, 10u);
    EXPECT_EQ(entries[1].skillId, 11u);
    EXPECT_EQ(entries[2].skillId, 12u);
}

TEST_F(GmCtlSkListGroupTest, AGridOf84WideIconsIn200HoldsTwoARowCentred) {
    const FrameId group = MakeGroup(nullptr, 0, 200);
    for (uint32_t skill : {10u, 11u, 12u})
        Add(group, skill);
    Pass();
    Pass();
    std::vector<float> lefts;
    for (uint32_t skill : {10u, 11u, 12u}) {
        const FrameId item = CtlFrameListGetItemFrameId(Entries(group), skill);
        const MathRect r = FrameGetOuterRect(item);
        EXPECT_FLOAT_EQ(r.x1 - r.x0, 84) << skill;
        lefts.push_back(r.x0 - FrameGetOuterRect(Entries(group)).x0);
    }
    std::sort(lefts.begin(), lefts.end());
    EXPECT_FLOAT_EQ(lefts[0], 16);
    EXPECT_FLOAT_EQ(lefts[1], 16);
    EXPECT_FLOAT_EQ(lefts[2], 100);
    const MathRect entries = FrameGetOuterRect(Entries(group));
    EXPECT_FLOAT_EQ(entries.y1 - entries.y0, 168) << "two rows";
}

TEST_F(GmCtlSkListGroupTest, RowsShowTagsOrBadges) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready());
    s_skills[10].recharge = 20;
    s_skills[10].activation = 1;
    const FrameId group = MakeGroup(u"Rows", 2, 300);
    Add(group, 10, GM_CTL_SKILL_ENTRY_FLAG_GREY | GM_CTL_SKILL_ENTRY_FLAG_TAG_A);
    Add(group, 11, GM_CTL_SKILL_ENTRY_FLAG_TAG_A);
    Add(group, 12);
    Settle(texts);
    const FrameId greyTagged = CtlFrameListGetItemFrameId(Entries(group), 10);
    EXPECT_NE(FrameGetChild(greyTagged, GM_CTL_SKILL_ENTRY_CODE_TAG), 0u);
    for (uint32_t code = GM_CTL_SKILL_ENTRY_CODE_COST; code <= GM_CTL_SKILL_ENTRY_CODE_UPKEEP; ++code)
        EXPECT_EQ(FrameGetChild(greyTagged, code), 0u) << code;

    const FrameId tagged = CtlFrameListGetItemFrameId(Entries(group), 11);
    EXPECT_EQ(FrameGetChild(tagged, GM_CTL_SKILL_ENTRY_CODE_TAG), 0u);
    EXPECT_EQ(texts.Decode(CtlTextGetCodedText(FrameGetChild(tagged, GM_CTL_SKILL_ENTRY_CODE_NAME)).c_str()),
              u"No cost (Not owned)");

    s_skills[12].recharge = 20;  // badges are made with the view, at its first layout
    FrameSend(CtlFrameListGetItemFrameId(Entries(group), 12), GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, Value(1), nullptr);
    FrameSend(CtlFrameListGetItemFrameId(Entries(group), 12), GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, Value(2), nullptr);
    EXPECT_EQ(FrameGetChild(CtlFrameListGetItemFrameId(Entries(group), 12), GM_CTL_SKILL_ENTRY_CODE_RECHARGE), 0u)
        << "not laid out in the new view yet";
    Pass();
    const FrameId plain = CtlFrameListGetItemFrameId(Entries(group), 12);
    EXPECT_NE(FrameGetChild(plain, GM_CTL_SKILL_ENTRY_CODE_RECHARGE), 0u);
    EXPECT_EQ(FrameGetChild(plain, GM_CTL_SKILL_ENTRY_CODE_COST), 0u);
    EXPECT_NE(FrameGetChild(plain, GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT), 0u);
    EXPECT_EQ(FrameGetLayer(FrameGetChild(plain, GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT)), -1);
}

// An entry makes its children at its first layout: a choice and a hover
// it is given before then show once it is laid out, and a view changed
// back and forth makes them anew with the same marks.
TEST_F(GmCtlSkListGroupTest, AnEntryShowsTheChoiceItWasGivenBeforeItsFirstLayout) {
    const FrameId group = MakeGroup(u"Early", 2, 300);
    Add(group, 10);
    Add(group, 11);
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SELECT_SKILL, Value(11), nullptr);
    const FrameId chosen = CtlFrameListGetItemFrameId(Entries(group), 11);
    const FrameId other = CtlFrameListGetItemFrameId(Entries(group), 10);
    FrameSendSys(other, FRAME_MSG_MOUSE_OVER, Value(1), nullptr);
    EXPECT_EQ(FrameGetChild(chosen, GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT), 0u) << "not laid out yet";
    auto marks = [](FrameId entry) {
        uint32_t state = 0xFF;
        FrameSend(FrameGetChild(entry, GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT), GM_CTL_SELECTION_MSG_GET_STATE, nullptr,
                  &state);
        return state;
    };
    Pass();
    ASSERT_NE(FrameGetChild(chosen, GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT), 0u);
    EXPECT_EQ(marks(chosen), 2u) << "selected";
    EXPECT_EQ(marks(other), 1u) << "hovered";
    for (uint32_t view : {0u, 2u})
        FrameSend(chosen, GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE, Value(view), nullptr);
    Pass();
    EXPECT_EQ(marks(chosen), 2u) << "made anew, still selected";
}

TEST_F(GmCtlSkListGroupTest, ADragStartsOnlyWhenTheOwnerAllowsIt) {
    const FrameId group = MakeGroup(u"Drag", 2, 300);
    Add(group, 10);
    Pass();
    const FrameId entry = CtlFrameListGetItemFrameId(Entries(group), 10);
    MouseDown(entry, 5, 5);
    EXPECT_FALSE(FrameIsDragActive());
    GmCtlSkListEntryRec selection{};
    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_GET_SELECTION, nullptr, &selection);
    EXPECT_EQ(selection.skillId, 10u) << "a press selects";
    MouseUp(entry, 5, 5);

    s_mayDrag = 1;
    MouseDown(entry, 5, 5);
    EXPECT_TRUE(FrameIsDragActive());
    EXPECT_EQ(FrameGetDragSource(), entry);
    FrameDragCancel();
    Pass();
}

}  // namespace
