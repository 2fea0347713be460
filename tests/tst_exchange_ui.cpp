// The exchange commands of the main window: the CSV export, the import of
// a loan's parameters, the update check and the calendar file, each
// through its menu item.

#include "core/smallfile.h"
#include "exchange/csvexport.h"
#include "tests/httptestserver.h"
#include "tests/testsupport.h"
#include "tests/uitestsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStatusBar>

namespace {

using M = tHttpAnswer::tMode;

// Every row of every table that belongs to loan n, as text.
QStringList LoanRows(tUiFixture& fx, int n)
{
    QStringList rows;
    for (const char* table : {"gKredit", "gKreditRaschet", "gKreditPereRaschet", "gPlatez", "gTenevoySchet"}) {
        QSqlQuery q(fx.Main->Session()->Db->Db());
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE lNumKredit = ? ORDER BY lID").arg(QLatin1String(table)));
        q.addBindValue(n);
        if (!q.exec()) return {QStringLiteral("query failed")};
        while (q.next()) {
            QStringList cells{QLatin1String(table)};
            for (int c = 0; c < q.record().count(); ++c) cells << q.value(c).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    }
    return rows;
}

struct tInputs {
    QString name, summa, stavka, srok;
    QDate date;
    int sel;
    bool operator==(const tInputs&) const = default;
};

tInputs Inputs(tUiFixture& fx)
{
    return {fx.Get<QLineEdit>("EditKreditName")->text(), fx.Get<QLineEdit>("EditSumm")->text(),
            fx.Get<QLineEdit>("EditGodStavka")->text(), fx.Get<QLineEdit>("EditSrok")->text(),
            fx.Get<TDateField>("EditDataOform")->Date(), fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex()};
}

const QString kDescPath = QStringLiteral("/files/myprogs/xxxxx/dwrt.update");
const QString kCalPath = QStringLiteral("/files/myprogs/xxxxx/calendar-20271112T1252.csv");

QByteArray Descriptor(const char* ver)
{
    return QByteArray("[LastVer=") + ver
        + "]\r\n[LastVerData=05.12.2018]\r\n[Url=kalkulyator]\r\n[Calend=calendar-20271112T1252.csv]\r\n";
}

// A folder after its first start, set to check at start-up against site.
// Its calendar and the site's are stamped later than the shipped one, which
// would otherwise replace them at start-up.
void SecondStartFolder(tUiFixture& fx, const QString& site, bool checkOnStart = true)
{
    PutFile(fx.Dir.filePath(QStringLiteral("config.ini")),
              QByteArray("[Settings]\nBankOkrugl=0\nUseCalendar=1\nCheckUpdateOnStart=") + (checkOnStart ? "1" : "0")
                  + "\nCalendar=calendar-20270115.csv"
                  + "\nSiteUrl=" + site.toLatin1() + "\n");
    PutFile(fx.Dir.filePath(QStringLiteral("Data/Calend/calendar-20270115.csv")),
              "h\r\n2019,\"1\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",0\r\n");
}

} // namespace

class TestExchangeUi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void the_export_writes_the_schedule_and_asks_before_overwriting()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.Get<QLineEdit>("EditKreditName")->setText(QStringLiteral("Ремонт: кухня"));
        fx.WorkedLoan();
        QStringList asked;
        const QString path = fx.Dir.filePath(QStringLiteral("out.csv"));
        fx.Main->SetFileChooser([&](bool save, const QString& folder, const QString& proposed) {
            asked << QStringLiteral("%1 %2 %3").arg(save).arg(folder, proposed);
            return path;
        });
        fx.Action("NToCSV")->trigger();
        QCOMPARE(asked, QStringList{QStringLiteral("1 %1/Data/ Ремонт_ кухня.csv").arg(fx.Dir.path())});
        QCOMPARE(FileBytes(path), CsvExportBytes(fx.Engine().Kredit()));
        QCOMPARE(FileBytes(path).size(), 652);
        QVERIFY(fx.BoxList.empty());

        // The file exists: Cancel keeps it, "Перезаписать" replaces it.
        PutFile(path, "old");
        fx.Answers = {false};
        fx.Action("NToCSV")->trigger();
        QCOMPARE(fx.BoxTexts(), QStringList{QStringLiteral("Файл уже существует. Перезаписать?")});
        QCOMPARE(int(fx.BoxList.front().Kind), int(Boxes::tKind::Destructive));
        QCOMPARE(FileBytes(path), QByteArray("old"));
        fx.Answers = {true};
        fx.Action("NToCSV")->trigger();
        QCOMPARE(FileBytes(path).size(), 652);
        VERIFY_NO_SURPRISES(fx);
    }

    // The borrower is told where the file went, without a box to click
    // away; the loan's state stays under the note and the next command's
    // news replaces it. Nothing is said when nothing was written.
    void a_saved_file_is_named_in_the_status_bar_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::newRow("CSV") << "NToCSV" << "график.csv";
        QTest::newRow("PDF") << "NToPDF" << "график.pdf";
    }
    void a_saved_file_is_named_in_the_status_bar()
    {
        QFETCH(QString, action);
        QFETCH(QString, file);
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.WorkedLoan();
        QStatusBar* bar = fx.Get<QStatusBar>("StatusBarMain");
        const QString state = fx.Get<QLabel>("StatusPanel0")->text();
        QVERIFY(!state.isEmpty());
        QString path;
        fx.Main->SetFileChooser([&](bool, const QString&, const QString&) { return path; });
        QAction* command = fx.Action(action.toLatin1().constData());

        command->trigger();   // the file dialog cancelled
        QCOMPARE(bar->currentMessage(), QString());

        path = fx.Dir.filePath(file);
        FailWholeFileWritesAfter(10);
        command->trigger();
        FailWholeFileWritesAfter(-1);
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(bar->currentMessage(), QString());

        command->trigger();
        QVERIFY(QFileInfo(path).size() > 100);
        QCOMPARE(bar->currentMessage(), QStringLiteral("График платежей сохранён в файл ") + QDir::toNativeSeparators(path));
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), state);
        // The path gets the whole bar: the schedule's end gives way.
        QVERIFY(fx.Get<QLabel>("StatusPanelEnd")->isHidden());

        fx.Select(0);
        QCOMPARE(bar->currentMessage(), QString());
        QVERIFY(!fx.Get<QLabel>("StatusPanelEnd")->isHidden());
        VERIFY_NO_SURPRISES(fx);
    }

    void an_import_while_a_stored_loan_is_selected_makes_a_new_loan()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.WorkedLoan();
        fx.Engine().VnestiDosr(D("10.02.2019"), QStringLiteral("100"), 1, false);
        fx.Select(1);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), 1);
        const QStringList loan1 = LoanRows(fx, 1);
        QVERIFY(loan1.size() > 14);
        const QString file = fx.Dir.filePath(QStringLiteral("params.csv"));
        PutFile(file, QByteArray::fromHex("D0E5ECEEEDF2") + ",9000,9.9,01.02.2019,12\r\n");
        fx.Main->SetFileChooser([&](bool save, const QString&, const QString&) { return save ? QString() : file; });
        fx.Action("NFromCSV")->trigger();
        QCOMPARE(fx.BoxTexts(), QStringList());
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 3);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), 2);
        QCOMPARE(fx.Get<QLineEdit>("EditKreditName")->text(), QStringLiteral("Ремонт"));
        QCOMPARE(fx.Engine().Kredit().GetSumma(), 9000u);
        QCOMPARE(fx.Engine().Kredit().GetData(), D("01.02.2019"));
        QCOMPARE(fx.Engine().Kredit().GetSrok(), 12);
        QCOMPARE(LoanRows(fx, 1), loan1);
        QVERIFY(!LoanRows(fx, 2).isEmpty());
        QCOMPARE(fx.StoredDosr(2), 0);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_bad_import_file_changes_nothing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad name") << QByteArray("Ремонт ₽,9000,9.9,01.02.2019,12") << "поле 1";
        QTest::newRow("bad amount") << QByteArray("x,9 000р,9.9,01.02.2019,12") << "поле 2";
        QTest::newRow("bad rate") << QByteArray("x,9000,9,9,01.02.2019,12") << "поле 4";
        QTest::newRow("bad rate value") << QByteArray("x,9000,-1,01.02.2019,12") << "поле 3";
        QTest::newRow("date out of range") << QByteArray("x,9000,9.9,31.12.1899,12") << "поле 4";
        QTest::newRow("bad term") << QByteArray("x,9000,9.9,01.02.2019,") << "поле 5";
    }
    void a_bad_import_file_changes_nothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        fx.WorkedLoan();
        fx.Select(1);
        const tInputs before = Inputs(fx);
        const QStringList loan1 = LoanRows(fx, 1);
        const QString file = fx.Dir.filePath(QStringLiteral("params.csv"));
        PutFile(file, bytes);
        fx.Main->SetFileChooser([&](bool, const QString&, const QString&) { return file; });
        fx.Action("NFromCSV")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(int(fx.BoxList.front().Kind), int(Boxes::tKind::Error));
        QVERIFY2(fx.BoxList.front().Text.contains(message), qPrintable(fx.BoxList.front().Text));
        QVERIFY(Inputs(fx) == before);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->count(), 2);
        QCOMPARE(LoanRows(fx, 1), loan1);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_menu_check_reports_every_outcome_data()
    {
        QTest::addColumn<QByteArray>("desc");
        QTest::addColumn<QString>("box");      // "%1": the site
        QTest::addColumn<bool>("calendarSwitched");
        QTest::addColumn<bool>("late");
        const QString date = QLocale(QLocale::Russian, QLocale::Russia).toString(QDate(2018, 12, 5), QStringLiteral("d MMM yyyy"));
        QTest::newRow("newer") << tHttpTestServer::Ok(Descriptor("1.1.6"))
                               << QStringLiteral("Есть новая версия 1.1.6 (от ") + date + QStringLiteral(" г.). Скачать на сайте: %1")
                               << true << false;
        QTest::newRow("same") << tHttpTestServer::Ok(Descriptor("1.1.5")) << "Вы используете самую свежую версию" << true
                              << false;
        // The progress box stays open for many of the watchdog's looks, as
        // on a busy machine: it is still the one window the test expects.
        QTest::newRow("same, answered late") << tHttpTestServer::Ok(Descriptor("1.1.5"))
                                             << "Вы используете самую свежую версию" << true << true;
        QTest::newRow("404") << tHttpTestServer::Status(404, "<html>Not Found</html>")
                             << "Не удалось проверить обновления: сервер ответил HTTP 404" << false << false;
        QTest::newRow("bad version") << tHttpTestServer::Ok(Descriptor("<b>2</b>"))
                                     << "Не удалось проверить обновления: версия на сайте «<b>2</b>» не распознана" << true
                                     << false;
    }
    void the_menu_check_reports_every_outcome()
    {
        QFETCH(QByteArray, desc);
        QFETCH(QString, box);
        QFETCH(bool, calendarSwitched);
        QFETCH(bool, late);
        tHttpTestServer server;
        server.Set(kDescPath, desc, late ? tHttpAnswer::tMode::Late : tHttpAnswer::tMode::Whole);
        server.Set(kCalPath, tHttpTestServer::Ok(ShippedCalendar()));
        tUiFixture fx;
        SecondStartFolder(fx, server.Site(), false);
        QCOMPARE(fx.Start(), QString());
        QCOMPARE(server.Log, QStringList());
        QList<QUrl> opened;
        fx.Main->SetUrlOpener([&](const QUrl& u) { opened << u; });
        fx.OnModal([](QWidget*) {});   // the progress box
        fx.Action("NCheckObn")->trigger();
        QCOMPARE(fx.BoxTexts(), QStringList{box.contains(QStringLiteral("%1")) ? box.arg(server.Site()) : box});
        if (box.contains(QStringLiteral("%1")))
            QCOMPARE(opened, QList<QUrl>{QUrl(server.Site() + QStringLiteral("/rabota-i-khobbi/moi-programmy/kalkulyator"))});
        const QString ini = QString::fromUtf8(FileBytes(fx.Dir.filePath(QStringLiteral("config.ini"))));
        QCOMPARE(ini.contains(QStringLiteral("Calendar=calendar-20271112T1252.csv")), calendarSwitched);
        QCOMPARE(int(fx.Main->Session()->Calendar.size()), calendarSwitched ? 28 : 1);
        QVERIFY(fx.Action("NCheckObn")->isEnabled());
        QCOMPARE(server.Log.first(), kDescPath);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_menu_check_says_when_it_cannot_check()
    {
        tUiFixture fx;
        QTcpServer closed;
        closed.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        const QString site = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        SecondStartFolder(fx, site);
        QCOMPARE(fx.Start(), QString());
        QCOMPARE(fx.BoxTexts(), QStringList());   // start-up stays silent
        fx.OnModal([](QWidget*) {});
        fx.Action("NCheckObn")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY2(fx.BoxList.front().Text.startsWith(QStringLiteral("Не удалось проверить обновления: ")),
                 qPrintable(fx.BoxList.front().Text));
        QCOMPARE(fx.Main->Session()->Settings.Calendar, QStringLiteral("calendar-20270115.csv"));
        // No source configured.
        fx.BoxList.clear();
        fx.Main->Session()->IniFile->WriteString(QStringLiteral("Settings"), QStringLiteral("SiteUrl"), QString());
        fx.Action("NCheckObn")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY2(fx.BoxList.front().Text.startsWith(QStringLiteral("Источник обновлений не настроен")),
                 qPrintable(fx.BoxList.front().Text));
        VERIFY_NO_SURPRISES(fx);
    }

    void start_up_announces_a_newer_version_and_installs_the_calendar()
    {
        tHttpTestServer server;
        server.Set(kDescPath, tHttpTestServer::Ok(Descriptor("1.1.6")));
        server.Set(kCalPath, tHttpTestServer::Ok(ShippedCalendar()));
        tUiFixture fx;
        SecondStartFolder(fx, server.Site());
        fx.Answers = {false};   // the announcement: Cancel
        QCOMPARE(fx.Start(), QString());
        // After the window is shown, in the background.
        QTRY_VERIFY_WITH_TIMEOUT(!fx.Main->StartupCheckRunning(), 30000);
        QTRY_COMPARE(fx.BoxList.size(), size_t(1));
        QVERIFY(fx.BoxList.front().Text.startsWith(QStringLiteral("Есть новая версия 1.1.6")));
        QCOMPARE(fx.Main->Session()->Settings.Calendar, QStringLiteral("calendar-20271112T1252.csv"));
        // The downloaded calendar moves New Year's payment at once.
        fx.Raschet(QStringLiteral("50000"), QStringLiteral("12"), QStringLiteral("6"), QDate(2018, 12, 1));
        QCOMPARE(fx.Engine().Kredit().GetDataWS(1), D("09.01.2019"));
        VERIFY_NO_SURPRISES(fx);
    }

    void start_up_stays_silent_when_the_check_fails()
    {
        tHttpTestServer server;
        server.Set(kDescPath, tHttpTestServer::Ok("<html>portal</html>"));
        tUiFixture fx;
        SecondStartFolder(fx, server.Site());
        QCOMPARE(fx.Start(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!fx.Main->StartupCheckRunning(), 30000);
        QCOMPARE(QSet<QString>(server.Log.begin(), server.Log.end()), QSet<QString>{kDescPath});
        QCOMPARE(fx.BoxTexts(), QStringList());
        QCOMPARE(fx.Main->Session()->Settings.Calendar, QStringLiteral("calendar-20270115.csv"));
        QCOMPARE(int(fx.Main->Session()->Calendar.size()), 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void the_window_shows_and_works_while_a_stalled_start_up_check_waits()
    {
        tHttpTestServer server;
        // Headers, then nothing: the check waits for a body that never comes.
        server.Set(kDescPath, "HTTP/1.1 200 OK\r\nContent-Length: 500\r\n\r\n", tHttpAnswer::tMode::Stall);
        tUiFixture fx;
        SecondStartFolder(fx, server.Site());
        QCOMPARE(fx.Start(), QString());
        // Shown, and the check is still out.
        QVERIFY(fx.Main->isVisible());
        QTRY_COMPARE(server.Log, QStringList{kDescPath});
        QVERIFY(fx.Main->StartupCheckRunning());
        // The user works meanwhile.
        fx.WorkedLoan();
        QCOMPARE(fx.Model()->ShownCount(), 12);
        QVERIFY(fx.Main->StartupCheckRunning());
        // Closing ends it; nothing was ever said.
        fx.Main->FormClose();
        QVERIFY(!fx.Main->StartupCheckRunning());
        QCOMPARE(fx.BoxTexts(), QStringList());
        VERIFY_NO_SURPRISES(fx);
    }

    void without_an_update_source_the_start_says_nothing_and_the_menu_says_so()
    {
        tUiFixture fx;
        SecondStartFolder(fx, QString());
        QCOMPARE(fx.Start(), QString());
        QVERIFY(!fx.Main->StartupCheckRunning());
        QCOMPARE(fx.BoxTexts(), QStringList());
        fx.Action("NCheckObn")->trigger();
        QCOMPARE(fx.BoxTexts(), QStringList{QStringLiteral("Источник обновлений не настроен: адрес сайта не задан. Адрес "
                                                           "сайта задаётся в окне «Настройки программы» (меню «Настройки»).")});
        VERIFY_NO_SURPRISES(fx);
    }

    void a_calendar_file_is_installed_from_the_menu()
    {
        tUiFixture fx;
        QCOMPARE(fx.Start(), QString());
        QTemporaryDir downloads;
        const QString good = downloads.filePath(QStringLiteral("calendar-20201201.csv"));
        const QString bad = downloads.filePath(QStringLiteral("calendar-20201202.csv"));
        PutFile(good, ShippedCalendar());
        PutFile(bad, "<html>404</html>\n");
        QString pick = bad;
        fx.Main->SetFileChooser([&](bool, const QString&, const QString&) { return pick; });
        const QByteArray iniBefore = FileBytes(fx.Dir.filePath(QStringLiteral("config.ini")));
        fx.Action("NLoadCalendar")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(FileBytes(fx.Dir.filePath(QStringLiteral("config.ini"))), iniBefore);
        QVERIFY(!QFile::exists(fx.Dir.filePath(QStringLiteral("Data/Calend/calendar-20201202.csv"))));
        pick = good;
        fx.Action("NLoadCalendar")->trigger();
        QCOMPARE(fx.BoxList.size(), size_t(1));
        QCOMPARE(FileBytes(fx.Dir.filePath(QStringLiteral("Data/Calend/calendar-20201201.csv"))), ShippedCalendar());
        QCOMPARE(fx.Main->Session()->Settings.Calendar, QStringLiteral("calendar-20201201.csv"));
        QVERIFY(FileBytes(fx.Dir.filePath(QStringLiteral("config.ini"))).contains("Calendar=calendar-20201201.csv"));
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Загружен производственный календарь 1999–2026"));
        VERIFY_NO_SURPRISES(fx);
    }

    void a_loaded_calendar_recomputes_the_stored_loan_on_screen_read_only()
    {
        tUiFixture fx;
        // A second start: the calendar is on (the first keeps the zeroed
        // settings), the shipped one is installed.
        PutFile(fx.Dir.filePath(QStringLiteral("config.ini")), "[Settings]\nUseCalendar=1\nCheckUpdateOnStart=0\n");
        QCOMPARE(fx.Start(), QString());
        // The shipped calendar: 9 January 2026 is off by the decree (3
        // January's day off), then a weekend: Monday 12 January.
        fx.Raschet(QStringLiteral("100000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2025, 12, 9));
        QCOMPARE(fx.Engine().Kredit().GetDataWS(1), D("12.01.2026"));
        const QStringList stored = LoanRows(fx, 1);
        const QByteArray withoutDecree = ShippedCalendar().left(ShippedCalendar().indexOf("2026,"));
        QTemporaryDir downloads;
        const QString older = downloads.filePath(QStringLiteral("calendar-20301201.csv"));
        PutFile(older, withoutDecree);
        fx.Main->SetFileChooser([&](bool, const QString&, const QString&) { return older; });
        fx.Action("NLoadCalendar")->trigger();
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Загружен производственный календарь 1999–2025"));
        // 2026 is now projected: 9 January, a Friday, is no holiday of the
        // Labor Code.
        QCOMPARE(fx.Engine().Kredit().GetDataWS(1), D("09.01.2026"));
        QCOMPARE(fx.Main->ScheduleModel()->Line(0)->DataWS, D("09.01.2026"));
        QVERIFY(fx.Get<QPlainTextEdit>("LogOut")->toPlainText().contains(QStringLiteral("Даты платежей после 2025: ")));
        QCOMPARE(LoanRows(fx, 1), stored);
        QVERIFY(fx.Get<QPushButton>("ButtonAddDosr")->isEnabled());

        // A new loan not calculated yet has no schedule to recompute.
        fx.Select(0);
        const QString log = fx.Get<QPlainTextEdit>("LogOut")->toPlainText();
        PutFile(older, ShippedCalendar());
        fx.Action("NLoadCalendar")->trigger();
        QCOMPARE(fx.Get<QLabel>("StatusPanel0")->text(), QStringLiteral("Загружен производственный календарь 1999–2026"));
        QCOMPARE(fx.Get<QPlainTextEdit>("LogOut")->toPlainText(), log);
        QCOMPARE(fx.Engine().Kredit().GetDataWS(1), D("09.01.2026"));
        QCOMPARE(LoanRows(fx, 1), stored);
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestExchangeUi)
#include "tst_exchange_ui.moc"
