#pragma once
// StringGridGrafic: the schedule grid. Lines are 15 pixels high, the header
// included; column 0 is drawn in the header's style; whole lines are
// selected. The pop-up is decided from the line under the pointer, or from
// the current line when the keyboard's menu key opened it.
//
// Below the last row the grid paints, itself and not from model rows: the
// totals line of the shown rows (set off from them by a rule), then empty
// lines down to its bottom edge.

#include <QFontMetrics>
#include <QStyledItemDelegate>
#include <QTableView>

class tScheduleModel;

inline constexpr int kGridLineHeight = 15;
// The rule between the last row and the totals line.
inline constexpr int kTotalsGap = 3;

// A cell's text in width pixels: a text wider than its cell loses its end,
// marked "…", never its beginning (a sum cut at the left would read as a
// smaller sum).
QString CellText(const QString& text, const QFontMetrics& fm, int width);

class tScheduleDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class TStringGridGrafic : public QTableView {
    Q_OBJECT

public:
    explicit TStringGridGrafic(QWidget* parent = nullptr);

    tScheduleModel* Model() const { return fModel; }
    // Whether a vertical scroll bar is needed for the lines at height h.
    bool NeedsScrollBar(int h) const;
    // The width a column needs for its caption and for every cell shown
    // whole (a sum of millions before any loan is shown).
    int WidestCell() const;

    // In the viewport's coordinates: the totals line's cell in column
    // (empty while no row is shown), and the k-th empty line's cell (k from
    // 0) below the rows and the totals.
    QRect TotalsRect(int column) const;
    QRect EmptyLineRect(int k, int column) const;
    // How many empty lines show, the last one perhaps in part.
    int EmptyLinesShown() const;
    // The totals line's texts, as painted.
    QString TotalsText(int column) const;

signals:
    // A pop-up was asked for on model row `row` (-1: none) at globalPos.
    void PopupWanted(int row, const QPoint& globalPos);
    // The current line changed to model row `row`.
    void LineSelected(int row);
    // Keys for the pop-up's and the button's commands: Delete on model row
    // `row`, Insert for a new repayment.
    void DeleteWanted(int row);
    void InsertWanted();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    // The height the totals take below the rows (0 while none is shown).
    int TotalsHeight() const;
    // Where the rows end and the totals begin, in viewport coordinates.
    int RowsBottom() const;
    void PaintCell(QPainter& p, const QRect& cell, const QString& text, bool fixed, bool totals) const;

    tScheduleModel* fModel;
};
