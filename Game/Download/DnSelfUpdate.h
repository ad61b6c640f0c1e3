// The program updating itself: a new program file that the file servers
// offer is written over the running executable and started with this run's
// command line, after which this run ends. Downloaded code never runs
// unchecked: the file must carry a valid publisher signature (the signed
// file's trailer), else nothing is written. The replacement is atomic: the
// new program is written beside the old one, synced, given the old one's
// permissions and renamed over it.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

enum DnSelfUpdateResult : unsigned {
    DN_SELF_UPDATE_STARTED = 0,
    DN_SELF_UPDATE_BAD_SIGNATURE = 1,  // nothing was written: unsigned, another file or an older build
    DN_SELF_UPDATE_WRITE_FAILED = 2,   // the old program is left as it was
    DN_SELF_UPDATE_START_FAILED = 3,   // the new program did not start; the old one is back
};

// The running program's own path; empty when it cannot be found.
std::string DnSelfUpdateProgramPath();
// This run's arguments after the program name, less any password option.
std::vector<std::string> DnSelfUpdateCurrentArgs();
// The arguments the new program gets: the given ones without the image
// option ("-image" or "/image", any case), then "-image" when image is set.
std::vector<std::string> DnSelfUpdateArgs(const std::vector<std::string>& current, bool image);

// Checks signedData against the publisher key (it must be signed as this
// program, at a later build than this one), replaces target with the
// content and starts it with args. The old program is kept beside it as
// "<target>.previous" until the new one reports a healthy start, and put
// back at once when it cannot start. Every failure is logged with the
// target's name. pid (optional) gets the started program.
DnSelfUpdateResult DnSelfUpdateRun(const char target[], const void* signedData, size_t bytes,
                                   const std::vector<std::string>& args, pid_t* pid);

enum DnSelfUpdateStart : unsigned {
    DN_SELF_UPDATE_START_PLAIN = 0,     // no update is on trial
    DN_SELF_UPDATE_START_TRIAL = 1,     // this is the new program's first start
    DN_SELF_UPDATE_START_RESTORED = 2,  // an earlier start of the new program never became healthy:
                                        // the old program is back in target's place, to be started
};
// Early at every start, with the running program's path: a kept old program
// marks the new program's first start as its trial; found again at a later
// start (the trial never reported a healthy start), it is put back.
DnSelfUpdateStart DnSelfUpdateCheckStart(const char target[]);
// Replaces this run with the restored program, with this run's arguments
// (less any password); returns only when that fails (logged).
void DnSelfUpdateExecRestored(const char target[]);
// The running program has started well (its first screen is up): the kept
// old program is removed.
void DnSelfUpdateStartedWell(const char target[]);
