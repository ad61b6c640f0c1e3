// The name entry panel "Name" of the last creation step: a prompt and the
// name edit box. Every change of the typed name asks the edit box whether
// the name is acceptable and tells the context; the screen reads the typed
// name through the panel (CR_NAME_MSG_READ) and makes it give up the
// keyboard focus once the character is created (CR_NAME_MSG_RELEASE_FOCUS).
//
// The edit box is reached through CrNameEntry, so the game's name creator
// can take the place of the plain game edit box that serves until then.
#pragma once

#include <cstdint>

#include "Engine/Frame/FrameMsg.h"

// Messages to the panel.
constexpr uint32_t CR_NAME_MSG_READ = 84;           // data: CrNameRead*
constexpr uint32_t CR_NAME_MSG_RELEASE_FOCUS = 85;
struct CrNameRead {
    uint32_t units;  // room in buffer, terminator included
    char16_t* buffer;
};

constexpr uint32_t CR_NAME_CHILD_PROMPT = 0;
constexpr uint32_t CR_NAME_CHILD_EDIT = 1;
// The longest name, in UTF-16 units without the terminator.
constexpr uint32_t CR_NAME_MAX_CHARS = 19;

struct CrNameEntry {
    FrameProc proc;
    // Whether the name typed in the box may be sent.
    bool (*isAcceptable)(FrameId edit);
    // Copies the typed name (units counts the terminator).
    void (*read)(FrameId edit, char16_t* buffer, uint32_t units);
    void (*releaseFocus)(FrameId edit);
};
// The plain game edit box: a name is acceptable when the server's English
// name rules find nothing wrong with it.
const CrNameEntry& CrNameEntryPlain();
void CrNameSetEntry(const CrNameEntry* entry);  // null: the plain one

int32_t CrNameProc(const FrameMsgHdr& hdr, void* data, void* out);
