#include "ui/common/placedwindow.h"

#include "app/placement.h"
#include "app/session.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

QSize ScreenSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

tPlacedWindow::tPlacedWindow(QWidget* window, tSession* session, tWinPos tProgramSettings::*record, QString section,
                             bool withSize)
    : fWindow(window), fSession(session), fRecord(record), fSection(std::move(section)), fWithSize(withSize)
{
}

tWinPos& tPlacedWindow::Record()
{
    if (!fSession) return fNone;
    return fSession->Settings.*fRecord;
}

void tPlacedWindow::Place(QSize designed)
{
    const QRect r = PlaceWindow(Record(), designed, ScreenSize(), fWithSize);
    if (fWithSize || r.size() != designed) fWindow->resize(r.size());
    fWindow->move(r.topLeft());
}

void tPlacedWindow::Save()
{
    if (!fSession || !fSession->SettingsReady()) return;
    tWinPos& r = Record();
    if (fWithSize) {
        r.mww = fWindow->width();
        r.mwh = fWindow->height();
    }
    r.mwhp = fWindow->x();
    r.mwvp = fWindow->y();
    fSession->IniFile->WritePosition(fSection, r, fWithSize);
}
