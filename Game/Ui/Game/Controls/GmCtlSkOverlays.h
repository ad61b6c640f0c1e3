// What the skill image's overlays draw: the shared image lists over the
// overlays' art (made when the first overlay of a list is created, closed
// with its last), and the procedures of the overlays that hold no state of
// their own or only a little: the static marks (hotkey disabled, mark 5,
// hover, activating, clickable glow, highlight), the not-allowed veil, the
// pending mark's animation, the key cap of the skill's key and the
// duration bar. The overlays with more state (GmCtlSkImageEffect.h) draw
// through the same lists. Every overlay fills its image's client rect on
// its content layer 0 and takes no input. Game thread only.
#pragma once

#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The shared lists.
enum GmCtlSkOverlayList : uint32_t {
    GM_CTL_SK_LIST_HOTKEY_DISABLED,
    GM_CTL_SK_LIST_FILL,
    GM_CTL_SK_LIST_VEIL,
    GM_CTL_SK_LIST_MARK_5,
    GM_CTL_SK_LIST_DOWNLOAD,
    GM_CTL_SK_LIST_HOVER,
    GM_CTL_SK_LIST_PENDING,
    GM_CTL_SK_LIST_ACTIVATING,
    GM_CTL_SK_LIST_GLOW,
    GM_CTL_SK_LIST_PROVIDED_COMBO,
    GM_CTL_SK_LIST_REQUIRED_COMBO,
    GM_CTL_SK_LIST_WEAPON,
    GM_CTL_SK_LIST_FAILED,
    GM_CTL_SK_LIST_HIGHLIGHT,
    GM_CTL_SK_LIST_BURST,
    GM_CTL_SK_LISTS,
};
// Art (file ids) of the lists.
enum : uint32_t {
    GM_CTL_SK_ART_MARKS = 157942,     // four 32 x 32 marks
    GM_CTL_SK_ART_FILL = 143772,      // sixteen 64 x 64 animation images
    GM_CTL_SK_ART_VEIL = 122685,
    GM_CTL_SK_ART_MARK_5 = 265557,
    GM_CTL_SK_ART_DOWNLOAD = 257172,
    GM_CTL_SK_ART_HOVER = 144753,
    GM_CTL_SK_ART_PENDING = 143774,   // sixteen 64 x 64 animation images
    GM_CTL_SK_ART_GLOW = 143776,
    GM_CTL_SK_ART_PROVIDED = 164476,  // six 32 x 32 combo marks
    GM_CTL_SK_ART_REQUIRED = 164477,  // six 32 x 32 combo marks
    GM_CTL_SK_ART_WEAPON = 158160,    // nine 21 x 64 weapon strips
    GM_CTL_SK_ART_FAILED = 158162,
    GM_CTL_SK_ART_HIGHLIGHT = 265562,
    GM_CTL_SK_ART_BURST = 85012,      // the flash burst's three turning parts
};
constexpr uint32_t GM_CTL_SK_VEIL_COLOR = 0x80FFFFFF;  // the veil at half opacity
constexpr uint32_t GM_CTL_SK_RECHARGE_COLOR = 0xA0000000;

// A reference to a shared list (made on the first); every acquire is paired
// with a release. The list itself, without a new reference.
void GmCtlSkOverlayListAcquire(GmCtlSkOverlayList list);
void GmCtlSkOverlayListRelease(GmCtlSkOverlayList list);
HFrameImageList GmCtlSkOverlayListGet(GmCtlSkOverlayList list);
// How many references the list has (tests).
uint32_t GmCtlSkOverlayListReferences(GmCtlSkOverlayList list);

// The image's procedure for an overlay child code without a procedure of
// GmCtlSkImageEffect.h.
FrameProc GmCtlSkOverlayProc(uint32_t childCode);

// The key cap's opacity: 1 for a keyboard key or a gamepad binding whose
// modifier is held (or that needs none), else 0.5.
float GmCtlSkKeyCapOpacity(uint32_t osKey, bool gamepad, bool modifierActive);
