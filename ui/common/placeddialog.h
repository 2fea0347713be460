#pragma once
// A dialog that is placed by the placement rule each time it is shown and
// saves its position on every way of closing: the title-bar button, Esc,
// accept and reject. Qt sends no close event for the last three; all of them
// pass through done() (the title-bar button through reject()), which runs
// FormClose. The main window's shutdown calls FormClose directly.

#include "ui/common/placedwindow.h"

#include <QDialog>

class TPlacedDialog : public QDialog {
    Q_OBJECT

public:
    TPlacedDialog(QWidget* parent, tSession* session, tWindowKey window, QSize designed);

    // The close handler: the saving rule. Throws tError when the settings
    // file cannot be written.
    virtual void FormClose();
    QSize DesignedSize() const { return fDesigned; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    // A size other than the designed one, for a window whose captions need
    // more room in the font found; placed again with it.
    void SetDesignedSize(QSize size);

    tPlacedWindow fPlace;

private:
    QSize fDesigned;
};
