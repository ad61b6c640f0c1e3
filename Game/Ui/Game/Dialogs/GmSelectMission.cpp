// The select mission window, its entries and its details (see
// GmSelectMission.h).
#include "Game/Ui/Game/Dialogs/GmSelectMission.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/UiMissionImage.h"

#include <algorithm>
#include <cmath>

namespace {

// Lets the player pick a map and a foe option and hands the pair to the parent. Window holds the
// list of Entry rows, the two buttons and a Details pane; a selection in the list goes through
// Window to Details, which shows the map's name. On Choose, Window reads the list's key, asks
// Details for the foe value, turns a random choice into a real map, notifies the parent and
// destroys itself. "Random" is an ordinary list row with its own key until that moment.
constexpr uint32_t kTextChoose = 31436, kTextCancel = 24, kTextFoeLabel = 837;
constexpr uint32_t kButtonStyles = 0x40100, kListViewStyles = 0x20000, kListStyles = 0x18000;
constexpr uint32_t kDetailsStyles = 0x100, kTextViewStyles = 0x20100, kLabelStyles = 0x80100;
constexpr uint32_t kNameTextStyle = 8;
constexpr float kEntryHeight = 100, kDetailsHeight = 160;
// Placement flags of the margins operations.
constexpr uint32_t kFill = 96, kBottomRight = 137, kBottom = 289, kTop = 304, kTopLeft = 276, kLeftFull = 196,
                   kLeftCentre = 134;
// The entry's notifications to the frame list.
constexpr uint32_t kNotifyWantSelect = CTL_FRAMELIST_ITEM_NOTIFY_WANT_SELECT, kNotifyDoubleClick = 9;

// Child codes of an entry. OnCreate walks from the highlight to the picture to switch off their
// mouse input, so the codes must stay without gaps and a new part must lie between these two.
enum : uint32_t {
    kEntryHighlight = 0,
    kEntryDescription = 1,
    kEntryName = 2,
    kEntryPicture = 3,
};

// Carries a number in a message's pointer argument; the receiver casts it back through uintptr_t
// and must not follow it.
void* W(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// Both results are always set: the random texts are written first and replaced only when the map
// has a client record. The random key returns before the lookup, so it is not used as a map id.
void NameAndDescription(uint32_t mapId, uint32_t* name, uint32_t* description) {
    *name = GM_SELECT_MISSION_RANDOM_NAME;
    *description = GM_SELECT_MISSION_RANDOM_DESCRIPTION;
    if (mapId == GM_SELECT_MISSION_RANDOM)
        return;
    if (const ConstMissionData* record = ConstMissionGetClientData(mapId)) {
        *name = record->nameTextId;
        *description = record->textId2;
    }
}

// The text is the view's content frame, not the view itself. SetTextViewText relies on that when
// it replaces the text later.
FrameId TextView(FrameId parent, uint32_t code, uint32_t textId) {
    const FrameId view = FrameCreate(parent, kTextViewStyles, code, UiCtlViewProc, 0, nullptr);
    CtlTextMlSetCodedText(CtlViewCreateContent(view, 0, CtlTextMlProc, 0), TextEncodeId(textId));
    return view;
}

void SetTextViewText(FrameId view, uint32_t textId) {
    CtlTextMlSetCodedText(CtlViewGetContentFrame(view), TextEncodeId(textId));
}

// Rounded up to a whole number: font heights of 15 and 16 both give 8.
float HalfFont(FrameId frame) {
    return std::ceil(FrameGetFontHeight(frame) / 2);
}

// One row of the frame list, created with a map id or the random key as its parameter. It does not
// decide about its selection: a click only asks the list for it, and the highlight changes when
// the list answers with a select or deselect message.
class Entry : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t mapId) {
        uint32_t name = 0, description = 0;
        NameAndDescription(uint32_t(mapId), &name, &description);
        const FrameId f = hdr.frameId;
        // Until the list's own selection highlight lands the service pages'
        // highlight stands in: the same hover and selected messages.
        FrameCreate(f, 0, kEntryHighlight, VnSelectionProc, 0, nullptr);
        TextView(f, kEntryDescription, description);
        const FrameId nameText = FrameCreate(f, kLabelStyles, kEntryName, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(nameText, TextEncodeId(name));
        FrameSetTextStyle(nameText, kNameTextStyle);
        FrameCreate(f, 0x100, kEntryPicture, UiMissionImageProc, mapId, nullptr);
        // The entry takes the clicks, not its parts.
        for (uint32_t code = kEntryHighlight; code <= kEntryPicture; ++code)
            FrameSetMouseFlags(FrameGetChild(f, code), 0, FRAME_MOUSE_DEFAULT);
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
    }
    // The order matters: the picture is placed before the insets, so it reaches the entry's edge
    // while the texts keep their distance.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float f = FrameGetFontHeight(m_frameId), h = HalfFont(m_frameId);
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(FrameGetChild(m_frameId, kEntryHighlight), kFill, &margins, nullptr);
        FramePlaceInMargins(FrameGetChild(m_frameId, kEntryPicture), kLeftFull, &margins, nullptr);
        // With a font height of 16 this takes 8 off the left and the top, and the next line takes
        // 16 off the bottom.
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_Y1, &margins);
        FrameMarginsInset(f, FRAME_MARGIN_EDGE_Y0, &margins);
        FramePlaceInMargins(FrameGetChild(m_frameId, kEntryName), kTopLeft, &margins, nullptr);
        FrameMarginsInset(f, FRAME_MARGIN_EDGE_Y1, &margins);
        FramePlaceInMargins(FrameGetChild(m_frameId, kEntryDescription), kTop, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Takes the whole width on offer and a fixed height, so rows are equally tall; a long
    // description scrolls in its own view.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = kEntryHeight;
        return result;
    }
    // Handles button 0 only. The list is asked to select first, so that a double click acts on
    // this entry and not on the one selected before.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        // Held in a local because this object may be gone after the notification, and m_frameId
        // with it.
        const FrameId self = m_frameId;
        FrameNotify(self, kNotifyWantSelect, 0, nullptr);
        // Selecting may have closed the window and this entry with it.
        if (FrameIsValid(self) && (rec->clickFlags & FRAME_CLICK_DOUBLE))
            FrameNotify(self, kNotifyDoubleClick, 0, nullptr);
        return 1;
    }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        FrameSend(FrameGetChild(m_frameId, kEntryHighlight), VN_SELECTION_MSG_HOVER, W(over ? 1 : 0),
                  nullptr);
        return FrameCallBase(hdr, W(uint32_t(over)), nullptr);
    }
    // Both messages end in the same highlight message; the comparison makes its argument 1 for
    // select and 0 for deselect.
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT || hdr.msgId == CTL_FRAMELIST_ITEM_MSG_DESELECT) {
            FrameSend(FrameGetChild(m_frameId, kEntryHighlight), VN_SELECTION_MSG_SELECT,
                      W(hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT), nullptr);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// The pane under the list, with the map's name, the foe drop list and the text of the chosen foe
// option. Item 0 of the drop list is the random foe and item i + 1 is m_options[i]; the item
// number is what goes to the helpers that look up a value or a description.
class Details : public CtlInstance {
public:
    // A copy, because the create parameter points at the caller's vector while foes are chosen
    // long after creation.
    std::vector<GmSelectMissionFoeOption> m_options;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* options = reinterpret_cast<const std::vector<GmSelectMissionFoeOption>*>(param);
        ASSERTMSG(options, "createParam");
        m_options = *options;
        const FrameId f = hdr.frameId;
        const FrameId foes =
            FrameCreate(f, 0x100, GM_SELECT_MISSION_DETAILS_CODE_FOES, UiCtlDropListProc, 0, nullptr);
        CtlDropListAddItem(foes, TextEncodeId(GM_SELECT_MISSION_RANDOM_FOE), 0);
        // Three options get the item numbers 1, 2 and 3, which leaves 0 to the random foe added
        // above.
        for (uint32_t i = 0; i < m_options.size(); ++i)
            CtlDropListAddItem(foes, TextEncodeId(m_options[i].nameText), i + 1);
        // The description below is created with the random foe's text, so it agrees with this
        // selection from the start.
        CtlDropListSelect(foes, 0);
        TextView(f, GM_SELECT_MISSION_DETAILS_CODE_DESCRIPTION, GM_SELECT_MISSION_RANDOM_FOE_DESCRIPTION);
        CtlTextSetCodedText(
            FrameCreate(f, kLabelStyles, GM_SELECT_MISSION_DETAILS_CODE_LABEL, CtlTextProc, 0, nullptr),
            TextEncodeId(kTextFoeLabel));
        // Gets no text here: the name comes with the show map message that Window sends when the
        // list reports a selection.
        const FrameId name =
            FrameCreate(f, kLabelStyles, GM_SELECT_MISSION_DETAILS_CODE_NAME, CtlTextProc, 0, nullptr);
        FrameSetTextStyle(name, kNameTextStyle);
    }
    // The chosen map's name at the top; under it the label and the drop
    // list in a row; under them the option's description.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float f = FrameGetFontHeight(m_frameId), h = HalfFont(m_frameId);
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_Y0, &margins);
        FrameMarginsInset(f, FRAME_MARGIN_EDGE_Y1, &margins);
        FramePlaceInMargins(Child(GM_SELECT_MISSION_DETAILS_CODE_NAME), kTopLeft, &margins, nullptr);
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_Y1, &margins);
        const MathRect saved = margins;
        const float listHeight = FrameMeasureUnconstrained(Child(GM_SELECT_MISSION_DETAILS_CODE_FOES)).y;
        // A strip at the top as high as the drop list, so that the label is centred against it.
        // With a top of 100 and a list height of 24 it runs from 76 to 100; the maximum keeps it
        // inside the margins when they are lower than the list.
        MathRect row = margins;
        row.y0 = std::max(row.y0, row.y1 - listHeight);
        FrameMarginsParams params = {};
        FramePlaceInMargins(Child(GM_SELECT_MISSION_DETAILS_CODE_LABEL), kLeftCentre, &row, &params);
        margins = saved;
        // Placing the label has written its width into params. A label of 60 and a half font of 8
        // move the drop list's left edge by 68.
        FrameMarginsInset(params.resultWidth + h, FRAME_MARGIN_EDGE_X0, &margins);
        FramePlaceInMargins(Child(GM_SELECT_MISSION_DETAILS_CODE_FOES), kTop, &margins, nullptr);
        // Only the left edge goes back. The top stays where placing the drop list left it, which
        // puts the description under the list and not over it.
        margins.x0 = saved.x0;
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_X1 | FRAME_MARGIN_EDGE_Y1, &margins);
        FramePlaceInMargins(Child(GM_SELECT_MISSION_DETAILS_CODE_DESCRIPTION), kTop, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = kDetailsHeight;
        return result;
    }
    // Only the drop list's selection is handled. Its parameter is the item number, so 0 brings
    // back the random foe's description.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == GM_SELECT_MISSION_DETAILS_CODE_FOES &&
            rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
            SetTextViewText(Child(GM_SELECT_MISSION_DETAILS_CODE_DESCRIPTION),
                            GmSelectMissionFoeDescription(uint32_t(rec->param), m_options));
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GM_SELECT_MISSION_DETAILS_MSG_FOE_VALUE: {
                ASSERTMSG(out, "selectedOptionValue");
                uint32_t item = CtlDropListGetSelection(Child(GM_SELECT_MISSION_DETAILS_CODE_FOES));
                // No selection counts as the random foe, so the asker gets an answer in that case
                // too.
                if (item == CTL_DROPLIST_INDEX_NULL)
                    item = 0;
                GmSelectMissionFoeValue(item, m_options, static_cast<uint32_t*>(out));
                return 1;
            }
            case GM_SELECT_MISSION_DETAILS_MSG_SHOW_MAP: {
                const uint32_t mapId = uint32_t(reinterpret_cast<uintptr_t>(data));
                uint32_t name = 0, description = 0;
                // An id at or above MISSIONS is replaced by the random key, so it does not reach
                // the record lookup and the random name is shown.
                NameAndDescription(mapId < MISSIONS ? mapId : GM_SELECT_MISSION_RANDOM, &name, &description);
                // The map's description is looked up but not used: the text area of this pane
                // belongs to the foe option.
                CtlTextSetCodedText(Child(GM_SELECT_MISSION_DETAILS_CODE_NAME), TextEncodeId(name));
                return 1;
            }
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

// The window itself, which joins the list, the details and the buttons. List and Details do not
// know each other; what one has to tell the other passes through OnNotify or Choose.
class Window : public CtlInstance {
public:
    // The maps put in the list, also kept as the pool from which a random choice is resolved.
    std::vector<uint32_t> m_missions;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // The list is the content of the scrolling view, so it is found through the view and not as a
    // direct child.
    FrameId List() const { return CtlViewGetContentFrame(Child(GM_SELECT_MISSION_CODE_LIST)); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* choices = reinterpret_cast<const GmSelectMissionChoices*>(param);
        ASSERTMSG(choices, "createParam.list");
        m_missions = GmSelectMissionListed(choices->missions);
        const FrameId f = hdr.frameId;
        const FrameId choose =
            FrameCreate(f, kButtonStyles, GM_SELECT_MISSION_CODE_CHOOSE, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(choose, TextEncodeId(kTextChoose));
        CtlBtnSetCodedText(
            FrameCreate(f, kButtonStyles, GM_SELECT_MISSION_CODE_CANCEL, UiCtlBtnProc, 0, nullptr),
            TextEncodeId(kTextCancel));
        const FrameId view =
            FrameCreate(f, kListViewStyles, GM_SELECT_MISSION_CODE_LIST, UiCtlViewProc, 0, nullptr);
        const FrameId list = CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0);
        // Adds the selection handling to the plain frame list, which the select and get selection
        // calls in this class need.
        FrameSubclass(list, CtlFrameListSelProc, 0);
        // Passes a pointer into the caller's choices; Details copies the options while it is
        // created, so nothing refers to them afterwards.
        FrameCreate(f, kDetailsStyles, GM_SELECT_MISSION_CODE_DETAILS, GmSelectMissionDetailsProc,
                    reinterpret_cast<uintptr_t>(&choices->foeOptions), nullptr);
        if (m_missions.empty() || choices->foeOptions.empty()) {
            // Nothing the server offered can be chosen: only Cancel works.
            LogWrite(LOG_ERROR, "SelectMission: no map or no foe option to choose from");
            // The return below leaves the list without even the random row. Choose asserts that
            // something is selected, so its button must not work in this state.
            FrameEnable(choose, false);
            return;
        }
        CtlFrameListAddItem(list, 0, GM_SELECT_MISSION_RANDOM, GmSelectMissionEntryProc,
                            GM_SELECT_MISSION_RANDOM);
        for (uint32_t mapId : m_missions) {
            // Rows are keyed by map id, so a repeated id is skipped: 12, 15, 12 gives two rows
            // after the random one.
            if (!CtlFrameListGetItemFrameId(list, mapId))
                CtlFrameListAddItem(list, 0, mapId, GmSelectMissionEntryProc, mapId);
        }
        // Comes after the rows are added, since the random row has to exist to be selected. From
        // here on Choose can count on a selection.
        CtlFrameListSelectItem(list, GM_SELECT_MISSION_RANDOM);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FrameMarginsParams params = {FrameMarginsParams::INPUT_WIDTH_MIN, 100, 0, 0, 0, 0, 0};
        const MathRect before = margins;
        // Cancel is placed first and so gets the corner; Choose goes into what is left beside it.
        // Both are at least 100 wide.
        FramePlaceInMargins(Child(GM_SELECT_MISSION_CODE_CANCEL), kBottomRight, &margins, &params);
        float tallest = params.resultHeight;
        params = {FrameMarginsParams::INPUT_WIDTH_MIN, 100, 0, 0, 0, 0, 0};
        FramePlaceInMargins(Child(GM_SELECT_MISSION_CODE_CHOOSE), kBottomRight, &margins, &params);
        tallest = std::max(tallest, params.resultHeight);
        // Placing the buttons narrowed the margins, so the full width is put back and the bottom
        // is raised by the taller button: heights of 24 and 28 raise it by 28.
        margins.x0 = before.x0;
        margins.x1 = before.x1;
        FrameMarginsInset(tallest, FRAME_MARGIN_EDGE_Y0, &margins);
        // The details take their height from the bottom first; the list then fills whatever
        // remains above them.
        FramePlaceInMargins(Child(GM_SELECT_MISSION_CODE_DETAILS), kBottom, &margins, nullptr);
        FramePlaceInMargins(Child(GM_SELECT_MISSION_CODE_LIST), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Collects both halves of the answer while the children still exist, then notifies and closes.
    // The click handler and, through the button, a double click end up here.
    void Choose() {
        uint32_t key = 0;
        const bool haveSelection = CtlFrameListGetSelection(List(), &key);
        ASSERTMSG(haveSelection, "haveSelection");
        // The first element is a map from m_missions even when the random row is selected. The
        // second starts with all bits set and is there for Details to overwrite.
        uint32_t choice[2] = {GmSelectMissionResolve(key, m_missions), 0xFFFFFFFF};
        FrameSend(Child(GM_SELECT_MISSION_CODE_DETAILS), GM_SELECT_MISSION_DETAILS_MSG_FOE_VALUE, nullptr,
                  &choice[1]);
        const FrameId self = m_frameId;
        // The pair lies on this function's stack, so the receiver has to copy it before it
        // returns.
        FrameNotify(self, GM_SELECT_MISSION_NOTIFY_CHOSEN, reinterpret_cast<uintptr_t>(choice), nullptr);
        // The receiver may have destroyed the window already. The check uses the local id, because
        // this object must not be touched once its frame is gone.
        if (FrameIsValid(self))
            FrameDestroy(self);
    }

    // Everything from the list, Choose and Cancel is answered with 1, even notifications that
    // cause no action; only other children reach the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            // The list sits inside the view, and its notifications arrive here under the view's
            // code.
            case GM_SELECT_MISSION_CODE_LIST:
                if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED) {
                    FrameSend(Child(GM_SELECT_MISSION_CODE_DETAILS), GM_SELECT_MISSION_DETAILS_MSG_SHOW_MAP,
                              W(uint32_t(rec->param)), nullptr);
                } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
                    // An entry's own notification comes wrapped in one from the list, whose
                    // parameter points at the inner record.
                    const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                    // A double click presses the Choose button instead of calling Choose directly,
                    // so both ways take the same path. The entry has asked for its selection
                    // before this, so the key read there is its own.
                    if (inner && inner->notifyId == kNotifyDoubleClick)
                        FrameSend(Child(GM_SELECT_MISSION_CODE_CHOOSE), CTL_BTN_MSG_CLICK, nullptr, nullptr);
                }
                return 1;
            case GM_SELECT_MISSION_CODE_CHOOSE:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    Choose();
                return 1;
            case GM_SELECT_MISSION_CODE_CANCEL:
                // Cancelling destroys the window without telling the parent.
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameDestroy(m_frameId);
                return 1;
            default:
                return FrameCallBase(hdr, rec, out);
        }
    }
};

}  // namespace

int32_t GmSelectMissionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

int32_t GmSelectMissionEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Entry>(hdr, data, out);
}

int32_t GmSelectMissionDetailsProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Details>(hdr, data, out);
}

// The same lookup as Window::List, for callers that have only the window's frame id.
FrameId GmSelectMissionGetList(FrameId window) {
    return CtlViewGetContentFrame(FrameGetChild(window, GM_SELECT_MISSION_CODE_LIST));
}
