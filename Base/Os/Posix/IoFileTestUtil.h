// A gate for disk transfers in tests: the transfer at one offset is held on
// whichever thread runs it until the gate opens, so that what is issued
// meanwhile stays queued behind it.
#pragma once

#include <cstdint>

class TestIoGate {
public:
    // Installs the file layer's fault hook (one gate at a time).
    explicit TestIoGate(uint64_t offset);
    // Opens the gate and removes the hook.
    ~TestIoGate();
    TestIoGate(const TestIoGate&) = delete;
    TestIoGate& operator=(const TestIoGate&) = delete;
    // Until transfers have been held that many times in all.
    void WaitHeld(int count = 1);
    // Removes the hook: a transfer held stays held, and queued reads run in
    // runs again (the hook sees each transfer alone while installed).
    void Unhook();
    void Open();
};

struct IoFile;

// Keeps both I/O threads busy, each holding a read of a scratch file (in
// folder dir) at a gate, so that what other files queue meanwhile stays
// queued until the caller runs it or lets the threads go.
class TestIoThreadsHeld {
public:
    explicit TestIoThreadsHeld(const char dir[]);
    // Lets the threads go and closes the scratch files.
    ~TestIoThreadsHeld();
    // Queued reads run in runs again from here on.
    void Unhook() { m_gate.Unhook(); }

private:
    static constexpr uint64_t HELD_OFFSET = 4095;  // of one byte: no other test reads there
    TestIoGate m_gate{HELD_OFFSET};
    IoFile* m_files[2] = {};
};
