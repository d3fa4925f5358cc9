// A double-ended list of object pointers that owns its objects: removing an
// element deletes its object.
#pragma once

#include <algorithm>
#include <deque>

template <typename T>
class COwnedPtrList {
public:
    COwnedPtrList() = default;
    virtual ~COwnedPtrList() { DeleteAll(); }
    COwnedPtrList(const COwnedPtrList&) = delete;
    COwnedPtrList& operator=(const COwnedPtrList&) = delete;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    T* GetAt(int index) const { return InRange(index) ? m_items[index] : nullptr; }
    int IndexOf(const T* object) const
    {
        auto it = std::find(m_items.begin(), m_items.end(), object);
        return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
    }
    // index -1 appends; an object already listed is left where it is.
    void Insert(T* object, int index = -1)
    {
        if (!object || IndexOf(object) >= 0)
            return;
        if (index < 0 || index > GetCount())
            m_items.push_back(object);
        else
            m_items.insert(m_items.begin() + index, object);
    }
    void RemoveAt(int index)
    {
        if (!InRange(index))
            return;
        T* object = m_items[index];
        m_items.erase(m_items.begin() + index);
        delete object;
    }
    void DeleteAll()
    {
        // One at a time, so that a destructor sees a consistent list.
        while (!m_items.empty())
            RemoveAt(GetCount() - 1);
    }

private:
    bool InRange(int index) const { return index >= 0 && index < GetCount(); }

    std::deque<T*> m_items;
};
