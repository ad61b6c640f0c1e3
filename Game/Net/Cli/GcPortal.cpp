// Placeholder until the HTTPS layer lands: no portal can be started.
#include "Game/Net/Cli/GcPortal.h"

#include <cstring>

bool PortalInit(const PortalConfig&) { return false; }
void PortalShutdown() {}
bool PortalIsReady() { return false; }
void PortalSetNotify(PortalNotifyFunc, void*) {}
void PortalBeginLogin(const char16_t[], const char16_t[]) {}
void PortalBeginProviderLogin(const char[], const char[], const char[], bool, const char16_t[]) {}
void PortalSendOtp(const char16_t[], bool) {}
void PortalRequestGameAccounts(const char16_t[]) {}
void PortalRequestToken(const char16_t[], const char16_t[]) {}
void PortalCancel() {}
void PortalGetUserId(uint8_t out[16]) { memset(out, 0, 16); }
void PortalWaitIdle() {}
