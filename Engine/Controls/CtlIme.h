// The input method's candidate and reading windows: small popups an edit
// box that takes the input method creates as its children (codes 1 and 2)
// while the input method offers them, placed below the caret. The candidate
// window shows one page of at most ten numbered candidates with paging
// buttons (horizontal list) or a scroll bar (vertical list); choices go back
// to the input method through the window's commands and synthesised Page Up
// and Page Down. The reading window lists up to 20 reading strings.
// Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_IME_MSG_UPDATE = 84,     // data: FrameImeBlockRec (candidates) or FrameImeReadingRec (reading)
    CTL_IME_MSG_GET_PARTS = 85,  // candidate window, out: CtlImeCandParts, asked of itself
};
// The reading window's text drawing (a skin may answer it).
constexpr uint32_t CTL_IME_READING_MSG_DRAW_TEXT = 85;  // data: FrameTextMsgRec
constexpr uint32_t CTL_IME_READING_MSG_GET_COUNT = 86;  // out: uint32_t

// Children of the candidate window.
enum : uint32_t {
    CTL_IME_CHILD_NEXT = 0,
    CTL_IME_CHILD_PREV = 1,
    CTL_IME_CHILD_CANDIDATE_FIRST = 2,
    CTL_IME_CHILD_CANDIDATE_TERM = 12,  // at most ten candidates a page
    CTL_IME_CHILD_SCROLL = 13,
    CTL_IME_CHILD_COUNTER = 14,
};
constexpr uint32_t CTL_IME_PAGE_MAX = CTL_IME_CHILD_CANDIDATE_TERM - CTL_IME_CHILD_CANDIDATE_FIRST;
constexpr uint32_t CTL_IME_READING_MAX = 20;

// The candidate window's pieces, prefilled with the defaults.
struct CtlImeCandParts {
    FrameProc nextProc;
    FrameProc prevProc;
    FrameProc itemProc;
    FrameProc scrollProc;
    FrameProc counterProc;
    float gapAfterPrev;
    float gapAfterScroll;
    float gapAfterCounter;
    float numberWidthHorizontal;
    float minWidthVertical;
    float numberWidthVertical;
};

int32_t CtlImeCandProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t CtlImeReadingProc(const FrameMsgHdr& hdr, void* data, void* out);

// The reading window's strings (tests, skins).
uint32_t CtlImeReadingGetCount(FrameId frameId);
