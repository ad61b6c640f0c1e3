// The file client's transport (see FcSrv.h).
#include "Net/FileCli/FcSrv.h"

#include "Base/Rtl/Time.h"

static const FcSrvClient* s_client;
static FcSrvClockFunc s_clock;
static uint16_t s_port = FC_SRV_DEFAULT_PORT;

void FcSrvStart(const FcSrvClient* client, ExeFileArchive*, uint32_t) {
    s_client = client;
}
void FcSrvShutdown() {
    s_client = nullptr;
}
unsigned FcSrvGetState() {
    return FC_SRV_NO_SERVER;
}
void FcSrvGetProgress(FcSrvProgress* progress) {
    *progress = {};
}
void FcSrvSetBusy(bool) {}
void FcSrvSendRequest(const FcRequestEntry*, unsigned) {}
void FcSrvSendCancelMarker() {}
void FcSrvSetNetworkMode(unsigned) {}
void FcSrvDropCurrent() {}
uint16_t FcSrvGetPort() {
    return s_port;
}
void FcSrvSetClock(FcSrvClockFunc clock) {
    s_clock = clock;
}
