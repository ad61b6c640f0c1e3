// The world map view on the recording back-end under outside input (see
// Game/Ui/Game/Map/GmMapCoverageFuzzTestUtil.h). No abort, no leak.
#include "Base/Rtl/Exe/File.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrDdiEntry.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/Record/RecDdi.h"
#include "Game/Ui/Game/Map/GmMapCoverageFuzzTestUtil.h"
#include "FuzzTempFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The device is made on the first input and kept for the whole run, since the static initialiser
// runs once. Later inputs therefore share the device, the default archive and whatever the
// installers set up.
HGrDevice Device() {
    static HGrDevice s_device = [] {
        // The recording entry has to be in place before GrDevCreate, so that the device is created
        // on it.
        GrDdiSetEntry(DDI_INTERFACE_GLES3, RecDdiExecute);
        HGrDevice device = GrDevCreate(DDI_INTERFACE_NONE, 0, nullptr);
        GrModelInstall();
        GrTextureSetFetcher([](uint32_t) { return GR_FETCH_OFF; });
        const std::string folder = FuzzTempFolder("hm-mapfuzz");
        const std::string path = folder + "/Hm.dat";
        FuzzTempRemember(path);
        std::u16string wide(path.begin(), path.end());
        HArchive archive = FileOpenArchive(wide.c_str(), FILE_OPEN_WRITE, nullptr, nullptr, nullptr);
        if (!archive)
            abort();
        // The archive becomes the default before the handle opened here is closed.
        FileSetDefaultArchive(archive);
        HandleClose(HandleRecOf(archive));
        GmMapCoverageFuzzInstall();
        return device;
    }();
    return s_device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A false result becomes an abort, which is how libFuzzer learns of a failure and keeps the
    // input.
    if (!GmMapCoverageFuzzOneInput(Device(), data, size))
        abort();
    return 0;
}
