// The help guide window, its content and its groups (see GmHelpGuide.h).
#include "Game/Ui/Game/Help/GmHelpGuide.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharQuest.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDivider.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiCtlWebLink.h"
#include "Game/Ui/Game/Help/GmHelpGuideContext.h"
#include "Game/Ui/Game/Help/GmHelpGuideTexts.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds the help guide as three nested layers: the window with its search row and view, the
// content with two frame lists, and in those lists the groups of links. A group fills itself from
// the HelpGuideWorld table and the recent lists of the help guide's context, and fills again on
// each broadcast it registered for. Availability travels upward: each link says whether its page
// exists, the group counts those that do, and the content shows or hides the group when that count
// leaves or reaches zero. Which groups are open is kept outside the frames, so it outlasts a
// closed window.
constexpr uint32_t kTextSearch = HELP_TEXT_SEARCH, kTextTitle = 69096, kTextSubtitle = HELP_TEXT_SUBTITLE;
constexpr uint32_t kListStyles = 768, kEntryStyles = 0x1000, kHeaderStyles = 768;
constexpr uint32_t kHeaderItemStyles = 0x1000;  // a group item with a header
// kGap and kHeaderInset are each used by both a layout and its measure. If one side used another
// value, the height asked for would no longer suit what is placed.
constexpr float kGap = 12, kHeaderInset = 18, kSearchMinWidth = 100, kBoxGap = 3;
constexpr uint32_t kTop = 304, kFillRest = 352, kBottom = 289;
constexpr uint32_t kSearchChars = 256;

// The group lists' order: list 1 shows these groups from the top.
constexpr uint32_t kListedGroups[] = {HELP_GROUP_QUESTS, HELP_GROUP_CHARACTER, HELP_GROUP_RECENT_SKILLS,
                                      HELP_GROUP_RECENT_MAPS, HELP_GROUP_GUILDS};

// Which groups are open, kept while the program runs (all open at first).
uint32_t s_openBits = (1u << HELP_ENTRY_GROUP_TYPES) - 1;

// A copy of the table given to HelpGuideSetWorld; it counts only while s_worldSet is true.
HelpGuideWorld s_world = {};
bool s_worldSet = false;

// Writes both outputs in any case; the result tells whether the mission id is within the table and
// the pair may be used.
bool ClientCurrentMap(uint32_t* mapId, uint32_t* missionMap) {
    *mapId = MissionCliGetMission();
    *missionMap = MissionCliGetMap();
    return *mapId < MISSIONS;
}

// Each slot is zeroed before it is asked for, so with no controlled agent the result is eight
// zeros, which Fill's character group takes as empty slots.
void ClientBarSkills(uint32_t skills[8]) {
    const uint32_t agent = CharCliAgentGetControlled();
    for (uint32_t hotkey = 0; hotkey < 8; ++hotkey) {
        uint32_t copy = 0;
        skills[hotkey] = 0;
        if (agent)
            CharCliSkillGetHotkey(agent, hotkey, &skills[hotkey], &copy);
    }
}

// The client's own table leaves two functions null, which is why Fill tests each function before
// it calls it.
const HelpGuideWorld& World() {
    static const HelpGuideWorld client = {HelpGuideClientQuests, ClientCurrentMap, nullptr, nullptr,
                                          ClientBarSkills};
    return s_worldSet ? s_world : client;
}

// Carries a plain number in a message's pointer argument. The receiver takes the number back out;
// it is not an address.
void* W(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// The link writes into the string through the out argument. If it writes nothing, the text stays
// empty.
std::u16string EntryText(FrameId entry) {
    std::u16string text;
    FrameSend(entry, UI_CTL_WEB_LINK_MSG_GET_TEXT, nullptr, &text);
    return text;
}

// Answers 1 only when a belongs strictly after b. Equal texts give 0, so they don't count as out
// of order.
uint32_t CompareEntries(FrameId a, FrameId b) {
    return StrCmpI(EntryText(a).c_str(), EntryText(b).c_str()) > 0 ? 1 : 0;
}

// One titled list of links. The rule to keep is that m_availablePageCount equals the number of
// items shown in the entries list: AddEntry raises both together, and Clear lowers the count by
// what it finds shown.
class Group : public CtlInstance {
public:
    // Starts one past the last valid type, so it names no group until OnCreate has set it.
    uint32_t m_groupType = HELP_ENTRY_GROUP_TYPES;
    // Not set back by Clear, so a refilled list gets fresh codes. After a fill that used 0 to 4,
    // the next one starts at 5, and a late notification from an old link can't be taken for a new
    // one.
    uint32_t m_nextCode = 0;
    uint32_t m_availablePageCount = 0;
    bool m_filling = false;  // the fill sorts once at its end

    FrameId Entries() const { return FrameGetChild(m_frameId, HELP_GROUP_CODE_ENTRIES); }
    FrameId Header() const { return FrameGetChild(m_frameId, HELP_GROUP_CODE_HEADER); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t groupType) {
        // The type is also a bit number in s_openBits and the case chosen in Fill, so it has to be
        // in range before either is used.
        ASSERTMSG(groupType < HELP_ENTRY_GROUP_TYPES, "m_groupType < HELP_ENTRY_GROUP_TYPES");
        m_groupType = uint32_t(groupType);
        const FrameId f = hdr.frameId;
        const bool open = s_openBits & (1u << m_groupType);
        // The topics group is added without this style and gets no header. The rest of the class
        // tests Header() to tell the two kinds apart.
        if (FrameTestStyles(f, kHeaderItemStyles)) {
            const FrameId header =
                FrameCreate(f, kHeaderStyles, HELP_GROUP_CODE_HEADER, UiCtlGroupHeaderProc, 0, nullptr);
            FrameSend(header, UI_CTL_GROUP_HEADER_MSG_SET_CODED_NAME,
                      const_cast<char16_t*>(TextEncodeId(HelpGuideGroupTitle(m_groupType))), nullptr);
            UiCtlGroupHeaderSetOpen(header, open);
        }
        const FrameId entries =
            FrameCreate(f, kListStyles, HELP_GROUP_CODE_ENTRIES, CtlFrameListProc, 0, nullptr);
        // Quests and guilds are sorted by text; the other groups keep the order they were added
        // in. The same two types are named in Fill and OnNotify, and the three places have to
        // agree.
        if (m_groupType == HELP_GROUP_QUESTS || m_groupType == HELP_GROUP_GUILDS)
            CtlFrameListSetSortFunc(entries, CompareEntries);
        // Without a header there is nothing to open the list with, so it is shown whatever its bit
        // says. The header must already exist when this is asked.
        FrameShow(entries, open || !Header());
        Fill();
        for (uint32_t msg : Broadcasts())
            FrameRegisterMsg(f, msg);
    }

    // The messages that make a group out of date. OnCreate registers exactly this list and
    // OnMessage refills on exactly this list, so a message added here takes effect in both. Topics
    // come from a fixed table and have none.
    std::vector<uint32_t> Broadcasts() const {
        switch (m_groupType) {
            case HELP_GROUP_QUESTS:
                return {0x1000014c, 0x10000150, 0x10000158};
            case HELP_GROUP_GUILDS:
                return {0x100000c6, 0x100000c7, 0x100000c8, 0x100000c9,
                        0x100000ca, 0x100000cc, 0x100000d3, 0x100000d4};
            case HELP_GROUP_RECENT_MAPS:
                return {UI_MSG_HELP_RECENT_MAPS};
            case HELP_GROUP_RECENT_SKILLS:
                return {UI_MSG_HELP_RECENT_SKILLS, 0x1000005e};
            case HELP_GROUP_CHARACTER:
                return {0x1000005e, 0x1000004e};
            default:
                return {};
        }
    }

    // Only the step from 0 to 1 is reported, so a group that gains three pages tells the content
    // once.
    void CountUp() {
        if (m_availablePageCount++ == 0)
            FrameNotify(m_frameId, HELP_GROUP_NOTIFY_PAGES, 1, nullptr);
    }
    void CountDown() {
        // Going below zero would wrap the unsigned count and leave the group looking full for
        // good.
        ASSERTMSG(m_availablePageCount > 0, "m_availablePageCount > 0");
        if (--m_availablePageCount == 0)
            FrameNotify(m_frameId, HELP_GROUP_NOTIFY_PAGES, 0, nullptr);
    }

    // Makes a link; setSubject gives it its page. Shown and counted when
    // its page is available.
    template <typename F>
    void AddEntry(const char16_t* label, F setSubject) {
        const uint32_t code = m_nextCode++;
        const FrameId entry = CtlFrameListAddItem(Entries(), kEntryStyles, code, UiCtlWebLinkProc, 0);
        // The subject comes before the availability question below, because the link's answer
        // depends on the page it has been given.
        setSubject(entry);
        FrameSend(entry, UI_CTL_WEB_LINK_MSG_SET_CODED_TEXT, const_cast<char16_t*>(label), nullptr);
        // Starts at 0, so a link that doesn't answer is kept hidden and uncounted.
        uint32_t available = 0;
        FrameSend(entry, UI_CTL_WEB_LINK_MSG_IS_AVAILABLE, nullptr, &available);
        // Unavailable entries stay in the list, only hidden. Clear later reads this same shown
        // state to know how many to count down.
        CtlFrameListShowItem(Entries(), code, available != 0);
        if (available)
            CountUp();
    }

    void AddMap(uint32_t mapId, uint32_t missionMap) {
        // An id outside the table, a mission without data or a map number beyond what a link can
        // hold adds nothing. The range is tested before the lookup.
        const ConstMissionData* record = mapId < MISSIONS ? ConstMissionGetClientData(mapId) : nullptr;
        if (!record || missionMap >= UI_CTL_WEB_LINK_MISSION_MAPS)
            return;
        const uint32_t kind = HelpGuideMapKindText(mapId, record->type, missionMap);
        // The label nests two coded texts, the mission's name and the kind of map, into one
        // pattern; the second takes the parameter id after the first.
        const std::u16string label = TextEncode(
            HELP_TEXT_MAP_ENTRY, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(record->nameTextId)),
                                  TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(kind))});
        const UiCtlWebLinkMission subject = {mapId, missionMap};
        // The subject is passed by address and captured by reference. Both hold because AddEntry
        // calls the function before it returns, while subject is still alive.
        AddEntry(label.c_str(), [&](FrameId entry) {
            FrameSend(entry, UI_CTL_WEB_LINK_MSG_SET_MISSION, const_cast<UiCtlWebLinkMission*>(&subject),
                      nullptr);
        });
    }

    void AddSkill(uint32_t skill) {
        const ConstSkillData* data = skill < SKILLS ? ConstSkillGetData(skill) : nullptr;
        if (!data)
            return;
        const std::u16string label = TextEncodeId(data->nameTextId);
        AddEntry(label.c_str(),
                 [&](FrameId entry) { FrameSend(entry, UI_CTL_WEB_LINK_MSG_SET_SKILL, W(skill), nullptr); });
    }

    // Counts down before the list is emptied, since afterwards nothing could say which items were
    // shown. With three links of which two are shown, the count goes from 2 to 0 and the content
    // hears that the group has no pages.
    void Clear() {
        uint32_t code = 0;
        for (FrameId item = CtlFrameListGetRelativeItem(Entries(), CTL_FRAMELIST_FIRST, 0, nullptr, &code);
             item; item = CtlFrameListGetRelativeItem(Entries(), CTL_FRAMELIST_AFTER, code, nullptr, &code)) {
            if (CtlFrameListIsItemShown(Entries(), code))
                CountDown();
        }
        CtlFrameListClear(Entries());
        ASSERTMSG(!m_availablePageCount, "!m_availablePageCount");
    }

    // Builds the whole list anew rather than updating it. A group that had pages and still has
    // them therefore reports 0 and then 1 on the way, and ends up shown.
    void Fill() {
        // While this is set, links whose text becomes ready aren't moved one by one; the single
        // sort at the end places them.
        m_filling = true;
        Clear();
        const HelpGuideWorld& world = World();
        switch (m_groupType) {
            case HELP_GROUP_QUESTS: {
                if (world.quests) {
                    for (const HelpGuideQuest& quest : world.quests()) {
                        // A quest with no label would make a blank link, and a number at or past
                        // the limit is more than the link accepts.
                        if (quest.label.empty() || quest.challengeId >= UI_CTL_WEB_LINK_CHALLENGES)
                            continue;
                        AddEntry(quest.label.c_str(), [&](FrameId entry) {
                            FrameSend(entry, UI_CTL_WEB_LINK_MSG_SET_QUEST, W(quest.challengeId), nullptr);
                        });
                    }
                }
                uint32_t mapId = 0, missionMap = 0;
                // The current map goes into the same list as the quests and is sorted among them
                // by its text, so it has no fixed place.
                if (world.currentMap && world.currentMap(&mapId, &missionMap))
                    AddMap(mapId, missionMap);
                break;
            }
            case HELP_GROUP_GUILDS: {
                std::vector<std::u16string> added;
                // With no guildNames function the loop walks an empty list. Either way the vector
                // lives for the whole loop, so name stays valid while the link is set up.
                for (const std::u16string& name :
                     world.guildNames ? world.guildNames() : std::vector<std::u16string>{}) {
                    // Names come from the server: an empty one names no page,
                    // a repeated one is listed once.
                    if (name.empty() || std::find(added.begin(), added.end(), name) != added.end())
                        continue;
                    added.push_back(name);
                    const std::u16string label =
                        TextEncode(HELP_TEXT_GUILD, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())});
                    AddEntry(label.c_str(), [&](FrameId entry) {
                        FrameSend(entry, UI_CTL_WEB_LINK_MSG_SET_GUILD, const_cast<char16_t*>(name.c_str()),
                                  nullptr);
                    });
                }
                break;
            }
            case HELP_GROUP_RECENT_MAPS:
                // The recent lists live in the help guide's context, which may not exist; the
                // group is then simply empty.
                if (HelpGuideContextExists()) {
                    for (const HelpGuideRecentMap& map : HelpGuideGetRecentMaps())
                        AddMap(map.mapId, map.missionMap);
                }
                break;
            case HELP_GROUP_RECENT_SKILLS:
                if (HelpGuideContextExists()) {
                    // Zeroed first, so without a barSkills function the listing works on a bar of
                    // empty slots.
                    uint32_t bar[8] = {};
                    if (world.barSkills)
                        world.barSkills(bar);
                    for (uint32_t skill : HelpGuideListedSkills(HelpGuideGetRecentSkills(), bar, 8))
                        AddSkill(skill);
                }
                break;
            case HELP_GROUP_CHARACTER: {
                uint32_t primary = 0, secondary = 0;
                if (world.professions && world.professions(&primary, &secondary)) {
                    for (uint32_t profession : {primary, secondary}) {
                        // Zero stands for no profession, as for a character without a secondary
                        // one, and a number past the table has no name to show.
                        if (!profession || profession >= CHAR_PROFESSIONS)
                            continue;
                        const std::u16string label = TextEncode(
                            HELP_TEXT_PROFESSION,
                            {TextParam::Coded(TEXT_PARAM_CODED1,
                                              TextEncodeId(ConstCharGetProfessionTextId(profession)))});
                        AddEntry(label.c_str(), [&](FrameId entry) {
                            FrameSend(entry, UI_CTL_WEB_LINK_MSG_SET_PROFESSION, W(profession), nullptr);
                        });
                    }
                }
                uint32_t bar[8] = {};
                if (world.barSkills)
                    world.barSkills(bar);
                for (uint32_t skill : bar) {
                    // Zero marks an empty slot on the bar.
                    if (skill)
                        AddSkill(skill);
                }
                break;
            }
            case HELP_GROUP_TOPICS:
                // Topics keep the order of their table, as this group is never sorted.
                for (uint32_t topic = 0; topic < HELP_GUIDE_TOPICS; ++topic) {
                    const HelpGuideTopic& def = HelpGuideGetTopic(topic);
                    const std::u16string label = TextEncodeId(def.textId);
                    AddEntry(label.c_str(), [&](FrameId entry) {
                        FrameSend(entry, UI_CTL_WEB_LINK_MSG_SET_URL, W(def.urlId), nullptr);
                    });
                }
                break;
            default:
                ASSERTMSG(false, "No valid case for switch variable 'm_groupType'");
        }
        if (m_groupType == HELP_GROUP_QUESTS || m_groupType == HELP_GROUP_GUILDS)
            CtlFrameListSort(Entries());
        m_filling = false;
        // The number of shown links may have changed, and with it the height this group asks for.
        FrameQueueLayout(m_frameId);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Placement works in the frame's own coordinates, so the rectangle starts at 0 and keeps
        // only the size. Each call passes the same margins on, so the order of the calls is the
        // order down the group.
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        if (Header()) {
            FramePlaceInMargins(Header(), kTop, &margins, nullptr);
            FrameMarginsInset(kHeaderInset, FRAME_MARGIN_EDGE_X0, &margins);
        }
        if (FrameIsShown(Entries()))
            FramePlaceInMargins(Entries(), kTop, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first, and the size it may have set is then replaced by the group's own
        // sum.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        float height = 0, inset = 0;
        if (Header()) {
            height += FrameMeasure(Header(), {rec->availableWidth, 0}).y;
            inset = kHeaderInset;
        }
        // The list is measured at the width it will really get: with 300 available and a header,
        // 300 - 18 = 282. The lower bound of 0 covers a group narrower than the inset. A closed
        // group asks for its header's height only.
        if (FrameIsShown(Entries()))
            height += FrameMeasure(Entries(), {std::max(0.0f, rec->availableWidth - inset), 0}).y;
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return result;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == HELP_GROUP_CODE_HEADER && rec->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED) {
            // param is the header's new state. Closing type 2 clears the bit worth 4 and leaves
            // the others, so the next window opens with the same groups closed.
            const bool open = rec->param != 0;
            FrameShow(Entries(), open);
            if (open)
                s_openBits |= 1u << m_groupType;
            else
                s_openBits &= ~(1u << m_groupType);
            FrameQueueLayout(m_frameId);
            return 1;
        }
        if (rec->childCode == HELP_GROUP_CODE_ENTRIES && rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
            const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            // A link's text can become ready after the fill, and until then it may have been
            // sorted by an empty or incomplete one. Only that item is put in place again, and only
            // in the groups that are sorted.
            if (inner && inner->notifyId == UI_CTL_WEB_LINK_NOTIFY_TEXT_READY && !m_filling &&
                (m_groupType == HELP_GROUP_QUESTS || m_groupType == HELP_GROUP_GUILDS))
                CtlFrameListResortItem(Entries(), inner->childCode);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // The content asks this right after creating the group, to decide whether it is shown at
        // first.
        if (hdr.msgId == HELP_GROUP_MSG_HAS_PAGES) {
            ASSERTMSG(out, "pagesAreAvailable");
            *static_cast<uint32_t*>(out) = m_availablePageCount != 0;
            return 1;
        }
        // After the refill the message still goes on to the base, as a broadcast isn't this
        // group's alone.
        for (uint32_t msg : Broadcasts()) {
            if (msg == hdr.msgId) {
                Fill();
                break;
            }
        }
        return FrameCallBase(hdr, data, out);
    }
    // Only resets the number. CountDown isn't used, so the content isn't notified while the group
    // is being taken down.
    void OnDestroy(const FrameMsgHdr&) { m_availablePageCount = 0; }
};

// Stacks the title, the topics, a subtitle and the remaining groups. It keeps no state of its own:
// whether a group is shown is held by the frame lists.
class Content : public CtlInstance {
public:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        // The order of creation doesn't set the order on screen; OnLayout places each child by its
        // code.
        const FrameId topics =
            FrameCreate(f, kListStyles, HELP_CONTENT_CODE_TOPICS, CtlFrameListProc, 0, nullptr);
        const FrameId groups =
            FrameCreate(f, kListStyles, HELP_CONTENT_CODE_GROUPS, CtlFrameListProc, 0, nullptr);
        CtlTextSetCodedText(FrameCreate(f, 0, HELP_CONTENT_CODE_TITLE, CtlTextProc, 0, nullptr),
                            TextEncodeId(kTextTitle));
        const FrameId subtitle = FrameCreate(f, 0, HELP_CONTENT_CODE_SUBTITLE, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(subtitle, TextEncodeId(kTextSubtitle));
        FrameSetTextStyle(subtitle, 8);
        CtlFrameListClear(topics);
        CtlFrameListClear(groups);
        AddGroup(topics, HELP_GROUP_TOPICS, 0);
        for (uint32_t group : kListedGroups)
            AddGroup(groups, group, kHeaderItemStyles);
    }
    // The group's type serves both as the item's code and as its creation parameter. That is what
    // lets OnNotify and HelpGuideGetGroup use a type directly as an item code.
    static void AddGroup(FrameId list, uint32_t group, uint32_t styles) {
        const FrameId frame = CtlFrameListAddItem(list, styles, group, HelpGuideGroupProc, group);
        uint32_t pages = 0;
        // The first state is asked for outright once the group has filled itself; later changes
        // arrive through OnNotify.
        FrameSend(frame, HELP_GROUP_MSG_HAS_PAGES, nullptr, &pages);
        CtlFrameListShowItem(list, group, pages != 0);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(Child(HELP_CONTENT_CODE_TITLE), kTop, &margins, nullptr);
        FramePlaceInMargins(Child(HELP_CONTENT_CODE_TOPICS), kTop, &margins, nullptr);
        // Leaves the gap between the topics and the subtitle. OnMeasure starts its sum at the same
        // kGap, so the height it asks for includes it.
        FrameMarginsInset(kGap, FRAME_MARGIN_EDGE_Y1, &margins);
        FramePlaceInMargins(Child(HELP_CONTENT_CODE_SUBTITLE), kTop, &margins, nullptr);
        FramePlaceInMargins(Child(HELP_CONTENT_CODE_GROUPS), kTop, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        float height = kGap;
        for (uint32_t code : {HELP_CONTENT_CODE_TITLE, HELP_CONTENT_CODE_TOPICS, HELP_CONTENT_CODE_SUBTITLE,
                              HELP_CONTENT_CODE_GROUPS})
            height += FrameMeasure(Child(code), {rec->availableWidth, 0}).y;
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return result;
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec &&
            (rec->childCode == HELP_CONTENT_CODE_TOPICS || rec->childCode == HELP_CONTENT_CODE_GROUPS) &&
            rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
            const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            // The list wraps the group's notification in its own: rec names the list, inner the
            // group and its new state. Other item notifications are taken here as well and go no
            // further.
            if (inner && inner->notifyId == HELP_GROUP_NOTIFY_PAGES) {
                CtlFrameListShowItem(Child(rec->childCode), inner->childCode, inner->param != 0);
                FrameQueueLayout(m_frameId);
            }
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

// The outer frame: search controls in the top row and the scrolled content below. Enter in the box
// and a press of the button both end in Search.
class Window : public CtlInstance {
public:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        CtlBtnSetCodedText(FrameCreate(f, 0x40100, HELP_GUIDE_CODE_SEARCH, UiCtlBtnProc, 0, nullptr),
                           TextEncodeId(kTextSearch));
        FrameCreate(f, 0x100, HELP_GUIDE_CODE_BOX, UiCtlEditProc, 0, nullptr);
        FrameCreate(f, 0x2100, HELP_GUIDE_CODE_DIVIDER, UiCtlDividerProc, 0, nullptr);
        const FrameId view = FrameCreate(f, 0x20100, HELP_GUIDE_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        CtlViewCreateContent(view, 0, HelpGuideContentProc, 0);
        // OnTick depends on this; the places of the search controls are logged from there.
        FrameRegisterMsg(f, FRAME_MSG_TICK);
    }

    void Search() {
        const FrameId box = Child(HELP_GUIDE_CODE_BOX);
        // At most 256 characters are taken, plus one for the terminator: a text of 300 gives a
        // buffer of 257, and an empty box a buffer of 1 that still holds a valid empty string.
        std::vector<char16_t> text(std::min<uint32_t>(CtlEditGetTextLength(box), kSearchChars) + 1);
        CtlEditGetText(box, text.data(), uint32_t(text.size()));
        const std::string address = HelpGuideSearchAddress(text.data());
        LogWrite(LOG_DEBUG, "HelpGuide: search opens %s", address.c_str());
        UiOpenUrlText(address.c_str());
    }

    // The search button at the top right, the box to its left; under them
    // the divider and the view.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0, height = rec->y1 - rec->y0;
        const FrameId button = Child(HELP_GUIDE_CODE_SEARCH), box = Child(HELP_GUIDE_CODE_BOX);
        // Heights count from the bottom up. In a window of 500 by 600 a button measured as 80 by
        // 24 is widened to 100 and set at (400, 576). The box gets 500 - 100 - 3 = 397, and if it
        // is 20 high it sits at 576 + 2 = 578, centred on the button.
        MathVec2 size = FrameMeasureUnconstrained(button);
        size.x = std::max(size.x, kSearchMinWidth);
        FrameSetRect(button, {width - size.x, height - size.y}, size);
        const float boxWidth = std::max(0.0f, width - size.x - kBoxGap);
        const float boxHeight = FrameMeasure(box, {boxWidth, 0}).y;
        FrameSetRect(box, {0, height - size.y + (size.y - boxHeight) / 2}, {boxWidth, boxHeight});
        MathRect margins = {0, 0, width, height - size.y};
        FramePlaceInMargins(Child(HELP_GUIDE_CODE_DIVIDER), kBottom, &margins, nullptr);
        // Placed last because it takes whatever the search row and the divider have left.
        FramePlaceInMargins(Child(HELP_GUIDE_CODE_VIEW), kFillRest, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // The scripts that drive the client under a virtual display read where
    // the search box and its button are ("HelpGuide: place SearchBox 500
    // 600"), then "HelpGuide: places logged", whenever the places change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        UiPlaceAdd(&places, Child(HELP_GUIDE_CODE_BOX), "SearchBox");
        UiPlaceAdd(&places, Child(HELP_GUIDE_CODE_SEARCH), "Search");
        // m_places holds the places from the previous ticks to compare with, so a tick on which
        // nothing moved adds nothing to the log.
        UiPlacesLogChanges("HelpGuide", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == HELP_GUIDE_CODE_BOX && rec->notifyId == CTL_EDIT_NOTIFY_ENTER) {
            // Presses the button rather than calling Search, so both ways in pass through the same
            // click notification below.
            FrameSend(Child(HELP_GUIDE_CODE_SEARCH), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            return 1;
        }
        if (rec && rec->childCode == HELP_GUIDE_CODE_SEARCH && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            Search();
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

private:
    std::vector<std::string> m_places;
};

}  // namespace

std::vector<HelpGuideQuest> HelpGuideClientQuests() {
    std::vector<HelpGuideQuest> quests;
    uint32_t cursor = 0;
    // The log's end is CHAR_QUEST_NONE, not 0 (a quest may be numbered 0).
    for (uint32_t quest; (quest = CharCliQuestEnum(&cursor)) != CHAR_QUEST_NONE;) {
        CharQuestInfo info = {};
        // The tests run from left to right: the info is read only if the call succeeded, and the
        // first character only if the pointer isn't null. A quest with an empty second text is
        // left out.
        if (CharCliQuestGetInfo(quest, &info) && info.second && info.second[0])
            quests.push_back({quest, info.second});
    }
    return quests;
}

// The table is copied, so the caller's may go away afterwards; null brings back the client's own.
// Groups already on screen keep their links until their next fill.
void HelpGuideSetWorld(const HelpGuideWorld* world) {
    s_worldSet = world != nullptr;
    s_world = world ? *world : HelpGuideWorld{};
}

int32_t HelpGuideProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

int32_t HelpGuideContentProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Content>(hdr, data, out);
}

int32_t HelpGuideGroupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Group>(hdr, data, out);
}

FrameId HelpGuideGetContent(FrameId window) {
    return CtlViewGetContentFrame(FrameGetChild(window, HELP_GUIDE_CODE_VIEW));
}

// Topics sit in a list of their own, so the type first decides which list to search and then
// serves as the item's code in it.
FrameId HelpGuideGetGroup(FrameId window, uint32_t group) {
    const FrameId content = HelpGuideGetContent(window);
    const uint32_t list = group == HELP_GROUP_TOPICS ? HELP_CONTENT_CODE_TOPICS : HELP_CONTENT_CODE_GROUPS;
    return CtlFrameListGetItemFrameId(FrameGetChild(content, list), group);
}

// Returns hidden entries too, in list order, so the result can be longer than what the player
// sees.
std::vector<FrameId> HelpGuideGetEntries(FrameId group) {
    std::vector<FrameId> entries;
    const FrameId list = FrameGetChild(group, HELP_GROUP_CODE_ENTRIES);
    uint32_t code = 0;
    for (FrameId item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
         item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, nullptr, &code))
        entries.push_back(item);
    return entries;
}

void HelpGuideInstall() {
    // An existing context is kept, so installing again doesn't lose the recent maps and skills it
    // holds.
    if (!HelpGuideContextExists())
        HelpGuideContextCreate();
    GmViewRegisterWindowProc(GM_WINDOW_HELP_GUIDE, HelpGuideProc);
}
