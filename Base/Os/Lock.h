// Locks of the operating-system layer: the critical section (the program's
// ordinary re-entrant mutual-exclusion lock) and CLock, a counting lock of
// which the program uses the shared side.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <semaphore>

// A critical section is embedded in its owner's data. A section with static
// storage is usable before any initialiser runs, so static initialisers of
// other modules may already enter it.
struct CritSect {
    pthread_mutex_t mutex = PTHREAD_RECURSIVE_MUTEX_INITIALIZER_NP;
};

CritSect* CritSectInit(CritSect* section);
void CritSectDelete(CritSect* section);
void CritSectEnter(CritSect* section);  // the same thread may enter again
void CritSectLeave(CritSect* section);  // leaves once

// Holds a critical section for the lifetime of the guard.
class CCritSectLock {
public:
    explicit CCritSectLock(CritSect* section) : m_section(section) { CritSectEnter(section); }
    ~CCritSectLock() { CritSectLeave(m_section); }
    CCritSectLock(const CCritSectLock&) = delete;
    CCritSectLock& operator=(const CCritSectLock&) = delete;

private:
    CritSect* m_section;
};

// Status word of CLock, changed only by compare-and-exchange:
//   bits 0-9   readers holding the lock
//   bits 10-19 readers waiting for the semaphore (one unit is 0x400)
//   bits 20-29 writers waiting for the event
//   bit 31     a writer holds the lock
class CLock {
public:
    static constexpr uint32_t READERS_MASK = 0x3FF;
    static constexpr uint32_t READER_WAITING = 0x400;
    static constexpr uint32_t WRITERS_WAITING_MASK = 0x3FF00000;
    static constexpr uint32_t WRITER_HOLDS = 0x80000000;
    static constexpr uint32_t READER_BLOCKED_MASK = 0xBFF00000;

    CLock() = default;
    ~CLock();  // the lock must be free
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

    void EnterShared();
    void LeaveShared();
    uint32_t GetStatus() const { return m_status.load(); }

private:
    std::atomic<uint32_t> m_status{0};
    std::counting_semaphore<1024> m_readers{0};
    std::atomic<uint32_t> m_writerEvent{0};  // auto-reset event, starts unsignalled
};

// The program's one CLock, taken shared around lookups in the socket layer's
// receive-routing table.
CLock* OsGetProgramLock();
