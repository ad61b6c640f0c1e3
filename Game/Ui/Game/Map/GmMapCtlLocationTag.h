// Location icons of the world map: the shared image lists a location's
// pictures come from, the image token that names one picture, and the rules
// that choose a location's stack of tokens (base icon by type, region and
// state; completion marks; the owner's colour and emblem on contested towns;
// a pulsing overlay while the goal is open). The tag frame that draws the
// stack is built on these.
//
// What the rules read of the game comes in a GmMapLocationState, filled from
// the running game by GmMapGetLocationState. Game thread only.
#pragma once

#include "Engine/Frame/FrameImageList.h"
#include "Game/Const/ConstMission.h"

#include <cstdint>
#include <vector>

constexpr uint32_t LOCATION_IMAGE_LISTS = 58;
constexpr uint32_t LOCATION_IMAGE_LAYOUTS = 23;

enum : uint32_t {
    IMAGE_TOKEN_TYPE_OWNER_FILL_BACKGROUND = 0,
    IMAGE_TOKEN_TYPE_OWNER_FILL_EMBLEM = 1,
    IMAGE_TOKEN_TYPE_SOLID = 2,
    IMAGE_TOKEN_TYPE_LIST = 3,
};

struct GmMapImageToken {
    uint32_t imageTokenType;
    uint32_t imageListIndex;  // LOCATION_IMAGE_LISTS for the owner types
    uint32_t imageIndex;      // two-picture lists: 0 normal, 1 highlighted
    uint32_t pulse;
    bool operator==(const GmMapImageToken&) const = default;
};

// One list's art and layout.
struct GmMapImageListInfo {
    uint32_t fileId;
    uint32_t format;
    uint32_t layout;
    bool single;       // one picture: the art is one image
    uint32_t texOp;    // 7, or 4 for the glow lists
};
const GmMapImageListInfo& GmMapGetImageListInfo(uint32_t list);
struct GmMapImageLayout {
    FrameImageDims artDims, imgDims;
    uint32_t images;
    uint32_t insets[4];  // left, top, right, bottom
    uint32_t anchorX, anchorY;
};
const GmMapImageLayout& GmMapGetImageLayout(uint32_t layout);

// What the rules read of one location.
struct GmMapLocationState {
    uint32_t regionKind;   // the record's region field: 0 .. 5
    uint32_t type;         // the effective location type
    uint32_t flags;        // the record's flag word
    bool hard;             // the party plays in hard mode
    uint32_t completion;   // 0 .. 3 in the current mode
    bool inA, inB;         // goal / bonus completed, current mode
    bool inH;              // the hard-mode tag set
    uint32_t owner;        // 0, 1, or 4 for none
};

// What GmMapGetLocationState reads beyond the map helpers; null members:
// the record's type (10 when the travel flags show the map locked), normal
// mode, and the character client's completion sets.
struct GmMapLocationWorld {
    uint32_t (*effectiveType)(MapId map);
    bool (*hardMode)();
    uint32_t (*completion)(MapId map, bool hard);
    bool (*inSet)(MapId map, uint32_t set);  // 0 A, 1 B, 2 H, of the current mode
};
void GmMapSetLocationWorld(const GmMapLocationWorld* world);
GmMapLocationState GmMapGetLocationState(MapId map);

// The location's tokens, bottom first; compact is the tag's compact state,
// hover whether the pointer is over it.
void GmMapLocationImageSet(MapId map, const GmMapLocationState& state, bool compact, bool hover,
                           std::vector<GmMapImageToken>* tokens);
// Whether the location's goal is still open (its icon pulses).
bool GmMapLocationGoalOpen(const GmMapLocationState& state);

// The shared image lists, built once by the first tag class start and
// released by its end; building twice, or using them before, is refused.
bool GmMapLocationImageListsBuild();
void GmMapLocationImageListsRelease();
HFrameImageList GmMapLocationImageList(uint32_t list);
