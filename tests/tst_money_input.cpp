// Amounts and dates as the user types them, through the commands that read
// them: grouped amounts are read, amounts money cannot hold or with more
// than kopecks are refused in Russian, and nothing changes on a refusal.

#include "app/session.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "exchange/csvexport.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

struct tLoan {
    QTemporaryDir dir;
    tFakeView view;
    tSession s{view};
    tLoan()
    {
        s.Start(dir.path());
        s.Settings.UseCalendar = false;
    }
    tRaschetResult Raschet(const QString& summa)
    {
        tKreditInput in;
        in.Summa = summa;
        in.GodStavka = QStringLiteral("14,5");
        in.Srok = QStringLiteral("12");
        in.Data = D("15.01.2019");
        return s.Commands().ButtonRaschet(in);
    }
    std::vector<tStoredPlatez> Stored()
    {
        tCommandScope scope(*s.Db);
        return s.Store->ReadAllPlatez(s.Commands().SelNumKredit);
    }
};

QStringList StoredText(const std::vector<tStoredPlatez>& rows)
{
    QStringList out;
    for (const tStoredPlatez& r : rows)
        out << QStringLiteral("%1 %2 %3 %4 %5").arg(r.Item.lNum).arg(r.Item.lDosroch)
                   .arg(FormatDate(r.Item.lDataNS), FormatFixed(r.Item.lEzemesPlatez, 4), r.Item.lDopoln);
    return out;
}

} // namespace

class TestMoneyInput : public QObject {
    Q_OBJECT

private slots:
    void the_loan_amount_may_be_grouped_by_blanks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("blank") << QStringLiteral("100 000");
        QTest::newRow("no-break space") << QStringLiteral("100\u00A0000");
    }
    void the_loan_amount_may_be_grouped_by_blanks()
    {
        QFETCH(QString, typed);
        tLoan l;
        const tRaschetResult r = l.Raschet(typed);
        QVERIFY(r.Stored);
        QCOMPARE(l.s.Kredit.GetSumma(), uint32_t(100000));
        // 100 000 at 14.5 % for 12 months: 100000 x p(1+p)^12/((1+p)^12-1)
        // with p = 14.5/1200 is 9002.2546...
        QCOMPARE(l.s.Kredit.GetSa(), C("9002.25"));
        tCommandScope scope(*l.s.Db);
        QCOMPARE(l.s.Store->ReadKredit(r.Number)->lSumma, uint32_t(100000));
    }

    void a_refused_repayment_amount_changes_nothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a third decimal") << QStringLiteral("1000,005") << QStringLiteral("не более двух знаков");
        QTest::newRow("a tenth of a kopeck") << QStringLiteral("0.001") << QStringLiteral("не более двух знаков");
        // Past the 64-bit count it used to wrap to a negative amount.
        QTest::newRow("past the money range") << QStringLiteral("922337203685478")
                                              << QStringLiteral("слишком велико");
        QTest::newRow("fifteen whole digits") << QStringLiteral("100 000 000 000 000")
                                              << QStringLiteral("слишком велико");
    }
    void a_refused_repayment_amount_changes_nothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        tLoan l;
        l.Raschet(QStringLiteral("100000"));
        l.s.Commands().VnestiDosr(D("01.03.2019"), QStringLiteral("1000"), 0, false);
        const QStringList before = CsvExportLines(l.s.Kredit);
        const QStringList storedBefore = StoredText(l.Stored());
        try {
            l.s.Commands().VnestiDosr(D("20.04.2019"), typed, 1, false);
            QFAIL("accepted");
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
        }
        QCOMPARE(CsvExportLines(l.s.Kredit), before);
        QCOMPARE(StoredText(l.Stored()), storedBefore);
    }

    void a_repayment_in_whole_kopecks_is_taken_as_typed()
    {
        tLoan l;
        l.Raschet(QStringLiteral("100000"));
        l.s.Commands().VnestiDosr(D("20.04.2019"), QStringLiteral("1 234,50"), 1, false);
        bool found = false;
        for (const tStoredPlatez& r : l.Stored())
            if (r.Item.lDataNS == D("20.04.2019")) {
                found = true;
                QCOMPARE(r.Item.lEzemesPlatez, C("1234.50"));
            }
        QVERIFY(found);
    }

    void the_tool_refuses_bad_amounts_and_dates_as_input_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("dosr");
        QTest::addColumn<QString>("message");
        // The term runs past 31.12.9999: a date the calendar cannot hold.
        QTest::newRow("dates past the year 9999") << "15.06.9999" << "20.06.9999:100:srok" << "31.12.9999";
        QTest::newRow("a repayment past the money range")
            << "15.01.2019" << "20.06.2019:922337203685478:srok" << "слишком большое число";
        QTest::newRow("a repayment with a third decimal")
            << "15.01.2019" << "20.06.2019:100.005:srok" << "не более двух знаков";
    }
    void the_tool_refuses_bad_amounts_and_dates_as_input()
    {
        QFETCH(QString, data);
        QFETCH(QString, dosr);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const tCalcRun r = RunVelmoraCalc({QStringLiteral("calc"), QStringLiteral("--summa"), QStringLiteral("1000"),
                                           QStringLiteral("--stavka"), QStringLiteral("14.5"), QStringLiteral("--srok"),
                                           QStringLiteral("12"), QStringLiteral("--data"), data,
                                           QStringLiteral("--dosr"), dosr, QStringLiteral("--weekends"),
                                           QStringLiteral("--dir"), dir.path()});
        QCOMPARE(r.Status, 2);
        QVERIFY2(r.Err.contains(message), qPrintable(r.Err));
        const tCalcRun list = RunVelmoraCalc({QStringLiteral("list"), QStringLiteral("--dir"), dir.path()});
        QCOMPARE(list.Status, 0);
        QCOMPARE(list.Out, QString());   // nothing stored
    }
};

QTEST_GUILESS_MAIN(TestMoneyInput)
#include "tst_money_input.moc"
