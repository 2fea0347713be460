#pragma once
// One GET of the update check: asynchronous on the caller's thread, with
// everything Qt leaves open closed. Only an HTTP 200 without a network
// error counts; redirects only to the same origin and at most 5; no HTTP
// cache; an inactivity time-out plus a total deadline (Qt's transfer
// time-out alone is beaten by a server that sends a byte now and then);
// a size cap checked as the body arrives. TLS errors are never ignored.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

// Why a request failed, for a person: a Russian phrase for the network
// error code, Qt's English text after it in parentheses.
QString NetworkErrorText(int code, const QString& qtText, int inactivityMs);

struct tHttpLimits {
    int InactivityMs = 10000;
    int DeadlineMs = 15000;
    qint64 Cap = 4096;
};

class tHttpGet : public QObject {
    Q_OBJECT

public:
    tHttpGet(QNetworkAccessManager& nam, const QUrl& url, const tHttpLimits& limits, QObject* parent = nullptr);
    ~tHttpGet() override;

    // Ends the request as failed with this reason (nothing when it ended).
    void Abort(const QString& why);

    bool Done() const { return fDone; }
    bool Ok() const { return fOk; }
    const QByteArray& Body() const { return fBody; }
    const QString& Error() const { return fError; }

signals:
    void Finished();

private:
    void ReadSome();
    void ReplyFinished();
    void Finish(bool ok, const QString& error);

    QPointer<QNetworkReply> fReply;
    tHttpLimits fLimits;
    QTimer fDeadline;
    QByteArray fBody;
    QString fError;
    bool fOk = false;
    bool fDone = false;
};
