// The sound cache: one entry per sound file (and per 2-D/pan/frequency/3-D
// variant) that opens the file, waits for its data, turns it into a device
// sound through a decode task (or a stream per sound, or a compiled script)
// and hands each sound of the file a voice. Entries whose sounds have all
// ended stay cached, least recently used first, until the cache is over its
// byte budget. Game thread only.
#pragma once

#include <cstdint>

class CSoundHandle;
struct SndPlayInfo;

// The budget by the machine's memory: 16 MiB below 272 MiB or on OpenAL,
// 32 MiB below 400 MiB, else 64 MiB.
void SndCacheSetBudget();
void SndCacheSetBudgetBytes(uint32_t bytes);
uint32_t SndCacheGetBudget();

// Finds or makes the entry of `name` and creates its sound.
void SndCacheRequest(const char16_t name[], CSoundHandle* handle, const SndPlayInfo& info);
// One load step for every entry waiting for data (each frame).
void SndCacheUpdate();
// Deletes entries without sounds, oldest first, while over the budget.
void SndCacheTrim();
// Deletes every entry that holds no compiled script (device sounds of a
// device that goes away). Both this and the shut-down come after the decode
// thread has stopped: entries hold the data its tasks read.
void SndCacheDropAudio();
void SndCacheShutdown();

// A missing file id: asks for it to be fetched (first: the first ask of this
// wait); true while a fetch may still bring it (the entry then waits, opening
// the file again each step, for up to SND_CACHE_FETCH_MS). Without a fetcher
// a missing file is given up.
using SndCacheFetch = bool (*)(uint32_t fileId, bool first);
void SndCacheSetFetcher(SndCacheFetch fetch);
// Asks the fetcher set above (music tracks open their files themselves);
// false without one.
bool SndCacheFetchFile(uint32_t fileId, bool first);
constexpr uint32_t SND_CACHE_FETCH_MS = 30000;

uint32_t SndCacheBytes();
unsigned SndCacheEntryCount();
unsigned SndCachePendingCount();
unsigned SndCacheLruCount();
