// The select screen's places for scripts (see UiChPlaces.h).
#include "Game/Ui/Char/UiChPlaces.h"

#include "Base/Rtl/Log.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Char/UiChDelete.h"
#include "Game/Ui/Char/UiChRename.h"
#include "Game/Ui/Char/UiChSelect.h"
#include "Game/Ui/Char/UiChSelector.h"
#include "Game/Ui/Char/UiChStrip.h"
#include "Game/Ui/UiPlaces.h"

#include <cstdio>

namespace {

// Builds log lines that tell scripts where the select screen's controls are. UiChPlaces looks each
// control up by its child code, starting from the screen frame, and hands the frame with a fixed
// name to UiPlaceAdd, which appends to one shared vector. UiChLogPlaces writes that vector out and
// ends with a closing line. Nothing is kept between calls, so each call reads the frames as they
// stand.
struct Named {
    uint32_t code;
    const char* name;
};

const Named kScreen[] = {
    {CHSELECT_CHILD_PLAY, "Play"},
    {CHSELECT_CHILD_PLAY_NO_CHAR, "PlayNoChar"},
    {CHSELECT_CHILD_CREATE, "CharCreate"},
    {CHSELECT_CHILD_CREATE_NO_CHAR, "CharCreateNoChar"},
    {CHSELECT_CHILD_DELETE_BUTTON, "CharDelete"},
    {CHSELECT_CHILD_LOGOUT, "Logout"},
    {CHSELECT_CHILD_EDIT_ACCOUNT, "EditAcct"},
    {CHSELECT_CHILD_RENAME_BUTTON, "CharRename"},
    {CHSELECT_CHILD_STATUS, "StatusOverride"},
};
const Named kDelete[] = {{UI_CH_DELETE_EDIT, "DeleteName"},
                         {UI_CH_DELETE_ACCEPT, "DeleteAccept"},
                         {UI_CH_DELETE_CANCEL, "DeleteCancel"}};
const Named kRename[] = {{UI_CH_RENAME_FIELD_4, "RenameField4"},
                         {UI_CH_RENAME_FIELD_5, "RenameField5"},
                         {UI_CH_RENAME_ACCEPT, "RenameAccept"},
                         {UI_CH_RENAME_CANCEL, "RenameCancel"}};
const Named kConfirm[] = {{DLG_MSG_CODE_YES, "ConfirmYes"}, {DLG_MSG_CODE_NO, "ConfirmNo"}};


// The array's size is deduced, so a table can grow without a count to update. A zero parent adds
// nothing, which lets callers pass a dialog that is not open.
template <size_t N>
void AddAll(std::vector<std::string>* out, FrameId parent, const Named (&list)[N]) {
    if (!parent)
        return;
    for (const Named& n : list)
        UiPlaceAdd(out, FrameGetChild(parent, n.code), n.name);
}

}  // namespace

std::vector<std::string> UiChPlaces(FrameId screen) {
    std::vector<std::string> out;
    AddAll(&out, screen, kScreen);
    UiPlaceAdd(&out, FrameGetChild(FrameGetChild(screen, CHSELECT_CHILD_SORT), 0), "Sort");
    // The cards of the screen's own strip.
    const FrameId strip =
        FrameGetChild(FrameGetChild(screen, CHSELECT_CHILD_SELECTOR), CHSELECTOR_CHILD_STRIP);
    // Cards are taken as children 0, 1, 2 and so on up to the first missing code, so a gap would
    // end the list early. The strip is tested first because it may be 0.
    for (uint32_t i = 0; strip && FrameGetChild(strip, i); ++i) {
        char name[16];
        // The longest possible name, Card4294967295, takes 14 characters and a terminator, which
        // fits in the 16.
        snprintf(name, sizeof(name), "Card%u", i);
        UiPlaceAdd(&out, UiChStripGetCardButton(strip, i), name);
    }
    AddAll(&out, FrameGetChild(screen, CHSELECT_CHILD_DELETE), kDelete);
    // Both rename dialogs use the same child codes and therefore the same place names; a script
    // can't tell from the name which one is open.
    for (uint32_t code : {CHSELECT_CHILD_PAID_RENAME, CHSELECT_CHILD_RENAME}) {
        const FrameId dialog = FrameGetChild(screen, code);
        AddAll(&out, dialog, kRename);
        if (dialog)
            AddAll(&out, FrameGetChild(dialog, UI_CH_RENAME_CONFIRM), kConfirm);
    }
    return out;
}

void UiChLogPlaces(FrameId screen) {
    for (const std::string& line : UiChPlaces(screen))
        LogWrite(LOG_DEBUG, "Character select: place %s", line.c_str());
    // Written after every place line, even when there are none, so a reader can tell that the
    // batch is complete.
    LogWrite(LOG_DEBUG, "Character select: places logged");
}
