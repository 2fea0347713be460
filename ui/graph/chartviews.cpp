#include "ui/graph/chartviews.h"

#include "ui/graph/maskaxis.h"

#include <algorithm>
#include <functional>

#include <QEvent>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QRadialGradient>
#include <QScatterSeries>

namespace {

// The designed masks before the first loan.
const char* const kBottomMask = "#,##0";
const char* const kSliceMask = "#,##0.00";

// Runs a function each time the watched widget is shown.
class tOnShow : public QObject {
public:
    tOnShow(QWidget* watched, std::function<void()> f) : QObject(watched), fF(std::move(f))
    {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) fF();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> fF;
};

QList<QPointF> Points(const std::vector<double>& v)
{
    QList<QPointF> points;
    points.reserve(qsizetype(v.size()));
    for (size_t i = 0; i < v.size(); ++i) points.append(QPointF(double(i), v[i]));
    return points;
}

QChartView* NewView(QWidget* parent, const QString& name, const QString& title)
{
    auto* chart = new QChart();
    chart->legend()->hide();
    chart->setTitle(title);
    chart->setTitleFont(parent->font());
    chart->setBackgroundRoundness(0);
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    auto* view = new QChartView(chart, parent);
    view->setObjectName(name);
    view->setFrameShape(QFrame::NoFrame);
    view->setContentsMargins(0, 0, 0, 0);
    return view;
}

} // namespace

QFont LabelFont()
{
    QFont font(QStringLiteral("Courier"));
    font.setPointSize(8);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

tLineChart::tLineChart(QWidget* parent, const QString& name, const QString& title, int marginTop)
    : fView(NewView(parent, name, title))
{
    QChart* chart = fView->chart();
    // The designed margins, but on the right room for half a label: Qt
    // Charts would cut the label at the end of the bottom axis in two.
    const int half = QFontMetrics(parent->font()).horizontalAdvance(QStringLiteral("00 000")) / 2;
    chart->setMargins(QMargins(1, marginTop, std::max(1, half), 1));
    fView->setCursor(Qt::CrossCursor);
    fBottom = new tMaskAxis(Qt::Horizontal, QString::fromLatin1(kBottomMask), chart);
    fLeft = new tMaskAxis(Qt::Vertical, QString(), chart);
    fBottom->setLabelsFont(parent->font());
    fLeft->setLabelsFont(LabelFont());
    chart->addAxis(fBottom, Qt::AlignBottom);
    chart->addAxis(fLeft, Qt::AlignLeft);
    // The labels follow the room the plot leaves them.
    // (The chart's own objects only: this outlives none of them.)
    QObject::connect(chart, &QChart::plotAreaChanged, fLeft, [left = fLeft, bottom = fBottom](const QRectF& r) {
        left->SetRoom(r.height());
        bottom->SetRoom(r.width());
    });
    fOnShow = new tOnShow(fView, [this] { DrawPending(); });
}

tLineChart::~tLineChart()
{
    // The view may outlive this chart for a moment: it must not call back.
    delete fOnShow.data();
}

int tLineChart::AddCurve(const QColor& color)
{
    auto* s = new QLineSeries();
    QPen pen(color);
    pen.setWidth(1);
    s->setPen(pen);
    fView->chart()->addSeries(s);
    s->attachAxis(fBottom);
    s->attachAxis(fLeft);
    fSeries.push_back(s);
    fCurves.emplace_back();
    fPending.push_back(false);
    return int(fSeries.size()) - 1;
}

int tLineChart::AddMarker(const QString& title)
{
    auto* s = new QScatterSeries();
    s->setName(title);
    s->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    // A point of size 3 in the designed chart is drawn 3 pixels either side
    // of its centre.
    s->setMarkerSize(7);
    s->setColor(kBlue);
    s->setBorderColor(kBlue);
    s->append(kHiddenMarker, kHiddenMarker);
    fView->chart()->addSeries(s);
    s->attachAxis(fBottom);
    s->attachAxis(fLeft);
    fSeries.push_back(s);
    fCurves.emplace_back();
    fPending.push_back(false);
    return int(fSeries.size()) - 1;
}

void tLineChart::SetCurve(int index, const std::vector<double>& v)
{
    const auto i = size_t(index);
    // Drawn already, or waiting to be drawn on show.
    if (fCurves[i] == v) return;
    fCurves[i] = v;
    if (fView->isVisible()) {
        fPending[i] = false;
        Series(index)->replace(Points(v));
        return;
    }
    // Hidden: the old points go at once, so that axis changes before the
    // view is shown lay out an empty series.
    fPending[i] = true;
    if (Series(index)->count() > 0) Series(index)->clear();
}

void tLineChart::ClearCurve(int index)
{
    fCurves[size_t(index)].clear();
    fPending[size_t(index)] = false;
    Series(index)->clear();
}

void tLineChart::DrawPending()
{
    for (size_t i = 0; i < fSeries.size(); ++i) {
        if (!fPending[i]) continue;
        fPending[i] = false;
        fSeries[i]->replace(Points(fCurves[i]));
    }
}

void tLineChart::HideMarker(int index)
{
    const QPointF hidden(kHiddenMarker, kHiddenMarker);
    QXYSeries* s = Series(index);
    // Hidden already: nothing to lay out again.
    if (s->count() == 1 && s->at(0) == hidden) return;
    s->replace(QList<QPointF>{hidden});
}

bool tLineChart::MoveMarker(int marker, int curve, int point, double x)
{
    const std::vector<double>& c = fCurves[size_t(curve)];
    if (point < 0 || point >= int(c.size())) return false;
    Series(marker)->replace(QList<QPointF>{QPointF(x, c[size_t(point)])});
    return true;
}

tPieChart::tPieChart(QWidget* parent, const QString& name, const QString& title)
    : fView(NewView(parent, name, title)), fPie(new QPieSeries())
{
    fView->setRenderHint(QPainter::Antialiasing);
    fView->chart()->setMargins(QMargins(1, 1, 1, 1));
    // Room around the pie for the value labels on their arms.
    fPie->setPieSize(0.6);
    fView->chart()->addSeries(fPie);
    // The gradients are centred on the pie, wherever the layout puts it.
    QObject::connect(fView->chart(), &QChart::plotAreaChanged, fPie,
                     [chart = fView->chart(), pie = fPie] { Shade(chart, pie); });
}

void tPieChart::SetValues(Currency summa, Currency pereplata)
{
    fPie->clear();
    const tValueMask mask(QString::fromLatin1(kSliceMask));
    const QLocale locale;
    for (const Currency value : {summa, pereplata}) {
        QPieSlice* slice = fPie->append(mask.Format(value, locale), value.ToDouble());
        slice->setLabelVisible(true);
        slice->setLabelFont(fView->font());
        slice->setLabelArmLengthFactor(0.1);
    }
    Shade(fView->chart(), fPie);
}

void tPieChart::Clear()
{
    fPie->clear();
}

void tPieChart::Shade(const QChart* chart, QPieSeries* pie)
{
    // The slices draw in the plot area's own coordinates.
    const QRectF area = chart->plotArea();
    const QPointF centre(area.width() * pie->horizontalPosition(), area.height() * pie->verticalPosition());
    const double radius = std::max(1.0, std::min(area.width(), area.height()) / 2 * pie->pieSize());
    const QList<QPieSlice*> slices = pie->slices();
    for (qsizetype i = 0; i < slices.size(); ++i) {
        QPieSlice* slice = slices[i];
        const QColor rim = i == 0 ? kGreen : kRed;
        QRadialGradient g(centre, radius, centre - QPointF(radius / 3, radius / 3));
        g.setColorAt(0, rim.lighter(185));
        g.setColorAt(1, rim.darker(115));
        slice->setBrush(g);
        slice->setBorderColor(rim.darker(150));
    }
}
