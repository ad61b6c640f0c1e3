// The text button: a piece of clickable text in one colour, another while
// the pointer is over it, underlined by default; the links of rich text
// and text links elsewhere. Procedure CtlTextBtnProc, base CtlDefProc.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_TEXTBTN_STYLE_NOTIFY_ON_PRESS = 0x2000,  // the click comes when the button or key goes down
    CTL_TEXTBTN_STYLE_KEEP_MODELS = 0x4000,      // the text's models are kept and tinted with the model colour
};

enum : uint32_t {
    CTL_TEXTBTN_MSG_CLICK = 84,
    CTL_TEXTBTN_MSG_GET_COLOR = 85,        // out: uint32_t
    CTL_TEXTBTN_MSG_GET_HOVER_COLOR = 86,  // out: uint32_t
    CTL_TEXTBTN_MSG_GET_TEXT = 87,         // data: CtlTextBtnTextRec
    CTL_TEXTBTN_MSG_GET_TEXT_LENGTH = 88,  // out: uint32_t
    CTL_TEXTBTN_MSG_SET_COLOR = 89,        // data: the colour as a value
    CTL_TEXTBTN_MSG_SET_TEXT_FLAGS = 90,   // data: the flags as a value
    CTL_TEXTBTN_MSG_SET_HOVER_COLOR = 91,  // data: the colour as a value
    CTL_TEXTBTN_MSG_SET_MODEL_COLOR = 92,  // data: the colour as a value
    CTL_TEXTBTN_MSG_SET_CODED_TEXT = 93,   // data: coded text
    CTL_TEXTBTN_MSG_SET_TEXT = 94,         // data: CtlTextBtnTextRec
};

enum : uint32_t {
    CTL_TEXTBTN_NOTIFY_CLICK = 7,
    CTL_TEXTBTN_NOTIFY_HOVER = 8,       // param: 1 entered, 0 left
    CTL_TEXTBTN_NOTIFY_TEXT_READY = 9,  // param: the decode cookie
};

struct CtlTextBtnTextRec {
    char16_t* buffer;  // or the text to set
    uint32_t capacity; // or the most units to take
};

int32_t CtlTextBtnProc(const FrameMsgHdr& hdr, void* data, void* out);

void CtlTextBtnGetText(FrameId frameId, char16_t* buffer, uint32_t capacity);
uint32_t CtlTextBtnGetTextLength(FrameId frameId);
void CtlTextBtnSetTextFlags(FrameId frameId, uint32_t flags);
void CtlTextBtnSetCodedText(FrameId frameId, const char16_t* codedText);
void CtlTextBtnSetText(FrameId frameId, const char16_t* text, uint32_t length);
