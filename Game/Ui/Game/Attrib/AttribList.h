// The attribute list: one row per attribute of an agent with its name, its
// level and the buttons that lower and raise it, where attribute points are
// spent and refunded. The skills window embeds it; it owns no attribute
// state and follows the character client's attribute broadcasts. Game
// thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Attrib/AttribModel.h"

#include <cstdint>

// The list's agent (data: const uint32_t*); a new agent refills the list.
constexpr uint32_t ATTRIB_LIST_MSG_SET_AGENT = 84;
// Style of the list frame: no art border around the rows.
constexpr uint32_t ATTRIB_LIST_STYLE_NO_BORDER = 0x1000;
// Child 0 is the list's view; its content is the frame list of rows, each
// row's child code its attribute id.
constexpr uint32_t ATTRIB_LIST_CODE_VIEW = 0;

// A row's create parameter.
struct AttribRowParam {
    uint32_t agent;
    uint32_t attrib;
};
enum : uint32_t {
    ATTRIB_ROW_CODE_LOWER = 0,  // "BtnDec"
    ATTRIB_ROW_CODE_RAISE = 1,  // "BtnInc"
    ATTRIB_ROW_CODE_LEVEL = 2,  // "Level"
    ATTRIB_ROW_CODE_NAME = 3,   // "Name"
};
// A button's child 0 is the pressable button; a level's child 0 its text.
constexpr uint32_t ATTRIB_PART_CODE_CONTROL = 0;

// What a button or level shows (tests): ATTRIB_BTN_MSG_GET, out
// AttribButtonState; ATTRIB_LEVEL_MSG_GET, out AttribLevelState.
constexpr uint32_t ATTRIB_BTN_MSG_GET = 84;
constexpr uint32_t ATTRIB_LEVEL_MSG_GET = 84;

constexpr uint32_t ATTRIB_TEXT_NUMBER = 4;

int32_t AttribListProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AttribRowProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter of both: const AttribRowParam*.
int32_t AttribLowerBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AttribRaiseBtnProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AttribLevelProc(const FrameMsgHdr& hdr, void* data, void* out);

// The list's rows (its frame list).
FrameId AttribListGetRows(FrameId list);
