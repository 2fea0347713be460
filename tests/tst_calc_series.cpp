// velmora-calc calc --dosr-every and velmora-calc goal, on the database:
// a series stores what its repayments given one by one store; one that runs
// past the payoff says so; the goal's answer, given back to calc, reaches
// the goal; bad options are refused before anything is created.

#include "tests/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList Loan(const QString& dir, const QStringList& more)
{
    return QStringList{QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("300000"),
                       QStringLiteral("--stavka"), QStringLiteral("9,5"), QStringLiteral("--srok"),
                       QStringLiteral("60"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                       QStringLiteral("--weekends"), QStringLiteral("--dir"), dir, QStringLiteral("--json")}
        + more;
}

QJsonObject Json(const QString& text)
{
    return QJsonDocument::fromJson(text.toUtf8()).object();
}

// The loan as stored, read back as the program opens it.
QJsonObject Stored(const QString& dir)
{
    return Json(RunVelmoraCalc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--dir"), dir,
                                QStringLiteral("--json")}).Out);
}

} // namespace

class tCalcSeries : public QObject {
    Q_OBJECT

private slots:
    // On the 20th (rows of their own) and with the payments from the 15th
    // (merged into each, 15.06, 15.09 and 15.12 moved to Monday with them).
    void a_series_stores_what_its_repayments_one_by_one_store_data()
    {
        QTest::addColumn<QString>("series");
        QTest::addColumn<QStringList>("dates");
        QTest::newRow("monthly on the 20th, the term")
            << "month:20.02.2019:5000:srok:20.07.2019"
            << QStringList{"20.02.2019", "20.03.2019", "20.04.2019", "20.05.2019", "20.06.2019", "20.07.2019"};
        QTest::newRow("quarterly on the 15th, the payment, tests")
            << "quarter:15.03.2019:20000:platez:15.12.2019:test"
            << QStringList{"15.03.2019", "17.06.2019", "16.09.2019", "16.12.2019"};
    }
    void a_series_stores_what_its_repayments_one_by_one_store()
    {
        QFETCH(QString, series);
        QFETCH(QStringList, dates);
        QTemporaryDir a;
        QTemporaryDir b;
        const tCalcRun ra = RunVelmoraCalc(Loan(a.path(), {QStringLiteral("--dosr-every"), series}));
        QVERIFY2(ra.Status == 0, qPrintable(ra.Err));
        QStringList one;
        const QStringList p = series.split(QLatin1Char(':'));
        for (const QString& d : dates)
            one << QStringLiteral("--dosr") << d + QLatin1Char(':') + p[2] + QLatin1Char(':') + p[3]
                    + (series.endsWith(QStringLiteral(":test")) ? QStringLiteral(":test") : QString());
        const tCalcRun rb = RunVelmoraCalc(Loan(b.path(), one));
        QVERIFY2(rb.Status == 0, qPrintable(rb.Err));
        QCOMPARE(ra.Err, QString());
        const QJsonObject ja = Json(ra.Out);
        const QJsonObject jb = Json(rb.Out);
        for (const char* key : {"loan", "rows", "shadow", "log", "notices"})
            QCOMPARE(ja[QLatin1String(key)], jb[QLatin1String(key)]);
        QVERIFY(ja[QStringLiteral("rows")].toArray().size() > 60);
        QCOMPARE(Stored(a.path()), Stored(b.path()));
    }

    // 300 000 at 9,5 %: 100 000 every quarter pays it off within the year;
    // the dates after the payoff are told on stderr and among the notices.
    void a_series_past_the_payoff_says_so()
    {
        QTemporaryDir dir;
        const tCalcRun r = RunVelmoraCalc(Loan(dir.path(), {QStringLiteral("--dosr-every"),
                                                             QStringLiteral("quarter:20.02.2019:100000:srok")}));
        QVERIFY2(r.Status == 0, qPrintable(r.Err));
        const QJsonArray notices = Json(r.Out)[QStringLiteral("notices")].toArray();
        QCOMPARE(notices.size(), 1);
        const QJsonObject n = notices[0].toObject();
        QCOMPARE(n[QStringLiteral("kind")].toString(), QStringLiteral("dropped"));
        // The fourth date, 20.11.2019, is the first the loan no longer has:
        // 20.02, 20.05 and 20.08 took 300 000 and the interest.
        QCOMPARE(n[QStringLiteral("data")].toString(), QStringLiteral("20.11.2019"));
        const QString text = n[QStringLiteral("text")].toString();
        QVERIFY2(text.startsWith(QStringLiteral("--dosr-every quarter:20.02.2019:100000:srok: Кредит погашается 20.08.2019: "
                                                "из 20 досрочных платежей серии вносится 3")),
                 qPrintable(text));
        QVERIFY2(r.Err.contains(text), qPrintable(r.Err));
        QVERIFY(Json(r.Out)[QStringLiteral("loan")].toObject()[QStringLiteral("pogashen")].toBool());
    }

    void bad_options_are_refused_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("kind") << "week:20.02.2019:5000:srok" << "повтор должен быть month, quarter или year";
        QTest::newRow("parts") << "month:20.02.2019:5000" << "нужен вид month|quarter|year";
        QTest::newRow("method") << "month:20.02.2019:5000:both" << "метод досрочного платежа должен быть platez или srok";
        QTest::newRow("start on the issue") << "month:15.01.2019:5000:srok"
                                            << "Дата погашения совпадает с датой открытия кредита: досрочный платеж можно внести начиная с 16.01.2019";
        QTest::newRow("until before the start") << "month:20.02.2019:5000:srok:19.02.2019"
                                                << "Дата «до» раньше даты первого досрочного платежа";
        QTest::newRow("until at the term's end") << "month:20.02.2019:5000:srok:15.01.2024"
                                                 << "Дата «до» позже даты закрытия кредита";
        QTest::newRow("amount") << "month:20.02.2019:0:srok" << "Сумма досрочного платежа должна быть больше нуля";
    }
    void bad_options_are_refused()
    {
        QFETCH(QString, value);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const tCalcRun r = RunVelmoraCalc(Loan(dir.path(), {QStringLiteral("--dosr-every"), value}));
        QCOMPARE(r.Status, 2);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Data/DB/dw.FDB"))));
    }

    // The goal's monthly amount, given back to calc as a series, pays the
    // loan off by the date; a kopeck less does not. Asking stores nothing.
    void the_goal_answer_given_to_calc_reaches_the_goal()
    {
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(Loan(dir.path(), {})).Status, 0);
        const QJsonObject before = Stored(dir.path());
        const tCalcRun g = RunVelmoraCalc({QStringLiteral("goal"), QStringLiteral("1"), QStringLiteral("--by"),
                                           QStringLiteral("01.07.2021"), QStringLiteral("--date"), QStringLiteral("20.02.2019"),
                                           QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
        QVERIFY2(g.Status == 0, qPrintable(g.Err));
        QCOMPARE(Stored(dir.path()), before);
        const QJsonObject s = Json(g.Out)[QStringLiteral("series")].toObject();
        QCOMPARE(s[QStringLiteral("povtor")].toString(), QStringLiteral("month"));
        QCOMPARE(s[QStringLiteral("metod")].toString(), QStringLiteral("srok"));
        const QString summa = s[QStringLiteral("summa")].toString();
        const auto lastDate = [&](const QString& amount) {
            QTemporaryDir other;
            const tCalcRun r = RunVelmoraCalc(Loan(other.path(), {QStringLiteral("--dosr-every"),
                                                                   QStringLiteral("month:20.02.2019:%1:srok:01.07.2021").arg(amount)}));
            const QJsonArray rows = Json(r.Out)[QStringLiteral("rows")].toArray();
            const QStringList d = rows.last().toObject()[QStringLiteral("dataWS")].toString().split(QLatin1Char('.'));
            return QDate(d.value(2).toInt(), d.value(1).toInt(), d.value(0).toInt());
        };
        QVERIFY2(lastDate(summa) <= QDate(2021, 7, 1), qPrintable(summa));
        const qint64 kopecks = qRound64(summa.toDouble() * 100) - 1;
        QVERIFY(lastDate(QStringLiteral("%1.%2").arg(kopecks / 100).arg(kopecks % 100, 2, 10, QLatin1Char('0')))
                > QDate(2021, 7, 1));

        // In words: the amount and what it does.
        const tCalcRun text = RunVelmoraCalc({QStringLiteral("goal"), QStringLiteral("1"), QStringLiteral("--payment"),
                                              QStringLiteral("4000"), QStringLiteral("--date"), QStringLiteral("20.02.2019"),
                                              QStringLiteral("--dir"), dir.path()});
        QVERIFY2(text.Status == 0, qPrintable(text.Err));
        QVERIFY2(text.Out.startsWith(QStringLiteral("Досрочный платеж ")) && text.Out.contains(QStringLiteral("на 20.02.2019 с уменьшением платежа "
                                                                                                          "сделает ежемесячный платеж не больше 4\u00A0000,00\u00A0₽")),
                 qPrintable(text.Out));
    }

    void goal_refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("neither") << QStringList{} << "нужен один из параметров --by или --payment";
        QTest::newRow("both") << QStringList{"--by", "01.07.2021", "--payment", "4000"} << "нужен один из параметров --by или --payment";
        QTest::newRow("goal before the start") << QStringList{"--by", "01.02.2019", "--date", "20.02.2019"}
                                               << "Дата, к которой погасить кредит, раньше первого досрочного платежа";
        QTest::newRow("nothing a month") << QStringList{"--payment", "0"} << "желаемый ежемесячный платеж должен быть больше нуля";
    }
    void goal_refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(Loan(dir.path(), {})).Status, 0);
        const tCalcRun r = RunVelmoraCalc(QStringList{QStringLiteral("goal"), QStringLiteral("1"), QStringLiteral("--dir"), dir.path()} + args);
        QCOMPARE(r.Status, 2);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
    }
};

QTEST_MAIN(tCalcSeries)
#include "tst_calc_series.moc"
