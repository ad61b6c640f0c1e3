// The selectable text: one line of text with an optional number column and
// a highlight, made to be an item of the selectable frame list: it answers
// the list's select and deselect messages, asks to be selected and reports
// losing its selectability. CtlTextSelectableSortFunc sorts such items in
// natural order (numbers by value). Procedure CtlTextSelectableProc, base
// CtlDefProc.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    CTL_TEXTSEL_STYLE_ACTIVATE_ON_RELEASE = 0x2000,
    CTL_TEXTSEL_STYLE_LINE = 0x4000,          // one line; an empty text still measures one line high
    CTL_TEXTSEL_STYLE_HOVER_SELECT = 0x8000,  // hovering asks for the selection
};

enum : uint32_t {
    CTL_TEXTSEL_MSG_DESELECT = 84,
    CTL_TEXTSEL_MSG_SELECT = 85,
    CTL_TEXTSEL_MSG_GET_NUMBER = 86,      // out: CtlTextSelNumber
    CTL_TEXTSEL_MSG_IS_SELECTABLE = 87,   // out: uint32_t
    CTL_TEXTSEL_MSG_IS_SELECTED = 88,     // out: uint32_t
    CTL_TEXTSEL_MSG_GET_TEXT = 89,        // out: std::u16string
    CTL_TEXTSEL_MSG_SET_NUMBER = 90,      // data: const CtlTextSelNumber*
    CTL_TEXTSEL_MSG_SET_SELECTABLE = 91,  // data: the flag as a value
    CTL_TEXTSEL_MSG_SET_CODED_TEXT = 92,  // data: coded text or null
    CTL_TEXTSEL_MSG_SET_TEXT = 93,        // data: plain text or null
    CTL_TEXTSEL_MSG_DRAW_TEXT = 94,       // data: CtlTextSelDrawRec
    CTL_TEXTSEL_MSG_DRAW_NUMBER = 95,     // data: CtlTextSelDrawRec
    CTL_TEXTSEL_MSG_DRAW_HIGHLIGHT = 96,  // data: FrameRepaintRec
};

enum : uint32_t {
    CTL_TEXTSEL_NOTIFY_UNSELECTABLE = 7,
    CTL_TEXTSEL_NOTIFY_WANT_SELECT = 8,
    CTL_TEXTSEL_NOTIFY_ACTIVATE = 9,     // param: const FrameMouseRec*
    CTL_TEXTSEL_NOTIFY_TEXT_READY = 10,  // param: the decode cookie
};

constexpr int32_t CTL_TEXTSEL_NO_NUMBER = -1;

struct CtlTextSelNumber {
    int32_t number;  // CTL_TEXTSEL_NO_NUMBER: none
    float width;
};
struct CtlTextSelDrawRec {
    const char16_t* text;
    uint32_t length;
    float rect[4];
    uint32_t layoutFlags;
    uint32_t textFlags;
};

int32_t CtlTextSelectableProc(const FrameMsgHdr& hdr, void* data, void* out);

bool CtlTextSelectableIsSelectable(FrameId frameId);
bool CtlTextSelectableIsSelected(FrameId frameId);
std::u16string CtlTextSelectableGetText(FrameId frameId);
void CtlTextSelectableSetNumber(FrameId frameId, int32_t number, float width);
void CtlTextSelectableSetSelectable(FrameId frameId, bool selectable);
void CtlTextSelectableSetCodedText(FrameId frameId, const char16_t* codedText);
void CtlTextSelectableSetText(FrameId frameId, const char16_t* text);

// Natural order: 1 when a belongs after b, -1 before, 0 equal. Numbers
// (decimal, 0x hexadecimal, leading-0 octal) compare by value, and decide
// only where the texts that follow them are equal.
int32_t CtlTextSelectableCompareText(const char16_t* a, const char16_t* b);
// The frame list's sort callback over selectable texts.
uint32_t CtlTextSelectableSortFunc(FrameId a, FrameId b);
