/*
 * Builds a form that shows margin balances, tradable amounts, holdings and the day's trades as
 * captioned read-only fields. The constructor stacks two panels in one column and fills them
 * through two local helpers, one making a panel and the other a labelled field. It sets no values,
 * so the fields start empty. The factory function creates the form, removes its border and embeds
 * it in the caller's panel.
 */
#include "futures/services/frmfuturereadinfo.h"

#include "futures/services/futurepublic.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace futures {

TfrmFutureReadInfo::TfrmFutureReadInfo(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmFutureReadInfo"));
    SetCaption(QStringLiteral("可读信息"));
    PanelRead = new QWidget(Client());
    PanelRead->setObjectName(QStringLiteral("PanelRead"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PanelRead);
    auto* column = new QVBoxLayout(PanelRead);
    column->setContentsMargins(4, 4, 4, 4);
    // The pointer comes in by reference so that the form's own member is set; the returned layout
    // is already installed on the new panel.
    const auto panel = [&](QWidget*& p, const char* name) {
        p = new QWidget(PanelRead);
        p->setObjectName(QLatin1String(name));
        column->addWidget(p);
        return new QFormLayout(p);
    };
    const auto edit = [](QFormLayout* form, QLineEdit*& e, const char* name, const char* caption,
                         const char* help = nullptr) {
        e = new QLineEdit(form->parentWidget());
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        // Without this a read-only field would still take clicks and tab stops.
        e->setFocusPolicy(Qt::NoFocus);
        if (help)
            e->setWhatsThis(QLatin1String(help));
        // Captions are Chinese and need UTF-8 decoding, while Latin-1 is enough for the plain
        // ASCII names.
        auto* label = new QLabel(QString::fromUtf8(caption), form->parentWidget());
        label->setBuddy(e);
        form->addRow(label, e);
    };
    QFormLayout* three = panel(pnl3, "pnl3");
    edit(three, ledtFuturesBalance, "ledtFuturesBalance", "保证金余额:", "en_futures_balance");
    edit(three, ledtCanUseBalance, "ledtCanUseBalance", "可用保证金:");
    edit(three, ledtHKCanBuyAmount, "ledtHKCanBuyAmount", "可买入数量:");
    edit(three, ledtHKCanSellAmount, "ledtHKCanSellAmount", "可卖出数量:");
    edit(three, ledtShortAmount, "ledtShortAmount", "空头可平数量:");
    edit(three, ledtLongHoldAmount, "ledtLongHoldAmount", "多头持仓数量:");
    edit(three, ledtShortHoldAmount, "ledtShortHoldAmount", "空头持仓数量:");
    QFormLayout* four = panel(pnl4, "pnl4");
    edit(four, ledtLongBuy, "ledtLongBuy", "今多开:");
    edit(four, ledtLongSale, "ledtLongSale", "今多平:");
    edit(four, ledtTodayBuy, "ledtTodayBuy", "今买入:");
    edit(four, ledtTodaySell, "ledtTodaySell", "今卖出:");
    // The stretch takes the spare height, keeping both panels together at the top.
    column->addStretch();
}

TfrmFutureReadInfo* CreateFutureReadInfoForm(QWidget* Panel)
{
    auto* form = new TfrmFutureReadInfo(Panel);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    EmbedForm(form, Panel);
    return form;
}

}  // namespace futures
