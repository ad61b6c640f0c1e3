// Installing the data archive from installation discs. On this platform a
// disc is a mounted folder: the disc's source folder holds the disc's archive ("Hm.dat" on disc 1,
// "Hm2.dat" on disc 2, ...), and the disc description "CDROM.ini" lies in
// the folder above it. Every disc is copied into the main archive in turn;
// the description says how many discs the series has and how large each
// disc's share of the archive is, for the percent bar.
//
// Everything on a disc is outside input: the description is read with a
// bound and checked, no name on the disc becomes a path (the paths are the
// source folder with fixed names), and the archives are read-only and copied
// file by file with their checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

struct ExeFileArchive;

// The description file's largest size, and the most discs a series has.
constexpr uint32_t DN_DISC_DESCRIPTION_MAX_BYTES = 16384;
constexpr uint32_t DN_DISC_SERIES_MAX = 64;

struct DnDiscDescription {
    uint64_t discBytes = 1;    // this disc's share of the archive ("Bytes" 0)
    uint64_t seriesBytes = 1;  // the whole series' ("Bytes" 1)
    uint32_t disc = 1;         // this disc's number, from 1 ("Disc" 0)
    uint32_t discs = 1;        // the discs of the series ("Disc" 1)
    uint32_t chapter = 0;      // the product chapter ("Chapter" 0)
};

enum DnDiscRead : uint32_t {
    DN_DISC_READ_OK,
    DN_DISC_READ_MISSING,    // no readable description (no disc in the drive)
    DN_DISC_READ_MALFORMED,  // a description that cannot be right; reason says why
};
// Reads "CDROM.ini" from the folder above the source folder.
DnDiscRead DnDiscReadDescription(const std::string& sourceFolder, DnDiscDescription* out, std::string* reason);
// Reads a description's bytes (UTF-16 with its byte-order mark, or UTF-8);
// never DN_DISC_READ_MISSING.
DnDiscRead DnDiscParseDescription(const uint8_t bytes[], size_t size, DnDiscDescription* out, std::string* reason);
// What the drive shows of the description now: its bytes behind a mark, or
// empty when there is none to read. A change while the player is asked for
// a disc means that a disc was inserted (or taken out).
std::string DnDiscDescriptionStamp(const std::string& sourceFolder);
// The path of disc i's archive in the source folder.
std::string DnDiscArchivePath(const std::string& sourceFolder, uint32_t disc);

// What the installation shows; each may be empty, and then the answer is
// "go on" for progress and "cancel" for a disc request.
struct DnDiscUi {
    // The percent bar (0..100); false cancels.
    std::function<bool(uint32_t percent)> progress;
    // Asks the player for disc i; false cancels.
    std::function<bool(uint32_t disc)> askForDisc;
    // Shows an error the installation cannot go on after, and waits for OK.
    std::function<void(const std::u16string& text)> error;
};

enum DnDiscResult : uint32_t {
    DN_DISC_INSTALLED,
    DN_DISC_CANCELLED,
    DN_DISC_FAILED,  // a malformed description or a write that failed (shown and logged)
};
// Copies every disc of the series into target. chapter receives the series'
// chapter when installed.
DnDiscResult DnDiscInstall(const std::string& sourceFolder, ExeFileArchive* target, const DnDiscUi& ui,
                           uint32_t* chapter);
