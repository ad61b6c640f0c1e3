// The file client's record layer: decides whether a file version is present
// in the data archives, prepares the older version as the base of a delta
// transfer, and takes every arriving file through its steps: parking it in
// stream 255 when it may not run yet, loading it back, expanding and
// checking it, passing it through the front end's content hooks and storing
// it under its file id and base id, removing old versions.
//
// A stored version is reachable by its base id (the lowest id of its entry)
// and its file id (the highest); an older version kept as a delta base only
// through ids with FILE_ID_RESERVED_BIT set. Work runs in two queues of three
// priorities: the background queue on a timer, the foreground queue on the
// game thread through FileCliPump.
#pragma once

#include <cstdint>

#include "Base/Rtl/TArray.h"

struct ExeFileArchive;
struct PropContext;

// Content hooks of the download front end. classify returns class flags of a
// file's expanded content: bit 0 = process on the game thread, bit 1 = hold
// while incremental work is on. expand turns the expanded bytes into the
// form to store: *error 0 or 1, newData left empty to store the input as it
// is; given a state pointer it may return early with *state non-null and is
// called again until *state is null. The defaults pass data through.
enum : uint32_t {
    FC_CLASS_GAME_THREAD = 0x1,
    FC_CLASS_HOLD_INCREMENTAL = 0x2,
};
using FcClassifyFunc = uint32_t (*)(uint32_t bytes, const uint8_t* data);
using FcExpandFunc = void (*)(uint32_t fileId, uint32_t bytes, const uint8_t* data, uint32_t* error,
                              TArray<uint8_t>* newData, void** state);
struct FcContentHooks {
    FcClassifyFunc classify;
    FcExpandFunc expand;
};
// Null restores the pass-through defaults.
void FcArchiveSetContentHooks(const FcContentHooks* hooks);

// Attach on the thread that becomes the client thread (the game thread): its
// event context, when it has one, gets the shut-down handler for event 6.
// The background work runs with clientProp as its property context. Without
// the timer (tests), FcArchiveRunBackground drives the background queue.
void FcArchiveAttach(ExeFileArchive* primary, ExeFileArchive* staticArchive, PropContext* clientProp,
                     bool withTimer = true);
bool FcArchiveIsAttached();
// Runs what is still queued (parking what cannot finish) and detaches.
void FcArchiveShutdown();

// Whether {file id, base id} is present. Otherwise makes sure a record
// exists, gives its delta-base file id and whether the layer already holds
// the file's data (in memory or parked). The request lock may be held.
bool FcArchiveQuery(unsigned priority, uint32_t fileId, uint32_t baseId, uint32_t* deltaBase, bool* held);
// Presence only, without creating a record.
bool FcArchiveIsPresent(uint32_t fileId, uint32_t baseId);
// A downloaded file for a waiting record; takes the data. False (data freed,
// logged) when no record waits for it.
bool FcArchiveFileReceived(uint32_t fileId, uint32_t deltaBase, uint32_t crc, uint32_t uncompressedBytes,
                           uint32_t compressedBytes, TArray<uint8_t>* data);
void FcArchiveSetMode(unsigned lowestPriority, bool incremental);
void FcArchiveLowerAll();
// Demotes stored versions that the dependency table no longer names.
void FcArchiveReconcile();
// One foreground walk, on the client thread: true when a record finished.
bool FcArchiveRunForeground();
// One background walk, as the background timer runs it (for tests that
// drive the layer without the timer thread).
unsigned FcArchiveRunBackground();
