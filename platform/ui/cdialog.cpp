/*
 * Builds dialogs from templates and runs them modal or modeless. DialogResource objects put their
 * templates in a locked map, and CreateFromTemplate makes the window and its controls, then sends
 * WM_INITDIALOG, which leads to OnInitDialog and, through UpdateData, to DoDataExchange. DoModal
 * runs a local event loop until EndDialog stops it, then destroys the window; Create returns at
 * once and leaves the window in place. The DDX functions move one value between a control and a
 * variable, in the direction the CDataExchange carries.
 */
#include "cdialog.h"

#include "cwinapp.h"
#include "dialog_template.h"
#include "window_host.h"

#include <QEventLoop>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace {

// The map is built on first use, so static DialogResource objects elsewhere can register during
// start-up in any order. The mutex needs no such care, as its constructor is constexpr.
std::map<int, const DialogTemplate*>& Templates()
{
    static std::map<int, const DialogTemplate*> t;
    return t;
}
std::mutex g_templateLock;
ModalDialogHook g_modalHook;

// Owner-drawn buttons count as push buttons; check boxes, radio buttons and group boxes do not. A
// null window gives false.
bool IsPushButton(CWnd* w)
{
    WindowHost* h = w ? HostOf(w->m_hWnd) : nullptr;
    if (!h || !EqualsNoCase(h->m_className, WC_BUTTON))
        return false;
    DWORD type = h->m_style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

} // namespace

bool RegisterDialogTemplate(const DialogTemplate* t)
{
    std::lock_guard<std::mutex> g(g_templateLock);
    // emplace keeps the first template under an id and reports false for a second. The map holds
    // bare pointers, so a template must outlive its entry.
    return Templates().emplace(t->id, t).second;
}

void UnregisterDialogTemplate(const DialogTemplate* t)
{
    std::lock_guard<std::mutex> g(g_templateLock);
    auto it = Templates().find(t->id);
    // The pointer is compared too, so a template that lost out to another with the same id cannot
    // remove that one's entry.
    if (it != Templates().end() && it->second == t)
        Templates().erase(it);
}

const DialogTemplate* FindDialogTemplate(int id)
{
    std::lock_guard<std::mutex> g(g_templateLock);
    auto it = Templates().find(id);
    return it == Templates().end() ? nullptr : it->second;
}

// Registers the address of its own member, so the object must stay where it is. A duplicate id
// ends the program, since a lookup by id could only find the first.
DialogResource::DialogResource(DialogTemplate t) : m_template(std::move(t))
{
    if (!RegisterDialogTemplate(&m_template)) {
        std::fprintf(stderr, "dialog template %d is defined twice\n", m_template.id);
        std::abort();
    }
}

DialogResource::~DialogResource() { UnregisterDialogTemplate(&m_template); }

// Lives on DoModal's stack; m_modalLoop points to it only while DoModal is in its loop.
struct CDialog::ModalLoop {
    QEventLoop loop;
};

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

CDialog::CDialog(const DialogResource& resource, CWnd* parent)
    : m_nIDTemplate(resource.Id()), m_pParentWnd(parent), m_pTemplate(&resource.Template())
{
}

const DialogTemplate* CDialog::GetTemplate() const
{
    // Create can change m_nIDTemplate after construction, so the template given to the constructor
    // is used only while its id still matches. Otherwise the map decides, and the result may be
    // null.
    if (m_pTemplate && static_cast<UINT>(m_pTemplate->id) == m_nIDTemplate)
        return m_pTemplate;
    return FindDialogTemplate(static_cast<int>(m_nIDTemplate));
}

CDialog::~CDialog()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CDialog::CreateFromTemplate(CWnd* owner)
{
    const DialogTemplate* t = GetTemplate();
    // A WS_CHILD template with a parent is a child dialog (a page inside
    // another window); any other dialog is a top-level window.
    const bool child = t && (t->style & WS_CHILD) && owner;
    // WS_VISIBLE is held back so that the window does not appear before its controls exist and
    // WM_INITDIALOG has run; the callers show it. WS_CHILD is dropped when there is no owner to be
    // a child of.
    DWORD style = (t ? t->style : WS_POPUP) & ~(WS_VISIBLE | (child ? 0 : WS_CHILD));
    CRect r(0, 0, t ? t->cx : 240, t ? t->cy : 120);
    // Cleared before the window exists, so that an EndDialog during creation or OnInitDialog is
    // still seen by DoModal.
    m_ended = false;
    if (!CreateEx(0, t && t->className ? t->className : WC_DIALOG, t ? t->caption : u"", style, r, owner, 0))
        return FALSE;
    HFONT font = GetStockObject(DEFAULT_GUI_FONT);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (t) {
        for (const DialogItem& item : t->items) {
            WindowClassInfo info;
            CWnd* control = FindWindowClass(item.className, info) && info.object ? info.object() : new CWnd;
            SetLayerOwned(control);
            CRect rc(item.x, item.y, item.x + item.cx, item.y + item.cy);
            if (!control->CreateEx(item.exStyle, item.className, item.text, item.style | WS_CHILD, rc, this,
                                   static_cast<UINT>(item.id))) {
                // A control that cannot be created is dropped, and the rest of the dialog is still
                // built.
                delete control;
                continue;
            }
            control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        }
    }
    if (!child)
        CenterWindow();
    // A nonzero answer asks for the default focus: the first child that is a visible, enabled tab
    // stop. Zero leaves the focus where the handler put it. m_hWnd is tested because the handler
    // may have destroyed the window.
    if (SendMessage(WM_INITDIALOG, 0, 0) && m_hWnd) {
        for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetNextWindow())
            if ((c->GetStyle() & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && c->IsWindowEnabled()) {
                c->SetFocus();
                break;
            }
    }
    return m_hWnd != nullptr;
}

INT_PTR CDialog::DoModal()
{
    CWnd* owner = m_pParentWnd ? m_pParentWnd->GetTopLevelParent() : AfxGetMainWnd();
    // The main window may be this very dialog, which cannot own itself.
    if (owner == this)
        owner = nullptr;
    m_nModalResult = -1;
    if (!CreateFromTemplate(owner))
        return -1;
    // If OnInitDialog already called EndDialog, the dialog is never shown and its result is
    // returned.
    if (!m_ended) {
        Host()->Widget()->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
        SetForegroundWindow();
        if (ModalDialogHook hook = g_modalHook) // a copy: the hook may replace itself
            hook(*this);
        ModalLoop loop;
        m_modalLoop = &loop;
        // Tested again because the hook may have called EndDialog before m_modalLoop was set.
        // There was no loop to stop then, and exec would wait for an exit that had already passed.
        if (!m_ended)
            loop.loop.exec(QEventLoop::DialogExec);
        m_modalLoop = nullptr;
        if (!m_ended)
            m_nModalResult = -1; // the program is quitting
    }
    // Destruction waits until the loop has returned, so the handler that called EndDialog finishes
    // with its window still alive.
    if (m_hWnd) {
        ShowWindow(SW_HIDE);
        DestroyWindow();
    }
    if (owner && owner->m_hWnd)
        owner->SetForegroundWindow();
    return m_nModalResult;
}

void SetModalDialogHook(ModalDialogHook hook) { g_modalHook = std::move(hook); }

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_pParentWnd = parent;
    const DialogTemplate* own = GetTemplate();
    // A child template keeps the given parent; any other dialog is owned by the parent's top-level
    // window.
    CWnd* owner = parent && own && (own->style & WS_CHILD) ? parent : parent ? parent->GetTopLevelParent() : nullptr;
    if (!CreateFromTemplate(owner))
        return FALSE;
    const DialogTemplate* t = GetTemplate();
    if (t && (t->style & WS_VISIBLE))
        ShowWindow(SW_SHOW);
    return TRUE;
}

// Records the result and the flag first, then stops the loop, so DoModal finds both set. Without a
// loop the window is only hidden, and whoever created it must destroy it.
void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    m_ended = true;
    if (m_modalLoop)
        m_modalLoop->loop.exit();
    else if (m_hWnd)
        ShowWindow(SW_HIDE);
}

BOOL CDialog::UpdateData(BOOL save)
{
    CDataExchange dx(this, save);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control)
        control->SetFocus();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // The controls are read before the dialog ends, while they still exist.
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }
void CDialog::DoDataExchange(CDataExchange*) {}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// The dialog keys: Esc cancels, Enter presses the focused push button or OK.
BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_ESCAPE && msg->wParam != VK_RETURN))
        return FALSE;
    if (msg->wParam == VK_ESCAPE) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        // Sent even when the dialog has no Cancel button, with a null handle, so Esc still reaches
        // OnCancel.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->m_hWnd : nullptr));
        return TRUE;
    }
    CWnd* focus = CWnd::FromHandle(msg->hwnd);
    // Both edit styles are needed: a multi-line edit without ES_WANTRETURN lets Enter press OK.
    // Push buttons are ruled out first, because these bits have other meanings in a button's
    // style.
    if (focus && !IsPushButton(focus) &&
        (focus->GetStyle() & (ES_MULTILINE | ES_WANTRETURN)) == (ES_MULTILINE | ES_WANTRETURN))
        return FALSE; // a multi-line edit takes its Enter
    int id = IsPushButton(focus) ? focus->GetDlgCtrlID() : IDOK;
    CWnd* button = GetDlgItem(id);
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
    return TRUE;
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control)
{
    // DoDataExchange runs on each UpdateData in both directions, but a control is attached only
    // once; later calls stop here.
    if (control.m_hWnd)
        return;
    CWnd* item = dx->m_pDlgWnd->GetDlgItem(id);
    if (item)
        control.SubclassWindow(item->m_hWnd);
}

void DDX_Text(CDataExchange* dx, int id, CString& value)
{
    if (dx->m_bSaveAndValidate)
        dx->m_pDlgWnd->GetDlgItemText(id, value);
    else
        dx->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Text(CDataExchange* dx, int id, int& value)
{
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(dx->m_pDlgWnd->GetDlgItemInt(id));
    else
        dx->m_pDlgWnd->SetDlgItemInt(id, static_cast<UINT>(value));
}

// value holds the check state and not just yes or no: an indeterminate three-state box reads as 2.
void DDX_Check(CDataExchange* dx, int id, int& value)
{
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
    else
        dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
}
