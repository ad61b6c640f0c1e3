// Property contexts and their slot registrations.
#include "Base/Rtl/Prop.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"

#include <cstdlib>

namespace {

// Written only by static initialisers, read without locks afterwards.
PropCreateFunc s_create[PROP_SLOTS];
PropFreeFunc s_free[PROP_SLOTS];

// Static storage starts at zero, so its slots are empty and its flags of 0 mean interactive.
PropContext s_defaultContext;
// Null selects the default context; PROP_CONTEXT_NONE selects no context at all.
thread_local PropContext* t_current;

// Does not filter out PROP_CONTEXT_NONE, so a caller that reads through the result must test for
// it first.
PropContext* GetContextSafe() {
    return t_current ? t_current : &s_defaultContext;
}

// Runs at exit and frees the default context's values from the highest slot down.
void PropDestroyDefault() {
    PropContext* context = &s_defaultContext;
    ASSERT(t_current == nullptr || t_current == PROP_CONTEXT_NONE || t_current == context);
    for (unsigned slot = PROP_SLOTS; slot-- > 0;) {
        if (s_free[slot] && context->slots[slot]) {
            PropFreeFunc free = s_free[slot];
            // Cleared before the call, so the function cannot be run a second time from here.
            s_free[slot] = nullptr;
            free(context->slots[slot]);
        }
    }
}

struct PropExitHandler {
    PropExitHandler() { atexit(PropDestroyDefault); }
} s_exitHandler;

}  // namespace

unsigned PropRegisterCreate(unsigned slot, PropCreateFunc create) {
    ASSERT(slot < PROP_SLOTS);
    s_create[slot] = create;
    return slot;
}

unsigned PropRegisterFree(unsigned slot, PropFreeFunc free) {
    ASSERT(slot < PROP_SLOTS);
    s_free[slot] = free;
    return slot;
}

PropContext* PropContextCreate(uint32_t flags) {
    auto* context = static_cast<PropContext*>(MEM_ALLOC(sizeof(PropContext), MEM_FLAG_ZERO));
    // The stored flag is the inverse of the creation flag: 0 means interactive.
    context->flags = (flags & PROP_CREATE_INTERACTIVE) ? 0 : 1;

    PropContext* previous = t_current;
    // Constructors call PropGet and PropSet without naming a context, so the new one must be
    // current while they run.
    t_current = context;
    if (!(flags & PROP_CREATE_NO_CONSTRUCTORS)) {
        // In slot order, so a constructor can read the slots filled before it.
        for (unsigned slot = 0; slot < PROP_SLOTS; ++slot) {
            if (s_create[slot])
                context->slots[slot] = s_create[slot]();
        }
    }
    t_current = previous;
    return context;
}

void PropContextDestroy(PropContext* context) {
    ASSERT(context);
    PropContext* previous = t_current;
    // Destructors likewise see the dying context as current, and the reverse order keeps lower
    // slots filled for those above them.
    t_current = context;
    for (unsigned slot = PROP_SLOTS; slot-- > 0;) {
        if (s_free[slot] && context->slots[slot])
            s_free[slot](context->slots[slot]);
    }
    // A thread that destroys its own current context falls back to null instead of keeping a
    // dangling pointer.
    t_current = previous == context ? nullptr : previous;
    // With no other context current, this stops the static default context from reaching MemFree.
    ASSERTMSG(context != GetContextSafe(), "context != GetContextSafe()");
    MemFree(context);
}

PropContext* PropContextGet() {
    return t_current;
}

void PropContextSet(PropContext* context) {
    t_current = context;
}

uintptr_t PropGet(unsigned slot) {
    ASSERT(slot < PROP_SLOTS);
    if (t_current == PROP_CONTEXT_NONE)
        return 0;
    return GetContextSafe()->slots[slot];
}

void PropSet(unsigned slot, uintptr_t value) {
    ASSERT(slot < PROP_SLOTS);
    ASSERTMSG(t_current != PROP_CONTEXT_NONE, "");
    GetContextSafe()->slots[slot] = value;
}

bool PropIsInteractive() {
    // The marker is not a readable address, so the default context answers instead.
    if (t_current == PROP_CONTEXT_NONE)
        return s_defaultContext.flags == 0;
    return GetContextSafe()->flags == 0;
}

PropContext* PropDefaultContext() {
    return &s_defaultContext;
}
