// The per-thread property context: 24 slots, each owned by one module, that
// hold the per-game state of the thread running game logic. Modules register
// a constructor and a destructor for their slot from a static initialiser.
#pragma once

#include <cstdint>

constexpr unsigned PROP_SLOTS = 24;

enum PropSlot : unsigned {
    PROP_SLOT_RANDOM = 0,
    PROP_SLOT_TIME = 1,
    PROP_SLOT_AGENT = 2,
    PROP_SLOT_EVENT = 3,
    PROP_SLOT_MAP = 5,
    PROP_SLOT_TEXT = 6,
    PROP_SLOT_FILECLI = 8,
    PROP_SLOT_MSG = 9,
    PROP_SLOT_ACCOUNT = 10,
    PROP_SLOT_CHAR = 11,
    PROP_SLOT_CINEMATIC = 12,
    PROP_SLOT_GADGET = 14,
    PROP_SLOT_GUILD = 15,
    PROP_SLOT_ITEM = 16,
    PROP_SLOT_MISSION = 17,
    PROP_SLOT_PARTY = 19,
    PROP_SLOT_TRADE = 22,
};

enum : uint32_t {
    PROP_CREATE_INTERACTIVE = 1,     // clear: the context's flag word says "not interactive"
    PROP_CREATE_NO_CONSTRUCTORS = 2, // all slots start at 0
};

struct PropContext {
    uintptr_t slots[PROP_SLOTS];
    uint32_t flags;  // 1 = not interactive
};

using PropCreateFunc = uintptr_t (*)();
using PropFreeFunc = void (*)(uintptr_t value);

// Installed as a thread's current context, it means "no properties at all":
// PropGet answers 0 and PropSet is a programming error.
inline PropContext* const PROP_CONTEXT_NONE = reinterpret_cast<PropContext*>(~uintptr_t(0));

unsigned PropRegisterCreate(unsigned slot, PropCreateFunc create);
unsigned PropRegisterFree(unsigned slot, PropFreeFunc free);

PropContext* PropContextCreate(uint32_t flags);
void PropContextDestroy(PropContext* context);
PropContext* PropContextGet();
void PropContextSet(PropContext* context);

uintptr_t PropGet(unsigned slot);
void PropSet(unsigned slot, uintptr_t value);
bool PropIsInteractive();

// The static context used by threads without one of their own.
PropContext* PropDefaultContext();
