// Archive set-up at start-up and the archive references.
#include "Game/Download/DnArchive.h"

#include "Base/Os/Install.h"
#include "Base/Os/Instance.h"
#include "Base/Os/Io.h"
#include "Base/Os/OsPath.h"
#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Program.h"
#include "Base/Rtl/Str.h"
#include "Game/Download/DnText.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The repair window's bar when full.
constexpr uint32_t kRepairBarMax = 4096;

char16_t s_folder[MAX_PATH];
HArchive s_main;
HArchive s_snapshot;
uint32_t s_refCount;
uint32_t s_retryDelayMs = 500;
uint32_t s_lastRepairPercent = 101;
DnErrorWindowFunc s_errorWindow;
DnErrorTextFunc s_errorTexts;
DnRepairWindowHooks s_repairWindow;
bool s_repairShown;     // the repair window is open
bool s_repairNoWindow;  // it could not be opened: this repair only logs

// The embedded texts of the errors and of the repair window.
constexpr unsigned kTextArchive = 10;
constexpr unsigned kTextAlreadyRunning = 11;
constexpr unsigned kTextRepairing = 7;

// An embedded text, or the fallback when the program named no text
// table or the table lacks it, with "%S" replaced by arg. The table's
// texts are 8-bit in the program's code page (Latin-1 here).
std::u16string EmbeddedText(unsigned id, const char16_t fallback[], const char16_t arg[] = u"") {
    const char* embedded = s_errorTexts ? s_errorTexts(id) : nullptr;
    std::u16string text = embedded ? DnWiden(embedded) : std::u16string(fallback);
    const size_t at = text.find(u"%S");
    if (at != std::u16string::npos)
        text.replace(at, 2, arg);
    return text;
}

// The text on one line, for the log and stderr: a run of line feeds (after
// a heading) becomes ": ".
std::u16string OneLine(const char16_t text[]) {
    std::u16string line;
    for (const char16_t* p = text; *p; ++p) {
        if (*p != u'\n') {
            line.push_back(*p);
            continue;
        }
        while (p[1] == u'\n')
            ++p;
        if (!line.empty() && p[1])
            line += u": ";
    }
    return line;
}

void ArchivePath(char16_t path[], const char16_t ext[]) {
    PathMake(path, MAX_PATH, nullptr, s_folder, ProgramGetShortName(), ext);
}

// The repair window's text: embedded text 7.
std::u16string RepairText() {
    return EmbeddedText(kTextRepairing, u"Repairing data archive...");
}

// Closes the repair window if one is open (the repair ended, or the open
// failed part-way), and readies the progress for the next repair.
void EndRepair() {
    if (s_repairShown && s_repairWindow.close)
        s_repairWindow.close();
    s_repairShown = false;
    s_repairNoWindow = false;
    s_lastRepairPercent = 101;
}

bool OpenArchives() {
    char16_t path[MAX_PATH];
    ArchivePath(path, u".snapshot");
    uint32_t error = 0;
    if (PathFileExists(path))
        s_snapshot = FileOpenArchive(path, FILE_OPEN_READ | FILE_OPEN_READONLY, &error, nullptr, nullptr);

    ArchivePath(path, u".dat");
    for (unsigned attempt = 0; attempt < DN_ARCHIVE_OPEN_TRIES; ++attempt) {
        s_main =
            FileOpenArchive(path, FILE_OPEN_READ | FILE_OPEN_WRITE, &error, DnArchiveRepairProgress, nullptr);
        EndRepair();
        if (s_main)
            break;
        LogWrite(LOG_ERROR, "Unable to open archive %S (error %u, try %u)", path, error, attempt + 1);
        // Without the right to write the folder no retry helps; on this
        // platform there is no elevated restart to arrange.
        if (!attempt && !InInstallRequireAdmin(s_folder)) {
            char16_t text[MAX_PATH + 128];
            StrPrintf(text, sizeof(text) / sizeof(text[0]), u"Unable to write to the folder %s", s_folder);
            DnErrorShow(text);
            break;
        }
        if (attempt + 1 < DN_ARCHIVE_OPEN_TRIES)
            IoSleep(s_retryDelayMs);
    }
    if (!s_main) {
        if (InInstallRequireAdmin(s_folder))
            DnErrorShow(EmbeddedText(kTextArchive, u"Unable To Open Archive File: %S", path).c_str());
        if (s_snapshot) {
            HandleClose(HandleRecOf(s_snapshot));
            s_snapshot = nullptr;
        }
        return false;
    }
    FileSetDefaultArchive(s_main);
    if (s_snapshot)
        FileAddArchive(s_snapshot);
    return true;
}

}  // namespace

void DnArchiveSetFolder(const char16_t folder[]) {
    StrCopy(s_folder, folder, MAX_PATH);
}

const char16_t* DnArchiveGetFolder() {
    return s_folder;
}

void DnErrorShow(const char16_t text[]) {
    const std::u16string line = OneLine(text);
    LogWrite(LOG_ERROR, u"%s", line.c_str());
    std::string utf8(StrUtf8Bytes(line.c_str()) + 1, '\0');
    StrToUtf8(utf8.data(), line.c_str(), unsigned(utf8.size()));
    fprintf(stderr, "%s\n", utf8.c_str());
    if (s_errorWindow && !s_errorWindow(text))
        LogWrite(LOG_DEBUG, "No window to show the error in");
}

void DnErrorSetWindow(DnErrorWindowFunc show) {
    s_errorWindow = show;
}

void DnErrorSetTexts(DnErrorTextFunc texts) {
    s_errorTexts = texts;
}

void DnRepairSetWindow(DnRepairWindowHooks hooks) {
    s_repairWindow = hooks;
}

void DnArchiveRepairProgress(void*, uint32_t done, uint32_t total) {
    const uint32_t percent = total ? uint32_t(uint64_t(done) * 100 / total) : 100;
    if (percent != s_lastRepairPercent) {
        s_lastRepairPercent = percent;
        LogWrite(LOG_DEBUG, "Repairing data archive... %u%%", percent);
    }
    if (done == total) {
        // The repair is over: the full bar once more, then the window goes.
        if (s_repairShown)
            s_repairWindow.progress(RepairText().c_str(), kRepairBarMax);
        EndRepair();
        return;
    }
    if (s_repairNoWindow || !s_repairWindow.progress)
        return;
    // In 64 bits: done * 4096 overflows 32 once total passes 2^20.
    const uint32_t bar = uint32_t(std::min<uint64_t>(uint64_t(done) * kRepairBarMax / total, kRepairBarMax));
    s_repairShown = s_repairWindow.progress(RepairText().c_str(), bar);
    if (!s_repairShown) {
        s_repairNoWindow = true;
        LogWrite(LOG_DEBUG, "No window to show the archive repair in");
    }
}

bool DownloadStartupChecks() {
    unsigned failed = 0;
    if (OsSingleInstanceCheck(DN_PRODUCT_TITLE, &failed)) {
        if (failed)
            DnErrorShow(
                EmbeddedText(kTextAlreadyRunning,
                             u"Already Running: another copy of the game is running and did not answer.")
                    .c_str());
        else
            LogWrite(LOG_DEBUG, "Another copy is running; it was asked to come to the front");
        DnArchiveOpenAll(false);
        return false;
    }
    return DnArchiveOpenAll(true);
}

bool DnArchiveOpenAll(bool open) {
    ++s_refCount;
    if (s_main || !open)
        return true;
    return OpenArchives();
}

void DnArchiveRelease() {
    ASSERTMSG(s_refCount, "s_archiveRefCount");
    if (--s_refCount)
        return;
    if (s_main) {
        FileSetAutoCommit(s_main, true);
        FileClearArchives();
        HandleClose(HandleRecOf(s_main));
        s_main = nullptr;
    }
    if (s_snapshot) {
        HandleClose(HandleRecOf(s_snapshot));
        s_snapshot = nullptr;
    }
}

uint32_t DnArchiveGetRefCount() {
    return s_refCount;
}

bool DnArchiveIsOpen() {
    return s_main && s_refCount;
}

void DnArchiveSetAutoCommit(bool on) {
    ASSERTMSG(s_main && s_refCount, "s_archive");
    FileSetAutoCommit(s_main, on);
}

HArchive DnArchiveGetMain() {
    ASSERTMSG(s_main && s_refCount, "s_archive");
    return s_main;
}

HArchive DnArchiveGetSnapshot() {
    ASSERTMSG(s_main && s_refCount, "s_archive");
    return s_snapshot;
}

void DnArchiveSetRetryDelayForTest(uint32_t ms) {
    s_retryDelayMs = ms;
}
