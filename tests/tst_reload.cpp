// What was computed is what comes back: after every command the loan in
// memory is what loading the stored loan gives (its test payments entered
// again), whatever order its repayments were entered in; a repayment above
// the debt is asked about once, and each command logs one summary.

#include "core/errors.h"
#include "core/textforms.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <set>

namespace {

// The lines a calculation opens its log with: the six coefficients and the ПСК.
constexpr int kKoeffLines = 7;

struct tDosrPlan {
    TDateTime Data;
    Currency Summa;
    int Metod = 0;
    bool Test = false;
};

struct tLoanPlan {
    tKreditInput Input;
    bool Bank = false;
    std::vector<tDosrPlan> Dosr;
};

QString Story(const tLoanPlan& p, const std::vector<size_t>& order)
{
    QString s = QStringLiteral("%1 at %2 for %3 from %4%5;")
                    .arg(p.Input.Summa, p.Input.GodStavka, p.Input.Srok, FormatDate(p.Input.Data),
                         p.Bank ? QStringLiteral(", bank rounding") : QString());
    for (size_t j : order) {
        const tDosrPlan& d = p.Dosr[j];
        s += QStringLiteral(" %1:%2:%3%4").arg(FormatDate(d.Data), FormatFixed(d.Summa, 2),
                                                 d.Metod == 0 ? QStringLiteral("platez") : QStringLiteral("srok"),
                                                 d.Test ? QStringLiteral(":test") : QString());
    }
    return s;
}

// A program holding the plan's loan, computed and stored as loan 1.
std::unique_ptr<tMemorySession> Open(const tLoanPlan& p)
{
    auto m = std::make_unique<tMemorySession>();
    m->Settings.BankOkrugl = p.Bank;
    tKreditInput in = p.Input;
    m->Commands().ButtonRaschet(in);
    return m;
}

// A random loan with up to six repayments: a third of them on payment dates
// (merged into the payment), one in ten far above the debt (paying the loan
// off, after a question), some stored ones paired on one date by one
// method. Test payments keep dates of their own: a test amount and a stored
// one never share a row.
tLoanPlan MakePlan(uint64_t seed)
{
    tTestRandom rng(seed);
    const auto R = [&](int a, int b) { return rng.Between(a, b); };
    tLoanPlan p;
    const int summa = R(1000, 5000000);
    p.Input.Summa = QString::number(summa);
    p.Input.GodStavka = FormatFixedLocale(Currency::FromRaw(int64_t(R(1, 4000)) * 100), 2);
    p.Input.Srok = QString::number(R(1, 360));
    p.Input.Data = EncodeDate(R(2000, 2030), R(1, 12), R(1, 28));
    p.Bank = R(0, 1) == 1;

    const auto m = Open(p);
    const tKredit& k = m->Kredit;
    const int lo = m->Commands().DosrMinDate().Days();
    const int hi = m->Commands().DosrMaxDate().Days();
    if (hi < lo) return p;
    const bool withTests = R(0, 3) == 0;
    std::set<int> used;
    const int count = R(1, 6);
    for (int j = 0; j < count; ++j) {
        tDosrPlan d;
        d.Test = withTests && R(0, 2) == 0;
        d.Metod = R(0, 1);
        int day = R(lo, hi);
        if (R(0, 2) == 0) {
            const int payment = k.GetDataWS(R(1, k.PlatezCount() - 1)).Days();
            if (payment >= lo && payment <= hi) day = payment;
        }
        bool paired = false;
        if (!d.Test && !p.Dosr.empty() && R(0, 5) == 0) {
            const tDosrPlan twin = p.Dosr[size_t(R(0, int(p.Dosr.size()) - 1))];
            if (!twin.Test && twin.Summa < Currency::FromUnits(summa)) {
                day = twin.Data.Days();
                d.Metod = twin.Metod;
                paired = true;
            }
        }
        if (!paired && !used.insert(day).second) continue;
        d.Data = TDateTime::FromDays(day);
        if (paired) {
            // Kept well below the debt: two amounts that together pass it
            // may differ by the kopeck the first one's principal rounding
            // takes, by the order they come in.
            d.Summa = Currency::FromUnits(R(1, std::max(1, summa / 50)));
        } else if (R(0, 9) == 0) {
            d.Summa = Currency::FromUnits(int64_t(summa) * 2);
        } else {
            const int units = R(1, std::max(1, summa / R(1, 6)));
            d.Summa = Currency::FromRaw(int64_t(units) * 10000 + int64_t(R(0, 99)) * 100);
        }
        p.Dosr.push_back(d);
    }
    return p;
}

int Summaries(const QStringList& log)
{
    return int(std::count_if(log.begin(), log.end(),
                             [](const QString& l) { return l.startsWith(QStringLiteral("Дата перерасчета: ")); }));
}

// Every field of every row, the loan's totals and the stored shadow
// account. Without numbers a separate row's number, which it gets in the
// order of entry, reads "*".
QStringList Snapshot(const tMemorySession& m, bool numbers = true)
{
    const tKredit& k = m.Kredit;
    QStringList out;
    out << QStringLiteral("tekSrok %1 pogashen %2 novS %3 novSp %4")
               .arg(k.GetTekSrok())
               .arg(k.GetPogashen())
               .arg(FormatFixed(k.GetNovS(), 4), FormatFixed(k.GetNovSp(), 4));
    for (int i = 0; i < k.PlatezCount(); ++i) {
        const tPlatezItem& r = k.GetPlatez(i);
        const bool anonymous = !numbers && k.PlatezMetod(i) == 1;
        out << QStringList{anonymous ? QStringLiteral("*") : QString::number(r.lNum), QString::number(r.lDosroch),
                           FormatDate(k.GetDataWS(i)), FormatDate(k.GetDataNS(i)), FormatFixed(r.lOstatok, 4),
                           FormatFixed(r.lOstatokKonec, 4), FormatFixed(r.lProcent, 4),
                           FormatFixed(r.lEzemesPlatez, 4), FormatFixed(r.lEzemesPlatezDo, 4),
                           FormatFixed(r.lNachislProc, 4), FormatFixed(r.lNeoplProc, 4), r.lDopoln,
                           r.lTest ? QStringLiteral("test") : QStringLiteral("-")}
                   .join(QLatin1Char(' '));
    }
    for (const tTenevoyRow& t : m.Port.ReadTenevoy(k.fNumKredit))
        out << QStringLiteral("shadow ") + FormatDate(t.lData) + QLatin1Char(' ') + FormatFixed(t.lOstatok, 4);
    return out;
}

// The line where two snapshots part, for a failure message.
QString FirstDifference(const QStringList& a, const QStringList& b)
{
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString x = i < a.size() ? a[i] : QStringLiteral("<none>");
        const QString y = i < b.size() ? b[i] : QStringLiteral("<none>");
        if (x != y) return QStringLiteral("line %1:\n  %2\n  %3").arg(i).arg(x, y);
    }
    return QString();
}

// The plan's repayments entered through the dialog's "Внести" in this
// order. Each command asks at most once, a question answered OK pays the
// loan off, each command logs one summary at most, and a refused entry
// changes nothing; the first breach goes to `fault`. Returns the lines the
// last command that ran added to the log.
QStringList Enter(tMemorySession& m, const tLoanPlan& p, const std::vector<size_t>& order, QString& fault)
{
    QStringList last = m.View.Log.mid(kKoeffLines);
    for (size_t j : order) {
        const tDosrPlan& d = p.Dosr[j];
        const QString what = FormatDate(d.Data) + QLatin1Char(' ') + FormatFixed(d.Summa, 2) + QStringLiteral(": ");
        const QStringList before = Snapshot(m);
        const qsizetype mark = m.View.Log.size();
        const qsizetype asked = m.View.Questions.size();
        try {
            m.Commands().VnestiDosr(d.Data, FormatFixed(d.Summa, 2), d.Metod, d.Test);
        } catch (const tInputError&) {
            if (Snapshot(m) != before) fault = what + QStringLiteral("a refusal changed the loan");
            if (!fault.isEmpty()) return last;
            continue;
        }
        const qsizetype questions = m.View.Questions.size() - asked;
        last = m.View.Log.mid(mark);
        if (questions > 1) fault = what + QStringLiteral("asked %1 times").arg(questions);
        else if (questions == 1 && !m.Kredit.GetPogashen()) fault = what + QStringLiteral("the debt it offered left a debt");
        else if (Summaries(last) > 1) fault = what + QStringLiteral("one command logged %1 summaries").arg(Summaries(last));
        if (!fault.isEmpty()) return last;
    }
    return last;
}

// "Расчет" on stored loan 1, as selecting it after a restart computes it.
void Reload(tMemorySession& m)
{
    tKreditInput in;
    m.Commands().SelectKredit(1, in);
    m.Commands().ButtonRaschet(in, 1);
}

std::vector<size_t> Shuffled(size_t n, uint64_t seed)
{
    std::vector<size_t> order(n);
    for (size_t j = 0; j < n; ++j) order[j] = j;
    tTestRandom rng(seed);
    for (size_t j = n; j > 1; --j) std::swap(order[j - 1], order[size_t(rng.Between(0, int(j) - 1))]);
    return order;
}

// velmora-calc's JSON.
QJsonObject Json(const tCalcRun& r)
{
    return QJsonDocument::fromJson(r.Out.toUtf8()).object();
}

// The log's last summary block: its date and three sums.
QStringList LastSummary(const QJsonArray& log)
{
    QStringList lines;
    for (const QJsonValue& v : log) lines << v.toString();
    const qsizetype at = lines.lastIndexOf(QRegularExpression(QStringLiteral("^Дата перерасчета: ")));
    return at < 0 ? QStringList() : lines.mid(at, 4);
}

} // namespace

class TestReload : public QObject {
    Q_OBJECT

private slots:
    // Few hundred random loans, entered in two random orders and loaded again.
    void memory_is_what_a_reload_gives_data()
    {
        QTest::addColumn<int>("seed");
        for (int seed = 1; seed <= 300; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void memory_is_what_a_reload_gives()
    {
        QFETCH(int, seed);
        const tLoanPlan p = MakePlan(uint64_t(seed));
        const std::vector<size_t> first = Shuffled(p.Dosr.size(), uint64_t(seed) * 2 + 1);
        const std::vector<size_t> second = Shuffled(p.Dosr.size(), uint64_t(seed) * 2 + 2);
        const QString story = Story(p, first);

        QString fault;
        const auto a = Open(p);
        const QStringList lastA = Enter(*a, p, first, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(story + QStringLiteral("\n") + fault));
        const QStringList memory = Snapshot(*a);

        // Another order of entry: the same rows, but for the numbers the
        // separate rows got in the order they came. (A test payment lives in
        // memory only: one that an earlier entry put past the end is gone,
        // so with test payments the order may matter.)
        bool withTests = false;
        for (const tDosrPlan& d : p.Dosr) withTests = withTests || d.Test;
        const auto b = Open(p);
        Enter(*b, p, second, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(Story(p, second) + QStringLiteral("\n") + fault));
        const QStringList other = Snapshot(*b, false);
        QVERIFY2(withTests || Snapshot(*a, false) == other,
                 qPrintable(story + QStringLiteral("\nin the order ") + Story(p, second) + QLatin1Char('\n')
                            + FirstDifference(Snapshot(*a, false), other)));

        // A restart: the stored loan loaded, then its test payments entered
        // again, gives every field, the shadow account and the summary back.
        const qsizetype asked = a->View.Questions.size();
        Reload(*a);
        QCOMPARE(a->View.Questions.size(), asked);   // what was entered was asked about then
        QStringList lastReload = a->View.Log.mid(kKoeffLines);
        QVERIFY(Summaries(lastReload) <= 1);
        std::vector<size_t> tests;
        for (size_t j : first)
            if (p.Dosr[j].Test) tests.push_back(j);
        if (!tests.empty()) lastReload = Enter(*a, p, tests, fault);
        QVERIFY2(fault.isEmpty(), qPrintable(story + QStringLiteral("\n") + fault));
        const QStringList reloaded = Snapshot(*a);
        QVERIFY2(reloaded == memory, qPrintable(story + QLatin1Char('\n') + FirstDifference(memory, reloaded)));
        QVERIFY2(lastReload == lastA, qPrintable(story + QLatin1Char('\n') + lastA.join(QLatin1Char('\n'))
                                                 + QStringLiteral("\n--\n") + lastReload.join(QLatin1Char('\n'))));
    }

    // The reported loans: velmora-calc's calc and show right after it agree
    // in the loan, every row and the shadow account, and show's one summary
    // is calc's last; calc's log has one summary per repayment entered (one
    // dated after the payoff is dropped, and told, not entered).
    void calc_and_show_agree_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("pogashen");
        QTest::addColumn<QString>("lastData");
        const auto L = [](const char* s) { return QString::fromLatin1(s).split(QLatin1Char(' ')); };
        // Rows and end dates by the reports: the second loan is paid off by
        // its third repayment on 10.07.2025; the third by its only one.
        QTest::newRow("four repayments out of date order")
            << L("--summa 1569563 --stavka 25.39 --srok 236 --data 15.03.2003 --dosr 28.07.2012:258247.67:platez "
                 "--dosr 08.03.2014:251660.98:srok --dosr 15.09.2015:2890.53:platez --dosr 03.04.2009:291742.02:platez")
            << -1 << false << QString();
        QTest::newRow("two amounts on one day, a payoff, one too late")
            << L("--summa 3090 --stavka 17.70 --srok 61 --data 15.10.2023 --dosr 12.04.2025:288.18:srok "
                 "--dosr 12.04.2025:56.64:platez --dosr 10.07.2025:2788.62:srok --dosr 01.12.2026:436.32:platez")
            << -1 << true << QStringLiteral("10.07.2025");
        QTest::newRow("a payoff after 150 months of bank rounding")
            << L("--summa 24364 --stavka 22.2 --srok 194 --data 28.11.2015 --bank-rounding --weekends "
                 "--dosr 19.08.2028:32736:platez")
            << 154 << true << QStringLiteral("19.08.2028");
    }
    void calc_and_show_agree()
    {
        QFETCH(QStringList, args);
        QFETCH(int, rows);
        QFETCH(bool, pogashen);
        QFETCH(QString, lastData);
        QTemporaryDir dir;
        const tCalcRun calc = RunVelmoraCalc(QStringList{QStringLiteral("calc"), QStringLiteral("--dir"), dir.path(),
                                                         QStringLiteral("--json")} + args);
        QCOMPARE(calc.Status, 0);
        const tCalcRun show = RunVelmoraCalc({QStringLiteral("show"), QStringLiteral("1"), QStringLiteral("--dir"),
                                              dir.path(), QStringLiteral("--json")});
        QCOMPARE(show.Status, 0);
        const QJsonObject c = Json(calc);
        const QJsonObject s = Json(show);
        QCOMPARE(s[QStringLiteral("loan")], c[QStringLiteral("loan")]);
        const QJsonArray cr = c[QStringLiteral("rows")].toArray();
        const QJsonArray sr = s[QStringLiteral("rows")].toArray();
        QCOMPARE(sr.size(), cr.size());
        for (qsizetype i = 0; i < cr.size(); ++i) QCOMPARE(sr[i], cr[i]);
        QCOMPARE(s[QStringLiteral("shadow")], c[QStringLiteral("shadow")]);

        const QJsonArray clog = c[QStringLiteral("log")].toArray();
        const QJsonArray slog = s[QStringLiteral("log")].toArray();
        QStringList clines, slines;
        for (const QJsonValue& v : clog) clines << v.toString();
        for (const QJsonValue& v : slog) slines << v.toString();
        int dropped = 0;
        for (const QJsonValue& n : c[QStringLiteral("notices")].toArray())
            if (n.toObject()[QStringLiteral("kind")].toString() == QLatin1String("dropped")) ++dropped;
        QCOMPARE(Summaries(clines), int(args.count(QStringLiteral("--dosr"))) - dropped);
        QCOMPARE(Summaries(slines), 1);
        QCOMPARE(LastSummary(slog), LastSummary(clog));

        const QJsonObject loan = s[QStringLiteral("loan")].toObject();
        QCOMPARE(loan[QStringLiteral("pogashen")].toBool(), pogashen);
        if (rows > 0) QCOMPARE(int(sr.size()), rows);
        if (!lastData.isEmpty()) QCOMPARE(sr.last().toObject()[QStringLiteral("dataWS")].toString(), lastData);
    }

    // Five repayments that shorten the term, each paying the schedule off
    // early: every command logs one summary, the last one dated on the
    // latest repayment, and a reload shows that same summary.
    void a_recalculation_logs_one_summary()
    {
        tMemorySession m;
        m.Raschet("1500000", "11,9", "240", "14.07.2026");
        const char* dates[] = {"20.09.2027", "03.02.2029", "15.07.2031", "25.12.2033", "10.05.2036"};
        QStringList last;
        for (const char* d : dates) {
            const qsizetype mark = m.View.Log.size();
            m.Commands().VnestiDosr(D(d), QStringLiteral("150000"), 1, false);
            last = m.View.Log.mid(mark);
            QCOMPARE(Summaries(last), 1);
            QCOMPARE(last.filter(QStringLiteral("Дата перерасчета: ")).first(),
                     QStringLiteral("Дата перерасчета: ") + QString::fromLatin1(d));
        }
        QVERIFY(m.Kredit.GetTekSrok() < 240);
        QCOMPARE(Summaries(m.View.Log), 5);
        Reload(m);
        QCOMPARE(Summaries(m.View.Log), 1);
        QCOMPARE(m.View.Log.mid(kKoeffLines), last);
    }

    // The reported loan whose only repayment, above the debt, pays it off:
    // one question, and a reload still ends on the repayment's date.
    void a_repayment_above_the_debt_is_asked_about_once()
    {
        tMemorySession m;
        m.Settings.BankOkrugl = true;
        m.Raschet("24364", "22,2", "194", "28.11.2015");
        m.Commands().VnestiDosr(D("19.08.2028"), QStringLiteral("32736"), 0, false);
        QCOMPARE(m.View.Questions.size(), 1);
        QVERIFY(m.View.Questions[0].startsWith(QStringLiteral("Вы пытаетесь погасить сумму более оставшейся")));
        QVERIFY(m.Kredit.GetPogashen());
        QCOMPARE(m.Kredit.GetDataWS(m.Kredit.LastPlatez()), D("19.08.2028"));
        const QStringList memory = Snapshot(m);
        Reload(m);
        QCOMPARE(m.View.Questions.size(), 1);
        QCOMPARE(Snapshot(m), memory);
    }
};

QTEST_GUILESS_MAIN(TestReload)
#include "tst_reload.moc"
