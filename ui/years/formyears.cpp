#include "ui/years/formyears.h"

#include "core/textforms.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFormYears::TFormYears(QWidget* parent, std::vector<tYearLine> years, std::function<void()> save)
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
    auto* buttonClose = new QPushButton(QStringLiteral("Закрыть"), this);
    buttonClose->setObjectName(QStringLiteral("ButtonCloseYears"));
    connect(buttonSave, &QPushButton::clicked, this, [save] { if (save) save(); });
    connect(buttonClose, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(buttonSave);
    buttons->addStretch();
    buttons->addWidget(buttonClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(fTable);
    layout->addWidget(note);
    layout->addLayout(buttons);
    resize(480, 120 + 20 * int(years.size()));
}
