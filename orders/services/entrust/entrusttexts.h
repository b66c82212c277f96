#pragma once
// The texts every order confirmation and result shows: one multi-line text for one order
// (lines joined by carriage returns, shown by ShowEntrustConfirm) or "|"-separated grid rows
// for several (shown by the list dialog). Codes become names through the cache.

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "orders/services/entrust/uentrustpublic.h"
#include "framework/data/middleware/layouts/frominstrinterface.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace orders {

struct TConfirmRows {
    QStringList Rows;
    int Buys = 0;
    int Sells = 0;
};

QString BuildEntrustConfirmText(const TIN_SINGLE_ENTRUST& Entrust, bool ShowAccount, bool ShowUnit);
// Kind 1 accepted, 2 refused; any other kind gives an empty text.
QString BuildEntrustResultText(const TIN_SINGLE_ENTRUST& Entrust, int Kind, int ErrCode, const QString& ErrMsg,
                               bool ShowAccount, bool ShowUnit);
TConfirmRows BuildEntrustConfirmRows(const std::vector<const TIN_SINGLE_ENTRUST*>& Entrusts);

// The futures builds: the contract with its value and margin instead of an amount of money.
QString BuildEntrustConfirmText(const TFUTURE_ENTRUST& Entrust, bool ShowAccount, bool ShowUnit);
QString BuildEntrustResultText(const TFUTURE_ENTRUST& Entrust, int Kind, int ErrCode, const QString& ErrMsg,
                               bool ShowAccount, bool ShowUnit);
TConfirmRows BuildEntrustConfirmRows(const std::vector<const TFUTURE_ENTRUST*>& Entrusts);

QString BuildIpoConfirmText(const std::vector<const TIN_SINGLE_ENTRUST*>& Entrusts,
                            const std::vector<const TFUND_ASSET_NAME*>& Names);
QString BuildIpoResultText(const TIN_SINGLE_ENTRUST& First, const TFUND_ASSET_NAME& Name, int Serial, double TotalAmount,
                           int Kind, int ErrCode, const QString& ErrMsg);
// Entrust i is shown with name line i.
TConfirmRows BuildIpoConfirmRows(const std::vector<const TIN_SINGLE_ENTRUST*>& Entrusts,
                                 const std::vector<const TFUND_ASSET_NAME*>& Names);

// Instruction lines: code, direction, price and account (the unit with it) read "混合" once a
// line differs from the one before; the name is the first line's.
QString BuildInstructionConfirmText(const std::vector<const IN_DAILYSTOCK*>& Lines);
// Kind 1 issued, 2 refused; any other kind gives an empty text.
QString BuildInstructionResultText(const IN_DAILYSTOCK& Line, int Serial, int Kind, int ErrCode, const QString& ErrMsg);
TConfirmRows BuildInstructionConfirmRows(const std::vector<const IN_DAILYSTOCK*>& Lines);

// Built only for a list of exactly one item; empty otherwise.
QString BuildWithdrawConfirmText(const std::vector<RWithdrawItem>& Items);
QString BuildWithdrawFailText(const RWithdrawItem& Item, int ErrCode, const QString& ErrMsg);
// Built only for lists of more than one item.
std::optional<QStringList> BuildWithdrawConfirmRows(const std::vector<RWithdrawItem>& Items);

// " 账户:" fund, plus " 单元:" asset in account modes 2 and 3.
QString FormatAccountText(const QString& FundName, const QString& AssetName);

// The price of an entrust as the confirmations show it, by the security's price tick.
QString FormatEntrustPrice(double Price, double Tick);

}  // namespace orders
