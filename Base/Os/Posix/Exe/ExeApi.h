// The I/O layer's table of operations, filled once before the program's main
// with the port implementation. The file and socket parts fill their slots.
#pragma once

#include "Base/Os/Io.h"

#include <cstddef>
#include <cstdint>

using IoApiSlot = void (*)();  // a slot whose part has not filled it

struct IoApi {
    void (*exit)();                                // 0
    void (*run)();                                 // 1
    void (*initialize)();                          // 2
    void (*shutdown)(uint32_t ms);                 // 3
    void (*sleep)(uint32_t ms);                    // 4
    void (*postCallback)(IoCallbackFunc, void*);   // 5
    void* (*allocPages)(size_t bytes);             // 6
    void (*freePages)(void* pages, size_t bytes);  // 7
    IoApiSlot fileOpen;                            // 8
    IoApiSlot fileOpenEx;                          // 9
    IoApiSlot fileClose;                           // 10
    IoApiSlot fileRead;                            // 11
    IoApiSlot fileWrite;                           // 12
    IoApiSlot fileFlush;                           // 13
    IoApiSlot fileSectorSize;                      // 14
    IoApiSlot fileWaitIo;                          // 15
    IoApiSlot fileNotifyAfter;                     // 16
    IoApiSlot fileSetLastWriteTime;                // 17
    IoApiSlot socketConnect;                       // 18
    IoApiSlot socketConnectCancel;                 // 19
    IoApiSlot socketSend;                          // 20
    IoApiSlot socketSendNotify;                    // 21
    IoApiSlot socketDisconnect;                    // 22
    IoApiSlot socketDelete;                        // 23
    IoApiSlot socketSetNotifyProc;                 // 24
    IoApiSlot socketSetMinSendCapacity;            // 25
    IoApiSlot socketSetNagle;                      // 26
    IoApiSlot socketListen;                        // 27
    IoApiSlot socketStopListening;                 // 28
    IoApiSlot socketSetBufferSizes;                // 29
};
static_assert(sizeof(IoApi) == 30 * sizeof(void*));

extern IoApi s_api;

// Starts the layer on its first use (first file open, connect, poll
// callback or host lookup) and registers its shut-down at process exit.
void ExeIoInitialize();
// Process exit: stops the workers, then the timer thread and the watchdog.
void ExeIoShutdown();
