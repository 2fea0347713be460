// Every question whose yes destroys or overwrites what the user stored, as
// a real message box: "Отмена" is its default and Esc button and has the
// focus, so Enter, Space and Esc all keep the data; only the verb button
// goes ahead. And in the loan management window a second click or key
// after one deletion deletes nothing more.

#include "uitestsupport.h"

#include "core/textforms.h"
#include "testsupport.h"
#include "ui/kreditsettings/formks.h"

#include <QFile>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>

namespace {

enum class tQuestion { Rebuild, Deletion, Overwrite, Repayment };

QByteArray ReadBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QListWidget* List(const tUiFixture& fx)
{
    return fx.Main->FormKS()->findChild<QListWidget*>(QStringLiteral("ListBoxKredits"));
}

QPushButton* ButtonDel(const tUiFixture& fx)
{
    return fx.Main->FormKS()->findChild<QPushButton*>(QStringLiteral("ButtonDel"));
}

// Two stored loans, the second one calculated; the first has a stored
// repayment of 100 on 01.03.2019.
void TwoLoans(tUiFixture& fx)
{
    fx.WorkedLoan();
    fx.Engine().VnestiDosr(D("01.03.2019"), QStringLiteral("100"), 1, false);
    fx.Select(0);
    fx.Raschet(QStringLiteral("2000"), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
}

// What each question would destroy, as it stands.
QString Kept(tUiFixture& fx, const QString& csv)
{
    return QStringLiteral("%1 loans, %2 repayments of loan 1, file %3")
        .arg(fx.Main->Session()->Store->CountKredit())
        .arg(fx.StoredDosr(1))
        .arg(QString::fromLatin1(ReadBytes(csv)));
}

// Asks the question the row names; the box is answered by `answer`.
void Ask(tUiFixture& fx, tQuestion q, const QString& csv)
{
    switch (q) {
    case tQuestion::Rebuild:
        fx.Action("NRebuildDB")->trigger();
        break;
    case tQuestion::Deletion:
        fx.Action("NCreditSettings")->trigger();
        List(fx)->setCurrentRow(0);
        QTest::mouseClick(ButtonDel(fx), Qt::LeftButton);
        break;
    case tQuestion::Overwrite:
        fx.Main->SetFileChooser([csv](bool, const QString&, const QString&) { return csv; });
        fx.Action("NToCSV")->trigger();
        break;
    case tQuestion::Repayment:
        // Back on loan 1, its repayment on line 2.
        fx.Select(1);
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        fx.Main->StringGridGraficPopup(1, QPoint(0, 0));
        fx.Main->PopupMenu()->hide();
        fx.Action("NDeletePlatez")->trigger();
        break;
    }
}

} // namespace

class TestQuestions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void a_real_box_keeps_the_data_unless_its_verb_is_clicked_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("key");   // 0: the verb clicked
        const struct {
            const char* name;
            tQuestion q;
            const char* verb;
        } questions[] = {{"rebuild", tQuestion::Rebuild, "Перестроить"},
                         {"deletion", tQuestion::Deletion, "Удалить"},
                         {"overwrite", tQuestion::Overwrite, "Перезаписать"},
                         {"stored repayment", tQuestion::Repayment, "Удалить"}};
        for (const auto& q : questions) {
            for (const auto& [keyName, key] :
                 {std::pair{"Enter", int(Qt::Key_Return)}, std::pair{"Space", int(Qt::Key_Space)},
                  std::pair{"Esc", int(Qt::Key_Escape)}, std::pair{"the verb clicked", 0}})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(q.name), QLatin1String(keyName))))
                    << int(q.q) << QString::fromUtf8(q.verb) << key;
        }
    }
    void a_real_box_keeps_the_data_unless_its_verb_is_clicked()
    {
        QFETCH(int, question);
        QFETCH(QString, verb);
        QFETCH(int, key);
        tUiFixture fx;
        fx.Start();
        TwoLoans(fx);
        const QString csv = fx.Dir.filePath(QStringLiteral("out.csv"));
        WriteBytes(csv, "old");
        const QString before = Kept(fx, csv);

        // Real boxes from here on; the fixture's watchdog hands this one over.
        Boxes::SetHook({});
        bool asked = false;
        fx.OnModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY2(box, qPrintable(w->windowTitle()));
            asked = true;
            QAbstractButton* cancel = box->button(QMessageBox::Cancel);
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
            QCOMPARE(box->defaultButton(), cancel);
            QCOMPARE(box->escapeButton(), cancel);
            QCOMPARE(box->focusWidget(), cancel);
            QAbstractButton* yes = nullptr;
            for (QAbstractButton* b : box->buttons())
                if (b != cancel) yes = b;
            QVERIFY(yes);
            QCOMPARE(yes->text(), verb);
            if (key == 0) QTest::mouseClick(yes, Qt::LeftButton);
            else if (key == Qt::Key_Space) QTest::keyClick(box->focusWidget(), Qt::Key_Space);
            else QTest::keyClick(box, Qt::Key(key));
        });
        Ask(fx, tQuestion(question), csv);
        QVERIFY(asked);
        if (key != 0) QCOMPARE(Kept(fx, csv), before);
        else QVERIFY(Kept(fx, csv) != before);
        VERIFY_NO_SURPRISES(fx);
    }

    // A double-click on "Удалить" asks once and deletes the loan chosen;
    // afterwards nothing is selected and "Удалить" is off, so the second
    // click of the pair, Space or Enter delete nothing more.
    void a_second_click_or_key_after_a_deletion_deletes_nothing()
    {
        tUiFixture fx;
        fx.Start();
        for (const char* summa : {"1000", "2000", "3000"}) {
            fx.Select(0);
            fx.Raschet(QString::fromLatin1(summa), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        }
        // A new run: no loan in memory, each one may be deleted.
        fx.Restart();
        fx.Action("NCreditSettings")->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(fx.Main->FormKS()));
        QListWidget* list = List(fx);
        list->setCurrentRow(1);
        const QString chosen = list->item(1)->text();
        fx.Answers = {true};
        // A double-click: a click, then the second press, which Qt delivers
        // as a double-click event, and its release.
        QTest::mouseClick(ButtonDel(fx), Qt::LeftButton);
        QTest::mouseDClick(ButtonDel(fx), Qt::LeftButton);
        QTest::mouseRelease(ButtonDel(fx), Qt::LeftButton);
        QCOMPARE(fx.BoxTexts(),
                 QStringList{QStringLiteral("Удалить кредит «%1»? Его график и досрочные платежи будут удалены "
                                            "безвозвратно.").arg(chosen)});
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 2);
        QCOMPARE(list->currentRow(), -1);
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(!ButtonDel(fx)->isEnabled());
        for (Qt::Key k : {Qt::Key_Space, Qt::Key_Return}) {
            QTest::keyClick(ButtonDel(fx), k);
            if (QWidget* focus = fx.Main->FormKS()->focusWidget()) QTest::keyClick(focus, k);
        }
        QTest::mouseClick(ButtonDel(fx), Qt::LeftButton);
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 2);
        QCOMPARE(fx.BoxList.size(), size_t(1));
        // The loans left are the first and the third.
        tCommandScope scope(*fx.Main->Session()->Db);
        QCOMPARE(fx.Main->Session()->Store->ReadKredit(2)->lSumma, 3000u);
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestQuestions)
#include "tst_questions_ui.moc"
