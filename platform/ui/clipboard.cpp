/*
 * Moves plain text between the program's UTF-16 strings and Qt's clipboard. Each call runs
 * EnsureWindowLayer before asking for the clipboard; a null clipboard becomes FALSE or an empty
 * string, so the reader cannot tell it from empty text.
 */
#include "clipboard.h"

#include "window_host.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

BOOL SetClipboardUnicodeText(const CString& text)
{
    EnsureWindowLayer();
    QClipboard* board = QGuiApplication::clipboard();
    if (!board)
        return FALSE;
    board->setText(QString::fromStdU16String(text.str()));
    return TRUE;
}

CString GetClipboardUnicodeText()
{
    EnsureWindowLayer();
    QClipboard* board = QGuiApplication::clipboard();
    return board ? CString(board->text().toStdU16String()) : CString();
}

BOOL ClipboardHasText()
{
    EnsureWindowLayer();
    QClipboard* board = QGuiApplication::clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    return data && data->hasText() ? TRUE : FALSE;
}
