/*
 * Holds the shared helpers of the risk and stock-pool windows: text and list formatting, SQL
 * conditions, pool hierarchy lookups, rule snapshots, adjustment logs and multi-column grid
 * sorting. The pool functions combine the cached Tradetypes tree, which supplies parents and
 * roots, with queries on ttradetypes, which supply the candidates. Lists for SQL pass through
 * BuildInListCondition, which quotes texts but inserts numbers as they are, so numbers must be
 * checked first. Sorting keeps its marks on the grid itself, and ResortGridDataSet turns them into
 * a dataset index.
 */
#include "risk/dimensions/riskhelpers.h"

#include "framework/ui/templates/templatepublic.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/data/common/refnames.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableView>

#include <utility>
#include <vector>

namespace risk {

// Meant as a local object: the destructor restores the cursor on every way out, exceptions
// included. Qt stacks override cursors, so nested instances unwind correctly.
TWaitCursor::TWaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TWaitCursor::~TWaitCursor()
{
    QApplication::restoreOverrideCursor();
}

// The cache holds GBK bytes; a null pointer gives an empty string.
QString CacheText(const char* Text)
{
    return Text ? GbkDecode(Text) : QString();
}

QString StockTypeCaption(const QString& Market, const QString& Type)
{
    const QString name = StockTypeName(Market, Type);
    // An unknown type shows its code rather than a blank.
    return name.isEmpty() ? Type : name;
}

namespace {

QString Literal(const QString& value, int kind)
{
    // Only kind 2 is quoted. Any other kind goes into the statement unchanged, so its values must
    // already be known to be numbers.
    return kind == 2 ? QuotedSql(value) : value;
}

// One "in" list of a chunk: the first opens the condition, the later ones join it by "or".
void CloseChunk(QString& result, const QString& column, const QStringList& chunk)
{
    const QString list = chunk.join(QLatin1Char(','));
    result += result.isEmpty() ? QStringLiteral(" (%1 in (%2) ) ").arg(column, list)
                               : QStringLiteral(" or (%1 in (%2) ) ").arg(column, list);
}

// Parses a pool number or raises KwError: empty text, non-numbers and 0 are refused. Negative
// values pass, -1 among them, and callers have to handle it.
int PoolId(const QString& text)
{
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    if (!ok)
        throw KwError(QStringLiteral("股票池序号错误：") + QStringLiteral("'%1' is not a valid integer value").arg(text));
    if (id == 0)
        throw KwError(QStringLiteral("股票池序号错误：") + QStringLiteral("传入股票池序号不准为空值！"));
    return id;
}

const RTradetypesNode* CachedPool(int id)
{
    TMemStoreRef<ITradetypes> pools("Tradetypes");
    // The node belongs to the cache, so callers must not free it. They take null as "pool not
    // known".
    return pools.get() ? pools->GetNode(id) : nullptr;
}

int ParentOf(int id)
{
    const RTradetypesNode* n = CachedPool(id);
    // 0 stands for an unknown pool; since PoolId refuses 0, it can never match a real one.
    return n ? n->ParentId : 0;
}

QStringList QueryColumn(const QString& sql)
{
    TKWQuery q;
    q.SetSQLText(sql);
    q.Open();
    QStringList out;
    // Just the first column of each row is kept.
    for (q.First(); !q.Eof(); q.Next())
        out << q.Fields(0).AsString();
    q.Close();
    return out;
}

void AddMissing(QStringList& list, const QStringList& items)
{
    // Keeps the order of first appearance and skips values already present, including repeats
    // within the added items.
    for (const QString& i : items)
        if (!list.contains(i))
            list << i;
}

std::unique_ptr<QStringList> NothingWhenEmpty(std::unique_ptr<QStringList> list)
{
    // Turns an empty list into null, so callers can test the pointer alone for "no pools".
    if (list && list->isEmpty())
        return nullptr;
    return list;
}

// The captions of a rule dump: column, caption (empty: shown under its name).
struct Caption {
    const char* column;
    const char* caption;
};

QString DumpRows(const QString& sql, std::initializer_list<Caption> captions, bool rowEnds)
{
    // A short read of the save: waited for directly, not polled.
    TKWQuery q;
    q.SetSyncReq(true);
    q.SetSQLText(sql);
    q.Open();
    // Each column's field and "caption=" once, not per row.
    std::vector<std::pair<QString, TKwField*>> columns;
    for (const Caption& c : captions) {
        const QString caption = QString::fromUtf8(c.caption);
        // The pointers refer to fields of the open query, so they are used up before Close.
        columns.emplace_back((caption.isEmpty() ? QString::fromLatin1(c.column) : caption) + QLatin1Char('='),
                             &q.FieldByName(QString::fromLatin1(c.column)));
    }
    QString out;
    // The flag is not reset per row, so a comma separates all values, also across rows: two rows
    // with line ends read "a=1,b=2", line break, ",a=3,b=4", line break.
    bool first = true;
    for (q.First(); !q.Eof(); q.Next()) {
        for (const auto& [label, field] : columns) {
            if (!first)
                out += QLatin1Char(',');
            first = false;
            out += label;
            out += field->AsString();
        }
        if (rowEnds)
            out += QStringLiteral("\r\n");
    }
    q.Close();
    return out;
}

}  // namespace

// Builds a condition that can be joined to others: the outer parentheses keep the inner "or" from
// mixing with a surrounding "and". Column c with the numbers 1 and 2 gives "c in (1,2)" inside two
// pairs of parentheses. No values give an empty string, not a condition that is false, so callers
// must deal with an empty list before writing "and" or "where" in front of it.
QString BuildInListCondition(const QString& Column, int Kind, const QStringList& Values)
{
    if (Values.isEmpty())
        return QString();
    QString result;
    QStringList chunk;
    chunk.reserve(kInChunkSize);
    for (const QString& v : Values) {
        // A full chunk is closed only when another value arrives, so the final CloseChunk has at
        // least one value and no list is ever empty.
        if (chunk.size() == kInChunkSize) {
            CloseChunk(result, Column, chunk);
            chunk.clear();
        }
        chunk << Literal(v, Kind);
    }
    CloseChunk(result, Column, chunk);
    return QStringLiteral(" (") + result + QStringLiteral(") ");
}

QString BuildInListConditionFromText(const QString& Column, int Kind, const QString& Values, QChar Separator)
{
    if (Values.isEmpty())
        return QString();
    // Empty parts are kept as values: "a||b" split at "|" gives three, the middle one empty.
    return BuildInListCondition(Column, Kind, Values.split(Separator, Qt::KeepEmptyParts));
}

// Unlike BuildInListConditionFromText, this drops empty items. If no text item remains, kind 2
// returns a pair of quotes, so an "in" list built from it stays valid; kind 1 returns an empty
// string. A null list or another kind also gives an empty string.
QString JoinListItems(const QStringList* Items, int Kind, QChar Separator)
{
    if (!Items || (Kind != 1 && Kind != 2))
        return QString();
    QStringList kept;
    for (const QString& i : *Items)
        if (!i.isEmpty())
            kept << Literal(i, Kind);
    if (kept.isEmpty())
        return Kind == 2 ? QStringLiteral("''") : QString();
    return kept.join(Separator);
}

// Fields count from 0: field 1 of "a|b|c" is "b". A number past the end or below 0 gives an empty
// string, and with an empty separator the whole text is field 0.
QString GetDelimitedField(const QString& Text, int N, const QString& Separator)
{
    if (N < 0 || Separator.isEmpty())
        return N == 0 ? Text : QString();
    return Text.split(Separator).value(N);
}

// Strips the character from both ends and leaves inner ones. The second loop stops at b, so a text
// made up of nothing but that character gives an empty result.
QString TrimChar(const QString& Text, QChar Char)
{
    qsizetype b = 0, e = Text.size();
    while (b < e && Text[b] == Char)
        ++b;
    while (e > b && Text[e - 1] == Char)
        --e;
    return Text.mid(b, e - b);
}

QString CollapseRepeatedChar(const QString& Text, QChar Char)
{
    QString out;
    out.reserve(Text.size());
    const QChar lower = Char.toLower();
    for (const QChar c : Text) {
        // Runs are matched without regard to case and their first character is kept: "aAab"
        // collapsed on "a" gives "ab".
        if (c.toLower() == lower && !out.isEmpty() && out.back().toLower() == lower)
            continue;
        out += c;
    }
    return out;
}

// Positions count from 1, and 0 means not found or a start outside the text. Searching "ab;c" for
// any of ",;" from 1 returns 3.
int FindCharFrom(const QString& Chars, const QString& Text, int Start)
{
    if (Start < 1 || Start > Text.size())
        return 0;
    for (int i = Start - 1; i < Text.size(); ++i)
        if (Chars.contains(Text[i]))
            return i + 1;
    return 0;
}

// Each character of Separators splits on its own, and empty pieces are dropped: "a,,b;" with ",;"
// gives "a" and "b".
QStringList SplitToStringList(const QString& Text, const QString& Separators)
{
    QStringList out;
    QString piece;
    for (const QChar c : Text) {
        if (Separators.contains(c)) {
            if (!piece.isEmpty())
                out << piece;
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.isEmpty())
        out << piece;
    return out;
}

QString WrapListText(const QString& Text, QChar Separator, bool Shortened)
{
    QString out;
    int seen = 0;
    for (const QChar c : Text) {
        if (c != Separator) {
            out += c;
            continue;
        }
        ++seen;
        // The separator that would follow item number kListItemLimit is replaced by the ellipsis.
        // A list of exactly that many items has one separator fewer and is shown whole.
        if (Shortened && seen == kListItemLimit) {
            out += QStringLiteral("\r\n……");
            break;
        }
        out += c;
        if (seen % kListItemsPerLine == 0)
            out += QStringLiteral("\r\n");
    }
    return out;
}

QString FormatStockList(const QString& InterCodes)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    QString text;
    int count = 0;
    for (const QString& code : InterCodes.split(QLatin1Char('|'))) {
        // The first empty code ends the list, so a trailing bar adds nothing to the count.
        if (code.isEmpty())
            break;
        const RStockinfo* s = stocks.get() ? stocks->GetStock(code) : nullptr;
        // A security the cache does not know adds no code to the text but still counts in the
        // total.
        text += (s ? CacheText(s->ReportCode) : QString()) + QLatin1Char(',');
        if (++count % kListItemsPerLine == 0)
            text += QStringLiteral("\r\n");
    }
    // The text may end in a comma followed by a line break. Trimming whitespace first exposes the
    // comma, so "A,B,\r\n" becomes "A,B".
    text = TrimChar(TrimChar(text.trimmed(), QLatin1Char(',')).trimmed(), QLatin1Char(','));
    return QStringLiteral("共") + QString::number(count) + QStringLiteral("只证券: \r\n") +
           WrapListText(text, QLatin1Char(','), true);
}

void AddVisibleMemoLine(const QString& Text, QPlainTextEdit* Memo, bool ClearFirst)
{
    if (!Memo)
        return;
    // Clearing happens even while the memo is hidden; the text is added only when it is visible.
    if (ClearFirst)
        Memo->clear();
    if (Memo->isVisible())
        Memo->appendPlainText(Text);
}

// Tells whether A stands above B, looking two levels up and no further. With 3 under 2 under 1,
// pool 1 is found for 3 through its parent 2. A value of -1 for A is never an ancestor, and a
// parent of 0 or -1 ends the climb. Bad numbers raise KwError through PoolId.
bool IsAncestorPool(const QString& A, const QString& B)
{
    const int a = PoolId(A), b = PoolId(B);
    if (a == -1)
        return false;
    const int parent = ParentOf(b);
    if (parent == a)
        return true;
    return parent != 0 && parent != -1 && ParentOf(parent) == a;
}

bool IsPoolRelated(const QString& A, const QString& B)
{
    return A != B && (IsAncestorPool(A, B) || IsAncestorPool(B, A));
}

// Returns 1 when A is above B and -1 when it is below. 0 covers equal as well as unrelated pools,
// so it does not prove that they are the same.
int ComparePoolLevels(const QString& A, const QString& B)
{
    if (A == B)
        return 0;
    if (IsAncestorPool(B, A))
        return -1;
    if (IsAncestorPool(A, B))
        return 1;
    return 0;
}

// Reads the pools that share the root of the given one, then keeps those IsAncestorPool places
// below it, so the result reaches children and grandchildren. An empty TradeType means all types.
// With AddItself the list is never null and the pool comes last; otherwise null means there is
// nothing below.
std::unique_ptr<QStringList> GetSubPools(const QString& Pool, bool AddItself, const QString& TradeType)
{
    try {
        const RTradetypesNode* n = CachedPool(PoolId(Pool));
        auto list = std::make_unique<QStringList>();
        QString sql =
            QStringLiteral("select distinct l_serial_id from ttradetypes where l_root_id = %1").arg(n ? n->RootId : 0);
        if (!TradeType.isEmpty())
            sql += QStringLiteral(" and c_trade_type = ") + QuotedSql(TradeType);
        for (const QString& id : QueryColumn(sql))
            if (id != Pool.trimmed() && IsAncestorPool(Pool, id))
                *list << id;
        if (AddItself) {
            *list << Pool.trimmed();
            return list;
        }
        return NothingWhenEmpty(std::move(list));
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("获取下级股票池出错：") + e.message());
    }
}

// Finds the pools of one trade type whose l_company_id is among the given numbers. With AddGiven
// the result is never null, and the given numbers follow the found ones without duplicates;
// otherwise null means none.
std::unique_ptr<QStringList> GetAffiliatedPools(const QString& Ids, bool AddGiven, QChar TradeType)
{
    QString ids = Ids;
    ids.remove(QLatin1Char(' '));
    auto list = std::make_unique<QStringList>();
    if (!ids.isEmpty()) {
        QStringList numbers;
        // The numbers go into the statement unquoted, so each is checked here. This error is
        // raised outside the try below, so its prefix is added once.
        for (const QString& i : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            i.toLongLong(&ok);
            if (!ok)
                throw KwError(QStringLiteral("获取从属股票池出错：") +
                              QStringLiteral("'%1' is not a valid integer value").arg(i));
            numbers << i;
        }
        try {
            *list = QueryColumn(
                QStringLiteral("select distinct l_serial_id from ttradetypes where c_trade_type = %1 and %2")
                    .arg(QuotedSql(QString(TradeType)), BuildInListCondition(QStringLiteral("l_company_id"), 1, numbers)));
        } catch (const KwError& e) {
            throw KwError(QStringLiteral("获取从属股票池出错：") + e.message());
        }
        if (AddGiven)
            AddMissing(*list, numbers);
    }
    if (AddGiven)
        return list;
    return NothingWhenEmpty(std::move(list));
}

// Collects the pools to be handled together with the given one: first those below it, then the
// pools tied to any of these by company, then those below the tied pools. Duplicates are dropped,
// and null means none were found. Trade type "5" applies throughout.
std::unique_ptr<QStringList> GetCascadePools(const QString& Pool, bool IncludeSubPools, int FollowCompanyTies,
                                             bool AddItself)
{
    try {
        QStringList result, search{Pool.trimmed()};
        if (IncludeSubPools)
            if (auto subs = GetSubPools(Pool, false, QStringLiteral("5"))) {
                AddMissing(result, *subs);
                // The pools below join the search too, so ties to them are followed as well as
                // ties to the pool itself.
                search << *subs;
            }
        const RTradetypesNode* n = CachedPool(PoolId(Pool));
        // Ties are followed only if the starting pool is cached with fund id -1.
        if (FollowCompanyTies == 1 && n && n->FundId == -1) {
            if (auto tied = GetAffiliatedPools(search.join(QLatin1Char(',')), false, QLatin1Char('5'))) {
                AddMissing(result, *tied);
                if (IncludeSubPools)
                    for (const QString& t : *tied)
                        if (auto subs = GetSubPools(t, false, QStringLiteral("5")))
                            AddMissing(result, *subs);
            }
        }
        if (AddItself)
            AddMissing(result, {Pool.trimmed()});
        if (result.isEmpty())
            return nullptr;
        return std::make_unique<QStringList>(result);
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("查找需要连级删除的股票池失败l_serial_id= ") + Pool + QStringLiteral("，错误信息：") +
                      e.message());
    }
}

// Walks down all levels of an open dataset, not just the two that IsAncestorPool covers. With 2
// and 3 under 1 and 4 under 2, the result is 2, 3, 4, then 1 if AddItself. The parent links must
// form a tree, since a loop would never end. A filter the caller had set on Pools is cleared, and
// its current row moves.
std::unique_ptr<QStringList> GetChildPools(TKwDataSet* Pools, const QString& Pool, bool AddItself)
{
    if (!Pools || !Pools->Active() || Pool.trimmed().isEmpty())
        return nullptr;
    // The children are copied out before the recursion, because each deeper call changes the
    // filter and position of the same dataset.
    QStringList children;
    Pools->SetFilter(QStringLiteral(" l_parent_id = ") + QString::number(PoolId(Pool)));
    Pools->SetFiltered(true);
    for (Pools->First(); !Pools->Eof(); Pools->Next())
        children << Pools->FieldByName(QStringLiteral("l_serial_id")).AsString();
    Pools->SetFiltered(false);
    Pools->SetFilter(QString());
    auto list = std::make_unique<QStringList>(children);
    for (const QString& child : children)
        if (auto below = GetChildPools(Pools, child, false))
            *list << *below;
    if (AddItself)
        *list << Pool.trimmed();
    return NothingWhenEmpty(std::move(list));
}

bool CheckPoolName(const QString& Name, QString& Reason)
{
    if (Name.isEmpty()) {
        Reason = QStringLiteral("为空");
        return false;
    }
    // Counting in UTF-32 makes a character outside the basic plane count once, not twice. A name
    // of 31 characters passes and one of 32 does not.
    const std::u32string wide = Name.toStdU32String();
    if (wide.size() > 31) {
        Reason = QStringLiteral("超出31个字符");
        return false;
    }
    // Full-width forms are refused along with the ASCII ones.
    static const std::u32string specials = U"/／\\＼?？*＊[［]］";
    for (const char32_t c : wide)
        if (specials.find(c) != std::u32string::npos) {
            Reason = QStringLiteral("存在特殊字符(/ \\ * [ 或 ])");
            return false;
        }
    Reason.clear();
    return true;
}

// Returns the given securities that still have a non-zero amount in some account the pools apply
// to, joined by "|". The result is empty when none is held, and also when an input is empty. Query
// is the caller's: its old result is dropped and it is left open on the new one.
QString GetStillHeldStocks(const QStringList& Pools, const QStringList& InterCodes, TKwDataSet* Query)
{
    if (Pools.isEmpty() || InterCodes.isEmpty() || !Query)
        return QString();
    for (const QString& p : Pools)
        PoolId(p);  // only numbers go into the statement
    const QString p = BuildInListCondition(QStringLiteral("t.l_serial_id"), 1, Pools);
    const QString c = BuildInListCondition(QStringLiteral("s.vc_inter_code"), 2, InterCodes);
    // The union gathers accounts by the pool's l_fund_id: -1 covers all accounts, a positive
    // number that one account, and -999 the accounts of its dimension layer. A layer selects them
    // by account (type 1), fund type (7) or account group (3); for types 1 and 3 an id of -1 is a
    // wildcard.
    const QString sql =
        QStringLiteral(
            "select distinct s.vc_inter_code from tfundstock s where s.l_current_amount <> 0 and %1 and s.l_fund_id in ("
            " select f.l_fund_id from tfundinfo f where exists (select 1 from ttradetypes t where %2 and t.l_fund_id = -1)"
            " union select t.l_fund_id from ttradetypes t where %2 and t.l_fund_id > 0"
            " union select f.l_fund_id from tfundinfo f, tdimlayeraccount a, ttradetypes t where %2 and t.l_fund_id = -999"
            "  and t.l_dimlayer_id > 0 and a.l_dimlayer_id = t.l_dimlayer_id and a.c_account_select_type = '1'"
            "  and (a.vc_account_id = '-1' or a.vc_account_id = cast(f.l_fund_id as varchar(16)))"
            " union select f.l_fund_id from tfundinfo f, tdimlayeraccount a, ttradetypes t where %2 and t.l_fund_id = -999"
            "  and t.l_dimlayer_id > 0 and a.l_dimlayer_id = t.l_dimlayer_id and a.c_account_select_type = '7'"
            "  and a.vc_account_id = f.c_fund_type"
            " union select g.l_fund_id from tgroupfundcombi g, taccountgroup ag, tdimlayeraccount a, tdimensionlayer l,"
            "  ttradetypes t where %2 and t.l_fund_id = -999 and t.l_dimlayer_id > 0 and a.l_dimlayer_id = t.l_dimlayer_id"
            "  and l.l_dimlayer_id = t.l_dimlayer_id and a.c_account_select_type = '3' and ag.l_group_id = g.l_group_id"
            "  and (a.vc_account_id = cast(g.l_group_id as varchar(16)) or (a.vc_account_id = '-1'"
            "  and ag.c_group_type = l.c_account_type))"
            ") order by s.vc_inter_code")
            .arg(c, p);
    Query->Close();
    Query->SetSQLText(sql);
    Query->Open();
    QStringList held;
    for (Query->First(); !Query->Eof(); Query->Next())
        held << Query->Fields(0).AsString();
    return held.join(QLatin1Char('|'));
}

// Appends "type|name" lines for the risk types whose letters occur in the operator's rights for
// this menu. Other characters in the rights are ignored, and without any letter List stays
// unchanged.
void FillStaticRiskTypes(QStringList& List)
{
    QString rights;
    GetMenuRights(QStringLiteral("6010"), rights);
    QStringList letters;
    for (const QChar c : rights)
        if (c.isLetter())
            letters << QString(c);
    if (letters.isEmpty())
        return;
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select distinct c_risk_type, vc_risk_name from triskdefine where ") +
                 BuildInListCondition(QStringLiteral("c_risk_type"), 2, letters) + QStringLiteral(" order by c_risk_type"));
    q.Open();
    QStringList seen;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString type = q.Fields(0).AsString();
        // Distinct applies to type and name together, so a type with several names returns several
        // rows; the first one read is kept.
        if (seen.contains(type))
            continue;  // one line per type, whatever its subtypes
        seen << type;
        List << type + QLatin1Char('|') + q.Fields(1).AsString();
    }
}

// Describes a rule as text from three tables: its settings, parameters and relations. The serial
// number is parsed to an integer before it enters the SQL; text that is not a number gives an
// empty result.
QString BuildRuleSnapshot(const QString& SerialNo)
{
    bool ok = false;
    const qint64 serial = SerialNo.trimmed().toLongLong(&ok);
    if (!ok)
        return QString();
    const QString rule = DumpRows(QStringLiteral("select * from triskcontrol where l_serial_no = %1").arg(serial),
                                  {{"l_serial_no", "编号"},
                                   {"c_risk_type", "风控类型"},
                                   {"c_subtype", "风控子类"},
                                   {"vc_fund_ids", "账户序号"},
                                   {"c_layer", "控制的层次"},
                                   {"vc_layer_ids", "层次序号"},
                                   {"c_valve_type", "阀值类型"},
                                   {"c_control_type", "控制方式"},
                                   {"c_fund_collect", "账户汇总方式"},
                                   {"c_stock_collect", "证券汇总方式"},
                                   {"l_level", "风险优先级"},
                                   {"vc_effect_range", "作用范围"},
                                   {"c_compare_direction", "比较方向"},
                                   {"en_valve1", "阀值1"},
                                   {"c_valve1_operation", "阀值1操作"},
                                   {"en_valve2", "阀值2"},
                                   {"c_valve2_operation", "阀值2操作"},
                                   {"en_valve3", "阀值3"},
                                   {"c_valve3_operation", "阀值3操作"},
                                   {"c_switch", "启用标志"},
                                   {"l_modify_date", "修改日期"},
                                   {"l_modify_time", "修改时间"},
                                   {"l_modify_operator", "修改人员"},
                                   {"vc_summary", "风控说明"},
                                   {"c_risk_grade", "风控等级"},
                                   {"vc_remark", ""},
                                   {"c_message_hint", "消息提醒"},
                                   {"l_begin_date", "有效开始日期"},
                                   {"l_end_date", "有效截止日期"}},
                                  false);
    // No text means no such rule, so the other two reads are skipped.
    if (rule.isEmpty())
        return QString();
    const QString params = DumpRows(
        QStringLiteral("select * from triskcontrolparam where l_serial_no = %1").arg(serial),
        {{"l_serial_no", "风控序号"}, {"c_param_type", "参数类型"}, {"vc_param_value", "参数值"}}, true);
    const QString relations = DumpRows(
        QStringLiteral("select * from triskrelation where l_risk_no1 = %1 or l_risk_no2 = %1").arg(serial),
        {{"l_risk_no1", "风控序号1"}, {"l_risk_no2", "风控序号2"}, {"c_relation_type", "关系类型"}}, true);
    return QStringLiteral("风控设置:(") + rule + QStringLiteral(")\r\n风控参数:(") + params +
           QStringLiteral(")\r\n风控关系:(") + relations + QLatin1Char(')');
}

// Turns each line into one insert. The parts of a line, split at "|", are content, trade type,
// fund id, serial id and security code, so the content itself must not contain a bar. A fund or
// serial id that is absent or not a number raises KwError, and then no statements are returned for
// the whole call.
QStringList TradeStockAdjustStatements(const QStringList& Lines)
{
    if (Lines.isEmpty())
        return {};
    QString operatorNo;
    GetCurrentOperatorNo(operatorNo);
    bool opOk = false;
    const qint64 op = operatorNo.toLongLong(&opOk);
    // Read once, so all lines of a call carry the same time.
    const QString time = GetServerTimeStr();
    QStringList out;
    for (const QString& line : Lines) {
        const QStringList f = line.split(QLatin1Char('|'));
        auto field = [&](int i) { return i < f.size() ? f[i] : QString(); };
        auto number = [&](int i) {
            bool ok = false;
            const qint64 v = field(i).trimmed().toLongLong(&ok);
            if (!ok)
                throw KwError(QStringLiteral("[WriteTradeStockAdjustLog]写日志出错!") +
                              QStringLiteral("'%1' is not a valid integer value").arg(field(i)));
            return v;
        };
        out << QStringLiteral(
                   "insert into Ttradestockadjust (l_Date, l_Time, l_Operator_No, Vc_Opcontent, c_Trade_Type, "
                   "l_Fund_Id, l_Serial_Id, Vc_Inter_Code) values (sf_init_date, %1, %2, %3, %4, %5, %6, %7);\r\n")
                   .arg(time.toInt())
                   .arg(opOk ? op : 0)
                   .arg(QuotedSql(field(0)), QuotedSql(field(1)))
                   .arg(number(2))
                   .arg(number(3))
                   .arg(QuotedSql(field(4)));
    }
    return out;
}

void WriteTradeStockAdjustLog(const QStringList& Lines)
{
    // Block by block: a bad line stops its block, the ones before it stay written.
    for (int at = 0; at < Lines.size(); at += kStatementsPerBlock) {
        // Built outside the try, so the error for a malformed line, which already has the log
        // prefix, is not wrapped a second time. The last block may be shorter.
        const QString block = TradeStockAdjustStatements(Lines.mid(at, kStatementsPerBlock)).join(QString());
        const QString sql = QStringLiteral("begin\r\n") + block +
                            QStringLiteral("commit;\r\nexception when others then rollback; raise;\r\nend;");
        try {
            TKWQuery q;
            q.SetSQLText(sql);
            q.ExecSQL();
        } catch (const KwError& e) {
            WriteDebugLog(QStringLiteral("写维度证券调整日志出错:") + block);
            throw KwError(QStringLiteral("[WriteTradeStockAdjustLog]写日志出错!") + e.message());
        }
    }
}

void WritePoolLog(const QString& Text, int Level)
{
    // Lower levels matter more: messages above kPoolLogLevel are dropped.
    if (Level <= kPoolLogLevel)
        ShowDebugMessage(QStringLiteral("\r\n  股票池管理: ") + Text);
}

bool SelectComboItemByKey(QComboBox* Combo, const QString& Key)
{
    if (!Combo)
        return false;
    for (int i = 0; i < Combo->count(); ++i)
        if (Combo->itemText(i).section(QLatin1Char('|'), 0, 0) == Key) {
            Combo->setCurrentIndex(i);
            return true;
        }
    return false;
}

void AddDimensionClasses(QComboBox* Box, TKwDataSet* Query)
{
    // Appends to whatever Box already holds, showing the name and keeping the code as item data.
    // Query must be open and ends up past its last row.
    for (Query->First(); !Query->Eof(); Query->Next())
        Box->addItem(Query->FieldByName(QStringLiteral("vc_dimension_name")).AsString(),
                     Query->FieldByName(QStringLiteral("c_dimension_code")).AsString());
}

namespace {

// Stores a grid's sort marks as a child object of the grid, so Qt deletes them together. The class
// has no Q_OBJECT, so findChild cannot tell it from another QObject; the object name identifies
// it, and no other direct child of the grid may use that name.
class TSortMarks : public QObject {
public:
    explicit TSortMarks(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("riskSortMarks")); }
    std::vector<TGridSortMark> marks;
};

// With make false, a grid without marks gives null and is left untouched. The cast is needed
// because becoming the parent changes the grid.
TSortMarks* MarksOf(const QTableView* Grid, bool make)
{
    auto* m = Grid->findChild<TSortMarks*>(QStringLiteral("riskSortMarks"), Qt::FindDirectChildrenOnly);
    if (!m && make)
        m = new TSortMarks(const_cast<QTableView*>(Grid));
    return m;
}

// Raises KwError for a null grid, another kind of model or another kind of dataset, so callers
// need no null check.
TKWQuery* GridQuery(const QTableView* Grid)
{
    auto* model = Grid ? dynamic_cast<TKwDataSetModel*>(Grid->model()) : nullptr;
    auto* q = model ? qobject_cast<TKWQuery*>(model->DataSet()) : nullptr;
    if (!q)
        throw KwError(QStringLiteral("Invalid class typecast: the grid's dataset is not a TKWQuery"));
    return q;
}

}  // namespace

std::vector<TGridSortMark> GridSortMarks(const QTableView* Grid)
{
    const TSortMarks* m = MarksOf(Grid, false);
    return m ? m->marks : std::vector<TGridSortMark>();
}

void SetGridSortMarks(QTableView* Grid, std::vector<TGridSortMark> Marks)
{
    MarksOf(Grid, true)->marks = std::move(Marks);
}

// Makes header clicks sort through the dataset index, with the view's own sorting switched off.
// Call it once per grid: a second connection would handle each click twice and flip the direction
// back.
void EnableGridSortMarking(QTableView* Grid)
{
    Grid->setSortingEnabled(false);
    Grid->horizontalHeader()->setSectionsClickable(true);
    QObject::connect(Grid->horizontalHeader(), &QHeaderView::sectionClicked, Grid, [Grid](int logical) {
        auto* model = dynamic_cast<TKwDataSetModel*>(Grid->model());
        // The header's logical index is used as the field index, so model columns must follow the
        // dataset's field order.
        if (!model || !model->DataSet() || logical >= model->DataSet()->FieldCount())
            return;
        const QString field = model->DataSet()->Fields(logical).FieldName();
        std::vector<TGridSortMark> marks = GridSortMarks(Grid);
        auto it = std::find_if(marks.begin(), marks.end(), [&](const TGridSortMark& m) { return m.Field == field; });
        // A plain click sorts by one column, and Ctrl keeps the others. Click A: A ascending.
        // Click A again: descending. Ctrl and B: A descending, then B ascending. Plain click on B:
        // B alone, now descending, since its mark already existed.
        const bool adding = QApplication::keyboardModifiers() & Qt::ControlModifier;
        if (it != marks.end()) {
            it->Descending = !it->Descending;
            if (!adding)
                marks = {*it};
        } else {
            if (!adding)
                marks.clear();
            marks.push_back({field, false});
        }
        SetGridSortMarks(Grid, marks);
        try {
            ResortGridDataSet(Grid);
        } catch (const KwError& e) {
            // The error ends here because the caller is Qt's signal delivery; the new marks stay
            // stored.
            WriteDebugLog(e.message());
        }
    });
}

// Rebuilds the sort index from the grid's marks. Without marks the dataset is left with no index
// selected. A closed dataset is skipped and keeps its marks, so call this again after opening it.
void ResortGridDataSet(QTableView* Grid)
{
    TKWQuery* q = GridQuery(Grid);
    if (!q->Active())
        return;
    // The index is deselected before it is deleted, so the dataset is not using it at that moment.
    q->SetIndexName(QString());
    for (const TKwIndexDef& d : q->IndexDefs())
        if (d.Name == QLatin1String(kSortIndexName)) {
            q->DeleteIndex(QString::fromLatin1(kSortIndexName));
            // The loop must stop here, because the deletion changes the list it runs over.
            break;
        }
    const std::vector<TGridSortMark> marks = GridSortMarks(Grid);
    if (marks.empty())
        return;
    // The order of the marks is the sort priority. A descending, then B ascending, gives the
    // fields "A;B" and the descending list "A".
    QStringList fields, desc;
    for (const TGridSortMark& m : marks) {
        fields << m.Field;
        if (m.Descending)
            desc << m.Field;
    }
    q->AddIndex(QString::fromLatin1(kSortIndexName), fields.join(QLatin1Char(';')), 0, desc.join(QLatin1Char(';')),
                fields.join(QLatin1Char(';')));
    q->SetIndexName(QString::fromLatin1(kSortIndexName));
}

// Reads the entries from the database table instead of the cached dictionary, in the "key|name"
// form SelectComboItemByKey compares. An unknown dictionary gives an empty list.
QStringList StoredDictionaryItems(int Dictionary)
{
    TKWQuery q;
    SqlRows(q,
            QStringLiteral("select vc_item_code, vc_item_name from tdictionary where l_dictionary_no = :dictionary "
                           "order by l_order, vc_item_code"),
            {{QStringLiteral("dictionary"), Dictionary}});
    QStringList items;
    for (q.First(); !q.Eof(); q.Next())
        items << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
    return items;
}

}  // namespace risk
