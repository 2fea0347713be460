#include "ui/main/schedulegrid.h"

#include "ui/common/gridstyle.h"
#include "ui/main/schedulemodel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

QString CellText(const QString& text, const QFontMetrics& fm, int width)
{
    return fm.elidedText(text, Qt::ElideRight, std::max(0, width));
}

void tScheduleDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool fixed = index.column() == static_cast<int>(tScheduleColumn::Num);
    const bool hasRow = index.data(HasRowRole).toBool();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const tCellStyle st = CellStyle(fixed, hasRow, selected, index.data(KindRole).toInt(), index.data(TestRole).toBool());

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
    for (int c = static_cast<int>(tScheduleColumn::Data); c < kScheduleColumns; ++c) {
        QString longest = c == static_cast<int>(tScheduleColumn::Data) ? QString() : fModel->SampleMoneyText();
        for (int r = 0; r < fModel->ShownCount(); ++r) {
            const QString t = fModel->index(r, c).data().toString();
            if (t.size() > longest.size()) longest = t;
        }
        // The delegate's 3 pixels at the right, as many at the left.
        widest = std::max(widest, std::max(fp.horizontalAdvance(longest), fi.horizontalAdvance(longest)) + 6);
    }
    return widest;
}

bool TStringGridGrafic::NeedsScrollBar(int h) const
{
    const int lines = fModel->rowCount() * kGridLineHeight + kGridLineHeight;
    return lines > h - 2 * frameWidth();
}

void TStringGridGrafic::contextMenuEvent(QContextMenuEvent* event)
{
    int row = -1;
    if (event->reason() == QContextMenuEvent::Keyboard) {
        row = currentIndex().row();
    } else {
        const QModelIndex index = indexAt(event->pos());
        // Fixed column: no pop-up.
        if (index.isValid() && index.column() != static_cast<int>(tScheduleColumn::Num)) row = index.row();
    }
    event->accept();
    emit PopupWanted(row, event->globalPos());
}
