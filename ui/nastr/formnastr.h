#pragma once
// TFormNastr, the settings window "Настройки": the three switches of
// section "Settings" as check boxes and the address of the site the update
// check asks. They are read from config.ini each time the window is shown
// (not on every activation, which would drop ticks not saved yet when the
// user comes back from another program). "Сохранить" writes them; "Отмена",
// Esc and the shutdown write nothing. The switches take effect at the next
// start, and the window says so beside the button when a box differs from
// what this run uses; the address is used from the next check on. A line
// below the boxes names the production calendar in use and its years.

#include "ui/common/placeddialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFormNastr : public TPlacedDialog {
    Q_OBJECT

public:
    TFormNastr(QWidget* parent, tSession* session);

    // Handlers. "Сохранить" refuses an address the update check would not
    // ask (a warning, the window stays open, nothing written).
    void ButtonSaveClick();
    void ButtonCancelClick();

    // The plain words under the address: why no check can run, or nothing.
    static QString SiteNote(const QString& text);
    // A box differs from the switch this run uses: it takes effect at the
    // next start.
    bool ForNextStart() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void LoadBoxes();
    // Throws tError when the file cannot be written.
    void SaveBoxes();
    void MyResize();
    // The notes beside the button and under the address, from the controls.
    void UpdateNotes();

    tSession* fSession;
    QCheckBox* fCheckBoxBankOkrug;
    QCheckBox* fCheckBoxUseCalendar;
    QCheckBox* fCheckBoxCheckUpdateOnStart;
    QLabel* fLabelCalendar;
    QLabel* fLabelSiteUrl;
    QLineEdit* fEditSiteUrl;
    QLabel* fLabelSiteNote;
    QPushButton* fButtonSave;
    QLabel* fLabelNextStart;
    QPushButton* fButtonCancel;
    // The address as read: written back only when the user changed it, so
    // the build's own address is never pinned into config.ini.
    QString fLoadedSite;
};
