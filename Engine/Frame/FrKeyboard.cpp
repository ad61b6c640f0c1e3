// Keyboard routing: the keyboard focus, the modal stack, the key remap table,
// hotkeys and character hooks, and the record of which frame received each
// key that is down, so that the key-up (and the characters of the press)
// reach the frame that got the key-down. Input-method reports go to the
// focus.
#include "Engine/Frame/FrameInputObj.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Event/EvtOs.h"

#include <cstring>
#include <memory>
#include <unordered_map>

namespace {

// A hotkey or hook registration, or the delivery of a key that is down.
struct KbNode {
    // The code a hotkey was registered for, FRAME_KEY_CHAR_HOOK for a hook, or the code sent with
    // the key-down, which may be the remapped one.
    uint32_t key;
    uint32_t flags;
    Frame* frame;
    // Place in one of the two lists of the frame's KbPart, through which everything a frame owns
    // is found when it goes away.
    TLink<KbNode> frameLink;
    // Place in a KeyEntry or in the hook list, through which the receivers of a key are found.
    TLink<KbNode> entryLink;
};

using KbNodeList = TList<KbNode>;

// A frame's keyboard data, made when first needed by PartOf and deleted in OnDestruct, which
// expects both lists to be empty.
struct KbPart {
    KbNodeList dispatchList{LINK_OFFSET(KbNode, frameLink)};  // deliveries of keys still down
    KbNodeList registerList{LINK_OFFSET(KbNode, frameLink)};  // hotkeys and the hook
};

// Nodes that share a key: the registrations for a hotkey code, or the deliveries of a key that is
// down. A pressed entry goes by the code before remapping, while its node holds the code that was
// delivered.
struct KeyEntry {
    uint32_t key;
    KbNodeList nodes{LINK_OFFSET(KbNode, entryLink)};
};

struct Keyboard {
    Frame* focus = nullptr;
    // The last element is the top modal frame.
    std::vector<Frame*> modalStack;
    // Runs parallel to modalStack: the element at an index is the focus from before that modal
    // frame came up, or null if there was none or it has gone away since.
    std::vector<Frame*> savedFocus;
    // Indexed by the incoming key code; an entry equal to its index means the key is not remapped.
    uint32_t remap[KEYS];
    std::unordered_map<uint32_t, std::unique_ptr<KeyEntry>> hotkeys;
    KbNodeList hooks{LINK_OFFSET(KbNode, entryLink)};
    // An entry means that the key is down, even when its node list is empty because nobody
    // received the key or the receiver has already been sent its key-up.
    std::unordered_map<uint32_t, std::unique_ptr<KeyEntry>> pressed;
    uint32_t imeState = 0;
    bool capsLock = false;  // toggled by each press of Caps Lock seen here

    Keyboard() {
        for (uint32_t key = 0; key < KEYS; ++key)
            remap[key] = key;
    }
};

// Made on first use and never deleted, so no destructor runs for it at program exit.
Keyboard& Kb() {
    static Keyboard* keyboard = new Keyboard;
    return *keyboard;
}

KbPart* PartOf(Frame* frame) {
    void*& slot = FramePartData(frame, FRAME_PART_KEYBOARD);
    if (!slot)
        slot = new KbPart;
    return static_cast<KbPart*>(slot);
}

// Unlike PartOf this makes nothing, so looking up or cleaning a frame without keyboard data leaves
// it without.
KbPart* PartIfAny(Frame* frame) {
    return static_cast<KbPart*>(FramePartData(frame, FRAME_PART_KEYBOARD));
}

// A node sits in two lists at once and must leave both before it is deleted, or one of them would
// keep a dangling link.
void FreeNode(KbNode* node) {
    node->frameLink.Unlink();
    node->entryLink.Unlink();
    delete node;
}

// Null counts as not shown, which lets Beats be called without a current receiver.
bool ShownAndEnabled(const Frame* frame) {
    return frame && FrameStateShownInTree(frame) && FrameStateEnabledInTree(frame);
}

void SendFocus(Frame* frame, bool gained) {
    // The flag is passed as the pointer value itself, 1 or 0; a receiver must not follow it.
    FrameMsgSend(frame, FRAME_MSG_FOCUS, reinterpret_cast<void*>(uintptr_t(gained ? 1 : 0)), nullptr);
}

// Takes the focus away from the frame that has it: clears its state bit and
// tells it.
void DropFocus() {
    Keyboard& kb = Kb();
    Frame* old = kb.focus;
    if (!old)
        return;
    // Cleared before anything is sent, so a handler that asks for the focus sees none, and a
    // handler that sets a new one does not have it wiped afterwards.
    kb.focus = nullptr;
    FrameStateChange(old, 0, FRAME_STATE_FOCUS, 0);
    SendFocus(old, false);
}

// Outside the top modal frame's subtree while a modal frame is up.
bool BlockedByModal(const Frame* frame) {
    Keyboard& kb = Kb();
    // The frame that has the focus is exempt, even when it lies outside the modal frame.
    return frame != kb.focus && !kb.modalStack.empty() && !FrameKbUnderTopModal(frame);
}

// Whether candidate c (flags fc) beats receiver r (flags fr) for key k.
bool Beats(Frame* c, uint32_t fc, Frame* r, uint32_t fr, uint32_t key) {
    // The rules run from strongest to weakest, and the first one that tells the two apart decides.
    // A null receiver fails the second check, so any candidate that is visible, enabled and not
    // blocked beats it.
    Keyboard& kb = Kb();
    if (!ShownAndEnabled(c) || BlockedByModal(c))
        return false;
    if (!ShownAndEnabled(r) || BlockedByModal(r))
        return true;
    // Holds only the flags in which the two differ; a flag that both or neither have falls through
    // to the next rule.
    const uint32_t d = fr ^ fc;
    // The focus enters with flags 0, so a registered hotkey on F5 takes the key from it. The same
    // hotkey on Q loses to the focus further down unless it has the override flag.
    if (key >= KEY_F1 && key <= KEY_F12 && (d & FRAME_HOTKEY_REGISTERED))
        return (fc & FRAME_HOTKEY_REGISTERED) != 0;
    if (d & FRAME_HOTKEY_OVERRIDE)
        return (fc & FRAME_HOTKEY_OVERRIDE) != 0;
    if (r == kb.focus)
        return false;
    if (c == kb.focus)
        return true;
    // A hotkey for an exact combination goes before one that accepts any modifiers.
    if (d & FRAME_HOTKEY_ANY_MODIFIERS)
        return !(fc & FRAME_HOTKEY_ANY_MODIFIERS);
    // The greater draw order wins. On a tie the receiver stays, so in a list the node linked first
    // is kept.
    return FrameDrawOrderOf(c) > FrameDrawOrderOf(r);
}

// A modifier key counts as its own modifier: a plain hotkey on Ctrl requires Ctrl, because the
// modifiers of that key-down already include it.
uint32_t RequiredMods(const KbNode* node, uint32_t key) {
    uint32_t mods = 0;
    if ((node->flags & FRAME_HOTKEY_ALT) || key == KEY_ALT)
        mods |= FRAME_MOD_ALT;
    if ((node->flags & FRAME_HOTKEY_CTRL) || key == KEY_CTRL)
        mods |= FRAME_MOD_CTRL;
    if ((node->flags & FRAME_HOTKEY_SHIFT) || key == KEY_SHIFT)
        mods |= FRAME_MOD_SHIFT;
    return mods;
}

// The best node of a list for the lookup code, starting from no receiver. The
// candidate comparison sends no messages, so the list cannot change under
// the walk.
KbNode* BestOf(KbNodeList& nodes, uint32_t lookupKey, uint32_t mods, uint32_t physicalKey) {
    KbNode* best = nullptr;
    for (KbNode* node : nodes) {
        // Modifiers must match exactly: a Ctrl+Q hotkey is passed over when Ctrl and Shift are
        // both down.
        if (!(node->flags & FRAME_HOTKEY_ANY_MODIFIERS) && RequiredMods(node, lookupKey) != mods)
            continue;
        // The function-key rule goes by the key that was pressed, while the modifier test above
        // goes by the code looked up; the two differ when the key is remapped.
        if (Beats(node->frame, node->flags, best ? best->frame : nullptr, best ? best->flags : 0, physicalKey))
            best = node;
    }
    return best;
}

KbNode* HotkeyLookup(uint32_t key, uint32_t mods, uint32_t physicalKey) {
    Keyboard& kb = Kb();
    const auto found = kb.hotkeys.find(key);
    if (found == kb.hotkeys.end())
        return nullptr;
    return BestOf(found->second->nodes, key, mods, physicalKey);
}

// Sends the frame a key-up for every key it still holds; stops when the
// frame goes away.
void ReleaseHeldKeys(Frame* frame) {
    KbPart* part = PartIfAny(frame);
    if (!part)
        return;
    // Kept apart from the frame, because a handler may destroy the frame and its id could then no
    // longer be read from it.
    const FrameId frameId = frame->id;
    // Starts from the head each time, since a handler may change the list while the message is
    // sent.
    while (KbNode* node = part->dispatchList.Head()) {
        ASSERTMSG(node->frame == frame, "node->frame == frame");
        FrameKeyCodeRec rec = {node->key, 0, 0};
        // Freed before the send, so a handler that gets back here cannot release the same key
        // twice. The pressed entry stays without this node, so the later real key-up sends this
        // frame nothing.
        FreeNode(node);
        FrameMsgSend(frame, FRAME_MSG_KEY_UP, &rec, nullptr);
        if (!FrameIsValid(frameId))
            return;
    }
}

void RemoveRegistrations(Frame* frame) {
    if (KbPart* part = PartIfAny(frame)) {
        while (KbNode* node = part->registerList.Head())
            FreeNode(node);
    }
}

void OnChainBuilt(Frame* frame) {
    if (!(frame->styles & FRAME_STYLE_MODAL))
        return;
    Keyboard& kb = Kb();
    kb.modalStack.push_back(frame);
    // The old focus must be stored before DropFocus clears it. Both stacks are pushed together to
    // keep their indexes matched.
    kb.savedFocus.push_back(kb.focus);
    DropFocus();
}

void OnStateChanged(Frame* frame, uint32_t newState, uint32_t changed) {
    Keyboard& kb = Kb();
    // Tests the focus and not the changed frame, since hiding a parent hides a focus further down
    // as well.
    if (FrameStateShownChanged(newState, changed) && kb.focus && !FrameStateShownInTree(kb.focus))
        DropFocus();
    // True only when the disabled bit has just been set. A disabled frame gets its key-ups now;
    // one being destroyed gets them in OnRelease.
    if ((changed & newState & FRAME_STATE_DISABLED) && !(frame->state & FRAME_STATE_DESTROYING))
        ReleaseHeldKeys(frame);
}

void OnRelease(Frame* frame) {
    Keyboard& kb = Kb();
    if (frame->styles & FRAME_STYLE_MODAL) {
        ASSERTMSG(!kb.modalStack.empty(), "s_modalStack.Count()");
        // A modal frame need not be on top when it goes, so it is searched for from the top down.
        // If it is missing, the index wraps to size_t(-1), which the assert below catches.
        size_t index = kb.modalStack.size();
        while (index-- > 0 && kb.modalStack[index] != frame) {
        }
        ASSERTMSG(index != size_t(-1), "index != (unsigned)-1");
        Frame* saved = kb.savedFocus[index];
        // The frame leaves both stacks before the focus moves, so handlers of the focus messages
        // no longer find it among the modal frames.
        kb.modalStack.erase(kb.modalStack.begin() + long(index));
        kb.savedFocus.erase(kb.savedFocus.begin() + long(index));
        if (saved)
            FrameSetFocus(saved->id);
        else
            FrameSetFocus(0);
    }
    // A focus that could not move on (the saved frame is hidden) must not
    // stay on a frame that is going away.
    if (kb.focus == frame)
        DropFocus();
    // Modal frames still up may have this frame stored as the focus to return to; null makes them
    // restore none instead of a dead pointer.
    for (Frame*& saved : kb.savedFocus) {
        if (saved == frame)
            saved = nullptr;
    }
    // Removed before the key-ups go out, so a handler of those can no longer reach this frame
    // through its hotkeys or hook.
    RemoveRegistrations(frame);
    ReleaseHeldKeys(frame);
}

// OnRelease must have run by now: it gives up the focus and empties both lists, and the asserts
// check that before the part is deleted.
void OnDestruct(Frame* frame) {
    KbPart* part = PartIfAny(frame);
    ASSERTMSG(Kb().focus != frame, "Frame::FromKey(this)!= s_focus");
    if (part) {
        ASSERTMSG(!part->dispatchList.Head(), "!m_dispatchList.Head()");
        ASSERTMSG(!part->registerList.Head(), "!m_registerList.Head()");
        delete part;
        FramePartData(frame, FRAME_PART_KEYBOARD) = nullptr;
    }
}

// A focus that gets disabled remains the focus, so this check is what keeps characters and
// input-method messages from it.
Frame* FocusForIme() {
    Frame* focus = Kb().focus;
    return ShownAndEnabled(focus) ? focus : nullptr;
}

// Copies the front of the payload into a typed record; longer payloads are accepted, short or
// missing ones refused.
template <typename T>
bool Read(const void* data, uint32_t bytes, T* out) {
    if (!data || bytes < sizeof(T))
        return false;
    memcpy(out, data, sizeof(T));
    return true;
}

}  // namespace

const FramePartHooks g_frameKeyboardHooks = {nullptr, OnChainBuilt, OnStateChanged, nullptr, OnRelease, OnDestruct, true};

// With no modal frame up every frame passes. Otherwise the walk goes from the frame itself up
// through its parents, so the modal frame counts as under itself.
bool FrameKbUnderTopModal(const Frame* frame) {
    Keyboard& kb = Kb();
    if (kb.modalStack.empty())
        return true;
    const Frame* modal = kb.modalStack.back();
    for (const Frame* at = frame; at; at = FrameRelParent(at)) {
        if (at == modal)
            return true;
    }
    return false;
}

const std::vector<Frame*>& FrameKbModalStack() {
    return Kb().modalStack;
}

// Returns 0 when nothing was done, because the frame already has the focus or is hidden, and 1
// once the old focus has been dropped. Id 0 leaves no frame with the focus.
uint32_t FrameSetFocus(FrameId frameId) {
    Keyboard& kb = Kb();
    Frame* next = frameId ? FrameLookup(frameId) : nullptr;
    if (next == kb.focus)
        return 0;
    if (next && !FrameStateShownInTree(next))
        return 0;
    DropFocus();
    // The handlers run by DropFocus may have set another focus or destroyed this frame. Their
    // choice then stands, and next must not be used.
    if (next && (kb.focus || !FrameIsValid(frameId)))
        return 1;
    // Set before the state change and the message, so handlers of both already find the new focus.
    kb.focus = next;
    if (next) {
        FrameStateChange(next, FRAME_STATE_FOCUS, 0, 0);
        SendFocus(next, true);
    }
    return 1;
}

FrameId FrameGetFocus() {
    Frame* focus = Kb().focus;
    return focus ? focus->id : 0;
}

// Keeps a frame's registrations for one key free of overlap. After Ctrl+Q, registering Q with any
// modifiers frees the Ctrl+Q node; a later Shift+Q adds nothing, since the wider one covers it.
void FrameRegisterHotkey(FrameId frameId, uint32_t key, uint32_t flags) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    Keyboard& kb = Kb();
    std::unique_ptr<KeyEntry>& entry = kb.hotkeys[key];
    if (!entry) {
        entry = std::make_unique<KeyEntry>();
        entry->key = key;
    }
    const uint32_t registered = flags | FRAME_HOTKEY_REGISTERED;
    for (KbNode* node = entry->nodes.Head(); node;) {
        // Read before the node may be freed, as its link goes with it.
        KbNode* next = entry->nodes.Next(node);
        if (node->frame == frame) {
            if (node->flags == registered || (node->flags & FRAME_HOTKEY_ANY_MODIFIERS))
                return;  // the existing registration covers it
            if (flags & FRAME_HOTKEY_ANY_MODIFIERS)
                FreeNode(node);
        }
        node = next;
    }
    KbNode* node = new KbNode{key, registered, frame, {}, {}};
    // The node goes into both lists: the entry finds it by key, the frame's part frees it when the
    // frame goes.
    entry->nodes.LinkTail(node);
    PartOf(frame)->registerList.LinkTail(node);
}

// Frees the registrations whose flags match exactly, leaving aside the registered bit that
// FrameRegisterHotkey adds. A character hook is not removed this way.
void FrameUnregisterHotkey(FrameId frameId, uint32_t key, uint32_t flags) {
    ASSERT(frameId);
    KbPart* part = PartIfAny(FrameLookup(frameId));
    if (!part)
        return;
    for (KbNode* node = part->registerList.Head(); node;) {
        KbNode* next = part->registerList.Next(node);
        if (node->key == key && key != FRAME_KEY_CHAR_HOOK &&
            (node->flags & ~FRAME_HOTKEY_REGISTERED) == (flags & ~FRAME_HOTKEY_REGISTERED))
            FreeNode(node);
        node = next;
    }
}

void FrameUnregisterHotkeys(FrameId frameId) {
    ASSERT(frameId);
    // The hook hangs in the same list as the hotkeys, so this removes it as well.
    RemoveRegistrations(FrameLookup(frameId));
}

void FrameSetCharHook(FrameId frameId, uint32_t flags) {
    ASSERT(frameId);
    Frame* frame = FrameLookup(frameId);
    KbPart* part = PartOf(frame);
    // A frame has at most one hook; a new one replaces the old one along with its flags.
    FrameUnregisterAnyKey(frameId);
    KbNode* node = new KbNode{FRAME_KEY_CHAR_HOOK, flags, frame, {}, {}};
    Kb().hooks.LinkTail(node);
    part->registerList.LinkTail(node);
}

// The value becomes the hook's flags, so it decides about modifiers and repeats.
void FrameRegisterAnyKey(FrameId frameId, uint32_t value) {
    FrameSetCharHook(frameId, value);
}

void FrameUnregisterAnyKey(FrameId frameId) {
    ASSERT(frameId);
    KbPart* part = PartIfAny(FrameLookup(frameId));
    if (!part)
        return;
    for (KbNode* node = part->registerList.Head(); node;) {
        KbNode* next = part->registerList.Next(node);
        if (node->key == FRAME_KEY_CHAR_HOOK)
            FreeNode(node);
        node = next;
    }
}

void FrameSetKeyRemapTable(uint32_t count, const uint32_t keys[]) {
    ASSERTMSG(count == KEYS, "count == arrsize(s_remapTable)");
    // Keys already down are not affected: their nodes keep the code that was delivered, so the
    // key-up still matches the key-down.
    memcpy(Kb().remap, keys, sizeof(Kb().remap));
    FrameBroadcastSys(FRAME_MSG_KEYMAP_CHANGED, nullptr, nullptr);
}

void FrameGetKeyRemapTable(uint32_t count, uint32_t keys[]) {
    ASSERTMSG(count == KEYS, "count == arrsize(s_remapTable)");
    memcpy(keys, Kb().remap, sizeof(Kb().remap));
}

// Lists the keys that are mapped to a code, one for each call. Starting at index 0 with entries 5
// and 9 mapped to it, the calls give 5 and then 9, and the third returns false with the index at
// KEYS.
bool FrameEnumOsKey(uint32_t key, uint32_t* enumIndex, uint32_t* osKey) {
    ASSERTMSG(enumIndex, "enumIndex");
    ASSERTMSG(osKey, "osKey");
    for (uint32_t code = *enumIndex; code < KEYS; ++code) {
        if (Kb().remap[code] == key) {
            *osKey = code;
            *enumIndex = code + 1;
            return true;
        }
    }
    *enumIndex = KEYS;
    return false;
}

bool FrameIsKeyDown(uint32_t key) {
    ASSERTMSG(key < KEYS, "key < KEYS");
    // Asks the event system, so it holds for keys that no frame received too; the remap table is
    // not applied.
    return EvtOsIsKeyDown(key);
}

bool FrameIsKeyToggled(uint32_t key) {
    ASSERTMSG(key == KEY_CAPS_LOCK, "No valid case for switch variable 'key'");
    // Counted from the presses seen here, starting from off, and not read from the system.
    return Kb().capsLock;
}

uint32_t FrameGetImeState() {
    return Kb().imeState;
}

// The new state is stored even when no frame can be told. The return value is the language held
// before.
uint32_t FrameKbImeState(uint32_t, uint32_t mode, uint32_t language) {
    Keyboard& kb = Kb();
    const uint32_t old = kb.imeState;
    kb.imeState = language;
    uint32_t pair[2] = {mode, language};
    if (Frame* focus = FocusForIme())
        FrameMsgSend(focus, FRAME_MSG_IME_STATE_WORDS, pair, nullptr);
    return old;
}

void FrameInputOnKeyDown(uint32_t key, uint32_t repeat, uint32_t mods) {
    Keyboard& kb = Kb();
    // Comes before the early returns below, so the press counts whoever takes the key; repeats of
    // a held key do not toggle it.
    if (key == KEY_CAPS_LOCK && !repeat)
        kb.capsLock = !kb.capsLock;
    // A key taken here or by the gamepad never enters the pressed table, so its key-up finds no
    // entry and sends nothing.
    if (key == KEY_ESCAPE && FrameMouseEscape())
        return;
    if (FrameGamepadKeyDown(key))
        return;
    // The gamepad counts as inactive when a key it does not take arrives after it has been idle
    // for 2000 ms or more.
    if (FrameGamepadGetIdleMs() >= 2000)
        FrameGamepadSetInactive();
    KeyEntry* entry = nullptr;
    // Only a new press gets an entry. For a repeat it stays null, so no second delivery is
    // recorded and a press ends in a single key-up.
    if (!repeat) {
        if (kb.pressed.count(key))
            return;  // already down: a second key-down without its key-up
        std::unique_ptr<KeyEntry>& made = kb.pressed[key];
        made = std::make_unique<KeyEntry>();
        made->key = key;
        entry = made.get();
    }
    // The focus is the receiver to beat, with flags 0. Without a focus any hotkey that is not
    // barred wins.
    Frame* receiver = kb.focus;
    uint32_t flags = 0;
    uint32_t delivered = key;
    if (KbNode* node = HotkeyLookup(key, mods, key); node && Beats(node->frame, node->flags, receiver, flags, key)) {
        receiver = node->frame;
        flags = node->flags;
    }
    // The remapped code is looked up second and must beat the winner so far. Only if it does is
    // the remapped code delivered; otherwise the receiver gets the code of the key itself.
    if (key < KEYS && kb.remap[key] != key) {
        const uint32_t remapped = kb.remap[key];
        if (KbNode* node = HotkeyLookup(remapped, mods, key);
            node && Beats(node->frame, node->flags, receiver, flags, key)) {
            receiver = node->frame;
            flags = node->flags;
            delivered = remapped;
        }
    }
    if (!receiver)
        return;
    // A held key repeats for the focus, but for a hotkey only if it asked for repeats.
    if (repeat && !(flags & FRAME_HOTKEY_REPEAT) && receiver != kb.focus)
        return;
    // Recorded before the message goes out, so a receiver that is disabled or released in its
    // handler can still be sent its key-up.
    if (entry) {
        KbNode* node = new KbNode{delivered, flags, receiver, {}, {}};
        entry->nodes.LinkTail(node);
        PartOf(receiver)->dispatchList.LinkTail(node);
    }
    FrameKeyCodeRec rec = {delivered, repeat, mods};
    FrameMsgSend(receiver, FRAME_MSG_CHAR, &rec, nullptr);
}

void FrameInputOnKeyUp(uint32_t key, uint32_t repeat, uint32_t mods) {
    Keyboard& kb = Kb();
    if (FrameGamepadKeyUp(key))
        return;
    if (FrameGamepadGetIdleMs() >= 2000)
        FrameGamepadSetInactive();
    const auto found = kb.pressed.find(key);
    if (found == kb.pressed.end())
        return;
    // Taken out of the table before any message is sent, so handlers already find the key up and
    // cannot disturb the entry in use here.
    std::unique_ptr<KeyEntry> entry = std::move(found->second);
    kb.pressed.erase(found);
    while (KbNode* node = entry->nodes.Head()) {
        Frame* frame = node->frame;
        // Uses the code stored at the key-down, so both messages agree even if the table was
        // changed in between.
        FrameKeyCodeRec rec = {node->key, repeat, mods};
        FreeNode(node);
        FrameMsgSend(frame, FRAME_MSG_KEY_UP, &rec, nullptr);
    }
}

void FrameInputOnChar(const void* data, uint32_t bytes) {
    EventCharData event;
    if (!Read(data, bytes, &event))
        return;
    Keyboard& kb = Kb();
    FrameKeyRec rec = {char16_t(event.character), event.flag, event.mods};
    // A matching hook keeps the character from the focus, even when it is a repeat that the hook
    // itself does not want.
    if (KbNode* hook = BestOf(kb.hooks, FRAME_KEY_CHAR_HOOK, event.mods, FRAME_KEY_CHAR_HOOK)) {
        if (!event.flag || (hook->flags & FRAME_HOTKEY_REPEAT))
            FrameMsgSend(hook->frame, FRAME_MSG_KEY, &rec, nullptr);
        return;
    }
    Frame* focus = FocusForIme();
    // Only characters of a key that went down while the focus received keys.
    KbPart* part = focus ? PartIfAny(focus) : nullptr;
    // If a hotkey of another frame took Q, the focus holds no record of it and no q is typed
    // there, unless it holds some other key.
    if (part && part->dispatchList.Head())
        FrameMsgSend(focus, FRAME_MSG_KEY, &rec, nullptr);
}

// Goes straight to the focus, past the hooks and without a key having to be down.
void FrameInputOnCharPosted(const void* data, uint32_t bytes) {
    EventCharData event;
    if (!Read(data, bytes, &event))
        return;
    FrameKeyRec rec = {char16_t(event.character), event.flag, event.mods};
    if (Frame* focus = FocusForIme())
        FrameMsgSend(focus, FRAME_MSG_KEY, &rec, nullptr);
}

void FrameInputOnIme(uint32_t eventId, const void* data, uint32_t bytes) {
    const auto* bytesIn = static_cast<const uint8_t*>(data);
    switch (eventId) {
        case EVENT_IME_CAND_CHANGE:
        case EVENT_IME_CAND_OPEN: {
            // The data pointer set below leads into the event's own payload, so a receiver must
            // copy what it wants to keep beyond the message.
            FrameImeBlockRec rec{};
            if (!data || bytes < sizeof(rec.header))
                return;
            memcpy(rec.header, data, sizeof(rec.header));
            rec.data = bytesIn + sizeof(rec.header);
            if (Frame* focus = FocusForIme())
                FrameMsgSend(focus, eventId == EVENT_IME_CAND_CHANGE ? FRAME_MSG_IME_CAND_CHANGE
                                                                     : FRAME_MSG_IME_CAND_OPEN,
                             &rec, nullptr);
            return;
        }
        case EVENT_IME_CAND_CLOSE:
            if (Frame* focus = FocusForIme())
                FrameMsgSend(focus, FRAME_MSG_IME_CAND_CLOSE, nullptr, nullptr);
            return;
        case EVENT_IME_READING: {
            FrameImeReadingRec rec{};
            if (!data || bytes < sizeof(rec.header))
                return;
            memcpy(rec.header, data, sizeof(rec.header));
            rec.data = bytesIn + sizeof(rec.header);
            Frame* focus = FocusForIme();
            if (!focus)
                return;
            // A report with zero in this word goes out as a close, so frames need not handle an
            // empty reading.
            if (rec.header[1])
                FrameMsgSend(focus, FRAME_MSG_IME_READING, &rec, nullptr);
            else
                FrameMsgSend(focus, FRAME_MSG_IME_READING_CLOSE, nullptr, nullptr);
            return;
        }
        case EVENT_IME_READING_CLOSE:
            if (Frame* focus = FocusForIme())
                FrameMsgSend(focus, FRAME_MSG_IME_READING_CLOSE, nullptr, nullptr);
            return;
        case EVENT_IME_SELECTION: {
            uint32_t words[3];
            if (!data || bytes < sizeof(words))
                return;
            memcpy(words, data, sizeof(words));
            if (Frame* focus = FocusForIme())
                FrameMsgSend(focus, FRAME_MSG_IME_SELECTION, words, nullptr);
            return;
        }
        case EVENT_IME_COMPOSITION: {
            uint32_t words[9];
            if (!data || bytes < sizeof(words))
                return;
            memcpy(words, data, sizeof(words));
            // Word 5 counts the clauses, words 6 and 7 are the byte counts of
            // the text and the clauses behind the record; both must lie
            // inside the event.
            const uint64_t textBytes = words[6], clauseBytes = words[7];
            // With 36 bytes of words, two characters (4 bytes) and one clause (12 bytes), the
            // event must hold at least 52. The sums are done in 64 bits so that huge counts cannot
            // wrap and pass; an odd byte count cannot be UTF-16 text.
            if (sizeof(words) + textBytes + clauseBytes > bytes || (textBytes & 1) ||
                uint64_t(words[5]) * 12 > clauseBytes)
                return;
            FrameImeCompositionRec rec{};
            memcpy(rec.words, words, sizeof(rec.words));
            rec.text = reinterpret_cast<const char16_t*>(bytesIn + sizeof(words));
            // Halves the byte count into UTF-16 units, so 4 bytes give 2. Readers must go by this
            // length, as no terminator is checked for.
            rec.textLength = words[6] / 2;
            // The clauses follow the text directly; null stands for none.
            rec.clauses = words[5] ? bytesIn + sizeof(words) + textBytes : nullptr;
            rec.clauseCount = words[5];
            if (Frame* focus = FocusForIme())
                FrameMsgSend(focus, FRAME_MSG_IME_COMPOSITION, &rec, nullptr);
            return;
        }
        default:
            return;
    }
}

// Needs the focus and the modal stack cleared first. Frees the deliveries of keys still down
// without sending key-ups and puts the remap table back to identity; hotkeys and hooks are not
// touched, as they go with their frames.
void FrameKbReset() {
    Keyboard& kb = Kb();
    ASSERT(!kb.focus && kb.modalStack.empty());
    for (auto& [key, entry] : kb.pressed) {
        while (KbNode* node = entry->nodes.Head())
            FreeNode(node);
    }
    kb.pressed.clear();
    for (uint32_t key = 0; key < KEYS; ++key)
        kb.remap[key] = key;
    kb.imeState = 0;
    kb.capsLock = false;
}
