// The main window after the loan management window deleted or opened a
// loan.

#include "ui/main/formmain.h"

#include "app/session.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>

void TFormMain::KreditDeleted(int num)
{
    // The engine has moved the loan numbers; the list and its index follow.
    const int index = fComboBoxSelKredit->currentIndex();
    const QStringList items = fSession->KreditListItems();
    fComboBoxSelKredit->setUpdatesEnabled(false);
    fComboBoxSelKredit->clear();
    fComboBoxSelKredit->addItem(QStringLiteral("Создать новый кредит"));
    fComboBoxSelKredit->addItems(items);
    if (index > num) fComboBoxSelKredit->setCurrentIndex(index - 1);
    else if (index == num) fComboBoxSelKredit->setCurrentIndex(0);
    else fComboBoxSelKredit->setCurrentIndex(index);
    fComboBoxSelKredit->setUpdatesEnabled(true);
    if (index == num) {
        // The selected loan is gone: a new loan is selected (number 0), its
        // inputs free and nothing to add to or export until "Расчет".
        fDosrAllowed = false;
        fNToCSV->setEnabled(false);
        UpdateDosrActions();
        ApplyInputsRule();
    }
    fCheckBoxCopyKredit->setEnabled(fComboBoxSelKredit->currentIndex() > 0);
}

void TFormMain::OpenFromKatalog(int num)
{
    // As a pick in the list "Выберите кредит": the same handler shows it.
    if (num < 1 || num >= fComboBoxSelKredit->count()) return;
    fComboBoxSelKredit->setCurrentIndex(num);
    ComboBoxSelKreditChange(num);
}
