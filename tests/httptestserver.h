#pragma once
// A small HTTP server on 127.0.0.1 for the update check's tests: each path
// has its answer (a whole response, one sent late, or one that stalls,
// drips or never ends); every request's path is logged. It runs on the test's own event
// loop, so the code under test must wait in an event loop too.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

struct tHttpAnswer {
    enum class tMode { Whole, Late, Stall, Drip, Endless };
    QByteArray Raw;               // status line, headers and body as sent
    tMode Mode = tMode::Whole;
};

class tHttpTestServer {
public:
    tHttpTestServer()
    {
        fServer.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&fServer, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = fServer.nextPendingConnection()) Serve(s);
        });
    }

    QString Site() const { return QStringLiteral("http://127.0.0.1:%1").arg(fServer.serverPort()); }
    quint16 Port() const { return fServer.serverPort(); }

    static QByteArray Ok(const QByteArray& body, bool withLength = true)
    {
        QByteArray r = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n";
        if (withLength) r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        return r + "\r\n" + body;
    }
    static QByteArray Status(int code, const QByteArray& body, const QByteArray& extra = {})
    {
        return "HTTP/1.1 " + QByteArray::number(code) + " X\r\nContent-Type: text/html\r\nConnection: close\r\n" + extra
            + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }

    void Set(const QString& path, const QByteArray& raw, tHttpAnswer::tMode mode = tHttpAnswer::tMode::Whole)
    {
        fAnswers[path] = {raw, mode};
    }
    QStringList Log;

private:
    void Serve(QTcpSocket* s)
    {
        auto* buffer = new QByteArray;
        QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QObject::destroyed, [buffer] { delete buffer; });
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
            *buffer += s->readAll();
            if (!buffer->contains("\r\n\r\n")) return;
            const QByteArray first = buffer->left(buffer->indexOf("\r\n"));
            // One request per connection: the answers close it.
            QObject::disconnect(s, &QTcpSocket::readyRead, nullptr, nullptr);
            const QString path = QString::fromLatin1(first.split(' ').value(1));
            Log << path;
            const tHttpAnswer a = fAnswers.value(path, {Status(404, "<html>Not Found</html>"), tHttpAnswer::tMode::Whole});
            Answer(s, a);
        });
    }

    void Answer(QTcpSocket* s, const tHttpAnswer& a)
    {
        using M = tHttpAnswer::tMode;
        if (a.Mode == M::Whole) {
            s->write(a.Raw);
            s->disconnectFromHost();
            return;
        }
        if (a.Mode == M::Late) {
            // Whole, but after the client has waited a while.
            QPointer<QTcpSocket> sp(s);
            QTimer::singleShot(kLateMs, s, [sp, raw = a.Raw] {
                if (!sp) return;
                sp->write(raw);
                sp->disconnectFromHost();
            });
            return;
        }
        s->write(a.Raw);   // the headers (and whatever body is given)
        if (a.Mode == M::Stall) return;
        auto* t = new QTimer(s);
        QPointer<QTcpSocket> sp(s);
        QObject::connect(t, &QTimer::timeout, s, [sp, mode = a.Mode] {
            if (!sp) return;
            sp->write(mode == M::Drip ? QByteArray("x") : QByteArray(64 * 1024, 'x'));
        });
        t->start(a.Mode == M::Drip ? 200 : 5);
    }

    static constexpr int kLateMs = 400;
    QTcpServer fServer;
    QMap<QString, tHttpAnswer> fAnswers;
};
