/*
 * Keeps menus as plain data in a global table and turns them into Qt menus only while they are
 * shown. A menu handle is a key into that table, and a submenu is an item whose id holds the
 * handle of another entry. The editing and query functions find their item through one lookup and
 * change or read its flags. TrackPopupMenu lets the owner update the menu, shows it, then returns
 * or posts the chosen command. CMenu is a thin wrapper over these functions, with borrowed
 * wrappers pooled per thread.
 */
#include "cmenu.h"

#include "cwnd.h"
#include "window_host.h"

#include <QCursor>
#include <QMenu>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

struct Item {
    UINT flags;
    // Command id, or the submenu's handle when flags has MF_POPUP; check the flag before using it.
    UINT_PTR id;
    std::u16string text;
};

struct Menu {
    std::vector<Item> items;
    // Held as an id, not a position, so it survives insertions; -1 means no default.
    UINT defaultId = static_cast<UINT>(-1); // shown in bold
};

// Sole owner of the menu data. Handles are looked up and never dereferenced, so a destroyed one is
// simply not found.
std::unordered_map<HMENU, std::unique_ptr<Menu>> g_menus;
std::uintptr_t g_nextMenu = 0x20000;
PopupMenuRunner g_runner;
thread_local std::vector<std::unique_ptr<CMenu>> t_tempMenus;

Menu* Find(HMENU h)
{
    auto it = g_menus.find(h);
    return it == g_menus.end() ? nullptr : it->second.get();
}

// The item by command id (searching submenus) or by position.
Item* Locate(HMENU h, UINT item, UINT flags)
{
    Menu* m = Find(h);
    if (!m)
        return nullptr;
    // Positions count from 0 in this menu alone; submenus are searched only by command id.
    if (flags & MF_BYPOSITION)
        return item < m->items.size() ? &m->items[item] : nullptr;
    for (Item& i : m->items) {
        if (i.flags & MF_POPUP) {
            // Depth first, and the first match wins. A popup item itself never matches by command,
            // because its id is a handle. The returned pointer holds only until that menu's item
            // list changes.
            if (Item* sub = Locate(reinterpret_cast<HMENU>(i.id), item, flags))
                return sub;
        } else if (i.id == item && !(i.flags & MF_SEPARATOR)) {
            return &i;
        }
    }
    return nullptr;
}

void Fill(QMenu& q, HMENU h)
{
    Menu* m = Find(h);
    if (!m)
        return;
    for (const Item& i : m->items) {
        if (i.flags & MF_SEPARATOR) {
            q.addSeparator();
            continue;
        }
        QString text = QString::fromStdU16String(i.text);
        if (i.flags & MF_POPUP) {
            QMenu* sub = q.addMenu(text);
            Fill(*sub, reinterpret_cast<HMENU>(i.id));
            sub->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
            continue;
        }
        QAction* a = q.addAction(text);
        // Carries the command id through Qt, for RunToolkitMenu to read back from the chosen
        // action.
        a->setData(static_cast<qulonglong>(i.id));
        if (i.id == m->defaultId) {
            QFont bold = a->font();
            bold.setBold(true);
            a->setFont(bold);
        }
        a->setEnabled(!(i.flags & (MF_GRAYED | MF_DISABLED)));
        // Must precede setChecked, which has no effect on an action that is not checkable.
        a->setCheckable((i.flags & MF_CHECKED) != 0);
        a->setChecked((i.flags & MF_CHECKED) != 0);
    }
}

UINT RunToolkitMenu(HMENU menu, POINT at)
{
    QMenu q;
    Fill(q, menu);
    // Blocks until the menu closes. Dismissing it gives null and so 0, which means that an item
    // with id 0 cannot be told from no choice.
    QAction* chosen = q.exec(QPoint(at.x, at.y));
    return chosen ? static_cast<UINT>(chosen->data().toULongLong()) : 0;
}

// An id not found in the menu or its submenus counts as disabled.
bool Enabled(HMENU menu, UINT id)
{
    Item* i = Locate(menu, id, MF_BYCOMMAND);
    return i && !(i->flags & (MF_GRAYED | MF_DISABLED));
}

} // namespace

void ClearTempMenus()
{
    // The pooled wrappers only borrow their menus, so each lets go of its handle before it is
    // destroyed.
    for (auto& m : t_tempMenus)
        m->Detach();
    t_tempMenus.clear();
}

HMENU CreatePopupMenu()
{
    // Raised before use, so the first handle is 0x20004 and a destroyed menu's handle is not given
    // out again.
    auto h = reinterpret_cast<HMENU>(g_nextMenu += 4);
    g_menus[h] = std::make_unique<Menu>();
    return h;
}

HMENU CreateMenu() { return CreatePopupMenu(); }

BOOL DestroyMenu(HMENU menu)
{
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    // Collected first because the erase below frees the items. Erasing before the recursion also
    // ends it if a menu contains itself: the second lookup fails.
    std::vector<HMENU> subs;
    for (const Item& i : m->items)
        if (i.flags & MF_POPUP)
            subs.push_back(reinterpret_cast<HMENU>(i.id));
    g_menus.erase(menu);
    for (HMENU s : subs)
        DestroyMenu(s);
    return TRUE;
}

BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text)
{
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    // MF_BYPOSITION describes the position argument, not the item, so it is not stored. Separators
    // lose any text.
    Item item{flags & ~MF_BYPOSITION, id, text && !(flags & MF_SEPARATOR) ? text : u""};
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        // Clamped to the end: position 9 in a menu of 3 items inserts at 3. AppendMenuW relies on
        // this by passing the largest UINT.
        at = std::min<size_t>(position, m->items.size());
    } else if (position != static_cast<UINT>(-1)) {
        // Looks only at this menu's own items; without a match the new item goes to the end.
        for (size_t i = 0; i < m->items.size(); ++i)
            if (m->items[i].id == position)
                at = i;
    }
    m->items.insert(m->items.begin() + static_cast<long>(at), item);
    return TRUE;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text)
{
    return InsertMenuW(menu, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

// flags does two jobs: MF_BYPOSITION says how to read position, and the rest become the new item's
// flags. The item is replaced as a whole, so earlier check and gray marks are lost unless passed
// again.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCWSTR text)
{
    Item* i = Locate(menu, position, flags);
    if (!i)
        return FALSE;
    *i = Item{flags & ~MF_BYPOSITION, id, text ? text : u""};
    return TRUE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags)
{
    Menu* m = Find(menu);
    Item* i = Locate(menu, position, flags);
    if (!m || !i)
        return FALSE;
    // Locate may have found the item in a submenu, so its address is compared with this menu's own
    // items.
    for (auto it = m->items.begin(); it != m->items.end(); ++it)
        if (&*it == i) {
            m->items.erase(it);
            return TRUE;
        }
    return FALSE; // inside a submenu: remove it there
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags)
{
    // The submenu handle is read before RemoveMenu, which leaves the item pointer dangling.
    // RemoveMenu keeps the submenu alive; only this function destroys it.
    Item* i = Locate(menu, position, flags);
    HMENU sub = i && (i->flags & MF_POPUP) ? reinterpret_cast<HMENU>(i->id) : nullptr;
    if (!RemoveMenu(menu, position, flags))
        return FALSE;
    if (sub)
        DestroyMenu(sub);
    return TRUE;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags)
{
    Item* i = Locate(menu, item, flags);
    if (!i)
        return static_cast<DWORD>(-1);
    // The caller gets the previous mark, MF_CHECKED or 0; -1 means no such item.
    DWORD old = i->flags & MF_CHECKED;
    i->flags = (i->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return old;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags)
{
    Item* i = Locate(menu, item, flags);
    if (!i)
        return -1;
    BOOL old = static_cast<BOOL>(i->flags & (MF_GRAYED | MF_DISABLED));
    // Both disabling bits are replaced together, so flags with neither of them enables the item.
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return old;
}

int GetMenuItemCount(HMENU menu)
{
    Menu* m = Find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    // A negative position becomes a huge unsigned value and fails the bounds check in Locate.
    Item* i = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    if (!i || (i->flags & MF_POPUP))
        return static_cast<UINT>(-1);
    return (i->flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(i->id);
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    Item* i = Locate(menu, item, flags);
    return i ? (i->flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR)) : static_cast<UINT>(-1);
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int size, UINT flags)
{
    Item* i = Locate(menu, item, flags);
    if (!i)
        return 0;
    if (buffer && size > 0)
        WideCopy(buffer, static_cast<size_t>(size), i->text.c_str());
    // The full length, even when the buffer is null or too short, so callers can ask for the size
    // first.
    return static_cast<int>(i->text.size());
}

BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPosition)
{
    Menu* m = Find(menu);
    if (!m)
        return FALSE;
    if (item == static_cast<UINT>(-1)) {
        m->defaultId = item;
        return TRUE;
    }
    if (byPosition) {
        // Popups and separators cannot be the default: the first holds a handle as id, the second
        // runs no command.
        if (item >= m->items.size() || (m->items[item].flags & (MF_POPUP | MF_SEPARATOR)))
            return FALSE;
        m->defaultId = static_cast<UINT>(m->items[item].id);
        return TRUE;
    }
    // Submenus are not searched, because each menu keeps its own default.
    for (const Item& i : m->items)
        if (i.id == item && !(i.flags & (MF_POPUP | MF_SEPARATOR))) {
            m->defaultId = item;
            return TRUE;
        }
    return FALSE;
}

UINT GetMenuDefaultItem(HMENU menu, UINT byPosition, UINT)
{
    Menu* m = Find(menu);
    if (!m || m->defaultId == static_cast<UINT>(-1))
        return static_cast<UINT>(-1);
    if (!byPosition)
        return m->defaultId;
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].id == m->defaultId && !(m->items[i].flags & (MF_POPUP | MF_SEPARATOR)))
            return static_cast<UINT>(i);
    // Reached when the default item has since been removed.
    return static_cast<UINT>(-1);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    Item* i = Locate(menu, static_cast<UINT>(position), MF_BYPOSITION);
    return i && (i->flags & MF_POPUP) ? reinterpret_cast<HMENU>(i->id) : nullptr;
}

void SetPopupMenuRunner(PopupMenuRunner runner) { g_runner = std::move(runner); }

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!Find(menu))
        return FALSE;
    // Sent, not posted, so the owner's handlers have finished checking and graying items before
    // the menu is built from them.
    if (owner) {
        ::SendMessageW(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
        ::SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
    }
    // A runner set by SetPopupMenuRunner replaces the Qt menu. Its answer passes the same Enabled
    // test below.
    UINT id = g_runner ? g_runner(menu, POINT{x, y}) : RunToolkitMenu(menu, POINT{x, y});
    if (id && !Enabled(menu, id))
        id = 0; // a grayed item cannot be chosen
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    // Posted, so the command runs from the message loop after this call has returned. With
    // TPM_RETURNCMD the id is returned above and nothing is posted.
    if (id && owner && !(flags & TPM_NONOTIFY))
        ::PostMessageW(owner, WM_COMMAND, id, 0);
    return id ? TRUE : FALSE;
}

CMenu* CMenu::FromHandle(HMENU menu)
{
    if (!menu)
        return nullptr;
    // The same handle yields the same wrapper on this thread until ClearTempMenus runs.
    for (auto& m : t_tempMenus)
        if (m->m_hMenu == menu)
            return m.get();
    t_tempMenus.push_back(std::make_unique<CMenu>());
    t_tempMenus.back()->m_hMenu = menu;
    return t_tempMenus.back().get();
}

BOOL CMenu::Attach(HMENU menu)
{
    // Refuses to replace a menu already held, unlike CGdiObject::Attach, which deletes the old
    // object.
    if (m_hMenu || !menu)
        return FALSE;
    m_hMenu = menu;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU h = m_hMenu;
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    BOOL ok = ::DestroyMenu(m_hMenu);
    // Forgotten even if the call failed, since failure means the handle is no longer in the table.
    m_hMenu = nullptr;
    return ok;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    // The first call only measures. "Open" gives 4, the buffer gets 5 for the terminator, and the
    // resize drops it again. A missing item gives 0 and an empty text.
    int n = ::GetMenuStringW(m_hMenu, item, nullptr, 0, flags);
    std::u16string s(static_cast<size_t>(n) + 1, u'\0');
    ::GetMenuStringW(m_hMenu, item, s.data(), n + 1, flags);
    s.resize(static_cast<size_t>(n));
    text = CString(s);
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* rect)
{
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, rect);
}
