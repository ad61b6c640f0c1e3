// Character animation sets: for one model file, the index of its sequences
// by id and the remembered answer to "which sequence plays animation A in
// stance S". Characters of the same model file share one set; a set nobody
// uses is kept for a minute, then dropped by the next sweep.
//
// Game thread only.
#pragma once

#include "Engine/Model/MdlInst.h"

#include <cstdint>
#include <string>
#include <vector>

struct AvCharAnimSet;

AvCharAnimSet* AvCharAnimSetGet(HModel model, bool withFidgets);
// Null only sweeps.
void AvCharAnimSetRelease(AvCharAnimSet* set);
// The sequence of the animation in the stance: its id and index (a random
// variant when the model has several); false (id AV_SEQ_NONE, index 0) when
// the model has none in any stance.
bool AvCharAnimLookup(AvCharAnimSet* set, uint32_t stance, uint32_t animation, uint32_t* sequenceId,
                      uint32_t* index);
bool AvCharAnimHasSequence(AvCharAnimSet* set, uint32_t stance, uint32_t base, uint32_t* index);
uint32_t AvCharAnimRandomFidget(AvCharAnimSet* set);  // AV_SEQ_NONE: none
bool AvCharAnimHasPoint(AvCharAnimSet* set, uint32_t pointId);
// Every set goes (the views' shut-down: none may be in use).
void AvCharAnimShutdown();

// Inspection and tests.
uint32_t AvCharAnimSetCount();
uint32_t AvCharAnimSetRefs(const AvCharAnimSet* set);
// Searches made by lookups since start (a remembered answer searches none).
uint64_t AvCharAnimSearchCount();
// The millisecond clock of the sweep (null: the views' trigger clock).
void AvCharAnimSetClock(uint32_t (*now)());
// A set over given sequence ids (ascending, as a model keeps them) and
// point ids.
AvCharAnimSet* AvCharAnimSetGetFromIds(const std::u16string& name, const std::vector<uint32_t>& sequenceIds,
                                       const std::vector<uint32_t>& pointIds, bool withFidgets);
