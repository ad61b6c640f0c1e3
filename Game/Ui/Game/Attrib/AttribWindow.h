// The character window: the controlled character as a small figure with the
// player's name and professions, a header with the level and statistic 13,
// and three tabbed pages (faction standings, titles, account statistics).
// The page last shown is kept for the run, so a reopened window shows it
// again; the first opening shows the faction page. It is the registry's row
// "Attributes". Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    ATTRIB_WINDOW_CODE_STATS = 0,
    ATTRIB_WINDOW_CODE_DOLL = 1,
    ATTRIB_WINDOW_CODE_PAGES = 2,
    ATTRIB_WINDOW_CODE_NAME = 3,
    ATTRIB_WINDOW_CODE_PROFESSIONS = 4,
};
// Page codes of the tab control.
enum : int32_t {
    ATTRIB_PAGE_ACCOUNT = 0,
    ATTRIB_PAGE_FACTION = 1,
    ATTRIB_PAGE_TITLES = 2,
};
// The header's experience bar and statistic labels: the level (statistic
// 9) and statistic 13.
enum : uint32_t {
    ATTRIB_STATS_CODE_EXPERIENCE = 0,
    ATTRIB_STATS_CODE_LEVEL = 1,
    ATTRIB_STATS_CODE_STAT13 = 2,
};
constexpr uint32_t ATTRIB_STAT_EXPERIENCE = 0, ATTRIB_STAT_LEVEL = 9, ATTRIB_STAT_13 = 13;
constexpr uint32_t ATTRIB_TEXT_EXPERIENCE = 776;
constexpr uint32_t ATTRIB_EXPERIENCE_BAR_SKIN = 4;
constexpr uint32_t ATTRIB_TEXT_PROFESSIONS = 767;

int32_t AttribWindowProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t AttribStatsProc(const FrameMsgHdr& hdr, void* data, void* out);

// The page the next opened window shows.
int32_t AttribWindowLastPage();
void AttribWindowForgetLastPage();  // tests: back to the faction page

// Registers the window on its registry row.
void AttribInstall();
