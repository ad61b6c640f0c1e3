// The friends list window, its content and the own-status bar (see
// GmFriendsList.h).
#include "Game/Ui/Game/Friends/GmFriendsList.h"
#include "Game/Ui/Game/Friends/GmPerson.h"

#include <cstring>

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Friend/Friend.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Friends/GmFriendsGroup.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"
#include "Game/Ui/Game/View/GmWindows.h"

namespace {

// Builds the friends window from three nested parts. The window shows either a view with the list
// or a line saying there is no connection, and swaps them when the login state changes. The list
// content creates the status bar and one frame per group, fills the groups from the friend module,
// and then turns the module's broadcasts into messages to the groups. The status bar shows the
// player's name and passes a chosen status to the friend module. GmFriendsInstall registers the
// window's procedure with the game view.
constexpr uint32_t kViewStyles = 0x20080, kListCode = 0;
constexpr uint32_t kNameColor = 0xffffeab8, kNameTextStyle = 8;
// The asserts in Window's OnCreate and OnDestroy use this count to hold to one friends window at a
// time.
unsigned s_instanceCount = 0;
// Asked once, when a window is created; from then on the window follows the login state events.
bool (*s_connected)() = NetGameClientIsLoggedIn;

// Packs a number into the data pointer of a message, which the group unpacks with Word(). A bool
// becomes 0 or 1.
void* W(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

class StatusBar : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId name = FrameCreate(f, 0, FRIENDS_STATUS_CODE_NAME, CtlTextProc, 0, u"CharName");
        // The name may be unavailable. The child exists in either case, so the colour, style and
        // layout below need no check.
        if (const char16_t* own = CharCliPlayerGetNameText(MissionCliGetPlayerId()))
            CtlTextSetCodedText(name, TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, own)}));
        CtlTextSetColor(name, kNameColor);
        FrameSetTextStyle(name, kNameTextStyle);
        const FrameId label = FrameCreate(f, 0, FRIENDS_STATUS_CODE_LABEL, CtlTextProc, 0, u"StatusLabel");
        CtlTextSetCodedText(label, TextEncodeId(FRIENDS_TEXT_STATUS_LABEL));
        const FrameId list = FrameCreate(f, 0, FRIENDS_STATUS_CODE_LIST, UiCtlDropListProc, 0, u"StatusList");
        // Each item is added with its own index as its value, and OnNotify gets that index back as
        // the param of a selection.
        for (uint32_t item = 0; item < FRIENDS_STATUS_ITEMS; ++item)
            CtlDropListAddItem(list, TextEncodeId(GmFriendsStatusItemText(item)), item);
        // Until the list arrives the own status is not known: no item.
        uint32_t item = 0;
        if (GmFriendsStatusItemOf(FriendGetStatus(), &item))
            CtlDropListSelect(list, item);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(FRIENDS_STATUS_CODE_NAME, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetMargins(0, 0, 10, 0);
        layout.AddFrame(FRIENDS_STATUS_CODE_LABEL, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetMargins(0, 0, 4, 0);
        layout.AddFrame(FRIENDS_STATUS_CODE_LIST, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({110, 24}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == FRIENDS_STATUS_CODE_LIST && rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
            // The range is checked on the full-width param before it is narrowed, so a large value
            // cannot be cut down to a valid item. A value out of range changes nothing, but the
            // notification still counts as handled.
            if (rec->param < FRIENDS_STATUS_ITEMS)
                FriendSetStatus(GmFriendsStatusOfItem(uint32_t(rec->param)));
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

class Content : public CtlInstance {
public:
    FrameId Items() const { return FrameGetChild(m_frameId, kListCode); }
    // Groups are stored under their index plus FRIENDS_LIST_CODE_GROUP_FIRST, in the same list as
    // the status bar.
    FrameId Group(uint32_t group) const {
        return CtlFrameListGetItemFrameId(Items(), FRIENDS_LIST_CODE_GROUP_FIRST + group);
    }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId items = FrameCreate(hdr.frameId, 0, kListCode, CtlFrameListProc, 0, nullptr);
        CtlFrameListAddItem(items, 0, FRIENDS_LIST_CODE_STATUS, GmFriendsStatusBarProc, 0);
        // All groups have to exist before the first Place, which sends straight to the frame of
        // the group it picked.
        for (uint32_t group = 0; group < FRIENDS_GROUPS; ++group)
            CtlFrameListAddItem(items, 0, FRIENDS_LIST_CODE_GROUP_FIRST + group, GmFriendsGroupProc, group);
        // Picks up the friends already known when the window opens; later ones arrive through the
        // messages registered below.
        uint32_t index = 0;
        while (const FriendEntry* entry = FriendEnum(&index))
            Place(*entry);
        // The casts give every element the same type, without which the braced list could not be
        // deduced in a range-based for.
        for (uint32_t msg : {uint32_t(UI_MSG_FRIEND_ADDED), uint32_t(UI_MSG_FRIEND_FAILED), uint32_t(UI_MSG_FRIEND_REMOVED),
                             uint32_t(UI_MSG_FRIEND_CHANGED)})
            FrameRegisterMsg(hdr.frameId, msg);
        Limits();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(kListCode, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_NEAR, true);
        layout.EndGroup();
    }

    void Place(const FriendEntry& entry) {
        uint32_t group = 0;
        // A record that belongs to no group is left out without an error.
        if (!GmFriendsGroupOf(entry, &group))
            return;
        // The cast only satisfies the void pointer of FrameSend; the group reads the record as
        // const.
        FrameSend(Group(group), FRIENDS_GROUP_MSG_ADD, const_cast<FriendEntry*>(&entry), nullptr);
        LogWrite(LOG_DEBUG, "Friends: %S listed in group %u", entry.friendName, group);
    }
    // Every group is told, because the id does not say which one holds the entry, and after a
    // change the record already describes the new place. Groups without the entry ignore the
    // message.
    void Remove(uint32_t friendId) {
        for (uint32_t group = 0; group < FRIENDS_GROUPS; ++group)
            FrameSend(Group(group), FRIENDS_GROUP_MSG_REMOVE, W(friendId), nullptr);
    }
    void Limits() {
        for (uint32_t group = 0; group < FRIENDS_GROUPS; ++group) {
            // Groups without an add box are skipped. For the others the message also makes the
            // group work out its visibility again.
            const uint8_t flags = GmFriendsGroupGetDef(group).flags;
            if (flags & (FRIENDS_GROUP_FLAG_ADD_FRIEND | FRIENDS_GROUP_FLAG_ADD_IGNORED))
                FrameSend(Group(group), FRIENDS_GROUP_MSG_ENABLE_BOXES, W(GmFriendsAddBoxEnabled(flags)), nullptr);
        }
    }
    void BoxesDone(bool clear) {
        for (uint32_t group = 0; group < FRIENDS_GROUPS; ++group)
            FrameSend(Group(group), FRIENDS_GROUP_MSG_BOXES_DONE, W(clear), nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case UI_MSG_FRIEND_ADDED:
            if (data)
                Place(*static_cast<const FriendEntry*>(data));
            break;
        case UI_MSG_FRIEND_FAILED:
            // The server refused: the boxes take names again, the typed text stays.
            BoxesDone(false);
            // Leaves before the common tail: a refusal changed no record, and the tail would empty
            // the boxes and lose the typed name.
            return FrameCallBase(hdr, data, out);
        case UI_MSG_FRIEND_REMOVED:
            if (data)
                Remove(*static_cast<const uint32_t*>(data));
            break;
        case UI_MSG_FRIEND_CHANGED:
            if (data) {
                const FriendEntry& entry = static_cast<const FriendChange*>(data)->entry;
                // Removing before placing lets the friend change groups: someone who went offline
                // leaves the online group and enters the offline one. If the group stays the same,
                // the entry is rebuilt from the new record and sorted in again.
                Remove(entry.friendId);
                Place(entry);
            }
            break;
        default:
            return FrameCallBase(hdr, data, out);
        }
        Limits();
        BoxesDone(true);
        return FrameCallBase(hdr, data, out);
    }
};

class Window : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        ASSERTMSG(!s_instanceCount++, "!s_instanceCount++");
        Show(s_connected());
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_APP_EVENT);
    }
    void OnDestroy(const FrameMsgHdr&) { ASSERTMSG(s_instanceCount--, "!--s_instanceCount"); }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        // Both children are named here although Show creates just one of them at a time, so the
        // same layout serves both states.
        layout.AddFrame(FRIENDS_WINDOW_CODE_VIEW, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(FRIENDS_WINDOW_CODE_RECONNECT, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_CENTER, true);
        layout.EndGroup();
    }
    // Which of the two states is on display. OnMessage compares against it, so it has to be
    // updated on every swap, as Show does.
    bool m_connected = false;

    // The list while the server can be asked, else the line that it cannot.
    void Show(bool connected) {
        m_connected = connected;
        // Clears the previous state's child first, so the view and the line never stand in the
        // window together. The whole list goes with the view and is built anew at the next
        // connection.
        FrameDestroyChildren(m_frameId);
        if (connected) {
            const FrameId view =
                FrameCreate(m_frameId, kViewStyles, FRIENDS_WINDOW_CODE_VIEW, UiCtlViewProc, 0, nullptr);
            CtlViewCreateContent(view, 0, GmFriendsListProc, 0);
            LogWrite(LOG_DEBUG, "Friends: list opened");
        } else {
            const FrameId line = FrameCreate(m_frameId, CTLTEXT_STYLE_HCENTER | CTLTEXT_STYLE_VCENTER,
                                             FRIENDS_WINDOW_CODE_RECONNECT, CtlTextProc, 0, nullptr);
            CtlTextSetCodedText(line, TextEncodeId(FRIENDS_TEXT_NO_CONNECTION));
            LogWrite(LOG_DEBUG, "Friends: waiting for the connection");
        }
        // The set of children has just changed, so the layout has to be worked out again.
        FrameInvalidateLayout(m_frameId);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == FRAME_MSG_APP_EVENT && data) {
            const auto& event = *static_cast<const FrameAppEventRec*>(data);
            if (event.code == FRIENDS_EVENT_LOGIN_STATE) {
                uint32_t state = 0;
                // At least four bytes are needed. A longer payload is accepted and only its first
                // four bytes are read; a shorter or missing one leaves the display as it is.
                if (event.bytes < sizeof(state) || !event.data) {
                    LogWrite(LOG_ERROR, "Friends: a login state of %u bytes; ignored", event.bytes);
                } else {
                    // Copied rather than read through a cast pointer, since the event's data need
                    // not be aligned for a uint32_t.
                    memcpy(&state, event.data, sizeof(state));
                    // Every notifying request posts the state again; the
                    // list (and a name being typed) stays while it holds.
                    if ((state != 0) != m_connected)
                        Show(state != 0);
                }
            }
        }
        // The event is passed on even when it was used here, and also after a malformed one.
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Replaces the connection check; null restores the default. A window that is already open does not
// ask again, so call this before creating one.
void GmFriendsSetConnected(bool (*connected)()) {
    s_connected = connected ? connected : NetGameClientIsLoggedIn;
}

int32_t GmFriendsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

int32_t GmFriendsListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Content>(hdr, data, out);
}

int32_t GmFriendsStatusBarProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<StatusBar>(hdr, data, out);
}

// Does from outside what Content::Items does within, given the content's frame id. It must be the
// content, not the window or the view, because the list is a direct child of the content.
FrameId GmFriendsListGetItems(FrameId content) {
    return FrameGetChild(content, kListCode);
}

// The index is not checked here, so callers have to keep it below FRIENDS_GROUPS.
FrameId GmFriendsListGetGroup(FrameId content, uint32_t group) {
    return CtlFrameListGetItemFrameId(GmFriendsListGetItems(content), FRIENDS_LIST_CODE_GROUP_FIRST + group);
}

// Until this has run, the game view has no procedure from here for GM_WINDOW_FRIENDS.
void GmFriendsInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_FRIENDS, GmFriendsProc);
    PersonInstall();
}
