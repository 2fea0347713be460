#include "tests/enginedump.h"

#include "exchange/answertext.h"
#include "app/calendaruse.h"
#include "app/session.h"
#include "core/errors.h"
#include "core/textforms.h"
#include "engine/chartseries.h"
#include "tests/memoryloan.h"
#include "tests/testsupport.h"

#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <set>

namespace {

using tOut = std::function<void(const QByteArray&)>;

QString M(Currency v) { return FormatFixed(v, 4); }
// A double exactly: 17 significant digits read back to the same value.
QString F(double v) { return QString::number(v, 'g', 17); }

// Every figure a row keeps of its interest's computation.
QString ExplainLine(const tProcentExplain& x)
{
    QStringList l{QStringLiteral("why"), M(x.Procent), QString::number(x.Capped), M(x.Neopl), M(x.Deducted)};
    for (int j = 0; j < x.TermCount; ++j) {
        const tProcentTerm& t = x.Term[j];
        l << QString::number(int(t.Kind)) << FormatDate(t.DataStart) << FormatDate(t.DataEnd) << M(t.Ostatok)
          << M(t.Stavka);
        for (int p = 0; p < t.PartCount; ++p)
            l << QStringLiteral("%1/%2/%3").arg(t.Part[p].Days).arg(t.Part[p].DaysInYear).arg(t.Part[p].Year)
              << M(t.Part[p].Value);
        l << QString::number(t.AddNeopl) << M(t.Neopl) << M(t.Procent) << M(t.Tenevoy.Do) << M(t.Tenevoy.Gain)
          << M(t.Tenevoy.Posle) << M(t.Tenevoy.Add) << M(t.Result);
    }
    return l.join(QLatin1Char(' '));
}

// What one program holds, in memory or on the database.
struct tTarget {
    tFakeView& View;
    tSettings& Settings;
    tCalendar& Calendar;
    tKredit& Kredit;
    tEngine& Engine;
    // The rows the store holds for loan num, as lines.
    std::function<QStringList(int)> Stored;
};

template <class Store>
QStringList StoredLines(Store& store, int num)
{
    QStringList out;
    for (const tKreditRow& r : store.ReadAllKredit())
        if (r.lNumKredit == num)
            out << QStringList{QStringLiteral("gKredit"), QString::number(r.lNumKredit), r.lVER, r.lNameKredit,
                               QString::number(r.lSumma), QString::number(r.lSrok), FormatDate(r.lData),
                               M(r.lProcent)}
                       .join(QLatin1Char(' '));
    if (const auto r = store.ReadKreditRaschet(num))
        out << QStringList{QStringLiteral("gKreditRaschet"), M(r->lEfProcent), F(r->lP), F(r->lA), M(r->lSa),
                           M(r->lS), M(r->lSp)}
                   .join(QLatin1Char(' '));
    for (const tStoredPlatez& s : store.ReadAllPlatez(num)) {
        const tPlatezItem& p = s.Item;
        out << QStringList{QStringLiteral("gPlatez"), QString::number(p.lNum), QString::number(p.lDosroch),
                           FormatDate(p.lDataNS), FormatDate(p.lDataWS), M(p.lOstatok), M(p.lOstatokKonec),
                           M(p.lProcent), M(s.lTeloKr), M(p.lEzemesPlatez), M(p.lEzemesPlatezDo),
                           M(p.lNachislProc), M(p.lNeoplProc), p.lDopoln}
                   .join(QLatin1Char(' '));
    }
    for (const tTenevoyRow& t : store.ReadTenevoy(num))
        out << QStringLiteral("gTenevoySchet ") + FormatDate(t.lData) + QLatin1Char(' ') + M(t.lOstatok);
    for (const tPereRaschetRow& r : store.ReadPereRaschet(num))
        out << QStringList{QStringLiteral("gKreditPereRaschet"), FormatDate(r.lData), F(r.lA), M(r.lSa), M(r.lS),
                           M(r.lSp)}
                   .join(QLatin1Char(' '));
    return out;
}

QString Pie(const tChartPie& o)
{
    return M(o.Summa) + QLatin1Char(' ') + M(o.Pereplata);
}

// What the charts window draws.
void Charts(QStringList& out, const tChartSeries& c)
{
    const auto one = [&](const char* what, const std::vector<double>& v) {
        QStringList parts{QStringLiteral("chart"), QLatin1String(what)};
        for (double x : v) parts << F(x);
        out << parts.join(QLatin1Char(' '));
    };
    out << QStringLiteral("chart srok ") + QString::number(c.Srok);
    one("procent", c.Procent);
    one("ostatok", c.Ostatok);
    one("ostatokDosr", c.OstatokDosr);
    one("platez", c.Platez);
    out << QStringLiteral("chart obsch ") + Pie(c.Obsch) + QStringLiteral(" pogash ") + Pie(c.ObschPogash);
}

// Everything the program holds after a command; what the view was sent
// since the last snapshot is taken from it.
void Snapshot(tTarget& t, const QString& step, const tOut& out)
{
    const tKredit& k = t.Kredit;
    QStringList lines;
    lines << QStringLiteral("== ") + step;
    lines << QStringList{QStringLiteral("loan"), QString::number(k.fNumKredit), QString::number(k.GetSumma()),
                         QString::number(k.GetSrok()), FormatDate(k.GetData()), M(k.GetGodStavka()),
                         QString::number(k.GetTekSrok()), QString::number(k.GetPogashen()), M(k.GetNovS()),
                         M(k.GetNovSp()), M(k.GetEfProcent()), F(k.GetP()), F(k.GetA()), M(k.GetSa()),
                         M(k.GetS()), M(k.GetSp()), QString::number(k.PlatezCount()),
                         QString::number(k.LastPlatez())}
                 .join(QLatin1Char(' '));
    for (int i = 0; i < k.PlatezCount(); ++i) {
        const tPlatezItem& r = k.GetPlatez(i);
        lines << QStringList{QString::number(r.lNum), QString::number(r.lDosroch), FormatDate(k.GetDataWS(i)),
                             FormatDate(k.GetDataNS(i)), M(r.lOstatok), M(r.lOstatokKonec), M(r.lProcent),
                             M(r.lEzemesPlatez), M(r.lEzemesPlatezDo), M(r.lNachislProc), M(r.lNeoplProc),
                             r.lDopoln, r.lTest ? QStringLiteral("test") : QStringLiteral("-"), M(k.TeloKr(i)),
                             M(k.OstatokNachExact(i)), QString::number(k.PlatezMetod(i))}
                     .join(QLatin1Char(' '));
        if (r.Explain && !r.Explain->IsEmpty()) lines << ExplainLine(*r.Explain);
    }
    for (const QString& l : t.View.Log) lines << QStringLiteral("log ") + l;
    for (const QString& q : t.View.Questions) lines << QStringLiteral("question ") + q;
    t.View.Questions.clear();
    Charts(lines, ChartSeries(t.Kredit));
    if (k.fNumKredit > 0) lines << t.Stored(k.fNumKredit);
    for (const QString& l : lines) out(l.toUtf8());
}

// One loan by seed: its parameters, then commands on it, each followed by
// a snapshot.
void RunLoan(tTarget& t, uint64_t seed, const tCalendar& shipped, const tOut& out)
{
    tTestRandom rng(seed);
    const auto R = [&](int a, int b) { return rng.Between(a, b); };
    const QString name = QStringLiteral("seed %1").arg(seed);

    tKreditInput in;
    const int summa = R(1000, 5000000);
    in.Summa = QString::number(summa);
    // One loan in twelve is an instalment plan at 0 %.
    const int rate = R(0, 11) == 0 ? 0 : R(1, 4000);
    in.GodStavka = FormatFixedLocale(Currency::FromRaw(int64_t(rate) * 100), 2);
    in.Srok = QString::number(R(0, 19) == 0 ? R(361, 1200) : R(1, 360));
    // Any day of the month: issues on the 29th to 31st meet shorter months.
    const int year = R(1995, 2035);
    const int month = R(1, 12);
    in.Data = EncodeDate(year, month, std::min(R(1, 31), DaysInAMonth(year, month)));
    if (R(0, 4) == 0) in.Name = QStringLiteral("Кредит %1, O'Neil & <Co>").arg(seed);
    t.Settings.BankOkrugl = R(0, 1) == 1;
    // Weekends, the shipped calendar, or no calendar file (the Labor
    // Code's projection for every year).
    const int days = R(0, 2);
    t.Settings.UseCalendar = days != 0;
    t.Calendar = days == 1 ? shipped : tCalendar();
    out(QStringLiteral("### %1: %2 at %3 %% for %4 months from %5, bank %6, days %7")
            .arg(name, in.Summa, in.GodStavka, in.Srok, FormatDate(in.Data))
            .arg(t.Settings.BankOkrugl)
            .arg(days)
            .toUtf8());

    const auto Try = [&](const QString& step, const std::function<void()>& f) {
        bool done = true;
        // Refused input, and a schedule beyond the money range: the
        // command changes nothing, which the snapshot shows.
        try {
            f();
        } catch (const tError& e) {
            out((QStringLiteral("refused ") + step + QStringLiteral(": ") + e.Message()).toUtf8());
            done = false;
        }
        Snapshot(t, step, out);
        return done;
    };
    if (!Try(QStringLiteral("raschet"), [&] { t.Engine.ButtonRaschet(in); })) return;
    const int num = t.Kredit.fNumKredit;
    const tKredit& k = t.Kredit;
    if (k.PlatezCount() < 2) return;

    // Up to six repayments: a third on payment dates, one in ten far above
    // the debt, some paired on one date by one method, some of them test
    // payments.
    const int lo = t.Engine.DosrMinDate().Days();
    const int hi = t.Engine.DosrMaxDate().Days();
    const bool withTests = R(0, 3) == 0;
    std::set<int> used;
    std::vector<std::pair<int, int>> stored;   // day, method
    const int count = hi < lo ? 0 : R(1, 6);
    for (int j = 0; j < count; ++j) {
        const bool test = withTests && R(0, 2) == 0;
        int metod = R(0, 1);
        int day = R(lo, hi);
        if (R(0, 2) == 0 && k.PlatezCount() > 1) {
            const int payment = k.GetDataWS(R(1, k.PlatezCount() - 1)).Days();
            if (payment >= lo && payment <= hi) day = payment;
        }
        Currency amount;
        if (!test && !stored.empty() && R(0, 5) == 0) {
            const auto twin = stored[size_t(R(0, int(stored.size()) - 1))];
            day = twin.first;
            metod = twin.second;
            amount = Currency::FromUnits(R(1, std::max(1, summa / 50)));
        } else if (!used.insert(day).second) {
            continue;
        } else if (R(0, 9) == 0) {
            amount = Currency::FromUnits(int64_t(summa) * 2);
        } else {
            const int units = R(1, std::max(1, summa / R(1, 6)));
            amount = Currency::FromRaw(int64_t(units) * 10000 + int64_t(R(0, 99)) * 100);
        }
        if (!test) stored.emplace_back(day, metod);
        const TDateTime date = TDateTime::FromDays(day);
        t.View.Answers.push_back(R(0, 3) != 0);
        Try(QStringLiteral("dosr %1 %2 %3%4").arg(FormatDate(date), M(amount)).arg(metod)
                .arg(test ? QStringLiteral(" test") : QString()),
            [&] { t.Engine.VnestiDosr(date, FormatFixed(amount, 2), metod, test); });
        t.View.Answers.clear();
    }

    // A repayment removed, a test payment made a stored one.
    const auto RowsOf = [&](bool test) {
        std::vector<int> rows;
        for (int i = 1; i < k.PlatezCount(); ++i)
            if (k.PlatezMetod(i) != 0 && k.GetTest(i) == test) rows.push_back(i);
        return rows;
    };
    if (const auto early = RowsOf(false); !early.empty() && R(0, 3) == 0) {
        const int i = early[size_t(R(0, int(early.size()) - 1))];
        Try(QStringLiteral("delete row %1").arg(i), [&] { t.Engine.DeletePlatez(i); });
    }
    if (const auto tests = RowsOf(true); !tests.empty() && R(0, 2) == 0) {
        const int i = tests[size_t(R(0, int(tests.size()) - 1))];
        Try(QStringLiteral("convert row %1").arg(i), [&] { t.Engine.ConvertToPost(i); });
    }

    // The three answers.
    try {
        out((QStringLiteral("years ") + YearsText(t.Engine.InterestByYear())).toUtf8());
    } catch (const tError& e) {
        out((QStringLiteral("years refused: ") + e.Message()).toUtf8());
    }
    if (hi >= lo) {
        const TDateTime date = TDateTime::FromDays(R(lo, hi));
        try {
            out((QStringLiteral("payoff ") + PayoffText(t.Engine.PayoffOn(date))).toUtf8());
        } catch (const tError& e) {
            out((QStringLiteral("payoff refused: ") + e.Message()).toUtf8());
        }
        try {
            out((QStringLiteral("compare ") + CompareText(t.Engine.CompareMethods(date, QString::number(R(1, summa))))).toUtf8());
        } catch (const tError& e) {
            out((QStringLiteral("compare refused: ") + e.Message()).toUtf8());
        }
    }

    // Loaded again, as after a restart.
    Try(QStringLiteral("reload"), [&] {
        tKreditInput again;
        t.Engine.SelectKredit(num, again);
        t.Engine.ButtonRaschet(again, num);
    });
}

} // namespace

void WriteEngineDump(const tDumpOptions& options, const tOut& out)
{
    const tCalendar shipped = LoadShippedCalendar();
    if (!options.Database) {
        for (int s = options.FirstSeed; s < options.FirstSeed + options.Count; ++s) {
            tMemorySession m;
            tTarget t{m.View, m.Settings, m.Calendar, m.Kredit, *m.Engine,
                      [&](int num) { return StoredLines(m.Port, num); }};
            RunLoan(t, uint64_t(s), shipped, out);
        }
        return;
    }
    QTemporaryDir dir;
    if (!dir.isValid()) throw tError(QStringLiteral("Не удалось создать временную папку для базы данных"));
    tFakeView view;
    tSession session(view);
    tStartOptions start;
    start.LoadCalendar = false;
    start.InstallShippedCalendar = false;
    session.Start(dir.path(), start);
    session.Engine->VersionText = QStringLiteral("1.1.5");
    const auto stored = [&](int num) {
        tCommandScope scope(*session.Db);
        QStringList lines = StoredLines(*session.Store, num);
        scope.Commit();
        return lines;
    };
    tTarget t{view, session.Settings, session.Calendar, session.Kredit, *session.Engine, stored};
    for (int s = options.FirstSeed; s < options.FirstSeed + options.Count; ++s)
        RunLoan(t, uint64_t(s), shipped, out);
    // Every stored loan as the database holds it at the end.
    int loans = 0;
    {
        tCommandScope scope(*session.Db);
        loans = session.Store->CountKredit();
        scope.Commit();
    }
    for (int num = 1; num <= loans; ++num)
        for (const QString& l : stored(num)) out(l.toUtf8());
    session.Stop();
}
