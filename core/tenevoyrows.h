#pragma once
// One loan's shadow account as the stores hold it: its rows in date order in
// a plain vector. A schedule is computed forward in time, so each period
// reads the balance at its own end date, which is at or after the last row,
// and then writes a row for that date: both at the end of the vector, in
// constant time. A date earlier than the last row (a repayment recomputing
// a past period) is found by binary search and inserted in place.

#include "core/storedrows.h"

#include <algorithm>
#include <vector>

class tTenevoyRows {
public:
    // The row with the latest date not later than date; nullptr when none.
    const tTenevoyRow* AtOrBefore(TDateTime date) const
    {
        if (fRows.empty()) return nullptr;
        if (fRows.back().lData <= date) return &fRows.back();
        const auto it = std::upper_bound(fRows.begin(), fRows.end(), date,
                                         [](TDateTime d, const tTenevoyRow& r) { return d < r.lData; });
        return it == fRows.begin() ? nullptr : &*(it - 1);
    }

    // The balance of date, inserted or replaced.
    void Put(TDateTime date, Currency v)
    {
        if (fRows.empty() || fRows.back().lData < date) {
            fRows.push_back({date, v});
            return;
        }
        const auto it = LowerBound(date);
        if (it != fRows.end() && it->lData == date) it->lOstatok = v;
        else fRows.insert(it, {date, v});
    }

    // The rows [first, last) put in turn: those in date order after the
    // last row held are added at once.
    void PutAll(const tTenevoyRow* first, const tTenevoyRow* last)
    {
        const tTenevoyRow* p = first;
        for (const tTenevoyRow* back = fRows.empty() ? nullptr : &fRows.back(); p != last; back = p++)
            if (back && !(back->lData < p->lData)) break;
        fRows.insert(fRows.end(), first, p);
        for (; p != last; ++p) Put(p->lData, p->lOstatok);
    }

    // The balance of date when it has a row (an UPDATE: nothing otherwise).
    void Update(TDateTime date, Currency v)
    {
        if (!fRows.empty() && fRows.back().lData == date) {
            fRows.back().lOstatok = v;
            return;
        }
        const auto it = LowerBound(date);
        if (it != fRows.end() && it->lData == date) it->lOstatok = v;
    }

    void Erase(TDateTime date)
    {
        const auto it = LowerBound(date);
        if (it != fRows.end() && it->lData == date) fRows.erase(it);
    }

    void Clear() { fRows.clear(); }
    // Room for n rows more.
    void Reserve(size_t n) { fRows.reserve(fRows.size() + n); }
    bool Empty() const { return fRows.empty(); }
    // In date order.
    const std::vector<tTenevoyRow>& Rows() const { return fRows; }

private:
    std::vector<tTenevoyRow>::iterator LowerBound(TDateTime date)
    {
        return std::lower_bound(fRows.begin(), fRows.end(), date,
                                [](const tTenevoyRow& r, TDateTime d) { return r.lData < d; });
    }

    std::vector<tTenevoyRow> fRows;
};
