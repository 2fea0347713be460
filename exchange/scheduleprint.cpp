#include "exchange/scheduleprint.h"

#include "core/errors.h"
#include "core/smallfile.h"
#include "core/textforms.h"
#include "engine/kredit.h"
#include "engine/psk.h"
#include "exchange/csvexport.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>

namespace {

using namespace PrintLayout;

// Shares of the page's width: the number and the date, then four sums.
constexpr double kColumnShare[kColumns] = {0.13, 0.13, 0.185, 0.185, 0.185, 0.185};
// Inside a cell, between its text and its edges.
constexpr double kPadPt = 3;

const QColor kHeadBackground(0xE4, 0xE4, 0xE4);
const QColor kEarlyBackground(0xF0, 0xF0, 0xF0);
const QColor kRule(0xB0, 0xB0, 0xB0);

QFont PrintFont(double pt, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(pt);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

double IntroPt(const tPrintedSchedule& doc)
{
    return kTitlePt + double(doc.Params.size()) * kFieldPt + kGapPt + double(doc.Summary.size()) * kFieldPt + kGapPt;
}

// Whole lines of kRowPt in heightPt; a hair of rounding in the page's size
// does not cost a line.
int LinesIn(double heightPt)
{
    return std::max(1, int(std::floor(heightPt / kRowPt + 1e-9)));
}

// Paints on one device: points are turned into its pixels.
class tPagePainter {
public:
    tPagePainter(QPagedPaintDevice& device, const tPrintedSchedule& doc)
        : fDevice(device), fDoc(doc), fScale(device.logicalDpiY() / 72.0)
    {
        const QRectF area = device.pageLayout().paintRect(QPageLayout::Point);
        fWidthPt = area.width();
        fHeightPt = area.height();
        double x = 0;
        for (int c = 0; c < kColumns; ++c) {
            fColumnX[c] = x;
            x += kColumnShare[c] * fWidthPt;
        }
        fColumnX[kColumns] = fWidthPt;
        fTablePt = TableFontPt();
    }

    std::vector<tPrintPage> Pages() const { return SchedulePages(fDoc, fHeightPt); }

    void Paint()
    {
        const std::vector<tPrintPage> pages = Pages();
        if (!fPainter.begin(&fDevice))
            throw tError(QStringLiteral("Не удалось подготовить страницы графика к печати"));
        for (size_t n = 0; n < pages.size(); ++n) {
            if (n > 0 && !fDevice.newPage()) {
                fPainter.end();
                throw tError(QStringLiteral("Не удалось начать новую страницу графика"));
            }
            PaintPage(pages[n], int(n) + 1, int(pages.size()));
        }
        fPainter.end();
    }

private:
    double Px(double pt) const { return pt * fScale; }
    QRectF Rect(double x, double y, double w, double h) const { return QRectF(Px(x), Px(y), Px(w), Px(h)); }

    // The table's font: 9 pt, smaller when a column's widest text would
    // not fit its width (sums of billions).
    double TableFontPt() const
    {
        const QFontMetricsF plain(PrintFont(kFontPt), &fDevice);
        const QFontMetricsF bold(PrintFont(kFontPt, true), &fDevice);
        double factor = 1;
        const auto fit = [&](const QStringList& cells, const QFontMetricsF& m) {
            for (int c = 0; c < kColumns && c < cells.size(); ++c) {
                const double room = Px(fColumnX[c + 1] - fColumnX[c] - 2 * kPadPt);
                const double wide = m.horizontalAdvance(cells[c]);
                if (wide > room) factor = std::min(factor, room / wide);
            }
        };
        for (const tScheduleLine& line : fDoc.Lines) fit(PrintedCells(line), plain);
        fit(PrintedTotals(fDoc.Totals), bold);
        return std::max(kMinFontPt, kFontPt * factor);
    }

    void Text(const QRectF& r, int flags, const QString& text)
    {
        fPainter.drawText(r, flags, text);
    }

    void Rule(double yPt, double widthPt, const QColor& colour)
    {
        fPainter.setPen(QPen(colour, Px(widthPt)));
        fPainter.drawLine(QPointF(0, Px(yPt)), QPointF(Px(fWidthPt), Px(yPt)));
        fPainter.setPen(Qt::black);
    }

    double PaintIntro()
    {
        double y = 0;
        const QFont title = PrintFont(kTitleFontPt, true);
        fPainter.setFont(title);
        const QString titleText = QFontMetricsF(title, &fDevice).elidedText(fDoc.Title, Qt::ElideRight, Px(fWidthPt));
        Text(Rect(0, y, fWidthPt, kTitlePt), Qt::AlignLeft | Qt::AlignVCenter, titleText);
        y += kTitlePt;

        const QFont plain = PrintFont(kFontPt);
        const QFont bold = PrintFont(kFontPt, true);
        const QFontMetricsF m(plain, &fDevice);
        double labelW = 0;
        for (const auto* fields : {&fDoc.Params, &fDoc.Summary})
            for (const tPrintField& f : *fields) labelW = std::max(labelW, m.horizontalAdvance(f.Label + QStringLiteral(":")));
        const double valueX = labelW / fScale + 2 * kPadPt;
        for (const auto* fields : {&fDoc.Params, &fDoc.Summary}) {
            for (const tPrintField& f : *fields) {
                fPainter.setFont(plain);
                Text(Rect(0, y, valueX, kFieldPt), Qt::AlignLeft | Qt::AlignVCenter, f.Label + QStringLiteral(":"));
                fPainter.setFont(bold);
                Text(Rect(valueX, y, fWidthPt - valueX, kFieldPt), Qt::AlignLeft | Qt::AlignVCenter, f.Value);
                y += kFieldPt;
            }
            y += kGapPt;
        }
        return y;
    }

    void Cells(double y, const QStringList& cells)
    {
        for (int c = 0; c < kColumns && c < cells.size(); ++c) {
            const double x = fColumnX[c] + kPadPt;
            const double w = fColumnX[c + 1] - fColumnX[c] - 2 * kPadPt;
            const int align = c == 0 ? Qt::AlignHCenter : Qt::AlignRight;
            Text(Rect(x, y, w, kRowPt), align | Qt::AlignVCenter, cells[c]);
        }
    }

    double PaintHeader(double y)
    {
        fPainter.fillRect(Rect(0, y, fWidthPt, kHeadPt), kHeadBackground);
        fPainter.setFont(PrintFont(kFontPt, true));
        const QStringList head = PrintedHeader();
        for (int c = 0; c < kColumns; ++c) {
            const double x = fColumnX[c] + kPadPt;
            const double w = fColumnX[c + 1] - fColumnX[c] - 2 * kPadPt;
            Text(Rect(x, y, w, kHeadPt), Qt::AlignCenter | Qt::TextWordWrap, head[c]);
        }
        Rule(y + kHeadPt, 0.8, Qt::black);
        return y + kHeadPt;
    }

    void PaintPage(const tPrintPage& page, int number, int count)
    {
        double y = number == 1 ? PaintIntro() : 0;
        y = PaintHeader(y);
        const QFont plain = PrintFont(fTablePt);
        const QFont italic = PrintFont(fTablePt, false, true);
        for (int i = page.First; i < page.First + page.Count; ++i) {
            const tScheduleLine& line = fDoc.Lines[size_t(i)];
            // Early payments stand out as in the grid; a test payment is
            // slanted there and here, and says so.
            if (line.Metod != 0) fPainter.fillRect(Rect(0, y, fWidthPt, kRowPt), kEarlyBackground);
            fPainter.setFont(line.Test ? italic : plain);
            Cells(y, PrintedCells(line));
            y += kRowPt;
            if (i + 1 < page.First + page.Count) Rule(y, 0.3, kRule);
        }
        if (page.Totals) {
            Rule(y, 0.8, Qt::black);
            fPainter.setFont(PrintFont(fTablePt, true));
            Cells(y, PrintedTotals(fDoc.Totals));
        }

        const QFont foot = PrintFont(kFooterFontPt);
        fPainter.setFont(foot);
        const double footY = fHeightPt - kFooterPt;
        const QString pageText = QStringLiteral("стр. %1 из %2").arg(number).arg(count);
        const QFontMetricsF m(foot, &fDevice);
        const double pageW = m.horizontalAdvance(pageText) / fScale + 2 * kPadPt;
        Text(Rect(fWidthPt - pageW, footY, pageW, kFooterPt), Qt::AlignRight | Qt::AlignBottom, pageText);
        const QString name = m.elidedText(fDoc.Title, Qt::ElideRight, Px(fWidthPt - pageW - 2 * kPadPt));
        Text(Rect(0, footY, fWidthPt - pageW, kFooterPt), Qt::AlignLeft | Qt::AlignBottom, name);
    }

    QPagedPaintDevice& fDevice;
    const tPrintedSchedule& fDoc;
    const double fScale;
    QPainter fPainter;
    double fWidthPt = 0;
    double fHeightPt = 0;
    double fColumnX[kColumns + 1] = {};
    double fTablePt = kFontPt;
};

} // namespace

tPrintedSchedule PrintedSchedule(const tKredit& k, const QString& name)
{
    tPrintedSchedule doc;
    const QString trimmed = name.trimmed();
    doc.Title = trimmed.isEmpty() ? QStringLiteral("График платежей")
                                  : QStringLiteral("График платежей: ") + trimmed;
    doc.Params = {
        {QStringLiteral("Сумма кредита"), FormatCurrency2(Currency::FromUnits(k.GetSumma()))},
        {QStringLiteral("Годовая ставка"), FormatGeneral(k.GetGodStavka()) + QStringLiteral(" %")},
        {QStringLiteral("Срок кредита"), QStringLiteral("%1 мес.").arg(k.GetSrok())},
        {QStringLiteral("Дата оформления"), FormatDate(k.GetData())},
    };
    const int last = ScheduleLastLine(k);
    bool early = false;
    for (int i = 1; i <= last; ++i) {
        doc.Lines.push_back(ScheduleLine(k, i));
        early = early || doc.Lines.back().Metod != 0;
    }
    doc.Totals = ScheduleTotals(k);
    // The log's figures under the log's names.
    doc.Summary = {
        {QStringLiteral("Ежемесячный платеж"), FormatCurrency2(k.GetSa())},
        {QStringLiteral("Полная стоимость кредита"), FormatCurrency2(k.GetS())},
        {QStringLiteral("Переплата"), FormatCurrency2(k.GetSp())},
    };
    if (early) {
        doc.Summary.push_back({QStringLiteral("Новая полная стоимость кредита"), FormatCurrency2(k.GetNovS())});
        // The saving is counted from the rows of the schedule without
        // repayments, whose last month pays the rest, not from the annuity
        // formula's "Переплата" above: show that figure, so the two lines
        // below it subtract to the saving on paper.
        doc.Summary.push_back({QStringLiteral("Переплата по графику без досрочных"), FormatCurrency2(k.BarePereplata())});
        doc.Summary.push_back({QStringLiteral("Новое значение переплаты"), FormatCurrency2(k.GetNovSp())});
        doc.Summary.push_back({QStringLiteral("Экономия"), FormatCurrency2(k.BarePereplata() - k.GetNovSp())});
    }
    const QString psk = PskText(k);
    if (!psk.isEmpty()) doc.Summary.push_back({QStringLiteral("Полная стоимость кредита (ПСК)"), psk});
    doc.Summary.push_back({QStringLiteral("Состояние"), tKredit::StatusText(k.GetPogashen())});
    return doc;
}

QStringList PrintedCells(const tScheduleLine& line)
{
    QString num = ScheduleNumText(line);
    if (line.Test) num += QStringLiteral(" тест");
    return {num, FormatDate(line.DataWS), FormatCurrency2(line.Telo), FormatCurrency2(line.ProcentOkr),
            FormatCurrency2(line.Platez), FormatCurrency2(line.OstatokOkr)};
}

QStringList PrintedTotals(const tScheduleTotals& totals)
{
    return {QStringLiteral("Итого"), QString(), FormatCurrency2(totals.Telo), FormatCurrency2(totals.ProcentOkr),
            FormatCurrency2(totals.Platez), QString()};
}

QStringList PrintedHeader()
{
    return {QStringLiteral("Номер платежа"), QStringLiteral("Дата"), QStringLiteral("Тело кредита"),
            QStringLiteral("Проценты"), QStringLiteral("К оплате"), QStringLiteral("Остаток")};
}

QPageLayout SchedulePageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

std::vector<tPrintPage> SchedulePages(const tPrintedSchedule& doc, double areaHeightPt)
{
    std::vector<tPrintPage> pages;
    const int lines = int(doc.Lines.size());
    int next = 0;
    for (;;) {
        const double intro = pages.empty() ? IntroPt(doc) : 0;
        int room = LinesIn(areaHeightPt - kFooterPt - intro - kHeadPt);
        tPrintPage page;
        page.First = next;
        page.Count = std::min(room, lines - next);
        room -= page.Count;
        next += page.Count;
        // The totals line stays with the last line when it fits; otherwise
        // it opens a page of its own under the header.
        page.Totals = next == lines && room > 0;
        pages.push_back(page);
        if (page.Totals) return pages;
    }
}

void PaintSchedule(QPagedPaintDevice& device, const tPrintedSchedule& doc)
{
    tPagePainter(device, doc).Paint();
}

QByteArray SchedulePdfBytes(const tPrintedSchedule& doc)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageLayout(SchedulePageLayout());
        writer.setTitle(doc.Title);
        writer.setCreator(QStringLiteral("Вельмора"));
        PaintSchedule(writer, doc);
    }
    return buffer.data();
}

void WriteSchedulePdf(const QString& path, const tPrintedSchedule& doc)
{
    WriteWholeFile(path, SchedulePdfBytes(doc));
}

QString ProposedPdfName(const QString& kreditName)
{
    // The CSV export's rules for the name, with the PDF's suffix.
    QString name = ProposedCsvName(kreditName);
    name.chop(int(QStringLiteral(".csv").size()));
    return name + QStringLiteral(".pdf");
}
