// Log lines about outside data that was dropped, kept in bounds: a server
// that sends the same faulty message forty thousand times gets one line for
// it, not forty thousand. One set per connection (or other source): the
// first line of each kind (each format) is written, later ones of that kind
// are only counted, and when the set goes it writes how many of each kind
// were left out.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>

class LogDropSet {
public:
    LogDropSet() = default;
    LogDropSet(const LogDropSet&) = delete;
    LogDropSet& operator=(const LogDropSet&) = delete;
    ~LogDropSet() { Summarise(); }

    // An error line of the kind its format names (compared by address: a
    // call site); written only when it is the first of its kind.
    void Write(const char format[], ...) __attribute__((format(printf, 2, 3)));
    // The same for a helper whose one format serves several kinds: the kind
    // is named apart (compared by address too), and its count's line names
    // it beside the format.
    void WriteAs(const char kind[], const char format[], ...) __attribute__((format(printf, 3, 4)));
    // Writes the counts of the lines left out and starts again.
    void Summarise();
    // Lines of a kind written or left out since the set began.
    uint32_t Count(const char kind[]) const;

private:
    void WriteV(const char kind[], const char format[], va_list args);

    struct Kind {
        uint32_t count = 0;
        const char* format = nullptr;
    };
    std::map<const char*, Kind> m_counts;
};
