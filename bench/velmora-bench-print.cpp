// Prints how long "Сохранить в PDF…" takes for a 30-year loan on screen,
// from the loan in memory to the whole file written (the page texts read
// from the loan, the pages laid out and painted, the file saved):
//
//   pdf months=360 ms=T
//
// the median of several runs, on the offscreen platform (fonts need the
// GUI's font database, not a display).

#include "app/heapkeep.h"
#include "calendar/calendar.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/kredit.h"
#include "exchange/scheduleprint.h"
#include "tests/memoryport.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct tOkView : IKreditView {
    bool AskOkCancel(const QString&) override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    HeapKeep::Apply();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    tOkView view;
    tSettings settings;
    settings.UseCalendar = false;
    tCalendar calendar;
    tMemoryPort port;
    tKredit k;
    k.SetSettings(&settings);
    k.SetCalendar(&calendar);
    k.SetStore(&port);
    tEngine e(k, port, settings, view);
    e.SelNumKredit = 1;
    k.fNumKredit = 1;
    tKreditInput in;
    in.Summa = QStringLiteral("3000000");
    in.GodStavka = QStringLiteral("9,5");
    in.Srok = QStringLiteral("360");
    in.Data = EncodeDate(2020, 1, 15);
    e.ButtonRaschet(in);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("График.pdf"));
    std::vector<double> ms;
    // The first run loads the font; a user's first save pays it once too,
    // so it is timed like the others.
    for (int r = 0; r < 7; ++r) {
        QElapsedTimer t;
        t.start();
        WriteSchedulePdf(path, PrintedSchedule(k, QStringLiteral("Ипотека")));
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("pdf months=%d ms=%.1f\n", k.PlatezCount() - 1, ms[ms.size() / 2]);
    return 0;
}
