/*
 * Reads strategy templates from an ini file into memory and writes each change straight back.
 * Every mutator follows the same path: load the file, find the template, change a fresh IniFile,
 * save it, load again. The memory copy is therefore rebuilt around each write and is never edited
 * in place. Load and SectionOf must agree on the section name, because that name alone carries the
 * template's name, number and operator.
 */
#include "orders/multiaccount/localmodelstore.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/progdir.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace orders {

namespace {

const QString kInfoKey = QStringLiteral("combiinfo");
const QString kStockKey = QStringLiteral("stock");

// Creates the folder first, since the save may be the first one on this machine. The throw leaves
// the caller before its second Load, so the list in memory keeps what was read before the failed
// write.
void Save(const IniFile& Ini)
{
    QDir().mkpath(QFileInfo(Ini.path()).absolutePath());
    if (!Ini.save())
        throw KwError(QStringLiteral("写入文件[%1]失败").arg(Ini.path()));
}

}  // namespace

// Gives 0 for a template without stocks, so a caller adding 1 starts at key 1.
int TLocalModel::HighestKey() const
{
    int high = 0;
    for (const TLocalModelStock& s : Stocks)
        high = std::max(high, s.Key);
    return high;
}

QString TLocalModelStore::DefaultPath()
{
    return ProgramDir() + QStringLiteral("/config/spreadingtrade/combiinfo.ini");
}

TLocalModelStore::TLocalModelStore(QString Path) : path_(std::move(Path)) { }

void TLocalModelStore::Load()
{
    models_.clear();
    const IniFile ini(path_);
    for (const QString& section : ini.sections()) {
        const QStringList head = section.split(QLatin1Char('-'));
        // Sections with fewer than three parts are not templates and are passed over. "A-7-1001"
        // gives name A, number 7 and operator 1001.
        if (head.size() < 3)
            continue;
        TLocalModel m;
        m.Name = head[0];
        m.Number = head[1].trimmed().toInt();
        m.OperatorNo = head[2].trimmed();
        for (const auto& [key, value] : ini.entries(section)) {
            if (key.compare(kInfoKey, Qt::CaseInsensitive) == 0) {
                // Field 0 is not read. Missing or non-numeric fields become 0, and a time stored
                // as "093000" comes back as 93000.
                const QStringList p = value.split(QLatin1Char(','));
                m.FutureAmount = p.value(1).toLongLong();
                m.Date = p.value(2).toInt();
                m.Time = p.value(3).toInt();
                // The remarks are the rest, commas and all.
                m.Remarks = value.section(QLatin1Char(','), 4);
            } else if (key.startsWith(kStockKey, Qt::CaseInsensitive)) {
                TLocalModelStock s;
                // A suffix that is missing or not a number gives key 0, which the check below
                // drops.
                s.Key = QStringView(key).mid(kStockKey.size()).toInt();
                const qsizetype comma = value.indexOf(QLatin1Char(','));
                const QStringView v(value);
                s.InterCode = (comma < 0 ? v : v.left(comma)).trimmed().toString();
                if (comma >= 0) {
                    const qsizetype end = value.indexOf(QLatin1Char(','), comma + 1);
                    // A length of -1 takes the rest of the text. "600000,200" and "600000,200,x"
                    // both give 200, while a value without a comma keeps quantity 0.
                    s.Amount = v.mid(comma + 1, end < 0 ? -1 : end - comma - 1).trimmed().toLongLong();
                }
                if (s.Key > 0 && !s.InterCode.isEmpty())
                    m.Stocks.push_back(s);
            }
        }
        // Sorts by number, so stock10 follows stock2 whatever the order in the file.
        std::sort(m.Stocks.begin(), m.Stocks.end(), [](const auto& a, const auto& b) { return a.Key < b.Key; });
        models_.push_back(std::move(m));
    }
}

// The pointers lead into the loaded list and die with the next Load, which every mutator runs. The
// same holds for Find.
std::vector<const TLocalModel*> TLocalModelStore::Of(const QString& OperatorNo) const
{
    std::vector<const TLocalModel*> out;
    for (const TLocalModel& m : models_)
        if (m.OperatorNo == OperatorNo)
            out.push_back(&m);
    return out;
}

const TLocalModel* TLocalModelStore::Find(int Number) const
{
    for (const TLocalModel& m : models_)
        if (m.Number == Number)
            return &m;
    return nullptr;
}

int TLocalModelStore::HighestNumber() const
{
    int high = 0;
    for (const TLocalModel& m : models_)
        high = std::max(high, m.Number);
    return high;
}

// Must stay the inverse of the split in Load, or edits would land in a section other than the one
// read.
QString TLocalModelStore::SectionOf(const TLocalModel& M) const
{
    return M.Name + QLatin1Char('-') + QString::number(M.Number) + QLatin1Char('-') + M.OperatorNo;
}

QString TLocalModelStore::Stamp(qint64 FutureAmount, const QString& Remarks) const
{
    // The clock is read once so that date and time belong to the same moment, even across
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return QStringLiteral("x,") + QString::number(FutureAmount) + QLatin1Char(',') +
           now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(',') + now.toString(QStringLiteral("hhmmss")) +
           QLatin1Char(',') + Remarks;
}

// The number is one above the highest of all operators: with 1 and 4 in the file the new template
// gets 5. A deleted highest number is given out again. The name must hold no "-", because Load
// splits the section name on it.
int TLocalModelStore::AddModel(const QString& Name, const QString& OperatorNo, qint64 FutureAmount, const QString& Remarks)
{
    Load();
    TLocalModel m;
    m.Name = Name;
    m.Number = HighestNumber() + 1;
    m.OperatorNo = OperatorNo;
    IniFile ini(path_);
    ini.writeString(SectionOf(m), kInfoKey, Stamp(FutureAmount, Remarks));
    Save(ini);
    Load();
    return m.Number;
}

// Rewrites only the info key, with a new date and time; the stock keys stay. An unknown number is
// ignored without a write.
void TLocalModelStore::EditModel(int Number, qint64 FutureAmount, const QString& Remarks)
{
    Load();
    const TLocalModel* m = Find(Number);
    if (!m)
        return;
    IniFile ini(path_);
    ini.writeString(SectionOf(*m), kInfoKey, Stamp(FutureAmount, Remarks));
    Save(ini);
    Load();
}

void TLocalModelStore::DeleteModel(int Number)
{
    Load();
    const TLocalModel* m = Find(Number);
    if (!m)
        return;
    IniFile ini(path_);
    ini.eraseSection(SectionOf(*m));
    Save(ini);
    Load();
}

// An unknown number also gives false. The new key follows the highest one and does not fill gaps:
// keys 1, 2 and 5 lead to 6.
bool TLocalModelStore::AddStock(int Number, const QString& InterCode, qint64 Amount)
{
    Load();
    const TLocalModel* m = Find(Number);
    if (!m || int(m->Stocks.size()) >= kMaxStocks)
        return false;
    for (const TLocalModelStock& s : m->Stocks)
        if (s.InterCode == InterCode)
            return false;
    IniFile ini(path_);
    ini.writeString(SectionOf(*m), kStockKey + QString::number(m->HighestKey() + 1),
                    InterCode + QLatin1Char(',') + QString::number(Amount));
    Save(ini);
    Load();
    return true;
}

// The remaining keys are not renumbered, so keys that callers hold for other stocks stay valid.
void TLocalModelStore::DeleteStock(int Number, int Key)
{
    Load();
    const TLocalModel* m = Find(Number);
    if (!m)
        return;
    IniFile ini(path_);
    ini.eraseKey(SectionOf(*m), kStockKey + QString::number(Key));
    Save(ini);
    Load();
}

// All lines are gathered in one IniFile and saved once at the end, so Progress reports lines
// taken, not lines already on disk. An unknown number returns 0 and never calls Progress.
int TLocalModelStore::Import(int Number, const std::vector<TLocalImportLine>& Lines, bool Replace,
                             const std::function<void(int Done)>& Progress)
{
    Load();
    const TLocalModel* m = Find(Number);
    if (!m)
        return 0;
    IniFile ini(path_);
    const QString section = SectionOf(*m);
    int counted = 0, done = 0;
    const auto step = [&] {
        if (Progress)
            Progress(++done);
    };
    // The old keys must go first; otherwise a shorter import would leave the higher ones behind.
    if (Replace) {
        for (const TLocalModelStock& s : m->Stocks)
            ini.eraseKey(section, kStockKey + QString::number(s.Key));
        for (const TLocalImportLine& l : Lines) {
            ini.writeString(section, kStockKey + QString::number(++counted),
                            l.InterCode + QLatin1Char(',') + QString::number(l.Amount));
            step();
        }
    } else {
        // With stock1 = A and stock3 = B held, the lines B, C, C write C as stock4 and return 2: B
        // was held already, and the second C repeats a line just taken.
        int next = m->HighestKey();
        std::vector<QString> held;
        for (const TLocalModelStock& s : m->Stocks)
            held.push_back(s.InterCode);
        for (const TLocalImportLine& l : Lines) {
            if (std::find(held.begin(), held.end(), l.InterCode) != held.end()) {
                ++counted;
                step();
                continue;
            }
            held.push_back(l.InterCode);
            ini.writeString(section, kStockKey + QString::number(++next),
                            l.InterCode + QLatin1Char(',') + QString::number(l.Amount));
            step();
        }
    }
    Save(ini);
    Load();
    return counted;
}

// Each mark is compared as a decoded string, because these characters take several bytes in UTF-8.
// An empty name passes.
bool LocalModelNameAllowed(const QString& Name)
{
    static const char* const refused[] = {"’",  "、", "·",  "！", "“", "”",  "‘",  "，", "。",
                                          "（", "）", "……", "￥", " ", "；", "：", "？"};
    for (const char* r : refused)
        if (Name.contains(QString::fromUtf8(r)))
            return false;
    return true;
}

QString LocalModelNameTyped(const QString& Text)
{
    QString out;
    for (const QChar c : Text) {
        // The gaps in the ranges keep the apostrophe (39), the digits and the letters, so "a-b 1'"
        // becomes "ab1'". Dropping "-" (45) matters most, since it separates the parts of a
        // section name.
        const ushort u = c.unicode();
        const bool dropped = (u >= 32 && u <= 38) || (u >= 40 && u <= 47) || (u >= 58 && u <= 64) || (u >= 91 && u <= 96) ||
                             (u >= 123 && u <= 126) || u == 222;
        if (!dropped)
            out += c;
    }
    return out;
}

}  // namespace orders
