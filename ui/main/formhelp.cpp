#include "ui/main/formhelp.h"

#include "ui/common/boxes.h"
#include "ui/common/links.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTextBrowser>

namespace {

const QSize kDesigned(720, 640);

} // namespace

TFormHelp::TFormHelp(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FormHelp"));
    setWindowTitle(QStringLiteral("Как это работает"));
    fBrowser = new QTextBrowser(this);
    fBrowser->setObjectName(QStringLiteral("HelpBrowser"));
    // Every link passes through LinkClicked: QTextBrowser's own handling
    // would hand web addresses to the desktop and drop its answer.
    fBrowser->setOpenLinks(false);
    fBrowser->setOpenExternalLinks(false);
    connect(fBrowser, &QTextBrowser::anchorClicked, this, &TFormHelp::LinkClicked);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : kDesigned;
    resize(kDesigned.boundedTo(room));
}

void TFormHelp::keyPressEvent(QKeyEvent* event)
{
    // Escape closes it as it closes the program's dialogs: the manual has
    // no button of its own.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) close();
    else QWidget::keyPressEvent(event);
}

void TFormHelp::ShowManual(const QString& path)
{
    fBrowser->setSource(QUrl::fromLocalFile(path));
    if (!isVisible() && parentWidget()) {
        const QRect over = parentWidget()->frameGeometry();
        move(over.center() - rect().center());
    }
    show();
    raise();
    activateWindow();
}

void TFormHelp::LinkClicked(const QUrl& url)
{
    const QUrl target = fBrowser->source().resolved(url);
    if (target.isLocalFile()) {
        fBrowser->setSource(target);
        return;
    }
    if (!Links::Open(target))
        Boxes::Warning(this, QStringLiteral("Не удалось открыть адрес: нет программы для его просмотра. "
                                            "Скопируйте его в браузер: %1")
                                 .arg(target.toString()));
}

void TFormHelp::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fBrowser->setGeometry(rect());
}
