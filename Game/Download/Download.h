// The download front end: the one place through which the game asks for data
// files that are not yet in the local archive. Request flags become file-
// client priorities and options; requests can be batched while a loading
// phase runs; cancelable requests are kept so they can be cancelled all at
// once or held back and re-issued around a suspension; completion callbacks
// run when everything asked for has arrived; and the loading screen and the
// update step get a progress estimate. Everything runs on the game thread.
#pragma once

#include <cstdint>

#include "Net/FileCli/FcApi.h"

enum : uint32_t {
    DOWNLOAD_FLAG_CANCELABLE = 0x1,
    DOWNLOAD_FLAG_TRACK = 0x2,
    DOWNLOAD_FLAG_DEPENDENCIES = 0x4,
    DOWNLOAD_FLAG_LOW_PRIORITY = 0x8,
    DOWNLOAD_FLAG_HIGH_PRIORITY = 0x10,
    DOWNLOAD_FLAG_ALL_DEPENDENCIES = 0x20,
    DOWNLOAD_FLAG_CANCELABLE_EXTRA = 0x10000,
};

// Progress kinds of DownloadGetProgress.
enum : uint32_t {
    DOWNLOAD_KIND_CONNECTING = 0,
    DOWNLOAD_KIND_DOWNLOADING = 2,
    DOWNLOAD_KIND_EXPANDING = 3,
    DOWNLOAD_KIND_DONE = 4,
    DOWNLOAD_KIND_NO_SERVER = 5,
};

constexpr uint32_t DOWNLOAD_POSITION_DONE = 4096;
constexpr uint32_t DOWNLOAD_DEFAULT_FILE_BYTES = 15360;

// What the front end uses of the file client; the real one by default,
// tests put a fake in its place.
struct DownloadFileClient {
    uint32_t (*request)(const uint32_t* ids, unsigned count, uint32_t options);
    unsigned (*state)(uint32_t requestId);
    unsigned (*progress)(FileCliProgress* progress);
    void (*cancel)(uint32_t requestId);
    void (*setMode)(uint32_t mode);
    unsigned (*pump)();
    void (*autoCommit)(bool on);  // the main archive's automatic commit
    uint32_t (*nowMs)();
};
void DownloadSetFileClient(const DownloadFileClient* client);  // null: the real one

using DownloadCallback = void (*)();

void DownloadEnable(bool enable);
bool DownloadIsEnabled();
bool DownloadIsBusy();
void DownloadRequestFiles(uint32_t count, const uint32_t fileIds[], uint32_t flags);
// What DownloadFetchFile says of a file.
enum DownloadFetchState : uint32_t {
    DOWNLOAD_FETCH_WAITING = 0,  // asked of the file servers; not arrived yet
    DOWNLOAD_FETCH_ENDED = 1,    // the request finished: the file arrived or the servers lack it
    DOWNLOAD_FETCH_OFF = 2,      // downloads are disabled: nothing was asked
};
// A file needed now that the archive lacks (art about to show, a sound about
// to play): asked of the file servers at high priority on the first call,
// never twice for one file (until DownloadClose), then followed until the
// request finishes. Callers look in the archive again once it ended.
DownloadFetchState DownloadFetchFile(uint32_t fileId);
// Fetches asked for whose request still runs.
unsigned DownloadFetchPendingCount();
// The same for the sound cache's fetcher: true while the fetch may still
// bring the file (first is not needed: the front end keeps its own record).
bool DownloadFetchMissing(uint32_t fileId, bool first);
void DownloadCancelAll();
// The manifests' file ids (the constant game tables supply them).
void DownloadSetManifests(const uint32_t* base, unsigned baseCount, const uint32_t* extra, unsigned extraCount);
void DownloadRequestManifests();
void DownloadRequestBaseManifest();
void DownloadOnComplete(DownloadCallback function, bool whenComplete);
void DownloadCancelCallback(DownloadCallback function);
void DownloadSuspend(bool suspend);
void DownloadSetMode(uint32_t mode);
void DownloadPump();
bool DownloadPumpArchive();

void DownloadTrackStart(bool wait, bool loadingScreen);
void DownloadTrackStop();
void DownloadGetBytes(uint32_t* bytes);
void DownloadGetProgress(uint32_t* stamp, uint32_t* percent, uint32_t* kind, uint32_t* bytes,
                         uint32_t* bytesPerSecond, int32_t* filesLeft);
bool DownloadIsLoadingScreen();
// The estimate's position (0..4096) after the last progress report (tests).
uint32_t DownloadGetPosition();
// Empties every list and set without cancelling anything (shut-down).
void DownloadClose();
