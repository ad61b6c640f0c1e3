// The login screen's art: the game's logo over the top of the screen, by
// language, and the bar along its bottom. The login frame draws the logo;
// the bar is a class of its own on the frame's child "BottomBar". Game
// thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

// The logo pictures (512 x 256 each) and how far each reaches above the
// screen's top edge.
constexpr uint32_t ACT_LOGO_FILE = 382140;
constexpr uint32_t ACT_LOGO_FILE_LANGUAGE_6 = 164309;
constexpr uint32_t ACT_LOGO_FILE_LANGUAGE_7 = 199311;
constexpr float ACT_LOGO_WIDTH = 512;
constexpr float ACT_LOGO_HEIGHT = 256;

struct ActLogoArt {
    uint32_t fileId;
    float offset;  // units the picture's top lies beyond the frame's top
};

// The logo for the text language and the system's own language: language 6
// in either, else language 7 in either, else the usual one.
ActLogoArt ActLogoArtFor(uint32_t textLanguage, uint32_t systemLanguage);
// Where the logo lies in a frame of the size (frame units, y down): centred
// across, its top edge offset units above the frame's.
MathRect ActLogoRect(MathVec2 frameSize, float offset);
// Adds the logo picture (one of the files above) to the frame's content
// layer being repainted.
void ActLogoAdd(FrameId frame, MathVec2 frameSize, uint32_t fileId);

// The bottom bar's art (512 x 64, clear at its top row, dark at its bottom).
constexpr uint32_t ACT_BAR_ART_FILE = 420131;
// The bottom bar: takes no mouse input and draws its art along its whole
// width (art not in the archive yet is fetched by the texture loader and
// fills in when it arrives).
int32_t ActFrLoginBarProc(const FrameMsgHdr& hdr, void* data, void* out);
