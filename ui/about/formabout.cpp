#include "ui/about/formabout.h"

#include "app/updaterun.h"

#include "app/session.h"
#include "ui/common/guard.h"
#include "ui/common/links.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kWidth = 645;

QLabel* NewLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// A link in blue, italic and underlined when the address is usable; the
// text alone otherwise. The text is escaped: a setting is no markup.
void SetLink(QLabel* label, const QString& text, bool usable)
{
    if (!usable) {
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        return;
    }
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setOpenExternalLinks(false);
    label->setText(QStringLiteral("<a href=\"link\" style=\"color:#0000ff; font-style:italic; "
                                  "text-decoration:underline;\">%1</a>")
                       .arg(text.toHtmlEscaped()));
}

} // namespace

QString TFormAbout::DefaultSiteUrl()
{
    // The one site of the program, which the update check asks too; a build
    // without one leaves the link inert until config.ini names it.
    return TextKeyDefault(tTextKey::SiteUrl);
}

QString TFormAbout::DefaultEMail()
{
    return TextKeyDefault(tTextKey::EMail);
}

TFormAbout::TFormAbout(QWidget* parent, tSession* session)
    : TPlacedDialog(parent, session, tWindowKey::MainA, QSize(kWidth, 120)),
      fSession(session)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    fLabelVer = NewLabel("LabelVer", QStringLiteral("Версия программы: ") + VersionText(), this);
    QFont big = fLabelVer->font();
    big.setPixelSize(20);
    fLabelVer->setFont(big);
    fLabelAuthor = NewLabel("LabelAuthor", QStringLiteral("Автор: Tarvisk"), this);
    fLabelSite = NewLabel("LabelSite", QStringLiteral("Сайт: "), this);
    fLabelSiteUrl = NewLabel("LabelSiteUrl", QString(), this);
    fLabelEMail = NewLabel("LabelEMail", QStringLiteral("Электронная почта: "), this);
    fLabelEMailUrl = NewLabel("LabelEMailUrl", QString(), this);
    connect(fLabelSiteUrl, &QLabel::linkActivated, this, [this] { LabelSiteUrlClick(); });
    connect(fLabelEMailUrl, &QLabel::linkActivated, this, [this] { LabelEMailUrlClick(); });
    fButtonClose = new QPushButton(QStringLiteral("Закрыть"), this);
    fButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(fButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    LoadLinks();
}

void TFormAbout::LoadLinks()
{
    fSiteUrl = DefaultSiteUrl();
    fEMail = DefaultEMail();
    if (fSession && fSession->SettingsReady()) {
        Guarded(this, [this] {
            fSiteUrl = fSession->IniFile->ReadText(tTextKey::SiteUrl);
            fEMail = fSession->IniFile->ReadText(tTextKey::EMail);
        });
    }
    SetLink(fLabelSiteUrl, fSiteUrl, Links::WebUrl(fSiteUrl, ProgramsPage()).isValid());
    SetLink(fLabelEMailUrl, fEMail, Links::MailUrl(fEMail).isValid());
    // No site: no "Сайт:" line with nothing after it.
    const bool site = !fSiteUrl.trimmed().isEmpty();
    fLabelSite->setVisible(site);
    fLabelSiteUrl->setVisible(site);
    for (QLabel* l : {fLabelVer, fLabelAuthor, fLabelSite, fLabelSiteUrl, fLabelEMail, fLabelEMailUrl})
        l->resize(l->sizeHint());
    // The height holds the labels above the button.
    int labels = 10 + fLabelVer->height() + 10 + fLabelAuthor->height() + 5 + fLabelEMail->height();
    if (site) labels += fLabelSite->height() + 5;
    SetDesignedSize(QSize(kWidth, labels + 10 + fButtonClose->sizeHint().height() + 5));
    MyResize();
}

void TFormAbout::showEvent(QShowEvent* event)
{
    // The site may have been changed in the settings window since.
    if (!event->spontaneous()) LoadLinks();
    TPlacedDialog::showEvent(event);
}

void TFormAbout::MyResize()
{
    const int W = width();
    const int H = height();
    auto bottom = [](const QWidget* w) { return w->y() + w->height(); };
    auto right = [](const QWidget* w) { return w->x() + w->width(); };
    fLabelVer->move((W - fLabelVer->width()) / 2, 10);
    fLabelAuthor->move(5, bottom(fLabelVer) + 10);
    fLabelSite->move(fLabelAuthor->x(), bottom(fLabelAuthor) + 5);
    fLabelSiteUrl->move(right(fLabelSite) + 5, fLabelSite->y());
    const QWidget* above = fLabelSite->isVisibleTo(this) ? fLabelSite : fLabelAuthor;
    fLabelEMail->move(fLabelAuthor->x(), bottom(above) + 5);
    fLabelEMailUrl->move(right(fLabelEMail) + 5, fLabelEMail->y());
    const int h = fButtonClose->sizeHint().height();
    fButtonClose->setGeometry(5, H - h - 5, W - 10, h);
}

void TFormAbout::resizeEvent(QResizeEvent* event)
{
    TPlacedDialog::resizeEvent(event);
    MyResize();
}

void TFormAbout::LabelSiteUrlClick()
{
    Links::Open(Links::WebUrl(fSiteUrl, ProgramsPage()));
}

void TFormAbout::LabelEMailUrlClick()
{
    Links::Open(Links::MailUrl(fEMail));
}
