/*
 * Gives the deadlock check and the thread hooks empty bodies.
 */
#include "Base/Os/Err.h"
void ErrCheckDeadlock(ExeThread*) {}
void ErrThreadStart() {}
void ErrThreadEnd() {}
