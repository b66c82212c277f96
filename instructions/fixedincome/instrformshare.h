#pragma once
// What the fixed-income and the bulk-trade entry forms share: cache texts, one-value
// statements, the guard that keeps validations from running each other again, the
// counterparty items and the day's deal points on the quote panel.

#include "framework/ui/forms/guardedhandler.h"

#include <QString>
#include <QStringList>

#include <exception>

class QSplitter;
class QVBoxLayout;
class TPanel;
class QToolButton;
class QWidget;

namespace trendform {
class TFrmTrendForm;
}

namespace instructions {

// A cache record's GBK text; empty for none.
QString CacheText(const char* Gbk);

// Set while one rule drives the pickers, so their own handlers stay quiet.
struct TChain {
    explicit TChain(bool& Flag) : flag(Flag), was(Flag) { flag = true; }
    ~TChain() { flag = was; }
    TChain(const TChain&) = delete;
    TChain& operator=(const TChain&) = delete;
    bool& flag;
    bool was;
};

// A picker's validation by Step of Form: quiet while a rule drives the pickers, the rule's
// own steps kept quiet while it runs, a failure shown and taken as invalid.
template <class Form>
auto ChainedValidator(Form* F, bool& Chaining, bool (Form::*Step)())
{
    return [F, &Chaining, Step](auto*, bool& Valid) {
        if (Chaining)
            return;
        TChain chain(Chaining);
        try {
            Valid = (F->*Step)();
        } catch (const std::exception& e) {
            ShowGuardedFailure(e);
            Valid = false;
        }
    };
}

// A security's stored flags as the entry forms read them, trimmed: the bond's net-price flag
// (c_net_price), the stock's mixed type and its default-price flag.
QString BondNetPriceFlag(const QString& InterCode);
QString StockMixedType(const QString& InterCode);
QString StockDefaultPriceFlag(const QString& InterCode);

// An empty item first (an instruction may go without counterparty), then "number|name" of each
// counterparty of kinds "3" and "4" account FundId may deal with (not one standing for its own
// combinations); nothing for no account.
QStringList TradeRivalItems(int FundId);

// The security's deals of the day as buy and sell points on the chart; errors leave the chart
// as it is.
void DrawDayDealPoints(trendform::TFrmTrendForm* Trend, const QString& InterCode, const QString& Market);

// The quote panel on the left of a form's splitter, with the two buttons that close and
// reopen it.
struct TQuoteSide {
    QSplitter* Splitter = nullptr;
    QWidget* Panel = nullptr;
    QToolButton* Close = nullptr;
    QToolButton* Expand = nullptr;
};
// Lays the splitter out as the quote panel (PanelName, an empty vertical layout), the close and
// reopen buttons between, and the inputs' side "pnlRight": its inputs in a scroll area (they scroll
// on a window lower than they are), whose vertical layout is returned, and Foot under it, for the
// bar that stays in sight.
QVBoxLayout* BuildQuoteSide(QSplitter* Splitter, const char* PanelName, TPanel*& Panel, QToolButton*& Close,
                            QToolButton*& Expand, QVBoxLayout*& Foot);
// Hidden: only the reopen button stays, on a wider splitter.
void CloseQuoteSide(const TQuoteSide& Side);
// Shown again at Width.
void ExpandQuoteSide(const TQuoteSide& Side, int HostWidth, int Width);
// The panel at Width (not below 0), the rest to the inputs; the width set.
int SetQuoteSideWidth(const TQuoteSide& Side, int HostWidth, int Width);
// A panel dragged under 5 pixels is closed; true when it was.
bool CloseQuoteSideWhenNarrow(const TQuoteSide& Side);

}  // namespace instructions
