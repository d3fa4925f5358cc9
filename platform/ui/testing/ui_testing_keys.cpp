/*
 * Plays key strokes for tests by sending Qt key events straight to one widget. KeyCombo picks the
 * target once, presses Ctrl and Alt, sends the key, then releases them in reverse order. Delivery
 * is synchronous, so the widget has handled every event by the time KeyCombo returns.
 */
#include "ui_testing_keys.h"

#include "window_host.h"

#include <QApplication>
#include <QKeyEvent>

namespace uitest {

namespace {

QWidget* KeyTarget(CWnd* window)
{
    // A null window, or one without a host, falls back to the widget that has the application's
    // focus.
    WindowHost* h = window ? HostOf(window->m_hWnd) : nullptr;
    QWidget* root = h ? h->Widget() : QApplication::focusWidget();
    if (!root)
        return nullptr;
    // A window remembers its focus child even while inactive, so this works without activating it.
    if (QWidget* inner = root->focusWidget(); inner && root->isAncestorOf(inner))
        return inner;
    for (QWidget* w : root->findChildren<QWidget*>())
        if (w->focusProxy())
            return w->focusProxy();

    return root;
}

int QtKey(UINT vk)
{
    // Letters are consecutive in both sets: 'C' is 'A' + 2 and becomes Qt::Key_A + 2.
    if (vk >= 'A' && vk <= 'Z')
        return Qt::Key_A + static_cast<int>(vk - 'A');
    if (vk >= '0' && vk <= '9')
        return Qt::Key_0 + static_cast<int>(vk - '0');
    if (vk >= VK_F1 && vk <= VK_F1 + 11)
        return Qt::Key_F1 + static_cast<int>(vk - VK_F1);
    switch (vk) {
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_SPACE: return Qt::Key_Space;
    case VK_CONTROL: return Qt::Key_Control;
    case VK_MENU: return Qt::Key_Alt;
    case VK_SHIFT: return Qt::Key_Shift;
    default: return Qt::Key_unknown;
    }
}

void Send(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers mods, const QString& text)
{
    QKeyEvent e(type, key, mods, text);
    QCoreApplication::sendEvent(target, &e);
}

} // namespace

void KeyCombo(CWnd* window, UINT vk, unsigned modifiers, char16_t text)
{
    QWidget* target = KeyTarget(window);
    if (!target)
        return;
    Qt::KeyboardModifiers mods;
    if (modifiers & Ctrl)
        mods |= Qt::ControlModifier;
    if (modifiers & Alt)
        mods |= Qt::AltModifier;
    // Shift is only a flag on the key's events; it gets no press or release of its own.
    if (modifiers & Shift)
        mods |= Qt::ShiftModifier;
    if (modifiers & Ctrl)
        Send(target, QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, {});
    if (modifiers & Alt)
        Send(target, QEvent::KeyPress, Qt::Key_Alt, mods & Qt::AltModifier, {});
    // Explicit text wins. Otherwise only Enter without Ctrl or Alt carries text, so a letter needs
    // `text` to type anything.
    QString t = text ? QString(QChar(text)) : vk == VK_RETURN && !(modifiers & (Ctrl | Alt)) ? QStringLiteral("\r") : QString();
    Send(target, QEvent::KeyPress, QtKey(vk), mods, t);
    Send(target, QEvent::KeyRelease, QtKey(vk), mods, t);
    if (modifiers & Alt)
        Send(target, QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier, {});
    if (modifiers & Ctrl)
        Send(target, QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, {});
}

} // namespace uitest
