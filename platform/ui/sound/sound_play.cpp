#include "mmsystem.h"

#include "cstring.h"
#include "cwinapp.h"
#include "paths.h"
#include "winuser.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <fstream>
#include <string>

namespace {

bool IsWaveFile(const std::string& path)
{
    char head[12] = {};
    std::ifstream in(path, std::ios::binary);
    return in.read(head, sizeof head) && std::string(head, 4) == "RIFF" && std::string(head + 8, 4) == "WAVE";
}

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

void PlayOnUiThread(const QUrl& source)
{
    if (!g_shutdownStepSet) {
        g_shutdownStepSet = true;
        AtWindowLayerShutdown(&FinishLoadingAtShutdown);
    }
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

void StopOnUiThread()
{
    if (QPointer<QSoundEffect>& current = Current()) {
        current->stop();
        delete current.data();
    }
}

} // namespace

BOOL sndPlaySoundW(LPCWSTR sound, UINT flags)
{
    if (!QCoreApplication::instance())
        return FALSE;
    if (!sound) {
        // No sound: the one playing stops.
        if (IsUiThread())
            StopOnUiThread();
        else
            PostUiTask([] { StopOnUiThread(); });
        return TRUE;
    }
    if (!(flags & SND_ASYNC))
        return FALSE;
    const std::string path = NativePath(CString(sound));
    if (!FileExists(CString(sound)) || !IsWaveFile(path))
        return FALSE;
    const QUrl source = QUrl::fromLocalFile(QString::fromStdString(path));
    if (IsUiThread()) {
        PlayOnUiThread(source);
        return TRUE;
    }
    return PostUiTask([source] { PlayOnUiThread(source); });
}
