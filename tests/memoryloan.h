#pragma once
// The engine on the in-memory store: what a started program holds, without a
// database or a program folder. Members are named as tSession's (Commands(),
// Kredit, Store, Settings, Calendar), so a test reads the same either way;
// a command's transaction is a tPortScope on *Store.

#include "calendar/calendar.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/kredit.h"
#include "tests/memoryport.h"
#include "tests/testsupport.h"

#include <memory>

struct tMemorySession {
    tFakeView View;
    tSettings Settings;
    tCalendar Calendar;
    tMemoryPort Port;
    tMemoryPort* const Store = &Port;
    tKredit Kredit;
    std::unique_ptr<tEngine> Engine = std::make_unique<tEngine>(Kredit, Port, Settings, View);
    tEngine& Commands() { return *Engine; }

    tMemorySession()
    {
        Kredit.SetSettings(&Settings);
        Kredit.SetCalendar(&Calendar);
        Kredit.SetStore(&Port);
        Engine->VersionText = QStringLiteral("1.1.5");
        // A program that holds no loan yet starts on loan 1.
        Engine->SelNumKredit = 1;
    }
    // "Расчет" of a new loan with these inputs.
    tRaschetResult Raschet(const char* summa, const char* stavka, const char* srok, const char* data)
    {
        tKreditInput in;
        in.Summa = QString::fromLatin1(summa);
        in.GodStavka = QString::fromLatin1(stavka);
        in.Srok = QString::fromLatin1(srok);
        in.Data = D(data);
        return Engine->ButtonRaschet(in);
    }

    tMemorySession(const tMemorySession&) = delete;
    tMemorySession& operator=(const tMemorySession&) = delete;
};
