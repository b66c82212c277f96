/*
 * Shows weight templates in a three-level tree (owner group, template, security) and lets an
 * operator add, change, delete, import, recalculate and save them. LoadModelTree opens the
 * template query, then the security query, then the tree dataset, whose BuildTree callback turns
 * the rows of both queries into nodes. Template ids and owners are read back from the text before
 * the first dash of a node's caption, so the captions serve as keys as well as labels. Most writes
 * go to the database or a service first and are followed by a full reload, which is why handlers
 * keep an id or caption, not a node, across it. Weights are stored as fractions and shown as
 * percentages. The dialogs for editing a template, adding securities and importing a sheet are
 * here too.
 */
#include "orders/combi/frmdimnewmodel.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/recordcall.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"
#include "framework/ui/forms/gridprint.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/workbook.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "orders/combi/modeltemplates.h"
#include "risk/dimensions/riskhelpers.h"

#include <QComboBox>
#include <QDateTime>
#include <QDoubleValidator>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QVBoxLayout>

#include <iterator>
#include <memory>

namespace orders {

namespace {

const QString kCaption = QStringLiteral("提示");
// The text before the dash matters to the code: OwnerAllowed cuts out "0" to recognise the company
// group, and btnAddClassClick compares the whole caption. Change the wording only together with
// them.
const QString kCompanyGroup = QStringLiteral("0-公司级");
const QString kLayoutName = QStringLiteral("riskdesk");
const QString kLayoutSection = QStringLiteral("frmDimNew_dgCombiStock");

// One visible data column. The ratio flag chooses a float field with a six-decimal display format;
// without it the column is a string of size 100.
struct GridColumn {
    const char* field;
    const char* title;
    bool ratio;
};
const GridColumn kColumns[] = {{"VC_STOCK_NAME", "证券名称", false},
                               {"C_MARKET_NO", "交易市场", false},
                               {"EN_RATIO", "权重%", true},
                               {"EN_NEW_RATIO", "更新权重%", true}};
// Fields the tree dataset holds beside the visible ones. setupUi adds them after kColumns and
// LoadModelTree hides columns by that position, so they must stay last.
const char* const kCarried[] = {"L_PARAM_ID", "VC_INTER_CODE", "VC_REPORT_CODE"};

// The round trip through an integer drops blanks and leading zeros, so " 0012" becomes "12"; text
// that is no number becomes "0".
QString CompanyNo()
{
    QString c;
    GetCompanyNo(c);
    return QString::number(c.trimmed().toLongLong());
}

// Normalised like the company number, because the result is compared as text with owner numbers
// cut out of group captions, where a leading zero would make an operator's own group look foreign.
QString OperatorNo()
{
    QString o;
    GetOperatorNo(o);
    return QString::number(o.trimmed().toLongLong());
}

// The remarks' bytes in the code page the back office keeps.
int GbkLength(const QString& Text)
{
    return int(GbkEncode(Text).size());
}

// Callers read fields or rows straight after Open, hence the synchronous request. The caller owns
// the query; parameters are bound after this returns and before Open or ExecSQL.
std::unique_ptr<TKWQuery> NewQuery(const QString& Sql)
{
    auto q = std::make_unique<TKWQuery>();
    q->SetSyncReq(true);
    q->SetSQLText(Sql);
    return q;
}

}  // namespace

// ---------------------------------------------------------------------------------------

TfrmDimNew::TfrmDimNew(QWidget* parent) : TTemplateWindow(parent)
{
    // The controls and datasets must exist before LoadModelTree below touches them.
    setupUi();
    // The operator, the company and the rights string decide which templates LoadModelTree
    // selects, so all three are set before the first load.
    operatorNo_ = OperatorNo();
    companyNo_ = CompanyNo();
    GetMenuRights(QStringLiteral("5500"), rights_);
    // The list is reached through a function and outlives a single save, so the window starts by
    // emptying it.
    PendingModelStocks().clear();
    // A failed load is reported but does not stop the window from being constructed.
    try {
        LoadModelTree();
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
    }
}

// The column layout is saved while the grid still has its columns; with none there is nothing to
// keep, and saving is skipped.
TfrmDimNew::~TfrmDimNew()
{
    if (dgCombiStock->header()->count() > 0)
        SaveGridLayout(dgCombiStock, kLayoutName, kLayoutSection);
    kwtrqryCombiStock->Close();
    // Deleted by hand while the dataset and the grid it joins still exist; those have Qt parents
    // and go later.
    delete treeLink_;
}

// Builds the grid, the two queries, the tree dataset with its callbacks, and last the link between
// dataset and grid. Nothing is opened here; that is left to LoadModelTree.
void TfrmDimNew::setupUi()
{
    QVBoxLayout* root = AddTools(QStringLiteral("frmDimNew"), true);
    dgCombiStock = new TKwTreeGrid(Client());
    dgCombiStock->setObjectName(QStringLiteral("dgCombiStock"));
    // "更新权重%" keeps its own width: stretched to the grid's edge, its "-" and figures would
    // stand far right of its title.
    dgCombiStock->header()->setStretchLastSection(false);
    root->addWidget(dgCombiStock, 1);

    // This query holds one row per template and the next one a row per security in a template.
    // Both stay open after loading, since BuildTree, NodeText and CalculateRatio read them by row
    // index.
    kwqryCombiModel = new TKWQuery(this);
    kwqryCombiModel->setObjectName(QStringLiteral("kwqryCombiModel"));
    kwqryCombiModel->SetSyncReq(true);
    kwqryCombiStock = new TKWQuery(this);
    kwqryCombiStock->setObjectName(QStringLiteral("kwqryCombiStock"));
    kwqryCombiStock->SetSyncReq(true);

    kwtrqryCombiStock = new TjwTreeDataSet(this);
    kwtrqryCombiStock->setObjectName(QStringLiteral("kwtrqryCombiStock"));
    // The tree field is added first, so it is Fields(0) below and column 0 of the grid. The offset
    // of 1 in LoadModelTree's hiding loop counts on that.
    kwtrqryCombiStock->AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 120);
    kwtrqryCombiStock->Fields(0).DisplayLabel = QStringLiteral("维度");
    kwtrqryCombiStock->Fields(0).ReadOnly = true;
    for (const GridColumn& c : kColumns) {
        kwtrqryCombiStock->AddField(QString::fromLatin1(c.field), c.ratio ? kwfield::ftFloat : kwfield::ftString,
                                    c.ratio ? 0 : 100);
        TjwTreeField& f = kwtrqryCombiStock->FieldByName(QString::fromLatin1(c.field));
        f.DisplayLabel = QString::fromUtf8(c.title);
        if (c.ratio)
            f.DisplayFormat = QStringLiteral("#,##0.000000");
        // The updated weight is the single column open to typing; the others show what was loaded.
        f.ReadOnly = qstrcmp(c.field, "EN_NEW_RATIO") != 0;
    }
    for (const char* f : kCarried) {
        kwtrqryCombiStock->AddField(QString::fromLatin1(f), kwfield::ftString, 20);
        kwtrqryCombiStock->FieldByName(QString::fromLatin1(f)).ReadOnly = true;
    }
    kwtrqryCombiStock->SetQueryData(kwqryCombiStock);
    kwtrqryCombiStock->SetShowSubDataCount(false);
    kwtrqryCombiStock->CloseFooterDraw = true;
    // BuildTree reads both queries, so they must be open before this dataset is opened.
    kwtrqryCombiStock->SetBeginBuildTree([this](TDBTreeNode* r) { BuildTree(r); });
    // Swaps the market code for its name on security rows. SourceRecNo counts from 1 while ValueAt
    // counts from 0, hence the minus one. Group rows and rows without a source record keep the
    // default text, and an empty code stays empty.
    kwtrqryCombiStock->SetOnGetFieldValue([this](TjwTreeNode* node, TjwTreeField* field, QString& value, bool& useDefault) {
        if (!node->RowData || node->RowData->IsGroup || node->RowData->SourceRecNo < 1)
            return;
        if (IsField(field->FieldName, "C_MARKET_NO")) {
            const QString m = kwqryCombiStock
                                  ->ValueAt(node->RowData->SourceRecNo - 1,
                                            kwqryCombiStock->FieldByName(QStringLiteral("C_MARKET_NO")).Index())
                                  .toString();
            value = m.isEmpty() ? QString() : MarketName(m, TNameFallback::Code);
            useDefault = false;
        }
    });
    // A typed weight: a number of 0 or more on a security, truncated to 4 decimals; anything
    // else leaves the cell as it was.
    kwtrqryCombiStock->SetBeforeEditValue(
        [this](TjwTreeNode* node, TjwTreeField* field, bool& canEdit, const QVariant&, QVariant& newValue) {
            // While CalculateRatio is at work the handler steps aside, so computed weights do not
            // pass through the check and truncation meant for typed ones.
            if (calculating_)
                return;
            // Level 3 is a security; groups and templates have no weight of their own to type.
            if (!IsField(field->FieldName, "EN_NEW_RATIO") || LevelOf(node) != 3) {
                canEdit = false;
                return;
            }
            double w = 0;
            canEdit = TypedWeight(newValue.toString(), w);
            if (canEdit)
                newValue = w;
        });
    treeLink_ = new TKwGridTreeEx(kwtrqryCombiStock);
    treeLink_->SetDbgridEh(dgCombiStock);

    ConnectTools();
}

void TfrmDimNew::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Created loaded; every later showing loads again.
    if (shownOnce_) {
        // Caught here because Qt does not support exceptions that leave an event handler.
        try {
            LoadModelTree();
        } catch (const KwError& err) {
            ShowMessageBox(err.message(), kCaption);
        }
    }
    shownOnce_ = true;
}

// Reads templates and securities afresh and rebuilds the tree, collapsed. Nodes fetched before the
// call must not be used after it, so callers copy the id or caption first and find the place again
// with ExpandTemplate or ExpandGroup. An error in the operator or template query reaches the
// caller; one while loading securities or building the tree is reported here.
void TfrmDimNew::LoadModelTree()
{
    // Keeps the user's column widths and order across the reload; the matching restore is at the
    // end. On the first load the grid has no columns and this is skipped.
    if (dgCombiStock->header()->count() > 0)
        SaveGridLayout(dgCombiStock, kLayoutName, kLayoutSection);
    // Owner -1 marks a company-level template. Those and the operator's own are loaded whatever
    // the rights.
    operators_ = {QStringLiteral("-1"), operatorNo_};
    // Right 3 widens the view to other operators of the same company who own templates. It gives
    // sight only: OwnerAllowed still refuses changes to their templates.
    if (rights_.contains(QLatin1Char('3'))) {
        auto q = NewQuery(QStringLiteral(
            "select distinct a.l_operator_no from tcombibaseparam a, toperator b where a.l_company_no = :l_company_no "
            "and b.l_operator_no = a.l_operator_no and b.l_company_no = :l_company_no2 and a.l_operator_no <> -1 and "
            "a.l_operator_no <> :l_operator_no order by a.l_operator_no"));
        q->ParamByName(QStringLiteral("l_company_no")).Value = companyNo_.toLongLong();
        q->ParamByName(QStringLiteral("l_company_no2")).Value = companyNo_.toLongLong();
        q->ParamByName(QStringLiteral("l_operator_no")).Value = operatorNo_.toLongLong();
        q->Open();
        for (q->First(); !q->Eof(); q->Next()) {
            const QString no = QString::number(q->Fields(0).AsInteger());
            // A repeated number would give BuildTree two groups with the same templates.
            if (!operators_.contains(no))
                operators_ << no;
        }
    }
    kwqryCombiModel->Close();
    // The order by l_param_id is also the order of templates inside each group, since BuildTree
    // walks these rows as they come.
    kwqryCombiModel->SetSQLText(
        QStringLiteral("select l_param_id, l_operator_no, l_company_no, vc_model_name, c_cal_type from tcombibaseparam "
                       "where ") +
        risk::BuildInListCondition(QStringLiteral("l_operator_no"), 1, operators_) +
        QStringLiteral(" and l_company_no = :l_company_no order by l_param_id"));
    kwqryCombiModel->ParamByName(QStringLiteral("l_company_no")).Value = companyNo_.toLongLong();
    kwqryCombiModel->Open();
    paramIds_.clear();
    for (kwqryCombiModel->First(); !kwqryCombiModel->Eof(); kwqryCombiModel->Next())
        paramIds_ << QString::number(kwqryCombiModel->FieldByName(QStringLiteral("l_param_id")).AsInteger());
    // An in-list needs at least one value, so without templates a condition that is false for each
    // row stands in and the query returns nothing. Its outer blanks are needed because the text is
    // joined directly between "and" and "group by".
    const QString ids = paramIds_.isEmpty() ? QStringLiteral(" (1 = 0) ")
                                            : risk::BuildInListCondition(QStringLiteral("a.l_param_id"), 1, paramIds_);
    // Stored fractions become percentages, so 0.125 is shown as 12.5. EN_NEW_RATIO starts equal to
    // EN_RATIO, which gives an untouched row its present weight when the template is saved.
    // Grouping by each selected column folds identical rows into one.
    const QString sql =
        QStringLiteral(
            "select a.l_param_id L_PARAM_ID, a.vc_inter_code VC_INTER_CODE, a.en_ratio * 100 EN_RATIO, a.en_ratio * 100 "
            "EN_NEW_RATIO, b.c_market_no C_MARKET_NO, b.vc_report_code VC_REPORT_CODE, b.vc_stock_name VC_STOCK_NAME "
            "from tcombidetailparam a, tstockinfo b where a.vc_inter_code = b.vc_inter_code and") +
        ids +
        QStringLiteral("group by b.c_market_no, a.l_param_id, a.vc_inter_code, b.vc_report_code, "
                       "b.vc_stock_name, a.en_ratio order by a.vc_inter_code");
    try {
        kwqryCombiStock->Close();
        kwqryCombiStock->SetSQLText(sql);
        kwqryCombiStock->Open();
        // The tree is reopened only after the security query, because opening it builds nodes from
        // that query's rows.
        kwtrqryCombiStock->Close();
        kwtrqryCombiStock->Open();
        kwtrqryCombiStock->FullCollapse(true);
    } catch (const KwError& e) {
        ShowDebugMessage(QStringLiteral("取对应的股票信息失败\r\nError Message:") + e.message() +
                         QStringLiteral("\r\nsql is ") + sql);
    }
    RestoreGridLayout(dgCombiStock, kLayoutName, kLayoutSection);
    // Column 0 is the tree and 1 to 4 are kColumns, so hiding starts at 5. It runs after the
    // restore so that a saved layout cannot bring the carried fields back into view.
    for (int c = 1 + int(std::size(kColumns)); c < dgCombiStock->header()->count(); ++c)
        dgCombiStock->setColumnHidden(c, true);
}

// Makes the company group first, then one group per operator, each with its templates and their
// securities. Groups without templates are made too, so ExpandGroup can still find a group whose
// last template was deleted.
void TfrmDimNew::BuildTree(TDBTreeNode* Root)
{
    const int headId = kwqryCombiModel->FieldByName(QStringLiteral("l_param_id")).Index();
    const int headOwner = kwqryCombiModel->FieldByName(QStringLiteral("l_operator_no")).Index();
    const int headName = kwqryCombiModel->FieldByName(QStringLiteral("vc_model_name")).Index();
    const int rowId = kwqryCombiStock->FieldByName(QStringLiteral("L_PARAM_ID")).Index();
    const int rowCode = kwqryCombiStock->FieldByName(QStringLiteral("VC_REPORT_CODE")).Index();
    // Row numbers are collected per template in one pass, which spares a scan of all securities
    // for each template and keeps the query's order by inter code.
    QHash<qint64, std::vector<int>> rowsOf;
    for (int r = 0; r < kwqryCombiStock->RecordCount(); ++r)
        rowsOf[kwqryCombiStock->ValueAt(r, rowId).toLongLong()].push_back(r);
    const auto addGroup = [&](const QString& caption, qint64 owner) {
        TjwTreeNode* group = Root->AddClassNode(nullptr, caption);
        for (int h = 0; h < kwqryCombiModel->RecordCount(); ++h) {
            if (kwqryCombiModel->ValueAt(h, headOwner).toLongLong() != owner)
                continue;
            const qint64 id = kwqryCombiModel->ValueAt(h, headId).toLongLong();
            // The caption is id, dash, name. With id 12 and name "A-B" it reads "12-A-B": section
            // 0 gives "12" and everything from section 1 on gives "A-B", so dashes in a name do no
            // harm.
            TjwTreeNode* node = Root->AddClassNode(group, QString::number(id) + QLatin1Char('-') +
                                                              kwqryCombiModel->ValueAt(h, headName).toString());
            // r + 1 becomes the node's SourceRecNo, which counts from 1; readers subtract it again
            // and treat anything below 1 as having no record.
            for (int r : rowsOf.value(id))
                Root->AddStockNode(node, kwqryCombiStock->ValueAt(r, rowCode).toString(), -1, r + 1);
        }
    };
    addGroup(kCompanyGroup, -1);
    // The -1 entry of operators_ is passed over because the company group has just been added.
    for (const QString& op : operators_)
        if (op != QLatin1String("-1"))
            addGroup(op + QLatin1Char('-') + OperatorName(op, TNameFallback::Empty), op.toLongLong());
}

// Counts the ancestors: the root gives 0, a group 1, a template 2, a security 3. A null node also
// gives 0, so callers can pass CurrentNode's result without testing it.
int TfrmDimNew::LevelOf(const TjwTreeNode* Node)
{
    int level = 0;
    for (const TjwTreeNode* p = Node; p && p->Parent(); p = p->Parent())
        ++level;
    return level;
}

// Null when the dataset is closed or empty, which the level checks treat like a choice of nothing.
TjwTreeNode* TfrmDimNew::CurrentNode() const
{
    return kwtrqryCombiStock->Active() && !kwtrqryCombiStock->IsEmpty() ? kwtrqryCombiStock->GetCurrentNode() : nullptr;
}

// A security stands for the template above it; a group, the root or no node gives null.
TjwTreeNode* TfrmDimNew::TemplateOf(TjwTreeNode* Node) const
{
    const int level = LevelOf(Node);
    return level == 2 ? Node : level == 3 ? Node->Parent() : nullptr;
}

// Climbs until level 1, so a security takes two steps and a template one. Null and the root start
// at level 0 and give null.
TjwTreeNode* TfrmDimNew::GroupOf(TjwTreeNode* Node) const
{
    int level = LevelOf(Node);
    for (; Node && level > 1; --level)
        Node = Node->Parent();
    return level == 1 ? Node : nullptr;
}

// Reads the loaded record from the query, not the tree's cell, so edits in the grid do not show up
// here. Group and template nodes have no record and give an empty string, which callers use to
// skip them.
QString TfrmDimNew::NodeText(TjwTreeNode* Node, const char* Field) const
{
    if (!Node || !Node->RowData || Node->RowData->SourceRecNo < 1)
        return QString();
    return kwqryCombiStock
        ->ValueAt(Node->RowData->SourceRecNo - 1, kwqryCombiStock->FieldByName(QString::fromLatin1(Field)).Index())
        .toString();
}

// Opens the node and its ancestors and makes its row current. The caller must already hold a
// BeginUpdate on the dataset, because this method ends that update and begins another.
void TfrmDimNew::Select(TjwTreeNode* Node)
{
    for (TjwTreeNode* p = Node->Parent(); p && p->Parent(); p = p->Parent())
        p->SetExpanded(true);
    Node->SetExpanded(true);
    // Ending the update lets the expansions take effect before the row is asked for; beginning it
    // again leaves the caller's own EndUpdate balanced.
    kwtrqryCombiStock->EndUpdate();
    kwtrqryCombiStock->BeginUpdate();
    const int row = Node->VisibleRowOf();
    // A node without a visible row leaves the current row as it was.
    if (row >= 0)
        dgCombiStock->setCurrentIndex(dgCombiStock->model()->index(row, 0));
}

// Looks for the template by the id in its caption, as nodes from before a reload are of no use.
// Gives false when the dataset is closed or the id is gone, for instance when someone else deleted
// the template.
bool TfrmDimNew::ExpandTemplate(const QString& ParamId)
{
    if (!kwtrqryCombiStock->Active())
        return false;
    for (TjwTreeNode* g : kwtrqryCombiStock->GetRootNode()->Children())
        for (TjwTreeNode* t : g->Children())
            if (t->Caption.section(QLatin1Char('-'), 0, 0) == ParamId) {
                kwtrqryCombiStock->BeginUpdate();
                Select(t);
                kwtrqryCombiStock->EndUpdate();
                return true;
            }
    return false;
}

// Matches the whole caption, so the caller has to pass the text exactly as BuildTree composed it.
bool TfrmDimNew::ExpandGroup(const QString& Caption)
{
    if (!kwtrqryCombiStock->Active())
        return false;
    for (TjwTreeNode* g : kwtrqryCombiStock->GetRootNode()->Children())
        if (g->Caption == Caption) {
            kwtrqryCombiStock->BeginUpdate();
            Select(g);
            kwtrqryCombiStock->EndUpdate();
            return true;
        }
    return false;
}

// Expects a template node, since it opens the parent as well. The collapse comes first; done last,
// it would undo both expansions.
void TfrmDimNew::ShowOnly(TjwTreeNode* Template)
{
    kwtrqryCombiStock->FullCollapse(true);
    Template->Parent()->SetExpanded(true);
    Template->SetExpanded(true);
}

// The gate in front of every change to an existing template; it shows the reason itself, so
// callers just stop on false. A company template needs right 4, and any other must belong to the
// current operator. A node without a group yields an empty owner and is refused.
bool TfrmDimNew::OwnerAllowed(TjwTreeNode* Template)
{
    TjwTreeNode* group = GroupOf(Template);
    const QString owner = group ? group->Caption.section(QLatin1Char('-'), 0, 0) : QString();
    if (owner != QLatin1String("0") && owner != operatorNo_) {
        ShowMessageBox(QStringLiteral("不能对其它操作员的模板进行操作!"), kCaption);
        return false;
    }
    if (owner == QLatin1String("0") && !rights_.contains(QLatin1Char('4'))) {
        ShowMessageBox(QStringLiteral("没有对公司级模板操作的权限!"), kCaption);
        return false;
    }
    return true;
}

// Names and Values pair up by position and must be kept in step. Errors are left to the caller.
void TfrmDimNew::RunBlock(const QString& Statements, const QVariantList& Values, const QStringList& Names)
{
    auto q = NewQuery(TemplateBlock(Statements));
    for (int i = 0; i < Names.size(); ++i)
        q->ParamByName(Names[i]).Value = Values.value(i);
    q->ExecSQL();
}

// Starts from the group of the selected node, or the company group when nothing is selected. Mode
// "1" tells the dialog to add, and "-1" takes the place of an id that does not exist yet.
void TfrmDimNew::btnAddClassClick()
{
    TjwTreeNode* group = GroupOf(CurrentNode());
    const QString caption = group ? group->Caption : kCompanyGroup;
    try {
        TCombiModelEditForm dlg(this, rights_, QStringLiteral("1"), QStringLiteral("-1"));
        // Index 1 is the company scope and 0 the personal one. It is only a proposal: the dialog
        // ignores it without right 4.
        dlg.DefaultScope = caption == kCompanyGroup ? 1 : 0;
        if (dlg.exec() != mrOk)
            return;
        LoadModelTree();
        ExpandGroup(caption);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("添加模板出错!") + e.message(), kCaption);
    }
}

// Accepts a template node itself and, unlike TemplateOf, no security below it, so editing or
// deleting a template needs an explicit choice.
TjwTreeNode* TfrmDimNew::ChosenTemplate(const QString& Refusal)
{
    TjwTreeNode* node = CurrentNode();
    if (LevelOf(node) != 2) {
        ShowMessageBox(Refusal, kCaption);
        return nullptr;
    }
    return OwnerAllowed(node) ? node : nullptr;
}

void TfrmDimNew::btnEditClassClick()
{
    TjwTreeNode* node = ChosenTemplate(QStringLiteral("请选中要修改的证券模板!"));
    if (!node)
        return;
    // Copied now because the reload below replaces the node.
    const QString id = node->Caption.section(QLatin1Char('-'), 0, 0);
    try {
        TCombiModelEditForm dlg(this, rights_, QStringLiteral("2"), id);
        if (dlg.exec() != mrOk)
            return;
        LoadModelTree();
        ExpandTemplate(id);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("修改模板出错!") + e.message(), kCaption);
    }
}

void TfrmDimNew::btnDelClassClick()
{
    TjwTreeNode* node = ChosenTemplate(QStringLiteral("请选中要删除的证券模板!"));
    if (!node)
        return;
    const QString id = node->Caption.section(QLatin1Char('-'), 0, 0);
    // Taken before the reload, and never null here because ChosenTemplate returned a level 2 node.
    const QString group = GroupOf(node)->Caption;
    if (!ShowYesNoBox(2, QStringLiteral("确认要删除") + node->Caption.section(QLatin1Char('-'), 1) + QStringLiteral("吗?")))
        return;
    try {
        // The template and its securities go in one block, so no separate call is needed to clear
        // the details. The same id is bound under two names, one for each statement.
        RunBlock(QStringLiteral("delete from tcombibaseparam where l_param_id = :l_param_id; delete from "
                                "tcombidetailparam where l_param_id = :l_param_id2;"),
                 {id.toLongLong(), id.toLongLong()}, {QStringLiteral("l_param_id"), QStringLiteral("l_param_id2")});
        LoadModelTree();
        ExpandGroup(group);
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("删除模板模板出错!") + e.message(), kCaption);
    }
}

// Shared by adding and importing. An empty tree ends quietly, a group brings the message, and a
// selected security leads to its template.
TjwTreeNode* TfrmDimNew::TemplateForStocks()
{
    TjwTreeNode* node = CurrentNode();
    if (!node)
        return nullptr;
    TjwTreeNode* tmpl = TemplateOf(node);
    if (!tmpl) {
        ShowMessageBox(QStringLiteral("请选中要添加证券的证券模板!"), kCaption);
        return nullptr;
    }
    return OwnerAllowed(tmpl) ? tmpl : nullptr;
}

// The dialog stays open for several securities and calls AddCombiModelStock for each; the tree is
// loaded once, after it closes.
void TfrmDimNew::btnAddStockClick()
{
    TjwTreeNode* tmpl = TemplateForStocks();
    if (!tmpl)
        return;
    const QString id = tmpl->Caption.section(QLatin1Char('-'), 0, 0);
    TCombiModelStockAddForm dlg(this);
    // Window and ParamId are set before exec because the dialog queries the template's type as it
    // is shown and hands each security back through Window. The caption matters too: the dialog
    // cuts the id out of it.
    dlg.Window = this;
    dlg.ParamId = id;
    dlg.edtModelName->setText(tmpl->Caption);
    dlg.exec();
    // Set by AddCombiModelStock after a successful insert. Resetting it keeps a later visit that
    // adds nothing from reloading the tree.
    if (StockAdded) {
        StockAdded = false;
        try {
            LoadModelTree();
            ExpandTemplate(id);
        } catch (const KwError& e) {
            ShowMessageBox(e.message(), kCaption);
        }
    }
}

// Called by the add dialog. Ratio is a fraction as text, such as "0.12500000" for 12.5%. A failed
// insert is reported here and leaves StockAdded as it was, so earlier successes still cause a
// reload.
void TfrmDimNew::AddCombiModelStock(const QString& ParamId, const QString& InterCode, const QString& Ratio)
{
    try {
        RunBlock(QStringLiteral("insert into tcombidetailparam (l_param_id, vc_inter_code, en_ratio, en_adjust_ratio, "
                                "l_date, c_adjust_flag, l_adjust_date, c_stop_flag) values (:l_param_id, "
                                ":vc_inter_code, :en_ratio, 0, :l_date, '0', 0, '0');"),
                 {ParamId.toLongLong(), InterCode, StrToFloatNoComma(Ratio), GetBusinessDate()},
                 {QStringLiteral("l_param_id"), QStringLiteral("vc_inter_code"), QStringLiteral("en_ratio"),
                  QStringLiteral("l_date")});
        StockAdded = true;
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("添加模板证券出错!") + e.message(), kCaption);
    }
}

// Acts on a security alone; any other selection is ignored without a message.
void TfrmDimNew::btnDelStockClick()
{
    TjwTreeNode* node = CurrentNode();
    if (LevelOf(node) != 3)
        return;
    TjwTreeNode* tmpl = node->Parent();
    if (!OwnerAllowed(tmpl))
        return;
    const QString id = tmpl->Caption.section(QLatin1Char('-'), 0, 0);
    // The inter code identifies the row to delete, while the report code is what the question
    // shows. Both come from the loaded record, so they are read before the reload.
    const QString inter = NodeText(node, "VC_INTER_CODE");
    if (!ShowYesNoBox(2, QStringLiteral("确认要删除证券") + NodeText(node, "VC_REPORT_CODE") + QStringLiteral("吗?")))
        return;
    RunBlock(QStringLiteral("delete from tcombidetailparam where l_param_id = :l_param_id and vc_inter_code = "
                            ":vc_inter_code;"),
             {id.toLongLong(), inter}, {QStringLiteral("l_param_id"), QStringLiteral("vc_inter_code")});
    LoadModelTree();
    ExpandTemplate(id);
}

// Fills the updated weights on screen only; nothing is stored until btnSaveClick.
void TfrmDimNew::btnCountRatioClick()
{
    // CalcAllowed is false while CalculateRatio runs, so a second click arriving meanwhile does
    // nothing.
    if (!CalcAllowed || !kwtrqryCombiStock->Active())
        return;
    TjwTreeNode* tmpl = TemplateOf(CurrentNode());
    if (!tmpl) {
        ShowMessageBox(QStringLiteral("请选择相应的模板后再执行计算权重操作！"), kCaption);
        return;
    }
    if (!OwnerAllowed(tmpl) || !tmpl->HasChildren())
        return;
    const QString id = tmpl->Caption.section(QLatin1Char('-'), 0, 0);
    CalculateRatio(id, tmpl);
    ExpandTemplate(id);
}

// The template's type picks the method: 1 to 3 weigh by an amount times the last price, 4 works
// from the weights now in the grid, 5 shares equally. Results go into EN_NEW_RATIO. The return
// value is 0 whether or not the type was known.
int TfrmDimNew::CalculateRatio(const QString& ParamId, TjwTreeNode* Template)
{
    QString type;
    // The type comes from the rows of the last load, so a change made elsewhere counts only after
    // a reload.
    for (int h = 0; h < kwqryCombiModel->RecordCount(); ++h)
        if (QString::number(kwqryCombiModel->ValueAt(h, kwqryCombiModel->FieldByName(QStringLiteral("l_param_id")).Index())
                                .toLongLong()) == ParamId)
            type = kwqryCombiModel->ValueAt(h, kwqryCombiModel->FieldByName(QStringLiteral("c_cal_type")).Index())
                       .toString()
                       .trimmed();
    TjwTreeField& field = kwtrqryCombiStock->FieldByName(QStringLiteral("EN_NEW_RATIO"));
    std::vector<TjwTreeNode*> rows;
    for (TjwTreeNode* c : Template->Children())
        if (c->RowData && !NodeText(c, "VC_INTER_CODE").isEmpty())
            rows.push_back(c);
    CalcAllowed = false;
    calculating_ = true;
    kwtrqryCombiStock->BeginUpdate();
    // The destructor restores the flags and ends the update on every way out, including the early
    // return for an unknown type and an exception from the query.
    struct Restore {
        TfrmDimNew* w;
        ~Restore()
        {
            w->CalcAllowed = true;
            w->calculating_ = false;
            w->kwtrqryCombiStock->EndUpdate();
        }
    } restore{this};
    ShowOnly(Template);
    std::vector<double> weights;
    if (type == QLatin1String("1") || type == QLatin1String("2") || type == QLatin1String("3")) {
        // A column name cannot be bound as a parameter, so one of three fixed names is spliced
        // into the statement.
        const QString column = type == QLatin1String("1")   ? QStringLiteral("l_total_amount")
                               : type == QLatin1String("2") ? QStringLiteral("l_turnover_amount")
                                                            : QStringLiteral("l_near_amount");
        QStringList codes;
        for (TjwTreeNode* r : rows)
            codes << NodeText(r, "VC_INTER_CODE");
        // A missing amount or price counts as 0, so such a security still takes part with value 0.
        // An amount of 1000 at a price of 2.5 gives 2500.
        auto q = NewQuery(QStringLiteral("select vc_inter_code, nvl(") + column +
                          QStringLiteral(", 0) * nvl(en_last_price, 0) v from tstockinfo where ") +
                          (codes.isEmpty() ? QStringLiteral("1 = 0")
                                           : risk::BuildInListCondition(QStringLiteral("vc_inter_code"), 2, codes)));
        q->Open();
        QHash<QString, double> valueOf;
        for (q->First(); !q->Eof(); q->Next())
            valueOf.insert(q->Fields(0).AsString(), q->Fields(1).AsFloat());
        // Only the securities the back office knows take part.
        std::vector<TjwTreeNode*> located;
        std::vector<double> values;
        for (TjwTreeNode* r : rows) {
            const auto it = valueOf.constFind(NodeText(r, "VC_INTER_CODE"));
            if (it == valueOf.cend())
                continue;
            located.push_back(r);
            values.push_back(*it);
        }
        // Rows shrink together with the values, so that weights[i] belongs to rows[i] below. A
        // security left out here keeps the updated weight it already had.
        rows = located;
        weights = ValueWeights(values);
    } else if (type == QLatin1String("4")) {
        // Read through the tree, not NodeText, so that weights typed by the user are the ones
        // used.
        std::vector<double> current;
        for (TjwTreeNode* r : rows)
            current.push_back(kwtrqryCombiStock->GetNodeFloat(&field, r->RowData));
        weights = ManualWeights(current);
    } else if (type == QLatin1String("5")) {
        weights = EqualWeights(int(rows.size()));
    } else {
        // An unknown or empty type changes no weight.
        return 0;
    }
    // Bounded by both lengths, as the weight helpers may return fewer entries than there are rows.
    for (size_t i = 0; i < rows.size() && i < weights.size(); ++i)
        kwtrqryCombiStock->SetFieldFloat(&field, rows[i]->RowData, weights[i]);
    return 0;
}

// Sends the updated weights of the whole template, typed, calculated or untouched, through the
// shared pending list.
void TfrmDimNew::btnSaveClick()
{
    TjwTreeNode* tmpl = TemplateOf(CurrentNode());
    if (!tmpl) {
        ShowMessageBox(QStringLiteral("请选择相应的模板后再执行保存模板证券操作！"), kCaption);
        return;
    }
    if (!OwnerAllowed(tmpl) || !tmpl->HasChildren())
        return;
    const QString id = tmpl->Caption.section(QLatin1Char('-'), 0, 0);
    TjwTreeField& field = kwtrqryCombiStock->FieldByName(QStringLiteral("EN_NEW_RATIO"));
    TModelStockList& list = PendingModelStocks();
    // Entries left by an earlier save would otherwise be mixed with this template's.
    list.clear();
    kwtrqryCombiStock->BeginUpdate();
    bool saved = false;
    try {
        ShowOnly(tmpl);
        for (TjwTreeNode* c : tmpl->Children()) {
            const QString inter = NodeText(c, "VC_INTER_CODE");
            if (inter.isEmpty())
                continue;
            auto item = std::make_unique<TIN_COMBIMODELSTOCKUPDATE>();
            item->l_param_id = int(id.toLongLong());
            item->vc_inter_code = inter;
            // Taken from the tree cell and so a percentage that includes edits; the inter code
            // above comes from the loaded record.
            item->en_ratio = kwtrqryCombiStock->GetNodeFloat(&field, c->RowData);
            list.push_back(std::move(item));
        }
        // Has to come after the last entry is added and before the service call, since it works on
        // the list as a whole.
        NormalizeModelStockRatios(list);
        QString why;
        if (CallModelStockService(2, why) < 0) {
            ShowMessageBox(QStringLiteral("保存模板证券出错!") + why, kCaption);
        } else {
            ShowMessageBox(QStringLiteral("保存模板证券成功!"), kCaption);
            saved = true;
        }
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("保存模板证券出错!") + e.message(), kCaption);
    }
    // Reached after success and after a KwError alike. The update ends before the reload and
    // before ExpandTemplate, which opens an update of its own.
    kwtrqryCombiStock->EndUpdate();
    // After a failure the tree is not reloaded, so the weights the user typed stay on screen for
    // another try.
    if (saved) {
        try {
            LoadModelTree();
        } catch (const KwError& e) {
            ShowMessageBox(e.message(), kCaption);
        }
    }
    ExpandTemplate(id);
}

// Prints the grid with every node open, then collapses it and returns to the template that was
// selected. With a group or nothing selected the id is empty and the tree stays collapsed.
void TfrmDimNew::btnPrintClick()
{
    TjwTreeNode* current = CurrentNode();
    const QString id = current
                           ? (TemplateOf(current) ? TemplateOf(current)->Caption.section(QLatin1Char('-'), 0, 0) : QString())
                           : QString();
    TGridPrinter printer;
    SetUpPrinter(printer, dgCombiStock, operatorNo_);
    // Painting is off during the expansion, which spares the user the intermediate states, and on
    // again before the preview opens.
    setUpdatesEnabled(false);
    kwtrqryCombiStock->FullExpand(true);
    setUpdatesEnabled(true);
    printer.Preview(this);
    kwtrqryCombiStock->FullCollapse(true);
    if (!id.isEmpty())
        ExpandTemplate(id);
}

void TfrmDimNew::btnExpClick()
{
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (!ChooseGridExportFile(this, file, kind))
        return;
    // Expanded first so that the securities are rows of the grid when it is exported. The collapse
    // below also runs after a failed export.
    kwtrqryCombiStock->FullExpand(true);
    try {
        ExportGridToFile(dgCombiStock, file, kind);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
    }
    kwtrqryCombiStock->FullCollapse(true);
}

void TfrmDimNew::btnImportClick()
{
    TjwTreeNode* tmpl = TemplateForStocks();
    if (!tmpl)
        return;
    const QString id = tmpl->Caption.section(QLatin1Char('-'), 0, 0);
    TfrmClassPoolimp dlg(this);
    dlg.Window = this;
    // The dialog cuts the template id out of this caption, so it is passed whole and set before
    // exec.
    dlg.Caption = tmpl->Caption;
    if (dlg.exec() != mrOk)
        return;
    try {
        LoadModelTree();
        ExpandTemplate(id);
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
    }
}

// ---------------------------------------------------------------------------------------

TCombiModelEditForm::TCombiModelEditForm(QWidget* owner, const QString& Rights, const QString& Mode, const QString& ParamId)
    : TTemplateEditForm(owner, QStringLiteral("CombiModelEditForm"), 380, 280, 32), rights_(Rights), mode_(Mode),
      paramId_(ParamId)
{
    fmDicCalType = new TKwComboBox(Client());
    fmDicCalType->setObjectName(QStringLiteral("fmDicCalType"));
    AddRow("权重计算类型:", fmDicCalType);
    cbModelType = new QComboBox(Client());
    cbModelType->setObjectName(QStringLiteral("cbModelType"));
    // FormShow and btnOkClick go by the position of these entries, 0 for personal and 1 for
    // company, so their order must not change.
    cbModelType->addItems({QStringLiteral("0|个人方案"), QStringLiteral("1|公司方案")});
    AddRow("模板范围:", cbModelType);
    AddRemarksAndButtons();
    edtRemarks->installEventFilter(this);
}

void TCombiModelEditForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    FormShow();
}

// Enter in the remarks moves to the OK button. Returning true consumes the key; otherwise the
// editor would insert a line break as well.
bool TCombiModelEditForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtRemarks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btnOK->setFocus();
            return true;
        }
    }
    return TKwForm::eventFilter(watched, event);
}

// Runs on each showing, so the type list is emptied before it is filled; a second showing would
// otherwise double its entries.
void TCombiModelEditForm::FormShow()
{
    fmDicCalType->clear();
    TMemStoreRef<IDictionary> dict("Dictionary");
    QStringList items;
    // Without the dictionary the type list simply stays empty.
    if (dict.get())
        dict->FillItems(items, 40337);
    fmDicCalType->addItems(items);
    if (mode_ == QLatin1String("1")) {
        SetCaption(QStringLiteral("新增模板"));
        edtParamId->setText(QStringLiteral("自动编号"));
        // Right 4 is needed to create company templates; without it the scope is fixed to
        // personal.
        if (rights_.contains(QLatin1Char('4'))) {
            cbModelType->setCurrentIndex(DefaultScope);
        } else {
            cbModelType->setCurrentIndex(0);
            cbModelType->setEnabled(false);
        }
        fmDicCalType->setCurrentIndex(0);
        return;
    }
    SetCaption(QStringLiteral("修改模板"));
    edtParamId->setText(paramId_);
    // The scope cannot change on an edit: the update statement leaves l_operator_no alone.
    cbModelType->setEnabled(false);
    auto q = NewQuery(QStringLiteral("select vc_model_name, c_cal_type, vc_remarks, l_operator_no from tcombibaseparam "
                                     "where l_param_id = :l_param_id"));
    q->ParamByName(QStringLiteral("l_param_id")).Value = paramId_.toLongLong();
    q->Open();
    // The template may have been deleted since the tree was loaded; the fields then keep what they
    // hold.
    if (q->IsEmpty())
        return;
    edtModelName->setText(q->Fields(0).AsString());
    const QString type = q->Fields(1).AsString().trimmed();
    // Entries read code, bar, text, and the stored type is compared with the code alone. If none
    // matches, the current entry stays.
    for (int i = 0; i < fmDicCalType->count(); ++i)
        if (fmDicCalType->itemText(i).section(QLatin1Char('|'), 0, 0) == type)
            fmDicCalType->setCurrentIndex(i);
    edtRemarks->setPlainText(q->Fields(2).AsString());
    cbModelType->setCurrentIndex(q->Fields(3).AsInteger() == -1 ? 1 : 0);
}

// Checks scope, length of remarks and uniqueness of the name, then inserts or updates. Each
// refusal leaves the dialog open, and mrOk is given only after the write has gone through.
void TCombiModelEditForm::btnOkClick()
{
    if (cbModelType->currentIndex() < 0) {
        ShowMessageBox(QStringLiteral("请选择模板范围!"), kCaption);
        return;
    }
    // Company templates are stored under owner -1, the value LoadModelTree and BuildTree look for.
    const QString owner = cbModelType->currentIndex() == 1 ? QStringLiteral("-1") : OperatorNo();
    const QString remarks = edtRemarks->toPlainText();
    // The limit is in encoded bytes. A Chinese character takes two in GBK, so 60 of them make 120
    // and pass, while a 61st is refused.
    if (GbkLength(remarks) > 120) {
        ShowMessageBox(QStringLiteral("备注不能超过120个字!"), kCaption);
        edtRemarks->setFocus();
        return;
    }
    const QString name = edtModelName->text();
    const QString company = CompanyNo();
    // A name must be unique in the whole company, across operators. Leaving out the template's own
    // id lets an edit keep its name.
    auto same = NewQuery(QStringLiteral("select count(*) n from tcombibaseparam where l_company_no = :l_company_no and "
                                        "vc_model_name = :vc_model_name and l_param_id <> :l_param_id"));
    same->ParamByName(QStringLiteral("l_company_no")).Value = company.toLongLong();
    same->ParamByName(QStringLiteral("vc_model_name")).Value = name;
    same->ParamByName(QStringLiteral("l_param_id")).Value = paramId_.toLongLong();
    same->Open();
    if (same->Fields(0).AsInteger() > 0) {
        ShowMessageBox(QStringLiteral("已经存在同名的模板,请重新输入模板名称!"), kCaption);
        edtModelName->setFocus();
        return;
    }
    const QString type = fmDicCalType->currentText().section(QLatin1Char('|'), 0, 0);
    // Date and time come from one reading of the clock, so they cannot fall on two sides of
    // midnight. As integers they lose leading zeros: 09:05:07 is stored as 90507.
    const QDateTime now = QDateTime::currentDateTime();
    const int date = now.toString(QStringLiteral("yyyyMMdd")).toInt(), time = now.toString(QStringLiteral("hhmmss")).toInt();
    std::unique_ptr<TKWQuery> w;
    if (mode_ == QLatin1String("1")) {
        QVariant next;
        // The new id is drawn from the sequence first and then bound like any other value. An
        // insert that fails afterwards leaves a gap in the numbers.
        SelectSqlValue(QStringLiteral("select seqcombiparamid.nextval from dual"), 0, next);
        w = NewQuery(TemplateBlock(QStringLiteral(
            "insert into tcombibaseparam (l_param_id, l_modify_date, l_modify_time, c_cal_type, c_coeficient_class, "
            "vc_remarks, l_fund_id, c_invest_type, vc_stocktype_right, vc_entrdire_right, vc_model_name, vc_model_code, "
            "c_combi_class, l_product_id, vc_permit_busin_class, l_public_param_id, c_futures_invest_type, l_company_no, "
            "l_operator_no) values (:l_param_id, :l_modify_date, :l_modify_time, :c_cal_type, '1', :vc_remarks, -1, "
            "'1', '123', '123', :vc_model_name, 'x', '1', -1, '-1', 0, 'a', :l_company_no, :l_operator_no);")));
        w->ParamByName(QStringLiteral("l_param_id")).Value = next.toLongLong();
        w->ParamByName(QStringLiteral("l_company_no")).Value = company.toLongLong();
        w->ParamByName(QStringLiteral("l_operator_no")).Value = owner.toLongLong();
    } else {
        w = NewQuery(TemplateBlock(QStringLiteral(
            "update tcombibaseparam set l_modify_date = :l_modify_date, l_modify_time = :l_modify_time, vc_remarks = "
            ":vc_remarks, vc_model_name = :vc_model_name, c_cal_type = :c_cal_type where l_param_id = :l_param_id;")));
        w->ParamByName(QStringLiteral("l_param_id")).Value = paramId_.toLongLong();
    }
    // Both statements use these five names, so they are bound once after the branch; a change to
    // either statement must keep them.
    w->ParamByName(QStringLiteral("l_modify_date")).Value = date;
    w->ParamByName(QStringLiteral("l_modify_time")).Value = time;
    w->ParamByName(QStringLiteral("c_cal_type")).Value = type;
    w->ParamByName(QStringLiteral("vc_remarks")).Value = remarks;
    w->ParamByName(QStringLiteral("vc_model_name")).Value = name;
    try {
        w->ExecSQL();
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return;
    }
    done(mrOk);
}

// ---------------------------------------------------------------------------------------

TCombiModelStockAddForm::TCombiModelStockAddForm(QWidget* owner)
    : TTemplateStockAddForm(owner, QStringLiteral("CombiModelStockAddForm"), QStringLiteral("证券权重:"),
                            QStringLiteral("%"), QStringLiteral("0"))
{
    // Percentages from 0 to 100 with up to 8 decimals. Standard notation rules out input such as
    // "1e1". The edit field is the validator's parent and deletes it.
    auto* validator = new QDoubleValidator(0, 100, 8, edtRatio);
    validator->setNotation(QDoubleValidator::StandardNotation);
    edtRatio->setValidator(validator);
}

void TCombiModelStockAddForm::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    FormShow();
}

// Only type 4 takes a weight from the user; for the other types the row is hidden, as
// CalculateRatio derives their weights without it. After a failed query the row stays as it is.
void TCombiModelStockAddForm::FormShow()
{
    try {
        auto q = NewQuery(QStringLiteral("select c_cal_type from tcombibaseparam where l_param_id = :l_param_id"));
        q->ParamByName(QStringLiteral("l_param_id")).Value = ParamId.toLongLong();
        q->Open();
        // isHidden tells whether the row itself was hidden, even when the dialog is not on screen.
        // Testing it keeps the resize from being repeated on a later showing.
        if (q->Fields(0).AsString().trimmed() != QLatin1String("4") && !ratioRow->isHidden()) {
            ratioRow->hide();
            SetClientSize(360, 140 - 24);
        }
    } catch (const KwError& e) {
        ShowMessageBox(QStringLiteral("查询证券模板出错!") + e.message(), kCaption);
    }
    fmCombiStock->setFocus();
}

// Adds one security and clears the inputs for the next; the dialog does not close.
void TCombiModelStockAddForm::btnAddClick()
{
    const QString inter = fmCombiStock->GetInterCode();
    if (inter.isEmpty()) {
        ShowMessageBox(QStringLiteral("证券代码不能为空!"), kCaption);
        return;
    }
    const bool weighed = !ratioRow->isHidden();
    const double weight = weighed ? StrToFloatNoComma(edtRatio->text()) : 0.0;
    // The question about a zero weight is asked only where a weight can be typed. With the row
    // hidden, zero is the normal value and goes in without asking.
    if (weighed && weight == 0 && !ShowYesNoBox(2, QStringLiteral("确定要添加权重为0的证券吗?")))
        return;
    // Percent becomes a fraction with 8 decimals: 12.5 gives "0.12500000", and 0.12345678 is
    // rounded to "0.00123457".
    const QString ratio = QString::number(weight / 100, 'f', 8);
    if (Window)
        Window->AddCombiModelStock(edtModelName->text().section(QLatin1Char('-'), 0, 0), inter, ratio);
    fmCombiStock->Clear();
    edtRatio->setText(QStringLiteral("0"));
    fmCombiStock->setFocus();
}

// ---------------------------------------------------------------------------------------

namespace {

// The import dialog opens at the first width and grows to the second when some rows could not be
// used, giving the log more room.
constexpr int kImportWidth = 559;
constexpr int kImportWideWidth = 891;

}  // namespace

// Adds a read-only log panel beside the import controls of the base form.
TfrmClassPoolimp::TfrmClassPoolimp(QWidget* owner)
    : TTemplateImportForm(owner, QStringLiteral("frmClassPoolimp"), QStringLiteral("模板导入"),
                          ImportInfo("模板导入接口说明:", "  3.交易市场", "  4.权重比例"), kImportWidth)
{
    pnlLog = new QWidget(Client());
    auto* logLayout = new QVBoxLayout(pnlLog);
    redtMemo = new QTextEdit(pnlLog);
    redtMemo->setObjectName(QStringLiteral("redtMemo"));
    redtMemo->setReadOnly(true);
    logLayout->addWidget(redtMemo);
    Row()->addWidget(pnlLog, 1);
}

// The colour is set on every call, so a red line does not tint the ones after it.
void TfrmClassPoolimp::Log(const QString& Text, bool Red)
{
    redtMemo->setTextColor(Red ? Qt::red : Qt::black);
    redtMemo->append(Text);
}

// Turns the sheet's rows into records and sends them to the service in one call. True means the
// service accepted them, even if some rows were left out; false means nothing was accepted.
bool TfrmClassPoolimp::ImportTemplateFile(const QString& Path)
{
    Log(QStringLiteral("开始导入文件:") + Path);
    const std::vector<QStringList> rows = ReadFirstSheet(Path);
    const int count = int(rows.size());
    // "1" appends and "2" replaces. The choice travels in each record, and the service carries it
    // out.
    const QString action = rbAppend->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    Log(QStringLiteral("导入方式为【") + (action == QLatin1String("1") ? QStringLiteral("追加") : QStringLiteral("替换")) +
        QStringLiteral("】"));
    Log(QStringLiteral("读取文件[") + Path + QStringLiteral("]共 ") + QString::number(count) + QStringLiteral(" 条"));
    const QString paramId = Caption.section(QLatin1Char('-'), 0, 0);
    const int date = GetBusinessDate();
    std::vector<TCLASSPOOLIMP> records;
    QStringList failed;
    // Holds inter codes, not the codes as written, so a security named once with its market and
    // once without is still found to be repeated.
    QSet<QString> seen;
    bool twice = false;
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    ForEachCodeRow(rows, [&](int r, const QString& code, const QStringList& row) {
        const auto cell = [&row](int c) { return SheetCell(row, c); };
        const QString market = cell(2);
        QString inter;
        // Gives the inter code, or an empty string when the stock store is absent, the code is
        // unknown in that market, or the type "w" is to be skipped.
        const auto find = [&](const QString& m, bool skipWarrants) {
            const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(m, code) : nullptr;
            if (!s || (skipWarrants && s->StockType && qstrcmp(s->StockType, "w") == 0))
                return QString();
            return s->InterCode ? GbkDecode(QByteArrayView(s->InterCode)) : QString();
        };
        if (!market.isEmpty()) {
            inter = find(market, false);
        } else {
            // Without a market in the sheet, market 1 is tried and then market 2, passing over
            // type "w" in both. A market that is given is taken as it stands, with no second try.
            inter = find(QStringLiteral("1"), true);
            if (inter.isEmpty())
                inter = find(QStringLiteral("2"), true);
        }
        if (inter.isEmpty()) {
            Log(QStringLiteral("第 ") + QString::number(r + 1) + QStringLiteral(" 行数据证券[") + code +
                    QStringLiteral("]有误，检查证券或市场是否正确！"),
                true);
            failed << QString::number(r + 1);
            // Leaves the lambda for this row only. The rows after it are still read, and the
            // failed row number, counted from 1, is listed for the user.
            return;
        }
        const QString weightText = cell(3);
        bool ok = false;
        const double weight = weightText.toDouble(&ok);
        TCLASSPOOLIMP rec;
        rec.l_param_id = int(paramId.toLongLong());
        rec.vc_inter_code = inter;
        // The sheet holds percentages, so 12.5 becomes 0.125. An empty cell or text such as
        // "12.5%" is no number and gives 0, and the security is imported all the same.
        rec.en_ratio = ok ? weight / 100 : 0.0;
        rec.en_adjust_ratio = 0;
        rec.l_date = date;
        rec.c_adjust_flag = QStringLiteral("0");
        rec.l_adjust_date = 0;
        rec.c_stop_flag = QStringLiteral("0");
        rec.c_action = action;
        twice = twice || seen.contains(inter);
        seen.insert(inter);
        records.push_back(rec);
    });
    // A file that names a security twice, or none, imports nothing and the dialog stays.
    if (RefuseFile(twice, records.empty(), QStringLiteral("请检查模板,模板中有相同的证券代码。"),
                   QStringLiteral("请检查模板。")))
        return false;
    TBiz2Packer packer;
    packer.BeginPack();
    packer.AddDataset(QStringLiteral("TCLASSPOOL"));
    {
        // The inner braces end the row packer's life before EndPack closes the packet.
        TObjectRowPacker put(&packer, TCLASSPOOLIMP(), 12);
        for (const TCLASSPOOLIMP& r : records)
            put.Put(r);
    }
    packer.EndPack();
    TBiz2Unpacker reply;
    QString fail;
    const int rc = CallRecordService(QStringLiteral("svc_classpoolimp"), packer, reply, fail);
    if (rc != 0) {
        // a refusal shows its text with its code, a failed call the middleware's text
        if (RecordCallRefused(reply))
            fail = (reply.HasField("ErrMsg") ? reply.FindField("ErrMsg")->AsString() : QString()) + QLatin1Char('[') +
                   QString::number(rc) + QLatin1Char(']');
        ShowMessageBox(QStringLiteral("模板导入出错:") + fail, kCaption);
        return false;
    }
    // Rows that failed were never sent, so the securities already accepted stay imported and the
    // message names only the rows to correct.
    if (failed.isEmpty()) {
        ShowMessageBox(QStringLiteral("模板导入成功。"), kCaption);
    } else {
        SetClientSize(kImportWideWidth, height());
        ShowMessageBox(QStringLiteral("部分证券导入失败,请检查模板第") + failed.join(QLatin1Char(',')) +
                           QStringLiteral("行。"),
                       kCaption);
    }
    return true;
}

}  // namespace orders
