#pragma once
// TFormGraph, the charts window "Графики": two pies (the loan's full cost
// split into amount and overpayment, before and after early repayments) and
// three line charts by month (the interest share of the payment, the
// balance without and with early repayments, the payment). It exists from
// start-up to the end and is given the loan's series (engine/chartseries.h)
// by the main window after every command, shown or hidden, so opening it
// shows the loan in memory.

#include "engine/chartseries.h"
#include "ui/common/placedwindow.h"

#include <QWidget>
#include <functional>
#include <memory>

class QPushButton;
class tLineChart;
class tPieChart;

class TFormGraph : public QWidget {
    Q_OBJECT

public:
    TFormGraph(QWidget* parent, tSession* session);
    ~TFormGraph() override;

    // The loan's charts drawn anew from its series (the markers hidden
    // until the grid places them), and the selected payment's marker.
    void ShowSeries(const tChartSeries& s);
    void GraphMarker(int num);

    // The close handler: placement and size saved, "ShowGraphics" = 0 and
    // the main window's menu mark taken away (through Closed).
    void FormClose();
    std::function<void()> Closed;

    // The layout of the charts and the button for the current client size.
    void MyResize();

    // The value masks of the left axes as they stand, padding included.
    QString ProcFormat() const;
    QString OstatokFormat() const;
    QString PlatezFormat() const;

    // What the window was last told.
    int LastMarker() const { return fMarker; }
    int MarkerCount() const { return fMarkerCount; }
    const tChartSeries& Series() const { return fSeries; }

    // Series indexes of the line charts, in the order they were added.
    enum tSeries { Curve = 0, Marker = 1, CurveDosr = 2, MarkerDosr = 3 };

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void HideMarkers();
    // All charts and pies empty.
    void Clear();
    // The payment axis and curve from the loan's payments.
    void SetPlatez(const std::vector<double>& platez);

    tPlacedWindow fPlace;
    tSession* fSession;
    std::unique_ptr<tPieChart> fChartObsch;
    std::unique_ptr<tPieChart> fChartObschPogash;
    std::unique_ptr<tLineChart> fChartProc;
    std::unique_ptr<tLineChart> fChartOstatok;
    std::unique_ptr<tLineChart> fChartEjemesPlatez;
    QPushButton* fButtonClose;
    tChartSeries fSeries;
    int fMarker = -10;
    int fMarkerCount = 0;
};
