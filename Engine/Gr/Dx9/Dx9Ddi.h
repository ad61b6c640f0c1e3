// The Direct3D 9 back-end's entry. Direct3D 9 does not exist on this
// platform, so the entry behaves as it does when its library cannot be
// loaded: it binds its thread and walks the records like every back-end, and
// answers 5 (interface not available) to each record (9 to command numbers
// that are no commands). A probe therefore never chooses it.
#pragma once

#include <cstdint>

int32_t Dx9DdiExecute(uint32_t contextId, uint32_t bytes, const void* records);
