// libFuzzer target for sound scripts: the bytes are a script container; it is
// compiled and run up to 100 times on the mute device, the fake clock moving
// by each run's delay, with the sound system's and the music's frame steps
// between runs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Str.h"
#include "Base/Services/Riff.h"
#include "Engine/Sound/SndClock.h"
#include "Engine/Sound/SndMusic.h"
#include "Engine/Sound/SndPcm.h"
#include "Engine/Sound/SndScript.h"
#include "fuzz/FuzzTempFile.h"

namespace {

uint32_t s_now = 1000;
uint32_t FakeClock() {
    return s_now;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool started = [] {
        // Music a script names by file id is looked up in an empty archive,
        // as the client always has one.
        const std::string archive = FuzzTempFolder("hm-scriptfuzz") + "/Hm.dat";
        FuzzTempRemember(archive);
        char16_t path[256];
        StrFromUtf8(path, archive.c_str(), 256);
        FileSetDefaultArchive(FileOpenArchive(path, FILE_OPEN_WRITE, nullptr, nullptr, nullptr));
        SndClockSet(FakeClock);
        SndSetDeviceKind(SND_DEVICE_MUTE);
        static int16_t pcm[2205] = {};
        for (int i = 0; i < 2205; ++i)
            pcm[i] = int16_t((i * 37) % 2000 - 1000);
        SndPcmRegister(u"a", SndMakePcmFormat(1, 22050, 16), pcm, sizeof(pcm));
        SndPcmRegister(u"b", SndMakePcmFormat(1, 22050, 16), pcm, 200);
        return true;
    }();
    (void)started;
    HRiff riff = RiffOpen(0, uint32_t(size), size ? data : reinterpret_cast<const uint8_t*>(""));
    if (!riff)
        return 0;
    SndInit(1);
    HSndScriptCode code = SndCompileScript(u"", riff);
    RiffClose(riff);
    HSndScriptContext ctx = SndCreateScriptContext(code, {1, 2, 3}, 480.0f, 0);
    for (int run = 0; run < 100 && ctx; ++run) {
        const uint32_t delay = SndRunScript(ctx);
        if (SndScriptTakeSignal(ctx))
            (void)SndScriptSignalValue(ctx);
        if (!delay)
            break;
        if (delay > 300000)
            abort();
        s_now += delay;
        SndSetListener({0, 0, 0}, {0, 1, 0});
        SndUpdate();
        SndMusicUpdate();
    }
    SndCloseScriptContext(ctx);
    SndCloseScript(code);
    // The music a script started goes with the sound system.
    SndFreeMusic();
    SndShutdown();
    if (SndScriptContextCount())
        abort();
    return 0;
}
