// Joining a program's arguments into the one command line the program reads
// (OsGetCommandLine), so that the command-line parser's word splitting gives
// every argument back exactly as it was passed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The arguments separated by blanks. An argument that is empty or holds a
// blank, tab, line break, end-of-file mark or double quote is quoted, each
// quote inside escaped with a backslash and the backslashes before a quote
// (or before the closing quote) doubled.
std::string OsJoinArguments(const std::vector<std::string>& args);

// Where the named option's values lie in the arguments: the index of the
// argument and the offset of the value in it. An option word begins with
// "-" or "/" and then the name in any case; its value follows "=" or ":",
// or the name directly, or, when the word ends with the name, it is the
// whole next argument. The first argument (the program) is never one.
struct OsArgValue {
    size_t index;
    size_t offset;
};
std::vector<OsArgValue> OsFindOptionValues(const std::vector<std::string>& args, const char name[]);
// The arguments less the named option's words and values.
std::vector<std::string> OsDropOption(const std::vector<std::string>& args, const char name[]);
// What a wiped option value shows as, whatever the value's length.
inline constexpr char OS_WIPED_VALUE_MARKER[] = "********";
// Replaces the named option's values with the fixed marker where the system
// shows the process's arguments (ps, /proc/<pid>/cmdline: from then on one
// line of blank-separated words, which tells nothing of the values'
// lengths) and in the captured command line, so that a secret given there
// leaves no readable copy once it was read. The earlier captured line's
// memory is wiped before it is freed.
void OsWipeOptionValue(const char name[]);
// The process's arguments, the program first, as it was started; values
// wiped by OsWipeOptionValue stand as the marker.
std::vector<std::string> OsProcessArgs();
