// A web view starts no engine until its page is needed: its window shows or
// a call wants the page. What it was told before goes to the page in order,
// and the engine waits until the first window shown is on the screen.
// CTest runs each case in a process of its own, so each starts engineless.
#include "recording_wnd.h"
#include "ui_testing.h"
#include "web_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWindow>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

constexpr int kWait = 60000;

bool EngineLoaded()
{
    void* module = ::dlopen("libplatform_web_engine.so", RTLD_LAZY | RTLD_NOLOAD);
    void* engine = ::dlopen("libQt6WebEngineCore.so.6", RTLD_LAZY | RTLD_NOLOAD);
    const bool loaded = module || engine;
    if (module)
        ::dlclose(module);
    if (engine)
        ::dlclose(engine);
    return loaded;
}

// Lets the loop take several turns, each after what the last one posted, so
// whatever the views queued for later has had its chance to run.
void LetTheLoopTurn()
{
    int turns = 0;
    std::function<void()> turn = [&] {
        if (++turns < 20)
            QMetaObject::invokeMethod(qApp, turn, Qt::QueuedConnection);
    };
    QMetaObject::invokeMethod(qApp, turn, Qt::QueuedConnection);
    ASSERT_TRUE(uitest::PumpUntil([&] { return turns == 20; }, kWait));
}

struct Answers {
    std::vector<std::u16string> got;
    std::function<void(const std::u16string&)> Next()
    {
        return [this](const std::u16string& value) { got.push_back(value); };
    }
};

class NoSink : public web::WebViewSink {};

} // namespace

TEST(LazyWebView, AHiddenWindowsViewWaitsForItsWindowAndThenDoesWhatItWasToldInOrder)
{
    uitest::RecordingWnd window(CRect(20, 20, 320, 220), WS_POPUP);
    NoSink sink;
    auto view = web::CreateWebView(window.GetSafeHwnd(), web::ViewKind::Pane, &sink);
    ASSERT_TRUE(view);
    view->SetGeometry(RECT{0, 0, 300, 200});
    LetTheLoopTurn();
    EXPECT_FALSE(EngineLoaded()) << "a view nobody sees or uses started the engine";

    Answers answers;
    view->LoadEmptyDocument(web::ProgramFolderUrl());
    view->Evaluate(u"document.title = '大厅'", answers.Next());
    view->Evaluate(u"document.title + ' ' + innerWidth", answers.Next());
    EXPECT_EQ(view->SelectedText(), u"");
    ASSERT_TRUE(uitest::PumpUntil([&] { return answers.got.size() == 2; }, kWait));
    EXPECT_EQ(answers.got[1], u"大厅 300");
    EXPECT_FALSE(window.IsWindowVisible()) << "using the page must not show its window";
}

TEST(LazyWebView, AViewWhoseWindowShowsMakesItsPageUnasked)
{
    uitest::RecordingWnd window(CRect(20, 20, 320, 220), WS_POPUP);
    NoSink sink;
    auto view = web::CreateWebView(window.GetSafeHwnd(), web::ViewKind::Pane, &sink);
    view->SetGeometry(RECT{0, 0, 200, 100});
    LetTheLoopTurn();
    ASSERT_FALSE(EngineLoaded());
    window.ShowWindow(SW_SHOW);
    ASSERT_TRUE(uitest::PumpUntil(EngineLoaded, kWait)) << "the window showed and its page was never made";

    Answers answers;
    view->LoadEmptyDocument(web::ProgramFolderUrl());
    view->Evaluate(u"String(innerWidth)", answers.Next());
    ASSERT_TRUE(uitest::PumpUntil([&] { return answers.got.size() == 1; }, kWait));
    EXPECT_EQ(answers.got[0], u"200");
}

// The engine takes the thread for a while as it starts: the window the user
// waits for reaches the screen first.
TEST(LazyWebView, TheEngineStartsOnlyAfterTheShownWindowIsOnTheScreen)
{
    struct ExposeWatch : QObject {
        int exposed = 0;
        bool engineAtFirstExpose = false;
        bool eventFilter(QObject* watched, QEvent* e) override
        {
            if (e->type() == QEvent::Expose && watched->isWindowType() && exposed++ == 0)
                engineAtFirstExpose = EngineLoaded();
            return false;
        }
    } watch;
    uitest::RecordingWnd window; // shown; the screen reports it in the loop
    qApp->installEventFilter(&watch);
    NoSink sink;
    auto view = web::CreateWebView(window.GetSafeHwnd(), web::ViewKind::Pane, &sink);
    Answers answers;
    view->LoadEmptyDocument(web::ProgramFolderUrl());
    view->Evaluate(u"1 + 1", answers.Next());
    ASSERT_TRUE(uitest::PumpUntil([&] { return answers.got.size() == 1; }, kWait));
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(answers.got[0], u"2");
    ASSERT_GT(watch.exposed, 0);
    EXPECT_FALSE(watch.engineAtFirstExpose);
}

TEST(LazyWebView, AViewGoneBeforeItsPageWasMadeLeavesTheOthersWorking)
{
    uitest::RecordingWnd window;
    NoSink sink;
    auto gone = web::CreateWebView(window.GetSafeHwnd(), web::ViewKind::Pane, &sink);
    Answers answers;
    gone->Evaluate(u"'never'", answers.Next());
    auto kept = web::CreateWebView(window.GetSafeHwnd(), web::ViewKind::Pane, &sink);
    gone.reset();
    kept->LoadEmptyDocument(web::ProgramFolderUrl());
    kept->Evaluate(u"'kept'", answers.Next());
    ASSERT_TRUE(uitest::PumpUntil([&] { return !answers.got.empty(); }, kWait));
    LetTheLoopTurn();
    EXPECT_EQ(answers.got, std::vector<std::u16string>{u"kept"});
}
