// The payoff answer keeps its promise on seeded random loans: the sum it
// names for a day, entered that day, closes the loan, and the schedule then
// has the borrower pay what it had before that day plus what the answer said
// is due (the payment of the day counted once). Loans run from 10 000 to
// 10 000 000 at 0,5 to 40 % for 1 to 360 months, issued on any day (the
// 29th to 31st often), with payments moved off weekends or by the
// production calendar, and 0 to 4 earlier repayments of both methods on
// payment days, between them, on the days a moved payment waits for its
// working day, some of them test payments. The days asked are payment days,
// the days around them, those waiting days, the repayments' days and a
// random one. A failure names the seed and the whole loan, to replay it.
// Days that meet a known fault of the answer (KnownFault names the rules)
// are counted and only the answer itself is checked on them; known_faults
// keeps one small loan of each, worked by hand.

#include "app/calendaruse.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "engine/answers.h"
#include "engine/schedulelines.h"
#include "tests/memoryloan.h"

#include <QtTest>

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr uint64_t kSeed = 20261215;
constexpr int kLoans = 300;

struct tRepayment {
    TDateTime Data;
    Currency Summa;
    int Metod = 0;
    bool Test = false;
};

// 0: payments moved off Saturdays and Sundays only; 1: the production
// calendar the program ships; 2: no calendar file (its projection).
struct tLoan {
    uint64_t Seed = 0;
    int Summa = 0;
    int Stavka = 0;     // hundredths of a per cent
    int Srok = 0;
    TDateTime Data;
    bool BankOkrugl = false;
    int Days = 0;
    std::vector<tRepayment> Dosr;   // those the program took, in order

    QString Text() const
    {
        QString t = QStringLiteral("seed %1: %2 at %3 % for %4 months from %5 (%6), bank rounding %7, days %8")
                        .arg(Seed)
                        .arg(Summa)
                        .arg(FormatFixedLocale(Currency::FromRaw(int64_t(Stavka) * 100), 2))
                        .arg(Srok)
                        .arg(FormatDate(Data))
                        .arg(DayOfTheWeek(Data))
                        .arg(BankOkrugl)
                        .arg(Days);
        for (const tRepayment& r : Dosr)
            t += QStringLiteral("; repaid %1 (%2) %3 method %4%5")
                     .arg(FormatDate(r.Data))
                     .arg(DayOfTheWeek(r.Data))
                     .arg(FormatFixed(r.Summa, 2))
                     .arg(r.Metod)
                     .arg(r.Test ? QStringLiteral(" test") : QString());
        return t;
    }
};

void Start(tMemorySession& m, const tLoan& loan, const tCalendar& shipped)
{
    m.Settings.BankOkrugl = loan.BankOkrugl;
    m.Settings.UseCalendar = loan.Days != 0;
    m.Calendar = loan.Days == 1 ? shipped : tCalendar();
    tKreditInput in;
    in.Summa = QString::number(loan.Summa);
    in.GodStavka = FormatFixedLocale(Currency::FromRaw(int64_t(loan.Stavka) * 100), 2);
    in.Srok = QString::number(loan.Srok);
    in.Data = loan.Data;
    m.Commands().ButtonRaschet(in);
}

// The loan with its repayments, as the borrower entered them.
void Replay(tMemorySession& m, const tLoan& loan, const tCalendar& shipped)
{
    Start(m, loan, shipped);
    for (const tRepayment& r : loan.Dosr)
        m.Commands().VnestiDosr(r.Data, FormatFixed(r.Summa, 2), r.Metod, r.Test);
    m.View.Questions.clear();
}

// The days from a moved payment's nominal day to the day before its
// working day: it is not paid yet, but a repayment lands after it.
std::vector<int> WaitingDays(const tKredit& k)
{
    std::vector<int> out;
    for (int i = 1; i <= k.LastPlatez() && i < k.PlatezCount(); ++i)
        if (k.PlatezMetod(i) != RowClass::Separate)
            for (int d = k.GetDataNS(i).Days(); d < k.GetDataWS(i).Days(); ++d) out.push_back(d);
    return out;
}

std::vector<int> PaymentDays(const tKredit& k)
{
    std::vector<int> out;
    for (int i = 1; i <= k.LastPlatez() && i < k.PlatezCount(); ++i)
        if (k.PlatezMetod(i) != RowClass::Separate) out.push_back(k.GetDataWS(i).Days());
    return out;
}

// A new loan by seed, and the repayments on it the program took.
tLoan MakeLoan(uint64_t seed, tTestRandom& rng, const tCalendar& shipped)
{
    const auto R = [&](int a, int b) { return rng.Between(a, b); };
    tLoan loan;
    loan.Seed = seed;
    loan.Summa = R(0, 3) == 0 ? R(10000, 100000) : R(10000, 10000000);
    loan.Stavka = R(50, 4000);
    loan.Srok = R(0, 2) == 0 ? R(1, 24) : R(1, 360);
    const int year = R(2000, 2030);
    const int month = R(1, 12);
    const int day = R(0, 2) == 0 ? R(29, 31) : R(1, 31);
    loan.Data = EncodeDate(year, month, std::min(day, DaysInAMonth(year, month)));
    loan.BankOkrugl = R(0, 1) == 1;
    loan.Days = R(0, 2);

    tMemorySession m;
    Start(m, loan, shipped);
    const tKredit& k = m.Kredit;
    const int lo = m.Commands().DosrMinDate().Days();
    const int count = R(0, 4);
    for (int j = 0; j < count; ++j) {
        // Earlier ones leave a payment or more after them.
        const int hi = k.GetDataNS(k.LastPlatez()).Days() - 1;
        if (hi < lo) break;
        int d = R(lo, hi);
        const std::vector<int> payments = PaymentDays(k);
        const std::vector<int> waiting = WaitingDays(k);
        const int where = R(0, 3);
        if (where == 0 && !payments.empty()) d = payments[size_t(R(0, int(payments.size()) - 1))];
        if (where == 1 && !waiting.empty()) d = waiting[size_t(R(0, int(waiting.size()) - 1))];
        if (d < lo || d > hi) continue;
        tRepayment r;
        r.Data = TDateTime::FromDays(d);
        r.Metod = R(0, 1);
        r.Test = R(0, 4) == 0;
        // Up to about a third of the amount: the loan stays open.
        const int units = R(1, std::max(1, loan.Summa / R(3, 40)));
        r.Summa = Currency::FromRaw(int64_t(units) * 10000 + int64_t(R(0, 99)) * 100);
        try {
            m.Commands().VnestiDosr(r.Data, FormatFixed(r.Summa, 2), r.Metod, r.Test);
        } catch (const tError&) {
            continue;   // refused, nothing changed
        }
        if (k.GetPogashen()) break;
        loan.Dosr.push_back(r);
    }
    return loan;
}

// The days asked on a loan: a payment day and the days either side of one,
// up to two waiting days, a repayment's day and a random day, all the
// dialog takes.
std::vector<int> DaysToAsk(const tKredit& k, const tLoan& loan, int lo, tTestRandom& rng)
{
    const auto R = [&](int a, int b) { return rng.Between(a, b); };
    const int hi = k.GetDataNS(k.LastPlatez()).Days() - 1;
    std::set<int> out;
    const auto Pick = [&](const std::vector<int>& from, int shift) {
        if (from.empty()) return;
        const int d = from[size_t(R(0, int(from.size()) - 1))] + shift;
        if (d >= lo && d <= hi) out.insert(d);
    };
    const std::vector<int> payments = PaymentDays(k);
    for (int shift : {0, -1, 1}) Pick(payments, shift);
    const std::vector<int> waiting = WaitingDays(k);
    Pick(waiting, 0);
    Pick(waiting, 0);
    std::vector<int> repaid;
    for (const tRepayment& r : loan.Dosr) repaid.push_back(r.Data.Days());
    Pick(repaid, 0);
    if (hi >= lo) out.insert(R(lo, hi));
    return {out.begin(), out.end()};
}

// All a loan is: its rows as held, the stored rows and shadow account, the
// recalculations kept, what the view was told.
QStringList Held(tMemorySession& m)
{
    QStringList out;
    const tKredit& k = m.Kredit;
    for (int i = 0; i < k.PlatezCount(); ++i) {
        const tPlatezItem& r = k.GetPlatez(i);
        out << QStringList{QString::number(r.lNum), QString::number(r.lDosroch), FormatDate(k.GetDataNS(i)),
                           FormatDate(k.GetDataWS(i)), FormatFixed(r.lOstatok, 4), FormatFixed(r.lOstatokKonec, 4),
                           FormatFixed(r.lProcent, 4), FormatFixed(r.lEzemesPlatez, 4),
                           FormatFixed(r.lNachislProc, 4), FormatFixed(r.lNeoplProc, 4), r.lDopoln,
                           QString::number(r.lTest)}
                   .join(QLatin1Char(' '));
    }
    const int num = k.fNumKredit;
    for (const tStoredPlatez& s : m.Port.ReadAllPlatez(num))
        out << QStringLiteral("db %1 %2 %3 %4")
                   .arg(s.Item.lNum)
                   .arg(FormatDate(s.Item.lDataNS), FormatFixed(s.Item.lEzemesPlatez, 4),
                        FormatFixed(s.Item.lOstatok, 4));
    for (const tTenevoyRow& t : m.Port.ReadTenevoy(num))
        out << QStringLiteral("shadow ") + FormatDate(t.lData) + QLatin1Char(' ') + FormatFixed(t.lOstatok, 4);
    out << QStringLiteral("recalculations %1").arg(m.Port.ReadPereRaschet(num).size());
    out << m.View.Log << m.View.Status << m.View.Questions;
    return out;
}

// What the schedule has the borrower pay before the payoff on `day`: the
// lines of earlier days, and early rows of their own already on that day
// (the payoff comes after them). A payment due that day is the answer's.
Currency PaidBefore(const tKredit& k, TDateTime day)
{
    Currency paid;
    for (int i = 1; i <= ScheduleLastLine(k); ++i) {
        const tScheduleLine l = ScheduleLine(k, i);
        if (l.DataWS < day || (l.DataWS == day && l.Metod == RowClass::Separate)) paid += l.Platez;
    }
    return paid;
}

bool TestOn(const tKredit& k, TDateTime day)
{
    for (int i = 1; i <= ScheduleLastLine(k); ++i) {
        const tScheduleLine l = ScheduleLine(k, i);
        if (l.DataWS == day && l.Metod != RowClass::Scheduled && l.Test) return true;
    }
    return false;
}

// The days on which the answer is known to break its promise, by the rule
// each follows; they are counted, not checked (known_faults pins one small
// loan of each).
enum class tKnown { None, MovedPaymentMerged, HalfKopeck };

tKnown KnownFault(const tKredit& k, TDateTime day)
{
    for (int i = 1; i <= k.LastPlatez() && i < k.PlatezCount(); ++i) {
        if (k.PlatezMetod(i) == RowClass::Separate) continue;
        const bool moved = k.GetDataNS(i) < k.GetDataWS(i);
        if (!moved || day < k.GetDataNS(i) || day > k.GetDataWS(i)) continue;
        // A payment moved off a day off already carries early amounts on
        // its working day, and the day asked is that day or one it waits.
        if (k.PlatezMetod(i) == RowClass::Merged) return tKnown::MovedPaymentMerged;
    }
    // A payment day whose row already carries early amounts, with half a
    // kopeck in what is left after it: the answer and the repayment round
    // that half differently.
    for (int i = 1; i <= k.LastPlatez() && i < k.PlatezCount(); ++i)
        if (k.PlatezMetod(i) == RowClass::Merged && k.GetDataWS(i) == day
            && (k.GetOstatok(i - 1) + k.GetProcent(i) - k.GetEzemesPlatez(i)).Raw() % 100 == 50)
            return tKnown::HalfKopeck;
    return tKnown::None;
}

// The promise on one day, or what broke it.
QString CheckDay(const tLoan& loan, TDateTime day, int metod, const tCalendar& shipped, bool known)
{
    tMemorySession m;
    Replay(m, loan, shipped);
    const tKredit& k = m.Kredit;
    const QStringList before = Held(m);
    const Currency paid = PaidBefore(k, day);
    tPayoffAnswer a;
    try {
        a = m.Commands().PayoffOn(day);
    } catch (const tError& e) {
        return QStringLiteral("the payoff refused: ") + e.Message();
    }
    const QString said = QStringLiteral("answer: debt %1, interest %2, sum %3, payment %4 due %5")
                             .arg(FormatFixed(a.Ostatok, 4), FormatFixed(a.Procent, 4), FormatFixed(a.Summa, 2),
                                  FormatFixed(a.Platez, 2), FormatDate(a.PlatezData));
    if (Held(m) != before) return QStringLiteral("the payoff changed the loan; ") + said;
    if (a.Summa != CeilKopeck(a.Ostatok + a.Procent)) return QStringLiteral("the sum is not debt + interest raised to a kopeck; ") + said;
    if (known) return QString();
    // A stored amount and a test one never share a day's row: on a day
    // that carries a test payment the borrower tries the payoff as one.
    const bool test = TestOn(k, day);
    try {
        m.Commands().VnestiDosr(day, FormatFixed(a.Summa, 2), metod, test);
    } catch (const tError& e) {
        return QStringLiteral("entering the sum was refused: ") + e.Message() + QStringLiteral("; ") + said;
    }
    if (!m.View.Questions.isEmpty()) return QStringLiteral("entering the sum asked: ") + m.View.Questions.join('|') + QStringLiteral("; ") + said;
    if (!k.GetPogashen()) return QStringLiteral("the loan is not paid off; ") + said;
    const Currency last = ScheduleLine(k, ScheduleLastLine(k)).OstatokOkr;
    if (last != Currency()) return QStringLiteral("the last line leaves %1; ").arg(FormatFixed(last, 4)) + said;
    // The sum is raised to a whole kopeck: where a repayment of that day
    // already left interest unpaid, the schedule may take a kopeck less
    // than named (never more).
    const Currency total = ScheduleTotals(k).Platez;
    const Currency over = paid + a.Itogo() - total;
    if (over.Raw() < 0 || over > Currency::FromRaw(100))
        return QStringLiteral("the schedule pays %1 in all, %2 before the day + %3 named = %4; ")
                   .arg(FormatFixed(total, 2), FormatFixed(paid, 2), FormatFixed(a.Itogo(), 2),
                        FormatFixed(paid + a.Itogo(), 2))
            + said;
    return QString();
}

} // namespace

class tPayoffProperty : public QObject {
    Q_OBJECT

private slots:
    void the_named_sum_closes_the_loan_on_every_day_asked()
    {
        const tCalendar shipped = LoadShippedCalendar();
        QStringList failures;
        int days = 0;
        int known[3] = {};
        int movedDays = 0;   // of those checked in full, days a moved payment waits
        for (int n = 0; n < kLoans; ++n) {
            const uint64_t seed = kSeed + uint64_t(n);
            tTestRandom rng(seed);
            const tLoan loan = MakeLoan(seed, rng, shipped);
            tMemorySession m;
            Replay(m, loan, shipped);
            for (int d : DaysToAsk(m.Kredit, loan, m.Commands().DosrMinDate().Days(), rng)) {
                const TDateTime day = TDateTime::FromDays(d);
                const int metod = rng.Between(0, 1);
                const tKnown fault = KnownFault(m.Kredit, day);
                ++known[int(fault)];
                const std::vector<int> waiting = WaitingDays(m.Kredit);
                if (fault == tKnown::None && std::find(waiting.begin(), waiting.end(), d) != waiting.end()) ++movedDays;
                const QString why = CheckDay(loan, day, metod, shipped, fault != tKnown::None);
                ++days;
                if (!why.isEmpty())
                    failures << loan.Text()
                                    + QStringLiteral("\n  paid off %1 (%2) method %3: ").arg(FormatDate(day)).arg(DayOfTheWeek(day)).arg(metod)
                                    + why;
            }
        }
        qInfo("seed %llu, %d loans, %d days asked: %d checked in full (%d of them waiting days), %d only for the answer itself (a moved payment "
              "carrying repayments %d, half a kopeck %d), %lld failed",
              qulonglong(kSeed), kLoans, days, known[0], movedDays, days - known[0], known[1], known[2],
              qlonglong(failures.size()));
        for (const QString& f : failures.mid(0, 5)) qInfo("%s", qPrintable(f));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.value(0)));
    }

    // One small loan for each fault found, worked by hand; those still
    // open are expected to fail (once mended, take the row out of the
    // QEXPECT_FAIL list: an unexpected pass fails the test). The loans pay on the 15th, payments moved off
    // Saturdays and Sundays. 1000 at 14,5 % for 12 months from 15.05.2019
    // pays 90,02 a month; the first payment falls on Saturday 15.06.2019
    // and is paid on Monday 17.06, 1000 * 14,5 * 31 / 36500 = 12,3151 of
    // interest leaves 922,30 after it.
    //  - 100 repaid on that Saturday (a row of its own after the payment,
    //    822,30 left): paid off the same day, 822,30 closes the loan and the
    //    90,02 is still due on Monday. The answer left the payment out.
    //  - 100 repaid on Monday 17.06 with the payment: on that Monday 90,02 +
    //    100 are due, and the debt with the two days the payment is late,
    //    1000 * 14,5 * 2 / 36500 = 0,7945 on 922,30, less the 100: 823,0945,
    //    823,10; in all 1 013,12, as on that Monday without the 100. The
    //    answer named 823,89 (the two days' interest counted again), now
    //    823,09: the debt starts from the balance rounded to kopecks.
    //  - The same, asked on the Saturday: the 100 of Monday is not paid yet;
    //    922,30 closes the loan and 90,02 is due on Monday (1 012,32, as
    //    without the 100). The answer names 823,09 and 190,02, and 823,09
    //    leaves 99,21 that Monday's 100 is cut to close.
    // 1000 at 14,5 % from 15.01.2019, 1,00 repaid on Friday 25.01.2019: the
    // ten days' interest is 1000 * 14,5 * 10 / 36500 = 3,9726, of which 2,9726
    // is still owed. That day the debt is 1002,9726, 1 002,98; on Monday
    // 28.01 three days more, 1000 * 14,5 * 3 / 36500 = 1,1918: 1004,1644,
    // 1 004,17. The answer named 1 000,00 and 1 001,20.
    // 1086 at 16,55 % for 12 months from 15.01.2019 pays 98,82 (the annuity
    // 98,8166); the first period's interest is 1086 * 16,55 * 31 / 36500 =
    // 15,2650, so 1002,445 is owed after the payment of Friday 15.02.2019.
    // With 100,01 repaid with it, 902,435 is left: 902,44. Entered, the row
    // takes 1002,44 of early amounts, a kopeck less than named.
    void known_faults_data()
    {
        QTest::addColumn<QString>("loan");          // amount;rate;months;issued
        QTest::addColumn<QString>("repaid");        // date;amount
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("summa");
        QTest::addColumn<QString>("platez");
        QTest::addColumn<QString>("platezData");
        QTest::newRow("a moved payment left out after an early row on its day")
            << "1000;14,5;12;15.05.2019" << "15.06.2019;100" << "15.06.2019" << "822.30" << "90.02" << "17.06.2019";
        QTest::newRow("a moved payment with early amounts, on its working day")
            << "1000;14,5;12;15.05.2019" << "17.06.2019;100" << "17.06.2019" << "823.10" << "190.02" << "17.06.2019";
        QTest::newRow("a moved payment with early amounts, on its nominal day")
            << "1000;14,5;12;15.05.2019" << "17.06.2019;100" << "15.06.2019" << "922.30" << "90.02" << "17.06.2019";
        QTest::newRow("interest still owed, on the early row's day")
            << "1000;14,5;12;15.01.2019" << "25.01.2019;1" << "25.01.2019" << "1002.98" << "0" << "";
        QTest::newRow("interest still owed, three days later")
            << "1000;14,5;12;15.01.2019" << "25.01.2019;1" << "28.01.2019" << "1004.17" << "0" << "";
        QTest::newRow("half a kopeck in a payment row with early amounts")
            << "1086;16,55;12;15.01.2019" << "15.02.2019;100.01" << "15.02.2019" << "902.44" << "198.83" << "15.02.2019";
    }
    void known_faults()
    {
        QFETCH(QString, loan);
        QFETCH(QString, repaid);
        QFETCH(QString, day);
        QFETCH(QString, summa);
        QFETCH(QString, platez);
        QFETCH(QString, platezData);
        const QStringList l = loan.split(QLatin1Char(';'));
        const QStringList r = repaid.split(QLatin1Char(';'));
        tMemorySession m;
        m.Raschet(l[0].toLatin1(), l[1].toLatin1(), l[2].toLatin1(), l[3].toLatin1());
        m.Commands().VnestiDosr(D(r[0].toLatin1()), r[1], 0, false);
        QVERIFY(m.View.Questions.isEmpty());
        const TDateTime d = D(day.toLatin1());
        const Currency paid = PaidBefore(m.Kredit, d);
        const tPayoffAnswer a = m.Commands().PayoffOn(d);
        const auto Said = [](const QString& summa, const QString& platez, const QString& data, const QString& total) {
            return QStringLiteral("sum %1, payment %2 due %3; entered, the schedule pays %4").arg(summa, platez, data, total);
        };
        // The amount worked out by hand, entered that day.
        m.Commands().VnestiDosr(d, summa, 0, false);
        const tKredit& k = m.Kredit;
        const QString total = m.View.Questions.isEmpty() && k.GetPogashen()
            ? FormatFixed(ScheduleTotals(k).Platez, 2) : QStringLiteral("-");
        const QString program = Said(FormatFixed(a.Summa, 2), FormatFixed(a.Platez, 2),
                                     a.Platez.Raw() == 0 ? QString() : FormatDate(a.PlatezData), total);
        const QString hand = Said(FormatFixed(C(summa.toLatin1()), 2), FormatFixed(C(platez.toLatin1()), 2),
                                  platezData, FormatFixed(paid + C(summa.toLatin1()) + C(platez.toLatin1()), 2));
        qInfo("program: %s\nby hand: %s", qPrintable(program), qPrintable(hand));
        for (const char* row : {"a moved payment with early amounts, on its working day",
                                "a moved payment with early amounts, on its nominal day",
                                "half a kopeck in a payment row with early amounts"})
            QEXPECT_FAIL(row, "the answer breaks its promise here", Continue);
        QCOMPARE(program, hand);
    }
};

QTEST_GUILESS_MAIN(tPayoffProperty)
#include "tst_payoff_property.moc"
