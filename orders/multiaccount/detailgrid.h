#pragma once
// The "委托明细" frame of the multi-account windows (equity and futures): one row per account
// or unit of the operator's query, with the columns each window gives.

#include "framework/data/tree/treerowfields.h"
#include "framework/ui/forms/basedockform.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class QEvent;
class QWidget;
class TDBTreeNode;
class TKwDataSet;
class TKwTreeGrid;
class TPanel;
class TjwTreeDataSet;
class TKwGridTreeEx;
struct TTreeRowData;

namespace orders {
struct TConfirmRows;
struct TQuietResult;
}  // namespace orders

namespace orders::multiaccount {

struct TDetailField {
    const char* Name;
    uint8_t Type;
    int Size;
    const char* Label;
    const char* Format;
    // Read from the query; else the window fills it.
    bool FromQuery;
};

// A panel filling Client with the striped tree grid "dbgEntrust" in it.
TKwTreeGrid* BuildDetailGrid(QWidget* Client, TPanel*& Panel);
// The fields on both the query and its tree, the tree's own column captioned "账户".
void AddDetailFields(TKwDataSet& Query, TjwTreeDataSet& Tree, std::span<const TDetailField> Fields);
// One top-level node per query row, captioned by its unit when Units, else by its account.
void AddAccountNodes(TKwDataSet& Query, TDBTreeNode* Root, bool Units);

// The "委托明细" window both desks derive theirs from: the accounts' tree over the query, its
// editable cells, the account mode's captions and the results of a send.
class TfrmMultiEntGridBase : public TfrmBaseDock, public TTreeRowFields {
public:
    explicit TfrmMultiEntGridBase(QWidget* owner);

    TPanel* pnlMain = nullptr;
    TKwTreeGrid* dbgEntrust = nullptr;
    TKwDataSet* qryEntrust = nullptr;
    TjwTreeDataSet* kwtrqryEntrust = nullptr;
    int AccountMode = 2;
    // Rows name their unit (UnitLevelShown): in account mode 1 too when an account keeps several.
    bool UnitsShown = true;
    bool Sending = false;
    bool Loading = false;
    // The lines of the last "账户未设置信息" (account "|" reason "|" fund id).
    QStringList LastSettingList;

    // The last send's outcome as the back office answered it.
    int LastErrorCode = 0;
    QString LastErrorText;
    QStringList SuccessLines, FailureLines, StatusLines;
    int SuccessCount = 0, FailureCount = 0;
    bool ShowResults = false;
    // The price step of the security the grid shows.
    double PriceStep = 0;
    // The pick lists of the current row's price type (names, and code "|" name).
    QStringList PriceTypeNames, PriceTypeKeys;
    // Draws RandomNum; a generator of the send's own, seeded afresh, when empty.
    std::function<int()> RandomSource;

    // A typed amount, price or price type: stored, or refused with its message shown (false).
    virtual bool EditAmount(TTreeRowData* Row, const QString& Typed) = 0;
    virtual bool EditPrice(TTreeRowData* Row, const QString& Typed) = 0;
    virtual bool EditPriceType(TTreeRowData* Row, const QString& Typed) = 0;
    // A click on the row's tick.
    virtual void ClickCheck(TTreeRowData* Row, bool On) = 0;
    // The account (and unit) a message names the row by.
    virtual QString RowLabel(TTreeRowData* Row) const = 0;
    // A field of the row as the grid shows it.
    virtual QString ShownText(TTreeRowData* Row, const char* Field) const = 0;

protected:
    bool event(QEvent* e) override;
    // After a tick's own edits: the tree posts its pending edit.
    void PostTick();
    // The grid, the query and its tree of TreeQueryName, the fields, and the columns summed
    // over an account's rows.
    void BuildTree(const QString& TreeQueryName, std::span<const TDetailField> Fields, const QStringList& SumFields);
    // The grid's link to the tree; the tick, amount, price and price type cells as CanEdit allows.
    void LinkGrid(const std::function<bool(int Row, int Column)>& CanEdit);
    // The captions of the company's account mode ("账户" or "单元"), units wherever an account
    // keeps several, so that two units' rows never read alike.
    void ShowAccountMode();
    void SetColumnVisible(const char* Field, bool On);
    // A figure column's footer as it is drawn: a balance of a thousandth step with three decimals,
    // money with two, lots and shares whole.
    QString FooterFigure(int Column, double Step) const;
    // The price type picked at At of the lists (none when it is not listed) into the row's key;
    // true when it is a market price (the row then takes the quote's price).
    bool TakePriceTypeKey(TTreeRowData* Row, int At, const QString& Market, const QString& Direction);
    void ClearSendResults();
    // The back office's answer to a send.
    void TakeSendOutcome(const orders::TQuietResult& Out);
    // RandomSource, or the send's own generator.
    std::function<int()> RandomDraw() const;
    // Drawing of the grid stops while one lives and resumes whatever ends it.
    class TDrawingPaused {
    public:
        explicit TDrawingPaused(QWidget* W);
        ~TDrawingPaused();
        TDrawingPaused(const TDrawingPaused&) = delete;
        TDrawingPaused& operator=(const TDrawingPaused&) = delete;

    private:
        QWidget* w_;
    };
    // Every account's channel, broker, holder and seat on the market; an account Reason finds
    // wanting is unticked and listed once in "账户未设置信息".
    void CheckChannels(const QString& Market, const QString& ExtraKey,
                       const std::function<QString(const QString& Channel, const QString& Holder)>& Reason);
    // The ticked Lines before a send, in the unit: a line off the unit or without channel or
    // holder stops it (-1, shown); one beyond the account's cash or what it may sell asks
    // (-1 declined). 0 to go on.
    int CheckSendLines(const std::vector<TTreeRowData*>& Lines, int Unit, bool IsBuy, const QString& Direction);
    // A typed price (Price) refused before the desk's own checks: not a number, or the row's
    // price type is a market one, whose price is not edited. Empty when it goes on.
    QString TypedPriceFault(TTreeRowData* Row, const QString& Typed, const QString& Market, const QString& Direction,
                            double& Price) const;
    // A typed price beyond a limit: refused (Message) or, as parameter 10124 says, asked.
    // True when the operator declined (the old price stays, nothing said).
    bool PriceLimitDeclined(double Step, double DownLimit, double UpLimit, double Price, QString& Message);
    // What a send's results show of the security.
    struct TSentSecurity {
        QString InterCode, MarketNo, Direction, StockName, ReportCode;
    };
    // The second confirmation of a send of Count orders: the one order's SingleText, or the
    // Rows (under the title they give) with Columns and the account mode's account and unit
    // columns. False when declined.
    bool ConfirmSend(size_t Count, const std::function<QString()>& SingleText,
                     const std::function<orders::TConfirmRows(QString& Title)>& Rows, const QString& Columns);
    // The results of a send of Sent orders (SingleText: the one order's text, kind 1 accepted,
    // 2 refused); ClearAll and ClearAccepted (the ids of the accepted accounts or units) clear
    // what was sent. 0 all accepted, -1 none, -2 some refused.
    int ShowSendResultsOf(size_t Sent, const std::function<QString(int Kind, bool Units)>& SingleText,
                          const TSentSecurity& Security, const std::function<void()>& ClearAll,
                          const std::function<void(const QSet<QString>& Accepted, bool Units)>& ClearAccepted);

    TKwGridTreeEx* link_ = nullptr;
};

}  // namespace orders::multiaccount
