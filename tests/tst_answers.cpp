// The borrower's three questions: the payoff on a date, the interest of each
// calendar year, and the two repayment methods side by side. None of them
// changes what is stored, shown or held.

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/answers.h"
#include "engine/schedulelines.h"
#include "exchange/answertext.h"
#include "tests/memoryloan.h"

#include <QtTest>

namespace {

// The loans of these tests: 14,5 % from 15.01.2019.
void Raschet(tMemorySession& m, const char* summa, const char* srok = "12")
{
    m.Raschet(summa, "14,5", srok, "15.01.2019");
}

// Everything the loan is: its rows in memory, the stored tables, the log.
QStringList State(tMemorySession& m)
{
    QStringList out;
    const tKredit& k = m.Commands().Kredit();
    for (int i = 0; i < k.PlatezCount(); ++i)
        out << QStringLiteral("%1 %2 %3 %4 %5").arg(k.GetNum(i)).arg(k.GetDosroch(i))
                   .arg(FormatFixed(k.GetEzemesPlatez(i), 4), FormatFixed(k.GetOstatok(i), 4),
                        FormatFixed(k.GetProcent(i), 4));
    for (const tStoredPlatez& r : m.Port.ReadAllPlatez(1))
        out << QStringLiteral("db %1 %2 %3").arg(r.Item.lNum).arg(FormatFixed(r.Item.lEzemesPlatez, 4),
                                                                   FormatFixed(r.Item.lOstatok, 4));
    for (const tTenevoyRow& t : m.Port.ReadTenevoy(1))
        out << QStringLiteral("shadow ") + FormatDate(t.lData) + QLatin1Char(' ') + FormatFixed(t.lOstatok, 4);
    out << QStringLiteral("summaries %1").arg(m.Port.ReadPereRaschet(1).size());
    out << m.View.Log;
    out << m.View.Status;
    return out;
}

} // namespace

class tAnswers : public QObject {
    Q_OBJECT

private slots:
    // The loan of 1000 at 14,5 % for 12 months pays 90,02 a month (the
    // annuity of the worked example). Its first period, 15th to 15th across
    // a month of 31 days, earns 1000 * 14,5 * 31 / 36500 = 12,3151 of
    // interest, paid as 12,32 (the shadow account keeps 0,0049), so 77,70
    // of principal leave 922,30.
    //  - Issued 15.01.2019, paid Friday 15.02.2019: on that day the payment
    //    of 90,02 is due and 922,30 closes the loan besides, 1 012,32 in all.
    //  - The day after: 922,30 * 14,5 / 36500 = 0,3664 of interest, rounded
    //    up by 0,0036, which with the 0,0049 kept reaches half a kopeck: the
    //    shadow account adds 0,005, 922,6714, raised to 922,68; nothing else
    //    is due that day.
    //  - Issued 15.05.2019, the first payment falls on Saturday 15.06 and is
    //    paid on Monday 17.06: then 90,02 is due and 922,30 besides, with the
    //    two days the payment is late, which that row owes on its opening
    //    balance: 1000 * 14,5 * 2 / 36500 = 0,7945 (rounded down, the shadow
    //    account adds nothing), 923,0945, raised to 923,10: 1 013,12 in all.
    //  - On that Saturday nothing is due yet: the debt is 1000 with the
    //    period's 12,3151, whose 0,0049 and the 0,0049 kept for that date
    //    reach half a kopeck: 1012,3201, raised to 1 012,33.
    void the_payoff_on_a_payment_date_adds_the_payment_of_the_day_data()
    {
        QTest::addColumn<QString>("issue");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("platez");
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("itogo");
        QTest::newRow("a payment date") << "15.01.2019" << "15.02.2019" << "90.02" << "922.30" << "1012.32";
        QTest::newRow("the day after") << "15.01.2019" << "16.02.2019" << "0" << "922.68" << "922.68";
        QTest::newRow("Monday, the payment moved from Saturday") << "15.05.2019" << "17.06.2019" << "90.02" << "923.10"
                                                                 << "1013.12";
        QTest::newRow("that Saturday") << "15.05.2019" << "15.06.2019" << "0" << "1012.33" << "1012.33";
    }
    void the_payoff_on_a_payment_date_adds_the_payment_of_the_day()
    {
        QFETCH(QString, issue);
        QFETCH(QString, date);
        QFETCH(QString, platez);
        QFETCH(QString, summa);
        QFETCH(QString, itogo);
        tMemorySession m;
        m.Raschet("1000", "14,5", "12", issue.toLatin1().constData());
        const tPayoffAnswer a = m.Commands().PayoffOn(D(date.toLatin1().constData()));
        QCOMPARE(FormatFixed(a.Platez, 2), FormatFixed(C(platez.toLatin1().constData()), 2));
        QCOMPARE(FormatFixed(a.Summa, 2), FormatFixed(C(summa.toLatin1().constData()), 2));
        QCOMPARE(FormatFixed(a.Itogo(), 2), FormatFixed(C(itogo.toLatin1().constData()), 2));
        // Paying the early part that day closes the loan.
        m.Commands().VnestiDosr(a.Data, FormatFixed(a.Summa, 2), 0, false);
        QVERIFY(m.Commands().Kredit().GetPogashen());
    }

    void paying_the_offered_amount_closes_the_loan_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("a payment date") << "15.03.2019";
        QTest::newRow("the day after a payment") << "16.03.2019";
        QTest::newRow("mid-period") << "28.06.2019";
        QTest::newRow("the last day of the term") << "14.01.2020";
    }
    void paying_the_offered_amount_closes_the_loan()
    {
        QFETCH(QString, date);
        tMemorySession m;
        Raschet(m, "1000");
        const QStringList before = State(m);
        const tPayoffAnswer a = m.Commands().PayoffOn(D(date.toLatin1().constData()));
        QCOMPARE(State(m), before);
        QCOMPARE(a.Summa, CeilKopeck(a.Ostatok + a.Procent));
        QVERIFY(a.Summa.Raw() % 100 == 0);

        m.Commands().VnestiDosr(D(date.toLatin1().constData()), FormatFixed(a.Summa, 2), 1, false);
        const tKredit& k = m.Commands().Kredit();
        QVERIFY2(m.View.Questions.isEmpty(), qPrintable(m.View.Questions.join('\n')));
        QVERIFY(k.GetPogashen());
        QCOMPARE(ScheduleLine(k, ScheduleLastLine(k)).OstatokOkr, Currency());
    }

    void a_date_the_dialog_refuses_is_refused_the_same_way()
    {
        tMemorySession m;
        Raschet(m, "1000");
        const auto refused = [&](const char* date) {
            try {
                m.Commands().PayoffOn(D(date));
            } catch (const tInputError& e) {
                return e.Message();
            }
            return QString();
        };
        // Each names the day allowed: the day after the issue, the day
        // before the term's end.
        QCOMPARE(refused("10.01.2019"), QStringLiteral("Дата погашения раньше даты открытия кредита: "
                                                       "досрочный платеж можно внести начиная с 16.01.2019"));
        QCOMPARE(refused("15.01.2019"), QStringLiteral("Дата погашения совпадает с датой открытия кредита: "
                                                       "досрочный платеж можно внести начиная с 16.01.2019"));
        QCOMPARE(refused("15.01.2020"), QStringLiteral("Дата погашения позже даты закрытия кредита: "
                                                       "досрочный платеж можно внести не позже 14.01.2020"));
        // Repaid on 15.03.2019 (a payment date): nothing is owed after that.
        m.Commands().VnestiDosr(D("15.03.2019"), FormatFixed(m.Commands().PayoffOn(D("15.03.2019")).Summa, 2), 1, false);
        QCOMPARE(refused("20.03.2019"),
                 QStringLiteral("Кредит погашен 15.03.2019: досрочный платеж можно внести не позже 14.03.2019"));
        // Past the term too: the schedule's own end is told, not the term's.
        QCOMPARE(refused("15.01.2020"),
                 QStringLiteral("Кредит погашен 15.03.2019: досрочный платеж можно внести не позже 14.03.2019"));
    }

    // The worked loan's last payment is its only one in 2020: 88,59 of
    // principal and 1,09 of interest; the principal of all years is the
    // amount borrowed.
    void the_years_add_up_to_the_schedule()
    {
        tMemorySession m;
        Raschet(m, "1000");
        const std::vector<tYearLine> years = m.Commands().InterestByYear();
        QCOMPARE(years.size(), size_t(2));
        QCOMPARE(years[0].Year, 2019);
        QCOMPARE(years[1].Year, 2020);
        QCOMPARE(years[1].Telo, C("88.59"));
        QCOMPARE(years[1].Procent, C("1.09"));
        QCOMPARE(years[1].Platez, C("89.68"));
        const tYearLine total = WithTotal(years).back();
        QCOMPARE(total.Year, 0);
        QCOMPARE(total.Telo, C("1000"));
        Currency interest;
        for (int i = 1; i <= ScheduleLastLine(m.Commands().Kredit()); ++i)
            interest += ScheduleLine(m.Commands().Kredit(), i).ProcentOkr;
        QCOMPARE(total.Procent, interest);
        QCOMPARE(total.Platez, total.Telo + total.Procent);
    }

    void an_early_repayment_counts_in_its_year_and_a_test_one_is_only_marked()
    {
        tMemorySession m;
        Raschet(m, "100000");
        const Currency paid2019 = m.Commands().InterestByYear()[0].Platez;
        m.Commands().VnestiDosr(D("20.12.2019"), QStringLiteral("5000"), 1, false);
        m.Commands().VnestiDosr(D("10.01.2020"), QStringLiteral("700"), 1, true);
        const std::vector<tYearLine> years = m.Commands().InterestByYear();
        QCOMPARE(years.size(), size_t(2));
        // The 5000 is paid in 2019 (its interest for the days since the
        // December payment, the rest principal); the payments before it are
        // as they were.
        QCOMPARE(years[0].Platez, paid2019 + C("5000"));
        QCOMPARE(years[0].Telo + years[0].Procent, years[0].Platez);
        QCOMPARE(years[0].TestRows, 0);
        QCOMPARE(years[1].TestRows, 1);
        // The schedule counts the test payment as made: with its principal
        // the years pay back the amount borrowed.
        Currency testTelo;
        const tKredit& k = m.Commands().Kredit();
        for (int i = 1; i <= ScheduleLastLine(k); ++i)
            if (ScheduleLine(k, i).Test) testTelo += ScheduleLine(k, i).Telo;
        QVERIFY(testTelo.Raw() > 0);
        QCOMPARE(WithTotal(years).back().Telo + testTelo, C("100000"));
    }

    // Both columns are what entering the repayment by that method stores;
    // the reduced payment is 8 260,60.
    void the_comparison_is_what_each_method_would_store()
    {
        tMemorySession m;
        Raschet(m, "100000");
        const QStringList before = State(m);
        const tCompareAnswer c = m.Commands().CompareMethods(D("17.06.2019"), QStringLiteral("5000"));
        QCOMPARE(State(m), before);
        QCOMPARE(c.Platez.NovPlatez, C("8260.60"));
        QCOMPARE(c.Srok.NovPlatez, C("9002.25"));

        for (int metod : {0, 1}) {
            tMemorySession done;
            Raschet(done, "100000");
            done.Commands().VnestiDosr(D("17.06.2019"), QStringLiteral("5000"), metod, false);
            const tKredit& k = done.Commands().Kredit();
            const tMethodAnswer& a = metod == 0 ? c.Platez : c.Srok;
            QCOMPARE(a.NovS, k.GetNovS());
            QCOMPARE(a.Ekonomiya, k.BarePereplata() - k.GetNovSp());
            QCOMPARE(a.LastData, k.GetDataWS(k.LastPlatez()));
            QCOMPARE(FormatCurrency2(a.Ekonomiya),
                     done.View.Log.filter(QStringLiteral("Экономия: ")).last().mid(10));
        }
        QVERIFY(c.Srok.Payments <= c.Platez.Payments);
        QVERIFY(c.Srok.Ekonomiya > c.Platez.Ekonomiya);
    }

    // Each method's saving is against the loan without repayments, so after
    // an earlier repayment most of it is that one's. What the planned one
    // adds is how much less is paid in all than the schedule pays now.
    void the_comparison_tells_what_the_repayment_adds_to_earlier_savings()
    {
        tMemorySession m;
        Raschet(m, "100000");
        const tCompareAnswer first = m.Commands().CompareMethods(D("17.06.2019"), QStringLiteral("5000"));
        QVERIFY(first.EkonomiyaDo.IsZero());
        QVERIFY(CompareOwnSavingText(first).isEmpty());

        m.Commands().VnestiDosr(D("17.06.2019"), QStringLiteral("5000"), 1, false);
        const QString saved = m.View.Log.filter(QStringLiteral("Экономия: ")).last().mid(10);
        const Currency paysNow = m.Commands().Kredit().SumPlatez();
        const tCompareAnswer c = m.Commands().CompareMethods(D("20.08.2019"), QStringLiteral("3000"));
        QCOMPARE(FormatCurrency2(c.EkonomiyaDo), saved);
        const QString text = CompareOwnSavingText(c);
        QVERIFY2(text.contains(saved), qPrintable(text));
        for (const tMethodAnswer* a : {&c.Platez, &c.Srok}) {
            QVERIFY(paysNow - a->NovS > Currency());
            QCOMPARE(a->Ekonomiya - c.EkonomiyaDo, paysNow - a->NovS);
            QVERIFY2(text.contains(FormatCurrency2(paysNow - a->NovS)), qPrintable(text));
        }
    }

    void an_amount_beyond_the_debt_is_not_compared()
    {
        tMemorySession m;
        Raschet(m, "1000");
        QVERIFY_THROWS_EXCEPTION(tInputError, m.Commands().CompareMethods(D("17.06.2019"), QStringLiteral("5000")));
        QVERIFY_THROWS_EXCEPTION(tInputError, m.Commands().CompareMethods(D("17.06.2019"), QStringLiteral("0")));
        QVERIFY(m.View.Questions.isEmpty());
    }
};

QTEST_GUILESS_MAIN(tAnswers)
#include "tst_answers.moc"
