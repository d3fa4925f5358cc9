// Dialog layouts written in code: each dialog's controls with the ids the
// window code uses, registered under the dialog's template id.
#pragma once

#include "winmsg.h"

#include <string>
#include <vector>

struct DialogItem {
    const char16_t* className; // WC_BUTTON, WC_STATIC, ... or a registered class
    int id;
    const char16_t* text;
    int x, y, cx, cy;          // pixels in the dialog's client area
    DWORD style = WS_VISIBLE;  // WS_CHILD is added
    DWORD exStyle = 0;
};

struct DialogTemplate {
    int id;
    int cx, cy;                     // client size in pixels
    DWORD style = WS_POPUP;         // WS_VISIBLE: a modeless dialog shows at once
    const char16_t* caption = u"";
    std::vector<DialogItem> items;
    const char16_t* className = nullptr; // default WC_DIALOG
};

void RegisterDialogTemplate(DialogTemplate dialogTemplate);
const DialogTemplate* FindDialogTemplate(int id);

// Registers a template at start-up: static DialogTemplateRegistration r({...});
struct DialogTemplateRegistration {
    explicit DialogTemplateRegistration(DialogTemplate t) { RegisterDialogTemplate(std::move(t)); }
};
