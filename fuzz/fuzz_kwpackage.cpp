// Tag text: any text parses without a fault, and items without angle brackets come back whole.
#include "framework/data/common/gbktext.h"
#include "framework/data/middleware/kwpackage.h"

#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = GbkDecode(QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size)));
    TkwPackage parsed = TkwPackage::CreateFromText(text);
    for (int i = 0; i < parsed.Count(); ++i) {
        QString v;
        int n = 0;
        if (!parsed.GetValue(parsed.Item(i).Name, v))
            abort();
        parsed.GetIntValue(parsed.Item(i).Name, n);
    }
    TkwPackage::CreateFromText(parsed.GetText());

    // Names and values cut from the input at '|', brackets removed.
    TkwPackage built;
    QString clean = text;
    clean.remove(u'<').remove(u'>');
    const QStringList parts = clean.split(u'|');
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        built.SetValue(parts[i], parts[i + 1]);
    const TkwPackage back = TkwPackage::CreateFromText(built.GetText());
    if (back.Count() != built.Count())
        abort();
    for (int i = 0; i < back.Count(); ++i)
        if (back.Item(i).Name != built.Item(i).Name || back.Item(i).Value != built.Item(i).Value)
            abort();
    return 0;
}
