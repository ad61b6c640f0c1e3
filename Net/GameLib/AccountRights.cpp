// The effective account rights.
#include "Net/GameLib/AccountRights.h"

#include "Base/Rtl/Assert.h"

// Only ORs bits into the caller's two masks in place, so no bit is cleared and a second call with
// the same type changes nothing.
void AccountAdjustRights(uint64_t* rights, uint64_t* secondRights, unsigned accountType) {
    ASSERTMSG(rights, "rights");
    ASSERTMSG(secondRights, "secondRights");
    if (!(*rights & ACCOUNT_RIGHTS_RAISED))
        return;
    if (accountType == 10 || accountType == 12) {
        *rights |= 0x2d;
    } else {
        *rights |= 0x3f;
        *secondRights |= 0x20000 | uint64_t(1) << 32;
    }
}
