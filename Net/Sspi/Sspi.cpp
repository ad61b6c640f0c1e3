// Security contexts on a system without a security-package service.
#include "Net/Sspi/Sspi.h"

#include "Base/Rtl/Log.h"

Sspi* SspiCreate(const char packageName[], unsigned side) {
    LogWrite(LOG_ERROR, "Sspi: security package %s (side %u) is not available on this system",
             packageName ? packageName : "(none)", side);
    return nullptr;
}

void SspiDestroy(Sspi* context) {
    delete context;
}
