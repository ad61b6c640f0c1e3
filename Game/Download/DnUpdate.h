// The update step before the game starts, without a window ("nopatchui"):
// the start-up code starts it and then polls it every 10 ms. It learns which
// program file the file servers offer; when that is not this program's own,
// the new program is downloaded and handed to the self-update, else the
// start-up files (manifest 0) are downloaded.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct ExeFileArchive;

// The program file id of this program.
constexpr uint32_t DN_OWN_PROGRAM_FILE_ID = 386655;

// Steps of the headless update (the start-up code's update states).
enum DnHeadlessStep : uint32_t {
    DN_HEADLESS_START = 0,       // waiting for the offered program file id
    DN_HEADLESS_EXECUTABLE = 1,  // the new program is being downloaded
    DN_HEADLESS_MANIFEST = 2,    // the start-up files are being downloaded
    DN_HEADLESS_PATCHED = 3,     // the new program was written and started
    DN_HEADLESS_DONE = 4,
    DN_HEADLESS_FAILED = 5,
};

// What the step works on. The file client must be attached (the caller's
// attach runs at start when given).
struct DnUpdateSetup {
    void (*attach)(bool fqdn) = nullptr;
    ExeFileArchive* archive = nullptr;  // where the file client stores the program file
    std::vector<uint32_t> manifest;     // manifest 0's file ids
    std::string programPath;            // the executable to replace; empty: this program
    std::vector<std::string> args;      // the new program's arguments; empty: this run's
    bool argsGiven = false;
};
void DnUpdateConfigure(const DnUpdateSetup& setup);
const DnUpdateSetup& DnUpdateGetSetup();
// The image option of the run (set by the start operations).
void DnUpdateSetImage(bool image);

// Steps shared with the windowed update: requests manifest 0 (every file of
// the dependency table with the image option) and answers the request; hands
// the downloaded program file to the self-update: DN_HEADLESS_PATCHED when
// the new program started, else DN_HEADLESS_FAILED (logged).
uint32_t DnUpdateRequestManifest();
uint32_t DnUpdatePatch();

void DownloadStartHeadless(bool image, bool fqdn);
uint32_t DownloadPollHeadless();
// The progress estimate, for the start-up code's log lines.
void DnUpdateGetProgress(uint32_t* stamp, uint32_t* percent, uint32_t* filesLeft);
// The new program started by the last self-update (0 when none), for tests.
pid_t DnUpdateStartedProgram();
