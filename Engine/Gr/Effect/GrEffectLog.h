// Warnings about effect parameters from model data: each place logs its
// first case only, so a broken model drawn every frame (or a stream of
// different broken values) costs one line and no memory.
#pragma once

#include "Base/Rtl/Log.h"

// Bumped to let every place log again (tests that look for a line).
extern unsigned g_grEffectLogGeneration;
inline void GrEffectLogRearm() {
    ++g_grEffectLogGeneration;
}

#define GR_EFFECT_LOG_ONCE(...)                              \
    do {                                                     \
        static unsigned s_loggedIn = 0;                      \
        if (s_loggedIn != g_grEffectLogGeneration + 1) {     \
            s_loggedIn = g_grEffectLogGeneration + 1;        \
            LogWrite(2, __VA_ARGS__);                        \
        }                                                    \
    } while (0)
