// The object a pane's page reaches over its web channel: the page's shim
// hands every window.external call to it (internal to platform/web).
#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

namespace web {

class ExternalBridge : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& name, const QStringList& args)>;
    explicit ExternalBridge(Handler handler, QObject* parent = nullptr) : QObject(parent), m_handler(std::move(handler)) {}

    Q_INVOKABLE void call(const QString& name, const QStringList& args)
    {
        if (m_handler)
            m_handler(name, args);
    }

private:
    Handler m_handler;
};

} // namespace web
