// Prints how long "Расчет" takes for new loans of growing terms, and how long
// a full recalculation with many early repayments takes, database included.
//
//   raschet months=N ms=T us_per_row=U pages=P writes=W cachepages=C
//   raschetfull months=360 dosr=K ms=T pages=P writes=W
//
// (a new loan in a folder that holds one loan already; pages: the database
// pages the command wrote, by the process's own write counter; writes: the
// write calls, each a wait on the disk, as the file is opened with forced
// writes; cachepages: the pages Firebird's cache wrote, by its own count, so
// that pages - cachepages are the zeros it writes ahead as the file grows),
// and what
// the engine alone takes for a new loan's schedule (the shadow account
// included) on the in-memory store:
//
//   engine months=360 us=T min=A max=B rounds=R loans=L
//   engine months=6000 us_per_row=U min=A max=B rounds=R loans=L
//
// The engine figures are this thread's CPU time, so another program's load
// shows as a wider spread rather than a wrong figure: each round computes L
// different loans (a loan repeated would let the branch predictor learn its
// one schedule), after a warm-up round; the figure is the median of the
// rounds, min and max their spread.
//
// the same with the shipped production calendar on: the dates up to its
// last year are looked up in it, the later ones in the projected years
// (a 6000-month loan runs into the 26th century):
//
//   engine calendar months=360 us=T
//   engine calendar months=6000 us_per_row=U
//
// the full cost of credit (ПСК) solved from a schedule's dated payments, a
// 30-year and a 500-year one:
//
//   psk flows=361|6001 us=T
//
// and the borrower's answers on a 30-year loan with 24 repayments:
//
//   answer payoff|years|compare ms=T
//
// "velmora-bench engine" prints the engine's lines and the ПСК alone,
// "velmora-bench engine 360" the engine's lines of one term alone (for a
// profiler), "velmora-bench raschet" the lines of commands on the database
// alone.

#include "app/heapkeep.h"
#include "app/calendaruse.h"
#include "app/session.h"
#include "bench/benchfolder.h"
#include "core/textforms.h"
#include "engine/psk.h"
#include "storage/database.h"
#include "tests/memoryport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>

#include <algorithm>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// CPU time this thread has run, in µs.
double ThreadUs()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e6 + double(ts.tv_nsec) / 1e3;
}

// What this process has written so far: bytes handed to write calls, and
// the calls (0 where the system does not count them). Not write_bytes:
// that also counts the pages of the engine's memory-mapped lock files.
struct tWritten {
    qint64 Bytes = 0;
    qint64 Calls = 0;
};
tWritten Written()
{
    tWritten w;
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly)) return w;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (line.startsWith("wchar:")) w.Bytes = line.mid(6).trimmed().toLongLong();
        if (line.startsWith("syscw:")) w.Calls = line.mid(6).trimmed().toLongLong();
    }
    return w;
}

tKreditInput Input(int months)
{
    tKreditInput in;
    in.Summa = QStringLiteral("3000000");
    // A low rate: at higher rates the interest by days lets a very long
    // schedule run out hundreds of months early, and fewer rows would be
    // timed than the term names.
    in.GodStavka = QStringLiteral("1");
    in.Srok = QString::number(months);
    in.Data = EncodeDate(2020, 1, 15);
    return in;
}

struct tTiming {
    double Ms = 0;
    int Rows = 0;
    double Pages = 0;
    double Writes = 0;
    double CachePages = 0;
};

// Firebird's own count of the pages its cache has written, read in a
// transaction of its own (the monitoring tables hold still within one).
qint64 CachePages(tSession& s)
{
    tCommandScope scope(*s.Db);
    const qint64 n = s.Db->PageWrites();
    scope.Commit();
    return n;
}

// A new loan stored beside one of the same size, as in a folder in use (the
// first loan of a new file also grows the file, once).
tTiming TimeRaschet(int months)
{
    tFresh f;
    tSession& s = f.S;
    tKreditInput first = Input(months);
    s.Commands().ButtonRaschet(first);
    tKreditInput in = Input(months);
    int pageSize = 0;
    {
        tCommandScope scope(*s.Db);
        pageSize = s.Db->PageSize();
        scope.Commit();
    }
    // Starting the transaction that reads the count writes pages itself
    // (the header's next transaction number): measured once, taken off.
    const qint64 cacheStart = CachePages(s);
    const qint64 cacheBefore = CachePages(s);
    const qint64 reading = cacheBefore - cacheStart;
    const tWritten before = Written();
    QElapsedTimer t;
    t.start();
    s.Commands().ButtonRaschet(in);
    const double ms = t.nsecsElapsed() / 1e6;
    const tWritten after = Written();
    return {ms, s.Kredit.PlatezCount(), double(after.Bytes - before.Bytes) / pageSize,
            double(after.Calls - before.Calls), double(CachePages(s) - cacheBefore - reading)};
}

// A 30-year loan at 9,5 % with dosr stored repayments: separate rows on
// the 5th and merged ones on payment dates, reducing the payment and the
// term in turn.
void LoanWithRepayments(tSession& s, int dosr)
{
    tKreditInput in = Input(360);
    in.GodStavka = QStringLiteral("9,5");
    s.Commands().ButtonRaschet(in);
    for (int j = 0; j < dosr; ++j) {
        const int month = 1 + j * 350 / dosr;
        TDateTime date = IncMonth(s.Kredit.GetData(), month);
        const bool merged = j % 3 == 2;
        if (merged) {
            for (int i = 0; i < s.Kredit.PlatezCount(); ++i)
                if (s.Kredit.PlatezMetod(i) == 0 && s.Kredit.GetNum(i) == month) date = s.Kredit.GetDataWS(i);
        } else {
            date = IncDay(date, -10);
        }
        tCommandScope scope(*s.Db);
        s.Commands().AddDosr(j % 2, s.Commands().NextDosrNum(), Currency::FromUnits(5000), date, true, false);
        scope.Commit();
    }
}

tTiming TimeRaschetFull(int dosr)
{
    tFresh f;
    tSession& s = f.S;
    LoanWithRepayments(s, dosr);
    int pageSize = 0;
    {
        tCommandScope scope(*s.Db);
        pageSize = s.Db->PageSize();
        scope.Commit();
    }
    const tWritten before = Written();
    QElapsedTimer t;
    t.start();
    tCommandScope scope(*s.Db);
    s.Commands().RaschetFull();
    scope.Commit();
    const double ms = t.nsecsElapsed() / 1e6;
    const tWritten after = Written();
    return {ms, s.Kredit.PlatezCount(), double(after.Bytes - before.Bytes) / pageSize,
            double(after.Calls - before.Calls)};
}

// Loan j of a round: amounts, rates and issue dates differ from loan to
// loan. A 6000-month loan keeps a low rate (see Input).
tKreditInput EngineInput(int months, int j)
{
    tKreditInput in = Input(months);
    in.Summa = QString::number(3000000 + 137 * j);
    if (months <= 360) in.GodStavka = QStringLiteral("%1,%2").arg(1 + (j * 7) % 20).arg((j * 13) % 100, 2, 10, QLatin1Char('0'));
    in.Data = EncodeDate(2020 + j % 5, 1 + (j * 5) % 12, 1 + (j * 11) % 28);
    return in;
}

// "Расчет" of a new loan by the engine on the in-memory store: this
// thread's CPU time in µs, and the rows computed. Weekends for days off
// without a calendar.
double TimeEngine(const tKreditInput& input, int& rows, const tCalendar* shipped)
{
    tOkView view;
    tSettings settings;
    settings.UseCalendar = shipped != nullptr;
    tMemoryPort port;
    tKredit k;
    k.SetSettings(&settings);
    k.SetCalendar(shipped);
    k.SetStore(&port);
    tEngine e(k, port, settings, view);
    e.SelNumKredit = 1;
    k.fNumKredit = 1;
    tKreditInput in = input;
    const double start = ThreadUs();
    e.ButtonRaschet(in);
    const double us = ThreadUs() - start;
    rows = k.PlatezCount() - 1;
    return us;
}

// months: that term alone; 0: both.
void PrintEngine(const tCalendar* shipped, int only)
{
    const char* name = shipped ? "engine calendar" : "engine";
    for (int months : {360, 6000}) {
        if (only != 0 && months != only) continue;
        const int loans = months >= 6000 ? 4 : 24;
        const int rounds = months >= 6000 ? 7 : 15;
        std::vector<tKreditInput> inputs;
        for (int j = 0; j < loans; ++j) inputs.push_back(EngineInput(months, j));
        std::vector<double> figures;
        for (int r = 0; r <= rounds; ++r) {
            double us = 0;
            long rows = 0;
            for (const tKreditInput& in : inputs) {
                int n = 0;
                us += TimeEngine(in, n, shipped);
                rows += n;
            }
            // Round 0 warms the caches and the allocator up.
            if (r > 0) figures.push_back(months == 360 ? us / loans : us / double(rows));
        }
        std::sort(figures.begin(), figures.end());
        const double m = Median(figures);
        if (months == 360)
            std::printf("%s months=%d us=%.1f min=%.1f max=%.1f rounds=%d loans=%d\n", name, months, m,
                        figures.front(), figures.back(), rounds, loans);
        else
            std::printf("%s months=%d us_per_row=%.3f min=%.3f max=%.3f rounds=%d loans=%d\n", name, months, m,
                        figures.front(), figures.back(), rounds, loans);
        std::fflush(stdout);
    }
}

// The ПСК of monthly payments moved a day or two off their month's end now
// and then, as working days move them, in µs.
void PrintPsk()
{
    for (int months : {360, 6000}) {
        const TDateTime issue = EncodeDate(2020, 1, 15);
        std::vector<tCashFlow> flows{{issue, -Currency::FromUnits(3000000)}};
        for (int m = 1; m <= months; ++m)
            flows.push_back({IncDay(IncMonth(issue, m), m % 7 == 0 ? 2 : 0), Currency::FromUnits(25000)});
        std::vector<double> us;
        for (int r = 0; r < 51; ++r) {
            QElapsedTimer t;
            t.start();
            CalcPsk(flows);
            us.push_back(t.nsecsElapsed() / 1e3);
        }
        std::printf("psk flows=%d us=%.1f\n", months + 1, Median(us));
        std::fflush(stdout);
    }
}

// The borrower's three answers on that loan with 24 repayments, in ms.
void PrintAnswers()
{
    tFresh f;
    tSession& s = f.S;
    LoanWithRepayments(s, 24);
    {
        tCommandScope scope(*s.Db);
        s.Commands().RaschetFull();
        scope.Commit();
    }
    const TDateTime date = IncMonth(s.Kredit.GetData(), 120);
    const auto time = [](const char* name, const std::function<void()>& f) {
        std::vector<double> ms;
        for (int r = 0; r < 7; ++r) {
            QElapsedTimer t;
            t.start();
            f();
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("answer %s ms=%.1f\n", name, Median(ms));
        std::fflush(stdout);
    };
    time("payoff", [&] { s.Commands().PayoffOn(date); });
    time("years", [&] { s.Commands().InterestByYear(); });
    time("compare", [&] { s.Commands().CompareMethods(date, QStringLiteral("50000")); });
}

} // namespace

int main(int argc, char** argv)
{
    HeapKeep::Apply();
    QCoreApplication app(argc, argv);
    // "velmora-bench engine [months]": the engine figures alone, or one
    // term's lines (for a profiler); "velmora-bench raschet [months]": the
    // database's figures alone, or one term's line (to trace what a single
    // command writes).
    const QByteArray only = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const int onlyMonths = only == "raschet" && argc > 2 ? std::atoi(argv[2]) : 0;
    if (only != "raschet") {
        const int months = only == "engine" && argc > 2 ? std::atoi(argv[2]) : 0;
        PrintEngine(nullptr, months);
        const tCalendar shipped = LoadShippedCalendar();
        PrintEngine(&shipped, months);
        if (months != 0) return 0;
        PrintPsk();
        if (only == "engine") return 0;
        PrintAnswers();
    }
    for (int months : {12, 360, 1200, 6000}) {
        if (onlyMonths != 0 && months != onlyMonths) continue;
        std::vector<double> ms;
        std::vector<double> pages;
        std::vector<double> writes;
        std::vector<double> cache;
        int rows = 0;
        const int runs = months >= 6000 ? 3 : 7;
        for (int r = 0; r < runs; ++r) {
            const tTiming t = TimeRaschet(months);
            ms.push_back(t.Ms);
            pages.push_back(t.Pages);
            writes.push_back(t.Writes);
            cache.push_back(t.CachePages);
            rows = t.Rows;
        }
        const double m = Median(ms);
        std::printf("raschet months=%d ms=%.1f us_per_row=%.1f pages=%.0f writes=%.0f cachepages=%.0f\n", months, m,
                    m * 1000.0 / rows, Median(pages), Median(writes), Median(cache));
        std::fflush(stdout);
    }
    for (int dosr : {24, 120}) {
        if (onlyMonths != 0) break;
        std::vector<double> ms;
        std::vector<double> pages;
        std::vector<double> writes;
        for (int r = 0; r < 5; ++r) {
            const tTiming t = TimeRaschetFull(dosr);
            ms.push_back(t.Ms);
            pages.push_back(t.Pages);
            writes.push_back(t.Writes);
        }
        std::printf("raschetfull months=360 dosr=%d ms=%.1f pages=%.0f writes=%.0f\n", dosr, Median(ms),
                    Median(pages), Median(writes));
        std::fflush(stdout);
    }
    return 0;
}
