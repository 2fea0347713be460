#include "ui/about/formabout.h"

#include "app/session.h"

#include <QLabel>
#include <QPushButton>

TFormAbout::TFormAbout(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, &tProgramSettings::MainA, QStringLiteral("MainA"), QSize(645, 120))
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    fLabelVer = new QLabel(QStringLiteral("Версия программы: ") + VersionText(), this);
    fLabelVer->setObjectName(QStringLiteral("LabelVer"));
    QFont big = fLabelVer->font();
    big.setPixelSize(20);
    fLabelVer->setFont(big);
    fLabelVer->adjustSize();
    fButtonClose = new QPushButton(QStringLiteral("Закрыть"), this);
    fButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(fButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormAbout::resizeEvent(QResizeEvent* event)
{
    TPlacedDialog::resizeEvent(event);
    fLabelVer->move((width() - fLabelVer->width()) / 2, 10);
    const int h = fButtonClose->sizeHint().height();
    fButtonClose->setGeometry(5, height() - h - 5, width() - 10, h);
}
