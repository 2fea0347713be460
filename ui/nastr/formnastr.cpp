#include "ui/nastr/formnastr.h"

#include <QPushButton>

TFormNastr::TFormNastr(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, &tProgramSettings::MainS, QStringLiteral("MainS"), QSize(379, 116))
{
    setObjectName(QStringLiteral("FormNastr"));
    setWindowTitle(QStringLiteral("Настройки"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* save = new QPushButton(QStringLiteral("Сохранить"), this);
    save->setObjectName(QStringLiteral("ButtonSave"));
    save->setGeometry(5, 86, 182, 25);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    cancel->setGeometry(192, 86, 182, 25);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}
