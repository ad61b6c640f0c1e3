// libFuzzer target for the installation disc's description ("CDROM.ini")
// as a disc in the drive gives it: any bytes are read as a description or
// refused with a reason, and a description read is one the installation can
// run by.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Game/Download/DnDisc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DnDiscDescription d;
    std::string reason;
    switch (DnDiscParseDescription(data, size, &d, &reason)) {
        case DN_DISC_READ_OK:
            if (!d.discBytes || !d.seriesBytes || !d.disc || d.disc > d.discs || d.discs > DN_DISC_SERIES_MAX)
                abort();
            break;
        case DN_DISC_READ_MALFORMED:
            if (reason.empty())
                abort();
            break;
        default:
            abort();
    }
    return 0;
}
