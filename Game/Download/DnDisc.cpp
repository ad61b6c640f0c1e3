// Installing the data archive from installation discs.
#include "Game/Download/DnDisc.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "Base/Rtl/Exe/ExeFileCopy.h"
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Base/Rtl/TextFile.h"
#include "Base/Rtl/Time.h"
#include "Base/Services/Profile.h"

namespace {

constexpr char16_t kSection[] = u"CDROM";
// The least time between two progress reports to the player.
constexpr uint32_t kProgressEveryMs = 500;

std::u16string Wide(const std::string& utf8) {
    // UTF-8 never needs more UTF-16 units than it has bytes, so size + 1 holds any result and its
    // terminator; the resize below cuts the unused tail.
    std::u16string out(utf8.size() + 1, u'\0');
    StrFromUtf8(out.data(), utf8.c_str(), unsigned(out.size()));
    out.resize(std::char_traits<char16_t>::length(out.c_str()));
    return out;
}

// An empty folder stays empty, so paths built from it are relative to the current directory and
// not to the root.
std::string Folder(const std::string& folder) {
    return folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

// The description lies in the folder above the source folder.
std::string DescriptionPath(const std::string& sourceFolder) {
    return Folder(sourceFolder) + "../CDROM.ini";
}

// The whole file when it is a regular file of at most max bytes. A special
// file (a pipe, a device) is never read: opening does not wait and the
// type is checked before the first read.
enum ReadResult { READ_OK, READ_MISSING, READ_TOO_LARGE };
ReadResult ReadBounded(const std::string& path, size_t max, std::vector<uint8_t>* bytes) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return READ_MISSING;
    struct stat info;
    if (fstat(fd, &info) || !S_ISREG(info.st_mode)) {
        close(fd);
        return READ_MISSING;
    }
    // One byte more than allowed is read, so a file over the limit shows itself by its content and
    // not by its reported size.
    bytes->assign(max + 1, 0);
    size_t have = 0;
    while (have < bytes->size()) {
        const ssize_t got = read(fd, bytes->data() + have, bytes->size() - have);
        // A read error counts as missing, so the install asks for the disc again instead of
        // failing.
        if (got < 0) {
            close(fd);
            return READ_MISSING;
        }
        if (got == 0)
            break;
        have += size_t(got);
    }
    close(fd);
    bytes->resize(have);
    // A file that is too large leaves its first max + 1 bytes in the buffer, which
    // DnDiscDescriptionStamp uses.
    return have > max ? READ_TOO_LARGE : READ_OK;
}

// A value of the description: its default when absent or empty, else a
// decimal number that fits 64 bits (false otherwise).
bool ReadNumber(HProfile profile, const char16_t key[], unsigned index, uint64_t def, uint64_t* out) {
    const char16_t* text = ProfileGetString(profile, kSection, key, u"", index);
    if (!text[0]) {
        *out = def;
        return true;
    }
    uint64_t value = 0;
    for (const char16_t* p = text; *p; ++p) {
        // The bound is tested before the multiplication, so value * 10 + 9 cannot wrap. Signs,
        // spaces and any other non-digit are refused too.
        if (*p < u'0' || *p > u'9' || value > (UINT64_MAX - 9) / 10)
            return false;
        value = value * 10 + uint64_t(*p - u'0');
    }
    *out = value;
    return true;
}

// What OnCopied needs for one disc. sectionStart is the sum of the sizes of the discs before it;
// the sizes are those the descriptions state, not measured ones.
struct CopyProgress {
    const DnDiscUi* ui;
    uint64_t discBytes;
    uint64_t sectionStart;
    uint64_t seriesBytes;
    bool reported;
    uint32_t lastMs;
};

// The share of this disc's copy is scaled to its stated size. With a series of 1000, a disc of 400
// and a start of 600, half a copy gives (200 + 600) / 1000 = 80. An empty copy counts as done.
// seriesBytes is not zero because the parser refuses that, and the clamp comes before the cast
// because converting a double out of range is undefined.
uint32_t Percent(const CopyProgress& p, uint64_t done, uint64_t total) {
    const double share = total ? double(done) / double(total) : 1.0;
    const double percent = (share * double(p.discBytes) + double(p.sectionStart)) / double(p.seriesBytes) * 100.0;
    return percent >= 100.0 ? 100u : percent <= 0.0 ? 0u : uint32_t(percent);
}

// Returns 1 to go on and 0 when the player's progress callback says no. A call that comes too soon
// returns 1 without asking, so a cancel takes effect at the next report.
uint32_t OnCopied(void* context, uint32_t doneLow, uint32_t doneHigh, uint32_t totalLow, uint32_t totalHigh) {
    auto* p = static_cast<CopyProgress*>(context);
    const uint32_t now = TimeGetMs();
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x100 is 512
    // ms. The first call for a disc is always reported.
    if (p->reported && now - p->lastMs < kProgressEveryMs)
        return 1;
    p->reported = true;
    p->lastMs = now;
    const uint64_t done = uint64_t(doneHigh) << 32 | doneLow;
    const uint64_t total = uint64_t(totalHigh) << 32 | totalLow;
    return !p->ui->progress || p->ui->progress(Percent(*p, done, total)) ? 1 : 0;
}

bool Ask(const DnDiscUi& ui, uint32_t disc) {
    LogWrite(LOG_DEBUG, "Disc install: asking for disc %u", disc);
    // Without a callback the answer is no, which ends the install as cancelled instead of asking
    // forever.
    return ui.askForDisc && ui.askForDisc(disc);
}

DnDiscResult Fail(const DnDiscUi& ui, const std::string& text) {
    LogWrite(LOG_ERROR, "Disc install: %s", text.c_str());
    if (ui.error)
        ui.error(Wide(text));
    return DN_DISC_FAILED;
}

void CloseArchive(HArchive archive) {
    HandleClose(HandleRecOf(archive));
}

}  // namespace

std::string DnDiscArchivePath(const std::string& sourceFolder, uint32_t disc) {
    // Disc 1 is "Hm.dat" without a number, disc 2 "Hm2.dat".
    return Folder(sourceFolder) + "Hm" + (disc > 1 ? std::to_string(disc) : std::string()) + ".dat";
}

std::string DnDiscDescriptionStamp(const std::string& sourceFolder) {
    std::vector<uint8_t> bytes;
    if (ReadBounded(DescriptionPath(sourceFolder), DN_DISC_DESCRIPTION_MAX_BYTES, &bytes) == READ_MISSING)
        return std::string();
    // The leading "D" keeps an empty description apart from a missing one, whose stamp is the
    // empty string.
    return "D" + std::string(bytes.begin(), bytes.end());
}

DnDiscRead DnDiscReadDescription(const std::string& sourceFolder, DnDiscDescription* out, std::string* reason) {
    std::vector<uint8_t> bytes;
    switch (ReadBounded(DescriptionPath(sourceFolder), DN_DISC_DESCRIPTION_MAX_BYTES, &bytes)) {
        case READ_MISSING:
            return DN_DISC_READ_MISSING;
        case READ_TOO_LARGE:
            *reason = "the description is larger than " + std::to_string(DN_DISC_DESCRIPTION_MAX_BYTES) + " bytes";
            return DN_DISC_READ_MALFORMED;
        case READ_OK:
            break;
    }
    return DnDiscParseDescription(bytes.data(), bytes.size(), out, reason);
}

DnDiscRead DnDiscParseDescription(const uint8_t bytes[], size_t size, DnDiscDescription* out, std::string* reason) {
    // Checked here as well, since a caller may pass bytes that did not come through ReadBounded.
    if (size > DN_DISC_DESCRIPTION_MAX_BYTES) {
        *reason = "the description is larger than " + std::to_string(DN_DISC_DESCRIPTION_MAX_BYTES) + " bytes";
        return DN_DISC_READ_MALFORMED;
    }
    TArray<char16_t> text;
    TextFileDecode(bytes, size, &text);
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.Ptr(), text.Count());
    uint64_t disc = 0, discs = 0, chapter = 0;
    DnDiscDescription d;
    // Absent values take defaults, so an empty description reads as disc 1 of 1, one byte in size,
    // chapter 0. The profile is closed before the result is judged, so no return below leaves it
    // open.
    const bool numbers = ReadNumber(profile, u"Bytes", 0, 1, &d.discBytes) &&
                         ReadNumber(profile, u"Bytes", 1, 1, &d.seriesBytes) &&
                         ReadNumber(profile, u"Disc", 0, 1, &disc) && ReadNumber(profile, u"Disc", 1, 1, &discs) &&
                         ReadNumber(profile, u"Chapter", 0, 0, &chapter);
    ProfileClose(profile);
    if (!numbers) {
        *reason = "a value of the description is not a number";
        return DN_DISC_READ_MALFORMED;
    }
    if (!d.discBytes || !d.seriesBytes) {
        *reason = "the description gives a disc or a series of no bytes";
        return DN_DISC_READ_MALFORMED;
    }
    // The install counts discs from 1 up to discs, so disc 0 or disc 3 of 2 could never be
    // matched.
    if (!discs || discs > DN_DISC_SERIES_MAX || !disc || disc > discs) {
        *reason = "the description's disc " + std::to_string(disc) + " of " + std::to_string(discs) +
                  " cannot be (at most " + std::to_string(DN_DISC_SERIES_MAX) + " discs)";
        return DN_DISC_READ_MALFORMED;
    }
    if (chapter > UINT32_MAX) {
        *reason = "the description's chapter is out of range";
        return DN_DISC_READ_MALFORMED;
    }
    d.disc = uint32_t(disc);
    d.discs = uint32_t(discs);
    d.chapter = uint32_t(chapter);
    *out = d;
    return DN_DISC_READ_OK;
}

// Copies the discs in order into target, which the caller opens and keeps. Each round waits for
// the right description, opens that disc's archive, copies its files and moves the start of the
// progress section on. *chapter is written only when all discs are in.
DnDiscResult DnDiscInstall(const std::string& sourceFolder, ExeFileArchive* target, const DnDiscUi& ui,
                           uint32_t* chapter) {
    DnDiscDescription series;
    bool haveSeries = false;
    uint64_t sectionStart = 0;
    for (uint32_t disc = 1;; ++disc) {
        // The description of the disc in the drive; the player is asked
        // until it is the wanted disc of the same series.
        DnDiscDescription d;
        for (;;) {
            std::string reason;
            const DnDiscRead read = DnDiscReadDescription(sourceFolder, &d, &reason);
            if (read == DN_DISC_READ_MALFORMED)
                return Fail(ui, "The installation disc's description CDROM.ini cannot be used: " + reason + ".");
            if (read == DN_DISC_READ_OK) {
                // The first readable description fixes the series, even when it belongs to another
                // disc than the one wanted; later discs have to match its chapter.
                if (!haveSeries) {
                    series = d;
                    haveSeries = true;
                }
                if (d.disc == disc && d.chapter == series.chapter)
                    break;
            }
            // A missing description and a wrong disc both end up here; only a malformed one ends
            // the install.
            if (!Ask(ui, disc))
                return DN_DISC_CANCELLED;
        }
        // The earlier discs have already used up the stated size: with a series of 1000 and two
        // discs of 600, disc 3 would start at 1200. Disc 1 starts at 0 and always passes.
        if (sectionStart >= series.seriesBytes)
            return Fail(ui, "The installation discs' descriptions do not agree on the size of the series.");

        // The disc's archive, read-only.
        const std::string path = DnDiscArchivePath(sourceFolder, disc);
        HArchive archive = nullptr;
        for (;;) {
            struct stat info;
            uint32_t error = 0;
            // The type is checked before the open so that a folder or a pipe of that name is not
            // opened; the log then shows error 0.
            if (!stat(path.c_str(), &info) && S_ISREG(info.st_mode))
                archive = FileOpenArchive(Wide(path).c_str(), FILE_OPEN_READ | FILE_OPEN_READONLY, &error, nullptr,
                                          nullptr);
            if (archive)
                break;
            LogWrite(LOG_ERROR, "Disc install: the archive %s of disc %u cannot be opened (error %u)", path.c_str(),
                     disc, error);
            if (!Ask(ui, disc))
                return DN_DISC_CANCELLED;
        }

        std::vector<ExeArchiveFileRecord> files;
        ExeFileListFiles(FileGetStore(archive), &files);
        CopyProgress progress{&ui, d.discBytes, sectionStart, series.seriesBytes, false, 0};
        uint32_t cancelled = 0, corrupt = 0;
        const bool written =
            ExeFileCopyArchive(FileGetStore(archive), target, files, OnCopied, &progress, &cancelled, &corrupt);
        // Closed before the results are looked at, so every return below leaves the disc's archive
        // closed.
        CloseArchive(archive);
        if (corrupt)
            LogWrite(LOG_ERROR, "Disc install: %u damaged files of disc %u were left out", corrupt, disc);
        // Tested before written, so that a copy the player stopped is not reported as an error.
        if (cancelled)
            return DN_DISC_CANCELLED;
        if (!written)
            return Fail(ui, "The data archive could not take the installation disc's files.");
        LogWrite(LOG_DEBUG, "Disc install: disc %u of %u copied (%zu stored streams)", disc, series.discs,
                 files.size());
        if (disc >= series.discs)
            break;
        // The sum stops at UINT64_MAX instead of wrapping to a small number, so the size check of
        // the next round still catches it.
        sectionStart = d.discBytes > UINT64_MAX - sectionStart ? UINT64_MAX : sectionStart + d.discBytes;
    }
    // The last report of the copy may have been skipped as too soon, or the discs may add up to
    // less than the series, so the full bar is sent here.
    if (ui.progress)
        ui.progress(100);
    *chapter = series.chapter;
    return DN_DISC_INSTALLED;
}
