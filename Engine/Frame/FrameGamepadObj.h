// The gamepad module's state, shared by its two units: the buttons, their
// key mapping and the frames taking raw input (FrGamepad.cpp), and the
// virtual cursor that the sticks drive (FrGamepadCursorMode.cpp). Only
// those units include this header.
#pragma once

#include "Engine/Frame/FrameGamepadCursor.h"
#include "Engine/Frame/FrameInputObj.h"
#include "Engine/Gr/GrTypes.h"

#include <vector>

// The gamepad record of a frame.
struct GpPart {
    Frame* frame = nullptr;
    uint32_t flags = 0;
    float bias = 0;
    std::vector<FrameGamepadOverride> overrides;
    bool cursorUser = false;  // counted among the gamepad cursor's users
    TLink<GpPart> link;       // in the list of frames taking raw input
};

// A tap-or-hold button still held, not yet long enough to count as held.
struct GpHeldButton {
    uint32_t button;
    uint32_t holdKey;
    uint32_t tapKey;
    uint32_t heldMs;
};

// The virtual cursor: its frames and art, its point, the sticks that drive
// it and its settings.
struct GpCursor {
    FrameId frame = 0;    // child of the root, showing the cursor art
    FrameId overlay = 0;  // child of the cursor frame, showing the mouse cursor's art
    HGrTexture art = nullptr;
    HGrTexture overlayArt = nullptr;
    uint32_t artMaterial = 0;
    uint32_t overlayMaterial = 0;
    MathVec2 artSize = {0, 0};
    MathVec2 hotOffset = {0, 0};  // of the art's bottom-left corner from the point
    float overlaySize = 0;
    float radius = 1;                                  // half the art's smaller side; 1 before any art
    MathVec2 point = {0, 0};                           // root coordinates
    bool toggle = false;                               // FrameToggleGamepadCursor
    bool mode = false;                                 // cursor mode is on
    Frame* hoverTarget = nullptr;                      // waits for its layout to be settled on
    MathVec2 leftStick = {0, 0}, rightStick = {0, 0};  // y upwards
    FrameGamepadSpeed speed;
    MathVec2 deadZone = {0.05f, 0.05f};
    FrameGamepadFlickParams flickParams;
    float settleArea = 10000;
    FrameGamepadFlick flick;
    uint32_t clickMs = 0;
    bool firstClick = false;
    uint32_t heldButtons = 0;     // bit 0: the confirm button holds the left mouse button
    bool moved = false;           // moved by a program since the last step
    bool movedWhileHeld = false;  // moved by a program while a button was held
};

struct Gamepad {
    bool support = false;
    bool active = false;
    int32_t pad = -1;
    bool preferred = false;
    bool everInput = false;
    uint32_t lastInputMs = 0;
    FrameGamepadKeyEntry defaults[OS_GAMEPAD_MODIFIER_COUNT][GAMEPAD_BUTTON_COUNT] = {};
    FrameGamepadKeyEntry mapping[OS_GAMEPAD_MODIFIER_COUNT][GAMEPAD_BUTTON_COUNT] = {};
    uint32_t axisActions[OS_GAMEPAD_MODIFIER_COUNT][GAMEPAD_AXIS_COUNT] = {};
    uint32_t modifierKeys[OS_GAMEPAD_MODIFIER_COUNT] = {};
    std::vector<uint32_t> modifiers{FRAME_GAMEPAD_MODIFIER_NONE};
    bool latch = false;
    std::vector<GpHeldButton> held;
    uint32_t buttonKeys[GAMEPAD_BUTTON_COUNT] = {};
    TList<GpPart> inputFrames{LINK_OFFSET(GpPart, link)};
    Frame* focus = nullptr;
    bool overridesActive = false;
    std::vector<Frame*> modalStack;
    std::vector<Frame*> savedFocus;
    // Frames that asked for the gamepad cursor, in the order they asked, and
    // the requests to place it that have not been served yet.
    std::vector<Frame*> cursorUsers;
    std::vector<Frame*> focusRequests;
    GpCursor cursor;
};

Gamepad& FrameGp();
GpPart* FrameGpPart(Frame* frame);  // created on first use
GpPart* FrameGpPartIfAny(const Frame* frame);
uint32_t FrameGpFlagsOf(const Frame* frame);
// The gamepad focus (its button overrides replace the mapping).
void FrameGpSetFocus(Frame* frame);

// The virtual cursor (FrGamepadCursorMode.cpp).
// Switches cursor mode on or off as its conditions now say.
void FrameGpEvaluateCursorMode();
// Serves the latest request to place the cursor (FrameGamepadFocus).
void FrameGpServeFocusRequest();
// The confirm button in cursor mode: presses or releases the left mouse
// button at the cursor point.
void FrameGpCursorConfirm(bool down);
// A direction move (d-pad); true when it found something to act on.
bool FrameGpCursorMoveDir(uint32_t dir);
// The stick events of cursor mode (y upwards).
void FrameGpCursorStick(uint32_t axis, MathVec2 value);
void FrameGpCursorStep(uint32_t elapsedMs);
void FrameGpCursorStateChanged(Frame* frame, uint32_t newState, uint32_t changed);
// A frame is going: the cursor forgets it.
void FrameGpCursorRelease(Frame* frame);
// Shut-down: lets go of the art (the frames are gone already).
void FrameGpCursorReset();
