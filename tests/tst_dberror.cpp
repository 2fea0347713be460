// Database errors tell the user what failed in Russian words, never by the
// name of a statement in the code.

#include "storage/dberror.h"

#include <QRegularExpression>
#include <QtTest>

class tDbErrorTest : public QObject {
    Q_OBJECT

private slots:
    void the_message_names_the_operation_in_words_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("words");
        QTest::newRow("schedule row") << "InsertPlatez" << "запись строки графика";
        QTest::newRow("shadow account") << "TenevoyUpdate" << "изменение теневого счёта";
        QTest::newRow("table named after the step") << "CreateTables gPlatez" << "создание таблицы gPlatez";
        QTest::newRow("already in words") << "фиксация транзакции" << "фиксация транзакции";
    }
    void the_message_names_the_operation_in_words()
    {
        QFETCH(QString, where);
        QFETCH(QString, words);
        try {
            ThrowDbError(QStringLiteral("lock conflict on no wait transaction"), where);
            QFAIL("no error thrown");
        } catch (const tDbError& e) {
            QCOMPARE(e.Message(), QStringLiteral("Ошибка базы данных (%1): данные заняты другой операцией, повторите команду.\n"
                                                 "(Firebird: lock conflict on no wait transaction)").arg(words));
        }
    }

    // Firebird speaks English: the user reads a Russian reason first, the
    // original stays in parentheses.
    void firebirds_words_become_a_russian_reason_data()
    {
        QTest::addColumn<QString>("firebird");
        QTest::addColumn<QString>("reason");
        QTest::newRow("full disk")
            << "I/O error during \"write\" operation for file \"/p/Data/DB/dw.FDB\" - Error while trying to write to file - "
               "No space left on device" << "на диске нет места";
        QTest::newRow("read-only disk") << "I/O error during \"open\" operation for file \"/p/dw.FDB\" - Error while trying "
                                          "to open file - Read-only file system" << "диск доступен только для чтения";
        QTest::newRow("a failing disk") << "I/O error during \"read\" operation for file \"/p/dw.FDB\" - Error while trying "
                                           "to read from file" << "ошибка чтения или записи файла базы данных";
        QTest::newRow("engine shut down by a signal")
            << "invalid database handle (no active connection)" << "соединение с базой данных закрыто";
        QTest::newRow("a dropped table") << "Dynamic SQL Error - SQL error code = -204 - Table unknown - GPLATEZ"
                                         << "в базе данных нет нужной таблицы или поля";
        QTest::newRow("anything else") << "something new" << "база данных отказала в операции";
    }
    void firebirds_words_become_a_russian_reason()
    {
        QFETCH(QString, firebird);
        QFETCH(QString, reason);
        try {
            ThrowDbError(firebird, QStringLiteral("InsertPlatez"));
            QFAIL("no error thrown");
        } catch (const tDbError& e) {
            QVERIFY2(e.Message().startsWith(QStringLiteral("Ошибка базы данных (запись строки графика): ") + reason),
                     qPrintable(e.Message()));
            QVERIFY2(e.Message().endsWith(QStringLiteral("(Firebird: ") + firebird + QLatin1Char(')')), qPrintable(e.Message()));
        }
    }

    // Every operation the store names has its words: a new statement
    // without them would show its code name again.
    void every_store_operation_has_words()
    {
        QFile f(QStringLiteral(SOURCE_DIR "/storage/kreditstore.cpp"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        const QRegularExpression name(QStringLiteral("\"((?:Insert|Read|Update|Delete|Count|Copy|Max|Renumber|Reset|"
                                                     "Tenevoy|PereRaschet|Rename)[A-Za-z]*)\""));
        int seen = 0;
        for (auto it = name.globalMatch(text); it.hasNext();) {
            const QString op = it.next().captured(1);
            QVERIFY2(DescribeOperation(op) != op, qPrintable(op));
            ++seen;
        }
        QVERIFY(seen > 20);
    }
};

QTEST_GUILESS_MAIN(tDbErrorTest)
#include "tst_dberror.moc"
