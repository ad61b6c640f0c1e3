// The log line of a refused table index.
#include "Game/Const/ConstData.h"

#include "Base/Rtl/Log.h"

void ConstRefuse(const char what[], unsigned value) {
    // Keyed by the check's text, so each check logs at most once in the
    // repeat window however often a caller passes a bad value.
    LogWriteOnce(LOG_ERROR, what, 0, "Const: refused %s (%u)", what, value);
}
