// The rich edit over QTextEdit. Document positions are the rich edit's
// character positions: a paragraph break and an embedded picture are one
// each. Lines are the lines as laid out (wrapped lines count).
#include "control_hosts.h"
#include "window_registry.h"
#include "richedit.h"

#include <QAbstractTextDocumentLayout>
#include <QMovie>
#include <QPalette>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

IMPLEMENT_DYNAMIC(CRichEditCtrl, CWnd)

namespace {

// Private message numbers. IRichEditOle and HideCaret hold only a window handle, so they reach the
// host by sending these, and ClassProc answers them.
constexpr UINT RE_INSERT_OBJECT = 0x7F00, RE_OBJECT_COUNT = 0x7F01, RE_GET_OBJECT = 0x7F02, RE_HIDE_CARET = 0x7F03;
constexpr int kDefaultLimit = 32767;

// One inserted picture. Entries are only appended, so an entry's index is the order of insertion
// and not the place in the text. Deleting the picture's character leaves its entry here.
struct Face {
    QString name; // the document's resource for the picture
    QPointer<QMovie> movie;
    DWORD user = 0;
};

class RichEditHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    ~RichEditHost() override
    {
        // The movies are created without a Qt parent, so the host owns them. A movie that is
        // already gone reads as null, and deleting null does nothing.
        for (Face& f : m_faces)
            delete f.movie.data();
    }
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags) override
    {
        auto* w = new ScrollHostWidget<QTextEdit>(this, parent);
        w->setFrameShape(QFrame::NoFrame);
        w->setAcceptRichText(false);
        w->setUndoRedoEnabled(true);
        // The signal gives the position, the removed count and the added count. The widget is the
        // context object, so the connection ends with it.
        QObject::connect(w->document(), &QTextDocument::contentsChange, w, [this](int at, int, int added) {
            Limit(at, added);
        });
        QObject::connect(w, &QTextEdit::textChanged, w, [this, w] {
            // The window text follows what was typed or inserted, as a
            // rich edit's own does, so that reading it gives the edit's text.
            QString text = w->toPlainText();
            // One character replaces one character, so offsets in the window text still match
            // document positions.
            text.replace(QChar::ObjectReplacementCharacter, QChar(' '));
            m_text = FromQ(text);
            registry::SetTitle(m_hwnd, m_text);
            Command(EN_CHANGE);
        });
        Attach(w, w);
        return w;
    }
    bool NativePaint() const override { return true; }
    // A QTextEdit is a scroll area: its text is painted on the viewport, not on the outer widget.
    QWidget* Surface() const override { return Edit() ? Edit()->viewport() : m_widget.data(); }
    UINT CtlColorMessage() const override { return WM_CTLCOLOREDIT; }
    void ApplyStyle() override
    {
        if (QTextEdit* e = Edit()) {
            e->setReadOnly((m_style & ES_READONLY) != 0);
            e->setVerticalScrollBarPolicy((m_style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
            e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    }
    void ApplyText() override
    {
        // A break must count as one position, so CR LF is folded first: "a\r\nb" has four
        // characters but takes three positions. Setting the text also fires textChanged, which
        // writes the folded form back to m_text and sends EN_CHANGE.
        if (QTextEdit* e = Edit())
            e->setPlainText(ToQ(m_text).replace("\r\n", "\n"));
    }
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    QTextEdit* Edit() const { return static_cast<QTextEdit*>(m_widget.data()); }
    QTextDocument* Doc() const { return Edit()->document(); }
    // Qt counts the final paragraph separator too, so an empty document has a count of 1 and a
    // length of 0.
    int Length() const { return Doc()->characterCount() - 1; }
    // Typed or pasted text past the limit is taken out again.
    void Limit(int at, int added)
    {
        // The removal below changes the document and fires contentsChange again; the flag stops
        // that nested call. A change that adds nothing cannot push the text over the limit.
        if (m_limiting || added <= 0)
            return;
        const int over = Length() - m_limit;
        if (over <= 0)
            return;
        m_limiting = true;
        QTextCursor c(Doc());
        // The tail of the new text goes and the text around it stays. With a limit of 10 and 8
        // characters present, pasting 5 at position 3 gives 13, so positions 5 to 8 are removed.
        // The minimum matters when the limit was lowered below the existing length: then at most
        // the added part is cut.
        c.setPosition(at + added - std::min(over, added));
        c.setPosition(at + added, QTextCursor::KeepAnchor);
        c.removeSelectedText();
        m_limiting = false;
    }
    // Every laid-out line: its first position.
    std::vector<int> LineStarts() const
    {
        // Starts come out in ascending order, and each paragraph gives at least one, even when it
        // has no layout yet. A paragraph at 0 that wraps at 10, followed by one at 15, gives 0,
        // 10, 15.
        std::vector<int> starts;
        for (QTextBlock b = Doc()->begin(); b.isValid(); b = b.next()) {
            QTextLayout* layout = b.layout();
            if (!layout || layout->lineCount() == 0) {
                starts.push_back(b.position());
                continue;
            }
            for (int i = 0; i < layout->lineCount(); ++i)
                starts.push_back(b.position() + layout->lineAt(i).textStart());
        }
        return starts;
    }
    QPoint PositionPoint(int pos) const
    {
        QTextCursor c(Doc());
        // A position outside the text is moved to the nearest end, so the caller gets a point
        // there. The point is in viewport coordinates.
        c.setPosition(std::clamp(pos, 0, Length()));
        return Edit()->cursorRect(c).topLeft();
    }
    long InsertFace(REOBJECT* object);

    // Counted in document positions, so a break or a picture uses up one. Limit enforces it when
    // something is inserted.
    int m_limit = kDefaultLimit;
    bool m_limiting = false;
    std::vector<Face> m_faces;
};

long RichEditHost::InsertFace(REOBJECT* object)
{
    // Returns 0 on success and 1 on failure. The checks come before any change to the document, so
    // a failed call leaves the text as it was.
    if (!object || !object->picturePath)
        return 1;
    auto* movie = new QMovie(ToQ(object->picturePath));
    // Jumping to frame 0 decodes the first image, which is needed below as the picture's initial
    // resource.
    if (!movie->isValid() || !movie->jumpToFrame(0)) {
        delete movie;
        return 1;
    }
    Face face;
    // The movie's address makes the name unique while the host keeps its movies, so one file
    // inserted twice gives two pictures that animate and are found separately.
    face.name = QStringLiteral("ostrel-face:%1").arg(reinterpret_cast<quintptr>(movie));
    face.movie = movie;
    face.user = object->dwUser;
    QTextDocument* doc = Doc();
    doc->addResource(QTextDocument::ImageResource, QUrl(face.name), movie->currentImage());
    QTextImageFormat format;
    format.setName(face.name);
    format.setVerticalAlignment(QTextCharFormat::AlignBaseline);
    format.setProperty(QTextFormat::UserProperty, static_cast<qulonglong>(face.user));
    QTextCursor c = Edit()->textCursor();
    // A given position moves the anchor as well, so selected text survives. With the default of -1
    // the picture goes in at the caret and replaces the selection.
    if (object->cp >= 0)
        c.setPosition(std::clamp(static_cast<int>(object->cp), 0, Length()));
    c.insertImage(format);
    const QString name = face.name;
    QPointer<QTextEdit> edit = Edit();
    // The movie is the context here and can outlive the widget, so the widget is held through a
    // QPointer and checked on each frame. Adding a resource under the same name replaces the
    // previous frame's image.
    QObject::connect(movie, &QMovie::frameChanged, movie, [edit, movie, name](int) {
        if (!edit)
            return;
        edit->document()->addResource(QTextDocument::ImageResource, QUrl(name), movie->currentImage());
        // The picture's character is laid out again so the new frame shows.
        for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().toImageFormat().name() == name)
                    edit->document()->markContentsDirty(it.fragment().position(), 1);
        edit->viewport()->update();
    });
    movie->start();
    m_faces.push_back(face);
    return 0;
}

LRESULT RichEditHost::ClassProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Before the widget exists, or after it is gone, the base class answers everything; the cases
    // below may use the widget freely.
    QTextEdit* e = Edit();
    if (!e)
        return WindowHost::ClassProc(message, wParam, lParam);
    switch (message) {
    case EM_EXSETSEL:
    case EM_SETSEL: {
        LONG from = 0, to = 0;
        if (message == EM_EXSETSEL) {
            auto* r = reinterpret_cast<const CHARRANGE*>(lParam);
            from = r ? r->cpMin : 0, to = r ? r->cpMax : 0;
        } else {
            from = static_cast<LONG>(wParam), to = static_cast<LONG>(lParam);
        }
        // With a length of 10, (0, -1) selects 0 to 10, (4, 99) selects 4 to 10, and a negative
        // start puts a bare caret at 10. The start may lie after the end: the anchor goes to the
        // first value and the caret to the second.
        const int length = Length();
        if (from == 0 && to == -1)
            to = length;
        if (from < 0)
            from = to = length;
        to = to < 0 ? length : std::min<LONG>(to, length);
        from = std::min<LONG>(from, length);
        QTextCursor c(Doc());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        return to;
    }
    case EM_EXGETSEL:
    case EM_GETSEL: {
        const QTextCursor c = e->textCursor();
        const LONG from = c.selectionStart(), to = c.selectionEnd();
        if (message == EM_EXGETSEL) {
            if (auto* r = reinterpret_cast<CHARRANGE*>(lParam))
                *r = {from, to};
            return 0;
        }
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(from);
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(to);
        // The packed result keeps the low 16 bits of each position, so 70000 comes back as 4464.
        // The pointers above receive the full values.
        return MAKELONG(static_cast<WORD>(from), static_cast<WORD>(to));
    }
    case EM_REPLACESEL: {
        QString text = ToQ(reinterpret_cast<LPCWSTR>(lParam));
        // The pair is replaced first; otherwise CR LF would turn into two breaks.
        text.replace("\r\n", "\n").replace('\r', '\n');
        QTextCursor c = e->textCursor();
        // Inserting replaces the selection. The cursor is a copy, so it is set back on the widget
        // to leave the caret after the new text.
        c.insertText(text);
        e->setTextCursor(c);
        return 0;
    }
    case WM_GETTEXTLENGTH: return Length();
    case WM_GETTEXT: {
        QString text = e->toPlainText();
        text.replace(QChar::ObjectReplacementCharacter, QChar(' '));
        std::u16string s = FromQ(text);
        auto* buffer = reinterpret_cast<char16_t*>(lParam);
        // wParam is the buffer size with the terminator: for "abcdef" and a size of 5, four
        // characters and a zero are written and 4 is returned. A size of 0 writes nothing.
        const size_t n = wParam > 0 ? std::min(s.size(), static_cast<size_t>(wParam) - 1) : 0;
        if (buffer && wParam > 0) {
            std::copy(s.begin(), s.begin() + static_cast<long>(n), buffer);
            buffer[n] = 0;
        }
        return static_cast<LRESULT>(n);
    }
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        // The two messages carry the limit in different parameters. Zero or a negative value
        // selects 65536. Text already present is not shortened.
        const LPARAM value = message == EM_LIMITTEXT ? static_cast<LPARAM>(wParam) : lParam;
        m_limit = value > 0 ? static_cast<int>(value) : 65536;
        return 0;
    }
    case EM_GETLIMITTEXT: return m_limit;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(LineStarts().size());
    case EM_LINEINDEX: {
        const std::vector<int> starts = LineStarts();
        // The cast through LONG restores a -1 that was sent as an unsigned WPARAM. It asks for the
        // line where the selection starts; a line past the last gives -1.
        int line = static_cast<int>(static_cast<LONG>(wParam));
        if (line < 0)
            line = static_cast<int>(SendMessageW(m_hwnd, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
        return line < static_cast<int>(starts.size()) ? starts[static_cast<size_t>(line)] : -1;
    }
    case EM_LINEFROMCHAR: {
        LONG pos = static_cast<LONG>(wParam);
        if (pos < 0)
            pos = e->textCursor().selectionStart();
        const std::vector<int> starts = LineStarts();
        int line = 0;
        for (size_t i = 0; i < starts.size(); ++i)
            if (starts[i] <= pos)
                line = static_cast<int>(i);
        return line;
    }
    case EM_POSFROMCHAR: {
        // The position comes in lParam and the point goes out through wParam, as
        // CRichEditCtrl::PosFromChar sends them.
        const QPoint p = PositionPoint(static_cast<int>(lParam));
        if (auto* out = reinterpret_cast<POINTL*>(wParam))
            *out = {p.x(), p.y()};
        return 0;
    }
    case EM_GETRECT: {
        const int margin = static_cast<int>(Doc()->documentMargin());
        // QRect::right() is the last pixel inside, while a RECT's right edge is just outside,
        // hence the +1. For a left of 0, a width of 200 and a margin of 4, the result runs from 4
        // to 196.
        const QRect v = e->viewport()->geometry();
        if (auto* r = reinterpret_cast<RECT*>(lParam))
            *r = {v.left() + margin, v.top() + margin, v.right() + 1 - margin, v.bottom() + 1 - margin};
        return 0;
    }
    case EM_GETCHARFORMAT: {
        auto* cf = reinterpret_cast<CHARFORMAT2W*>(lParam);
        if (!cf)
            return 0;
        const QTextCharFormat f = wParam == SCF_SELECTION ? e->textCursor().charFormat() : e->currentCharFormat();
        const QFont font = f.font();
        cf->dwMask = CFM_COLOR | CFM_UNDERLINE | CFM_SIZE | CFM_BOLD | CFM_ITALIC;
        cf->dwEffects = (f.fontUnderline() ? CFE_UNDERLINE : 0) | (font.bold() ? CFE_BOLD : 0) |
                        (font.italic() ? CFE_ITALIC : 0) | (f.foreground().style() == Qt::NoBrush ? CFE_AUTOCOLOR : 0);
        // Attributes the text format does not set are taken from the widget's font, so a height is
        // reported even for text without a size of its own.
        const QFont shown = e->font().resolve(font);
        // Heights are in twips, 20 to a point: 9 points give 180. A font sized in pixels is
        // converted at 96 per inch, so 12 pixels also give 180.
        cf->yHeight = shown.pointSizeF() > 0 ? static_cast<LONG>(shown.pointSizeF() * 20)
                                             : static_cast<LONG>(shown.pixelSize() * 1440 / 96);
        const QColor c = f.foreground().color();
        cf->crTextColor = RGB(c.red(), c.green(), c.blue());
        return cf->dwMask;
    }
    case EM_SETCHARFORMAT: {
        auto* cf = reinterpret_cast<const CHARFORMAT2W*>(lParam);
        if (!cf)
            return 0;
        // Only attributes named in the mask enter the format; merging it then leaves the others as
        // they are.
        QTextCharFormat f;
        if (cf->dwMask & CFM_COLOR)
            f.setForeground(QColor(GetRValue(cf->crTextColor), GetGValue(cf->crTextColor), GetBValue(cf->crTextColor)));
        if (cf->dwMask & CFM_UNDERLINE)
            f.setFontUnderline((cf->dwEffects & CFE_UNDERLINE) != 0);
        if (cf->dwMask & CFM_BOLD)
            f.setFontWeight((cf->dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
        if (cf->dwMask & CFM_ITALIC)
            f.setFontItalic((cf->dwEffects & CFE_ITALIC) != 0);
        if ((cf->dwMask & CFM_FACE) && cf->szFaceName[0])
            f.setFontFamilies({QString::fromUtf16(cf->szFaceName)});
        if ((cf->dwMask & CFM_SIZE) && cf->yHeight > 0)
            f.setFontPointSize(cf->yHeight / 20.0);
        QTextCursor c = e->textCursor();
        // A selection is reformatted in place. With no selection the format applies to what is
        // typed next at the caret, and existing text keeps its look.
        if (wParam == SCF_SELECTION && c.hasSelection())
            c.mergeCharFormat(f);
        else
            e->mergeCurrentCharFormat(f);
        return 1;
    }
    case EM_SETBKGNDCOLOR: {
        QPalette palette = e->palette();
        // The old colour is read before the palette changes, because it is the return value.
        const COLORREF before = RGB(palette.color(QPalette::Base).red(), palette.color(QPalette::Base).green(),
                                    palette.color(QPalette::Base).blue());
        palette.setColor(QPalette::Base, wParam ? QColor(Qt::white)
                                                : QColor(GetRValue(lParam), GetGValue(lParam), GetBValue(lParam)));
        e->setPalette(palette);
        return before;
    }
    case EM_AUTOURLDETECT: return 0;
    case EM_SETREADONLY:
        // The flag is kept in m_style because ApplyStyle derives the read-only state from there;
        // setting only the widget would be undone by the next ApplyStyle.
        m_style = wParam ? (m_style | ES_READONLY) : (m_style & ~ES_READONLY);
        ApplyStyle();
        return TRUE;
    case EM_CANUNDO: return Doc()->isUndoAvailable() && !e->isReadOnly();
    case EM_UNDO: e->undo(); return TRUE;
    case EM_CANPASTE: return e->canPaste();
    case WM_CUT: e->cut(); return 0;
    case WM_COPY: e->copy(); return 0;
    case WM_PASTE: e->paste(); return 0;
    case WM_CLEAR: e->textCursor().removeSelectedText(); return 0;
    case RE_HIDE_CARET: e->setCursorWidth(0); return TRUE;
    // Each request creates a new object, which the caller must give back with Release. It holds
    // only the window handle.
    case EM_GETOLEINTERFACE: return reinterpret_cast<LRESULT>(new IRichEditOle(m_hwnd));
    case RE_INSERT_OBJECT: return InsertFace(reinterpret_cast<REOBJECT*>(lParam));
    case RE_OBJECT_COUNT: return static_cast<LRESULT>(m_faces.size());
    case RE_GET_OBJECT: {
        auto* o = reinterpret_cast<REOBJECT*>(lParam);
        const size_t i = wParam;
        // A negative index turns into a huge unsigned value and is refused here too.
        if (!o || i >= m_faces.size())
            return 1;
        o->dwUser = m_faces[i].user;
        o->frame = m_faces[i].movie ? m_faces[i].movie->currentFrameNumber() : 0;
        // The position is looked up in the current text, since edits move pictures. It stays -1
        // when the picture's character has been deleted.
        o->cp = -1;
        for (QTextBlock b = Doc()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().toImageFormat().name() == m_faces[i].name)
                    o->cp = it.fragment().position();
        return 0;
    }
    }
    return WindowHost::ClassProc(message, wParam, lParam);
}

} // namespace

long IRichEditOle::InsertObject(REOBJECT* object)
{
    return static_cast<long>(::SendMessageW(m_edit, RE_INSERT_OBJECT, 0, reinterpret_cast<LPARAM>(object)));
}

LONG IRichEditOle::GetObjectCount() const { return static_cast<LONG>(::SendMessageW(m_edit, RE_OBJECT_COUNT, 0, 0)); }

long IRichEditOle::GetObject(LONG index, REOBJECT* object) const
{
    return static_cast<long>(::SendMessageW(m_edit, RE_GET_OBJECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(object)));
}

BOOL HideCaret(HWND window) { return static_cast<BOOL>(::SendMessageW(window, RE_HIDE_CARET, 0, 0)); }

BOOL AfxInitRichEdit2()
{
    // A function-local static is initialised once, so repeated calls do not register the classes
    // again.
    static const bool registered = [] {
        RegisterHostClass(RICHEDIT_CLASSA, &MakeHost<RichEditHost>, &MakeWindowObject<CRichEditCtrl>, CS_DBLCLKS);
        RegisterHostClass(RICHEDIT_CLASSW, &MakeHost<RichEditHost>, &MakeWindowObject<CRichEditCtrl>, CS_DBLCLKS);
        return true;
    }();
    return registered ? TRUE : FALSE;
}

BOOL CRichEditCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Registering here lets a caller create the control without calling AfxInitRichEdit2 first.
    if (!AfxInitRichEdit2())
        return FALSE;
    return CWnd::Create(RICHEDIT_CLASSA, u"", style, rect, parent, id);
}
