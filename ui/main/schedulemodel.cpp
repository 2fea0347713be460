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
    fShown = std::max(0, ScheduleLastLine(k));
    const int count = k.PlatezCount();
    fLines.reserve(count > 1 ? static_cast<size_t>(count - 1) : 0);
    for (int i = 1; i < count; ++i) {
        if (i <= fShown) {
            fLines.push_back(ScheduleLine(k, i));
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

void tScheduleModel::SetLineCount(int lines)
{
    const int pad = std::max(0, lines - 1);
    if (pad == fPadRows) return;
    const int before = rowCount();
    const int after = std::max(fShown, pad);
    if (after > before) {
        beginInsertRows(QModelIndex(), before, after - 1);
        fPadRows = pad;
        endInsertRows();
    } else if (after < before) {
        beginRemoveRows(QModelIndex(), after, before - 1);
        fPadRows = pad;
        endRemoveRows();
    } else {
        fPadRows = pad;
    }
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

QString tScheduleModel::SampleMoneyText()
{
    return FormatCurrency2(Currency::FromUnits(9999999));
}

int tScheduleModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return std::max(fShown, fPadRows);
}

int tScheduleModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kScheduleColumns;
}

QString tScheduleModel::Text(const tScheduleLine& line, int column) const
{
    switch (static_cast<tScheduleColumn>(column)) {
    case tScheduleColumn::Num: return ScheduleNumText(line);
    case tScheduleColumn::Data: return FormatDate(line.DataWS);
    case tScheduleColumn::Telo: return FormatCurrency2(line.Telo);
    case tScheduleColumn::Procent: return FormatCurrency2(line.ProcentOkr);
    case tScheduleColumn::Platez: return FormatCurrency2(line.Platez);
    case tScheduleColumn::Ostatok: return FormatCurrency2(line.OstatokOkr);
    }
    return QString();
}

QVariant tScheduleModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kScheduleColumns) return QVariant();
    const tScheduleLine* line = Line(index.row());
    if (role == HasRowRole) return line != nullptr;
    if (!line) return QVariant();
    const bool shown = index.row() < fShown;
    switch (role) {
    case Qt::DisplayRole:
        return shown ? Text(*line, index.column()) : QString();
    case KindRole: return line->Kind;
    case MetodRole: return line->Metod;
    case TestRole: return line->Test;
    case NumRole: return line->Num;
    case Qt::ToolTipRole:
    case ExplainRole:
        if (!shown || index.column() != static_cast<int>(tScheduleColumn::Procent) || line->Explain.IsEmpty())
            return QVariant();
        if (role == ExplainRole) return QVariant::fromValue(line->Explain);
        return ProcentExplainText(*line);
    case RawRole:
        if (!shown) return QVariant();
        switch (static_cast<tScheduleColumn>(index.column())) {
        case tScheduleColumn::Num: return line->Num;
        case tScheduleColumn::Data: return ToQDate(line->DataWS);
        case tScheduleColumn::Telo: return qint64(line->Telo.Raw());
        case tScheduleColumn::Procent: return qint64(line->ProcentOkr.Raw());
        case tScheduleColumn::Platez: return qint64(line->Platez.Raw());
        case tScheduleColumn::Ostatok: return qint64(line->OstatokOkr.Raw());
        }
        break;
    default: break;
    }
    return QVariant();
}

QVariant tScheduleModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const char* const kHeaders[kScheduleColumns] = {
        "Номер платежа", "Дата", "Тело кредита", "Проценты", "К оплате", "Остаток"};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < kScheduleColumns)
        return QString::fromUtf8(kHeaders[section]);
    return QVariant();
}

Qt::ItemFlags tScheduleModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    // Column 0 is a fixed column: it neither selects nor opens the pop-up.
    if (index.column() == static_cast<int>(tScheduleColumn::Num)) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
