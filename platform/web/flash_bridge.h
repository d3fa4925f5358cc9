// The object a Flash player page reaches over its web channel (internal to
// platform/web): the movie's fscommands and the load's outcome, nothing else.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace web {

class FlashBridge : public QObject {
    Q_OBJECT
public:
    std::function<void(const QString&, const QString&)> onCommand;
    std::function<void(int, int, int, int)> onLoaded;
    std::function<void(const QString&)> onFailed;

    explicit FlashBridge(QObject* parent) : QObject(parent) {}

    Q_INVOKABLE void fscommand(const QString& command, const QString& args)
    {
        if (onCommand)
            onCommand(command, args);
    }
    Q_INVOKABLE void loaded(int width, int height, int frames, int version)
    {
        if (onLoaded)
            onLoaded(width, height, frames, version);
    }
    Q_INVOKABLE void failed(const QString& reason)
    {
        if (onFailed)
            onFailed(reason);
    }
};

} // namespace web
