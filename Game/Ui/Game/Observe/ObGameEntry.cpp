// A game entry of the observer list: icon, event name, the sides' names and
// the selection highlight; a click asks its category to select it, a double
// click to observe it.
#include <string>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Ui/Game/Controls/GmCtlSelection.h"
#include "Game/Ui/Game/Observe/ObGameList.h"
#include "Game/Ui/Game/Observe/ObGameRules.h"

namespace {

// Builds one row from a MissionObserveRecord that is read during creation and not kept. The parts
// are child frames found again by code, so later messages fetch them through Child instead of
// stored ids. Mouse input goes out as a notification and changes no colour here; the look changes
// when the frame list answers with a select or deselect message. The rows share one icon image
// list, counted by s_instances.
constexpr uint32_t kIconArt = 158156, kIconImages = 50;
constexpr uint32_t kTextVersus = 835, kTextOpen = 834, kTextNone = 3;
constexpr uint32_t kTextFlags = 64, kEventTextStyle = 7;
constexpr float kEntryHeight = 32, kIconSize = 24;
constexpr uint32_t kFill = 96, kTop = 304, kLeftCentre = 134;

// Shared by the live entries: the first one created opens it, the last one destroyed closes it.
HFrameImageList s_imageList;
uint32_t s_instances = 0;

// Packs a number into the pointer argument of FrameSend; it is never dereferenced.
void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// A side's name as a literal parameter: units that would end it are replaced.
std::u16string Literal(const char16_t* name) {
    // A null name becomes an empty string. The cleaning works on this copy, so the record stays
    // untouched.
    std::u16string out(name ? name : u"");
    TextCleanLiteral(out.data());
    return out;
}

// The text depends on how many sides are known: two names, one name with the "open" text in the
// second slot, or the kTextNone text for any other count. The cleaned names are locals that must
// outlive the TextEncode call, since only their c_str pointers are passed.
TextCodedString Title(const MissionObserveRecord& g) {
    if (g.teamCount == 1) {
        const std::u16string a = Literal(g.teams[0].name);
        return TextEncode(kTextVersus, {TextParam::Str(TEXT_PARAM_LITERAL1, a.c_str()),
                                        TextParam::Coded(TEXT_PARAM_CODED1 + 1, TextEncodeId(kTextOpen))});
    }
    if (g.teamCount == 2) {
        const std::u16string a = Literal(g.teams[0].name), b = Literal(g.teams[1].name);
        return TextEncode(kTextVersus, {TextParam::Str(TEXT_PARAM_LITERAL1, a.c_str()),
                                        TextParam::Str(TEXT_PARAM_LITERAL1 + 1, b.c_str())});
    }
    return TextEncodeId(kTextNone);
}

class Entry : public CtlInstance {
public:
    // Gives 0 for a part that was not created; only the event name is optional.
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* game = reinterpret_cast<const MissionObserveRecord*>(param);
        ASSERTMSG(game, "msg.createParam");
        // The count was 0 before this entry, so no list exists yet. Cells of 24 by 24 in 256 by
        // 128 give 10 columns and 5 rows, the 50 of kIconImages.
        if (!s_instances++) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(kIconArt, path);
            s_imageList = FrameImageListCreate(19, 7, 31, {24, 24}, {256, 128}, path, kIconImages);
        }
        const FrameId f = hdr.frameId;
        const bool special = ObIsSpecialEvent(game->event);
        // Only special events get the extra line. OnLayout takes the presence of this child as the
        // sign that the row has two lines, so no flag is stored.
        if (special) {
            const FrameId event = FrameCreate(f, 0xA0000, OB_ENTRY_CODE_EVENT, CtlTextProc, 0, u"TxtEvent");
            FrameSetTextStyle(event, kEventTextStyle);
            CtlTextSetCodedText(event, TextEncodeId(ConstTournamentGetTextId(uint32_t(game->event))));
        }
        const FrameId title =
            FrameCreate(f, special ? 0xA0000 : 0x20000, OB_ENTRY_CODE_TITLE, CtlTextProc, 0, u"TxtTitle");
        CtlTextSetCodedText(title, Title(*game));
        FrameSend(title, CTLTEXT_MSG_SET_TEXT_FLAGS, V(kTextFlags), nullptr);
        CtlTextSetColor(title, OB_ENTRY_COLOR);
        const FrameId icon = FrameCreate(f, 0, OB_ENTRY_CODE_ICON, CtlImageListProc, 0, u"Icon");
        const uint32_t image = ObEntryIcon(game->event, game->mission);
        // Image 0 is a real icon, so "no icon" has to be passed on as -1.
        CtlImageListSetImage(icon, s_imageList, image == OB_ICON_NONE ? -1 : int32_t(image));
        const FrameId select = FrameCreate(f, 0, OB_ENTRY_CODE_SELECT, GmCtlSelectionProc, 0, u"Select");
        // The lower layer keeps the highlight behind the icon and the text.
        FrameSetLayer(select, -2);
        // Relies on the part codes running without a gap from ICON (0) to TITLE (3). The parts
        // give up the default mouse flags and the entry takes them, so a press on the icon or text
        // counts as a press on the row.
        for (uint32_t code = OB_ENTRY_CODE_ICON; code <= OB_ENTRY_CODE_TITLE; ++code) {
            if (const FrameId child = Child(code))
                FrameSetMouseFlags(child, 0, FRAME_MOUSE_DEFAULT);
        }
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        // The kit's forms "ObGameEntry" and "ObGameEntry-SpecialEvent" are not
        // there yet: the entry places its parts itself (OnLayout).
    }
    void OnDestroy(const FrameMsgHdr&) {
        if (!--s_instances) {
            FrameImageListClose(s_imageList);
            // Cleared so that no closed handle is left behind; the next first entry opens the list
            // anew.
            s_imageList = {};
        }
    }
    // The icon at the left, the event name over the title beside it.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        // The highlight is placed with its own copy, so it covers the whole row and leaves margins
        // whole for the other parts.
        MathRect all = margins;
        FramePlaceInMargins(Child(OB_ENTRY_CODE_SELECT), kFill, &all, nullptr);
        FrameMarginsInset(4, FRAME_MARGIN_EDGE_X0, &margins);
        FrameMarginsParams icon = {
            FrameMarginsParams::INPUT_WIDTH_EXACT | FrameMarginsParams::INPUT_HEIGHT_EXACT,
            kIconSize,
            kIconSize,
            0,
            0,
            0,
            0};
        // Order matters from here: each part is placed in what the earlier ones left. The icon
        // follows a gap of 4 and another gap of 4 follows it, so the text starts at 4 + 24 + 4 =
        // 32.
        FramePlaceInMargins(Child(OB_ENTRY_CODE_ICON), kLeftCentre, &margins, &icon);
        FrameMarginsInset(4, FRAME_MARGIN_EDGE_X0, &margins);
        if (const FrameId event = Child(OB_ENTRY_CODE_EVENT))
            FramePlaceInMargins(event, kTop, &margins, nullptr);
        FramePlaceInMargins(Child(OB_ENTRY_CODE_TITLE), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base handler runs first because the size written below must replace its answer.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = kEntryHeight;
        return result;
    }
    // Only button 0 is handled here. A press flagged as double sends the double click notification
    // in place of the plain one. No key is sent along: the entry's child code is the game key.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        FrameNotify(
            m_frameId,
            (rec->clickFlags & FRAME_CLICK_DOUBLE) ? OB_ENTRY_NOTIFY_DOUBLE_CLICK : OB_ENTRY_NOTIFY_CLICK, 0,
            nullptr);
        return 1;
    }
    // Any non-zero value counts as hovered, and the base handler still sees the message.
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        FrameSend(Child(OB_ENTRY_CODE_SELECT), GM_CTL_SELECTION_MSG_SET_HOVERED, V(over ? 1 : 0), nullptr);
        return FrameCallBase(hdr, V(uint32_t(over)), nullptr);
    }
    // The title colour and the highlight change together, so both must be set for either message.
    // Setting them outright makes a repeated select or deselect harmless.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT || hdr.msgId == CTL_FRAMELIST_ITEM_MSG_DESELECT) {
            const bool selected = hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT;
            CtlTextSetColor(Child(OB_ENTRY_CODE_TITLE), selected ? OB_ENTRY_COLOR_SELECTED : OB_ENTRY_COLOR);
            FrameSend(Child(OB_ENTRY_CODE_SELECT), GM_CTL_SELECTION_MSG_SET_SELECTED, V(selected ? 1 : 0),
                      nullptr);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t ObGameEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}
