// The stylist's option picker: one small figure per choice of one
// appearance part (face, hair colour, hair style or skin colour), each the
// base appearance with that part set to the choice; the chosen one is
// framed. A press on a figure tells the picker's parent the choice. The
// hair style window and the mercenary roster use it. Procedures
// GmStylistPickerProc (the icons are its children, codes = choices) and
// GmStylistIconProc (create parameter: its choice). Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

constexpr uint32_t GM_STYLIST_FRAME_ART = 144524;
constexpr uint32_t GM_STYLIST_SELECTED_ART = 257163;
constexpr float GM_STYLIST_ICON_SIDE = 84;

enum : uint32_t {
    STYLIST_PICKER_MSG_SET_BASE = 98,      // the base appearance word
    STYLIST_PICKER_MSG_SELECT = 99,        // the chosen index
    STYLIST_PICKER_MSG_SET_HIGHEST = 100,  // the highest index (-1: no icons)
    STYLIST_PICKER_MSG_SET_KIND = 101,     // the appearance slot: 0, 1, 2 or 7
    STYLIST_PICKER_MSG_REFRESH = 102,
    STYLIST_ICON_MSG_SET_SELECTED = 98,    // 0 or 1
    STYLIST_ICON_MSG_GET_STATE = 99,       // out: GmStylistIconState
};
constexpr uint32_t GM_STYLIST_NOTIFY_CHOSEN = 9;  // param: the index
constexpr uint32_t GM_STYLIST_ICON_CHILD_DOLL = 0;

struct GmStylistIconState {
    uint32_t index;
    bool selected;
    uint32_t appearance;  // the word its figure shows
};

int32_t GmStylistPickerProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmStylistIconProc(const FrameMsgHdr& hdr, void* data, void* out);

// The word an icon of a picker shows: the base with the kind's slot set to
// the index (hair styles below 64, other parts below 32); a hair-colour
// icon shows the hair style its colour can be seen on.
uint32_t GmStylistIconAppearance(uint32_t base, uint32_t kind, uint32_t index);
GmStylistIconState GmStylistIconGetState(FrameId icon);
