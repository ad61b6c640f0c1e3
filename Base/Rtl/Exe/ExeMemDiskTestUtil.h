// An archive disk in memory for tests: writes reach a cache at once and the
// durable image only at a flush; completions wait in a queue until pumped.
// A crash can be injected after the k-th write or flush: nothing after it
// happens, and the image left behind holds the flushed bytes plus, as the
// test chooses, none, all or a random subset of the writes since.
#pragma once

#include "Base/Rtl/Exe/ExeArchive.h"

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

class CMemDisk {
public:
    enum ECrashImage { CRASH_FLUSHED_ONLY, CRASH_ALL_WRITES, CRASH_RANDOM_WRITES };

    explicit CMemDisk(std::vector<uint8_t> image = {});

    ExeArchiveIo Io(bool writable = true);
    // Opens the archive on this disk and delivers the completions of its
    // first commit, if any.
    ExeArchive* Open(bool create, EArchiveOpenResult* result, uint32_t* foundGeneration = nullptr);
    // Delivers queued completions to the archive until none are left.
    void Pump();

    void CrashAfterWrite(uint64_t k) { m_crashAfterWrite = k; }
    void CrashAfterFlush(uint64_t k) { m_crashAfterFlush = k; }
    // The k-th write fails (is not written) and reports at the next flush.
    void FailWrite(uint64_t k) { m_failWrite = k; }
    bool Crashed() const { return m_crashed; }
    std::vector<uint8_t> CrashImage(ECrashImage mode, std::mt19937* rng) const;

    const std::vector<uint8_t>& Cache() const { return m_cache; }
    std::vector<uint8_t>& MutableCache() { return m_cache; }
    uint64_t Writes() const { return m_writes; }
    uint64_t Flushes() const { return m_flushes; }
    ExeArchive* m_archive = nullptr;

private:
    struct Write {
        uint64_t offset;
        std::vector<uint8_t> data;
    };
    static bool ReadSync(void* user, uint64_t offset, void* data, uint32_t bytes);
    static bool WriteSync(void* user, uint64_t offset, const void* data, uint32_t bytes);
    static void WriteAsync(void* user, uint64_t offset, const void* data, uint32_t bytes);
    static void Flush(void* user);
    static void NotifyAfter(void* user);
    bool DoWrite(uint64_t offset, const void* data, uint32_t bytes);
    static void Apply(std::vector<uint8_t>* image, const Write& write);

    std::vector<uint8_t> m_cache;
    std::vector<uint8_t> m_durable;
    std::vector<Write> m_unflushed;
    std::deque<std::pair<uint32_t, bool>> m_completions;
    uint64_t m_writes = 0, m_flushes = 0;
    uint64_t m_crashAfterWrite = 0, m_crashAfterFlush = 0, m_failWrite = 0;
    bool m_crashed = false;
    bool m_writeFailed = false;
};
