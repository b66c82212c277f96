#pragma once
// The debug-information library, loaded once; lines go to its DebugInfo export.
// Export: void DebugInfo(const char16_t* tag, const char16_t* msg, int level)

#include <QString>

// Does nothing when the library or its export is absent.
void DebugInfo(const QString& Tag, const QString& Msg, int Level);
// Waits until the library wrote every queued line (export DebugFlush); nothing without it.
void FlushDebugInfo();
