// Dialog layouts written in code: each dialog's controls with the ids the
// window code uses. A dialog class owns its template as a static member
// (a DialogResource) and hands it to its base; the template is registered
// under its id as well, so Create(id) finds it, and no two templates share
// an id.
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

// Keeps the pointer; false when the id is taken (the first one stays).
bool RegisterDialogTemplate(const DialogTemplate* dialogTemplate);
void UnregisterDialogTemplate(const DialogTemplate* dialogTemplate);
const DialogTemplate* FindDialogTemplate(int id);

// A template registered for its lifetime, normally a static member of the
// dialog class: `static const DialogResource kTemplate;`. A second template
// with an id already taken is a programming error: the program stops at
// start-up with the id in the message, instead of one dialog silently
// showing the other's controls.
class DialogResource {
public:
    explicit DialogResource(DialogTemplate t);
    ~DialogResource();
    DialogResource(const DialogResource&) = delete;
    DialogResource& operator=(const DialogResource&) = delete;

    const DialogTemplate& Template() const { return m_template; }
    UINT Id() const { return static_cast<UINT>(m_template.id); }

private:
    DialogTemplate m_template;
};

// A template registered at start-up by a file-level static.
using DialogTemplateRegistration = DialogResource;
