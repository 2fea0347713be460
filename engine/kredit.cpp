#include "engine/kredit.h"

#include "core/settings.h"
#include "engine/kreditport.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

void tKredit::SetPogashen(bool b)
{
    fPogashen = b;
    TouchAll();
}

QString tKredit::StatusText(bool pogashen)
{
    return pogashen ? QStringLiteral("Кредит погашен") : QStringLiteral("Кредит в процессе погашения");
}

// ---- Coefficients -------------------------------------------------------

Currency tKredit::CalcEfProcent()
{
    const long double monthly = 1.0L + fGodStavka.ToLD() / 1200.0L;
    const Currency e = Currency::FromValueLD((powl(monthly, 12) - 1.0L) * 100.0L);
    fEfProcent = RoundHalfAway2(e);
    return fEfProcent;
}

double tKredit::CalcP()
{
    fP = static_cast<double>(fGodStavka.ToLD() / 1200.0L);
    return fP;
}

double tKredit::CalcA()
{
    const double a = static_cast<double>(powl(1.0L + static_cast<long double>(fP), fSrok));
    if (fSrok == 0)
        fA = 0;                       // no term, no payment: never infinity
    else if (IsRassrochka() || a - 1.0 == 0.0)
        fA = 1.0 / fSrok;             // the amount in equal parts (the limit of the annuity as p -> 0)
    else
        fA = static_cast<double>(static_cast<long double>(fP) * a / (static_cast<long double>(a) - 1.0L));
    return fA;
}

Currency tKredit::CalcSa()
{
    if (IsRassrochka() && fSrok > 0) {
        // Raised to a whole kopeck, so the last payment, which takes the
        // remainder, is never the largest: 100 000 / 12 gives 8 333,34.
        const int64_t kopecks = (static_cast<int64_t>(fSumma) * 100 + fSrok - 1) / fSrok;
        fSa = Currency::FromRaw(kopecks * 100);
        return fSa;
    }
    fSa = Okrugl(2, Currency::FromValueLD(static_cast<long double>(fSumma) * fA));
    return fSa;
}

Currency tKredit::CalcS()
{
    // Without interest the payments add up to the amount exactly.
    if (IsRassrochka() && fSrok > 0) {
        fS = Currency::FromUnits(fSumma);
        return fS;
    }
    fS = Okrugl(2, Currency::FromValueLD(static_cast<long double>(fSumma) * fA * fSrok));
    return fS;
}

Currency tKredit::OkruglNovPlatez(Currency v) const
{
    return IsRassrochka() ? CeilKopeck(v) : RoundHalfAway2(v);
}

Currency tKredit::CalcSp()
{
    fSp = Okrugl(2, fS - Currency::FromUnits(fSumma));
    return fSp;
}

// ---- Schedule -------------------------------------------------------------

void tKredit::SetPlatezCount(int n)
{
    fPlatez.resize(static_cast<size_t>(n));
    TouchAll();
}

void tKredit::CopyPlatez(int dest, int src)
{
    fPlatez[dest] = fPlatez[src];
    TouchAll();
}

std::shared_ptr<tProcentExplain> tKredit::NewExplain()
{
    tExplainPool& pool = fExplain;
    if (pool.Next >= pool.Size) return std::make_shared<tProcentExplain>();
    // Made in its place in the block; shares the block's ownership, points
    // at the one record.
    tProcentExplain* record = new (&pool.Block[pool.Next++]) tProcentExplain();
    return std::shared_ptr<tProcentExplain>(pool.Block, record);
}

std::shared_ptr<const tProcentExplain> tKredit::MakeExplain(const tProcentExplain& why)
{
    std::shared_ptr<tProcentExplain> record = NewExplain();
    *record = why;
    return record;
}

tKredit::tExplainBlock::tExplainBlock(tKredit& k, int n) : fK(k)
{
    // Raw storage: a record is made when a row's interest is set, and none
    // needs destroying.
    static_assert(std::is_trivially_destructible_v<tProcentExplain>);
    tExplainPool& pool = fK.fExplain;
    pool.Size = std::max(n, 0);
    pool.Block = std::shared_ptr<tProcentExplain[]>(
        static_cast<tProcentExplain*>(::operator new(sizeof(tProcentExplain) * static_cast<size_t>(pool.Size))),
        [](tProcentExplain* p) { ::operator delete(p); });
    pool.Next = 0;
}

tKredit::tExplainBlock::~tExplainBlock()
{
    tExplainPool& pool = fK.fExplain;
    pool.Block.reset();
    pool.Next = 0;
    pool.Size = 0;
}

void tKredit::InitPlatez(int i)
{
    // The dates count the early rows before row i only.
    InitPlatez(i, CalcDataPlatez(i), CalcSa());
}

void tKredit::InitPlatez(int i, std::pair<TDateTime, TDateTime> dates, Currency sa)
{
    tPlatezItem& r = fPlatez[i];
    const bool kindChanged = r.lDosroch != 0;
    r.lNum = static_cast<uint16_t>(i);
    r.lDosroch = 0;
    r.lDataWS = dates.first;
    r.lDataNS = dates.second;
    r.lOstatok = Currency();
    r.lOstatokKonec = Currency();
    r.lProcent = Currency();
    r.lNachislProc = Currency();
    r.lNeoplProc = Currency();
    r.lTest = false;
    r.lDopoln.clear();
    r.Explain.reset();
    r.lEzemesPlatez = sa;
    r.lEzemesPlatezDo = sa;
    if (kindChanged || fPogashen) TouchAll();
    else Touch(i);
}

void tKredit::StartPlatez(int n)
{
    fPlatez.clear();
    fPlatez.reserve(static_cast<size_t>(std::max(n, 1)));
    fPlatez.emplace_back();
    TouchAll();
}

void tKredit::AppendPlatez(std::pair<TDateTime, TDateTime> dates, Currency sa)
{
    const int i = PlatezCount();
    tPlatezItem& r = fPlatez.emplace_back();
    r.lNum = static_cast<uint16_t>(i);
    r.lDataWS = dates.first;
    r.lDataNS = dates.second;
    r.lEzemesPlatez = sa;
    r.lEzemesPlatezDo = sa;
    if (fPogashen) TouchAll();
    else Touch(i);
}

std::pair<TDateTime, TDateTime> tKredit::CalcDataPlatez(int i) const
{
    if (i == 0) return {fData, fData};
    const int k = i - CountDosrDo(i - 1);
    const TDateTime ns = IncMonth(fData, k);
    return {WorkingDayFrom(Calendar(), fSettings && fSettings->UseCalendar, ns), ns};
}

TDateTime tKredit::PlatezDay(int m) const
{
    return WorkingDayFrom(Calendar(), fSettings && fSettings->UseCalendar, IncMonth(fData, m));
}

int tKredit::FindLastPlatez() const
{
    int last = 0;
    if (fSrok == 0) {
        last = 0;
    } else if (fPogashen) {
        // The payoff cut the rows after the one that paid the loan off: it
        // is the last row that pays anything. A row before it may pay
        // nothing (at 0 % the month after a repayment owes no interest), so
        // the search runs from the end.
        int i = PlatezCount() - 1;
        while (i > 0 && fPlatez[i].lEzemesPlatez.Raw() <= 0)
            --i;
        last = std::max(i, 0);
    } else {
        last = fTekSrok;
        for (const tPlatezItem& r : fPlatez)
            if (r.lDosroch == 1 || r.lDosroch == 5) ++last;
    }
    fLastCache = last;
    return last;
}

int tKredit::IndexByNum(int num) const
{
    for (int i = 0; i < PlatezCount(); ++i)
        if (fPlatez[i].lNum == num) return i;
    return -1;
}

// Every row asks for its dates, and its dates for the early rows before
// it: the counts are kept as a prefix, extended on demand and cut back by
// every row change (Touch), so a schedule costs linear time, not quadratic.
int tKredit::CountDosrDo(int n) const
{
    if (n > PlatezCount() || n <= 0) return 0;
    if (fDosrPrefix.size() < fPlatez.size() + 1) fDosrPrefix.resize(fPlatez.size() + 1);
    if (fDosrValid == 0) {
        fDosrPrefix[0] = 0;
        fDosrValid = 1;
    }
    for (int k = fDosrValid; k <= n; ++k)
        fDosrPrefix[k] = fDosrPrefix[k - 1] + (fPlatez[k - 1].lDosroch != 0 ? 1 : 0);
    if (n + 1 > fDosrValid) fDosrValid = n + 1;
    return fDosrPrefix[n];
}

int tKredit::CountGrafDo(int n) const
{
    if (n > PlatezCount() || n <= 0) return 0;
    return n - CountDosrDo(n);
}

void tKredit::SetDosroch(int i, int k)
{
    uint8_t& kind = fPlatez[i].lDosroch;
    const bool umensh = kind == 5 || kind == 6;
    switch (k) {
    case 0: kind = 0; break;
    case 1: kind = umensh ? 5 : 1; break;
    case 2: kind = umensh ? 6 : 2; break;
    case 5:
    case 6: kind = static_cast<uint8_t>(k); break;
    default: return;
    }
    TouchAll();
}

void tKredit::SetUmenshPlatez(int i, bool flag)
{
    uint8_t& kind = fPlatez[i].lDosroch;
    if (flag) {
        if (kind == RowKind::SeparateSrok) kind = RowKind::SeparatePlatez;
        else if (kind == RowKind::MergedSrok) kind = RowKind::MergedPlatez;
    } else {
        if (kind == RowKind::SeparatePlatez) kind = RowKind::SeparateSrok;
        else if (kind == RowKind::MergedPlatez) kind = RowKind::MergedSrok;
    }
    TouchAll();
}

int tKredit::PlatezMetod(int i) const
{
    if (i < 0 || i >= PlatezCount()) return RowClass::None;
    return KindToMetod(fPlatez[i].lDosroch);
}

int tKredit::KindToMetod(int k)
{
    switch (k) {
    case RowKind::SeparateSrok:
    case RowKind::SeparatePlatez: return RowClass::Separate;
    case RowKind::MergedSrok:
    case RowKind::MergedPlatez: return RowClass::Merged;
    default: return RowClass::Scheduled;
    }
}

// ---- Balances -------------------------------------------------------------

Currency tKredit::TeloKr(int i) const
{
    return TeloKrFrom(i, LastPlatez());
}

tOstatokNach tKredit::OstatokNach(int i) const
{
    // exact(0) = the amount; exact(k) = exact(k - 1) - TeloKr(k - 1).
    if (fOstCache.size() < fPlatez.size() + 1) fOstCache.resize(fPlatez.size() + 1);
    const int last = LastPlatez();
    if (fCacheValid == 0) {
        fOstCache[0] = Currency::FromUnits(fSumma);
        fCacheValid = 1;
    }
    for (int k = fCacheValid; k <= i; ++k) {
        fOstCache[k] = fOstCache[k - 1] - TeloKrFrom(k - 1, last);
        fCacheValid = k + 1;
    }
    const Currency exact = fOstCache[i];
    return {Okrugl(2, exact), exact};
}

Currency tKredit::SumPlatez() const
{
    Currency s;
    for (const tPlatezItem& r : fPlatez) s += r.lEzemesPlatez;
    return s;
}

Currency tKredit::BarePereplata() const
{
    if (!fBareSchedule) return fSp;
    Currency total;
    for (const tBareLine& line : fBareSchedule->Lines) total += line.Platez;
    return Okrugl(2, total - Currency::FromUnits(fBareSchedule->Summa));
}

void tKredit::KeepBare()
{
    auto bare = std::make_shared<tBareSchedule>();
    bare->Summa = fSumma;
    bare->Srok = fSrok;
    bare->Sa = fSa;
    bare->Sp = fSp;
    // Rows 1 .. count - 1 are months 1 .. count - 1: a bare schedule has
    // no early rows, so a month opens on the balance the row before left.
    bare->Lines.reserve(fPlatez.size());
    for (size_t i = 1; i < fPlatez.size(); ++i)
        bare->Lines.push_back({fPlatez[i - 1].lOstatok, fPlatez[i].lProcent, fPlatez[i].lEzemesPlatez});
    fBareSchedule = std::move(bare);
}

// ---- Shadow account -------------------------------------------------------

Currency tKredit::TenevoyOstatok(TDateTime date)
{
    const auto row = fStore->TenevoyAtOrBefore(fNumKredit, date);
    return row ? row->lOstatok : Currency();
}

void tKredit::TenevoyZapis(Currency v, TDateTime date)
{
    if (v.Raw() < 0) v = Currency();
    const auto row = fStore->TenevoyAtOrBefore(fNumKredit, date);
    if (row && row->lData == date)
        fStore->TenevoyUpdate(fNumKredit, date, v);
    else
        fStore->TenevoyInsert(fNumKredit, date, v);
}

Currency tKredit::TenevoyProc(Currency interest, TDateTime date, tTenevoyStep* step)
{
    // One read serves both the balance and whether the date has its own row;
    // nothing changes the account between them.
    const auto row = fStore->TenevoyAtOrBefore(fNumKredit, date);
    const tTenevoyStep s = TenevoyStep(row ? row->lOstatok : Currency(), interest);
    if (row && row->lData == date)
        fStore->TenevoyUpdate(fNumKredit, date, s.Posle);
    else
        fStore->TenevoyInsert(fNumKredit, date, s.Posle);
    if (step) *step = s;
    return s.Add;
}
