// The card carousel control: a row of picture cards standing in 3-D along a
// curved path, from which the player picks one. Cards flip up and fade in
// one after another, grow when pointed at or chosen, scroll when the pointer
// rests near the left or right edge (or by the horizontal wheel), and step
// with the arrow keys. The path, scrolling and card states are those of
// UiCardSelectPath and UiCardSelectState; this control builds the cards'
// models, places them every prepare pass, tests the pointer against them and
// draws them in its 3-D pass under a camera of its own. Each card's caption
// is decoded from a coded text and laid out by the frame's text drawing
// into glyph models drawn with the card in that pass, across the face's
// lower half (or along the card's height when asked), so that it moves,
// tilts, grows and fades with its card (UiCardSelectCaption).
//
// Use: FrameCreate (parent, styles, code, UiCardSelectProc, pointer to
// UiCardSelectParams, name), then add cards with UiCardSelectAdd (or message
// 84) and listen for the notifications below. The parent's sounds go through
// the pre-game services' sound player. Game thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"
#include "Game/Ui/PreGame/UiCardSelectPath.h"
#include "Game/Ui/PreGame/UiCardSelectState.h"
#include "Engine/Text/Text.h"

enum : uint32_t {
    UI_CARD_SELECT_MSG_ADD = 84,           // data: UiCardSelectAddRec
    UI_CARD_SELECT_MSG_CLEAR = 85,
    UI_CARD_SELECT_MSG_DISABLE = 86,       // data: uint32_t index
    UI_CARD_SELECT_MSG_ENABLE = 87,        // data: uint32_t index
    UI_CARD_SELECT_MSG_GET_SELECTED = 88,  // out: int32_t index, -1 none
    UI_CARD_SELECT_MSG_IS_IN_VIEW = 89,    // data: uint32_t index; out: uint32_t 1 or 0
    UI_CARD_SELECT_MSG_RESTART_FADE = 90,
    UI_CARD_SELECT_MSG_SET_SELECTED = 91,  // data: int32_t index
    UI_CARD_SELECT_MSG_SET_MATERIAL = 92,  // data: UiCardSelectMaterialRec
    UI_CARD_SELECT_MSG_SET_TEXT = 93,      // data: UiCardSelectTextRec
};

// A card: selectable or not, the material of its face and the part of the
// material's texture the face shows (first u, first v, second u, second v;
// the top edge takes the first v). The control takes its own reference.
struct UiCardSelectAddRec {
    uint32_t selectable;
    HGrMaterial material;
    float texRect[4];
};
struct UiCardSelectMaterialRec {
    uint32_t index;
    HGrMaterial material;
};
// A caption; flags bit 0 writes it along the card's height.
struct UiCardSelectTextRec {
    uint32_t index;
    uint32_t flags;
    uint32_t reserved;
    TextCodedString coded;
};
// Parameter of notifications 7 (hover) and 8 (select): its address.
struct UiCardSelectNotifyRec {
    uint32_t value;  // 7: the pointer is over the card; 8: activated (double click)
    uint32_t index;
};

// Art of the cards' border strips and the glow.
constexpr uint32_t UI_CARD_BORDER_FILE = 164397;
constexpr uint32_t UI_CARD_GLOW_FILE = 164307;

int32_t UiCardSelectProc(const FrameMsgHdr& hdr, void* data, void* out);

// Helpers over the messages.
void UiCardSelectAdd(FrameId frame, bool selectable, HGrMaterial material, const float texRect[4]);
void UiCardSelectSetText(FrameId frame, uint32_t index, TextCodedString coded, bool vertical);
int32_t UiCardSelectGetSelected(FrameId frame);
void UiCardSelectSetSelected(FrameId frame, int32_t index);

// The textured material a card face is usually made with: the picture's
// texture file with the given texture flags. Null when the device refuses
// it. The caller closes it after adding the card.
HGrMaterial UiCardSelectMakeMaterial(const char16_t texturePath[], uint32_t textureFlags);
// The same over a texture the caller made (the material takes its own
// reference).
HGrMaterial UiCardSelectMakeMaterialFromTexture(HGrTexture texture);

// Whether a shown carousel still moves by itself (cards fading in, growing
// or shrinking, the row scrolling), for scripts that wait for the screen to
// stand still before they take its picture. The chosen card's running
// border is not counted: it runs for as long as it shows.
bool UiCardSelectAnyMoving();

// For tests: the number of live cards of every carousel, and the state and
// the card models' placement of a carousel.
uint32_t UiCardSelectLiveCards();
const UiCardSelectState* UiCardSelectGetState(FrameId frame);
// Whether card i's face is under the normalised frame point.
bool UiCardSelectHitTest(FrameId frame, uint32_t index, float x, float y);
// The border phase of card i (0 to 1; -1 without such a card). While a
// phase is held (0 or more), every border stands at it, so that pictures of
// a carousel repeat from one frame to the next; a negative phase lets the
// borders run again.
float UiCardSelectGetBorderPhase(FrameId frame, uint32_t index);
// Card i's caption as drawn: its decoded text, its glyph models, their
// alpha and where their quads show in the carousel's client units (empty
// without glyphs).
struct UiCardSelectCaptionInfo {
    std::u16string text;
    uint32_t glyphModels = 0;
    uint32_t alpha = 0;
    MathRect bounds = {0, 0, 0, 0};
};
bool UiCardSelectGetCaption(FrameId frame, uint32_t index, UiCardSelectCaptionInfo* info);
void UiCardSelectHoldBorderPhase(float phase);
