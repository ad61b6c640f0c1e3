// The test realm program's command line: "-port N", "-seconds N" and
// "-help". Numbers are plain decimal (a leading zero does not make octal);
// an unknown option, a bad or out-of-range number or a stray word is an
// error that the program reports with its usage line.
#pragma once

#include <cstddef>

struct TestRealmOptions {
    unsigned port;     // 6112 unless given; 0 lets the system choose
    unsigned seconds;  // 0: run until SIGINT or SIGTERM
    bool help;
};

constexpr unsigned TEST_REALM_DEFAULT_PORT = 6112;

// Parses text, or the process's command line when text is null. False, with
// a one-line reason, when an option is bad.
bool TestRealmParseOptions(const char16_t text[], TestRealmOptions* options, char reason[], size_t reasonChars);
