// The manager's rename: the dialog that asks for a template's new name
// (Cancel, Rename enabled once the edit holds text, the edit of at most 260
// characters, its label; titled with the template's name), and the rename
// itself with the chat line that reports it. The new name is relative to
// the folder the manager's list shows, so "a\b" typed in folder "x\" moves
// the template to "x\a\b"; the store cleans it. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"
#include "Game/Account/AcctCliTemplate.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    TEMPLATES_RENAME_CODE_CANCEL = 0,
    TEMPLATES_RENAME_CODE_RENAME = 1,
    TEMPLATES_RENAME_CODE_EDIT = 2,
    TEMPLATES_RENAME_CODE_LABEL = 3,
};
// Notifications of the dialog to the page that holds it.
enum : uint32_t {
    TEMPLATES_RENAME_NOTIFY_FOLDER = 7,  // out: std::u16string, the list's folder
    TEMPLATES_RENAME_NOTIFY_DONE = 9,    // the dialog is done (renamed or cancelled): destroy it
};

// Renames the template to folder + typed and gives the chat line (pooled):
// 63269 {type, old name, new name} when renamed, else 63270 {type, old name}.
TextCodedString TemplatesRenameTemplate(AcctCliTemplateStore* store, uint32_t templateId, const std::u16string& folder,
                                        const char16_t typed[], bool* renamed);

// Create parameter: the template id.
int32_t TemplatesRenameProc(const FrameMsgHdr& hdr, void* data, void* out);
