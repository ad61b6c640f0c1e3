// Assertions: checks for programming errors. A failed check writes the crash
// report and ends the process. Input from files, servers or the player must
// never reach an assertion; reject it with an error result instead.
#pragma once

#include "Base/Os/Err.h"

#define ASSERT(expr) ((expr) ? (void)0 : ErrAssertFail(#expr, __FILE__, __LINE__))
#define ASSERTMSG(expr, text) ((expr) ? (void)0 : ErrAssertFail(text, __FILE__, __LINE__))
#define FATAL(text) ErrAssertFail(text, __FILE__, __LINE__)
