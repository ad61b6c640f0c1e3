// Archive set-up: the start-up checks (single instance, then the data
// archives) and the references to the two archives that the file client and
// the preferences use. The archives are a read-only snapshot ("Hm.snapshot")
// and the main, read-write archive ("Hm.dat") that downloads grow.
#pragma once

#include "Base/Rtl/Exe/File.h"

#include <cstdint>

// The product title the single-instance check and the windows use.
constexpr char DN_PRODUCT_TITLE[] = "Hollowmere Sunmarch";

// The folder holding the archives (with its trailing separator): the
// program's folder when an archive is already there, else the user data
// folder. Set once by start-up before DownloadStartupChecks.
void DnArchiveSetFolder(const char16_t folder[]);
const char16_t* DnArchiveGetFolder();

// The single-instance check, then DnArchiveOpenAll(true). False ends
// start-up: another copy runs (it was asked to come to the front), the check
// could not be made, or the archive would not open (each reported).
bool DownloadStartupChecks();

// Raises the reference count; with open, opens the archives unless open
// already. False when the main archive cannot be opened.
bool DnArchiveOpenAll(bool open);
// Lowers the reference count; the last release commits and closes both.
void DnArchiveRelease();
uint32_t DnArchiveGetRefCount();
bool DnArchiveIsOpen();  // the main archive is open
void DnArchiveSetAutoCommit(bool on);
HArchive DnArchiveGetMain();
HArchive DnArchiveGetSnapshot();  // null without a snapshot

// Shows an error of the start-up checks: a log line at severity 2 and one
// line on stderr (the line feeds after a heading joined as ": "), so that a
// run without a display still says why it stopped; then, when the program
// has named an error window, the window with the text until the player
// answers it.
void DnErrorShow(const char16_t text[]);
// The error window (the download windows' DnErrorWindowShow, which this
// library cannot name itself): shows the text and returns once the player
// has answered; false when no window could be opened. Null: none.
using DnErrorWindowFunc = bool (*)(const char16_t text[]);
void DnErrorSetWindow(DnErrorWindowFunc show);
// The embedded texts in the player's language (the game's text table, which
// this library cannot name either): the text of an id, 8-bit in the
// program's code page, or null. The archive that will not open shows text
// 10 (its "%S" is the archive's path), the single-instance check that
// cannot decide text 11. Without a table, or for a text it lacks, the
// errors are in English. Null: none.
using DnErrorTextFunc = const char* (*)(unsigned textEmb);
void DnErrorSetTexts(DnErrorTextFunc texts);

// The repair window (the download windows' own, which this library cannot
// name either). progress opens the window on its first call, sets its bar
// (0..4096) under the text, redraws it and pumps the windows once without
// waiting; false when no window can be opened (no display). close destroys
// the window. Null functions: none, and a repair only goes to the log.
struct DnRepairWindowHooks {
    bool (*progress)(const char16_t text[], uint32_t bar);
    void (*close)();
};
void DnRepairSetWindow(DnRepairWindowHooks hooks);
// The progress callback of the main archive's open, called while the open
// repairs a damaged archive: the log gets whole percents; while done is
// short of total the repair window shows done * 4096 / total (the embedded
// text 7 above the bar); done = total shows the full bar and closes the
// window. An open that fails part-way closes the window too.
void DnArchiveRepairProgress(void* user, uint32_t done, uint32_t total);

// Tries and spacing of the main archive's open, and the folder check after
// the first failure. Tests shorten the spacing.
constexpr unsigned DN_ARCHIVE_OPEN_TRIES = 10;
void DnArchiveSetRetryDelayForTest(uint32_t ms);
