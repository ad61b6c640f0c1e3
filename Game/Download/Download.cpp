// The download front end's requests, lists, callbacks and progress estimate.
#include "Game/Download/Download.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Time.h"

namespace {

// Turns file requests into calls through a table of client functions and keeps all bookkeeping in
// one static state, s_dl. A request goes out through Issue at once or waits in a batch that
// FlushBatch sends, and Keep records the cancelable ones in two lists that cancelling and
// suspension walk. Arrival is noticed by polling: DownloadGetBytes and DownloadGetProgress read
// the client's counters and hand them to Completion, which runs the stored callbacks. Progress
// figures are differences from the snapshot taken by DownloadTrackStart, so that call comes first.
struct Tracked {
    std::vector<uint32_t> ids;
    uint32_t flags;
    int64_t requestId;  // -1: held back during a suspension
};

uint32_t RealRequest(const uint32_t* ids, unsigned count, uint32_t options) {
    return FileCliRequestFiles(ids, count, options);
}
void NoCommit(bool) {}
uint32_t RealNow() {
    return TimeGetMs();
}

// Filled by position, so the order must follow DownloadFileClient. The cancel and setMode members
// have the same signature; swapping those two would still compile.
const DownloadFileClient s_real = {RealRequest, FileCliGetTaskState, FileCliGetProgress, FileCliCancelTask,
                                   FileCliSetMode, FileCliPump, NoCommit, RealNow};

// One sample: bytes received since tracking started and the clock at that moment. An all-zero
// entry means the slot is unused.
struct Speed {
    uint32_t bytes;
    uint32_t ms;
};

struct DownloadState {
    const DownloadFileClient* fc = &s_real;
    bool enabled = false;
    bool busy = false;
    bool suspended = false;
    uint32_t mode = 0;
    std::vector<uint32_t> batch;
    // One set of flags serves the whole batch, which is why a request with other flags forces a
    // flush first.
    uint32_t batchFlags = 0;
    std::vector<Tracked> cancelable;
    std::vector<Tracked> extra;
    std::vector<DownloadCallback> downloaded;
    std::vector<DownloadCallback> complete;
    std::vector<uint32_t> manifestBase, manifestExtra;
    // DownloadFetchFile's requests by file id; an ended fetch stays, so the
    // file is never asked for again.
    struct Fetch {
        uint32_t requestId;
        bool ended;
    };
    std::unordered_map<uint32_t, Fetch> fetches;
    // Tracker.
    uint32_t trackFlags = 0;  // bit 0 waiting, bit 1 loading screen
    FileCliProgress start{};
    // skipped counts files left out of the cap because they expanded in a burst; credited is the
    // part of the received bytes already spent on moving position.
    uint32_t lastBloat = 0, lastEstimateMs = 0, skipped = 0, credited = 0, position = 0;
    uint32_t lastCommitMs = 0;
    Speed speed[8] = {};
    unsigned newest = 7, next = 0;
};
DownloadState s_dl;

constexpr uint32_t TRACK_WAITING = 1;
constexpr uint32_t TRACK_LOADING = 2;

// Returns the client's 32-bit id widened to 64 bits, so that -1 can mean "held back" without
// clashing with a real id.
int64_t Issue(uint32_t count, const uint32_t ids[], uint32_t flags) {
    ASSERTMSG(count && DownloadIsEnabled(), "count && DownloadIsEnabled()");
    ASSERTMSG(!(flags & DOWNLOAD_FLAG_LOW_PRIORITY) ||
                  (flags & (DOWNLOAD_FLAG_CANCELABLE | DOWNLOAD_FLAG_CANCELABLE_EXTRA)),
              "!(flags & DOWNLOAD_FLAG_LOW_PRIORITY) || (flags & (DOWNLOAD_FLAG_CANCELABLE | "
              "DOWNLOAD_FLAG_CANCELABLE_EXTRA))");
    ASSERTMSG(!(flags & DOWNLOAD_FLAG_LOW_PRIORITY) || !DownloadIsLoadingScreen(),
              "!(flags & DOWNLOAD_FLAG_LOW_PRIORITY) || !ITrackIsLoadingScreenActive()");
    // Only cancelable requests are held back, since only those are kept for a resume to issue
    // again. This returns before busy is set.
    if (s_dl.suspended && (flags & (DOWNLOAD_FLAG_CANCELABLE | DOWNLOAD_FLAG_CANCELABLE_EXTRA)))
        return -1;
    // High wins when both priority flags are set. The option bits below are added on top: high
    // priority with all dependencies gives 2 | FILECLI_REQ_ALL_FILES.
    uint32_t options = (flags & DOWNLOAD_FLAG_HIGH_PRIORITY) ? 2 : (flags & DOWNLOAD_FLAG_LOW_PRIORITY) ? 0 : 1;
    if (flags & DOWNLOAD_FLAG_DEPENDENCIES)
        options |= FILECLI_REQ_NO_DEPENDS;
    if (flags & DOWNLOAD_FLAG_ALL_DEPENDENCIES)
        options |= FILECLI_REQ_ALL_FILES;
    const uint32_t id = s_dl.fc->request(ids, count, options);
    s_dl.busy = true;
    return id;
}

// Copies the ids, so the caller's array need not outlive the call. The extra list wins if both
// cancelable flags are set; with neither, nothing is kept and the request can be neither cancelled
// nor re-issued later.
void Keep(uint32_t count, const uint32_t ids[], uint32_t flags, int64_t requestId) {
    std::vector<Tracked>* list = (flags & DOWNLOAD_FLAG_CANCELABLE_EXTRA) ? &s_dl.extra
                                 : (flags & DOWNLOAD_FLAG_CANCELABLE)     ? &s_dl.cancelable
                                                                          : nullptr;
    if (list)
        list->push_back(Tracked{std::vector<uint32_t>(ids, ids + count), flags, requestId});
}

void FlushBatch() {
    if (s_dl.batch.empty())
        return;
    std::vector<uint32_t> ids;
    ids.swap(s_dl.batch);
    const uint32_t flags = s_dl.batchFlags;
    const int64_t id = Issue(uint32_t(ids.size()), ids.data(), flags);
    Keep(uint32_t(ids.size()), ids.data(), flags, id);
    // A tracked request that was batched ends the tracker's wait here, when it is really issued,
    // and not when it was queued.
    if (flags & DOWNLOAD_FLAG_TRACK)
        s_dl.trackFlags &= ~TRACK_WAITING;
}

// Relies on the numeric order of the client's states: anything below finished still runs. The sign
// test comes first so that the -1 of a held-back entry never reaches the client as an id.
bool Pending(const Tracked& t) {
    return t.requestId >= 0 && s_dl.fc->state(uint32_t(t.requestId)) < FILECLI_STATE_FINISHED;
}

// A fetch's request ends once its task finished; no server at the moment is
// not an end (the file client keeps looking).
bool FetchEnded(DownloadState::Fetch* fetch) {
    if (!fetch->ended && s_dl.fc->state(fetch->requestId) == FILECLI_STATE_FINISHED)
        fetch->ended = true;
    return fetch->ended;
}

void CancelList(std::vector<Tracked>* list) {
    for (const Tracked& t : *list)
        if (Pending(t))
            s_dl.fc->cancel(uint32_t(t.requestId));
    // Held-back entries go too, so a later resume does not ask for them.
    list->clear();
}

void RunSet(std::vector<DownloadCallback>* set) {
    while (!set->empty()) {
        // Taken off the set before the call, so each registration runs once and the callback may
        // change the set. The last one added runs first, and one added during the run is still
        // picked up by this loop.
        DownloadCallback f = set->back();
        set->pop_back();
        f();
    }
}

// Has two stages: all files downloaded clears busy and runs the downloaded set; the finished state
// also runs the complete set.
void Completion(const FileCliProgress& p, unsigned state) {
    if (p.downloadIndex == p.indexTotal) {
        // Cleared before the callbacks, so that a callback asking for more files leaves busy set.
        s_dl.busy = false;
        RunSet(&s_dl.downloaded);
    }
    if (state == FILECLI_STATE_FINISHED) {
        // During a suspension the lists are what the resume re-issues, so they must survive a
        // finished state.
        if (!s_dl.suspended) {
            s_dl.cancelable.clear();
            s_dl.extra.clear();
        }
        RunSet(&s_dl.complete);
    }
}

void AddToSet(std::vector<DownloadCallback>* set, DownloadCallback f) {
    if (std::find(set->begin(), set->end(), f) == set->end())
        set->push_back(f);
}

uint32_t Estimate(const FileCliProgress& p) {
    const FileCliProgress& s = s_dl.start;
    if ((s_dl.trackFlags & TRACK_WAITING) || p.busy)
        return s_dl.position;
    // Done sticks: files requested later do not pull the position back until DownloadTrackStart
    // resets it.
    if (p.bloatIndex == p.indexTotal || s_dl.position == DOWNLOAD_POSITION_DONE) {
        s_dl.position = DOWNLOAD_POSITION_DONE;
        return s_dl.position;
    }
    // Files really transferred since tracking started; those that needed no transfer would drag
    // the average size down.
    const uint32_t n = (p.downloadIndex - p.noTransferCount) - (s.downloadIndex - s.noTransferCount);
    const uint32_t bytes = p.totalBytes - s.totalBytes;
    uint32_t average = DOWNLOAD_DEFAULT_FILE_BYTES;
    if (n) {
        average = (bytes - p.fileBytesReceived) / n;
        // Few files make a poor average, so the default size fills up to 32 samples. With 8 files
        // averaging 40000 bytes: (40000 * 8 + 15360 * 24) / 32 = 21520.
        if (n < 32)
            average = (average * n + DOWNLOAD_DEFAULT_FILE_BYTES * (32 - n)) / 32;
    }
    const uint32_t downloading = p.indexTotal != p.downloadIndex && p.fileBytesTotal != 0 ? 1 : 0;
    // A file client that reports more files done than it has is outside
    // input here: the estimate holds its place.
    if (p.downloadIndex + downloading > p.indexTotal)
        return s_dl.position;
    const uint32_t left = p.indexTotal - downloading - p.downloadIndex;
    // The file in transfer counts with its exact missing bytes, the untouched ones with the
    // average. The flat 131072 applies as long as an untouched file is left.
    const uint32_t remaining = left * average + (left ? 131072 : 0) + p.fileBytesTotal - p.fileBytesReceived;
    const uint32_t now = s_dl.fc->nowMs();
    const uint32_t steps = (now - s_dl.lastEstimateMs) / 10;
    // Allows one expanded file per 10 ms and books the excess as skipped, so a burst does not
    // raise the cap at once. With 50 files in 100 ms, 40 are skipped.
    if (p.bloatIndex - s_dl.lastBloat > steps)
        s_dl.skipped += p.bloatIndex - s_dl.lastBloat - steps;
    s_dl.lastBloat = p.bloatIndex;
    s_dl.lastEstimateMs = now;
    const uint32_t d = p.indexTotal - s_dl.skipped - s.bloatIndex;
    // The share of files expanded, counting one ahead so the position can move during the current
    // file. With 100 files, 50 expanded and 40 skipped, d is 60 and the cap (11 * 4096 + 30) / 60
    // = 751.
    const uint32_t cap = d ? ((p.bloatIndex - s_dl.skipped - s.bloatIndex + 1) * 4096 + d / 2) / d : 4096;
    uint32_t& pos = s_dl.position;
    // Buys steps with received bytes: each costs the unspent plus remaining bytes spread over the
    // steps left, rounded up. The position therefore only grows. Stopping at 4095 leaves 4096 to
    // the done case above and keeps the divisor above zero. With nothing unspent or remaining, the
    // cost is 0 and the position runs up to the cap.
    while (pos < 4095 && pos < cap) {
        const uint32_t unused = bytes - s_dl.credited;
        const uint32_t cost = (unused + remaining + (4095 - pos) - 1) / (4095 - pos);
        if (unused < cost)
            break;
        s_dl.credited += cost;
        ++pos;
    }
    return pos;
}

}  // namespace

// Stores the pointer, not a copy: the table must outlive its use.
void DownloadSetFileClient(const DownloadFileClient* client) {
    s_dl.fc = client ? client : &s_real;
}

void DownloadEnable(bool enable) {
    s_dl.enabled = enable;
    // Forgets the cancelable requests without telling the client to cancel them.
    if (!enable) {
        s_dl.cancelable.clear();
        s_dl.extra.clear();
    }
}

bool DownloadIsEnabled() {
    return s_dl.enabled;
}

bool DownloadIsBusy() {
    return s_dl.busy;
}

DownloadFetchState DownloadFetchFile(uint32_t fileId) {
    auto found = s_dl.fetches.find(fileId);
    if (found == s_dl.fetches.end()) {
        // Asked only for files without a record, so an earlier fetch is still reported while
        // downloads are off. Nothing is recorded here, and a call after enabling asks then.
        if (!s_dl.enabled)
            return DOWNLOAD_FETCH_OFF;
        // Straight to the file client, past any batch: something waits on it.
        const int64_t id = Issue(1, &fileId, DOWNLOAD_FLAG_HIGH_PRIORITY);
        found = s_dl.fetches.emplace(fileId, DownloadState::Fetch{uint32_t(id), false}).first;
    }
    return FetchEnded(&found->second) ? DOWNLOAD_FETCH_ENDED : DOWNLOAD_FETCH_WAITING;
}

unsigned DownloadFetchPendingCount() {
    unsigned count = 0;
    for (auto& [fileId, fetch] : s_dl.fetches)
        count += FetchEnded(&fetch) ? 0 : 1;
    return count;
}

bool DownloadFetchMissing(uint32_t fileId, bool) {
    return DownloadFetchFile(fileId) == DOWNLOAD_FETCH_WAITING;
}

void DownloadRequestFiles(uint32_t count, const uint32_t fileIds[], uint32_t flags) {
    if (count && s_dl.enabled) {
        if (!s_dl.batch.empty() && (s_dl.mode == 0 || flags != s_dl.batchFlags))
            FlushBatch();
        if (s_dl.mode) {
            s_dl.batch.insert(s_dl.batch.end(), fileIds, fileIds + count);
            s_dl.batchFlags = flags;
            // Leaves the waiting bit alone; FlushBatch clears it when the batch goes out.
            return;
        }
        Keep(count, fileIds, flags, Issue(count, fileIds, flags));
    }
    // Also reached with no files or with downloads off, so the tracker does not wait for a request
    // that will never be issued.
    if (flags & DOWNLOAD_FLAG_TRACK)
        s_dl.trackFlags &= ~TRACK_WAITING;
}

void DownloadCancelAll() {
    // Issues the batch first so that its cancelable requests are on the lists and get cancelled
    // too.
    FlushBatch();
    CancelList(&s_dl.cancelable);
    CancelList(&s_dl.extra);
}

void DownloadSetManifests(const uint32_t* base, unsigned baseCount, const uint32_t* extra, unsigned extraCount) {
    s_dl.manifestBase.assign(base, base + baseCount);
    s_dl.manifestExtra.assign(extra, extra + extraCount);
}

// Replaces the previous manifest requests. The extra manifest goes at low priority, which Issue
// asserts against while a loading screen is tracked.
void DownloadRequestManifests() {
    CancelList(&s_dl.extra);
    if (!s_dl.manifestBase.empty())
        DownloadRequestFiles(uint32_t(s_dl.manifestBase.size()), s_dl.manifestBase.data(),
                             DOWNLOAD_FLAG_CANCELABLE_EXTRA);
    if (!s_dl.manifestExtra.empty())
        DownloadRequestFiles(uint32_t(s_dl.manifestExtra.size()), s_dl.manifestExtra.data(),
                             DOWNLOAD_FLAG_CANCELABLE_EXTRA | DOWNLOAD_FLAG_LOW_PRIORITY);
}

void DownloadRequestBaseManifest() {
    CancelList(&s_dl.extra);
    if (!s_dl.manifestBase.empty())
        DownloadRequestFiles(uint32_t(s_dl.manifestBase.size()), s_dl.manifestBase.data(),
                             DOWNLOAD_FLAG_CANCELABLE_EXTRA);
}

void DownloadOnComplete(DownloadCallback function, bool whenComplete) {
    // Without the flush, busy could still be false with requests waiting in the batch, and the
    // function would run too early.
    FlushBatch();
    if (!s_dl.busy) {
        function();
        return;
    }
    AddToSet(whenComplete ? &s_dl.complete : &s_dl.downloaded, function);
}

void DownloadCancelCallback(DownloadCallback function) {
    FlushBatch();
    std::erase(s_dl.complete, function);
    std::erase(s_dl.downloaded, function);
}

void DownloadSuspend(bool suspend) {
    if (suspend) {
        s_dl.suspended = true;
        for (std::vector<Tracked>* list : {&s_dl.cancelable, &s_dl.extra}) {
            std::vector<Tracked> kept;
            for (Tracked& t : *list) {
                // Already held back: kept as it is, with no task to cancel. Requests that are no
                // longer pending match neither branch and drop out.
                if (t.requestId < 0) {
                    kept.push_back(std::move(t));
                } else if (Pending(t)) {
                    s_dl.fc->cancel(uint32_t(t.requestId));
                    kept.push_back(std::move(t));
                }
            }
            list->swap(kept);
        }
        return;
    }
    // Must come before the loop, or Issue would hold the same requests back again.
    s_dl.suspended = false;
    for (std::vector<Tracked>* list : {&s_dl.cancelable, &s_dl.extra})
        for (Tracked& t : *list)
            t.requestId = Issue(uint32_t(t.ids.size()), t.ids.data(), t.flags);
}

// The flush comes first so that batched requests go out under the old mode. Modes 0 and 3 give the
// client the same value, yet only mode 0 switches batching off.
void DownloadSetMode(uint32_t mode) {
    FlushBatch();
    uint32_t fcMode;
    switch (mode) {
        case 0:
        case 3:
            fcMode = 1;
            break;
        case 1:
        case 2:
            fcMode = 0x40000002;
            break;
        case 4:
            fcMode = 0xC0000002;
            break;
        default:
            FATAL("No valid case for switch variable 'mode'");
    }
    s_dl.mode = mode;
    s_dl.fc->setMode(fcMode);
}

void DownloadPump() {
    FlushBatch();
    s_dl.fc->pump();
}

// Unlike DownloadPump, leaves batched requests where they are.
bool DownloadPumpArchive() {
    return s_dl.fc->pump() != 0;
}

void DownloadTrackStart(bool wait, bool loadingScreen) {
    FlushBatch();
    s_dl.fc->autoCommit(false);
    // Set after the flush, so a tracked request made before this call does not end the new wait.
    s_dl.trackFlags = (wait ? TRACK_WAITING : 0) | (loadingScreen ? TRACK_LOADING : 0);
    // Pumped before the snapshot so that the baseline holds the client's latest counters.
    s_dl.fc->pump();
    s_dl.fc->progress(&s_dl.start);
    const uint32_t now = s_dl.fc->nowMs();
    s_dl.lastBloat = s_dl.start.bloatIndex;
    s_dl.lastEstimateMs = now;
    s_dl.skipped = s_dl.credited = s_dl.position = 0;
    s_dl.lastCommitMs = now;
    for (Speed& sample : s_dl.speed)
        sample = Speed{};
    // Slot 7 is empty and reads 0 bytes, so the first growth is stored in slot 0.
    s_dl.newest = 7;
    s_dl.next = 0;
}

void DownloadTrackStop() {
    s_dl.fc->autoCommit(true);
    s_dl.trackFlags = 0;
}

void DownloadGetBytes(uint32_t* bytes) {
    FlushBatch();
    s_dl.fc->pump();
    FileCliProgress p{};
    const unsigned state = s_dl.fc->progress(&p);
    *bytes = state == FILECLI_STATE_CONNECTED || state == FILECLI_STATE_FINISHED ? p.totalBytes - s_dl.start.totalBytes
                                                                                  : 0;
    Completion(p, state);
}

// Fills the outputs and then runs Completion. The stamp is a sum that changes with the report: the
// percentage sits in the top 7 bits, the kind is added from bit 22, then bytes, speed and files
// left. As the lower parts overlap, it serves for comparing and not for unpacking.
void DownloadGetProgress(uint32_t* stamp, uint32_t* percent, uint32_t* kind, uint32_t* bytes,
                         uint32_t* bytesPerSecond, int32_t* filesLeft) {
    *bytes = 0;
    *bytesPerSecond = 0;
    *filesLeft = -1;
    const bool waiting = s_dl.trackFlags & TRACK_WAITING;
    if (!s_dl.enabled) {
        *percent = waiting ? 0 : 100;
        s_dl.position = waiting ? 0 : DOWNLOAD_POSITION_DONE;
        *kind = DOWNLOAD_KIND_DONE;
        *stamp = *percent;
        return;
    }
    FlushBatch();
    s_dl.fc->pump();
    FileCliProgress p{};
    const unsigned state = s_dl.fc->progress(&p);
    const uint32_t now = s_dl.fc->nowMs();
    // Unsigned subtraction stays right when the millisecond clock wraps.
    if (now - s_dl.lastCommitMs > 4999) {
        s_dl.fc->autoCommit(false);  // commits what was written meanwhile
        s_dl.lastCommitMs = now;
    }
    const uint32_t position = Estimate(p);
    *percent = position * 100 / 4096;
    // Speed over the sample ring.
    const uint32_t sinceStart = p.totalBytes - s_dl.start.totalBytes;
    // Only growth is stored, so a stall leaves the ring alone and shows as an ageing newest
    // sample.
    if (sinceStart > s_dl.speed[s_dl.newest].bytes) {
        s_dl.speed[s_dl.next] = Speed{sinceStart, now};
        s_dl.newest = s_dl.next;
        s_dl.next = (s_dl.next + 1) % 8;
    }
    uint32_t pairs = 0, time = 0, gained = 0;
    // Starts at the oldest slot, which is the next one to be overwritten, and sums the steps
    // between neighbouring samples.
    for (unsigned k = 0; k < 7; ++k) {
        const Speed& older = s_dl.speed[(s_dl.next + k) % 8];
        const Speed& newer = s_dl.speed[(s_dl.next + k + 1) % 8];
        if (!older.ms && !older.bytes)
            continue;
        if ((s_dl.next + k) % 8 == s_dl.newest)
            break;
        ++pairs;
        time += newer.ms - older.ms;
        gained += newer.bytes - older.bytes;
    }
    if (pairs) {
        const uint32_t since = now - s_dl.speed[s_dl.newest].ms;
        // Lets the speed fall during a stall: waiting beyond twice the average gap is added to the
        // time. One gap of 1000 ms and 5000 ms since the newest sample give 1000 + 5000 - 2000 =
        // 4000 ms.
        if (time * 2 / pairs < since)
            time += since - time * 2 / pairs;
    }
    switch (state) {
        case FILECLI_STATE_CONNECTED:
        case FILECLI_STATE_FINISHED:
            *kind = p.downloadIndex < p.indexTotal   ? DOWNLOAD_KIND_DOWNLOADING
                    : p.bloatIndex < p.indexTotal    ? DOWNLOAD_KIND_EXPANDING
                    : position == DOWNLOAD_POSITION_DONE ? DOWNLOAD_KIND_DONE
                                                       : DOWNLOAD_KIND_CONNECTING;
            *bytes = sinceStart;
            *bytesPerSecond = time ? uint32_t((uint64_t(gained) * 1000 + time / 2) / time) : 0;
            // Counts files not yet expanded, not files not yet downloaded; -1 stays while the
            // total is not settled.
            if (!waiting && !p.busy)
                *filesLeft = int32_t(p.indexTotal - p.bloatIndex);
            break;
        case FILECLI_STATE_NO_SERVER:
            *kind = DOWNLOAD_KIND_NO_SERVER;
            break;
        default:
            *kind = DOWNLOAD_KIND_CONNECTING;
            break;
    }
    *stamp = *kind * 0x400000 + ((position * 819200) & 0xFE000000) + *bytes + *bytesPerSecond +
             uint32_t(*filesLeft);
    // Last, because callbacks may start requests or tracking; the outputs are already written.
    Completion(p, state);
}

bool DownloadIsLoadingScreen() {
    return s_dl.trackFlags & TRACK_LOADING;
}

uint32_t DownloadGetPosition() {
    return s_dl.position;
}

// The enabled flag, the manifests, the client table and the estimate's position stay as they were.
void DownloadClose() {
    s_dl.batch.clear();
    s_dl.cancelable.clear();
    s_dl.extra.clear();
    s_dl.downloaded.clear();
    s_dl.complete.clear();
    s_dl.fetches.clear();
    s_dl.trackFlags = 0;
    s_dl.busy = false;
    s_dl.suspended = false;
    s_dl.mode = 0;
}
