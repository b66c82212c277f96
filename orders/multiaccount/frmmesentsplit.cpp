/*
 * Edits the strategies that decide when an entrust is split, by one trigger for all entrusts or by
 * triggers per security class, counted in shares or percent. One index runs through boxes, edits,
 * column names and TSplitTriggers alike. LoadStrategyDetail fetches the split rows of the listed
 * strategies, and ShowSplitSettings picks the current one from them. On confirm,
 * CheckBeforeConfirm passes the controls through SplitTriggersFault and SaveStrategy packs them
 * for the service. SplitType mirrors the type box, and ApplySplitType compares the two to know
 * whether captions and amounts must change.
 */
#include "orders/multiaccount/frmmesentsplit.h"

#include "framework/data/common/inifile.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/interfacepublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "orders/multiaccount/frmmespriceamount.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace orders {

namespace {

const QString kSection = QStringLiteral("MESEntrSplit_check");

// Flag and value fields of the five pairs, in the order of TSplitTriggers.
const char* const kFlags[] = {"C_FAIRSPLIT", "C_GPSPLIT", "C_ZQSPLIT", "C_JJSPLIT", "C_QZSPLIT"};
// Each value column belongs to the flag at the same index; reordering one table alone would store
// a stock trigger as a bond trigger, for example.
const char* const kValues[] = {"EN_FAIRSPLIT", "EN_GPSPLIT", "EN_ZQSPLIT", "EN_JJSPLIT", "EN_QZSPLIT"};
const char* const kClassNames[] = {"委托", "股票类", "债券类", "基金类", "权证类"};

QString SettingsFile()
{
    return ProgramFile(QStringLiteral("tarnclient.ini"));
}

bool Fractional(double v)
{
    return !FloatEqual(v, std::trunc(v));
}

}  // namespace

// With the all-entrusts trigger ticked the class triggers are not checked for lots, because
// BoxClicked makes the two kinds exclude each other. Share amounts are checked in the first part;
// for percentages that part only makes sure that something is ticked, and the range follows below.
// The first failure ends the check.
QString SplitTriggersFault(int SplitType, const TSplitTriggers& T)
{
    const auto name = [](int i) { return QString::fromUtf8(kClassNames[i]) + QStringLiteral("自动拆分触发股数"); };
    if (T.Checked[0]) {
        if (SplitType == 1) {
            if (!FloatGreater(T.Value[0], 0))
                return QStringLiteral("委托自动拆分触发股数必须大于零!");
            if (Fractional(T.Value[0]))
                return QStringLiteral("委托自动拆分触发股数必须为整数!");
        }
    } else {
        int count = 0;
        for (int i = 1; i < 5; ++i) {
            if (!T.Checked[i])
                continue;
            ++count;
            if (SplitType != 1)
                continue;
            if (!FloatGreater(T.Value[i], 0))
                return name(i) + QStringLiteral("必须大于零!");
            // Index 2 is the bonds, checked in lots of 10, the others in lots of 100: 250 passes
            // for bonds, while for stocks it leaves 50 over and is refused.
            const int lot = i == 2 ? 10 : 100;
            if (qint64(std::trunc(T.Value[i])) % lot != 0)
                return name(i) + QStringLiteral("必须为%1的整数倍!").arg(lot);
        }
        if (count == 0)
            return QStringLiteral("自动拆单设置不能为空。");
    }
    // The range is above 0 up to and including 100. All five are tested against the upper limit
    // before any is tested against the lower, so stocks at 0 with bonds at 150 give the message
    // about 100.
    if (SplitType == 2) {
        for (int i = 0; i < 5; ++i)
            if (T.Checked[i] && FloatGreater(T.Value[i], 100))
                return QStringLiteral("自动拆分触发比例必须为正数且不能大于100。");
        for (int i = 0; i < 5; ++i)
            if (T.Checked[i] && !FloatGreater(T.Value[i], 0))
                return QStringLiteral("自动拆分触发比例必须为正数且不能小于等于0。");
    }
    return QString();
}

// The controls must exist and StrategyType must be set before FormCreate, which the base wants as
// the constructor's last call.
TfrmMESEntSplit::TfrmMESEntSplit(QWidget* owner) : TfrmMESBase(owner)
{
    setupEditor();
    StrategyType = QStringLiteral("3");
    GridLayoutName = QStringLiteral("TfrmMESEntSplit");
    try {
        chk_company->setChecked(IniFile(SettingsFile()).readBool(kSection, QStringLiteral("chk_company"), false));
    } catch (...) {
        // No settings file: the box starts clear.
    }
    FormCreate();
}

void TfrmMESEntSplit::setupEditor()
{
    setObjectName(QStringLiteral("frmMESEntSplit"));
    SetCaption(QStringLiteral("拆单策略"));
    chk_company = new TKwCheckBox(QStringLiteral("查看个人策略"), pnlList);
    chk_company->setObjectName(QStringLiteral("chk_company"));
    detailLayout->addWidget(chk_company, 4, 0, 1, 2);

    grpFairEntrSplit = new TGroupBox(QStringLiteral("自动拆分设置"), pnlMain);
    grpFairEntrSplit->setObjectName(QStringLiteral("grpFairEntrSplit"));
    auto* grid = new QGridLayout(grpFairEntrSplit);
    bcSplitType = new TBaseControl(grpFairEntrSplit);
    bcSplitType->setObjectName(QStringLiteral("bcSplitType"));
    bcSplitType->SetCaption(QStringLiteral("委托自动拆分方式"));
    bcSplitType->SetLabelWidth(100);
    grid->addWidget(bcSplitType, 0, 0, 1, 2);
    const char* const boxNames[] = {"chkFairSplit", "chkFairGPSplit", "chkFairZQSplit", "chkFairJJSplit", "chkFairQZSplit"};
    const char* const editNames[] = {"bcFairSplit", "bcFairGPSplit", "bcFairZQSplit", "bcFairJJSplit", "bcFairQZSplit"};
    for (int i = 0; i < 5; ++i) {
        // The caption must contain 股数, as ApplySplitType swaps exactly that word for 比例 and back.
        auto* box = new TKwCheckBox(QString::fromUtf8(kClassNames[i]) + QStringLiteral("自动拆分触发股数:"),
                                    grpFairEntrSplit);
        box->setObjectName(QString::fromLatin1(boxNames[i]));
        auto* edit = new TBcEdit(grpFairEntrSplit);
        edit->setObjectName(QString::fromLatin1(editNames[i]));
        // The box is the label of a class edit.
        edit->SetCaption(i == 0 ? QStringLiteral("委托自动拆分触发股数") : QStringLiteral("文本控件"));
        edit->SetLabelWidth(0);
        grid->addWidget(box, i + 1, 0);
        grid->addWidget(edit, i + 1, 1);
        boxes_[size_t(i)] = box;
        edits_[size_t(i)] = edit;
        // clicked fires for the user's clicks but not for setChecked, so BoxClicked can clear
        // other boxes without being called again, and code that ticks a box has to call BoxClicked
        // itself.
        connect(box, &QCheckBox::clicked, this, [this, i] { BoxClicked(i); });
    }
    grid->setRowStretch(6, 1);
    chkFairSplit = boxes_[0];
    chkFairGPSplit = boxes_[1];
    chkFairZQSplit = boxes_[2];
    chkFairJJSplit = boxes_[3];
    chkFairQZSplit = boxes_[4];
    bcFairSplit = edits_[0];
    bcFairGPSplit = edits_[1];
    bcFairZQSplit = edits_[2];
    bcFairJJSplit = edits_[3];
    bcFairQZSplit = edits_[4];
    static_cast<QHBoxLayout*>(pnlMain->layout())->addWidget(grpFairEntrSplit, 1);

    qryStrategySplit = new TKWQuery(this);
    qryStrategySplit->setObjectName(QStringLiteral("qryStrategySplit"));
    qryStrategySplit->SetSyncReq(true);
    qryStrategySplit->AddField(QStringLiteral("L_SPLAMTSTR_ID"), kwfield::ftInteger);
    qryStrategySplit->AddField(QStringLiteral("L_STRATEGY_ID"), kwfield::ftInteger);
    qryStrategySplit->AddField(QStringLiteral("C_SPLITTYPE"), kwfield::ftString, 1);
    for (int i = 0; i < 5; ++i) {
        qryStrategySplit->AddField(QString::fromLatin1(kFlags[i]), kwfield::ftString, 1);
        qryStrategySplit->AddField(QString::fromLatin1(kValues[i]), kwfield::ftFloat);
    }

    bcSplitType->OnChange = [this](QObject*) { ApplySplitType(); };
    connect(chk_company, &QCheckBox::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a failed list query ends here as a
        // message.
        try {
            chk_companyClick();
        } catch (const std::exception& e) {
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
    });
}

void TfrmMESEntSplit::InitStrategyForm()
{
    bcSplitType->SetItems({QStringLiteral("1|按数量拆分"), QStringLiteral("2|按比例拆分")});
    bcSplitType->SetItemIndex(0);
    SplitType = 1;
    ClearSplitSettings();
}

// The split rows are loaded before a strategy is displayed here, since ShowSplitSettings only
// searches rows already fetched.
void TfrmMESEntSplit::FormShow()
{
    TfrmMESBase::FormShow();
    LoadStrategyDetail();
    if (chk_company->isChecked()) {
        chk_companyClick();
        return;
    }
    qryStrategyAfterScroll();
    RestoreGridLayout(dbgridMes, QStringLiteral("querydesk"), GridLayoutName);
}

// Ticking box 0 clears 1 to 4 and ticking one of 1 to 4 clears 0, while classes can be combined:
// stocks and bonds ticked, then box 0, leaves box 0 alone. An unticked edit keeps its text, which
// SaveStrategy leaves out.
void TfrmMESEntSplit::BoxClicked(int Index)
{
    TKwCheckBox* box = boxes_[size_t(Index)];
    if (box->isChecked()) {
        if (Index == 0)
            for (int i = 1; i < 5; ++i)
                boxes_[size_t(i)]->setChecked(false);
        else
            chkFairSplit->setChecked(false);
    }
    for (int i = 0; i < 5; ++i)
        edits_[size_t(i)]->SetReadOnly(!boxes_[size_t(i)]->isChecked());
}

void TfrmMESEntSplit::ClearSplitSettings()
{
    for (int i = 0; i < 5; ++i) {
        boxes_[size_t(i)]->setChecked(false);
        edits_[size_t(i)]->SetReadOnly(true);
        edits_[size_t(i)]->ValueEdit()->setFocusPolicy(Qt::NoFocus);
        edits_[size_t(i)]->SetValue(QString());
    }
}

// An edit opens only when unlocked and its box is ticked, so the boxes must have their final state
// before this call.
void TfrmMESEntSplit::LockSplitSettings(bool Lock)
{
    bcSplitType->SetReadOnly(Lock);
    for (int i = 0; i < 5; ++i) {
        boxes_[size_t(i)]->setEnabled(!Lock);
        const bool editable = boxes_[size_t(i)]->isChecked() && !Lock;
        edits_[size_t(i)]->SetReadOnly(!editable);
        edits_[size_t(i)]->ValueEdit()->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    }
}

// Turns captions and units over to the new type. Any value but 2, an empty one included, counts as
// shares.
void TfrmMESEntSplit::ApplySplitType()
{
    const int type = bcSplitType->GetValue() == u"2" ? 2 : 1;
    if (type == SplitType)
        return;
    const QString from = type == 2 ? QStringLiteral("股数") : QStringLiteral("比例");
    const QString to = type == 2 ? QStringLiteral("比例") : QStringLiteral("股数");
    for (int i = 0; i < 5; ++i) {
        TBcEdit* e = edits_[size_t(i)];
        e->SetCaption(QString(e->Caption()).replace(from, to));
        boxes_[size_t(i)]->setText(boxes_[size_t(i)]->text().replace(from, to));
        e->SetUnitVisible(type == 2);
        e->SetUnitCaption(type == 2 ? QStringLiteral("%") : QString());
    }
    // A share count means nothing as a percentage, so ticks and amounts go with the old type.
    ClearSplitSettings();
    SplitType = type;
}

TSplitTriggers TfrmMESEntSplit::Triggers() const
{
    TSplitTriggers t;
    for (size_t i = 0; i < 5; ++i) {
        t.Checked[i] = boxes_[i]->isChecked();
        t.Value[i] = edits_[i]->GetAsFloat();
    }
    return t;
}

// Fetches the split rows of all strategies passing the filter, so moving through the list needs no
// further query. TSTRATEGYS is joined for the filter; no selected column comes from it.
void TfrmMESEntSplit::LoadStrategyDetail()
{
    qryStrategySplit->BeginUpdate();
    qryStrategySplit->Close();
    qryStrategySplit->SetSQLText(
        QStringLiteral("select t.l_splamtstr_id, t.l_strategy_id, t.c_splittype, t.c_fairsplit, t.en_fairsplit, "
                       "t.c_gpsplit, t.en_gpsplit, t.c_zqsplit, t.en_zqsplit, t.c_jjsplit, t.en_jjsplit, t.c_qzsplit, "
                       "t.en_qzsplit from TSPLITAMTSTRATEGY t join TSTRATEGYS tsr on tsr.l_strategy_id = t.l_strategy_id "
                       "where ") +
        BuildStrategyFilter());
    BindStrategyFilter(*qryStrategySplit, StrategyType, OperatorNo, CompanyNo, EffectType);
    qryStrategySplit->Open();
    qryStrategySplit->EndUpdate();
}

// Clears first, so a strategy without a split row shows empty settings instead of those shown
// before.
void TfrmMESEntSplit::ShowSplitSettings(int StrategyId)
{
    ShowCommonDetail();
    bcStrategyName->SetReadOnly(true);
    ClearSplitSettings();
    if (!qryStrategySplit->Active() || qryStrategySplit->IsEmpty() ||
        !qryStrategySplit->Locate(QStringLiteral("L_STRATEGY_ID"), StrategyId))
        return;
    // The type comes before the ticks, because ApplySplitType clears all boxes and amounts when
    // the type changes.
    bcSplitType->SetValue(qryStrategySplit->FieldByName(QStringLiteral("C_SPLITTYPE")).AsString().trimmed());
    for (int i = 0; i < 5; ++i) {
        if (qryStrategySplit->FieldByName(QString::fromLatin1(kFlags[i])).AsString().trimmed() != u"1")
            continue;
        boxes_[size_t(i)]->setChecked(true);
        BoxClicked(i);
        // Gives the shortest text that reads back as the same number, without an exponent: 1000000
        // stays 1000000.
        edits_[size_t(i)]->SetValue(QString::number(qryStrategySplit->FieldByName(QString::fromLatin1(kValues[i])).AsFloat(),
                                                    'f', QLocale::FloatingPointShortest));
        edits_[size_t(i)]->SetReadOnly(false);
    }
}

bool TfrmMESEntSplit::ShowStrategyDetail()
{
    if (ListEmpty()) {
        btnModify->setEnabled(false);
        btnDelete->setEnabled(false);
        ClearStrategyDetail();
        return false;
    }
    btnModify->setEnabled(true);
    btnDelete->setEnabled(true);
    ShowSplitSettings(CurrentStrategyId());
    if (FormMode == 1)
        btnYes->setEnabled(false);
    SetCommonReadOnly(true);
    // Has to follow ShowSplitSettings, which opens the edits of ticked boxes; this closes them
    // again for browsing.
    LockSplitSettings(true);
    return true;
}

void TfrmMESEntSplit::ClearStrategyDetail()
{
    TfrmMESBase::ClearStrategyDetail();
    SetCommonReadOnly(false);
    ClearSplitSettings();
    LockSplitSettings(true);
    lblIsCompany->hide();
    bcStrategyName->SetFocus();
}

void TfrmMESEntSplit::btnAddClick()
{
    TfrmMESBase::btnAddClick();
    for (TBcEdit* e : {bcStrategyNo, bcStrategyName, bcMemo})
        e->SetValue(QString());
    SetCommonReadOnly(false);
    // SplitType still holds the type shown last, so ApplySplitType can turn percent captions back
    // to shares. With SplitType set to 1 before it, it would return early and leave 比例 on the
    // form.
    bcSplitType->SetItemIndex(0);
    ApplySplitType();
    SplitType = 1;
    ClearSplitSettings();
    LockSplitSettings(false);
    // The list stays disabled until a save or btnNoClick, so the user cannot move off the strategy
    // being added.
    dbgridMes->setEnabled(false);
    for (TBcEdit* e : edits_) {
        e->SetUnitCaption(QString());
        e->SetUnitVisible(false);
    }
}

void TfrmMESEntSplit::btnModifyClick()
{
    TfrmMESBase::btnModifyClick();
    if (EditState != 2)
        return;
    dbgridMes->setEnabled(false);
    SetCommonReadOnly(false);
    LockSplitSettings(false);
}

void TfrmMESEntSplit::btnNoClick()
{
    RemovePlaceholder();
    TfrmMESBase::btnNoClick();
    dbgridMes->setEnabled(true);
    for (size_t i = 0; i < 5; ++i) {
        boxes_[i]->setChecked(false);
        edits_[i]->SetReadOnly(true);
    }
    // The current strategy again, as the list shows it.
    qryStrategyAfterScroll();
}

// TradeForm is null when no trade window is attached. The refresh runs whatever the outcome of the
// confirm, as the base returns no result.
void TfrmMESEntSplit::btnYesClick()
{
    TfrmMESBase::btnYesClick();
    if (TradeForm)
        TradeForm->RefreshSplitStrategies();
}

void TfrmMESEntSplit::btnDeleteClick()
{
    TfrmMESBase::btnDeleteClick();
    if (TradeForm)
        TradeForm->RefreshSplitStrategies();
}

bool TfrmMESEntSplit::CheckBeforeConfirm()
{
    if (EditState != 1 && EditState != 2)
        return true;
    if (!TfrmMESBase::CheckBeforeConfirm())
        return false;
    const QString fault = SplitTriggersFault(SplitType, Triggers());
    if (fault.isEmpty())
        return true;
    ShowMessageBox(fault, QStringLiteral("提示"));
    return false;
}

bool TfrmMESEntSplit::SaveStrategy()
{
    TSTRATEGYS head;
    FillHead(head);
    head.vc_strategy_name = head.vc_strategy_name.trimmed();
    head.vc_memo = head.vc_memo.trimmed();
    const int op = OperatorNo.trimmed().toInt();
    // An add names the operator as creator and sends 0 as modifier, any other change the reverse.
    // A number that does not parse becomes 0.
    head.l_coperator_no = EditState == 1 ? op : 0;
    head.l_moperator_no = EditState == 1 ? 0 : op;
    TTSPLITAMTSTRATEGY rule;
    // An existing rule is named by its own id from the fetched rows; an add leaves both ids at the
    // struct's defaults.
    if (EditState != 1 && qryStrategySplit->Active() && !qryStrategySplit->IsEmpty() &&
        qryStrategySplit->Locate(QStringLiteral("L_STRATEGY_ID"), head.l_strategy_id)) {
        rule.l_splamtstr_id = int(qryStrategySplit->FieldByName(QStringLiteral("L_SPLAMTSTR_ID")).AsInteger());
        rule.l_strategy_id = head.l_strategy_id;
    }
    rule.c_splittype = QString::number(SplitType);
    const TSplitTriggers t = Triggers();
    QString* flags[] = {&rule.c_fairsplit, &rule.c_gpsplit, &rule.c_zqsplit, &rule.c_jjsplit, &rule.c_qzsplit};
    double* values[] = {&rule.en_fairsplit, &rule.en_gpsplit, &rule.en_zqsplit, &rule.en_jjsplit, &rule.en_qzsplit};
    // With the all-entrusts trigger ticked only its pair is filled. Otherwise its flag is 0 and
    // each ticked class gets flag and amount: stocks 200 and bonds 50 give c_gpsplit 1 with 200
    // and c_zqsplit 1 with 50.
    if (t.Checked[0]) {
        *flags[0] = QStringLiteral("1");
        *values[0] = t.Value[0];
    } else {
        *flags[0] = QStringLiteral("0");
        for (size_t i = 1; i < 5; ++i)
            if (t.Checked[i]) {
                *flags[i] = QStringLiteral("1");
                *values[i] = t.Value[i];
            }
    }
    int newId = 0;
    if (!CallStrategyService(
            head,
            [&rule](TBizPacker& p) {
                p.AddDataset(QStringLiteral("TSPLITAMTSTRATEGY"));
                TObjectRowPacker rows(&p, TTSPLITAMTSTRATEGY(), 12);
                rows.Put(rule);
            },
            newId))
        return false;
    // Copied before the list update, so the test below goes by the state the save was made in.
    const int action = EditState;
    UpdateListAfterSave(newId);
    // The rows are fetched again, or ShowSplitSettings would still find the old rule, or none
    // after an add.
    if (action == 1 || action == 2)
        LoadStrategyDetail();
    btnModify->setEnabled(!ListEmpty());
    btnDelete->setEnabled(!ListEmpty());
    dbgridMes->setEnabled(true);
    return true;
}

// Switches between the base's own list and the personal strategies. btnNoClick comes first, so a
// pending add or modify is dropped before the list under it is replaced.
void TfrmMESEntSplit::chk_companyClick()
{
    btnNoClick();
    try {
        IniFile ini(SettingsFile());
        ini.writeBool(kSection, QStringLiteral("chk_company"), chk_company->isChecked());
        ini.save();
    } catch (...) {
        // The box is kept for next time; a settings file not written keeps the old value.
    }
    if (!chk_company->isChecked()) {
        LoadStrategies();
        qryStrategyAfterScroll();
        return;
    }
    // The guard is up just while the list is reopened; the detail is then shown by one explicit
    // call on the settled row.
    afterScrollGuard_ = true;
    qryStrategy->BeginUpdate();
    OpenStrategyList(*qryStrategy, kScopePersonal, StrategyType, EffectType, OperatorNo, CompanyNo);
    qryStrategy->EndUpdate();
    afterScrollGuard_ = false;
    qryStrategyAfterScroll();
}

}  // namespace orders
