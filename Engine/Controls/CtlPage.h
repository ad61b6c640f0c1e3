// The page control: pages (child frames with their own procedures) and one
// tab button per page in a strip along its top edge; one page shows at a
// time. Clicking a tab shows its page and tells the parent. Tabs shrink to
// fit the strip (CtlPageTabs.h) or, with a style, wrap into more rows; with
// another style a lone page shows no tab. Skins answer the metrics query,
// which names procedures for every page and tab and gives the strip's
// measures. Procedure CtlPageProc, base CtlDefProc. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_PAGE_STYLE_HIDE_LONE_TAB = 0x2000,     // a single page takes the whole control and shows no tab
    CTL_PAGE_STYLE_FIT_PAGE_HEIGHT = 0x8000,   // the measured height is the current page's
    CTL_PAGE_STYLE_FIT_PAGE_WIDTH = 0x10000,   // the measured width is the current page's
    CTL_PAGE_STYLE_WRAP_TABS = 0x20000,        // tabs that do not fit go on further rows
};

enum : uint32_t {
    CTL_PAGE_MSG_ADD_PAGE = 84,         // data: const CtlPageAddRec*; out: FrameId of the page
    CTL_PAGE_MSG_DISABLE_PAGE = 85,     // data: the page code as a value
    CTL_PAGE_MSG_ENABLE_PAGE = 86,      // data: the page code as a value
    CTL_PAGE_MSG_GET_CURRENT = 87,      // out: int32_t page code, -1 for none
    CTL_PAGE_MSG_GET_PAGE_FRAME = 88,   // data: the page code as a value; out: FrameId
    CTL_PAGE_MSG_GET_PAGE_CODE = 89,    // data: a tab code as a value; out: int32_t page code
    CTL_PAGE_MSG_IS_PAGE_ENABLED = 90,  // data: the page code as a value; out: uint32_t
    CTL_PAGE_MSG_SELECT = 91,           // data: the page code as a value; no notification
    CTL_PAGE_MSG_GET_METRICS = 92,      // data: the lone-tab flag as a value; out: CtlPageMetrics
};

enum : uint32_t {
    CTL_PAGE_NOTIFY_SELECT = 7,  // param: the page code the user chose
    CTL_PAGE_NOTIFY_PAGE = 8,    // param: const CtlPageNotifyRec*, a page's own notification
};

struct CtlPageAddRec {
    const char16_t* label;  // the tab's coded text
    uint32_t styles;        // the page's frame styles
    int32_t code;           // the page's child code, 0 and up
    FrameProc proc;
    uintptr_t param;
};

struct CtlPageMetrics {
    FrameProc pageProc;  // pushed onto every page (null: none)
    FrameProc tabProc;   // pushed onto every tab (null: none)
    float left;          // the strip's left margin
    float spacing;       // between two tabs
    float gap;           // between the strip and the pages
    float tabHeight;
    float minWidth;      // of a tab
};

struct CtlPageNotifyRec {
    int32_t pageCode;
    uint32_t notifyId;
    uintptr_t param;
};

// The tab of page c has the child code ~c, so every tab code is negative.
inline bool CtlPageIsBtnCode(int32_t code) {
    return code < 0;
}

int32_t CtlPageProc(const FrameMsgHdr& hdr, void* data, void* out);

FrameId CtlPageAddPage(FrameId frameId, const char16_t* label, uint32_t styles, int32_t code, FrameProc proc,
                       uintptr_t param);
void CtlPageEnablePage(FrameId frameId, int32_t code, bool enabled);
int32_t CtlPageGetCurrent(FrameId frameId);
FrameId CtlPageGetPageFrame(FrameId frameId, int32_t pageCode);
int32_t CtlPageGetPageCode(FrameId frameId, int32_t tabCode);
bool CtlPageIsPageEnabled(FrameId frameId, int32_t pageCode);
void CtlPageSelect(FrameId frameId, int32_t pageCode);
