#pragma once
// TFormGraph, the charts window "Графики". It exists from start-up to the
// end and is fed by direct calls, shown or hidden. For now it keeps what it
// was sent and draws nothing; the charts come with the window's own work.

#include "engine/kreditview.h"
#include "ui/common/placedwindow.h"

#include <QWidget>
#include <functional>

class QPushButton;

class TFormGraph : public QWidget {
    Q_OBJECT

public:
    TFormGraph(QWidget* parent, tSession* session);

    // The charts calls, one per code of the charts message.
    void GraphClear();
    void GraphObsch(const tGraphObsch& v);
    void GraphObschPogash(const tGraphObsch& v);
    void GraphSrok(int srok);
    void GraphProcentFull(const tMessGraphProcent& g);
    void GraphProcentDosr(const tMessGraphProcent& g);
    void GraphMarker(int num);

    // The close handler: placement and size saved, "ShowGraphics" = 0 and
    // the main window's menu mark taken away (through Closed).
    void FormClose();
    std::function<void()> Closed;

    // What the window was last told (the charts read these).
    int LastMarker() const { return fMarker; }
    int MarkerCount() const { return fMarkerCount; }
    const tMessGraphProcent& Procent() const { return fProcent; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    tPlacedWindow fPlace;
    tSession* fSession;
    QPushButton* fButtonClose;
    tMessGraphProcent fProcent;
    tGraphObsch fObsch;
    tGraphObsch fObschPogash;
    int fSrok = 0;
    int fMarker = -10;
    int fMarkerCount = 0;
};
