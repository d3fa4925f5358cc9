// The standard controls' hosts (internal): each wraps a Qt widget and
// answers the control's messages in its class procedure.
#pragma once

#include "window_host.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QHeaderView>
#include <QTreeWidget>

#include <QStyledItemDelegate>

inline QString ToQ(const std::u16string& s) { return QString::fromStdU16String(s); }
inline QString ToQ(LPCWSTR s) { return s ? QString::fromUtf16(s) : QString(); }
inline std::u16string FromQ(const QString& s) { return s.toStdU16String(); }
// Copies a text into a caller's buffer (terminated); returns its length.
LRESULT CopyText(const QString& text, LPARAM buffer);
constexpr LRESULT kListError = -1;

constexpr int kDataRole = Qt::UserRole + 1;  // item data (DWORD_PTR)
constexpr int kImageRole = Qt::UserRole + 2; // image index

// Paints owner-drawn rows through WM_DRAWITEM into a row image; a height
// above 0 fixes the row height.
class OwnerDrawDelegate : public QStyledItemDelegate {
public:
    OwnerDrawDelegate(WindowHost* host, UINT type, bool wholeRow, QObject* parent)
        : QStyledItemDelegate(parent), m_host(host), m_type(type), m_wholeRow(wholeRow) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    int m_height = 16;
    bool m_ownerDraw = true;

private:
    WindowHost* m_host;
    UINT m_type;
    bool m_wholeRow;
};

class TooltipHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    struct Tool {
        HWND window;
        UINT_PTR id;
        UINT flags;
        RECT rect;
        std::u16string text;
    };
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    std::vector<Tool> m_tools;
    bool m_active = true;
    int m_maxWidth = -1;
    const Tool* m_shown = nullptr;
    POINT m_trackPos{};

private:
    Tool* FindTool(const TOOLINFOW* info);
    void Relay(const MSG& msg);
    void Show(const Tool& tool, QPoint global);
    void Hide();
};

// A push button, check box, radio button or owner-drawn button.
class ButtonWidget : public QAbstractButton {
public:
    explicit ButtonWidget(QWidget* parent) : QAbstractButton(parent) {}
    DWORD type = BS_PUSHBUTTON;
    int check = BST_UNCHECKED;

protected:
    void paintEvent(QPaintEvent*) override;
    QSize sizeHint() const override { return {75, 23}; }
};

class ButtonHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return Type() != BS_OWNERDRAW; }
    void ApplyText() override;
    void ApplyStyle() override;
    // Check boxes, radio buttons and group boxes colour like statics.
    UINT CtlColorMessage() const override
    {
        const DWORD type = Type();
        return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC;
    }
    DWORD Type() const { return m_style & BS_TYPEMASK; }
    ButtonWidget* Button() const { return static_cast<ButtonWidget*>(m_widget.data()); }
    void CheckRadio();
    bool m_pushed = false; // BM_SETSTATE
};

class StaticHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return (m_style & SS_TYPEMASK) != SS_OWNERDRAW; }
    void ApplyText() override;
    void ApplyStyle() override;
    QLabel* Label() const { return static_cast<QLabel*>(m_widget.data()); }
    HBITMAP m_image = nullptr;
};

class EditHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    bool PaintsNonClient() const override { return !Multiline() && !(m_style & WS_BORDER); }
    QWidget* Surface() const override;
    void ApplyText() override;
    void ApplyStyle() override;
    UINT CtlColorMessage() const override { return (m_style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT; }
    bool Multiline() const { return (m_style & ES_MULTILINE) != 0; }
    QLineEdit* Line() const;
    QPlainTextEdit* Text() const;
    int m_limit = 0;
    bool m_settingText = false;
};

class ComboHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    void ApplyText() override;
    UINT CtlColorMessage() const override { return WM_CTLCOLOREDIT; }
    QComboBox* Combo() const { return static_cast<QComboBox*>(m_widget.data()); }
    // The dropped list in the colours the parent gives for WM_CTLCOLORLISTBOX.
    void ApplyListColors();
};

class ListBoxHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    QWidget* Surface() const override;
    UINT CtlColorMessage() const override { return WM_CTLCOLORLISTBOX; }
    QListWidget* List() const { return static_cast<QListWidget*>(m_widget.data()); }
    bool OwnerDraw() const { return (m_style & LBS_OWNERDRAWFIXED) != 0; }
    void ApplyStyle() override;
    void UseOwnerDraw(QListWidget* w);
    int m_itemHeight = 16;
    bool m_quiet = false; // selection set by a message: no notification
};

class ProgressHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    QProgressBar* Bar() const { return static_cast<QProgressBar*>(m_widget.data()); }
    int m_step = 10;
};

class SliderHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    QSlider* Slider() const { return static_cast<QSlider*>(m_widget.data()); }
    void Scroll(UINT code);

private:
    // Mouse messages sent to the track bar rather than coming from its own
    // input: a window over the thumb (a skinned one) passes its mouse on,
    // so a press there drags the thumb by the pointer's travel.
    bool IsForwardedMouse(UINT message) const;
    LRESULT ForwardedMouse(UINT message, WPARAM wParam, LPARAM lParam);
    bool m_forwardDrag = false;
    int m_dragStartPixel = 0;
    int m_dragStartValue = 0;
};

// Report-style list view and tree view: their wrappers call these directly.
class ListViewHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    QWidget* Surface() const override;
    void ApplyStyle() override;
    UINT CtlColorMessage() const override { return WM_CTLCOLORLISTBOX; }
    // Null for an owner-data list, which has no Qt item per row.
    QTreeWidget* Tree() const { return OwnerData() ? nullptr : static_cast<QTreeWidget*>(m_widget.data()); }
    QTreeView* View() const { return static_cast<QTreeView*>(m_widget.data()); }
    QTreeWidgetItem* Row(int index) const;
    bool OwnerDraw() const { return (m_style & LVS_OWNERDRAWFIXED) != 0; }
    bool OwnerData() const { return (m_style & LVS_OWNERDATA) != 0; }
    int RowCount() const;
    class OwnerDataModel* m_data = nullptr; // owner-data lists: the row count and column heads
    void ItemChanged(int row, UINT oldState, UINT newState);
    DWORD m_exStyle2 = 0; // LVS_EX_*
    int m_rowHeight = 0;
    COLORREF m_back = 0xFFFFFF, m_text = 0;
    class CImageList* m_small = nullptr;
    HWND m_header = nullptr;
    bool m_quiet = false;
};

class TreeViewHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    QWidget* Surface() const override;
    QTreeWidget* Tree() const { return static_cast<QTreeWidget*>(m_widget.data()); }
    class CImageList* m_normal = nullptr;
    int m_itemHeight = 0;
    bool m_quiet = false;
    LRESULT m_customDraw = 0; // the parent's answer for the paint in progress
};

// The header of a list view: its own window over the list's Qt header,
// which the list owns and deletes.
class HeaderHost : public WindowHost {
public:
    using WindowHost::WindowHost;
    ~HeaderHost() override { m_widget.clear(); }
    QWidget* MakeWidget(QWidget* parent, Qt::WindowFlags flags) override;
    LRESULT ClassProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool NativePaint() const override { return true; }
    QHeaderView* Header() const;
    QWidget* Surface() const override;
    QTreeWidget* m_list = nullptr;
};

// The host behind a window object, when it is of that kind.
template <class Host>
Host* HostAs(const CWnd* w)
{
    return w ? dynamic_cast<Host*>(HostOf(w->m_hWnd)) : nullptr;
}
inline RECT ToRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
// Image i of an image list as an icon (empty when there is none).
QIcon IconOf(class CImageList* list, int image);

// Factories for the class registry.
template <class Host>
WindowHost* MakeHost(CWnd* wnd, HWND hwnd)
{
    return new Host(wnd, hwnd);
}
template <class Object>
CWnd* MakeWindowObject()
{
    return new Object;
}
