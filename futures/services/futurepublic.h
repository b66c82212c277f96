#pragma once
// The one-letter vocabulary every futures window shares: futures markets, the four
// direction letters, close types, grid state icons and the text of a shortcut.

#include <QKeySequence>
#include <QString>

#include <array>

class QAbstractButton;
class TBaseControl;
struct RStockinfo;
class QWidget;

namespace orders {
class TFutureEntrust;
struct TFundChannelAndHolder;
}  // namespace orders

namespace futures {

class TfrmFutureTrendForm;

// "3", "4", "7", "9"; an empty code is none.
bool IsFutureMarket(const QString& Market);
// A futures market and "V" or "W".
bool IsFutureLongSideDirection(const QString& Market, const QString& Direction);
// A futures market and "V" or "X".
bool IsFutureOpenDirection(const QString& Market, const QString& Direction);
// A futures market and price type "1".
bool IsFutureMarketOrder(const QString& Market, const QString& PriceType);
// V<->X, W<->Y on a futures market; Result is left alone otherwise.
void GetReverseFutureDirection(const QString& Market, const QString& Direction, QString& Result);
// As the value forms of futureorderservices.h; other letters leave Text as it was.
void GetFutureBuySellText(const QString& Direction, QString& Text);
void GetFutureOpenCloseText(const QString& Direction, QString& Text);
// From the direction cache: class "B" buys, "S" sells, else the letter is "Y" or "V".
bool IsBuyDirection(const QString& Market, const QString& Direction);
// The close type of a close letter under the desk's two close settings; combinations the
// desk never sends leave CloseType as it was.
void MapCloseTypeCode(bool SetA, bool SetB, const QString& Letter, QString& CloseType);
// Icon key and text of a state code in a grid column kind "1000".."1009"; codes not listed
// leave both alone. Always true.
bool GetStateIconText(const QString& Kind, const QString& Code, QString& IconKey, QString& Text);
// "Ctrl + Shift + Alt + A" of the first key of the sequence.
QString HotKeyToText(const QKeySequence& Key);

// ----- contract, quote and availability look-ups of the entry forms -----
// Their hints go to the message box "提示"; each answers false when the order may not go on.

// The futures-information and kind caches into the order; false for a contract the cache
// lacks, an ended one (status "3") or one whose kind it lacks.
bool LoadFuturesInfo(orders::TFutureEntrust& Order, bool ShowHints);
// What is missing of an account's default holder, seat, broker channel and broker for a
// market, in the futures tickets' words; empty when all are set.
QString FutureHolderRefusal(const orders::TFundChannelAndHolder& Holder);
// How a refusal names the account and the unit: "当前账户[3]", "当前账户:3", or the unit unnamed
// ("当前单元") as the holding rows' orders say it.
enum class TInvestTypeNaming { Bracketed, Colon, UnitUnnamed };
// Why an order of the investment type may not go for the account (and, in account mode 2, the
// unit) by the types the caches give them; empty when it may.
QString FutureInvestTypeRefusal(int FundId, int AssetId, const QString& InvestType, int AccountMode,
                                TInvestTypeNaming Naming = TInvestTypeNaming::Bracketed);
// "FutureDepositRatio"; always true.
bool LoadFutureDepositRatio(orders::TFutureEntrust& Order);
// "FutureCanUseBalance" and "svc_if_balance": margin balance, usable margin and the lots it
// opens at Price (0 when a lot costs nothing); false when the service refuses.
bool LoadFutureCanUseBalance(orders::TFutureEntrust& Order, double Price);
// "FutureCanUseAmount" and "svc_if_amount": today's opens and closes, closable and held
// amounts; a failure zeroes the six closable and held figures.
bool LoadFutureCanUseAmount(orders::TFutureEntrust& Order);
// "FutureHqLastPrice": last, bid 1 and ask 1; false for a contract without a row.
bool LoadFutureLastPrice(orders::TFutureEntrust& Order);
// "svc_getQHhq_simple"; false only when the call failed.
bool QueryFutureQuote(orders::TFutureEntrust& Order);

// The 24 numbers of the panel's quote record (TFutureQuote of frmfuturetrendform.h).
using TFutureQuoteRecord = std::array<double, 24>;
// An entry form's prices: 1st limit up, 2nd limit down, 4th ask 1, 5th bid 1, 6th last,
// 9th the fallback (previous settlement).
using TFuturePriceCache = std::array<double, 9>;
// The quote library's real-time quote, prices rounded to the contract's format; false
// without a reply.
bool GetFutureQuoteSnapshot(const QString& Market, const QString& Code, TFutureQuoteRecord& Quote);
// A real-time reply (taken over, freed here) into a quote record, prices rounded to Format; false
// when there is none or it does not decode. Touches no cache, so any thread may call it.
bool TakeFutureQuoteReply(void* Reply, const QString& Format, TFutureQuoteRecord& Quote);
void CopyQuotePrices(const TFutureQuoteRecord& Quote, TFuturePriceCache& Cache);
// "0", "0.0", "0.00", ... by the contract's tick; empty for a code the cache lacks.
void GetAccuracy(const QString& Market, const QString& Code, QString& Format);
// The inter code of a contract code in a market; empty when none.
void FindContractCode(const QString& Code, const QString& Market, QString& InterCode);
// The contract's tick: its own, else its kind's, in its price-interval class.
double GetFutureTick(const QString& InterCode);
QString FormatGroupedPriceByTick(double Price, double Tick);
QString FormatPriceByTick(double Price, double Tick);
// Decimals of a tick: 0 from 1, 1 from 0.1, 2 from 0.01, 3 from 0.001, else 2.
int GetPriceDecimals(double Tick);
// 1 below 1,000, 2 below 10,000, 3 below 100,000, 2 above; a price of 0 or less takes the
// contract's reference price.
int GetPriceMagnitudeClass(const QString& InterCode, double Price);
// "——" in the panel's information rows 3 to 16, or only in "可买数量" (11 and 12).
void ShowInfoPlaceholders(TfrmFutureTrendForm* Panel, bool BuyableOnly);
// The account figures in the panel's information rows.
void ShowFutureAccountInfo(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel);
void ShowFutureMarginInfo(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel);
// Rows 15 and 16 by close type: "0".."2" closable, "3" less yesterday's, "4" yesterday's.
void ShowClosableAmounts(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel, const QString& CloseType);
void ShowClosableAmountsLite(const orders::TFutureEntrust& Order, TfrmFutureTrendForm* Panel, const QString& CloseType);
// The default amount of the operator's self-selected contract list for "V" or "X"; 0 else.
int GetSelfStockDefaultAmount(const QString& Code, const QString& Direction);
// The overbought/oversold level of the contract in the operator's own list, in ticks; 0 else.
int GetSelfStockOffsetTicks(const QString& Code);
// How many asset units the funds of the selection hold (kind 1: category "1", else "2").
int CountAssetsOfFunds(const QString& Selection, const QString& Option, int Kind);
void EmbedForm(QWidget* Form, QWidget* Parent);
// Chooses the picker's item of the key (the text before "|"); false when none has it.
bool SelectKey(TBaseControl* Picker, const QString& Key);
// The cache's contract into the order: codes, name, type, currency, tick class and trade units.
void TakeContractFields(orders::TFutureEntrust& Order, const QString& InterCode, const RStockinfo& Stock);
// "a" "F", "b" "E", "c" "D", else empty.
void MapFutureTypeCode(const QString& Code, QString& Out);
// The lock buttons of the entry forms: "锁定" locks, "解锁" unlocks (orders::ToggleEntrustLock).
bool ToggleFieldLock(QWidget* Control, QAbstractButton* Button, const QString& Section, bool ShowHints,
                     QWidget* Edit = nullptr);

}  // namespace futures
