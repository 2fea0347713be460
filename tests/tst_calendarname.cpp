// Which calendar file names from config.ini are loaded.

#include "calendar/calendarname.h"

#include <QTest>

class TestCalendarName : public QObject {
    Q_OBJECT

private slots:
    void only_plain_file_names_are_loaded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("plain") << "calendar2019.csv" << true;
        QTest::newRow("Cyrillic") << "календарь.csv" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("parent folder") << "../x.csv" << false;
        QTest::newRow("two levels up") << "../../etc/passwd" << false;
        QTest::newRow("dot dot alone") << ".." << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\x.csv" << false;
        QTest::newRow("sub folder") << "a/b.csv" << false;
        QTest::newRow("drive") << "C:x.csv" << false;
        QTest::newRow("line end") << "x\n.csv" << false;
    }
    void only_plain_file_names_are_loaded()
    {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(IsPlainFileName(name), plain);
    }
};

QTEST_MAIN(TestCalendarName)
#include "tst_calendarname.moc"
