// Prints how long regular early repayments take on the database, for
// 1 500 000 at 11,9 % over 240 months from 15.01.2019 (weekends for days
// off):
//
//   series months=240 dosr=N whatif_ms=T ms=T   5 000 every month from
//                             15.02.2019, reducing the payment (N entered
//                             before the payoff): the dialog's what-if, then
//                             the series entered and stored
//   goal by_date ms=T         the monthly amount that pays it off by
//                             15.01.2030
//   goal payment ms=T         the repayment on 15.02.2019 after which the
//                             payment is at most 10 000
//
// each the median of several runs on a fresh program folder.

#include "app/heapkeep.h"
#include "app/session.h"
#include "bench/benchfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// The loan every run starts from, on a fresh program folder.
struct tLoanFolder : tFresh {
    tLoanFolder()
    {
        tKreditInput in;
        in.Summa = QStringLiteral("1500000");
        in.GodStavka = QStringLiteral("11,9");
        in.Srok = QStringLiteral("240");
        in.Data = EncodeDate(2019, 1, 15);
        S.Commands().ButtonRaschet(in);
    }
};

double Ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}


} // namespace

int main(int argc, char** argv)
{
    HeapKeep::Apply();
    QCoreApplication app(argc, argv);
    tDosrSeries s;
    s.Start = EncodeDate(2019, 2, 15);
    s.Summa = Currency::FromUnits(5000);
    s.Povtor = tPovtor::Mesyac;
    std::vector<double> whatIf, enter, byDate, payment;
    int count = 0;
    for (int r = 0; r < 5; ++r) {
        tLoanFolder f;
        tEngine& e = f.S.Commands();
        s.Until = e.DosrLastDate();
        whatIf.push_back(Ms([&] { e.SeriesWhatIf(s); }));
        byDate.push_back(Ms([&] { e.GoalByDate(s.Start, EncodeDate(2030, 1, 15)); }));
        payment.push_back(Ms([&] { e.GoalPayment(s.Start, Currency::FromUnits(10000)); }));
        enter.push_back(Ms([&] { count = e.VnestiSeries(s).Count; }));
    }
    std::printf("series months=240 dosr=%d whatif_ms=%.1f ms=%.1f\n", count, Median(whatIf), Median(enter));
    std::printf("goal by_date ms=%.1f\n", Median(byDate));
    std::printf("goal payment ms=%.1f\n", Median(payment));
    return 0;
}
