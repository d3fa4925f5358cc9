// The object a whole page's control script reaches over its web channel
// (internal to platform/web): every frame of a page can reach the channel,
// so a call counts only with the secret of the main frame's document.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace web {

class PageControlBridge : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const QString& method, const QVariantList& args)>;
    PageControlBridge(std::function<bool(const QString& secret)> admits, Handler handler, QObject* parent)
        : QObject(parent), m_admits(std::move(admits)), m_handler(std::move(handler))
    {
    }

    Q_INVOKABLE void call(const QString& secret, const QString& method, const QVariantList& args)
    {
        if (m_admits && m_admits(secret) && m_handler)
            m_handler(method, args);
    }

private:
    std::function<bool(const QString&)> m_admits;
    Handler m_handler;
};

} // namespace web
