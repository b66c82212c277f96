#pragma once
// What the instruction entry forms share beside their entry rules: the operator's settings,
// the chain flag of their pickers, the unit's combination and traders, the look of a locked
// remark, and the quote panel's buttons and kept layout.

#include "framework/data/common/inifile.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"

#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QLineEdit;
class QSplitter;
class QToolButton;
class QWidget;
// The pickers and panels of the entry forms, for the forms' own headers as for these helpers.
class TBaseControl;
class TBcAsset;
class TBcCombi;
class TBcDictionary;
class TBcEntrustDirection;
class TBcFund;
class TBcStockCode;
class TBcTradeOp;
class TKwDataSet;
class TKwDateTimePicker;
class TKwEdit;
class TPanel;
namespace trendform {
class TFrmTrendForm;
}

namespace instructions {

// Set while one rule drives the pickers, so their own handlers stay quiet.
struct TChain {
    explicit TChain(bool& Flag) : flag(Flag), was(Flag) { flag = true; }
    ~TChain() { flag = was; }
    TChain(const TChain&) = delete;
    TChain& operator=(const TChain&) = delete;
    bool& flag;
    bool was;
};

// A cache record's GBK text; empty for none.
QString CacheText(const char* Gbk);

// The operator's setting of the reference-data cache (Default without the cache or a value),
// and a whole number of a text (Default when it is none).
QString OperatorSetting(const QString& Section, const QString& Key, const QString& Default);
int IntOr(const QString& Text, int Default);

// The pledge ratio of a security on Date (on market "1" its related bond's); 0 when none is kept.
double PledgeRatioOf(const QString& InterCode, int Date);

// The operator's kept locks of one form (LockConfig.ini): the flag under a lock button's
// name, the value under its control's.
class TKeptLocks {
public:
    explicit TKeptLocks(const QString& Section);
    bool Exists() const { return exists_; }
    bool Flag(const QWidget* Button, bool Default) const;
    QString Value(const QWidget* Control) const;

private:
    QString section_;
    bool exists_ = false;
    IniFile ini_;
};

// The unit's combination (the first chosen) and the traders with the trading right on the unit,
// the one chosen kept where he is one; false when the unit has no combination.
bool ChooseUnitCombiAndTraders(TBcCombi* Combi, TBcTradeOp* Traders, const QString& FundIds, const QString& AssetIds);

// A lock button reads "解锁" while its field is locked.
bool IsLockPressed(const QPushButton* Button);
// The account's and its unit's locks under Section go together: the account freed frees the
// unit, the unit locked locks the account.
void ToggleAccountLock(TBaseControl* Fund, QPushButton* FundLock, TBaseControl* Asset, QPushButton* AssetLock,
                       const QString& Section);
void ToggleUnitLock(TBaseControl* Fund, QPushButton* FundLock, TBaseControl* Asset, QPushButton* AssetLock,
                    const QString& Section);

// A locked remark reads grey on the button face and takes no focus.
void ApplyRemarkLook(QLineEdit* Remark, bool Locked);

// The strip between the quote panel and the inputs on Splitter ("pnlSplitButtons", 9 wide): the
// close button and, hidden, the reopen button, centred.
TPanel* NewQuoteSplitButtons(QSplitter* Splitter, QToolButton*& Close, QToolButton*& Expand);

// The trend form embedded in Panel, told what its shrink and expand buttons and a clicked price
// or volume do; none without the quote library: the form works without its chart.
trendform::TFrmTrendForm* EmbedTrendForm(QWidget* Owner, QWidget* Panel, std::function<void()> Shrink,
                                         std::function<void()> Expand, std::function<void(QLabel*)> Price,
                                         std::function<void(QLabel*)> Volume);
// The quote panel's width kept under Section (600 by default).
int KeptQuoteWidth(const QString& Section);

// The trend form's mode and the panel's width (while shown) into the main layout file under
// Section, then the trend form released; Trend is cleared.
void ReleaseQuotePanel(trendform::TFrmTrendForm*& Trend, QWidget* Panel, const QString& Section);

// What the desk is told of a modify that went through: the sent record's new index, number,
// remark, reason (as vc_external_no), trader and end date.
orders::IN_DAILYDIRECT ModifiedHead(const orders::IN_DAILYMODIFY& Modify);

// Opens on Rows the instruction a modify form loads, head and stock lines of one modify
// index, with what was entrusted and dealt of each line so far.
void OpenInstructionForModify(TKwDataSet& Rows, int DailyInstructionNo, int DailyModifyIndex);

}  // namespace instructions
