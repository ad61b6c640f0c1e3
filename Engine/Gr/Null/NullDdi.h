// The null back-end: accepts nothing. Every call answers 7 (unsupported), so
// it is never chosen and never holds a device.
#pragma once

#include <cstdint>

int32_t NullDdiExecute(uint32_t contextId, uint32_t bytes, const void* records);
