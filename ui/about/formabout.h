#pragma once
// TFormAbout, the about box "О программе": the version from the build, the
// maker and the maker's site and e-mail as links. The site and the address
// are read from config.ini ("Settings", keys "SiteUrl" and "EMail") each
// time the box is shown, with harmless defaults; an unusable value shows as
// plain text and opens nothing, and without a site the "Сайт:" line is left
// out.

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
    void showEvent(QShowEvent* event) override;

private:
    void LoadLinks();
    void MyResize();

    tSession* fSession;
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
