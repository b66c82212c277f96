/*
 * Builds the query dialog for bulk-trade and fixed-income confirmations and hands its choices back
 * to the caller. Most controls carry a column name, some with an operator, as their help keyword;
 * the units have none and travel as a list of combinations instead. ShowBulkInstrQryDlg sets
 * ModeLetter and CombiList before showing, FormShow adapts captions, rows and type limits to them,
 * and btnOkClick writes CombiList and HistoryFlag for the caller to fetch. The free date and unit
 * functions take what they need as arguments, so they do not depend on this dialog.
 */
#include "orders/posttrade/deals/bulkinstrqrydlg.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/business/qbcpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QPushButton>

namespace orders {

TfrmBulkInstrQryDlg::TfrmBulkInstrQryDlg(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmBulkInstrQryDlg"));
    auto* form = new QFormLayout(pnlCtl);
    const auto picker = [&](TBaseControl* p, const char* Name, const char* Caption, const char* Key) {
        p->setObjectName(QLatin1String(Name));
        p->SetCaption(QString::fromUtf8(Caption));
        p->SetMultiSelect(true);
        p->setMinimumHeight(24);
        // An empty key leaves the help keyword unset. The unit picker uses this, as its choice
        // leaves through CombiList and not as a column condition.
        if (*Key)
            SetHelpKeyword(p, QString::fromUtf8(Key));
        form->addRow(p);
    };
    edtInstrDailyNo = new TKwEdit(pnlCtl);
    edtInstrDailyNo->setObjectName(QStringLiteral("edtInstrDailyNo"));
    SetHelpKeyword(edtInstrDailyNo, QStringLiteral("a.l_daily_instruction_no"));
    form->addRow(QStringLiteral("指令序号:"), edtInstrDailyNo);
    kwdtpDateFrom = AddTickedDatePicker(pnlCtl, form, "kwdtpDateFrom", QStringLiteral("a.l_date|>="),
                                        QStringLiteral("指令日期:"));
    kwdtpDateTo = AddTickedDatePicker(pnlCtl, form, "kwdtpDateTo", QStringLiteral("a.l_date|<="), QStringLiteral("到:"));
    bcfund = new TBcFund(pnlCtl);
    bcfund->RightLimit = TRightLimit::rlQuery;
    picker(bcfund, "bcfund", "账    户", "a.l_fund_id|>");
    bcAsset = new TBcAsset(pnlCtl);
    bcAsset->RightLimit = TRightLimit::rlQuery;
    picker(bcAsset, "bcAsset", "单    元", "");
    bcInvestType = new TBcDictionary(pnlCtl);
    bcInvestType->DictionaryNo = QStringLiteral("40351");
    bcInvestType->CustomValue()->SetInclude(QStringLiteral("1,2,3,4"));
    picker(bcInvestType, "bcInvestType", "投资类型", "b.c_invest_type|>");
    bcmrkt = new TBcMarket(pnlCtl);
    bcmrkt->CustomValue()->SetInclude(QStringLiteral("1,2"));
    picker(bcmrkt, "bcmrkt", "交易市场", "c.c_market_no|>");
    BcStockCode = new TBcStockCode(pnlCtl);
    BcStockCode->setObjectName(QStringLiteral("BcStockCode"));
    BcStockCode->SetCaptionCode(QStringLiteral("证券代码"));
    BcStockCode->SetCaptionName(QStringLiteral("证券名称"));
    // The same two markets as the market picker offers; bcmrktValidate narrows them once a market
    // is chosen.
    BcStockCode->SetMarketLimit(QStringLiteral("1,2"));
    BcStockCode->SetSearchBtnVisible(false);
    BcStockCode->SetAllowEmpty(true);
    SetHelpKeyword(BcStockCode, QStringLiteral("c.vc_inter_code"));
    form->addRow(BcStockCode);
    bcExecuteStatus = new TBcDictionary(pnlCtl);
    bcExecuteStatus->DictionaryNo = QStringLiteral("40311");
    picker(bcExecuteStatus, "bcExecuteStatus", "委托状态", "a.c_entrust_execute_status|>");
    bcStockType = new TBcStockType(pnlCtl);
    picker(bcStockType, "bcStockType", "证券类别", "c.c_stock_type|>");
    pickerRow_[0] = bcInvestType;
    pickerRow_[1] = bcmrkt;
    pickerRow_[2] = bcStockType;
    FormCreate();
    pnlCtlPlus->hide();

    for (TBaseControl* p :
         std::initializer_list<TBaseControl*>{bcfund, bcAsset, bcInvestType, bcmrkt, bcExecuteStatus, bcStockType})
        p->RefreshItems();
    const QDate today = GetSystemDateTime().date();
    for (TKwDateTimePicker* d : {kwdtpDateFrom, kwdtpDateTo}) {
        // Both dates start at today but unticked, and the range functions below treat an unticked
        // date as no range at all.
        d->setDate(today);
        d->SetChecked(false);
    }
    // The refusal is asked for at validation time, so it uses the funds selected then and not
    // those at construction.
    LinkQueryDates(this, kwdtpDateFrom, kwdtpDateTo, [this] { return DateRangeRefusal(); });
    edtInstrDailyNo->OnValidate = [this](QWidget*, bool&) {
        // A number made up of blanks counts as not entered.
        if (edtInstrDailyNo->text().trimmed().isEmpty())
            edtInstrDailyNo->setText(QString());
    };
    bcfund->OnChange = [this](QObject*) { bcfundChange(); };
    bcmrkt->OnValidate = [this](QObject*, bool&) { bcmrktValidate(); };
    // Without this parameter the investment type is hidden and the pickers close the gap. From the
    // order investment type, market, stock type, the first swap gives investment type, stock type,
    // market and the second gives market, stock type, investment type, so the hidden picker ends
    // up last. The swaps must run in this order; reversed, the stock type would come first and the
    // market last.
    if (GetSysParameterText(40301, QStringLiteral("0")) != QLatin1String("1")) {
        bcInvestType->hide();
        MovePicker(bcStockType, bcmrkt);
        MovePicker(bcmrkt, bcInvestType);
    }
    // Drops the connections from the button to this dialog that exist so far, so that a click runs
    // btnOkClick once and reaches the base class through the call made there.
    disconnect(btnOk, nullptr, this, nullptr);
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
}

// Swaps the two rows, so Place ends up where Picker was and a second call with the same pair
// restores the layout.
void TfrmBulkInstrQryDlg::MovePicker(QWidget* Picker, QWidget* Place)
{
    // The form rows keep their order; a picker takes the row of the one it replaces.
    auto* form = static_cast<QFormLayout*>(pnlCtl->layout());
    int pickerRow = -1, placeRow = -1;
    QFormLayout::ItemRole role;
    form->getWidgetPosition(Picker, &pickerRow, &role);
    form->getWidgetPosition(Place, &placeRow, &role);
    // A row of -1 means the widget is not in this form; nothing is moved then.
    if (pickerRow < 0 || placeRow < 0)
        return;
    // Pickers are added without a separate label and so sit in the spanning role. A row with its
    // own label has no such item, and the swap is skipped.
    QLayoutItem* a = form->itemAt(pickerRow, QFormLayout::SpanningRole);
    QLayoutItem* b = form->itemAt(placeRow, QFormLayout::SpanningRole);
    if (!a || !b)
        return;
    // Both items are taken out before either is put back, because a form layout does not accept an
    // item into an occupied cell. removeItem leaves the item alive, so it can be inserted again.
    form->removeItem(a);
    form->removeItem(b);
    form->setItem(placeRow, QFormLayout::SpanningRole, a);
    form->setItem(pickerRow, QFormLayout::SpanningRole, b);
}

// ModeLetter must be set before the dialog is shown. "I" is handled before the base class's
// FormShow and "E" after it; a mode other than these two keeps the caller's captions.
void TfrmBulkInstrQryDlg::FormShow()
{
    if (ModeLetter == QLatin1String("I")) {
        SetCaption(QStringLiteral("上交所固定收益成交确认查询"));
        lblTitle->setText(QStringLiteral("上交所固定收益成交确认查询"));
        lblTitleDetail->setText(QStringLiteral("设置上交所固定收益成交确认查询明细"));
        bcmrkt->hide();
        MovePicker(bcStockType, bcmrkt);
        bcExecuteStatus->SetCaption(QStringLiteral("成交状态"));
        // Replaces the key set in the constructor, so the same picker now filters on the deal
        // status instead of the entrust status.
        SetHelpKeyword(bcExecuteStatus, QStringLiteral("C_DEAL_EXECUTE_STATUS|>"));
        bcStockType->CustomValue()->SetInclude(QStringLiteral("3,4,5,6,S,T"));
        bcStockType->RefreshItems();
    }
    TfrmBaseMgntQryTemplate::FormShow();
    if (ModeLetter == QLatin1String("E")) {
        SetCaption(QStringLiteral("大宗交易交易确认查询"));
        lblTitle->setText(QStringLiteral("大宗交易交易确认查询"));
        lblTitleDetail->setText(QStringLiteral("设置大宗交易交易确认查询明细"));
        TKWQuery q;
        // The request is made synchronous so that the rows are there for the loop right after
        // Open.
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral(" select distinct c_stock_type    from tstocktype a   where a.c_asset_class in ('2', "
                                    "'3', '4')     and a.c_market_no in ('1', '2') "));
        q.Open();
        QString types;
        for (q.First(); !q.Eof(); q.Next())
            types += q.Fields(0).AsString().trimmed() + QLatin1Char(',');
        // Each type read ends with a comma, so the fixed types can be appended directly: rows "1"
        // and "2" give "1,2,8,9", and no rows give "8,9".
        BcStockCode->StockTypeLimit()->SetInclude(types + QStringLiteral("8,9"));
    } else {
        BcStockCode->StockTypeLimit()->SetInclude(QStringLiteral("3,4,S"));
    }
    BcStockCode->Clear();
    // Restores the units chosen in an earlier query by reversing the conversion done in
    // btnOkClick.
    if (!CombiList.isEmpty())
        bcAsset->SetValue(UnitsOfCombiList(CombiList));
}

QString TfrmBulkInstrQryDlg::DateRangeRefusal()
{
    return QueryDateRangeRefusal(bcfund->GetValue(), kwdtpDateFrom, kwdtpDateTo);
}

// Limits the units offered to those of the selected funds. Clearing the fund returns early and
// leaves the unit list as last filled.
void TfrmBulkInstrQryDlg::bcfundChange()
{
    if (bcfund->GetValue().isEmpty())
        return;
    bcAsset->FundIds = bcfund->GetValue();
    bcAsset->RefreshItems();
}

// Changing the market limit and refilling the types could lose the current choices, so the
// security and the types are read first and set again afterwards. No market chosen means both, as
// in the constructor.
void TfrmBulkInstrQryDlg::bcmrktValidate()
{
    const QString code = BcStockCode->GetInterCode();
    const QString markets = bcmrkt->GetValue().isEmpty() ? QStringLiteral("1,2") : bcmrkt->GetValue();
    BcStockCode->SetMarketLimit(markets);
    BcStockCode->SetInterCode(code);
    const QString types = bcStockType->GetValue();
    bcStockType->MarketNo = bcmrkt->GetValue();
    bcStockType->RefreshItems();
    bcStockType->SetValue(types);
}

// CombiList is filled before the base class handles the click. The pickers can still be read after
// it for HistoryFlag, since the dialog is a local of ShowBulkInstrQryDlg.
void TfrmBulkInstrQryDlg::btnOkClick()
{
    CombiList = CombiListOfUnits(bcAsset->GetValue());
    TfrmBaseMgntQryTemplate::btnOkClick();
    HistoryFlag = QueryDatesInHistory(bcfund->GetValue(), kwdtpDateFrom, kwdtpDateTo);
}

// Makes two tickable pickers act as one range: a click on either box ticks or clears both. Refusal
// returns an empty string when the range is acceptable; it is kept in the To picker's handler, so
// whatever it captures must live as long as that picker.
void LinkQueryDates(QWidget* Owner, TKwDateTimePicker* From, TKwDateTimePicker* To, std::function<QString()> Refusal)
{
    auto* fromBox = From->findChild<QCheckBox*>();
    auto* toBox = To->findChild<QCheckBox*>();
    if (fromBox && toBox) {
        // clicked is raised by the user and not by a change made in code, so the two handlers do
        // not set each other off. The other picker's validation is reset because its earlier
        // verdict was for another state.
        QObject::connect(fromBox, &QCheckBox::clicked, Owner, [To](bool on) {
            To->SetChecked(on);
            To->ResetValidation();
        });
        QObject::connect(toBox, &QCheckBox::clicked, Owner, [From](bool on) {
            From->SetChecked(on);
            From->ResetValidation();
        });
    }
    // The range is checked on the To picker alone, so a new From date has to reset that picker's
    // verdict.
    QObject::connect(From, &QDateTimeEdit::dateChanged, Owner, [To] { To->ResetValidation(); });
    To->OnValidate = [ask = std::move(Refusal)](QWidget*, bool& Valid) {
        const QString refusal = ask();
        if (!refusal.isEmpty()) {
            ShowInfoBox(refusal, QStringLiteral("提示"));
            Valid = false;
        }
    };
}

// Looks at the message of the range check and ignores its return value, whereas
// QueryDatesInHistory does the opposite. An unticked date or a blank message means no refusal.
QString QueryDateRangeRefusal(const QString& FundIds, TKwDateTimePicker* From, TKwDateTimePicker* To)
{
    if (!From->Checked() || !To->Checked())
        return QString();
    QString message;
    CheckQueryDateRange(FundIds, DatePickerToInteger(From), DatePickerToInteger(To), true, message);
    return message.trimmed().isEmpty() ? QString() : QStringLiteral("警告：") + message;
}

// The result goes into HistoryFlag. Without two ticked dates the query does not count as
// historical.
bool QueryDatesInHistory(const QString& FundIds, TKwDateTimePicker* From, TKwDateTimePicker* To)
{
    if (!From->Checked() || !To->Checked())
        return false;
    QString message;
    return CheckQueryDateRange(FundIds, DatePickerToInteger(From), DatePickerToInteger(To), true, message);
}

// Units without a combination, for which the lookup gives no positive number, are left out. If
// units 5 and 6 have combinations 51 and none, "5,6" becomes "51". Without the memory store the
// result is empty.
QString CombiListOfUnits(const QString& Units)
{
    QStringList combis;
    TMemStoreRef<ICombi> cache("Combi");
    for (const QString& unit : Units.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (cache.get())
            if (const int c = cache->GetCombiOfAsset(unit.trimmed().toInt()); c > 0)
                combis << QString::number(c);
    return combis.join(QLatin1Char(','));
}

// Unknown combinations are skipped and the order is kept. Duplicates are not removed: two
// combinations of unit 5 give "5,5".
QString UnitsOfCombiList(const QString& CombiList)
{
    QStringList units;
    TMemStoreRef<ICombi> combis("Combi");
    for (const QString& c : CombiList.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const RCombi* r = combis.get() ? combis->GetCombi(c.trimmed().toInt()) : nullptr)
            units << QString::number(r->AssetId);
    return units.join(QLatin1Char(','));
}

// Returns 1 on OK and -1 otherwise. On -1 the caller's Conditions are reset, while CombiList and
// HistoryFlag keep their values, so the return value must be checked before the conditions are
// used.
int ShowBulkInstrQryDlg(TConditionPacket& Conditions, int PageKind, QString& CombiList, bool& HistoryFlag,
                        const QString& Mode)
{
    TfrmBulkInstrQryDlg dialog(qApp->activeWindow());
    // Mode and combinations have to be in place before the form is shown, because FormShow reads
    // them.
    dialog.ModeLetter = Mode;
    dialog.CombiList = CombiList;
    dialog.HistoryFlag = HistoryFlag;
    dialog.SetCaption(QStringLiteral("查询"));
    dialog.lblTitleDetail->setText(QStringLiteral("设置记录的详细查询条件"));
    // Without earlier conditions the form starts from a packet with no rows instead of an unset
    // one.
    TConditionPacket packet = Conditions ? Conditions : TConditionPacket(TConditionRows{});
    if (ShowQueryConditionForm(&dialog, QString(), packet, PageKind) != 1) {
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    CombiList = dialog.CombiList;
    HistoryFlag = dialog.HistoryFlag;
    return 1;
}

}  // namespace orders
