/*
 * Maps user ids to places in a power-of-two table. A search starts at the id's hashed home cell
 * and ends at the id or the first empty cell, so the load limit must leave empty cells and Erase
 * must close the holes it makes. Pointers handed out aim into the table and hold only until it
 * grows or an erase shifts its cells.
 */
#include "user_id_index.h"

void CUserIdIndex::Reserve(size_t count)
{
    size_t cells = 16;
    while (4 * count > 3 * cells)
        cells *= 2;
    if (cells > m_cells.size())
        Grow(cells);
}

void CUserIdIndex::Clear()
{
    for (Cell& cell : m_cells)
        cell.place = kEmpty;
    m_size = 0;
}

void CUserIdIndex::Grow(size_t cells)
{
    std::vector<Cell> old(cells, Cell{0, kEmpty});
    old.swap(m_cells);
    // Home keeps the top bits of the product: 16 cells take four halvings, so the shift is 28 and
    // homes run from 0 to 15.
    m_shift = 32;
    for (size_t n = cells; n > 1; n /= 2)
        --m_shift;
    for (const Cell& cell : old)
        if (cell.place != kEmpty)
            m_cells[Probe(cell.id)] = cell;
}

size_t CUserIdIndex::Probe(LONG id) const
{
    const size_t mask = m_cells.size() - 1;
    size_t i = Home(id);
    while (m_cells[i].place != kEmpty && m_cells[i].id != id)
        i = (i + 1) & mask;
    return i;
}

uint32_t* CUserIdIndex::Find(LONG id)
{
    // This also covers a table that has no cells yet, where Probe would have nothing to read.
    if (m_size == 0)
        return nullptr;
    Cell& cell = m_cells[Probe(id)];
    return cell.place == kEmpty ? nullptr : &cell.place;
}

std::pair<uint32_t*, bool> CUserIdIndex::TryEmplace(LONG id, uint32_t place)
{
    // At most three quarters full: short probes in a table half the size.
    if (4 * (m_size + 1) > 3 * m_cells.size())
        Grow(m_cells.empty() ? 16 : 2 * m_cells.size());
    Cell& cell = m_cells[Probe(id)];
    if (cell.place != kEmpty)
        return {&cell.place, false};
    cell = Cell{id, place};
    ++m_size;
    return {&cell.place, true};
}

bool CUserIdIndex::Erase(LONG id)
{
    if (m_size == 0)
        return false;
    const size_t mask = m_cells.size() - 1;
    size_t gap = Probe(id);
    if (m_cells[gap].place == kEmpty)
        return false;
    m_cells[gap].place = kEmpty;
    --m_size;
    // Shift back the cells after the gap that may no longer be reached.
    for (size_t next = (gap + 1) & mask; m_cells[next].place != kEmpty; next = (next + 1) & mask) {
        const size_t home = Home(m_cells[next].id);
        // The second form is for a run that wraps past the end: with gap 14 and next 1, a cell
        // with home 15 stays, while one with home 13 moves into the gap.
        const bool reachable = gap < next ? (home > gap && home <= next) : (home > gap || home <= next);
        if (!reachable) {
            m_cells[gap] = m_cells[next];
            m_cells[next].place = kEmpty;
            gap = next;
        }
    }
    return true;
}
