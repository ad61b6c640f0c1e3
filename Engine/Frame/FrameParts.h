// Frame parts: the per-frame records of the frame modules that build on the
// core (render cache, content layers, cursor, gamepad, keyboard, mouse,
// non-client areas, text style, tooltip, touch). Each module registers one set
// of hooks for its slot and keeps its per-frame record in the frame's slot
// word; the core calls the hooks in the fixed orders the frame lifecycle
// needs, so a module never has to edit the frame record to take part.
#pragma once

#include "Engine/Frame/Frame.h"

struct Frame;

enum FramePartSlot : unsigned {
    FRAME_PART_CACHE,
    FRAME_PART_CONTENT,
    FRAME_PART_CURSOR,
    FRAME_PART_GAMEPAD,
    FRAME_PART_KEYBOARD,
    FRAME_PART_MOUSE,
    FRAME_PART_NONCLIENT,
    FRAME_PART_TEXT,
    FRAME_PART_TOOLTIP,
    FRAME_PART_TOUCH,
    FRAME_PARTS,
};

// What changed in a rect pass, for the content layers: the client rect was
// resized or moved, or (when it was not) the outer rect was resized or moved.
enum FrameRectChange : uint32_t {
    FRAME_RECT_CLIENT_RESIZED = 0,
    FRAME_RECT_CLIENT_MOVED = 1,
    FRAME_RECT_OUTER_RESIZED = 2,
    FRAME_RECT_OUTER_MOVED = 3,
};

// Every hook may be null.
struct FramePartHooks {
    // The frame object is being built (slot order); parent is null for the
    // root. No message may be sent yet.
    void (*construct)(Frame* frame, Frame* parent);
    // The class chain is complete and no class has had FRAME_MSG_CREATE yet.
    // Order: content, gamepad, keyboard, mouse.
    void (*chainBuilt)(Frame* frame);
    // After every state change, also when nothing changed (unless
    // quietWhenUnchanged). Order: cache, content, gamepad, keyboard, mouse,
    // text.
    void (*stateChanged)(Frame* frame, uint32_t newState, uint32_t changed);
    // The rect pass computed the frame's rects (content layers only): first
    // an outer code, then a client code unless client and visible rects are
    // unchanged.
    void (*rectChanged)(Frame* frame, uint32_t change);
    // Destruction, after every class had FRAME_MSG_DESTROY: let go of what
    // names the frame (focus, capture, hover, tooltip). Order: keyboard,
    // gamepad, mouse, touch, tooltip, then (after the relations) non-client.
    void (*release)(Frame* frame);
    // Last, just before the object is freed. Order: mouse, keyboard,
    // gamepad, cursor, content, cache, text, touch.
    void (*destruct)(Frame* frame);
    // The stateChanged hook does nothing when no bit changed: a state update
    // that changes nothing skips it. Most updates of the rect pass and of a
    // frame's making change nothing.
    bool quietWhenUnchanged;
};

// Installs the hooks of one slot (null removes them). Done once at start.
void FramePartRegister(FramePartSlot slot, const FramePartHooks* hooks);

// The module's per-frame record word of a slot.
void*& FramePartData(Frame* frame, FramePartSlot slot);

// The live frame object of an id ("Validate(id)" otherwise).
Frame* FrameLookup(FrameId frameId);
FrameId FrameGetId(const Frame* frame);
