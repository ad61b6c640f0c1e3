// The template list control and the template manager window.
//
// TemplatesListProc: a folder browser over one type of the template store
// (TemplatesListModel): the current folder's path above a list of its
// folders and templates; a double click enters a folder or leaves it by
// ".."; templates that do not fit the target character are greyed. The
// load, save and manage dialogs embed it.
//
// TemplatesManageProc: the registry's "TempltManage" window: the list of
// one type with Close, Delete (or Open / Back while a folder is selected),
// Refresh and Rename (its dialog, TemplatesRename.h) buttons; a delete or a
// rename is reported as a chat line.
//
// Both read the template store installed with TemplatesSetStore; the
// store's broadcasts reach them as frame broadcasts of the same ids
// (TemplatesStoreBroadcast forwards them). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Account/AcctCliTemplate.h"
#include "Game/Ui/Game/Templates/TemplatesListModel.h"

#include <cstdint>

void TemplatesSetStore(AcctCliTemplateStore* store);
// The store set, or the one the installed program opens on first use (null
// before either).
AcctCliTemplateStore* TemplatesGetStore();
// The running client's templates: a store over the user data folder the
// function gives (opened when a template window first needs it, its
// broadcasts passed on as frame broadcasts), and the template dialogs on
// their registry rows (the manager's key opens it; the game view opens the
// others on the template windows' broadcasts), and the storage menu as the
// deck builder's template button.
void TemplatesInstall(const char16_t* (*userDataFolder)());
// A store broadcast function that passes every message on as a frame broadcast.
void TemplatesStoreBroadcast(uint32_t message, uint32_t value, void* context);

// Messages to the list.
enum : uint32_t {
    TEMPLATES_LIST_MSG_GET_FOLDER = 84,  // out: std::u16string
    TEMPLATES_LIST_MSG_GET_SELECTION = 85,  // out: TemplatesSelection
    TEMPLATES_LIST_MSG_ENTER = 86,
    TEMPLATES_LIST_MSG_REFRESH = 87,
    TEMPLATES_LIST_MSG_SELECT = 88,  // data: const TemplatesSelection*
    TEMPLATES_LIST_MSG_SET_TARGET = 89,  // data: agent id as the value
    TEMPLATES_LIST_MSG_SET_TYPE = 90,  // data: type as the value
    // The save dialog's typed name (TemplatesListFindTyped): data: const
    // std::u16string*; out (may be null): bool, the edit is to be emptied.
    // Returns 0 when nothing changed.
    TEMPLATES_LIST_MSG_FIND_TYPED = 91,
};
// Notifications of the list.
enum : uint32_t {
    TEMPLATES_LIST_NOTIFY_LEFT = 7,  // param: the template that lost the selection, or 0 after a folder move
    TEMPLATES_LIST_NOTIFY_ACTIVATE = 8,  // param: the template's child code (double click)
    TEMPLATES_LIST_NOTIFY_SELECTED = 9,  // param: const TemplatesSelection*
};
enum : uint32_t {
    TEMPLATES_LIST_CODE_LIST = 0,
    TEMPLATES_LIST_CODE_PATH = 1,
    TEMPLATES_LIST_CODE_WAIT = 2,  // while the store has not read the type
};
int32_t TemplatesListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t TemplatesEntryProc(const FrameMsgHdr& hdr, void* data, void* out);

enum : uint32_t {
    TEMPLATES_MANAGE_CODE_CLOSE = 0,
    TEMPLATES_MANAGE_CODE_DELETE = 1,
    TEMPLATES_MANAGE_CODE_OPEN = 2,
    TEMPLATES_MANAGE_CODE_REFRESH = 3,
    TEMPLATES_MANAGE_CODE_RENAME = 4,
    TEMPLATES_MANAGE_CODE_LIST = 5,
    TEMPLATES_MANAGE_CODE_RENAME_DIALOG = 6,
};
// Create parameter: the template type as the value (2: skills).
int32_t TemplatesManageProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId TemplatesManageGetList(FrameId window);

