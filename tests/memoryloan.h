#pragma once
// The engine on the in-memory store: what a started program holds, without a
// database or a program folder. Members are named as tSession's, so a test
// reads the same either way.

#include "calendar/calendar.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "engine/kredit.h"
#include "tests/memoryport.h"
#include "tests/testsupport.h"

struct tMemorySession {
    tFakeView View;
    tSettings Settings;
    tCalendar Calendar;
    tMemoryPort Port;
    tKredit Kredit;
    tEngine Engine{Kredit, Port, Settings, View};

    tMemorySession()
    {
        Kredit.SetView(&View);
        Kredit.SetSettings(&Settings);
        Kredit.SetCalendar(&Calendar);
        Kredit.SetStore(&Port);
        Engine.VersionText = QStringLiteral("1.1.5");
        // A program that holds no loan yet starts on loan 1.
        Engine.SelNumKredit = 1;
        Kredit.fNumKredit = 1;
    }
    tMemorySession(const tMemorySession&) = delete;
    tMemorySession& operator=(const tMemorySession&) = delete;
};
