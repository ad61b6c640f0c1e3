// The name entry panel "Name" of the last creation step: a prompt and the
// name edit box. Every change of the typed name asks the edit box whether
// the name is acceptable and tells the context; the screen reads the typed
// name through the panel (CR_NAME_MSG_READ) and makes it give up the
// keyboard focus once the character is created (CR_NAME_MSG_RELEASE_FOCUS).
// The name is typed into the game's name creator, which checks it against
// the servers' name rules as the player types.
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
constexpr uint32_t CR_NAME_CHILD_EDIT = 1;  // the name creator

int32_t CrNameProc(const FrameMsgHdr& hdr, void* data, void* out);
