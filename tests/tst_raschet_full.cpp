// The full recalculation end to end: bank rounding from the schedule to the
// stored recalculation summary, and the order in which stored repayments
// are replayed when a payment moved to a working day lies between them.

#include "app/session.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "storage/kreditstore.h"
#include "tests/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

struct tLoan {
    QTemporaryDir dir;
    tFakeView view;
    tSession s{view};
    explicit tLoan(bool bank)
    {
        s.Start(dir.path());
        s.Settings.UseCalendar = false;
        s.Settings.BankOkrugl = bank;
    }
    void Raschet(const char* summa, const char* srok, const char* data)
    {
        tKreditInput in;
        in.Summa = QString::fromLatin1(summa);
        in.GodStavka = QStringLiteral("14,5");
        in.Srok = QString::fromLatin1(srok);
        in.Data = D(data);
        s.Commands().ButtonRaschet(in);
    }
    QString LogLine(const QString& prefix) const
    {
        for (qsizetype i = view.Log.size() - 1; i >= 0; --i)
            if (view.Log[i].startsWith(prefix)) return view.Log[i].mid(prefix.size());
        return QString();
    }
};

QString Rub(const char* text)
{
    return FormatCurrency2(C(text));
}

// Each row: number, kind, working-day and nominal date.
QStringList Shape(const tKredit& k)
{
    QStringList out;
    for (int i = 0; i <= k.LastPlatez(); ++i)
        out << QStringLiteral("%1 %2 %3 %4").arg(k.GetNum(i)).arg(k.GetDosroch(i))
                   .arg(FormatDate(k.GetDataWS(i)), FormatDate(k.GetDataNS(i)));
    return out;
}

// Each row's payment, interest and opening balance.
std::vector<Currency> Amounts(const tKredit& k)
{
    std::vector<Currency> out;
    for (int i = 0; i <= k.LastPlatez(); ++i)
        out.insert(out.end(), {k.GetEzemesPlatez(i), k.GetProcent(i), k.GetOstatok(i)});
    return out;
}

} // namespace

class TestRaschetFull : public QObject {
    Q_OBJECT

private slots:
    void bank_rounding_reaches_the_schedule_and_the_summary_data()
    {
        // 10 273 at 14.5 % for 2 months from 15.01.2019, weekends only. By
        // hand: p = 14.5/1200, A = p(1+p)^2/((1+p)^2-1), 10273 A = 5229.7854.
        // Row 1 interest, 16 + 15 days: [10273 x 14.5 x 16 / 36500] = 65.2969
        // and [.. x 15 ..] = 61.2158, together 126.5127; rounding it to
        // kopecks gains the shadow account nothing. The debt on 01.03.2019 is
        // the balance after row 1 plus 13 + 1 days of interest on it, raised
        // to a kopeck: 5169.73 + 26.6985 + 2.0537 (bank rounding on) and
        // 5169.72 + 26.6980 + 2.0537... = 28.7521 (off).
        QTest::addColumn<bool>("bank");
        QTest::addColumn<QString>("sa");        // 5229.7854 rounded
        QTest::addColumn<QString>("teloKr");    // sa - 126.5127 rounded
        QTest::addColumn<QString>("debt");
        QTest::addColumn<QString>("novS");      // sa + debt
        QTest::addColumn<QString>("novSp");     // novS - 10273
        // The schedule without the repayment pays 5 229,78 + 5 227,23 (its last
        // month: 5 169,73 and 28 days at 14,5 % on it, 57,5044), 184,01 over
        // the amount lent (5 229,79 + 5 227,22 without bank rounding): the
        // saving is that less novSp, not the annuity formula's 186,57.
        QTest::addColumn<QString>("economy");
        // The digit after 5229.78|5 is 4: bank rounding drops it (8 is even).
        QTest::newRow("bank rounding on") << true << "5229.78" << "5103.27" << "5198.49" << "10428.27" << "155.27"
                                          << "28.74";
        QTest::newRow("bank rounding off") << false << "5229.79" << "5103.28" << "5198.48" << "10428.27" << "155.27"
                                           << "28.74";
    }
    void bank_rounding_reaches_the_schedule_and_the_summary()
    {
        QFETCH(bool, bank);
        QFETCH(QString, sa);
        QFETCH(QString, teloKr);
        QFETCH(QString, debt);
        QFETCH(QString, novS);
        QFETCH(QString, novSp);
        QFETCH(QString, economy);
        tLoan l(bank);
        l.Raschet("10273", "2", "15.01.2019");
        const tKredit& k = l.s.Kredit;
        QCOMPARE(FormatFixed(k.GetSa(), 4), sa + QStringLiteral("00"));
        QCOMPARE(l.LogLine(QStringLiteral("Ежемесячный платеж: ")), Rub(sa.toLatin1().constData()));
        // 2 x 5229.7854... = 10459.5708: no tie, both rules agree.
        QCOMPARE(l.LogLine(QStringLiteral("Полная стоимость кредита: ")), Rub("10459.57"));
        QCOMPARE(l.LogLine(QStringLiteral("Переплата: ")), Rub("186.57"));
        QCOMPARE(FormatFixed(k.GetProcent(1), 4), QStringLiteral("126.5127"));
        QCOMPARE(FormatFixed(k.TeloKr(1), 2), teloKr);

        // Pay the rest off on 01.03.2019: the dialog offers the debt.
        l.s.Commands().VnestiDosr(D("01.03.2019"), QStringLiteral("100000"), 1, false);
        QCOMPARE(l.view.Questions.size(), 1);
        // Asked as a person reads it: grouped, with the decimal comma.
        QVERIFY2(l.view.Questions[0].endsWith(FormatGrouped2(C(debt.toLatin1().constData())) + QLatin1Char('?')),
                 qPrintable(l.view.Questions[0]));
        QVERIFY(k.GetPogashen());
        QCOMPARE(l.LogLine(QStringLiteral("Новая полная стоимость кредита: ")), Rub(novS.toLatin1().constData()));
        QCOMPARE(l.LogLine(QStringLiteral("Новое значение переплаты: ")), Rub(novSp.toLatin1().constData()));
        QCOMPARE(l.LogLine(QStringLiteral("Экономия: ")), Rub(economy.toLatin1().constData()));

        tCommandScope scope(*l.s.Db);
        const auto summary = l.s.Store->ReadPereRaschet(l.s.Commands().SelNumKredit);
        QCOMPARE(summary.size(), size_t(1));
        QCOMPARE(FormatFixed(summary[0].lSa, 2), sa);
        QCOMPARE(FormatFixed(summary[0].lS, 2), novS);
        QCOMPARE(FormatFixed(summary[0].lSp, 2), novSp);
    }

    void the_tool_applies_bank_rounding()
    {
        QTemporaryDir dir;
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("10273"),
                                           QStringLiteral("--stavka"), QStringLiteral("14.5"), QStringLiteral("--srok"),
                                           QStringLiteral("2"), QStringLiteral("--data"), QStringLiteral("15.01.2019"),
                                           QStringLiteral("--weekends"), QStringLiteral("--bank-rounding"),
                                           QStringLiteral("--dosr"), QStringLiteral("01.03.2019:100000:srok"),
                                           QStringLiteral("--dir"), dir.path(), QStringLiteral("--json")});
        QCOMPARE(r.Status, 0);
        const QJsonObject json = QJsonDocument::fromJson(r.Out.toUtf8()).object();
        QCOMPARE(json[QStringLiteral("loan")].toObject()[QStringLiteral("sa")].toString(), QStringLiteral("5229.7800"));
        const QJsonArray rows = json[QStringLiteral("rows")].toArray();
        QCOMPARE(rows.last().toObject()[QStringLiteral("ezemesPlatez")].toString(), QStringLiteral("5198.4900"));
        QVERIFY(json[QStringLiteral("log")].toArray().contains(QStringLiteral("Экономия: ") + Rub("28.74")));
    }

    void a_repayment_between_a_moved_payments_two_dates_keeps_its_place_data()
    {
        // 15.06.2019 is a Saturday: the June payment is due on Monday 17.06.
        // A repayment on Sunday 16.06 stands after that payment (rows stand
        // by nominal date). The full recalculation replays by the dates the
        // repayments are paid on, so once the Sunday's row is there the
        // 17.06 amount follows it as a row of its own, whichever came first:
        // the schedule depends on the repayments, not on the order of entry.
        QTest::addColumn<bool>("mergedFirst");
        QTest::addColumn<QStringList>("rows");   // May's row and the three after it
        const QStringList both {"4 0 15.05.2019 15.05.2019", "5 0 17.06.2019 15.06.2019", "13 1 16.06.2019 16.06.2019",
                                "14 1 17.06.2019 17.06.2019"};
        QTest::newRow("merged into the payment, then the Sunday") << true << both;
        QTest::newRow("the Sunday, then the payment's working day") << false << both;
    }
    void a_repayment_between_a_moved_payments_two_dates_keeps_its_place()
    {
        QFETCH(bool, mergedFirst);
        QFETCH(QStringList, rows);
        tLoan l(false);
        l.Raschet("100000", "12", "15.01.2019");
        tEngine& e = l.s.Commands();
        if (mergedFirst) e.VnestiDosr(D("17.06.2019"), QStringLiteral("1000"), 1, false);
        e.VnestiDosr(D("16.06.2019"), QStringLiteral("500"), 1, false);
        if (!mergedFirst) e.VnestiDosr(D("17.06.2019"), QStringLiteral("1000"), 1, false);

        // The dialog's full recalculation replays both in their places.
        const tKredit& k = l.s.Kredit;
        const QStringList shape = Shape(k);
        QCOMPARE(shape.mid(4, 4), rows);
        QStringList nums;
        for (int i = 0; i <= k.LastPlatez(); ++i) nums << QString::number(k.GetNum(i));
        QCOMPARE(QSet<QString>(nums.begin(), nums.end()).size(), nums.size());   // no number twice
        const std::vector<Currency> before = Amounts(k);

        // The stored rows are the schedule's, and loading the loan replays
        // them in the same order.
        {
            tCommandScope scope(*l.s.Db);
            QStringList stored;
            for (const tStoredPlatez& r : l.s.Store->ReadAllPlatez(e.SelNumKredit))
                stored << QStringLiteral("%1 %2 %3 %4").arg(r.Item.lNum).arg(r.Item.lDosroch)
                              .arg(FormatDate(r.Item.lDataWS), FormatDate(r.Item.lDataNS));
            QStringList sortedShape = shape;
            std::sort(sortedShape.begin(), sortedShape.end(), [](const QString& a, const QString& b) {
                return a.section(QLatin1Char(' '), 0, 0).toInt() < b.section(QLatin1Char(' '), 0, 0).toInt();
            });
            QCOMPARE(stored, sortedShape);
        }
        tKreditInput again;
        const int n = e.SelNumKredit;
        e.SelectKredit(n, again);
        e.ButtonRaschet(again, n);
        QCOMPARE(Shape(k), shape);
        // The same amounts, to a kopeck: the shadow account books a period
        // again each time it is computed, and a reload computes the periods
        // a different number of times.
        const std::vector<Currency> after = Amounts(k);
        QCOMPARE(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            QVERIFY2(std::llabs((after[i] - before[i]).Raw()) <= 100,
                     qPrintable(QStringLiteral("row %1: %2 vs %3").arg(i / 3)
                                    .arg(FormatFixed(after[i], 4), FormatFixed(before[i], 4))));
    }
};

QTEST_GUILESS_MAIN(TestRaschetFull)
#include "tst_raschet_full.moc"
