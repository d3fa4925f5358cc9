// A typed change notice: the windows that show a piece of data subscribe,
// and the one place that changes the data notifies them, instead of being
// called by hand from every place that changes it. UI thread only: data
// that changes on a library's thread is handed over by posting first.
// A handler may subscribe or unsubscribe (itself or others) while the
// notice runs; one unsubscribed meanwhile is not called.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <class... Args>
class CChangeNotice {
    struct Entry {
        int id;
        std::shared_ptr<std::function<void(Args...)>> handler;
    };
    struct List {
        std::vector<Entry> entries;
        int nextId = 0;
    };

public:
    // Unsubscribes when it goes (or is reset); the notice may go first.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept : m_list(std::move(other.m_list)), m_id(other.m_id) { other.m_id = 0; }
        Subscription& operator=(Subscription&& other) noexcept
        {
            if (this != &other) {
                Reset();
                m_list = std::move(other.m_list);
                m_id = std::exchange(other.m_id, 0);
            }
            return *this;
        }
        ~Subscription() { Reset(); }
        void Reset()
        {
            if (auto list = m_list.lock())
                std::erase_if(list->entries, [this](const Entry& e) { return e.id == m_id; });
            m_list.reset();
            m_id = 0;
        }
        bool IsActive() const { return !m_list.expired() && m_id != 0; }

    private:
        friend class CChangeNotice;
        Subscription(std::weak_ptr<List> list, int id) : m_list(std::move(list)), m_id(id) {}
        std::weak_ptr<List> m_list;
        int m_id = 0;
    };

    [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler)
    {
        int id = ++m_list->nextId;
        m_list->entries.push_back({id, std::make_shared<std::function<void(Args...)>>(std::move(handler))});
        return Subscription(m_list, id);
    }

    // Calls the subscribers in the order they came.
    void Notify(Args... args) const
    {
        std::vector<Entry> snapshot = m_list->entries;
        for (const Entry& e : snapshot)
            if (IsSubscribed(e.id))
                (*e.handler)(args...);
    }

    size_t SubscriberCount() const { return m_list->entries.size(); }

private:
    bool IsSubscribed(int id) const
    {
        for (const Entry& e : m_list->entries)
            if (e.id == id)
                return true;
        return false;
    }

    std::shared_ptr<List> m_list = std::make_shared<List>();
};
