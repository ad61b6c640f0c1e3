// The licence agreement dialog (see ActEula.h).
#include "Game/Ui/Account/ActEula.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kTextTitle = 82;
constexpr uint32_t kTextAccept = 83;
constexpr uint32_t kTextDecline = 84;
constexpr uint32_t kTextLiteral = 8;  // shows its literal as it is

// While the agreement's file is on its way from the file server, the
// dialog looks for it this often.
constexpr uint32_t kTimerFile = 1;
// Four looks a second while the file is missing.
constexpr float kFileRetrySeconds = 0.25f;

// One record per dialog, owned through the frame's parameter: made on create and deleted on
// destroy.
struct Eula {
    uint32_t territory;
    uint32_t version;
    std::u16string text;
    uint32_t waitingFor;  // the file id asked for, 0: none
};

// Null outside the time between create and destroy, so the handlers of other messages test it.
Eula* Rec(const FrameMsgHdr& hdr) {
    return reinterpret_cast<Eula*>(*hdr.param);
}

// Reads the agreement in the current text language (language 0 for the
// languages without files) and fills the list with its lines.
void Load(FrameId dlg, Eula* rec) {
    // Cleared first, so a failed read leaves no text of the former language to agree to.
    rec->text.clear();
    const ActEulaRow* row = ActEulaGet(int32_t(rec->territory));
    uint32_t language = TextGetLanguage();
    if (language >= ACT_EULA_LANGUAGES)
        language = 0;
    std::vector<uint8_t> bytes;
    const ActShell& shell = ActShellGet();
    bool read = false;
    if (row) {
        const uint32_t fileId = row->fileIds[language];
        read = shell.readFile(fileId, &bytes);
        if (read) {
            rec->text = ActEulaDecode(bytes.data(), bytes.size());
            // A file already asked for is not requested again on later timer ticks. After a change
            // of language the file id can differ, and then a new request is made.
            rec->waitingFor = 0;
        } else if (rec->waitingFor == fileId || shell.requestFile(fileId)) {
            // Not in the archive yet: asked for once, looked for until it
            // arrives (Accept stays disabled meanwhile).
            if (rec->waitingFor != fileId)
                LogWrite(LOG_DEBUG, "Login: waiting for licence file %u", fileId);
            rec->waitingFor = fileId;
            // Load runs again from the timer and from a text reload; killing the timer first keeps
            // a single one going.
            FrameKillTimer(dlg, kTimerFile);
            FrameSetTimer(dlg, kTimerFile, kFileRetrySeconds);
        }
    }
    if (row)
        rec->version = row->version;
    const FrameId list = FrameGetChild(dlg, ACT_DLG_EULA_CHILD_TEXT);
    // The list is rebuilt on each load, so the item codes can count from 0 again.
    FrameSend(list, CTL_FRAMELIST_MSG_CLEAR, nullptr, nullptr);
    uint32_t code = 0;
    for (const std::u16string& line : ActEulaLines(rec->text)) {
        CtlFrameListAddRec add = {0, code++, CtlTextProc, 0};
        FrameId item = 0;
        FrameSend(list, CTL_FRAMELIST_MSG_ADD_ITEM, &add, &item);
        if (item)
            CtlTextSetCodedText(item, TextEncode(kTextLiteral, {TextParam::Str(TEXT_PARAM_LITERAL1, line.c_str())}));
    }
    // Nothing to agree to without a text: only Decline is left.
    const bool any = !ActEulaLines(rec->text).empty();
    // An empty list is an error only when no file is awaited; during the wait it is the normal
    // state.
    if (!any && !rec->waitingFor)
        LogWrite(LOG_ERROR, "Login: no licence text for territory %u", rec->territory);
    if (any)
        LogWrite(LOG_DEBUG, "Login: the licence text is shown (version %u)", rec->version);
    FrameEnable(FrameGetChild(dlg, ACT_DLG_EULA_CHILD_ACCEPT), any);
}

FrameId MakeButton(FrameId dlg, uint32_t styles, uint32_t code, uint32_t textId, const char16_t name[]) {
    const FrameId button = FrameCreate(dlg, styles, code, CtlBtnProc, 0, name);
    CtlBtnSetCodedText(button, TextEncodeId(textId));
    return button;
}

}  // namespace

int32_t ActDlgEulaProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE: {
            // A parameter already set would mean a second record, and the first one would be lost.
            ASSERTMSG(!*hdr.param, "!*hdr.param");
            auto* rec = new Eula{};
            *hdr.param = reinterpret_cast<uintptr_t>(rec);
            rec->territory = uint32_t(*static_cast<uintptr_t*>(data));
            // Checked before Load uses the territory to look up its row.
            ASSERTMSG(rec->territory < ACT_EULA_TERRITORIES, "m_territory < TERRITORIES");
            const FrameId title = FrameCreate(dlg, 0, ACT_DLG_EULA_CHILD_TITLE, CtlTextProc, 0, u"TxtTitle");
            CtlTextSetCodedText(title, TextEncodeId(kTextTitle));
            FrameCreate(dlg, 0, ACT_DLG_EULA_CHILD_TEXT, CtlFrameListProc, 0, u"TxtEula");
            MakeButton(dlg, CTL_BTN_STYLE_DEFAULT, ACT_DLG_EULA_CHILD_ACCEPT, kTextAccept, u"BtnAccept");
            MakeButton(dlg, CTL_BTN_STYLE_CANCEL, ACT_DLG_EULA_CHILD_DECLINE, kTextDecline, u"BtnDecline");
            FrameApplyForm(dlg, u"ActDlgEula");
            FrameRegisterMsg(dlg, FRAME_MSG_TEXT_RELOAD);
            // Comes last because Load finds the list and the Accept button by their child codes,
            // so both must exist.
            Load(dlg, rec);
            break;
        }
        case FRAME_MSG_DESTROY:
            delete Rec(hdr);
            *hdr.param = 0;
            break;
        case FRAME_MSG_TEXT_RELOAD:
            if (Eula* rec = Rec(hdr))
                Load(dlg, rec);
            break;
        case FRAME_MSG_TIMER:
            // Only this dialog's own timer is taken, and only while a file is awaited; other ticks
            // go to the base.
            if (Eula* rec = Rec(hdr); rec && rec->waitingFor && data &&
                                      static_cast<const FrameTimerRec*>(data)->id == kTimerFile) {
                // Both buttons are disabled once the player chose.
                if (FrameIsEnabled(FrameGetChild(dlg, ACT_DLG_EULA_CHILD_DECLINE)))
                    Load(dlg, rec);
                return 1;
            }
            break;
        case FRAME_MSG_NOTIFY:
            if (Eula* rec = Rec(hdr)) {
                const auto& n = *static_cast<const FrameNotifyRec*>(data);
                // The parent is checked as well as the code, because the list's items are numbered
                // from 0 and may share a code with a button.
                if (FrameGetParent(n.childFrameId) != dlg || n.notifyId != CTL_BTN_NOTIFY_CLICK ||
                    (n.childCode != ACT_DLG_EULA_CHILD_ACCEPT && n.childCode != ACT_DLG_EULA_CHILD_DECLINE))
                    break;
                // Both buttons are disabled before the parent is told, so one choice is reported
                // and no second click follows it.
                FrameEnable(FrameGetChild(dlg, ACT_DLG_EULA_CHILD_ACCEPT), false);
                FrameEnable(FrameGetChild(dlg, ACT_DLG_EULA_CHILD_DECLINE), false);
                // Ends the wait together with the timer. A later Load could otherwise find the
                // file and enable Accept again after the choice.
                rec->waitingFor = 0;
                FrameKillTimer(dlg, kTimerFile);
                if (n.childCode == ACT_DLG_EULA_CHILD_ACCEPT)
                    FrameNotify(dlg, 7, rec->version, nullptr);
                else
                    FrameNotify(dlg, 8, 0, nullptr);
                return 1;
            }
            break;
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}
