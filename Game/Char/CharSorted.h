// Records of the character client kept sorted by a 32-bit key (the record
// itself for a plain number, else its `key` or its `agent` member), found by
// bisection and inserted in order. A table holds at most its bound of
// records, so a server naming ever new keys cannot make it grow without end:
// a record beyond the bound is refused with a log line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "Base/Rtl/Log.h"

// Agents with state in one character module at a time; a scene holds a few
// hundred.
constexpr uint32_t CHAR_AGENT_STATES_MAX = 4096;

template <class T>
class CharSorted {
public:
    CharSorted(uint32_t max, const char* name) : m_max(max), m_name(name) {}

    T* Find(uint32_t key) {
        auto it = LowerBound(key);
        return it != m_items.end() && KeyOf(*it) == key ? &*it : nullptr;
    }
    const T* Find(uint32_t key) const { return const_cast<CharSorted*>(this)->Find(key); }
    // Inserts in key order; the existing record when the key is present;
    // null (logged with the operation) when the table is full.
    T* Insert(const T& record, bool* inserted, const char* operation) {
        auto it = LowerBound(KeyOf(record));
        *inserted = false;
        if (it != m_items.end() && KeyOf(*it) == KeyOf(record))
            return &*it;
        if (!Room(KeyOf(record), operation))
            return nullptr;
        *inserted = true;
        return &*m_items.insert(it, record);
    }
    // A new zero-filled record with the key, inserted in order; null when
    // the key has one already or (logged) when the table is full.
    T* Add(uint32_t key, const char* operation) {
        auto it = LowerBound(key);
        if (it != m_items.end() && KeyOf(*it) == key)
            return nullptr;
        if (!Room(key, operation))
            return nullptr;
        T record{};
        SetKey(&record, key);
        return &*m_items.insert(it, std::move(record));
    }
    // The key's record, added when missing; null only when the table is full.
    T* Get(uint32_t key, const char* operation) {
        if (T* found = Find(key))
            return found;
        return Add(key, operation);
    }
    bool Remove(uint32_t key) {
        auto it = LowerBound(key);
        if (it == m_items.end() || KeyOf(*it) != key)
            return false;
        m_items.erase(it);
        return true;
    }
    // The record at a position in key order (enumeration by cursor).
    const T* At(uint32_t index) const { return index < m_items.size() ? &m_items[index] : nullptr; }
    uint32_t Count() const { return uint32_t(m_items.size()); }
    void Clear() { std::vector<T>().swap(m_items); }
    typename std::vector<T>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T>::const_iterator end() const { return m_items.end(); }
    typename std::vector<T>::iterator begin() { return m_items.begin(); }
    typename std::vector<T>::iterator end() { return m_items.end(); }

private:
    static uint32_t KeyOf(const T& r) {
        if constexpr (std::is_same_v<T, uint32_t>)
            return r;
        else if constexpr (requires { r.key; })
            return r.key;
        else
            return r.agent;
    }
    static void SetKey(T* r, uint32_t key) {
        if constexpr (std::is_same_v<T, uint32_t>)
            *r = key;
        else if constexpr (requires { r->key; })
            r->key = key;
        else
            r->agent = key;
    }
    bool Room(uint32_t key, const char* operation) const {
        if (m_items.size() < m_max)
            return true;
        LogWrite(LOG_ERROR, "CharCli: %s (key %u): the %s table holds %u records already; dropped", operation, key,
                 m_name, m_max);
        return false;
    }
    typename std::vector<T>::iterator LowerBound(uint32_t key) {
        return std::lower_bound(m_items.begin(), m_items.end(), key,
                                [](const T& r, uint32_t k) { return KeyOf(r) < k; });
    }
    std::vector<T> m_items;
    uint32_t m_max;
    const char* m_name;
};
