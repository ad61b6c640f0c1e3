// The frame object and the core's internal interfaces between its units
// (message machinery, relations, state word, rectangles, layout rules,
// timers, forms). Only the Engine/Frame units include this header.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Base/Rtl/THashTable.h"
#include "Base/Rtl/TList.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameRect.h"

struct Frame;
class FrameLayoutRule;

// The relation part: the frame's place in the tree. A relation part with no
// frame and no parent serves as an iteration marker inside a child or depth
// list; every query skips it.
struct FrameRel {
    Frame* frame = nullptr;
    FrameRel* parent = nullptr;
    uint32_t childCode = 0;
    uint32_t nameHash = 0;
    int32_t layer = 0;
    TLink<FrameRel> childLink;
    TLink<FrameRel> depthLink;
    TList<FrameRel> childList;  // children in sibling order
    TList<FrameRel> depthList;  // children by layer, ascending
    THashLink<FrameRel> codeLink;
    THashLink<FrameRel> nameLink;

    FrameRel();
    FrameRel(const FrameRel&) = delete;
    FrameRel& operator=(const FrameRel&) = delete;
};

// One broadcast subscription, linked into its message id's list and into the
// frame's own list.
struct FrameSub {
    Frame* frame;
    uint32_t msgId;
    TLink<FrameSub> entryLink;
    TLink<FrameSub> frameLink;
};

// One armed timer. A record with infinite seconds is an iteration marker.
struct FrameTimer {
    uint32_t id;
    float seconds;
    float elapsed;
    TLink<FrameTimer> link;
};

// The timer part of a frame: its timers, newest first, and its place in the
// list of frames with timers. A part without a frame is an iteration marker.
struct FrameTimerPart {
    Frame* frame = nullptr;
    TList<FrameTimer> timers{LINK_OFFSET(FrameTimer, link)};
    TLink<FrameTimerPart> link;
};

struct Frame {
    void* parts[FRAME_PARTS] = {};

    // Form binding: the control entry that places this frame and the
    // form applied to its children; both -1 when unset.
    int32_t formCtlSpec = -1;
    uint32_t formKey = 0xFFFFFFFF;

    TArray<FrameLayoutRule*> layoutRules{64};

    // Message part.
    TArray<FrameClass> classes{21};
    uint32_t childCode = 0;
    FrameId id = 0;
    TList<FrameSub> subs{LINK_OFFSET(FrameSub, frameLink)};

    FrameRel rel;
    FrameRectPart rect;

    uint32_t state = FRAME_STATE_INITIAL;
    uint32_t styles = 0;

    FrameTimerPart timerPart;

    uintptr_t userData = 0;
    bool tearingDown = false;  // destruction reached the point of no return
};

// Debug builds: every frame call must come from the game thread, the thread
// that created the root (or the first frame).
void FrameCheckThread();

// Message machinery (FrMsg.cpp).
void FrameMsgIssueId(Frame* frame);
void FrameMsgBuildChain(Frame* frame, FrameProc proc, uintptr_t createParam, FrameId parentId);
void FrameMsgTeardown(Frame* frame);
void FrameMsgDestroyPart(Frame* frame);
int32_t FrameMsgSend(Frame* frame, uint32_t msgId, void* data, void* out);
int32_t FrameMsgNotify(Frame* frame, uint32_t notifyId, uintptr_t param, void* out);
void FrameMsgBroadcast(uint32_t msgId, void* data, void* out);

// Relations (FrRelation.cpp).
void FrameRelInit(Frame* frame, Frame* parent, uint32_t childCode, const char16_t name[]);
// Relinks the frame as the last child of another parent under a new code.
void FrameRelMove(Frame* frame, Frame* parent, uint32_t childCode);
void FrameRelRegisterPopup(Frame* frame);  // popups and overlays, before FRAME_MSG_CREATE
void FrameRelUnlinkPopup(Frame* frame);    // before FRAME_MSG_DESTROY
void FrameRelDestroy(Frame* frame);
Frame* FrameRelRoot();
Frame* FrameRelParent(const Frame* frame);
Frame* FrameRelQuery(const Frame* frame, uint32_t relation, const FrameRel* marker);
FrameRel* FrameRelQueryNode(const FrameRel* rel, uint32_t relation, const FrameRel* marker);
Frame* FrameRelMoveMarker(const Frame* frame, uint32_t relation, FrameRel* marker);
Frame* FrameRelFindChild(const Frame* parent, uint32_t childCode);
Frame* FrameRelFindChildByName(const Frame* parent, uint32_t nameHash);
bool FrameRelIsPopupActive(const Frame* frame);
Frame* FrameGetDragFrame();
// The draw list of the render cache is stale (the cache installs the hook).
void FrameRelMarkCacheStale();
extern void (*g_frameCacheStaleHook)();

// State word (FrState.cpp).
void FrameStateChange(Frame* frame, uint32_t set, uint32_t clear, uint32_t toggle);
bool FrameStateShownChanged(uint32_t newState, uint32_t changed);
bool FrameStateShownInTree(const Frame* frame);
bool FrameStateEnabledInTree(const Frame* frame);

// Parts (FrApi.cpp).
const FramePartHooks* FramePartHooksOf(FramePartSlot slot);
// True while some installed state hook wants to hear updates that change no
// bit (one without quietWhenUnchanged).
bool FramePartsHearUnchangedState();
void FramePartsChainBuilt(Frame* frame);
unsigned FrameMsgLiveFrames();

// Rectangles (FrRect.cpp). Layout rules place children by their top-left
// corner measured downwards from the parent's top edge.
void FrameRectConstruct(Frame* frame);
void FrameRectDestroy(Frame* frame);
// The frame has a new parent: its subtree's rects are worked out anew and
// both parents hear of the change of their children's desired size.
void FrameRectReparented(Frame* frame, Frame* oldParent);
void FrameRectQueue(Frame* frame);
void FrameRectDesiredSizeChangeParent(Frame* frame);
MathVec2 FrameRectMeasure(Frame* frame, MathVec2 maxSize);
void FrameRectPlaceTopLeft(Frame* frame, float x, float yDown, float w, float h);
// Whether the frame's parent clip rect (FrameGetParentClipRect) holds the
// point, half-open.
bool FrameRectParentClipHolds(const Frame* frame, MathVec2 point);
// The render cache keeps where each frame of the drawing order can be hit;
// the rects and the mouse flags tell it when that changed.
void FrameCacheHitAreasStale();
// Moves on whenever any frame's outer, client or visible rect, or the
// screen's size or units, change: what is worked out from rects alone stays
// good while it stands still.
uint32_t FrameRectGeneration();

// Timers (FrTimer.cpp).
void FrameTimerDestroyAll(Frame* frame);

// Layout rules (FrLayout.cpp).
void FrameLayoutDestroyRules(Frame* frame);
void FrameLayoutPlaceAll(Frame* frame, float width, float height);
MathVec2 FrameLayoutMeasureAll(Frame* frame, float width, float height);

// Drawing (FrContent.cpp, FrCache.cpp, FrCursor.cpp): the frame parts of the
// content layers, the render cache and the cursor register themselves with
// FrameDrawRegister before the root frame is created (FrameInit, tests).
void FrameDrawRegister();
// Shut-down, once no frame is left.
void FrameDrawUnregister();
void FrameContentRegister();
void FrameCacheRegister();
void FrameCursorRegister();
// The input modules' services the drawing side calls (FrameInputHooks).
void FrameContentSetFocus(FrameId frameId);
void FrameContentHoverInvalidate();
// The cursor's part of the render step and of resizes.
void FrameCursorShow(bool show);
void FrameCursorUpdateDevice(float elapsed);
void FrameCursorDraw(float elapsed);
void FrameCursorRebuild();
// Hands the mouse router the cursor's entry points (FrameCursorHooks).
void FrameCursorInstallHooks();
