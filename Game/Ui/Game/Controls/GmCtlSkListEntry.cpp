// A skill list entry: its children by view, selection, hover, the decoded
// name and the drag. The children (icon, highlight, name, tag, badges) are
// made when the entry is first laid out in its view, not when it is added
// or its view changes: a list fills, regroups and changes view without
// making the children of entries nobody sees (those of closed groups), and
// an entry shows them from its first layout on.
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameCursor.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Game/Controls/GmCtlSelection.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkStat.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <algorithm>
#include <string>

namespace {

// An entry keeps its skill record, name, view, selection and hover as plain members, and its
// children are only a picture of them. Creation copies the record and asks for the name; the
// decoded text comes back as a message, is stored and is announced to the owner. A view change
// destroys the children and queues a layout, which calls Build and then places what was built. A
// press goes to the owner through notifications, and the owner's answers decide whether a skill
// drag begins.
constexpr uint32_t TEXT_STYLES = 0x80100, TAG_STYLES = 0x88100;
constexpr uint32_t TEXT_STYLE_TAG = 2;
constexpr float BADGE_COLUMN = 35;

void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}
// The reverse of Value: reads an id or mode carried in the pointer itself, keeping the low 32
// bits. The pointer must not be dereferenced.
uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

FrameId MakeIcon(FrameId parent, uint32_t code, uint32_t skill, bool grey) {
    const FrameId icon = FrameCreate(parent, 0, code, GmCtlSkImageProc, 0, nullptr);
    FrameSetMouseFlags(icon, 0, 0xFFFFFFFF);
    FrameSend(icon, GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, Value(!GmSkIsAllowed(skill)), nullptr);
    FrameSend(icon, GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED, Value(grey), nullptr);
    GmCtlSkImageSetSkill(icon, skill);
    return icon;
}

class Entry : public CtlInstance {
public:
    GmCtlSkListEntryRec m_entry{};
    uint32_t m_agentId = 0;
    std::u16string m_name;
    // Until a view is set, Build makes no children.
    uint32_t m_viewMode = SKILL_LIST_VIEW_NONE;
    // True also after Build ran for a view that has no children, so it does not promise that Child
    // finds anything.
    bool m_built = false;  // the children of the view are made
    bool m_selected = false, m_hovered = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // Looked up anew on each call and null for a skill without data, so callers test it.
    const ConstSkillData* Data() const { return GmSkWorldGet().skillData(m_entry.skillId); }
    bool Grey() const { return (m_entry.flags & GM_CTL_SKILL_ENTRY_FLAG_GREY) != 0; }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "msg.createParam");
        // Copied, so the entry does not rely on the creator's record after creation.
        m_entry = *reinterpret_cast<const GmCtlSkListEntryRec*>(createParam);
        ASSERTMSG(m_entry.skillId, "m_skillId");
        FrameRegisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD);
        // Requested at creation and not in Build, so the name can be read from entries that were
        // never laid out.
        DecodeName();
    }
    void OnDestroy(const FrameMsgHdr& hdr) { FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TEXT_RELOAD); }

    void DecodeName() {
        const ConstSkillData* data = Data();
        // A skill without data still gets a text. The last argument is the cookie that
        // OnTextDecoded compares with 0.
        FrameDecodeText(m_frameId, TextEncodeId(data ? data->nameTextId : GM_SK_TEXT_NONE), 0);
    }

    void SetRowText() {
        const FrameId name = Child(GM_CTL_SKILL_ENTRY_CODE_NAME);
        // There is no name child before Build or in the icon views. The text is not lost, as Build
        // calls this again once the child exists.
        if (!name)
            return;
        const uint32_t tag = GmCtlSkListTagTextId(m_entry.flags);
        // An ordinary entry carries its tag inside the name text. A grey one has a tag child of
        // its own, so its name stays plain.
        if (tag && !Grey()) {
            CtlTextSetCodedText(name, TextEncode(GM_CTL_SKILL_LIST_TEXT_NAME_AND_TAG,
                                                 {TextParam::Str(TEXT_PARAM_LITERAL1, m_name.c_str()),
                                                  TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(tag))}));
        } else {
            CtlTextSetText(name, m_name.c_str());
        }
    }

    void Build() {
        // Set first because ShowSelected and ShowHovered do nothing while it is false. It also
        // keeps a view without children from being built again at each layout.
        m_built = true;
        if (m_viewMode >= SKILL_LIST_VIEW_MODES)
            return;
        MakeIcon(m_frameId, GM_CTL_SKILL_ENTRY_CODE_ICON, m_entry.skillId, Grey());
        // Outside row view 2 the icon is the only child and shows selection and hover itself.
        if (m_viewMode != 2) {
            ShowSelected();
            ShowHovered();
            return;
        }
        const FrameId highlight = FrameCreate(m_frameId, 0, GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT, GmCtlSelectionProc, 0,
                                              nullptr);
        FrameSetLayer(highlight, -1);
        const FrameId name = FrameCreate(m_frameId, TEXT_STYLES, GM_CTL_SKILL_ENTRY_CODE_NAME, CtlTextProc, 0, nullptr);
        const ConstSkillData* data = Data();
        if (data) {
            // A color of 0 means none, and the text keeps its own.
            if (const uint32_t color = GmCtlSkListNameColor(*data))
                CtlTextSetColor(name, color);
        }
        const uint32_t tag = GmCtlSkListTagTextId(m_entry.flags);
        // A grey entry with a tag shows the tag in place of the badges. A grey entry without one,
        // or a tagged entry that is not grey, still gets badges.
        if (tag && Grey()) {
            const FrameId tagText = FrameCreate(m_frameId, TAG_STYLES, GM_CTL_SKILL_ENTRY_CODE_TAG, CtlTextProc, 0,
                                                nullptr);
            FrameSetTextStyle(tagText, TEXT_STYLE_TAG);
            CtlTextSetCodedText(tagText, TextEncodeId(tag));
        } else if (data) {
            const GmCtlSkListBadges badges = GmCtlSkListBadgesOf(*data);
            // The order must match the child codes that follow GM_CTL_SKILL_ENTRY_CODE_COST, since
            // badge i is created with that code plus i and OnLayout finds it by code. A kind of 0
            // makes no child and leaves its code unused.
            const uint32_t kinds[] = {badges.cost, badges.activation, badges.recharge, badges.upkeep};
            for (uint32_t i = 0; i < 4; ++i) {
                if (!kinds[i])
                    continue;
                // The badge reads its parameter while it is created.
                const GmCtlSkStatCreateParam param = {m_entry.skillId, kinds[i]};
                FrameCreate(m_frameId, 0, GM_CTL_SKILL_ENTRY_CODE_COST + i, GmCtlSkStatProc, uintptr_t(&param),
                            nullptr);
            }
        }
        // The name may have been decoded before this child existed, so the stored text is put in
        // now.
        SetRowText();
        ShowSelected();
        ShowHovered();
    }

    // The children of the view go; the next layout makes them anew.
    void Unbuild() {
        if (m_built)
            FrameDestroyChildren(m_frameId);
        m_built = false;
    }

    // Selection and hover are kept, and shown by the children once made.
    void ShowSelected() {
        if (!m_built)
            return;
        // Row view shows the state on the highlight frame, the other views on the icon. The same
        // split applies to hover.
        if (m_viewMode == 2) {
            if (const FrameId highlight = Child(GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT))
                FrameSend(highlight, GM_CTL_SELECTION_MSG_SET_SELECTED, Value(m_selected), nullptr);
        } else if (const FrameId icon = Child(GM_CTL_SKILL_ENTRY_CODE_ICON)) {
            FrameSend(icon, GM_CTL_SKILL_IMAGE_MSG_SHOW_HIGHLIGHT, Value(m_selected), nullptr);
        }
    }
    void ShowHovered() {
        if (!m_built)
            return;
        if (m_viewMode == 2) {
            if (const FrameId highlight = Child(GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT))
                FrameSend(highlight, GM_CTL_SELECTION_MSG_SET_HOVERED, Value(m_hovered), nullptr);
        } else if (const FrameId icon = Child(GM_CTL_SKILL_ENTRY_CODE_ICON)) {
            FrameSend(icon, GM_CTL_SKILL_IMAGE_MSG_SHOW_HOVER, Value(m_hovered), nullptr);
        }
    }

    void Select(bool selected) {
        m_selected = selected;
        ShowSelected();
    }

    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        m_hovered = over != 0;
        ShowHovered();
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // The owner may destroy this entry while handling a notification. The frame id is
        // therefore kept in a local and checked after each one, before any member is read again.
        const FrameId self = m_frameId;
        const uint32_t button = rec ? rec->button : 0;
        FrameNotify(self, GM_CTL_SKILL_ENTRY_NOTIFY_PRESSED, 0, nullptr);
        if (!FrameIsValid(self))
            return 1;
        // Starts at 0, so an owner that does not answer refuses the drag.
        uint32_t mayDrag = 0;
        FrameNotify(self, GM_CTL_SKILL_ENTRY_NOTIFY_MAY_DRAG, 0, &mayDrag);
        if (!mayDrag || !FrameIsValid(self))
            return 1;
        // The size used when the owner writes no other.
        float size[2] = {56, 56};
        FrameNotify(self, GM_CTL_SKILL_ENTRY_NOTIFY_DRAG_SIZE, 0, size);
        if (!FrameIsValid(self))
            return 1;
        GmCtlSkListDragSkill(self, button, m_entry.skillId, m_agentId, Grey(), size);
        (void)hdr, (void)out;
        return 1;
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        // A null text is stored as an empty name.
        m_name = rec->text ? rec->text : u"";
        SetRowText();
        // Sent after the name is stored, so the owner can read it at once.
        if (rec->cookie == 0)
            FrameNotify(m_frameId, GM_CTL_SKILL_ENTRY_NOTIFY_NAME_READY, 0, nullptr);
        return 1;
    }
    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        // The old name stays in m_name until the new text arrives in OnTextDecoded.
        DecodeName();
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        (void)hdr;
        // Uses only the view and the available width, so an entry can be measured before it has
        // children.
        if (rec && rec->desired)
            GmCtlSkListEntryMeasure(m_viewMode, rec->availableWidth, &rec->desired[0], &rec->desired[1]);
        return 1;
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec)
            return FrameCallBase(hdr, rec, nullptr);
        if (!m_built)
            Build();
        if (!FrameIsValid(m_frameId))
            return 1;
        const float w = rec->clientWidth, h = rec->clientHeight;
        if (m_viewMode < 2) {
            // A margin of 2 on each side: a 60 by 60 entry gets a 56 by 56 icon. The clamp keeps
            // tiny entries from negative sizes.
            FrameSetRect(Child(GM_CTL_SKILL_ENTRY_CODE_ICON), {2, 2}, {std::max(w - 4, 0.0f), std::max(h - 4, 0.0f)});
            return 1;
        }
        if (m_viewMode != 2)
            return 1;
        FrameSetRect(Child(GM_CTL_SKILL_ENTRY_CODE_HIGHLIGHT), {1, 1}, {std::max(w - 2, 0.0f), std::max(h - 2, 0.0f)});
        // The icon is a square as high as the row less 2. With a height of 24 the side is 22 and
        // left becomes 25.
        const float side = std::max(h - 2, 0.0f);
        FrameSetRect(Child(GM_CTL_SKILL_ENTRY_CODE_ICON), {1, 1}, {side, side});
        float left = 1 + side + 2, right = w - 2;
        if (const FrameId tag = Child(GM_CTL_SKILL_ENTRY_CODE_TAG)) {
            // The tag takes its measured width, at most the room beside the icon. In a row 300
            // wide, right is 298, so a tag of 60 starts at 230 and right moves there too.
            const float tagWidth = std::min(FrameMeasure(tag, {w, h}).x, std::max(right - left, 0.0f));
            FrameSetRect(tag, {right - 8 - tagWidth, 0}, {tagWidth, h});
            right -= 8 + tagWidth;
        } else {
            // From the right: recharge, activation and cost columns, kept
            // even when a badge is absent so the columns line up.
            for (uint32_t code : {GM_CTL_SKILL_ENTRY_CODE_RECHARGE, GM_CTL_SKILL_ENTRY_CODE_ACTIVATION,
                                  GM_CTL_SKILL_ENTRY_CODE_COST}) {
                // In a row 300 wide the columns start at 263, 228 and 193. Clamping to left keeps
                // badges off the icon when the row is narrow.
                right -= BADGE_COLUMN;
                if (const FrameId badge = Child(code))
                    FrameSetRect(badge, {std::max(right, left), 0}, {BADGE_COLUMN, h});
            }
            // Unlike the other three, this column takes room only when its badge exists, so other
            // rows have 35 more for the name.
            if (const FrameId upkeep = Child(GM_CTL_SKILL_ENTRY_CODE_UPKEEP)) {
                right -= BADGE_COLUMN;
                FrameSetRect(upkeep, {std::max(right, left), 0}, {BADGE_COLUMN, h});
            }
        }
        // Gaps on both sides of the name. In a 300 by 24 row without tag or upkeep it runs from 30
        // to 185 and is 155 wide.
        left += 5;
        right -= 8;
        FrameSetRect(Child(GM_CTL_SKILL_ENTRY_CODE_NAME), {left, 3}, {std::max(right - left, 0.0f), std::max(h - 3, 0.0f)});
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_DRAG_MOVE:
            GmCtlSkDragFeedback(m_frameId, static_cast<const FrameDragRec*>(data));
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_DRAG_END:
            // Undoes both parts of the drag: the cursor image set by GmCtlSkDragFeedback and the
            // drag frame begun in GmCtlSkListDragSkill.
            FrameClearCursor(m_frameId);
            FrameDragFrameEnd();
            return FrameCallBase(hdr, data, out);
        case GM_CTL_SKILL_ENTRY_MSG_DESELECT:
            Select(false);
            return 1;
        case GM_CTL_SKILL_ENTRY_MSG_SELECT:
            // An unselectable entry ignores the request but still returns 1, so the result does
            // not tell whether it was selected.
            if (!(hdr.styles & GM_CTL_SKILL_ENTRY_STYLE_UNSELECTABLE))
                Select(true);
            return 1;
        case GM_CTL_SKILL_ENTRY_MSG_GET_NAME:
            ASSERTMSG(out, "decodedText");
            *static_cast<std::u16string*>(out) = m_name;
            return 1;
        case GM_CTL_SKILL_ENTRY_MSG_GET_NAME_VIEW:
            // The pointer handed out leads into m_name, so it holds only until the next decoded
            // text or the end of the entry. GM_CTL_SKILL_ENTRY_MSG_GET_NAME gives a copy instead.
            ASSERTMSG(out, "decodedText");
            *static_cast<const char16_t**>(out) = m_name.c_str();
            return 1;
        case GM_CTL_SKILL_ENTRY_MSG_GET_ENTRY:
            ASSERTMSG(out, "entry");
            *static_cast<GmCtlSkListEntryRec*>(out) = m_entry;
            return 1;
        case GM_CTL_SKILL_ENTRY_MSG_SET_AGENT:
            m_agentId = Word(data);
            return 1;
        case GM_CTL_SKILL_ENTRY_MSG_SET_VIEW_MODE: {
            const uint32_t view = Word(data);
            ASSERTMSG(view <= SKILL_LIST_VIEW_NONE, "No valid case for switch variable 'm_viewMode'");
            // Setting the same view again keeps the children. For another one the mode is stored
            // first, so the queued layout builds the new view.
            if (view != m_viewMode) {
                m_viewMode = view;
                Unbuild();
                FrameQueueLayout(m_frameId);
            }
            return 1;
        }
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t GmCtlSkListEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}

void GmCtlSkListDragSkill(FrameId source, uint32_t button, uint32_t skill, uint32_t agent, bool grey,
                          const float size[2]) {
    // The last pair is half the size, the middle of the image: 28, 28 for the default 56 by 56.
    const FrameId image = FrameDragFrameBegin(0, GmCtlSkImageProc, 0, {size[0], size[1]}, {size[0] * 0.5f, size[1] * 0.5f});
    // Without an image the drag still begins, only with nothing set up to show.
    if (image) {
        FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SHOW_NOT_ALLOWED, Value(!GmSkIsAllowed(skill)), nullptr);
        FrameSend(image, GM_CTL_SKILL_IMAGE_MSG_SET_DESATURATED, Value(grey), nullptr);
        GmCtlSkImageSetSkill(image, skill);
    }
    const GmCtlSkDragData drag = {skill, agent, GM_CTL_SKILL_DRAG_NOT_FROM_BAR};
    FrameDragBegin(source, button, 0, MOUSE_OP_DRAG_SKILL, &drag, sizeof(drag));
}

uint32_t GmCtlSkDragCursor(int32_t dropResult) {
    return dropResult ? GM_CTL_SKILL_DRAG_CURSOR_TAKEN : GM_CTL_SKILL_DRAG_CURSOR_REFUSED;
}

void GmCtlSkDragFeedback(FrameId source, const FrameDragRec* rec) {
    // Drags of other kinds are left alone, so their cursor is not replaced.
    if (!rec || rec->type != MOUSE_OP_DRAG_SKILL)
        return;
    char16_t path[FILE_ID_MAX_PATH];
    // The cursor follows the result in the drag record: nonzero picks the taken image, 0 the
    // refused one.
    FileIdToPath(GmCtlSkDragCursor(rec->result), path);
    FrameSetCursorImage(source, path, {0, 0});
}
