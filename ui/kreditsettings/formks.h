#pragma once
// TFormKS, the loan management window "Управление кредитами": a non-modal
// tool window listing the stored loans, the loan whose schedule is in the
// main window in red. "Удалить" deletes the selected loan from all five
// tables and renumbers the later ones, after a question whose default is
// "Отмена"; it is never enabled for the red loan. Because the window stays open while the main window works, the
// delete rule and the colours are applied again on every activation and
// after every "Расчет", and the deletion itself checks the loan once more
// (see tEngine::DeleteKredit). A double click or Enter on a loan opens it in
// the main window; the Delete key asks as "Удалить" does.

#include "ui/common/placeddialog.h"

#include <functional>

class QListWidget;
class QPushButton;

class TFormKS : public TPlacedDialog {
    Q_OBJECT

public:
    TFormKS(QWidget* parent, tSession* session);

    // The list built again from the catalogue (items, selection, buttons):
    // on every show, after a deletion, and when the catalogue changed under
    // the window (a rebuild). The first item is selected on a show; after a
    // deletion nothing is, until the user selects. Throws tError.
    void RebuildList(bool selectFirst = true);
    int RebuildCount() const { return fRebuilds; }
    // The loan in memory may have changed: colours and the delete rule
    // again.
    void CurrentChanged();
    // Loan num was renamed: its item reads text (the selection stays).
    void KreditRenamed(int num, const QString& text);

    // Handlers.
    void ButtonDelClick();
    void ListBoxKreditsSelect();

    // Called after a loan was deleted, with its former number: the main
    // window follows the renumbering.
    std::function<void(int deleted)> Deleted;
    // A double click or Enter on loan num: the main window shows it.
    std::function<void(int num)> Open;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Red for the loan in memory, black for the others.
    void Colour();
    // "Удалить" exactly when an item is selected that is not the loan in
    // memory.
    void ApplyDeleteRule();
    // Loan row + 1 to the main window.
    void OpenRow(int row);

    tSession* fSession;
    QListWidget* fList;
    QPushButton* fButtonDel;
    int fRebuilds = 0;
};
