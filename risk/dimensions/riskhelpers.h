#pragma once
// The free routines the stock-pool, dimension, rule and risk-watch windows share: long "in"
// conditions in chunks, small text helpers, walking the stock-pool tree, the pool name check,
// the securities still held, the adjustment log, a readable dump of a rule, the risk types an
// operator may see and the re-sort of a grid's dataset by its sort markers.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QTableView;
class TKwDataSet;

namespace risk {

// The hourglass while it lives.
class TWaitCursor {
public:
    TWaitCursor();
    ~TWaitCursor();
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;
};

// A pool tree has at most three levels; the stock-pool window refuses children below them.
inline constexpr int kPoolTreeDepth = 3;
inline constexpr int kPoolLogLevel = -1;
inline constexpr int kListItemsPerLine = 10;
inline constexpr int kListItemLimit = 100;
inline constexpr int kInChunkSize = 1000;
inline constexpr int kStatementsPerBlock = 451;
inline constexpr const char* kSortIndexName = "MyIndexName";

// A text of the reference-data cache, which keeps GBK bytes; empty for none.
QString CacheText(const char* Text);
// The cached name of a security type in a market; the type itself when the cache has none.
QString StockTypeCaption(const QString& Market, const QString& Type);

// Kind 1: the values as they are (numbers); kind 2: quoted SQL literals.
QString BuildInListCondition(const QString& Column, int Kind, const QStringList& Values);
QString BuildInListConditionFromText(const QString& Column, int Kind, const QString& Values, QChar Separator);
QString JoinListItems(const QStringList* Items, int Kind, QChar Separator);

QString TrimChar(const QString& Text, QChar Char);
// Item N (from 0) of Text split at the separator text; empty past the end.
QString GetDelimitedField(const QString& Text, int N, const QString& Separator);
QString CollapseRepeatedChar(const QString& Text, QChar Char);
// From 1; 0 when none or when Start lies beyond the text.
int FindCharFrom(const QString& Chars, const QString& Text, int Start);
QStringList SplitToStringList(const QString& Text, const QString& Separators);
QString WrapListText(const QString& Text, QChar Separator, bool Shortened);
QString FormatStockList(const QString& InterCodes);
void AddVisibleMemoLine(const QString& Text, QPlainTextEdit* Memo, bool ClearFirst);

// Pool lists of ids as decimal text; nullptr where no list is handed out. The pools come from
// the reference cache; the queries run on the shared query.
bool IsAncestorPool(const QString& A, const QString& B);
// The two pools differ and one lies below the other.
bool IsPoolRelated(const QString& A, const QString& B);
int ComparePoolLevels(const QString& A, const QString& B);
std::unique_ptr<QStringList> GetSubPools(const QString& Pool, bool AddItself, const QString& TradeType);
std::unique_ptr<QStringList> GetAffiliatedPools(const QString& Ids, bool AddGiven, QChar TradeType);
std::unique_ptr<QStringList> GetCascadePools(const QString& Pool, bool IncludeSubPools, int FollowCompanyTies,
                                             bool AddItself);
std::unique_ptr<QStringList> GetChildPools(TKwDataSet* Pools, const QString& Pool, bool AddItself);
// False with the reason: "为空", "超出31个字符" or "存在特殊字符(/ \ * [ 或 ])".
bool CheckPoolName(const QString& Name, QString& Reason);

QString GetStillHeldStocks(const QStringList& Pools, const QStringList& InterCodes, TKwDataSet* Query);
// Adds "c_risk_type|vc_risk_name" per risk type among the operator's letters on menu 6010.
void FillStaticRiskTypes(QStringList& List);
QString BuildRuleSnapshot(const QString& SerialNo);
// Lines "content|trade type|account|pool|inter code"; raises on a failed block.
void WriteTradeStockAdjustLog(const QStringList& Lines);
// The same lines as the insert statements a block runs (empty for none).
QStringList TradeStockAdjustStatements(const QStringList& Lines);
void WritePoolLog(const QString& Text, int Level);
bool SelectComboItemByKey(QComboBox* Combo, const QString& Key);
// A row per dimension class (c_dimension_code, vc_dimension_name) added to the box: the user
// reads and picks the class by its name, the window asks the item's data for its code.
void AddDimensionClasses(QComboBox* Box, TKwDataSet* Query);

// The sort markers of a risk-desk grid, in marking order; set by title clicks.
struct TGridSortMark {
    QString Field;
    bool Descending = false;
};
std::vector<TGridSortMark> GridSortMarks(const QTableView* Grid);
void SetGridSortMarks(QTableView* Grid, std::vector<TGridSortMark> Marks);
// A title click marks that column alone (ascending, then descending); with Ctrl it adds or
// flips the column's marker. The grid re-sorts after each change.
void EnableGridSortMarking(QTableView* Grid);
// Raises KwError when the grid's dataset is not a TKWQuery.
void ResortGridDataSet(QTableView* Grid);

// A dictionary's items as "code|name" in their order, for a check combo.
QStringList StoredDictionaryItems(int Dictionary);

}  // namespace risk
