// The skill list: groups by strategy, the menus, the card and the
// broadcasts that change them.
#include "Game/Ui/Game/Controls/GmCtlSkList.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharProf.h"
#include "Game/Const/ConstMission.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlSkCard.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/Controls/GmCtlSkListGroup.h"
#include "Game/Ui/Game/Controls/GmCtlSkListMenu.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr uint32_t VIEW_STYLES = 0x20000, GROUPS_STYLES = 0x8000, BUTTON_STYLES = 0x100, TITLE_STYLES = 0x80100;
constexpr int32_t SCROLL_STEP = 64;
// The holder of the old groups (and their entries) while the list regroups.
constexpr uint32_t REGROUPING_GROUPS_CODE = 7;
// Read when the list is created, written when a menu button reports a choice and compared in the
// change broadcast; these three places have to agree on the same preferences.
constexpr uint32_t PREF_SORT = PREF_VALUE_SKILL_LIST_SORT_METHOD, PREF_VIEW = PREF_VALUE_SKILL_LIST_VIEW_MODE;
// PREF_DECK_FLAG_FIRST starts a run of five adjacent flags, 73 to 77, which OnNotify reads in a
// loop. Their order here is their order in the option's flags.
constexpr uint32_t PREF_DECK_VALUE_A = 34, PREF_DECK_VALUE_B = 35, PREF_DECK_FLAG_FIRST = 73;

// Carries a plain number in a message's pointer argument. The result is not an address and must
// not be dereferenced; the receiver turns it back with a cast such as Word.
void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}
// The reverse of Value. Keeps the low 32 bits, so a null argument reads as 0.
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}
// Sends a message whose answer comes back through the out pointer. The value is initialised first,
// so a frame that writes nothing yields 0 or an empty record or string. T must be the very type
// the handler writes, since the pointer travels untyped.
template <class T>
T Ask(FrameId frame, uint32_t msg, void* data = nullptr) {
    T value{};
    FrameSend(frame, msg, data, &value);
    return value;
}

// The order of the groups list: sort code and title of both groups are fetched by message at each
// comparison. The title strings are temporaries that live until the end of the return expression,
// so their pointers hold during the call but not after it.
uint32_t GroupAfter(FrameId a, FrameId b) {
    return GmCtlSkListGroupAfter(Ask<uint32_t>(a, GM_CTL_SKILL_GROUP_MSG_GET_SORT_CODE),
                                 Ask<std::u16string>(a, GM_CTL_SKILL_GROUP_MSG_GET_TITLE).c_str(),
                                 Ask<uint32_t>(b, GM_CTL_SKILL_GROUP_MSG_GET_SORT_CODE),
                                 Ask<std::u16string>(b, GM_CTL_SKILL_GROUP_MSG_GET_TITLE).c_str());
}

// One skill list frame. Skills are not kept here: the groups hold them, and the list finds a
// skill's group by working out its key from the sort method and the agent's professions. That
// works only while the groups stand as those values would place them, so whatever changes a key
// has to be followed by Regroup. Choices in the menus travel through the preferences and come back
// as a broadcast; selections travel up from the groups to the card and the list's owner.
class SkillList : public CtlInstance {
public:
    uint32_t m_agentId = 0;
    uint32_t m_rebuildFlags = 0xFFFFFFFF;
    // Part of what the expanded states are looked up by, with the agent, the sort method and the
    // group key. With the NONE type a header click is followed directly and nothing is stored.
    uint32_t m_prefType = GM_CTL_SKILL_LIST_PREF_TYPE_NONE;
    // Starts one past the last valid method, so the first SetSortMethod in OnCreate differs from
    // it and takes effect, whatever the preference holds.
    uint32_t m_sortMethod = SKILL_LIST_SORT_METHODS;
    uint32_t m_viewMode = SKILL_LIST_VIEW_NONE;
    uint32_t m_secondary = 0;  // the agent's secondary profession, as last broadcast
    bool m_adding = false;     // a group being added is placed by the groups list itself
    std::vector<FrameId> m_spareGroups;  // while regrouping: the old groups, emptied, to serve again

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId Groups() const { return GmCtlSkListGetGroups(m_frameId); }
    // Zero when the list has no group of this key; callers test for that before sending to it.
    FrameId Group(uint32_t key) const { return CtlFrameListGetItemFrameId(Groups(), key); }
    FrameId Card() const { return Child(GM_CTL_SKILL_LIST_CODE_CARD); }
    // Masks the bit itself, so it takes either a frame's full styles or the result of
    // FrameTestStyles.
    bool NoCard(uint32_t styles) const { return (styles & GM_CTL_SKILL_LIST_STYLE_NO_CARD) != 0; }

    // The order matters: the groups list and the menu buttons must exist before SetSortMethod and
    // SetViewMode, which send to them.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId view = FrameCreate(f, VIEW_STYLES, GM_CTL_SKILL_LIST_CODE_GROUPS, UiCtlViewProc, 0, nullptr);
        // The groups list is the content of the scrolling view, not a direct child of this frame.
        // GmCtlSkListGetGroups therefore goes through the view, and notifications of the groups
        // arrive under the view's child code.
        const FrameId groups = CtlViewCreateContent(view, GROUPS_STYLES, CtlFrameListProc, 0);
        FrameSubclass(groups, CtlFrameListSelProc, 0);
        CtlFrameListSetSortFunc(groups, GroupAfter);
        CtlViewSetStep(view, SCROLL_STEP);
        // The deck button exists only on sealed deck maps; OnLayout skips the buttons it does not
        // find.
        if (ConstMissionIsSealedDeckMap(GmSkWorldGet().currentMission())) {
            const FrameId deck = FrameCreate(f, BUTTON_STYLES, GM_CTL_SKILL_LIST_CODE_DECK, GmCtlSkListMenuButtonProc,
                                             0, nullptr);
            FrameSend(deck, GM_CTL_SKILL_LIST_MENU_MSG_SET_DECK, nullptr, nullptr);
        }
        FrameCreate(f, BUTTON_STYLES, GM_CTL_SKILL_LIST_CODE_SORT, GmCtlSkListMenuButtonProc, 0, nullptr);
        FrameCreate(f, BUTTON_STYLES, GM_CTL_SKILL_LIST_CODE_VIEW, GmCtlSkListMenuButtonProc, 0, nullptr);
        if (!NoCard(hdr.styles))
            FrameCreate(f, 0, GM_CTL_SKILL_LIST_CODE_CARD, GmCtlSkCardProc, 0, nullptr);
        FrameCreate(f, TITLE_STYLES, GM_CTL_SKILL_LIST_CODE_TITLE, CtlTextProc, 0, nullptr);
        // Gives m_sortMethod a valid value before an entry can come: GroupOf needs one to work out
        // a key. The regrouping this starts runs on an empty list.
        SetSortMethod(GmSkWorldGet().prefValue(PREF_SORT));
        SetViewMode(GmSkWorldGet().prefValue(PREF_VIEW));
        FrameRegisterMsg(f, UI_MSG_PREF_VALUE_CHANGED);
        FrameRegisterMsg(f, UI_MSG_SKILL_LIST_GROUP_EXPANDED);
        FrameRegisterMsg(f, CHAR_MSG_PROFESSIONS);
    }
    // Mirrors the registrations at the end of OnCreate; a message added there needs its
    // counterpart here.
    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameUnregisterMsg(hdr.frameId, UI_MSG_PREF_VALUE_CHANGED);
        FrameUnregisterMsg(hdr.frameId, UI_MSG_SKILL_LIST_GROUP_EXPANDED);
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_PROFESSIONS);
    }

    // Without an agent the first field is false and the professions are 0. The primary profession
    // is read from the world at each call, the secondary comes from the last broadcast and is 0
    // until one arrives for this agent.
    GmCtlSkListAgentInfo AgentInfo() const {
        if (!m_agentId)
            return {false, 0, 0};
        return {true, GmSkWorldGet().primaryProfession(m_agentId), m_secondary};
    }

    // The group of a skill; false (logged) for an id without a table row.
    // Without a title unless asked: only a group being made needs it.
    bool GroupOf(uint32_t skill, GmCtlSkListGroupInfo* info, bool titled = false) const {
        // The limit is tested first, so an id at or above it never reaches the table lookup.
        const ConstSkillData* data = skill < GM_CTL_SKILL_LIST_COPY_LIMIT ? GmSkWorldGet().skillData(skill) : nullptr;
        if (!data) {
            LogWrite(LOG_ERROR, "Skill list: skill %u has no table row; left out", skill);
            return false;
        }
        *info = titled ? GmCtlSkListGroupOf(m_sortMethod, *data, AgentInfo())
                       : GmCtlSkListGroupKeyOf(m_sortMethod, *data, AgentInfo());
        return true;
    }

    // Works out the key without a title, finds or makes the group and hands it the record. The
    // group does the rest, including its own entries list.
    void Add(const GmCtlSkListEntryRec& entry) {
        // Entries come from what the server says the character has or is
        // offered (learned skills, unlocks, offers): skill 0 is no skill.
        if (!entry.skillId) {
            LogWrite(LOG_ERROR, "Skill list: an entry without a skill; left out");
            return;
        }
        GmCtlSkListGroupInfo info;
        if (!GroupOf(entry.skillId, &info))
            return;
        FrameSend(GroupFor(entry.skillId, info), GM_CTL_SKILL_GROUP_MSG_ADD, const_cast<GmCtlSkListEntryRec*>(&entry), nullptr);
    }

    // The group of a skill's key, made with its title when the list has
    // none yet.
    FrameId GroupFor(uint32_t skill, const GmCtlSkListGroupInfo& keyInfo) {
        if (const FrameId group = Group(keyInfo.key))
            return group;
        GmCtlSkListGroupInfo info;
        // The result is not tested because callers have already resolved this same skill to get
        // keyInfo. A new caller has to do so too, or info would be used unfilled.
        GroupOf(skill, &info, true);
        // Read before the group joins the list, since the list is no longer empty afterwards. It
        // decides below whether the new group becomes the selected one.
        const bool wasEmpty = CtlFrameListIsEmpty(Groups());
        // Borrows the title's characters from info, so info must stay alive and unchanged until
        // the group has been reset or created.
        const GmCtlSkListGroupCreate create = {info.sortCode, info.title.c_str()};
        const uint32_t styles = FrameTestStyles(m_frameId, GM_CTL_SKILL_LIST_STYLE_NO_CARD);
        // While this is set, a title reported ready by the group does not make OnNotify resort the
        // list. Both ways of adding the group below have to stay between the two assignments.
        m_adding = true;
        FrameId group = 0;
        if (!m_spareGroups.empty()) {
            // A group of the last grouping, emptied: its header and entries
            // list serve again.
            group = m_spareGroups.back();
            m_spareGroups.pop_back();
            // Reset before adoption: the sort function asks the group for its sort code and title,
            // and must get the new ones when the list places it.
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_RESET, const_cast<GmCtlSkListGroupCreate*>(&create), nullptr);
            CtlFrameListAdoptItem(Groups(), group, info.key);
        } else {
            group = CtlFrameListAddItem(Groups(), styles, info.key, GmCtlSkListGroupProc, uintptr_t(&create));
        }
        m_adding = false;
        // New and reused groups alike are told the agent, view mode and expanded state, so a
        // reused group takes the state stored for its new key and not that of its former one.
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_AGENT, Value(m_agentId), nullptr);
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_VIEW_MODE, Value(m_viewMode), nullptr);
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED,
                  Value(SkillListContextIsExpanded(m_agentId, m_prefType, m_sortMethod, info.key)), nullptr);
        if (wasEmpty)
            CtlFrameListSelectItem(Groups(), info.key);
        return group;
    }

    void Remove(uint32_t skill) {
        GmCtlSkListGroupInfo info;
        if (!GroupOf(skill, &info))
            return;
        // Looks where the skill belongs under the present sort method and agent. A change of
        // either without a regrouping would make this miss a skill that is listed.
        const FrameId group = Group(info.key);
        // Windows remove what the server takes back: a skill the list does
        // not hold is logged, never an error.
        if (!group || !Ask<uint32_t>(group, GM_CTL_SKILL_GROUP_MSG_GET_COPY_COUNT, Value(skill))) {
            LogWrite(LOG_ERROR, "Skill list: skill %u to remove is not listed", skill);
            return;
        }
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_REMOVE, Value(skill), nullptr);
        // A group goes with its last entry. The next skill of the same key makes it again through
        // GroupFor, which also reads its expanded state again.
        if (Ask<uint32_t>(group, GM_CTL_SKILL_GROUP_MSG_IS_EMPTY))
            CtlFrameListDestroyItem(Groups(), info.key);
    }

    // Walks the groups by key: after func returns, the list is asked for the item after the
    // current key. So func must leave the current group in the list. Code that moves groups away
    // collects them first, as Regroup does.
    template <class F>
    void ForEachGroup(F func) const {
        FrameId item = 0;
        uint32_t code = 0;
        CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_FIRST, 0, &item, &code);
        while (item) {
            func(item, code);
            // The key is both the place to continue from and an output of the call, so it is
            // copied. item is zeroed so that the loop ends when no further group is delivered.
            const uint32_t at = code;
            item = 0;
            CtlFrameListGetRelativeItem(Groups(), CTL_FRAMELIST_AFTER, at, &item, &code);
        }
    }

    // Two steps: the groups list knows the selected group, and that group knows its selected
    // entry. Without a selected group the record is empty, so callers test skillId for 0.
    GmCtlSkListEntryRec Selection() const {
        uint32_t selected = 0;
        if (!CtlFrameListGetSelection(Groups(), &selected))
            return {};
        return Ask<GmCtlSkListEntryRec>(Group(selected), GM_CTL_SKILL_GROUP_MSG_GET_SELECTION);
    }

    // Does nothing in a list without a card. An empty record is passed on as skill 0, which is how
    // a cleared selection reaches the card.
    void CardShow(const GmCtlSkListEntryRec& entry) {
        if (const FrameId card = Card()) {
            FrameSend(card, GM_CTL_SKILL_CARD_MSG_SET_SKILL, Value(entry.skillId), nullptr);
            FrameSend(card, GM_CTL_SKILL_CARD_MSG_SET_FLAGS, Value(entry.flags & GM_CTL_SKILL_ENTRY_FLAGS), nullptr);
        }
    }

    // Selects through the skill's group. A skill without a table row, or one whose group is not in
    // the list, leaves selection and card as they are.
    void Select(uint32_t skill) {
        GmCtlSkListGroupInfo info;
        if (!GroupOf(skill, &info))
            return;
        const FrameId group = Group(info.key);
        if (!group)
            return;
        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SELECT_SKILL, Value(skill), nullptr);
        if (FrameIsValid(m_frameId))
            CardShow(Selection());
    }

    // The groups are made anew and the entries move into them: as records
    // while no group holds entry frames yet (a list filled and regrouped
    // before it is shown, or one whose groups are all closed), else as the
    // frames themselves (making each entry's icon, name and badges again
    // cost nearly all of a regrouping). Frames stay in their old groups,
    // parked out of the groups list, until the new groups adopt them
    // straight from there: each entry changes parent once. Old groups
    // serve the new keys only when records move (a group whose entries
    // list still holds frames cannot).
    void Regroup() {
        // One group with entry frames is enough to move the whole list as frames; the two ways are
        // never mixed within a regrouping.
        bool framed = false;
        ForEachGroup([&](FrameId group, uint32_t) {
            framed = framed || Ask<uint32_t>(group, GM_CTL_SKILL_GROUP_MSG_HAS_FRAMES) != 0;
        });
        // Taken before anything is cleared or moved: afterwards no group could answer for it. The
        // last step of the method restores it.
        const GmCtlSkListEntryRec selection = Selection();
        // The selection goes first, as it did when the groups were
        // destroyed holding their entries.
        CtlFrameListClearSelection(Groups());
        // The old groups leave the groups list before their entries leave
        // them: an entry taken out then tells only its group and the plain
        // frame holding it of the change of size, not every frame up to the
        // root. The groups list then reads its (empty) order afresh.
        const FrameId oldGroups = FrameCreate(m_frameId, 0, REGROUPING_GROUPS_CODE, nullptr, 0, nullptr);
        // Collected before any is moved, because moving a group out of the list would break the
        // walk that ForEachGroup makes by key.
        std::vector<std::pair<FrameId, uint32_t>> groups;
        ForEachGroup([&](FrameId group, uint32_t key) { groups.emplace_back(group, key); });
        for (const auto& [group, key] : groups)
            FrameSetParent(group, oldGroups, key);
        CtlFrameListSort(Groups());
        std::vector<FrameId> entries;
        std::vector<GmCtlSkListGroupRecord> records;
        // The same vector goes to one group after another and gathers the contents of them all, so
        // the groups must append to it and not replace what it holds.
        for (const auto& [group, key] : groups) {
            if (framed)
                FrameSend(group, GM_CTL_SKILL_GROUP_MSG_TAKE_OUT_ENTRIES, Value(0), &entries);
            else
                FrameSend(group, GM_CTL_SKILL_GROUP_MSG_TAKE_OUT_RECORDS, nullptr, &records);
        }
        CtlFrameListClear(Groups());
        // Groups holding the focus or the pointer go; the others serve the
        // new grouping's keys.
        const FrameId focus = FrameGetFocus(), hover = FrameGetHoverFrame();
        for (const auto& [group, key] : groups) {
            const bool busy = (focus && (focus == group || FrameIsDescendant(group, focus))) ||
                              (hover && (hover == group || FrameIsDescendant(group, hover)));
            if (!busy && !framed)
                m_spareGroups.push_back(group);
        }
        // GroupFor takes spares from the back. Old groups A, B, C become C, B, A here, so A is
        // reused first.
        std::reverse(m_spareGroups.begin(), m_spareGroups.end());
        if (framed) {
            const auto moves = Distribute(entries, [](FrameId entry) {
                return Ask<GmCtlSkListEntryRec>(entry, GM_CTL_SKILL_ENTRY_MSG_GET_ENTRY).skillId;
            });
            // The entry frames still belong to the old groups at this point. They must be adopted
            // before the holder is destroyed, or they would be destroyed with it.
            for (const auto& [group, moved] : moves)
                FrameSend(group, GM_CTL_SKILL_GROUP_MSG_ADOPT_ENTRIES, const_cast<std::vector<FrameId>*>(&moved),
                          nullptr);
            // The old groups go with the entries left out.
            FrameDestroy(oldGroups);
        } else {
            // In the order they were added: the groups come and fill as when
            // the list was filled under the new grouping.
            std::stable_sort(records.begin(), records.end(),
                             [](const GmCtlSkListGroupRecord& a, const GmCtlSkListGroupRecord& b) {
                                 // Records gathered group by group, say with added values 2, 5
                                 // from one group and 3 from the next, come out as 2, 3, 5. The
                                 // stable sort leaves equal values in the order gathered.
                                 return a.added < b.added;
                             });
            const auto moves = Distribute(records, [](const GmCtlSkListGroupRecord& r) { return r.entry.skillId; });
            // Spares not taken are still children of the holder and are destroyed with it on the
            // next line, so their ids must not stay behind for a later GroupFor. Those taken have
            // moved to the groups list and live on. The records are held by value in moves, so
            // unlike frames they can be handed over after the old groups are gone.
            m_spareGroups.clear();
            FrameDestroy(oldGroups);
            for (const auto& [group, moved] : moves)
                FrameSend(group, GM_CTL_SKILL_GROUP_MSG_ADD_RECORDS,
                          const_cast<std::vector<GmCtlSkListGroupRecord>*>(&moved), nullptr);
        }
        // Select puts the selection into the new group. The card is then given the remembered
        // record itself, which also covers the case where Select found no group and returned
        // early.
        if (selection.skillId) {
            Select(selection.skillId);
            CardShow(selection);
        }
    }

    // The entries (frames or records) by their new groups, made as they
    // are first needed. Groups in the order their first entries come, each
    // entry after those before it: the order adding the entries one by one
    // gives. Entries whose skill lost its table row are left out.
    template <class T, class SkillOf>
    std::vector<std::pair<FrameId, std::vector<T>>> Distribute(const std::vector<T>& entries, SkillOf skillOf) {
        std::vector<std::pair<FrameId, std::vector<T>>> moves;
        // keys[i] is the key of the group in moves[i]; the two vectors must grow together, as an
        // index found in one is used in the other.
        std::vector<uint32_t> keys;  // of moves' groups, in the same order
        for (const T& entry : entries) {
            const uint32_t skill = skillOf(entry);
            GmCtlSkListGroupInfo info;
            if (!GroupOf(skill, &info))
                continue;  // goes with the old groups
            // The groups made so far, by key, before asking the groups list.
            auto made = std::find(keys.begin(), keys.end(), info.key);
            if (made == keys.end()) {
                const FrameId group = GroupFor(skill, info);
                // A key not met before may still lead to a group already in moves. Its entries
                // then join that group's list, so one group never appears twice.
                auto it = std::find_if(moves.begin(), moves.end(), [&](const auto& m) { return m.first == group; });
                if (it == moves.end()) {
                    moves.push_back({group, {}});
                    keys.push_back(info.key);
                    // Taken afresh, since push_back may have moved the vector's storage and made
                    // the earlier iterator invalid.
                    made = keys.end() - 1;
                } else {
                    made = keys.begin() + (it - moves.begin());
                }
            }
            // Entries with keys 7, 3, 7 give two lists: the group of 7 with the first and third
            // entry, then the group of 3 with the second.
            moves[size_t(made - keys.begin())].second.push_back(entry);
        }
        return moves;
    }

    void SetSortMethod(uint32_t sort) {
        ASSERTMSG(sort < SKILL_LIST_SORT_METHODS, "sortMethod < SKILL_LIST_SORT_METHODS");
        if (sort == m_sortMethod)
            return;
        // Set before Regroup, which works out the new keys and looks up the expanded states with
        // it.
        m_sortMethod = sort;
        FrameSend(Child(GM_CTL_SKILL_LIST_CODE_SORT), GM_CTL_SKILL_LIST_MENU_MSG_SET_SORT, Value(sort), nullptr);
        Regroup();
        LogWrite(LOG_DEBUG, "Skill list: grouped by sort method %u", sort);
    }

    // The view mode plays no part in a group's key, so the groups stay and are told of the change.
    // Groups made later get it from m_viewMode in GroupFor.
    void SetViewMode(uint32_t view) {
        ASSERTMSG(view < SKILL_LIST_VIEW_MODES, "viewMode < SKILL_LIST_VIEW_MODES");
        if (view == m_viewMode)
            return;
        m_viewMode = view;
        FrameSend(Child(GM_CTL_SKILL_LIST_CODE_VIEW), GM_CTL_SKILL_LIST_MENU_MSG_SET_VIEW, Value(view), nullptr);
        ForEachGroup([&](FrameId group, uint32_t) {
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_VIEW_MODE, Value(view), nullptr);
        });
    }

    // Needed after a change of agent or preference type: the stored states are looked up by both,
    // so groups that stay in place may have to open or close.
    void RefreshExpanded() {
        ForEachGroup([&](FrameId group, uint32_t key) {
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED,
                      Value(SkillListContextIsExpanded(m_agentId, m_prefType, m_sortMethod, key)), nullptr);
        });
    }

    void SetAgent(uint32_t agent) {
        if (agent == m_agentId)
            return;
        m_agentId = agent;
        // The known secondary profession was the former agent's. It stays 0 until a professions
        // broadcast names the new agent.
        m_secondary = 0;
        if (const FrameId card = Card())
            FrameSend(card, GM_CTL_SKILL_CARD_MSG_SET_AGENT, Value(agent), nullptr);
        ForEachGroup([&](FrameId group, uint32_t) {
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_AGENT, Value(agent), nullptr);
        });
        // Grouping by profession is the sort method treated here as depending on the agent, so the
        // entries are placed anew. The professions broadcast applies the same test.
        if (m_sortMethod == SKILL_LIST_SORT_PROFESSION)
            Regroup();
        RefreshExpanded();
    }

    // With a preference type the stored state decides: it is toggled and the group is then set to
    // what the context answers. Without one the header's own open state decides.
    void HeaderClicked(FrameId group, uint32_t key) {
        if (m_prefType == GM_CTL_SKILL_LIST_PREF_TYPE_NONE) {
            // Nothing is remembered: the group follows its header at once.
            const uint32_t open = UiGroupOpen(group);
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED, Value(open), nullptr);
            return;
        }
        SkillListContextToggleExpanded(m_agentId, m_prefType, m_sortMethod, key);
        // The context's broadcast has opened or closed the group; an agent
        // the context keeps nothing for leaves it as it was.
        if (FrameIsValid(group))
            FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED,
                      Value(SkillListContextIsExpanded(m_agentId, m_prefType, m_sortMethod, key)), nullptr);
    }
    // A group without a header counts as closed.
    static uint32_t UiGroupOpen(FrameId group) {
        const FrameId header = FrameGetChild(group, GM_CTL_SKILL_GROUP_CODE_HEADER);
        return header && UiCtlGroupHeaderIsOpen(header) ? 1 : 0;
    }

    // What happens in a group arrives wrapped: the outer record comes from the view with
    // CTL_FRAMELIST_NOTIFY_ITEM, and its param points to the inner record, whose childCode is the
    // group's key. Drag notifications of card and groups are sent on under the list's own ids with
    // the same param and out, so the owner's answer goes straight to the asker.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == GM_CTL_SKILL_LIST_CODE_CARD) {
            if (rec->notifyId == GM_CTL_SKILL_CARD_NOTIFY_DRAG_SIZE)
                FrameNotify(m_frameId, GM_CTL_SKILL_LIST_NOTIFY_DRAG_SIZE, rec->param, rec->out);
            else if (rec->notifyId == GM_CTL_SKILL_CARD_NOTIFY_MAY_DRAG)
                FrameNotify(m_frameId, GM_CTL_SKILL_LIST_NOTIFY_MAY_DRAG, rec->param, rec->out);
            return 1;
        }
        if (rec->childCode == GM_CTL_SKILL_LIST_CODE_SORT && rec->notifyId == GM_CTL_SKILL_LIST_MENU_NOTIFY_SORT) {
            // The list does not regroup here. It stores the choice and follows when
            // UI_MSG_PREF_VALUE_CHANGED comes, as does any other skill list then open.
            PrefSetValue(PREF_SORT, uint32_t(rec->param));
            return 1;
        }
        if (rec->childCode == GM_CTL_SKILL_LIST_CODE_VIEW && rec->notifyId == GM_CTL_SKILL_LIST_MENU_NOTIFY_OTHER) {
            PrefSetValue(PREF_VIEW, uint32_t(rec->param));
            return 1;
        }
        // The view and deck buttons report their choices with the same notification id, so the
        // child code has to tell them apart.
        if (rec->childCode == GM_CTL_SKILL_LIST_CODE_DECK && rec->notifyId == GM_CTL_SKILL_LIST_MENU_NOTIFY_OTHER) {
            const uint32_t chosen = uint32_t(rec->param);
            ASSERTMSG(chosen <= 1, "chosen deck option 0 or 1");
            const GmSkWorld& w = GmSkWorldGet();
            GmCtlSkListDeckOption option = {w.prefValue(PREF_DECK_VALUE_A), w.prefValue(PREF_DECK_VALUE_B), {}, chosen};
            for (uint32_t i = 0; i < 5; ++i)
                option.flags[i] = w.prefFlag(PREF_DECK_FLAG_FIRST + i) ? 1 : 0;
            // The option lives on the stack: receivers may read it during the broadcast but must
            // not keep the pointer.
            FrameBroadcast(UI_MSG_SEALED_DECK_OPTION_CHOSEN, &option, nullptr);
            return 1;
        }
        // Past this point param is read as a record, so other senders, other notifications and a
        // zero param have to be turned away first.
        if (rec->childCode != GM_CTL_SKILL_LIST_CODE_GROUPS || rec->notifyId != CTL_FRAMELIST_NOTIFY_ITEM || !rec->param)
            return 1;
        const auto* item = reinterpret_cast<const FrameNotifyRec*>(rec->param);
        const uint32_t key = item->childCode;
        switch (item->notifyId) {
        case GM_CTL_SKILL_GROUP_NOTIFY_SELECT_ME:
            if (Group(key))
                CtlFrameListSelectItem(Groups(), key);
            break;
        case GM_CTL_SKILL_GROUP_NOTIFY_CLEARED: {
            CardShow({});
            const GmCtlSkListEntryRec none{};
            FrameNotify(m_frameId, GM_CTL_SKILL_LIST_NOTIFY_SELECTION, uintptr_t(&none), nullptr);
            break;
        }
        case GM_CTL_SKILL_GROUP_NOTIFY_DRAG_SIZE:
            FrameNotify(m_frameId, GM_CTL_SKILL_LIST_NOTIFY_DRAG_SIZE, item->param, item->out);
            break;
        case GM_CTL_SKILL_GROUP_NOTIFY_MAY_DRAG:
            FrameNotify(m_frameId, GM_CTL_SKILL_LIST_NOTIFY_MAY_DRAG, item->param, item->out);
            break;
        case GM_CTL_SKILL_GROUP_NOTIFY_HEADER_CLICKED:
            HeaderClicked(item->childFrameId, key);
            break;
        case GM_CTL_SKILL_GROUP_NOTIFY_TITLE_READY:
            // The order compares titles, so a title that becomes ready later can change the
            // group's place. A group still being added is placed by the list and needs no second
            // sorting.
            if (!m_adding && Group(key))
                CtlFrameListResortItem(Groups(), key);
            break;
        case GM_CTL_SKILL_GROUP_NOTIFY_SELECTED: {
            const auto* entry = reinterpret_cast<const GmCtlSkListEntryRec*>(item->param);
            ASSERTMSG(entry && entry->skillId, "selection.skillId");
            // Only one group holds the selection.
            ForEachGroup([&](FrameId group, uint32_t code) {
                if (code != key)
                    FrameSend(group, GM_CTL_SKILL_GROUP_MSG_CLEAR_SELECTION, nullptr, nullptr);
            });
            // Comes after the other groups are cleared. One that reports its selection cleared in
            // answer empties the card and tells the owner of an empty record, so the new selection
            // has to have the last word.
            if (!NoCard(FrameTestStyles(m_frameId, GM_CTL_SKILL_LIST_STYLE_NO_CARD)))
                CardShow(*entry);
            // The owner gets a pointer to this copy, so what it reads does not depend on the
            // group's record staying as it was while handlers run.
            const GmCtlSkListEntryRec copy = *entry;
            FrameNotify(m_frameId, GM_CTL_SKILL_LIST_NOTIFY_SELECTION, uintptr_t(&copy), nullptr);
            break;
        }
        default:
            break;
        }
        return 1;
    }

    // Asks for the whole space offered; OnLayout divides it.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        (void)hdr;
        if (rec && rec->desired) {
            rec->desired[0] = rec->availableWidth;
            rec->desired[1] = rec->availableHeight;
        }
        return 1;
    }

    // Heights count from the bottom: the card sits at 0 and the buttons at h less their height.
    // With w 200, h 300, a view button of 20 by 20 and a sort button of 30 by 20, the buttons
    // start at 180 and 150, the title is 150 wide and the space below them ends at 278.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec || rec->clientWidth <= 0 || rec->clientHeight <= 0)
            return FrameCallBase(hdr, rec, nullptr);
        const float w = rec->clientWidth, h = rec->clientHeight;
        // The menu buttons from the right along the top, the title beside them.
        float right = w, buttonsHeight = 0;
        for (uint32_t code : {GM_CTL_SKILL_LIST_CODE_VIEW, GM_CTL_SKILL_LIST_CODE_SORT, GM_CTL_SKILL_LIST_CODE_DECK}) {
            const FrameId button = Child(code);
            if (!button)
                continue;
            const MathVec2 size = FrameMeasure(button, {w, h});
            right -= size.x;
            FrameSetRect(button, {right, h - size.y}, size);
            buttonsHeight = std::max(buttonsHeight, size.y);
        }
        FrameSetRect(Child(GM_CTL_SKILL_LIST_CODE_TITLE), {0, h - buttonsHeight}, {std::max(right, 0.0f), buttonsHeight - 4});
        float top = h - buttonsHeight - 2, bottom = 0;
        if (const FrameId card = Card()) {
            // The card and a gap of 3 are granted only if the list keeps its minimum height.
            // Otherwise the card is hidden, bottom stays 0 and the groups take its space.
            const bool room = top - (GM_CTL_SKILL_LIST_CARD_HEIGHT + 3) >= GM_CTL_SKILL_LIST_MIN_LIST_HEIGHT;
            FrameShow(card, room);
            if (room) {
                FrameSetRect(card, {0, 0}, {w, GM_CTL_SKILL_LIST_CARD_HEIGHT});
                bottom = GM_CTL_SKILL_LIST_CARD_HEIGHT + 3;
            }
        }
        // The lower bound of 0 keeps the height from going negative in a frame shorter than its
        // buttons.
        FrameSetRect(Child(GM_CTL_SKILL_LIST_CODE_GROUPS), {0, bottom}, {w, std::max(top - bottom, 0.0f)});
        return 1;
    }

    // The list's own messages are answered here and end with 1. The registered broadcasts go on to
    // the base after the list has taken what concerns it.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case GM_CTL_SKILL_LIST_MSG_CLEAR:
            CtlFrameListClear(Groups());
            return 1;
        case GM_CTL_SKILL_LIST_MSG_ADD_ENTRY:
            ASSERTMSG(data, "entry");
            Add(*static_cast<const GmCtlSkListEntryRec*>(data));
            return 1;
        case GM_CTL_SKILL_LIST_MSG_REMOVE_ENTRY:
            Remove(Word(data));
            return 1;
        case GM_CTL_SKILL_LIST_MSG_IS_EMPTY:
            ASSERTMSG(out, "isEmpty");
            *static_cast<uint32_t*>(out) = CtlFrameListIsEmpty(Groups()) ? 1 : 0;
            return 1;
        case GM_CTL_SKILL_LIST_MSG_GET_SELECTION:
            ASSERTMSG(out, "selection");
            *static_cast<GmCtlSkListEntryRec*>(out) = Selection();
            return 1;
        case GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT: {
            ASSERTMSG(out, "copyCount");
            GmCtlSkListGroupInfo info;
            // A skill without a table row or without a group counts as 0 copies. The argument
            // already holds the packed skill id and is passed on unchanged.
            const FrameId group = GroupOf(Word(data), &info) ? Group(info.key) : 0;
            *static_cast<uint32_t*>(out) = group ? Ask<uint32_t>(group, GM_CTL_SKILL_GROUP_MSG_GET_COPY_COUNT, data) : 0;
            return 1;
        }
        case GM_CTL_SKILL_LIST_MSG_SELECT:
            Select(Word(data));
            return 1;
        case GM_CTL_SKILL_LIST_MSG_SET_AGENT:
            SetAgent(Word(data));
            return 1;
        case GM_CTL_SKILL_LIST_MSG_SET_REBUILD_FLAGS:
            m_rebuildFlags = Word(data);
            return 1;
        case GM_CTL_SKILL_LIST_MSG_SET_PREF_TYPE: {
            const uint32_t type = Word(data);
            ASSERTMSG(type <= GM_CTL_SKILL_LIST_PREF_TYPES, "m_prefType < GM_CTL_SKILL_LIST_PREF_TYPES");
            if (type != m_prefType) {
                m_prefType = type;
                RefreshExpanded();
            }
            return 1;
        }
        case GM_CTL_SKILL_LIST_MSG_SET_TITLE:
            CtlTextSetCodedText(Child(GM_CTL_SKILL_LIST_CODE_TITLE), static_cast<const char16_t*>(data));
            return 1;
        case UI_MSG_PREF_VALUE_CHANGED:
            if (const auto* msg = static_cast<const PrefChangeMsg*>(data)) {
                // Stored values are mapped to valid ones where they are read;
                // a broadcast out of range is ignored rather than trusted.
                if (msg->pref == PREF_SORT && msg->value < SKILL_LIST_SORT_METHODS)
                    SetSortMethod(uint32_t(msg->value));
                else if (msg->pref == PREF_VIEW && msg->value < SKILL_LIST_VIEW_MODES)
                    SetViewMode(uint32_t(msg->value));
            }
            return FrameCallBase(hdr, data, out);
        case UI_MSG_SKILL_LIST_GROUP_EXPANDED:
            if (const auto* msg = static_cast<const SkillListGroupExpanded*>(data)) {
                // Several lists may be open with other agents, preference types or groupings, in
                // which the same key can mean another group. Only a match of all three concerns
                // this list.
                if (msg->agentId == m_agentId && msg->prefType == m_prefType && msg->sortMethod == m_sortMethod) {
                    // No group of this key is no loss: GroupFor reads the stored state when it
                    // makes one.
                    if (const FrameId group = Group(msg->groupKey))
                        FrameSend(group, GM_CTL_SKILL_GROUP_MSG_SET_EXPANDED, Value(msg->expanded), nullptr);
                }
            }
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_PROFESSIONS:
            if (const auto* msg = static_cast<const CharMsgProfessions*>(data); msg && msg->agent == m_agentId) {
                // Kept under every sort method, since a later change to grouping by profession
                // needs it; only the regrouping depends on the current method.
                m_secondary = msg->secondary;
                if (m_sortMethod == SKILL_LIST_SORT_PROFESSION)
                    Regroup();
            }
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// The procedure to create the list's frame with. CtlInstanceProc ties the frame to a SkillList and
// leads its messages to the On handlers above.
int32_t GmCtlSkListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<SkillList>(hdr, data, out);
}

FrameId GmCtlSkListGetGroups(FrameId list) {
    return CtlViewGetContentFrame(FrameGetChild(list, GM_CTL_SKILL_LIST_CODE_GROUPS));
}

// Keys follow the list's current grouping: one kept across a regrouping may name no group or a
// different one.
FrameId GmCtlSkListGetGroup(FrameId list, uint32_t groupKey) {
    return CtlFrameListGetItemFrameId(GmCtlSkListGetGroups(list), groupKey);
}

// Walks the groups and, within each, its entries, by the same steps as ForEachGroup but from the
// frame id alone, without the SkillList. Names are appended for the entry frames that exist in the
// lists at the time of the call.
void GmCtlSkListAddPlaces(FrameId list, std::vector<std::string>* places) {
    const FrameId groups = GmCtlSkListGetGroups(list);
    FrameId group = 0;
    uint32_t key = 0;
    CtlFrameListGetRelativeItem(groups, CTL_FRAMELIST_FIRST, 0, &group, &key);
    while (group) {
        const FrameId entries = FrameGetChild(group, GM_CTL_SKILL_GROUP_CODE_ENTRIES);
        FrameId entry = 0;
        uint32_t item = 0;
        CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_FIRST, 0, &entry, &item);
        while (entry) {
            // Codes with anything in their upper 16 bits are passed over: code 5 is named Skill5,
            // while 0x10005 gets no name.
            if (item >> 16 == 0)
                UiPlaceAdd(places, entry, ("Skill" + std::to_string(item)).c_str());
            const uint32_t at = item;
            entry = 0;
            CtlFrameListGetRelativeItem(entries, CTL_FRAMELIST_AFTER, at, &entry, &item);
        }
        // As in the inner walk, the key is copied because the call reads the place to continue
        // from and overwrites the key.
        const uint32_t at = key;
        group = 0;
        CtlFrameListGetRelativeItem(groups, CTL_FRAMELIST_AFTER, at, &group, &key);
    }
}
