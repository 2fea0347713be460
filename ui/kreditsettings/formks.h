#pragma once
// TFormKS, the loan management window "Управление кредитами": a non-modal
// tool window. For now it holds its list and buttons empty; deleting loans
// comes with the window's own work.

#include "ui/common/placeddialog.h"

class QListWidget;

class TFormKS : public TPlacedDialog {
    Q_OBJECT

public:
    TFormKS(QWidget* parent, tSession* session);

    // The catalogue changed under the window (a rebuild): the list is built
    // again from it.
    void RebuildList();
    int RebuildCount() const { return fRebuilds; }

private:
    QListWidget* fList;
    int fRebuilds = 0;
};
