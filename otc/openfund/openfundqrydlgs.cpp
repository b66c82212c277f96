/*
 * Query-condition dialogs for open-fund executions, open-fund confirmations and deals, each opened
 * through one Show function. A constructor fills the template's panel with pickers whose help
 * keyword names the column they filter, then calls FormCreate(), sets the titles and puts its own
 * handlers on the template's buttons. Picking a fund narrows the list of units, and in the
 * confirmation and deal dialogs the market limits the security code. Run() shows the dialog and
 * hands the chosen conditions back in the caller's packet.
 */
#include "otc/openfund/openfundqrydlgs.h"

#include "framework/data/common/kwpublic.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/templates/templatepublic.h"
#include "otc/openfund/openfundrules.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace otc {

namespace {

// Key is the column and a comparison joined by "|", as in "a.l_DATE|>=", so a picker added here
// filters by its key and not by its object name. The picker draws its own caption, hence the row
// without a label, which spans both form columns.
template <typename T>
T* AddPicker(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Caption, const char* Key)
{
    auto* p = new T(Parent);
    p->setObjectName(QLatin1String(Name));
    p->SetCaption(QString::fromUtf8(Caption));
    p->setMinimumHeight(24);
    SetHelpKeyword(p, QString::fromUtf8(Key));
    Form->addRow(p);
    return p;
}

// Unlike the other pickers it has two captions, code and name, and its key is a bare column with
// no "|" part. Empty is allowed, since a query need not name a security.
TBcStockCode* AddStockCode(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Key)
{
    auto* p = new TBcStockCode(Parent);
    p->setObjectName(QLatin1String(Name));
    p->SetCaptionCode(QStringLiteral("证券代码"));
    p->SetCaptionName(QStringLiteral("证券名称"));
    p->SetSearchBtnVisible(false);
    p->SetAllowEmpty(true);
    SetHelpKeyword(p, QString::fromUtf8(Key));
    Form->addRow(p);
    return p;
}

TBcEntrustDirection* AddDirection(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Key)
{
    auto* p = AddPicker<TBcEntrustDirection>(Parent, Form, Name, "委托方向", Key);
    // The choice is held to directions "p" and "q" of market "6". This is set once, here; the
    // Clear handlers empty the include list of the market picker only, so the limit outlives a
    // clear.
    p->MarketNo = QStringLiteral("6");
    p->CustomValue()->SetInclude(QStringLiteral("p,q"));
    return p;
}

TKwEdit* AddNumberEdit(QWidget* Parent, QFormLayout* Form, const char* Name, const char* Caption, const char* Key)
{
    auto* e = new TKwEdit(Parent);
    e->setObjectName(QLatin1String(Name));
    // The upper bound keeps the number inside a 32-bit int, whose largest value is 2147483647. The
    // validator belongs to the edit and is deleted with it. It limits typing only, so clear()
    // still empties the field.
    e->setValidator(new QIntValidator(0, 2000000000, e));
    SetHelpKeyword(e, QString::fromUtf8(Key));
    Form->addRow(QString::fromUtf8(Caption), e);
    return e;
}

// Each constructor calls this after FormCreate(), so these texts are the last ones written while
// the dialog is built.
void Titles(TfrmBaseMgntQryTemplate* Dialog, const QString& Caption, const QString& Detail)
{
    Dialog->SetCaption(Caption);
    Dialog->lblTitle->setText(Caption);
    Dialog->lblTitleDetail->setText(Detail);
    // The review filters are not part of these dialogs.
    Dialog->pnlCtlPlus->hide();
}

void ResetDates(std::initializer_list<TKwDateTimePicker*> Pickers)
{
    // The server's date is read once, so all the pickers get the same day even if midnight passes
    // meanwhile. They end up unticked but holding today, which is what the operator sees on
    // ticking one.
    const QDate today = ServerNow().date();
    for (TKwDateTimePicker* p : Pickers) {
        p->setDate(today);
        p->SetChecked(false);
    }
}

// Ticking or unticking one date of a range does the same to the other.
void PairTicks(QObject* Owner, TKwDateTimePicker* From, TKwDateTimePicker* To)
{
    // The tick box is looked up inside the picker. If either picker has none, the two are left
    // unpaired and nothing is reported.
    auto* fromBox = From->findChild<QCheckBox*>();
    auto* toBox = To->findChild<QCheckBox*>();
    if (!fromBox || !toBox)
        return;
    // clicked comes from the operator's click and not from a setChecked() call, so ticking the
    // partner does not bounce back, and ResetDates() can untick pickers without setting off the
    // pairing.
    QObject::connect(fromBox, &QCheckBox::clicked, Owner, [To](bool On) { To->SetChecked(On); });
    QObject::connect(toBox, &QCheckBox::clicked, Owner, [From](bool On) { From->SetChecked(On); });
}

// Drops every connection from the button to the dialog before making the new one, so the click
// runs Handler alone and not the template's handler as well. The handlers passed in call the
// template's version themselves. It has to run after the template has wired its buttons, and a
// second call for the same button replaces the first.
void TakeOverButton(TfrmBaseMgntQryTemplate* Dialog, QPushButton* Button, std::function<void()> Handler)
{
    QObject::disconnect(Button, nullptr, Dialog, nullptr);
    QObject::connect(Button, &QPushButton::clicked, Dialog, std::move(Handler));
}

int Run(TfrmBaseMgntQryTemplate& Dialog, TConditionPacket& Conditions, int PageKind)
{
    // The form is always given a filled packet: a caller without conditions gets one with no rows.
    TConditionPacket packet = Conditions ? Conditions : TConditionPacket(TConditionRows{});
    if (ShowQueryConditionForm(&Dialog, QString(), packet, PageKind) != 1) {
        // Any result but 1 empties the caller's conditions as well as returning -1, so a caller
        // that wants its former filter after a cancel must keep its own copy.
        Conditions.reset();
        return -1;
    }
    Conditions = packet;
    return 1;
}

}  // namespace

// The only one of these dialogs that replaces the OK handler too, because its dates have to pass a
// check before the conditions are taken.
TfrmOpenFundTradeApplyQry::TfrmOpenFundTradeApplyQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmOpenFundTradeApplyQry"));
    auto* form = new QFormLayout(pnlCtl);
    bcMarketNo = AddPicker<TBcMarket>(pnlCtl, form, "bcMarketNo", "交易市场", "C_MARKET_NO|>");
    bcEntrustDirection = AddDirection(pnlCtl, form, "bcEntrustDirection", "C_ENTRUST_DIRECTION|>");
    bcReportCode = AddStockCode(pnlCtl, form, "bcReportCode", "VC_INTER_CODE");
    bsInstructionStatus = AddPicker<TBaseControl>(pnlCtl, form, "bsInstructionStatus", "指令状态", "C_INSTRUCTION_STATUS|>");
    // Each entry is a code and its text joined by "|"; the code is what C_INSTRUCTION_STATUS is
    // compared with. Picking "3|已撤销" therefore filters on 3, and a code changed here no longer
    // matches the stored rows.
    bsInstructionStatus->SetItems({QStringLiteral("1|有效指令"), QStringLiteral("2|已修改"), QStringLiteral("3|已撤销"),
                                   QStringLiteral("4|已暂停"), QStringLiteral("5|审批拒绝"), QStringLiteral("6|分发"),
                                   QStringLiteral("7|指令录入"), QStringLiteral("8|分仓失败"), QStringLiteral("9|草稿指令"),
                                   QStringLiteral("a|临时下达"), QStringLiteral("b|临时修改")});
    bsEntrustExecuteStatus = AddPicker<TBaseControl>(pnlCtl, form, "bsEntrustExecuteStatus", "执行状态",
                                                     "C_ENTRUST_EXECUTE_STATUS|>");
    bsEntrustExecuteStatus->SetItems({QStringLiteral("1|未执行"), QStringLiteral("2|部分执行"), QStringLiteral("3|已完成")});
    // The list names its fund by number; its code column would never match a picked number.
    bsFundCode = AddPicker<TBcFund>(pnlCtl, form, "bsFundCode", "账    户", "L_FUND_ID|>");
    bsBaseCombiID = AddPicker<TBcAsset>(pnlCtl, form, "bsBaseCombiID", "单    元", "L_ASSET_ID|>");
    bsDirectOperator = AddPicker<TBcOperator>(pnlCtl, form, "bsDirectOperator", "指令下达人", "L_DIRECT_OPERATOR|>");
    // The two ends share one column with ">=" and "<=", so both days are included; equal dates
    // select that single day.
    kwDateBegin = AddTickedDatePicker(pnlCtl, form, "kwDateBegin", QStringLiteral("a.l_DATE|>="),
                                      QStringLiteral("指令日期:"));
    kwDateTo = AddTickedDatePicker(pnlCtl, form, "kwDateTo", QStringLiteral("a.l_DATE|<="), QStringLiteral("到:"));
    FormCreate();
    Titles(this, QStringLiteral("开放式基金执行查询"), QStringLiteral("设置开放式基金执行查询明细"));
    ResetDates({kwDateBegin, kwDateTo});
    // Set after FormCreate(), so changes made while the dialog is being built do not reach it.
    // FundIds is assigned before RefreshItems(), so that the refresh works with the new fund.
    bsFundCode->OnChange = [this](QObject*) {
        bsBaseCombiID->FundIds = bsFundCode->GetValue();
        bsBaseCombiID->RefreshItems();
    };
    TakeOverButton(this, btnOk, [this] { btnOkClick(); });
    TakeOverButton(this, btnClear, [this] { btnClearClick(); });
}

void TfrmOpenFundTradeApplyQry::btnOkClick()
{
    // Dates go to the check as eight digits, year first, so that their text order is their date
    // order. Both are passed whether or not they are ticked.
    const QString today = ServerNow().date().toString(QStringLiteral("yyyyMMdd"));
    const QString refusal = CheckApplyQueryDates(kwDateBegin->date().toString(QStringLiteral("yyyyMMdd")),
                                                 kwDateTo->date().toString(QStringLiteral("yyyyMMdd")), today);
    // A non-empty answer is the text to show. Returning here skips the template's OK handler, so
    // the operator can correct the dates and try again.
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    TfrmBaseMgntQryTemplate::btnOkClick();
}

void TfrmOpenFundTradeApplyQry::btnClearClick()
{
    TfrmBaseMgntQryTemplate::btnClearClick();
    bcReportCode->Clear();
}

// OK stays with the template here, as nothing has to be checked first; only Clear is taken over.
TfrmOpenFundTradeConfirmQry::TfrmOpenFundTradeConfirmQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmOpenFundTradeConfirmQry"));
    auto* form = new QFormLayout(pnlCtl);
    bcFund = AddPicker<TBcFund>(pnlCtl, form, "bcFund", "账    户", "L_FUND_ID|>");
    bcAsset = AddPicker<TBcAsset>(pnlCtl, form, "bcAsset", "单    元", "L_ASSET_ID|>");
    bcMarket = AddPicker<TBcMarket>(pnlCtl, form, "bcMarket", "交易市场", "C_MARKET_NO|>");
    bcStockCode = AddStockCode(pnlCtl, form, "bcStockCode", "VC_INTER_CODE");
    bcDirection = AddDirection(pnlCtl, form, "bcDirection", "C_ENTRUST_DIRECTION|>");
    bsStatus = AddPicker<TBaseControl>(pnlCtl, form, "bsStatus", "成交状态", "C_DEAL_STATUS|>");
    // The same "code|text" form as the instruction status, compared with C_DEAL_STATUS: "2|部分成交"
    // filters on 2.
    bsStatus->SetItems({QStringLiteral("1|未成交"), QStringLiteral("2|部分成交"), QStringLiteral("3|全部成交")});
    kwEdConfirmNo = AddNumberEdit(pnlCtl, form, "kwEdConfirmNo", "执行确认号:", "L_CONFIRM_NO");
    FormCreate();
    Titles(this, QStringLiteral("开放式基金成交查询"), QStringLiteral("设置开放式基金查询明细"));
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcMarket->OnRefresh = [this](QObject*) { bcMarketRefresh(); };
    TakeOverButton(this, btnClear, [this] { btnClearClick(); });
}

void TfrmOpenFundTradeConfirmQry::bcFundChange()
{
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
}

// Hands the market picker's include list to the security code as its limit, so the codes offered
// follow the markets chosen.
void TfrmOpenFundTradeConfirmQry::bcMarketRefresh()
{
    bcStockCode->SetMarketLimit(bcMarket->CustomValue()->Include());
}

// The template's clear runs first, then each picker reloads its items before its value is emptied.
// The market's include list is emptied separately from its value, because bcMarketRefresh() reads
// the list and a leftover there would go on limiting the codes.
void TfrmOpenFundTradeConfirmQry::btnClearClick()
{
    TfrmBaseMgntQryTemplate::btnClearClick();
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset}) {
        p->RefreshItems();
        p->SetValue(QString());
    }
    bcStockCode->Clear();
    bcMarket->RefreshItems();
    bcMarket->SetValue(QString());
    bcMarket->CustomValue()->SetInclude(QString());
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcDirection, bsStatus}) {
        p->RefreshItems();
        p->SetValue(QString());
    }
    kwEdConfirmNo->clear();
}

TfrmOutDealAdvQry::TfrmOutDealAdvQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmOutDealAdvQry"));
    auto* form = new QFormLayout(pnlCtl);
    // The deal query's own columns, qualified: its from-list names several funds and units.
    bcFund = AddPicker<TBcFund>(pnlCtl, form, "bcFund", "账    户", "a.l_fund_id|>");
    bcAsset = AddPicker<TBcAsset>(pnlCtl, form, "bcAsset", "单    元", "d.l_asset_id|>");
    bcMarket = AddPicker<TBcMarket>(pnlCtl, form, "bcMarket", "交易市场", "b.C_MARKET_NO|>");
    bcStockCode = AddStockCode(pnlCtl, form, "bcStockCode", "a.VC_INTER_CODE");
    bcDirection = AddDirection(pnlCtl, form, "bcDirection", "a.C_ENTRUST_DIRECTION|>");
    kwEdConfirmNo = AddNumberEdit(pnlCtl, form, "kwEdConfirmNo", "成交确认号", "a.L_CONFIRM_NO");
    dtpConfirmFrom = AddTickedDatePicker(pnlCtl, form, "dtpConfirmFrom", QStringLiteral("a.L_CONFIRM_DATE|>="),
                                         QStringLiteral("操作确认日期"));
    // Each range is a pair of keys on one column, both ends included. The first range filters
    // L_CONFIRM_DATE and the second L_DEAL_DATE, and they are ticked independently of each other.
    dtpConfirmTo = AddTickedDatePicker(pnlCtl, form, "dtpConfirmTo", QStringLiteral("a.L_CONFIRM_DATE|<="),
                                       QStringLiteral("到"));
    dtpDealFrom = AddTickedDatePicker(pnlCtl, form, "dtpDealFrom", QStringLiteral("a.L_DEAL_DATE|>="),
                                      QStringLiteral("TA确认日期"));
    dtpDealTo = AddTickedDatePicker(pnlCtl, form, "dtpDealTo", QStringLiteral("a.L_DEAL_DATE|<="), QStringLiteral("到"));
    FormCreate();
    Titles(this, QStringLiteral("成交查询"), QStringLiteral("设置成交查询明细"));
    ResetDates({dtpConfirmFrom, dtpConfirmTo, dtpDealFrom, dtpDealTo});
    // Pairs within a range only: ticking the start of the confirmation range ticks its end, and
    // the deal range stays as it was.
    PairTicks(this, dtpConfirmFrom, dtpConfirmTo);
    PairTicks(this, dtpDealFrom, dtpDealTo);
    bcFund->OnChange = [this](QObject*) { bcFundChange(); };
    bcMarket->OnRefresh = [this](QObject*) { bcMarketRefresh(); };
    TakeOverButton(this, btnClear, [this] { btnClearClick(); });
}

void TfrmOutDealAdvQry::bcFundChange()
{
    bcAsset->FundIds = bcFund->GetValue();
    bcAsset->RefreshItems();
}

void TfrmOutDealAdvQry::bcMarketRefresh()
{
    bcStockCode->SetMarketLimit(bcMarket->CustomValue()->Include());
}

// Besides the pickers this puts all four dates back to today, unticked, the state the constructor
// leaves them in, so a cleared dialog filters by no date.
void TfrmOutDealAdvQry::btnClearClick()
{
    TfrmBaseMgntQryTemplate::btnClearClick();
    for (TBaseControl* p : std::initializer_list<TBaseControl*>{bcFund, bcAsset, bcMarket, bcDirection}) {
        p->RefreshItems();
        p->SetValue(QString());
    }
    bcStockCode->Clear();
    bcMarket->CustomValue()->SetInclude(QString());
    kwEdConfirmNo->clear();
    ResetDates({dtpConfirmFrom, dtpConfirmTo, dtpDealFrom, dtpDealTo});
}

// The dialog lives on the stack and is gone on return; the result outlives it only in Conditions.
// Returns 1 with the conditions filled, or -1 with them emptied.
int ShowOpenFundApplyQuery(TConditionPacket& Conditions, int PageKind, QWidget* Parent)
{
    TfrmOpenFundTradeApplyQry dialog(Parent);
    return Run(dialog, Conditions, PageKind);
}

int ShowOpenFundConfirmQuery(TConditionPacket& Conditions, int PageKind, QWidget* Parent)
{
    TfrmOpenFundTradeConfirmQry dialog(Parent);
    return Run(dialog, Conditions, PageKind);
}

// Conditions from this dialog carry the prefixes a, b and d in their column names, so they fit
// only a statement that uses those same aliases.
int ShowOutDealAdvQry(TConditionPacket& Conditions, int PageKind, QWidget* Parent)
{
    TfrmOutDealAdvQry dialog(Parent);
    return Run(dialog, Conditions, PageKind);
}

}  // namespace otc
