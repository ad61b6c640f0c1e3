// The item image: one item drawn as a slot picture (slot background, the
// item's icon, a rarity tint, a state overlay, a key label, a badge or
// marker and the stack quantity) with the item tooltip attached (GmTipItem).
// Inventory, storage, merchant, trade, equipment and skill-bar windows make
// one per item they show. Everything is a quad in the frame's content
// layers, laid out in unit space scaled to the frame's height. While an
// item's icon is still on its way a placeholder shows and fades out once it
// arrives; an item whose icon cannot be had shows the unknown-item picture.
// Procedure GmCtlItemImageProc. Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

// Item kinds: a client item, a competitive item, a competitive unlock;
// kind 3 means no item yet.
enum : uint32_t {
    GM_CTL_ITEM_CLIENT = 0,
    GM_CTL_ITEM_PVP = 1,
    GM_CTL_ITEM_UNLOCK = 2,
    GM_CTL_ITEM_TYPES = 3,
};

enum : uint32_t {
    GM_CTL_ITEM_IMAGE_NO_BACKGROUND = 0x3,   // either bit
    GM_CTL_ITEM_IMAGE_STYLE_4 = 0x4,         // background and overlay image 3
    GM_CTL_ITEM_IMAGE_FADED = 0x8,           // overlay 2, icon at alpha 192, tooltip untouched
    GM_CTL_ITEM_IMAGE_QUANTITY = 0x20,
    GM_CTL_ITEM_IMAGE_BADGE = 0x40,
    GM_CTL_ITEM_IMAGE_MARKER = 0x80,
    GM_CTL_ITEM_IMAGE_TIP_SIDE = 0x100,      // tooltip placement 10/5 instead of 12/3
    GM_CTL_ITEM_IMAGE_UNKNOWN = 0x200,       // the unknown-item picture as icon
    GM_CTL_ITEM_IMAGE_NO_TIP = 0x400,
    GM_CTL_ITEM_IMAGE_OVERLAY_1 = 0x800,
    GM_CTL_ITEM_IMAGE_BACKGROUND_2 = 0x1000,
};

enum : uint32_t {
    GM_CTL_ITEM_IMAGE_MSG_GET_ITEM = 84,            // out: uint32_t
    GM_CTL_ITEM_IMAGE_MSG_GET_QUANTITY = 85,        // out: uint32_t
    GM_CTL_ITEM_IMAGE_MSG_SET_STACK_OVERRIDE = 86,  // data: value (-1 none)
    GM_CTL_ITEM_IMAGE_MSG_SET_STYLE = 87,           // data: value
    GM_CTL_ITEM_IMAGE_MSG_SET_KEY = 88,             // data: key code as a value
    GM_CTL_ITEM_IMAGE_MSG_SET_ITEM = 89,            // data: uint32_t[3] {icon parameter, item id, kind}
    GM_CTL_ITEM_IMAGE_MSG_SET_SIZE = 90,            // data: float[2]
    GM_CTL_ITEM_IMAGE_MSG_GET_DRAW = 91,            // out: GmCtlItemImageDraw (tests, fuzzing)
};

constexpr uint32_t ITEM_STACK_SIZE_MAX = 250;
constexpr uint32_t GM_CTL_ITEM_IMAGE_QUANTITY_MAX = 9999;  // four digit cells
constexpr uint32_t GM_CTL_ITEM_IMAGE_NO_OVERRIDE = 0xFFFFFFFF;

// Art (file ids).
enum : uint32_t {
    GM_CTL_ITEM_ART_SLOT = 108152,
    GM_CTL_ITEM_ART_KEYS = 143031,
    GM_CTL_ITEM_ART_OVERLAY = 108154,
    GM_CTL_ITEM_ART_DIGITS = 107278,
    GM_CTL_ITEM_ART_MARKER = 337391,
    GM_CTL_ITEM_ART_UNKNOWN = 197730,
    GM_CTL_ITEM_ART_PLACEHOLDER = 257172,
};

// The optional create parameter (by address).
struct GmCtlItemImageCreateParam {
    uint32_t styles;
    uint32_t iconParam;
    uint32_t itemId;
    uint32_t kind;
};

// What a frame draws, as records: per model (0 background, 1 key label,
// 2 icon, 3 overlay, 4 badge, 5 marker, 6-9 digits) whether it is drawn,
// its content layer, art image, rectangle in the frame and colour.
constexpr uint32_t GM_CTL_ITEM_MODELS = 10;
struct GmCtlItemImageModel {
    bool drawn;
    uint32_t layer;
    uint32_t image;  // image index in its art; the digit for 6-9
    MathRect rect;
    uint32_t argb;
};
struct GmCtlItemImageDraw {
    GmCtlItemImageModel models[GM_CTL_ITEM_MODELS];
    bool unknownIcon;  // the icon is the unknown-item picture
};
// The records for a content height and the control's state (no frame).
struct GmCtlItemImageState {
    uint32_t styles;
    uint32_t key;
    uint32_t itemId;
    uint32_t kind;
    uint32_t quantity;     // override or the item's
    uint32_t itemFlags;    // for the rarity tint
    bool showRarity;
    bool iconAvailable;    // a texture for the icon exists
};
GmCtlItemImageDraw GmCtlItemImageBuildDraw(const GmCtlItemImageState& state, float contentHeight);

// The key label image of a key code, or -1 for none.
int32_t GmCtlItemImageKeyImage(uint32_t key);
// The rarity tint of an item's flags (white for none).
uint32_t GmCtlItemImageRarity(uint32_t itemFlags);
// The digits of a quantity (at most 9999 shown; 0 and 1 show none), most
// significant first; returns their count.
uint32_t GmCtlItemImageDigits(uint32_t quantity, uint32_t digits[4]);

// Where icons come from: the texture of a kind's item (a new reference, null
// while there is none) and whether its file is there yet. Null restores the
// icon caches of the UI.
struct GmCtlItemImageIcons {
    HGrTexture (*texture)(uint32_t itemId, uint32_t kind, uint32_t iconParam);
    bool (*ready)(uint32_t itemId, uint32_t kind, uint32_t iconParam);
};
void GmCtlItemImageSetIcons(const GmCtlItemImageIcons* icons);

// Whether backgrounds show the rarity tint: 1 or 0 whatever the player's
// preference, -1 (the default) as the preference says.
void GmCtlItemImageShowRarity(int32_t shown);

int32_t GmCtlItemImageProc(const FrameMsgHdr& hdr, void* data, void* out);

void GmCtlItemImageSetItem(FrameId frame, uint32_t iconParam, uint32_t itemId, uint32_t kind);
void GmCtlItemImageSetStyle(FrameId frame, uint32_t styles);
void GmCtlItemImageSetKey(FrameId frame, uint32_t key);
void GmCtlItemImageSetStackOverride(FrameId frame, uint32_t count);
void GmCtlItemImageSetSize(FrameId frame, float width, float height);
uint32_t GmCtlItemImageGetItem(FrameId frame);
uint32_t GmCtlItemImageGetQuantity(FrameId frame);
GmCtlItemImageDraw GmCtlItemImageGetDraw(FrameId frame);
