/*
 * Carries the shared part of a risk rule's form: it loads a rule into controls, checks it and
 * writes it as one PL/SQL block. FormCreate prepares modes and lists, InitRule then fills the
 * form, and btnOkClick checks, collects and saves. Without FNeedCheck the live tables are
 * rewritten; with it, the statements go through ToCheckSql and become a request in the check
 * tables under FInputNo. RuleValues holds the columns between loading and saving, FSerialNo the
 * rule's number. SaveRule and SaveRuleParams are empty here, so this class alone writes no rule
 * row. Many reads share QryFree and close it first.
 */
#include "risk/rules/frmriskbase.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwlistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/forms/syspublic.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/framenetvalue.h"
#include "risk/rules/frmriskrelation.h"
#include "risk/rules/riskrows.h"
#include "risk/rules/riskscope.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace risk {

namespace {

// Ends the blocks that are run here: commit on success, otherwise roll back and raise the error
// again. A save that deletes the old rows and inserts new ones therefore takes effect as a whole
// or not at all, and the raise lets the calling code learn of the failure.
const char* const kBlockEnd = "commit; exception when others then rollback; raise; end;";

template <typename Record>
struct TMember {
    const char* name;
    QString Record::*field;
};

// Builds the name and the member pointer from one token: RULE_FIELD(l_level) gives "l_level" and
// &TRuleValues::l_level, so the two cannot drift apart, and a misspelt member fails to compile.
#define RULE_FIELD(n)                                                                                                       \
    {                                                                                                                       \
#n, &TRuleValues::n                                                                                                 \
    }
// The rule columns the form carries itself. Of the names in RiskControlColumns, l_modify_date,
// l_modify_time and l_date are absent, because FormatRuleInsert has the database supply them. A
// column added here is read by InitRule at once, but it is written only if RiskControlColumns and
// FormatRuleInsert get it as well.
const TMember<TRuleValues> kRuleFields[] = {
    RULE_FIELD(l_serial_no),
    RULE_FIELD(c_risk_type),
    RULE_FIELD(c_subtype),
    RULE_FIELD(vc_fund_ids),
    RULE_FIELD(c_layer),
    RULE_FIELD(vc_layer_ids),
    RULE_FIELD(c_valve_type),
    RULE_FIELD(c_control_type),
    RULE_FIELD(c_fund_collect),
    RULE_FIELD(c_stock_collect),
    RULE_FIELD(l_level),
    RULE_FIELD(vc_effect_range),
    RULE_FIELD(c_compare_direction),
    RULE_FIELD(en_valve1),
    RULE_FIELD(c_valve1_operation),
    RULE_FIELD(en_valve2),
    RULE_FIELD(c_valve2_operation),
    RULE_FIELD(en_valve3),
    RULE_FIELD(c_valve3_operation),
    RULE_FIELD(c_switch),
    RULE_FIELD(l_modify_operator),
    RULE_FIELD(vc_summary),
    RULE_FIELD(c_risk_grade),
    RULE_FIELD(c_message_hint),
    RULE_FIELD(vc_remark),
    RULE_FIELD(l_begin_date),
    RULE_FIELD(l_end_date),
    RULE_FIELD(l_company_no),
};
#undef RULE_FIELD

#define DEFINE_FIELD(n)                                                                                                     \
    {                                                                                                                       \
#n, &TRiskDefine::n                                                                                                 \
    }
const TMember<TRiskDefine> kDefineFields[] = {
    DEFINE_FIELD(c_risk_type),
    DEFINE_FIELD(vc_risk_name),
    DEFINE_FIELD(c_subtype),
    DEFINE_FIELD(c_multi_fund),
    DEFINE_FIELD(vc_controls),
    DEFINE_FIELD(c_multi_stock_type),
    DEFINE_FIELD(c_multi_stock),
    DEFINE_FIELD(vc_denominators),
    DEFINE_FIELD(vc_stock_types),
    DEFINE_FIELD(vc_control_directions),
    DEFINE_FIELD(c_static_flag),
    DEFINE_FIELD(vc_layers),
    DEFINE_FIELD(c_union),
    DEFINE_FIELD(vc_control_condition),
    DEFINE_FIELD(vc_assetlayer_deno),
};
#undef DEFINE_FIELD

// Returns a pointer into the given record, valid only while that record lives, or null for a name
// that is not in the table. Case is ignored, so "L_LEVEL" and "l_level" find the same member. The
// array size N is deduced, so an added entry is searched without further change.
template <typename Record, size_t N>
QString* FindMember(Record& r, const TMember<Record> (&members)[N], const QString& column)
{
    for (const auto& m : members)
        if (column.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0)
            return &(r.*(m.field));
    return nullptr;
}

template <typename Record, size_t N>
QStringList MemberNames(const TMember<Record> (&members)[N])
{
    QStringList out;
    for (const auto& m : members)
        out << QString::fromLatin1(m.name);
    return out;
}

// A text as an SQL number: the form never writes a typed text into a statement unchecked.
QString Number(const QString& text, const char* what)
{
    // Empty text and the word null, in any case, become SQL null. " 12.50 " comes back as "12.50",
    // the typed digits and not a converted double, so no precision is lost; "12a" or "1,000"
    // throws with the column name in the message.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("null");
    bool ok = false;
    t.toDouble(&ok);
    if (!ok)
        throw KwError(QStringLiteral("%1 不是数字: %2").arg(QString::fromLatin1(what), t));
    return t;
}

}  // namespace

// FormatRuleInsert pairs this list with its values by position, so adding or moving a name here
// needs the same change there. SubmitDelete uses it for both sides of its copy. It is built at the
// first call and then kept.
const QStringList& RiskControlColumns()
{
    static const QStringList columns = QStringLiteral(
                                           "l_serial_no,c_risk_type,c_subtype,vc_fund_ids,c_layer,vc_layer_ids,c_valve_type,"
                                           "c_control_type,c_fund_collect,c_stock_collect,l_level,vc_effect_range,"
                                           "c_compare_direction,en_valve1,c_valve1_operation,en_valve2,c_valve2_operation,"
                                           "en_valve3,c_valve3_operation,c_switch,l_modify_date,l_modify_time,"
                                           "l_modify_operator,vc_summary,c_risk_grade,c_message_hint,vc_remark,l_date,"
                                           "l_begin_date,l_end_date,l_company_no")
                                           .split(QLatin1Char(','));
    return columns;
}

QString* TRuleValues::Field(const QString& Column)
{
    return FindMember(*this, kRuleFields, Column);
}

const QString* TRuleValues::Field(const QString& Column) const
{
    return FindMember(const_cast<TRuleValues&>(*this), kRuleFields, Column);
}

const QStringList& TRuleValues::Columns()
{
    static const QStringList names = MemberNames(kRuleFields);
    return names;
}

QString* TRiskDefine::Field(const QString& Column)
{
    return FindMember(*this, kDefineFields, Column);
}

const QStringList& TRiskDefine::Columns()
{
    static const QStringList names = MemberNames(kDefineFields);
    return names;
}

// Lines have the form name=value. The split is at the first "=", so "vc_summary=a=b" gives "a=b".
// A line starting with "=" has no name and is skipped, the first matching line wins, and a missing
// column gives an empty string.
QString RuleValue(const QStringList& Values, const QString& Column)
{
    for (const QString& line : Values) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq > 0 && line.left(eq).compare(Column, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

TfrmRiskBase::TfrmRiskBase(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

TfrmRiskBase::~TfrmRiskBase() = default;

void TfrmRiskBase::setupUi()
{
    setObjectName(QStringLiteral("frmRiskBase"));
    auto* root = new QVBoxLayout(Client());
    lblTitle = new QLabel(QStringLiteral("风控设置"), Client());
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblSubTitle = new QLabel(QStringLiteral("风控设置说明"), Client());
    lblSubTitle->setObjectName(QStringLiteral("lblSubTitle"));
    root->addWidget(lblTitle);
    root->addWidget(lblSubTitle);

    auto* common = new QWidget(Client());
    common->setObjectName(QStringLiteral("pnlCommon"));
    auto* grid = new QGridLayout(common);
    lblCompDir = new QLabel(QStringLiteral("比较方向:"), common);
    lblCompDir->setObjectName(QStringLiteral("lblCompDir"));
    cboCompDir = new TKwComboBox(common);
    cboCompDir->setObjectName(QStringLiteral("cboCompDir"));
    cboCompDir->ShowValueColumn = false;
    grid->addWidget(lblCompDir, 0, 0);
    grid->addWidget(cboCompDir, 0, 1);
    tbPriority = new QSlider(Qt::Horizontal, common);
    tbPriority->setObjectName(QStringLiteral("tbPriority"));
    tbPriority->setRange(1, 10);
    tbPriority->setValue(6);
    // Set by hand, as the slider's change signal is connected further down and does not see the
    // starting value.
    tbPriority->setToolTip(QStringLiteral("优先级为6"));
    auto* pri = new QHBoxLayout;
    pri->addWidget(new QLabel(QStringLiteral("低"), common));
    pri->addWidget(tbPriority);
    pri->addWidget(new QLabel(QStringLiteral("高"), common));
    grid->addWidget(new QLabel(QStringLiteral("优先级:"), common), 0, 2);
    grid->addLayout(pri, 0, 3);
    edtNo1 = new QLineEdit(QStringLiteral("自动生成"), common);
    edtNo1->setObjectName(QStringLiteral("edtNo1"));
    edtNo1->setEnabled(false);
    grid->addWidget(new QLabel(QStringLiteral("风控编号:"), common), 1, 0);
    grid->addWidget(edtNo1, 1, 1);
    chbRangeT = new QCheckBox(QStringLiteral("普通交易"), common);
    chbRangeT->setObjectName(QStringLiteral("chbRangeT"));
    chbRangeI = new QCheckBox(QStringLiteral("指令"), common);
    chbRangeI->setObjectName(QStringLiteral("chbRangeI"));
    chbRangeG = new QCheckBox(QStringLiteral("静态风控"), common);
    chbRangeG->setObjectName(QStringLiteral("chbRangeG"));
    auto* range = new QHBoxLayout;
    for (QCheckBox* c : {chbRangeT, chbRangeI, chbRangeG})
        range->addWidget(c);
    grid->addWidget(new QLabel(QStringLiteral("作用范围:"), common), 1, 2);
    grid->addLayout(range, 1, 3);
    edtSummary = new QLineEdit(common);
    edtSummary->setObjectName(QStringLiteral("edtSummary"));
    edtSummary->setMaxLength(128);
    grid->addWidget(new QLabel(QStringLiteral("风控说明:"), common), 2, 0);
    grid->addWidget(edtSummary, 2, 1, 1, 3);
    chbInUse = new QCheckBox(QStringLiteral("启用风控:"), common);
    chbInUse->setObjectName(QStringLiteral("chbInUse"));
    chbSumCTL = new QCheckBox(QStringLiteral("汇总控制:"), common);
    chbSumCTL->setObjectName(QStringLiteral("chbSumCTL"));
    chbSendMessage = new QCheckBox(QStringLiteral("触发后进行消息提醒"), common);
    chbSendMessage->setObjectName(QStringLiteral("chbSendMessage"));
    grid->addWidget(chbInUse, 3, 0);
    grid->addWidget(chbSumCTL, 3, 1);
    grid->addWidget(chbSendMessage, 3, 2, 1, 2);
    root->addWidget(common);

    pgcMain = new QTabWidget(Client());
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tsCondition = new QWidget;
    tsCondition->setObjectName(QStringLiteral("tsCondition"));
    sbCondition = ScrollingPage(tsCondition);
    pgcMain->addTab(sbCondition, QStringLiteral("控制条件"));
    tsNetValue = new QWidget;
    tsNetValue->setObjectName(QStringLiteral("tsNetValue"));
    pnlUnitNetValue = new QWidget(tsNetValue);
    pnlUnitNetValue->setObjectName(QStringLiteral("pnlUnitNetValue"));
    (new QVBoxLayout(tsNetValue))->addWidget(pnlUnitNetValue);
    // Stays empty until FormCreate adds the net-value frame. Without this layout
    // pnlUnitNetValue->layout() would be null there.
    new QVBoxLayout(pnlUnitNetValue);
    pgcMain->addTab(tsNetValue, QStringLiteral("单位净值"));
    // Builds one partner page. The list and button arguments are references to pointers, because
    // the lambda sets the members behind them. Both pages get the same two columns, number and
    // summary, which match the number|summary items made in LoadRelations.
    const auto relationPage = [this](const char* name, const char* list, const char* add, const char* del, TKwListBox*& box,
                                     QPushButton*& addButton, QPushButton*& delButton) {
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(name));
        auto* l = new QVBoxLayout(page);
        box = new TKwListBox(page);
        box->setObjectName(QString::fromLatin1(list));
        box->setSelectionMode(QAbstractItemView::ExtendedSelection);
        box->SetSections({{QStringLiteral("编号"), 90}, {QStringLiteral("说明"), 380}});
        l->addWidget(box);
        auto* buttons = new QHBoxLayout;
        addButton = new QPushButton(QStringLiteral("增加"), page);
        addButton->setObjectName(QString::fromLatin1(add));
        delButton = new QPushButton(QStringLiteral("删除"), page);
        delButton->setObjectName(QString::fromLatin1(del));
        buttons->addStretch();
        buttons->addWidget(addButton);
        buttons->addWidget(delButton);
        l->addLayout(buttons);
        return page;
    };
    tsRelation = relationPage("tsRelation", "ListBoxRelation", "BitBtn1", "BitBtn2", ListBoxRelation, BitBtn1, BitBtn2);
    pgcMain->addTab(tsRelation, QStringLiteral("互斥设置"));
    tsUnion = relationPage("tsUnion", "ListBoxUnion", "btnUnionAdd", "btnUnionDel", ListBoxUnion, btnUnionAdd, btnUnionDel);
    pgcMain->addTab(tsUnion, QStringLiteral("联合设置"));
    tsMemo = new QWidget;
    tsMemo->setObjectName(QStringLiteral("tsMemo"));
    mmMemo = new QPlainTextEdit(tsMemo);
    mmMemo->setObjectName(QStringLiteral("mmMemo"));
    (new QVBoxLayout(tsMemo))->addWidget(mmMemo);
    pgcMain->addTab(tsMemo, QStringLiteral("备注"));
    root->addWidget(pgcMain, 1);

    auto* bottom = new QHBoxLayout;
    // Hidden until Ctrl+F12 shows it; ShowSql writes to it only while it is not hidden.
    MemoSql = new QPlainTextEdit(Client());
    MemoSql->setObjectName(QStringLiteral("MemoSql"));
    MemoSql->hide();
    btnOk = new QPushButton(QStringLiteral("确定"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(MemoSql);
    bottom->addStretch();
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    root->addLayout(bottom);
    QryParam = new TKWQuery(this);
    QryFree = new TKWQuery(this);
    // A rule opens with a dozen short reads: each answered at once, not at the next poll.
    QryParam->SetSyncReq(true);
    QryFree->SetSyncReq(true);

    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    SetModalResult(btnCancel, mrCancel);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(btnUnionAdd, &QPushButton::clicked, this, [this] { btnUnionAddClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(btnUnionDel, &QPushButton::clicked, this, [this] { btnUnionDelClick(); });
    connect(tbPriority, &QSlider::valueChanged, this, [this] { tbPriorityChange(); });
    connect(edtSummary, &QLineEdit::editingFinished, this, [this] { edtSummaryExit(); });
    // "|" and "'" would break the item texts and the statements built from the summary.
    connect(edtSummary, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typing a bar between "a" and "b" gives "a|b" with the cursor at 2; one character is
        // dropped, so the cursor goes to 2 - (3 - 2) = 1. Without this, setText would leave it at
        // the end of the text. setText does not raise textEdited, so the handler does not call
        // itself.
        QString clean = t;
        clean.remove(QLatin1Char('|')).remove(QLatin1Char('\''));
        if (clean != t) {
            const int pos = edtSummary->cursorPosition() - int(t.size() - clean.size());
            edtSummary->setText(clean);
            edtSummary->setCursorPosition(std::max(0, pos));
        }
    });
}

// Reads the company's modes and fills the lists. It has to run before InitRule, which removes
// entries from cboCompDir and would find it empty. A second call refills the lists and keeps the
// existing net-value frame.
void TfrmRiskBase::FormCreate()
{
    QString companyNo;
    GetCurrentCompanyNo(companyNo);
    FAccountMode = QString::number(GetCompanyAccountMode());
    FCompanyMode = QString::number(GetCompanyInstructionMode());
    FGroupLayerOn = QStringLiteral("0");
    try {
        TMemStoreRef<ICompanyinfo> cache("Companyinfo");
        if (const RCompanyinfo* row = cache->GetCompany(companyNo.toInt()); row && row->GroupLayer)
            FGroupLayerOn = QString::fromUtf8(row->GroupLayer);
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    FInputFlag = QStringLiteral("0");
    FHistoryDate = 0;

    cboCompDir->clear();
    QStringList directions;
    TMemStoreRef<IDictionary> dictionary("Dictionary");
    dictionary->FillItems(directions, 11009);
    cboCompDir->addItems(directions);
    pgcMain->setCurrentIndex(0);
    FAccountTypes.clear();
    if (FCompanyMode == QLatin1String("2"))
        chbRangeI->hide();

    FQdiiOpen = CheckBusinessEnabled(2, false);
    FAnnuityOpen = CheckBusinessEnabled(5, false);
    FSpecialAccountOpen = CheckBusinessEnabled(6, false);
    FPrincipalLayerOpen = CheckBusinessEnabled(22, false);

    // Offers only account types that occur in tfundinfo, as code|name in one column read under the
    // alias fund. Type '8' is taken out while FAnnuityOpen is false and '9' while
    // FSpecialAccountOpen is false; the order by has to be appended after these conditions.
    QString sql = QStringLiteral(
        "select a.c_lemma_item ||'|'|| a.vc_item_name fund from  tdictionary a where a.l_dictionary_no = 40001 and "
        "a.c_lemma_item <> '!' and a.c_lemma_item in (select c_fund_type from tfundinfo)");
    if (!FAnnuityOpen)
        sql += QStringLiteral(" and a.c_lemma_item <> '8'");
    if (!FSpecialAccountOpen)
        sql += QStringLiteral(" and a.c_lemma_item <> '9'");
    sql += QStringLiteral(" order by a.c_lemma_item asc ");
    try {
        QryFree->Close();
        QryFree->SetSQLText(sql);
        QryFree->Open();
        for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
            FAccountTypes << QryFree->FieldByName(QStringLiteral("fund")).AsString();
    } catch (const KwError& e) {
        const QString text = QStringLiteral("取账户类型失败!\r\nerr msg:") + e.message();
        ShowMessageBox(text);
        ShowDebugMessage(text + QStringLiteral("\r\nsql:") + sql);
    }

    if (!FNetValueFrame) {
        FNetValueFrame = new TFrameNetValue(pnlUnitNetValue);
        pnlUnitNetValue->layout()->addWidget(FNetValueFrame);
        FNetValueFrame->InitNetValue(78);
    }
}

void TfrmRiskBase::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    FormShow();
}

void TfrmRiskBase::FormShow()
{
    if (FFromTemplate) {
        SetCaption(Caption() + QStringLiteral("--模板"));
        setToolTip(QStringLiteral("可通过该模板生成新的风控记录"));
    }
}

void TfrmRiskBase::LoadFromValues(const QStringList& Values)
{
    mmMemo->setPlainText(RuleValue(Values, QStringLiteral("vc_remark")));
}

void TfrmRiskBase::LoadRuleDetail(bool) { }

void TfrmRiskBase::CollectValues()
{
    RuleValues.vc_remark = mmMemo->toPlainText().trimmed();
    GetBeginDate(RuleValues.l_begin_date);
    GetEndDate(RuleValues.l_end_date);
}

bool TfrmRiskBase::CheckRuleValues()
{
    // The limit counts GBK bytes, not characters. A Chinese character takes two, so 1500 of them
    // or 3000 ASCII letters just pass and one more is refused.
    if (GbkEncode(mmMemo->toPlainText().trimmed()).size() > 3000) {
        ShowMessageBox(QStringLiteral("【备注】最多只支持3000个字符!"));
        return false;
    }
    return true;
}

void TfrmRiskBase::SaveRule(QString&) { }
void TfrmRiskBase::SaveRuleParams(QString&) { }

int TfrmRiskBase::GetExtraHeight()
{
    return 0;
}

void TfrmRiskBase::AdjustFormHeight()
{
    // With an extra height of 120, a base of 500 and a minimum of 560, h is max(620, 560) = 620.
    // The cap to the screen comes last, so on a small screen it wins over the minimum.
    int h = std::max(GetExtraHeight() + FBaseHeight, FMinHeight);
    if (const QScreen* s = screen())
        h = std::min(h, s->availableGeometry().height());
    resize(width(), h);
}

// Narrows the directions to those the rule type allows. A text that is not a number leaves the
// list whole, as does a mode outside 0 to 3. Entries are removed from the list as it stands, so
// the box has to be freshly filled: a second run would remove further ones.
void TfrmRiskBase::ApplyControlDirections()
{
    bool ok = false;
    const int mode = RiskDefine.vc_control_directions.trimmed().toInt(&ok);
    if (!ok)
        return;
    // Positions have to be given from high to low, because each removal shifts the later entries.
    // With five entries 0 to 4, {4, 2, 0} leaves 1 and 3, and {3, 1, 0} leaves 2 and 4. A position
    // past the end of a shorter list is skipped.
    const auto drop = [this](std::initializer_list<int> positions) {
        for (int p : positions)
            if (p < cboCompDir->count())
                cboCompDir->removeItem(p);
    };
    switch (mode) {
    case 0:
        lblCompDir->hide();
        cboCompDir->hide();
        break;
    case 1:
        drop({4, 2, 0});
        break;
    case 2:
        drop({3, 1, 0});
        break;
    case 3:
        drop({0});
        break;
    default:
        break;
    }
}

// Takes a rule into the form. Values fill RuleValues for an existing rule and for a template,
// while a plain new rule starts with number 0, switched on and not summed. RiskDefine has to be
// filled before the call, as it decides on the union page and the directions; for a pending rule
// LoadRelations also needs FInputNo.
void TfrmRiskBase::InitRule(const QStringList& Values, bool IsNew, bool ViewOnly, const QString& ModeText, bool Pending,
                            bool FromTemplate)
{
    pgcMain->setTabVisible(pgcMain->indexOf(tsUnion), RiskDefine.c_union == QLatin1String("1"));
    FIsNew = IsNew;
    FInputFlag = ModeText;
    FFromTemplate = FromTemplate;
    // Set before the relations are read: LoadRelations turns the button off when its query fails,
    // and setting it afterwards would turn it on again.
    btnOk->setEnabled(!ViewOnly);
    ApplyControlDirections();
    if (!IsNew || FromTemplate) {
        // Field cannot return null here, since Columns and Field both work from kRuleFields. A
        // column missing from Values becomes empty, which wipes a value left from an earlier rule.
        for (const QString& column : TRuleValues::Columns())
            *RuleValues.Field(column) = RuleValue(Values, column);
        edtNo1->setText(RuleValues.l_serial_no);
        // For a template these are the template's own number and relations; btnOkClick draws a
        // fresh number before it saves.
        FSerialNo = RuleValues.l_serial_no.toInt();
        LoadRelations(FSerialNo, Pending);
    } else {
        FSerialNo = 0;
        edtNo1->setText(QStringLiteral("自动生成"));
        chbInUse->setChecked(true);
        chbSumCTL->setChecked(false);
        QryParam->Close();
        ListBoxRelation->clear();
    }
    LoadFromValues(Values);
    LoadRuleDetail(Pending);
}

void TfrmRiskBase::FitRelationList(TKwListBox* List)
{
    FitPartnerColumn(List, 40, 40);
}

void TfrmRiskBase::LoadRelations(int SerialNo, bool Pending)
{
    const QString n = QString::number(SerialNo);
    QString sql;
    // BuildRelationSql stores a pair once, smaller number first, so the rule may stand on either
    // side. Rule 7 with partners 3 and 9 is stored as (3, 7) and (7, 9): the first select finds 9,
    // the second 3. The five texts go into one arg call, which replaces the markers in a single
    // pass.
    const auto both = [&](const QString& relation, const QString& rule, const QString& extra, const QString& ruleExtra) {
        return QStringLiteral("select r.l_risk_no2 l_contact_no, c.vc_summary, r.c_relation_type from %1 r, %2 c "
                              "where r.l_risk_no1 = %3 and c.l_serial_no = r.l_risk_no2%4%5 "
                              "union select r.l_risk_no1 l_contact_no, c.vc_summary, r.c_relation_type from %1 r, %2 c "
                              "where r.l_risk_no2 = %3 and c.l_serial_no = r.l_risk_no1%4%5 order by 1")
            .arg(relation, rule, n, extra, ruleExtra);
    };
    // A history date takes precedence over Pending. Both tables are limited to the same day;
    // without the condition on the rules a partner could appear several times, with the summaries
    // of other days.
    if (FHistoryDate != 0) {
        const QString day = QString::number(FHistoryDate);
        sql = both(QStringLiteral("thisriskrelation"), QStringLiteral("thisriskcontrol"),
                   QStringLiteral(" and r.l_date = ") + day, QStringLiteral(" and c.l_date = ") + day);
    } else if (Pending) {
        sql = both(QStringLiteral("tcheckriskrelation"), QStringLiteral("triskcontrol"),
                   QStringLiteral(" and r.l_input_no = ") + Number(FInputNo, "l_input_no"), QString());
    } else {
        sql = both(QStringLiteral("triskrelation"), QStringLiteral("triskcontrol"), QString(), QString());
    }
    try {
        QryFree->Close();
        QryFree->SetSQLText(sql);
        QryFree->Open();
        ListBoxRelation->clear();
        ListBoxUnion->clear();
        for (QryFree->First(); !QryFree->Eof(); QryFree->Next()) {
            const QString item = QryFree->FieldByName(QStringLiteral("l_contact_no")).AsString() + QLatin1Char('|') +
                                 QryFree->FieldByName(QStringLiteral("vc_summary")).AsString();
            const QString kind = QryFree->FieldByName(QStringLiteral("c_relation_type")).AsString();
            if (kind == QLatin1String("1"))
                ListBoxRelation->addItem(item);
            else if (kind == QLatin1String("2"))
                ListBoxUnion->addItem(item);
        }
        FitRelationList(ListBoxRelation);
        FitRelationList(ListBoxUnion);
        relationsFailed_ = false;
    } catch (const KwError& e) {
        // A save would rewrite the relations from the empty lists and so lose them.
        relationsFailed_ = true;
        btnOk->setEnabled(false);
        ShowMessageBox(QStringLiteral("读取风控关系失败!\r\nError Message : ") + e.message());
    }
}

// Collects codes and does not add them up: chbRangeT and chbRangeG together give "14", not 5, and
// nothing ticked gives an empty text. The order is fixed, so the same ticks give the same text.
void TfrmRiskBase::GetEffectRange(QString& Out) const
{
    Out.clear();
    if (chbRangeT->isChecked())
        Out += QLatin1Char('1');
    if (chbRangeI->isChecked())
        Out += QLatin1Char('2');
    if (chbRangeG->isChecked())
        Out += QLatin1Char('4');
}

// Stops at the first refusal, so the user gets one message at a time. The tests on the controls
// come before the database query, and the question at the end is asked only once everything else
// has passed.
bool TfrmRiskBase::CheckCommonValues()
{
    if (FNetValueFrame && !FNetValueFrame->CheckRange())
        return false;
    // isHidden is true only for a control that was itself hidden, while isVisible would also be
    // false when a parent is not shown. A box hidden by ApplyControlDirections therefore needs no
    // direction.
    if (!cboCompDir->isHidden() && cboCompDir->GetValue().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择【比较方向】!"));
        cboCompDir->setFocus();
        return false;
    }
    if (!chbRangeT->isChecked() && !chbRangeI->isChecked() && !chbRangeG->isChecked()) {
        ShowMessageBox(QStringLiteral("请选择【作用范围】!"));
        for (QCheckBox* c : {chbRangeT, chbRangeI, chbRangeG})
            if (c->isEnabled() && !c->isHidden()) {
                c->setFocus();
                break;
            }
        return false;
    }
    if (edtSummary->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请输入【风控说明】!"));
        edtSummary->setFocus();
        return false;
    }
    // An empty list would give "in ()", which is not valid SQL. Exclusion partners must differ in
    // priority from this rule: with the slider at 6, a partner whose l_level is '6' blocks the
    // save. Union partners are not compared.
    if (ListBoxRelation->count() > 0) {
        QStringList partners;
        for (const QString& item : ListItems(ListBoxRelation))
            partners << QString::number(PartnerKey(item).toLongLong());
        const QString sql = QStringLiteral(" select t.l_serial_no , '1' flag from triskcontrol t where t.l_serial_no in (") +
                            partners.join(QLatin1Char(',')) + QStringLiteral(") and t.l_level = '") +
                            QString::number(tbPriority->value()) + QStringLiteral("'");
        QStringList same;
        try {
            QryFree->Close();
            QryFree->SetSQLText(sql);
            QryFree->Open();
            for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
                same << QryFree->FieldByName(QStringLiteral("l_serial_no")).AsString();
        } catch (const KwError& e) {
            WriteDebugLog(e.message());
        }
        if (!same.isEmpty()) {
            ShowMessageBox(QStringLiteral("以下风控的优先级与当前风控同级，不允许设置互斥!\r\n") +
                           same.join(QStringLiteral("、")));
            return false;
        }
    }
    if (!CheckRuleValues())
        return false;
    // Here only static control is ticked, as a form with nothing ticked was refused above. The
    // user is asked to confirm that, in words that fit the company mode; in modes other than 1 and
    // 2 the question stays empty and the check passes.
    const bool tradeOpen = chbRangeT->isEnabled() || chbRangeI->isEnabled();
    if (tradeOpen && !chbRangeT->isChecked() && !chbRangeI->isChecked()) {
        QString question;
        if (FCompanyMode == QLatin1String("1"))
            question = QStringLiteral("作用范围没有选择[交易]或[指令],是否继续?");
        else if (FCompanyMode == QLatin1String("2"))
            question = QStringLiteral("作用范围没有选择[交易],是否继续?");
        if (!question.isEmpty() && !ShowYesNoBox(2, question))
            return false;
    }
    return true;
}

bool TfrmRiskBase::AllocateSerialNo()
{
    // An existing rule keeps its number. For a new rule or a template, a value drawn from the
    // sequence is gone even if the save fails later, so the numbers may have gaps.
    if (!FIsNew && !FFromTemplate)
        return true;
    try {
        // Drawn by the back office: the largest number this station can read is its company's
        // only, and another station may be numbering at the same time.
        QVariant next;
        SelectSqlValue(QStringLiteral("select SeqRiskControl.nextval from dual"), 1, next);
        FSerialNo = next.toInt();
        RuleValues.l_serial_no = QString::number(FSerialNo);
        return FSerialNo > 0;
    } catch (const std::exception&) {
        return false;
    }
}

// Gives the number that links the rows of one check request. An empty text means failure, and
// callers have to test for it before they build statements with the number.
void TfrmRiskBase::NextInputNo(QString& Out)
{
    Out.clear();
    try {
        QVariant v;
        SelectSqlValue(QStringLiteral("  select SeqCheckInputNo.NEXTVAL a from dual"), 1, v);
        const qint64 n = v.toLongLong();
        if (n > 0)
            Out = QString::number(n);
    } catch (const std::exception&) {
        Out.clear();
    }
}

namespace {

// Finds the requests for this rule that still wait, that is, those with c_check_flag '1';
// withdrawn ones carry '4'. It closes and reuses the caller's query, so a result still being read
// from that query is lost.
QStringList PendingInputNos(TKWQuery* query, const QString& SerialNo)
{
    query->Close();
    const QString serial = Number(SerialNo, "l_serial_no");
    SetBoundSql(*query,
                QStringLiteral("select b.l_input_no inputno from tcheckriskcontrol a,tcheck b where "
                               "a.l_input_no=b.l_input_no and b.c_check_flag='1' and a.l_serial_no=:serial"),
                {{QStringLiteral("serial"), serial == QLatin1String("null") ? QVariant() : QVariant(serial.toDouble())}});
    query->Open();
    QStringList out;
    for (query->First(); !query->Eof(); query->Next())
        out << query->FieldByName(QStringLiteral("inputno")).AsString();
    return out;
}

}  // namespace

// Returns the request number when exactly one waits, 0 when there is none or more than one, and -1
// when the query fails, so a caller has to test for the negative value separately.
int TfrmRiskBase::GetPendingInputNo(const QString& SerialNo)
{
    try {
        const QStringList found = PendingInputNos(QryFree, SerialNo);
        return found.size() == 1 ? found.front().toInt() : 0;
    } catch (const KwError&) {
        return -1;
    }
}

// Succeeds when nothing waits or when the one waiting request has been set to '4'. With several it
// changes nothing and returns false. The update runs on its own, unlike the withdrawals in
// btnOkClick and SubmitDelete, which are part of their block.
bool TfrmRiskBase::WithdrawPendingCheck(const QString& SerialNo)
{
    try {
        const QStringList found = PendingInputNos(QryFree, SerialNo);
        if (found.size() > 1)
            return false;
        if (found.size() == 1) {
            QryFree->Close();
            SetBoundSql(*QryFree, QStringLiteral("UPDATE tcheck SET c_check_flag='4' where l_input_no=:input"),
                        {{QStringLiteral("input"), found.front().toLongLong()}});
            QryFree->ExecSQL();
        }
        return true;
    } catch (const KwError&) {
        return false;
    }
}

// Writes the head row of a request: input flag '1' for an addition and '3' for a change, while
// SubmitDelete writes '2'. The closing '1' marks it as waiting, which is what PendingInputNos
// looks for. FInputNo has to be drawn and RuleValues collected before.
void TfrmRiskBase::BuildCheckSql(QString& Out)
{
    const bool adding = FIsNew || FInputFlag == QLatin1String("1");
    Out = QStringLiteral("INSERT INTO TCheck(l_Input_No,l_Input_Date,l_Input_Time,l_Input_Operator,c_Input_Flag,c_Check_"
                         "Flag) VALUES(%1,sf_init_date, to_number(to_char(sysdate,'hh24miss')),%2,'%3','1');")
              .arg(Number(FInputNo, "l_input_no"), Number(RuleValues.l_modify_operator, "l_modify_operator"),
                   adding ? QStringLiteral("1") : QStringLiteral("3"));
}

// Stores each pair once, smaller number first: rule 7 with partner 3 gives (3, 7), whichever of
// the two is being edited. LoadRelations and the delete in btnOkClick look at both columns for
// that reason. FSerialNo has to hold the final number by now.
void TfrmRiskBase::BuildRelationSql(QString& Out)
{
    Out.clear();
    const QString date = QString::number(GetSystemDate());
    const auto add = [&](const TKwListBox* list, const char* kind) {
        for (const QString& item : ListItems(list)) {
            const qint64 p = PartnerKey(item).toLongLong();
            const qint64 n = FSerialNo;
            Out += QStringLiteral(" insert into TRiskRelation (l_risk_no1, l_risk_no2, c_relation_type, l_date) values (%1, "
                                  "%2, %3,%4);")
                       .arg(std::min(p, n))
                       .arg(std::max(p, n))
                       .arg(QString::fromLatin1(kind), date);
        }
    };
    add(ListBoxRelation, "1");
    add(ListBoxUnion, "2");
}

void TfrmRiskBase::ToCheckSql(const QString& Sql, const QString& LiveTable, QString& CheckSql,
                              const QString& CheckTable) const
{
    // The prefix is needed, as the bare name would find this member and not the free function of
    // the same name.
    CheckSql = risk::ToCheckSql(Sql, LiveTable, CheckTable, FInputNo);
}

// The values must follow RiskControlColumns one for one, 31 on each side; a value out of place
// would land in its neighbour's column. Number throws on text that is not numeric, so such a value
// stops the statement from being built.
QString TfrmRiskBase::FormatRuleInsert(bool ControlTypeAsNumber) const
{
    const TRuleValues& v = RuleValues;
    const auto text = [](const QString& s) { return QuotedSql(s); };
    // An unused threshold's operation is "null", written as NULL.
    const auto optional = [](const QString& s) {
        return s.trimmed().compare(QLatin1String("null"), Qt::CaseInsensitive) == 0 ? QStringLiteral("null") : QuotedSql(s);
    };
    const QStringList values = {
        Number(v.l_serial_no, "l_serial_no"),
        text(v.c_risk_type),
        text(v.c_subtype),
        text(v.vc_fund_ids),
        text(v.c_layer),
        text(v.vc_layer_ids),
        text(v.c_valve_type),
        ControlTypeAsNumber ? Number(v.c_control_type, "c_control_type") : text(v.c_control_type),
        text(v.c_fund_collect),
        text(v.c_stock_collect),
        Number(v.l_level, "l_level"),
        text(v.vc_effect_range),
        text(v.c_compare_direction),
        Number(v.en_valve1, "en_valve1"),
        text(v.c_valve1_operation),
        Number(v.en_valve2, "en_valve2"),
        optional(v.c_valve2_operation),
        Number(v.en_valve3, "en_valve3"),
        optional(v.c_valve3_operation),
        text(v.c_switch),
        QStringLiteral("sf_init_date"),
        QStringLiteral("to_number(to_char(sysdate,'hh24miss'))"),
        Number(v.l_modify_operator, "l_modify_operator"),
        text(v.vc_summary),
        text(v.c_risk_grade),
        text(v.c_message_hint),
        text(v.vc_remark),
        QStringLiteral("sf_init_date"),
        Number(v.l_begin_date, "l_begin_date"),
        Number(v.l_end_date, "l_end_date"),
        Number(v.l_company_no, "l_company_no"),
    };
    // Joined with + and not with arg, so a percent sign followed by a digit in a summary stays as
    // typed. The closing semicolon is needed, as the text becomes one statement of a larger block.
    return QStringLiteral("insert into TRISKCONTROL (") + RiskControlColumns().join(QLatin1Char(',')) +
           QStringLiteral(") values (") + values.join(QLatin1Char(',')) + QStringLiteral(");\r\n");
}

void TfrmRiskBase::ShowSql(const TKWQuery* Query)
{
    if (MemoSql->isHidden())
        return;
    MemoSql->clear();
    MemoSql->setPlainText(Query->SQL().join(QLatin1Char('\n')));
}

void TfrmRiskBase::btnOkClick()
{
    // Checks come before the number is drawn, so a refused form uses up none. After that the
    // statements are gathered into one block and run together; an error while building or running
    // it leaves the dialog open with the entries in place.
    if (relationsFailed_ || !CheckCommonValues())
        return;
    if (FIsNew || FFromTemplate) {
        if (!AllocateSerialNo()) {
            ShowMessageBox(QStringLiteral("生成风控编号失败!"));
            return;
        }
        edtNo1->setText(QString::number(FSerialNo));
    }
    const bool adding = FIsNew || FFromTemplate || FInputFlag == QLatin1String("1");
    const QString caption = adding ? QStringLiteral("新增风控") : QStringLiteral("修改风控");
    const QString number = QString::number(FSerialNo);
    QString before;
    QString block;
    TKWQuery query;
    query.SetSyncReq(true);
    try {
        // Read before the block runs, since afterwards the old state is gone. A new rule has no
        // earlier state, and a request for review leaves the live rule alone, so neither takes
        // this snapshot.
        if (!adding && !FNeedCheck)
            before = QStringLiteral("修改前：\r\n") + BuildRuleSnapshot(number) + QStringLiteral("\r\n");
        QStringList lines{QStringLiteral(" begin ")};
        QString rule, params, relations;
        if (!FNeedCheck) {
            if (!FIsNew && !FFromTemplate) {
                lines << QStringLiteral(" delete TRISKCONTROL ") << QStringLiteral("   where l_serial_no=") + number + ';'
                      << QStringLiteral(" delete TRISKCONTROLPARAM ")
                      << QStringLiteral("   where l_serial_no=") + number + ';' << QStringLiteral(" delete TRiskRelation  ")
                      << QStringLiteral("   where l_risk_no1=") + number + QStringLiteral(" or l_risk_no2 = ") + number +
                             ';';
            }
            // CollectValues refreshes RuleValues, the shared store of the rule's columns, so it
            // comes before the save steps. The number is set after it, so that the one in
            // FSerialNo is what RuleValues carries.
            CollectValues();
            RuleValues.l_serial_no = number;
            SaveRule(rule);
            SaveRuleParams(params);
            BuildRelationSql(relations);
            lines << rule << params << relations;
        } else {
            NextInputNo(FInputNo);
            if (FInputNo.isEmpty())
                throw KwError(QStringLiteral("产生复核序号失败"));
            if (!FIsNew && !FFromTemplate) {
                // An earlier request for the same rule that still waits is set to '4' inside this
                // block, so it is given up only if the new request is stored with it.
                const int pending = GetPendingInputNo(number);
                if (pending < 0)
                    throw KwError(QStringLiteral("获取已存在但是未复核的记录序号失败"));
                if (pending > 0)
                    lines << QStringLiteral("UPDATE TCheck SET c_check_flag='4' WHERE l_input_no=%1;").arg(pending);
            }
            CollectValues();
            RuleValues.l_serial_no = number;
            QString check, copy;
            BuildCheckSql(check);
            lines << check;
            SaveRule(rule);
            ToCheckSql(rule, QStringLiteral("TRiskControl"), copy, QStringLiteral("TCheckRiskControl"));
            lines << copy;
            SaveRuleParams(params);
            ToCheckSql(params, QStringLiteral("TRISKCONTROLPARAM"), copy, QStringLiteral("TCHECKRISKCONTROLPARAM"));
            lines << copy;
            BuildRelationSql(relations);
            ToCheckSql(relations, QStringLiteral("TRiskRelation"), copy, QStringLiteral("TCheckRiskRelation"));
            lines << copy;
        }
        lines << QString::fromLatin1(kBlockEnd);
        // Drops empty pieces, such as the relation text of a rule without partners. The joined
        // text serves the debug message on failure; the query gets the list itself.
        lines.removeAll(QString());
        block = lines.join(QLatin1Char('\n'));
        query.SetSQL(lines);
        ShowSql(&query);
        query.ExecSQL();
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("保存风险设置失败\r\nError Message : ") + QString::fromUtf8(e.what());
        ShowInfoBox(text);
        ShowDebugMessage(text + QStringLiteral("\r\nsql is:") + block);
        return;
    }
    if (!FNeedCheck) {
        QString after;
        // The block has already been committed here, so a failed snapshot is only logged and must
        // not be reported as a failed save.
        try {
            after = BuildRuleSnapshot(number) + QStringLiteral("\r\n");
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
        if (FInputFlag != QLatin1String("1"))
            after = QStringLiteral("修改后：\r\n") + after;
        const QString log = caption + number + QStringLiteral("\r\n") + before + QStringLiteral("\r\n") + after;
        WriteOperationLog(5, caption, log);
        WriteDebugLog(log);
    }
    done(mrOk);
}

// Deletes nothing itself: it files a request with input flag '2' and copies the live rule, its
// parameters and its relations into the check tables under the new number. The live rows stay as
// they are.
bool TfrmRiskBase::SubmitDelete(const QString& SerialNo, const QString& PendingInputNo)
{
    NextInputNo(FInputNo);
    if (FInputNo.isEmpty())
        return false;
    QString block;
    try {
        const QString n = Number(SerialNo, "l_serial_no");
        const QString input = FInputNo;
        QString operatorNo;
        GetCurrentOperatorNo(operatorNo);
        QStringList lines{QStringLiteral("begin")};
        // The rule's own waiting request is withdrawn inside the block, so a failing block
        // leaves it waiting; two waiting ones are not ours to choose between.
        const QStringList waiting = PendingInputNos(QryFree, SerialNo);
        if (waiting.size() > 1)
            return false;
        // Blank and "0" both stand for no pending request known to the caller. If the caller's
        // number is also the waiting one found above, the update appears twice, which changes
        // nothing as both set '4'.
        if (!PendingInputNo.trimmed().isEmpty() && PendingInputNo.trimmed() != QLatin1String("0"))
            lines << QStringLiteral("UPDATE TCheck SET c_check_flag='4' WHERE l_input_no=") +
                         Number(PendingInputNo, "l_input_no") + ';';
        if (waiting.size() == 1)
            lines << QStringLiteral("UPDATE TCheck SET c_check_flag='4' WHERE l_input_no=") + waiting.front() + ';';
        lines << QStringLiteral("INSERT INTO TCheck(l_Input_No,l_Input_Date,l_Input_Time,l_Input_Operator,c_Input_Flag,c_"
                                "Check_Flag) VALUES(%1,sf_init_date, to_number(to_char(sysdate,'hh24miss')),%2,'2','1');")
                     .arg(input, Number(operatorNo, "l_input_operator"));
        // The same names in the same order as the insert list, with sf_init_date in the place of
        // l_date. indexOf compares whole names, so l_begin_date is not hit. If l_date were taken
        // out of RiskControlColumns, indexOf would give -1 and the replace would be out of range.
        QStringList selected = RiskControlColumns();
        selected.replace(selected.indexOf(QStringLiteral("l_date")), QStringLiteral("sf_init_date"));
        lines << QStringLiteral("INSERT INTO TCheckRiskControl(l_input_no,") + RiskControlColumns().join(QLatin1Char(',')) +
                     QStringLiteral(") SELECT ") + input + ',' + selected.join(QLatin1Char(',')) +
                     QStringLiteral(" FROM TRiskControl t WHERE t.l_serial_no=") + n + ';';
        lines << QStringLiteral("INSERT INTO TCheckRiskControlParam(l_input_no,l_serial_no,c_param_type,vc_param_value,c_"
                                "param_direction,vc_param_param1,l_date) SELECT %1,l_serial_no,c_param_type,vc_param_value,"
                                "c_param_direction,vc_param_param1,sf_init_date FROM TRiskControlParam t WHERE "
                                "t.l_serial_no=%2;")
                     .arg(input, n);
        lines << QStringLiteral("INSERT INTO TCheckRiskRelation(l_input_no,c_input_flag,l_risk_no1,l_risk_no2,c_relation_"
                                "type,l_date) SELECT %1,2,l_risk_no1,l_risk_no2,c_relation_type,sf_init_date FROM "
                                "TRiskRelation t WHERE t.l_risk_no1=%2 or t.l_risk_no2=%2;")
                     .arg(input, n);
        lines << QString::fromLatin1(kBlockEnd);
        block = lines.join(QLatin1Char('\n'));
        TKWQuery query;
        query.SetSyncReq(true);
        query.SetSQL(lines);
        query.ExecSQL();
        return true;
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("删除风险设置失败!\r\nError Message : ") + QString::fromUtf8(e.what());
        ShowMessageBox(text);
        ShowDebugMessage(text + QStringLiteral("\r\nsql is:") + block);
        return false;
    }
}

// Works on one of the two lists and hands the dialog both. The list is exchanged only on OK; a
// cancel leaves it alone. Nothing is stored here: the pairs reach the database when btnOkClick
// saves. A plain new rule is passed with number 0.
void TfrmRiskBase::ChoosePartners(bool Union)
{
    TKwListBox* mine = Union ? ListBoxUnion : ListBoxRelation;
    TKwListBox* other = Union ? ListBoxRelation : ListBoxUnion;
    TfrmriskRelation dialog;
    const QString title = Union ? QStringLiteral("联合关系设置") : QStringLiteral("互斥关系设置");
    dialog.SetCaption(title);
    dialog.riskLabel5->setText(title);
    dialog.riskLabel6->setText(Union ? QStringLiteral("设置各个风控之间的联合关系")
                                     : QStringLiteral("设置各个风控之间的互斥关系"));
    if (Union) {
        dialog.FUnionMode = true;
        dialog.chbSameType->setChecked(false);
    }
    dialog.InitRelation(FSerialNo, tbPriority->value(), RiskDefine.c_risk_type, ListItems(mine), ListItems(other));
    if (dialog.exec() != mrOk)
        return;
    mine->clear();
    mine->addItems(dialog.ChosenItems());
    mine->SetSections(dialog.ListBoxDes->Sections());
}

void TfrmRiskBase::BitBtn1Click()
{
    ChoosePartners(false);
}

void TfrmRiskBase::btnUnionAddClick()
{
    ChoosePartners(true);
}

void TfrmRiskBase::BitBtn2Click()
{
    RemoveSelectedItems(ListBoxRelation);
}

void TfrmRiskBase::btnUnionDelClick()
{
    RemoveSelectedItems(ListBoxUnion);
}

void TfrmRiskBase::tbPriorityChange()
{
    tbPriority->setToolTip(QStringLiteral("优先级为") + QString::number(tbPriority->value()));
}

void TfrmRiskBase::edtSummaryExit()
{
    edtSummary->setText(edtSummary->text().trimmed());
}

void TfrmRiskBase::keyPressEvent(QKeyEvent* event)
{
    // The modifiers are compared as a whole, so Ctrl+Shift+F12 goes on to the base class. Showing
    // the memo does not fill it; that happens when btnOkClick next reaches ShowSql.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::ControlModifier) {
        MemoSql->setVisible(MemoSql->isHidden());
        event->accept();
        return;
    }
    TKwForm::keyPressEvent(event);
}

// A stored rule keeps its own level; only a new one gets the suggestion. Moving the slider also
// updates its tooltip through tbPriorityChange.
void TfrmRiskBase::SetDefaultPriority(const QString& CtrlMode, const QString& FundIds)
{
    if (!FIsNew)
        return;
    tbPriority->setValue(DefaultPriority(CtrlMode, FundIds));
}

// An empty refusal means the selection is accepted. Otherwise the message is shown and the box
// goes back to the accounts in RuleValues, so a refused choice does not stay in it.
bool TfrmRiskBase::CheckFundSelection(Tkwcheckcombo* Combo)
{
    const QString refusal = FundSelectionRefusal(Combo->text());
    if (refusal.isEmpty())
        return true;
    ShowMessageBox(refusal);
    Combo->setText(RuleValues.vc_fund_ids);
    return false;
}

}  // namespace risk
