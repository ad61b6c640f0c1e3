// A friends list entry (see GmFriendsEntry.h).
#include "Game/Ui/Game/Friends/GmFriendsEntry.h"

#include <algorithm>
#include <string>

#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Friends/GmFriendsModel.h"
#include "Game/Ui/Game/GmCharAction.h"

namespace {

// Shows one friend as a row of an action button, a name and an optional status, and turns input on
// the row into one notification for its parent. OnCreate builds the children from the record and
// the group's flags; later handlers find them by code. A double click and a choice from the action
// button both leave as FRIENDS_ENTRY_NOTIFY_ACTION, with the action as the parameter. What a
// handler does not use up goes to the base.
constexpr uint32_t kNameStylesClickable = 0xa0000, kNameStyles = 0xa0002;
constexpr uint32_t kStatusStyles = CTLTEXT_STYLE_VCENTER | CTLTEXT_STYLE_SINGLE_LINE;
constexpr uint32_t kStatusColor = 0xfff0f0f0;

// A record's name field, which a name of its full length fills without a
// terminator.
std::u16string FieldText(const char16_t (&field)[FRIEND_NAME_CHARS]) {
    // Without a terminator find returns the end of the field, so a full-length name is copied
    // whole and nothing past the field is read.
    return std::u16string(field, std::find(field, field + FRIEND_NAME_CHARS, u'\0'));
}

class Entry : public CtlInstance {
public:
    // Kept from creation, as the flags of the group are looked up again at each double click.
    uint32_t m_group = 0;
    // The name's normal colour, put back when the pointer leaves.
    uint32_t m_color = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const auto* param = reinterpret_cast<const GmFriendsEntryCreate*>(createParam);
        ASSERTMSG(param && param->entry, "msg.createParam");
        m_group = param->group;
        const FriendEntry& entry = *param->entry;
        const uint8_t flags = GmFriendsGroupGetDef(m_group).flags;
        const std::u16string name = FieldText(entry.friendName);
        const std::u16string character = FieldText(entry.characterName);

        // action and the name it points to are locals, so these pointers hold only until OnCreate
        // returns.
        const GmCharActionCreate action = {uint32_t(flags & FRIENDS_GROUP_FLAGS_ACTIONS), name.c_str()};
        FrameCreate(hdr.frameId, 0, FRIENDS_ENTRY_CODE_ACTION, GmCharActionProc, uintptr_t(&action), nullptr);

        const bool clickable = flags & FRIENDS_GROUP_FLAG_ACTIVATE;
        const FrameId text = FrameCreate(hdr.frameId, clickable ? kNameStylesClickable : kNameStyles,
                                         FRIENDS_ENTRY_CODE_NAME, CtlTextProc, 0, nullptr);
        const GmFriendsNameText shown = GmFriendsEntryNameText(entry, m_group);
        if (shown.withCharacterName)
            CtlTextSetCodedText(text, TextEncode(shown.textId, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str()),
                                                                TextParam::Str(TEXT_PARAM_LITERAL1 + 1, character.c_str())}));
        else
            CtlTextSetCodedText(text, TextEncode(shown.textId, {TextParam::Str(TEXT_PARAM_LITERAL1, name.c_str())}));
        m_color = GmFriendsEntryColor(m_group);
        CtlTextSetColor(text, m_color);

        // A status text of 0 makes no status frame; OnLayout and OnMeasure then give it no width.
        if (const uint32_t statusText = GmFriendsEntryStatusText(entry.status)) {
            // On the name's line, as the name stands in the middle of the row.
            const FrameId status =
                FrameCreate(hdr.frameId, kStatusStyles, FRIENDS_ENTRY_CODE_STATUS, CtlTextProc, 0, nullptr);
            CtlTextSetCodedText(status, TextEncodeId(statusText));
            CtlTextSetColor(status, kStatusColor);
        }
    }

    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        const FrameId name = Child(FRIENDS_ENTRY_CODE_NAME);
        // A disabled name keeps its colour under the pointer, but the base still hears of the
        // change.
        if (name && FrameIsEnabled(name))
            CtlTextSetColor(name, over ? FRIENDS_COLOR_HOVER : m_color);
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Only a double click of button 0 in a group with the activate flag is used up here; other
        // presses, single clicks included, reach the base.
        if (rec && rec->button == 0 && (rec->clickFlags & FRAME_CLICK_DOUBLE) &&
            (GmFriendsGroupGetDef(m_group).flags & FRIENDS_GROUP_FLAG_ACTIVATE)) {
            FrameNotify(m_frameId, FRIENDS_ENTRY_NOTIFY_ACTION, FRIENDS_ACTION_WHISPER, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == FRIENDS_ENTRY_CODE_ACTION && rec->notifyId == CHAR_ACTION_NOTIFY_CHOSEN) {
            // Passes the chosen action on unchanged under the row's own notification, so the
            // parent need not know the button inside the row.
            FrameNotify(m_frameId, FRIENDS_ENTRY_NOTIFY_ACTION, rec->param, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    // The action button at the left, the status at the right, each at its
    // measured width; the name between them.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        const FrameId action = Child(FRIENDS_ENTRY_CODE_ACTION);
        // Space is given out in order: action, status, then the name takes the rest. In a row 200
        // wide, with an action of 24 and a status of 60, the name gets 116 starting at 24. In a
        // row 70 wide the status is cut to 46 and the name gets 0.
        const float actionWidth = std::min(FrameMeasureUnconstrained(action).x, w);
        FrameSetRect(action, {0, 0}, {actionWidth, h});
        float statusWidth = 0;
        if (const FrameId status = Child(FRIENDS_ENTRY_CODE_STATUS)) {
            statusWidth = std::min(FrameMeasureUnconstrained(status).x, w - actionWidth);
            FrameSetRect(status, {w - statusWidth, 0}, {statusWidth, h});
        }
        // The floor at 0 keeps the name's width from going negative.
        FrameSetRect(Child(FRIENDS_ENTRY_CODE_NAME), {actionWidth, 0},
                     {std::max(w - actionWidth - statusWidth, 0.0f), h});
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first because its desired size is replaced below; called last, it could
        // overwrite the row's own.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        const MathVec2 action = FrameMeasureUnconstrained(Child(FRIENDS_ENTRY_CODE_ACTION));
        float width = action.x + FrameMeasureUnconstrained(Child(FRIENDS_ENTRY_CODE_NAME)).x;
        if (const FrameId status = Child(FRIENDS_ENTRY_CODE_STATUS))
            width += FrameMeasureUnconstrained(status).x;
        rec->desired[0] = width;
        // The action button alone sets the row's height; the texts add only to the width.
        rec->desired[1] = action.y;
        return result;
    }
};

}  // namespace

int32_t GmFriendsEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}
