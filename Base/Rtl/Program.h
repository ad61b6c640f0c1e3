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
