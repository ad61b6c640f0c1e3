// The program's fixed identity.
#pragma once

#include <cstdint>

constexpr uint32_t PROGRAM_ID = 1;
// The build number written into crash reports, recordings and the login.
constexpr uint32_t PROGRAM_BUILD = 30412;

inline uint32_t ProgramGetId() {
    return PROGRAM_ID;
}
inline uint32_t ProgramGetBuild() {
    return PROGRAM_BUILD;
}
// The short product name used in data-file and log-file names.
inline const char16_t* ProgramGetShortName() {
    return u"Hm";
}
inline const char16_t* ProgramGetName() {
    return u"Hollowmere";
}
// The game code the web-portal login sends, in both widths.
inline const char* ProgramGetGameCode() {
    return "hm1";
}
inline const char16_t* ProgramGetGameCodeW() {
    return u"hm1";
}

// The language of the built-in texts (0..10), from the user's locale at
// start-up; a value outside 0..10 becomes 0.
inline uint32_t g_programLanguage = 0;
inline void ProgramSetLanguage(uint32_t language) {
    g_programLanguage = language <= 10 ? language : 0;
}
inline uint32_t ProgramGetLanguage() {
    return g_programLanguage;
}
