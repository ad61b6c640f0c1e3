// The guild status tab (see GuildStatusPage.h).
#include "Game/Ui/Game/Guild/GuildStatusPage.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Const/ConstTime.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/UiConstText.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// Builds the status tab as a page frame that holds two child panels, one for the message of the
// day and one for the event history. Each panel fills itself from the guild client when it is
// created, registers for the broadcasts it needs and then updates its own controls from them. The
// message panel keeps no editing flag: the enabled state of its Cancel button serves as one, so
// each switch between reading and editing must go through SetState. The free functions at the end
// choose texts and buttons without touching a frame, and the procs tie each class to its frame.
constexpr uint32_t kTextStyles = 0x90100, kButtonStyles = 0x40100;
constexpr uint32_t kTitleTextStyle = 8;
constexpr uint32_t kTextTitle = 580, kTextAuthor = 579, kTextEditing = 578, kTextEdit = 18, kTextCancel = 24,
                   kTextSubmit = 23, kTextHistory = 577, kTextEvent = 31279, kTextEmpty = 1;
// The lowest rank that may edit the message. Ranks compare as numbers, so 4 and 5 may edit and 3
// may not.
constexpr uint32_t kRankOfficer = 4;
constexpr float kRowHeight = 20, kEditHeight = 80, kButtonWidth = 80, kGap = 4;

class MotdPanel : public CtlInstance {
public:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // Cancel is enabled just while an officer edits, so its state doubles as the editing flag.
    // Enabling or disabling that button outside SetState would change how OnMessage treats
    // broadcasts.
    bool Editing() const { return FrameIsEnabled(Child(GUILD_MOTD_CODE_CANCEL)); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId title = FrameCreate(f, kTextStyles, GUILD_MOTD_CODE_TITLE, CtlTextProc, 0, u"TxtTitle");
        CtlTextSetCodedText(title, TextEncodeId(kTextTitle));
        FrameSetTextStyle(title, kTitleTextStyle);
        FrameCreate(f, kTextStyles, GUILD_MOTD_CODE_AUTHOR, CtlTextProc, 0, u"TxtAuthor");
        const FrameId edit = FrameCreate(f, 0, GUILD_MOTD_CODE_EDIT, CtlEditProc, 0, u"EditMessage");
        // GUILD_MOTD_CHARS counts the terminating zero, as the buffer in Submit does, so the
        // player may type one character less.
        CtlEditSetMaxChars(edit, GUILD_MOTD_CHARS - 1);
        for (const auto& [code, text, name] : {std::tuple{GUILD_MOTD_CODE_EDIT_BTN, kTextEdit, u"BtnEdit"},
                                               std::tuple{GUILD_MOTD_CODE_CANCEL, kTextCancel, u"BtnCancel"},
                                               std::tuple{GUILD_MOTD_CODE_SUBMIT, kTextSubmit, u"BtnSubmit"}}) {
            const FrameId button = FrameCreate(f, kButtonStyles, code, UiCtlBtnProc, 0, name);
            CtlBtnSetCodedText(button, TextEncodeId(text));
        }
        // Comes after the loop because SetState and the loads below find the children by code, so
        // all of them must exist by now.
        SetState(false);
        LoadMessage();
        GuildSetTextOrNone(Child(GUILD_MOTD_CODE_AUTHOR), GuildMotdAuthorText(GuildCliGetMotdAuthor()));
        FrameRegisterMsg(f, GUILD_MSG_MOTD);
        FrameRegisterMsg(f, GUILD_MSG_RANK);
    }
    // Replaces whatever the edit holds, typed text included, with the message the guild client has
    // stored. No stored message gives an empty edit.
    void LoadMessage() {
        const char16_t* message = GuildCliGetMotd();
        CtlEditSetText(Child(GUILD_MOTD_CODE_EDIT), message ? message : u"");
    }
    // Reads the rank afresh on each call, so a changed rank takes effect here. The read-only flag
    // follows the argument alone and not the rank, which is why a player who loses the rank is
    // taken through Cancel.
    void SetState(bool editing) {
        const GuildMotdButtons b = GuildMotdDecideButtons(GuildCliGetRank(), editing);
        for (uint32_t code : {GUILD_MOTD_CODE_EDIT_BTN, GUILD_MOTD_CODE_CANCEL, GUILD_MOTD_CODE_SUBMIT})
            FrameShow(Child(code), b.shown);
        FrameEnable(Child(GUILD_MOTD_CODE_EDIT_BTN), b.editEnabled);
        FrameEnable(Child(GUILD_MOTD_CODE_CANCEL), b.cancelEnabled);
        FrameEnable(Child(GUILD_MOTD_CODE_SUBMIT), b.submitEnabled);
        CtlEditSetReadOnly(Child(GUILD_MOTD_CODE_EDIT), !editing);
    }
    // Reloads the stored message so that editing starts from what the client holds now, and gives
    // the edit the focus once it is writable.
    void Edit() {
        SetState(true);
        LoadMessage();
        CtlTextSetCodedText(Child(GUILD_MOTD_CODE_AUTHOR), TextEncodeId(kTextEditing));
        FrameSetFocus(Child(GUILD_MOTD_CODE_EDIT));
    }
    // Runs for the button and also when the rank is lost. Loading from the client drops the typed
    // text and brings in a message that arrived during editing, which OnMessage had passed over.
    void Cancel() {
        SetState(false);
        LoadMessage();
        GuildSetTextOrNone(Child(GUILD_MOTD_CODE_AUTHOR), GuildMotdAuthorText(GuildCliGetMotdAuthor()));
    }
    // Leaves editing at once, without waiting for an answer. The typed text stays in the edit, and
    // the author line names the player's own character until a broadcast replaces both.
    void Submit() {
        char16_t text[GUILD_MOTD_CHARS] = {};
        CtlEditGetText(Child(GUILD_MOTD_CODE_EDIT), text, GUILD_MOTD_CHARS);
        // Transaction 0: no manager knows it, so no result is shown.
        GuildCliSetMotd(text, 0);
        LogWrite(LOG_DEBUG, u"Guild status: a message of the day sent: \"%s\"", text);
        SetState(false);
        GuildSetTextOrNone(Child(GUILD_MOTD_CODE_AUTHOR),
                      text[0] ? GuildMotdAuthorText(GuildCliGetCharacterName()) : nullptr);
        FrameSetFocus(0);
    }
    // Stacks the controls downward from the top edge y1; y grows upward and each rectangle is
    // given by its lower corner. With y1 = 500 the title sits at 480, the author at 460, the edit
    // at 376 and the buttons at 342.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float x0 = rec->x0, width = rec->x1 - rec->x0;
        float top = rec->y1 - kRowHeight;
        FrameSetRect(Child(GUILD_MOTD_CODE_TITLE), {x0, top}, {width, kRowHeight});
        top -= kRowHeight;
        FrameSetRect(Child(GUILD_MOTD_CODE_AUTHOR), {x0, top}, {width, kRowHeight});
        top -= kEditHeight + kGap;
        FrameSetRect(Child(GUILD_MOTD_CODE_EDIT), {x0, top}, {width, kEditHeight});
        top -= GUILD_BUTTON_HEIGHT + kGap;
        // Buttons are placed from the right edge inward, so on screen they read Edit, Cancel,
        // Submit. With x0 = 0 and a width of 400 they start at 160, 240 and 320, each 76 wide to
        // leave the gap.
        float x = x0 + width;
        for (uint32_t code : {GUILD_MOTD_CODE_SUBMIT, GUILD_MOTD_CODE_CANCEL, GUILD_MOTD_CODE_EDIT_BTN}) {
            x -= kButtonWidth;
            FrameSetRect(Child(code), {x, top}, {kButtonWidth - kGap, GUILD_BUTTON_HEIGHT});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Takes all the width offered and asks for a height of 40 + 30 + 80 + 8 = 158, exactly the
    // distance OnLayout walks down from y1. A row added there must be added here too, or the page
    // gives the panel too little room.
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = 2 * kRowHeight + GUILD_BUTTON_HEIGHT + kEditHeight + 2 * kGap;
        return 1;
    }
    // Consumes clicks of the three buttons; a missing record, another kind of notification or
    // another child goes on to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            case GUILD_MOTD_CODE_EDIT_BTN: Edit(); return 1;
            case GUILD_MOTD_CODE_CANCEL: Cancel(); return 1;
            case GUILD_MOTD_CODE_SUBMIT: Submit(); return 1;
            default: return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GUILD_MSG_MOTD: {
                // A new message waits while the player edits; Cancel shows it.
                if (Editing())
                    return 1;
                const auto* m = static_cast<const GuildMsgMotd*>(data);
                if (!m) {
                    LogWrite(LOG_ERROR, "Guild status: a message of the day without data; ignored");
                    return 1;
                }
                CtlEditSetText(Child(GUILD_MOTD_CODE_EDIT), m->message ? m->message : u"");
                LogWrite(LOG_DEBUG, u"Guild status: the message of the day \"%s\" by %s", m->message ? m->message : u"",
                         m->author ? m->author : u"");
                // A null or empty author yields no text, which blanks the line instead of leaving
                // the previous author beside the new message.
                GuildSetTextOrNone(Child(GUILD_MOTD_CODE_AUTHOR), GuildMotdAuthorText(m->author));
                return 1;
            }
            case GUILD_MSG_RANK:
                // The rank comes from the client, not from the broadcast's data. After Cancel,
                // Editing() is false, so the SetState below just keeps the buttons hidden. An
                // officer who goes from 4 to 5 while editing skips Cancel and keeps the typed
                // text.
                if (GuildCliGetRank() < kRankOfficer && Editing())
                    Cancel();
                SetState(Editing());
                return 1;
            default: return FrameCallBase(hdr, data, out);
        }
    }
};

// Owns one text frame per event and only ever adds to them, so the lines' codes run from 100
// without a gap. GuildHistoryGetLineCount relies on that.
class HistoryPanel : public CtlInstance {
public:
    std::vector<FrameId> m_lines;  // newest first
    // Starts at 100 to stay clear of the title's code. The same 100 is written out in
    // GuildHistoryGetLineCount and GuildHistoryGetLine, so the three must change together.
    uint32_t m_nextCode = 100;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId title = FrameCreate(hdr.frameId, kTextStyles, GUILD_HISTORY_CODE_TITLE, CtlTextProc, 0, u"TxtTitle");
        CtlTextSetCodedText(title, TextEncodeId(kTextHistory));
        FrameSetTextStyle(title, kTitleTextStyle);
        const uint32_t count = GuildCliGetEventCount();
        // Walks the client's events upward from index 0, and since Place puts each one on top, the
        // last index ends up first. A null event is skipped and uses up no code.
        for (uint32_t i = 0; i < count; ++i)
            if (const GuildEvent* e = GuildCliGetEvent(i))
                Place(*e);
        FrameRegisterMsg(hdr.frameId, GUILD_MSG_EVENT);
    }
    // Inserts at the front, so after codes 100, 101 and 102 the list holds 102, 101, 100. Each
    // older line moves down a row, hence the new layout.
    void Place(const GuildEvent& e) {
        const FrameId line = FrameCreate(m_frameId, kTextStyles, m_nextCode++, CtlTextProc, 0, u"TxtEvent");
        CtlTextSetCodedText(line, GuildHistoryEventText(e.eventValue, e.eventText));
        m_lines.insert(m_lines.begin(), line);
        FrameInvalidateLayout(m_frameId);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0;
        float top = rec->y1 - kRowHeight;
        FrameSetRect(FrameGetChild(m_frameId, GUILD_HISTORY_CODE_TITLE), {rec->x0, top}, {width, kRowHeight});
        for (FrameId line : m_lines) {
            // Each line takes 28 units, its 20 plus a gap above and below. With y1 = 500 the title
            // is at 480, the newest line at 456 and the next at 428.
            top -= kRowHeight + 2 * kGap;
            FrameSetRect(line, {rec->x0, top + kGap}, {width, kRowHeight});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId != GUILD_MSG_EVENT)
            return FrameCallBase(hdr, data, out);
        const auto* m = static_cast<const GuildMsgEvent*>(data);
        if (!m || !m->event) {
            LogWrite(LOG_ERROR, "Guild status: a history broadcast without an event; ignored");
            return 1;
        }
        Place(*m->event);
        return 1;
    }
};

// Keeps no data of its own: it creates the two panels and divides its area between them, and they
// follow the broadcasts by themselves.
class Page : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0, GUILD_STATUS_CODE_MOTD, GuildMotdPanelProc, 0, u"MOTD");
        FrameCreate(hdr.frameId, 0, GUILD_STATUS_CODE_HISTORY, GuildHistoryPanelProc, 0, u"History");
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0, height = rec->y1 - rec->y0;
        const FrameId motd = FrameGetChild(m_frameId, GUILD_STATUS_CODE_MOTD);
        // The message panel gets the height it asks for, capped at the page's, and the history
        // gets the rest less a gap. For a wish of 158, a height of 500 leaves 338, while a height
        // of 150 leaves -4, which the max below turns into 0.
        const float motdHeight = std::min(height, FrameMeasure(motd, {width, height}).y);
        FrameSetRect(motd, {rec->x0, rec->y1 - motdHeight}, {width, motdHeight});
        FrameSetRect(FrameGetChild(m_frameId, GUILD_STATUS_CODE_HISTORY), {rec->x0, rec->y0},
                     {width, std::max(0.0f, height - motdHeight - kGap)});
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

// Below officer rank the editing argument has no effect. From officer up, Edit and the pair Cancel
// and Submit are never enabled together.
GuildMotdButtons GuildMotdDecideButtons(uint32_t playerRank, bool editing) {
    if (playerRank < kRankOfficer)
        return {false, false, false, false};
    return {true, !editing, editing, editing};
}

TextCodedString GuildMotdAuthorText(const char16_t* author) {
    if (!author || !author[0])
        return nullptr;
    return TextEncode(kTextAuthor, {TextParam::Str(TEXT_PARAM_LITERAL1, author)});
}

// The event's text is embedded as coded text, so it must pass validation first; the null and empty
// tests stand before that call so it never gets either. The date is shown even when the text is
// rejected.
TextCodedString GuildHistoryEventText(uint32_t packedTime, const char16_t* eventText) {
    const TextCodedString dateText = GuildDateText(packedTime);
    const bool valid = eventText && eventText[0] && TextValidateCoded(eventText);
    return TextEncode(kTextEvent, {TextParam::Coded(TEXT_PARAM_CODED1, dateText),
                                   TextParam::Coded(TEXT_PARAM_CODED1 + 1, valid ? eventText : TextEncodeId(kTextEmpty))});
}

int32_t GuildStatusPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Page>(hdr, data, out);
}

int32_t GuildMotdPanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<MotdPanel>(hdr, data, out);
}

int32_t GuildHistoryPanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<HistoryPanel>(hdr, data, out);
}

// Probes child codes from 100 until one is missing, so it needs just the frame id and not the
// panel's object.
uint32_t GuildHistoryGetLineCount(FrameId panel) {
    uint32_t n = 0;
    for (uint32_t code = 100; FrameGetChild(panel, code); ++code)
        ++n;
    return n;
}

FrameId GuildHistoryGetLine(FrameId panel, uint32_t index) {
    // Lines are made oldest first with growing codes; the newest is on top.
    const uint32_t count = GuildHistoryGetLineCount(panel);
    // Turns a position from the top into a code: with 3 lines, index 0 gives 102 and index 2 gives
    // 100. An index past the end gives 0, no frame.
    return index < count ? FrameGetChild(panel, 100 + count - 1 - index) : 0;
}
