// velmora-calc payoff, years and compare: the engine's answers on a stored
// loan, the same numbers as entering the repayment would store, and nothing
// stored changes.

#include "tests/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList Loan(const QString& dir, const char* summa, const QStringList& more = {})
{
    return QStringList{QStringLiteral("calc"), QStringLiteral("--summa"), QString::fromLatin1(summa),
                       QStringLiteral("--stavka"), QStringLiteral("14.5"), QStringLiteral("--srok"),
                       QStringLiteral("12"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                       QStringLiteral("--weekends"), QStringLiteral("--dir"), dir, QStringLiteral("--json")}
        + more;
}

QJsonObject Json(const tCalcRun& r)
{
    return QJsonDocument::fromJson(r.Out.toUtf8()).object();
}

QString Show(const QString& dir)
{
    return RunVelmoraCalc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--dir"), dir,
                           QStringLiteral("--json")}).Out;
}

} // namespace

class tCalcAnswers : public QObject {
    Q_OBJECT

private slots:
    // After the worked loan's first payment 922,30 closes it; paying exactly
    // that leaves nothing and no notice.
    void payoff_offers_what_closes_the_loan()
    {
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(Loan(dir.path(), "1000")).Status, 0);
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("payoff"), QStringLiteral("1"), QStringLiteral("15.02.2019"),
                                           QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
        QCOMPARE(r.Status, 0);
        QCOMPARE(Json(r)[QStringLiteral("summa")].toString(), QStringLiteral("922.3000"));
        // 15.02.2019 is a payment date: its 90,02 is due besides, 1 012,32 in
        // all, in both forms.
        QCOMPARE(Json(r)[QStringLiteral("platez")].toString(), QStringLiteral("90.0200"));
        QCOMPARE(Json(r)[QStringLiteral("itogo")].toString(), QStringLiteral("1012.3200"));
        const tCalcRun text = RunVelmoraCalc({QStringLiteral("payoff"), QStringLiteral("1"), QStringLiteral("15.02.2019"),
                                              QStringLiteral("--dir"), dir.path()});
        QVERIFY2(text.Out.startsWith(QStringLiteral("15.02.2019. К оплате в этот день: 1\u00A0012,32\u00A0₽, из них "
                                                    "платеж по графику 90,02\u00A0₽ и досрочно 922,30\u00A0₽\n")),
                 qPrintable(text.Out));
        // The day after, only the sum that closes the loan (worked out in
        // tst_answers): nothing else is due.
        const tCalcRun after = RunVelmoraCalc({QStringLiteral("payoff"), QStringLiteral("1"), QStringLiteral("16.02.2019"),
                                               QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
        QCOMPARE(Json(after)[QStringLiteral("platez")].toString(), QStringLiteral("0.0000"));
        QCOMPARE(Json(after)[QStringLiteral("itogo")].toString(), Json(after)[QStringLiteral("summa")].toString());
        const tCalcRun afterText = RunVelmoraCalc({QStringLiteral("payoff"), QStringLiteral("1"),
                                                   QStringLiteral("16.02.2019"), QStringLiteral("--dir"), dir.path()});
        QVERIFY2(afterText.Out.startsWith(QStringLiteral("Погасить полностью на 16.02.2019: 922,68\u00A0₽\n")),
                 qPrintable(afterText.Out));

        QTemporaryDir paid;
        const tCalcRun p = RunVelmoraCalc(Loan(paid.path(), "1000", {QStringLiteral("--dosr"),
                                                                     QStringLiteral("15.02.2019:922.30:srok")}));
        QCOMPARE(p.Status, 0);
        QCOMPARE(p.Err, QString());   // neither reduced nor dropped
        QVERIFY(Json(p)[QStringLiteral("loan")].toObject()[QStringLiteral("pogashen")].toBool());

        const tCalcRun late = RunVelmoraCalc({QStringLiteral("payoff"), QStringLiteral("1"), QStringLiteral("15.01.2020"),
                                              QStringLiteral("--dir"), dir.path()});
        QCOMPARE(late.Status, 2);
        QVERIFY2(late.Err.contains(QStringLiteral("Дата погашения позже даты закрытия кредита")), qPrintable(late.Err));
    }

    // The worked loan's 2020 is its last payment: 88,59 + 1,09 = 89,68.
    void years_split_the_payments_by_calendar_year()
    {
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(Loan(dir.path(), "1000")).Status, 0);
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("years"), QStringLiteral("1"), QStringLiteral("--dir"),
                                           dir.path(), QStringLiteral("--json")});
        QCOMPARE(r.Status, 0);
        const QJsonArray years = Json(r)[QStringLiteral("years")].toArray();
        QCOMPARE(years.size(), 3);
        const QJsonObject y2020 = years[1].toObject();
        QCOMPARE(y2020[QStringLiteral("year")].toInt(), 2020);
        QCOMPARE(y2020[QStringLiteral("telo")].toString(), QStringLiteral("88.5900"));
        QCOMPARE(y2020[QStringLiteral("procent")].toString(), QStringLiteral("1.0900"));
        QCOMPARE(y2020[QStringLiteral("platez")].toString(), QStringLiteral("89.6800"));
        QCOMPARE(years[2].toObject()[QStringLiteral("telo")].toString(), QStringLiteral("1000.0000"));
    }

    // Both columns are what --dosr by that method stores, and the loan's
    // stored state is the same before and after.
    void compare_gives_what_each_method_stores()
    {
        QTemporaryDir dir;
        QCOMPARE(RunVelmoraCalc(Loan(dir.path(), "100000")).Status, 0);
        const QString before = Show(dir.path());
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("compare"), QStringLiteral("1"), QStringLiteral("17.06.2019"),
                                           QStringLiteral("5000"), QStringLiteral("--dir"), dir.path(),
                                           QStringLiteral("--json")});
        QCOMPARE(r.Status, 0);
        QCOMPARE(Show(dir.path()), before);
        const QJsonObject c = Json(r);
        QCOMPARE(c[QStringLiteral("platez")].toObject()[QStringLiteral("novPlatez")].toString(), QStringLiteral("8260.6000"));
        for (const char* metod : {"platez", "srok"}) {
            QTemporaryDir done;
            const tCalcRun d = RunVelmoraCalc(Loan(done.path(), "100000", {QStringLiteral("--dosr"),
                                                   QStringLiteral("17.06.2019:5000:") + QLatin1String(metod)}));
            QCOMPARE(d.Status, 0);
            const QJsonObject loan = Json(d)[QStringLiteral("loan")].toObject();
            const QJsonObject column = c[QLatin1String(metod)].toObject();
            // Money has one form in every answer: four decimals.
            QCOMPARE(column[QStringLiteral("novS")].toString(), loan[QStringLiteral("novS")].toString());
            const QJsonArray rows = Json(d)[QStringLiteral("rows")].toArray();
            QCOMPARE(column[QStringLiteral("lastData")].toString(), rows.last().toObject()[QStringLiteral("dataWS")].toString());
        }
    }
};

QTEST_GUILESS_MAIN(tCalcAnswers)
#include "tst_calc_answers.moc"
