// The loan object: coefficients, row kinds, the last row, balances, dates.

#include "engine/kredit.h"
#include "core/settings.h"
#include "core/textforms.h"
#include "tests/testsupport.h"

#include <QTest>
#include <cmath>

namespace {

void Setup(tKredit& k, uint32_t summa, const char* stavka, uint16_t srok)
{
    k.SetSumma(summa);
    k.SetGodStavka(C(stavka));
    k.SetSrok(srok);
    k.SetTekSrok(srok);
    k.CalcEfProcent();
    k.CalcP();
    k.CalcA();
    k.CalcSa();
    k.CalcS();
    k.CalcSp();
}

} // namespace

class TestKredit : public QObject {
    Q_OBJECT

    tSettings fSettings;

private slots:
    void coefficients_data()
    {
        QTest::addColumn<uint>("summa");
        QTest::addColumn<QString>("stavka");
        QTest::addColumn<int>("srok");
        QTest::addColumn<double>("a");
        QTest::addColumn<QString>("sa");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("sp");
        QTest::addColumn<QString>("ef");
        QTest::newRow("1000 at 14.5 for 12") << 1000u << "14.5" << 12 << 0.0900225 << "90.02" << "1080.27" << "80.27" << "15.50";
        QTest::newRow("100000 at 12 for 1") << 100000u << "12" << 1 << 1.01 << "101000.00" << "101000.00" << "1000.00" << "12.68";
        // 300000 at 5 % over 360 months pays 1610.46 a month (a textbook figure).
        QTest::newRow("300000 at 5 for 360") << 300000u << "5" << 360 << 0.0053682162 << "1610.46" << "579767.35" << "279767.35" << "5.12";
    }
    void coefficients()
    {
        QFETCH(uint, summa);
        QFETCH(QString, stavka);
        QFETCH(int, srok);
        QFETCH(double, a);
        QFETCH(QString, sa);
        QFETCH(QString, s);
        QFETCH(QString, sp);
        QFETCH(QString, ef);
        tKredit k;
        k.SetSettings(&fSettings);
        Setup(k, summa, stavka.toLatin1().constData(), static_cast<uint16_t>(srok));
        QVERIFY(std::fabs(k.GetA() - a) < 1e-7);
        QCOMPARE(FormatFixed(k.GetSa(), 2), sa);
        QCOMPARE(FormatFixed(k.GetS(), 2), s);
        QCOMPARE(FormatFixed(k.GetSp(), 2), sp);
        QCOMPARE(FormatFixed(k.GetEfProcent(), 2), ef);
    }

    void monthly_rate_of_14_5()
    {
        tKredit k;
        k.SetSettings(&fSettings);
        Setup(k, 1000, "14.5", 12);
        QVERIFY(std::fabs(k.GetP() - 0.0120833333333) < 1e-12);
    }

    void zero_term_or_rate_never_gives_infinity()
    {
        tKredit k;
        k.SetSettings(&fSettings);
        Setup(k, 1000, "0", 12);
        QVERIFY(std::isfinite(k.GetA()));
        QCOMPARE(k.GetSa(), C("83.34"));   // 83,333… raised to a kopeck
        Setup(k, 1000, "14.5", 0);
        QVERIFY(std::isfinite(k.GetA()));
        QCOMPARE(k.GetSa(), Currency());
        QCOMPARE(k.LastPlatez(), 0);
    }

    void set_dosroch_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("k");
        QTest::addColumn<int>("after");
        QTest::newRow("1 on kind 6 keeps reduce-payment") << 6 << 1 << 5;
        QTest::newRow("1 on kind 2") << 2 << 1 << 1;
        QTest::newRow("2 on kind 5") << 5 << 2 << 6;
        QTest::newRow("2 on kind 0") << 0 << 2 << 2;
        QTest::newRow("0") << 6 << 0 << 0;
        QTest::newRow("5 stored as given") << 1 << 5 << 5;
        QTest::newRow("3 changes nothing") << 2 << 3 << 2;
    }
    void set_dosroch()
    {
        QFETCH(int, before);
        QFETCH(int, k);
        QFETCH(int, after);
        tKredit kr;
        kr.SetPlatezCount(2);
        kr.SetDosroch(1, before == 0 ? 0 : (before == 5 || before == 6 ? before : before));
        if (before == 1 || before == 2) kr.SetDosroch(1, before);
        QCOMPARE(int(kr.GetDosroch(1)), before);
        kr.SetDosroch(1, k);
        QCOMPARE(int(kr.GetDosroch(1)), after);
    }

    void umensh_platez_switches_the_method_only()
    {
        tKredit k;
        k.SetPlatezCount(5);
        k.SetDosroch(1, 1);
        k.SetDosroch(2, 2);
        k.SetDosroch(3, 6);
        k.SetUmenshPlatez(0, true);
        k.SetUmenshPlatez(1, true);
        k.SetUmenshPlatez(2, true);
        k.SetUmenshPlatez(3, false);
        QCOMPARE(int(k.GetDosroch(0)), 0);
        QCOMPARE(int(k.GetDosroch(1)), 5);
        QCOMPARE(int(k.GetDosroch(2)), 6);
        QCOMPARE(int(k.GetDosroch(3)), 2);
        QCOMPARE(k.PlatezMetod(1), 1);
        QCOMPARE(k.PlatezMetod(2), 2);
        QCOMPARE(k.PlatezMetod(5), 128);
        QVERIFY(k.PlatezUmenshPlatez(2));
        QCOMPARE(tKredit::KindToMetod(5), 1);
        QCOMPARE(tKredit::KindToMetod(6), 2);
    }

    void empty_object()
    {
        tKredit k;
        QCOMPARE(k.PlatezCount(), 0);
        QCOMPARE(k.PlatezMetod(0), 128);
        QCOMPARE(k.CountDosrDo(3), 0);
        QVERIFY(!k.GetPogashen());
    }

    void last_platez()
    {
        tKredit k;
        k.SetSrok(12);
        k.SetTekSrok(12);
        k.SetPlatezCount(15);
        k.SetDosroch(4, 5);
        k.SetDosroch(7, 6);
        QCOMPARE(k.LastPlatez(), 13);   // one separate row adds a row, a merged one does not

        tKredit p;
        p.SetSrok(4);
        p.SetTekSrok(4);
        p.SetPlatezCount(5);
        p.SetEzemesPlatez(1, C("90"));
        p.SetEzemesPlatez(2, C("90"));
        p.SetPogashen(true);
        QCOMPARE(p.LastPlatez(), 2);
    }

    void status_text_follows_the_payoff_flag()
    {
        tKredit k;
        k.SetPogashen(true);
        QCOMPARE(tKredit::StatusText(k.GetPogashen()), QStringLiteral("Кредит погашен"));
        k.SetPogashen(false);
        QCOMPARE(tKredit::StatusText(k.GetPogashen()), QStringLiteral("Кредит в процессе погашения"));
    }

    void balances_and_the_last_principal()
    {
        tKredit k;
        k.SetSettings(&fSettings);
        Setup(k, 1000, "14.5", 3);
        k.SetPlatezCount(4);
        for (int i = 1; i <= 3; ++i) {
            k.SetEzemesPlatez(i, C("340"));
            k.SetProcent(i, C("10.1234"));
        }
        k.SetOstatok(2, C("340.5049"));
        QCOMPARE(k.TeloKr(0), Currency());
        QCOMPARE(k.TeloKr(1), C("329.88"));
        // The last row's principal is the rounded balance after the row before.
        QCOMPARE(k.TeloKr(3), C("340.50"));
        QCOMPARE(k.OstatokNachExact(3), C("340.24"));
        QCOMPARE(k.OstatokNachOkr(0), C("1000"));
        // A change to a row moves every later balance.
        k.SetProcent(1, C("20.1234"));
        QCOMPARE(k.OstatokNachExact(3), C("350.24"));
    }

    void the_longest_term_needs_no_recursion()
    {
        tKredit k;
        k.SetSettings(&fSettings);
        Setup(k, 2000000000, "10", 32767);
        k.SetPlatezCount(32768);
        for (int i = 1; i < 32768; ++i) k.SetEzemesPlatez(i, C("1.00"));
        QCOMPARE(k.OstatokNachExact(32767), C("1999967234"));
    }

    void payment_dates_follow_the_issue_day()
    {
        tKredit k;
        fSettings.UseCalendar = false;
        k.SetSettings(&fSettings);
        Setup(k, 1000, "14.5", 4);
        k.SetData(EncodeDate(2019, 1, 31));
        k.SetPlatezCount(5);
        for (int i = 1; i <= 4; ++i) k.InitPlatez(i);
        QCOMPARE(FormatDate(k.GetDataNS(0)), QStringLiteral("31.01.2019"));
        QCOMPARE(FormatDate(k.GetDataNS(1)), QStringLiteral("28.02.2019"));
        QCOMPARE(FormatDate(k.GetDataNS(2)), QStringLiteral("31.03.2019"));   // a Sunday
        QCOMPARE(FormatDate(k.GetDataWS(2)), QStringLiteral("01.04.2019"));
        QCOMPARE(FormatDate(k.GetDataNS(3)), QStringLiteral("30.04.2019"));
        QCOMPARE(k.GetEzemesPlatez(1), k.GetSa());
        QCOMPARE(int(k.GetNum(3)), 3);
        // Row 0 gives the issue date whatever it holds.
        k.SetDataNS(0, EncodeDate(2000, 1, 1));
        QCOMPARE(k.GetDataNS(0), EncodeDate(2019, 1, 31));
    }
};

QTEST_GUILESS_MAIN(TestKredit)
#include "tst_kredit.moc"
