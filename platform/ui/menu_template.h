// Menu resources written in code: each menu's items (and submenus) with the
// command ids the window code uses, registered under the menu's resource id.
#pragma once

#include "cmenu.h"

#include <vector>

struct MenuTemplateItem {
    UINT flags;           // MF_STRING, MF_SEPARATOR or MF_POPUP (with items)
    UINT id;              // command id; unused for separators and submenus
    const char16_t* text;
    std::vector<MenuTemplateItem> items; // a submenu's items
};

void RegisterMenuTemplate(int id, std::vector<MenuTemplateItem> items);
// A new menu built from the template (the caller destroys it); null when
// the id is not registered.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);

// Registers a menu at start-up: static MenuTemplateRegistration r(id, {...});
struct MenuTemplateRegistration {
    MenuTemplateRegistration(int id, std::vector<MenuTemplateItem> items) { RegisterMenuTemplate(id, std::move(items)); }
};
