// The one read model of a schedule line, and the CSV export built on it:
// what a person reads adds up on every line and in the totals.

#include "core/textforms.h"
#include "engine/schedulelines.h"
#include "exchange/csvexport.h"
#include "tests/memoryloan.h"

#include <QtTest>


class tScheduleLines : public QObject {
    Q_OBJECT

private slots:
    // The worked loan: 1000 at 14,5 % for 12 months from 15.01.2019.
    void the_first_line_of_the_worked_loan()
    {
        tMemorySession m;
        m.Raschet("1000", "14,5", "12", "15.01.2019");
        const tScheduleLine l = ScheduleLine(m.Commands().Kredit(), 1);
        QCOMPARE(ScheduleNumText(l), QStringLiteral("1"));
        QCOMPARE(FormatDate(l.DataWS), QStringLiteral("15.02.2019"));
        QCOMPARE(l.Telo, C("77.70"));
        QCOMPARE(l.ProcentOkr, C("12.32"));
        QCOMPARE(l.Platez, C("90.02"));
        QCOMPARE(l.OstatokOkr, C("922.30"));
        QCOMPARE(l.Metod, 0);
        QCOMPARE(ScheduleLastLine(m.Commands().Kredit()), 12);
    }

    // A separate repayment shows "*", one on a payment date "n *", and the
    // export's lines carry exactly the read model's values.
    void the_export_agrees_with_the_read_model_line_by_line()
    {
        tMemorySession m;
        m.Raschet("100000", "14,5", "12", "15.01.2019");
        m.Commands().VnestiDosr(D("01.03.2019"), QStringLiteral("5000"), 1, false);
        m.Commands().VnestiDosr(D("15.05.2019"), QStringLiteral("3000"), 0, true);
        const tKredit& k = m.Commands().Kredit();
        const QStringList csv = CsvExportLines(k);
        QCOMPARE(csv.size(), ScheduleLastLine(k) + 2);   // header and rows 0 .. last
        QStringList nums;
        for (int i = 1; i <= ScheduleLastLine(k); ++i) {
            const tScheduleLine l = ScheduleLine(k, i);
            nums << ScheduleNumText(l);
            // The file's money form has no currency sign (code page 1251 lacks it).
            const auto q = [](Currency v) { return QLatin1Char('"') + FormatGrouped2(v) + QLatin1Char('"'); };
            const QString tail = QLatin1Char(',') + FormatDate(l.DataWS) + QLatin1Char(',') + q(l.Telo)
                + QLatin1Char(',') + q(l.ProcentOkr) + QLatin1Char(',') + q(l.Platez) + QLatin1Char(',')
                + q(l.OstatokOkr);
            QVERIFY2(csv[i + 1].endsWith(tail), qPrintable(csv[i + 1] + QStringLiteral(" / ") + tail));
        }
        QVERIFY2(nums.contains(QStringLiteral("*")), qPrintable(nums.join(' ')));
        QVERIFY2(nums.contains(QStringLiteral("4 *")), qPrintable(nums.join(' ')));
    }
    // 1 500 000 at 11,9 % over 240 months from 14.07.2026, the term cut by
    // three repayments and the payment by a fourth. Month 37 (14.08.2029)
    // stores interest 10 062,0050 and pays 14 419,07: its principal
    // 14 419,07 - 10 062,0050 = 4 357,0650 and its interest, each rounded
    // to the even kopeck, give 4 357,06 + 10 062,00 = 14 419,06. Shown, the
    // principal is the fall of the balance, 995 562,98 - 991 205,92 =
    // 4 357,06, and the interest what the payment leaves: 10 062,01.
    void every_line_and_the_totals_add_up()
    {
        tMemorySession m;
        m.Raschet("1500000", "11,9", "240", "14.07.2026");
        m.Commands().VnestiDosr(D("14.08.2026"), QStringLiteral("100000"), 1, false);
        m.Commands().VnestiDosr(D("14.10.2026"), QStringLiteral("50000"), 1, false);
        m.Commands().VnestiDosr(D("14.05.2027"), QStringLiteral("70000"), 1, false);
        m.Commands().VnestiDosr(D("14.09.2027"), QStringLiteral("150000"), 0, false);
        const tKredit& k = m.Commands().Kredit();
        Currency telo, procent;
        int month37 = -1;
        for (int i = 1; i <= ScheduleLastLine(k); ++i) {
            const tScheduleLine l = ScheduleLine(k, i);
            QCOMPARE(l.Telo + l.ProcentOkr, l.Platez);
            QCOMPARE(l.Telo, ScheduleLine(k, i - 1).OstatokOkr - l.OstatokOkr);
            telo += l.Telo;
            procent += l.ProcentOkr;
            if (l.Num == 37 && l.Metod == 0) month37 = i;
        }
        QCOMPARE(telo, C("1500000"));
        // The overpayment the log reports last.
        QCOMPARE(procent, k.GetNovSp());
        QVERIFY(month37 > 0);
        const tScheduleLine l = ScheduleLine(k, month37);
        QCOMPARE(FormatDate(l.DataWS), QStringLiteral("14.08.2029"));
        QCOMPARE(l.Platez, C("14419.07"));
        QCOMPARE(l.OstatokOkr, C("991205.92"));
        QCOMPARE(l.Telo, C("4357.06"));
        QCOMPARE(l.ProcentOkr, C("10062.01"));
        // The stored values stay as computed.
        QCOMPARE(k.GetProcent(month37), C("10062.005"));
        QCOMPARE(k.GetProcentOkr(month37), C("10062.00"));
        QCOMPARE(k.TeloKr(month37), C("4357.06"));
    }
};

QTEST_GUILESS_MAIN(tScheduleLines)
#include "tst_schedulelines.moc"
