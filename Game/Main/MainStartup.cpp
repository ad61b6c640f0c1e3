// Client start-up and shut-down. The game shell is not built yet: start-up
// starts the watchdog, opens the start-up log queue that crash reports read,
// takes the servers' key-agreement parameters from their setting, and lets
// one poll callback on a worker end the program.
#include "Base/Os/Io.h"
#include "Base/Os/OsMain.h"
#include "Base/Os/Thread.h"
#include "Base/Rtl/Log.h"
#include "Net/Msg/MsgKey.h"

namespace {

LogQueue* s_startupQueue;

uint32_t MainStubPoll(uint32_t, uint32_t worker) {
    IoRemovePollCallback(MainStubPoll);
    LogWrite(LOG_DEBUG, "Client shell not built yet; ending (worker %u)", worker);
    IoSignalExit();
    return IO_POLL_NO_WISH;
}

}  // namespace

void MainStartup() {
    ExeWatchdogStart(EXE_WATCHDOG_HOTKEY, 0);
    s_startupQueue = LogQueueCreate(LOG_QUEUE_HEAD);
    MsgKeyParamsLoadSetting();
    IoAddPollCallback(MainStubPoll);
}

void MainShutdown() {
    LogQueueDestroy(s_startupQueue);
    s_startupQueue = nullptr;
}
