// The view window code gets (internal to platform/web): the engine's page is
// made when the view is first used or its parent window first shows, and
// not before the engine may start; until then it keeps what it was told and
// hands it on in order.
#pragma once

#include "web_view.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace web {

class LazyWebView : public QObject, public IWebView {
public:
    LazyWebView(HWND parent, ViewKind kind, WebViewSink* sink);
    ~LazyWebView() override;

    void SetGeometry(const RECT& rect) override;
    void Navigate(const std::u16string& url) override;
    void Reload() override;
    void LoadEmptyDocument(const std::u16string& baseUrl) override;
    void RunSteps(const std::vector<PaneStep>& steps, std::function<void(const std::vector<StepAnswer>&)> done) override;
    void CallFunction(const std::u16string& name, const std::vector<ScriptValue>& args) override;
    void Evaluate(const std::u16string& expression, std::function<void(const std::u16string&)> done) override;
    std::u16string SelectedText() const override;
    void SelectAll() override;
    void SetScrollBars(bool shown) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Use(std::function<void(IWebView&)> call);
    void Want();
    void Make();

    HWND m_parent;
    ViewKind m_kind;
    WebViewSink* m_sink;
    QPointer<QWidget> m_parentWidget;
    std::unique_ptr<IWebView> m_page;
    std::optional<RECT> m_geometry;
    std::optional<bool> m_scrollBars;
    std::vector<std::function<void(IWebView&)>> m_calls;
    bool m_wanted = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace web
