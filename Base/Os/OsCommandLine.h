// Joining a program's arguments into the one command line the program reads
// (OsGetCommandLine), so that the command-line parser's word splitting gives
// every argument back exactly as it was passed.
#pragma once

#include <string>
#include <vector>

// The arguments separated by blanks. An argument that is empty or holds a
// blank, tab, line break, end-of-file mark or double quote is quoted, each
// quote inside escaped with a backslash and the backslashes before a quote
// (or before the closing quote) doubled.
std::string OsJoinArguments(const std::vector<std::string>& args);
