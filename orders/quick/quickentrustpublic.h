#pragma once
// The equity quick-trade desk's schema record and the helpers its desk, tiles and editor
// share: loading a schema from its query row, the security fields, the record as the
// schema services send it, hot-key texts, the unit's portfolio, dropping units and schemas,
// showing or hiding one, and the batch withdraw of a schema's orders with its outcome list.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/layouts/quickentrustinterface.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <vector>

class TKwDataSet;

namespace orders {

class TfrmQuickEntrust;

// One account of a schema: a fund and one of its units.
struct TSchemaAccount {
    int FundId = 0;
    int AssetId = 0;
    bool operator==(const TSchemaAccount&) const = default;
};

struct TEntrustSchemaData {
    int l_rapid_id = 0;
    QString vc_rapid_no;  // at most 33 bytes
    QString vc_inter_code;
    QString c_entrust_direction;
    QString c_price_type;
    QString c_price_mode;  // "1" fixed, "2" quote level plus en_price, "3" the last price
    double en_price = 0;
    double WorkPrice = 0;   // the price the next orders carry
    QString c_price_level;  // "0" none, "1" last, "2" best bid, "3" best ask
    double en_amount = 0;
    double en_price_inc = 0;
    double en_amount_inc = 0;
    double en_remind_price = 0;
    int c_visible = 0;
    int l_hot_key = 0;  // low 16 bits: virtual key, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt
    QString c_rapid_type;
    double EntrustTotal = 0;
    double DealTotal = 0;
    std::vector<TSchemaAccount> pAccountList;  // in account-tree order
    QString c_market_no;
    QString vc_report_code;
    QString vc_stock_name;
    QString c_stock_type;
    int BuyUnit = 0;
    int SellUnit = 0;
    TfrmQuickEntrust* Host = nullptr;
    // The futures desk's positions over the schema's units.
    int LongHold = 0, ShortHold = 0, Multiple = 0;
    double LongCost = 0, ShortCost = 0;
};

// What sets the equity and the futures quick-trade desks apart: the launch flag of their
// orders, the schemas' c_rapid_type, the batch withdraw service and the settings file.
struct TQuickDeskKind {
    QString LaunchFlag = QStringLiteral("6");
    QString RapidType = QStringLiteral("1");
    bool Futures = false;
};
inline TQuickDeskKind EquityQuickDesk()
{
    return {};
}
inline TQuickDeskKind FutureQuickDesk()
{
    return {QStringLiteral("G"), QStringLiteral("2"), true};
}

inline constexpr int kQuickHotKeyShift = 0x2000, kQuickHotKeyCtrl = 0x4000, kQuickHotKeyAlt = 0x8000;
inline constexpr int kQuickHotKeyMask = 0x1FFF;

// The record from the query's current row (texts cut to their widths), a fresh account list.
void LoadSchemaData(TEntrustSchemaData& Data, TKwDataSet& Query, TfrmQuickEntrust* Host);
bool FillSchemaStockInfo(TEntrustSchemaData& Data);
void SchemaDataToConf(const TEntrustSchemaData& Data, TFutureQuickConf& Conf);
void FreeSchemaAccountList(std::vector<TSchemaAccount>& List);

// "Ctrl + Shift + A"; empty for 0.
QString QuickHotKeyToText(int ShortCut);
// The 16-bit shortcut as the desk's key sequence, and back (0 when it has no such form).
QKeySequence QuickHotKeyToSequence(int ShortCut);
int QuickHotKeyFromSequence(const QKeySequence& Sequence);

// The unit's first portfolio the operator may trade; -1 with "…下没有找到组合，请检查配置。"
// when he may still trade the unit, -2 with "…权限变更，…自动删除此单元。" when that right went.
int GetSchemaUnitCombi(int FundId, int AssetId, QString& Message);
QString FormatSchemaAccount(const QString& FundName, const QString& AssetName);
QString SchemaAccountText(int FundId, int AssetId);
bool IsUnitlessCompany();
// "[委托确认] 序号为[12]的委托已经确认": an entrust's new status as the quick-trade log words it.
QString QuickStatusLineHead(const QString& Status, qint64 Serial);

// UnitIds comma-separated; the DeleteQuickAccounts result. Failure, when given, takes the log
// line of a drop the back office did not make.
int RemoveSchemaUnits(int RapidId, const QString& UnitIds, QString* Failure = nullptr);
int DeleteQuickSchema(int RapidId);
// Raises "[SetQuickSchemaVisible]qryTemp为Nil!" without a dataset.
void SetQuickSchemaVisible(TKwDataSet* Query, int RapidId, bool Visible);

// "svc_wdcombi", the futures desk's "svc_ftr_wdcombi"; non-zero with "批量撤销委托失败！" and the
// call's text in Message.
int WithdrawSchemaEntrusts(const TIN_MULTIENTR_CANCEL& Cancel, std::vector<TOUT_MULTIENTR_CANCEL>& Results, QString& Message,
                           bool Futures = false);
// The outcome's summary and caption, and its list lines (failed rows first).
struct TSchemaWithdrawSummary {
    QString Text, Caption, Columns;
    QStringList Rows;
};
TSchemaWithdrawSummary SummariseSchemaWithdraw(const std::vector<TOUT_MULTIENTR_CANCEL>& Results);
bool ShowSchemaWithdrawResult(const std::vector<TOUT_MULTIENTR_CANCEL>& Results);

// The futures desk's positions of the schema's contract over its units from the unit-stock
// rows (l_asset_id, vc_inter_code, c_position_flag "1" long or "2" short, l_current_amount,
// en_current_cost, l_multiple): a unit counts on a side only with exactly one row there.
void SumSchemePositions(TEntrustSchemaData& Data, TKwDataSet& UnitStock);
// Inserts Text into List kept in case-insensitive order: its index, -1 when present (any
// case), 0 for an empty text.
int AddSortedUnique(QStringList& List, const QString& Text);

// "log/<operator>/QuickEntrust<yyyymmdd>.log" below the program folder, the folder made;
// raises "创建路径[…]失败！" when it cannot be.
QString GetQuickEntrustLogFile();
// The lines of the log's last 5000 bytes in file order; from a file of 5000 bytes or more the
// first of them is left out, as it may be cut. Nothing for a missing file.
QStringList QuickLogTail(const QString& File);

}  // namespace orders
