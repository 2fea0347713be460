// The typed operations of the store against a real database file: exact
// money, refused text, the escaping of names, the shadow account, schedule
// rows, and the deletion of a loan with the renumbering of all five tables.

#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "core/errors.h"
#include "core/textforms.h"
#include "storage/database.h"
#include "core/ekran.h"
#include "storage/kreditstore.h"

#include <memory>
#include <type_traits>

// Registers std::vector<int> and TDateTime as metatypes, so QTest::addColumn and QFETCH can carry
// them in the data-driven tables below; without it those columns would not compile.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(TDateTime)

// Readable values in failure messages (found by argument-dependent lookup).
char* toString(const TDateTime& d)
{
    // QTest calls this overload when a TDateTime comparison fails and frees the returned buffer
    // with delete[], which is why the text is copied with qstrdup.
    return qstrdup(FormatDate(d).toLatin1().constData());
}

char* toString(const Currency& v)
{
    // Four decimals, so two amounts that differ only in the last ten-thousandth still print
    // differently in a failure message.
    return qstrdup(FormatFixed(v, 4).toLatin1().constData());
}

namespace {

TDateTime D(int y, int m, int d)
{
    // Shorthand for building a date from year, month and day, used for every date in these tests.
    return EncodeDate(y, m, d);
}

Currency M(const char* text)
{
    // Parses a decimal literal with '.' as the separator, so test amounts such as M("14.5") are
    // built exactly from text and never pass through a double.
    return ParseDecimal(QString::fromLatin1(text), QLatin1Char('.'));
}

QString Text4(Currency v)
{
    // The tests compare money as four-decimal text, so each of the four stored fractional digits
    // is checked and a mismatch is readable.
    return FormatFixed(v, 4);
}

// The shadow account of loan num as another program would see it: through
// a connection of its own, opened after the writes were committed.
QStringList TenevoyFromFreshConnection(const QString& progDir, int num)
{
    // A second tDatabase on the same program folder. It sees only what the fixture's command
    // scopes have committed.
    tDatabase fresh;
    fresh.Open(progDir);
    tKreditStore store(fresh);
    // The read runs inside a command scope of its own on the fresh connection, and that scope ends
    // when the function returns.
    tCommandScope scope(fresh);
    QStringList out;
    // Each row becomes "date balance" text, so one QCOMPARE shows the whole account in date order
    // when it fails.
    for (const tTenevoyRow& r : store.ReadTenevoy(num)) out << FormatDate(r.lData) + QLatin1Char(' ') + Text4(r.lOstatok);
    return out;
}

// A loan row with a fixed term, issue date and rate. The loan number is the key every store call
// uses, and summa defaults to 1000 (the delete test sets it to 1000*k).
tKreditRow Kredit(int num, const QString& name = {}, uint32_t summa = 1000)
{
    tKreditRow r;
    r.lNumKredit = num;
    r.lVER = QStringLiteral("1.1.5");
    r.lNameKredit = name;
    r.lSumma = summa;
    r.lSrok = 12;
    r.lData = D(2019, 1, 15);
    r.lProcent = M("14.5");
    return r;
}

// A schedule row whose two dates are the same day and whose balance and monthly payment are the
// same amount. lNum is cast to uint16_t, so only numbers in 0..65535 keep their value.
tPlatezItem Row(int lNum, TDateTime dataNS, Currency v = {})
{
    tPlatezItem p;
    p.lNum = static_cast<uint16_t>(lNum);
    p.lDataNS = dataNS;
    p.lDataWS = dataNS;
    p.lOstatok = v;
    p.lEzemesPlatez = v;
    return p;
}

} // namespace

// One database file in a temporary folder serves every test function. init() empties the five
// tables before each function, so each test starts from empty tables while the connection and
// store persist.
class tst_StorageStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void money_round_trips_exactly_data();
    void money_round_trips_exactly();
    void text_outside_code_page_1251_or_too_long_is_refused_data();
    void text_outside_code_page_1251_or_too_long_is_refused();
    void escaping_follows_the_table_data();
    void escaping_follows_the_table();
    void unescaping_ignores_letter_case_data();
    void unescaping_ignores_letter_case();
    void unescaping_undoes_escaping_for_any_text();
    void shadow_account_gives_the_latest_row_not_after_the_date_data();
    void shadow_account_gives_the_latest_row_not_after_the_date();
    void a_changed_shadow_balance_is_committed_and_read_back_through_a_fresh_connection();
    void a_second_store_on_one_database_is_refused_and_the_first_keeps_writing();
    void early_repayment_rows_are_counted_read_and_copied();
    void schedule_rows_are_updated_cut_and_renumbered();
    void a_recalculation_summary_is_inserted_then_updated();
    void deleting_a_loan_renumbers_the_later_ones_in_all_five_tables_data();
    void deleting_a_loan_renumbers_the_later_ones_in_all_five_tables();

private:
    // Owns the folder that holds the database file; it is removed when the test object is
    // destroyed.
    QTemporaryDir fDir;
    std::unique_ptr<tDatabase> fDb;
    // Built on *fDb. cleanupTestCase resets it before the database, and one test replaces it,
    // because a database accepts only one store at a time.
    std::unique_ptr<tKreditStore> fStore;
};

void tst_StorageStore::initTestCase()
{
    QVERIFY(fDir.isValid());
    fDb = std::make_unique<tDatabase>();
    // Opened once for the whole run. Only the rows are cleared between tests, never the file.
    fDb->Open(fDir.path());
    fStore = std::make_unique<tKreditStore>(*fDb);
}

void tst_StorageStore::init()
{
    // The DELETEs run inside a command scope, like every write in these tests. QVERIFY2 names the
    // table whose DELETE failed.
    tCommandScope scope(*fDb);
    // These are the same five tables that deleting a loan renumbers.
    for (const char* t : {"gKredit", "gKreditRaschet", "gKreditPereRaschet", "gPlatez", "gTenevoySchet"}) {
        QSqlQuery q(fDb->Db());
        QVERIFY2(q.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t))), t);
    }
}

void tst_StorageStore::cleanupTestCase()
{
    // Store first, then database, the reverse of the order in which initTestCase builds them.
    fStore.reset();
    fDb.reset();
}

void tst_StorageStore::money_round_trips_exactly_data()
{
    QTest::addColumn<QString>("value");
    // The first column is the value stored in four-decimal columns.
    QTest::addColumn<QString>("twoDecimals");   // what a DECIMAL(16,2) column keeps
    QTest::newRow("eleven whole digits") << "12345678901.2345" << "12345678901.23";
    QTest::newRow("negative") << "-12345678901.2345" << "-12345678901.23";
    // 16 significant digits: more than a double carries at this size.
    QTest::newRow("largest of DECIMAL(16,4)") << "999999999999.9999" << "1000000000000.00";
    // -0.0049 keeps no digit at two decimals and reads back as "0.00", without a minus sign.
    QTest::newRow("below a kopeck, negative") << "-0.0049" << "0.00";
    QTest::newRow("one ten-thousandth") << "0.0001" << "0.00";
    // The dropped 0.0050 rounds the kopeck up: 1080.2650 becomes 1080.27.
    QTest::newRow("half kopeck rounds away") << "1080.2650" << "1080.27";
    QTest::newRow("zero") << "0.0000" << "0.00";
}

void tst_StorageStore::money_round_trips_exactly()
{
    QFETCH(QString, value);
    QFETCH(QString, twoDecimals);
    const Currency v = ParseDecimal(value, QLatin1Char('.'));
    // Example: v = 12345678901.2345 gives w = -12345678901.2344, and v = 0 gives w = 0.0001. So w
    // never equals v, and a column read from the wrong field fails the check.
    const Currency w = -v + M("0.0001");   // a second value, so columns cannot be swapped unnoticed

    // Fields alternate between v and w, so each column is checked against a value its neighbour
    // does not hold.
    tPlatezItem p = Row(1, D(2019, 2, 15));
    p.lOstatok = v;
    p.lOstatokKonec = w;
    p.lProcent = v;
    p.lEzemesPlatez = v;
    p.lEzemesPlatezDo = w;
    p.lNachislProc = v;
    p.lNeoplProc = w;
    {
        tCommandScope scope(*fDb);
        // The third argument is stored with the row and read back as lTeloKr (see the check on
        // rows[0].lTeloKr).
        fStore->InsertPlatez(1, p, w);
        fStore->TenevoyInsert(1, D(2019, 2, 15), v);
        fStore->InsertKreditRaschet({1, M("15.5"), 0.0120833333333333, 0.0900, v, v, w});
    }

    const auto rows = fStore->ReadAllPlatez(1);
    QCOMPARE(rows.size(), size_t(1));
    const tPlatezItem& r = rows[0].Item;
    QCOMPARE(Text4(r.lOstatok), value);
    QCOMPARE(Text4(r.lOstatokKonec), Text4(w));
    QCOMPARE(Text4(r.lProcent), value);
    QCOMPARE(Text4(rows[0].lTeloKr), Text4(w));
    QCOMPARE(Text4(r.lEzemesPlatez), value);
    QCOMPARE(Text4(r.lEzemesPlatezDo), Text4(w));
    QCOMPARE(Text4(r.lNachislProc), value);
    QCOMPARE(Text4(r.lNeoplProc), Text4(w));
    // Row number 1 is the row inserted above, so its balance read alone must equal v too.
    QCOMPARE(Text4(fStore->ReadPlatezOstatok(1, 1).value()), value);
    // The comparison in a statement is exact too.
    QCOMPARE(fStore->CountSeparatePlatez(1, 0, D(2019, 2, 15), v), 1);
    // One raw unit above v finds nothing, so the amount is matched with no tolerance.
    QCOMPARE(fStore->CountSeparatePlatez(1, 0, D(2019, 2, 15), v + Currency::FromRaw(1)), 0);

    // A shadow row dated exactly on the asked day is returned, not only rows dated earlier.
    QCOMPARE(Text4(fStore->TenevoyAtOrBefore(1, D(2019, 2, 15))->lOstatok), value);

    const auto raschet = fStore->ReadKreditRaschet(1).value();
    // The summary's lSa column keeps two decimals, which is why it is compared with the
    // twoDecimals column rather than with value.
    QCOMPARE(FormatFixed(raschet.lSa, 2), twoDecimals);
    // A raw value divisible by 100 has nothing left below the second decimal. This proves the
    // column rounded the value, and that the formatting did not merely hide the extra digits.
    QCOMPARE(raschet.lSa.Raw() % 100, 0);
    // The effective rate 15.5 reads back as 15.50.
    QCOMPARE(FormatFixed(raschet.lEfProcent, 2), QStringLiteral("15.50"));
}

void tst_StorageStore::text_outside_code_page_1251_or_too_long_is_refused_data()
{
    // field selects the write path: a new loan's name, a rename, the version, or a schedule row's
    // lDopoln text.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("name: Cyrillic, guillemets, numero sign") << "name" << QStringLiteral("Ипотека «Дача» №2") << true;
    QTest::newRow("name: euro sign is in 1251") << "name" << QStringLiteral("Кредит 100 €") << true;
    // 255 letters are 510 bytes of UTF-8 but 255 of code page 1251.
    QTest::newRow("name: 255 Cyrillic letters") << "name" << QString(255, QChar(0x0416)) << true;
    // 256 one-byte letters are one past the 255 that the name takes.
    QTest::newRow("name: 256 letters") << "name" << QString(256, QLatin1Char('a')) << false;
    QTest::newRow("name: Chinese") << "name" << QStringLiteral("Кредит 日本") << false;
    QTest::newRow("name: emoji") << "name" << QStringLiteral("Кредит \U0001F600") << false;
    QTest::newRow("rename: Polish letter") << "rename" << QStringLiteral("Łódź") << false;
    QTest::newRow("rename: fits") << "rename" << QStringLiteral("Новое имя") << true;
    QTest::newRow("dopoln: Greek letter") << "dopoln" << QStringLiteral("{DOP/1:α}") << false;
    QTest::newRow("dopoln: 255 characters") << "dopoln" << QString(255, QLatin1Char('9')) << true;
    // 65 characters are too many for the version column, while the shorter "1.1.5" from Kredit()
    // fits.
    QTest::newRow("version: 65 characters") << "version" << QString(65, QLatin1Char('1')) << false;
}

void tst_StorageStore::text_outside_code_page_1251_or_too_long_is_refused()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    // For a rename, a loan named "Старое" is committed first in its own scope, so a refused rename
    // can be checked against that old name.
    if (field == QLatin1String("rename")) {
        tCommandScope scope(*fDb);
        fStore->InsertKredit(Kredit(1, QStringLiteral("Старое")));
    }
    bool refused = false;
    try {
        // The scope sits inside the try. A refusal throws out of it, and the checks below expect
        // nothing from that scope to be saved.
        tCommandScope scope(*fDb);
        if (field == QLatin1String("name")) {
            fStore->InsertKredit(Kredit(1, text));
        } else if (field == QLatin1String("rename")) {
            fStore->RenameKredit(1, text);
        } else if (field == QLatin1String("version")) {
            tKreditRow k = Kredit(1);
            k.lVER = text;
            fStore->InsertKredit(k);
        } else {
            tPlatezItem p = Row(0, D(2019, 1, 15));
            p.lDopoln = text;
            fStore->InsertPlatez(1, p, {});
        }
    } catch (const tInputError& e) {
        refused = true;
        // The refusal's message must name the field it refused.
        QVERIFY2(e.Message().contains(QStringLiteral("Поле «")), qPrintable(e.Message()));
    }
    QCOMPARE(refused, !accepted);

    // lDopoln lives in the schedule row, so it is checked through ReadAllPlatez instead of the
    // loan row.
    if (field == QLatin1String("dopoln")) {
        const auto rows = fStore->ReadAllPlatez(1);
        QCOMPARE(rows.size(), size_t(accepted ? 1 : 0));
        if (accepted) QCOMPARE(rows[0].Item.lDopoln, text);
        return;
    }
    const auto k = fStore->ReadKredit(1);
    if (field == QLatin1String("rename")) {
        // A refused rename keeps the old name; an accepted one replaces it.
        QCOMPARE(k->lNameKredit, accepted ? text : QStringLiteral("Старое"));
    } else if (!accepted) {
        // A refused insert leaves no loan at all, both by number and by count.
        QVERIFY(!k.has_value());
        QCOMPARE(fStore->CountKredit(), 0);
    } else {
        QCOMPARE(k->lNameKredit, text);
    }
}

void tst_StorageStore::escaping_follows_the_table_data()
{
    // typed is the user's text and stored is its escaped form, so each row checks both directions.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::newRow("apostrophe") << "O'Neil" << "O&#39;Neil";
    QTest::newRow("ampersand and comma") << "A&B, C" << "A&amp;B&zapyataya; C";
    // '&' is escaped too, so a typed entity comes back as typed instead of turning into '<'.
    QTest::newRow("entity typed literally") << "&lt;" << "&amp;lt;";
    QTest::newRow("angle brackets and quotes") << "<\"x\">" << "&lt;&quot;x&quot;&gt;";
    // CR and LF each get their own entity, so "\r\n" comes back as two characters.
    QTest::newRow("line breaks") << "a\r\nb\nc" << "a&\\r;&\\n;b&\\n;c";
    // A typed backslash followed by 'n' is not a line break and is left as it is.
    QTest::newRow("backslash n typed literally") << "a\\n;" << "a\\n;";
    QTest::newRow("Cyrillic untouched") << "Ипотека" << "Ипотека";
    QTest::newRow("empty") << "" << "";
}

void tst_StorageStore::escaping_follows_the_table()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(EkranText(typed), stored);
    QCOMPARE(DeEkranText(stored), typed);
    // The escaped form never contains an apostrophe, whatever was typed.
    QVERIFY(!EkranText(typed).contains(QLatin1Char('\'')));

    // And through the database: the stored form is what the column holds.
    {
        tCommandScope scope(*fDb);
        // The store writes and reads the name as given. Escaping is the caller's step, and the
        // column holds exactly EkranText's output.
        fStore->InsertKredit(Kredit(1, EkranText(typed)));
    }
    const auto k = fStore->ReadKredit(1);
    QCOMPARE(k->lNameKredit, stored);
    QCOMPARE(DeEkranText(k->lNameKredit), typed);
}

void tst_StorageStore::unescaping_ignores_letter_case_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("comma") << "&ZAPYATAYA;" << ",";
    QTest::newRow("mixed case quote") << "&Quot;" << "\"";
    QTest::newRow("upper line feed") << "&\\N;" << "\n";
    // Undoing &AMP; gives "&LT;", and that "&" is not read again as the start of another entity,
    // so the result stays literal.
    QTest::newRow("escaped entity stays literal") << "&AMP;LT;" << "&LT;";
}

void tst_StorageStore::unescaping_ignores_letter_case()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(DeEkranText(stored), shown);
}

void tst_StorageStore::unescaping_undoes_escaping_for_any_text()
{
    // Texts made of the pieces that could confuse the order of the steps.
    const QStringList pieces = {QStringLiteral("&"), QStringLiteral(";"), QStringLiteral("amp"),
                                QStringLiteral("AMP"), QStringLiteral("lt"), QStringLiteral("#39"),
                                QStringLiteral("zapyataya"), QStringLiteral("\\n"), QStringLiteral("\n"),
                                QStringLiteral("\r"), QStringLiteral(","), QStringLiteral("'"),
                                QStringLiteral("\""), QStringLiteral("<"), QStringLiteral(">"),
                                QStringLiteral("quot"), QStringLiteral("Ж")};
    // A fixed seed makes the same 3000 texts in every run, so a failure repeats.
    QRandomGenerator rng(20190115);
    for (int n = 0; n < 3000; ++n) {
        QString t;
        // bounded(12) gives 0..11, so an empty text is among those tried.
        const int len = rng.bounded(12);
        // Texts are glued from whole pieces, so entity names, '&', ';' and the characters they
        // stand for meet in every order.
        for (int i = 0; i < len; ++i) t += pieces[rng.bounded(int(pieces.size()))];
        QCOMPARE(DeEkranText(EkranText(t)), t);
    }
}

void tst_StorageStore::shadow_account_gives_the_latest_row_not_after_the_date_data()
{
    // asked is the day passed to TenevoyAtOrBefore; rowDate and balance describe the row it must
    // return when found is true.
    QTest::addColumn<TDateTime>("asked");
    QTest::addColumn<bool>("found");
    QTest::addColumn<TDateTime>("rowDate");
    QTest::addColumn<QString>("balance");
    QTest::newRow("exact date") << D(2019, 2, 15) << true << D(2019, 2, 15) << "0.0049";
    // 1 March lies between the February and March rows. Loan 2 has a row on exactly that day with
    // 9.9999, so the check also catches a lookup that ignores the loan number.
    QTest::newRow("between rows") << D(2019, 3, 1) << true << D(2019, 2, 15) << "0.0049";
    QTest::newRow("last row") << D(2019, 3, 15) << true << D(2019, 3, 15) << "0.0011";
    QTest::newRow("after every row") << D(2030, 1, 1) << true << D(2019, 3, 15) << "0.0011";
    // The issue-date row comes from ResetTenevoy, with a zero balance.
    QTest::newRow("issue date") << D(2019, 1, 15) << true << D(2019, 1, 15) << "0.0000";
    // Nothing is dated on or before 14 January for loan 1, so the result is an empty optional.
    QTest::newRow("before every row") << D(2019, 1, 14) << false << TDateTime() << "";
}

void tst_StorageStore::shadow_account_gives_the_latest_row_not_after_the_date()
{
    QFETCH(TDateTime, asked);
    QFETCH(bool, found);
    QFETCH(TDateTime, rowDate);
    QFETCH(QString, balance);
    {
        tCommandScope scope(*fDb);
        // ResetTenevoy writes the starting row on the issue date. Every case above 2019-01-14
        // finds at least that row.
        fStore->ResetTenevoy(1, D(2019, 1, 15));
        fStore->TenevoyInsert(1, D(2019, 2, 15), M("0.0012"));
        // The update replaces 0.0012, so the expected 0.0049 proves the later value won.
        fStore->TenevoyUpdate(1, D(2019, 2, 15), M("0.0049"));
        fStore->TenevoyInsert(1, D(2019, 3, 15), M("0.0011"));
        // Another loan's rows never show.
        fStore->TenevoyInsert(2, D(2019, 1, 1), M("9.9999"));
        fStore->TenevoyInsert(2, D(2019, 3, 1), M("9.9999"));
    }
    const auto row = fStore->TenevoyAtOrBefore(1, asked);
    QCOMPARE(row.has_value(), found);
    if (found) {
        QCOMPARE(row->lData, rowDate);
        QCOMPARE(Text4(row->lOstatok), balance);
    }
}

void tst_StorageStore::a_changed_shadow_balance_is_committed_and_read_back_through_a_fresh_connection()
{
    {
        tCommandScope scope(*fDb);
        fStore->ResetTenevoy(1, D(2019, 1, 15));
        fStore->TenevoyInsert(1, D(2019, 2, 15), M("0.0012"));
        fStore->TenevoyInsert(1, D(2019, 3, 15), M("0.0030"));
    }
    // A later command changes a balance already in the table, keeps one
    // as it was and adds rows, one after the last and one between two (a
    // repayment's period): the changes must reach the table at commit.
    {
        tCommandScope scope(*fDb);
        // The second command first sees the 0.0012 committed by the first command.
        QCOMPARE(Text4(fStore->TenevoyAtOrBefore(1, D(2019, 2, 20))->lOstatok), QStringLiteral("0.0012"));
        fStore->TenevoyUpdate(1, D(2019, 2, 15), M("0.0049"));
        fStore->TenevoyInsert(1, D(2019, 4, 15), M("0.0001"));
        fStore->TenevoyInsert(1, D(2019, 2, 25), M("0.0007"));
        // 1 March is answered by the row inserted moments ago for 25 February, because it is later
        // than 15 February.
        QCOMPARE(Text4(fStore->TenevoyAtOrBefore(1, D(2019, 3, 1))->lOstatok), QStringLiteral("0.0007"));
        // 24 February falls before the new row, so the February 15 row answers, with the balance
        // updated inside this same scope.
        QCOMPARE(Text4(fStore->TenevoyAtOrBefore(1, D(2019, 2, 24))->lOstatok), QStringLiteral("0.0049"));
    }
    // Rows come back in date order: 25 February appears before 15 March even though it was
    // inserted last.
    QCOMPARE(TenevoyFromFreshConnection(fDir.path(), 1),
             (QStringList {"15.01.2019 0.0000", "15.02.2019 0.0049", "25.02.2019 0.0007", "15.03.2019 0.0030",
                           "15.04.2019 0.0001"}));

    // A rolled-back change leaves the committed balance.
    try {
        tCommandScope scope(*fDb);
        fStore->TenevoyUpdate(1, D(2019, 2, 15), M("0.0002"));
        // The exception unwinds the scope before it is caught, so the update never commits.
        throw tError(QStringLiteral("later failure"));
    } catch (const tError&) {
    }
    // value(1) is the second row, the 15 February one. QStringList::value gives an empty string if
    // the row is missing, so a missing row fails the comparison instead of crashing.
    QCOMPARE(TenevoyFromFreshConnection(fDir.path(), 1).value(1), QStringLiteral("15.02.2019 0.0049"));
}

void tst_StorageStore::a_second_store_on_one_database_is_refused_and_the_first_keeps_writing()
{
    // A store can be neither copied nor moved, so each store object stays the one built on its
    // database.
    static_assert(!std::is_copy_constructible_v<tKreditStore> && !std::is_copy_assignable_v<tKreditStore>);
    static_assert(!std::is_move_constructible_v<tKreditStore> && !std::is_move_assignable_v<tKreditStore>);
    {
        tCommandScope scope(*fDb);
        fStore->ResetTenevoy(1, D(2019, 1, 15));
        fStore->TenevoyInsert(1, D(2019, 2, 15), M("0.0012"));
    }
    // The lambda is called at once, so the constructor itself must throw tError while fStore still
    // exists.
    QVERIFY_THROWS_EXCEPTION(tError, [&] { tKreditStore second(*fDb); }());
    // The refused store took nothing of the first one's held-back writes.
    {
        tCommandScope scope(*fDb);
        fStore->TenevoyUpdate(1, D(2019, 2, 15), M("0.0049"));
        fStore->TenevoyInsert(1, D(2019, 3, 15), M("0.0011"));
    }
    QCOMPARE(TenevoyFromFreshConnection(fDir.path(), 1),
             (QStringList {"15.01.2019 0.0000", "15.02.2019 0.0049", "15.03.2019 0.0011"}));
    // Once the first store is gone, the database takes a new one.
    fStore.reset();
    // The new store replaces the old one in the fixture, and later tests keep using it.
    QVERIFY_THROWS_NO_EXCEPTION(fStore = std::make_unique<tKreditStore>(*fDb));
    {
        tCommandScope scope(*fDb);
        fStore->TenevoyUpdate(1, D(2019, 3, 15), M("0.0022"));
    }
    // value(2) is the third row, 15 March, written through the replacement store.
    QCOMPARE(TenevoyFromFreshConnection(fDir.path(), 1).value(2), QStringLiteral("15.03.2019 0.0022"));
}

void tst_StorageStore::early_repayment_rows_are_counted_read_and_copied()
{
    {
        tCommandScope scope(*fDb);
        // Rows 0..3 are monthly, a month apart from 15 January, each with 100.
        for (int i = 0; i <= 3; ++i) fStore->InsertPlatez(1, Row(i, IncMonth(D(2019, 1, 15), i), M("100")), {});
        // Entered later but dated earlier: number 5 comes before number 4.
        tPlatezItem late = Row(4, D(2019, 3, 20), M("500"));
        late.lDosroch = 1;
        tPlatezItem early = Row(5, D(2019, 2, 20), M("300"));
        early.lDosroch = 5;
        early.lDopoln = QStringLiteral("{DOP/X:300}");
        // The last argument becomes lTeloKr: 450 for the late row and 280 for the early one.
        fStore->InsertPlatez(1, late, M("450"));
        fStore->InsertPlatez(1, early, M("280"));
    }
    // Only the two rows given an lDosroch are counted.
    QCOMPARE(fStore->CountDosrPlatez(1), 2);
    const auto dosr = fStore->ReadDosrPlatez(1);
    QCOMPARE(dosr.size(), size_t(2));
    // Ordered by date, not by number: row 5, dated 20 February, comes before row 4, dated 20
    // March.
    QCOMPARE(int(dosr[0].Item.lNum), 5);
    QCOMPARE(int(dosr[0].Item.lDosroch), 5);
    QCOMPARE(dosr[0].Item.lDopoln, QStringLiteral("{DOP/X:300}"));
    QCOMPARE(int(dosr[1].Item.lNum), 4);
    QCOMPARE(Text4(dosr[1].lTeloKr), QStringLiteral("450.0000"));

    // The second argument is compared with lDosroch. The late row has 1 and is found; with 5 the
    // same date and amount find nothing.
    QCOMPARE(fStore->CountSeparatePlatez(1, 1, D(2019, 3, 20), M("500")), 1);
    QCOMPARE(fStore->CountSeparatePlatez(1, 5, D(2019, 3, 20), M("500")), 0);
    QCOMPARE(fStore->MaxPlatezNum(1), 5);
    // A loan with no rows gives 0.
    QCOMPARE(fStore->MaxPlatezNum(7), 0);

    {
        tCommandScope scope(*fDb);
        // Only the two early-repayment rows are copied to loan 2.
        fStore->CopyDosrPlatez(1, 2);
    }
    const auto copied = fStore->ReadAllPlatez(2);
    QCOMPARE(copied.size(), size_t(2));
    // The copies keep their numbers and amounts and come back in number order: 4 first, then 5,
    // whose lTeloKr is 280.
    QCOMPARE(int(copied[0].Item.lNum), 4);
    QCOMPARE(Text4(copied[0].Item.lEzemesPlatez), QStringLiteral("500.0000"));
    QCOMPARE(Text4(copied[1].lTeloKr), QStringLiteral("280.0000"));
    // Copying leaves loan 1's six rows in place.
    QCOMPARE(fStore->ReadAllPlatez(1).size(), size_t(6));
}

void tst_StorageStore::schedule_rows_are_updated_cut_and_renumbered()
{
    {
        tCommandScope scope(*fDb);
        // Scheduled rows 0..4 fall on the 15th of January to May.
        for (int i = 0; i <= 4; ++i) fStore->InsertPlatez(1, Row(i, IncMonth(D(2019, 1, 15), i), M("100")), {});
        for (int n = 5; n <= 7; ++n) {
            // Early rows 5, 6 and 7 are dated 25, 26 and 27 January.
            tPlatezItem e = Row(n, D(2019, 1, 20 + n), M("10"));
            e.lDosroch = 1;
            fStore->InsertPlatez(1, e, {});
        }
        // A stored repayment after the payoff below: it outlives the cut.
        tPlatezItem late = Row(8, D(2019, 4, 10), M("20"));
        late.lDosroch = 5;
        fStore->InsertPlatez(1, late, {});
        // Loan 2 has a row with number 3 too. The last checks show that loan 1's cut and
        // renumbering leave it alone.
        fStore->InsertPlatez(2, Row(3, D(2019, 4, 15)), {});
    }
    // A row number that does not exist gives an empty optional, not a zero balance.
    QVERIFY(!fStore->ReadPlatezOstatok(1, 99).has_value());

    tPlatezItem changed = Row(2, D(2019, 3, 15), M("55.5555"));
    changed.lDosroch = 6;
    changed.lDataWS = D(2019, 3, 18);
    changed.lDopoln = QStringLiteral("{DOP/A:1;2}");
    {
        tCommandScope scope(*fDb);
        // The row is found by changed.lNum, which is 2, and every field shown below is replaced,
        // including lDataWS and lDopoln.
        fStore->UpdatePlatez(1, changed, M("44.4444"));
        fStore->UpdatePlatezOstatok(1, 3, M("-1.5"));
        // Remove early row 6; the early rows after it close the gap.
        fStore->DeletePlatez(1, 6);
        // Trace: with 6 gone, rows 7 and 8 become 6 and 7, which shows the default step is one.
        fStore->RenumberPlatezAbove(1, 6);
        // A payoff on 15.03.2019 cuts the later scheduled rows 3 and 4 (the
        // repayment after it stays); the early rows numbered above 4 follow
        // the last kept month.
        fStore->DeletePlatezAfter(1, D(2019, 3, 15));
        // Every number above 4 drops by 2: 5, 6 and 7 become 3, 4 and 5, which closes the gap.
        fStore->RenumberPlatezAbove(1, 4, 2);
    }
    const auto rows = fStore->ReadAllPlatez(1);
    QList<int> nums;
    for (const auto& r : rows) nums << r.Item.lNum;
    // Six rows, numbered without gaps and in number order.
    QCOMPARE(nums, (QList<int> {0, 1, 2, 3, 4, 5}));
    const tPlatezItem& r2 = rows[2].Item;
    QCOMPARE(int(r2.lDosroch), 6);
    QCOMPARE(r2.lDataWS, D(2019, 3, 18));
    QCOMPARE(Text4(r2.lOstatok), QStringLiteral("55.5555"));
    QCOMPARE(Text4(rows[2].lTeloKr), QStringLiteral("44.4444"));
    QCOMPARE(r2.lDopoln, QStringLiteral("{DOP/A:1;2}"));
    // Former early rows 5 and 7, now 3 and 4.
    QCOMPARE(rows[3].Item.lDataNS, D(2019, 1, 25));
    QCOMPARE(rows[4].Item.lDataNS, D(2019, 1, 27));
    QCOMPARE(rows[5].Item.lDataNS, D(2019, 4, 10));
    QCOMPARE(int(rows[5].Item.lDosroch), 5);
    // The other loan is untouched.
    QCOMPARE(fStore->ReadAllPlatez(2).size(), size_t(1));
    QCOMPARE(int(fStore->ReadAllPlatez(2)[0].Item.lNum), 3);
}

void tst_StorageStore::a_recalculation_summary_is_inserted_then_updated()
{
    const TDateTime date = D(2019, 5, 20);
    // Nothing exists for this loan and date before the first insert.
    QVERIFY(!fStore->PereRaschetExists(1, date));
    {
        tCommandScope scope(*fDb);
        fStore->InsertPereRaschet({1, date, 0.0900, M("90.02"), M("1070.10"), M("70.10")});
        // Loan 2 gets a row on the same date. It must neither count as loan 1's row nor be changed
        // by loan 1's update.
        fStore->InsertPereRaschet({2, date, 0.5, M("1"), M("2"), M("3")});
    }
    QVERIFY(fStore->PereRaschetExists(1, date));
    // Existence is matched by date too: the next day has no row.
    QVERIFY(!fStore->PereRaschetExists(1, D(2019, 5, 21)));
    {
        tCommandScope scope(*fDb);
        // The update finds its row by loan and date and replaces the amounts.
        fStore->UpdatePereRaschet({1, date, 0.0900, M("90.02"), M("1065.3349"), M("65.3351")});
    }
    const auto rows = fStore->ReadPereRaschet(1);
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows[0].lData, date);
    QCOMPARE(rows[0].lA, 0.09);
    // Two decimals, a dropped half away from zero.
    QCOMPARE(FormatFixed(rows[0].lS, 4), QStringLiteral("1065.3300"));
    QCOMPARE(FormatFixed(rows[0].lSp, 4), QStringLiteral("65.3400"));
    // Loan 2's row still holds what was inserted.
    QCOMPARE(FormatFixed(fStore->ReadPereRaschet(2)[0].lS, 2), QStringLiteral("2.00"));
}

void tst_StorageStore::deleting_a_loan_renumbers_the_later_ones_in_all_five_tables_data()
{
    QTest::addColumn<std::vector<int>>("insertOrder");   // the physical order of the rows
    QTest::addColumn<int>("deleted");
    QTest::addColumn<std::vector<int>>("remaining");     // former numbers, in their new order
    QTest::newRow("middle of three") << std::vector<int> {1, 2, 3} << 2 << std::vector<int> {1, 3};
    QTest::newRow("first of three") << std::vector<int> {1, 2, 3} << 1 << std::vector<int> {2, 3};
    QTest::newRow("last of three") << std::vector<int> {1, 2, 3} << 3 << std::vector<int> {1, 2};
    QTest::newRow("the only loan") << std::vector<int> {1} << 1 << std::vector<int> {};
    // Stored out of order: a one-step renumbering meets number 3 while
    // former 4 becomes 3, whatever order the database updates rows in.
    QTest::newRow("later loans stored in reverse") << std::vector<int> {1, 2, 5, 4, 3} << 2
                                                   << std::vector<int> {1, 3, 4, 5};
}

void tst_StorageStore::deleting_a_loan_renumbers_the_later_ones_in_all_five_tables()
{
    QFETCH(std::vector<int>, insertOrder);
    QFETCH(int, deleted);
    QFETCH(std::vector<int>, remaining);

    // Every row of loan k carries k in its values.
    {
        tCommandScope scope(*fDb);
        for (int k : insertOrder) {
            // The mark is k whole units, so every table's row shows which loan it first belonged
            // to.
            const Currency mark = Currency::FromUnits(k);
            fStore->InsertKredit(Kredit(k, QStringLiteral("Кредит %1").arg(k), 1000 * k));
            fStore->InsertKreditRaschet({k, M("15.5"), 0.01, 0.09, mark, mark, mark});
            // Loan k gets k+1 schedule rows, so the row count also identifies the former number.
            for (int i = 0; i <= k; ++i) fStore->InsertPlatez(k, Row(i, D(2019, 1, 15), mark), {});
            // The recalculation date is June k, different for each loan.
            fStore->InsertPereRaschet({k, D(2019, 6, k), 0.09, mark, mark, mark});
            fStore->ResetTenevoy(k, D(2019, 1, 15));
            fStore->TenevoyInsert(k, D(2019, 2, 15), mark);
        }
    }
    QVERIFY_THROWS_NO_EXCEPTION([&] {
        // The scope sits inside the lambda, so both the delete and its commit must pass without
        // throwing.
        tCommandScope scope(*fDb);
        fStore->DeleteKredit(deleted);
    }());

    const auto all = fStore->ReadAllKredit();
    QCOMPARE(all.size(), remaining.size());
    QCOMPARE(fStore->CountKredit(), int(remaining.size()));
    for (size_t i = 0; i < remaining.size(); ++i) {
        // Remaining loans are numbered 1, 2, … in order, and was is the number each one had
        // before.
        const int now = int(i) + 1;
        const int was = remaining[i];
        const Currency mark = Currency::FromUnits(was);
        QCOMPARE(all[i].lNumKredit, now);
        QCOMPARE(all[i].lNameKredit, QStringLiteral("Кредит %1").arg(was));
        QCOMPARE(all[i].lSumma, uint32_t(1000 * was));
        QCOMPARE(fStore->ReadKreditRaschet(now)->lSa, mark);
        const auto platez = fStore->ReadAllPlatez(now);
        // was+1 rows prove that the whole schedule of former loan was moved to its new number.
        QCOMPARE(platez.size(), size_t(was + 1));
        QCOMPARE(platez[0].Item.lOstatok, mark);
        const auto pere = fStore->ReadPereRaschet(now);
        QCOMPARE(pere.size(), size_t(1));
        QCOMPARE(pere[0].lData, D(2019, 6, was));
        const auto ten = fStore->ReadTenevoy(now);
        // Two shadow rows: the issue-date row and the one at 15 February, which carries the mark.
        QCOMPARE(ten.size(), size_t(2));
        QCOMPARE(ten[1].lOstatok, mark);
    }
    // Nothing is left under the numbers after the last.
    const int past = int(remaining.size()) + 1;
    QVERIFY(!fStore->ReadKredit(past).has_value());
    QVERIFY(!fStore->ReadKreditRaschet(past).has_value());
    QVERIFY(fStore->ReadAllPlatez(past).empty());
    QVERIFY(fStore->ReadPereRaschet(past).empty());
    QVERIFY(fStore->ReadTenevoy(past).empty());
}

// A test runner with no GUI application. The moc file is included because the Q_OBJECT class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(tst_StorageStore)
#include "tst_storage_store.moc"
