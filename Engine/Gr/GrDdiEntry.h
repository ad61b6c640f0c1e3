// The back-end entries by interface id. Direct3D 9 (1) and null (3) are
// built in; the OpenGL ES 3 entry (2) answers "interface not available" until
// the OpenGL ES back-end installs itself with GrDdiSetEntry at start-up.
// Tests install the recording back-end in a slot the same way.
#pragma once

#include "Engine/Gr/GrDdi.h"

// The entry of an interface (1 .. 3); another id is an assertion.
GrDdiExecuteFunc GrDdiGetEntry(int32_t interfaceId);
// Installs an entry; null restores the built-in one.
void GrDdiSetEntry(int32_t interfaceId, GrDdiExecuteFunc entry);
// Calls the entry of an interface.
int32_t GrDdiExecute(int32_t interfaceId, uint32_t contextId, uint32_t bytes, const void* records);

// The OpenGL ES slot's answer while no back-end is installed: 5 for every
// record, 0 for an empty buffer.
int32_t GrDdiUnavailableExecute(uint32_t contextId, uint32_t bytes, const void* records);
