#include "exchange/httpget.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

// The reply belongs to this object: it is deleted with it, whatever state
// it is in.

namespace {

// "2,5" and "10": seconds as a person reads them.
QString Seconds(int ms)
{
    return QLocale(QLocale::Russian, QLocale::Russia).toString(ms / 1000.0, 'g', 6);
}

} // namespace

QString NetworkErrorText(int code, const QString& qtText, int inactivityMs)
{
    using E = QNetworkReply::NetworkError;
    QString why;
    switch (E(code)) {
    case E::ConnectionRefusedError: why = QStringLiteral("сервер отказал в соединении"); break;
    case E::RemoteHostClosedError: why = QStringLiteral("сервер закрыл соединение, не ответив"); break;
    case E::HostNotFoundError: why = QStringLiteral("сервер не найден: нет такого имени или нет сети"); break;
    case E::TimeoutError: why = QStringLiteral("сервер не ответил вовремя"); break;
    // The transfer time-out ends a stalled reply this way.
    case E::OperationCanceledError:
        why = QStringLiteral("сервер не отвечал %1 с, запрос прерван").arg(Seconds(inactivityMs));
        break;
    case E::SslHandshakeFailedError: why = QStringLiteral("не удалось установить защищённое соединение"); break;
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::BackgroundRequestNotAllowedError: why = QStringLiteral("сеть недоступна"); break;
    case E::TooManyRedirectsError: why = QStringLiteral("слишком много перенаправлений"); break;
    case E::InsecureRedirectError: why = QStringLiteral("перенаправление на незащищённый адрес"); break;
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    case E::ProxyTimeoutError:
    case E::ProxyAuthenticationRequiredError: why = QStringLiteral("ошибка прокси-сервера"); break;
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
    case E::ProtocolFailure: why = QStringLiteral("ошибка протокола HTTP"); break;
    default: why = QStringLiteral("ошибка сети"); break;
    }
    return qtText.isEmpty() ? why : why + QStringLiteral(" (") + qtText + QLatin1Char(')');
}

tHttpGet::tHttpGet(QNetworkAccessManager& nam, const QUrl& url, const tHttpLimits& limits, QObject* parent)
    : QObject(parent), fLimits(limits)
{
    QNetworkRequest rq(url);
    rq.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tarvisk Downloader"));
    rq.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    rq.setMaximumRedirectsAllowed(5);
    rq.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    rq.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    rq.setTransferTimeout(limits.InactivityMs);
    fReply = nam.get(rq);
    connect(fReply, &QNetworkReply::readyRead, this, &tHttpGet::ReadSome);
    connect(fReply, &QNetworkReply::finished, this, &tHttpGet::ReplyFinished);
    fDeadline.setSingleShot(true);
    connect(&fDeadline, &QTimer::timeout, this, [this] {
        Abort(QStringLiteral("сервер не ответил полностью за %1 с").arg(Seconds(fLimits.DeadlineMs)));
    });
    fDeadline.start(limits.DeadlineMs);
}

tHttpGet::~tHttpGet()
{
    if (fReply) {
        fReply->disconnect(this);
        fReply->abort();
        fReply->deleteLater();
    }
}

void tHttpGet::Abort(const QString& why)
{
    if (fDone) return;
    if (fReply) {
        fReply->disconnect(this);
        fReply->abort();
    }
    Finish(false, why);
}

void tHttpGet::ReadSome()
{
    if (fDone || !fReply->isOpen()) return;
    fBody += fReply->read(fLimits.Cap + 1 - fBody.size());
    if (fBody.size() > fLimits.Cap)
        Abort(QStringLiteral("ответ сервера больше %1 байт: это не то, что ожидалось").arg(fLimits.Cap));
}

void tHttpGet::ReplyFinished()
{
    if (fDone) return;
    ReadSome();
    if (fDone) return;
    const QVariant status = fReply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect Qt refused to follow ends with the redirect's own status.
    const bool redirectRefused = fReply->error() == QNetworkReply::TooManyRedirectsError
        || fReply->error() == QNetworkReply::InsecureRedirectError;
    if (status.isValid() && status.toInt() != 200 && !redirectRefused) {
        Finish(false, QStringLiteral("сервер ответил HTTP %1").arg(status.toInt()));
        return;
    }
    if (fReply->error() != QNetworkReply::NoError || !status.isValid()) {
        Finish(false, NetworkErrorText(fReply->error(), fReply->errorString(), fLimits.InactivityMs));
        return;
    }
    Finish(true, QString());
}

void tHttpGet::Finish(bool ok, const QString& error)
{
    fDone = true;
    fOk = ok;
    fError = error;
    fDeadline.stop();
    if (!ok) fBody.clear();
    emit Finished();
}
