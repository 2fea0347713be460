#pragma once
// The schedule grid's model: a snapshot of the schedule rows taken at each
// refill. Selecting another loan changes the loan in memory but not what
// the grid shows until the next command refills it.
//
// Model row r is grid line r + 1 (the header is line 0) and schedule row
// r + 1 (row 0, the issue, is never shown). The model holds schedule rows
// only: rows up to the last shown one carry texts; rows after it that the
// schedule still holds keep their kind's colour without text. The empty
// lines below the last row are the grid's own painting, so the window's
// size never changes the model.

#include "core/currency.h"
#include "engine/schedulelines.h"

#include <QAbstractTableModel>
#include <QDate>
#include <vector>

Q_DECLARE_METATYPE(tProcentExplain)

class tKredit;

enum class tScheduleColumn { Num = 0, Data, Telo, Procent, Platez, Ostatok, Count };
inline constexpr int kScheduleColumns = static_cast<int>(tScheduleColumn::Count);
inline constexpr int ColumnIndex(tScheduleColumn c) { return static_cast<int>(c); }

// Raw values for readers that compute rather than show.
enum class tScheduleRole {
    // Column value: Num int; Data QDate; money columns the Currency raw count
    // (qint64, 1/10000). Nothing for a row after the last shown one.
    Raw = Qt::UserRole + 1,
    Kind,      // lDosroch
    Metod,     // the row's class (RowClass)
    Test,      // test payment
    Num,       // lNum
    // "Проценты" column: the tProcentExplain of the row's interest (its
    // text is the cell's tooltip).
    Explain,
    Count
};
inline constexpr int RoleId(tScheduleRole r) { return static_cast<int>(r); }

class tScheduleModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit tScheduleModel(QObject* parent = nullptr);

    // Takes the rows of k (refill).
    void Refill(const tKredit& k);

    // The last shown line (LastPlatez), 0 before the first refill.
    int ShownCount() const { return fShown; }
    // The sums of the shown rows, as the printed schedule has them (test
    // payments included: the rows after them are computed with them).
    const tScheduleTotals& Totals() const { return fTotals; }
    // How many of the shown rows are test payments.
    int TestRows() const { return fTestRows; }
    // A money cell as wide as a loan of millions shows: what the grid is
    // sized for before any loan is on screen.
    static QString SampleMoneyText();
    // The line behind model row r, or nullptr past the schedule.
    const tScheduleLine* Line(int r) const;
    // The line a refill selects: the last payment due up to today, or line 1.
    // Model row, -1 when nothing is shown.
    int CurrentRow(const QDate& today) const;
    // The first shown early-repayment line on or after day (a repayment on
    // a day off goes with the payment moved after it). Model row, -1 if none.
    int EarlyRowFrom(const QDate& day) const;
    static QString HeaderText(tScheduleColumn c);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString Text(const tScheduleLine& line, tScheduleColumn column) const;
    QVariant Raw(const tScheduleLine& line, tScheduleColumn column) const;

    std::vector<tScheduleLine> fLines;   // schedule rows 1 .. PlatezCount - 1
    int fShown = 0;
    tScheduleTotals fTotals;
    int fTestRows = 0;
};
