#include "ui/years/formyears.h"

#include "core/textforms.h"
#include "ui/common/enterkey.h"

#include <algorithm>

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QScrollBar>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormYears::TFormYears(QWidget* parent, std::vector<tYearLine> years, std::function<QString()> save)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormYears"));
    setWindowTitle(QStringLiteral("Проценты по годам"));
    setModal(true);

    fTable = new QTableWidget(int(years.size()), 4, this);
    fTable->setObjectName(QStringLiteral("TableYears"));
    fTable->setHorizontalHeaderLabels(
        {QStringLiteral("Год"), QStringLiteral("Проценты"), QStringLiteral("Тело кредита"), QStringLiteral("Всего уплачено")});
    fTable->verticalHeader()->hide();
    fTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    bool tests = false;
    for (int r = 0; r < int(years.size()); ++r) {
        const tYearLine& y = years[size_t(r)];
        QString year = y.Year == 0 ? QStringLiteral("Итого") : QString::number(y.Year);
        if (y.Year != 0 && y.TestRows > 0) {
            year += QStringLiteral(" *");
            tests = true;
        }
        const QString cells[] = {year, FormatCurrency2(y.Procent), FormatCurrency2(y.Telo), FormatCurrency2(y.Platez)};
        for (int c = 0; c < 4; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(c == 0 ? Qt::AlignCenter : Qt::AlignRight | Qt::AlignVCenter);
            if (y.Year == 0) {
                QFont f = item->font();
                f.setBold(true);
                item->setFont(f);
            }
            fTable->setItem(r, c, item);
        }
    }
    // Lines one text line high: Qt's default height is made for editing.
    const int line = fontMetrics().height() + 4;
    fTable->verticalHeader()->setMinimumSectionSize(line);
    fTable->verticalHeader()->setDefaultSectionSize(line);
    fTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fTable->resizeColumnsToContents();
    fTable->horizontalHeader()->setStretchLastSection(true);

    auto* note = new QLabel(tests ? QStringLiteral("* в году есть пробные платежи: они не учтены")
                                  : QStringLiteral("Суммы по датам платежей (с учётом переноса на рабочий день)."),
                            this);
    note->setObjectName(QStringLiteral("LabelYearsNote"));
    note->setWordWrap(true);

    auto* buttonSave = new QPushButton(QStringLiteral("Сохранить в CSV"), this);
    buttonSave->setObjectName(QStringLiteral("ButtonSaveYears"));
    buttonSave->setAutoDefault(false);
    PressOnEnter(buttonSave);
    auto* buttonClose = new QPushButton(QStringLiteral("Закрыть"), this);
    buttonClose->setObjectName(QStringLiteral("ButtonCloseYears"));
    // Where the file went, under the table: the main window's status bar
    // may lie under this window.
    fSaved = new QLabel(this);
    fSaved->setObjectName(QStringLiteral("LabelYearsSaved"));
    fSaved->setTextFormat(Qt::PlainText);
    fSaved->setWordWrap(true);
    fSaved->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fSaved->hide();
    connect(buttonSave, &QPushButton::clicked, this, [this, save] {
        const QString note = save ? save() : QString();
        if (note.isEmpty()) return;
        const bool first = fSaved->isHidden();
        fSaved->setText(note);
        fSaved->show();
        // The window grows by the note: taken from the table, it hid the
        // total line.
        if (first) resize(width(), height() + fSaved->heightForWidth(fTable->width()) + layout()->spacing());
    });
    connect(buttonClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonSave);
    buttons->addStretch();
    buttons->addWidget(buttonClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(fTable);
    layout->addWidget(note);
    layout->addWidget(fSaved);
    layout->addLayout(buttons);

    // As large as the table wants, never beyond the screen's area: then
    // the table scrolls.
    int tableW = 2 * fTable->frameWidth() + fTable->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < fTable->columnCount(); ++c) tableW += fTable->columnWidth(c);
    const int tableH = 2 * fTable->frameWidth() + fTable->horizontalHeader()->sizeHint().height() + line * fTable->rowCount();
    const QSize wanted(std::max(480, tableW + 10),
                       tableH + 10 + note->heightForWidth(std::max(480, tableW)) + buttonClose->sizeHint().height() + 20);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room = screen ? screen->availableGeometry().size() * 9 / 10 : wanted;
    resize(wanted.boundedTo(room));
}
