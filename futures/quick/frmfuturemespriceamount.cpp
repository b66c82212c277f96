/*
 * Adapts the shared strategy editor by replacing its amount and price modes and adding a model
 * unit and a model value to its amount group. All visibility rules sit in ShowModelFundInputs,
 * which the constructor, the change handlers, the loading and the clearing of a strategy call
 * after their own changes. The two extra values matter only in amount mode "6": they are read from
 * the strategy's row when it is shown and written to the rule by FillModelFund. Each override lets
 * the base class act first, except FillModelFund, which stands alone.
 */
#include "futures/quick/frmfuturemespriceamount.h"

#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "orders/multiaccount/futurestrategyforms.h"

#include <QLayout>

#include <algorithm>

namespace futures {

namespace {

// The part before the bar is the stored value, the rest its label. ShowModelFundInputs removes the
// second entry by position, so the order matters.
const QStringList kDistributions{QStringLiteral("1|平均比例"), QStringLiteral("2|持仓比例"), QStringLiteral("3|净值比例"),
                                 QStringLiteral("4|账户自定义")};

// "-1|虚拟账户", then the units the operator may trade on; the operator is bound.
QStringList ModelUnits(const QString& OperatorNo)
{
    // The virtual account comes first so that index 0, used at start and when clearing, selects
    // "-1". If the query fails midway, the units read so far stay in the list.
    QStringList items{QStringLiteral("-1|虚拟账户")};
    try {
        TKWQuery q;
        // A unit can have several rights rows, hence the distinct. The rights are a string of
        // digits: '12' contains '2' and qualifies, '1' does not.
        q.SetSQLText(QStringLiteral("select distinct a.l_asset_id, a.vc_asset_name from tasset a join topfundright r on "
                                    "r.l_asset_id = a.l_asset_id where r.c_layer = '2' and r.l_operator_no = "
                                    ":operator_no and instr(r.vc_rights, '2') > 0 order by a.l_asset_id"));
        q.ParamByName(QStringLiteral("operator_no")).Value = OperatorNo.trimmed().toLongLong();
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            items << q.Fields(0).AsString().trimmed() + QLatin1Char('|') + q.Fields(1).AsString().trimmed();
    } catch (const std::exception&) {
        // the virtual account stays offered
    }
    return items;
}

}  // namespace

TfrmFutureMESPriceAmount::TfrmFutureMESPriceAmount(QWidget* owner) : orders::TfrmMESPriceAmount(owner)
{
    setObjectName(QStringLiteral("frmFutureMESPriceAmount"));
    EffectType = orders::kFutureStrategyEffect;
    GridLayoutName = QStringLiteral("TfrmFutureMESPriceAmount");
    // A stored mode that is not offered shows none.
    vc_amount_mode->SetItems({QStringLiteral("1|绝对数量"), QStringLiteral("2|持仓数量比例"), QStringLiteral("3|总净值比例"),
                              QStringLiteral("6|单账户绝对数量")});
    vc_amount_mode->SetItemIndex(0);
    PriceModeItems = {QStringLiteral("1|绝对价格"), QStringLiteral("3|市价委托")};
    vc_price_mode->SetItems(PriceModeItems);
    vc_price_mode->SetItemIndex(0);

    bcModelFundId = new TBaseControl(grpAmount);
    bcModelFundId->setObjectName(QStringLiteral("bcModelFundId"));
    bcModelFundId->SetCaption(QStringLiteral("模板账户"));
    bcModelFundId->SetLabelWidth(60);
    bcModelFundId->SetItems(ModelUnits(OperatorNo));
    bcModelFundId->SetItemIndex(0);
    bcModelFundValue = new TBcEdit(grpAmount);
    bcModelFundValue->setObjectName(QStringLiteral("bcModelFundValue"));
    bcModelFundValue->SetCaption(QStringLiteral("模板值"));
    bcModelFundValue->ValueEdit()->SetKind(TKwEditKind::keNumeric);
    bcModelFundValue->ValueEdit()->SetNumericPrec(4);
    if (QLayout* l = grpAmount->layout()) {
        l->addWidget(bcModelFundId);
        l->addWidget(bcModelFundValue);
    }
    // The base's own reactions run first.
    const auto amountChanged = vc_amount_mode->OnChange;
    // The base's handler is copied into the closure before OnChange is overwritten; without the
    // copy its reactions would be lost.
    vc_amount_mode->OnChange = [this, amountChanged](QObject* sender) {
        if (amountChanged)
            amountChanged(sender);
        if (vc_amount_mode->GetValue() == u"6")
            txtInfo->setPlainText(
                QStringLiteral("单账户绝对数量为输入某个特定账户的委托数量,其它账户的委托数量根据分配模式进行计算"));
        ShowModelFundInputs();
    };
    const auto distributionChanged = vc_amount_distru->OnChange;
    vc_amount_distru->OnChange = [this, distributionChanged](QObject* sender) {
        if (distributionChanged)
            distributionChanged(sender);
        ShowModelFundInputs();
    };
    bcModelFundId->OnChange = [this](QObject*) { ShowModelFundInputs(); };
    // Sets the first state explicitly, without relying on a change event having fired during
    // construction.
    ShowModelFundInputs();
}

void TfrmFutureMESPriceAmount::ShowModelFundInputs()
{
    const bool single = vc_amount_mode->GetValue() == u"6";
    QStringList items = kDistributions;
    if (single)
        items.removeAt(1);
    // The list is replaced only when it differs, so an ordinary change leaves the selection alone.
    // Should setting the value below fire OnChange, the nested call finds equal lists and does not
    // start over.
    if (vc_amount_distru->Items() != items) {
        // Read before the items are replaced. On a switch to mode "6", a chosen "3" is still
        // offered and stays, while "2" is gone and falls back to the first entry, "1".
        const QString value = vc_amount_distru->GetValue();
        vc_amount_distru->SetItems(items);
        const bool kept = std::any_of(items.begin(), items.end(),
                                      [&value](const QString& i) { return i.section(u'|', 0, 0) == value; });
        if (kept)
            vc_amount_distru->SetValue(value);
        else
            vc_amount_distru->SetItemIndex(0);
    }
    const QString d = vc_amount_distru->GetValue();
    const bool account = single && (d == u"3" || d == u"4");
    bcModelFundId->setVisible(account);
    // Distribution "4" always takes a value; "3" takes one only for the virtual account. With mode
    // "6" and "3", unit 31 shows the unit alone, while "-1" shows both inputs.
    bcModelFundValue->setVisible(account && (d == u"4" || bcModelFundId->GetValue() == u"-1"));
}

bool TfrmFutureMESPriceAmount::ShowStrategyDetail()
{
    const bool shown = orders::TfrmMESPriceAmount::ShowStrategyDetail();
    // The tests run from left to right, so Locate is tried only on an open, filled query. It also
    // moves the query to the strategy's row, from which the fields below are read.
    if (shown && !ListEmpty() && kwqryTradeStr->Active() && !kwqryTradeStr->IsEmpty() &&
        kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), CurrentStrategyId()) && vc_amount_mode->GetValue() == u"6") {
        // Brings the distribution list to that of mode "6" before the stored value is set, so the
        // value is looked up in the right list.
        ShowModelFundInputs();
        vc_amount_distru->SetValue(kwqryTradeStr->FieldByName(QStringLiteral("vc_amount_distru")).AsString().trimmed());
        bcModelFundId->SetValue(kwqryTradeStr->FieldByName(QStringLiteral("l_modelfund_id")).AsString().trimmed());
        bcModelFundValue->SetAsFloat(kwqryTradeStr->FieldByName(QStringLiteral("en_modelfund_value")).AsFloat());
    }
    // Runs for the other modes too, and here picks up the model unit just loaded, which decides
    // whether the value input shows.
    ShowModelFundInputs();
    return shown;
}

void TfrmFutureMESPriceAmount::SetDetailReadOnly(bool Lock)
{
    orders::TfrmMESPriceAmount::SetDetailReadOnly(Lock);
    bcModelFundId->SetReadOnly(Lock);
    bcModelFundValue->SetReadOnly(Lock);
}

void TfrmFutureMESPriceAmount::ClearStrategyDetail()
{
    orders::TfrmMESPriceAmount::ClearStrategyDetail();
    // Index 0 is the virtual account "-1", the same start as in the constructor.
    bcModelFundId->SetItemIndex(0);
    bcModelFundValue->SetValue(QString());
    ShowModelFundInputs();
}

void TfrmFutureMESPriceAmount::FillModelFund(orders::TTRADESTRATEGY& Rule) const
{
    // In other modes the rule's model fields stay as the caller left them. In mode "6" both are
    // written whatever the distribution, even if the inputs are hidden.
    if (Rule.vc_amount_mode != u"6")
        return;
    Rule.l_modelfund_id = bcModelFundId->GetValue().toInt();
    Rule.en_modelfund_value = bcModelFundValue->GetAsFloat();
}

}  // namespace futures
