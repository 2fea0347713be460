#include "ui/common/placedwindow.h"

#include "app/placement.h"
#include "app/session.h"
#include "ui/common/guard.h"

#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QTimer>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

std::function<QRect()>& AreaHook()
{
    static std::function<QRect()> hook;
    return hook;
}

} // namespace

void SetScreenArea(std::function<QRect()> area)
{
    AreaHook() = std::move(area);
}

QRect ScreenArea()
{
    if (AreaHook()) return AreaHook()();
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

QSize ScreenSize()
{
    return ScreenArea().size();
}

QMargins FrameMargins(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (handle && !handle->frameMargins().isNull()) return handle->frameMargins();
    // Not framed yet (the window manager frames a window once it is
    // shown): a title bar and thin borders, as most desktops draw them.
    const QStyle* style = window->style();
    const int border = std::max(1, style->pixelMetric(QStyle::PM_DefaultFrameWidth));
    const int title = std::max(24, style->pixelMetric(QStyle::PM_TitleBarHeight));
    return QMargins(border, title + border, border, border);
}

namespace {

std::function<void(const QString&)>& QuietErrorSink()
{
    static std::function<void(const QString&)> sink;
    return sink;
}

} // namespace

// Watches one window for moves and resizes and saves its placement when it
// has rested.
class tPlacementWatch : public QObject {
public:
    tPlacementWatch(QWidget* window, tPlacedWindow* owner) : fWindow(window)
    {
        fTimer.setSingleShot(true);
        fTimer.setInterval(kPlacementSaveDelayMs);
        QObject::connect(&fTimer, &QTimer::timeout, [this, owner] {
            if (!fWindow->isVisible() || fWindow->isMinimized()) return;
            // Where the placement rule put it is not a change of the user's.
            const QRect now(fWindow->pos(), fWindow->size());
            if (now == fPlaced) return;
            const QString error = ErrorOf([owner] { owner->SaveIfMoved(); });
            if (error.isEmpty()) fPlaced = now;
            else if (QuietErrorSink()) QuietErrorSink()(error);
        });
        window->installEventFilter(this);
    }

    void Placed(const QRect& r) { fPlaced = r; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == fWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            && fWindow->isVisible())
            fTimer.start();
        return false;
    }

private:
    QWidget* fWindow;
    QTimer fTimer;
    QRect fPlaced;
};

tPlacedWindow::tPlacedWindow(QWidget* window, tSession* session, tWindowKey key, bool watch)
    : fWindow(window), fSession(session), fKey(key), fWithSize(WindowKey(key).WithSize)
{
    if (watch) fWatch = std::make_unique<tPlacementWatch>(window, this);
}

tPlacedWindow::~tPlacedWindow() = default;

void tPlacedWindow::SetQuietErrorSink(std::function<void(const QString&)> sink)
{
    QuietErrorSink() = std::move(sink);
}

void tPlacedWindow::SaveIfMoved()
{
    if (!fSession || !fSession->SettingsReady()) return;
    const tWinPos& r = Record();
    const bool sized = fWithSize && (r.mww != fWindow->width() || r.mwh != fWindow->height());
    if (sized || r.mwhp != fWindow->x() || r.mwvp != fWindow->y()) Save();
}

tWinPos& tPlacedWindow::Record()
{
    if (!fSession) return fNone;
    return fSession->Settings.*WindowKey(fKey).Record;
}

void tPlacedWindow::Place(QSize designed)
{
    const QRect area = ScreenArea();
    const QRect placed = PlaceWindow(Record(), designed, area.size(), fWithSize).translated(area.topLeft());
    const QRect r = FitInArea(placed, FrameMargins(fWindow), area);
    if (fWithSize || r.size() != designed) fWindow->resize(r.size());
    fWindow->move(r.topLeft());
    if (fWatch) fWatch->Placed(QRect(fWindow->pos(), fWindow->size()));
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
    fSession->IniFile->WritePosition(fKey, r);
}
