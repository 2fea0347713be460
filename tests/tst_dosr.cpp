// Early repayments: merging and separate rows, the debt question, cases A
// and B, payoff, the full recalculation, removal and conversion.

#include "app/session.h"
#include "calendar/calendar.h"
#include "core/errors.h"
#include "engine/chartseries.h"
#include "core/textforms.h"
#include "exchange/csvexport.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QRegularExpression>

#include <cmath>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The engine on the in-memory store: these tests are about the repayment
// rules, not the database (the end-to-end ones below start a real program
// folder).
struct tLoan {
    tMemorySession s;
    tFakeView& view = s.View;
    explicit tLoan(const char* summa = "100000", const char* srok = "12", const char* stavka = "14,5",
                   const char* data = "15.01.2019")
    {
        tKreditInput in;
        in.Summa = QString::fromLatin1(summa);
        in.GodStavka = QString::fromLatin1(stavka);
        in.Srok = QString::fromLatin1(srok);
        in.Data = D(data);
        s.Commands().ButtonRaschet(in);
    }
    tEngine& e() { return s.Commands(); }
    tKredit& k() { return s.Kredit; }
    tMemoryPort& store() { return *s.Store; }
    // The dialog's "Внести": reduce the payment (0) or the term (1).
    void Vnesti(const char* data, const char* summa, int metod, bool test = false)
    {
        e().VnestiDosr(D(data), QString::fromUtf8(summa), metod, test);
    }
    int IndexByDate(const char* data) const
    {
        const TDateTime d = D(data);
        for (int i = 0; i < s.Kredit.PlatezCount(); ++i)
            if (s.Kredit.GetDataNS(i) == d && s.Kredit.PlatezMetod(i) == 1) return i;
        return -1;
    }
    QString LogLine(const QString& prefix) const
    {
        for (int i = int(view.Log.size()) - 1; i >= 0; --i)
            if (view.Log[i].startsWith(prefix)) return view.Log[i].mid(prefix.size());
        return QString();
    }
    std::vector<tStoredPlatez> Stored()
    {
        tPortScope scope(*s.Store);
        return store().ReadAllPlatez(s.Commands().SelNumKredit);
    }
    // The loan's stored schedule rows.
    QStringList StoredRows(int num = 1)
    {
        tPortScope scope(*s.Store);
        QStringList out;
        for (const tStoredPlatez& r : store().ReadAllPlatez(num))
            out << QStringLiteral("%1 %2 %3 %4 %5 %6").arg(r.Item.lNum).arg(r.Item.lDosroch)
                       .arg(FormatDate(r.Item.lDataNS), FormatFixed(r.Item.lEzemesPlatez, 4),
                            FormatFixed(r.Item.lOstatok, 4), r.Item.lDopoln);
        return out;
    }
    // What the tables hold of the loan: its rows, shadow account and summaries.
    QStringList Snapshot(int num = 1)
    {
        QStringList out = StoredRows(num);
        tPortScope scope(*s.Store);
        for (const tTenevoyRow& t : store().ReadTenevoy(num))
            out << FormatDate(t.lData) + QLatin1Char(' ') + FormatFixed(t.lOstatok, 4);
        for (const tPereRaschetRow& p : store().ReadPereRaschet(num))
            out << FormatDate(p.lData) + QLatin1Char(' ') + FormatFixed(p.lS, 4);
        return out;
    }
    QStringList Nums() const
    {
        QStringList out;
        for (int i = 0; i < s.Kredit.PlatezCount(); ++i) out << QString::number(s.Kredit.GetNum(i));
        return out;
    }
};

QString RowsText(const tKredit& k)
{
    QStringList out;
    for (int i = 0; i < k.PlatezCount(); ++i)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                   .arg(k.GetNum(i)).arg(k.GetDosroch(i)).arg(FormatDate(k.GetDataWS(i)))
                   .arg(FormatFixed(k.GetEzemesPlatez(i), 4)).arg(FormatFixed(k.GetProcent(i), 4))
                   .arg(FormatFixed(k.GetOstatok(i), 4)).arg(k.GetDopoln(i));
    return out.join(QLatin1Char('\n'));
}

// What a schedule's rows add up to beyond the amount lent: a saving
// compares two of these, the loan without repayments and with them.
Currency RowsOverpayment(const tKredit& k, const char* summa)
{
    Currency paid;
    for (int i = 1; i < k.PlatezCount(); ++i) paid += k.GetEzemesPlatez(i);
    return paid - C(summa);
}

Currency Economy(const tLoan& l)
{
    QString t = l.LogLine(QStringLiteral("Экономия: "));
    t.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(QStringLiteral("₽")).remove(QLatin1Char(' '));
    return ParseDecimal(t, QLatin1Char(','));
}

} // namespace

class TestDosr : public QObject {
    Q_OBJECT

private slots:
    void a_repayment_on_a_payment_date_merges_into_that_row()
    {
        tLoan l;
        const Currency scheduled = l.k().GetEzemesPlatez(2);   // 15.03.2019, a Friday
        {
            tPortScope scope(*l.s.Store);
            l.e().AddDosr(1, l.e().NextDosrNum(), C("5000"), D("15.03.2019"), true, false);
            l.e().AddDosr(1, l.e().NextDosrNum(), C("1250.5"), D("15.03.2019"), true, false);
            scope.Commit();
        }
        QCOMPARE(l.k().PlatezCount(), 13);
        QCOMPARE(int(l.k().GetDosroch(2)), 2);
        QCOMPARE(l.k().GetEzemesPlatez(2), scheduled + C("6250.50"));
        QCOMPARE(l.k().GetDopoln(2), QStringLiteral("{DOP/") + FormatFixed(scheduled, 4) + QStringLiteral(":5000.00;1250.50}"));
        QCOMPARE(tEngine::ReadDopoln(l.k().GetDopoln(2)), C("6250.50"));
        // The full recalculation replays it as one amount.
        {
            tPortScope scope(*l.s.Store);
            l.e().RaschetFull();
            scope.Commit();
        }
        QCOMPARE(l.k().GetDopoln(2), QStringLiteral("{DOP/") + FormatFixed(scheduled, 4) + QStringLiteral(":6250.50}"));
        const auto stored = l.Stored();
        QCOMPARE(stored[2].Item.lDopoln, l.k().GetDopoln(2));
        QCOMPARE(int(stored[2].Item.lDosroch), 2);
    }

    void dopoln_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("sum");    // empty: refused
        QTest::newRow("two amounts") << "{DOP/12345.6700:5000.00;1250.50}" << "6250.50";
        QTest::newRow("lower case") << "{dop/100.0000:1.00}" << "1.00";
        QTest::newRow("text before the tag") << "x{DOP/100.0000:2.50}" << "2.50";
        QTest::newRow("text after the brace") << "{DOP/100.0000:1.00}x" << "";
        QTest::newRow("no colon") << "{DOP/100.0000}" << "";
        QTest::newRow("not a number") << "{DOP/100.0000:abc}" << "";
    }
    void dopoln_text()
    {
        QFETCH(QString, text);
        QFETCH(QString, sum);
        if (sum.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(tError, tEngine::ReadDopoln(text));
            return;
        }
        QCOMPARE(tEngine::ReadDopoln(text), ParseDecimal(sum, QLatin1Char('.')));
    }

    void a_repayment_on_the_nominal_date_of_a_moved_payment_gets_its_own_row()
    {
        tLoan l;
        QCOMPARE(FormatDate(l.k().GetDataWS(5)), QStringLiteral("17.06.2019"));   // 15.06 is a Saturday
        l.Vnesti("15.06.2019", "3000", 1);
        QCOMPARE(l.k().PlatezCount(), 14);
        QCOMPARE(l.k().PlatezMetod(5), 0);
        QCOMPARE(l.k().PlatezMetod(6), 1);
        QCOMPARE(l.k().GetDataNS(6), D("15.06.2019"));
        QCOMPARE(int(l.k().GetNum(6)), 13);
    }

    // A payment moved off a Saturday (15.06.2019 to Monday 17.06) that
    // carries a repayment accrues up to 17.06; the next early row's interest
    // starts there. It started at 15.06, so 16.06 and 17.06 were charged
    // twice: 28 days to 15.07 counted as 30, 14 to 01.07 as 16.
    void after_a_moved_payment_with_a_repayment_no_day_is_charged_twice_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<int>("days");
        QTest::newRow("merged into the next payment") << "15.07.2019" << 28;
        QTest::newRow("a row of its own") << "01.07.2019" << 14;
    }
    void after_a_moved_payment_with_a_repayment_no_day_is_charged_twice()
    {
        QFETCH(QString, data);
        QFETCH(int, days);
        tLoan l;
        l.Vnesti("17.06.2019", "10000", 1);
        QCOMPARE(l.k().PlatezMetod(5), int(RowClass::Merged));
        QCOMPARE(FormatDate(l.k().GetDataWS(5)), QStringLiteral("17.06.2019"));
        // The balance after the moved payment, times 14,5 % over the days
        // on a 365-day year.
        const long double balance = l.k().GetOstatok(5).ToLD();
        const long double expected = balance * 0.145L * days / 365.0L;
        // The payoff on 01.07 counts the same 14 days.
        const long double payoff = l.e().PayoffOn(D("01.07.2019")).Procent.ToLD();
        QVERIFY2(std::fabs(double(payoff - balance * 0.145L * 14 / 365.0L)) < 0.01, qPrintable(QString::number(double(payoff))));

        l.Vnesti(qPrintable(data), "5000", 1);
        QCOMPARE(l.k().GetDataNS(6), D(qPrintable(data)));
        const long double got = l.k().GetNachislProc(6).ToLD();
        QVERIFY2(std::fabs(double(got - expected)) < 0.01,
                 qPrintable(QStringLiteral("%1 against %2").arg(double(got), 0, 'f', 4).arg(double(expected), 0, 'f', 4)));
    }

    void two_separate_repayments_on_one_day_share_a_row_data()
    {
        QTest::addColumn<bool>("test");
        QTest::newRow("stored") << false;
        QTest::newRow("test") << true;
    }
    void two_separate_repayments_on_one_day_share_a_row()
    {
        QFETCH(bool, test);
        tLoan l;
        {
            tPortScope scope(*l.s.Store);
            l.e().AddDosr(1, l.e().NextDosrNum(), C("1000"), D("10.02.2019"), true, test);
            l.e().AddDosr(0, l.e().NextDosrNum(), C("2000"), D("10.02.2019"), true, test);
            scope.Commit();
        }
        QCOMPARE(l.k().PlatezCount(), 14);
        const int i = l.IndexByDate("10.02.2019");
        QCOMPARE(i, 1);
        QCOMPARE(l.k().GetEzemesPlatez(i), C("3000"));
        QCOMPARE(int(l.k().GetDosroch(i)), 5);   // the second one's method
        QCOMPARE(l.k().GetTest(i), test);
    }

    void the_debt_question()
    {
        // The debt on 10.05.2019, as the question names it; asked before
        // the command, which then gets the answer.
        QString debtText;
        {
            tLoan l;
            const QString before = RowsText(l.k());
            const QString question = l.e().AboveDebtQuestion(D("10.05.2019"), C("1000000"));
            // The debt as a person reads it: grouped, with the decimal comma.
            const QRegularExpression re(
                QStringLiteral("^Вы пытаетесь погасить сумму более оставшейся. Уменьшить до (\\d{1,3}(?:\u00A0\\d{3})*,\\d\\d)\\?$"));
            const auto m = re.match(question);
            QVERIFY2(m.hasMatch(), qPrintable(question));
            debtText = m.captured(1);
            // Cancel: the repayment is left out and the schedule stays.
            const tDosrOutcome o = l.e().AddRepayment(D("10.05.2019"), C("1000000"), 1, false, tAboveDebt::Decline);
            QVERIFY(o.Kind == tDosrOutcome::tKind::Refused);
            QCOMPARE(RowsText(l.k()), before);
            QVERIFY(l.view.Questions.isEmpty());   // the engine itself asks nothing
        }
        const Currency debt = ParseSumma2(debtText);
        {
            tLoan l;
            QCOMPARE(l.e().AboveDebtQuestion(D("10.05.2019"), debt), QString());
            const tDosrOutcome o = l.e().AddRepayment(D("10.05.2019"), debt, 1, false);
            QVERIFY(o.Kind == tDosrOutcome::tKind::Applied);
            QCOMPARE(o.Summa, debt);
            QVERIFY(l.k().GetPogashen());
        }
        {
            tLoan l;
            QVERIFY(!l.e().AboveDebtQuestion(D("10.05.2019"), debt + C("0.01")).isEmpty());
            const tDosrOutcome o = l.e().AddRepayment(D("10.05.2019"), debt + C("0.01"), 1, false, tAboveDebt::Reduce);
            QVERIFY(o.Kind == tDosrOutcome::tKind::Reduced);
            QCOMPARE(o.Summa, debt);
            const int i = l.IndexByDate("10.05.2019");
            QCOMPARE(l.k().GetEzemesPlatez(i), debt);   // OK applies exactly the debt
        }
        {
            // The dialog's road: the question through the view, then the command.
            tLoan l;
            l.view.Answers = {true};
            const tDosrOutcome o = l.e().VnestiDosr(D("10.05.2019"), FormatFixed(debt + C("0.01"), 2), 1, false);
            QCOMPARE(l.view.Questions.size(), 1);
            QVERIFY(o.Kind == tDosrOutcome::tKind::Reduced);
            QCOMPARE(o.Summa, debt);
        }
    }

    // What each repayment became, as the command answers it: the tool's
    // notices read these instead of the schedule.
    void a_repayment_tells_what_became_of_it()
    {
        tLoan l;
        // The debt on 10.05.2019 with nothing repaid before it.
        const Currency debt = l.e().PayoffOn(D("10.05.2019")).Summa;
        // 1000 on 10.03.2019: entered as given.
        tDosrOutcome o = l.e().AddRepayment(D("10.03.2019"), C("1000"), 1, false);
        QVERIFY(o.Kind == tDosrOutcome::tKind::Applied);
        QCOMPARE(o.Summa, C("1000"));
        QVERIFY(o.Unreached.empty());
        // 100 on 10.06.2019, then a million on 10.05.2019 that pays the loan
        // off a month sooner: the June one is no longer reached.
        l.e().AddRepayment(D("10.06.2019"), C("100"), 0, false);
        const Currency debtNow = l.e().PayoffOn(D("10.05.2019")).Summa;
        QVERIFY(debtNow < debt);   // the March thousand lowered it
        o = l.e().AddRepayment(D("10.05.2019"), C("1000000"), 1, false);
        QVERIFY(o.Kind == tDosrOutcome::tKind::Reduced);
        QCOMPARE(o.Summa, debtNow);
        QCOMPARE(o.Unreached, std::vector<TDateTime>{D("10.06.2019")});
        QVERIFY(l.k().GetPogashen());
        // After the payoff: refused, naming the loan's end; nothing changes.
        const QStringList rows = CsvExportLines(l.k());
        o = l.e().AddRepayment(D("20.07.2019"), C("100"), 1, false);
        QVERIFY(o.Kind == tDosrOutcome::tKind::Refused);
        QVERIFY2(o.Message.startsWith(QStringLiteral("Кредит погашен 10.05.2019")), qPrintable(o.Message));
        QCOMPARE(CsvExportLines(l.k()), rows);
        // A date outside the term is bad input, not an outcome.
        QVERIFY_THROWS_EXCEPTION(tInputError, l.e().AddRepayment(D("15.01.2020"), C("100"), 1, false));
    }

    void payoff_by_an_early_repayment()
    {
        tLoan l;
        l.Vnesti("10.05.2019", "1000000", 1);
        QVERIFY(l.k().GetPogashen());
        QCOMPARE(l.view.Status, QStringLiteral("Кредит погашен"));
        QVERIFY(!l.view.DosrEnabled);
        const int i = l.IndexByDate("10.05.2019");
        QCOMPARE(l.k().LastPlatez(), i);
        QCOMPARE(l.k().PlatezCount(), i + 1);
        // The stored rows after the repayment are gone; the repayment stays.
        const auto stored = l.Stored();
        for (const tStoredPlatez& r : stored) QVERIFY(r.Item.lDataNS <= D("10.05.2019"));
        QCOMPARE(stored.size(), size_t(i + 1));
        QVERIFY(!l.LogLine(QStringLiteral("Экономия: ")).isEmpty());
    }

    void case_a_reduce_term_makes_the_next_payment_interest_only()
    {
        tLoan l;
        l.Vnesti("10.02.2019", "20000", 1);
        const int m = l.IndexByDate("10.02.2019");
        const int next = m + 1;
        QCOMPARE(l.k().PlatezMetod(next), 0);
        QCOMPARE(l.k().GetEzemesPlatez(next), l.k().GetProcentOkr(next));
        QCOMPARE(l.k().GetEzemesPlatez(next + 1), l.k().GetSa());   // the payment stays, the term shrinks
        QVERIFY(l.k().GetTekSrok() < 12);
        QVERIFY(Economy(l) > Currency());
        // The command's one summary counts the shortened last payment.
        Currency total;
        for (int i = 0; i < l.k().PlatezCount(); ++i) total += l.k().GetEzemesPlatez(i);
        const QString prefix = QStringLiteral("Новая полная стоимость кредита: ");
        int summaries = 0;
        for (const QString& line : l.view.Log)
            if (line.startsWith(prefix)) {
                QCOMPARE(line.mid(prefix.size()), FormatCurrency2(total));
                ++summaries;
            }
        QCOMPARE(summaries, 1);
    }

    void case_a_reduce_payment_recalculates_the_payment()
    {
        tLoan l;
        l.Vnesti("10.02.2019", "20000", 0);
        const int m = l.IndexByDate("10.02.2019");
        const Currency nov = l.k().GetEzemesPlatez(m + 2);
        QVERIFY(nov < l.k().GetSa());
        QCOMPARE(l.LogLine(QStringLiteral(">> Ежемесячный платеж пересчитан: ")), FormatCurrency2(nov));
        // lEzemesPlatezDo x (balance after the repayment / reference balance).
        const long double ratio = static_cast<long double>(l.k().GetOstatok(m).Raw()) / l.k().GetOstatokKonec(m).Raw();
        QCOMPARE(nov, RoundHalfAway2(Currency::FromRawLD(l.k().GetEzemesPlatezDo(m).Raw() * ratio)));
        QCOMPARE(int(l.k().GetTekSrok()), 12);
        QVERIFY(Economy(l) > Currency());
    }

    void case_b_lowers_the_next_payment_by_the_amount()
    {
        tLoan l;
        const Currency scheduled = l.k().GetEzemesPlatez(2);
        l.Vnesti("10.02.2019", "5000", 1);
        const int m = l.IndexByDate("10.02.2019");
        QVERIFY(l.k().GetEzemesPlatez(m) > l.k().GetNachislProc(m));
        QCOMPARE(l.k().GetProcent(m), l.k().GetNachislProc(m));
        QCOMPARE(l.k().GetEzemesPlatez(m + 1), scheduled - C("5000"));
    }

    void a_repayment_before_the_last_payment_leaves_nothing_owing_after_it()
    {
        tLoan l;
        l.Vnesti("20.12.2019", "1000", 1);
        const int last = l.k().LastPlatez();
        QCOMPARE(l.IndexByDate("20.12.2019"), last - 1);
        QCOMPARE(l.k().GetOstatok(last), Currency());
        QVERIFY(CsvExportLines(l.k()).last().endsWith(QStringLiteral(",\"0,00\"")));
        QCOMPARE(l.k().TeloKr(last), l.k().GetOstatokOkr(last - 1));
    }

    void case_b_below_the_accrued_interest_carries_the_rest()
    {
        tLoan l;
        const Currency next = l.k().GetEzemesPlatez(2);
        l.Vnesti("10.02.2019", "100", 0);
        const int m = l.IndexByDate("10.02.2019");
        QCOMPARE(l.k().GetProcent(m), C("100"));
        QCOMPARE(l.k().GetNeoplProc(m), l.k().GetNachislProc(m) - C("100"));
        QCOMPARE(l.k().GetEzemesPlatez(m + 1), next - C("100"));
    }

    void a_small_merged_repayment_saves_money()
    {
        // 100 on a payment date, reduce term: the next payment keeps its amount.
        tLoan l;
        l.Vnesti("15.03.2019", "100", 1);
        QCOMPARE(int(l.k().GetDosroch(2)), 2);
        QCOMPARE(l.k().GetEzemesPlatez(3), l.k().GetSa());
        const Currency economy = Economy(l);
        QVERIFY2(economy > Currency(), qPrintable(FormatFixed(economy, 2)));
    }

    void small_repayments_before_a_merged_one_never_make_the_loan_dearer()
    {
        // 100 a day, reducing the payment, on 50 days from 16.01.2024; the
        // one on 15.02.2024 merges into that month's payment, which the
        // earlier ones left below the next payment.
        tLoan l("1000000", "120", "12", "15.01.2024");
        const Currency bare = l.k().GetS();
        QCOMPARE(bare, C("1721651.38"));
        Currency cost = bare;
        for (int d = 0; d < 50; ++d) {
            const TDateTime data = IncDay(D("16.01.2024"), d);
            l.e().VnestiDosr(data, QStringLiteral("100"), 0, false);
            const QString where = FormatDate(data) + QLatin1Char(' ') + FormatFixed(l.k().GetNovS(), 2);
            QVERIFY2(l.k().GetNovS() <= bare, qPrintable(where));
            // A recomputed period may book its shadow-account gain again,
            // which moves the total by a kopeck or two either way.
            QVERIFY2(l.k().GetNovS() <= cost + C("0.02"), qPrintable(where));
            cost = l.k().GetNovS();
        }
        int merged = 0;
        while (merged < l.k().PlatezCount() && l.k().PlatezMetod(merged) != 2) ++merged;
        QCOMPARE(l.k().GetDataWS(merged), D("15.02.2024"));
        QCOMPARE(l.k().GetEzemesPlatez(l.k().LastPlatez()), C("13644.75"));
        // The annuity formula's overpayment (721 651,38) is not what these
        // rows would have cost without the repayments: the saving is counted
        // from the same loan's schedule as its rows add up.
        const tLoan plain("1000000", "120", "12", "15.01.2024");
        QCOMPARE(l.LogLine(QStringLiteral("Экономия: ")),
                 FormatCurrency2(RowsOverpayment(plain.s.Kredit, "1000000") - RowsOverpayment(l.k(), "1000000")));
    }

    void a_merged_repayment_reducing_the_payment_lowers_it()
    {
        tLoan l;
        l.Vnesti("17.06.2019", "5000", 0);
        QCOMPARE(int(l.k().GetDosroch(5)), 6);
        QCOMPARE(l.k().GetEzemesPlatez(6), C("8260.60"));
        QCOMPARE(l.LogLine(QStringLiteral(">> Ежемесячный платеж пересчитан: ")), FormatCurrency2(C("8260.60")));
    }

    // 300 000 at 12,9 % for 36 months from 15.03.2026, and a second
    // repayment that reduces the payment in the period right after another
    // early one. The payment that follows must pay the balance off by the
    // loan's end: close to the annuity of the balance after the repayment
    // over the payments left (15.02.2027 pays interest only, then 25), and
    // the last payment no balloon. Counting the earlier reduction twice left
    // 38 060,49 and 15 848,20 to the last month.
    void a_second_repayment_reducing_the_payment_keeps_the_end_date_data()
    {
        QTest::addColumn<QStringList>("repayments");
        QTest::newRow("merged on 15.01, separate on 10.02")
            << QStringList{QStringLiteral("15.01.2027 20000"), QStringLiteral("10.02.2027 15000")};
        QTest::newRow("two separate ones before 15.02")
            << QStringList{QStringLiteral("05.02.2027 15000"), QStringLiteral("10.02.2027 15000")};
    }
    void a_second_repayment_reducing_the_payment_keeps_the_end_date()
    {
        QFETCH(QStringList, repayments);
        tLoan l("300000", "36", "12,9", "15.03.2026");
        for (const QString& r : repayments) {
            const QStringList p = r.split(QLatin1Char(' '));
            l.e().VnestiDosr(D(p[0].toLatin1().constData()), p[1], 0, false);
        }
        const tKredit& k = l.k();
        int last = -1;
        for (int i = 0; i < k.PlatezCount(); ++i)
            if (k.GetDataNS(i) == D("10.02.2027")) last = i;
        QVERIFY(last > 0);
        const long double balance = static_cast<long double>(k.GetOstatok(last).Raw()) / 10000.0L;
        const long double q = 0.129L / 12.0L;
        const long double annuity = balance * q / (1.0L - std::pow(1.0L + q, -25.0L));
        const long double payment = static_cast<long double>(k.GetEzemesPlatez(last + 2).Raw()) / 10000.0L;
        QVERIFY2(std::fabs(payment / annuity - 1.0L) < 0.005L,
                 qPrintable(QStringLiteral("%1 against %2").arg(double(payment)).arg(double(annuity))));
        const int end = k.LastPlatez();
        QCOMPARE(k.GetDataNS(end), D("15.03.2029"));
        const long double lastPayment = static_cast<long double>(k.GetEzemesPlatez(end).Raw()) / 10000.0L;
        QVERIFY2(lastPayment < payment * 1.03L, qPrintable(FormatCurrency2(k.GetEzemesPlatez(end))));
    }

    void two_repayments_in_one_period_reduce_the_payment_as_their_sum_does()
    {
        tLoan two("300000", "36", "12,9", "15.03.2026");
        two.Vnesti("05.02.2027", "15000", 0);
        two.Vnesti("10.02.2027", "15000", 0);
        tLoan one("300000", "36", "12,9", "15.03.2026");
        one.Vnesti("10.02.2027", "30000", 0);
        // The first 15 000 stops five days' interest sooner (about 26,50), a
        // ruble or so on each of the 25 payments.
        const Currency diff = one.k().GetEzemesPlatez(one.k().LastPlatez() - 1)
            - two.k().GetEzemesPlatez(two.k().LastPlatez() - 1);
        QVERIFY2(diff >= Currency() && diff < C("2"), qPrintable(FormatFixed(diff, 2)));
    }

    void the_order_of_entry_does_not_matter()
    {
        tLoan a;
        a.Vnesti("15.03.2019", "5000", 1);
        a.Vnesti("10.02.2019", "3000", 0);
        tLoan b;
        b.Vnesti("10.02.2019", "3000", 0);
        b.Vnesti("15.03.2019", "5000", 1);
        // The schedule as shown is the same; the interest may differ in its
        // fourth decimal, since the shadow account books a period's gain
        // each time the period is computed, and the two histories differ.
        QCOMPARE(CsvExportLines(a.k()), CsvExportLines(b.k()));
        QCOMPARE(a.LogLine(QStringLiteral("Экономия: ")), b.LogLine(QStringLiteral("Экономия: ")));
    }

    void removing_a_stored_repayment_closes_the_numbering()
    {
        tLoan l("100000", "25");
        l.Vnesti("10.06.2019", "1000", 1);   // 26
        l.Vnesti("10.03.2019", "1000", 1);   // 27, dated before 26
        l.Vnesti("10.09.2019", "1000", 1);   // 28
        QCOMPARE(int(l.k().GetNum(l.IndexByDate("10.06.2019"))), 26);
        QCOMPARE(int(l.k().GetNum(l.IndexByDate("10.03.2019"))), 27);
        QCOMPARE(int(l.k().GetNum(l.IndexByDate("10.09.2019"))), 28);
        l.e().DeletePlatez(l.IndexByDate("10.06.2019"));
        QCOMPARE(l.IndexByDate("10.06.2019"), -1);
        QCOMPARE(int(l.k().GetNum(l.IndexByDate("10.03.2019"))), 26);
        QCOMPARE(int(l.k().GetNum(l.IndexByDate("10.09.2019"))), 27);
        QStringList stored;
        for (const tStoredPlatez& r : l.Stored())
            if (r.Item.lDosroch != 0) stored << FormatDate(r.Item.lDataNS) + QLatin1Char('=') + QString::number(r.Item.lNum);
        stored.sort();
        QCOMPARE(stored, QStringList({QStringLiteral("10.03.2019=26"), QStringLiteral("10.09.2019=27")}));
    }

    void test_payments_stay_in_memory()
    {
        tLoan l;
        l.Vnesti("10.03.2019", "1000", 1);
        l.Vnesti("10.02.2019", "2000", 1, true);
        const QStringList nums = l.Nums();
        const int t = l.IndexByDate("10.02.2019");
        QVERIFY(l.k().GetTest(t));
        QCOMPARE(int(l.k().GetNum(t)), 0);
        for (const tStoredPlatez& r : l.Stored()) QVERIFY(r.Item.lDataNS != D("10.02.2019"));
        // Removing it renumbers nothing.
        l.e().DeletePlatez(t);
        QCOMPARE(l.IndexByDate("10.02.2019"), -1);
        QCOMPARE(int(l.k().GetNum(l.IndexByDate("10.03.2019"))), 13);
        QCOMPARE(l.Stored().size(), size_t(14));
    }

    void converting_a_test_payment_stores_it()
    {
        tLoan l;
        l.Vnesti("10.02.2019", "2000", 0, true);
        const int t = l.IndexByDate("10.02.2019");
        l.e().ConvertToPost(t);
        const int i = l.IndexByDate("10.02.2019");
        QVERIFY(!l.k().GetTest(i));
        QCOMPARE(int(l.k().GetDosroch(i)), 5);
        QCOMPARE(l.k().GetEzemesPlatez(i), C("2000"));
        QCOMPARE(int(l.k().GetNum(i)), 13);
        bool found = false;
        for (const tStoredPlatez& r : l.Stored())
            found = found || (r.Item.lNum == 13 && r.Item.lDosroch == 5 && r.Item.lEzemesPlatez == C("2000"));
        QVERIFY(found);
    }

    void the_grid_commands_leave_other_rows_alone_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("scheduled") << "scheduled";
        QTest::newRow("stored separate") << "separate";
        QTest::newRow("stored merged") << "merged";
        QTest::newRow("issue row") << "issue";
        QTest::newRow("past the end") << "end";
    }
    void the_grid_commands_leave_other_rows_alone()
    {
        // Conversion acts on a test row only, removal on an early row only.
        QFETCH(QString, row);
        tLoan l;
        l.Vnesti("10.02.2019", "1000", 1);
        l.Vnesti("15.04.2019", "700", 0);
        int i = 0;
        if (row == QLatin1String("scheduled")) i = 5;
        else if (row == QLatin1String("separate")) i = l.IndexByDate("10.02.2019");
        else if (row == QLatin1String("merged")) i = 4;
        else if (row == QLatin1String("end")) i = l.k().PlatezCount();
        if (row == QLatin1String("merged")) QCOMPARE(l.k().PlatezMetod(i), 2);
        const QString rows = RowsText(l.k());
        const QStringList tables = l.Snapshot();
        l.e().ConvertToPost(i);
        QCOMPARE(RowsText(l.k()), rows);
        QCOMPARE(l.Snapshot(), tables);
        if (row == QLatin1String("scheduled") || row == QLatin1String("issue") || row == QLatin1String("end")) {
            l.e().DeletePlatez(i);
            QCOMPARE(RowsText(l.k()), rows);
            QCOMPARE(l.Snapshot(), tables);
        }
    }

    void a_merged_test_payment_is_removed_or_converted_by_its_amount()
    {
        tLoan bare;
        tLoan stored;
        stored.Vnesti("10.02.2019", "1000", 1);
        stored.Vnesti("15.03.2019", "700", 0);
        tLoan l;
        l.Vnesti("10.02.2019", "1000", 1);
        l.Vnesti("15.03.2019", "700", 0, true);
        QCOMPARE(l.k().PlatezMetod(3), 2);
        QVERIFY(l.k().GetTest(3));
        const QStringList withTest = CsvExportLines(l.k());
        QCOMPARE(withTest, CsvExportLines(stored.k()));
        // Converted: the 700 of its text is stored, not the row's payment.
        l.e().ConvertToPost(3);
        QCOMPARE(CsvExportLines(l.k()), withTest);
        QVERIFY(!l.k().GetTest(3));
        QCOMPARE(tEngine::ReadDopoln(l.k().GetDopoln(3)), C("700"));
        QCOMPARE(l.StoredRows(), stored.StoredRows());
        // A merged test payment can be taken back.
        tLoan t;
        t.Vnesti("15.03.2019", "700", 0, true);
        QCOMPARE(t.k().PlatezMetod(2), 2);
        t.e().DeletePlatez(2);
        QCOMPARE(t.k().PlatezMetod(2), 0);
        QCOMPARE(CsvExportLines(t.k()), CsvExportLines(bare.k()));
    }

    void a_test_payoff_hides_later_repayments_only_while_it_stays()
    {
        tLoan l;
        l.Vnesti("10.09.2019", "3000", 1);
        const QStringList withStored = CsvExportLines(l.k());
        l.Vnesti("10.05.2019", "1000000", 1, true);   // pays the loan off, as a test
        QVERIFY(l.k().GetPogashen());
        QCOMPARE(l.IndexByDate("10.09.2019"), -1);
        QCOMPARE(l.Stored().back().Item.lDataNS, D("10.09.2019"));   // still stored
        l.e().DeletePlatez(l.IndexByDate("10.05.2019"));
        QVERIFY(!l.k().GetPogashen());
        QCOMPARE(CsvExportLines(l.k()), withStored);
    }

    void converting_a_test_payoff_stores_it_and_pays_the_loan_off()
    {
        tLoan l;
        l.Vnesti("10.09.2019", "3000", 1);
        l.Vnesti("10.05.2019", "1000000", 1, true);
        const Currency debt = l.k().GetEzemesPlatez(l.IndexByDate("10.05.2019"));
        l.e().ConvertToPost(l.IndexByDate("10.05.2019"));
        QVERIFY(l.k().GetPogashen());
        const int i = l.IndexByDate("10.05.2019");
        QVERIFY(i > 0);
        QVERIFY(!l.k().GetTest(i));
        QCOMPARE(l.k().GetEzemesPlatez(i), debt);
        // Stored; the months after the payoff are gone, the stored repayment
        // after it stays in the table, out of the schedule.
        const auto stored = l.Stored();
        QCOMPARE(stored.back().Item.lDataNS, D("10.05.2019"));
        QCOMPARE(stored.back().Item.lEzemesPlatez, debt);
        for (const tStoredPlatez& r : stored)
            QVERIFY(r.Item.lDataNS <= D("10.05.2019") || r.Item.lDataNS == D("10.09.2019"));
        QCOMPARE(l.IndexByDate("10.09.2019"), -1);
        // Once the payoff goes, that repayment counts again.
        l.e().DeletePlatez(i);
        QVERIFY(!l.k().GetPogashen());
        QVERIFY(l.IndexByDate("10.09.2019") > 0);
        QCOMPARE(l.k().GetEzemesPlatez(l.IndexByDate("10.09.2019")), C("3000"));
    }

    void removing_a_payoff_brings_back_the_rows_it_cut()
    {
        tLoan l;
        l.Vnesti("10.05.2019", "1000000", 1);   // pays the loan off: later rows are deleted
        QCOMPARE(l.Stored().size(), size_t(5));
        l.e().DeletePlatez(l.IndexByDate("10.05.2019"));
        QCOMPARE(l.Stored().size(), size_t(13));
        // A repayment merged into a month that came back is stored with it.
        l.Vnesti("15.10.2019", "700", 0);
        const auto stored = l.Stored();
        QCOMPARE(int(stored[9].Item.lDosroch), 6);
        QCOMPARE(stored[9].Item.lDopoln, l.k().GetDopoln(9));
        tKreditInput in;
        const QStringList shown = CsvExportLines(l.k());
        l.e().SelectKredit(1, in);
        l.e().ButtonRaschet(in, 1);
        QCOMPARE(CsvExportLines(l.k()).size(), shown.size());
        QCOMPARE(int(l.k().GetDosroch(9)), 6);
    }

    void the_summary_is_stored_only_for_a_stored_last_repayment()
    {
        tLoan l;
        l.Vnesti("10.02.2019", "2000", 1);
        l.Vnesti("10.03.2019", "1000", 1, true);   // the later one is a test
        {
            tPortScope scope(*l.s.Store);
            const auto rows = l.store().ReadPereRaschet(1);
            QCOMPARE(rows.size(), size_t(1));
            QCOMPARE(rows[0].lData, D("10.02.2019"));
        }
        l.Vnesti("10.04.2019", "1000", 1);
        {
            tPortScope scope(*l.s.Store);
            const auto rows = l.store().ReadPereRaschet(1);
            QCOMPARE(rows.size(), size_t(2));
            QCOMPARE(rows[1].lData, D("10.04.2019"));
            QCOMPARE(rows[1].lS, l.k().GetNovS());
            QCOMPARE(rows[1].lSa, l.k().GetSa());
        }
        // An earlier repayment leaves 10.04 the last computed: its row is rewritten.
        l.Vnesti("20.03.2019", "3000", 1);
        tPortScope scope(*l.s.Store);
        const auto rows = l.store().ReadPereRaschet(1);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(rows[1].lS, l.k().GetNovS());
        QCOMPARE(rows[1].lSp, l.k().GetNovSp());
    }

    void a_test_amount_and_a_stored_one_never_share_a_row_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("firstTest");
        QTest::addColumn<QString>("message");
        const QString onStored = QStringLiteral("На эту дату уже внесен досрочный платеж. Пробный платеж внесите на другую дату.");
        const QString onTest = QStringLiteral("На эту дату уже внесен пробный платеж. "
                                              "Удалите его или сделайте постоянным, затем внесите платеж.");
        QTest::newRow("test on a stored separate row") << "10.02.2019" << false << onStored;
        QTest::newRow("stored on a test separate row") << "10.02.2019" << true << onTest;
        QTest::newRow("test on a stored merged row") << "15.03.2019" << false << onStored;
        QTest::newRow("stored on a test merged row") << "15.03.2019" << true << onTest;
    }
    void a_test_amount_and_a_stored_one_never_share_a_row()
    {
        QFETCH(QString, data);
        QFETCH(bool, firstTest);
        QFETCH(QString, message);
        tLoan l;
        l.Vnesti("20.04.2019", "3000", 0, true);   // a test payment elsewhere stays as it is
        l.e().VnestiDosr(ParseDate(data), QStringLiteral("1000"), 0, firstTest);
        const QString rows = RowsText(l.k());
        const QStringList tables = l.Snapshot();
        const QStringList log = l.view.Log;
        try {
            l.e().VnestiDosr(ParseDate(data), QStringLiteral("500"), 1, !firstTest);
            QFAIL("accepted");
        } catch (const tInputError& e) {
            QCOMPARE(e.Message(), message);
        }
        QCOMPARE(RowsText(l.k()), rows);
        QCOMPARE(l.Snapshot(), tables);
        QCOMPARE(l.view.Log, log);
        // An amount of the row's own kind still joins it.
        l.e().VnestiDosr(ParseDate(data), QStringLiteral("500"), 1, firstTest);
        const int i = data == QLatin1String("15.03.2019") ? 2 : l.IndexByDate("10.02.2019");
        QCOMPARE(l.k().GetTest(i), firstTest);
        QVERIFY(RowsText(l.k()) != rows);
    }

    void a_test_payment_on_a_stored_date_leaves_the_stored_schedule_whole()
    {
        // The schedule the command-line tool printed and stored, and the one
        // it shows when the loan is loaded again, are the same.
        const QString calendar = SharedDataFile(QStringLiteral("calendar-20191112T1252.csv"));
        if (calendar.isEmpty()) QSKIP("the shared calendar data is not beside the clone");
        QTemporaryDir dir;
        tFakeView view;
        tSession s(view);
        s.Start(dir.path(), false);
        LoadCalendarFile(calendar, s.Calendar);
        s.Settings.UseCalendar = true;
        s.Settings.BankOkrugl = true;
        tEngine& e = s.Commands();
        tKreditInput in;
        in.Summa = QStringLiteral("100000");
        in.GodStavka = QStringLiteral("14.5");
        in.Srok = QStringLiteral("12");
        in.Data = D("15.01.2019");
        e.ButtonRaschet(in);
        e.VnestiDosr(D("01.03.2019"), QStringLiteral("1000"), 0, false);
        QVERIFY_THROWS_EXCEPTION(tInputError, e.VnestiDosr(D("01.03.2019"), QStringLiteral("500"), 1, true));
        e.VnestiDosr(D("15.05.2019"), QStringLiteral("1000000"), 1, false);
        QCOMPARE(view.Questions.size(), 1);   // reduced to the debt
        tKredit& k = s.Kredit;
        QVERIFY(k.GetPogashen());
        int i = 0;
        while (i < k.PlatezCount() && k.GetDataNS(i) != D("01.03.2019")) ++i;
        QVERIFY(i < k.PlatezCount());
        QCOMPARE(k.GetEzemesPlatez(i), C("1000"));
        QVERIFY(!k.GetTest(i));
        QCOMPARE(k.GetDataNS(k.LastPlatez()), D("15.05.2019"));
        const QStringList shown = CsvExportLines(k);
        tKreditInput again;
        e.SelectKredit(1, again);
        e.ButtonRaschet(again, 1);
        QCOMPARE(CsvExportLines(k), shown);
        QVERIFY(k.GetPogashen());
    }

    void stored_repayments_are_replayed_and_copied()
    {
        tLoan l;
        l.Vnesti("10.02.2019", "2000", 0);
        l.Vnesti("15.03.2019", "500", 1);
        const QStringList rows = CsvExportLines(l.k());
        // Recalculating the stored loan replays both.
        tKreditInput in;
        l.e().SelectKredit(1, in);
        l.e().ButtonRaschet(in, 1);
        QCOMPARE(CsvExportLines(l.k()), rows);
        QVERIFY(l.LogLine(QStringLiteral(">> Ежемесячный платеж пересчитан: ")).isEmpty());   // the last one reduces the term
        // A copy asks once; OK copies them, Cancel does not.
        l.view.Answers = {true};
        QCOMPARE(l.e().ButtonRaschet(in, 1, true).Number, 2);
        QCOMPARE(l.view.Questions.size(), 1);
        QCOMPARE(CsvExportLines(l.k()), rows);
        l.e().SelectKredit(1, in);
        l.view.Answers = {false};
        QCOMPARE(l.e().ButtonRaschet(in, 1, true).Number, 3);
        QCOMPARE(l.k().PlatezCount(), 13);
        QCOMPARE(l.k().CountDosrDo(13), 0);
    }

    void loading_a_loan_replays_it_as_the_recalculation_does_data()
    {
        QTest::addColumn<QString>("story");
        QTest::newRow("merged row without its text") << "no text";
        QTest::newRow("separate row between a moved payment's dates") << "moved";
    }
    void loading_a_loan_replays_it_as_the_recalculation_does()
    {
        QFETCH(QString, story);
        tLoan l;
        if (story == QLatin1String("no text")) {
            // A small repayment lowers the March payment; 700 merge into it.
            l.Vnesti("20.02.2019", "5000", 1);
            l.Vnesti("15.03.2019", "700", 1);
            // Rows stored before merged rows kept their text have none.
            tPortScope scope(*l.s.Store);
            for (const tStoredPlatez& r : l.store().ReadAllPlatez(1)) {
                if (tKredit::KindToMetod(r.Item.lDosroch) != 2) continue;
                tPlatezItem item = r.Item;
                item.lDopoln.clear();
                QVERIFY(l.store().UpdatePlatez(1, item, r.lTeloKr));
            }
            scope.Commit();
        } else {
            // 15.06.2019 is a Saturday: the payment is on 17.06.
            l.Vnesti("17.06.2019", "5000", 0);
            l.Vnesti("16.06.2019", "1000", 1);
        }
        const QStringList shown = CsvExportLines(l.k());
        const QString economy = l.LogLine(QStringLiteral("Экономия: "));
        tKreditInput in;
        l.e().SelectKredit(1, in);
        l.e().ButtonRaschet(in, 1);
        QCOMPARE(CsvExportLines(l.k()), shown);
        QCOMPARE(l.LogLine(QStringLiteral("Экономия: ")), economy);
        {
            tPortScope scope(*l.s.Store);
            l.e().RaschetFull();
            scope.Commit();
        }
        QCOMPARE(CsvExportLines(l.k()), shown);
        QCOMPARE(l.LogLine(QStringLiteral("Экономия: ")), economy);
    }

    void a_payment_day_repayment_after_one_before_that_day_keeps_the_months_row()
    {
        // 15.06.2019 is a Saturday, its payment is on 17.06: a repayment on
        // Sunday 16.06 stands after that payment, so one on 17.06 entered
        // before it gets a row of its own once both are replayed.
        tLoan a;
        a.Vnesti("17.06.2019", "5000", 0);
        a.Vnesti("16.06.2019", "1000", 1);
        tLoan b;
        b.Vnesti("16.06.2019", "1000", 1);
        b.Vnesti("17.06.2019", "5000", 0);
        QCOMPARE(CsvExportLines(a.k()), CsvExportLines(b.k()));
        for (tLoan* l : {&a, &b}) {
            QStringList nums = l->Nums();
            nums.removeDuplicates();
            QCOMPARE(nums.size(), l->k().PlatezCount());
            const auto stored = l->Stored();
            QCOMPARE(stored.size(), size_t(15));
            QCOMPARE(int(stored[5].Item.lNum), 5);
            QCOMPARE(int(stored[5].Item.lDosroch), 0);   // June's payment is still stored
            QCOMPARE(stored[5].Item.lDataWS, D("17.06.2019"));
        }
    }

    void a_command_that_fails_halfway_leaves_the_loan_as_it_was()
    {
        // The database fails at the repayment's last statement, after the
        // repayment has been stored and the schedule recomputed: nothing of
        // the command may stay.
        tLoan l;
        l.Vnesti("10.03.2019", "1000", 1);
        const QStringList shown = CsvExportLines(l.k());
        const QStringList stored = l.Snapshot();
        const QStringList log = l.view.Log;
        // A run that succeeds counts the command's statements.
        int statements = 0;
        {
            tLoan probe;
            probe.Vnesti("10.03.2019", "1000", 1);
            const int before = probe.store().Statements;
            probe.Vnesti("10.05.2019", "5000", 0);
            statements = probe.store().Statements - before;
        }
        QVERIFY(statements > 5);
        l.store().FailAtStatement = l.store().Statements + statements;
        QVERIFY_THROWS_EXCEPTION(tDbError, l.Vnesti("10.05.2019", "5000", 0));
        QCOMPARE(l.Snapshot(), stored);
        QCOMPARE(CsvExportLines(l.k()), shown);
        QCOMPARE(l.view.Log, log);
        l.store().FailAtStatement = 0;
        l.Vnesti("10.05.2019", "5000", 0);
        QVERIFY(l.Snapshot() != stored);
    }

    void a_failed_calculation_leaves_the_engine_on_the_loan_on_screen()
    {
        // "Расчет" of a new loan takes number 2, then the database fails:
        // the repayment the user adds next belongs to loan 1, which is
        // still on screen.
        tMemorySession s;
        tEngine& e = s.Commands();
        tKreditInput in;
        in.Summa = QStringLiteral("100000");
        in.GodStavka = QStringLiteral("14,5");
        in.Srok = QStringLiteral("12");
        in.Data = D("15.01.2019");
        e.ButtonRaschet(in);
        const tChartSeries charts = ChartSeries(s.Kredit);

        tKreditInput other;
        other.Summa = QStringLiteral("50000");
        other.GodStavka = QStringLiteral("10");
        other.Srok = QStringLiteral("24");
        other.Data = D("01.02.2019");
        // After the catalogue's rows are written.
        s.Port.FailAtStatement = s.Port.Statements + 6;
        QVERIFY_THROWS_EXCEPTION(tDbError, e.ButtonRaschet(other));
        s.Port.FailAtStatement = 0;
        QCOMPARE(e.SelNumKredit, 1);
        QCOMPARE(s.Kredit.fNumKredit, 1);
        QCOMPARE(ChartSeries(s.Kredit).Srok, 12);
        QVERIFY(ChartSeries(s.Kredit).Platez == charts.Platez);

        e.VnestiDosr(D("10.03.2019"), QStringLiteral("1000"), 1, false);
        const QStringList shown = CsvExportLines(s.Kredit);
        auto dosrOf = [&](int num) {
            tPortScope scope(s.Port);
            QStringList out;
            for (const tStoredPlatez& r : s.Port.ReadDosrPlatez(num))
                out << FormatDate(r.Item.lDataNS) + QLatin1Char(' ') + FormatFixed(r.Item.lEzemesPlatez, 2);
            return out;
        };
        QCOMPARE(dosrOf(1), QStringList{QStringLiteral("10.03.2019 1000.00")});
        QCOMPARE(dosrOf(2), QStringList());
        QCOMPARE(s.Port.CountKredit(), 1);
        QVERIFY(s.Port.ReadAllPlatez(2).empty());
        // The next new loan is number 2 and inherits nothing.
        QCOMPARE(e.ButtonRaschet(other).Number, 2);
        QCOMPARE(s.Kredit.CountDosrDo(s.Kredit.PlatezCount()), 0);
        QCOMPARE(dosrOf(2), QStringList());
        // Loan 1 loaded again shows its repayment.
        tKreditInput again;
        e.SelectKredit(1, again);
        e.ButtonRaschet(again, 1);
        QCOMPARE(CsvExportLines(s.Kredit), shown);
    }

    // Half the loan repaid early by the term: the schedule now ends months
    // before the term, and a repayment after its last payment, though
    // inside the term, has no payment to act on. It is refused in words
    // that name the last payment, and changes nothing.
    void a_repayment_after_a_shortened_schedule_is_refused()
    {
        tLoan l;
        l.Vnesti("10.02.2019", "50000", 1);
        const tKredit& k = l.k();
        const int last = k.LastPlatez();
        QVERIFY(!k.GetPogashen());
        QVERIFY(k.GetDataNS(last) < D("15.10.2019"));
        const QString before = RowsText(k);
        const QStringList stored = l.Snapshot();
        for (const TDateTime date : {k.GetDataNS(last), D("15.12.2019")}) {
            try {
                l.e().VnestiDosr(date, QStringLiteral("100"), 1, false);
                QFAIL("accepted");
            } catch (const tInputError& e) {
                QCOMPARE(e.Message(), QStringLiteral("Последний платеж по графику — ") + FormatDate(k.GetDataWS(last))
                                          + QStringLiteral(": досрочный платеж можно внести не позже ")
                                          + FormatDate(IncDay(k.GetDataNS(last), -1)));
            }
            QCOMPARE(RowsText(k), before);
            QCOMPARE(l.Snapshot(), stored);
        }
        // The day before it still takes a repayment.
        const int rows = k.PlatezCount();
        l.Vnesti(FormatDate(IncDay(k.GetDataNS(last), -1)).toLatin1().constData(), "100", 1);
        QCOMPARE(k.PlatezCount(), rows + 1);
    }

    void dialog_dates_and_amounts_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("message");   // empty: accepted
        QTest::newRow("the issue day") << "15.01.2019" << "1000"
                                       << "Дата погашения совпадает с датой открытия кредита: досрочный платеж можно внести начиная с 16.01.2019";
        QTest::newRow("the last allowed day") << "14.01.2020" << "1000" << "";
        QTest::newRow("the closing day") << "15.01.2020" << "1000" << "Дата погашения позже даты закрытия кредита";
        QTest::newRow("amount with a comma") << "10.02.2019" << "1 000,50" << "";
        QTest::newRow("amount zero") << "10.02.2019" << "0" << "больше нуля";
        QTest::newRow("amount negative") << "10.02.2019" << "-5" << "больше нуля";
        QTest::newRow("amount not a number") << "10.02.2019" << "abc"
                                             << "Сумма досрочного платежа: «abc» — не число";
        QTest::newRow("amount empty") << "10.02.2019" << " " << "Не заполнено поле «Сумма досрочного платежа»";
    }
    void dialog_dates_and_amounts()
    {
        QFETCH(QString, data);
        QFETCH(QString, summa);
        QFETCH(QString, message);
        tLoan l;
        const QString before = RowsText(l.k());
        QCOMPARE(l.e().DosrMaxDate(), D("14.01.2020"));
        try {
            l.e().VnestiDosr(ParseDate(data), summa, 1, false);
            QVERIFY2(message.isEmpty(), "accepted");
        } catch (const tInputError& e) {
            QVERIFY2(!message.isEmpty() && e.Message().contains(message), qPrintable(e.Message()));
            QCOMPARE(RowsText(l.k()), before);
        }
    }
};

QTEST_GUILESS_MAIN(TestDosr)
#include "tst_dosr.moc"
