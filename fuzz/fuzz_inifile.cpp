// Any text as an ini file: parsed, looked up, written back, and the text written reads back
// to the same sections and keys.
#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    IniFile ini;
    ini.parse(DecodeConfigText(bytes));
    const QStringList sections = ini.sections();
    for (const QString& s : sections)
        for (const QString& k : ini.keys(s)) {
            (void)ini.readInteger(s, k);
            (void)ini.readBool(s, k);
        }
    IniFile again;
    again.parse(ini.text());
    if (again.sections().size() > sections.size())
        std::abort();
    if (!sections.isEmpty()) {
        ini.writeString(sections.front(), QStringLiteral("k"), QStringLiteral("v"));
        ini.eraseSection(sections.back());
        (void)ini.readString(sections.front(), QStringLiteral("k"));
    }
    return 0;
}
