/*
 * Runs the dialog that gathers the conditions of an instruction query and hands the confirmed
 * packet back to the caller. The constructor builds the pickers, then hangs refresh hooks on them
 * that prune the loaded items by market, status code or operator right. A change of fund flows on
 * to the unit picker and both operator pickers, a change of unit to the operator pickers alone.
 * FormShow has to set Today before the OK handler compares dates with it. OK turns the chosen
 * units into combis before the base template takes over.
 */
#include "instructions/engine/instradvqry.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <set>

namespace instructions::mgnt {

// The result is a comma list because KeepMarkets splits it and the fund and unit pickers take it
// as their limit. An empty or unknown class gets the widest list.
QString MarketsOfBusinClass(const QString& BusinClass)
{
    if (BusinClass == QLatin1String("E"))
        return QStringLiteral("1,2");
    if (BusinClass == QLatin1String("I"))
        return QStringLiteral("1");
    return QStringLiteral("1,2,H");
}

// One row comes back per matching right, so grouping by operator and counting tells who holds them
// all. For the ids "11,12" the count must reach 2, and an operator with a right on 11 alone drops
// out.
QString OperatorRightSql(const QString& FundIds, const QString& AssetIds, const QString& CompanyNo, bool TradersOnly)
{
    const bool units = !AssetIds.trimmed().isEmpty();
    const QString ids = units ? AssetIds.trimmed() : FundIds.trimmed();
    // The empty text tells RefreshOperators not to filter by rights.
    if (ids.isEmpty())
        return QString();
    const QString crlf = QStringLiteral("\r\n");
    // Layer '2' rows are matched by unit and layer '1' rows by fund. Both sides of instr are
    // wrapped in commas so that id 1 is not found inside 11. The company goes in as a number, and
    // text that is not numeric becomes 0.
    return QStringLiteral("select a.l_operator_no") + crlf + QStringLiteral("  from topfundright a, toperator b") + crlf +
           QStringLiteral(" where a.c_layer = ") + QuotedSql(units ? QStringLiteral("2") : QStringLiteral("1")) + crlf +
           QStringLiteral("   and instr(',' || ") + QuotedSql(ids) + QStringLiteral(" || ',', ',' || ") +
           (units ? QStringLiteral(" a.l_asset_id ") : QStringLiteral(" a.l_fund_id ")) + QStringLiteral(" || ',') > 0") +
           crlf + QStringLiteral("   and b.l_company_no = ") + QString::number(CompanyNo.trimmed().toLongLong()) + crlf +
           (TradersOnly ? QStringLiteral("   and b.c_trader_flag = '1'") + crlf : QString()) +
           QStringLiteral("   and instr(a.vc_rights,'2')>0 ") + QStringLiteral("   and a.l_operator_no = b.l_operator_no") +
           crlf + QStringLiteral("   group by a.l_operator_no having count( a.l_operator_no)>=") +
           QString::number(ids.split(QLatin1Char(','), Qt::SkipEmptyParts).size()) + crlf +
           QStringLiteral("   order by l_operator_no ");
}

namespace {

// Digits, backspace and Enter only.
class TDigitsOnly : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key press, false lets the edit have it. Tab and keys without
    // text, such as the arrows, pass too, so focus and caret still move.
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return QObject::eventFilter(Watched, Event);
        auto* k = static_cast<QKeyEvent*>(Event);
        const QString t = k->text();
        if (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
            k->key() == Qt::Key_Tab || t.isEmpty() || (t.size() == 1 && t[0].isDigit()))
            return false;
        return true;
    }
};

// Compares the part of an item before the first '|' as a whole with the allowed codes. With
// "1,2,H" an item "H|x" stays and "3|x" goes. The status pickers use it as well, with their own
// codes.
void KeepMarkets(TBaseControl* Picker, const QString& Markets)
{
    const QStringList allowed = Markets.split(QLatin1Char(','));
    QStringList items;
    for (const QString& item : Picker->Items())
        if (allowed.contains(item.section(QLatin1Char('|'), 0, 0)))
            items << item;
    Picker->SetItems(items);
}

}  // namespace

// The pickers must exist before FormCreate and the hooks are set after it, so a refresh inside
// FormCreate would not pass through them.
TfrmInstrAdvQry::TfrmInstrAdvQry(QWidget* Parent, const QString& BusinClass)
    : TfrmBaseMgntQryTemplate(Parent), markets_(MarketsOfBusinClass(BusinClass))
{
    setObjectName(QStringLiteral("frmInstrAdvQry"));
    SetCaption(QStringLiteral("指令高级查询"));
    lblTitle->setText(QStringLiteral("设置指令高级查询条件"));
    lblTitleDetail->setText(QStringLiteral("指令高级查询条件明细"));
    auto* form = new QFormLayout(pnlCtl);
    // Pickers derived from TBaseControl draw their own caption and fill a whole row, while other
    // widgets get a label from the form layout. The branch is settled at compile time, since those
    // others need not have SetCaption or SetMultiSelect.
    const auto place = [this, form](auto* p, const char* Name, const char* Caption, const char* Key) {
        p->setObjectName(QString::fromLatin1(Name));
        if constexpr (std::is_base_of_v<TBaseControl, std::remove_pointer_t<decltype(p)>>) {
            p->SetCaption(QString::fromUtf8(Caption));
            p->SetMultiSelect(true);
            form->addRow(p);
        } else {
            form->addRow(QString::fromUtf8(Caption), p);
        }
        p->setMinimumHeight(24);
        SetHelpKeyword(p, QString::fromUtf8(Key));
        return p;
    };
    // Set up by hand because it takes two captions, one for the code and one for the name, where
    // place sets one.
    bcStokeCode = new TBcStockCode(pnlCtl);
    bcStokeCode->setObjectName(QStringLiteral("bcStokeCode"));
    bcStokeCode->SetCaptionCode(QStringLiteral("证券代码"));
    bcStokeCode->SetCaptionName(QStringLiteral("证券名称"));
    bcStokeCode->SetAllowEmpty(true);
    SetHelpKeyword(bcStokeCode, QStringLiteral("vc_inter_code|="));
    form->addRow(bcStokeCode);
    bcFund = place(new TBcFund(pnlCtl), "bcFund", "账    户", "L_FUND_ID|>");
    bcFund->MarketLimit = markets_;
    bcAsset = place(new TBcAsset(pnlCtl), "bcAsset", "单    元", "L_ASSET_ID");
    bcAsset->MarketLimit = markets_;
    hsBeginDate = place(new TKwDateTimePicker(pnlCtl), "hsBeginDate", "开始日期:", "L_BEGIN_DATE");
    hsEndDate = place(new TKwDateTimePicker(pnlCtl), "hsEndDate", "结束日期:", "L_END_DATE");
    bcOperator = place(new TBcOperator(pnlCtl), "bcOperator", "执 行 人", "L_OPERATOR_NO|>\r\n");
    bcDirectOperator = place(new TBcOperator(pnlCtl), "bcDirectOperator", "下 达 人", "L_DIRECT_OPERATOR|>");
    BcCombiId = place(new TBcCombi(pnlCtl), "BcCombiId", "组合编号", "L_BASECOMBI_ID|>");
    bcInstrNo = place(new TKwEdit(pnlCtl), "bcInstrNo", "指令序号", "L_DAILY_INSTRUCTION_NO|>");
    // The filter is a child of the edit, so Qt deletes the two together.
    bcInstrNo->installEventFilter(new TDigitsOnly(bcInstrNo));
    bcEntrustDirection = place(new TBcEntrustDirection(pnlCtl), "bcEntrustDirection", "委托方向", "c_entrust_direction|>");
    BcMarket = place(new TBcMarket(pnlCtl), "BcMarket", "交易市场", "C_MARKET_NO|>");
    bcInvestType = place(new TBcDictionary(pnlCtl), "bcInvestType", "投资类型", "C_INVEST_TYPE|>");
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcApproveStatus = place(new TBcDictionary(pnlCtl), "bcApproveStatus", "审批状态", "C_APPROVE_STATUS|>");
    bcApproveStatus->DictionaryNo = QStringLiteral("40309");
    bcDispenseStatus = place(new TBcDictionary(pnlCtl), "bcDispenseStatus", "分发状态", "C_DISPENSE_STATUS|>");
    bcDispenseStatus->DictionaryNo = QStringLiteral("40310");
    for (TKwDateTimePicker* d : {hsBeginDate, hsEndDate}) {
        d->SetShowCheckbox(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    FormCreate();

    BcMarket->OnRefresh = [this](QObject*) { KeepMarkets(BcMarket, markets_); };
    // Keeps one-character codes from 1 to 6 and drops repeated items: "3|x" stays, "7|x" and
    // "12|x" go.
    bcEntrustDirection->OnRefresh = [this](QObject*) {
        QStringList items;
        for (const QString& item : bcEntrustDirection->Items()) {
            const QString code = item.section(QLatin1Char('|'), 0, 0);
            if (code.size() == 1 && code[0] >= QLatin1Char('1') && code[0] <= QLatin1Char('6') && !items.contains(item))
                items << item;
        }
        bcEntrustDirection->SetItems(items);
    };
    bcApproveStatus->OnRefresh = [this](QObject*) { KeepMarkets(bcApproveStatus, QStringLiteral("1,2,3,4")); };
    bcDispenseStatus->OnRefresh = [this](QObject*) { KeepMarkets(bcDispenseStatus, QStringLiteral("1,2,3")); };
    // Both operator pickers share one routine, which tells them apart by pointer.
    bcOperator->OnRefresh = [this](QObject*) { RefreshOperators(bcOperator); };
    bcDirectOperator->OnRefresh = [this](QObject*) { RefreshOperators(bcDirectOperator); };
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcAsset->OnChange = [this](QObject*) { bcAssetChange(); };

    // The dispense status only with dispensing on, the approval status only for the classes of
    // 60514; the dates and the investment type are not asked here.
    if (GetSysParameterText(70014, QStringLiteral("0")) != QLatin1String("1"))
        bcDispenseStatus->hide();
    // This is a substring test on the parameter's text, so an empty class counts as contained and
    // leaves the picker visible.
    if (!GetSysParameterText(60514, QStringLiteral("0")).contains(BusinClass))
        bcApproveStatus->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{bcInvestType, hsBeginDate, hsEndDate}) {
        w->hide();
        // Only the date pickers have a label here. The investment type spans its row, so
        // labelForField gives null for it.
        if (QWidget* label = form->labelForField(w))
            label->hide();
    }
    // Drops what is already connected from the button to this dialog. Otherwise such a handler
    // would run on the same click without the date check below.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnClear, &QPushButton::clicked, this, [this] {
        hsBeginDate->SetChecked(false);
        hsEndDate->SetChecked(false);
    });
}

void TfrmInstrAdvQry::FormShow()
{
    // Held as a yyyyMMdd number, so plain integer comparison orders dates.
    Today = DateTimeToIntDate(GetSystemDateTime());
    const QDate today = QDate::fromString(QString::number(Today), QStringLiteral("yyyyMMdd"));
    // The date is preset but unticked, so it places no condition until the user ticks it.
    for (TKwDateTimePicker* d : {hsBeginDate, hsEndDate}) {
        d->setDate(today);
        d->SetChecked(false);
    }
    BcCombiId->RefreshItems();
    TfrmBaseMgntQryTemplate::FormShow();
}

// The unit picker is brought up to date first, because RefreshOperators reads its value along with
// the funds.
void TfrmInstrAdvQry::bcFundChange()
{
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
    bcOperator->RefreshItems();
    bcDirectOperator->RefreshItems();
}

// Chosen units take precedence over funds in the rights query, so the operator lists have to be
// worked out again.
void TfrmInstrAdvQry::bcAssetChange()
{
    bcOperator->RefreshItems();
    bcDirectOperator->RefreshItems();
}

// Runs as the refresh hook of a picker: it reads the items the picker holds, filters them and
// writes them back. The executor picker is limited to traders, the other one is not.
void TfrmInstrAdvQry::RefreshOperators(TBcOperator* Picker)
{
    const QString sql = OperatorRightSql(
        bcFund->GetValue(), bcAsset->GetValue(),
        [] {
            QString c;
            GetCurrentCompanyNo(c);
            return c;
        }(),
        Picker == bcOperator);
    QString self;
    GetOperatorNo(self);
    // With parameter 70012 at "1" the current operator is left out of the bcDirectOperator list,
    // but stays in the other.
    const bool dropSelf = Picker == bcDirectOperator &&
                          GetSysParameterText(70012, QStringLiteral("0")) == QLatin1String("1");
    std::set<QString> keep;
    if (!sql.isEmpty()) {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(sql);
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            keep.insert(q.Fields(0).AsString());
    }
    QStringList items;
    for (const QString& item : Picker->Items()) {
        const QString no = item.section(QLatin1Char('|'), 0, 0);
        // The test is on the statement, not on the set: with nothing chosen the items stay, while
        // a query without rows empties the list.
        if ((sql.isEmpty() || keep.count(no)) && !(dropSelf && no == self.trimmed()))
            items << item;
    }
    Picker->SetItems(items);
}

void TfrmInstrAdvQry::btnOkClick()
{
    const auto number = [](TKwDateTimePicker* d) { return DateTimeToIntDate(d->date()); };
    // A range may not reach from the past into today. If today is the 5th, the 3rd to the 4th
    // passes, but the 3rd to the 5th, or the 3rd with no end ticked, is refused.
    if (hsBeginDate->Checked() && number(hsBeginDate) < Today && (!hsEndDate->Checked() || number(hsEndDate) >= Today)) {
        ShowMessageBox(QStringLiteral("不支持同时查询当天指令和历史指令记录"), QStringLiteral("提示"));
        return;
    }
    // The combis of the chosen units replace the value in BcCombiId. Units without a positive
    // combi are skipped, and with no unit chosen the user's own combi choice stands.
    const QString assets = bcAsset->GetValue().trimmed();
    if (!assets.isEmpty()) {
        QStringList combis;
        TMemStoreRef<ICombi> c("Combi");
        for (const QString& a : assets.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const int combi = c->GetCombiOfAsset(a.toInt()); combi > 0)
                combis << QString::number(combi);
        BcCombiId->SetValue(combis.join(QLatin1Char(',')));
    }
    TfrmBaseMgntQryTemplate::btnOkClick();
}

int ShowInstrAdvQuery(const QString& Title, TConditionPacket& ConditionData, int Options, const QString& BusinClass)
{
    TfrmInstrAdvQry dialog(nullptr, BusinClass);
    // The form edits a copy, so a cancelled dialog cannot leave half-changed conditions with the
    // caller.
    TConditionPacket packet = ConditionData;
    // Options 0 is passed on as 1, and any result other than 1 counts as cancelled.
    if (ShowQueryConditionForm(&dialog, Title, packet, Options == 0 ? 1 : Options) != 1)
        return -1;
    ConditionData = packet;
    return 0;
}

}  // namespace instructions::mgnt
