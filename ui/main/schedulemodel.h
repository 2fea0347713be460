#pragma once
// The schedule grid's model: a snapshot of the schedule lines taken at each
// refill. Selecting another loan changes the loan in memory but not what
// the grid shows until the next command refills it.
//
// Model row r is grid line r + 1 (the header is line 0) and schedule row
// r + 1 (row 0, the issue, is never shown). Lines up to the last shown row
// carry texts; rows after it that the schedule still holds keep their
// kind's colour without text; filler lines below have no schedule row.

#include "engine/schedulelines.h"

#include <QAbstractTableModel>
#include <QDate>
#include <vector>

Q_DECLARE_METATYPE(tProcentExplain)

class tKredit;

enum class tScheduleColumn { Num = 0, Data, Telo, Procent, Platez, Ostatok };
inline constexpr int kScheduleColumns = 6;

// Raw values for readers that compute rather than show.
enum tScheduleRole {
    // Column value: Num int; Data QDate; money columns the Currency raw count
    // (qint64, 1/10000).
    RawRole = Qt::UserRole + 1,
    KindRole,      // lDosroch
    MetodRole,     // class 0, 1 or 2
    TestRole,      // test payment
    NumRole,       // lNum
    HasRowRole,    // the schedule has a row behind the line
    // "Проценты" column: the tProcentExplain of the row's interest (its
    // text is the cell's tooltip).
    ExplainRole,
};

class tScheduleModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit tScheduleModel(QObject* parent = nullptr);

    // Takes the lines of k (refill).
    void Refill(const tKredit& k);
    // The grid's line count (header included) wanted by the layout; the
    // model never shows fewer lines than the schedule.
    void SetLineCount(int lines);
    int LineCount() const { return rowCount() + 1; }

    // The last shown line (LastPlatez), 0 before the first refill.
    int ShownCount() const { return fShown; }
    // A money cell as wide as a loan of millions shows: what the grid is
    // sized for before any loan is on screen.
    static QString SampleMoneyText();
    // The line behind model row r, or nullptr for a filler line.
    const tScheduleLine* Line(int r) const;
    // The line a refill selects: the last payment due up to today, or line 1.
    // Model row, -1 when nothing is shown.
    int CurrentRow(const QDate& today) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    QString Text(const tScheduleLine& line, int column) const;

    std::vector<tScheduleLine> fLines;   // schedule rows 1 .. PlatezCount - 1
    int fShown = 0;
    int fPadRows = 0;
};
