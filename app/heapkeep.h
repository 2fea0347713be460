#pragma once
// The program keeps the memory a command frees for the next command.
//
// A schedule's rows, their interest explanations and the copies on their
// way to the store are several hundred KiB for a 30-year loan and several
// MiB for the longest term, all freed when the command ends. By default the
// C library gives such memory back to the system at once (large blocks are
// mapped and unmapped one by one, the top of the heap is trimmed past
// 128 KiB), and the next command faults every page in again: for the
// longest schedules that was about half of the engine's time. The freed
// memory stays with the process instead, up to tens of MiB, about what the
// largest command uses anyway.

namespace HeapKeep {

// Called once at the start of main, before any thread starts.
void Apply();

} // namespace HeapKeep
