/*
 * Keeps menu templates in one shared map by id and builds a new menu from them on each load. A
 * template has to be registered before LoadMenuW asks for it; registering the same id again
 * replaces the earlier one.
 */
#include "menu_template.h"

#include <map>
#include <mutex>

namespace {

struct Registry {
    std::mutex lock;
    std::map<int, std::vector<MenuTemplateItem>> menus;
};

Registry& Menus()
{
    // Built on first use, so registrations made by static objects in other source files work in
    // whatever order those are initialized.
    static Registry r;
    return r;
}

void Fill(HMENU menu, const std::vector<MenuTemplateItem>& items)
{
    for (const MenuTemplateItem& i : items) {
        if (i.flags & MF_POPUP) {
            HMENU sub = CreatePopupMenu();
            Fill(sub, i.items);
            // With MF_POPUP the id argument carries the submenu's handle, so i.id is ignored.
            AppendMenuW(menu, i.flags, reinterpret_cast<UINT_PTR>(sub), i.text);
        } else {
            AppendMenuW(menu, i.flags, i.id, i.text);
        }
    }
}

} // namespace

void RegisterMenuTemplate(int id, std::vector<MenuTemplateItem> items)
{
    std::lock_guard<std::mutex> g(Menus().lock);
    Menus().menus[id] = std::move(items);
}

HMENU LoadMenuW(HINSTANCE, LPCWSTR name)
{
    // The name is not read as text: the id travels in the pointer's value.
    auto id = static_cast<int>(reinterpret_cast<std::uintptr_t>(name));
    std::vector<MenuTemplateItem> items;
    {
        std::lock_guard<std::mutex> g(Menus().lock);
        auto it = Menus().menus.find(id);
        if (it == Menus().menus.end())
            return nullptr;
        // The copy lets the lock go before the menu is built.
        items = it->second;
    }
    HMENU menu = CreateMenu();
    Fill(menu, items);
    return menu;
}
