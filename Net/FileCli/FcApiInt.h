// What the record layer (FcArchive) calls in the request layer, and the
// dependency table both layers share. None of these may be called with the
// record lock held.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"
#include "Net/FileCli/FcDep.h"

// A file failed its expansion or its check: fetch it again, without delta
// the first time, switching servers after a second failure.
void FcApiRefetch(uint32_t fileId, uint32_t baseId);
// A new dependency table was stored; returns 0 or the parse error.
unsigned FcApiDepTableArrived(uint32_t baseId, const void* data, uint32_t bytes);
// A stored dependency table was corrupt and has been removed from the
// primary archive: logged, and fetched again after a back-off.
void FcApiReportCorrupt(uint32_t fileId, uint32_t baseId, unsigned error);
// Record work finished something: sends what may go now and finishes tasks.
void FcApiRecordsFinished(bool recordFinished);

// The dependency table, under its own lock (the last in the file client's
// lock order). Beyond the format checks a table is refused (this code) when
// an entry could never be stored as present: a file id below its base id,
// an id with the reserved bit, or a file id that is another entry's base id;
// and when a base id names one of the program's local files (below 4096).
constexpr unsigned FC_DEP_BAD_VERSION_ID = 9;
unsigned FcApiDepsParse(const void* data, uint32_t bytes);
void FcApiDepsClear();
bool FcApiDepsLoaded();
void FcApiDepsListAll(TArray<FcDepElement>* list);
unsigned FcApiDepsSort(TArray<FcDepElement>* elements, bool noDependencies);

// Tests drive the timers themselves: set before attaching, then
// FcApiRunTimers runs a due dependency-table load (one waiting out a pause
// only with elapse) and one background walk (its result: 0 idle, 2 busy,
// 3 a record finished).
void FcApiSetManualTimers(bool manual);
unsigned FcApiRunTimers(bool elapse = false);
