#include "ui/main/formmain.h"

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(Title());
    resize(900, 600);
}

QString TFormMain::Title()
{
    return QStringLiteral("Кредитный калькулятор  Вельмора");
}
