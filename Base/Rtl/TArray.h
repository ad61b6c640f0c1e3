// TArray: the program's one growable array. Every instance follows the same
// growth rule (ArrayGrowCapacity), so memory behaves alike everywhere: the
// capacity never shrinks by itself and exact capacities come only from
// SetCapacityExact.
//
// Plain element types (trivially copyable) are moved by copying bytes and new
// elements are left uninitialised. Other element types are value-initialised
// when the count grows, destroyed when it shrinks and moved by their move
// constructor when the block moves; a type that can be neither copied nor moved
// (a TList) may only be resized while the array holds no elements.
#pragma once

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Mem.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

// The new capacity for `needed` elements in an array of `capacity` elements
// growing by `*chunk`; may double `*chunk`.
unsigned ArrayGrowCapacity(unsigned needed, unsigned capacity, unsigned* chunk);

// A block of `bytes` for an array whose present block is `oldBlock`: null for
// 0 bytes, the old block resized in place when the heap can, else a new block.
// The caller moves the elements and frees the old block when the address
// changed.
void* ArrayRealloc(void* oldBlock, size_t bytes);

// Elements whose bytes may be copied to move them and left uninitialised.
template <class T>
inline constexpr bool ARRAY_PLAIN = std::is_trivially_copyable_v<T>&& std::is_trivially_destructible_v<T>;

template <class T>
class TArray {
public:
    // The starting growth step: 256 bytes' worth of elements, at least one.
    static constexpr unsigned DEFAULT_CHUNK = sizeof(T) >= 256 ? 1 : unsigned(256 / sizeof(T));

    TArray() = default;
    // An array with its own growth step (not a count of elements).
    explicit TArray(unsigned chunk) : m_chunk(chunk) { ASSERT(chunk); }
    ~TArray() { Clear(); }

    TArray(const TArray& source) : m_chunk(source.m_chunk) { Add(source.m_data, source.m_count); }
    TArray& operator=(const TArray& source) {
        if (this != &source) {
            SetCount(0);
            Add(source.m_data, source.m_count);
        }
        return *this;
    }
    TArray(TArray&& source) noexcept
        : m_data(source.m_data),
          m_capacity(source.m_capacity),
          m_count(source.m_count),
          m_chunk(source.m_chunk) {
        source.m_data = nullptr;
        source.m_capacity = 0;
        source.m_count = 0;
    }
    TArray& operator=(TArray&& source) noexcept {
        if (this != &source) {
            Clear();
            m_data = std::exchange(source.m_data, nullptr);
            m_capacity = std::exchange(source.m_capacity, 0u);
            m_count = std::exchange(source.m_count, 0u);
            m_chunk = source.m_chunk;
        }
        return *this;
    }

    unsigned Count() const { return m_count; }
    unsigned Capacity() const { return m_capacity; }
    unsigned Chunk() const { return m_chunk; }
    size_t Bytes() const { return size_t(m_count) * sizeof(T); }
    bool Empty() const { return !m_count; }
    T* Ptr() { return m_data; }
    const T* Ptr() const { return m_data; }
    T* begin() { return m_data; }
    T* end() { return m_data + m_count; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_count; }

    // The growth step in elements; an owner that appends in large runs (an
    // input buffer) sets a larger one.
    void SetChunk(unsigned chunk) {
        ASSERT(chunk);
        m_chunk = chunk;
    }

    T& operator[](unsigned index) {
        ASSERT(index < m_count);
        return m_data[index];
    }
    const T& operator[](unsigned index) const {
        ASSERT(index < m_count);
        return m_data[index];
    }
    T& Last() {
        ASSERT(m_count);
        return m_data[m_count - 1];
    }
    const T& Last() const {
        ASSERT(m_count);
        return m_data[m_count - 1];
    }

    // Grows by the growth rule when needed; new elements of a plain type are
    // not initialised.
    void SetCount(unsigned count) {
        if (count > m_capacity)
            Resize(ArrayGrowCapacity(count, m_capacity, &m_chunk));
        if (count > m_count)
            Construct(m_count, count);
        else
            Destruct(count, m_count);
        m_count = count;
    }

    // Lowers the count; the capacity stays.
    void ShrinkCount(unsigned count) {
        ASSERT(count <= this->m_count);
        Destruct(count, m_count);
        m_count = count;
    }

    // The count is first lowered to at most `count`, the block resized to
    // exactly `capacity` elements (0 frees it), then the count raised to
    // `count` if it was lower.
    void SetCapacityExact(unsigned capacity, unsigned count) {
        ASSERT(count <= capacity);
        if (m_count > count)
            ShrinkCount(count);
        if (capacity != m_capacity)
            Resize(capacity);
        if (m_count < count) {
            Construct(m_count, count);
            m_count = count;
        }
    }

    // The value may be an element of this array: it is copied before the
    // block can move.
    T& Add(const T& value) {
        T copy(value);
        Reserve(m_count + 1);
        return *new (m_data + m_count++) T(std::move(copy));
    }
    T& Add(T&& value) {
        ASSERT((&value < m_data) || (&value >= m_data + m_count));
        Reserve(m_count + 1);
        return *new (m_data + m_count++) T(std::move(value));
    }
    // Appends `count` elements copied from `items`, which must not lie in
    // this array.
    void Add(const T* items, unsigned count) {
        if (!count)
            return;
        ASSERT(items);
        ASSERT((items + count <= m_data) || (items >= m_data + m_capacity));
        Reserve(m_count + count);
        if constexpr (ARRAY_PLAIN<T>) {
            memcpy(static_cast<void*>(m_data + m_count), items, count * sizeof(T));
        } else {
            for (unsigned i = 0; i < count; ++i)
                new (m_data + m_count + i) T(items[i]);
        }
        m_count += count;
    }
    // Appends one element (uninitialised for a plain type) and returns it.
    T* New() {
        SetCount(m_count + 1);
        return &m_data[m_count - 1];
    }

    // Inserts before `index` (index == count appends), keeping the order.
    T& Insert(unsigned index, const T& value) {
        ASSERT(index <= m_count);
        T copy = value;
        SetCount(m_count + 1);
        for (unsigned i = m_count - 1; i > index; --i)
            m_data[i] = std::move(m_data[i - 1]);
        return m_data[index] = std::move(copy);
    }
    // Removes the element at `index`, keeping the order of the rest.
    void DeleteOrdered(unsigned index) {
        ASSERT(index < m_count);
        for (unsigned i = index + 1; i < m_count; ++i)
            m_data[i - 1] = std::move(m_data[i]);
        ShrinkCount(m_count - 1);
    }
    // Removes the element at `index` by moving the last element into it.
    void DeleteUnordered(unsigned index) {
        ASSERT(index < m_count);
        if (index != m_count - 1)
            m_data[index] = std::move(m_data[m_count - 1]);
        ShrinkCount(m_count - 1);
    }

    // Makes room for `count` elements by the growth rule; the count stays.
    void Reserve(unsigned count) {
        if (count > m_capacity)
            Resize(ArrayGrowCapacity(count, m_capacity, &m_chunk));
    }

    // Frees the block: data null, capacity and count 0.
    void Clear() {
        Destruct(0, m_count);
        m_count = 0;
        MemFree(m_data);
        m_data = nullptr;
        m_capacity = 0;
    }

private:
    void Construct(unsigned first, unsigned last) {
        if constexpr (!ARRAY_PLAIN<T>) {
            for (unsigned i = first; i < last; ++i)
                new (m_data + i) T();
        }
    }
    void Destruct(unsigned first, unsigned last) {
        if constexpr (!std::is_trivially_destructible_v<T>) {
            for (unsigned i = first; i < last; ++i)
                m_data[i].~T();
        }
    }

    // Sets the capacity; the count must already fit.
    void Resize(unsigned capacity) {
        ASSERT(m_count <= capacity);
        if constexpr (ARRAY_PLAIN<T>) {
            // The heap's own resize tries in place, copies and frees in one
            // step, and can also extend a block into the free space after it
            // or remap a large one without copying.
            if (!capacity) {
                MemFree(m_data);
                m_data = nullptr;
            } else {
                m_data = static_cast<T*>(MEM_REALLOC(m_data, size_t(capacity) * sizeof(T), 0));
            }
            m_capacity = capacity;
            return;
        }
        T* block = static_cast<T*>(ArrayRealloc(m_data, size_t(capacity) * sizeof(T)));
        if (block != m_data && m_data) {
            T* source = m_data;
            T* dest = block;
            unsigned count = m_count;
            if (count) {
                ASSERT((dest + count <= source) || (source + count <= dest));
                if constexpr (ARRAY_PLAIN<T>) {
                    memcpy(static_cast<void*>(dest), static_cast<const void*>(source), count * sizeof(T));
                } else if constexpr (std::is_move_constructible_v<T>) {
                    for (unsigned i = 0; i < count; ++i) {
                        new (dest + i) T(std::move(source[i]));
                        source[i].~T();
                    }
                } else {
                    ASSERTMSG(!count, "element type cannot move");
                }
            }
            MemFree(source);
        }
        m_data = block;
        m_capacity = capacity;
    }

    T* m_data = nullptr;
    unsigned m_capacity = 0;
    unsigned m_count = 0;
    unsigned m_chunk = DEFAULT_CHUNK;
};
