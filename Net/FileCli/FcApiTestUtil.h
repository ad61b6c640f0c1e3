// A harness for the request and record layers: a temporary primary archive,
// a stub transport that records what the client sends, and a file server in
// the test that answers from a table of file contents.
#pragma once

#include "Net/FileCli/FcDep.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Engine/Event/EvtContext.h"
#include "Net/FileCli/FcApi.h"
#include "Net/FileCli/FcApiInt.h"

struct ExeFileArchive;
struct PropContext;

using FcBytes = std::vector<uint8_t>;

// With real timers the timer thread sends too: read the stub only once the
// client is idle then (ServeUntil takes its lock).
struct FcStubTransport {
    std::vector<std::vector<FcRequestEntry>> batches;  // every request packet, in order
    std::vector<FcRequestEntry> unanswered;            // requested and not yet served
    unsigned cancelMarkers = 0;
    unsigned drops = 0;
    bool busy = false;
    uint32_t programFileId = 0;
    uint32_t dependFileId = 0;
    // Called for each requested entry as the request goes out, on the
    // sending thread (a test may answer it there and then).
    void (*onRequest)(const FcRequestEntry& entry) = nullptr;
};
FcStubTransport& FcStub();

// {file id, base id, dependency base ids...}
FcBytes FcTestContent(uint32_t seed, unsigned bytes);

class FcClientHarness {
public:
    static constexpr uint32_t kProgramFileId = 70000;
    static constexpr uint32_t kDependFileId = 60000;

    // Makes a temporary folder and opens a primary archive in it. With
    // realTimers the timer thread runs the record work and the table load.
    void Open(bool realTimers = false);
    // Shuts the client down, closes the archive and removes the folder.
    void Close();
    // Closes and reopens the archive, as a new run of the program would.
    void Restart();

    void Attach();
    void Detach();
    // The current server announces its file ids.
    void Connect();

    // Served files: file id -> {content, older version for a delta}.
    void Publish(uint32_t fileId, const FcBytes& content);
    void PublishTable(const std::vector<FcDepRow>& rows);
    // Sends one requested file; corruptCrc spoils its CRC. False when the
    // client refused it.
    bool Serve(const FcRequestEntry& entry, bool corruptCrc = false);
    // Answers every request and runs the record work until nothing moves.
    void Settle();
    // With real timers: answers requests until done() or 10 s have passed.
    bool ServeUntil(bool (*done)());

    FcBytes Read(uint32_t id, uint8_t stream = 0);
    bool Exists(uint32_t id, uint8_t stream = 0);
    void Store(uint32_t fileId, uint32_t baseId, const FcBytes& content);

    // The primary archive's file (while open).
    const std::string& ArchivePath() const { return m_path; }

    ExeFileArchive* primary = nullptr;
    PropContext* prop = nullptr;
    EventContext eventContext;
    std::map<uint32_t, FcBytes> published;

private:
    std::string m_dir;
    std::string m_path;
};
