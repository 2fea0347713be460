// Regular early repayments and the goal questions on the engine: a series
// is the same as its repayments entered one by one through "Внести"; it
// stops at the payoff and says so; a refusal on any date keeps everything;
// what the what-if foretells is what entering does; a goal's answer,
// entered, reaches the goal and a kopeck less does not.

#include "core/errors.h"
#include "core/textforms.h"
#include "engine/procenttext.h"
#include "engine/schedulelines.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QtTest>
#include <cmath>

namespace {

QString Money(Currency v) { return FormatFixed(v, 4); }

// Every field of every row in memory, and the stored tables of loan 1.
QStringList State(tMemorySession& m)
{
    QStringList out;
    const tKredit& k = m.Kredit;
    for (int i = 0; i < k.PlatezCount(); ++i) {
        const tPlatezItem r = k.GetPlatez(i);
        out << QStringLiteral("row %1: %2 %3 %4 %5 | %6 %7 %8 %9 %10 %11 %12 | %13 %14")
                   .arg(i)
                   .arg(r.lNum)
                   .arg(r.lDosroch)
                   .arg(FormatDate(k.GetDataWS(i)), FormatDate(k.GetDataNS(i)), Money(r.lOstatok), Money(r.lOstatokKonec),
                        Money(r.lProcent), Money(r.lEzemesPlatez), Money(r.lEzemesPlatezDo), Money(r.lNachislProc),
                        Money(r.lNeoplProc), r.lDopoln)
                   .arg(r.lTest);
        // How each row's interest came about, as its tooltip tells it.
        if (i >= 1 && i <= k.LastPlatez()) out << ProcentExplainText(ScheduleLine(k, i));
    }
    for (const tStoredPlatez& p : m.Port.ReadAllPlatez(1))
        out << QStringLiteral("stored %1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(p.Item.lNum)
                   .arg(p.Item.lDosroch)
                   .arg(FormatDate(p.Item.lDataWS), FormatDate(p.Item.lDataNS), Money(p.Item.lOstatok),
                        Money(p.Item.lEzemesPlatez), Money(p.lTeloKr), p.Item.lDopoln);
    for (const tTenevoyRow& t : m.Port.ReadTenevoy(1))
        out << QStringLiteral("shadow %1 %2").arg(FormatDate(t.lData), Money(t.lOstatok));
    return out;
}

// The stored recalculation summaries of loan 1.
QStringList Summaries(tMemorySession& m)
{
    QStringList out;
    for (const tPereRaschetRow& r : m.Port.ReadPereRaschet(1))
        out << QStringLiteral("summary %1 %2 %3 %4").arg(FormatDate(r.lData), Money(r.lSa), Money(r.lS), Money(r.lSp));
    return out;
}

// The log from its last summary block on.
QStringList LastSummary(const QStringList& log)
{
    return log.mid(log.lastIndexOf(QStringLiteral("---------------------------------")));
}

tDosrSeries Series(const char* start, const char* summa, int metod, tPovtor povtor, const char* until, bool test = false)
{
    tDosrSeries s;
    s.Start = D(start);
    s.Summa = ParseSumma2(QString::fromLatin1(summa));
    s.Metod = metod;
    s.Test = test;
    s.Povtor = povtor;
    s.Until = D(until);
    return s;
}

// The last payment's working-day date of the schedule in memory.
TDateTime Konec(const tMemorySession& m)
{
    return m.Kredit.GetDataWS(m.Kredit.LastPlatez());
}

} // namespace

Q_DECLARE_METATYPE(tDosrSeries)

class TestDosrSeries : public QObject {
    Q_OBJECT

private slots:
    // The series enters each repayment as "Внести" does: the same rows in
    // memory and stored, the same shadow account; and, with no other
    // repayment after its start, the same summaries stored and the same
    // log, line for line. Around a repayment entered before it, on a later
    // date, the recalculation runs once, at the end: one summary, the same
    // as the last of those entered one by one.
    void a_series_equals_its_repayments_entered_one_by_one_data()
    {
        QTest::addColumn<QString>("loan");            // amount/rate/term, issued 15.01.2019
        QTest::addColumn<tDosrSeries>("series");
        QTest::addColumn<QString>("before");          // an earlier repayment "date:amount", or ""
        QTest::newRow("5 000 monthly on 1 500 000 / 11,9 % / 240, the payment")
            << "1500000/11,9/240" << Series("15.02.2019", "5000", 0, tPovtor::Mesyac, "14.12.2038") << "";
        QTest::newRow("5 000 monthly, the term")
            << "1500000/11,9/240" << Series("15.02.2019", "5000", 1, tPovtor::Mesyac, "14.12.2038") << "";
        QTest::newRow("quarterly on the 20th, rows of their own")
            << "300000/9,5/60" << Series("20.03.2019", "20000", 1, tPovtor::Kvartal, "20.12.2022") << "";
        QTest::newRow("yearly test payments")
            << "300000/9,5/60" << Series("01.06.2019", "30000", 0, tPovtor::God, "01.06.2022", true) << "";
        QTest::newRow("after an earlier repayment")
            << "300000/9,5/60" << Series("15.08.2019", "7000", 0, tPovtor::Mesyac, "15.06.2020") << "10.05.2019:25000";
        QTest::newRow("around a later repayment")
            << "300000/9,5/60" << Series("15.02.2019", "7000", 1, tPovtor::Mesyac, "15.12.2019") << "10.05.2019:25000";
    }
    void a_series_equals_its_repayments_entered_one_by_one()
    {
        QFETCH(QString, loan);
        QFETCH(tDosrSeries, series);
        QFETCH(QString, before);
        const QStringList p = loan.split(QLatin1Char('/'));
        tMemorySession a;
        tMemorySession b;
        for (tMemorySession* m : {&a, &b}) {
            m->Raschet(qPrintable(p[0]), qPrintable(p[1]), qPrintable(p[2]), "15.01.2019");
            if (!before.isEmpty())
                m->Commands().VnestiDosr(D(qPrintable(before.section(QLatin1Char(':'), 0, 0))), before.section(QLatin1Char(':'), 1), 1, false);
            m->View.Log.clear();
        }

        const tSeriesAnswer foretold = a.Commands().SeriesWhatIf(series);
        QCOMPARE(a.View.Log, QStringList());
        const tSeriesAnswer done = a.Commands().VnestiSeries(series);

        int entered = 0;
        for (const TDateTime d : b.Commands().SeriesPlan(series)) {
            if (b.Commands().AfterLastPlatez(d)) break;
            b.Commands().VnestiDosr(d, FormatFixedLocale(series.Summa, 2), series.Metod, series.Test);
            ++entered;
        }
        QVERIFY(entered > 1);
        QCOMPARE(done.Count, entered);
        QCOMPARE(State(a), State(b));
        const bool around = QTest::currentDataTag() == QLatin1String("around a later repayment");
        if (around) {
            QCOMPARE(a.View.Log.filter(QStringLiteral("Дата перерасчета: ")).size(), 1);
            QCOMPARE(LastSummary(a.View.Log), LastSummary(b.View.Log));
            QCOMPARE(Summaries(a).last(), Summaries(b).last());
        } else {
            QCOMPARE(a.View.Log, b.View.Log);
            QCOMPARE(Summaries(a), Summaries(b));
        }
        // The questions "Внести" asks of an amount above the debt, the
        // series does not: it showed the series first.
        QVERIFY(a.View.Questions.isEmpty());

        // The what-if told what entering did, and the saving the log tells.
        QCOMPARE(foretold.Count, done.Count);
        QCOMPARE(foretold.Konec, done.Konec);
        QCOMPARE(Money(foretold.Ekonomiya), Money(done.Ekonomiya));
        QCOMPARE(Money(foretold.NovPlatez), Money(done.NovPlatez));
        QCOMPARE(done.Konec, Konec(a));
        QString saving;
        for (const QString& l : a.View.Log)
            if (l.startsWith(QStringLiteral("Экономия: "))) saving = l;
        QCOMPARE(saving, QStringLiteral("Экономия: ") + FormatCurrency2(done.Ekonomiya));
    }

    // 100 000 at 12 % for 12 months from 15.01.2019 pays 8 884,88 a month
    // (0,01 × 1,01^12 / (1,01^12 − 1) × 100 000). 30 000 more each month from
    // 15.02 shortening the term, by hand (interest on the kopeck balance ×
    // 0,12 × days / 365):
    //   15.02: 100 000 × 31 days = 1 019,1781; 100 000 − 8 884,88 + 1 019,1781
    //          − 30 000 = 62 134,2981
    //   15.03: 62 134,30 × 28 = 571,9825; 62 134,2981 − 38 884,88 + 571,9825
    //          = 23 821,4006
    //   15.04: 23 821,40 × 31 = 242,7825; after the payment 23 821,4006 −
    //          8 884,88 + 242,7825 = 15 179,3031, owed 15 179,30: the third
    //          repayment is reduced to it and pays the loan off that day,
    //          8 884,88 + 15 179,30 = 24 064,18 in all.
    // The series' dates run to 14.01.2020, the day before the last payment:
    // 15.02 to 15.12.2019, eleven; eight are left.
    void a_series_past_the_payoff_stops_there_with_a_notice()
    {
        tMemorySession m;
        m.Raschet("100000", "12", "12", "15.01.2019");
        QCOMPARE(FormatFixed(m.Kredit.GetSa(), 2), QStringLiteral("8884.88"));
        tDosrSeries s = Series("15.02.2019", "30000", 1, tPovtor::Mesyac, "15.02.2019");
        s.Until = m.Commands().DosrLastDate();
        QCOMPARE(FormatDate(s.Until), QStringLiteral("14.01.2020"));
        const tSeriesAnswer a = m.Commands().VnestiSeries(s);
        QCOMPARE(a.Planned, 11);
        QCOMPARE(a.Count, 3);
        QVERIFY(a.Stopped);
        QVERIFY(a.Pogashen);
        QCOMPARE(FormatDate(a.Konec), QStringLiteral("15.04.2019"));
        QCOMPARE(a.Notice, QStringLiteral("Кредит погашается 15.04.2019: из 11 досрочных платежей серии вносится 3, "
                                          "на даты после этого платежи не вносятся"));
        QCOMPARE(m.Kredit.LastPlatez(), 3);
        QCOMPARE(FormatFixed(m.Kredit.GetEzemesPlatez(3), 2), QStringLiteral("24064.18"));
        QCOMPARE(FormatFixed(m.Kredit.GetEzemesPlatez(2), 2), QStringLiteral("38884.88"));
        QCOMPARE(m.View.Status, QStringLiteral("Кредит погашен"));
        // Three ordinary merged rows, each removable on its own: without
        // the second, the third's 15 179,30 no longer closes the loan.
        QCOMPARE(m.Port.CountDosrPlatez(1), 3);
        m.Commands().DeletePlatez(2);
        QCOMPARE(m.Port.CountDosrPlatez(1), 2);
        QVERIFY(!m.Kredit.GetPogashen());
        QCOMPARE(m.Kredit.PlatezMetod(2), 0);
    }

    // A test payment that pays the loan off cuts a later stored repayment
    // out of the schedule in memory, not out of the table: a series
    // entered meanwhile numbers its rows after it and keeps it, and it
    // comes back when the test payment goes.
    void a_series_keeps_a_stored_repayment_a_test_payoff_cut_off()
    {
        tMemorySession m;
        m.Raschet("300000", "9,5", "60", "15.01.2019");
        m.Commands().VnestiDosr(D("20.06.2019"), QStringLiteral("20000"), 1, false);
        const Currency all = m.Commands().PayoffOn(D("20.03.2019")).Summa;
        m.Commands().VnestiDosr(D("20.03.2019"), FormatFixedLocale(all, 2), 1, true);
        QVERIFY(m.Kredit.GetPogashen());
        QCOMPARE(m.Port.CountDosrPlatez(1), 1);
        m.Commands().VnestiSeries(Series("20.02.2019", "1000", 1, tPovtor::Mesyac, "10.03.2019"));
        QStringList stored;
        for (const tStoredPlatez& p : m.Port.ReadDosrPlatez(1))
            stored << QStringLiteral("%1 %2 %3").arg(p.Item.lNum).arg(FormatDate(p.Item.lDataNS), FormatFixed(p.Item.lEzemesPlatez, 2));
        stored.sort();
        QCOMPARE(stored, (QStringList{"61 20.06.2019 20000.00", "62 20.02.2019 1000.00"}));
        // Without the test payoff the June repayment is in the schedule again.
        for (int i = m.Kredit.LastPlatez(); i >= 1; --i)
            if (m.Kredit.GetTest(i)) m.Commands().DeletePlatez(i);
        bool june = false;
        for (int i = 1; i <= m.Kredit.LastPlatez(); ++i)
            june = june || (m.Kredit.PlatezMetod(i) == 1 && m.Kredit.GetDataNS(i) == D("20.06.2019"));
        QVERIFY(june);
    }

    // A test series' rows are test payments, each made stored on its own.
    void a_test_series_rows_convert_one_by_one()
    {
        tMemorySession m;
        m.Raschet("300000", "9,5", "60", "15.01.2019");
        const tSeriesAnswer a = m.Commands().VnestiSeries(Series("20.02.2019", "10000", 1, tPovtor::Kvartal, "20.11.2019", true));
        QCOMPARE(a.Count, 4);
        QCOMPARE(m.Port.CountDosrPlatez(1), 0);
        std::vector<int> tests;
        for (int i = 1; i <= m.Kredit.LastPlatez(); ++i)
            if (m.Kredit.PlatezMetod(i) == 1 && m.Kredit.GetTest(i)) tests.push_back(i);
        QCOMPARE(int(tests.size()), 4);
        m.Commands().ConvertToPost(tests[1]);
        QCOMPARE(m.Port.CountDosrPlatez(1), 1);
        QCOMPARE(FormatDate(m.Port.ReadDosrPlatez(1).front().Item.lDataNS), QStringLiteral("20.05.2019"));
    }

    // A test series meets a stored repayment's row: refused with that date,
    // and nothing of the series stays, stored or in memory.
    void a_refusal_on_any_date_keeps_everything()
    {
        tMemorySession m;
        m.Raschet("300000", "9,5", "60", "15.01.2019");
        m.Commands().VnestiDosr(D("17.06.2019"), QStringLiteral("10000"), 0, false);
        const QStringList state = State(m);
        QString error;
        try {
            m.Commands().VnestiSeries(Series("17.02.2019", "1000", 0, tPovtor::Mesyac, "15.12.2019", true));
        } catch (const tInputError& e) {
            error = e.Message();
        }
        // 15.06.2019 is a Saturday: the payment, and the stored repayment
        // merged into it, are on Monday the 17th, the series' fifth date.
        QCOMPARE(error, QStringLiteral("17.06.2019: На эту дату уже внесен досрочный платеж. Пробный платеж внесите на другую дату."));
        // (The log lines the first four wrote are the window's to put
        // back, as after any failed command.)
        QCOMPARE(State(m), state);
    }

    void bad_series_are_refused_data()
    {
        QTest::addColumn<tDosrSeries>("series");
        QTest::addColumn<QString>("message");
        QTest::newRow("until before the start")
            << Series("15.03.2019", "1000", 0, tPovtor::Mesyac, "14.03.2019") << "Дата «до» раньше даты первого досрочного платежа";
        QTest::newRow("until after the term")
            << Series("15.03.2019", "1000", 0, tPovtor::Mesyac, "15.01.2020") << "Дата «до» позже даты закрытия кредита";
        QTest::newRow("start on the issue day")
            << Series("15.01.2019", "1000", 0, tPovtor::Mesyac, "15.06.2019")
            << "Дата погашения совпадает с датой открытия кредита: досрочный платеж можно внести начиная с 16.01.2019";
        QTest::newRow("nothing")
            << Series("15.03.2019", "0", 0, tPovtor::God, "15.06.2019") << "Сумма досрочного платежа должна быть больше нуля";
    }
    void bad_series_are_refused()
    {
        QFETCH(tDosrSeries, series);
        QFETCH(QString, message);
        tMemorySession m;
        m.Raschet("100000", "12", "12", "15.01.2019");
        const QStringList state = State(m);
        for (const bool enter : {false, true}) {
            QString error;
            try {
                if (enter) m.Commands().VnestiSeries(series);
                else m.Commands().SeriesWhatIf(series);
            } catch (const tInputError& e) {
                error = e.Message();
            }
            QCOMPARE(error, message);
        }
        QCOMPARE(State(m), state);
    }

    // The dates count from the start: a 31st stays the last day of a short
    // month and comes back after it.
    void series_dates()
    {
        QStringList got;
        for (const TDateTime d : SeriesDates(Series("31.01.2019", "1", 0, tPovtor::Mesyac, "31.05.2019"))) got << FormatDate(d);
        QCOMPARE(got, (QStringList{"31.01.2019", "28.02.2019", "31.03.2019", "30.04.2019", "31.05.2019"}));
        got.clear();
        for (const TDateTime d : SeriesDates(Series("29.02.2020", "1", 0, tPovtor::God, "28.02.2024"))) got << FormatDate(d);
        QCOMPARE(got, (QStringList{"29.02.2020", "28.02.2021", "28.02.2022", "28.02.2023"}));
        got.clear();
        for (const TDateTime d : SeriesDates(Series("10.01.2019", "1", 0, tPovtor::Kvartal, "10.10.2019"))) got << FormatDate(d);
        QCOMPARE(got, (QStringList{"10.01.2019", "10.04.2019", "10.07.2019", "10.10.2019"}));
        QCOMPARE(SeriesDates(Series("10.01.2019", "1", 0, tPovtor::Net, "10.10.2019")).size(), size_t(1));
    }

    // The answer entered through the command reaches the goal; a kopeck
    // less, entered the same way, does not. Nothing changes while asking.
    void a_goal_answer_entered_reaches_it_and_a_kopeck_less_does_not_data()
    {
        QTest::addColumn<QString>("loan");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("by");        // a date, or "" for the payment goal
        QTest::addColumn<QString>("platez");
        QTest::newRow("paid off by 15.01.2030, with each payment")
            << "1500000/11,9/240" << "15.02.2019" << "15.01.2030" << "";
        QTest::newRow("paid off by 01.07.2021, on the 20th") << "300000/9,5/60" << "20.02.2019" << "01.07.2021" << "";
        QTest::newRow("a payment of at most 10 000 on a payment date")
            << "1500000/11,9/240" << "15.02.2019" << "" << "10000";
        QTest::newRow("a payment of at most 4 000 between payments") << "300000/9,5/60" << "20.02.2019" << "" << "4000";
    }
    void a_goal_answer_entered_reaches_it_and_a_kopeck_less_does_not()
    {
        QFETCH(QString, loan);
        QFETCH(QString, start);
        QFETCH(QString, by);
        QFETCH(QString, platez);
        const QStringList p = loan.split(QLatin1Char('/'));
        const auto fresh = [&](tMemorySession& m) {
            m.Raschet(qPrintable(p[0]), qPrintable(p[1]), qPrintable(p[2]), "15.01.2019");
        };
        tMemorySession asked;
        fresh(asked);
        const QStringList state = State(asked);
        const Currency most = platez.isEmpty() ? Currency() : ParseSumma2(platez);
        const tGoalAnswer g = by.isEmpty() ? asked.Commands().GoalPayment(D(qPrintable(start)), most)
                                           : asked.Commands().GoalByDate(D(qPrintable(start)), D(qPrintable(by)));
        QCOMPARE(State(asked), state);
        QVERIFY(!g.Nothing);
        QCOMPARE(g.Series.Summa.Raw() % 100, int64_t(0));   // whole kopecks
        QCOMPARE(g.Series.Start, D(qPrintable(start)));

        const auto reaches = [&](Currency summa) {
            tMemorySession m;
            fresh(m);
            tDosrSeries s = g.Series;
            s.Summa = summa;
            const tSeriesAnswer r = m.Commands().VnestiSeries(s);
            if (!by.isEmpty()) return Konec(m) <= D(qPrintable(by));
            return r.Pogashen || SettledPlatez(m.Kredit, s.Start) <= most;
        };
        QVERIFY(reaches(g.Series.Summa));
        QVERIFY(!reaches(g.Series.Summa - Currency::FromRaw(100)));
        if (!by.isEmpty()) {
            QCOMPARE(int(g.Series.Povtor), int(tPovtor::Mesyac));
            QCOMPARE(g.Series.Metod, 1);
        } else {
            QCOMPARE(int(g.Series.Povtor), int(tPovtor::Net));
            QCOMPARE(g.Series.Metod, 0);
            QVERIFY(!g.Result.Pogashen);
            QVERIFY(g.Result.NovPlatez <= most);
        }
    }

    // Started on a payment's date, a monthly series goes with the payments,
    // to the working day each is moved to: merged into every one, none of
    // them a row of its own that only prepays the payment. The goal by date
    // then asks about what the annuity says: 300 000 at 12,9 % for 36
    // months pays 10 093,74 a month, for 24 months 14 248,46
    // (300 000 * i / (1 - (1 + i)^-n), i = 0,129 / 12), so about 4 154,72
    // more with each of the 24 payments from 15.04.2026 (interest by days
    // moves it a little).
    void a_series_from_a_payment_date_goes_with_the_payments()
    {
        tMemorySession m;
        m.Settings.UseCalendar = true;   // weekends move the payments
        m.Raschet("300000", "12,9", "36", "15.03.2026");
        const tDosrSeries s = Series("15.04.2026", "1000", 1, tPovtor::Mesyac, "15.12.2026");
        QStringList dates;
        for (const TDateTime d : m.Commands().SeriesPlan(s)) dates << FormatDate(d);
        // 15.08.2026 is a Saturday, 15.11.2026 a Sunday.
        QCOMPARE(dates, QStringList({"15.04.2026", "15.05.2026", "15.06.2026", "15.07.2026", "17.08.2026",
                                     "15.09.2026", "15.10.2026", "16.11.2026", "15.12.2026"}));
        // Started between payments, the series keeps its own day.
        QCOMPARE(m.Commands().SeriesPlan(Series("16.04.2026", "1000", 1, tPovtor::Mesyac, "16.08.2026")).back(),
                 D("16.08.2026"));

        const tGoalAnswer g = m.Commands().GoalByDate(D("15.04.2026"), D("15.03.2028"));
        const double answer = double(g.Series.Summa.ToLD());
        // Within 0,3 %: days counted twice after each moved payment asked
        // 4 178,36 (0,57 % over), the nominal days 5 228,90.
        QVERIFY2(std::abs(answer - 4154.72) < 0.003 * 4154.72, qPrintable(FormatCurrency2(g.Series.Summa)));
        // Shortening the term keeps the payment: every payment up to the
        // payoff carries a repayment, and the one in force is still the
        // loan's 10 093,74, not the last payment's remainder.
        QCOMPARE(FormatFixed(g.Result.NovPlatez, 2), QStringLiteral("10093.74"));
        m.Commands().VnestiSeries(g.Series);
        const tKredit& k = m.Kredit;
        for (int i = 1; i < k.PlatezCount(); ++i)
            QVERIFY2(k.PlatezMetod(i) != RowClass::Separate, qPrintable(FormatDate(k.GetDataWS(i))));
        QVERIFY(Konec(m) <= D("15.03.2028"));
    }

    // Goals the loan meets already, and goals no amount reaches but the
    // payoff itself.
    void goals_met_without_repayments_and_by_the_payoff()
    {
        tMemorySession m;
        m.Raschet("100000", "12", "12", "15.01.2019");
        QVERIFY(m.Commands().GoalByDate(D("15.02.2019"), D("15.01.2020")).Nothing);
        QVERIFY(m.Commands().GoalPayment(D("15.02.2019"), ParseSumma2(QStringLiteral("8884,88"))).Nothing);
        QVERIFY(!m.Commands().GoalPayment(D("15.02.2019"), ParseSumma2(QStringLiteral("8884,87"))).Nothing);
        // Paid off by the first date: the debt then, after payment 1,
        // 100 000 − 8 884,88 + 1 019,1781 = 92 134,2981, owed as 92 134,30;
        // a balance of a kopeck or less counts as paid, so 92 134,29 (which
        // leaves 0,0081) is enough and 92 134,28 (0,0181) is not.
        QCOMPARE(FormatFixed(m.Commands().PayoffOn(D("15.02.2019")).Summa, 2), QStringLiteral("92134.30"));
        const tGoalAnswer g = m.Commands().GoalByDate(D("15.02.2019"), D("15.02.2019"));
        QVERIFY(g.Result.Pogashen);
        QCOMPARE(g.Result.Count, 1);
        QCOMPARE(FormatFixed(g.Series.Summa, 2), QStringLiteral("92134.29"));
    }
};

QTEST_MAIN(TestDosrSeries)
#include "tst_dosr_series.moc"
