// A synchronous stand-in for the web engine: a view whose document is a
// string and a height, that answers pane steps at once and records what it
// was asked. The test says when the document has loaded.
#pragma once

#include "web_view.h"

#include <string>
#include <vector>

class FakeWebView : public web::IWebView {
public:
    FakeWebView(web::ViewKind kind, web::WebViewSink* sink) : kind(kind), sink(sink) {}

    web::ViewKind kind;
    web::WebViewSink* sink; // the view's owner: tests play the engine's events into it
    // The model page: body text and scroll height; each write adds lineHeight.
    std::u16string body;
    int height = 0;
    int lineHeight = 20;
    bool loaded = false;
    std::vector<std::u16string> navigations;
    std::vector<std::vector<web::PaneStep>> batches;
    std::vector<std::u16string> functionCalls; // name(arg) as the page would run them
    std::u16string selection;
    bool scrollBars = true;
    int reloads = 0;

    // The document has loaded: held steps run, the owner hears of it.
    void FinishLoad(bool ok = true, int status = 0)
    {
        loaded = true;
        auto held = std::move(m_held);
        m_held.clear();
        for (auto& [steps, done] : held)
            Apply(steps, done);
        sink->OnLoadFinished(ok, status);
    }

    void SetGeometry(const RECT&) override {}
    void Navigate(const std::u16string& url) override { navigations.push_back(url); }
    void Reload() override { ++reloads; }
    void LoadEmptyDocument(const std::u16string& baseUrl) override { navigations.push_back(baseUrl); }
    void RunSteps(const std::vector<web::PaneStep>& steps,
                  std::function<void(const std::vector<web::StepAnswer>&)> done) override
    {
        if (!loaded)
            m_held.emplace_back(steps, std::move(done));
        else
            Apply(steps, done);
    }
    void CallFunction(const std::u16string& name, const std::vector<web::ScriptValue>& args) override
    {
        functionCalls.push_back(web::FunctionCallScript(name, args));
    }
    void Evaluate(const std::u16string&, std::function<void(const std::u16string&)> done) override { done(body); }
    std::u16string SelectedText() const override { return selection; }
    void SelectAll() override { selection = body; }
    void SetScrollBars(bool shown) override { scrollBars = shown; }

private:
    void Apply(const std::vector<web::PaneStep>& steps, const std::function<void(const std::vector<web::StepAnswer>&)>& done)
    {
        batches.push_back(steps);
        std::vector<web::StepAnswer> answers;
        for (const web::PaneStep& s : steps) {
            web::StepAnswer a;
            switch (s.kind) {
            case web::PaneStep::Kind::Write: Write(s.text); break;
            case web::PaneStep::Kind::Append:
                if (height > s.limit)
                    a.cleared = Clear();
                Write(s.text);
                break;
            case web::PaneStep::Kind::Clear: a.cleared = Clear(); break;
            case web::PaneStep::Kind::Reset: Clear(); break;
            case web::PaneStep::Kind::Call:
                functionCalls.push_back(s.text + u"(" + web::ScriptLiteral(s.arg) + u")");
                break;
            case web::PaneStep::Kind::Scroll: break;
            }
            answers.push_back(a);
        }
        if (done)
            done(answers);
    }
    void Write(const std::u16string& text)
    {
        if (text.empty())
            return;
        body += text;
        height += lineHeight;
    }
    bool Clear()
    {
        body.clear();
        height = 0;
        return true;
    }

    std::vector<std::pair<std::vector<web::PaneStep>, std::function<void(const std::vector<web::StepAnswer>&)>>> m_held;
};

// Installs the fake for the test's life; views() are the ones made, oldest first.
class FakeWebEngine {
public:
    FakeWebEngine()
    {
        web::SetWebViewFactory([this](HWND, web::ViewKind kind, web::WebViewSink* sink) {
            auto view = std::make_unique<FakeWebView>(kind, sink);
            m_views.push_back(view.get());
            return std::unique_ptr<web::IWebView>(std::move(view));
        });
    }
    ~FakeWebEngine() { web::SetWebViewFactory({}); }
    FakeWebView* last() const { return m_views.empty() ? nullptr : m_views.back(); }

private:
    std::vector<FakeWebView*> m_views;
};
