#include "ui/main/schedulemodel.h"

#include "engine/kredit.h"
#include "core/textforms.h"
#include "engine/procenttext.h"

#include <algorithm>

tScheduleModel::tScheduleModel(QObject* parent) : QAbstractTableModel(parent) {}

void tScheduleModel::Refill(const tKredit& k)
{
    beginResetModel();
    fLines.clear();
    fTotals = tScheduleTotals();
    fTestRows = 0;
    fShown = std::max(0, ScheduleLastLine(k));
    const int count = k.PlatezCount();
    fLines.reserve(count > 1 ? static_cast<size_t>(count - 1) : 0);
    for (int i = 1; i < count; ++i) {
        if (i <= fShown) {
            fLines.push_back(ScheduleLine(k, i));
            AddToTotals(fTotals, fLines.back());
            if (fLines.back().Test) ++fTestRows;
        } else {
            // Past the last shown row only the kind matters (colour, no text).
            tScheduleLine l;
            l.Num = k.GetNum(i);
            l.Kind = k.GetDosroch(i);
            l.Metod = k.PlatezMetod(i);
            l.Test = k.GetTest(i);
            l.DataWS = k.GetDataWS(i);
            fLines.push_back(l);
        }
    }
    endResetModel();
}

const tScheduleLine* tScheduleModel::Line(int r) const
{
    if (r < 0 || r >= static_cast<int>(fLines.size())) return nullptr;
    return &fLines[static_cast<size_t>(r)];
}

int tScheduleModel::CurrentRow(const QDate& today) const
{
    if (fShown < 1) return -1;
    int current = 0;
    for (int r = 1; r <= fShown; ++r)
        if (today >= ToQDate(fLines[static_cast<size_t>(r - 1)].DataWS)) current = r;
    return std::max(current, 1) - 1;
}

int tScheduleModel::EarlyRowFrom(const QDate& day) const
{
    for (int r = 0; r < fShown; ++r) {
        const tScheduleLine& line = fLines[static_cast<size_t>(r)];
        if (line.Metod != RowClass::Scheduled && ToQDate(line.DataWS) >= day) return r;
    }
    return -1;
}

QString tScheduleModel::SampleMoneyText()
{
    return FormatCurrency2(Currency::FromUnits(9999999));
}

int tScheduleModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return static_cast<int>(fLines.size());
}

int tScheduleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kScheduleColumns;
}

QString tScheduleModel::Text(const tScheduleLine& line, tScheduleColumn column) const
{
    switch (column) {
    case tScheduleColumn::Num: return ScheduleNumText(line);
    case tScheduleColumn::Data: return FormatDate(line.DataWS);
    case tScheduleColumn::Telo: return FormatCurrency2(line.Telo);
    case tScheduleColumn::Procent: return FormatCurrency2(line.ProcentOkr);
    case tScheduleColumn::Platez: return FormatCurrency2(line.Platez);
    case tScheduleColumn::Ostatok: return FormatCurrency2(line.OstatokOkr);
    case tScheduleColumn::Count: break;
    }
    return QString();
}

QVariant tScheduleModel::Raw(const tScheduleLine& line, tScheduleColumn column) const
{
    switch (column) {
    case tScheduleColumn::Num: return line.Num;
    case tScheduleColumn::Data: return ToQDate(line.DataWS);
    case tScheduleColumn::Telo: return qint64(line.Telo.Raw());
    case tScheduleColumn::Procent: return qint64(line.ProcentOkr.Raw());
    case tScheduleColumn::Platez: return qint64(line.Platez.Raw());
    case tScheduleColumn::Ostatok: return qint64(line.OstatokOkr.Raw());
    case tScheduleColumn::Count: break;
    }
    return QVariant();
}

QVariant tScheduleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() < 0 || index.column() >= kScheduleColumns) return QVariant();
    const tScheduleLine* line = Line(index.row());
    if (!line) return QVariant();
    const bool shown = index.row() < fShown;
    const auto column = static_cast<tScheduleColumn>(index.column());
    if (role == Qt::DisplayRole) return shown ? Text(*line, column) : QString();
    if (role == Qt::ToolTipRole || role == RoleId(tScheduleRole::Explain)) {
        if (!shown || column != tScheduleColumn::Procent || line->Explain.IsEmpty()) return QVariant();
        if (role == RoleId(tScheduleRole::Explain)) return QVariant::fromValue(line->Explain);
        return ProcentExplainText(*line);
    }
    switch (static_cast<tScheduleRole>(role)) {
    case tScheduleRole::Raw: return shown ? Raw(*line, column) : QVariant();
    case tScheduleRole::Kind: return line->Kind;
    case tScheduleRole::Metod: return line->Metod;
    case tScheduleRole::Test: return line->Test;
    case tScheduleRole::Num: return line->Num;
    case tScheduleRole::Explain:
    case tScheduleRole::Count: break;
    }
    return QVariant();
}

QString tScheduleModel::HeaderText(tScheduleColumn c)
{
    static const char* const kHeaders[kScheduleColumns] = {
        "Номер платежа", "Дата", "Тело кредита", "Проценты", "К оплате", "Остаток"};
    const int i = ColumnIndex(c);
    return i >= 0 && i < kScheduleColumns ? QString::fromUtf8(kHeaders[i]) : QString();
}

QVariant tScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kScheduleColumns)
        return HeaderText(static_cast<tScheduleColumn>(section));
    return QVariant();
}

Qt::ItemFlags tScheduleModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Column 0 is a fixed column: it neither selects nor opens the pop-up.
    if (index.column() == ColumnIndex(tScheduleColumn::Num)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
