// Gamepad input for frames: the pads' events (connection, sticks, buttons)
// become messages for frames that take raw gamepad input, actions (confirm,
// cancel, the four directions) for the focus and the gamepad focus, and key
// presses through a per-button key mapping with up to two modifier buttons
// and tap-or-hold buttons. Support is off until the UI turns it on; while it
// is off, only the mapping setters and the queries do anything.
#include "Engine/Frame/FrameGamepadObj.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Event/EvtOs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

// Made on first use and never deleted. FrameGamepadReset rebuilds it in the same storage, so the
// address does not change.
Gamepad& FrameGp() {
    static Gamepad* gamepad = new Gamepad;
    return *gamepad;
}

// Creates the part on first demand, so setters may use it on any frame. The slot owns the part
// until OnDestruct deletes it.
GpPart* FrameGpPart(Frame* frame) {
    void*& slot = FramePartData(frame, FRAME_PART_GAMEPAD);
    if (!slot) {
        GpPart* part = new GpPart;
        part->frame = frame;
        slot = part;
    }
    return static_cast<GpPart*>(slot);
}

// For queries: gives null instead of creating a part for a frame that never used the gamepad.
GpPart* FrameGpPartIfAny(const Frame* frame) {
    return static_cast<GpPart*>(FramePartData(const_cast<Frame*>(frame), FRAME_PART_GAMEPAD));
}

uint32_t FrameGpFlagsOf(const Frame* frame) {
    const GpPart* part = FrameGpPartIfAny(frame);
    return part ? part->flags : 0;
}

namespace {

// The action of each button: 1 confirm, 2 cancel, 3 to 6 the directions
// left, right, down and up.
const uint32_t ACTION_MAPPING[GAMEPAD_BUTTON_COUNT] = {0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0,
                                                       0, 0, 6, 3, 5, 4, 0, 0, 0, 0};
// Stored in buttonKeys in place of a key when an action took the press, so that ButtonUp swallows
// the release too.
constexpr uint32_t kConsumed = 0xFFFFFFFF;
constexpr uint32_t kConfirmButton = 1;  // clicks in cursor mode
// Decides between the tap key and the hold key of a button that has either.
constexpr uint32_t kTapMs = 250;
constexpr uint32_t kMouseIdleMs = 2000;

Gamepad& G() {
    return FrameGp();
}

GpPart* PartOf(Frame* frame) {
    return FrameGpPart(frame);
}

GpPart* PartIfAny(const Frame* frame) {
    return FrameGpPartIfAny(frame);
}

uint32_t FlagsOf(const Frame* frame) {
    return FrameGpFlagsOf(frame);
}

// The bottom entry of the stack is FRAME_GAMEPAD_MODIFIER_NONE and must stay there: erasing starts
// at index 1, so back() has something to return.
uint32_t TopModifier() {
    return G().modifiers.back();
}

void Broadcast(uint32_t msgId, void* data) {
    FrameBroadcastSys(msgId, data, nullptr);
}

// The two words live on this stack frame, so a receiver that wants them later has to copy them.
void AnnounceModifier(uint32_t slot, uint32_t down) {
    uint32_t data[2] = {slot, down};
    Broadcast(FRAME_MSG_GAMEPAD_MODIFIER, data);
}

// Only the top modifier counts as down for receivers, so the ones beneath it need no message.
void ResetModifiers() {
    Gamepad& g = G();
    if (TopModifier() != FRAME_GAMEPAD_MODIFIER_NONE)
        AnnounceModifier(TopModifier(), 0);
    g.modifiers.assign(1, FRAME_GAMEPAD_MODIFIER_NONE);
}

// Makes the slot the active modifier. Pressing the one already on top changes nothing; one lower
// in the stack moves up. With 1 on top, pushing 2 announces 1 up and then 2 down.
void PushModifier(uint32_t slot) {
    ASSERTMSG(slot != FRAME_GAMEPAD_MODIFIER_NONE, "modifierIndex != FRAME_GAMEPAD_MODIFIER_NONE");
    Gamepad& g = G();
    if (TopModifier() == slot)
        return;
    // Taking the slot out first keeps it from being in the stack twice, which would leave it
    // active after its release.
    g.modifiers.erase(std::remove(g.modifiers.begin() + 1, g.modifiers.end(), slot), g.modifiers.end());
    if (TopModifier() != FRAME_GAMEPAD_MODIFIER_NONE)
        AnnounceModifier(TopModifier(), 0);
    g.modifiers.push_back(slot);
    AnnounceModifier(slot, 1);
}

// With 1 below 2, removing 2 announces 2 up and then 1 down again, while removing 1 is silent
// because it was not the active one.
void RemoveModifier(uint32_t slot) {
    ASSERTMSG(slot != FRAME_GAMEPAD_MODIFIER_NONE, "modifierIndex != FRAME_GAMEPAD_MODIFIER_NONE");
    Gamepad& g = G();
    const bool wasTop = TopModifier() == slot;
    g.modifiers.erase(std::remove(g.modifiers.begin() + 1, g.modifiers.end(), slot), g.modifiers.end());
    if (!wasTop)
        return;
    AnnounceModifier(slot, 0);
    if (TopModifier() != FRAME_GAMEPAD_MODIFIER_NONE)
        AnnounceModifier(TopModifier(), 1);
}

// Returns 0 for a key that is no modifier. Key 0 is rejected, as otherwise an unmapped button
// would match a slot without a key.
uint32_t ModifierSlotOf(uint32_t key) {
    const Gamepad& g = G();
    for (uint32_t slot = 1; slot < OS_GAMEPAD_MODIFIER_COUNT; ++slot) {
        if (key && g.modifierKeys[slot] == key)
            return slot;
    }
    return 0;
}

// Starts from the defaults each time, so nothing of the previous focus's overrides survives.
// Overrides change the row without modifier only, and they clear the button's tap and hold keys.
// If a button is listed twice, the later pair counts.
void ApplyFocusMapping() {
    Gamepad& g = G();
    memcpy(g.mapping, g.defaults, sizeof(g.mapping));
    const GpPart* part = g.focus ? PartIfAny(g.focus) : nullptr;
    const bool active = part && !part->overrides.empty();
    if (active) {
        for (const FrameGamepadOverride& pair : part->overrides) {
            if (pair.button < GAMEPAD_BUTTON_COUNT)
                g.mapping[0][pair.button] = {pair.key, 0, 0};
        }
    }
    // Sent only when overrides as such begin or end; moving between two frames that both have some
    // sends nothing. The data pointer is itself the value 1 or 0 and must not be dereferenced.
    if (active != g.overridesActive) {
        g.overridesActive = active;
        Broadcast(FRAME_MSG_GAMEPAD_OVERRIDES, reinterpret_cast<void*>(uintptr_t(active ? 1 : 0)));
    }
}

void SetFocus(Frame* frame) {
    FrameGpSetFocus(frame);
}

// Called for every input event, so it broadcasts only if the mode or the pad changes. Going from
// pad 0 to pad 1 while active skips the cursor part but still sends {1, 1}; inactive always goes
// with pad -1.
void SetMode(bool active, int32_t pad) {
    Gamepad& g = G();
    if (!g.support)
        return;
    if (!active)
        pad = -1;
    const bool changed = active != g.active;
    if (changed) {
        g.active = active;
        if (active)
            FrameTipSetOwner(nullptr);
        // Becoming active makes the gamepad the player's device; becoming
        // inactive ends that only while the cursor shows it.
        if (active || g.cursor.mode) {
            g.preferred = active;
            FrameGpEvaluateCursorMode();
        }
    }
    if (!changed && pad == g.pad)
        return;
    g.pad = pad;
    uint32_t data[2] = {uint32_t(pad), active ? 1u : 0u};
    Broadcast(FRAME_MSG_GAMEPAD_MODE, data);
}

// Every gamepad input marks its pad active and takes over from an idle mouse.
void NoteInput(uint32_t pad) {
    Gamepad& g = G();
    g.everInput = true;
    g.lastInputMs = FrameInputNowMs();
    SetMode(true, int32_t(pad));
    // SetMode touches the preference only when the mode changes. For a pad that was active all
    // along, this is the way back after mouse input, and it waits until the mouse has been quiet
    // for more than 2000 ms.
    if (g.lastInputMs - FrameMouseLastEventMs() > kMouseIdleMs) {
        FrameMouseHideCursorForGamepad();
        g.preferred = true;
        FrameGpEvaluateCursorMode();
    }
}

// The frames taking raw input with the mask, highest relation layer first,
// list order within a layer; the message goes to each until one handles it.
bool WalkRaw(uint32_t mask, uint32_t msgId, void* data) {
    // A handler may destroy frames or alter the list, so the candidates are copied with their ids
    // before the first message. The frame pointer is used again only after its id has proved
    // valid. A frame needs all bits of the mask and must not be shut out by a modal frame.
    std::vector<std::pair<Frame*, FrameId>> frames;
    for (GpPart* part : G().inputFrames) {
        if ((part->flags & mask) == mask && FrameKbUnderTopModal(part->frame))
            frames.push_back({part->frame, part->frame->id});
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto& a, const auto& b) { return a.first->rel.layer > b.first->rel.layer; });
    for (const auto& [frame, frameId] : frames) {
        if (!FrameIsValid(frameId))
            continue;
        uint32_t handled = 0;
        FrameMsgSend(frame, msgId, data, &handled);
        if (handled)
            return true;
    }
    return false;
}

bool SendAction(Frame* frame, uint32_t button, uint32_t action) {
    FrameGamepadActionRec rec = {button, action, 0};
    uint32_t handled = 0;
    FrameMsgSend(frame, FRAME_MSG_GAMEPAD_ACTION, &rec, &handled);
    return handled != 0;
}

// The gamepad focus and its subtree, depth first in child order.
bool ActionToSubtree(Frame* frame, uint32_t button, uint32_t action) {
    // Kept because the handler may destroy the frame; from then on only the id can tell whether
    // the pointer may still be used.
    const FrameId frameId = frame->id;
    if ((FlagsOf(frame) & FRAME_GAMEPAD_ACTIONS) && SendAction(frame, button, action))
        return true;
    if (!FrameIsValid(frameId))
        return false;
    for (Frame* child = FrameRelQuery(frame, FRAME_REL_FIRST_CHILD, nullptr); child;
         child = FrameRelQuery(frame, FRAME_REL_NEXT_CHILD, &child->rel)) {
        if (ActionToSubtree(child, button, action))
            return true;
        if (!FrameIsValid(frameId))
            return false;
    }
    return false;
}

// Offers an action in a fixed order: cancel first ends a running drag, then come the keyboard
// focus, the gamepad focus with its subtree, and last the cursor, for which actions 3 to 6 become
// directions 0 to 3. False lets ButtonDown treat the press as an ordinary button.
bool TakeAction(uint32_t button, uint32_t action) {
    Gamepad& g = G();
    if (action == 2 && FrameIsDragActive()) {
        FrameDragCancel();
        return true;
    }
    if (FrameId focusId = FrameGetFocus()) {
        Frame* focus = FrameLookup(focusId);
        if ((FlagsOf(focus) & FRAME_GAMEPAD_ACTIONS) && SendAction(focus, button, action))
            return true;
    }
    if (g.focus && ActionToSubtree(g.focus, button, action))
        return true;
    // The directions move the cursor while a frame uses it.
    if (action >= 3 && action <= 6 && g.cursor.mode && !g.cursorUsers.empty())
        return FrameGpCursorMoveDir(action - 3);
    return false;
}

// Takes the keyboard modifiers as they are at this moment, so the down and the up of one button
// can carry different ones.
void KeyDown(uint32_t key) {
    FrameInputOnKeyDown(key, 0, EvtOsGetModifiers());
}

void KeyUp(uint32_t key) {
    FrameInputOnKeyUp(key, 0, EvtOsGetModifiers());
}

// Tries the cursor click, then the action, then the raw message and the key mapping. The first two
// end the press if they take it; the raw message does not, so a frame handling it does not stop
// the mapped key.
void ButtonDown(uint32_t pad, uint32_t button) {
    Gamepad& g = G();
    if (button >= GAMEPAD_BUTTON_COUNT)
        return;  // buttons the mapping has no room for
    if (g.cursor.mode && button == kConfirmButton) {
        FrameGpCursorConfirm(true);
        return;
    }
    // While a modifier is held, a button skips its action, which leaves it free for the mapping of
    // that modifier.
    if (ACTION_MAPPING[button] && TopModifier() == FRAME_GAMEPAD_MODIFIER_NONE &&
        TakeAction(button, ACTION_MAPPING[button])) {
        g.buttonKeys[button] = kConsumed;
        return;
    }
    FrameGamepadButtonRec rec = {pad, button};
    WalkRaw(FRAME_GAMEPAD_BUTTONS, FRAME_MSG_GAMEPAD_BUTTON_DOWN, &rec);
    const uint32_t baseKey = g.mapping[0][button].key;
    uint32_t key = 0;
    // A button whose plain key is a modifier keeps that key under every other modifier; otherwise
    // a second modifier pressed on top of the first could turn into some other key.
    if (ModifierSlotOf(baseKey)) {
        key = baseKey;
    } else {
        const FrameGamepadKeyEntry& entry = g.mapping[TopModifier()][button];
        // Which key is meant is not known yet, so none goes down: release or FrameGamepadStep
        // decides later. The entry's plain key is not used in this case.
        if (entry.holdKey || entry.tapKey)
            g.held.push_back({button, entry.holdKey, entry.tapKey, 0});
        else
            key = entry.key;
    }
    // The release uses this stored key, so it matches the press even if the modifier or the focus
    // has changed in between.
    g.buttonKeys[button] = key;
    if (key)
        KeyDown(key);
}

void ButtonUp(uint32_t pad, uint32_t button) {
    Gamepad& g = G();
    if (button >= GAMEPAD_BUTTON_COUNT)
        return;
    // Asks for the held click rather than for cursor mode, which may have ended since the press.
    if (button == kConfirmButton && (g.cursor.heldButtons & 1))
        FrameGpCursorConfirm(false);
    if (g.buttonKeys[button] == kConsumed) {
        g.buttonKeys[button] = 0;
        return;
    }
    FrameGamepadButtonRec rec = {pad, button};
    WalkRaw(FRAME_GAMEPAD_BUTTONS, FRAME_MSG_GAMEPAD_BUTTON_UP, &rec);
    // A button still in this list has not become a hold, so no key is down for it.
    for (auto at = g.held.begin(); at != g.held.end(); ++at) {
        if (at->button != button)
            continue;
        const GpHeldButton held = *at;
        g.held.erase(at);
        // A tap sends its down and up together. A button with only a hold key sends nothing when
        // released early.
        if (held.heldMs <= kTapMs && held.tapKey) {
            KeyDown(held.tapKey);
            KeyUp(held.tapKey);
        }
        return;
    }
    if (const uint32_t key = g.buttonKeys[button]) {
        g.buttonKeys[button] = 0;
        KeyUp(key);
    }
}

// A modal frame puts the gamepad focus aside and starts without one. modalStack and savedFocus run
// in parallel: equal indices belong together, so both must be changed together.
void OnChainBuilt(Frame* frame) {
    if (!(frame->styles & FRAME_STYLE_MODAL))
        return;
    Gamepad& g = G();
    g.modalStack.push_back(frame);
    g.savedFocus.push_back(g.focus);
    if (g.focus)
        SetFocus(nullptr);
}

void Forget(std::vector<Frame*>* frames, Frame* frame) {
    frames->erase(std::remove(frames->begin(), frames->end(), frame), frames->end());
}

// Does nothing for a frame that does not use the cursor, so OnRelease can call it for any frame.
// The mode is worked out last, from the lists without this frame.
void ReleaseCursorUse(Frame* frame) {
    GpPart* part = PartIfAny(frame);
    if (!part || !part->cursorUser)
        return;
    Gamepad& g = G();
    part->cursorUser = false;
    ASSERTMSG(!g.cursorUsers.empty(), "s_cursorUserCount > 0");
    Forget(&g.cursorUsers, frame);
    Forget(&g.focusRequests, frame);
    FrameGpEvaluateCursorMode();
}

// Removes the pointers to the frame that the shared state holds, before the frame goes away.
void OnRelease(Frame* frame) {
    Gamepad& g = G();
    FrameGpCursorRelease(frame);
    ReleaseCursorUse(frame);
    if (frame->styles & FRAME_STYLE_MODAL) {
        ASSERTMSG(!g.modalStack.empty(), "s_modalStack.Count()");
        // Searches from the top, and modal frames may close in any order. If the frame is not
        // found, index wraps to size_t(-1), which the assert catches.
        size_t index = g.modalStack.size();
        while (index-- > 0 && g.modalStack[index] != frame) {
        }
        ASSERTMSG(index != size_t(-1), "index != (unsigned)-1");
        Frame* saved = g.savedFocus[index];
        g.modalStack.erase(g.modalStack.begin() + long(index));
        g.savedFocus.erase(g.savedFocus.begin() + long(index));
        SetFocus(saved == frame ? nullptr : saved);
    }
    if (g.focus == frame)
        SetFocus(nullptr);
    // A modal frame still open may have saved this frame as the focus to return to; it will then
    // restore none.
    for (Frame*& saved : g.savedFocus) {
        if (saved == frame)
            saved = nullptr;
    }
}

// Deleting null is allowed, so a frame without a part needs no test. Clearing the slot makes later
// queries see no part.
void OnDestruct(Frame* frame) {
    delete PartIfAny(frame);
    FramePartData(frame, FRAME_PART_GAMEPAD) = nullptr;
}

}  // namespace

// Remaps on every call, even when the focus stays the same, as overrides belong to the focused
// frame.
void FrameGpSetFocus(Frame* frame) {
    G().focus = frame;
    ApplyFocusMapping();
}

const FramePartHooks g_frameGamepadHooks = {nullptr,   OnChainBuilt, FrameGpCursorStateChanged,
                                            nullptr,   OnRelease,    OnDestruct,
                                            true};

// True means the key was a gamepad modifier. Without the latch it is active while held. With the
// latch a press switches it: if 1 is on, pressing 1 turns it off, and pressing 2 replaces it.
bool FrameGamepadKeyDown(uint32_t key) {
    Gamepad& g = G();
    const uint32_t slot = g.support ? ModifierSlotOf(key) : 0;
    if (!slot)
        return false;
    if (g.latch) {
        // Read before the reset, which empties the stack.
        const bool wasTop = TopModifier() == slot;
        ResetModifiers();
        if (wasTop)
            return true;  // a second press turns the latched modifier off
    }
    PushModifier(slot);
    return true;
}

bool FrameGamepadKeyUp(uint32_t key) {
    Gamepad& g = G();
    const uint32_t slot = g.support ? ModifierSlotOf(key) : 0;
    if (!slot)
        return false;
    // With the latch on, the release leaves the modifier active but is still reported as taken.
    if (!g.latch)
        RemoveModifier(slot);
    return true;
}

// Before the first input the result is the largest value, so a test for a long idle time holds
// from the start.
uint32_t FrameGamepadGetIdleMs() {
    const Gamepad& g = G();
    if (!g.everInput)
        return UINT32_MAX;
    return FrameInputNowMs() - g.lastInputMs;
}

uint32_t FrameGetGamepadIdleTime() {
    return FrameGamepadGetIdleMs();
}

void FrameGamepadSetInactive() {
    if (G().active)
        SetMode(false, -1);
}

void FrameGamepadOnMouseInput() {
    // The mouse takes over: the gamepad is no longer preferred, cursor mode
    // ends and the virtual pointer gives way (at once, or at the release of
    // the last button).
    Gamepad& g = G();
    g.preferred = false;
    FrameGpEvaluateCursorMode();
    if (!g.cursor.mode && FrameMouseIsGamepadPointer())
        FrameMouseSetGamepadPointer(false);
}

float FrameGamepadGetPickRadius() {
    return G().cursor.radius;
}

// Ages the buttons waiting for tap or hold. A button at 240 ms that gets 16 more stands at 256 and
// becomes a hold, so its hold key goes down; released at 240 it would have been a tap.
void FrameGamepadStep(uint32_t elapsedMs) {
    Gamepad& g = G();
    if (!g.support)
        return;
    for (size_t i = 0; i < g.held.size();) {
        GpHeldButton& held = g.held[i];
        held.heldMs += elapsedMs;
        if (held.heldMs < kTapMs) {
            ++i;
            continue;
        }
        // Copied out because the erase ends the life of the entry held refers to. The index stays
        // put afterwards, since the next entry has moved into its place.
        const uint32_t button = held.button, key = held.holdKey;
        g.held.erase(g.held.begin() + long(i));
        // Lets ButtonUp release the hold key like any other mapped key.
        g.buttonKeys[button] = key;
        if (key)
            KeyDown(key);
    }
    FrameGpCursorStep(elapsedMs);
}

// Event data comes as raw bytes: each case checks the length and copies with memcpy, so alignment
// does not matter and an event that is too short is dropped.
void FrameInputOnGamepad(uint32_t eventId, const void* data, uint32_t bytes) {
    Gamepad& g = G();
    if (!g.support || !data)
        return;
    switch (eventId) {
        case EVENT_PAD_CONNECTED:
        case EVENT_PAD_DISCONNECTED: {
            uint32_t pad;
            if (bytes < sizeof(pad))
                return;
            memcpy(&pad, data, sizeof(pad));
            // The pad number itself travels as the data pointer.
            Broadcast(
                eventId == EVENT_PAD_CONNECTED ? FRAME_MSG_GAMEPAD_CONNECTED : FRAME_MSG_GAMEPAD_DISCONNECTED,
                reinterpret_cast<void*>(uintptr_t(pad)));
            // Losing some other pad leaves the active one in charge.
            if (eventId == EVENT_PAD_DISCONNECTED && g.active && g.pad == int32_t(pad))
                SetMode(false, -1);
            return;
        }
        case EVENT_PAD_AXIS: {
            EventPadAxisData axis;
            if (bytes < sizeof(axis))
                return;
            memcpy(&axis, data, sizeof(axis));
            // Comes before the cursor test, because it can switch cursor mode on; the same event
            // then already moves the cursor.
            NoteInput(axis.pad);
            if (g.cursor.mode && axis.axis <= 1) {
                FrameGpCursorStick(axis.axis, {axis.x, axis.y});
                return;
            }
            // Must precede the lookup, as the axis number comes from the event and indexes a
            // table.
            if (axis.axis >= GAMEPAD_AXIS_COUNT)
                return;
            const uint32_t action = g.axisActions[TopModifier()][axis.axis];
            if (!action)
                return;
            FrameGamepadAxisRec rec = {axis.pad, action, axis.x, axis.y};
            WalkRaw(FRAME_GAMEPAD_AXES, FRAME_MSG_GAMEPAD_AXIS, &rec);
            return;
        }
        case EVENT_PAD_BUTTON_DOWN:
        case EVENT_PAD_BUTTON_UP: {
            uint32_t words[2];
            if (bytes < sizeof(words))
                return;
            memcpy(words, data, sizeof(words));
            NoteInput(words[0]);
            if (eventId == EVENT_PAD_BUTTON_DOWN)
                ButtonDown(words[0], words[1]);
            else
                ButtonUp(words[0], words[1]);
            return;
        }
        default:
            return;
    }
}

void FrameEnableGamepad() {
    G().support = true;
}

bool FrameIsGamepadSupportOn() {
    return G().support;
}

// Written twice: presses read mapping, so the change works at once, while ApplyFocusMapping
// rebuilds from defaults and would otherwise undo it. The copies take whole rows, which is why the
// counts must match exactly.
void FrameSetGamepadMapping(uint32_t modifierIndex, uint32_t buttonsCount,
                            const FrameGamepadKeyEntry buttons[], uint32_t axisCount,
                            const uint32_t axisActions[]) {
    ASSERTMSG(modifierIndex < OS_GAMEPAD_MODIFIER_COUNT,
              "modifierIndex >= 0 && modifierIndex < OS_GAMEPAD_MODIFIER_COUNT");
    ASSERTMSG(buttonsCount == GAMEPAD_BUTTON_COUNT, "buttonsCount == GAMEPAD_BUTTON_COUNT");
    ASSERTMSG(axisCount == GAMEPAD_AXIS_COUNT, "axisCount == GAMEPAD_AXIS_COUNT");
    Gamepad& g = G();
    memcpy(g.defaults[modifierIndex], buttons, sizeof(g.defaults[modifierIndex]));
    memcpy(g.mapping[modifierIndex], buttons, sizeof(g.mapping[modifierIndex]));
    memcpy(g.axisActions[modifierIndex], axisActions, sizeof(g.axisActions[modifierIndex]));
}

void FrameSetGamepadModifierKeys(uint32_t modifierKeyCount, const uint32_t keys[]) {
    ASSERTMSG(modifierKeyCount == OS_GAMEPAD_MODIFIER_COUNT, "modifierKeyCount == OS_GAMEPAD_MODIFIER_COUNT");
    memcpy(G().modifierKeys, keys, sizeof(G().modifierKeys));
    G().modifierKeys[0] = 0;  // slot 0 is no modifier and has no key
}

uint32_t FrameGetGamepadModifierKey(uint32_t modifierIndex) {
    ASSERTMSG(modifierIndex > 0 && modifierIndex < OS_GAMEPAD_MODIFIER_COUNT,
              "modifierIndex > 0 && modifierIndex < OS_GAMEPAD_MODIFIER_COUNT");
    return G().modifierKeys[modifierIndex];
}

// Asking for no modifier gives true even while one is held; other slots are true only on top of
// the stack, not when held beneath another.
bool FrameIsGamepadModifierActive(uint32_t modifierIndex) {
    if (modifierIndex == FRAME_GAMEPAD_MODIFIER_NONE)
        return true;
    return TopModifier() == modifierIndex;
}

void FrameSetGamepadModifierLatch(bool on) {
    Gamepad& g = G();
    if (!g.support)
        return;
    g.latch = on;
    // Latched modifiers get no release, so they would stay on for good without this.
    if (!on)
        ResetModifiers();
}

// Searches the live mapping, the focus's overrides included, from the position given in
// bindingDesc and including it. To go on after a match, the caller raises entry by one; entry 3
// works out as entry 0 of the next button. Without a match only foundKey is changed.
uint32_t FrameEnumGamepadKey(uint32_t key, FrameGamepadKeyEnum* bindingDesc) {
    ASSERTMSG(bindingDesc, "bindingDesc");
    const Gamepad& g = G();
    uint32_t position =
        (bindingDesc->slot * GAMEPAD_BUTTON_COUNT + bindingDesc->button) * 3 + bindingDesc->entry;
    for (; position < OS_GAMEPAD_MODIFIER_COUNT * GAMEPAD_BUTTON_COUNT * 3; ++position) {
        // The inverse of the sum above: entry 0 is the plain key, 1 the tap key and 2 the hold
        // key, within a button, within a slot.
        const uint32_t entry = position % 3, button = position / 3 % GAMEPAD_BUTTON_COUNT,
                       slot = position / 3 / GAMEPAD_BUTTON_COUNT;
        const FrameGamepadKeyEntry& e = g.mapping[slot][button];
        const uint32_t value = entry == 0 ? e.key : entry == 1 ? e.tapKey : e.holdKey;
        if (value == key) {
            *bindingDesc = {key, button, slot, entry};
            return 1;
        }
    }
    bindingDesc->foundKey = 0;
    return 0;
}

void FrameSetGamepadFlags(FrameId frameId, uint32_t set, uint32_t clear) {
    ASSERTMSG(frameId, "frameId");
    GpPart* part = PartOf(FrameLookup(frameId));
    // clear is applied last, so a bit in both masks ends up off.
    part->flags = (part->flags | set) & ~clear;
}

void FrameSetGamepadOverrides(FrameId frameId, uint32_t count, const FrameGamepadOverride pairs[]) {
    ASSERTMSG(frameId, "frameId");
    Frame* frame = FrameLookup(frameId);
    GpPart* part = PartOf(frame);
    // Replaces the whole list; null pairs empty it, whatever count says.
    part->overrides.assign(pairs, pairs + (pairs ? count : 0));
    if (G().focus == frame)
        ApplyFocusMapping();
}

// Registering again moves the frame to the end, behind others of its layer. Raw messages also need
// the matching flags from FrameSetGamepadFlags.
void FrameRegisterGamepadInput(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    GpPart* part = PartOf(FrameLookup(frameId));
    part->link.Unlink();
    G().inputFrames.LinkTail(part);
}

void FrameSetGamepadFocusBias(FrameId frameId, float bias) {
    ASSERTMSG(frameId, "frameId");
    PartOf(FrameLookup(frameId))->bias = bias;
}

bool FrameIsGamepadActive() {
    return G().active;
}

int32_t FrameGetActiveGamepad() {
    return G().active ? G().pad : -1;
}

FrameId FrameGetGamepadFocus() {
    return G().focus ? G().focus->id : 0;
}

// The comparison spares a remap when the focus stays the same; id 0 clears it.
void FrameSetGamepadFocus(FrameId frameId) {
    Frame* frame = frameId ? FrameLookup(frameId) : nullptr;
    if (frame != G().focus)
        SetFocus(frame);
}

void FrameGamepadFocus(FrameId frameId) {
    Gamepad& g = G();
    if (!g.support)
        return;
    ASSERTMSG(frameId, "frameId");
    Frame* frame = FrameLookup(frameId);
    // Asking for the cursor says the player is on the gamepad.
    g.preferred = true;
    GpPart* part = PartOf(frame);
    // A frame is in cursorUsers once at most, so one release undoes any number of calls.
    if (part->cursorUser)
        return;
    part->cursorUser = true;
    g.cursorUsers.push_back(frame);
    g.focusRequests.push_back(frame);
    // If the mode was already on, evaluating it does not serve the new request, so that is done
    // here; doing it in both cases would serve it twice.
    const bool wasOn = g.cursor.mode;
    FrameGpEvaluateCursorMode();  // switching on serves the request
    if (wasOn && g.cursor.mode)
        FrameGpServeFocusRequest();
}

void FrameReleaseGamepadFocus(FrameId frameId) {
    if (!G().support)
        return;
    ASSERTMSG(frameId, "frameId");
    ReleaseCursorUse(FrameLookup(frameId));
}

uint32_t FrameGamepadCursorUserCount() {
    return uint32_t(G().cursorUsers.size());
}

FrameId FrameGamepadPendingFocusRequest() {
    const Gamepad& g = G();
    return g.focusRequests.empty() ? 0 : g.focusRequests.back()->id;
}

// The assert demands that frames have let go first. The cursor is reset while the old object still
// exists; then the state is rebuilt in place, which keeps references from FrameGp usable.
void FrameGamepadReset() {
    Gamepad& g = G();
    ASSERT(!g.focus && g.modalStack.empty() && !g.inputFrames.Head() && g.cursorUsers.empty());
    FrameGpCursorReset();
    g.~Gamepad();
    new (&g) Gamepad;
}
