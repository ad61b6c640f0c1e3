// The template rename dialog and the rename (see TemplatesRename.h).
#include "Game/Ui/Game/Templates/TemplatesRename.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Comm/CommCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Game/Templates/TemplatesHelpers.h"
#include "Game/Ui/Game/Templates/TemplatesList.h"

namespace {

using P = TextParam;

constexpr uint32_t TEXT_CANCEL = 24, TEXT_RENAME = 63266, TEXT_LABEL = 63267, TEXT_TITLE = 63268;
constexpr uint32_t TEXT_RENAMED = 63269, TEXT_NOT_RENAMED = 63270;
constexpr uint32_t kEditStyles = 0x100;
constexpr float kWidth = 300, kHeight = 140;

// Asks for the new name and leaves the rest to its holder: it asks the holder for the current
// folder by notification, and tells it when the dialog can be destroyed. The rename itself is done
// by TemplatesRenameTemplate.
class TemplatesRenameDialog : public CtlInstance {
public:
    uint32_t m_template = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // The parameter is the id itself, not a pointer to it.
        m_template = uint32_t(param);
        const FrameId f = hdr.frameId;
        CtlBtnSetCodedText(FrameCreate(f, 0x40100, TEMPLATES_RENAME_CODE_CANCEL, UiCtlBtnProc, 0, u"BtnCancel"),
                           TextEncodeId(TEXT_CANCEL));
        const FrameId rename = FrameCreate(f, 0x40100, TEMPLATES_RENAME_CODE_RENAME, UiCtlBtnProc, 0, u"BtnRename");
        CtlBtnSetCodedText(rename, TextEncodeId(TEXT_RENAME));
        // The edit is still empty. OnNotify enables the button when the text changes.
        FrameEnable(rename, false);
        const FrameId edit = FrameCreate(f, kEditStyles, TEMPLATES_RENAME_CODE_EDIT, UiCtlEditProc, 0, u"EditName");
        CtlEditSetMaxChars(edit, ACCOUNT_TEMPLATE_NAME_CHARS);
        CtlTextSetCodedText(FrameCreate(f, 0x100, TEMPLATES_RENAME_CODE_LABEL, CtlTextProc, 0, u"TxtLabel"),
                            TextEncodeId(TEXT_LABEL));
        const AcctCliTemplateStore* store = TemplatesGetStore();
        // Without a store, or when the store no longer knows the template, the title is built with
        // an empty name.
        const char16_t* name = store ? AccountCliTemplateGetName(store, m_template) : nullptr;
        FrameSetTitle(f, TextEncode(TEXT_TITLE, {P::Str(TEXT_PARAM_LITERAL1, name ? name : u"")}));
        FrameSetSize(f, {kWidth, kHeight});
        FrameSetFocus(edit);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(TEMPLATES_RENAME_CODE_LABEL, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(12, 12, 12, 4);
        layout.AddFrame(TEMPLATES_RENAME_CODE_EDIT, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)
            ->SetMargins(12, 4, 12, 4);
        // The row sits at the far end of the column, and both groups have to be closed below.
        // Rename is placed ahead of Cancel, the reverse of the order they were created in.
        layout.BeginRow(CLayout::PLACE_CENTER, CLayout::PLACE_FAR, true);
        layout.AddFrame(TEMPLATES_RENAME_CODE_RENAME, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(6, 6, 6, 12);
        layout.AddFrame(TEMPLATES_RENAME_CODE_CANCEL, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(6, 6, 6, 12);
        layout.EndGroup();
        layout.EndGroup();
    }
    std::u16string Typed() const {
        // One character more than the edit accepts, for the terminator. Zeroed, so the result is
        // an empty string if nothing is written.
        char16_t typed[ACCOUNT_TEMPLATE_NAME_CHARS + 1] = {};
        CtlEditGetText(Child(TEMPLATES_RENAME_CODE_EDIT), typed, ACCOUNT_TEMPLATE_NAME_CHARS + 1);
        return typed;
    }
    // Reads the name, asks the holder for the folder, renames, reports in the chat and then
    // announces that the dialog is done, whether the rename worked or not.
    void Rename() {
        const std::u16string typed = Typed();
        AcctCliTemplateStore* store = TemplatesGetStore();
        // With nothing typed or no store the dialog stays open and no chat line appears.
        if (typed.empty() || !store)
            return;
        std::u16string folder;
        // The holder fills in folder during this call. It is asked at the click, so the name is
        // relative to the folder the list shows at that moment.
        FrameNotify(m_frameId, TEMPLATES_RENAME_NOTIFY_FOLDER, 0, &folder);
        bool renamed = false;
        CommCliShowMessage(TEMPLATES_CHAT_CHANNEL_RESULTS,
                           TemplatesRenameTemplate(store, m_template, folder, typed.c_str(), &renamed));
        // Must stay the last step: the holder destroys the dialog on this notification, so no
        // member may be used after it.
        FrameNotify(m_frameId, TEMPLATES_RENAME_NOTIFY_DONE, 0, nullptr);
    }
    // Answers 1 for any notification of the edit and the two buttons, including those it does not
    // act on. Other children, and a missing record, go to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case TEMPLATES_RENAME_CODE_EDIT:
            if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED)
                FrameEnable(Child(TEMPLATES_RENAME_CODE_RENAME), !Typed().empty());
            return 1;
        case TEMPLATES_RENAME_CODE_RENAME:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Rename();
            return 1;
        case TEMPLATES_RENAME_CODE_CANCEL:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(m_frameId, TEMPLATES_RENAME_NOTIFY_DONE, 0, nullptr);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
};

}  // namespace

TextCodedString TemplatesRenameTemplate(AcctCliTemplateStore* store, uint32_t templateId, const std::u16string& folder,
                                        const char16_t typed[], bool* renamed) {
    const char16_t* shown = AccountCliTemplateGetName(store, templateId);
    // Copied before the rename, since both chat lines show the old name. An unknown id gives an
    // empty one, and then no rename is tried.
    const std::u16string oldName = shown ? shown : u"";
    const unsigned type = AccountCliTemplateGetType(store, templateId);
    const std::u16string newName = folder + typed;
    unsigned error = ACCOUNT_TEMPLATE_ERROR_NONE;
    *renamed = shown && AccountCliTemplateRename(store, templateId, newName.c_str(), &error);
    const TextCodedString typeName = TemplatesTypeText(0, type);
    if (!*renamed)
        return TextEncode(TEXT_NOT_RENAMED,
                          {P::Coded(TEXT_PARAM_CODED1, typeName), P::Str(TEXT_PARAM_LITERAL1 + 1, oldName.c_str())});
    // The name as the store keeps it, after cleaning.
    char16_t clean[ACCOUNT_TEMPLATE_NAME_CHARS];
    // Cleans the typed part without the folder, so "Deep 2" typed in "Set\" is reported as "Deep
    // 2" although the template lands in "Set\Deep 2". The buffer leaves room for 259 characters
    // and the terminator.
    AccountCliTemplateCleanName(clean, typed, ACCOUNT_TEMPLATE_NAME_CHARS);
    return TextEncode(TEXT_RENAMED, {P::Coded(TEXT_PARAM_CODED1, typeName),
                                     P::Str(TEXT_PARAM_LITERAL1 + 1, oldName.c_str()),
                                     P::Str(TEXT_PARAM_LITERAL1 + 2, clean)});
}

int32_t TemplatesRenameProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<TemplatesRenameDialog>(hdr, data, out);
}
