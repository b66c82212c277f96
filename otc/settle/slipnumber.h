#pragma once
// A transfer slip's number: which records are paid on one slip (merged slips), the slip and
// buy-back numbers taken from the fund's counter, the amount of a group and the block that
// writes the numbers once the slip was printed.

#include "framework/data/query/sqlvalue.h"
#include "otc/settle/outsettlerules.h"

#include <QString>

namespace otc {

enum class TSlipMergeKind { None, OfflineIpo, Interbank, Dvp };
TSlipMergeKind SlipMergeKindOf(const TSettleRecord& Row);

// GroupByFund (40711, TSettleSettings::groupByFund) "1" owns a group by the fund, else by the combinations of the record's
// unit.
// The conditions' values are added to Binds.
QString SlipOwnerCondition(const TSettleRecord& Row, const QString& GroupByFund, TSqlBinds& Binds);
// The merged group's condition (after "from <table> s") for the record with slip number PaperNo.
QString SlipMergeCondition(TSlipMergeKind Kind, const TSettleRecord& Row, int PaperNo, const QString& GroupByFund,
                           TSqlBinds& Binds);
// Rows of the group, first the highest originating number: merged when more than one and they
// were printed together before or the kind's personal option is on.
bool SlipIsMerged(int Rows, int FirstPaperNo, const QString& Option);

// One row always: the record's own number, else the fund's counter (l_where 0: new).
QString SlipNumberQuery(const QString& Table, int Serial, int Fund, TSqlBinds& Binds);
// The same for the buy-back leg (41203 for a 41202 record, 41204 for a 41201 one).
QString BuyBackNumberQuery(const QString& Table, const QString& OriginalNo, int FirstLegFlag, int Fund, TSqlBinds& Binds);

inline bool IsDvpRecord(const TSettleRecord& Row)
{
    return Row.Get("c_market_no").trimmed() == QLatin1String("5") &&
           Row.Get("c_settle_type").trimmed() == QLatin1String("3");
}

// How the buy-back leg gets its number: none, the slip's number plus one, or its own look-up
// (RepoSlip: TSettleSettings::repoSlip, 60071).
enum class TBuyBack { None, Next, Own };
TBuyBack BuyBackOf(const TSettleRecord& Row, bool Merged, bool PaperNew, const QString& RepoSlip);
// A 41202 record outside DVP prints its buy-back leg and keeps no number of its own.
inline bool PrintsBuyBackLeg(const TSettleRecord& Row)
{
    return Row.Int("l_busin_flag") == 41202 && !IsDvpRecord(Row);
}

struct TSlipNumbers {
    int PaperNo = 0;
    bool PaperNew = false;
    TBuyBack BuyBack = TBuyBack::None;
    int BuyBackNo = 0;
    bool BuyBackNew = false;
    bool Merged = false;
    QString MergeWhere;    // the merged group's condition
    TSqlBinds MergeBinds;  // and its values
    int Counter = 0;       // the fund's counter as read, 0 when no number was new
};

// Where the recorded number also goes besides the record (conditions after "<table> s").
struct TSlipGroups {
    QString Valuation;         // the valuation group, replacing the record itself
    TSqlBinds ValuationBinds;  // and its values
    QString Ta;                // the TA netting group
    TSqlBinds TaBinds;
    bool TaNetted = false;  // its amount signed and summed (not for TA settle type "2")
};
// TaType: the fund's TA settle type; BusinType: the flag's business type; GroupFa: the fund's
// grouped-valuation mark.
TSlipGroups SlipGroupsOf(const TSettleRecord& Row, const QString& TaType, const QString& BusinType, const QString& GroupFa);

// The recording block, empty when nothing is new. The counter is set from the value read, a
// step at a time, so a counter another desk moved meanwhile makes the fence refuse the block.
// Its values are added to Binds.
QString SlipRecordBlock(const TSettleRecord& Row, const TSlipNumbers& N, const TSlipGroups& Groups, bool History,
                        TSqlBinds& Binds);

// The slip's numbers through the station's queries; false with Message set ("取不到划款单编号.",
// "购回记录取不到划款单编号.") when a look-up gives no row.
bool ReadSlipNumbers(const TSettleRecord& Row, bool History, const QString& Option, const QString& GroupByFund,
                     const QString& RepoSlip, TSlipNumbers& N, QString& Message);
// The slip's amount and settle date, a later rule replacing an earlier one: a 41202 record
// outside DVP its buy-back leg's, the TA netting group's or the valuation group's signed sum
// (pay out negative), the merged slip's sum. Both stay as given when a look-up finds nothing.
void ReadSlipAmount(const TSettleRecord& Row, const TSlipNumbers& N, const TSlipGroups& Groups, bool History, double& Amount,
                    int& SettleDate);
// Writes the block; false with Message set when it fails, naming the number another desk took.
bool RecordSlipNumbers(const TSettleRecord& Row, const TSlipNumbers& N, const TSlipGroups& Groups, bool History,
                       QString& Message);

}  // namespace otc
