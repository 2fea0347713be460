#include "ui/common/placeddialog.h"

#include "ui/common/guard.h"

#include <QShowEvent>

TPlacedDialog::TPlacedDialog(QWidget* parent, tSession* session, tWindowKey window, QSize designed)
    : QDialog(parent), fPlace(this, session, window), fDesigned(designed)
{
    setFixedSize(designed);
    fPlace.Place(designed);
}

void TPlacedDialog::FormClose()
{
    fPlace.Save();
}

void TPlacedDialog::done(int result)
{
    // Hidden windows are closed by the shutdown, which saves them itself.
    if (isVisible()) Guarded(this, [this] { FormClose(); });
    QDialog::done(result);
}

void TPlacedDialog::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) fPlace.Place(fDesigned);
    QDialog::showEvent(event);
}

void TPlacedDialog::SetDesignedSize(QSize size)
{
    fDesigned = size;
    setFixedSize(size);
    fPlace.Place(size);
}
