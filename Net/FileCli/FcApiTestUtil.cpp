// The harness of the file client's request and record layer tests.
#include "Net/FileCli/FcApiTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <random>
#include <thread>

#include "Base/Compress/CmpApi.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Prop.h"
#include "Net/FileCli/FcArchive.h"
#include "Net/FileCli/FcExpand.h"
#include "Net/FileCli/FcWire.h"

namespace {

// Plays the server side for the file client in one process. The client sends through the kStub
// callbacks, which record its requests in s_stub, and the harness answers them from its published
// table through FcApiFileReceived. Open must come first, then Attach and Connect; Close undoes it
// all. Settle drives the work by hand on the test thread, while ServeUntil waits for the client's
// own threads. The stub state is shared by every harness in the process and reset by Open, so only
// one harness can be open at a time.
FcStubTransport s_stub;
// Recursive, because onRequest runs with the lock held and may answer at once, which can make the
// client send again on the same thread.
std::recursive_mutex s_stubLock;

void StubStart(ExeFileArchive*, uint32_t) {}
void StubShutdown() {}
unsigned StubState() {
    return FILECLI_STATE_CONNECTED;
}
void StubProgress(uint32_t* received, uint32_t* total, uint64_t* bytes) {
    *received = *total = 0;
    *bytes = 0;
}
void StubBusy(bool busy) {
    std::lock_guard<std::recursive_mutex> hold(s_stubLock);
    s_stub.busy = busy;
}
void StubRequest(const FcRequestEntry* entries, unsigned count) {
    std::lock_guard<std::recursive_mutex> hold(s_stubLock);
    EXPECT_GE(count, 1u);
    EXPECT_LE(count, FILECLI_BATCH);
    s_stub.batches.emplace_back(entries, entries + count);
    s_stub.unanswered.insert(s_stub.unanswered.end(), entries, entries + count);
    // Walks the caller's entries and not s_stub.unanswered, so a callback may change that list
    // while the loop runs.
    if (s_stub.onRequest) {
        for (unsigned i = 0; i < count; ++i)
            s_stub.onRequest(entries[i]);
    }
}
void StubCancel() {
    ++s_stub.cancelMarkers;
}
void StubMode(unsigned) {}
// Like the transport: the server goes, the next one takes its place.
void StubDrop() {
    ++s_stub.drops;
    // Cleared before the new server is announced, so that requests the client sends in response to
    // the announcement stay in the list.
    s_stub.unanswered.clear();
    FcApiServerChanged(0, 0);
    FcApiServerChanged(s_stub.programFileId, s_stub.dependFileId);
}
uint16_t StubPort() {
    return 6112;
}
// Initialised by position, so the order must follow the members of FcApiTransport.
const FcApiTransport kStub = {StubStart, StubShutdown, StubState, StubProgress, StubBusy,
                              StubRequest, StubCancel, StubMode, StubDrop, StubPort};

// Widens byte by byte, which is right for ASCII paths only.
std::u16string Wide(const std::string& s) {
    return std::u16string(s.begin(), s.end());
}

}  // namespace

FcStubTransport& FcStub() {
    return s_stub;
}

// The same seed and size give the same bytes again, since mt19937 is fully specified. Each round
// adds six bytes, five from a word and one random: for 10 bytes, two rounds make 12 and the resize
// cuts them to 10. The repeated words leave something to compress.
FcBytes FcTestContent(uint32_t seed, unsigned bytes) {
    static const char* kWords[] = {"moor ", "hollow ", "lantern ", "stone ", "river ", "keep ", "ash "};
    std::mt19937 rng(seed);
    FcBytes out;
    while (out.size() < bytes) {
        const char* w = kWords[rng() % 7];
        out.insert(out.end(), w, w + 5);
        out.push_back(uint8_t(rng()));
    }
    out.resize(bytes);
    return out;
}

void FcClientHarness::Open(bool realTimers) {
    char pattern[] = "/tmp/hm_fcapi_XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    m_dir = pattern;
    m_path = m_dir + "/Hm.dat";
    primary = ExeFileArchiveOpen(Wide(m_path).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(primary);
    // Drops whatever an earlier test left behind, onRequest included, before the client can reach
    // the stub.
    s_stub = FcStubTransport{};
    s_stub.programFileId = kProgramFileId;
    s_stub.dependFileId = kDependFileId;
    // The test thread plays the game thread: a property context with an
    // event context in its slot, whose queue the tests read.
    prop = PropContextCreate(PROP_CREATE_NO_CONSTRUCTORS);
    PropContextSet(prop);
    eventContext.prop = prop;
    PropSet(PROP_SLOT_EVENT, reinterpret_cast<uintptr_t>(&eventContext));
    FcApiSetManualTimers(!realTimers);
    FcApiSetTransport(&kStub);
}

void FcClientHarness::Close() {
    // The client goes first, while the archive, the event context and the stub transport it may
    // still use are in place.
    Detach();
    if (primary)
        ExeFileArchiveRelease(primary);
    primary = nullptr;
    if (prop) {
        // The slot is emptied while prop is still the current context, as PropSet names no context
        // of its own.
        PropSet(PROP_SLOT_EVENT, 0);
        PropContextSet(nullptr);
        PropContextDestroy(prop);
        prop = nullptr;
    }
    FcApiSetTransport(nullptr);
    FcApiSetManualTimers(false);
    FcArchiveSetContentHooks(nullptr);
    std::string command = "rm -rf '" + m_dir + "'";
    EXPECT_EQ(system(command.c_str()), 0);
}

// Keeps the published files, the property context and the stub's counters, so a test can go on
// against the same server. The client is left detached: call Attach and Connect again.
void FcClientHarness::Restart() {
    Detach();
    ExeFileArchiveRelease(primary);
    primary = ExeFileArchiveOpen(Wide(m_path).c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(primary);
    s_stub.batches.clear();
    s_stub.unanswered.clear();
}

void FcClientHarness::Attach() {
    FileCliAttachArchives(primary, nullptr, 0);
}

void FcClientHarness::Detach() {
    FileCliShutdown();
}

void FcClientHarness::Connect() {
    FcApiServerChanged(s_stub.programFileId, s_stub.dependFileId);
}

void FcClientHarness::Publish(uint32_t fileId, const FcBytes& content) {
    published[fileId] = content;
}

// The table travels as an ordinary file under kDependFileId, so the client has to request it like
// any other.
void FcClientHarness::PublishTable(const std::vector<FcDepRow>& rows) {
    Publish(kDependFileId, FcDepTableWrite(rows));
}

bool FcClientHarness::Serve(const FcRequestEntry& entry, bool corruptCrc) {
    auto found = published.find(entry.fileId);
    EXPECT_NE(found, published.end()) << "file " << entry.fileId << " is not published";
    if (found == published.end())
        return false;
    const FcBytes& content = found->second;
    FcBytes old;
    // A delta can only be made while the older version is still published under its own id;
    // otherwise the content is packed without a base.
    if (entry.deltaBaseFileId) {
        auto base = published.find(entry.deltaBaseFileId);
        if (base != published.end())
            old = base->second;
    }
    FcBytes packed(content.size());
    uint32_t packedBytes = 0;
    CmpCompress(packed.data(), &packedBytes, content.data(), uint32_t(content.size()),
                old.empty() ? nullptr : old.data(), uint32_t(old.size()), 0);
    TArray<uint8_t> data;
    data.Add(packed.data(), packedBytes);
    // Taken over the unpacked content and tied to the file id, so the same bytes under another id
    // need their own CRC.
    uint32_t crc = FcFileCrc(content.data(), uint32_t(content.size()), entry.fileId);
    if (corruptCrc)
        crc ^= 0x5A5A;
    return FcApiFileReceived(entry.fileId, crc, uint32_t(content.size()), packedBytes, &data);
}

void FcClientHarness::Settle() {
    for (int round = 0; round < 1000; ++round) {
        bool moved = false;
        while (!s_stub.unanswered.empty()) {
            // Copied and removed before serving, because Serve can make the client request more
            // and so grow the vector.
            FcRequestEntry entry = s_stub.unanswered.front();
            s_stub.unanswered.erase(s_stub.unanswered.begin());
            Serve(entry);
            moved = true;
        }
        if (FcApiRunTimers() != 0)
            moved = true;
        // Looks at the list again, since the timer run may have sent requests without reporting
        // work.
        if (!moved && s_stub.unanswered.empty())
            return;
    }
    ADD_FAILURE() << "the client never settled";
}

bool FcClientHarness::ServeUntil(bool (*done)()) {
    // Each idle pass sleeps at least 1 ms, so 10000 of them give the client about 10 s.
    for (int i = 0; i < 10000; ++i) {
        if (done())
            return true;
        // File id 0 marks that nothing was waiting. The lock covers only the removal, so Serve
        // runs without it.
        FcRequestEntry entry{};
        {
            std::lock_guard<std::recursive_mutex> hold(s_stubLock);
            if (!s_stub.unanswered.empty()) {
                entry = s_stub.unanswered.front();
                s_stub.unanswered.erase(s_stub.unanswered.begin());
            }
        }
        if (entry.fileId)
            Serve(entry);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

FcBytes FcClientHarness::Read(uint32_t id, uint8_t stream) {
    std::vector<uint8_t> content;
    // A failed read and an empty file both come back as an empty vector.
    if (ExeFileRead(primary, id, stream, &content) != EXE_FILE_READ_OK)
        return {};
    return content;
}

bool FcClientHarness::Exists(uint32_t id, uint8_t stream) {
    return ExeFileExists(primary, id, stream);
}

void FcClientHarness::Store(uint32_t fileId, uint32_t baseId, const FcBytes& content) {
    ASSERT_TRUE(ExeFileWrite(primary, fileId, 0, content.data(), uint32_t(content.size()), 0));
    // The write creates only fileId; the link makes the content reachable by its base id too,
    // which is how the client looks for it.
    if (baseId != fileId) {
        ASSERT_TRUE(ExeFileLink(primary, baseId, fileId));
    }
}
