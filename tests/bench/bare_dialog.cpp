// The baseline of startup_bench: a Qt Widgets program that shows one dialog.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle("Login");
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel("Name"));
    dialog.resize(360, 260);
    dialog.show();
    return app.exec();
}
