// Per-agent records of the character modules (attributes, effects, skill
// bars, heroes, pets, professions): kept sorted by agent id, found by
// bisection and inserted in order. A table holds at most its bound of
// records, so a server naming ever new agents cannot make it grow without
// end: a record beyond the bound is refused with a log line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Base/Rtl/Log.h"

// Agents with state in one module at a time; a scene holds a few hundred.
constexpr uint32_t CHAR_AGENT_STATES_MAX = 4096;

template <class T>
class CharAgentTable {
public:
    explicit CharAgentTable(const char* name, uint32_t max = CHAR_AGENT_STATES_MAX) : m_name(name), m_max(max) {}

    T* Find(uint32_t agent) {
        auto it = LowerBound(agent);
        return it != m_items.end() && it->agent == agent ? &*it : nullptr;
    }
    const T* Find(uint32_t agent) const { return const_cast<CharAgentTable*>(this)->Find(agent); }

    // A new record for the agent, inserted in order; null when the agent has
    // one already or (logged with the operation) when the table is full.
    T* Insert(uint32_t agent, const char* operation) {
        auto it = LowerBound(agent);
        if (it != m_items.end() && it->agent == agent)
            return nullptr;
        if (m_items.size() >= m_max) {
            LogWrite(LOG_ERROR, "%s (agent %u): the %s table holds %u agents already; dropped", operation, agent,
                     m_name, m_max);
            return nullptr;
        }
        T record{};
        record.agent = agent;
        return &*m_items.insert(it, std::move(record));
    }
    // The agent's record, created when missing; null only when the table is full.
    T* Get(uint32_t agent, const char* operation) {
        if (T* found = Find(agent))
            return found;
        return Insert(agent, operation);
    }
    bool Remove(uint32_t agent) {
        auto it = LowerBound(agent);
        if (it == m_items.end() || it->agent != agent)
            return false;
        m_items.erase(it);
        return true;
    }
    uint32_t Count() const { return uint32_t(m_items.size()); }
    void Clear() { std::vector<T>().swap(m_items); }
    typename std::vector<T>::iterator begin() { return m_items.begin(); }
    typename std::vector<T>::iterator end() { return m_items.end(); }
    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.end(); }

private:
    typename std::vector<T>::iterator LowerBound(uint32_t agent) {
        return std::lower_bound(m_items.begin(), m_items.end(), agent,
                                [](const T& r, uint32_t a) { return r.agent < a; });
    }
    std::vector<T> m_items;
    const char* m_name;
    uint32_t m_max;
};
