// The registry of named shader constants: every name a material program or
// precompiled shader reads gets one program-wide id, in registration order
// from 0, so that the renderer's users and every back-end name a constant's
// value the same way. Entries live for the whole run.
#pragma once

#include <cstdint>

// The named constant's id, registering it with that many registers when it
// is new. A known name with another register count keeps the smaller count
// (with a warning).
uint32_t GrMatConstRegister(const char name[], uint32_t registers);
// GrMatConstRegister with one register.
uint32_t GrMatConstGetId(const char name[]);
// The registered name, or an empty string for an id never handed out.
const char* GrMatConstGetName(uint32_t id);
// The register count of a registered id; 0 for an unknown one.
uint32_t GrMatConstGetRegisters(uint32_t id);
