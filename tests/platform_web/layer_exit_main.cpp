// A program with windows and web panes, run through the window layer's
// entry as a program is: once the panes answer it quits and returns from
// main. It must end with 0, neither hanging nor crashing in exit's
// teardown. With --leave-open a window is still open at the quit, for the
// layer to close; with --keep-pane that window's owner also keeps its pane
// past the layer, whose page the layer must release all the same.
#include "cwinapp.h"
#include "cwnd.h"
#include "web_engine_setup.h"
#include "web_view.h"
#include "winuser.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

class PaneWindow : public CWnd, public web::WebViewSink {
public:
    PaneWindow(std::function<void()> answered, bool keepPane)
        : m_answered(std::move(answered)), m_keepPane(keepPane)
    {
    }

    bool Open(int left)
    {
        if (!CreateEx(0, u"AfxWnd", u"网页窗口", WS_POPUP | WS_VISIBLE, left, 40, 320, 200, nullptr, 0))
            return false;
        m_pane = web::CreateWebView(m_hWnd, web::ViewKind::Pane, this);
        m_pane->LoadEmptyDocument(web::ProgramFolderUrl());
        m_pane->Evaluate(u"1 + 1", [this](const std::u16string& value) {
            m_answer = value;
            m_answered();
        });
        return true;
    }
    bool Answered() const { return m_answer == u"2"; }
    bool Destroyed() const { return m_destroyed; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The pane goes with its window, as the client's panes do.
        if (message == WM_DESTROY) {
            if (!m_keepPane)
                m_pane.reset();
            m_destroyed = true;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    std::function<void()> m_answered;
    bool m_keepPane;
    std::unique_ptr<web::IWebView> m_pane;
    std::u16string m_answer;
    bool m_destroyed = false;
};

class ExitApp : public CWinApp {
public:
    ExitApp(bool leaveOpen, bool keepPane) : m_leaveOpen(leaveOpen), m_keepPane(keepPane) {}

    BOOL InitInstance() override
    {
        const auto answered = [this] {
            if (m_closed->Answered() && m_open->Answered())
                Quit();
        };
        m_closed = std::make_unique<PaneWindow>(answered, false);
        m_open = std::make_unique<PaneWindow>(answered, m_keepPane);
        return m_closed->Open(40) && m_open->Open(400);
    }
    int ExitInstance() override { return m_quit ? 0 : 3; }

    // Still owned after the layer is gone, as a program's windows may be.
    std::unique_ptr<PaneWindow> m_closed, m_open;

private:
    void Quit()
    {
        m_quit = true;
        m_closed->DestroyWindow();
        if (!m_leaveOpen)
            m_open->DestroyWindow();
        PostQuitMessage(0);
    }

    bool m_leaveOpen;
    bool m_keepPane;
    bool m_quit = false;
};

} // namespace

int main(int argc, char** argv)
{
    web::AllowRootForTool();
    const char* run = argc > 1 ? argv[1] : "";
    const bool keepPane = !std::strcmp(run, "--keep-pane");
    ExitApp app(keepPane || !std::strcmp(run, "--leave-open"), keepPane);
    const int code = AfxWinMain(argc, argv);
    if (code == 0 && !app.m_open->Destroyed()) {
        std::fprintf(stderr, "a window was left open\n");
        return 4;
    }
    std::printf("ended with %d\n", code);
    return code;
}
