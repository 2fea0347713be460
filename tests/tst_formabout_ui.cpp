// The about box and the help command: the version line, the links through
// an injected opener (only web and mail addresses, only from usable
// settings), the layout, the saving rule; the HTML manual in the help
// window, a help.chm only without one, and a message when nothing opens.

#include "uitestsupport.h"

#include "ui/about/formabout.h"
#include "ui/dosr/formdosr.h"
#include "ui/kreditsettings/formks.h"
#include "ui/nastr/formnastr.h"
#include "ui/common/links.h"
#include "ui/main/formhelp.h"
#include "ui/main/help.h"

#include <QDir>
#include <QCalendarWidget>
#include <QFile>
#include <QAbstractButton>
#include <QLabel>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextTable>

namespace {

void WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QString ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Records what would have been opened; answers with `takes`.
struct tOpened {
    QList<QUrl> Urls;
    bool Takes = true;
    tOpened()
    {
        Links::SetOpener([this](const QUrl& u) {
            Urls << u;
            return Takes;
        });
    }
    ~tOpened() { Links::SetOpener({}); }
};

QLabel* Label(QWidget* w, const char* name)
{
    return w->findChild<QLabel*>(QString::fromLatin1(name));
}

// The text a label shows, whatever its format.
QString Shown(const QLabel* l)
{
    return l->textFormat() == Qt::PlainText ? l->text() : QTextDocumentFragment::fromHtml(l->text()).toPlainText();
}

// A click on the link text of a label, as the user does it.
void ClickLink(QLabel* l)
{
    QTest::mouseClick(l, Qt::LeftButton, {}, QPoint(3, l->height() / 2));
}

} // namespace

class TestFormAbout : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void the_box_shows_the_version_of_the_build_and_is_laid_out_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("siteLine");
        QTest::newRow("a site") << QByteArray("SiteUrl=https://kredit.site.ru\n") << true;
        // The build names no site: no "Сайт:" with nothing after it.
        QTest::newRow("no site") << QByteArray() << false;
        QTest::newRow("an empty site") << QByteArray("SiteUrl= \n") << false;
    }
    void the_box_shows_the_version_of_the_build_and_is_laid_out()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, siteLine);
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), "[Settings]\nCheckUpdateOnStart=0\n" + settings);
        fx.Start();
        TFormAbout* w = fx.Main->FormAbout();
        // The build is 1.1.5.29.
        QCOMPARE(Label(w, "LabelVer")->text(), QStringLiteral("Версия программы: 1.1.5"));
        QCOMPARE(Label(w, "LabelVer")->font().pixelSize(), 20);
        QCOMPARE(Label(w, "LabelAuthor")->text(), QStringLiteral("Автор: Tarvisk"));
        QCOMPARE(Label(w, "LabelSite")->text(), QStringLiteral("Сайт: "));
        QCOMPARE(Label(w, "LabelEMail")->text(), QStringLiteral("Электронная почта: "));
        QCOMPARE(w->windowTitle(), QStringLiteral("О программе"));
        QCOMPARE(w->width(), 645);
        QLabel* ver = Label(w, "LabelVer");
        QCOMPARE(ver->pos(), QPoint((645 - ver->width()) / 2, 10));
        QLabel* author = Label(w, "LabelAuthor");
        QCOMPARE(author->pos(), QPoint(5, ver->y() + ver->height() + 10));
        QLabel* site = Label(w, "LabelSite");
        QCOMPARE(site->isVisibleTo(w), siteLine);
        QCOMPARE(Label(w, "LabelSiteUrl")->isVisibleTo(w), siteLine);
        QLabel* mail = Label(w, "LabelEMail");
        if (siteLine) {
            QCOMPARE(site->pos(), QPoint(5, author->y() + author->height() + 5));
            QCOMPARE(Label(w, "LabelSiteUrl")->pos(), QPoint(site->x() + site->width() + 5, site->y()));
            QCOMPARE(mail->pos(), QPoint(5, site->y() + site->height() + 5));
        } else {
            QCOMPARE(mail->pos(), QPoint(5, author->y() + author->height() + 5));
        }
        QCOMPARE(Label(w, "LabelEMailUrl")->pos(), QPoint(mail->x() + mail->width() + 5, mail->y()));
        QPushButton* close = w->findChild<QPushButton*>(QStringLiteral("ButtonClose"));
        QCOMPARE(close->geometry(), QRect(5, w->height() - close->height() - 5, 635, close->height()));
        // The labels stand above the button.
        QCOMPARE(close->y(), mail->y() + mail->height() + 10);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_site_saved_in_the_settings_shows_in_the_box_at_once()
    {
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), "[Settings]\nCheckUpdateOnStart=0\n");
        fx.Start();
        fx.OnModal([](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("EditSiteUrl"))->setText(QStringLiteral("https://kredit.site.ru"));
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ButtonSave")), Qt::LeftButton);
        });
        fx.Action("NProgSettings")->trigger();
        bool siteShown = false;
        QString shown;
        fx.OnModal([&](QWidget* w) {
            siteShown = Label(w, "LabelSite")->isVisible();
            shown = Shown(Label(w, "LabelSiteUrl"));
            QTest::keyClick(w, Qt::Key_Escape);
        });
        fx.Action("NAbout")->trigger();
        QVERIFY(siteShown);
        QCOMPARE(shown, QStringLiteral("https://kredit.site.ru"));
        VERIFY_NO_SURPRISES(fx);
    }

    void the_links_open_the_programs_page_and_a_message_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("siteText");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("mailText");
        QTest::addColumn<QString>("mail");
        // The build names no site: the update check's default, so the link
        // stays inert.
        QTest::newRow("defaults") << QByteArray() << "" << "" << "tarvisk@tarvisk.example"
                                  << "mailto:tarvisk@tarvisk.example";
        QTest::newRow("own site with a trailing slash, http")
            << QByteArray("SiteUrl=http://kredit.site.ru/\nEMail=avtor@site.ru\n") << "http://kredit.site.ru/"
            << "http://kredit.site.ru/rabota-i-khobbi/moi-programmy/" << "avtor@site.ru" << "mailto:avtor@site.ru";
        QTest::newRow("empty values leave both inert") << QByteArray("SiteUrl=\nEMail=\n") << "" << "" << "" << "";
        QTest::newRow("no web or mail address opens nothing")
            << QByteArray("SiteUrl=file:///etc/passwd\nEMail=a@b.ru?subject=x\n") << "file:///etc/passwd" << ""
            << "a@b.ru?subject=x" << "";
        QTest::newRow("a script address and markup stay text")
            << QByteArray("SiteUrl=javascript:alert(1)\nEMail=<b>x</b>\n") << "javascript:alert(1)" << "" << "<b>x</b>"
            << "";
    }

    void the_links_open_the_programs_page_and_a_message()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, siteText);
        QFETCH(QString, site);
        QFETCH(QString, mailText);
        QFETCH(QString, mail);
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")),
                  "[Settings]\nCheckUpdateOnStart=0\n" + settings);
        fx.Start();
        tOpened opened;
        fx.OnModal([&](QWidget* w) {
            QLabel* siteLabel = Label(w, "LabelSiteUrl");
            QLabel* mailLabel = Label(w, "LabelEMailUrl");
            // What the label shows is the setting, never markup of its own.
            QCOMPARE(Shown(siteLabel), siteText);
            QCOMPARE(Shown(mailLabel), mailText);
            if (!siteText.isEmpty()) ClickLink(siteLabel);
            if (!mailText.isEmpty()) ClickLink(mailLabel);
            // Called straight as well: an inert link opens nothing either way.
            static_cast<TFormAbout*>(w)->LabelSiteUrlClick();
            static_cast<TFormAbout*>(w)->LabelEMailUrlClick();
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("ButtonClose")), Qt::LeftButton);
        });
        fx.Action("NAbout")->trigger();
        QList<QUrl> expected;
        if (!site.isEmpty()) expected << QUrl(site);
        if (!mail.isEmpty()) expected << QUrl(mail);
        if (!site.isEmpty()) expected << QUrl(site);
        if (!mail.isEmpty()) expected << QUrl(mail);
        // Clicks first, then the direct calls.
        QList<QUrl> got = opened.Urls;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
        // Closing saved the box's place.
        const QString ini = ReadFile(fx.Dir.filePath(QStringLiteral("config.ini")));
        const QString mainA = ini.mid(ini.indexOf(QStringLiteral("[MainA]")));
        QVERIFY2(ini.contains(QStringLiteral("[MainA]")), qPrintable(ini));
        QVERIFY(mainA.contains(QStringLiteral("mwhp=")));
        QVERIFY(mainA.contains(QStringLiteral("mwvp=")));
        VERIFY_NO_SURPRISES(fx);
    }

    void help_shows_the_manual_first_then_a_chm_and_says_when_nothing_opens()
    {
        QTemporaryDir prog;
        QTemporaryDir exe;
        const QString chm = prog.filePath(QStringLiteral("help.chm"));
        const QString html = exe.filePath(QStringLiteral("help/index.html"));
        tOpened opened;
        QStringList shown;
        const auto show = [&shown](const QString& path) { shown << path; };

        // Nothing there: a message naming both files.
        QString error = OpenHelp(prog.path(), exe.path(), show);
        QVERIFY(error.contains(QStringLiteral("help.chm")));
        QVERIFY(error.contains(QStringLiteral("help/index.html")));
        QVERIFY(opened.Urls.isEmpty() && shown.isEmpty());

        // help.chm alone goes to the desktop; with no program for it the
        // message says so.
        WriteFile(chm, "ITSF");
        QCOMPARE(OpenHelp(prog.path(), exe.path(), show), QString());
        QCOMPARE(opened.Urls, QList<QUrl>({QUrl::fromLocalFile(chm)}));
        opened.Takes = false;
        error = OpenHelp(prog.path(), exe.path(), show);
        QVERIFY(error.startsWith(QStringLiteral("Не удалось открыть справку")));

        // The manual beside the executable (a build folder) comes first and
        // needs no desktop program.
        WriteFile(html, "<html></html>");
        opened.Urls.clear();
        QCOMPARE(OpenHelp(prog.path(), exe.path(), show), QString());
        QCOMPARE(shown, QStringList{QDir::cleanPath(html)});
        QVERIFY(opened.Urls.isEmpty());

        // An installed copy finds the manual in its share folder.
        QVERIFY(HelpFiles(QString(), QStringLiteral("/usr/bin")).contains(QStringLiteral("/usr/share/velmora/help/index.html")));
    }

    void the_help_window_follows_links_inside_and_hands_the_rest_to_the_desktop()
    {
        tUiFixture fx;
        fx.Start();
        tOpened opened;
        WriteFile(fx.Dir.filePath(QStringLiteral("help/index.html")),
                  "<html><head><meta charset=\"utf-8\"><title>Справка</title></head><body>"
                  "<p><a href=\"#b\">вниз</a> <a href=\"page2.html\">дальше</a> <a href=\"https://example.org/x\">сайт</a></p>"
                  "<h2 id=\"b\">Раздел Б</h2></body></html>");
        WriteFile(fx.Dir.filePath(QStringLiteral("help/page2.html")), "<html><body><p>Вторая страница</p></body></html>");
        fx.Action("NHelp")->trigger();
        TFormHelp* help = fx.Main->FormHelp();
        QVERIFY(help && help->isVisible());
        QTextBrowser* b = help->Browser();
        QCOMPARE(b->documentTitle(), QStringLiteral("Справка"));
        QVERIFY(opened.Urls.isEmpty());

        help->LinkClicked(QUrl(QStringLiteral("#b")));
        QCOMPARE(b->source().fragment(), QStringLiteral("b"));
        help->LinkClicked(QUrl(QStringLiteral("page2.html")));
        QVERIFY(b->toPlainText().contains(QStringLiteral("Вторая страница")));
        QVERIFY(opened.Urls.isEmpty());
        b->backward();
        QCOMPARE(b->documentTitle(), QStringLiteral("Справка"));

        // A web address goes to the desktop; when nothing takes it, the
        // address is told.
        help->LinkClicked(QUrl(QStringLiteral("https://example.org/x")));
        QCOMPARE(opened.Urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
        QVERIFY(fx.BoxList.empty());
        opened.Takes = false;
        help->LinkClicked(QUrl(QStringLiteral("https://example.org/x")));
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY(fx.BoxList[0].Text.contains(QStringLiteral("https://example.org/x")));
        // Escape in the page closes the window, which has no button to.
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(b, Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        VERIFY_NO_SURPRISES(fx);
    }

    // The colour table of the manual draws its colours in the help window:
    // a swatch is a table cell's own background (Qt's rich text draws no
    // inline-block spans).
    void the_manual_colour_table_has_its_colours_in_the_help_window()
    {
        const QString built = QFileInfo(QStringLiteral(VELMORA_CALC_PATH)).absolutePath() + QStringLiteral("/help/index.html");
        QTextBrowser b;
        b.setSource(QUrl::fromLocalFile(built));
        QStringList colours;
        for (QTextBlock block = b.document()->begin(); block.isValid(); block = block.next()) {
            QTextCursor c(block);
            if (QTextTable* t = c.currentTable()) {
                const QTextTableCell cell = t->cellAt(c);
                const QBrush back = cell.format().background();
                if (back.style() != Qt::NoBrush && !colours.contains(back.color().name(QColor::HexRgb).toUpper()))
                    colours << back.color().name(QColor::HexRgb).toUpper();
            }
        }
        // The grid's colours, as the manual lists them.
        for (const char* c : {"#90CB6F", "#B8D3AA", "#E1CECA", "#CFB0A9", "#CADDE1", "#A9C8CF", "#E0E1B5"})
            QVERIFY2(colours.contains(QString::fromLatin1(c)), c);
    }

    // The manual quotes the program's captions as they are: a renamed
    // control shows up here.
    void the_manual_is_built_beside_the_program_and_quotes_its_captions()
    {
        const QString built = QFileInfo(QStringLiteral(VELMORA_CALC_PATH)).absolutePath() + QStringLiteral("/help/index.html");
        const QString manual = ReadFile(built);
        QVERIFY2(!manual.isEmpty(), qPrintable(built));
        QCOMPARE(manual, ReadFile(QStringLiteral(SOURCE_DIR "/help/index.html")));
        tUiFixture fx;
        fx.Start();
        // The program's own captions, not those of Qt's calendar behind a
        // date field (it names the months).
        const auto inCalendar = [](const QObject* o) {
            for (; o; o = o->parent())
                if (qobject_cast<const QCalendarWidget*>(o)) return true;
            return false;
        };
        QStringList captions;
        for (QAction* a : fx.Main->findChildren<QAction*>())
            if (!a->text().isEmpty() && a->objectName() != QLatin1String("NExit") && a->objectName() != QLatin1String("NHelp")
                && !inCalendar(a))
                captions << Shown(a->text());
        for (QWidget* window : std::initializer_list<QWidget*>{fx.Main.get(), fx.Main->FormDosr(), fx.Main->FormNastr(),
                                                               fx.Main->FormKS()}) {
            for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
                if (!b->text().isEmpty() && b->objectName() != QLatin1String("ButtonClose") && !inCalendar(b))
                    captions << b->text();
        }
        captions << QStringLiteral("Выберите кредит") << QStringLiteral("Метод погашения");
        QVERIFY(captions.size() > 20);
        for (const QString& c : captions)
            QVERIFY2(manual.contains(QStringLiteral("«") + c + QStringLiteral("»")), qPrintable(c));
        VERIFY_NO_SURPRISES(fx);
    }

    void the_help_command_reports_a_missing_manual_in_a_box()
    {
        tUiFixture fx;
        fx.Start();
        tOpened opened;
        // The test program's folder has no manual; neither has the fixture's.
        if (QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/help/index.html")))
            QSKIP("a manual lies beside the test program");
        fx.Action("NHelp")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Warning);
        QVERIFY(fx.BoxList[0].Text.startsWith(QStringLiteral("Справка не найдена")));
        QVERIFY(!fx.Main->FormHelp());
        // With the manual in the program folder it opens in the help window.
        WriteFile(fx.Dir.filePath(QStringLiteral("help/index.html")), "<html></html>");
        fx.Action("NHelp")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY(opened.Urls.isEmpty());
        QVERIFY(fx.Main->FormHelp() && fx.Main->FormHelp()->isVisible());
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestFormAbout)
#include "tst_formabout_ui.moc"
