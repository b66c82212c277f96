#include "framework/data/common/dynlib.h"
#include "framework/data/common/exportdef.h"

using HostValueFn = int (*)();

// The host's answer plus one, or -1 when the host has no such export.
TARN_EXPORT int BindProbeAnswer()
{
    auto host = FindHostExportAs<HostValueFn>("HostProbeValue");
    return host ? host() + 1 : -1;
}

// Writes a text into the caller's buffer, as every export with an error text does.
TARN_EXPORT int BindProbeEcho(const char16_t* text, char16_t* errText, int errTextSize)
{
    ToExportText(QStringLiteral("回显:") + FromExportText(text), errText, errTextSize);
    return 0;
}

// Not exported: must stay invisible to dlsym.
int BindProbeHidden()
{
    return 7;
}
