#include "ui/kreditsettings/formks.h"

#include "app/session.h"
#include "ui/common/guard.h"

#include <QListWidget>
#include <QShowEvent>
#include <QPushButton>

TFormKS::TFormKS(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, &tProgramSettings::MainKS, QStringLiteral("MainKS"), QSize(428, 296)),
      fSession(session)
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
    if (fSession && fSession->EngineReady()) fList->addItems(fSession->KreditListItems());
}

void TFormKS::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) Guarded(this, [this] { RebuildList(); });
    TPlacedDialog::showEvent(event);
}
