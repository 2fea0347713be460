#pragma once
// TFormKS, the loan management window "Управление кредитами": a non-modal
// tool window. For now it lists the stored loans; deleting them comes with
// the window's own work.

#include "ui/common/placeddialog.h"

class QListWidget;

class TFormKS : public TPlacedDialog {
    Q_OBJECT

public:
    TFormKS(QWidget* parent, tSession* session);

    // The list built again from the catalogue: on every show, and when the
    // catalogue changed under the window (a rebuild). Throws tError.
    void RebuildList();
    int RebuildCount() const { return fRebuilds; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    tSession* fSession;
    QListWidget* fList;
    int fRebuilds = 0;
};
