// The baseline of room_idle_bench: a Qt window with one web engine pane
// showing a still page, its engine set up as the client sets up its own
// (pages drawn in software, no GPU).
#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWidget>

int main(int argc, char** argv)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (qgetenv("QTWEBENGINE_CHROMIUM_FLAGS") + " --disable-gpu").trimmed());
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle("baseline web pane");
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new QWebEngineView;
    view->setHtml("<html><body><p>房间 room</p></body></html>");
    layout->addWidget(view);
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
