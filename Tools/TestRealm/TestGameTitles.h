// The test realm's titles: what its game server says of the character's
// titles at the entry (one of every class: complete, counted in tenths, and
// tiered with its display tier still ahead) and how it answers the title
// page's display (0x58 {title index}) and hide (0x59) requests: the
// player's displayed tier is sent back (0xf3), the new one when the realm
// agrees, the old one when it refuses a title the character does not have
// or cannot display yet (a rule the server keeps whatever the client
// allows). Not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class TestTitles {
public:
    struct Title {
        uint32_t values[8];
        uint32_t tierMax;
    };
    static constexpr uint32_t kComplete = 2, kTenths = 5, kTiered = 7;

    explicit TestTitles(uint32_t player);

    std::vector<std::vector<uint8_t>> Enter();
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);
    static bool IsRequest(uint32_t id) { return id == 0x58 || id == 0x59; }

    // The realm's own values.
    uint32_t Displayed() const { return m_displayed; }
    unsigned Refused() const { return m_refused; }
    const Title& Get(uint32_t index) const { return m_titles.at(index); }

private:
    uint32_t m_player;
    uint32_t m_displayed = 0;
    unsigned m_refused = 0;
    std::map<uint32_t, Title> m_titles;
};
