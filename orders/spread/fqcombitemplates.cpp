#include "orders/spread/fqcombitemplates.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orders {

namespace {

// An integer as the template manager writes it: thousands commas dropped; anything else 0.
std::int32_t Number(QString Text)
{
    Text.remove(QLatin1Char(','));
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

}  // namespace

QString SpreadTemplateFile()
{
    return ProgramFile(QStringLiteral("config\\spreadingtrade\\combiinfo.ini"));
}

std::vector<FQCombiInfo> ReadSpreadTemplates(const QString& Path, const QString& OperatorNo)
{
    std::vector<FQCombiInfo> out;
    IniFile ini(Path);
    for (const QString& section : ini.sections()) {
        // The name may hold a "-" of its own: number and operator are the last two parts.
        QStringList parts = section.split(QLatin1Char('-'));
        if (parts.size() < 3 || parts.last().trimmed() != OperatorNo)
            continue;
        bool ok = false;
        const int id = parts[parts.size() - 2].trimmed().toInt(&ok);
        if (!ok)
            continue;
        FQCombiInfo t;
        t.CombiId = id;
        t.Operator = parts.last().trimmed();
        parts.resize(parts.size() - 2);
        t.CombiName = parts.join(QLatin1Char('-'));
        for (const auto& [key, value] : ini.entries(section)) {
            if (key.compare(QLatin1String("combiinfo"), Qt::CaseInsensitive) == 0) {
                const QStringList info = value.split(QLatin1Char(','));
                const auto part = [&info](int i) { return i < info.size() ? info[i] : QString(); };
                t.InfoMark = Number(part(0));
                t.FutureLots = Number(part(1));
                t.SaveDate = Number(part(2));
                t.SaveTime = Number(part(3));
                t.Remark = info.size() > 4 ? info.mid(4).join(QLatin1Char(',')) : QString();
                continue;
            }
            const int comma = value.indexOf(QLatin1Char(','));
            const QString code = (comma < 0 ? value : value.left(comma)).trimmed();
            if (code.isEmpty())
                continue;
            t.StockInfos.push_back({code, comma < 0 ? 0 : Number(value.mid(comma + 1))});
        }
        out.push_back(std::move(t));
    }
    return out;
}

void InstallDemoSpreadTemplates()
{
    const QString path = SpreadTemplateFile();
    if (QFileInfo::exists(path) || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    IniFile ini(path);
    ini.writeString(QStringLiteral("石化民生-1-3"), QStringLiteral("combiinfo"),
                    QStringLiteral("x,1,20261230,93000,演示模板"));
    ini.writeString(QStringLiteral("石化民生-1-3"), QStringLiteral("stock1"), QStringLiteral("600028SS,1000"));
    ini.writeString(QStringLiteral("石化民生-1-3"), QStringLiteral("stock2"), QStringLiteral("600016SS,500"));
    ini.writeString(QStringLiteral("民生银行-2-3"), QStringLiteral("combiinfo"),
                    QStringLiteral("x,2,20261230,93000,演示模板"));
    ini.writeString(QStringLiteral("民生银行-2-3"), QStringLiteral("stock1"), QStringLiteral("600016SS,1,000"));
    ini.save();
}

QStringList SpreadTemplateItems(const std::vector<FQCombiInfo>& Templates)
{
    std::vector<const FQCombiInfo*> sorted;
    for (const FQCombiInfo& t : Templates)
        sorted.push_back(&t);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const FQCombiInfo* a, const FQCombiInfo* b) { return a->CombiId < b->CombiId; });
    QStringList items;
    for (const FQCombiInfo* t : sorted)
        items << QString::number(t->CombiId) + QLatin1Char('|') + t->CombiName;
    return items;
}

}  // namespace orders
