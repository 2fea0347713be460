// Interest by days, the shadow account and the new-loan command, on a real
// database in a temporary program folder.

#include "app/session.h"
#include "core/errors.h"
#include "engine/chartseries.h"
#include "core/textforms.h"
#include "core/ekran.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// The engine on the in-memory store (weekends, no bank rounding): these
// tests are about the computation and what it hands the store; the store's
// own SQL is tested with the database.
struct tLoanFixture {
    tMemorySession s;
    tFakeView& view = s.View;
    tEngine& e() { return *s.Engine; }
    tKredit& k() { return s.Kredit; }
    tMemoryPort& store() { return *s.Store; }

    tRaschetResult Raschet(const QString& summa, const QString& stavka, const QString& srok, const char* data,
                           const QString& name = QString(), int selIndex = 0, bool copy = false)
    {
        tKreditInput in;
        in.Summa = summa;
        in.GodStavka = stavka;
        in.Srok = srok;
        in.Data = D(data);
        in.Name = name;
        return e().ButtonRaschet(in, selIndex, copy);
    }
};

} // namespace

class TestRaschet : public QObject {
    Q_OBJECT

private slots:
    void interest_by_days_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("addNeopl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("next month") << "15.01.2019" << "15.02.2019" << false << "12.3151";
        QTest::newRow("across New Year into a leap year") << "15.12.2019" << "15.01.2020" << false << "12.2988";
        QTest::newRow("from the last day of a month") << "31.01.2019" << "28.02.2019" << false << "11.1233";
        QTest::newRow("same month") << "05.03.2019" << "20.03.2019" << false << "5.9589";
        QTest::newRow("two months apart") << "15.01.2019" << "15.03.2019" << false << "0";
        QTest::newRow("same month a year apart") << "15.01.2019" << "15.01.2020" << false << "0";
        QTest::newRow("carried interest") << "15.01.2019" << "15.02.2019" << true << "14.8151";
    }
    void interest_by_days()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, addNeopl);
        QFETCH(QString, expected);
        tLoanFixture f;
        f.k().fNumKredit = 7;   // an account that holds nothing yet
        tPortScope scope(*f.s.Store);
        const Currency b = C("1000");
        const Currency got = f.e().ProcentB({b, b}, addNeopl, ParseDate(from), ParseDate(to), C("14.5"), C("2.5"));
        QCOMPARE(FormatFixed(got, 4), FormatFixed(ParseDecimal(expected, QLatin1Char('.')), 4));
        // Only months that are neither the same nor the next leave the shadow account alone.
        const bool untouched = QByteArray(QTest::currentDataTag()) == "two months apart";
        QCOMPARE(f.store().ReadTenevoy(7).size(), size_t(untouched ? 0 : 1));
    }

    void shadow_account_releases_half_a_kopeck()
    {
        tLoanFixture f;
        tKredit& k = f.k();
        k.fNumKredit = 3;
        tPortScope scope(*f.s.Store);
        f.store().ResetTenevoy(3, D("15.01.2019"));
        QCOMPARE(k.TenevoyProc(C("12.3151"), D("15.02.2019")), Currency());
        QCOMPARE(k.TenevoyOstatok(D("15.02.2019")), C("0.0049"));
        QCOMPARE(k.TenevoyProc(C("11.1233"), D("15.03.2019")), Currency());   // rounding down gains nothing
        QCOMPARE(k.TenevoyOstatok(D("15.03.2019")), C("0.0049"));
        // 10.0088 gains 0.0012: with the carried 0.0049 the account holds
        // 0.0061 and gives half a kopeck to the interest.
        QCOMPARE(k.TenevoyProc(C("10.0088"), D("15.04.2019")), C("0.005"));
        QCOMPARE(k.TenevoyOstatok(D("15.04.2019")), C("0.0011"));
        // A date between rows reads the latest earlier balance.
        QCOMPARE(k.TenevoyOstatok(D("01.04.2019")), C("0.0049"));
        QCOMPARE(k.TenevoyOstatok(D("01.01.2019")), Currency());
        // Whole kopecks gain nothing; the date's row keeps the carried balance.
        QCOMPARE(k.TenevoyProc(C("10.00"), D("15.05.2019")), Currency());
        QCOMPARE(k.TenevoyOstatok(D("15.05.2019")), C("0.0011"));
        // Computing a period again books its gain again: 0.0049 + 0.0049
        // passes half a kopeck this time.
        QCOMPARE(k.TenevoyProc(C("12.3151"), D("15.02.2019")), C("0.005"));
        QCOMPARE(k.TenevoyOstatok(D("15.02.2019")), C("0.0048"));
        QCOMPARE(k.TenevoyOstatok(D("15.04.2019")), C("0.0011"));
        QCOMPARE(f.store().ReadTenevoy(3).size(), size_t(5));
    }

    // The Firebird store holds the shadow account back until the commit.
    void shadow_writes_reach_the_table_at_commit_and_vanish_on_rollback()
    {
        QTemporaryDir dir;
        tFakeView view;
        tSession s(view);
        s.Start(dir.path());
        tKredit& k = s.Kredit;
        k.fNumKredit = 5;
        {
            tCommandScope scope(*s.Db);
            k.TenevoyZapis(C("0.0031"), D("15.02.2019"));
        }
        try {
            tCommandScope scope(*s.Db);
            k.TenevoyZapis(C("0.0042"), D("15.02.2019"));
            k.TenevoyZapis(C("0.0001"), D("15.03.2019"));
            throw tError(QStringLiteral("boom"));
        } catch (const tError&) {
        }
        tCommandScope scope(*s.Db);
        const auto rows = s.Store->ReadTenevoy(5);
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].lOstatok, C("0.0031"));
        QCOMPARE(k.TenevoyOstatok(D("20.03.2019")), C("0.0031"));
    }

    void bank_rounding_gains_nothing_when_it_rounds_down()
    {
        tLoanFixture f;
        f.s.Settings.BankOkrugl = true;
        f.k().fNumKredit = 4;
        tPortScope scope(*f.s.Store);
        QCOMPARE(f.k().TenevoyProc(C("10.0051"), D("15.02.2019")), Currency());
        QCOMPARE(f.k().TenevoyOstatok(D("15.02.2019")), Currency());
    }

    void plain_loan_of_1000()
    {
        tLoanFixture f;
        const tRaschetResult r = f.Raschet("1000", "14,5", "12", "15.01.2019");
        QVERIFY(r.Stored);
        QCOMPARE(r.Number, 1);
        tKredit& k = f.k();
        QCOMPARE(f.view.Log, QStringList({
            QStringLiteral("Эффективная процентная ставка: 15,5"),
            // The schedule's flows (90,02 × 11 on the working-day dates, 89,68
            // on 15.01.2020) solved independently: 14,41343… % a year.
            QStringLiteral("Полная стоимость кредита (ПСК): 14,413 % годовых"),
            QStringLiteral("Коэффициент процентной ставки: 0,0121"),
            QStringLiteral("Аннуитетный коэффициент: 0,09"),
            QStringLiteral("Ежемесячный платеж: ") + FormatCurrency2(C("90.02")),
            QStringLiteral("Полная стоимость кредита: ") + FormatCurrency2(C("1080.27")),
            QStringLiteral("Переплата: ") + FormatCurrency2(C("80.27")),
        }));
        QCOMPARE(k.PlatezCount(), 13);
        QCOMPARE(k.GetProcent(1), C("12.3151"));
        QCOMPARE(k.GetEzemesPlatez(1), C("90.02"));
        QCOMPARE(k.TeloKr(1), C("77.70"));
        QCOMPARE(k.GetOstatok(1), C("922.30"));
        // The last row pays the rounded balance plus the rounded interest.
        QCOMPARE(k.LastPlatez(), 12);
        QCOMPARE(k.GetEzemesPlatez(12), k.GetOstatokOkr(11) + k.GetProcentOkr(12));
        QCOMPARE(k.TeloKr(12), k.GetOstatokOkr(11));
        QVERIFY(k.GetEzemesPlatez(12) != C("90.02"));
        QCOMPARE(f.view.Status, QStringLiteral("Кредит в процессе погашения"));
        const tChartSeries charts = ChartSeries(k);
        QCOMPARE(charts.Platez.size(), size_t(12));
        QCOMPARE(charts.Ostatok[1], 922.30);

        tPortScope scope(*f.s.Store);
        const auto kr = f.store().ReadKredit(1);
        QVERIFY(kr);
        QCOMPARE(kr->lVER, QStringLiteral("1.1.5"));
        QCOMPARE(kr->lProcent, C("14.5"));
        const auto rs = f.store().ReadKreditRaschet(1);
        QVERIFY(rs);
        QCOMPARE(rs->lEfProcent, C("15.50"));
        QCOMPARE(rs->lSa, C("90.02"));
        QCOMPARE(rs->lS, C("1080.27"));
        QCOMPARE(rs->lSp, C("80.27"));
        const auto rows = f.store().ReadAllPlatez(1);
        QCOMPARE(rows.size(), size_t(13));
        for (size_t i = 0; i < rows.size(); ++i) QCOMPARE(int(rows[i].Item.lNum), int(i));
        QCOMPARE(rows[0].Item.lDataNS, D("15.01.2019"));
        QCOMPARE(rows[0].Item.lOstatok, C("1000"));
        QCOMPARE(rows[1].lTeloKr, C("77.70"));
        QCOMPARE(rows[1].Item.lProcent, C("12.3151"));
        QCOMPARE(rows[12].Item.lEzemesPlatez, k.GetEzemesPlatez(12));
        // The shadow account holds the issue date and one row per period.
        QCOMPARE(f.store().ReadTenevoy(1).size(), size_t(13));
    }

    void term_of_one_month()
    {
        tLoanFixture f;
        f.Raschet("100000", "12", "1", "15.01.2019");
        tKredit& k = f.k();
        QCOMPARE(k.PlatezCount(), 2);
        QCOMPARE(k.GetSa(), C("101000.00"));
        // 31 days at 12 % of 100000: 1019.1781 -> 1019.18, paid with the balance.
        QCOMPARE(k.GetProcent(1), C("1019.1781"));
        QCOMPARE(k.GetEzemesPlatez(1), C("101019.18"));
    }

    void the_rate_reads_a_comma_or_a_full_stop()
    {
        tLoanFixture f;
        f.Raschet("1000", "12.5", "12", "15.01.2019");
        QCOMPARE(f.k().GetGodStavka(), C("12.5"));
        const Currency dot = f.k().GetSa();
        f.Raschet("1000", "12,5", "12", "15.01.2019");
        QCOMPARE(f.k().GetSa(), dot);
    }

    void bad_input_is_refused_and_nothing_is_stored_data()
    {
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("stavka");
        QTest::addColumn<QString>("srok");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount not a number") << "abc" << "14,5" << "12" << "15.01.2019" << "" << "Сумма кредита: «abc» — не число";
        QTest::newRow("rate not a number") << "1000" << "x" << "12" << "15.01.2019" << "" << "Годовая ставка: «x» — не число";
        QTest::newRow("term not whole") << "1000" << "14,5" << "1.5" << "15.01.2019" << "" << "Срок кредита: «1.5» — не целое число";
        // An empty field is refused by its name.
        QTest::newRow("amount empty") << "" << "14,5" << "12" << "15.01.2019" << "" << "Не заполнено поле «Сумма кредита»";
        QTest::newRow("rate blank") << "1000" << "  " << "12" << "15.01.2019" << "" << "Не заполнено поле «Годовая ставка»";
        QTest::newRow("term empty") << "1000" << "14,5" << "" << "15.01.2019" << "" << "Не заполнено поле «Срок кредита»";
        QTest::newRow("amount 0") << "0" << "14,5" << "12" << "15.01.2019" << "" << "Сумма";
        QTest::newRow("amount above 32 bits") << "2147483648" << "14,5" << "12" << "15.01.2019" << "" << "Сумма";
        QTest::newRow("negative amount") << "-5" << "14,5" << "12" << "15.01.2019" << "" << "Сумма";
        QTest::newRow("negative rate") << "1000" << "-0,5" << "12" << "15.01.2019" << "" << "Процентная ставка должна быть от 0";
        QTest::newRow("rate 1000") << "1000" << "1000" << "12" << "15.01.2019" << "" << "Процентная ставка";
        QTest::newRow("rate with three decimals") << "1000" << "14,555" << "12" << "15.01.2019" << "" << "двух знаков";
        QTest::newRow("term 0") << "1000" << "14,5" << "0" << "15.01.2019" << "" << "Срок";
        QTest::newRow("term 32768") << "1000" << "14,5" << "32768" << "15.01.2019" << "" << "Срок";
        QTest::newRow("issue before 1900") << "1000" << "14,5" << "12" << "31.12.1899" << "" << "Дата оформления";
        QTest::newRow("schedule past 9999") << "1000" << "14,5" << "12" << "15.06.9999" << "" << "31.12.9999";
        QTest::newRow("name outside code page 1251") << "1000" << "14,5" << "12" << "15.01.2019" << "Loan ✓" << "Windows-1251";
        QTest::newRow("name too long once escaped") << "1000" << "14,5" << "12" << "15.01.2019" << QString(60, QLatin1Char(',')) << "не более 255";
    }
    void bad_input_is_refused_and_nothing_is_stored()
    {
        QFETCH(QString, summa);
        QFETCH(QString, stavka);
        QFETCH(QString, srok);
        QFETCH(QString, data);
        QFETCH(QString, name);
        QFETCH(QString, message);
        tLoanFixture f;
        try {
            f.Raschet(summa, stavka, srok, data.toLatin1().constData(), name);
            QFAIL("accepted");
        } catch (const tInputError& e) {
            QVERIFY2(e.Message().contains(message), qPrintable(e.Message()));
        }
        tPortScope scope(*f.s.Store);
        QCOMPARE(f.store().CountKredit(), 0);
        QCOMPARE(f.store().ReadAllPlatez(1).size(), size_t(0));
    }

    void recalculating_a_stored_loan_rewrites_only_its_name()
    {
        tLoanFixture f;
        f.Raschet("1000", "14,5", "12", "15.01.2019", QStringLiteral("O'Neil, & Co"));
        f.Raschet("5000", "10", "24", "15.02.2019");
        tKreditInput in;
        f.e().SelectKredit(1, in);
        QCOMPARE(in.Name, QStringLiteral("O'Neil, & Co"));
        QCOMPARE(in.GodStavka, QStringLiteral("14,50"));
        QCOMPARE(f.view.Log.size(), 6);
        {
            tPortScope scope(*f.s.Store);
            f.store().UpdatePlatezOstatok(1, 5, Currency());
        }
        in.Name = QStringLiteral("Ипотека");
        const tRaschetResult r = f.e().ButtonRaschet(in, 1);
        QVERIFY(!r.Stored);
        tPortScope scope(*f.s.Store);
        QCOMPARE(f.store().CountKredit(), 2);
        QCOMPARE(f.store().ReadKredit(1)->lNameKredit, EkranText(QStringLiteral("Ипотека")));
        QCOMPARE(f.store().ReadKredit(1)->lSumma, 1000u);
        const auto rows = f.store().ReadAllPlatez(1);
        QCOMPARE(rows.size(), size_t(13));
        QCOMPARE(rows[5].Item.lOstatok, f.k().GetOstatok(5));   // the zero balance was filled in
        QCOMPARE(f.k().fNumKredit, 1);
    }

    void a_long_expensive_loan_is_paid_off_before_its_term()
    {
        // The rounded payment and the interest by days drift until the
        // balance runs out 34 months early.
        tLoanFixture f;
        f.Raschet("905396", "31", "279", "22.02.2001");
        tKredit& k = f.k();
        QCOMPARE(int(k.GetTekSrok()), 245);
        QCOMPARE(k.PlatezCount(), 246);
        QCOMPARE(k.LastPlatez(), 245);
        QCOMPARE(k.GetEzemesPlatez(245), C("8860.88"));
        QVERIFY(!k.GetPogashen());
        tPortScope scope(*f.s.Store);
        QCOMPARE(f.store().ReadAllPlatez(1).size(), size_t(246));
    }
};

QTEST_GUILESS_MAIN(TestRaschet)
#include "tst_raschet.moc"
