// The in-memory archive disk of the container tests.
#include "Base/Rtl/Exe/ExeMemDiskTestUtil.h"

#include <cstring>

// The starting image counts as flushed. m_cache is declared first, so it is copied before the move
// empties the argument.
CMemDisk::CMemDisk(std::vector<uint8_t> image) : m_cache(image), m_durable(std::move(image)) {}

ExeArchiveIo CMemDisk::Io(bool writable) {
    ExeArchiveIo io{};
    io.user = this;
    io.readSync = ReadSync;
    if (writable) {
        io.writeSync = WriteSync;
        io.writeAsync = WriteAsync;
        io.flush = Flush;
        io.notifyAfter = NotifyAfter;
    }
    return io;
}

ExeArchive* CMemDisk::Open(bool create, EArchiveOpenResult* result, uint32_t* foundGeneration) {
    m_archive = ExeArchiveOpen(m_cache.size(), create, Io(create), nullptr, nullptr, result);
    // Read before Pump, so the generation is the one found on opening, before any queued
    // completion reaches the archive.
    if (m_archive && foundGeneration)
        *foundGeneration = ExeArchiveGetGeneration(m_archive);
    Pump();
    return m_archive;
}

void CMemDisk::Pump() {
    while (!m_completions.empty() && !m_crashed) {
        // Copied out and popped before the call, so the queue may grow while the archive handles
        // the completion.
        auto [code, failed] = m_completions.front();
        m_completions.pop_front();
        if (m_archive)
            ExeArchiveNotify(m_archive, code, failed);
    }
}

bool CMemDisk::ReadSync(void* user, uint64_t offset, void* data, uint32_t bytes) {
    auto* disk = static_cast<CMemDisk*>(user);
    // Compares with the bytes left rather than adding, so a huge offset cannot wrap: in 100 bytes,
    // 20 at offset 90 is refused since 20 > 10.
    if (disk->m_crashed || offset > disk->m_cache.size() || bytes > disk->m_cache.size() - offset)
        return false;
    memcpy(data, disk->m_cache.data() + offset, bytes);
    return true;
}

void CMemDisk::Apply(std::vector<uint8_t>* image, const Write& write) {
    if (image->size() < write.offset + write.data.size())
        image->resize(write.offset + write.data.size());
    memcpy(image->data() + write.offset, write.data.data(), write.data.size());
}

bool CMemDisk::DoWrite(uint64_t offset, const void* data, uint32_t bytes) {
    if (m_crashed)
        return false;
    // The first write is number 1, so the default 0 of m_failWrite and m_crashAfterWrite matches
    // none.
    ++m_writes;
    if (m_writes == m_failWrite) {
        m_writeFailed = true;
        return false;
    }
    Write write{offset, std::vector<uint8_t>(static_cast<const uint8_t*>(data),
                                             static_cast<const uint8_t*>(data) + bytes)};
    Apply(&m_cache, write);
    m_unflushed.push_back(std::move(write));
    // The k-th write itself still succeeds and stays in m_unflushed, so CrashImage may keep or
    // drop it.
    if (m_writes == m_crashAfterWrite)
        m_crashed = true;
    return true;
}

bool CMemDisk::WriteSync(void* user, uint64_t offset, const void* data, uint32_t bytes) {
    return static_cast<CMemDisk*>(user)->DoWrite(offset, data, bytes);
}

void CMemDisk::WriteAsync(void* user, uint64_t offset, const void* data, uint32_t bytes) {
    static_cast<CMemDisk*>(user)->DoWrite(offset, data, bytes);
}

void CMemDisk::Flush(void* user) {
    auto* disk = static_cast<CMemDisk*>(user);
    if (disk->m_crashed)
        return;  // the process is gone: nothing completes any more
    ++disk->m_flushes;
    for (const Write& write : disk->m_unflushed)
        Apply(&disk->m_durable, write);
    disk->m_unflushed.clear();
    // A flush reports a failed write once and clears the flag; a marker reports it without
    // clearing.
    disk->m_completions.push_back({ARCHIVE_NOTIFY_FLUSH, disk->m_writeFailed});
    disk->m_writeFailed = false;
    // The data is durable by now, but Pump stops on a crash, so the archive never hears of this
    // flush.
    if (disk->m_flushes == disk->m_crashAfterFlush)
        disk->m_crashed = true;
}

void CMemDisk::NotifyAfter(void* user) {
    auto* disk = static_cast<CMemDisk*>(user);
    if (!disk->m_crashed)
        disk->m_completions.push_back({ARCHIVE_NOTIFY_MARKER, disk->m_writeFailed});
}

std::vector<uint8_t> CMemDisk::CrashImage(ECrashImage mode, std::mt19937* rng) const {
    std::vector<uint8_t> image = m_durable;
    for (const Write& write : m_unflushed) {
        // Only the random mode draws from rng, so the other modes accept null. Kept writes are
        // applied in their issue order, and the later of two overlapping ones wins.
        bool keep = mode == CRASH_ALL_WRITES || (mode == CRASH_RANDOM_WRITES && ((*rng)() & 1));
        if (keep)
            Apply(&image, write);
    }
    return image;
}
