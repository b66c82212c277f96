/*
 * Builds the dialog in which a company keeps one default alarm condition and one default trading
 * strategy, each edited in a form embedded in a tab. Both forms tie their controls to table
 * columns through help keywords, and their check boxes write "1" or "0" into hidden edits that
 * carry the column. On opening, the stored default row is looked up; finding one puts the form in
 * modify mode (Mode 3), otherwise it adds (Mode 1) and draws a serial number when saving. OK
 * checks the overnight window, saves the condition and then the strategy, and reads each form's
 * Saved flag to decide whether to go on.
 */
#include "futures/queries/closeoutparams.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>

namespace futures {

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kAllFunds = QStringLiteral("-1|全部账户");
// Items are "key|text" with optional further pieces; PutAllInFront selects by the piece before the
// first bar, which is -1 here as for the accounts.
const QString kAllUnits = QStringLiteral("-1|全部单元|-1");
const QString kAllKinds = QStringLiteral("-1|全部品种");
// Serves twice: as the value put into the multi-select market picker, and as the list of keys the
// picker's items are cut down to.
const QString kFutureMarkets = QStringLiteral("3,4,7,9");

// Field, when given, becomes the help keyword, the mark by which ControlOf finds the control of a
// column. A control named without a field is passed over when a stored row is loaded.
template <typename T>
T* Named(T* w, const char* Name, const QString& Field = QString())
{
    w->setObjectName(QString::fromLatin1(Name));
    if (!Field.isEmpty())
        SetHelpKeyword(w, Field);
    return w;
}

// The kind is set before the value, so the starting text already goes into an integer edit.
// Callers pass the value as text, such as "0" for a serial number not drawn yet.
TKwEdit* IntegerEdit(QWidget* Parent, const char* Name, const QString& Field, const QString& Value)
{
    auto* e = Named(new TKwEdit(Parent), Name, Field);
    e->SetKind(TKwEditKind::keInteger);
    e->SetValueText(Value);
    return e;
}

// The "-1" item in front of the picker's own, selected.
void PutAllInFront(TBaseControl* Picker, const QString& All)
{
    // An earlier copy is removed first, since this runs again after every change of account;
    // without that a list that kept its items would show the "all" line twice. For "-1|全部单元|-1"
    // the value selected is "-1".
    QStringList items = Picker->Items();
    items.removeAll(All);
    items.prepend(All);
    Picker->SetItems(items);
    Picker->SetValue(All.section(QLatin1Char('|'), 0, 0));
}

// The piece before the bar is what GetValue is compared with later: "1" is the market price, for
// which the strategy form locks the tick offset. The strategy form connects its price rule after
// this call, so the selection made here does not run it.
void FillPriceTypes(TKwComboBox* Box)
{
    for (const char* item : {"1|市价", "2|最新价", "3|买一价", "4|卖一价"})
        Box->addItem(QString::fromUtf8(item));
    Box->SetValue(QStringLiteral("1"));
}

// A panel, so that the template walks into it for its keyed controls.
QWidget* Row(QWidget* Parent, std::initializer_list<QWidget*> Items)
{
    // The stretch at the end keeps the controls at the left at their own width. The items were
    // made with another parent; adding them to this layout moves them under the panel.
    auto* row = new TPanel(Parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : Items)
        h->addWidget(w);
    h->addStretch();
    return row;
}

QLabel* Label(QWidget* Parent, const QString& Text)
{
    return new QLabel(Text, Parent);
}

}  // namespace

// ---- common part

TCloseOutOptBase::TCloseOutOptBase(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    // The company number is a keyed control like the others but hidden, and both forms write it
    // again just before saving. The template's own check buttons are hidden too.
    edtCompanyNo = IntegerEdit(pnlCtl, "edtCompanyNo", QStringLiteral("L_COMPANY_NO"), QString::number(LoginCompanyNo()));
    edtCompanyNo->hide();
    btnCheckOk->hide();
    btnCheckReject->hide();
}

// Starts at "0", the unchecked state of a mirrored box; a caller that uses the edit for something
// else, like the memo, overwrites that text afterwards.
TKwEdit* TCloseOutOptBase::AddHiddenEdit(QWidget* Parent, const QString& Field, const char* Name)
{
    auto* e = Named(new TKwEdit(Parent), Name, Field);
    e->SetKind(TKwEditKind::keString);
    e->SetValueText(QStringLiteral("0"));
    e->hide();
    return e;
}

// Only the edit gets the column as its help keyword, so loading by field reaches the edit and not
// the box; SyncChecks then carries the value over. The rule is stored and not run here, which lets
// it name members that are created later in the constructor. Callers fetch the new edit from the
// back of checks_ right after the call.
TKwCheckBox* TCloseOutOptBase::AddCheck(QWidget* Parent, const QString& Caption, const QString& Field,
                                        std::function<void(bool)> Rule)
{
    auto* box = new TKwCheckBox(Caption, Parent);
    box->setObjectName(QStringLiteral("chk") + Field);
    TKwEdit* edit = AddHiddenEdit(Parent, Field, "");
    edit->setObjectName(QStringLiteral("edt") + Field);
    checks_.push_back(TMirroredCheck{box, edit, std::move(Rule)});
    // The clicked signal comes from the user's action and not from setChecked, so SetCheck can set
    // the box again without calling itself in a loop.
    connect(box, &QCheckBox::clicked, this, [this, box](bool on) { SetCheck(box, on); });
    return box;
}

// Keeps three things in step: the box, its edit and whatever the rule switches. Code that called
// setChecked directly would leave the edit, and with it the value to be stored, unchanged. A box
// that was not made by AddCheck is ignored.
void TCloseOutOptBase::SetCheck(TKwCheckBox* Box, bool On)
{
    for (const TMirroredCheck& c : checks_)
        if (c.Box == Box) {
            Box->setChecked(On);
            c.Edit->SetValueText(On ? QStringLiteral("1") : QStringLiteral("0"));
            if (c.Rule)
                c.Rule(On);
        }
}

// Goes from the edits to the boxes, the opposite way of a click. Rules run for unchecked boxes as
// well, which is what greys out the groups and time pickers of a switched-off option. They run in
// the order in which the boxes were added.
void TCloseOutOptBase::SyncChecks()
{
    for (const TMirroredCheck& c : checks_)
        SetCheck(c.Box, c.Edit->GetValueText().trimmed() == QLatin1String("1"));
}

// The boxes are aligned after the template's own show handling, so that edits it may have filled
// are taken into account.
void TCloseOutOptBase::showEvent(QShowEvent* event)
{
    TfrmBaseMgntOptTemplate::showEvent(event);
    SyncChecks();
}

// Text that is no whole number, an empty result included, ends as 0. A KwError is left to the
// callers, which show it and give up the save.
int TCloseOutOptBase::NextSerial(const QString& Sql)
{
    QVariant v;
    SelectSqlValue(Sql, 20, v);
    return v.toString().trimmed().toInt();
}

// The conditions are joined by the character with code 1, not by "and". For the flag
// C_DEFAULT_FLAG and company 7 the two pieces are " C_DEFAULT_FLAG = '1'" and "l_company_no = 7".
// Errors of the query are not caught here.
bool TCloseOutOptBase::OpenDefault(const QString& Query, const QString& Flag, const QString& Company)
{
    editInfo->Close();
    editInfo->SetQueryName(Query);
    editInfo->SetQueryCondition(QLatin1Char(' ') + Flag + QStringLiteral(" = '1'") + QChar(1) +
                                QStringLiteral("l_company_no = ") + Company);
    editInfo->Open();
    return editInfo->Active() && !editInfo->IsEmpty();
}

// Searches the panel at every depth, since rows and groups nest the controls, and ignores case.
// The first match wins, so a column should be given to one control alone; nullptr means that no
// control carries it.
QWidget* TCloseOutOptBase::ControlOf(const QString& Field) const
{
    for (QWidget* w : pnlCtl->findChildren<QWidget*>())
        if (HelpKeyword(w).compare(Field, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

// The control's class decides how the text goes in, and a control of another class is left alone.
// Times are stored as one number: 93005 gives 93005 / 10000 = 9, 93005 / 100 % 100 = 30 and 93005
// % 100 = 5, so 09:30:05.
void TCloseOutOptBase::SetField(QWidget* c, const QString& Value)
{
    if (auto* e = qobject_cast<TCustomKwEdit*>(c)) {
        e->SetValueText(Value);
    } else if (auto* b = qobject_cast<TCustomKwComboBox*>(c)) {
        b->SetValue(Value);
    } else if (auto* p = qobject_cast<TBaseControl*>(c)) {
        p->SetValue(Value);
    } else if (auto* t = qobject_cast<TCustomKwDateTimePicker*>(c)) {
        const int n = Value.trimmed().toInt();
        t->setTime(QTime(n / 10000, n / 100 % 100, n % 100));
    }
}

// Only the named fields, in their order: a later one may undo what an earlier one's rule set.
void TCloseOutOptBase::Take(const QStringList& Fields)
{
    // A field is skipped when the form has no control for it or the row has no such column, so a
    // query that returns fewer columns leaves the other controls at their starting values.
    for (const QString& f : Fields)
        if (QWidget* c = ControlOf(f); c && editInfo->FindField(f))
            SetField(c, editInfo->FieldByName(f).AsString().trimmed());
}

// Failure shows in two ways, a thrown KwError or a code other than 0, and both end in a message
// and false with Mode unchanged, so that an add stays an add. The code -141 during an add gets its
// own text; otherwise the message from the call is shown.
bool TCloseOutOptBase::SaveRecord()
{
    int code = 0;
    QString message;
    try {
        SubmitRecord(code, message);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
    if (code != 0) {
        ShowMessageBox(code == -141 && Mode == 1 ? QStringLiteral("系统已存在新增的记录") : message, kCaption);
        return false;
    }
    // Sent after a stored record alone, and before Mode changes, naming the table whose data is
    // now different.
    SendBaseInfoRefresh(TableName);
    // The record exists now: a second OK changes it rather than filing another default.
    Mode = 3;
    return true;
}

// ---- "触警设置"

TFrmMonitorCfgOpt::TFrmMonitorCfgOpt(QWidget* parent) : TCloseOutOptBase(parent)
{
    // The order of construction matters: controls and boxes first, then FormCreate, then the
    // account and unit lists. The rules of the boxes name groups and pickers created further down,
    // so none of them may run before the constructor has passed those lines.
    setObjectName(QStringLiteral("FrmMonitorCfgOpt"));
    SetCaption(QStringLiteral("触警设置"));
    TableName = QStringLiteral("TMONITORCONDITION");
    auto* column = new QVBoxLayout(pnlCtl);

    pnlKeys = Named(new TPanel(pnlCtl), "pnlKeys");
    auto* keys = new QHBoxLayout(pnlKeys);
    edtSerialNo = IntegerEdit(pnlKeys, "edtSerialNo", QStringLiteral("L_SERIAL_NO"), QStringLiteral("0"));
    bcFund = Named(new TBcFund(pnlKeys), "bcFund", QStringLiteral("L_FUND_ID"));
    bcFund->SetCaption(QStringLiteral("账户"));
    bcAsset = Named(new TBcAsset(pnlKeys), "bcAsset", QStringLiteral("L_ASSET_ID"));
    bcAsset->SetCaption(QStringLiteral("单元"));
    for (QWidget* w : {static_cast<QWidget*>(edtSerialNo), static_cast<QWidget*>(bcFund), static_cast<QWidget*>(bcAsset)})
        keys->addWidget(w);
    column->addWidget(pnlKeys);

    // A default belongs to no single account, so switching it on sets account and unit to -1 and
    // locks them. Switching it off unlocks them but does not bring the earlier choice back.
    chkDefault = AddCheck(pnlCtl, QStringLiteral("设置为默认交易参数"), QStringLiteral("C_DEFAULT_FLAG"), [this](bool on) {
        if (on) {
            bcFund->SetValue(QStringLiteral("-1"));
            bcAsset->SetValue(QStringLiteral("-1"));
        }
        bcFund->SetEnabled(!on);
        bcAsset->SetEnabled(!on);
    });
    edtDefaultFlag = checks_.back().Edit;

    // Two nested groups: the outer one holds the enabling box, the inner one its settings. The
    // rule disables the inner group alone; with a single group the box would grey itself out and
    // could not be checked again. The stop part below is built the same way.
    auto* warnGroup = Named(new TGroupBox(QString(), pnlCtl), "grpWarnOuter");
    auto* warnColumn = new QVBoxLayout(warnGroup);
    chkWarnEnable = AddCheck(warnGroup, QStringLiteral("启用预警提醒"), QStringLiteral("C_WARN_ENABLE"),
                             [this](bool on) { grpWarn->setEnabled(on); });
    edtWarnEnable = checks_.back().Edit;
    warnColumn->addWidget(chkWarnEnable);
    warnColumn->addWidget(Label(warnGroup, QStringLiteral("当账户权益小于预警值时：")));
    grpWarn = Named(new TGroupBox(QStringLiteral("预警设置"), warnGroup), "grpWarn");
    auto* warnInner = new QHBoxLayout(grpWarn);
    chkSendWarn = AddCheck(grpWarn, QStringLiteral("发送预警"), QStringLiteral("C_SEND_WARNMSG"));
    edtSendWarn = checks_.back().Edit;
    cbWarnInterval = Named(new TKwComboBox(grpWarn), "cbWarnInterval", QStringLiteral("L_WARNMSG_INTERVAL"));
    for (const char* item : {"1|每1分钟", "5|每5分钟", "10|每10分钟"})
        cbWarnInterval->addItem(QString::fromUtf8(item));
    cbWarnInterval->SetValue(QStringLiteral("1"));
    warnInner->addWidget(chkSendWarn);
    warnInner->addWidget(Label(grpWarn, QStringLiteral("发送间隔")));
    warnInner->addWidget(cbWarnInterval);
    warnInner->addStretch();
    warnColumn->addWidget(grpWarn);
    column->addWidget(warnGroup);

    auto* stopGroup = Named(new TGroupBox(QString(), pnlCtl), "grpStopOuter");
    auto* stopColumn = new QVBoxLayout(stopGroup);
    chkStopEnable = AddCheck(stopGroup, QStringLiteral("启用自动平仓"), QStringLiteral("C_STOP_ENABLE"),
                             [this](bool on) { grpStop->setEnabled(on); });
    edtStopEnable = checks_.back().Edit;
    stopColumn->addWidget(chkStopEnable);
    grpStop = Named(new TGroupBox(QStringLiteral("平仓设置"), stopGroup), "grpStop");
    auto* stopInner = new QVBoxLayout(grpStop);
    chkSendStop = AddCheck(grpStop, QStringLiteral("发送平仓提醒"), QStringLiteral("C_SEND_STOPMSG"));
    edtSendStop = checks_.back().Edit;
    chkFreezeRight = AddCheck(grpStop, QStringLiteral("自动平仓时,冻结主操作员权限"), QStringLiteral("C_FREEZE_RIGHT"));
    edtFreezeRight = checks_.back().Edit;
    stopInner->addWidget(chkSendStop);
    stopInner->addWidget(chkFreezeRight);
    stopColumn->addWidget(grpStop);
    column->addWidget(stopGroup);

    // The pickers carry the two times, while the box added below has its own column for whether
    // the window applies at all. Unchecking it greys the pickers and leaves their times as they
    // are.
    dtpForcedTime = Named(new TKwDateTimePicker(pnlCtl), "dtpForcedTime", QStringLiteral("L_FORCED_TIME"));
    dtpForcedTimeEnd = Named(new TKwDateTimePicker(pnlCtl), "dtpForcedTimeEnd", QStringLiteral("L_FORCED_TIME_END"));
    for (TKwDateTimePicker* p : {dtpForcedTime, dtpForcedTimeEnd}) {
        p->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        p->setTime(QTime(11, 6, 42));
    }
    chkForcedTime = AddCheck(pnlCtl, QStringLiteral("启用禁止隔夜仓,平仓时间:"), QStringLiteral("C_FORCED_TIME"),
                             [this](bool on) {
                                 dtpForcedTime->setEnabled(on);
                                 dtpForcedTimeEnd->setEnabled(on);
                             });
    edtForcedTime = checks_.back().Edit;
    column->addWidget(chkForcedTime);
    column->addWidget(Row(pnlCtl, {Label(pnlCtl, QStringLiteral("每日")), dtpForcedTime, Label(pnlCtl, QStringLiteral("->")),
                                   dtpForcedTimeEnd}));
    chkBeyondMax = AddCheck(pnlCtl, QStringLiteral("启用超过最大持仓占比平仓"), QStringLiteral("C_FREEZE_BEYOND_MAX"));
    edtBeyondMax = checks_.back().Edit;
    chkLimitOper = AddCheck(pnlCtl, QStringLiteral("最大占比平仓时,限制操作员开仓"), QStringLiteral("C_LIMIT_OPER"));
    edtLimitOper = checks_.back().Edit;
    column->addWidget(chkBeyondMax);
    column->addWidget(chkLimitOper);
    column->addWidget(chkDefault);
    column->addStretch();

    // Called once the keyed controls exist; the "all accounts" line is put in after it.
    FormCreate();
    PutAllInFront(bcFund, kAllFunds);
    // The key -1 is turned into an empty account list instead of being passed on as an account
    // number. Refreshing replaces the unit list, so the "all units" line has to be put back each
    // time, which also selects it.
    bcFund->OnChange = [this](QObject*) {
        const QString fund = bcFund->GetValue();
        bcAsset->FundIds = fund == QLatin1String("-1") ? QString() : fund;
        bcAsset->RefreshItems();
        PutAllInFront(bcAsset, kAllUnits);
    };
    // Run once by hand, so that the unit list fits the starting account before the user changes
    // anything.
    bcFund->OnChange(bcFund);
}

void TFrmMonitorCfgOpt::LoadDefault(const QString& Company)
{
    // The form sits inside the dialog, so its own heading, button row and key panel are hidden.
    // The serial number in the key panel is still used: it identifies the row that Mode 3 changes.
    pnlTopInfo->hide();
    pnlBottom->hide();
    pnlKeys->hide();
    if (OpenDefault(QStringLiteral("MONITORCONDITION001"), QStringLiteral("C_DEFAULT_FLAG"), Company)) {
        Mode = 3;
        Take({QStringLiteral("L_SERIAL_NO"), QStringLiteral("C_DEFAULT_FLAG"), QStringLiteral("C_WARN_ENABLE"),
              QStringLiteral("C_STOP_ENABLE"), QStringLiteral("C_SEND_WARNMSG"), QStringLiteral("C_SEND_STOPMSG"),
              QStringLiteral("L_WARNMSG_INTERVAL"), QStringLiteral("C_FREEZE_RIGHT"), QStringLiteral("C_FORCED_TIME"),
              QStringLiteral("L_FORCED_TIME"), QStringLiteral("L_FORCED_TIME_END"), QStringLiteral("C_FREEZE_BEYOND_MAX"),
              QStringLiteral("C_LIMIT_OPER")});
    } else {
        Mode = 1;
    }
    // Take has filled the hidden edits only. This brings the boxes and what they switch into line,
    // before the default flag is forced on below.
    SyncChecks();
    // Whatever the row held, this form edits the default: the flag is set, account and unit go to
    // -1 by its rule, and the box is locked so that the user cannot turn the record into an
    // ordinary one.
    SetCheck(chkDefault, true);
    chkDefault->setEnabled(false);
}

// The comparison is strict: 15:00:00 to 15:00:00 fails, and so does a window that would run past
// midnight. With the option off the times are not looked at.
bool TFrmMonitorCfgOpt::CheckCloseWindow() const
{
    return !chkForcedTime->isChecked() || dtpForcedTimeEnd->time() > dtpForcedTime->time();
}

void TFrmMonitorCfgOpt::btnOkClick()
{
    // Cleared first, so that the early return below already reports failure to the dialog. In add
    // mode the serial number is drawn just before the save; a failed save keeps Mode 1, so the
    // next OK draws a new one.
    Saved = false;
    edtCompanyNo->SetValueText(QString::number(LoginCompanyNo()));
    try {
        if (Mode == 1)
            edtSerialNo->SetValueText(
                QString::number(NextSerial(QStringLiteral("select seqmonitorcondition.nextval from dual"))));
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return;
    }
    BeforeSave();
    // The result is kept in Saved because the overridden method returns nothing. AfterSave runs
    // whether or not the record was stored.
    Saved = SaveRecord();
    AfterSave();
}

// ---- "交易策略"

TFrmStrategyTradeOpt::TFrmStrategyTradeOpt(QWidget* parent) : TCloseOutOptBase(parent)
{
    setObjectName(QStringLiteral("FrmStrategyTradeOpt"));
    SetCaption(QStringLiteral("交易策略"));
    TableName = QStringLiteral("TSTRATEGYTRADEING");
    auto* form = new QFormLayout(pnlCtl);
    edtSerialNo = IntegerEdit(pnlCtl, "edtSerialNo", QStringLiteral("L_STRATEGY_SERIALNO"), QStringLiteral("0"));
    edtSerialNo->hide();
    edtMemo = AddHiddenEdit(pnlCtl, QStringLiteral("VC_MEMO"), "edtMemo");
    // The helper starts its edit at "0", the value for a flag; a memo has to start empty.
    edtMemo->SetValueText(QString());
    bcFund = Named(new TBcFund(pnlCtl), "bcFund", QStringLiteral("L_FUND_ID"));
    bcAsset = Named(new TBcAsset(pnlCtl), "bcAsset", QStringLiteral("L_ASSET_ID"));
    bcOperator = Named(new TBcOperator(pnlCtl), "bcOperator", QStringLiteral("L_TRADE_OPERATOR"));
    bcMarket = Named(new TBcMarket(pnlCtl), "bcMarket", QStringLiteral("VC_PERMIT_MARKET"));
    bcMarket->SetMultiSelect(true);
    cbKind = Named(new TKwComboBox(pnlCtl), "cbKind", QStringLiteral("L_FUTURE_KINDNO"));
    cbKind->addItem(kAllKinds);
    cbKind->SetValue(QStringLiteral("-1"));
    cbBuyPrice = Named(new TKwComboBox(pnlCtl), "cbBuyPrice", QStringLiteral("C_BUY_PRICE"));
    cbSalePrice = Named(new TKwComboBox(pnlCtl), "cbSalePrice", QStringLiteral("C_SALE_PRICE"));
    edtBuyFloat = IntegerEdit(pnlCtl, "edtBuyFloat", QStringLiteral("EN_BUY_FLOAT"), QStringLiteral("5"));
    edtSaleFloat = IntegerEdit(pnlCtl, "edtSaleFloat", QStringLiteral("EN_SALE_FLOAT"), QStringLiteral("5"));
    edtValidTime = IntegerEdit(pnlCtl, "edtValidTime", QStringLiteral("EN_VALID_TIME"), QStringLiteral("5"));
    edtValidTime->setToolTip(QStringLiteral("超过时长未成交时，自动撤单。0表示不限制"));
    edtMaxAmount = IntegerEdit(pnlCtl, "edtMaxAmount", QStringLiteral("L_MAX_AMOUNT"), QStringLiteral("0"));
    edtMaxAmount->setToolTip(QStringLiteral("0表示不限制"));
    FillPriceTypes(cbBuyPrice);
    FillPriceTypes(cbSalePrice);

    // With the default on, the strategy covers every account, unit and kind the form offers and
    // the four futures markets, and these choices are locked. Index 0 of the kind box is its "all"
    // item, the one entry added to it.
    chkDefault = AddCheck(
        pnlCtl, QStringLiteral("设置为默认交易参数"), QStringLiteral("C_DEFAULT_STRATEGY"), [this](bool on) {
            if (on) {
                bcFund->SetValue(QStringLiteral("-1"));
                bcAsset->SetValue(QStringLiteral("-1"));
                bcMarket->SetValue(kFutureMarkets);
                cbKind->setCurrentIndex(0);
            }
            for (TBaseControl* p : {static_cast<TBaseControl*>(bcFund), static_cast<TBaseControl*>(bcAsset),
                                    static_cast<TBaseControl*>(bcMarket)})
                p->SetEnabled(!on);
            cbKind->setEnabled(!on);
            if (on)
                bcOperator->SetEnabled(false);
        });
    edtDefaultStrategy = checks_.back().Edit;

    form->addRow(QStringLiteral("账户"), bcFund);
    form->addRow(QStringLiteral("单元"), bcAsset);
    form->addRow(QStringLiteral("平仓操作员"), bcOperator);
    form->addRow(QStringLiteral("交易市场"), bcMarket);
    form->addRow(QStringLiteral("期货品种"), cbKind);
    form->addRow(QStringLiteral("买入平仓价格"), Row(pnlCtl, {cbBuyPrice, Label(pnlCtl, QStringLiteral("+")), edtBuyFloat,
                                                              Label(pnlCtl, QStringLiteral("价位"))}));
    form->addRow(QStringLiteral("卖出平仓价格"), Row(pnlCtl, {cbSalePrice, Label(pnlCtl, QStringLiteral("-")), edtSaleFloat,
                                                              Label(pnlCtl, QStringLiteral("价位"))}));
    form->addRow(QStringLiteral("有效时长"), Row(pnlCtl, {edtValidTime, Label(pnlCtl, QStringLiteral("秒"))}));
    form->addRow(QStringLiteral("单笔最大数量"), Row(pnlCtl, {edtMaxAmount, Label(pnlCtl, QStringLiteral("手"))}));
    form->addRow(QString(), chkDefault);

    // A price basis other than the market price moves by ticks; at the market price it cannot.
    const auto priceRule = [](TKwComboBox* Box, TKwEdit* Offset) {
        // Value "1" sets the offset to "0" and locks it; with "2" it becomes "5" and can be
        // edited. A change between two other price types also sets "5" again, which discards a
        // typed offset.
        const bool market = Box->GetValue() == QLatin1String("1");
        Offset->SetValueText(market ? QStringLiteral("0") : QStringLiteral("5"));
        Offset->setEnabled(!market);
    };
    // currentIndexChanged also fires for changes made by code, so loading a stored price type runs
    // the rule as well. LoadDefault relies on its field order for that reason.
    connect(cbBuyPrice, &QComboBox::currentIndexChanged, this, [=, this] { priceRule(cbBuyPrice, edtBuyFloat); });
    connect(cbSalePrice, &QComboBox::currentIndexChanged, this, [=, this] { priceRule(cbSalePrice, edtSaleFloat); });
    for (TKwEdit* e : {edtBuyFloat, edtSaleFloat})
        e->setEnabled(false);

    FormCreate();
    // Only the futures markets.
    QStringList markets;
    // Compares the key before the bar with whole entries of the list, so a market "13" would not
    // pass because of the "3".
    for (const QString& item : bcMarket->Items())
        if (kFutureMarkets.split(QLatin1Char(',')).contains(item.section(QLatin1Char('|'), 0, 0)))
            markets << item;
    bcMarket->SetItems(markets);
    PutAllInFront(bcFund, kAllFunds);
    bcFund->OnChange = [this](QObject*) {
        const QString fund = bcFund->GetValue();
        bcAsset->FundIds = fund == QLatin1String("-1") ? QString() : fund;
        bcAsset->RefreshItems();
        PutAllInFront(bcAsset, kAllUnits);
    };
    bcFund->OnChange(bcFund);
    QString op;
    GetOperatorNo(op);
    // The signed-in operator is the starting choice; a stored default replaces it when LoadDefault
    // takes L_TRADE_OPERATOR.
    bcOperator->SetValue(op);
    edtDefaultStrategy->SetValueText(QStringLiteral("0"));
}

void TFrmStrategyTradeOpt::LoadDefault(const QString& Company)
{
    pnlTopInfo->hide();
    pnlBottom->hide();
    if (OpenDefault(QStringLiteral("StrategyTradeing001"), QStringLiteral("C_DEFAULT_STRATEGY"), Company)) {
        Mode = 3;
        // The offsets after the price types, so that the stored ones win over the type's rule.
        Take({QStringLiteral("L_STRATEGY_SERIALNO"), QStringLiteral("C_BUY_PRICE"), QStringLiteral("C_SALE_PRICE"),
              QStringLiteral("EN_BUY_FLOAT"), QStringLiteral("EN_SALE_FLOAT"), QStringLiteral("EN_VALID_TIME"),
              QStringLiteral("L_TRADE_OPERATOR"), QStringLiteral("L_MAX_AMOUNT")});
    } else {
        Mode = 1;
    }
    // Run after the stored fields are taken: the rule puts account, unit, market and kind at their
    // default values and locks the operator, which keeps the value just loaded.
    SetCheck(chkDefault, true);
    chkDefault->setEnabled(false);
    bcMarket->SetEnabled(false);
    cbKind->setEnabled(false);
}

// Works like the save of the condition form: Saved is false until the record is stored, and a
// serial number is drawn for an add but not for a change. The dialog reads Saved after calling the
// form's btnOkClick.
void TFrmStrategyTradeOpt::Save()
{
    Saved = false;
    edtCompanyNo->SetValueText(QString::number(LoginCompanyNo()));
    try {
        if (Mode == 1)
            edtSerialNo->SetValueText(
                QString::number(NextSerial(QStringLiteral("select seqstrategytradeing.nextval from dual"))));
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return;
    }
    Saved = SaveRecord();
}

// ---- "参数设置"

TfrmBaseParam::TfrmBaseParam(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmBaseParam"));
    SetCaption(QStringLiteral("参数设置"));
    auto* column = new QVBoxLayout(Client());
    pgcParam = Named(new TPageControl(Client()), "pgcParam");
    tsMonitor = Named(new TTabSheet(pgcParam), "tsMonitor");
    tsStrategy = Named(new TTabSheet(pgcParam), "tsStrategy");
    pgcParam->addTab(tsMonitor, QStringLiteral("触警参数"));
    pgcParam->addTab(tsStrategy, QStringLiteral("交易参数"));
    column->addWidget(pgcParam, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = Named(new TKwButton(QStringLiteral("确认"), Client()), "btnOk");
    btnCancel = Named(new TKwButton(QStringLiteral("取消"), Client()), "btnCancel");
    for (TKwButton* b : {btnOk, btnCancel}) {
        // A dialog presses an auto-default button on Enter; switched off, Enter in one of the many
        // edits does not save or cancel the whole dialog.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    column->addLayout(buttons);

    // The forms are put into their tabs before the defaults are loaded. Both loads use the company
    // of the present login, and the Mode each one ends with steers the OK button.
    MonitorOpt = new TFrmMonitorCfgOpt(this);
    StrategyOpt = new TFrmStrategyTradeOpt(this);
    EmbedFormInTab(MonitorOpt, tsMonitor);
    EmbedFormInTab(StrategyOpt, tsStrategy);
    const QString company = QString::number(LoginCompanyNo());
    MonitorOpt->LoadDefault(company);
    StrategyOpt->LoadDefault(company);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A failed save keeps the dialog open on what failed; a new strategy is shown before it is saved.
void TfrmBaseParam::btnOkClick()
{
    // Checked before anything is stored, so a wrong window saves neither record; the page is
    // brought forward so that the message and the focus meet a visible field.
    if (!MonitorOpt->CheckCloseWindow()) {
        pgcParam->setCurrentWidget(tsMonitor);
        ShowMessageBox(QStringLiteral("隔夜平仓结束时间需晚于开始时间"), kCaption);
        TrySetFocus(MonitorOpt->dtpForcedTimeEnd);
        return;
    }
    MonitorOpt->btnOkClick();
    if (!MonitorOpt->Saved) {
        pgcParam->setCurrentWidget(tsMonitor);
        return;
    }
    // A strategy that exists already is saved at once. A new one is saved only when its page is in
    // front; otherwise the first OK stores the condition and shows the page, and the second stores
    // the condition again, now as a change, and then the strategy.
    if (StrategyOpt->Mode == 3 || pgcParam->currentWidget() == tsStrategy) {
        StrategyOpt->btnOkClick();
        if (StrategyOpt->Saved)
            accept();
        return;
    }
    pgcParam->setCurrentWidget(tsStrategy);
    TrySetFocus(StrategyOpt);
}

}  // namespace futures
