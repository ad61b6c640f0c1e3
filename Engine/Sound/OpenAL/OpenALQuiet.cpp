#include "Engine/Sound/OpenAL/OpenALQuiet.h"

#include "Base/Os/Library.h"

#include <cstdlib>

namespace {

void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace

void OpenALQuietReports() {
    // OpenAL-soft reads its level when it is first used; 0 reports nothing.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // The library stays loaded: OpenAL-soft's ALSA back-end opens this same
    // copy, whose handler is then the silent one. Without ALSA there is
    // nothing to silence.
    const OsLibrary alsa = OsLibraryLoad(u"libasound.so.2", nullptr, 0);
    if (!alsa)
        return;
    if (auto set = reinterpret_cast<AlsaSetErrorHandler>(OsLibraryGetProc(alsa, "snd_lib_error_set_handler")))
        set(SilentAlsaError);
}
