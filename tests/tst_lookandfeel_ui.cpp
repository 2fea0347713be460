// Qt's own texts in the program's windows read in Russian: the buttons of
// its boxes, the kinds of files in its file dialogs, its dates.

#include "ui/common/lookandfeel.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

class TestLookAndFeel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void qts_own_texts_are_russian()
    {
        QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Отмена"));
        QCOMPARE(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("Сохранить"));

        // The "Тип" column of the save and open dialogs.
        QTemporaryDir dir;
        const QAbstractFileIconProvider kinds;
        QCOMPARE(kinds.type(QFileInfo(dir.path())), QStringLiteral("Папка"));

        QCOMPARE(QLocale().toString(QDate(2027, 1, 10), QStringLiteral("d MMMM yyyy")),
                 QStringLiteral("10 января 2027"));
    }
};

QTEST_MAIN(TestLookAndFeel)
#include "tst_lookandfeel_ui.moc"
