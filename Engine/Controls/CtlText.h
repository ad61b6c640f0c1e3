// The static text control: one localised (coded) or literal text drawn into
// content layer 6. A coded text is decoded in the current language and
// decoded again after a language change; until its decode arrives the
// control shows nothing. Procedure CtlTextProc, base CtlDefProc.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    CTLTEXT_STYLE_HCENTER = 0x4000,
    CTLTEXT_STYLE_RIGHT = 0x8000,
    CTLTEXT_STYLE_BOTTOM = 0x10000,
    CTLTEXT_STYLE_VCENTER = 0x20000,
    CTLTEXT_STYLE_SINGLE_LINE = 0x80000,
    CTLTEXT_STYLE_MODEL = 0x100000,  // keeps its text models so their colour can change without a layout
};

enum : uint32_t {
    CTLTEXT_MSG_GET_CODED_TEXT = 84,   // out: std::u16string
    CTLTEXT_MSG_GET_COLOR = 85,        // out: uint32_t
    CTLTEXT_MSG_GET_TEXT = 86,         // out: std::u16string
    CTLTEXT_MSG_SET_MODEL_COLOR = 87,  // data: const uint32_t*
    CTLTEXT_MSG_SET_COLOR = 88,        // data: const uint32_t*
    CTLTEXT_MSG_SET_TEXT_FLAGS = 89,   // data: the flags as a value
    CTLTEXT_MSG_SET_CODED_TEXT = 90,   // data: coded text
    CTLTEXT_MSG_SET_TEXT = 91,         // data: plain text
};
// Sent to the parent each time a decoded text is shown; param: the cookie.
constexpr uint32_t CTLTEXT_NOTIFY_TEXT_SHOWN = 7;

int32_t CtlTextProc(const FrameMsgHdr& hdr, void* data, void* out);

std::u16string CtlTextGetCodedText(FrameId frameId);
uint32_t CtlTextGetColor(FrameId frameId);
// The shown text; empty while a decode is awaited.
std::u16string CtlTextGetText(FrameId frameId);
void CtlTextSetCodedText(FrameId frameId, const char16_t* codedText);
void CtlTextSetText(FrameId frameId, const char16_t* text);
// 0 draws in the text style's colour.
void CtlTextSetColor(FrameId frameId, uint32_t color);
void CtlTextSetModelColor(FrameId frameId, uint32_t color);
void CtlTextSetTextFlags(FrameId frameId, uint32_t flags);
