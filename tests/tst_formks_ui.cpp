// The loan management window: deleting a loan renumbers the later ones in
// all five tables, in both lists and in the main window's state; the loan
// in memory can never be deleted, however it is reached or however stale
// the list is; a deletion that fails part-way changes nothing.

#include "uitestsupport.h"

#include "core/textforms.h"
#include "testsupport.h"
#include "storage/kreditstore.h"
#include "ui/kreditsettings/formks.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QListWidget* List(const tUiFixture& fx)
{
    return fx.Main->FormKS()->findChild<QListWidget*>(QStringLiteral("ListBoxKredits"));
}

QPushButton* ButtonDel(const tUiFixture& fx)
{
    return fx.Main->FormKS()->findChild<QPushButton*>(QStringLiteral("ButtonDel"));
}

QStringList Items(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

QStringList MainItems(const tUiFixture& fx)
{
    QStringList out;
    const QComboBox* c = fx.Get<QComboBox>("ComboBoxSelKredit");
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i);
    return out;
}

// The list item of an unnamed loan: "1: 15.01.2019 - 1 000 - 14,50%", the
// amount grouped as a person reads it.
QString Item(int num, const char* summa)
{
    return QStringLiteral("%1: 15.01.2019 - %2 - 14,50%").arg(num).arg(FormatGroupedInteger(QByteArray(summa).toLongLong()));
}

// The question "Удалить" asks about the item.
QString Question(const QString& item)
{
    return QStringLiteral("Удалить кредит «%1»? Его график и досрочные платежи будут удалены безвозвратно.").arg(item);
}

// What the five tables hold for one loan, without its number.
QStringList Tables(const tUiFixture& fx, int num)
{
    tKreditStore& s = *fx.Main->Session()->Store;
    tCommandScope scope(*fx.Main->Session()->Db);
    QStringList out;
    const auto k = s.ReadKredit(num);
    out << QStringLiteral("gKredit ") + (k ? QString::number(k->lSumma) : QStringLiteral("-"));
    const auto r = s.ReadKreditRaschet(num);
    out << QStringLiteral("gKreditRaschet ") + (r ? FormatFixed(r->lSa, 4) : QStringLiteral("-"));
    for (const tStoredPlatez& p : s.ReadAllPlatez(num))
        out << QStringLiteral("gPlatez %1 %2 %3 %4")
                   .arg(p.Item.lNum)
                   .arg(p.Item.lDosroch)
                   .arg(FormatDate(p.Item.lDataWS), FormatFixed(p.Item.lEzemesPlatez, 4));
    for (const tTenevoyRow& t : s.ReadTenevoy(num))
        out << QStringLiteral("gTenevoySchet ") + FormatDate(t.lData) + QLatin1Char(' ') + FormatFixed(t.lOstatok, 4);
    for (const tPereRaschetRow& p : s.ReadPereRaschet(num))
        out << QStringLiteral("gKreditPereRaschet ") + FormatDate(p.lData) + QLatin1Char(' ') + FormatFixed(p.lS, 4);
    return out;
}

// Every one of the five tables holds rows of the loan.
bool HasAllTables(const QStringList& t)
{
    if (t.contains(QStringLiteral("gKredit -")) || t.contains(QStringLiteral("gKreditRaschet -"))) return false;
    for (const char* table : {"gPlatez", "gTenevoySchet", "gKreditPereRaschet"})
        if (t.filter(QString::fromLatin1(table)).isEmpty()) return false;
    return true;
}

// Loans of 1000, 2000 and 3000, each with a stored repayment, so every
// one has rows in all five tables; loan 3 ends up calculated and selected.
void ThreeLoans(tUiFixture& fx)
{
    for (const char* summa : {"1000", "2000", "3000"}) {
        fx.Select(0);
        fx.Raschet(QString::fromLatin1(summa), QStringLiteral("14,5"), QStringLiteral("12"), QDate(2019, 1, 15));
        fx.Engine().VnestiDosr(D("20.03.2019"), QStringLiteral("100"), 1, false);
    }
}

void OpenKS(tUiFixture& fx)
{
    fx.Action("NCreditSettings")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(fx.Main->FormKS()));
}

bool IsRed(const QListWidgetItem* item)
{
    return item->foreground().color() == QColor(255, 0, 0);
}

} // namespace

class TestFormKS : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetupLookAndFeel(*qApp); }

    void deleting_loan_2_of_3_renumbers_the_tables_the_lists_and_the_main_window_data()
    {
        QTest::addColumn<int>("mainLoan");     // selected and calculated in the main window
        QTest::addColumn<int>("mainAfter");
        QTest::newRow("the main window on loan 3 follows it to 2") << 3 << 2;
        QTest::newRow("the main window on loan 1 stays") << 1 << 1;
    }

    void deleting_loan_2_of_3_renumbers_the_tables_the_lists_and_the_main_window()
    {
        QFETCH(int, mainLoan);
        QFETCH(int, mainAfter);
        tUiFixture fx;
        fx.Start();
        ThreeLoans(fx);
        if (mainLoan != 3) {
            fx.Select(mainLoan);
            QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        }
        const QStringList loan1 = Tables(fx, 1);
        const QStringList loan3 = Tables(fx, 3);
        QVERIFY2(HasAllTables(loan1), qPrintable(loan1.join(QLatin1Char('\n'))));
        QVERIFY2(HasAllTables(loan3), qPrintable(loan3.join(QLatin1Char('\n'))));

        OpenKS(fx);
        QListWidget* list = List(fx);
        QCOMPARE(Items(list), QStringList({Item(1, "1000"), Item(2, "2000"), Item(3, "3000")}));
        QVERIFY(IsRed(list->item(mainLoan - 1)));
        list->setCurrentRow(1);
        QVERIFY(ButtonDel(fx)->isEnabled());
        fx.Answers = {true};
        QTest::mouseClick(ButtonDel(fx), Qt::LeftButton);
        QCOMPARE(fx.BoxTexts(), QStringList{Question(Item(2, "2000"))});
        QCOMPARE(fx.BoxList[0].Kind, Boxes::tKind::Destructive);

        // The five tables: loan 1 as it was, the former loan 3 as loan 2.
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 2);
        QCOMPARE(Tables(fx, 1), loan1);
        QCOMPARE(Tables(fx, 2), loan3);
        QCOMPARE(Tables(fx, 3), QStringList({QStringLiteral("gKredit -"), QStringLiteral("gKreditRaschet -")}));
        // Both lists.
        QCOMPARE(Items(list), QStringList({Item(1, "1000"), Item(2, "3000")}));
        QCOMPARE(MainItems(fx), QStringList({QStringLiteral("Создать новый кредит"), Item(1, "1000"), Item(2, "3000")}));
        QVERIFY(IsRed(list->item(mainAfter - 1)));
        QVERIFY(!IsRed(list->item(2 - mainAfter)));
        // Nothing is selected: the user chooses what goes next.
        QCOMPARE(list->currentRow(), -1);
        QVERIFY(list->selectedItems().isEmpty());
        QVERIFY(!ButtonDel(fx)->isEnabled());
        // The main window.
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), mainAfter);
        QCOMPARE(fx.Engine().SelNumKredit, mainAfter);
        QCOMPARE(fx.Engine().Kredit().fNumTekKredit, mainAfter);
        QVERIFY(fx.Get<QPushButton>("ButtonAddDosr")->isEnabled());
        QVERIFY(fx.Get<QCheckBox>("CheckBoxCopyKredit")->isEnabled());
        // The next repayment lands on the loan on screen and nowhere else.
        const QStringList other = Tables(fx, 3 - mainAfter);
        fx.Engine().VnestiDosr(D("20.04.2019"), QStringLiteral("50"), 1, false);
        QCOMPARE(Tables(fx, 3 - mainAfter), other);
        QVERIFY(Tables(fx, mainAfter).filter(QStringLiteral("20.04.2019")).size() >= 1);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_selected_loan_is_the_one_in_memory_and_is_never_deleted()
    {
        tUiFixture fx;
        fx.Start();
        ThreeLoans(fx);
        // Selecting opens the loan: its schedule is the one in memory.
        fx.Select(2);
        QCOMPARE(fx.Engine().SelNumKredit, 2);
        QCOMPARE(fx.Engine().Kredit().fNumTekKredit, 2);
        OpenKS(fx);
        QVERIFY(IsRed(List(fx)->item(1)));
        List(fx)->setCurrentRow(1);
        QVERIFY(!ButtonDel(fx)->isEnabled());
        // The greyed button tells why, and how to free the loan.
        QVERIFY(ButtonDel(fx)->toolTip().contains(QStringLiteral("открыт в главном окне")));
        QVERIFY(ButtonDel(fx)->toolTip().contains(QStringLiteral("другой кредит или рассчитайте новый")));
        List(fx)->setCurrentRow(0);
        QVERIFY(ButtonDel(fx)->isEnabled());
        QVERIFY(ButtonDel(fx)->toolTip().isEmpty());
        List(fx)->setCurrentRow(1);
        const QStringList kept = Tables(fx, 2);
        fx.Main->FormKS()->ButtonDelClick();
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 3);
        QCOMPARE(Tables(fx, 2), kept);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), 2);
        QVERIFY(fx.Get<QPushButton>("ButtonAddDosr")->isEnabled());
        // The ways the tooltip offers: «Создать новый кредит» leaves loan 2's
        // schedule in memory, so it is not one of them (it told so, and a
        // borrower with one loan could not delete it that way); another
        // loan frees it.
        fx.Select(0);
        QVERIFY(!fx.Engine().MayDeleteKredit(2));
        fx.Select(1);
        QVERIFY(fx.Engine().MayDeleteKredit(2));
        VERIFY_NO_SURPRISES(fx);
    }

    void the_loan_in_memory_never_gets_an_enabled_delete_button()
    {
        tUiFixture fx;
        fx.Start();
        ThreeLoans(fx);
        // A new run: nothing is calculated, nothing red, all deletable.
        fx.Restart();
        OpenKS(fx);
        QListWidget* list = List(fx);
        QCOMPARE(list->count(), 3);
        for (int i = 0; i < 3; ++i) QVERIFY(!IsRed(list->item(i)));
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(ButtonDel(fx)->isEnabled());

        // "Расчет" of loan 1 while the window stays open: item 1 turns red
        // and the button goes off at once.
        fx.Select(1);
        QTest::mouseClick(fx.Get<QPushButton>("ButtonRaschet"), Qt::LeftButton);
        QCOMPARE(fx.Engine().Kredit().fNumTekKredit, 1);
        QVERIFY(IsRed(list->item(0)));
        QVERIFY(!ButtonDel(fx)->isEnabled());
        // A click that was on its way all the same deletes nothing.
        fx.Main->FormKS()->ButtonDelClick();
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 3);

        // Keys and the mouse.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QVERIFY(ButtonDel(fx)->isEnabled());
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(!ButtonDel(fx)->isEnabled());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(list->currentRow(), 2);
        QVERIFY(ButtonDel(fx)->isEnabled());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QVERIFY(!ButtonDel(fx)->isEnabled());

        // Shown again with loan 1 in memory: the first item, selected by the
        // window itself, stays undeletable.
        fx.Main->FormKS()->close();
        OpenKS(fx);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(IsRed(list->item(0)));
        QVERIFY(!ButtonDel(fx)->isEnabled());

        // The selected item is drawn on the window's green, its text red.
        const QImage image = list->viewport()->grab().toImage();
        const QRect r = list->visualItemRect(list->item(0));
        QCOMPARE(image.pixelColor(r.right() - 2, r.center().y()), QColor(154, 203, 121));
        VERIFY_NO_SURPRISES(fx);
    }

    // The loan a borrower double-clicks, or presses Enter on, is shown in
    // the main window as a pick in its list shows it, and turns red; Enter
    // never reaches the window's buttons (it asked to delete the loan).
    // The Delete key asks as "Удалить" does.
    void a_loan_opens_from_the_list_by_double_click_or_enter_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("double click") << false;
        QTest::newRow("Enter") << true;
    }
    void a_loan_opens_from_the_list_by_double_click_or_enter()
    {
        QFETCH(bool, enter);
        tUiFixture fx;
        fx.Start();
        ThreeLoans(fx);
        OpenKS(fx);
        QListWidget* list = List(fx);
        QVERIFY(IsRed(list->item(2)));
        list->setFocus();
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(fx.Engine().SelNumKredit, 3);   // a click only selects
        if (enter) QTest::keyClick(list, Qt::Key_Return);
        else QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(fx.Engine().SelNumKredit, 1);
        QCOMPARE(fx.Engine().Kredit().fNumTekKredit, 1);
        QCOMPARE(fx.Get<QComboBox>("ComboBoxSelKredit")->currentIndex(), 1);
        QCOMPARE(fx.Get<QLineEdit>("EditSumm")->text(), QStringLiteral("1 000"));
        QVERIFY(IsRed(list->item(0)));
        QVERIFY(!IsRed(list->item(2)));
        QVERIFY(!ButtonDel(fx)->isEnabled());
        QVERIFY(fx.Main->FormKS()->isVisible());
        QCOMPARE(fx.BoxTexts(), QStringList());

        // Loan 3 is no longer on screen: Delete asks, "Отмена" keeps it.
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        fx.Answers = {false};
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(fx.BoxTexts(), QStringList{Question(Item(3, "3000"))});
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 3);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_stale_list_deletes_nothing_and_is_read_again()
    {
        tUiFixture fx;
        fx.Start();
        ThreeLoans(fx);
        fx.Restart();
        OpenKS(fx);
        QListWidget* list = List(fx);
        // The catalogue changes under the open window.
        {
            tCommandScope scope(*fx.Main->Session()->Db);
            fx.Main->Session()->Store->RenameKredit(2, QStringLiteral("Машина"));
        }
        const QStringList before = Tables(fx, 2);
        list->setCurrentRow(1);
        QVERIFY(ButtonDel(fx)->isEnabled());
        fx.Answers = {true};
        QTest::mouseClick(ButtonDel(fx), Qt::LeftButton);
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 3);
        QCOMPARE(Tables(fx, 2), before);
        QCOMPARE(Items(list), QStringList({Item(1, "1000"), QStringLiteral("2: Машина"), Item(3, "3000")}));

        // The loan in memory changed without a word to the window: the next
        // activation applies the rule again.
        list->setCurrentRow(0);
        fx.Main->Session()->Kredit.fNumTekKredit = 1;
        QVERIFY(ButtonDel(fx)->isEnabled());
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(fx.Main->FormKS(), &activate);
        QVERIFY(IsRed(list->item(0)));
        QVERIFY(!ButtonDel(fx)->isEnabled());
        VERIFY_NO_SURPRISES(fx);
    }

    void deleting_the_only_loan_empties_both_lists()
    {
        tUiFixture fx;
        fx.Start();
        fx.WorkedLoan();
        fx.Restart();
        OpenKS(fx);
        fx.Answers = {true};
        QTest::mouseClick(ButtonDel(fx), Qt::LeftButton);
        QCOMPARE(List(fx)->count(), 0);
        QVERIFY(!ButtonDel(fx)->isEnabled());
        QCOMPARE(MainItems(fx), QStringList({QStringLiteral("Создать новый кредит")}));
        QCOMPARE(fx.Main->Session()->Store->CountKredit(), 0);
        VERIFY_NO_SURPRISES(fx);
    }

    void a_failure_at_the_third_table_leaves_all_five_as_they_were()
    {
        tUiFixture fx;
        fx.Start();
        ThreeLoans(fx);
        OpenKS(fx);
        QStringList before;
        for (int n = 1; n <= 3; ++n) before << Tables(fx, n);
        // gKreditRaschet, the third table the deletion reaches, refuses to
        // lose a row.
        {
            tDatabase& db = *fx.Main->Session()->Db;
            db.Commit();
            QSqlQuery q(db.Db());
            QVERIFY2(q.exec(QStringLiteral("CREATE EXCEPTION eTestFail 'injected failure'")), qPrintable(q.lastError().text()));
            QVERIFY2(q.exec(QStringLiteral("CREATE TRIGGER tTestFail FOR gKreditRaschet BEFORE DELETE AS "
                                           "BEGIN EXCEPTION eTestFail; END")),
                     qPrintable(q.lastError().text()));
            db.Db().commit();
        }
        List(fx)->setCurrentRow(1);
        fx.Answers = {true};
        QTest::mouseClick(ButtonDel(fx), Qt::LeftButton);
        QCOMPARE(fx.BoxList.size(), size_t(2));
        QCOMPARE(fx.BoxList[1].Kind, Boxes::tKind::Error);
        QStringList after;
        for (int n = 1; n <= 3; ++n) after << Tables(fx, n);
        QCOMPARE(after, before);
        QCOMPARE(List(fx)->count(), 3);
        QCOMPARE(MainItems(fx).size(), 4);
        QCOMPARE(fx.Engine().SelNumKredit, 3);
        QCOMPARE(fx.Engine().Kredit().fNumTekKredit, 3);
        VERIFY_NO_SURPRISES(fx);
    }
};

QTEST_MAIN(TestFormKS)
#include "tst_formks_ui.moc"
