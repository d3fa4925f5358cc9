#include "sound_player.h"

#include "cwinapp.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// The sound that plays, kept so that the next one stops it and the same file
// played again is not loaded again. UI thread only.
QPointer<QSoundEffect>& Current()
{
    static QPointer<QSoundEffect> current;
    return current;
}

// Qt's sample cache is torn down at exit and deadlocks with its loader
// thread when a sample is still being decoded then, so the layer's shutdown
// lets a loading sound finish (or give up) first.
bool g_shutdownStepSet = false;

void FinishLoadingAtShutdown()
{
    g_shutdownStepSet = false;
    QPointer<QSoundEffect>& current = Current();
    if (current && current->status() == QSoundEffect::Loading) {
        QEventLoop wait;
        QObject::connect(current.data(), &QSoundEffect::statusChanged, &wait, &QEventLoop::quit);
        QTimer::singleShot(5000, &wait, &QEventLoop::quit);
        if (current->status() == QSoundEffect::Loading)
            wait.exec();
    }
    delete current.data();
}

void Play(const std::string& path)
{
    if (!g_shutdownStepSet) {
        g_shutdownStepSet = true;
        AtWindowLayerShutdown(&FinishLoadingAtShutdown);
    }
    const QUrl source = QUrl::fromLocalFile(QString::fromStdString(path));
    QPointer<QSoundEffect>& current = Current();
    if (current && current->source() == source) {
        current->stop();
        current->play();
        return;
    }
    if (current) {
        current->stop();
        current->deleteLater();
    }
    current = new QSoundEffect(QCoreApplication::instance());
    current->setSource(source);
    current->play(); // starts once loaded
}

void Stop()
{
    if (QPointer<QSoundEffect>& current = Current()) {
        current->stop();
        delete current.data();
    }
}

const SoundPlayer kPlayer{&Play, &Stop};

} // namespace

extern "C" const SoundPlayer* OstrelSoundPlayer() { return &kPlayer; }
