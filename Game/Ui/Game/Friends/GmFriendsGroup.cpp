// A group of the friends list (see GmFriendsGroup.h).
#include "Game/Ui/Game/Friends/GmFriendsGroup.h"

#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlGroupHeader.h"
#include "Game/Ui/Game/Friends/GmFriendsEntry.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"

namespace {

// Runs one group as a frame whose header, add boxes and entry list are all items of a single inner
// list. Input climbs from an item through that list as nested notification records; OnNotify
// unwraps them and changes the open state, submits a typed name or carries out an entry's action
// on the friend module. In the other direction the owner sends messages that add or remove entries
// and switch the boxes. Entries are known by friend id alone, so the record is looked up again at
// each use. ShowItems derives visibility afresh from the open state, the boxes and the entries,
// and has to run after a change to one of them.
constexpr uint32_t kGroupListStyles = 768, kBoxStyles = 0x92e000;
constexpr uint32_t kListCode = 0;

// For messages whose data is a number carried in the pointer itself; such data must never be
// dereferenced.
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

// The record of an id, or null once the friend module dropped it.
const FriendEntry* FindFriend(uint32_t friendId) {
    // FriendEnum keeps its position in index and ends with null, so a lookup is a linear walk over
    // the records, and a sort makes two of them per comparison.
    uint32_t index = 0;
    while (const FriendEntry* entry = FriendEnum(&index)) {
        if (entry->friendId == friendId)
            return entry;
    }
    return nullptr;
}

uint32_t SortByName(FrameId a, FrameId b) {
    // Non-zero when a belongs after b.
    return GmFriendsSortByName(FindFriend(FrameGetChildCode(b)), FindFriend(FrameGetChildCode(a))) ? 1 : 0;
}

class Group : public CtlInstance {
public:
    // Index of the group's definition and open state, set once in OnCreate and handed on to each
    // entry.
    uint32_t m_group = 0;

    // The group's items stand in a list of its own: the group's messages
    // share their numbers with the list's.
    FrameId List() const { return FrameGetChild(m_frameId, kListCode); }
    // Gives 0 when the group has no item of that code; the loops over the two add boxes rely on
    // this to skip a box that was not created.
    FrameId Child(uint32_t code) const { return CtlFrameListGetItemFrameId(List(), code); }
    FrameId Entries() const { return Child(FRIENDS_GROUP_CODE_ENTRIES); }
    uint8_t Flags() const { return GmFriendsGroupGetDef(m_group).flags; }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam < FRIENDS_GROUPS, "msg.createParam");
        // Has to be set before the items are made, since the header text, the open state and
        // Flags() are all read through it.
        m_group = uint32_t(createParam);
        FrameCreate(hdr.frameId, kGroupListStyles, kListCode, CtlFrameListProc, 0, nullptr);
        const TextCodedString header = TextEncodeId(GmFriendsGroupGetDef(m_group).headerText);
        CtlFrameListAddItem(List(), 0, FRIENDS_GROUP_CODE_HEADER, UiCtlGroupHeaderProc, uintptr_t(header));
        UiCtlGroupHeaderSetOpen(Child(FRIENDS_GROUP_CODE_HEADER), GmFriendsGroupIsOpen(m_group));
        // The limit is the size of the buffer that Typed reads the box into, so the two have to
        // change together.
        if (Flags() & FRIENDS_GROUP_FLAG_ADD_FRIEND)
            CtlEditSetMaxChars(CtlFrameListAddItem(List(), kBoxStyles, FRIENDS_GROUP_CODE_ADD_FRIEND, UiCtlEditProc, 0),
                               FRIEND_NAME_CHARS + 1);
        if (Flags() & FRIENDS_GROUP_FLAG_ADD_IGNORED)
            CtlEditSetMaxChars(CtlFrameListAddItem(List(), kBoxStyles, FRIENDS_GROUP_CODE_ADD_IGNORED, UiCtlEditProc, 0),
                               FRIEND_NAME_CHARS + 1);
        const FrameId entries = CtlFrameListAddItem(List(), 0, FRIENDS_GROUP_CODE_ENTRIES, CtlFrameListProc, 0);
        // Set before the first entry can arrive, because AddEntry sorts right after each
        // insertion.
        CtlFrameListSetSortFunc(entries, SortByName);
        // Runs last, once all items exist. A new group with no entries and no add box hides itself
        // here.
        ShowItems();
    }

    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(kListCode, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }

    // Every item but the header shows exactly while the group is open and
    // the item is enabled; the group itself while it has something to show.
    void ShowItems() {
        // In a closed group with an enabled add box, the box and the entry list are hidden, yet
        // anyBox is true, so the group stays with its header and can be opened again.
        const bool open = GmFriendsGroupIsOpen(m_group);
        bool anyBox = false;
        for (uint32_t code : {FRIENDS_GROUP_CODE_ADD_FRIEND, FRIENDS_GROUP_CODE_ADD_IGNORED}) {
            if (const FrameId box = Child(code)) {
                anyBox |= FrameIsEnabled(box);
                CtlFrameListShowItem(List(), code, open && FrameIsEnabled(box));
            }
        }
        CtlFrameListShowItem(List(), FRIENDS_GROUP_CODE_ENTRIES, open);
        // The test is on whether entries exist, not on whether they are visible; otherwise closing
        // a group would make its header vanish too.
        FrameShow(m_frameId, anyBox || !CtlFrameListIsEmpty(Entries()));
    }

    // Removal of an entry the group may not hold (the list content tells
    // every group).
    void RemoveEntry(uint32_t friendId) {
        // The guard makes removal of an unknown id a no-op, which AddEntry also depends on for a
        // friend who is new to the group.
        if (CtlFrameListGetItemFrameId(Entries(), friendId))
            CtlFrameListDestroyItem(Entries(), friendId);
    }

    void AddEntry(const FriendEntry& entry) {
        // The friend id is the item's code and has to be unique in the list. Removing first means
        // that adding the same friend twice leaves one entry, built from the newer record.
        RemoveEntry(entry.friendId);
        // Lives on the stack, so its address is valid for the entry's creation and no longer.
        const GmFriendsEntryCreate create = {&entry, m_group};
        CtlFrameListAddItem(Entries(), 0, entry.friendId, GmFriendsEntryProc, uintptr_t(&create));
        CtlFrameListSort(Entries());
    }

    void EnableBoxes(bool enabled) {
        // Only the enabled state changes here; the ShowItems call at the end of OnMessage then
        // shows or hides the boxes to match.
        for (uint32_t code : {FRIENDS_GROUP_CODE_ADD_FRIEND, FRIENDS_GROUP_CODE_ADD_IGNORED})
            if (const FrameId box = Child(code))
                FrameEnable(box, enabled);
    }

    void Act(uint32_t friendId, uint32_t action) {
        // The notification brings an id, not a record, and the friend may have been dropped while
        // the entry was still on screen.
        const FriendEntry* entry = FindFriend(friendId);
        if (!entry) {
            LogWrite(LOG_ERROR, "Friends: action %u on friend %u, who is gone", action, friendId);
            return;
        }
        switch (action) {
        case FRIENDS_ACTION_WHISPER: {
            // The character name may fill its field with no terminator. Copying exactly
            // FRIEND_NAME_CHARS characters into a zeroed buffer one longer ensures that the
            // broadcast text ends.
            char16_t name[FRIEND_NAME_CHARS + 1] = {};
            std::copy(entry->characterName, entry->characterName + FRIEND_NAME_CHARS, name);
            FrameBroadcast(UI_MSG_FRIEND_WHISPER, name, nullptr);
            break;
        }
        case FRIENDS_ACTION_MAKE_FRIEND:
            // No entry is moved here. The list content hears of the change through the friend
            // messages and then updates the groups.
            FriendSetCategory(friendId, FRIEND_CATEGORY_FRIEND);
            break;
        // Ending an ignore deletes the record just as removing a friend does; it does not turn the
        // person into a friend.
        case FRIENDS_ACTION_REMOVE:
        case FRIENDS_ACTION_STOP_IGNORING:
            FriendRemove(friendId);
            break;
        case FRIENDS_ACTION_IGNORE:
            FriendSetCategory(friendId, FRIEND_CATEGORY_IGNORED);
            break;
        default:
            // Renaming asks for the new name in a dialog still to come.
            LogWrite(LOG_DEBUG, "Friends: rename of friend %u asked", friendId);
            break;
        }
    }

    void Typed(FrameId box) {
        char16_t name[FRIEND_NAME_CHARS + 1] = {};
        CtlEditGetText(box, name, FRIEND_NAME_CHARS + 1);
        if (!name[0])
            return;
        // A name of blanks only stays in the box and nothing is sent.
        if (!GmFriendsAddTyped(m_group, name))
            return;
        // Keeps a second name from being sent while the first is pending;
        // FRIENDS_GROUP_MSG_BOXES_DONE enables the box again. ShowItems is not called here, as it
        // would hide a disabled box.
        FrameEnable(box, false);
        FrameInvalidate(m_frameId);
    }

    // The items' notifications arrive through the group's list (and an
    // entry's through the entry list too), each wrapped in the list's.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // rec->param is read as an address below, so anything but an item notification of the
        // inner list with a non-null param goes to the base.
        if (!rec || rec->childCode != kListCode || rec->notifyId != CTL_FRAMELIST_NOTIFY_ITEM || !rec->param)
            return FrameCallBase(hdr, rec, out);
        // For an entry's action the records nest three deep: rec has child code 0 (the list), item
        // has code 3 (the entry list), and the innermost has the friend id as its code, 7 as its
        // notification and the action as its param.
        const auto* item = reinterpret_cast<const FrameNotifyRec*>(rec->param);
        switch (item->childCode) {
        case FRIENDS_GROUP_CODE_HEADER:
            if (item->notifyId == UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED) {
                GmFriendsGroupSetOpen(m_group, item->param != 0);
                ShowItems();
            }
            break;
        case FRIENDS_GROUP_CODE_ADD_FRIEND:
        case FRIENDS_GROUP_CODE_ADD_IGNORED: {
            const FrameId box = Child(item->childCode);
            if (item->notifyId == CTL_EDIT_NOTIFY_ENTER) {
                Typed(box);
            } else if (item->notifyId == CTL_EDIT_NOTIFY_ESCAPE) {
                CtlEditSetText(box, u"");
                // Escape discards the typed text and also leaves the box, so that later keys do
                // not go into it.
                FrameSetFocus(0);
            }
            break;
        }
        case FRIENDS_GROUP_CODE_ENTRIES:
            if (item->notifyId == CTL_FRAMELIST_NOTIFY_ITEM && item->param) {
                const auto* entry = reinterpret_cast<const FrameNotifyRec*>(item->param);
                if (entry->notifyId == FRIENDS_ENTRY_NOTIFY_ACTION)
                    Act(entry->childCode, uint32_t(entry->param));
            }
            break;
        default:
            break;
        }
        // Item notifications end here, including the ones no case acted on.
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRIENDS_GROUP_MSG_ADD:
            ASSERTMSG(data, "data");
            AddEntry(*static_cast<const FriendEntry*>(data));
            break;
        case FRIENDS_GROUP_MSG_ENABLE_BOXES:
            EnableBoxes(Word(data) != 0);
            break;
        case FRIENDS_GROUP_MSG_REMOVE:
            RemoveEntry(Word(data));
            break;
        case FRIENDS_GROUP_MSG_BOXES_DONE:
            for (uint32_t code : {FRIENDS_GROUP_CODE_ADD_FRIEND, FRIENDS_GROUP_CODE_ADD_IGNORED}) {
                const FrameId box = Child(code);
                if (!box)
                    continue;
                FrameEnable(box, true);
                if (Word(data)) {
                    CtlEditSetText(box, u"");
                    // Focus is dropped only if this box holds it, so an answer arriving late does
                    // not take it from another control.
                    if (FrameIsFocused(box))
                        FrameSetFocus(0);
                }
            }
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
        ShowItems();
        return 1;
    }
};

}  // namespace

int32_t GmFriendsGroupProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Group>(hdr, data, out);
}
