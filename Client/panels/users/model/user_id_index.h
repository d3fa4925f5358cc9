// User id -> a 32-bit place, in one flat table (open addressing, linear
// probing): no allocation per user, so a crowd's entry list is indexed fast.
#pragma once

#include "wintypes.h"

#include <cstdint>
#include <utility>
#include <vector>

class CUserIdIndex {
public:
    size_t Size() const { return m_size; }
    void Reserve(size_t count);
    void Clear();
    // The place stored for the id, or null.
    uint32_t* Find(LONG id);
    const uint32_t* Find(LONG id) const { return const_cast<CUserIdIndex*>(this)->Find(id); }
    // Stores `place` unless the id is there; returns its place and whether it was added.
    std::pair<uint32_t*, bool> TryEmplace(LONG id, uint32_t place);
    bool Erase(LONG id);
    // Starts loading the id's cell: a batch asks for it a few users ahead,
    // so the table's cache misses overlap instead of coming one by one.
    void Prefetch(LONG id) const
    {
        if (!m_cells.empty())
            __builtin_prefetch(&m_cells[Home(id)]);
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;
    struct Cell {
        LONG id;
        uint32_t place;
    };
    size_t Home(LONG id) const { return (static_cast<uint32_t>(id) * 0x9E3779B1u) >> m_shift; }
    size_t Probe(LONG id) const; // its cell, or the empty cell where it would go
    void Grow(size_t cells);

    std::vector<Cell> m_cells;
    size_t m_size = 0;
    unsigned m_shift = 32;
};
