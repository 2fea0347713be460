// Prints how long "Расчет" takes for new loans of growing terms, and how long
// a full recalculation with many early repayments takes, database included.
//
//   raschet months=N ms=T us_per_row=U
//   raschetfull months=360 dosr=K ms=T
//
// and what the engine alone takes for a new loan's schedule (the shadow
// account included) on the in-memory store:
//
//   engine months=360 us=T
//   engine months=6000 us_per_row=U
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

#include "app/calendaruse.h"
#include "app/session.h"
#include "core/textforms.h"
#include "engine/psk.h"
#include "storage/database.h"
#include "tests/memoryport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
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

// Accepts every question, as a user pressing OK would.
struct tOkView : IKreditView {
    bool AskOkCancel(const QString&) override { return true; }
};

// A fresh program folder for each run, weekends for days off.
struct tFresh {
    QTemporaryDir Dir;
    tOkView View;
    tSession S{View};
    tFresh()
    {
        S.Start(Dir.path());
        S.Settings.UseCalendar = false;
    }
};

struct tTiming {
    double Ms = 0;
    int Rows = 0;
};

tTiming TimeRaschet(int months)
{
    tFresh f;
    tSession& s = f.S;
    tKreditInput in = Input(months);
    QElapsedTimer t;
    t.start();
    s.Engine->ButtonRaschet(in);
    return {t.nsecsElapsed() / 1e6, s.Kredit.PlatezCount()};
}

// A 30-year loan at 9,5 % with dosr stored repayments: separate rows on
// the 5th and merged ones on payment dates, reducing the payment and the
// term in turn.
void LoanWithRepayments(tSession& s, int dosr)
{
    tKreditInput in = Input(360);
    in.GodStavka = QStringLiteral("9,5");
    s.Engine->ButtonRaschet(in);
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
        s.Engine->AddDosr(j % 2, s.Engine->NextDosrNum(), Currency::FromUnits(5000), date, true, false);
        scope.Commit();
    }
}

double TimeRaschetFull(int dosr)
{
    tFresh f;
    tSession& s = f.S;
    LoanWithRepayments(s, dosr);
    QElapsedTimer t;
    t.start();
    tCommandScope scope(*s.Db);
    s.Engine->RaschetFull();
    scope.Commit();
    return t.nsecsElapsed() / 1e6;
}

// "Расчет" of a new loan by the engine on the in-memory store, in µs;
// weekends for days off without a calendar.
double TimeEngine(int months, int& rows, const tCalendar* shipped = nullptr)
{
    tOkView view;
    tSettings settings;
    settings.UseCalendar = shipped != nullptr;
    tCalendar calendar = shipped ? *shipped : tCalendar();
    tMemoryPort port;
    tKredit k;
    k.SetSettings(&settings);
    k.SetCalendar(&calendar);
    k.SetStore(&port);
    tEngine e(k, port, settings, view);
    e.SelNumKredit = 1;
    k.fNumKredit = 1;
    tKreditInput in = Input(months);
    QElapsedTimer t;
    t.start();
    e.ButtonRaschet(in);
    const double us = t.nsecsElapsed() / 1e3;
    rows = k.PlatezCount() - 1;
    return us;
}

void PrintEngine(const tCalendar* shipped)
{
    const char* name = shipped ? "engine calendar" : "engine";
    for (int months : {360, 6000}) {
        std::vector<double> us;
        int rows = 0;
        const int runs = months >= 6000 ? 21 : 201;
        for (int r = 0; r < runs; ++r) us.push_back(TimeEngine(months, rows, shipped));
        const double m = Median(us);
        if (months == 360)
            std::printf("%s months=%d us=%.1f\n", name, months, m);
        else
            std::printf("%s months=%d us_per_row=%.3f\n", name, months, m / rows);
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
        s.Engine->RaschetFull();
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
    time("payoff", [&] { s.Engine->PayoffOn(date); });
    time("years", [&] { s.Engine->InterestByYear(); });
    time("compare", [&] { s.Engine->CompareMethods(date, QStringLiteral("50000")); });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    PrintEngine(nullptr);
    const tCalendar shipped = LoadShippedCalendar();
    PrintEngine(&shipped);
    PrintPsk();
    // "velmora-bench engine" stops here: the engine figures alone.
    if (argc > 1 && QByteArray(argv[1]) == "engine") return 0;
    PrintAnswers();
    for (int months : {12, 360, 1200, 6000}) {
        std::vector<double> ms;
        int rows = 0;
        const int runs = months >= 6000 ? 3 : 7;
        for (int r = 0; r < runs; ++r) {
            const tTiming t = TimeRaschet(months);
            ms.push_back(t.Ms);
            rows = t.Rows;
        }
        const double m = Median(ms);
        std::printf("raschet months=%d ms=%.1f us_per_row=%.1f\n", months, m, m * 1000.0 / rows);
        std::fflush(stdout);
    }
    for (int dosr : {24, 120}) {
        std::vector<double> ms;
        for (int r = 0; r < 5; ++r) ms.push_back(TimeRaschetFull(dosr));
        std::printf("raschetfull months=360 dosr=%d ms=%.1f\n", dosr, Median(ms));
        std::fflush(stdout);
    }
    return 0;
}
