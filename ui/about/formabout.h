#pragma once
// TFormAbout, the about box "О программе": the version from the build, the
// maker and the maker's site and e-mail as links. The site and the address
// are read from config.ini ("Settings", keys "SiteUrl" and "EMail") when the
// box is created, with harmless defaults; an empty or unusable value shows
// as plain text and opens nothing.

#include "ui/common/placeddialog.h"

class QLabel;
class QPushButton;

class TFormAbout : public TPlacedDialog {
    Q_OBJECT

public:
    TFormAbout(QWidget* parent, tSession* session);

    static QString DefaultSiteUrl();
    static QString DefaultEMail();
    // The page the site link opens, after the site's address.
    static QString ProgramsPage() { return QStringLiteral("/rabota-i-khobbi/moi-programmy/"); }

    // Handlers.
    void LabelSiteUrlClick();
    void LabelEMailUrlClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MyResize();

    QString fSiteUrl;
    QString fEMail;
    QLabel* fLabelVer;
    QLabel* fLabelAuthor;
    QLabel* fLabelSite;
    QLabel* fLabelSiteUrl;
    QLabel* fLabelEMail;
    QLabel* fLabelEMailUrl;
    QPushButton* fButtonClose;
};
