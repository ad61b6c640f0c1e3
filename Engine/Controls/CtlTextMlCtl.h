// The markup-text control: shows a coded text that may carry rich-text
// markup. It keeps the coded text, has it decoded, lets its parent filter
// the decoded text, draws the plain runs into its text layer, places one
// picture frame per picture and one text-button frame per line piece of
// each link, measures itself for layout and reports activated links to its
// parent. Procedure CtlTextMlProc, base CtlDefProc.
//
// Markup errors of a text are logged once, on the first pass over it after
// it was set; the control never fails on them.
#pragma once

#include "Engine/Controls/CtlTextMlLinks.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>
#include <string>

enum : uint32_t {
    CTL_TEXTML_STYLE_SINGLE_LINE = 0x2000,    // every run on one line, without wrapping
    CTL_TEXTML_STYLE_COLLECT_LINKS = 0x4000,  // links are not shown; their texts go to the parent
    CTL_TEXTML_STYLE_LINK_ON_PRESS = 0x8000,  // link pieces react when pressed, not when released
};

enum : uint32_t {
    CTL_TEXTML_MSG_FLUSH_TEXT = 84,
    CTL_TEXTML_MSG_GET_LINK_TEXT = 85,        // data: CtlTextMlLinkTextRec
    CTL_TEXTML_MSG_GET_LINK_PARAM_TEXT = 86,  // data: CtlTextMlLinkTextRec
    CTL_TEXTML_MSG_GET_TEXT = 87,             // out: std::u16string
    CTL_TEXTML_MSG_GET_CODED_TEXT = 88,       // out: std::u16string, terminator included
    CTL_TEXTML_MSG_SET_FIRST_COLOR = 89,      // data: const uint32_t*, the link colour
    CTL_TEXTML_MSG_SET_LINK_FLAGS = 90,       // data: the flags as a value
    CTL_TEXTML_MSG_SET_SECOND_COLOR = 91,     // data: const uint32_t*, the link hover colour
    CTL_TEXTML_MSG_SET_THIRD_COLOR = 92,      // data: const uint32_t*, the text colour
    CTL_TEXTML_MSG_SET_UPDATE_FLAG = 93,      // data: the filter flag as a value
    CTL_TEXTML_MSG_SET_OPTIONS = 94,          // data: the base text flags as a value
    CTL_TEXTML_MSG_SET_CODED_TEXT = 96,       // data: coded text
    CTL_TEXTML_MSG_SET_CODED_TEXT_IMAGES = 97,  // data: const CtlTextMlSetImagesRec*
};

enum : uint32_t {
    CTL_TEXTML_NOTIFY_LINK_LIST = 7,  // param: const CtlTextMlLinkList*
    CTL_TEXTML_NOTIFY_LINK = 8,       // param: the link id; out: the piece's out
    CTL_TEXTML_NOTIFY_FILTER = 9,     // out: std::u16string* holding the decoded text, to rewrite
    CTL_TEXTML_NOTIFY_TEXT = 10,      // param: the decode cookie
};

// Child codes.
enum : uint32_t {
    CTL_TEXTML_CODE_PICTURE = 0,
    CTL_TEXTML_CODE_LINK_PICTURE = 1,
    CTL_TEXTML_CODE_LINK_PIECE = 2,
};

// Base state colours of a new control.
constexpr uint32_t CTL_TEXTML_LINK_COLOR = 0xff64beeb;
constexpr uint32_t CTL_TEXTML_HOVER_COLOR = 0xff78d2ff;
constexpr uint32_t CTL_TEXTML_LINK_TEXT_FLAGS = 0x100;

struct CtlTextMlLinkTextRec {
    int32_t linkId;
    uint32_t capacity;  // units of buffer, terminator included
    char16_t* buffer;
};

struct CtlTextMlLinkList {
    const CtlTextMlLinkText* links;  // null when there are none
    uint32_t count;
};

struct CtlTextMlSetImagesRec {
    const char16_t* codedText;
    uint32_t imageCount;
    const char16_t* const* imageFilenames;
};

// What a link piece frame keeps as its user data.
struct CtlTextMlAnchorParam {
    int32_t linkId;
    char16_t text[CtlTextMl::TEXT_CHARS];
};

int32_t CtlTextMlProc(const FrameMsgHdr& hdr, void* data, void* out);

void CtlTextMlFlushText(FrameId frameId);
// The shown texts of every piece of the link, in child order.
void CtlTextMlGetLinkText(FrameId frameId, int32_t linkId, char16_t* buffer, uint32_t capacity);
// The "text=" value of the link's first piece.
void CtlTextMlGetLinkParamText(FrameId frameId, int32_t linkId, char16_t* buffer, uint32_t capacity);
std::u16string CtlTextMlGetText(FrameId frameId);
std::u16string CtlTextMlGetCodedText(FrameId frameId);
void CtlTextMlSetFirstColor(FrameId frameId, uint32_t color);
void CtlTextMlSetSecondColor(FrameId frameId, uint32_t color);
void CtlTextMlSetThirdColor(FrameId frameId, uint32_t color);
void CtlTextMlSetLinkFlags(FrameId frameId, uint32_t flags);
void CtlTextMlSetUpdateFlag(FrameId frameId, uint32_t filter);
void CtlTextMlSetOptions(FrameId frameId, uint32_t textFlags);
void CtlTextMlSetCodedText(FrameId frameId, const char16_t* codedText);
void CtlTextMlSetCodedTextImages(FrameId frameId, const char16_t* codedText, uint32_t imageCount,
                                 const char16_t* const* imageFilenames);
