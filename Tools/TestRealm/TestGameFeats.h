// The test realm's feat boards: how its game server answers the feat
// board's request for a page (0x8d {feat, page}): six places of the page
// (0x191), the first with details and the most member names a record holds,
// then the page's end (0x192). A feat or page the boards do not have gets
// no answer (a rule the server keeps whatever the client asks). Not
// thread-safe.
#pragma once

#include <cstdint>
#include <vector>

class TestFeats {
public:
    static constexpr uint32_t kFeats = 13, kPages = 3, kPlaces = 6, kNames = 8;
    static bool IsRequest(uint32_t id) { return id == 0x8d; }
    std::vector<std::vector<uint8_t>> Answer(const std::vector<uint8_t>& msg);
    unsigned Refused() const { return m_refused; }

private:
    unsigned m_refused = 0;
};
