#pragma once
// The two kinds of chart of the charts window, each a chart view with what
// the window does to it.
//
// A line chart has a bottom axis of months and a left axis of values, both
// labelled by masks, red and green curves filled in one call each, and
// markers: one-point series in blue that a hidden marker keeps at
// (-10, -10), outside the axes.
//
// A curve's points are kept by the chart and handed to Qt Charts only while
// its view is shown: Qt Charts lays a series out again on every change and
// every axis change, hidden or not, which for a long loan's thousands of
// points costs more than the whole schedule. A hidden view's curves are
// emptied and drawn once when the view is shown; the markers read the kept
// points, so they move the same either way.
//
// A pie has two slices, the loan amount (green) and the overpayment (red),
// each with its value as a label. Qt Charts draws pies flat: each slice
// gets a radial gradient from a light centre to its colour at the rim
// instead of a tilted 3D pie.

#include "core/currency.h"

#include <QChartView>
#include <QColor>
#include <QPointer>
#include <QString>

#include <vector>

class QPieSeries;
class QXYSeries;
class tMaskAxis;

// The colours by their web names: "green" is #008000.
inline const QColor kRed{0xFF, 0x00, 0x00};
inline const QColor kGreen{0x00, 0x80, 0x00};
inline const QColor kBlue{0x00, 0x00, 0xFF};

// The hidden marker's place.
constexpr double kHiddenMarker = -10;

class tLineChart {
public:
    tLineChart(QWidget* parent, const QString& name, const QString& title, int marginTop);
    ~tLineChart();
    tLineChart(const tLineChart&) = delete;
    tLineChart& operator=(const tLineChart&) = delete;

    QChartView* View() const { return fView; }
    tMaskAxis* Left() const { return fLeft; }
    tMaskAxis* Bottom() const { return fBottom; }

    // Series in the order they were added; index as in the chart.
    int AddCurve(const QColor& color);
    int AddMarker(const QString& title);
    QXYSeries* Series(int index) const { return fSeries[size_t(index)]; }

    // The series' points become v[0..n-1] at X = 0, 1, 2, ... (at once when
    // the view is shown, else when it is next shown).
    void SetCurve(int index, const std::vector<double>& v);
    void ClearCurve(int index);
    void HideMarker(int index);
    // The marker moves to point `point` of the curve; false (and no move)
    // when the curve has no such point.
    bool MoveMarker(int marker, int curve, int point, double x);

private:
    // The kept points of the curves not yet handed to their series.
    void DrawPending();

    QChartView* fView;
    tMaskAxis* fLeft;
    tMaskAxis* fBottom;
    std::vector<QXYSeries*> fSeries;
    std::vector<std::vector<double>> fCurves;   // by series index; markers keep none
    std::vector<bool> fPending;
    QPointer<QObject> fOnShow;   // calls DrawPending; the view owns it
};

class tPieChart {
public:
    tPieChart(QWidget* parent, const QString& name, const QString& title);

    QChartView* View() const { return fView; }
    QPieSeries* Pie() const { return fPie; }

    // The amount (green) then the overpayment (red).
    void SetValues(Currency summa, Currency pereplata);
    void Clear();

private:
    static void Shade(const QChart* chart, QPieSeries* pie);

    QChartView* fView;
    QPieSeries* fPie;
};

// The fixed-pitch font of the value labels (Courier 8 pt, or the nearest
// fixed-pitch font installed).
QFont LabelFont();
