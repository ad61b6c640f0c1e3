// The vote window (see GmVote.h).
#include "Game/Ui/Game/Dialogs/GmVote.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharReq.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Dialogs/GmVoteRules.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Builds the vote window from child frames and keeps the picked reason in a preference instead of
// in the window. A click on a reason writes the preference, and ShowChosen reads it back to set
// the checked button and the description. Vote reads the same preference, passes the reason with
// the name to the sender and destroys the window. All open vote windows share one image list,
// which is counted by instance. Layout and measuring use the same half-font-height spacing and
// must be changed together.
constexpr uint32_t kTextHeader = 77607, kTextVote = 77606, kTextCancel = 24, kTextNoLeech = 77612;
constexpr uint32_t kReasonStyles = 0x80300, kCancelStyles = 0x42300, kVoteStyles = 0x40300;
constexpr float kMinWidth = 450, kExtraWidth = 56, kMinDescription = 80;

// Stays null unless GmVoteSetSender is called; Send then goes to CharCliVote.
GmVoteSender s_sender = nullptr;
// Created by the first window and closed by the last one, as counted by s_instanceCount.
HFrameImageList s_images = nullptr;
unsigned s_instanceCount = 0;

void Send(const char16_t name[], uint32_t reason) {
    if (s_sender)
        s_sender(name, reason);
    else
        CharCliVote(name, reason);
}

// The text is passed as an id and encoded here, so callers need no coded string of their own.
FrameId Button(FrameId window, uint32_t styles, uint32_t code, uint32_t text) {
    const FrameId button = FrameCreate(window, styles, code, UiCtlBtnProc, 0, nullptr);
    CtlBtnSetCodedText(button, TextEncodeId(text));
    return button;
}

MathVec2 Measure(FrameId frame, float width, float height) {
    return FrameMeasure(frame, {width, height});
}

MathVec2 Unconstrained(FrameId frame) {
    return FrameMeasureUnconstrained(frame);
}

// One open vote window. It holds a copy of the name and the places last logged; the chosen reason
// is not a member, so a newly opened window starts from the stored preference.
class Vote : public CtlInstance {
public:
    // A copy, because the create record's pointer is read only during OnCreate while the name is
    // needed again when voting.
    std::u16string m_name;
    std::vector<std::string> m_places;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* create = reinterpret_cast<const GmVoteCreate*>(param);
        ASSERTMSG(create && create->name, "create.name");
        m_name = create->name;
        // The count is tested before it is raised, so the list is created when it goes from 0 to 1
        // and later windows reuse it.
        if (!s_instanceCount++) {
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(GM_VOTE_ART, path);
            s_images = FrameImageListCreate(0, 7, 18, {64, 64}, {256, 64}, path, 3);
        }
        const FrameId f = hdr.frameId;
        const FrameId image = FrameCreate(f, 0, GM_VOTE_CODE_IMAGE, CtlImageListProc, 0, nullptr);
        CtlImageListSetImage(image, s_images, 1);
        const FrameId header = FrameCreate(f, 0x300, GM_VOTE_CODE_HEADER, CtlTextMlProc, 0, nullptr);
        CtlTextMlSetCodedText(header,
                              TextEncode(kTextHeader, {TextParam::Str(TEXT_PARAM_LITERAL1, m_name.c_str())}));
        // The button's index in the rules table is also its offset from the first reason code,
        // which lets OnNotify turn a child code back into a table entry.
        for (uint32_t button = 0; button < GM_VOTE_BUTTONS; ++button)
            Button(f, kReasonStyles, GM_VOTE_CODE_REASON_FIRST + button, GmVoteGetButton(button).labelText);
        FrameCreate(f, 0x300, GM_VOTE_CODE_DESCRIPTION, CtlTextMlProc, 0, nullptr);
        // Has to run after the reason buttons exist and before ShowChosen, which learns from the
        // button's enabled state whether the leech reason may be shown.
        if (!create->leechAllowed) {
            uint32_t button = 0;
            GmVoteButtonOfReason(GM_VOTE_REASON_LEECH, &button);
            const FrameId leech = FrameGetChild(f, GM_VOTE_CODE_REASON_FIRST + button);
            FrameEnable(leech, false);
            const TextCodedString tip = TextEncodeId(kTextNoLeech);
            FrameSetTooltip(leech, 0, UiTipProc, uintptr_t(tip),
                            (TextCodedLength(tip) + 1) * sizeof(TextWord));
        }
        // Needs the reason buttons and the description frame, so it follows their creation.
        ShowChosen();
        Button(f, kCancelStyles, GM_VOTE_CODE_CANCEL, kTextCancel);
        Button(f, kVoteStyles, GM_VOTE_CODE_VOTE, kTextVote);
        // Asks for the tick message that OnTick handles.
        FrameRegisterMsg(f, FRAME_MSG_TICK);
    }
    void OnDestroy(const FrameMsgHdr&) {
        // The pointer is cleared with the last window, and the next window to open finds a count
        // of 0 and creates the list again.
        if (!--s_instanceCount) {
            FrameImageListClose(s_images);
            s_images = nullptr;
        }
    }

    // Brings the checked button and the description in line with the stored preference. A stored
    // reason that is unknown, or is leech while that button is disabled, is shown as the default.
    // For example, stored reason 4 is table entry 2, so the third button is checked and text 77618
    // is shown.
    void ShowChosen() {
        // Offset 5 is the place of the leech reason in the button table; moving that entry means
        // changing this offset too.
        const bool leechAllowed = FrameIsEnabled(FrameGetChild(m_frameId, GM_VOTE_CODE_REASON_FIRST + 5));
        uint32_t button = 0;
        GmVoteButtonOfReason(GmVoteShownReason(PrefGetValue(PREF_VALUE_VOTE), leechAllowed), &button);
        CtlBtnSetChecked(FrameGetChild(m_frameId, GM_VOTE_CODE_REASON_FIRST + button), true);
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, GM_VOTE_CODE_DESCRIPTION),
                              TextEncodeId(GmVoteGetButton(button).descriptionText));
    }

    // The spacing unit of layout and measuring. It follows the frame's font, so a font height of
    // 16 gives gaps of 8.
    float Half() const { return FrameGetFontHeight(m_frameId) / 2; }

    // Placement flags of the margins operations: at the top filling the
    // width, at the left centred, at the bottom right.
    static constexpr uint32_t kTop = 304, kLeft = 134, kBottomRight = 137;

    // The picture at the left; beside it from the top the header, the
    // reasons and the description; Vote and Cancel at the bottom right.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float h = Half();
        const FrameId f = m_frameId;
        // The free area in the window's own coordinates. The same rectangle is handed from one
        // placement to the next, so the order of the calls decides the arrangement.
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        // The picture comes first so that the header, reasons and description are placed in the
        // area beside it.
        FramePlaceInMargins(FrameGetChild(f, GM_VOTE_CODE_IMAGE), kLeft, &margins, nullptr);
        FrameMarginsInset(2 * h, FRAME_MARGIN_EDGE_X0, &margins);
        FramePlaceInMargins(FrameGetChild(f, GM_VOTE_CODE_HEADER), kTop, &margins, nullptr);
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_Y1, &margins);
        for (uint32_t button = 0; button < GM_VOTE_BUTTONS; ++button) {
            // Together with the inset after the header this leaves two units above the first
            // reason and one between the reasons.
            FrameMarginsInset(h, FRAME_MARGIN_EDGE_Y1, &margins);
            FramePlaceInMargins(FrameGetChild(f, GM_VOTE_CODE_REASON_FIRST + button), kTop, &margins,
                                nullptr);
        }
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_Y1, &margins);
        FramePlaceInMargins(FrameGetChild(f, GM_VOTE_CODE_DESCRIPTION), kTop, &margins, nullptr);
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_Y1, &margins);
        FramePlaceInMargins(FrameGetChild(f, GM_VOTE_CODE_CANCEL), kBottomRight, &margins, nullptr);
        // Moves the right edge in, so that Vote ends up to the left of Cancel with one unit
        // between them.
        FrameMarginsInset(h, FRAME_MARGIN_EDGE_X1, &margins);
        FramePlaceInMargins(FrameGetChild(f, GM_VOTE_CODE_VOTE), kBottomRight, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first because the desired size is overwritten at the end.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        const float h = Half();
        const FrameId f = m_frameId;
        // The widest of the minimum, each reason with its margin and the button row decides. If
        // the minimum of 450 wins and the unit is 8, the width becomes 450 + 8 + 56 = 514.
        float width = kMinWidth;
        for (uint32_t button = 0; button < GM_VOTE_BUTTONS; ++button)
            width = std::max(width,
                             Unconstrained(FrameGetChild(f, GM_VOTE_CODE_REASON_FIRST + button)).x + 2 * h);
        const MathVec2 vote = Unconstrained(FrameGetChild(f, GM_VOTE_CODE_VOTE));
        width = std::max(width, Unconstrained(FrameGetChild(f, GM_VOTE_CODE_CANCEL)).x + vote.x + h);
        width += h + kExtraWidth;
        // The width left for the text column, 514 - 64 - 16 = 434 in that example. Heights are
        // measured at this width because wrapped text grows taller as it gets narrower.
        const float inner = width - 64 - 2 * h;
        float height = Measure(FrameGetChild(f, GM_VOTE_CODE_HEADER), inner, rec->availableHeight).y + h;
        for (uint32_t button = 0; button < GM_VOTE_BUTTONS; ++button)
            height +=
                h +
                Measure(FrameGetChild(f, GM_VOTE_CODE_REASON_FIRST + button), inner, rec->availableHeight).y;
        // Short descriptions still reserve 80, so switching between them does not change the
        // height asked for.
        height +=
            h + std::max(Measure(FrameGetChild(f, GM_VOTE_CODE_DESCRIPTION), inner, rec->availableHeight).y,
                         kMinDescription);
        // Vote and Cancel share a row, so one button's height is added.
        height += 2 * h + vote.y;
        rec->desired[0] = width;
        rec->desired[1] = height;
        return result;
    }

    // The scripts that drive the client under a virtual display read where
    // the reasons and the buttons are ("Vote: place Reason2 600 300"), then
    // "Vote: places logged", whenever the places change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        for (uint32_t button = 0; button < GM_VOTE_BUTTONS; ++button)
            UiPlaceAdd(&places, FrameGetChild(m_frameId, GM_VOTE_CODE_REASON_FIRST + button),
                       ("Reason" + std::to_string(button)).c_str());
        UiPlaceAdd(&places, FrameGetChild(m_frameId, GM_VOTE_CODE_CANCEL), "VoteCancel");
        UiPlaceAdd(&places, FrameGetChild(m_frameId, GM_VOTE_CODE_VOTE), "Vote");
        // The list is built anew on each tick, and m_places carries the last state over for the
        // comparison.
        UiPlacesLogChanges("Vote", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            return FrameCallBase(hdr, rec, out);
        // The codes are unsigned and the reasons start at 0, so this one comparison covers 0 to 5;
        // Cancel (6) and Vote (7) fall through.
        if (rec->childCode < GM_VOTE_CODE_REASON_FIRST + GM_VOTE_BUTTONS) {
            // Stored before ShowChosen, which reads the preference back. The pick is therefore
            // remembered even if the window is then cancelled.
            PrefSetValue(PREF_VALUE_VOTE, GmVoteGetButton(rec->childCode - GM_VOTE_CODE_REASON_FIRST).reason);
            ShowChosen();
            return 1;
        }
        if (rec->childCode == GM_VOTE_CODE_VOTE) {
            // The request's field holds 31 characters; a longer name is cut.
            const std::u16string name = m_name.substr(0, GM_VOTE_NAME_CHARS);
            const uint32_t reason = GmVoteSentReason(PrefGetValue(PREF_VALUE_VOTE));
            Send(name.c_str(), reason);
            LogWrite(LOG_DEBUG, u"Vote: reason %u sent against %s", reason, name.c_str());
            // Comes last, after the name has been sent and logged; no member is used afterwards.
            FrameDestroy(m_frameId);
            return 1;
        }
        if (rec->childCode == GM_VOTE_CODE_CANCEL) {
            FrameDestroy(m_frameId);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

}  // namespace

int32_t GmVoteProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Vote>(hdr, data, out);
}

// Applies to all vote windows from the next vote on; null brings back CharCliVote.
void GmVoteSetSender(GmVoteSender sender) {
    s_sender = sender;
}
