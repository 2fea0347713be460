#include "ui/main/schedulegrid.h"

#include "core/textforms.h"
#include "ui/common/gridstyle.h"
#include "ui/main/schedulemodel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

QString CellText(const QString& text, const QFontMetrics& fm, int width)
{
    return fm.elidedText(text, Qt::ElideRight, std::max(0, width));
}

void tScheduleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool fixed = index.column() == ColumnIndex(tScheduleColumn::Num);
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const tCellStyle st = CellStyle(fixed, true, selected, index.data(RoleId(tScheduleRole::Kind)).toInt(),
                                    index.data(RoleId(tScheduleRole::Test)).toBool());

    painter->save();
    QColor back = st.Background;
    if (st.OwnBackground) back = option.palette.color(selected ? QPalette::Highlight : QPalette::Base);
    painter->fillRect(option.rect, back);
    QFont font = option.font;
    if (st.Bold) font.setBold(true);
    if (st.Italic) font.setItalic(true);
    painter->setFont(font);
    painter->setPen(st.Text);
    QRect r = option.rect;
    // Right-aligned text keeps 3 pixels from the right edge.
    if (st.Align & Qt::AlignRight) r.adjust(0, 0, -3, 0);
    const QString text = CellText(index.data(Qt::DisplayRole).toString(), painter->fontMetrics(), r.width());
    painter->drawText(r, int(st.Align | Qt::AlignTop) | Qt::TextSingleLine, text);
    painter->restore();
}

TStringGridGrafic::TStringGridGrafic(QWidget* parent) : QTableView(parent), fModel(new tScheduleModel(this))
{
    setObjectName(QStringLiteral("StringGridGrafic"));
    setModel(fModel);
    setItemDelegate(new tScheduleDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // By pixels, so that the scroll can go past the last row to the totals.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setShowGrid(true);
    setTabKeyNavigation(false);
    // The minimum comes from the font and would win over 15 otherwise.
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(kGridLineHeight);
    verticalHeader()->setDefaultSectionSize(kGridLineHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* h = horizontalHeader();
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setMinimumSectionSize(1);
    h->setHighlightSections(false);
    h->setSectionsClickable(false);
    h->setFixedHeight(kGridLineHeight);
    h->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QColor fixedColour = PlatformColor(WebToRGB(kFixedColour));
    h->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; color: black; font-weight: bold;"
                                    " border: none; border-right: 1px solid #808080; border-bottom: 1px solid #808080;"
                                    " padding: 0px; }")
                         .arg(fixedColour.name()));
    // The header and the scroll bar have no pop-up, and must not hand the
    // request on to the grid with coordinates of their own.
    h->setContextMenuPolicy(Qt::PreventContextMenu);
    verticalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) emit LineSelected(current.row());
            });
}

int TStringGridGrafic::WidestCell() const
{
    // The captions are bold; a cell is plain or, for a test payment,
    // italic. Digits are as wide as each other in the fonts used, so the
    // longest texts are the widest.
    QFont bold = font();
    bold.setBold(true);
    QFont italic = font();
    italic.setItalic(true);
    const QFontMetrics fb(bold);
    const QFontMetrics fp(font());
    const QFontMetrics fi(italic);
    int widest = 0;
    for (int c = 0; c < kScheduleColumns; ++c)
        widest = std::max(widest, fb.horizontalAdvance(fModel->headerData(c, Qt::Horizontal).toString()) + 2);
    for (int c = ColumnIndex(tScheduleColumn::Data); c < kScheduleColumns; ++c) {
        QString longest = c == ColumnIndex(tScheduleColumn::Data) ? QString() : fModel->SampleMoneyText();
        for (int r = 0; r < fModel->ShownCount(); ++r) {
            const QString t = fModel->index(r, c).data().toString();
            if (t.size() > longest.size()) longest = t;
        }
        // The delegate's 3 pixels at the right, as many at the left.
        widest = std::max(widest, std::max(fp.horizontalAdvance(longest), fi.horizontalAdvance(longest)) + 6);
    }
    // The totals are bold.
    for (int c = 0; c < kScheduleColumns; ++c) widest = std::max(widest, fb.horizontalAdvance(TotalsText(c)) + 6);
    return widest;
}

bool TStringGridGrafic::NeedsScrollBar(int h) const
{
    const int lines = fModel->rowCount() * kGridLineHeight + kGridLineHeight + TotalsHeight();
    return lines > h - 2 * frameWidth();
}

int TStringGridGrafic::TotalsHeight() const
{
    return fModel->ShownCount() > 0 ? kTotalsGap + kGridLineHeight : 0;
}

int TStringGridGrafic::RowsBottom() const
{
    const int rows = fModel->rowCount();
    if (rows == 0) return 0;
    return rowViewportPosition(rows - 1) + rowHeight(rows - 1);
}

QString TStringGridGrafic::TotalsText(int column) const
{
    if (fModel->ShownCount() == 0) return QString();
    const tScheduleTotals& t = fModel->Totals();
    switch (static_cast<tScheduleColumn>(column)) {
    case tScheduleColumn::Num: return QStringLiteral("Итого");
    // The sums count test payments as paid, as the rows after them do:
    // said where there are any.
    case tScheduleColumn::Data: return fModel->TestRows() > 0 ? QStringLiteral("с пробными") : QString();
    case tScheduleColumn::Telo: return FormatCurrency2(t.Telo);
    case tScheduleColumn::Procent: return FormatCurrency2(t.ProcentOkr);
    case tScheduleColumn::Platez: return FormatCurrency2(t.Platez);
    case tScheduleColumn::Ostatok:
    case tScheduleColumn::Count: break;
    }
    return QString();
}

QRect TStringGridGrafic::TotalsRect(int column) const
{
    if (TotalsHeight() == 0 || column < 0 || column >= kScheduleColumns) return QRect();
    const int grid = showGrid() ? 1 : 0;
    return QRect(columnViewportPosition(column), RowsBottom() + kTotalsGap, columnWidth(column) - grid,
                 kGridLineHeight - grid);
}

QRect TStringGridGrafic::EmptyLineRect(int k, int column) const
{
    if (k < 0 || column < 0 || column >= kScheduleColumns) return QRect();
    const int grid = showGrid() ? 1 : 0;
    const int top = RowsBottom() + TotalsHeight() + k * kGridLineHeight;
    return QRect(columnViewportPosition(column), top, columnWidth(column) - grid, kGridLineHeight - grid);
}

int TStringGridGrafic::EmptyLinesShown() const
{
    const int free = viewport()->height() - (RowsBottom() + TotalsHeight());
    return free > 0 ? (free + kGridLineHeight - 1) / kGridLineHeight : 0;
}

void TStringGridGrafic::PaintCell(QPainter& p, const QRect& cell, const QString& text, bool fixed, bool totals) const
{
    const tCellStyle st = CellStyle(fixed || totals, false, false, 0, false);
    p.fillRect(cell, st.Background);
    if (text.isEmpty()) return;
    QFont font = this->font();
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    QRect r = cell;
    const Qt::Alignment align = fixed ? Qt::AlignHCenter : Qt::AlignRight;
    if (align & Qt::AlignRight) r.adjust(0, 0, -3, 0);
    p.drawText(r, int(align | Qt::AlignTop) | Qt::TextSingleLine, CellText(text, p.fontMetrics(), r.width()));
}

void TStringGridGrafic::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    QPainter p(viewport());
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor gridColour = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const int height = viewport()->height();
    const int right = columnViewportPosition(kScheduleColumns - 1) + columnWidth(kScheduleColumns - 1);
    const int top = RowsBottom();
    if (top >= height) return;
    // Draws a line's cells, then the grid lines at their right and bottom
    // edges as the rows have them.
    const auto line = [&](auto cellRect, auto text, bool totals) {
        for (int c = 0; c < kScheduleColumns; ++c) {
            const QRect cell = cellRect(c);
            PaintCell(p, cell, text(c), c == ColumnIndex(tScheduleColumn::Num), totals);
            if (showGrid()) {
                p.setPen(gridColour);
                p.drawLine(cell.right() + 1, cell.top(), cell.right() + 1, cell.bottom() + 1);
                p.drawLine(cell.left(), cell.bottom() + 1, cell.right() + 1, cell.bottom() + 1);
            }
        }
    };
    if (TotalsHeight() > 0) {
        p.fillRect(QRect(0, top, right, kTotalsGap), gridColour);
        line([this](int c) { return TotalsRect(c); }, [this](int c) { return TotalsText(c); }, true);
    }
    for (int k = 0, n = EmptyLinesShown(); k < n; ++k)
        line([this, k](int c) { return EmptyLineRect(k, c); }, [](int) { return QString(); }, false);
}

void TStringGridGrafic::updateGeometries()
{
    QTableView::updateGeometries();
    // Room to scroll the totals into view below the last row.
    QScrollBar* bar = verticalScrollBar();
    const int rows = fModel->rowCount();
    const int wanted = rows * kGridLineHeight + TotalsHeight() - viewport()->height();
    if (wanted > bar->maximum()) bar->setRange(0, wanted);
}

void TStringGridGrafic::keyPressEvent(QKeyEvent* event)
{
    // Shift+F10 stands for the menu key, which many laptops lack: without
    // either, a repayment could be removed only with the mouse.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        const QRect cell = visualRect(currentIndex());
        const QPoint at = cell.isValid() ? cell.center() : QPoint(0, 0);
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, viewport()->mapToGlobal(at));
        contextMenuEvent(&menu);
        return;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Delete) {
        if (currentIndex().isValid()) emit DeleteWanted(currentIndex().row());
        return;
    }
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Insert) {
        emit InsertWanted();
        return;
    }
    QTableView::keyPressEvent(event);
    // Ctrl+End goes past the last row to the totals, as the scroll does.
    if (event->matches(QKeySequence::MoveToEndOfDocument)) verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void TStringGridGrafic::contextMenuEvent(QContextMenuEvent* event)
{
    int row = -1;
    if (event->reason() == QContextMenuEvent::Keyboard) {
        row = currentIndex().row();
    } else {
        const QModelIndex index = indexAt(event->pos());
        // Fixed column: no pop-up.
        if (index.isValid() && index.column() != ColumnIndex(tScheduleColumn::Num)) row = index.row();
    }
    event->accept();
    emit PopupWanted(row, event->globalPos());
}
