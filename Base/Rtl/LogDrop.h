// Log lines about outside data that was dropped, kept in bounds: a server
// that sends the same faulty message forty thousand times gets one line for
// it, not forty thousand. One set per connection (or other source): the
// first line of each kind (each format) is written, later ones of that kind
// are only counted, and when the set goes it writes how many of each kind
// were left out.
#pragma once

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
    // Writes the counts of the lines left out and starts again.
    void Summarise();
    // Lines of a kind written or left out since the set began.
    uint32_t Count(const char format[]) const;

private:
    std::map<const char*, uint32_t> m_counts;
};
