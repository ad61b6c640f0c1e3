// The character window's title page: one row per title the character has
// progress in, each with a check box that chooses the title shown with the
// character's name, the tier's name and a bar of the points. Complete
// titles sort first (see AttribTitleModel.h). The rows follow the character
// client's title broadcasts and the displayed title; a title the server
// names beyond the known titles gets no row, with a log line. Game thread
// only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Game/Ui/Game/Attrib/AttribTitleModel.h"

#include <cstdint>
#include <string>

// Child 0 of the page is its view; the view's content is the frame list of
// rows, child code = title index.
constexpr uint32_t ATTRIB_TITLE_PAGE_CODE_VIEW = 0;
enum : uint32_t {
    ATTRIB_TITLE_CODE_CHECK = 0,
    ATTRIB_TITLE_CODE_SEPARATOR = 1,
    ATTRIB_TITLE_CODE_BAR = 2,
    ATTRIB_TITLE_CODE_NAME = 3,
};
constexpr uint32_t ATTRIB_TEXT_TITLE_NEXT = 32924;  // {points, next tier's points}
constexpr uint32_t ATTRIB_TEXT_TITLE_NAME = 30909;  // {the title's name}
constexpr uint32_t ATTRIB_TEXT_TITLE_TIP_COMPLETE = 27531;  // {tier name, title name}
constexpr uint32_t ATTRIB_TEXT_TITLE_TIP_DISPLAY = 32619;   // {the display tier's name}

int32_t AttribTitlePageProc(const FrameMsgHdr& hdr, void* data, void* out);
// Create parameter: the title index.
int32_t AttribTitleRowProc(const FrameMsgHdr& hdr, void* data, void* out);
FrameId AttribTitlePageGetRows(FrameId page);
// A row's bar text: the title's own format text (coded, from the server)
// around the points, or the points alone when the server sent no usable
// format. The points read "points of next" when the flags ask for it, in
// tenths for titles counted in tenths.
std::u16string AttribTitleBarText(uint32_t index, const AttribTitle& title);
// A row's tooltip: for a complete title its tier and its name; otherwise
// the title's own tooltip format (coded, from the server) with the next
// tier's name and points, and, while the title is below its display tier
// past its first tier, a line naming the display tier. A format that is
// not a coded text is logged and left out.
std::u16string AttribTitleTipText(uint32_t index, const AttribTitle& title);
// Whether a title index has a row at all: the known titles only.
bool AttribTitleIsKnown(uint32_t index);
