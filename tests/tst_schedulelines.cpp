// The one read model of a schedule line, and the CSV export built on it.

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
        const tScheduleLine l = ScheduleLine(m.Engine->Kredit(), 1);
        QCOMPARE(ScheduleNumText(l), QStringLiteral("1"));
        QCOMPARE(FormatDate(l.DataWS), QStringLiteral("15.02.2019"));
        QCOMPARE(l.Telo, C("77.70"));
        QCOMPARE(l.ProcentOkr, C("12.32"));
        QCOMPARE(l.Platez, C("90.02"));
        QCOMPARE(l.OstatokOkr, C("922.30"));
        QCOMPARE(l.Metod, 0);
        QCOMPARE(ScheduleLastLine(m.Engine->Kredit()), 12);
    }

    // A separate repayment shows "*", one on a payment date "n *", and the
    // export's lines carry exactly the read model's values.
    void the_export_agrees_with_the_read_model_line_by_line()
    {
        tMemorySession m;
        m.Raschet("100000", "14,5", "12", "15.01.2019");
        m.Engine->VnestiDosr(D("01.03.2019"), QStringLiteral("5000"), 1, false);
        m.Engine->VnestiDosr(D("15.05.2019"), QStringLiteral("3000"), 0, true);
        const tKredit& k = m.Engine->Kredit();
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
};

QTEST_GUILESS_MAIN(tScheduleLines)
#include "tst_schedulelines.moc"
