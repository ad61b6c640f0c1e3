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

// The tag frames. A location tag (create parameter: the map id) holds the
// location's name (child 1, shown while not compact) and its icon frame
// (child 0); the icon frame holds one picture child per token, codes from
// GM_MAP_TAG_PICTURE_FIRST, and pulses the pictures of an open goal: 0.2 to
// 0.5 opacity in 0.2 s, back to 0.2 in 1.1 s, starting after a random part
// of the 1.3 s period so that tags pulse out of step. A click on the icon
// reaches the tag's parent as notification 7 (a first click) or 8 (a double
// click). Both frames answer GM_MAP_TAG_MSG_MAP with their map id and take
// GM_MAP_TAG_MSG_COMPACT {0 or 1} as a value.
constexpr uint32_t GM_MAP_TAG_CODE_ICON = 0;
constexpr uint32_t GM_MAP_TAG_CODE_NAME = 1;
constexpr uint32_t GM_MAP_TAG_PICTURE_FIRST = 0x1000000;
constexpr uint32_t GM_MAP_TAG_MSG_MAP = 84;      // out: MapId
constexpr uint32_t GM_MAP_TAG_MSG_COMPACT = 85;  // data: 0 or 1 as a value
constexpr uint32_t GM_MAP_TAG_NOTIFY_PICK = 7;
constexpr uint32_t GM_MAP_TAG_NOTIFY_TRAVEL = 8;
constexpr float GM_MAP_TAG_PULSE_LOW = 0.2f, GM_MAP_TAG_PULSE_HIGH = 0.5f;
constexpr float GM_MAP_TAG_PULSE_RISE = 0.2f, GM_MAP_TAG_PULSE_FALL = 1.1f;
constexpr uint32_t GM_MAP_TAG_NAME_QUEST_COLOR = 0xff00ff00;

int32_t GmMapLocationTagProc(const FrameMsgHdr& hdr, void* data, void* out);
int32_t GmMapLocationIconProc(const FrameMsgHdr& hdr, void* data, void* out);
// The icon frame's current tokens, for tests; false for another frame.
bool GmMapLocationIconGetTokens(FrameId icon, std::vector<GmMapImageToken>* tokens);
// The map id a tag or icon frame answers, MAP_ID_NONE for another frame.
MapId GmMapLocationTagGetMap(FrameId frame);
