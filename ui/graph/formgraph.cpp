#include "ui/graph/formgraph.h"

#include "app/session.h"
#include "ui/common/guard.h"

#include <QCloseEvent>
#include <QPushButton>

namespace {
const QSize kDesigned(544, 577);
}

TFormGraph::TFormGraph(QWidget* parent, tSession* session)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      fPlace(this, session, &tProgramSettings::MainG, QStringLiteral("MainG"), true), fSession(session)
{
    setObjectName(QStringLiteral("FormGraph"));
    setWindowTitle(QStringLiteral("Графики"));
    resize(kDesigned);
    fButtonClose = new QPushButton(QStringLiteral("Закрыть"), this);
    fButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(fButtonClose, &QPushButton::clicked, this, &QWidget::close);
    fPlace.Place(kDesigned);
}

void TFormGraph::GraphClear()
{
    fProcent = tMessGraphProcent();
    fObsch = tGraphObsch();
    fObschPogash = tGraphObsch();
    fMarker = -10;
}

void TFormGraph::GraphObsch(const tGraphObsch& v) { fObsch = v; }
void TFormGraph::GraphObschPogash(const tGraphObsch& v) { fObschPogash = v; }
void TFormGraph::GraphSrok(int srok) { fSrok = srok; }
void TFormGraph::GraphProcentFull(const tMessGraphProcent& g) { fProcent = g; }

void TFormGraph::GraphProcentDosr(const tMessGraphProcent& g)
{
    fProcent.OstatokDosr = g.OstatokDosr;
    fProcent.Platez = g.Platez;
}

void TFormGraph::GraphMarker(int num)
{
    fMarker = num;
    ++fMarkerCount;
}

void TFormGraph::FormClose()
{
    if (Closed) Closed();
    fPlace.Save();
    if (fSession && fSession->SettingsReady())
        fSession->IniFile->WriteBool(QStringLiteral("Settings"), QStringLiteral("ShowGraphics"), false);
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

void TFormGraph::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = fButtonClose->sizeHint().height();
    fButtonClose->setGeometry(5, height() - h - 5, width() - 10, h);
}
