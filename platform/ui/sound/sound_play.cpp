#include "mmsystem.h"

#include "cstring.h"
#include "paths.h"
#include "winuser.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSoundEffect>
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

void PlayOnUiThread(const QUrl& source)
{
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
