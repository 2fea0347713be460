// The charts window: what each charts call draws, the axes and their label
// masks, the markers, the layout, and the window's life beside the main
// window (fed while hidden, closed by its button or at exit).

#include "uitestsupport.h"

#include "engine/engine.h"
#include "ui/graph/formgraph.h"
#include "ui/graph/chartviews.h"
#include "ui/graph/maskaxis.h"

#include <QChartView>
#include <QFile>
#include <QFontInfo>
#include <QPieSeries>
#include <QPieSlice>
#include <QSignalSpy>
#include <QXYSeries>

namespace {

QChart* Chart(TFormGraph* g, const char* name)
{
    auto* v = g->findChild<QChartView*>(QString::fromLatin1(name));
    if (!v) qFatal("no chart %s", name);
    return v->chart();
}

QXYSeries* Series(TFormGraph* g, const char* chart, int index)
{
    return static_cast<QXYSeries*>(Chart(g, chart)->series().at(index));
}

tMaskAxis* Axis(TFormGraph* g, const char* chart, Qt::Orientation o)
{
    return static_cast<tMaskAxis*>(Chart(g, chart)->axes(o).at(0));
}

QPieSeries* Pie(TFormGraph* g, const char* chart)
{
    return static_cast<QPieSeries*>(Chart(g, chart)->series().at(0));
}

QPointF MarkerAt(TFormGraph* g, const char* chart, int index)
{
    const QXYSeries* s = Series(g, chart, index);
    return s->count() == 1 ? s->at(0) : QPointF(-1000, -1000);
}

const QPointF kHidden(-10, -10);

// Opens the charts window as the user does; its curves are drawn only
// while it is shown.
bool ShowCharts(tUiFixture& fx)
{
    fx.Action("NShowGraphics")->trigger();
    return QTest::qWaitForWindowExposed(fx.Main->FormGraph());
}

// The points of a curve as drawn: y by x = 0, 1, 2, ...
std::vector<double> Drawn(const QXYSeries* s)
{
    std::vector<double> v;
    for (qsizetype i = 0; i < s->count(); ++i) {
        if (s->at(i).x() != double(i)) return {};
        v.push_back(s->at(i).y());
    }
    return v;
}

// A loan's series written out by hand: as computed, without repayments.
tChartSeries Loan(std::vector<double> procent, std::vector<double> ostatok, std::vector<double> platez)
{
    tChartSeries g;
    g.Srok = int(platez.size());
    g.Procent = std::move(procent);
    g.Ostatok = std::move(ostatok);
    g.Platez = platez;
    g.PlatezBare = std::move(platez);
    return g;
}

// The same loan after repayments: its balance and payments with them.
tChartSeries Repaid(tChartSeries g, std::vector<double> ostatokDosr, std::vector<double> platez)
{
    g.OstatokDosr = std::move(ostatokDosr);
    g.Platez = std::move(platez);
    return g;
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

class TestFormGraph : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void a_loan_of_100000_for_24_months_sets_the_axes_and_pads_the_labels()
    {
        tUiFixture fx;
        fx.Start();
        fx.Action("NShowGraphics")->trigger();
        TFormGraph* g = fx.Main->FormGraph();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("24"), QDate(2019, 1, 15));
        for (const char* chart : {"ChartProc", "ChartOstatok", "ChartEjemesPlatez"}) {
            QCOMPARE(Axis(g, chart, Qt::Horizontal)->Minimum(), 0.0);
            QCOMPARE(Axis(g, chart, Qt::Horizontal)->Maximum(), 25.0);
            QCOMPARE(Axis(g, chart, Qt::Horizontal)->max(), 25.0);
        }
        QCOMPARE(Axis(g, "ChartOstatok", Qt::Vertical)->Maximum(), 100010.0);
        QCOMPARE(Axis(g, "ChartOstatok", Qt::Vertical)->max(), 100010.0);
        // "100010.00" is 9 wide: 9 - 3 blanks before the percent mask, and
        // 9 + 3 - 7 before the payment mask (a payment of four digits,
        // "4824.85" and the like, is 7 wide).
        QCOMPARE(g->ProcFormat(), QStringLiteral("      #,###%"));
        QCOMPARE(g->PlatezFormat(), QStringLiteral("     #,00"));
        QCOMPARE(g->OstatokFormat(), QStringLiteral("#.00"));
        // Every label carries the padding.
        const QStringList labels = Axis(g, "ChartProc", Qt::Vertical)->categoriesLabels();
        QVERIFY(labels.size() >= 2);
        // (shown as no-break spaces, which rich text keeps); the blank
        // before "%" is one of them.
        const QString pad(5, QChar(0x00A0));
        for (const QString& l : labels)
            QVERIFY2(l.startsWith(pad) && !l.startsWith(pad + QChar(0x00A0)) && l.endsWith(QStringLiteral("\u00A0%")),
                     qPrintable(l));
        // The percent axis ends one above the largest share.
        const std::vector<double>& procent = g->Series().Procent;
        QCOMPARE(Axis(g, "ChartProc", Qt::Vertical)->Maximum(), *std::max_element(procent.begin(), procent.end()) + 1);
        QCOMPARE(Axis(g, "ChartProc", Qt::Vertical)->Minimum(), -1.0);

        // A resize pads one blank fewer.
        g->resize(g->width() + 10, g->height());
        QTRY_COMPARE(g->ProcFormat(), QStringLiteral("     #,###%"));
        g->resize(g->width() - 10, g->height());
        QTRY_COMPARE(g->width(), 544);
        QCOMPARE(g->ProcFormat(), QStringLiteral("     #,###%"));
        VERIFY_NO_SURPRISES(fx);
    }

    void the_value_labels_line_up_in_a_fixed_pitch_font()
    {
        const QFontInfo info(LabelFont());
        qInfo("value labels: %s %.1f pt, fixed pitch %s", qPrintable(info.family()), info.pointSizeF(),
              info.fixedPitch() ? "yes" : "no");
        QVERIFY(info.fixedPitch());
        // A padded percent label is as wide as a balance label of as many
        // characters, blanks shown as no-break spaces.
        const QFontMetrics fm(LabelFont());
        QCOMPARE(fm.horizontalAdvance(QString(4, QChar(0x00A0)) + QStringLiteral("10%")),
                 fm.horizontalAdvance(QStringLiteral("1010,00")));
    }

    void the_payment_axis_leaves_a_tenth_of_the_payments_free_data()
    {
        QTest::addColumn<std::vector<double>>("platez");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        // max = qmax + (qmax + qmin) * 0.1, min = qmin - (qmin + qmax) * 0.1
        QTest::newRow("equal payments") << std::vector<double>{90.02, 90.02, 90.02} << 72.016 << 108.024;
        QTest::newRow("a smaller last payment") << std::vector<double>{100, 100, 50} << 35.0 << 115.0;
        QTest::newRow("a larger first payment") << std::vector<double>{400, 100} << 50.0 << 450.0;
    }
    void the_payment_axis_leaves_a_tenth_of_the_payments_free()
    {
        QFETCH(std::vector<double>, platez);
        QFETCH(double, min);
        QFETCH(double, max);
        tUiFixture fx;
        fx.Start();
        QVERIFY(ShowCharts(fx));
        TFormGraph* g = fx.Main->FormGraph();
        std::vector<double> ostatok(platez.size() + 1, 0.0);
        ostatok[0] = 1000;
        const tChartSeries loan = Loan(std::vector<double>(platez.size() + 1, 1.0), ostatok, platez);
        g->ShowSeries(loan);
        tMaskAxis* axis = Axis(g, "ChartEjemesPlatez", Qt::Vertical);
        QCOMPARE(axis->Minimum(), min);
        QCOMPARE(axis->Maximum(), max);
        QCOMPARE(axis->min(), min);
        QCOMPARE(axis->max(), max);
        QCOMPARE(Series(g, "ChartEjemesPlatez", TFormGraph::Curve)->count(), qsizetype(platez.size()));

        // After early repayments the axis follows the new payments; the
        // masks stay those of the payments as computed.
        const QString masks = g->ProcFormat() + g->PlatezFormat();
        g->ShowSeries(Repaid(loan, {1000, 500, 0}, {60, 30}));
        QCOMPARE(axis->Minimum(), 30 - 9.0);
        QCOMPARE(axis->Maximum(), 60 + 9.0);
        QCOMPARE(Series(g, "ChartEjemesPlatez", TFormGraph::Curve)->count(), 2);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::CurveDosr)->count(), 3);
        QCOMPARE(g->ProcFormat() + g->PlatezFormat(), masks);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_payment_axis_of_a_calculated_loan()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        // The loan's own payments, read from its schedule.
        const tKredit& k = fx.Engine().Kredit();
        double qmax = 0;
        double qmin = 1e300;
        for (int i = 1; i < k.PlatezCount(); ++i) {
            const double p = k.GetEzemesPlatez(i).ToDouble();
            qmax = std::max(qmax, p);
            qmin = std::min(qmin, p);
        }
        QCOMPARE(qmax, 90.02);
        QVERIFY(qmin < qmax);
        tMaskAxis* axis = Axis(fx.Main->FormGraph(), "ChartEjemesPlatez", Qt::Vertical);
        QCOMPARE(axis->Maximum(), qmax + (qmax + qmin) * 0.1);
        QCOMPARE(axis->Minimum(), qmin - (qmin + qmax) * 0.1);
        VERIFY_NO_SURPRISES(fx);
    }

    void an_empty_series_draws_nothing()
    {
        tUiFixture fx;
        fx.Start();
        TFormGraph* g = fx.Main->FormGraph();
        g->ShowSeries(Loan({}, {1000, 0}, {1010}));
        g->ShowSeries(Loan({1, 0}, {}, {1010}));
        g->ShowSeries(Loan({1, 0}, {1000, 0}, {}));
        QCOMPARE(Series(g, "ChartProc", TFormGraph::Curve)->count(), 0);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::Curve)->count(), 0);
        QCOMPARE(Axis(g, "ChartOstatok", Qt::Vertical)->Maximum(), 1000.0);
        QCOMPARE(Axis(g, "ChartProc", Qt::Vertical)->Maximum(), 100.0);
        QCOMPARE(g->ProcFormat(), QStringLiteral("#.###%"));
        QCOMPARE(g->PlatezFormat(), QStringLiteral("#.00"));
        VERIFY_NO_SURPRISES(fx);
    }

    // 240 months of 1 500 000, then 36 months of 100 000: every series of
    // the second loan has its own 37 points (months 0 to 36), the balance
    // ends at 0 and the interest share never climbs back at the end.
    void a_shorter_loan_after_a_longer_one_keeps_none_of_its_points()
    {
        tUiFixture fx;
        fx.Start();
        QVERIFY(ShowCharts(fx));
        TFormGraph* g = fx.Main->FormGraph();
        fx.Raschet(QStringLiteral("1500000"), QStringLiteral("11,9"), QStringLiteral("240"), QDate(2019, 1, 15));
        fx.Select(0);
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("12"), QStringLiteral("36"), QDate(2019, 1, 15));
        const tChartSeries& e = g->Series();
        QCOMPARE(int(e.Procent.size()), 37);
        QCOMPARE(int(e.Ostatok.size()), 37);
        QCOMPARE(int(e.Platez.size()), 36);
        const QXYSeries* proc = Series(g, "ChartProc", TFormGraph::Curve);
        const QXYSeries* ostatok = Series(g, "ChartOstatok", TFormGraph::Curve);
        QCOMPARE(proc->count(), 37);
        QCOMPARE(ostatok->count(), 37);
        // The balance falls to the end; the interest share (which the days
        // of each month make wobble) ends low: nothing of the longer loan
        // is left there.
        for (int i = 1; i < ostatok->count(); ++i) QVERIFY(ostatok->at(i).y() < ostatok->at(i - 1).y());
        QVERIFY(proc->at(35).y() < proc->at(0).y() / 10);
        QVERIFY(proc->at(36).y() <= proc->at(35).y());
        QCOMPARE(ostatok->at(0).y(), 100000.0);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::Curve)->at(36).y(), 0.0);
        QCOMPARE(Series(g, "ChartEjemesPlatez", TFormGraph::Curve)->count(), 36);
        QCOMPARE(Axis(g, "ChartOstatok", Qt::Vertical)->Maximum(), 100010.0);
        VERIFY_NO_SURPRISES(fx);
    }

    // The masks print no digit at zero ("%", ",00"): the label there reads
    // "0", and "0 %" on the percent axis, padded as the others.
    void axis_labels_at_zero_read_0()
    {
        tUiFixture fx;
        fx.Start();
        TFormGraph* g = fx.Main->FormGraph();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("24"), QDate(2019, 1, 15));
        const auto atZero = [](tMaskAxis* axis) {
            for (const QString& l : axis->categoriesLabels()) {
                // A label sits at the end of its category.
                if (axis->endValue(l) == 0) return l;
            }
            return QStringLiteral("none");
        };
        const QString pad(MaskPadding(g->ProcFormat()) - 1, QChar(0x00A0));
        QCOMPARE(atZero(Axis(g, "ChartProc", Qt::Vertical)), pad + QStringLiteral("0\u00A0%"));
        QCOMPARE(atZero(Axis(g, "ChartOstatok", Qt::Vertical)), QStringLiteral("0"));
        QCOMPARE(atZero(Axis(g, "ChartOstatok", Qt::Horizontal)), QStringLiteral("0"));
        VERIFY_NO_SURPRISES(fx);
    }

    void markers_follow_the_selected_month()
    {
        tUiFixture fx;
        fx.Start();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("24"), QDate(2019, 1, 15));
        TFormGraph* g = fx.Main->FormGraph();
        const tChartSeries bare = g->Series();
        // A repayment merged into month 2 gives the balance after
        // repayments its own curve and lowers the payments.
        fx.Engine().VnestiDosr(Day(2019, 3, 15), QStringLiteral("10000"), 0, false);
        const tChartSeries dosr = g->Series();
        QCOMPARE(dosr.Ostatok, bare.Ostatok);
        QVERIFY(dosr.OstatokDosr[5] < bare.Ostatok[5]);
        QVERIFY(dosr.Platez[4] < bare.Platez[4]);
        // Line 5 of the grid is month 5, as the user selects it.
        TStringGridGrafic* grid = fx.Main->Grid();
        QCOMPARE(fx.Text(5, 0), QStringLiteral("5"));
        grid->setCurrentIndex(grid->model()->index(4, 1));
        QCOMPARE(g->LastMarker(), 5);
        QCOMPARE(MarkerAt(g, "ChartProc", TFormGraph::Marker), QPointF(5, bare.Procent[5]));
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::Marker), QPointF(5, bare.Ostatok[5]));
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::MarkerDosr), QPointF(5, dosr.OstatokDosr[5]));
        QCOMPARE(MarkerAt(g, "ChartEjemesPlatez", TFormGraph::Marker), QPointF(4, dosr.Platez[4]));

        // Past the end, line 0 and below move nothing.
        for (int r : {25, 26, 0, -1}) {
            g->GraphMarker(r);
            QCOMPARE(MarkerAt(g, "ChartProc", TFormGraph::Marker).x(), 5.0);
            QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::Marker).x(), 5.0);
            QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::MarkerDosr).x(), 5.0);
            QCOMPARE(MarkerAt(g, "ChartEjemesPlatez", TFormGraph::Marker).x(), 4.0);
        }
        // The last month: the payment chart has its point 23, the percent
        // chart its closing point 24.
        g->GraphMarker(24);
        QCOMPARE(MarkerAt(g, "ChartProc", TFormGraph::Marker), QPointF(24, 0));
        QCOMPARE(MarkerAt(g, "ChartEjemesPlatez", TFormGraph::Marker), QPointF(23, dosr.Platez[23]));

        // A separate early line sends nothing: the markers stay.
        fx.Engine().VnestiDosr(Day(2019, 3, 1), QStringLiteral("1000"), 1, false);
        g->GraphMarker(5);
        const int count = g->MarkerCount();
        QCOMPARE(fx.Text(2, 0), QStringLiteral("*"));
        grid->setCurrentIndex(grid->model()->index(1, 1));
        QCOMPARE(g->MarkerCount(), count);
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::Marker).x(), 5.0);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_marker_on_a_shorter_curve_keeps_its_place()
    {
        tUiFixture fx;
        fx.Start();
        TFormGraph* g = fx.Main->FormGraph();
        // Paid off after month 1: the balance after repayments has 2 points.
        g->ShowSeries(Repaid(Loan({10, 8, 5, 0}, {300, 200, 100, 0}, {110, 108, 105}), {300, 0}, {110, 200}));
        g->GraphMarker(2);
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::Marker), QPointF(2, 100));
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::MarkerDosr), kHidden);
        QCOMPARE(MarkerAt(g, "ChartEjemesPlatez", TFormGraph::Marker), QPointF(1, 200));
        QCOMPARE(MarkerAt(g, "ChartProc", TFormGraph::Marker), QPointF(2, 5));
        g->GraphMarker(3);
        QCOMPARE(MarkerAt(g, "ChartEjemesPlatez", TFormGraph::Marker), QPointF(1, 200));
        QCOMPARE(MarkerAt(g, "ChartProc", TFormGraph::Marker), QPointF(3, 0));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_loan_without_series_empties_the_charts_and_hides_the_markers()
    {
        tUiFixture fx;
        fx.Start();
        QVERIFY(ShowCharts(fx));
        fx.WorkedLoan();
        TFormGraph* g = fx.Main->FormGraph();
        fx.Engine().VnestiDosr(Day(2019, 3, 15), QStringLiteral("100"), 0, false);
        g->GraphMarker(3);
        QCOMPARE(Pie(g, "ChartObsch")->count(), 2);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::CurveDosr)->count(), 13);
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::Marker).x(), 3.0);

        g->ShowSeries(tChartSeries());
        QCOMPARE(Pie(g, "ChartObsch")->count(), 0);
        QCOMPARE(Pie(g, "ChartObschPogash")->count(), 0);
        QCOMPARE(Series(g, "ChartProc", TFormGraph::Curve)->count(), 0);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::Curve)->count(), 0);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::CurveDosr)->count(), 0);
        QCOMPARE(Series(g, "ChartEjemesPlatez", TFormGraph::Curve)->count(), 0);
        QCOMPARE(MarkerAt(g, "ChartProc", TFormGraph::Marker), kHidden);
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::Marker), kHidden);
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::MarkerDosr), kHidden);
        QCOMPARE(MarkerAt(g, "ChartEjemesPlatez", TFormGraph::Marker), kHidden);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_pies_show_amount_and_overpayment()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        TFormGraph* g = fx.Main->FormGraph();
        // The worked loan: 1000 and an overpayment of 80.27.
        for (const char* chart : {"ChartObsch", "ChartObschPogash"}) {
            const QList<QPieSlice*> s = Pie(g, chart)->slices();
            QCOMPARE(s.size(), 2);
            QCOMPARE(s[0]->value(), 1000.0);
            QCOMPARE(s[0]->label(), QStringLiteral("1\u00A0000,00"));
            QCOMPARE(s[1]->value(), 80.27);
            QCOMPARE(s[1]->label(), QStringLiteral("80,27"));
            QVERIFY(s[0]->isLabelVisible());
            // Shaded from the centre, not flat.
            QCOMPARE(s[0]->brush().style(), Qt::RadialGradientPattern);
        }
        // A repayment changes only the pie after repayments.
        fx.Engine().VnestiDosr(Day(2019, 3, 15), QStringLiteral("500"), 0, false);
        QCOMPARE(Pie(g, "ChartObsch")->slices()[1]->value(), 80.27);
        const double after = Pie(g, "ChartObschPogash")->slices()[1]->value();
        QVERIFY(after > 0 && after < 80.27);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_layout_follows_the_window_size_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("designed") << QSize(544, 577);
        QTest::newRow("wider and taller") << QSize(801, 900);
    }
    void the_layout_follows_the_window_size()
    {
        QFETCH(QSize, size);
        tUiFixture fx;
        fx.Start();
        TFormGraph* g = fx.Main->FormGraph();
        g->resize(size);
        g->MyResize();
        auto* button = g->findChild<QPushButton*>(QStringLiteral("ButtonClose"));
        const int bh = button->height();
        QCOMPARE(button->geometry(), QRect(5, size.height() - bh - 5, size.width() - 10, bh));
        const int ch = (button->y() - 20) / 4;
        const int pw = (size.width() - 15) / 2;
        auto geo = [g](const char* name) { return g->findChild<QChartView*>(QString::fromLatin1(name))->geometry(); };
        QCOMPARE(geo("ChartObsch"), QRect(5, 5, pw, ch));
        QCOMPARE(geo("ChartObschPogash"), QRect(5 + pw + 5, 5, pw, ch));
        QCOMPARE(geo("ChartProc"), QRect(5, 5 + (ch + 5), size.width() - 10, ch));
        QCOMPARE(geo("ChartOstatok"), QRect(5, 5 + 2 * (ch + 5), size.width() - 10, ch));
        QCOMPARE(geo("ChartEjemesPlatez"), QRect(5, 5 + 3 * (ch + 5), size.width() - 10, ch));
        if (size == QSize(544, 577)) {
            QCOMPARE(pw, 264);
            QCOMPARE(geo("ChartObschPogash").left(), 274);
        }
        // The caption fits its button.
        QVERIFY(button->fontMetrics().horizontalAdvance(button->text()) < button->width());
        // Shrunk below room for the charts, nothing breaks.
        g->resize(40, 30);
        g->MyResize();
        QVERIFY(g->findChild<QChartView*>(QStringLiteral("ChartProc"))->height() >= 0);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_longest_term_is_drawn_in_one_update_per_series()
    {
        tUiFixture fx;
        fx.Start();
        QVERIFY(ShowCharts(fx));
        TFormGraph* g = fx.Main->FormGraph();
        const int srok = 32767;
        std::vector<double> procent(srok + 1, 0.0);
        std::vector<double> ostatok(srok + 1, 0.0);
        std::vector<double> platez(srok, 5.0);
        for (int k = 0; k < srok; ++k) {
            ostatok[size_t(k)] = 163835.0 - 5.0 * k;
            procent[size_t(k)] = 50.0 * (srok - k) / srok;
        }
        QSignalSpy added(Series(g, "ChartOstatok", TFormGraph::Curve), &QXYSeries::pointAdded);
        QSignalSpy replaced(Series(g, "ChartOstatok", TFormGraph::Curve), &QXYSeries::pointsReplaced);
        QSignalSpy addedDosr(Series(g, "ChartOstatok", TFormGraph::CurveDosr), &QXYSeries::pointAdded);
        QSignalSpy replacedDosr(Series(g, "ChartOstatok", TFormGraph::CurveDosr), &QXYSeries::pointsReplaced);
        g->ShowSeries(Repaid(Loan(procent, ostatok, platez), ostatok, platez));
        QCOMPARE(added.count(), 0);
        QCOMPARE(replaced.count(), 1);
        QCOMPARE(addedDosr.count(), 0);
        QCOMPARE(replacedDosr.count(), 1);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::Curve)->count(), srok + 1);
        QCOMPARE(Axis(g, "ChartOstatok", Qt::Horizontal)->Maximum(), 32768.0);
        // A handful of labels, not one per month.
        QVERIFY(Axis(g, "ChartOstatok", Qt::Horizontal)->count() <= 20);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_window_is_fed_while_hidden_and_shows_the_loan_when_opened()
    {
        tUiFixture fx;
        fx.Start();
        TFormGraph* g = fx.Main->FormGraph();
        QVERIFY(!g->isVisible());
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(Day(2019, 3, 15), QStringLiteral("100"), 0, false);
        // The window holds the loan; its curves wait to be drawn.
        QCOMPARE(int(g->Series().Ostatok.size()), 13);
        QCOMPARE(int(g->Series().OstatokDosr.size()), 13);
        QCOMPARE(int(g->Series().Platez.size()), 12);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::Curve)->count(), 0);
        QCOMPARE(Axis(g, "ChartOstatok", Qt::Vertical)->Maximum(), 1010.0);

        QAction* show = fx.Action("NShowGraphics");
        show->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QCOMPARE(g->windowTitle(), QStringLiteral("Графики"));
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::Curve)->count(), 13);
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::CurveDosr)->count(), 13);
        QCOMPARE(Series(g, "ChartEjemesPlatez", TFormGraph::Curve)->count(), 12);
        QCOMPARE(Pie(g, "ChartObschPogash")->count(), 2);
        // The red curve is drawn: the plot holds red pixels.
        const QImage image = g->findChild<QChartView*>(QStringLiteral("ChartOstatok"))->grab().toImage();
        bool red = false;
        for (int y = 0; y < image.height() && !red; ++y)
            for (int x = 0; x < image.width() && !red; ++x) red = image.pixelColor(x, y) == QColor(0xFF, 0, 0);
        QVERIFY(red);

        // Closing by the button: the mark goes, the window's place and
        // size are stored, ShowGraphics = 0.
        g->move(100, 50);
        QTest::mouseClick(g->findChild<QPushButton*>(QStringLiteral("ButtonClose")), Qt::LeftButton);
        QVERIFY(!g->isVisible());
        QVERIFY(!show->isChecked());
        const QString ini = ReadFile(fx.Dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(ini.contains(QStringLiteral("ShowGraphics=0")));
        const QString mainG = ini.mid(ini.indexOf(QStringLiteral("[MainG]")));
        QVERIFY(mainG.contains(QStringLiteral("mww=%1\n").arg(g->width())));
        QVERIFY(mainG.contains(QStringLiteral("mwh=%1\n").arg(g->height())));
        QVERIFY(mainG.contains(QStringLiteral("mwhp=100\n")));
        QVERIFY(mainG.contains(QStringLiteral("mwvp=50\n")));
        VERIFY_NO_SURPRISES(fx);
    }

    // What the window is told while hidden is what it draws when it is
    // opened again: every curve point by point as the engine sent it, and
    // the markers on those points.
    void changes_while_hidden_are_drawn_when_shown_data()
    {
        QTest::addColumn<int>("srok");
        QTest::addColumn<bool>("repayment");
        QTest::newRow("a shorter loan") << 12 << false;
        QTest::newRow("a longer loan") << 36 << false;
        QTest::newRow("a shorter loan and a repayment") << 12 << true;
    }
    void changes_while_hidden_are_drawn_when_shown()
    {
        QFETCH(int, srok);
        QFETCH(bool, repayment);
        tUiFixture fx;
        fx.Start();
        QVERIFY(ShowCharts(fx));
        TFormGraph* g = fx.Main->FormGraph();
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("24"), QDate(2019, 1, 15));
        QCOMPARE(Series(g, "ChartOstatok", TFormGraph::Curve)->count(), 25);
        QTest::mouseClick(g->findChild<QPushButton*>(QStringLiteral("ButtonClose")), Qt::LeftButton);
        QVERIFY(!g->isVisible());

        fx.Select(0);
        fx.Raschet(QStringLiteral("1000"), QStringLiteral("14,5"), QString::number(srok), QDate(2019, 1, 15));
        // The curves of the calculation; a repayment adds the balance after
        // repayments (which a loan without one does not draw) and changes
        // the payments.
        const tChartSeries full = g->Series();
        if (repayment) fx.Engine().VnestiDosr(Day(2019, 3, 15), QStringLiteral("100"), 0, false);
        const tChartSeries dosr = g->Series();
        g->GraphMarker(5);

        QVERIFY(ShowCharts(fx));
        const std::vector<double> ostatok = Drawn(Series(g, "ChartOstatok", TFormGraph::Curve));
        QCOMPARE(ostatok, full.Ostatok);
        QCOMPARE(Drawn(Series(g, "ChartProc", TFormGraph::Curve)), full.Procent);
        QCOMPARE(Drawn(Series(g, "ChartOstatok", TFormGraph::CurveDosr)),
                 repayment ? dosr.OstatokDosr : std::vector<double>());
        QCOMPARE(Drawn(Series(g, "ChartEjemesPlatez", TFormGraph::Curve)), dosr.Platez);
        // Months 0 to the term: the amount, down to nothing.
        QCOMPARE(int(ostatok.size()), srok + 1);
        QCOMPARE(ostatok.front(), 1000.0);
        QCOMPARE(ostatok.back(), 0.0);
        QCOMPARE(int(Drawn(Series(g, "ChartEjemesPlatez", TFormGraph::Curve)).size()), srok);
        if (repayment) QVERIFY(dosr.OstatokDosr[5] < full.Ostatok[5]);
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::Marker), QPointF(5, full.Ostatok[5]));
        QCOMPARE(MarkerAt(g, "ChartOstatok", TFormGraph::MarkerDosr),
                 repayment ? QPointF(5, dosr.OstatokDosr[5]) : kHidden);
        QCOMPARE(MarkerAt(g, "ChartEjemesPlatez", TFormGraph::Marker), QPointF(4, dosr.Platez[4]));

        // Shown, a change is drawn at once.
        fx.Engine().VnestiDosr(Day(2019, 4, 15), QStringLiteral("200"), 0, false);
        QCOMPARE(Drawn(Series(g, "ChartOstatok", TFormGraph::CurveDosr)), g->Series().OstatokDosr);
        QVERIFY(g->Series().OstatokDosr[5] < full.Ostatok[5]);
        VERIFY_NO_SURPRISES(fx);
    }

    void an_exit_with_the_window_open_stores_it_closed()
    {
        tUiFixture fx;
        fx.Start();
        QAction* show = fx.Action("NShowGraphics");
        show->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(fx.Main->FormGraph()));
        QVERIFY(ReadFile(fx.Dir.filePath(QStringLiteral("config.ini"))).contains(QStringLiteral("ShowGraphics=1")));
        fx.Main->close();
        QVERIFY(!show->isChecked());
        QVERIFY(!fx.Main->FormGraph()->isVisible());
        QVERIFY(ReadFile(fx.Dir.filePath(QStringLiteral("config.ini"))).contains(QStringLiteral("ShowGraphics=0")));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_stored_setting_opens_the_window_at_start()
    {
        tUiFixture fx;
        QFile f(fx.Dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[Settings]\nShowGraphics=1\n[MainG]\nmww=500\nmwh=550\nmwhp=20\nmwvp=30\n");
        f.close();
        fx.Start();
        TFormGraph* g = fx.Main->FormGraph();
        QVERIFY(QTest::qWaitForWindowExposed(g));
        QVERIFY(fx.Action("NShowGraphics")->isChecked());
        QCOMPARE(g->size(), QSize(500, 550));
        QCOMPARE(g->pos(), QPoint(20, 30));
        // The layout follows the stored size.
        QCOMPARE(g->findChild<QChartView*>(QStringLiteral("ChartProc"))->width(), 490);
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestFormGraph)
#include "tst_formgraph_ui.moc"
