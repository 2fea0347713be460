// The settings window: its boxes and the site's address come from
// config.ini when it is shown and go back only by "Сохранить"; "Отмена",
// Esc and a run that never shows it leave the user's settings alone; a
// change for the next start says so; each switch changes the calculations
// of the next start; the address is checked as the update check checks it;
// the layout.

#include "uitestsupport.h"

#include "core/textforms.h"
#include "storage/kreditstore.h"
#include "testsupport.h"
#include "ui/nastr/formnastr.h"

#include <QCheckBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>

namespace {

const char* const kCalendarName = "calendar-20191112T1252.csv";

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

// The update check stays off in every file here: no test reaches the
// network.
QByteArray Settings(bool bank, bool calendar)
{
    return QByteArray("[Settings]\nBankOkrugl=") + (bank ? "1" : "0") + "\nUseCalendar=" + (calendar ? "1" : "0")
        + "\nCheckUpdateOnStart=0\nCalendar=" + kCalendarName + "\n";
}

// The production calendar under Data/Calend: the real file beside the
// clone, or a year 2019 with the same January.
void InstallCalendar(const QString& progDir)
{
    const QString target = progDir + QStringLiteral("/Data/Calend/") + QString::fromLatin1(kCalendarName);
    QDir().mkpath(QFileInfo(target).path());
    const QString real = SharedDataFile(QString::fromLatin1(kCalendarName));
    if (!real.isEmpty()) {
        QVERIFY(QFile::copy(real, target));
        return;
    }
    QByteArray year = "2019,\"1,2,3,4,5,6,7,8,12,13,19,20,26,27\",";
    for (int m = 2; m <= 12; ++m) year += "\"\",";
    WriteFile(target, "\"Год/Месяц\"\r\n" + year + "247,1970\r\n");
}

// The lines of section [Settings], as the file holds them.
QString SettingsSection(const QString& ini)
{
    return ini.section(QStringLiteral("[Settings]"), 1).section(QLatin1Char('['), 0, 0).trimmed();
}

QCheckBox* Box(QWidget* w, const char* name)
{
    return w->findChild<QCheckBox*>(QString::fromLatin1(name));
}

QPushButton* Button(QWidget* w, const char* name)
{
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}

struct tBoxes {
    bool Bank, Calendar, Update;
};

// Opens "Настройки программы", records what the boxes show, lets f change
// them and press a button.
tBoxes OpenSettings(tUiFixture& fx, std::function<void(QWidget*)> f)
{
    tBoxes shown{};
    fx.OnModal([&shown, f](QWidget* w) {
        shown = {Box(w, "CheckBoxBankOkrug")->isChecked(), Box(w, "CheckBoxUseCalendar")->isChecked(),
                 Box(w, "CheckBoxCheckUpdateOnStart")->isChecked()};
        f(w);
    });
    fx.Action("NProgSettings")->trigger();
    return shown;
}

Currency Tenevoy(const tUiFixture& fx, int num, const char* date)
{
    tCommandScope scope(*fx.Main->Session()->Db);
    for (const tTenevoyRow& r : fx.Main->Session()->Store->ReadTenevoy(num))
        if (r.lData == D(date)) return r.lOstatok;
    return Currency::FromRaw(-1);
}

} // namespace

class TestFormNastr : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void the_window_never_shown_leaves_the_settings_alone()
    {
        tUiFixture fx;
        const QString ini = fx.Dir.filePath(QStringLiteral("config.ini"));
        WriteFile(ini, "[Settings]\nBankOkrugl=1\nUseCalendar=0\nCheckUpdateOnStart=0\n");
        fx.Start();
        QVERIFY(fx.Main->Session()->Settings.BankOkrugl);
        fx.Main->close();
        const QString text = ReadFile(ini);
        QVERIFY(text.contains(QStringLiteral("BankOkrugl=1")));
        QVERIFY(text.contains(QStringLiteral("UseCalendar=0")));
        QVERIFY(text.contains(QStringLiteral("CheckUpdateOnStart=0")));
        QVERIFY(text.contains(QStringLiteral("[MainS]")));
        VERIFY_NO_SURPRISES(fx);
    }

    void the_boxes_show_the_file_and_only_save_stores_them_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("bank");
        QTest::addColumn<bool>("calendar");
        QTest::addColumn<bool>("update");
        QTest::newRow("no section: unticked, ticked, ticked; Сохранить")
            << QByteArray("[MainW]\nState=1\n") << "ButtonSave" << false << true << true;
        QTest::newRow("x under BankOkrugl reads unticked; Отмена discards")
            << QByteArray("[Settings]\nBankOkrugl=x\nUseCalendar=0\nCheckUpdateOnStart=0\n") << "ButtonCancel" << false
            << false << false;
        QTest::newRow("5 under BankOkrugl reads ticked; Esc discards")
            << QByteArray("[Settings]\nBankOkrugl=5\nUseCalendar=1\nCheckUpdateOnStart=0\n") << "Esc" << true << true
            << false;
    }

    void the_boxes_show_the_file_and_only_save_stores_them()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, button);
        QFETCH(bool, bank);
        QFETCH(bool, calendar);
        QFETCH(bool, update);
        const bool save = button == QLatin1String("ButtonSave");
        tUiFixture fx;
        const QString ini = fx.Dir.filePath(QStringLiteral("config.ini"));
        WriteFile(ini, file);
        fx.Start();
        const QString settingsBefore = SettingsSection(ReadFile(ini));
        const tSettings before = fx.Main->Session()->Settings;
        const tBoxes shown = OpenSettings(fx, [button](QWidget* w) {
            // Each box turned over, then closed.
            for (const char* n : {"CheckBoxBankOkrug", "CheckBoxUseCalendar", "CheckBoxCheckUpdateOnStart"})
                QTest::mouseClick(Box(w, n), Qt::LeftButton, {}, QPoint(4, Box(w, n)->height() / 2));
            if (button == QLatin1String("Esc")) QTest::keyClick(w, Qt::Key_Escape);
            else QTest::mouseClick(Button(w, button.toLatin1().constData()), Qt::LeftButton);
        });
        QCOMPARE(shown.Bank, bank);
        QCOMPARE(shown.Calendar, calendar);
        QCOMPARE(shown.Update, update);
        QVERIFY(!fx.Main->FormNastr()->isVisible());
        const QString text = ReadFile(ini);
        if (save) {
            QVERIFY2(text.contains(QStringLiteral("BankOkrugl=%1").arg(!bank)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("UseCalendar=%1").arg(!calendar)), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("CheckUpdateOnStart=%1").arg(!update)), qPrintable(text));
        } else {
            // The section as it was, and the next showing reads it again.
            QCOMPARE(SettingsSection(text), settingsBefore);
            const tBoxes again = OpenSettings(fx, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
            QCOMPARE(again.Bank, bank);
            QCOMPARE(again.Calendar, calendar);
            QCOMPARE(again.Update, update);
        }
        // The position is saved by every way of closing.
        QVERIFY(text.contains(QStringLiteral("[MainS]")));
        // The running program keeps its settings until the next start.
        const tSettings& now = fx.Main->Session()->Settings;
        QCOMPARE(now.BankOkrugl, before.BankOkrugl);
        QCOMPARE(now.UseCalendar, before.UseCalendar);
        QCOMPARE(now.CheckUpdateOnStart, before.CheckUpdateOnStart);
        // Nor does the shutdown write what was discarded (it adds only
        // ShowGraphics).
        fx.Main->FormClose();
        if (!save)
            for (const QString& line : settingsBefore.split(QLatin1Char('\n')))
                QVERIFY2(SettingsSection(ReadFile(ini)).split(QLatin1Char('\n')).contains(line), qPrintable(line));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_change_for_the_next_start_says_so_beside_the_button()
    {
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), Settings(false, false));
        fx.Start();
        QStringList seen;
        OpenSettings(fx, [&seen](QWidget* w) {
            QLabel* note = w->findChild<QLabel*>(QStringLiteral("LabelNextStart"));
            const auto state = [note] { return note->isVisible() ? note->text() : QStringLiteral("-"); };
            seen << state();
            Box(w, "CheckBoxBankOkrug")->setChecked(true);
            seen << state();
            // Beside "Сохранить", on its line.
            QPushButton* save = Button(w, "ButtonSave");
            QVERIFY(note->geometry().left() > save->geometry().right());
            QVERIFY(note->geometry().top() <= save->geometry().top() && note->geometry().bottom() >= save->geometry().bottom());
            QVERIFY(note->geometry().right() < Button(w, "ButtonCancel")->geometry().left());
            // Whole: its wrapped text fits its height.
            QVERIFY(note->heightForWidth(note->width()) <= note->height());
            Box(w, "CheckBoxBankOkrug")->setChecked(false);
            seen << state();
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(seen, QStringList({QStringLiteral("-"),
                                    QStringLiteral("Изменения вступят в силу при следующем запуске программы"),
                                    QStringLiteral("-")}));
        VERIFY_NO_SURPRISES(fx);
    }

    // Back in the main window, whose schedule did not change, the status
    // bar reminds of the next start; a save that changes nothing for the
    // next start, or "Отмена", says nothing.
    void a_save_for_the_next_start_is_told_in_the_status_bar_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("message");
        const QString told = QStringLiteral("Настройки сохранены: они вступят в силу при следующем запуске программы");
        QTest::newRow("a switch changed, saved") << true << "ButtonSave" << told;
        QTest::newRow("nothing changed, saved") << false << "ButtonSave" << "";
        QTest::newRow("a switch changed, cancelled") << true << "ButtonCancel" << "";
    }
    void a_save_for_the_next_start_is_told_in_the_status_bar()
    {
        QFETCH(bool, tick);
        QFETCH(QString, button);
        QFETCH(QString, message);
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), Settings(false, false));
        fx.Start();
        OpenSettings(fx, [&](QWidget* w) {
            if (tick) Box(w, "CheckBoxBankOkrug")->setChecked(true);
            QTest::mouseClick(Button(w, button.toLatin1().constData()), Qt::LeftButton);
        });
        QCOMPARE(fx.Get<QStatusBar>("StatusBarMain")->currentMessage(), message);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_site_address_is_checked_as_the_update_check_checks_it_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("note");     // under the field, as typed
        QTest::newRow("https site") << "https://kredit.site.ru" << true << "";
        QTest::newRow("empty: no source") << "" << true
                                          << "Источник обновлений не настроен: без адреса сайта программа не проверяет обновления";
        QTest::newRow("plain http refused") << "http://kredit.site.ru" << false
                                            << "Адрес сайта обновлений «http://kredit.site.ru» недопустим: нужен адрес вида https://сайт";
        QTest::newRow("a path refused") << "https://kredit.site.ru/x" << false
                                        << "Адрес сайта обновлений «https://kredit.site.ru/x» недопустим: нужен только протокол и имя сайта";
    }
    void the_site_address_is_checked_as_the_update_check_checks_it()
    {
        QFETCH(QString, typed);
        QFETCH(bool, stored);
        QFETCH(QString, note);
        tUiFixture fx;
        const QString ini = fx.Dir.filePath(QStringLiteral("config.ini"));
        WriteFile(ini, Settings(false, false) + "SiteUrl=https://old.site.ru\n");
        fx.Start();
        QString shownNote;
        bool open = false;
        OpenSettings(fx, [&](QWidget* w) {
            QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("EditSiteUrl"))->text(), QStringLiteral("https://old.site.ru"));
            w->findChild<QLineEdit*>(QStringLiteral("EditSiteUrl"))->setText(typed);
            shownNote = w->findChild<QLabel*>(QStringLiteral("LabelSiteNote"))->text();
            QTest::mouseClick(Button(w, "ButtonSave"), Qt::LeftButton);
            open = w->isVisible();
            if (open) QTest::keyClick(w, Qt::Key_Escape);
        });
        QCOMPARE(shownNote, note);
        QCOMPARE(open, !stored);
        const QString text = ReadFile(ini);
        QCOMPARE(text.contains(QStringLiteral("SiteUrl=") + typed + QLatin1Char('\n')), stored);
        QCOMPARE(text.contains(QStringLiteral("SiteUrl=https://old.site.ru")), !stored);
        QCOMPARE(fx.BoxList.size(), size_t(stored ? 0 : 1));
        if (!stored) QCOMPARE(fx.BoxList[0].Text, note);
        VERIFY_NO_SURPRISES(fx);
    }

    void an_activation_keeps_ticks_not_saved_yet()
    {
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), Settings(false, false));
        fx.Start();
        bool kept = false;
        OpenSettings(fx, [&kept](QWidget* w) {
            Box(w, "CheckBoxBankOkrug")->setChecked(true);
            // Back from another program.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(w, &activate);
            kept = Box(w, "CheckBoxBankOkrug")->isChecked();
            QTest::mouseClick(Button(w, "ButtonSave"), Qt::LeftButton);
        });
        QVERIFY(kept);
        QVERIFY(ReadFile(fx.Dir.filePath(QStringLiteral("config.ini"))).contains(QStringLiteral("BankOkrugl=1")));
        VERIFY_NO_SURPRISES(fx);
    }

    // 1009 at 14,5 % from 15.01.2019: the first period's interest is
    // 1009 * 0.145 * 31 / 365 = 12.42588 -> 12.4259. Rounded half up it
    // becomes 12.43, a gain of 0.0041 for the shadow account; bank rounding
    // looks only at the third decimal (5) and rounds to the even 12.42, a
    // loss, which books nothing.
    void bank_rounding_changes_the_shadow_account_from_the_next_start()
    {
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), Settings(false, false));
        fx.Start();
        OpenSettings(fx, [](QWidget* w) {
            Box(w, "CheckBoxBankOkrug")->setChecked(true);
            QTest::mouseClick(Button(w, "ButtonSave"), Qt::LeftButton);
        });
        fx.Raschet(QStringLiteral("1009"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        QCOMPARE(Tenevoy(fx, 1, "15.02.2019"), C("0.0041"));
        fx.Restart();
        QVERIFY(fx.Main->Session()->Settings.BankOkrugl);
        fx.Select(0);
        fx.Raschet(QStringLiteral("1009"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        QCOMPARE(Tenevoy(fx, 2, "15.02.2019"), C("0"));
        VERIFY_NO_SURPRISES(fx);
    }

    // Issued 01.12.2018: the first payment falls on 01.01.2019, a Tuesday.
    // By weekends alone it stays there; the production calendar has
    // 1 to 8 January off, so it moves to 09.01.2019.
    void the_calendar_switch_moves_payment_dates_from_the_next_start_data()
    {
        QTest::addColumn<bool>("from");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("switched on") << false << "01.01.2019" << "09.01.2019";
        QTest::newRow("switched off") << true << "09.01.2019" << "01.01.2019";
    }

    void the_calendar_switch_moves_payment_dates_from_the_next_start()
    {
        QFETCH(bool, from);
        QFETCH(QString, before);
        QFETCH(QString, after);
        tUiFixture fx;
        WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), Settings(false, from));
        InstallCalendar(fx.Dir.path());
        fx.Start();
        OpenSettings(fx, [from](QWidget* w) {
            Box(w, "CheckBoxUseCalendar")->setChecked(!from);
            QTest::mouseClick(Button(w, "ButtonSave"), Qt::LeftButton);
        });
        fx.Raschet(QStringLiteral("1000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2018, 12, 1));
        QCOMPARE(fx.Text(1, 1), before);
        fx.Restart();
        fx.Select(0);
        fx.Raschet(QStringLiteral("1000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2018, 12, 1));
        QCOMPARE(fx.Text(1, 1), after);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_update_switch_is_stored_for_the_next_start()
    {
        tUiFixture fx;
        // The first start writes the switches and runs with a zeroed record
        // (the calendar switch aside).
        fx.Start();
        const tBoxes shown = OpenSettings(fx, [](QWidget* w) {
            QTest::mouseClick(Box(w, "CheckBoxCheckUpdateOnStart"), Qt::LeftButton, {}, QPoint(4, 8));
            QTest::mouseClick(Button(w, "ButtonSave"), Qt::LeftButton);
        });
        QVERIFY(!shown.Bank && shown.Calendar && shown.Update);
        const QString text = ReadFile(fx.Dir.filePath(QStringLiteral("config.ini")));
        QVERIFY(text.contains(QStringLiteral("CheckUpdateOnStart=0")));
        QVERIFY(text.contains(QStringLiteral("UseCalendar=1")));
        QVERIFY(text.contains(QStringLiteral("BankOkrugl=0")));
        fx.Restart();
        QVERIFY(!fx.Main->Session()->Settings.CheckUpdateOnStart);
        QVERIFY(fx.Main->Session()->Settings.UseCalendar);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_calendar_in_use_is_named_with_its_years_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("line");
        QTest::newRow("a fresh folder: the shipped calendar")
            << QByteArray() << "Календарь: calendar-20261214T1340.csv (1999–2026)";
        QTest::newRow("a refused name: none loaded")
            << QByteArray("[Settings]\nUseCalendar=1\nCheckUpdateOnStart=0\nCalendar=../x.csv\n")
            << "Производственный календарь не загружен";
    }
    void the_calendar_in_use_is_named_with_its_years()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, line);
        tUiFixture fx;
        if (!file.isEmpty()) WriteFile(fx.Dir.filePath(QStringLiteral("config.ini")), file);
        fx.Start();
        QString shown;
        bool fits = false;
        OpenSettings(fx, [&shown, &fits](QWidget* w) {
            const QLabel* label = w->findChild<QLabel*>(QStringLiteral("LabelCalendar"));
            shown = label->text();
            fits = label->fontMetrics().horizontalAdvance(shown) <= label->width();
            QTest::mouseClick(Button(w, "ButtonSave"), Qt::LeftButton);
        });
        QCOMPARE(shown, line);
        QVERIFY(fits);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_layout_follows_the_client_size()
    {
        tUiFixture fx;
        fx.Start();
        TFormNastr* w = fx.Main->FormNastr();
        const int W = w->width();
        const int H = w->height();
        QVERIFY(W >= 379);
        QVERIFY(H >= 116);
        QCheckBox* boxes[] = {Box(w, "CheckBoxBankOkrug"), Box(w, "CheckBoxUseCalendar"),
                              Box(w, "CheckBoxCheckUpdateOnStart")};
        int top = 5;
        for (QCheckBox* b : boxes) {
            QCOMPARE(b->pos(), QPoint(5, top));
            // Every caption whole, inside the window.
            QVERIFY(b->width() >= b->sizeHint().width());
            QVERIFY(b->geometry().right() < W - 4);
            top += b->height() + 5;
        }
        // The calendar's line below the boxes, the address below it, its
        // label centred on it.
        const QLabel* calendar = w->findChild<QLabel*>(QStringLiteral("LabelCalendar"));
        QVERIFY(calendar);
        QCOMPARE(calendar->pos(), QPoint(5, top));
        top = calendar->geometry().bottom() + 1 + 5;
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("EditSiteUrl"));
        auto* label = w->findChild<QLabel*>(QStringLiteral("LabelSiteUrl"));
        QCOMPARE(edit->y(), top);
        QCOMPARE(edit->geometry().right(), W - 6);
        QCOMPARE(label->x(), 5);
        QCOMPARE(edit->x(), label->geometry().right() + 1 + 10);
        QCOMPARE(label->y(), edit->y() + (edit->height() - label->height()) / 2);
        // The buttons at the bottom corners, 5 pixels in.
        QPushButton* save = Button(w, "ButtonSave");
        QPushButton* cancel = Button(w, "ButtonCancel");
        QCOMPARE(save->x(), 5);
        QCOMPARE(cancel->geometry().right(), W - 6);
        QCOMPARE(save->height(), 25);
        QCOMPARE(save->y(), cancel->y());
        QVERIFY(save->geometry().bottom() <= H - 6);
        QVERIFY(save->width() >= save->sizeHint().width() && cancel->width() >= cancel->sizeHint().width());
        QVERIFY(save->geometry().top() > w->findChild<QLabel*>(QStringLiteral("LabelSiteNote"))->geometry().bottom());
        QCOMPARE(w->windowTitle(), QStringLiteral("Настройки"));
        QVERIFY(!(w->windowFlags() & Qt::WindowCloseButtonHint));
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestFormNastr)
#include "tst_formnastr_ui.moc"
