// Damaged main archives for tests of the start-up checks' repair: the
// archive in the folder is created by the checks' own open, then spoilt the
// way a crash or a bad disk leaves it.
#pragma once

#include <cstdint>
#include <string>

// The files the archive holds before it is spoilt: ids from the first on.
constexpr uint32_t TEST_ARCHIVE_FIRST_ID = 1000;
constexpr uint32_t TEST_ARCHIVE_FILES = 20;

// Makes the folder (with its separator) the checks' archive folder,
// creates the main archive "Hm.dat" there through DnArchiveOpenAll and
// closes it again, holding the files above and marked as having seen
// corrupt data: the next open verifies every stream (a repair that keeps
// the archive). False when it could not be made.
bool TestMakeArchiveToVerify(const std::string& folder);
// The same archive with its table lost and every copy of it wiped: the
// next open scans the file, finds nothing and fails its repair (the file
// is then moved aside and a new archive made).
bool TestMakeArchiveBeyondRepair(const std::string& folder);
