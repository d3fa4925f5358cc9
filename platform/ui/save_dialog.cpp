/*
 * Shows Qt's save dialog with a Windows-style filter string translated to Qt's form, and passes
 * the chosen path back through the caller's string.
 */
#include "save_dialog.h"

#include "window_host.h"

#include <QFileDialog>
#include <QStringList>

namespace {

// "Picture File(*.bmp)|*.bmp|" -> "Picture File(*.bmp)".
QString QtFilter(const CString& filter)
{
    // Parts alternate between name and patterns, and a name without patterns is dropped.
    // "Picture(*.bmp;*.dib)|*.bmp;*.dib|" becomes "Picture (*.bmp *.dib)".
    const QStringList parts = QString::fromStdU16String(filter.str()).split(u'|', Qt::SkipEmptyParts);
    QStringList names;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        names << parts[i].section(QChar(u'('), 0, 0) + QStringLiteral(" (") +
                     parts[i + 1].split(QChar(u';')).join(QChar(u' ')) + QStringLiteral(")");
    return names.join(QStringLiteral(";;"));
}

} // namespace

bool AskSaveFileName(HWND owner, const CString& filter, CString& path)
{
    WindowHost* host = owner ? HostOf(owner) : nullptr;
    // Qt's dialog asks before it replaces a file unless told not to.
    const QString chosen = QFileDialog::getSaveFileName(host ? host->TopWidget() : nullptr, QString(),
                                                        QString::fromStdU16String(path.str()), QtFilter(filter));
    // Cancelling gives an empty string; path then keeps its old value.
    if (chosen.isEmpty())
        return false;
    path = CString(chosen.toStdU16String());
    return true;
}
