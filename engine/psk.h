#pragma once
// ПСК: the full cost of credit in percent per year, as the federal law of
// 21.12.2013 No. 353-FZ "О потребительском кредите (займе)", art. 6, defines
// it (the derivation is in psk.cpp). Computed from dated cash flows, so it
// is the same whatever produced them: a new loan's schedule, the schedule
// after early repayments, or a list a test writes by hand.

#include "core/currency.h"
#include "core/datetime.h"

#include <QString>
#include <optional>
#include <vector>

class tKredit;

// One payment between lender and borrower: the loan paid out is negative,
// what the borrower pays back is positive.
struct tCashFlow {
    TDateTime Data;
    Currency Summa;
    friend bool operator==(const tCashFlow&, const tCashFlow&) = default;
};

// The ПСК of the flows in percent per year to three decimals (a rate, held
// as money like every rate: 14,5 % is 14.5000). The first flow is the issue
// and fixes the base periods; the rest may come in any order. nullopt when
// the flows have no rate: fewer than two, or the equation has no root (all
// of one sign).
std::optional<Currency> CalcPsk(const std::vector<tCashFlow>& flows);

// The flows of the loan's schedule as it stands: the amount paid out on the
// issue date, then every row's payment on its working-day date. A test
// payment counts like any other: the rows after it are computed with it, and
// without it they would be no loan's payments at all.
std::vector<tCashFlow> KreditFlows(const tKredit& k);

// The ПСК of the flows last asked for, kept: one command asks for the ПСК
// of its schedule more than once (beside the first log line, again in the
// summary of a loan that ends before its term), and solving it is most of
// what reading the schedule costs. Kept by its flows, so a changed schedule
// is solved again, whatever changed it.
class tPskMemo {
public:
    std::optional<Currency> Psk(std::vector<tCashFlow> flows);

private:
    bool fHas = false;
    std::vector<tCashFlow> fFlows;
    std::optional<Currency> fPsk;
};

// "Полная стоимость кредита (ПСК): 15,500 % годовых" for the loan's schedule
// as it stands; empty when it has no rate.
QString PskLine(const tKredit& k, tPskMemo& memo);
// Its value alone: "15,500 % годовых"; empty when it has no rate.
QString PskText(const tKredit& k);
