/*
 * Builds the window that maintains approval flows, which are stored one row per step in
 * tinstructionapproveflow. A flow is the set of rows sharing class, company, account, group and
 * directions; ListSelect folds those rows into one list row per status. Control runs from the
 * tree's current item to RefreshList, from there to queryInfo's current row, and through
 * CurrentFlowChanged to RefreshSteps, which loads the steps below. Deleting sets c_status to '2'
 * and keeps the rows. After a change the tree is rebuilt from the database, so keys must be read
 * from the list before that and used afterwards to find the place again.
 */
#include "instructions/dispense/approveflow.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "framework/data/common/refnames.h"

#include <QAction>
#include <QApplication>
#include <QBrush>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <numeric>

namespace instructions {

namespace {

// Mark the open end of a last interval. SortStepsByLower writes them into a step's upper text, so
// that text cannot be taken for a number without a check.
const QString kPlusInf = QStringLiteral("+∞");
const QString kMinusInf = QStringLiteral("-∞");

QString Thousands(double Value, int Decimals)
{
    return QLocale(QLocale::English).toString(Value, 'f', Decimals);
}

// Fifteen significant digits hide binary rounding and drop trailing zeros: 0.1 + 0.2 gives 0.3.
// From 1e15 upwards the text turns to exponent form.
QString Shortest(double Value)
{
    return QString::number(Value, 'g', 15);
}

QString Company()
{
    return QString::number(LoginCompanyNo());
}

QString AccountWord()
{
    return GetAccountCaption();
}

// The login company's flows of the classes subject to approval: a.l_company_no and a.c_busin_class
// on the binds of ScopeBinds.
const QString kScope = QStringLiteral("a.l_company_no = :company and instr(',' || :classes || ',', ',' || a.c_busin_class "
                                      "|| ',') > 0");

// Supplies the two names kScope uses, so a statement containing kScope needs these binds. The
// commas kScope puts around both sides make whole codes match: with classes 1,12 the code 2 is
// sought as ,2, and not found, though the digit 2 occurs in the list.
TSqlBinds ScopeBinds()
{
    return {{QStringLiteral("company"), LoginCompanyNo()},
            {QStringLiteral("classes"), GetSysParameterText(70010, QString()).trimmed()}};
}

// Returns one text per row, its first Columns fields trimmed and joined by a bar. Callers cut the
// text at the bars again, so a field that may hold free text belongs last in the select, as the
// class name does in RefreshTreeView. A KwError goes to the caller.
QStringList Rows(const QString& Sql, int Columns, const TSqlBinds& Binds = {})
{
    TKwDataSet q;
    SetBoundSql(q, Sql, Binds);
    q.Open();
    QStringList out;
    for (q.First(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int i = 0; i < Columns; ++i)
            row << q.Fields(i).AsString().trimmed();
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// The stored directions as a comparable text: blank counts as '-1'.
QString DirectionsKey(const QString& Directions)
{
    // The same '-1' stands on the SQL side in FlowCondition's nvl. A plain comparison with a null
    // column is not true in SQL, so without the substitute a flow stored without directions would
    // not be found.
    return Directions.trimmed().isEmpty() ? QStringLiteral("-1") : Directions.trimmed();
}

// The flow's steps; the statement's other fields stay hidden.
const TDataGridColumn kStepColumns[] = {
    {"l_approve_flow_id", kwfield::ftInteger, 0, "审批流程序号"},
    {"vc_approve_flow_name", kwfield::ftString, 0, "审批流程名称"},
    {"en_approve_lower", kwfield::ftFloat, 0, "审批区间(万元)"},
    {"l_approve_workgroup", kwfield::ftInteger, 0, "审批组"},
    {"l_order", kwfield::ftInteger, 0, "审批顺序"},
    {"c_status", kwfield::ftString, 0, "状态"},
};

}  // namespace

// Gives the condition that picks out the steps of one flow and appends the binds it needs to
// Binds. Status is not part of it; a caller that wants one status adds that itself. Tag is a
// suffix for the bind names, so conditions for several flows can share one statement: Tag 2 gives
// :class2, :company2 and so on.
QString FlowCondition(const QString& Class, const QString& Account, const QString& Group, const QString& Directions,
                      TSqlBinds& Binds, const QString& Tag)
{
    // Account and group are bound as numbers, -1 included; a text that is no number becomes 0.
    Binds += TSqlBinds{{QStringLiteral("class") + Tag, Class},
                       {QStringLiteral("company") + Tag, LoginCompanyNo()},
                       {QStringLiteral("fund") + Tag, Account.toLongLong()},
                       {QStringLiteral("group") + Tag, Group.toLongLong()},
                       {QStringLiteral("directions") + Tag, DirectionsKey(Directions)}};
    // One arg call is enough, because QString::arg replaces each occurrence of %1.
    return QStringLiteral("c_busin_class = :class%1 and l_company_no = :company%1 and l_fund_id = :fund%1 and "
                          "l_workgroup_id = :group%1 and nvl(vc_entrust_directions,'-1') = :directions%1")
        .arg(Tag);
}

// Runs the statements as one PL/SQL block, so either the whole list is committed or the first
// error rolls it back. The raise passes that error on to the caller. Statements come without a
// closing semicolon, since the join and the tail add them.
void ExecuteAllOrNothing(const QStringList& Statements, const TSqlBinds& Binds)
{
    // With no statements the block would hold a lone semicolon, which PL/SQL does not accept.
    if (Statements.isEmpty())
        return;
    ExecuteSqlRetry(QStringLiteral("begin\r\n") + Statements.join(QStringLiteral(";\r\n")) +
                        QStringLiteral(";\r\ncommit;\r\nexception when others then rollback; raise; end;"),
                    20, Binds);
}

// Index counts from 0: 0 gives 一, 9 gives 十, and 10 falls back to digits as 11.
QString StepOrderCaption(int Index)
{
    static const QString numerals = QStringLiteral("一二三四五六七八九十");
    return Index >= 0 && Index < 10 ? QString(numerals.at(Index)) : QString::number(Index + 1);
}

// Renumbers the steps and closes their intervals from the lower bounds alone. Rows keep their
// places in the vector; just order and upper are rewritten. Lowers 0, 500, 100 in ascending
// direction get orders 1, 3, 2 and uppers 100, +∞, 500.
void SortStepsByLower(std::vector<TFlowStepRow>& Steps, const QString& Direction, const QString& Threshold)
{
    // Direction 2 runs downwards: lowers 0, 500, 100 are then taken as 500, 100, 0, with uppers
    // 100, 0 and -∞ in that sequence.
    const bool less = Direction == QLatin1String("2");
    std::vector<size_t> order(Steps.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions instead of rows, so the caller's row numbers stay valid. The sort is stable,
    // so steps with equal lowers keep their sequence and their numbers do not jump between calls.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return less ? FloatGreater(Steps[a].lower, Steps[b].lower) : FloatLess(Steps[a].lower, Steps[b].lower);
    });
    for (size_t p = 0; p < order.size(); ++p) {
        TFlowStepRow& s = Steps[order[p]];
        s.order = int(p) + 1;
        // A step ends where the next one begins, which leaves no gap between steps. The last step
        // has no successor and takes the threshold, or infinity in the sorting direction when no
        // threshold is given.
        if (p + 1 < order.size())
            s.upper = Shortest(Steps[order[p + 1]].lower);
        else
            s.upper = !Threshold.isEmpty() ? Threshold : (less ? kMinusInf : kPlusInf);
    }
}

// Expects a value already scaled by ListSelect: 15,000,000 stored for control type 1 arrives as
// 1500 and shows as 1,500.0000 万元. Types other than 1 and 2 have no bound to show and give an
// empty text.
QString FlowLowerText(const QString& ControlType, double Lower)
{
    if (ControlType == QLatin1String("1"))
        return Thousands(Lower, 4) + QStringLiteral(" 万元");
    if (ControlType == QLatin1String("2"))
        return Thousands(Lower, 2) + QStringLiteral(" %");
    return QString();
}

// Like FlowLowerText, but a bound at or past the limit counts as open and shows blank.
QString FlowUpperText(const QString& ControlType, double Upper)
{
    if (ControlType == QLatin1String("1"))
        return Upper >= 999999999.1 || Upper <= -999999999.1 ? QString() : Thousands(Upper, 4) + QStringLiteral(" 万元");
    // The limit differs from the one for type 1 because the scaling differs. Both belong to the
    // stored value 9,999,999,991,000: divided by 10000 it is 999999999.1, multiplied by 100 it is
    // 999999999100000.
    if (ControlType == QLatin1String("2"))
        return Upper >= 999999999100000.0 || Upper <= -999999999100000.0 ? QString()
                                                                         : Thousands(Upper, 2) + QStringLiteral(" %");
    return QString();
}

// Writes a half-open interval: a value equal to the upper bound belongs to the next step. Type 1
// with 0 and 500 gives [0.0000 ， 500.0000).
QString StepIntervalText(const QString& ControlType, double Lower, double Upper)
{
    // The -1 marks a control type without intervals, for which the text stays empty.
    const int decimals = ControlType == QLatin1String("1") ? 4 : ControlType == QLatin1String("2") ? 2 : -1;
    if (decimals < 0)
        return QString();
    // Bounds at or past 999999999.1 on either side are shown as infinity, not as a number.
    const QString upper = Upper >= 999999999.1    ? QStringLiteral("+∞")
                          : Upper <= -999999999.1 ? QStringLiteral("-∞")
                                                  : Thousands(Upper, decimals);
    return QStringLiteral("[") + Thousands(Lower, decimals) + QStringLiteral(" ， ") + upper + QStringLiteral(")");
}

// Items have the form code|name. Empty parts are skipped, so a trailing comma in the parameter
// adds no item, and an empty parameter gives an empty list.
QStringList BusinessClassItems()
{
    QStringList items;
    for (const QString& code : GetSysParameterText(70010, QString()).split(QLatin1Char(','), Qt::SkipEmptyParts))
        items << code.trimmed() + QLatin1Char('|') + DictionaryName(40396, code.trimmed(), TNameFallback::Code);
    return items;
}

// ---- the advanced query's dialog ----

TfrmApproveFlowQueryDlg::TfrmApproveFlowQueryDlg(QWidget* parent) : TfrmBaseMgntQryTemplate(parent)
{
    setObjectName(QStringLiteral("frmApproveFlowQueryDlg"));
    lblTitle->setText(QStringLiteral("设置流程审批步骤的详细查询条件:"));
    auto* form = new QFormLayout(pnlCtl);
    // Gives each picker the same setup and returns it with its own type, so the result can go
    // straight into the member. The part of key before the bar is a column of ListSelect's result,
    // which is where btnQueryClick applies the conditions.
    const auto place = [this, form](auto* p, const char* name, const QString& caption, const char* key) {
        p->setObjectName(QString::fromLatin1(name));
        p->SetCaption(caption);
        p->SetMultiSelect(true);
        p->setMinimumHeight(24);
        SetHelpKeyword(p, QString::fromLatin1(key));
        form->addRow(p);
        return p;
    };
    bcBusinClass = place(new TBaseControl(pnlCtl), "bcBusinClass", QStringLiteral("业务分类"), "C_BUSIN_CLASS|>");
    bcFundID = place(new TBcFund(pnlCtl), "bcFundID", QStringLiteral("账    户"), "L_FUND_ID|>");
    // Flows that hold for all accounts are stored under account -1, so the list needs an entry for
    // that number beside the real accounts.
    bcFundID->OnRefresh = [](QObject* s) {
        auto* p = static_cast<TBaseControl*>(s);
        QStringList items = p->Items();
        items.prepend(QStringLiteral("-1|全部账户"));
        p->SetItems(items);
    };
    fmdctControType = place(new TBcDictionary(pnlCtl), "fmdctControType", QStringLiteral("控制类型"), "C_CONTROL_TYPE|>");
    fmdctControType->DictionaryNo = QStringLiteral("60135");
    bcStatus = place(new TBaseControl(pnlCtl), "bcStatus", QStringLiteral("状    态"), "C_STATUS|>");
    fmdctControlDirection = place(new TBcDictionary(pnlCtl), "fmdctControlDirection", QStringLiteral("控制方向"),
                                  "C_CONTROL_DIRECTION|>");
    fmdctControlDirection->DictionaryNo = QStringLiteral("40342");
    fmdctApproveType = place(new TBcDictionary(pnlCtl), "fmdctApproveType", QStringLiteral("审批方式"),
                             "C_FLOW_APPROVE_TYPE|>");
    fmdctApproveType->DictionaryNo = QStringLiteral("60134");
    FormCreate();
    bcBusinClass->SetItems(BusinessClassItems());
    bcStatus->SetItems({QStringLiteral("1|有效"), QStringLiteral("2|无效")});
    // The refresh comes last because the dictionary numbers and the OnRefresh hook above have to
    // be in place before the items are fetched.
    for (TBaseControl* p : {static_cast<TBaseControl*>(bcFundID), static_cast<TBaseControl*>(fmdctControType),
                            static_cast<TBaseControl*>(fmdctControlDirection), static_cast<TBaseControl*>(fmdctApproveType)})
        p->RefreshItems();
}

// Rows brings in the conditions to start from and takes the new ones out. Any result other than 1
// becomes -1, the value btnQueryClick tests for.
int ShowApproveFlowQueryDialog(TKWQuery*, TConditionPacket& Rows, int PageKind)
{
    TfrmApproveFlowQueryDlg dialog;
    return ShowQueryConditionForm(&dialog, QString(), Rows, PageKind) == 1 ? 1 : -1;
}

// ---- the window ----

TfmApproveFlowFrame::TfmApproveFlowFrame(QWidget* parent) : TfmBaseMgntTemplateFrame(parent)
{
    setObjectName(QStringLiteral("fmApproveFlowFrame"));
    FormCreate();
    btnClose->hide();

    // The tree on the left of the template's list, the steps under it.
    auto* outer = static_cast<QVBoxLayout*>(Client()->layout());
    auto* right = new QWidget(Client());
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    // The template's widgets are taken out of the old layout before they join the new one on the
    // right. Their sequence stays buttons, list, footer, and the list page alone takes up extra
    // height.
    for (QWidget* w : {static_cast<QWidget*>(pnlBtn), static_cast<QWidget*>(pgClient), static_cast<QWidget*>(pnlFooter)}) {
        outer->removeWidget(w);
        rightLayout->addWidget(w, w == pgClient ? 1 : 0);
    }
    auto* steps = new QGroupBox(QStringLiteral("审批级别信息"), right);
    steps->setObjectName(QStringLiteral("grpApproveFlowRange"));
    dbgApproveFlowrange = new QTableView(steps);
    dbgApproveFlowrange->setObjectName(QStringLiteral("dbgApproveFlowrange"));
    dbgApproveFlowrange->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgApproveFlowrange->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgApproveFlowrange->setSortingEnabled(true);
    (new QVBoxLayout(steps))->addWidget(dbgApproveFlowrange);
    rightLayout->addWidget(steps);
    auto* pnlTree = new TPanel(Client());
    pnlTree->setObjectName(QStringLiteral("pnlTree"));
    auto* treeLayout = new QVBoxLayout(pnlTree);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    tvFundBusiness = new QTreeWidget(pnlTree);
    tvFundBusiness->setObjectName(QStringLiteral("tvFundBusiness"));
    tvFundBusiness->setHeaderHidden(true);
    tvFundBusiness->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treeLayout->addWidget(tvFundBusiness, 1);
    btnDel = new TKwButton(QStringLiteral(" 删除(&L) "), pnlTree);
    btnDel->setObjectName(QStringLiteral("btnDel"));
    treeLayout->addWidget(btnDel);
    auto* spl1 = new QSplitter(Qt::Horizontal, Client());
    spl1->setObjectName(QStringLiteral("spl1"));
    spl1->addWidget(pnlTree);
    spl1->addWidget(right);
    // The tree takes a fifth of the width the window grows to.
    spl1->setStretchFactor(0, 1);
    spl1->setStretchFactor(1, 4);
    pnlTree->setMinimumWidth(1);
    outer->addWidget(spl1, 1);

    qryApproveFlowRange = new TKWQuery(this);
    qryApproveFlowRange->setObjectName(QStringLiteral("qryApproveFlowRange"));
    dsApproveFlowRange = new TDataGridModel(qryApproveFlowRange, this);
    // The fields the window gives no text of show as stored.
    dsApproveFlowRange->SetShowByKind(false);
    InstallColumns(dbgApproveFlowrange, dsApproveFlowRange, kStepColumns);
    qryWorkGroup = new TKWQuery(this);
    qryWorkGroup->setObjectName(QStringLiteral("qryWorkGroup"));
    // Sets the statement without opening it; EndBusy does that. GroupName reads the columns by
    // position, name at 0 and number at 1, so the select's order must stay.
    SetBoundSql(*qryWorkGroup,
                QStringLiteral("select vc_workgroup_name, l_workgroup_id from tworkgroup where l_company_no = :company"),
                {{QStringLiteral("company"), LoginCompanyNo()}});

    // Removes the handlers already connected to these buttons, so that a click does not run both
    // those and the ones below. It has to come before the new connections, because it drops
    // whatever hangs on the clicked signal.
    for (TKwButton* b : {btnAdd, btnUpdate, btnDelete, btnQuery, btnRefresh})
        disconnect(b, &QPushButton::clicked, nullptr, nullptr);
    // Connects a button to a method and turns a KwError into an error box, since an exception must
    // not travel through Qt's event loop.
    const auto on = [this](QPushButton* b, void (TfmApproveFlowFrame::*fn)()) {
        connect(b, &QPushButton::clicked, this, [this, fn] {
            try {
                (this->*fn)();
            } catch (const KwError& e) {
                // A method may fail while its wait cursor is set, and override cursors stack, so
                // the loop takes them off until none is left.
                while (QApplication::overrideCursor())
                    QApplication::restoreOverrideCursor();
                ShowErrorBox(e.message());
            }
        });
    };
    on(btnAdd, &TfmApproveFlowFrame::btnAddClick);
    on(btnUpdate, &TfmApproveFlowFrame::btnUpdateClick);
    on(btnDelete, &TfmApproveFlowFrame::btnDeleteClick);
    on(btnQuery, &TfmApproveFlowFrame::btnQueryClick);
    on(btnRefresh, &TfmApproveFlowFrame::btnRefreshClick);
    on(btnDel, &TfmApproveFlowFrame::btnDelClick);
    // The item is null when the tree loses its current item, and the list is then left as it is.
    // Counting parents gives the level RefreshList expects: 0 for the root, 1 for a class, 2 for
    // an account.
    connect(tvFundBusiness, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        int level = 0;
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            ++level;
        RefreshList(level);
    });
    connect(queryInfo, &TKwDataSet::CurrentChanged, this, [this] { CurrentFlowChanged(); });

    // Turns stored codes into the texts the list shows. The data itself stays raw, so CurrentValue
    // and the key lookups still work with codes.
    dsInfo->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const QString v = Value.trimmed();
        const QString f = Field.toUpper();
        // Reads another field of the row being shown, not of the current record, because the grid
        // asks for the text of any visible row. A field that is absent reads as empty.
        const auto cell = [&](const char* name) {
            const TKwField* field = queryInfo->FindField(QString::fromLatin1(name));
            return field ? queryInfo->ValueAt(Row, field->Index()).toString().trimmed() : QString();
        };
        if (IsField(f, "C_BUSIN_CLASS"))
            return DictionaryName(40396, v, TNameFallback::Code);
        // The select delivers the account number under this name, and the real name is looked up
        // here.
        if (IsField(f, "VC_FUND_NAME"))
            return v == QLatin1String("-1") ? QStringLiteral("全部") + AccountWord() : FundName(v.toInt());
        if (IsField(f, "L_WORKGROUP_ID"))
            return v == QLatin1String("-1") ? QStringLiteral("无") : GroupName(v);
        if (IsField(f, "VC_ENTRUST_DIRECTIONS")) {
            // The stored text is a run of one-character codes, so 12 becomes the names for 1 and 2
            // with a comma between them.
            QStringList names;
            for (QChar c : v)
                names << DirectionName(QStringLiteral("-1"), QString(c));
            return names.join(QLatin1Char(','));
        }
        if (IsField(f, "C_FLOW_APPROVE_TYPE"))
            return DictionaryName(60134, v, TNameFallback::Code);
        if (IsField(f, "C_CONTROL_TYPE"))
            return DictionaryName(60135, v, TNameFallback::Code);
        // Control type 0 has no direction, so the cell stays blank whatever is stored.
        if (IsField(f, "C_CONTROL_DIRECTION"))
            return cell("c_control_type") == QLatin1String("0") ? QString() : DictionaryName(11009, v, TNameFallback::Code);
        if (IsField(f, "EN_APPROVE_LOWER"))
            return FlowLowerText(cell("c_control_type"), Value.toDouble());
        if (IsField(f, "EN_APPROVE_UPPER"))
            return FlowUpperText(cell("c_control_type"), Value.toDouble());
        return Value;
    };
    // Inactive flows, status 2, stand out in red. They reach the list through the advanced query,
    // because RefreshList asks for status 1.
    dsInfo->Colour = [this](int Row) {
        return dsInfo->Raw(Row, QLatin1StringView("c_status")).trimmed() == QLatin1String("2")
                   ? QColor(Qt::red)
                   : QApplication::palette().color(QPalette::WindowText);
    };
    dsApproveFlowRange->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        const auto cell = [&](const char* name) { return dsApproveFlowRange->Raw(Row, QLatin1StringView(name)); };
        if (IsField(Field, "L_APPROVE_WORKGROUP"))
            return GroupName(Value.trimmed());
        // One cell shows both bounds. It depends on c_control_type and en_approve_upper, which
        // have no column of their own, so the statement in RefreshSteps must go on selecting them.
        if (IsField(Field, "EN_APPROVE_LOWER"))
            return StepIntervalText(cell("c_control_type").trimmed(), Value.toDouble(), cell("en_approve_upper").toDouble());
        if (IsField(Field, "C_STATUS"))
            return Value.trimmed() == QLatin1String("1") ? QStringLiteral("有效") : QStringLiteral("无效");
        return std::nullopt;
    };
    // Comes after the hooks are set. The tree has no current item yet, so it is filled without
    // loading the list, which waits until a node is chosen.
    RefreshTreeView();
}

TfmApproveFlowFrame::~TfmApproveFlowFrame() = default;

// Returns account numbers joined by commas for use in an IN list, for example 12,35,-1. The text
// goes straight into SQL, so each number passes through toLongLong and nothing but digits and a
// sign can come out.
QString TfmApproveFlowFrame::AccountList() const
{
    QStringList lines;
    TMemStoreRef<IFundInfo> funds("FundInfo");
    if (funds.get())
        funds->FillFunds(lines, QString(), QStringLiteral("4"), QString(), QStringLiteral(","), QStringLiteral("2"),
                         QString());
    QStringList ids;
    for (const QString& l : lines)
        ids << QString::number(l.section(QLatin1Char('|'), 0, 0).toLongLong());
    // Lets flows stored for all accounts through, and keeps the list from being empty when the
    // store gives no accounts, as SQL refuses an empty IN list.
    ids << QStringLiteral("-1");
    return ids.join(QLatin1Char(','));
}

// Looks the number up in the rows EndBusy loaded. The number itself is returned while they are not
// loaded or when no row matches, so the cell still shows something.
QString TfmApproveFlowFrame::GroupName(const QString& Group) const
{
    if (!qryWorkGroup->Active())
        return Group;
    for (int r = 0; r < qryWorkGroup->RecordCount(); ++r)
        if (qryWorkGroup->ValueAt(r, 1).toString().trimmed() == Group)
            return qryWorkGroup->ValueAt(r, 0).toString();
    return Group;
}

// A closed list, an empty list, an unknown field and a blank value all give an empty text. A
// caller that must tell them apart checks queryInfo first, as the button methods do.
QString TfmApproveFlowFrame::CurrentValue(const char* Field) const
{
    const TKwField* f = queryInfo->Active() && !queryInfo->IsEmpty() ? queryInfo->FindField(QString::fromLatin1(Field))
                                                                     : nullptr;
    return f ? f->AsString().trimmed() : QString();
}

// Builds the list statement. Conditions goes into the inner where clause, before the grouping, so
// its columns need the alias a and it sees single steps, not whole flows.
QString TfmApproveFlowFrame::ListSelect(const QString& Conditions) const
{
    // Direction 1 takes the smallest lower and the largest upper of the steps; other directions
    // run downwards and take the opposite. Type 1 is divided by 10000 and type 2 multiplied by
    // 100. Two steps of 0 to 5,000,000 and 5,000,000 to 20,000,000 with type 1 and direction 1
    // become one row from 0 to 2000. Status is among the grouping columns, so active and inactive
    // steps of a flow form separate rows.
    return QStringLiteral(
               "select a.c_busin_class, a.l_fund_id, a.l_fund_id vc_fund_name, a.l_workgroup_id, a.vc_entrust_directions, "
               "max(a.c_flow_approve_type) c_flow_approve_type, max(a.c_control_type) c_control_type, "
               "max(a.c_control_direction) c_control_direction, "
               "case max(a.c_control_type) when '1' then case max(a.c_control_direction) when '1' then "
               "min(a.en_approve_lower / 10000) else max(a.en_approve_lower / 10000) end "
               "when '2' then case max(a.c_control_direction) when '1' then min(a.en_approve_lower * 100) else "
               "max(a.en_approve_lower * 100) end else min(a.en_approve_lower / 10000) end en_approve_lower, "
               "case max(a.c_control_type) when '1' then case max(a.c_control_direction) when '1' then "
               "max(a.en_approve_upper / 10000) else min(a.en_approve_upper / 10000) end "
               "when '2' then case max(a.c_control_direction) when '1' then max(a.en_approve_upper * 100) else "
               "min(a.en_approve_upper * 100) end else max(a.en_approve_upper / 10000) end en_approve_upper, "
               "a.c_status, max(a.l_approve_flow_id) l_approve_flow_id, max(a.vc_approve_flow_name) vc_approve_flow_name, "
               "max(a.l_order) l_order, max(a.l_approve_workgroup) l_approve_workgroup "
               "from tinstructionapproveflow a where ") +
           Conditions +
           QStringLiteral(" group by a.c_busin_class, a.l_fund_id, a.l_workgroup_id, a.vc_entrust_directions, a.c_status "
                          "order by a.l_workgroup_id, a.c_busin_class, a.l_fund_id, a.vc_entrust_directions");
}

// Rebuilds the tree from the flows now active and returns to the former place. The place is kept
// as level and codes, because clear destroys the items themselves.
void TfmApproveFlowFrame::RefreshTreeView()
{
    // The position to restore: level and keys.
    int level = -1;
    QString classCode, account;
    if (QTreeWidgetItem* cur = tvFundBusiness->currentItem()) {
        level = cur->parent() ? (cur->parent()->parent() ? 2 : 1) : 0;
        if (level == 1)
            classCode = cur->data(0, Qt::UserRole).toString();
        if (level == 2) {
            classCode = cur->parent()->data(0, Qt::UserRole).toString();
            account = cur->data(0, Qt::UserRole).toString();
        }
    }
    // Without the blocker, clearing the tree and setting the current item would run the handler
    // that reloads the list. The block lasts to the end of the method, which is why RefreshList is
    // called directly below.
    const QSignalBlocker quiet(tvFundBusiness);
    tvFundBusiness->clear();
    auto* root = new QTreeWidgetItem(tvFundBusiness, {QStringLiteral("全部")});
    const QString accounts = AccountList();
    // The accounts are the program's own numbers.
    const QString active = QStringLiteral("a.c_status = '1' and a.l_fund_id in (") + accounts + QStringLiteral(") and ") +
                           kScope;
    const TSqlBinds scope = ScopeBinds();
    // A class appears when at least one active flow in scope uses it. Its name is the second
    // column, so everything after the first bar belongs to the name.
    const QStringList classes = Rows(
        QStringLiteral("select distinct c_lemma_item, vc_item_name from tdictionary where l_dictionary_no = 40396 "
                       "and c_lemma_item in (select a.c_busin_class from tinstructionapproveflow a where ") +
            active + QStringLiteral(") order by vc_item_name"),
        2, scope);
    QTreeWidgetItem* restore = level == 0 ? root : nullptr;
    for (const QString& c : classes) {
        const QString code = c.section(QLatin1Char('|'), 0, 0);
        auto* node = new QTreeWidgetItem(root, {c.section(QLatin1Char('|'), 1)});
        node->setData(0, Qt::UserRole, code);
        if (level == 1 && code == classCode)
            restore = node;
        // Runs once per class, adding the class bind to a copy of the shared scope binds, so the
        // next round starts without it.
        const QStringList funds = Rows(QStringLiteral("select distinct a.l_fund_id from tinstructionapproveflow a where ") +
                                           active + QStringLiteral(" and a.c_busin_class = :class order by a.l_fund_id"),
                                       1, scope + TSqlBinds{{QStringLiteral("class"), code}});
        for (const QString& f : funds) {
            auto* leaf = new QTreeWidgetItem(
                node, {f == QLatin1String("-1") ? QStringLiteral("全部") + AccountWord() : FundName(f.toInt())});
            leaf->setData(0, Qt::UserRole, f);
            if (level == 2 && code == classCode && f == account)
                restore = leaf;
        }
    }
    root->setExpanded(true);
    // When the former node no longer exists, restore stays null: the tree then has no current item
    // and the list is not reloaded here. Callers that removed flows reload it themselves.
    if (restore) {
        tvFundBusiness->setCurrentItem(restore);
        RefreshList(level);
    }
}

// Loads the active flows under a tree node. Level has to fit the current item; level 0, or a
// missing item, adds no condition and lists the flows of the whole scope.
void TfmApproveFlowFrame::RefreshList(int Level)
{
    QString conditions = QStringLiteral("a.c_status = '1' and ") + kScope + QStringLiteral(" and a.l_fund_id in (") +
                         AccountList() + QStringLiteral(")");
    TSqlBinds binds = ScopeBinds();
    QTreeWidgetItem* cur = tvFundBusiness->currentItem();
    if (Level == 1 && cur) {
        conditions += QStringLiteral(" and a.c_busin_class = :class");
        binds.append({QStringLiteral("class"), cur->data(0, Qt::UserRole).toString()});
    }
    if (Level == 2 && cur && cur->parent()) {
        conditions += QStringLiteral(" and a.c_busin_class = :class and a.l_fund_id = :fund");
        // At level 2 the class sits on the parent and the account on the item itself, so both are
        // read from the tree.
        binds += TSqlBinds{{QStringLiteral("class"), cur->parent()->data(0, Qt::UserRole).toString()},
                           {QStringLiteral("fund"), cur->data(0, Qt::UserRole).toLongLong()}};
    }
    try {
        queryInfo->Close();
        SetBoundSql(*queryInfo, ListSelect(conditions), binds);
        OpenAndSettle();
    } catch (const KwError&) {
        // The list keeps what it showed.
    }
}

// Runs the template's part first, then reloads the group names so that numbers in the list turn
// into current names, sets the column titles and brings the steps into line with the row now
// current.
void TfmApproveFlowFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    try {
        qryWorkGroup->Close();
        qryWorkGroup->Open();
    } catch (const KwError&) {
        // The list keeps its rows; the next refresh tries again.
    }
    static constexpr TDataGridColumn kColumns[] = {
        {.field = "c_busin_class", .title = "指令业务分类"},   {.field = "l_fund_id", .title = "账户编号"},
        {.field = "vc_fund_name", .title = "账户名称"},        {.field = "vc_entrust_directions", .title = "委托方向"},
        {.field = "c_flow_approve_type", .title = "审批方式"}, {.field = "c_control_type", .title = "控制类型"},
        {.field = "c_control_direction", .title = "控制方向"}, {.field = "en_approve_lower", .title = "审批阀值"},
        {.field = "en_approve_upper", .title = "禁止阀值"},
    };
    TitleColumns(dsInfo, dbgridEhInfo, kColumns);
    CurrentFlowChanged();
}

// Keeps the buttons and the steps in line with the list's current row. An inactive flow still
// shows its steps but can be neither changed nor deleted.
void TfmApproveFlowFrame::CurrentFlowChanged()
{
    if (!queryInfo->Active() || queryInfo->IsEmpty()) {
        qryApproveFlowRange->Close();
        btnUpdate->setEnabled(false);
        btnDelete->setEnabled(false);
        return;
    }
    const bool inactive = CurrentValue("c_status") == QLatin1String("2");
    btnUpdate->setEnabled(!inactive);
    btnDelete->setEnabled(!inactive);
    RefreshSteps();
}

// Loads the steps of the current flow. The flow is identified by the raw key fields of the list
// row, so the list statement has to keep delivering them.
void TfmApproveFlowFrame::RefreshSteps()
{
    if (!queryInfo->Active() || queryInfo->IsEmpty()) {
        qryApproveFlowRange->Close();
        return;
    }
    // Remembers which step was current, so that the same one is chosen again after the reload if
    // it is still there.
    TKeyFields kept{{QStringLiteral("l_approve_flow_id"), QString()}};
    if (qryApproveFlowRange->Active() && !qryApproveFlowRange->IsEmpty())
        GetKeyFieldValues(*qryApproveFlowRange, QStringLiteral("l_approve_flow_id"), kept);
    qryApproveFlowRange->Close();
    // FlowCondition leaves the status open, and a flow can have active and inactive steps side by
    // side. The status bind limits the steps to those behind the chosen list row; FlowCondition
    // then adds its own binds to the same list.
    TSqlBinds binds{{QStringLiteral("status"), CurrentValue("c_status")}};
    const QString flow = FlowCondition(CurrentValue("c_busin_class"), CurrentValue("l_fund_id"),
                                       CurrentValue("l_workgroup_id"), CurrentValue("vc_entrust_directions"), binds);
    // Scales single steps the way ListSelect scales whole flows, so both grids agree: 0.05 stored
    // for type 2 is read as 5 and shown as 5.00.
    SetBoundSql(*qryApproveFlowRange,
                QStringLiteral("select l_approve_flow_id, vc_approve_flow_name, c_control_type, case when c_control_type = "
                               "'1' then en_approve_lower / 10000 else en_approve_lower * 100 end en_approve_lower, case "
                               "when c_control_type = '1' then en_approve_upper / 10000 else en_approve_upper * 100 end "
                               "en_approve_upper, l_approve_workgroup, l_order, c_status from tinstructionapproveflow "
                               "where c_status = :status and ") +
                    flow +
                    QStringLiteral(" order by l_workgroup_id, c_busin_class, l_fund_id, vc_entrust_directions, l_order"),
                binds);
    qryApproveFlowRange->Open();
    LocateByKeyFields(*qryApproveFlowRange, kept);
    // The interval's unit follows the flow's control type.
    const QString type = CurrentValue("c_control_type");
    dsApproveFlowRange->SetFieldTitle(QStringLiteral("en_approve_lower"),
                                      type == QLatin1String("1")   ? QStringLiteral("审批区间(万元)")
                                      : type == QLatin1String("2") ? QStringLiteral("审批区间(%)")
                                                                   : QStringLiteral("审批区间"));
}

void TfmApproveFlowFrame::btnAddClick()
{
    const QString classes = GetSysParameterText(70010, QString()).trimmed();
    // An empty parameter or 0 means that no class is subject to approval, so there is nothing a
    // new flow could belong to.
    if (classes.isEmpty() || classes == QLatin1String("0")) {
        ShowMessageBox(QStringLiteral("公司没有审批的业务。"), QStringLiteral("提示"));
        return;
    }
    // Hands the tree position to the dialog as class|account. An account node fills both parts, a
    // class node leaves the part after the bar empty, and the root gives an empty text.
    QString preset;
    if (QTreeWidgetItem* cur = tvFundBusiness->currentItem(); cur && cur->parent()) {
        preset = cur->parent()->parent() ? cur->parent()->data(0, Qt::UserRole).toString() + QLatin1Char('|') +
                                               cur->data(0, Qt::UserRole).toString()
                                         : cur->data(0, Qt::UserRole).toString() + QLatin1Char('|');
    }
    ShowApproveFlowDialog(preset, {}, queryInfo, 1);
    RefreshTreeView();
    try {
        // The highest flow number is taken as the newest row, and the list moves to the flow it
        // belongs to. Field 0 is that number, so the three values to locate start at index 1.
        const QStringList last = Rows(QStringLiteral("select l_approve_flow_id, l_fund_id, c_busin_class, "
                                                     "vc_entrust_directions from tinstructionapproveflow where "
                                                     "l_company_no = :company order by l_approve_flow_id desc"),
                                      4, {{QStringLiteral("company"), LoginCompanyNo()}});
        if (!last.isEmpty() && queryInfo->Active()) {
            const QStringList v = last.first().split(QLatin1Char('|'));
            queryInfo->Locate(QStringLiteral("l_fund_id;c_busin_class;vc_entrust_directions"),
                              QVariantList{v.value(1), v.value(2), v.value(3)});
        }
    } catch (const KwError&) {
        // A row no longer there leaves the first one current.
    }
}

void TfmApproveFlowFrame::btnUpdateClick()
{
    if (!queryInfo->Active() || queryInfo->IsEmpty() || CurrentValue("c_status") == QLatin1String("2"))
        return;
    // The keys are read before the dialog opens, because RefreshTreeView may reload the list and
    // lose the current row.
    TKeyFields keys;
    GetKeyFieldValues(*queryInfo, QStringLiteral("c_busin_class;l_fund_id;l_workgroup_id;C_STATUS;VC_ENTRUST_DIRECTIONS"),
                      keys);
    ShowApproveFlowDialog(QString(), keys, queryInfo, 3);
    RefreshTreeView();
    LocateByKeyFields(*queryInfo, keys);
}

// Marks the matching rows inactive in one transaction; they stay in the table. Condition is the
// sole limit on what is changed, so it must at least name the company.
void TfmApproveFlowFrame::ExecuteBlock(const QString& Condition, const TSqlBinds& Binds)
{
    ExecuteAllOrNothing({QStringLiteral("update tinstructionapproveflow set c_status = '2' where ") + Condition}, Binds);
}

void TfmApproveFlowFrame::btnDeleteClick()
{
    if (!queryInfo->Active() || queryInfo->IsEmpty())
        return;
    if (!ShowYesNoBox(2, QStringLiteral("是否要删除记录？"), QStringLiteral("提示")))
        return;
    // The class is kept in a variable because it is needed for the count after the flow has been
    // deleted.
    const QString cls = CurrentValue("c_busin_class");
    TSqlBinds binds;
    const QString flow = FlowCondition(cls, CurrentValue("l_fund_id"), CurrentValue("l_workgroup_id"),
                                       CurrentValue("vc_entrust_directions"), binds);
    // The condition holds no status, so the update covers the flow's steps whatever status they
    // have.
    ExecuteBlock(flow, binds);
    QVariant left;
    SelectSqlValue(QStringLiteral("select count(*) from tinstructionapproveflow where c_status = '1' and l_company_no = "
                                  ":company and c_busin_class = :class"),
                   20, left, {{QStringLiteral("company"), LoginCompanyNo()}, {QStringLiteral("class"), cls}});
    // If that was the class's last active flow, its node is about to vanish. Moving to the root
    // first gives RefreshTreeView a place it can restore.
    if (left.toInt() == 0 && tvFundBusiness->topLevelItemCount() > 0)
        tvFundBusiness->setCurrentItem(tvFundBusiness->topLevelItem(0));
    RefreshTreeView();
    QTreeWidgetItem* cur = tvFundBusiness->currentItem();
    // Covers the case where the account's node vanished while its class remained: the rebuilt tree
    // then has no current item, and level 0 lists the whole scope again.
    RefreshList(cur ? (cur->parent() ? (cur->parent()->parent() ? 2 : 1) : 0) : 0);
}

// Deletes the flows under the current tree node, while btnDeleteClick deletes the one flow chosen
// in the list. The node's level decides both the wording of the question and the condition.
void TfmApproveFlowFrame::btnDelClick()
{
    QTreeWidgetItem* cur = tvFundBusiness->currentItem();
    if (!cur || !queryInfo->Active() || queryInfo->IsEmpty())
        return;
    const int level = cur->parent() ? (cur->parent()->parent() ? 2 : 1) : 0;
    QString question, condition = QStringLiteral("l_company_no = :company");
    TSqlBinds binds{{QStringLiteral("company"), LoginCompanyNo()}};
    // At the root the company alone bounds the deletion; each deeper level narrows it by class and
    // then by account.
    if (level == 0) {
        question = QStringLiteral("是否要删除所有的流程审批步骤？");
    } else if (level == 1) {
        question = QStringLiteral("是否要删除所有业务分类为[") + cur->text(0) + QStringLiteral("]的流程审批步骤？");
        condition += QStringLiteral(" and c_busin_class = :class");
        binds.append({QStringLiteral("class"), cur->data(0, Qt::UserRole).toString()});
    } else {
        question = QStringLiteral("是否要删除") + AccountWord() + QStringLiteral("[") + cur->text(0) +
                   QStringLiteral("]下所有业务分类为[") + cur->parent()->text(0) + QStringLiteral("]的流程审批步骤？");
        condition += QStringLiteral(" and c_busin_class = :class and l_fund_id = :fund");
        binds += TSqlBinds{{QStringLiteral("class"), cur->parent()->data(0, Qt::UserRole).toString()},
                           {QStringLiteral("fund"), cur->data(0, Qt::UserRole).toLongLong()}};
    }
    if (!ShowYesNoBox(2, question, QStringLiteral("提示")))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The rows for the log are fetched before the update, and the log is written after it, so
        // a failed update leaves no entries about a deletion that did not happen.
        TKwDataSet rows;
        SetBoundSql(rows,
                    QStringLiteral("select l_approve_flow_id, c_busin_class, l_fund_id, vc_approve_flow_name, l_order, "
                                   "l_approve_workgroup, vc_entrust_directions, l_workgroup_id, c_flow_approve_type, "
                                   "c_control_type, c_control_direction, en_approve_lower, en_approve_upper from "
                                   "tinstructionapproveflow where ") +
                        condition,
                    binds);
        rows.Open();
        ExecuteBlock(condition, binds);
        RefreshTreeView();
        RefreshList(0);
        // Clearing the current item raises the change signal with a null item, which the handler
        // ignores, so the list just loaded stays.
        if (level == 0)
            tvFundBusiness->setCurrentItem(nullptr);
        // The names follow the select's columns one to one, and the loop below counts 13 of them.
        // A column added or moved there has to be added or moved here as well.
        static const char* const names[] = {
            "L_APPROVE_FLOW_ID",   "C_BUSIN_CLASS",         "L_FUND_ID",       "VC_APPROVE_FLOW_NAME", "L_ORDER",
            "L_APPROVE_WORKGROUP", "VC_ENTRUST_DIRECTIONS", "L_WORKGROUP_ID",  "c_flow_approve_type",  "c_control_type",
            "c_control_direction", "en_approve_lower",      "en_approve_upper"};
        for (rows.First(); !rows.Eof(); rows.Next()) {
            QStringList parts;
            for (int i = 0; i < 13; ++i)
                parts << QString::fromLatin1(names[i]) + QLatin1Char(':') + rows.Fields(i).AsString();
            WriteOperationLog(5, QStringLiteral("删除指令流程审批步骤"),
                              QStringLiteral("删除指令流程审批步骤:[TINSTRUCTIONAPPROVEFLOW:(") +
                                  parts.join(QLatin1Char(',')) + QStringLiteral(",l_company_no:") + Company() +
                                  QStringLiteral(")]"));
        }
    } catch (const KwError&) {
        // The cursor is restored before the message appears. The error ends here, so the wrapper
        // around the button does not show a second box.
        QApplication::restoreOverrideCursor();
        ShowMessageBox(QStringLiteral("删除流程审批步骤失败。"), QStringLiteral("提示"));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void TfmApproveFlowFrame::btnQueryClick()
{
    // The list's dataset is shared, so a new statement is refused while the previous one is still
    // running.
    if (!QueryIdle) {
        ShowMessageBox(QStringLiteral("数据正在查询，请稍后！"), QStringLiteral("提示"));
        return;
    }
    // The dialog works on a copy, so cancelling leaves the conditions of the last query as they
    // were.
    TConditionPacket rows = conditions_;
    if (ShowApproveFlowQueryDialog(queryInfo, rows, 1) == -1)
        return;
    conditions_ = rows;
    // Asks for neither status nor class scope, unlike RefreshList, so inactive flows can be found
    // here.
    const QString base = ListSelect(QStringLiteral("a.l_company_no = :company and a.l_fund_id in (") + AccountList() +
                                    QStringLiteral(")"));
    TSqlBinds binds{{QStringLiteral("company"), LoginCompanyNo()}};
    // A condition that is true for each row lets every further part begin with and, including the
    // first.
    QString condition = QStringLiteral("(1=1)");
    for (const TConditionRow& r : rows.value_or(TConditionRows{})) {
        // An IN row brings its list as the condition dialog built it.
        const bool in = r.fieldtype.trimmed().compare(QLatin1String("IN"), Qt::CaseInsensitive) == 0;
        // The number of binds so far makes the name unique. The company is already bound, so the
        // first plain condition gets value1: c_status with = becomes c_status=:value1. An IN row
        // adds no bind and uses up no number.
        const QString name = QStringLiteral("value") + QString::number(binds.size());
        condition += QStringLiteral(" and ") + r.fieldname + r.fieldtype + (in ? r.fieldvalue : QLatin1Char(':') + name);
        if (!in)
            binds.append({name, r.fieldvalue});
    }
    if (!FixedCondition.isEmpty())
        condition += QStringLiteral(" and ") + FixedCondition;
    // The grouped statement is wrapped so that the conditions apply to its result, where the
    // columns have their plain names and the bounds are already scaled.
    const QString sql = QStringLiteral("select * from (") + base + QStringLiteral(") where ") + condition;
    WriteDebugLog(sql);
    queryInfo->Close();
    SetBoundSql(*queryInfo, sql, binds);
    OpenAndSettle();
    CurrentFlowChanged();
}

// Opens again whatever statement the list holds, from the tree or from the advanced query, and
// returns to the same flow. With no current row the keys stay empty and nothing is located.
void TfmApproveFlowFrame::btnRefreshClick()
{
    TKeyFields keys;
    if (queryInfo->Active() && !queryInfo->IsEmpty())
        GetKeyFieldValues(*queryInfo,
                          QStringLiteral("c_busin_class;l_fund_id;l_workgroup_id;C_STATUS;VC_ENTRUST_DIRECTIONS"), keys);
    queryInfo->Close();
    OpenAndSettle();
    if (!keys.empty())
        LocateByKeyFields(*queryInfo, keys);
}

// Serves as a shell around the frame, which sits in the form's single page and does all the work.
TfrmApproveFlow::TfrmApproveFlow(QWidget* parent) : TKwForm(parent)
{
    setObjectName(QStringLiteral("frmApproveFlow"));
    SetCaption(QStringLiteral("审批流程维护"));
    resize(1100, 680);
    TTabSheet* page = AddSinglePage(this, QStringLiteral("审批流程维护"), "tsApproveFlow", pgMain);
    fmApproveFlow = new TfmApproveFlowFrame(this);
    EmbedFormInTab(fmApproveFlow, page);
}

}  // namespace instructions
