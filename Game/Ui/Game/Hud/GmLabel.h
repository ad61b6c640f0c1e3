// Map labels: large centred captions over the game view, the map's name
// with a subtitle when the player arrives and other captions the view asks
// for. A label fades in its main line, then its subtitle a second later,
// holds, and fades out; a new label sends every label still showing away
// at once (over a second). The live labels are kept in a registry sorted
// by frame id. Game thread only.
#pragma once

#include "Engine/Frame/FrameMsg.h"
#include "Engine/Text/Text.h"

#include <cstdint>

enum : uint32_t {
    GM_LABEL_CHILD_MAIN = 0,
    GM_LABEL_CHILD_SUB = 1,
};
// Timers of a label.
enum : uint32_t {
    GM_LABEL_TIMER_MAIN = 0,  // after the delay: the main line fades in
    GM_LABEL_TIMER_SUB = 1,   // a second later: the subtitle
    GM_LABEL_TIMER_HIDE = 2,  // after the hold: the label fades out and goes
};
constexpr uint32_t GM_LABEL_STYLE_MAIN = 10;
constexpr uint32_t GM_LABEL_STYLE_SUB_LARGE = 8;
constexpr uint32_t GM_LABEL_STYLE_SUB = 9;
constexpr float GM_LABEL_GAP = 12.0f;
constexpr float GM_LABEL_HIDE_SECONDS = 1.0f;
constexpr float GM_LABEL_DEFAULT_HOLD = 4.0f;
constexpr float GM_LABEL_SUB_AFTER = 1.0f;

// The label's create parameter.
struct GmLabelCreateRec {
    TextCodedString main;
    TextCodedString sub;  // may be null or empty
    uint32_t subStyle;
    uint32_t color;       // ARGB, 0: the styles' own
    float delay;
    float hold;
    float fade;
};

// What a caller asks for.
struct GmLabelRequest {
    TextCodedString main;
    TextCodedString sub;
    bool largeSub;
    float hold;  // 0 or less: 4 s
    uint32_t color;
};

int32_t GmLabelProc(const FrameMsgHdr& hdr, void* data, void* out);

// Sends every showing label away, then makes a new one.
FrameId GmLabelCreate(FrameId parent, uint32_t code, const GmLabelRequest& request);
// The current map's name label, as the player arrives (child code 0).
FrameId GmLabelShowMapName(FrameId parent);
// Every registered label fades out over a second and goes.
void GmLabelHideAll();

// The registry (tests): how many labels live, and the i-th by frame id.
uint32_t GmLabelCount();
FrameId GmLabelAt(uint32_t index);

// The subtitle of a map's label kind (the map's unlock state); 0: none.
uint32_t GmLabelSubTextOfKind(uint32_t kind);
// Whether a map shows its name on arrival: outposts, and the label kinds
// 2, 14 and 18, and map 646.
bool GmLabelMapShowsName(uint32_t mapId, bool outpost, uint32_t kind);

// Where the map's facts come from; null members answer 0 / no.
struct GmLabelWorld {
    uint32_t (*mapId)();
    bool (*inOutpost)();
    uint32_t (*labelKind)(uint32_t mapId);
    uint32_t (*mapNameText)(uint32_t mapId);  // text id, 0: none
};
GmLabelWorld GmLabelDefaultWorld();
void GmLabelSetWorld(const GmLabelWorld* world);  // null: the defaults
