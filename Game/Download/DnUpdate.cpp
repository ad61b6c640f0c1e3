// The headless update step.
#include "Game/Download/DnUpdate.h"

#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Log.h"
#include "Game/Download/DnSelfUpdate.h"
#include "Game/Download/Download.h"
#include "Net/FileCli/FcApi.h"

namespace {

// The state that start, poll and patch share. A new start resets step, request and started but
// keeps setup, so one configuration serves several runs.
struct Headless {
    DnUpdateSetup setup;
    bool image = false;
    uint32_t step = DN_HEADLESS_START;
    uint32_t request = 0;
    pid_t started = 0;
};
Headless s_headless;

// File-client options of the manifest 0 request: every file of the
// dependency table for an image run, at the most urgent priority.
uint32_t ManifestOptions(bool image) {
    return (image ? FILECLI_REQ_ALL_FILES : 0u) | 2u;
}

}  // namespace

uint32_t DnUpdateRequestManifest() {
    // The list can be empty in an image run. data() may then be null, so the address of a static
    // zero is passed with a count of 0.
    const std::vector<uint32_t>& ids = s_headless.setup.manifest;
    static const uint32_t kNone = 0;
    return FileCliRequestFiles(ids.empty() ? &kNone : ids.data(), unsigned(ids.size()),
                               ManifestOptions(s_headless.image));
}

uint32_t DnUpdatePatch() {
    std::vector<uint8_t> program;
    if (!s_headless.setup.archive ||
        ExeFileRead(s_headless.setup.archive, FILECLI_BASE_ID_PROGRAM, 0, &program) != EXE_FILE_READ_OK) {
        LogWrite(LOG_ERROR, "The downloaded program file cannot be read");
        return DN_HEADLESS_FAILED;
    }
    std::string target = s_headless.setup.programPath;
    if (target.empty())
        target = DnSelfUpdateProgramPath();
    // argsGiven decides, not whether args is empty: with the flag set and no args, the new program
    // gets at most "-image".
    std::vector<std::string> current =
        s_headless.setup.argsGiven ? s_headless.setup.args : DnSelfUpdateCurrentArgs();
    pid_t pid = 0;
    if (DnSelfUpdateRun(target.c_str(), program.data(), program.size(),
                        DnSelfUpdateArgs(current, s_headless.image), &pid) != DN_SELF_UPDATE_STARTED)
        return DN_HEADLESS_FAILED;
    // Stored only after a successful start, so a failed patch leaves it at the 0 set by
    // DownloadStartHeadless.
    s_headless.started = pid;
    return DN_HEADLESS_PATCHED;
}

// Copies the setup, but archive stays a borrowed pointer: the archive must remain open for as long
// as the step is polled.
void DnUpdateConfigure(const DnUpdateSetup& setup) {
    s_headless.setup = setup;
}

const DnUpdateSetup& DnUpdateGetSetup() {
    return s_headless.setup;
}

void DnUpdateSetImage(bool image) {
    s_headless.image = image;
}

void DownloadStartHeadless(bool image, bool fqdn) {
    // attach runs before the archive and the download switch are tested, so what it sets up counts
    // in that test.
    if (s_headless.setup.attach)
        s_headless.setup.attach(fqdn);
    s_headless.image = image;
    s_headless.step = DN_HEADLESS_START;
    s_headless.request = 0;
    s_headless.started = 0;
    // Without downloads (no archive) there is nothing to update.
    if (!DownloadIsEnabled() || !s_headless.setup.archive) {
        LogWrite(LOG_DEBUG, "Downloads are off; no update step");
        // A final step makes the first poll return at once. Tracking has not started on this path,
        // and that early return skips DownloadTrackStop as well.
        s_headless.step = DN_HEADLESS_DONE;
        return;
    }
    DownloadTrackStart(false, false);
}

// Moves on by at most one step per call. The comparisons with DN_HEADLESS_PATCHED rely on the
// three final steps having the highest values: 3, 4 and 5.
uint32_t DownloadPollHeadless() {
    Headless& h = s_headless;
    if (h.step >= DN_HEADLESS_PATCHED)
        return h.step;
    switch (h.step) {
        case DN_HEADLESS_START: {
            FileCliPump();
            uint32_t offered = 0;
            unsigned state = FileCliGetProgramFileId(&offered);
            if (state < FILECLI_STATE_FINISHED)
                break;
            // Reached once the query is over, whatever its outcome; an id still at 0 counts as no
            // answer.
            if (!offered) {
                LogWrite(LOG_ERROR, "No file server answered");
                h.step = DN_HEADLESS_FAILED;
            } else if (offered != DN_OWN_PROGRAM_FILE_ID) {
                LogWrite(LOG_DEBUG, "The file servers offer program file %u; updating", offered);
                h.request = FileCliRequestProgram();
                h.step = DN_HEADLESS_EXECUTABLE;
            } else if (h.setup.manifest.empty() && !h.image) {
                // An image run goes on even with an empty manifest, because its request asks for
                // all files of the dependency table.
                h.step = DN_HEADLESS_DONE;
            } else {
                h.request = DnUpdateRequestManifest();
                h.step = DN_HEADLESS_MANIFEST;
            }
            break;
        }
        case DN_HEADLESS_EXECUTABLE:
        case DN_HEADLESS_MANIFEST: {
            FileCliPump();
            unsigned state = FileCliGetTaskState(h.request);
            if (state > FILECLI_STATE_FINISHED)
                h.step = DN_HEADLESS_FAILED;
            else if (state == FILECLI_STATE_FINISHED)
                h.step = h.step == DN_HEADLESS_EXECUTABLE ? DnUpdatePatch() : uint32_t(DN_HEADLESS_DONE);
            break;
        }
        default:
            break;
    }
    if (h.step >= DN_HEADLESS_PATCHED)
        DownloadTrackStop();  // once: later polls return above
    return h.step;
}

void DnUpdateGetProgress(uint32_t* stamp, uint32_t* percent, uint32_t* filesLeft) {
    uint32_t kind = 0, bytes = 0, perSecond = 0;
    int32_t left = -1;
    // A negative count of files left is reported as 0: -1 gives 0, 3 gives 3. The kind, byte and
    // speed values are dropped.
    DownloadGetProgress(stamp, percent, &kind, &bytes, &perSecond, &left);
    *filesLeft = left < 0 ? 0u : uint32_t(left);
}

pid_t DnUpdateStartedProgram() {
    return s_headless.started;
}
