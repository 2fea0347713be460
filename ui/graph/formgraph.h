#pragma once
// TFormGraph, the charts window "Графики": two pies (the loan's full cost
// split into amount and overpayment, before and after early repayments) and
// three line charts by month (the interest share of the payment, the
// balance without and with early repayments, the payment). It exists from
// start-up to the end and is fed by direct calls from the main window,
// shown or hidden, so opening it shows the loan in memory.

#include "engine/kreditview.h"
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

    // What the engine and the grid tell the charts.
    void GraphClear();                                  // a new calculation begins: all empty
    void GraphObsch(const tGraphObsch& v);              // the full cost's pie
    void GraphObschPogash(const tGraphObsch& v);        // the pie after the repayments
    void GraphSrok(int srok);                           // the term: the axes' length
    void GraphProcentFull(const tMessGraphProcent& g);  // the whole schedule's series
    void GraphProcentDosr(const tMessGraphProcent& g);  // the series after a repayment
    void GraphMarker(int num);                          // the selected payment's marker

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
    const tMessGraphProcent& Procent() const { return fProcent; }

    // Series indexes of the line charts, in the order they were added.
    enum tSeries { Curve = 0, Marker = 1, CurveDosr = 2, MarkerDosr = 3 };

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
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
    tMessGraphProcent fProcent;
    int fMarker = -10;
    int fMarkerCount = 0;
};
