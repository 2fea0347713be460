#include "ui/main/formmain.h"

#include "app/session.h"
#include "core/errors.h"

#include <QMessageBox>

TFormMain::TFormMain(QWidget* parent)
    : QMainWindow(parent), fSession(std::make_unique<tSession>(*this))
{
    setObjectName(QStringLiteral("FormMain"));
    setWindowTitle(Title());
    resize(900, 600);
}

TFormMain::~TFormMain() = default;

QString TFormMain::Title()
{
    return QStringLiteral("Кредитный калькулятор  Вельмора");
}

QString TFormMain::Start(const QString& progDir)
{
    try {
        fSession->Start(progDir);
    } catch (const tError& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}

bool TFormMain::AskOkCancel(const QString& text)
{
    return QMessageBox::question(this, windowTitle(), text, QMessageBox::Ok | QMessageBox::Cancel)
        == QMessageBox::Ok;
}
