#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include "app/progdir.h"
#include "app/settingsfile.h"
#include "core/errors.h"
#include "core/settings.h"
#include "core/smallfile.h"
#include "tests/testsupport.h"

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<unreadable>");
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// A hand-edited file: CR LF, comments, a broken section header, a line that
// is no INI at all, bytes that are not UTF-8, keys in odd case and spacing,
// and no line end after the last line.
const QByteArray kMessy =
    "; written by hand\r\n"
    "[MainW]\r\n"
    "  MWW = 800\r\n"
    "garbage line without equals\r\n"
    "\r\n"
    "[Settings\r\n"
    "\xFF\xFE broken bytes\r\n"
    "[settings]\r\n"
    "usecalendar = yes\r\n"
    "Calendar=c.csv\r\n"
    "\r\n"
    "[MainG]\r\n"
    "mwhp=5";

} // namespace

class tst_SettingsFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void first_start_writes_the_three_switches_and_leaves_the_record_alone();
    void an_empty_file_reads_every_default();
    void values_read_data();
    void values_read();
    void a_write_changes_only_the_line_of_its_key_data();
    void a_write_changes_only_the_line_of_its_key();
    void text_values_come_back_as_written_data();
    void text_values_come_back_as_written();
    void a_line_break_in_a_value_is_refused_and_the_file_kept();
    void windows_save_their_keys_in_their_order();
    void every_write_reaches_the_file_at_once();
    void a_write_keeps_the_files_permissions();
    void a_config_that_is_not_a_file_is_never_replaced();
    void a_folder_that_does_not_exist_is_an_error();
    void a_fifo_in_its_place_is_refused_without_waiting_data();
    void a_fifo_in_its_place_is_refused_without_waiting();
    void a_failed_write_keeps_every_setting();
    void a_batch_writes_once_at_its_end();
    void stray_temporary_files_of_a_killed_write_are_removed();
    void credentials_default_and_read();
    void check_refuses_what_a_reader_would_have_to_guess_data();
    void check_refuses_what_a_reader_would_have_to_guess();
    void a_file_past_the_size_cap_is_refused_by_every_read();
    void prog_dir_has_a_trailing_separator_data();
    void prog_dir_has_a_trailing_separator();
    void prog_dir_is_the_writable_executable_folder();
    void an_installed_copy_keeps_data_per_user_and_reads_share_data();
    void a_read_only_portable_copy_says_where_its_data_live();
    void a_read_only_copy_with_loans_says_they_are_not_shown();
    void installed_means_the_share_folder_exists_data();
    void installed_means_the_share_folder_exists();

private:
    std::unique_ptr<QTemporaryDir> fDir;
    QString fPath;
};

void tst_SettingsFile::init()
{
    fDir = std::make_unique<QTemporaryDir>();
    QVERIFY(fDir->isValid());
    fPath = fDir->filePath(QStringLiteral("config.ini"));
}

void tst_SettingsFile::first_start_writes_the_three_switches_and_leaves_the_record_alone()
{
    tSettingsFile ini(fPath);
    tProgramSettings s;
    QVERIFY(!ini.Open(s));
    QCOMPARE(ReadAll(fPath), QByteArray("[Settings]\nBankOkrugl=0\nUseCalendar=1\nCheckUpdateOnStart=1\n"));
    // This run keeps the zero record: centred windows, no update check, no calendar.
    QCOMPARE(s.MainW.mwhp, 0);
    QCOMPARE(s.MainW.State, uint8_t(0));
    QVERIFY(!s.UseCalendar);
    QVERIFY(!s.CheckUpdateOnStart);

    // The next start reads them.
    tProgramSettings next;
    QVERIFY(tSettingsFile(fPath).Open(next));
    QVERIFY(!next.BankOkrugl);
    QVERIFY(next.UseCalendar);
    QVERIFY(next.CheckUpdateOnStart);
}

void tst_SettingsFile::an_empty_file_reads_every_default()
{
    WriteAll(fPath, QByteArray());
    tProgramSettings s;
    s.CalendarNew = QStringLiteral("announced.csv");
    QVERIFY(tSettingsFile(fPath).Open(s));

    struct tExpect {
        const char* field;
        int got;
        int want;
    };
    const tExpect table[] = {
        {"MainW.mww", s.MainW.mww, -1},   {"MainW.mwh", s.MainW.mwh, -1},
        {"MainW.mwhp", s.MainW.mwhp, -1}, {"MainW.mwvp", s.MainW.mwvp, -1},
        {"MainW.State", s.MainW.State, 1},
        {"MainDP.mwhp", s.MainDP.mwhp, -1}, {"MainDP.mwvp", s.MainDP.mwvp, -1},
        {"MainA.mwhp", s.MainA.mwhp, -1},   {"MainA.mwvp", s.MainA.mwvp, -1},
        {"MainS.mwhp", s.MainS.mwhp, -1},   {"MainS.mwvp", s.MainS.mwvp, -1},
        {"MainG.mww", s.MainG.mww, -1},     {"MainG.mwh", s.MainG.mwh, -1},
        {"MainG.mwhp", s.MainG.mwhp, -1},   {"MainG.mwvp", s.MainG.mwvp, -1},
        {"MainKS.mwhp", s.MainKS.mwhp, -1}, {"MainKS.mwvp", s.MainKS.mwvp, -1},
        // Fields a window does not use stay 0.
        {"MainDP.mww", s.MainDP.mww, 0},    {"MainKS.mwh", s.MainKS.mwh, 0},
        {"MainG.State", s.MainG.State, 0},
        {"BankOkrugl", s.BankOkrugl, 0},    {"UseCalendar", s.UseCalendar, 1},
        {"CheckUpdateOnStart", s.CheckUpdateOnStart, 1}, {"ShowGraphics", s.ShowGraphics, 0},
    };
    for (const tExpect& e : table)
        QVERIFY2(e.got == e.want, qPrintable(QStringLiteral("%1 = %2, expected %3").arg(e.field).arg(e.got).arg(e.want)));
    QCOMPARE(s.Calendar, QString());
    QCOMPARE(s.CalendarNew, QStringLiteral("announced.csv")); // not a file setting
    QCOMPARE(ReadAll(fPath), QByteArray()); // reading writes nothing
}

void tst_SettingsFile::values_read_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("def");
    QTest::addColumn<int>("expected");

    const QString st = QStringLiteral("Settings");
    QTest::newRow("yes under UseCalendar reads as default 1")
        << QByteArray("[Settings]\nUseCalendar=yes\n") << st << "UseCalendar" << 1 << 1;
    QTest::newRow("yes under BankOkrugl reads as default 0")
        << QByteArray("[Settings]\nBankOkrugl=yes\n") << st << "BankOkrugl" << 0 << 0;
    QTest::newRow("5 under BankOkrugl is true")
        << QByteArray("[Settings]\nBankOkrugl=5\n") << st << "BankOkrugl" << 0 << 5;
    QTest::newRow("negative integer") << QByteArray("[MainW]\nmwhp=-20\n") << "MainW" << "mwhp" << -1 << -20;
    QTest::newRow("0 under UseCalendar") << QByteArray("[Settings]\nUseCalendar=0\n") << st << "UseCalendar" << 1 << 0;
    QTest::newRow("blanks around name, = and value")
        << QByteArray("  [ Settings ]  \n  BankOkrugl  =  7  \n") << st << "BankOkrugl" << 0 << 7;
    QTest::newRow("names in another case") << QByteArray("[SETTINGS]\nbankokrugl=1\n") << st << "BankOkrugl" << 0 << 1;
    QTest::newRow("CR LF") << QByteArray("[MainW]\r\nmww=1024\r\n") << "MainW" << "mww" << -1 << 1024;
    QTest::newRow("UTF-8 BOM before the first section")
        << QByteArray("\xEF\xBB\xBF[MainW]\nmww=640\n") << "MainW" << "mww" << -1 << 640;
    QTest::newRow("empty value") << QByteArray("[MainW]\nmww=\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("fraction") << QByteArray("[MainW]\nmww=1.5\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("beyond 32 bits") << QByteArray("[MainW]\nmww=4294967296\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("number and text") << QByteArray("[MainW]\nmww=12px\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("key in another section") << QByteArray("[MainG]\nmww=5\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("key before any section") << QByteArray("mww=5\n[MainW]\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("commented out") << QByteArray("[MainW]\n;mww=5\n#mww=6\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("first of a key listed twice") << QByteArray("[MainW]\nmww=5\nmww=6\n") << "MainW" << "mww" << -1 << 5;
    QTest::newRow("section listed twice")
        << QByteArray("[MainW]\nmwh=1\n[MainA]\nmwhp=2\n[MainW]\nmww=3\n") << "MainW" << "mww" << -1 << 3;
    QTest::newRow("broken header does not open a section")
        << QByteArray("[MainG]\n[MainW\nmww=5\n") << "MainW" << "mww" << -1 << -1;
    QTest::newRow("unparsable lines around") << kMessy << "MainW" << "mww" << -1 << 800;
    QTest::newRow("no line end after the last line") << kMessy << "MainG" << "mwhp" << -1 << 5;
}

void tst_SettingsFile::values_read()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(int, def);
    QFETCH(int, expected);
    WriteAll(fPath, file);
    const tSettingsFile ini(fPath);
    QCOMPARE(ini.ReadInteger(section, key, def), expected);
    QCOMPARE(ini.ReadBool(section, key, def != 0), expected != 0);
}

void tst_SettingsFile::a_write_changes_only_the_line_of_its_key_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QByteArray changed = kMessy;
    changed.replace("usecalendar = yes\r\n", "usecalendar =0\r\n");
    QTest::newRow("existing key keeps its spelling and line end")
        << kMessy << "Settings" << "UseCalendar" << "0" << changed;

    changed = kMessy;
    changed.replace("  MWW = 800\r\n", "  MWW = 800\r\nmwh=600\r\n");
    QTest::newRow("new key after the last key of its section")
        << kMessy << "MainW" << "mwh" << "600" << changed;

    QTest::newRow("new key into the section on the last line")
        << kMessy << "MainG" << "mww" << "300" << QByteArray(kMessy + "\r\nmww=300\r\n");

    changed = kMessy;
    changed.replace("Calendar=c.csv\r\n", "Calendar=Календарь 2020.csv\r\n");
    QTest::newRow("Cyrillic text in UTF-8")
        << kMessy << "Settings" << "Calendar" << "Календарь 2020.csv" << changed;

    QTest::newRow("new section at the end")
        << kMessy << "MainKS" << "mwhp" << "10" << QByteArray(kMessy + "\r\n\r\n[MainKS]\r\nmwhp=10\r\n");

    QTest::newRow("LF file gets LF")
        << QByteArray("[A]\nx=1\n") << "B" << "y" << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    QTest::newRow("section without keys")
        << QByteArray("[A]\n; note\n[B]\n") << "A" << "x" << "1" << QByteArray("[A]\nx=1\n; note\n[B]\n");
    QTest::newRow("key line ending right after the equals sign")
        << QByteArray("[A]\nx=") << "A" << "x" << "7" << QByteArray("[A]\nx=7");
    QTest::newRow("file of garbage only")
        << QByteArray("\x01\x02 no ini here") << "Settings" << "ShowGraphics" << "1"
        << QByteArray("\x01\x02 no ini here\n\n[Settings]\nShowGraphics=1\n");
}

void tst_SettingsFile::a_write_changes_only_the_line_of_its_key()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    WriteAll(fPath, before);
    tSettingsFile ini(fPath);
    ini.WriteString(section, key, value);
    QCOMPARE(ReadAll(fPath), after);
    QCOMPARE(ini.ReadString(section, key, QStringLiteral("<missing>")), value);
}

void tst_SettingsFile::text_values_come_back_as_written_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << QStringLiteral("calendar-20191112T1252.csv");
    QTest::newRow("Cyrillic") << QStringLiteral("Производственный календарь.csv");
    QTest::newRow("blanks around") << QStringLiteral("  spaced  ");
    QTest::newRow("in quotes") << QStringLiteral("\"quoted\"");
    QTest::newRow("equals and semicolon") << QStringLiteral("a=b;c");
    QTest::newRow("brackets") << QStringLiteral("[Settings]");
    QTest::newRow("empty") << QString();
}

void tst_SettingsFile::text_values_come_back_as_written()
{
    QFETCH(QString, value);
    tSettingsFile ini(fPath);
    ini.WriteString(QStringLiteral("Database"), QStringLiteral("Password"), value);
    ini.WriteString(QStringLiteral("Database"), QStringLiteral("User"), QStringLiteral("after"));
    QCOMPARE(ini.ReadString(QStringLiteral("Database"), QStringLiteral("Password"), QStringLiteral("<missing>")), value);
    QCOMPARE(ini.ReadString(QStringLiteral("Database"), QStringLiteral("User"), QString()), QStringLiteral("after"));
}

void tst_SettingsFile::a_line_break_in_a_value_is_refused_and_the_file_kept()
{
    WriteAll(fPath, kMessy);
    tSettingsFile ini(fPath);
    QVERIFY_THROWS_EXCEPTION(tError, ini.WriteString(QStringLiteral("Settings"), QStringLiteral("Calendar"),
                                                      QStringLiteral("a\n[MainW]\nmww=1")));
    QCOMPARE(ReadAll(fPath), kMessy);
}

void tst_SettingsFile::windows_save_their_keys_in_their_order()
{
    tSettingsFile ini(fPath);
    tWinPos pos;
    pos.mww = 640;
    pos.mwh = 480;
    pos.mwhp = 10;
    pos.mwvp = 20;
    pos.State = 2;
    ini.WriteMainWindow(pos);
    ini.WritePosition(tWindowKey::MainG, pos);
    ini.WritePosition(tWindowKey::MainKS, pos);
    QCOMPARE(ReadAll(fPath), QByteArray("[MainW]\nmwh=480\nmww=640\nmwhp=10\nmwvp=20\nState=2\n"
                                        "\n[MainG]\nmww=640\nmwh=480\nmwhp=10\nmwvp=20\n"
                                        "\n[MainKS]\nmwhp=10\nmwvp=20\n"));

    // And back through the start-up read.
    tProgramSettings s;
    ini.Read(s);
    QCOMPARE(s.MainW.State, uint8_t(2));
    QCOMPARE(s.MainW.mww, 640);
    QCOMPARE(s.MainG.mwh, 480);
    QCOMPARE(s.MainKS.mwvp, 20);
    QCOMPARE(s.MainKS.mww, 0);
}

void tst_SettingsFile::every_write_reaches_the_file_at_once()
{
    tSettingsFile a(fPath);
    tSettingsFile b(fPath);
    a.WriteBool(QStringLiteral("Settings"), QStringLiteral("ShowGraphics"), true);
    QVERIFY(b.ReadBool(QStringLiteral("Settings"), QStringLiteral("ShowGraphics"), false));
    // A line added by someone else between two writes survives the next one.
    QFile f(fPath);
    QVERIFY(f.open(QIODevice::Append));
    f.write("[Mine]\nkeep=me\n");
    f.close();
    a.WriteBool(QStringLiteral("Settings"), QStringLiteral("ShowGraphics"), false);
    QCOMPARE(ReadAll(fPath), QByteArray("[Settings]\nShowGraphics=0\n[Mine]\nkeep=me\n"));
}

void tst_SettingsFile::a_write_keeps_the_files_permissions()
{
    // The file may hold the database password: a private file stays private.
    WriteAll(fPath, "[Database]\nPassword=x\n");
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QVERIFY(QFile::setPermissions(fPath, owner));
    tSettingsFile(fPath).WriteBool(QStringLiteral("Settings"), QStringLiteral("ShowGraphics"), true);
    QCOMPARE(QFile::permissions(fPath) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), owner);
}

void tst_SettingsFile::a_config_that_is_not_a_file_is_never_replaced()
{
    QVERIFY(QDir().mkdir(fPath));
    tSettingsFile ini(fPath);
    tProgramSettings s;
    QVERIFY(ini.Open(s)); // it exists: defaults, no first-start write
    QVERIFY(s.UseCalendar);
    QCOMPARE(s.MainW.State, uint8_t(1));
    QVERIFY_THROWS_EXCEPTION(tError, ini.WriteInteger(QStringLiteral("MainW"), QStringLiteral("mww"), 1));
    QVERIFY(QFileInfo(fPath).isDir());
}

void tst_SettingsFile::a_folder_that_does_not_exist_is_an_error()
{
    tSettingsFile ini(fDir->filePath(QStringLiteral("no/such/folder/config.ini")));
    tProgramSettings s;
    try {
        ini.Open(s);
        QFAIL("a config.ini was created in a missing folder");
    } catch (const tError& e) {
        QVERIFY2(e.Message().contains(QStringLiteral("config.ini")), qPrintable(e.Message()));
    }
}

void tst_SettingsFile::a_fifo_in_its_place_is_refused_without_waiting_data()
{
    QTest::addColumn<int>("use");
    QTest::newRow("start-up") << 0;
    QTest::newRow("the tool's check") << 1;
    QTest::newRow("a read") << 2;
    QTest::newRow("a write") << 3;
}

void tst_SettingsFile::a_fifo_in_its_place_is_refused_without_waiting()
{
    QFETCH(int, use);
    // Opening a FIFO for reading waits for a writer: nobody writes here.
    QCOMPARE(::mkfifo(QFile::encodeName(fPath).constData(), 0600), 0);
    tSettingsFile ini(fPath);
    tProgramSettings s;
    try {
        if (use == 0) ini.Open(s);
        else if (use == 1) ini.Check();
        else if (use == 2) ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("UseCalendar"), true);
        else ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("UseCalendar"), true);
        QFAIL("the FIFO was taken for a settings file");
    } catch (const tError& e) {
        QVERIFY2(e.Message().contains(QStringLiteral("именованный канал (FIFO), а не обычный файл")), qPrintable(e.Message()));
    }
    QVERIFY(!QFileInfo(fPath).isFile() && QFileInfo::exists(fPath));
}

void tst_SettingsFile::a_failed_write_keeps_every_setting()
{
    const QByteArray content = "[Settings]\nBankOkrugl=1\nUseCalendar=1\nCheckUpdateOnStart=0\nCalendar=calendar-20191112.csv\n";
    WriteAll(fPath, content);
    FailWholeFileWritesAfter(10);
    QString error;
    try {
        tSettingsFile(fPath).WriteMainWindow(tWinPos{800, 600, 10, 20, 1});
    } catch (const tError& e) {
        error = e.Message();
    }
    FailWholeFileWritesAfter(-1);
    QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл настроек")) && error.contains(QStringLiteral("на диске нет места")),
             qPrintable(error));
    QCOMPARE(ReadAll(fPath), content);
    QCOMPARE(QDir(fDir->path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("config.ini")});
}

// The shutdown's saves: the file stays as it was until the outermost batch
// ends, reads see the kept values meanwhile, and then one rewrite holds
// them all (keys in the order written, each section's keys together).
void tst_SettingsFile::a_batch_writes_once_at_its_end()
{
    const QByteArray before = "[Settings]\nBankOkrugl=1\n";
    WriteAll(fPath, before);
    tSettingsFile ini(fPath);
    ini.BeginBatch();
    ini.WriteSwitch(tSwitch::ShowGraphics, false);
    ini.WritePosition(tWindowKey::MainDP, tWinPos{0, 0, 40, 50, 0});
    ini.BeginBatch();   // the settings window's own batch, inside
    ini.WriteSwitch(tSwitch::BankOkrugl, false);
    ini.WriteText(tTextKey::SiteUrl, QStringLiteral("https://example.org"));
    ini.EndBatch();
    QCOMPARE(ReadAll(fPath), before);
    QCOMPARE(ini.ReadSwitch(tSwitch::BankOkrugl), false);
    QCOMPARE(ini.ReadText(tTextKey::SiteUrl), QStringLiteral("https://example.org"));
    ini.WriteMainWindow(tWinPos{800, 600, 10, 20, 1});
    QCOMPARE(ReadAll(fPath), before);
    ini.EndBatch();
    QCOMPARE(ReadAll(fPath), QByteArray("[Settings]\nBankOkrugl=0\nShowGraphics=0\nSiteUrl=https://example.org\n\n"
                                        "[MainDP]\nmwhp=40\nmwvp=50\n\n"
                                        "[MainW]\nmwh=600\nmww=800\nmwhp=10\nmwvp=20\nState=1\n"));

    // A batch that cannot be written says so once and keeps nothing back:
    // the file is as it was, and the next write stands alone.
    const QByteArray after = ReadAll(fPath);
    ini.BeginBatch();
    ini.WriteSwitch(tSwitch::UseCalendar, false);
    FailWholeFileWritesAfter(0);
    QVERIFY_THROWS_EXCEPTION(tError, ini.EndBatch());
    FailWholeFileWritesAfter(-1);
    QCOMPARE(ReadAll(fPath), after);
    ini.WriteSwitch(tSwitch::CheckUpdateOnStart, false);
    QCOMPARE(ini.ReadSwitch(tSwitch::UseCalendar), true);
    QVERIFY(ReadAll(fPath).endsWith("[MainW]\nmwh=600\nmww=800\nmwhp=10\nmwvp=20\nState=1\n"));
    QVERIFY(ReadAll(fPath).contains("CheckUpdateOnStart=0\n"));
}

void tst_SettingsFile::stray_temporary_files_of_a_killed_write_are_removed()
{
    WriteAll(fPath, "[Settings]\nBankOkrugl=1\n");
    const QStringList stray = {QStringLiteral("config.ini.Ab3xYz"), QStringLiteral("config.ini.QWERTY"),
                               QStringLiteral("config.ini.a1b2c3")};
    // A name a person chose, and files of other names, stay.
    const QStringList kept = {QStringLiteral("config.ini"), QStringLiteral("config.ini.backup"),
                              QStringLiteral("config.ini.bak"), QStringLiteral("config.ini.Ab3xYz7"),
                              QStringLiteral("other.ini.Ab3xYz")};
    for (const QString& name : stray + kept.mid(1)) WriteAll(fDir->filePath(name), "[MainW]\n");
    tSettingsFile(fPath).RemoveStrayTemporaries();
    QStringList left = QDir(fDir->path()).entryList(QDir::Files | QDir::Hidden);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    QCOMPARE(left, expected);
    QCOMPARE(ReadAll(fPath), QByteArray("[Settings]\nBankOkrugl=1\n"));
}

void tst_SettingsFile::credentials_default_and_read()
{
    tSettingsFile ini(fPath);
    tDbCredentials c = ini.ReadCredentials();
    QCOMPARE(c.User, QStringLiteral("SYSDBA"));
    QCOMPARE(c.Password, QStringLiteral("quillbend"));

    WriteAll(fPath, "[Database]\nUser=LOANS\nPassword=\n");
    c = ini.ReadCredentials();
    QCOMPARE(c.User, QStringLiteral("LOANS"));
    QCOMPARE(c.Password, QStringLiteral("quillbend"));

    WriteAll(fPath, "[database]\npassword = s3cr=t \n");
    c = ini.ReadCredentials();
    QCOMPARE(c.User, QStringLiteral("SYSDBA"));
    QCOMPARE(c.Password, QStringLiteral("s3cr=t"));
}

void tst_SettingsFile::check_refuses_what_a_reader_would_have_to_guess_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");   // empty: the file passes
    QTest::newRow("every key and comment kind") << QByteArray("\xEF\xBB\xBF; comment\r\n# another\n\n[MainW]\nmww=800\n"
                                                            "[Settings]\n  usecalendar = 0 \nCalendar=\"a b.csv\"\n")
                                                << QString();
    QTest::newRow("window keys that are no integer are the window's business")
        << QByteArray("[MainW]\nmww=wide\n") << QString();
    QTest::newRow("a line without equals") << QByteArray("[Settings]\nUseCalendar=0\ngarbage line\n")
                                           << QStringLiteral("строка 3 «garbage line»");
    QTest::newRow("a section header without its bracket") << QByteArray("[Settings\nUseCalendar=0\n")
                                                          << QStringLiteral("строка 1 «[Settings»");
    QTest::newRow("bytes that are not UTF-8") << QByteArray("[Settings]\nCalendar=\xCA\xE0\xEB.csv\n")
                                              << QStringLiteral("строка 2");
    QTest::newRow("a switch that is no integer") << QByteArray("[Settings]\nUseCalendar=yes\n")
                                                 << QStringLiteral("«yes» ключа UseCalendar");
    QTest::newRow("a hand-edited file") << kMessy << QStringLiteral("строка 4");
}

void tst_SettingsFile::check_refuses_what_a_reader_would_have_to_guess()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    WriteAll(fPath, content);
    QString error;
    try {
        tSettingsFile(fPath).Check();
    } catch (const tError& e) {
        error = e.Message();
    }
    if (message.isEmpty()) QVERIFY2(error.isEmpty(), qPrintable(error));
    else QVERIFY2(error.contains(message), qPrintable(error));
    QCOMPARE(ReadAll(fPath), content);

    // A missing file is the first start, not an error; a folder in its place is.
    QVERIFY(QFile::remove(fPath));
    tSettingsFile(fPath).Check();
    QVERIFY(QDir().mkdir(fPath));
    QVERIFY_THROWS_EXCEPTION(tError, tSettingsFile(fPath).Check());
}

void tst_SettingsFile::a_file_past_the_size_cap_is_refused_by_every_read()
{
    // A valid file, only far too long: 5 MiB of comments after the switch.
    QByteArray content("[Settings]\nBankOkrugl=1\n");
    content += QByteArray(5 * 1024 * 1024, ';');
    WriteAll(fPath, content);
    tSettingsFile ini(fPath);
    tProgramSettings s;
    QVERIFY_THROWS_EXCEPTION(tError, ini.Open(s));
    QVERIFY_THROWS_EXCEPTION(tError, ini.Check());
    QVERIFY_THROWS_EXCEPTION(tError, ini.ReadBool(QStringLiteral("Settings"), QStringLiteral("BankOkrugl"), false));
    QVERIFY_THROWS_EXCEPTION(tError, ini.WriteBool(QStringLiteral("Settings"), QStringLiteral("BankOkrugl"), false));
    QCOMPARE(QFileInfo(fPath).size(), content.size());   // never rewritten
    QVERIFY(!s.BankOkrugl);
}

void tst_SettingsFile::prog_dir_has_a_trailing_separator_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("expected");
    QTest::newRow("without") << QStringLiteral("/opt/velmora") << QStringLiteral("/opt/velmora/");
    QTest::newRow("with") << QStringLiteral("/opt/velmora/") << QStringLiteral("/opt/velmora/");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("empty stays empty") << QString() << QString();
}

void tst_SettingsFile::prog_dir_has_a_trailing_separator()
{
    QFETCH(QString, dir);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeProgDir(dir), expected);
}

void tst_SettingsFile::prog_dir_is_the_writable_executable_folder()
{
    // The test program sits in the build folder, which is writable.
    QCOMPARE(DefaultProgDir(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
}

void tst_SettingsFile::a_read_only_portable_copy_says_where_its_data_live()
{
    // A copy beside its data says nothing.
    QCOMPARE(ProgDirNote(fDir->path()), QString());
    // The same folder made read-only: a read-only disk (root writes past
    // permissions), or the permissions for anyone else.
    tSmallTmpfs disk(64 * 1024);
    QString exeDir;
    if (disk.Mounted()) {
        exeDir = disk.Path() + QStringLiteral("copy");
        QVERIFY(QDir().mkpath(exeDir));
        QCOMPARE(::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        exeDir = fDir->filePath(QStringLiteral("copy"));
        QVERIFY(QDir().mkpath(exeDir));
        QVERIFY(QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::ExeOwner));
    }
    QVERIFY(!QFileInfo(exeDir).isWritable());
    // The per-user folder inside the test's own folder.
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(fDir->filePath(QStringLiteral("home"))));
    const QString note = ProgDirNote(exeDir);
    const QString data = ProgDirFor(exeDir);
    // No database beside the read-only program: no loans to warn of.
    const QString loans = ReadOnlyLoansNote(exeDir);
    if (hadHome) qputenv("XDG_DATA_HOME", oldHome);
    else qunsetenv("XDG_DATA_HOME");
    QVERIFY2(note.startsWith(QStringLiteral("Папка программы %1 недоступна для записи, поэтому кредиты и настройки хранятся в ")
                                 .arg(QDir::toNativeSeparators(exeDir))),
             qPrintable(note));
    QVERIFY2(data.startsWith(fDir->filePath(QStringLiteral("home"))) && note.endsWith(QDir::toNativeSeparators(data)),
             qPrintable(note));
    QCOMPARE(loans, QString());
    if (!disk.Mounted()) QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void tst_SettingsFile::a_read_only_copy_with_loans_says_they_are_not_shown()
{
    // A copy beside its database says nothing.
    QVERIFY(QDir(fDir->path()).mkpath(QStringLiteral("Data/DB")));
    WriteAll(fDir->filePath(QStringLiteral("Data/DB/dw.FDB")), "loans");
    QCOMPARE(ReadOnlyLoansNote(fDir->path()), QString());
    // The same on a read-only disk or folder: the loans there are not the
    // ones the window shows.
    tSmallTmpfs disk(64 * 1024);
    QString exeDir;
    if (disk.Mounted()) {
        exeDir = disk.Path() + QStringLiteral("copy");
        QVERIFY(QDir().mkpath(exeDir + QStringLiteral("/Data/DB")));
        WriteAll(exeDir + QStringLiteral("/Data/DB/dw.FDB"), "loans");
        QCOMPARE(::mount(nullptr, QFile::encodeName(disk.Path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    } else {
        exeDir = fDir->path();
        QVERIFY(QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::ExeOwner));
    }
    QVERIFY(!QFileInfo(exeDir).isWritable());
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(fDir->filePath(QStringLiteral("home"))));
    const QString loans = ReadOnlyLoansNote(exeDir);
    if (hadHome) qputenv("XDG_DATA_HOME", oldHome);
    else qunsetenv("XDG_DATA_HOME");
    if (!disk.Mounted()) QFile::setPermissions(exeDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString base = QDir::toNativeSeparators(exeDir + QStringLiteral("/Data/DB/dw.FDB"));
    QVERIFY2(loans.startsWith(QStringLiteral("Папка программы %1 недоступна для записи, а в ней лежит база данных %2 ")
                                  .arg(QDir::toNativeSeparators(exeDir), base)),
             qPrintable(loans));
    QVERIFY2(loans.contains(QStringLiteral("здесь не видны; сам файл цел")), qPrintable(loans));
}

void tst_SettingsFile::an_installed_copy_keeps_data_per_user_and_reads_share_data()
{
    // <prefix>/bin beside <prefix>/share/velmora, as a package lays it out.
    // The bin folder is writable here (as /usr/bin is for root), and still
    // no data go there.
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/velmora")));
    const QString bin = prefix.path() + QStringLiteral("/bin");
    QVERIFY(IsInstalledAt(bin));
    QCOMPARE(SharedDataDirFor(bin), prefix.path() + QStringLiteral("/share/velmora/"));
    // The per-user folder goes under a fresh data home, not the real one.
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QByteArray oldHome = qgetenv("XDG_DATA_HOME");
    const bool hadHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    const QString progDir = ProgDirFor(bin);
    if (hadHome) qputenv("XDG_DATA_HOME", oldHome);
    else qunsetenv("XDG_DATA_HOME");
    QCOMPARE(progDir, home.path() + QLatin1Char('/') + QCoreApplication::applicationName() + QLatin1Char('/'));
    QVERIFY(QFileInfo(progDir).isDir());
}

void tst_SettingsFile::installed_means_the_share_folder_exists_data()
{
    QTest::addColumn<QString>("exeDir");      // under the temporary folder
    QTest::addColumn<QStringList>("folders"); // made there first
    QTest::newRow("build folder") << QStringLiteral("build") << QStringList{QStringLiteral("build")};
    QTest::newRow("share without velmora") << QStringLiteral("bin")
                                           << QStringList{QStringLiteral("bin"), QStringLiteral("share/other")};
    QTest::newRow("velmora share beside, not above")
        << QStringLiteral("bin") << QStringList{QStringLiteral("bin/share/velmora")};
}

void tst_SettingsFile::installed_means_the_share_folder_exists()
{
    // Anything but an installation keeps both folders beside the executable.
    QFETCH(QString, exeDir);
    QFETCH(QStringList, folders);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    for (const QString& f : folders) QVERIFY(QDir(root.path()).mkpath(f));
    const QString dir = root.path() + QLatin1Char('/') + exeDir;
    QVERIFY(!IsInstalledAt(dir));
    QCOMPARE(SharedDataDirFor(dir), dir + QLatin1Char('/'));
    QCOMPARE(ProgDirFor(dir), dir + QLatin1Char('/'));
}

QTEST_GUILESS_MAIN(tst_SettingsFile)
#include "tst_settingsfile.moc"
