/*
 * Holds reads and writes that start at a chosen offset inside the file layer's fault hook, using
 * one lock, condition variable and set of flags shared by the whole process. A gate sets that
 * state before it installs the hook; matching transfers then count themselves and sleep until
 * Open. TestIoThreadsHeld builds on this by parking two one-byte reads at such a gate.
 */
#include "Base/Os/Posix/IoFileTestUtil.h"

#include "Base/Os/IoFile.h"

#include <condition_variable>
#include <mutex>
#include <string>

namespace {

// The gate's state outlives any gate, so that a transfer still leaving the
// hook never touches a gate that is gone.
std::mutex s_lock;
std::condition_variable s_changed;
uint64_t s_offset = 0;
int s_held = 0;
bool s_open = true;

int Hold(IoFile*, uint32_t opType, uint64_t offset, uint32_t) {
    if (opType != OP_FILE_READ && opType != OP_FILE_WRITE)
        return 0;
    std::unique_lock<std::mutex> hold(s_lock);
    // Only the offset is compared, not the file, so a matching transfer on another file is held
    // too.
    if (s_open || offset != s_offset)
        return 0;
    ++s_held;
    s_changed.notify_all();
    // Waiting gives up s_lock, so a second transfer can come in and be counted while the first
    // sleeps.
    s_changed.wait(hold, [] { return s_open; });
    return 0;
}

}  // namespace

TestIoGate::TestIoGate(uint64_t offset) {
    {
        std::lock_guard<std::mutex> hold(s_lock);
        s_offset = offset;
        s_held = 0;
        s_open = false;
    }
    IoFileSetFaultHook(Hold);
}

TestIoGate::~TestIoGate() {
    Unhook();
    Open();
}

void TestIoGate::WaitHeld(int count) {
    std::unique_lock<std::mutex> hold(s_lock);
    s_changed.wait(hold, [&] { return s_held >= count; });
}

void TestIoGate::Unhook() {
    IoFileSetFaultHook(nullptr);
}

void TestIoGate::Open() {
    std::lock_guard<std::mutex> hold(s_lock);
    s_open = true;
    s_changed.notify_all();
}

TestIoThreadsHeld::TestIoThreadsHeld(const char dir[]) {
    for (int i = 0; i < 2; ++i) {
        std::string path = std::string(dir) + "/io_thread_held_" + std::to_string(i);
        std::u16string wide(path.begin(), path.end());
        m_files[i] = IoFileOpen(
            wide.c_str(), IO_FILE_OPEN_WRITE, [](IoFile*, uint32_t, const IoFileRecord*, uintptr_t*) {},
            nullptr, 0, nullptr, nullptr);
        // 4096 bytes, so that a byte exists at offset 4095. The gate is already active here, but
        // this write starts at 0 and passes.
        static const uint8_t block[HELD_OFFSET + 1] = {};
        IoFileWrite(m_files[i], 0, block, sizeof(block), IO_FILE_RW_SYNC, 0);
    }
    // Static because the reads are still pending when the constructor returns.
    static uint8_t sink[2];
    for (int i = 0; i < 2; ++i)
        IoFileRead(m_files[i], HELD_OFFSET, &sink[i], 1, 0, 0);
    m_gate.WaitHeld(2);
}

TestIoThreadsHeld::~TestIoThreadsHeld() {
    // The member gate would open only after this body, so the reads are let go here, before their
    // files are closed.
    m_gate.Open();
    for (IoFile* file : m_files)
        IoFileClose(file, IO_FILE_DONT_TRUNCATE);
}
