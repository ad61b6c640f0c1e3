// The rename dialogs of the select screen. The forced rename opens when the
// player plays a character the server says must be renamed; it is free. The
// paid rename opens from the "CharRename" button, spends one of the
// account's bought renames, asks for the old name typed again and confirms
// in a message box. Create parameter: a pointer to a pointer to the old
// name. Notify the parent 7 with {old name[20], new name[20]} when the
// server accepted the rename (and then close), 8 when the player cancelled.
// The screen pushes the game dialog class on them. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Char/UiChDialogs.h"

#include <cstdint>

enum : uint32_t {
    UI_CH_RENAME_CANCEL = 0,
    UI_CH_RENAME_ACCEPT = 1,
    UI_CH_RENAME_WAIT = 2,
    UI_CH_RENAME_ERROR = 3,
    UI_CH_RENAME_FIELD_4 = 4,  // forced: the name entry; paid: the old name typed again
    UI_CH_RENAME_FIELD_5 = 5,  // forced: the question; paid: the name entry
    UI_CH_RENAME_PAID_TEXT = 6,
    UI_CH_RENAME_PAID_HELP = 7,
    UI_CH_RENAME_PAID_NEW = 8,
    UI_CH_RENAME_LEFT_IMAGE = 9,
    UI_CH_RENAME_LEFT_TEXT = 10,
    UI_CH_RENAME_TYPED_IMAGE = 11,
    UI_CH_RENAME_TYPED_TEXT = 12,
    UI_CH_RENAME_CONFIRM = 13,
};
constexpr uint32_t UI_CH_RENAME_ART = 157942;
// The image list's images: a condition met, and not met.
constexpr uint32_t UI_CH_RENAME_IMAGE_MET = 1;
constexpr uint32_t UI_CH_RENAME_IMAGE_UNMET = 3;

int32_t UiChRenameProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t UiChPaidRenameProc(const FrameMsgHdr& hdr, void* data, void* out);

// The account half of the dialogs (the rename requests and the renames
// bought and used): the live client shell's, or a test's (null: the live
// one). Only these four calls of the host are used.
void UiChRenameShellSet(UiChRenameHost* shell);

// The name entry's class (the name creator unless set; null: a plain game
// edit box whose text is accepted when the name rules of some script accept
// it).
void UiChRenameSetNameEntryProc(FrameProc proc);
