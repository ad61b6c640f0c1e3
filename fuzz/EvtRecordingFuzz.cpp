// Recordings from disk: any bytes are read record by record, and a file that
// passes the checks is played back whole through a playback context running
// the frame system on the recording back-end. Neither may crash, trip an
// assertion or hang. Recorded synchronisation points wait for signals this
// run would send; the harness sends every signal the recording names at the
// start event, so a playback always reaches its end.
#include "Engine/Event/Event.h"
#include "Engine/Event/EvtContext.h"
#include "Engine/Event/EvtRec.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrDdi.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/Record/RecDdi.h"

#include "Base/Os/Io.h"
#include "Base/Os/OsStr.h"
#include "fuzz/FuzzTempFile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Signal ids past this are not sent: a recording that waits for one would
// wait for ever, as it would in the program.
constexpr uint32_t kMaxSignal = 4096;

HGrDevice s_device;
std::vector<uint32_t> s_signals;

void OnQuit(const EventInfo&, const void*) {
    FrameShutdown();
    if (s_device)
        GrDevClose(s_device);
    s_device = nullptr;
}

void OnStart(const EventInfo&, const void*) {
    s_device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
    if (!s_device)
        return;
    FrameInputInstall();
    FrameInit(s_device);
    EventAddHandler(EVENT_QUIT, OnQuit, 0);
}

void OnStartSignalling(const EventInfo& info, const void* data) {
    for (uint32_t signal : s_signals)
        EventSyncSignal(EventContextGetActive(), signal);
    OnStart(info, data);
}

// Reads the records as the playback source checks them; the signal ids of
// the synchronisation points, or false when the data is no recording or one
// of them cannot be sent.
bool Scan(const uint8_t* data, size_t size, std::vector<uint32_t>* signals) {
    const uint8_t* cursor = data;
    const uint8_t* end = data + size;
    uint32_t build = 0;
    const bool header = EvtRecReadHeader(&cursor, end, &build);
    uint32_t id, bytes;
    bool source;
    bool sendable = true;
    bool started = false;
    while (const uint8_t* payload = EvtRecReadRecord(&cursor, end, &id, &bytes, &source)) {
        started = started || id == EVENT_START;
        if (id == EVENT_SYNC) {
            // The harness signals from the start event on.
            sendable = sendable && started;
            const uint32_t signal = uint32_t(payload[0]) | uint32_t(payload[1]) << 8 |
                                    uint32_t(payload[2]) << 16 | uint32_t(payload[3]) << 24;
            sendable = sendable && signal < kMaxSignal;
            signals->push_back(signal);
        }
    }
    return header && cursor == end && sendable;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
        GrDevForgetInterfaceChoice();
        return FuzzTempFile("hm-evtrec-fuzz", ".rtve");
    }();
    s_signals.clear();
    if (!Scan(data, size, &s_signals))
        return 0;
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    const bool written = fwrite(data, 1, size, file) == size;
    fclose(file);
    if (!written)
        return 0;

    EvtResetQuitForTests();
    EventSetRate(0);
    char16_t wide[256];
    StrAnsiToWide(wide, path.c_str(), 256);
    if (!EventContextCreatePlayback(OnStartSignalling, wide))
        __builtin_trap();  // the scan accepted it: the source must too
    IoRun();
    RecDdiReset();
    remove(path.c_str());
    return 0;
}
