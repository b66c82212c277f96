/*
 * Saves the weights of one account or unit, picked in a tree, as a named template. The caller
 * fills dsAssetStock and sets the company and operator numbers first; showing the dialog builds
 * the tree from the stocks. Confirming gathers the chosen node's stocks into a TCombiModelPublic
 * for SaveModelCombi. That function inserts the head row by SQL, then puts the normalized weights
 * in the shared PendingModelStocks list and calls the service. When the service fails, it tries to
 * delete the head again, because the two writes are separate steps.
 */
#include "orders/combi/frmsavemodelratio.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/combi/modeltemplates.h"
#include "orders/services/instr/instrsupport.h"

#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace orders {

namespace {

// A tree node keeps its unit or account id under this role; btnOkClick reads it back to find the
// node's stocks.
constexpr int kKeyRole = Qt::UserRole + 1;
const QString kPrompt = QStringLiteral("提示");

// Takes back the head inserted by SaveModelCombi once its weights could not be stored. A KwError
// raised here is left to the caller.
void DeleteHead(qint64 Id)
{
    TKWQuery d;
    d.SetSyncReq(true);
    d.SetSQLText(TemplateBlock(QStringLiteral("delete from tcombibaseparam where l_param_id = :l_param_id;")));
    d.ParamByName(QStringLiteral("l_param_id")).Value = Id;
    d.ExecSQL();
}

}  // namespace

// Works in place and keeps the order, which SaveModelCombi relies on to match weights to stock
// lines by index. {2, 6} sums to 8 and becomes {0.25, 0.75}; {1, -1} sums to 0 and becomes {0, 0}
// without a division.
void NormalizeRatios(std::vector<double>& Weights)
{
    double total = 0;
    for (double w : Weights)
        total += w;
    for (double& w : Weights)
        w = total != 0 ? w / total : 0.0;
}

int SaveModelCombi(const TCombiModelPublic& Model, QString& Message)
{
    const qint64 company = Model.CompanyNo.trimmed().toLongLong();
    // Declared outside the try block because the stock lines and the later delete need the same
    // id.
    qint64 id = 0;
    try {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select count(*) n from tcombibaseparam where l_company_no = :l_company_no and "
                                    "vc_model_name = :vc_model_name"));
        q.ParamByName(QStringLiteral("l_company_no")).Value = company;
        q.ParamByName(QStringLiteral("vc_model_name")).Value = Model.ModelName;
        q.Open();
        // A count query yields one row even when nothing matches, so the field can be read without
        // testing for rows. The name has to be new within the company, whichever operator owns the
        // other template.
        if (q.Fields(0).AsInteger() > 0) {
            Message = QStringLiteral("已经存在同名的模板!");
            ShowMessageBox(Message, kPrompt);
            return -1;
        }
        QVariant next;
        // The id is drawn before the insert, since the head and each of its stock lines have to
        // carry it.
        SelectSqlValue(QStringLiteral("select seqcombiparamid.nextval from dual"), 0, next);
        id = next.toLongLong();
        TKWQuery w;
        w.SetSyncReq(true);
        // Name and remarks are bound, never pasted into the statement.
        w.SetSQLText(TemplateBlock(QStringLiteral(
            "insert into tcombibaseparam (l_param_id, l_modify_date, l_modify_time, c_cal_type, c_coeficient_class, "
            "vc_remarks, l_fund_id, c_invest_type, vc_stocktype_right, vc_entrdire_right, vc_model_name, vc_model_code, "
            "c_combi_class, l_product_id, vc_permit_busin_class, l_public_param_id, c_futures_invest_type, l_company_no, "
            "l_operator_no) values (:l_param_id, :l_modify_date, :l_modify_time, '4', '1', :vc_remarks, -1, '1', '123', "
            "'123', :vc_model_name, 'x', '1', -1, '-1', 0, 'a', :l_company_no, :l_operator_no);")));
        w.ParamByName(QStringLiteral("l_param_id")).Value = id;
        w.ParamByName(QStringLiteral("l_modify_date")).Value = GetServerDateNum();
        w.ParamByName(QStringLiteral("l_modify_time")).Value = GetServerTimeNum();
        w.ParamByName(QStringLiteral("vc_remarks")).Value = Model.Remarks;
        w.ParamByName(QStringLiteral("vc_model_name")).Value = Model.ModelName;
        w.ParamByName(QStringLiteral("l_company_no")).Value = company;
        w.ParamByName(QStringLiteral("l_operator_no")).Value = Model.OperatorNo.trimmed().toLongLong();
        w.ExecSQL();
    } catch (const KwError& e) {
        Message = QStringLiteral("保存组合模板出错!") + e.message();
        ShowMessageBox(Message, kPrompt);
        return -1;
    }
    std::vector<double> weights;
    // This is a reference to a list shared with the service call, not a local copy. It is emptied
    // first so that no lines of an earlier save go along.
    TModelStockList& list = PendingModelStocks();
    list.clear();
    for (const QString& line : Model.Stocks) {
        auto s = std::make_unique<TIN_COMBIMODELSTOCKUPDATE>();
        s->l_param_id = int(id);
        s->vc_inter_code = line.section(QLatin1Char('|'), 0, 0);
        // Weights and list entries are pushed in step, so index i means the same stock in both. A
        // line "A|2" gives code A and weight 2.
        weights.push_back(StrToFloatNoComma(line.section(QLatin1Char('|'), 1, 1)));
        list.push_back(std::move(s));
    }
    // Normalizing has to wait until the last line is read, as each ratio depends on the whole sum.
    NormalizeRatios(weights);
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->en_ratio = weights[i];
    QString why;
    // The stock lines are not passed as an argument, so the shared list has to be complete before
    // this call and may be emptied only after it.
    const int rc = CallModelStockService(1, why);
    list.clear();
    if (rc >= 0)
        return 0;
    // A head without its weights is no template: it goes again.
    try {
        DeleteHead(id);
    } catch (const KwError&) {
        // The save is reported failed below either way.
    }
    Message = QStringLiteral("保存组合模板出错!") + why;
    ShowMessageBox(Message, kPrompt);
    return -1;
}

TfrmSaveModelRatio::TfrmSaveModelRatio(QWidget* owner) : TKwForm(owner)
{
    setObjectName(QStringLiteral("frmSaveModelRatio"));
    SetCaption(QStringLiteral("保存方案"));
    auto* layout = new QVBoxLayout(Client());
    auto* title = new QLabel(QStringLiteral("保存方案"), Client());
    auto* subtitle = new QLabel(QStringLiteral("根据当前证券比例生成组合模板"), Client());
    layout->addWidget(title);
    layout->addWidget(subtitle);
    tvAsset = new QTreeWidget(Client());
    tvAsset->setObjectName(QStringLiteral("tvAsset"));
    tvAsset->setHeaderHidden(true);
    layout->addWidget(tvAsset, 1);
    auto* form = new QFormLayout;
    edtName = new QLineEdit(Client());
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setMaxLength(32);
    edtRemarks = new QLineEdit(Client());
    edtRemarks->setObjectName(QStringLiteral("edtRemarks"));
    edtRemarks->setMaxLength(32);
    cbbRange = new QComboBox(Client());
    cbbRange->setObjectName(QStringLiteral("cbbRange"));
    cbbRange->addItems({QStringLiteral("个人方案"), QStringLiteral("公司方案")});
    form->addRow(QStringLiteral("方案名称"), edtName);
    form->addRow(QStringLiteral("备    注"), edtRemarks);
    form->addRow(QStringLiteral("模板范围"), cbbRange);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOk = new QPushButton(QStringLiteral("确定(&O)"), Client());
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("取消"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    SetClientSize(320, 380);
    connect(tvAsset, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node, int) { tvAssetClick(node); });
    // Connected after addItems, because the first item added makes index 0 current and would
    // otherwise raise the name prompt during construction. The result is ignored: an empty name
    // prompts here but does not undo the new range.
    connect(cbbRange, &QComboBox::currentIndexChanged, this, [this](int) { ValidateName(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The tree is filled here and not in the constructor, since dsAssetStock can be set only once the
// dialog object exists.
void TfrmSaveModelRatio::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    FormShow();
}

// Builds one unchecked node per distinct unit or account, in the order of first appearance. Stocks
// of units 7, 7 and 9 give two nodes.
void TfrmSaveModelRatio::FormShow()
{
    tvAsset->clear();
    edtName->setFocus();
    // Without stocks the tree stays empty, so confirming ends at the prompt to choose a node.
    if (dsAssetStock.empty())
        return;
    // Account mode 1 groups by iFundid, the other modes by iAssetId. btnOkClick filters by the
    // same flag, so the node keys and the filter have to stay in agreement.
    byUnit_ = GetCompanyAccountMode() != 1;
    word_ = byUnit_ ? QStringLiteral("单元") : QStringLiteral("账户");
    QSet<int> seen;
    for (const TModelRatioStock& s : dsAssetStock) {
        const int key = byUnit_ ? s.iAssetId : s.iFundid;
        if (seen.contains(key))
            continue;
        seen.insert(key);
        QString caption = FundName(QString::number(s.iFundid), TNameFallback::Code);
        if (byUnit_)
            caption += QLatin1Char('[') + AssetName(QString::number(s.iAssetId), TNameFallback::Code) + QLatin1Char(']');
        auto* node = new QTreeWidgetItem(tvAsset, QStringList{caption});
        node->setData(0, kKeyRole, key);
        // Without this, Qt would toggle the box itself on a click and tvAssetClick would toggle it
        // straight back. Setting a check state below still makes the box appear.
        node->setFlags(node->flags() & ~Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
}

bool TfrmSaveModelRatio::ValidateName()
{
    if (!edtName->text().trimmed().isEmpty())
        return true;
    ShowMessageBox(QStringLiteral("请输入方案名称"), kPrompt);
    edtName->setFocus();
    return false;
}

// Makes the check boxes act as a single choice: a click clears the other nodes, and a click on the
// checked node leaves none checked. Nothing can be chosen before a name is entered.
void TfrmSaveModelRatio::tvAssetClick(QTreeWidgetItem* Node)
{
    if (!Node || !ValidateName())
        return;
    // Read before the loop, which clears this node as well.
    const bool checked = Node->checkState(0) != Qt::Checked;
    for (int i = 0; i < tvAsset->topLevelItemCount(); ++i)
        tvAsset->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    Node->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void TfrmSaveModelRatio::btnOkClick()
{
    if (!ValidateName())
        return;
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < tvAsset->topLevelItemCount() && !chosen; ++i)
        if (tvAsset->topLevelItem(i)->checkState(0) == Qt::Checked)
            chosen = tvAsset->topLevelItem(i);
    if (!chosen) {
        ShowMessageBox(QStringLiteral("请选择") + word_ + QLatin1Char('!'), kPrompt);
        return;
    }
    const int key = chosen->data(0, kKeyRole).toInt();
    TCombiModelPublic model;
    model.ModelName = edtName->text().trimmed();
    model.Remarks = edtRemarks->text();
    // A template holds one weight per security: an account's units holding the same one add up.
    QStringList codes;
    QHash<QString, double> weights;
    for (const TModelRatioStock& s : dsAssetStock)
        if ((byUnit_ ? s.iAssetId : s.iFundid) == key) {
            // Tested before the addition, because operator[] creates the missing entry with 0. The
            // list keeps the order of first appearance, which QHash does not. A 0.2, B 0.5, A 0.1
            // gives the codes A, B with the sums 0.3 and 0.5.
            if (!weights.contains(s.vc_inter_code))
                codes << s.vc_inter_code;
            weights[s.vc_inter_code] += s.en_power;
        }
    // Fifteen digits drop the binary rounding tail: 0.1 + 0.2 is written as 0.3. SaveModelCombi
    // splits the line at the bar again.
    for (const QString& code : std::as_const(codes))
        model.Stocks << code + QLatin1Char('|') + QString::number(weights.value(code), 'g', 15);
    model.OperatorNo = cbbRange->currentIndex() == 1 ? QStringLiteral("-1") : operatorNo_;
    model.CompanyNo = companyNo_;
    QString message;
    // SaveModelCombi has already shown its message, so the dialog just stays open for another try,
    // for instance under a new name.
    if (SaveModelCombi(model, message) != 0)
        return;
    ShowMessageBox(QStringLiteral("模板保存成功！"), kPrompt);
    accept();
}

}  // namespace orders
