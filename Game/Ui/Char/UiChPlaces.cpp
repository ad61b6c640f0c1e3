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

#include <cstdio>

namespace {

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

// The centre of a shown frame in window pixels; false for a frame not shown
// or not placed yet.
bool Centre(FrameId frame, int* x, int* y) {
    if (!frame || !FrameIsShownInTree(frame))
        return false;
    const MathRect r = FrameGetOuterRect(frame);
    const float scale = FrameGetUiScale();
    uint32_t pixels[2];
    FrameGetPixelSize(pixels);
    if (r.x1 <= r.x0 || r.y1 <= r.y0 || scale <= 0 || !pixels[1])
        return false;
    *x = int((r.x0 + r.x1) / 2 / scale);
    *y = int(pixels[1]) - int((r.y0 + r.y1) / 2 / scale);
    return true;
}

void Add(std::vector<std::string>* out, FrameId frame, const char* name) {
    int x, y;
    if (!Centre(frame, &x, &y))
        return;
    char line[96];
    snprintf(line, sizeof(line), "%s %d %d", name, x, y);
    out->push_back(line);
}

template <size_t N>
void AddAll(std::vector<std::string>* out, FrameId parent, const Named (&list)[N]) {
    if (!parent)
        return;
    for (const Named& n : list)
        Add(out, FrameGetChild(parent, n.code), n.name);
}

}  // namespace

std::vector<std::string> UiChPlaces(FrameId screen) {
    std::vector<std::string> out;
    AddAll(&out, screen, kScreen);
    Add(&out, FrameGetChild(FrameGetChild(screen, CHSELECT_CHILD_SORT), 0), "Sort");
    // The cards of the screen's own strip.
    const FrameId strip =
        FrameGetChild(FrameGetChild(screen, CHSELECT_CHILD_SELECTOR), CHSELECTOR_CHILD_STRIP);
    for (uint32_t i = 0; strip && FrameGetChild(strip, i); ++i) {
        char name[16];
        snprintf(name, sizeof(name), "Card%u", i);
        Add(&out, UiChStripGetCardButton(strip, i), name);
    }
    AddAll(&out, FrameGetChild(screen, CHSELECT_CHILD_DELETE), kDelete);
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
    LogWrite(LOG_DEBUG, "Character select: places logged");
}
