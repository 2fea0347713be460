#include "ui/kreditsettings/formks.h"

#include <QListWidget>
#include <QPushButton>

TFormKS::TFormKS(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, &tSettings::MainKS, QStringLiteral("MainKS"), QSize(428, 296))
{
    setObjectName(QStringLiteral("FormKS"));
    setWindowTitle(QStringLiteral("Управление кредитами"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(false);
    fList = new QListWidget(this);
    fList->setObjectName(QStringLiteral("ListBoxKredits"));
    fList->setGeometry(8, 8, 412, 249);
    auto* del = new QPushButton(QStringLiteral("Удалить"), this);
    del->setObjectName(QStringLiteral("ButtonDel"));
    del->setGeometry(8, 263, 202, 25);
    del->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("Выйти"), this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    close->setGeometry(216, 263, 204, 25);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormKS::RebuildList()
{
    ++fRebuilds;
    fList->clear();
}
