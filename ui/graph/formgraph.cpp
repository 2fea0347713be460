#include "ui/graph/formgraph.h"

#include "app/session.h"
#include "ui/common/enterkey.h"
#include "ui/common/guard.h"
#include "ui/graph/chartviews.h"
#include "ui/graph/maskaxis.h"
#include "ui/graph/valueformat.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>

#include <algorithm>

namespace {

const QSize kDesigned(544, 577);

// The masks of the left axes: as designed, then as the first drawing of a
// loan sets them.
const QString kProcMaskDesigned = QStringLiteral("#.###%");
const QString kProcMask = QStringLiteral("#,###%");
const QString kOstatokMask = QStringLiteral("#.00");
const QString kPlatezMask = QStringLiteral("#,00");

// The designed axis ranges, before the first loan.
constexpr double kBottomMax = 24;
constexpr double kProcMin = -1;
constexpr double kProcMax = 100;
constexpr double kValueMax = 1000;

bool SamePie(const tChartPie& a, const tChartPie& b)
{
    return a.Summa == b.Summa && a.Pereplata == b.Pereplata;
}

double MaxAtLeastZero(const std::vector<double>& v)
{
    return std::max(0.0, *std::max_element(v.begin(), v.end()));
}

} // namespace

TFormGraph::TFormGraph(QWidget* parent, tSession* session)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fPlace(this, session, tWindowKey::MainG), fSession(session)
{
    setObjectName(QStringLiteral("FormGraph"));
    setWindowTitle(QStringLiteral("Графики"));
    resize(kDesigned);

    fChartObsch = std::make_unique<tPieChart>(this, QStringLiteral("ChartObsch"),
                                              QStringLiteral("Сумма кредита и переплата вначале"));
    fChartObschPogash = std::make_unique<tPieChart>(
        this, QStringLiteral("ChartObschPogash"),
        QStringLiteral("<center>Сумма кредита и переплата после <br>досрочных погашений</center>"));

    fChartProc = std::make_unique<tLineChart>(this, QStringLiteral("ChartProc"),
                                              QStringLiteral("Уровень погашения процента в ежемесячном платеже"), 5);
    fChartProc->AddCurve(kRed);
    fChartProc->AddMarker(QStringLiteral("Маркер"));
    fChartProc->Left()->SetMask(kProcMaskDesigned);
    fChartProc->Left()->SetBounds(kProcMin, kProcMax);

    fChartOstatok = std::make_unique<tLineChart>(this, QStringLiteral("ChartOstatok"),
                                                 QStringLiteral("Остаток задолженности"), 1);
    fChartOstatok->AddCurve(kRed);
    fChartOstatok->AddMarker(QStringLiteral("Маркер 1"));
    fChartOstatok->AddCurve(kGreen);
    fChartOstatok->AddMarker(QStringLiteral("Маркер 2"));
    fChartOstatok->Left()->SetMask(kOstatokMask);
    fChartOstatok->Left()->SetBounds(0, kValueMax);

    fChartEjemesPlatez = std::make_unique<tLineChart>(this, QStringLiteral("ChartEjemesPlatez"),
                                                      QStringLiteral("Ежемесячный платеж"), 1);
    fChartEjemesPlatez->AddCurve(kRed);
    fChartEjemesPlatez->AddMarker(QStringLiteral("Маркер 1"));
    fChartEjemesPlatez->Left()->SetMask(kOstatokMask);
    fChartEjemesPlatez->Left()->SetBounds(0, kValueMax);

    for (tLineChart* c : {fChartProc.get(), fChartOstatok.get(), fChartEjemesPlatez.get()})
        c->Bottom()->SetBounds(0, kBottomMax);

    fButtonClose = new QPushButton(QStringLiteral("Закрыть"), this);
    PressOnEnter(fButtonClose);
    fButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(fButtonClose, &QPushButton::clicked, this, &QWidget::close);
    MyResize();
    fPlace.Place(kDesigned);
}

TFormGraph::~TFormGraph() = default;

void TFormGraph::keyPressEvent(QKeyEvent* event)
{
    // Escape closes it as it closes the program's dialogs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) close();
    else QWidget::keyPressEvent(event);
}

void TFormGraph::HideMarkers()
{
    fChartProc->HideMarker(Marker);
    fChartOstatok->HideMarker(Marker);
    fChartOstatok->HideMarker(MarkerDosr);
    fChartEjemesPlatez->HideMarker(Marker);
    fMarker = -10;
}

void TFormGraph::Clear()
{
    fChartObsch->Clear();
    fChartObschPogash->Clear();
    fChartProc->ClearCurve(Curve);
    fChartOstatok->ClearCurve(Curve);
    fChartOstatok->ClearCurve(CurveDosr);
    fChartEjemesPlatez->ClearCurve(Curve);
}

void TFormGraph::ShowSeries(const tChartSeries& g)
{
    const bool samePies = fSeries.Srok > 0 && SamePie(fSeries.Obsch, g.Obsch)
                          && SamePie(fSeries.ObschPogash, g.ObschPogash);
    fSeries = g;
    HideMarkers();
    // Nothing computed: the charts are empty.
    if (g.Procent.empty() || g.Ostatok.empty() || g.Platez.empty() || g.PlatezBare.empty()) {
        Clear();
        return;
    }
    // (A repayment changes only what comes after it: what stays is not
    // laid out again.)
    if (!samePies) {
        fChartObsch->SetValues(g.Obsch.Summa, g.Obsch.Pereplata);
        fChartObschPogash->SetValues(g.ObschPogash.Summa, g.ObschPogash.Pereplata);
    }
    for (tLineChart* c : {fChartProc.get(), fChartOstatok.get(), fChartEjemesPlatez.get()})
        c->Bottom()->SetMaximum(double(g.Srok) + 1);

    tMaskAxis* proc = fChartProc->Left();
    proc->SetMaximum(MaxAtLeastZero(g.Procent) + 1);
    fChartProc->SetCurve(Curve, g.Procent);

    fChartOstatok->SetCurve(Curve, g.Ostatok);
    const double ostatokMax = g.Ostatok[0] + 10;
    fChartOstatok->Left()->SetMaximum(ostatokMax);

    // Blanks in front make the percent labels as wide as the balance
    // labels, and the payment labels too, so that the three plots line up
    // (in the fixed-pitch label font).
    const int w = FixedWidth2(ostatokMax);
    proc->SetMask(w + 2 >= int(kProcMask.size()) ? PadMask(kProcMask, w - 3) : kProcMask);

    // The payment labels are sized by the payments as computed, whatever
    // the repayments made of them since.
    const double qmax = MaxAtLeastZero(g.PlatezBare);
    const double qmin = *std::min_element(g.PlatezBare.begin(), g.PlatezBare.end());
    const int u = FixedWidth2((qmax - qmin) * 0.25 + g.PlatezBare[0]);
    fChartEjemesPlatez->Left()->SetMask(w + 2 >= u ? PadMask(kPlatezMask, w + 3 - u) : kPlatezMask);

    fChartOstatok->SetCurve(CurveDosr, g.OstatokDosr);
    SetPlatez(g.Platez);
}

void TFormGraph::SetPlatez(const std::vector<double>& platez)
{
    const double qmax = MaxAtLeastZero(platez);
    const double qmin = *std::min_element(platez.begin(), platez.end());
    const double max = qmax + (qmax + qmin) * 0.1;
    const double min = qmin - (qmin + qmax) * 0.1;
    // Payments that are all zero would give an empty range.
    fChartEjemesPlatez->Left()->SetBounds(min, max > min ? max : min + 1);
    fChartEjemesPlatez->SetCurve(Curve, platez);
}

void TFormGraph::GraphMarker(int num)
{
    fMarker = num;
    ++fMarkerCount;
    // Line 0 has no payment of its own: its payment point would be -1.
    if (num < 1) return;
    fChartProc->MoveMarker(Marker, Curve, num, num);
    fChartOstatok->MoveMarker(Marker, Curve, num, num);
    fChartOstatok->MoveMarker(MarkerDosr, CurveDosr, num, num);
    fChartEjemesPlatez->MoveMarker(Marker, Curve, num - 1, num - 1);
}

QString TFormGraph::ProcFormat() const { return fChartProc->Left()->Mask(); }
QString TFormGraph::OstatokFormat() const { return fChartOstatok->Left()->Mask(); }
QString TFormGraph::PlatezFormat() const { return fChartEjemesPlatez->Left()->Mask(); }

void TFormGraph::FormClose()
{
    if (Closed) Closed();
    fPlace.Save();
    if (fSession && fSession->SettingsReady())
        fSession->IniFile->WriteSwitch(tSwitch::ShowGraphics, false);
}

void TFormGraph::closeEvent(QCloseEvent* event)
{
    if (isVisible()) Guarded(this, [this] { FormClose(); });
    QWidget::closeEvent(event);
}

void TFormGraph::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) fPlace.Place(size());
    QWidget::showEvent(event);
}

void TFormGraph::MyResize()
{
    const int w = width();
    const int h = height();
    const int bh = fButtonClose->sizeHint().height();
    const int buttonTop = h - bh - 5;
    fButtonClose->setGeometry(5, buttonTop, w - 10, bh);
    const int ch = (buttonTop - 20) / 4;
    const int pw = (w - 15) / 2;
    fChartObsch->View()->setGeometry(5, 5, pw, ch);
    fChartObschPogash->View()->setGeometry(5 + pw + 5, 5, pw, ch);
    int top = 5 + ch + 5;
    for (tLineChart* c : {fChartProc.get(), fChartOstatok.get(), fChartEjemesPlatez.get()}) {
        c->View()->setGeometry(5, top, w - 10, ch);
        top += ch + 5;
    }
}

void TFormGraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    MyResize();
    // The percent labels padded to the balance axis again, one blank
    // narrower than the first drawing of a loan pads them.
    const int n = FixedWidth2(fChartOstatok->Left()->Maximum());
    fChartProc->Left()->SetMask(n + 1 >= int(kProcMask.size()) ? PadMask(kProcMask, n - 4) : kProcMask);
}
