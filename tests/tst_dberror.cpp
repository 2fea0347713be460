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
            QCOMPARE(e.Message(), QStringLiteral("Ошибка базы данных (%1): lock conflict on no wait transaction").arg(words));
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
