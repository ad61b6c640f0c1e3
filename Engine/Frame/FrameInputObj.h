// The internal interfaces between the input routers (keyboard, mouse,
// non-client, tool tip, touch, gamepad) and the drawing order they hit-test
// in. Only the Engine/Frame units include this header.
#pragma once

#include "Base/Os/OsInput.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameObj.h"

#include <vector>

// A touch point was lifted and ends with an up message. The input layer ends
// lifted and cancelled points alike with EVENT_TOUCH_UP, which frames get as
// a cancel.
constexpr uint32_t EVENT_TOUCH_LIFTED = 42;

// The frame's place in the render cache's draw list (greater = drawn later;
// 0 for a frame that is not drawn).
uint32_t FrameDrawOrderOf(const Frame* frame);

// Part hooks of each router, registered by FrameInputInstall.
extern const FramePartHooks g_frameKeyboardHooks;
extern const FramePartHooks g_frameMouseHooks;
extern const FramePartHooks g_frameNonClientHooks;
extern const FramePartHooks g_frameTooltipHooks;
extern const FramePartHooks g_frameTouchHooks;
extern const FramePartHooks g_frameGamepadHooks;

// Keyboard (FrKeyboard.cpp).
bool FrameKbUnderTopModal(const Frame* frame);
const std::vector<Frame*>& FrameKbModalStack();

// Mouse (FrMouse.cpp).
// Escape from the keyboard: ends a drag or destroys the ephemeral frame;
// true when the key was consumed.
bool FrameMouseEscape();
uint32_t FrameMouseFlagsOf(const Frame* frame);
// A point in root coordinates from a normalised pointer position.
MathVec2 FrameMouseRootPoint(float x, float y);
// A root point in a frame's coordinates (normalised with FRAME_STYLE_MOUSE_NDC).
MathVec2 FrameMouseFramePoint(const Frame* frame, MathVec2 rootPoint);
// The hit test of the routers; a pick radius (squared) > 0 accepts frames near the point.
Frame* FrameMouseHitTest(MathVec2 rootPoint, uint32_t mask, uint32_t* element, float radiusSquared);
Frame* FrameHoverFrame();
uint32_t FrameMouseLastEventMs();
void FrameMousePostTick();
void FrameMouseHideCursorForGamepad();
void FrameMouseShowCursorAgain();

// Non-client areas (FrNonClient.cpp), for the non-client focus frame.
void FrameNcEnter(Frame* frame);
void FrameNcLeave(Frame* frame);
void FrameNcPress(Frame* frame, const EventMouseData& event, uint32_t element);
void FrameNcMove(Frame* frame, const EventMouseData& event, uint32_t element);
void FrameNcRelease(Frame* frame, const EventMouseData& event, uint32_t element);

// Tool tips (FrTooltip.cpp).
void FrameTipSetOwner(Frame* frame);

// Gamepad (FrGamepad.cpp), as the keyboard and mouse routers ask it.
bool FrameGamepadKeyDown(uint32_t key);
bool FrameGamepadKeyUp(uint32_t key);
uint32_t FrameGamepadGetIdleMs();
// The keyboard router: no gamepad input for 2000 ms leaves the gamepad mode.
void FrameGamepadSetInactive();
// Mouse input: leaves the gamepad's preference (cursor mode may end).
void FrameGamepadOnMouseInput();
float FrameGamepadGetPickRadius();
void FrameGamepadStep(uint32_t elapsedMs);
// The gamepad cursor's users, and the latest of their requests to place the
// cursor that is still waiting (0: none).
uint32_t FrameGamepadCursorUserCount();
FrameId FrameGamepadPendingFocusRequest();

// Cursor hooks (FrMouse.cpp); never null (members may be).
const FrameCursorHooks& FrameCursor();

// Forget the routers' process-wide state (keys held, the remap table, drag,
// pointer, gamepad mappings and modes): at shut-down and between tests, once
// the frames are gone.
void FrameKbReset();
void FrameMouseReset();
void FrameGamepadReset();

// Takes the routers out of the frame system again (tests).
void FrameInputUninstall();

// Keyboard: the input-method state of event 20 (word 2); tells the focus and
// returns the value recorded before.
uint32_t FrameKbImeState(uint32_t word0, uint32_t mode, uint32_t language);
