// The test realm's attributes: what its game server says of the character's
// attributes at the entry (profession 1 with three of its attributes and
// unspent points) and how it answers the attributes window's lower (0x0e)
// and raise (0x0f) requests: a change it makes is sent as the attribute's
// new level and the new unspent points, then confirmed by its sequence; a
// change it refuses is confirmed alone, so that the client takes back what
// it showed. The realm raises no attribute past its own cap (a rule the
// server keeps whatever the client allows) and pays the costs of the
// client's cost table. Not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class TestAttribs {
public:
    static constexpr int32_t kCap = 4;
    static constexpr int32_t kPoints = 30;

    explicit TestAttribs(uint32_t agent);

    std::vector<std::vector<uint8_t>> Enter();
    std::vector<std::vector<uint8_t>> Answer(uint32_t id, const std::vector<uint8_t>& msg);
    static bool IsRequest(uint32_t id) { return id == 0x0e || id == 0x0f; }

    // The realm's own values.
    int32_t Level(uint32_t attrib) const;
    int32_t Points() const { return m_points; }
    const std::vector<uint32_t>& Attribs() const { return m_order; }
    unsigned Refused() const { return m_refused; }

private:
    uint32_t m_agent;
    int32_t m_points = kPoints;
    std::vector<uint32_t> m_order;
    std::map<uint32_t, int32_t> m_levels;
    unsigned m_refused = 0;
};
