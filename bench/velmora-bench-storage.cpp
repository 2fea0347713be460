// Storage timings on a real database file in a temporary folder:
//   create_db       Open on an empty folder (folders, file, five tables)
//   open_existing   Open of an up-to-date file (the start-up checks)
//   insert_read     the 361 rows of a 30-year schedule inserted and read
//                   back in one command (one transaction)
//   shadow_account  the shadow account's read and write for each of those
//                   360 periods, in one command
// Each figure is the median of a few runs.

#include "app/heapkeep.h"
#include "core/currency.h"
#include "core/datetime.h"
#include "storage/database.h"
#include "storage/kreditstore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRuns = 3;
constexpr int kMonths = 360;

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A plain annuity schedule of 3 000 000 at 9 % for 30 years: realistic
// sizes and dates are all the timing needs.
std::vector<tPlatezItem> Schedule()
{
    const TDateTime issue = EncodeDate(2019, 1, 15);
    const long double p = 9.0L / 1200.0L;
    const long double a = std::pow(1.0L + p, kMonths);
    const Currency payment = Currency::FromValueLD(3000000.0L * p * a / (a - 1.0L));
    std::vector<tPlatezItem> rows(kMonths + 1);
    Currency ostatok = Currency::FromUnits(3000000);
    for (int i = 0; i <= kMonths; ++i) {
        tPlatezItem& r = rows[i];
        r.lNum = static_cast<uint16_t>(i);
        r.lDataNS = r.lDataWS = IncMonth(issue, i);
        if (i > 0) {
            r.lProcent = Currency::FromValueLD(ostatok.ToLD() * p);
            r.lEzemesPlatez = payment;
            ostatok -= payment - r.lProcent;
        }
        r.lOstatok = ostatok;
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    HeapKeep::Apply();
    QCoreApplication app(argc, argv);
    const std::vector<tPlatezItem> rows = Schedule();
    std::vector<double> create, open, insertRead, shadow;
    try {
        for (int run = 0; run < kRuns; ++run) {
            QTemporaryDir dir;
            QElapsedTimer t;
            {
                tDatabase db;
                t.start();
                db.Open(dir.path());
                create.push_back(t.nsecsElapsed() / 1e6);
            }
            tDatabase db;
            t.start();
            db.Open(dir.path());
            open.push_back(t.nsecsElapsed() / 1e6);

            tKreditStore store(db);
            t.start();
            size_t read = 0;
            {
                tCommandScope scope(db);
                for (const tPlatezItem& r : rows) store.InsertPlatez(1, r, Currency());
                read = store.ReadAllPlatez(1).size();
            }
            insertRead.push_back(t.nsecsElapsed() / 1e6);
            if (read != rows.size()) {
                std::fprintf(stderr, "read back %zu rows of %zu\n", read, rows.size());
                return 1;
            }

            t.start();
            {
                tCommandScope scope(db);
                store.ResetTenevoy(1, rows[0].lDataNS);
                for (int i = 1; i <= kMonths; ++i) {
                    const TDateTime date = rows[i].lDataNS;
                    const auto before = store.TenevoyAtOrBefore(1, date);
                    const Currency v = (before ? before->lOstatok : Currency()) + Currency::FromRaw(7);
                    if (before && before->lData == date)
                        store.TenevoyUpdate(1, date, v);
                    else
                        store.TenevoyInsert(1, date, v);
                }
            }
            shadow.push_back(t.nsecsElapsed() / 1e6);
        }
    } catch (const tError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    std::printf("create_db ms=%.1f\n", Median(create));
    std::printf("open_existing ms=%.1f\n", Median(open));
    std::printf("insert_read rows=%zu ms=%.1f\n", rows.size(), Median(insertRead));
    std::printf("shadow_account periods=%d ms=%.1f\n", kMonths, Median(shadow));
    return 0;
}
