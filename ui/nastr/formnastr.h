#pragma once
// TFormNastr, the settings window "Настройки". For now it holds only its
// buttons; the three switches come with the window's own work. It never
// writes switches it has not shown.

#include "ui/common/placeddialog.h"

class TFormNastr : public TPlacedDialog {
    Q_OBJECT

public:
    TFormNastr(QWidget* parent, tSession* session);
};
