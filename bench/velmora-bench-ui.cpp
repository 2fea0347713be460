// Prints how fast the program's windows come up and how long "Расчет" takes
// from the button to the refilled grid and the fed charts (offscreen):
//
//   ui_start first ms=T    process start to the main window shown, fresh folder
//   ui_start later ms=T    the same on a folder that already holds loans
//   ui_raschet months=N ms=T
//   ui_refill months=N ms=T   the grid's part of it: snapshot, layout, selection
//   ui_charts months=N ms=T   the charts window fed as by "Расчет" with one
//                             repayment (cleared, both pies, the term, both
//                             series, the marker) and repainted once
//   ui_select_stored months=N ms=T   picking a stored loan of N months (with
//                             two repayments) in the list, to its grid
//                             painted, while another loan is on screen
//
// The start-up figures time a child process of this program (--start DIR),
// launch included; each figure is the median of several runs. With the
// argument "select" only ui_select_stored is measured.

#include "app/heapkeep.h"
#include "app/session.h"
#include "ui/common/boxes.h"
#include "ui/common/datefield.h"
#include "ui/common/lookandfeel.h"
#include "ui/graph/formgraph.h"
#include "ui/main/formmain.h"
#include "ui/main/schedulegrid.h"
#include "ui/main/schedulemodel.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The child: start the program on dir, show the window, optionally store
// `loans` loans, and say "shown" once the window is on screen.
int RunChild(const QString& dir, int loans)
{
    TFormMain w;
    w.Start(dir);
    w.FormShow();
    while (!w.windowHandle() || !w.windowHandle()->isExposed()) QCoreApplication::processEvents();
    std::printf("shown\n");
    std::fflush(stdout);
    for (int i = 0; i < loans; ++i) {
        w.findChild<QLineEdit*>(QStringLiteral("EditSumm"))->setText(QString::number(100000 + i));
        w.findChild<QLineEdit*>(QStringLiteral("EditGodStavka"))->setText(QStringLiteral("12"));
        w.findChild<QLineEdit*>(QStringLiteral("EditSrok"))->setText(QStringLiteral("120"));
        w.ButtonRaschetClick();
        w.findChild<QComboBox*>(QStringLiteral("ComboBoxSelKredit"))->setCurrentIndex(0);
        w.ComboBoxSelKreditChange(0);
    }
    w.FormClose();
    return 0;
}

double TimeStart(const QString& dir)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer t;
    t.start();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), dir});
    bool shown = false;
    while (!shown) {
        if (!p.canReadLine() && !p.waitForReadyRead(30000)) break;
        while (p.canReadLine())
            if (p.readLine().trimmed() == "shown") shown = true;
    }
    const double ms = t.nsecsElapsed() / 1e6;
    if (!shown) std::fprintf(stderr, "the window did not show\n");
    p.waitForFinished(60000);
    return ms;
}

void PrepareLoans(const QString& dir, int loans)
{
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), dir, QString::number(loans)});
    p.waitForFinished(600000);
}

struct tRaschetTiming {
    double Raschet = 0;
    double Refill = 0;
};

tRaschetTiming TimeRaschet(int months)
{
    QTemporaryDir dir;
    TFormMain w;
    w.Start(dir.path());
    w.FormShow();
    w.findChild<QLineEdit*>(QStringLiteral("EditSumm"))->setText(QStringLiteral("3000000"));
    // A low rate keeps a very long schedule from ending early.
    w.findChild<QLineEdit*>(QStringLiteral("EditGodStavka"))->setText(QStringLiteral("1"));
    w.findChild<QLineEdit*>(QStringLiteral("EditSrok"))->setText(QString::number(months));
    w.findChild<TDateField*>(QStringLiteral("EditDataOform"))->SetDate(QDate(2020, 1, 15));
    QCoreApplication::processEvents();
    QElapsedTimer t;
    t.start();
    w.ButtonRaschetClick();
    tRaschetTiming r;
    r.Raschet = t.nsecsElapsed() / 1e6;
    if (w.ScheduleModel()->ShownCount() < months / 2) std::fprintf(stderr, "schedule shorter than expected\n");
    t.restart();
    w.ScheduleChanged();
    r.Refill = t.nsecsElapsed() / 1e6;
    w.FormClose();
    return r;
}

// Stores a loan of `months` months with two repayments and a short one
// after it, then times picking the long one in the list (the short one on
// screen before each pick).
double TimeSelectStored(int months)
{
    QTemporaryDir dir;
    TFormMain w;
    w.Start(dir.path());
    w.FormShow();
    auto* combo = w.findChild<QComboBox*>(QStringLiteral("ComboBoxSelKredit"));
    auto raschet = [&w](const QString& summa, const QString& srok) {
        w.findChild<QLineEdit*>(QStringLiteral("EditSumm"))->setText(summa);
        w.findChild<QLineEdit*>(QStringLiteral("EditGodStavka"))->setText(QStringLiteral("1"));
        w.findChild<QLineEdit*>(QStringLiteral("EditSrok"))->setText(srok);
        w.findChild<TDateField*>(QStringLiteral("EditDataOform"))->SetDate(QDate(2020, 1, 15));
        w.ButtonRaschetClick();
    };
    raschet(QStringLiteral("3000000"), QString::number(months));
    {
        tEngine& e = w.Session()->Commands();
        e.VnestiDosr(FromQDate(QDate(2021, 3, 1)), QStringLiteral("100000"), 1, false);
        e.VnestiDosr(FromQDate(QDate(2024, 6, 20)), QStringLiteral("50000"), 0, false);
    }
    combo->setCurrentIndex(0);
    w.ComboBoxSelKreditChange(0);
    raschet(QStringLiteral("100000"), QStringLiteral("12"));
    std::vector<double> ms;
    for (int i = 0; i < 5; ++i) {
        combo->setCurrentIndex(2);
        w.ComboBoxSelKreditChange(2);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        combo->setCurrentIndex(1);
        w.ComboBoxSelKreditChange(1);
        w.Grid()->viewport()->repaint();
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    if (w.ScheduleModel()->ShownCount() < months / 2) std::fprintf(stderr, "the stored loan was not shown\n");
    w.FormClose();
    return Median(ms);
}

// An annuity of 3000000 at 1 % over `months`, with a repaid balance curve.
tChartSeries AnnuitySeries(int months)
{
    tChartSeries g;
    g.Srok = months;
    const double r = 0.01 / 12;
    const double platez = 3000000 * r / (1 - std::pow(1 + r, -months));
    double ostatok = 3000000;
    for (int k = 0; k < months; ++k) {
        const double procent = ostatok * r;
        g.Ostatok.push_back(ostatok);
        g.Procent.push_back(procent * 100 / platez);
        g.Platez.push_back(platez);
        ostatok -= platez - procent;
    }
    g.Ostatok.push_back(0);
    g.Procent.push_back(0);
    g.OstatokDosr = g.Ostatok;
    for (size_t k = 1; k < g.OstatokDosr.size(); ++k) g.OstatokDosr[k] *= 0.9;
    g.PlatezBare = g.Platez;
    g.Obsch = {Currency::FromUnits(3000000), Currency::FromUnits(400000)};
    g.ObschPogash = {Currency::FromUnits(3000000), Currency::FromUnits(350000)};
    return g;
}

double TimeCharts(TFormGraph& w, const tChartSeries& g)
{
    QElapsedTimer t;
    t.start();
    // Emptied first, so that every run draws every curve anew.
    w.ShowSeries(tChartSeries());
    w.ShowSeries(g);
    w.GraphMarker(g.Srok / 2);
    // The charts lay out on posted events: run them, then paint.
    QCoreApplication::processEvents();
    w.repaint();
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    HeapKeep::Apply();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetupLookAndFeel(app);
    // Every question is answered OK, every error printed.
    Boxes::SetHook([](Boxes::tKind kind, const QString& text) {
        if (kind == Boxes::tKind::Error) std::fprintf(stderr, "error: %s\n", qPrintable(text));
        return true;
    });
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--start"))
        return RunChild(args[2], args.size() >= 4 ? args[3].toInt() : 0);
    // "select": that figure alone.
    if (args.size() >= 2 && args[1] == QLatin1String("select")) {
        std::printf("ui_select_stored months=360 ms=%.0f\n", TimeSelectStored(360));
        return 0;
    }

    const int runs = 5;
    std::vector<double> first;
    for (int i = 0; i < runs; ++i) {
        QTemporaryDir dir;
        first.push_back(TimeStart(dir.path()));
    }
    std::printf("ui_start first ms=%.0f\n", Median(first));
    std::fflush(stdout);

    QTemporaryDir held;
    PrepareLoans(held.path(), 10);
    std::vector<double> later;
    for (int i = 0; i < runs; ++i) later.push_back(TimeStart(held.path()));
    std::printf("ui_start later ms=%.0f\n", Median(later));
    std::fflush(stdout);

    for (int months : {360, 6000}) {
        std::vector<double> raschet;
        std::vector<double> refill;
        for (int i = 0; i < 3; ++i) {
            const tRaschetTiming r = TimeRaschet(months);
            raschet.push_back(r.Raschet);
            refill.push_back(r.Refill);
        }
        std::printf("ui_raschet months=%d ms=%.0f\n", months, Median(raschet));
        std::printf("ui_refill months=%d ms=%.1f\n", months, Median(refill));
        std::fflush(stdout);
    }

    std::printf("ui_select_stored months=360 ms=%.0f\n", TimeSelectStored(360));
    std::fflush(stdout);

    TFormGraph charts(nullptr, nullptr);
    charts.show();
    while (!charts.windowHandle() || !charts.windowHandle()->isExposed()) QCoreApplication::processEvents();
    for (int months : {360, 6000}) {
        const tChartSeries g = AnnuitySeries(months);
        std::vector<double> ms;
        for (int i = 0; i < 7; ++i) ms.push_back(TimeCharts(charts, g));
        std::printf("ui_charts months=%d ms=%.1f\n", months, Median(ms));
        std::fflush(stdout);
    }
    return 0;
}
