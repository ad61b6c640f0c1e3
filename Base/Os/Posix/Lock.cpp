// Critical sections over recursive pthread mutexes, and CLock's shared side.
#include "Base/Os/Lock.h"

#include "Base/Rtl/Assert.h"

CritSect* CritSectInit(CritSect* section) {
    ASSERT(section);
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    // A thread may enter again while inside; each enter then needs its own leave.
    pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    int rc = pthread_mutex_init(&section->mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    ASSERTMSG(!rc, "pthread_mutex_init");
    return section;
}

void CritSectDelete(CritSect* section) {
    ASSERT(section);
    pthread_mutex_destroy(&section->mutex);
}

void CritSectEnter(CritSect* section) {
    int rc = pthread_mutex_lock(&section->mutex);
    ASSERTMSG(!rc, "CritSectEnter");
}

void CritSectLeave(CritSect* section) {
    int rc = pthread_mutex_unlock(&section->mutex);
    ASSERTMSG(!rc, "CritSectLeave");
}

CLock::~CLock() {
    ASSERT(!m_status.load());
}

// A failed exchange reloads status, so each round decides again between joining and waiting.
void CLock::EnterShared() {
    uint32_t status = m_status.load();
    for (;;) {
        if (status & READER_BLOCKED_MASK) {
            if (m_status.compare_exchange_weak(status, status + READER_WAITING)) {
                // Nothing is counted after waking: whoever releases the semaphore must already
                // have turned this waiter into a reader, or LeaveShared would assert.
                m_readers.acquire();
                return;
            }
        } else if (m_status.compare_exchange_weak(status, status + 1)) {
            return;
        }
    }
}

void CLock::LeaveShared() {
    uint32_t status = m_status.load();
    for (;;) {
        // Tested before subtracting, since taking 1 from a zero reader count would borrow from the
        // bits above it.
        ASSERTMSG(status & READERS_MASK, "CLock: reader not owned");
        if (m_status.compare_exchange_weak(status, status - 1))
            break;
    }
    uint32_t now = status - 1;
    if (!(now & READERS_MASK) && (now & WRITERS_WAITING_MASK)) {
        // Only the last reader out wakes a writer. The value is stored before the notify because
        // an atomic wait goes back to sleep while the value is unchanged.
        m_writerEvent.store(1);
        m_writerEvent.notify_one();
    }
}

CLock* OsGetProgramLock() {
    static CLock s_lock;
    return &s_lock;
}
