/*
 * Runs the dialog that adds a stock pool or modifies one. The constructor builds the widgets and
 * reads the layer setting, Prepare loads the mode, rights and current tree row into them, and Save
 * checks the input, fills a RIN_STOCKPOOL and hands it to CallPoolService. Prepare has to run
 * before Save, since Save relies on the mode, level and tree it stores. Field reads the tree's
 * current record at the moment of the call, so that record must stay put while the dialog is open.
 */
#include "risk/stockpool/frmaddbasestockpool.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "risk/dimensions/dimlayer.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/poolservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace risk {

namespace {

// Joins the name=value parts of a query condition that has more than one, as in CheckInput.
const QChar kSep(0x01);
// Largest stock limit CheckInput accepts. Its message spells out 500 as text, so the two have to
// change together.
constexpr int kMaxPoolSize = 500;
constexpr int kNameLimit = 32;  // characters; a name must stay below

// The key of a "key|text" item; empty without a choice.
QString ItemKey(const QComboBox* box)
{
    // "2|取并集" gives "2" and "-1|不隶属于任何股票池" gives "-1". Save turns the empty result into its own
    // defaults.
    return box->currentIndex() < 0 ? QString() : box->currentText().section(QLatin1Char('|'), 0, 0);
}

}  // namespace

// setupUi comes first because the end of this constructor already touches pnlCompany. A failed
// settings query is logged and does not stop the dialog from opening.
TfrmAddBaseStockPool::TfrmAddBaseStockPool(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    QString company;
    GetCurrentCompanyNo(company);
    {
        // The inner block ends the cache reference before the synchronous query below starts.
        // Without a store or a matching company the account mode stays empty.
        TMemStoreRef<ICompanyinfo> companies("Companyinfo");
        const RCompanyinfo* c = companies.get() ? companies->GetCompany(int(StrToIntNoComma(company))) : nullptr;
        accountMode_ = c ? CacheText(c->AccountMode) : QString();
    }
    // The layer switch is a company setting of the pools (the company cache has none).
    try {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetQueryName(QStringLiteral("STOCKPOOL_DIMENSION"));
        q.Open();
        layerSwitch_ = q.FieldByName(QStringLiteral("c_dimlayer_flag")).AsString();
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("取股票池设置失败:") + e.message(), 1);
    }
    // After a failed query layerSwitch_ is still empty, so the company panel is hidden then as
    // well.
    if (layerSwitch_ != QLatin1String("1"))
        pnlCompany->hide();
}

void TfrmAddBaseStockPool::setupUi()
{
    setObjectName(QStringLiteral("frmAddBaseStockPool"));
    SetCaption(QStringLiteral("股票池编辑"));
    auto* root = new QVBoxLayout(Client());
    auto* form = new QFormLayout;
    edtName = new QLineEdit(Client());
    edtName->setObjectName(QStringLiteral("edtName"));
    edtName->setPlaceholderText(QStringLiteral("股票池名称"));
    edtNo = new QLineEdit(Client());
    edtNo->setObjectName(QStringLiteral("edtNo"));
    edtNo->setMaxLength(8);
    edtRemark = new QLineEdit(Client());
    edtRemark->setObjectName(QStringLiteral("edtRemark"));
    edtRemark->setMaxLength(64);
    form->addRow(QStringLiteral("名称:"), edtName);
    form->addRow(QStringLiteral("代码:"), edtNo);
    form->addRow(QStringLiteral("备注:"), edtRemark);
    auto* types = new QHBoxLayout;
    rbNorm = new QRadioButton(QStringLiteral("投资推荐股票池"), Client());
    rbNorm->setObjectName(QStringLiteral("rbNorm"));
    rbLimit = new QRadioButton(QStringLiteral("投资限制股票池"), Client());
    rbLimit->setObjectName(QStringLiteral("rbLimit"));
    rbStop = new QRadioButton(QStringLiteral("投资禁止股票池"), Client());
    rbStop->setObjectName(QStringLiteral("rbStop"));
    for (QRadioButton* r : {rbNorm, rbLimit, rbStop}) {
        types->addWidget(r);
        // clicked fires for user clicks and not for setChecked, which is why Prepare calls
        // UpdateCompanyPool itself after choosing a button.
        connect(r, &QRadioButton::clicked, this, [this] { UpdateCompanyPool(); });
    }
    form->addRow(types);
    edtFundName = new QLineEdit(Client());
    edtFundName->setObjectName(QStringLiteral("edtFundName"));
    edtFundName->setReadOnly(true);
    form->addRow(QStringLiteral("适用层次:"), edtFundName);
    root->addLayout(form);

    pnlCompany = new QWidget(Client());
    pnlCompany->setObjectName(QStringLiteral("pnlCompany"));
    auto* company = new QFormLayout(pnlCompany);
    company->setContentsMargins(0, 0, 0, 0);
    cmbCompanyPool = new QComboBox(pnlCompany);
    cmbCompanyPool->setObjectName(QStringLiteral("cmbCompanyPool"));
    cbbCompanyRelation = new QComboBox(pnlCompany);
    cbbCompanyRelation->setObjectName(QStringLiteral("cbbCompanyRelation"));
    // These items are fixed for the dialog's life and Prepare merely moves the index, while the
    // list of cmbCompanyPool is rebuilt there. The part before the bar is what Save sends, so it
    // must stay a plain key.
    cbbCompanyRelation->addItems({QStringLiteral("1|替换"), QStringLiteral("2|取并集"), QStringLiteral("3|取交集")});
    company->addRow(QStringLiteral("从属股票池:"), cmbCompanyPool);
    company->addRow(QStringLiteral("与公司同类型股票池关系:"), cbbCompanyRelation);
    root->addWidget(pnlCompany);

    auto* limit = new QHBoxLayout;
    chkLimitStockCount = new QCheckBox(QStringLiteral("股票数量限制在"), Client());
    chkLimitStockCount->setObjectName(QStringLiteral("chkLimitStockCount"));
    edtStockCount = new QLineEdit(QStringLiteral("0"), Client());
    edtStockCount->setObjectName(QStringLiteral("edtStockCount"));
    // The validator just keeps the text numeric. The accepted range of 1 to 500 is enforced in
    // CheckInput, which can explain the refusal.
    edtStockCount->setValidator(new QIntValidator(0, 999999, edtStockCount));
    edtStockCount->setEnabled(false);
    limit->addWidget(chkLimitStockCount);
    limit->addWidget(edtStockCount);
    limit->addWidget(new QLabel(QStringLiteral("只以内"), Client()));
    limit->addStretch();
    root->addLayout(limit);

    AddOkCancelRow(root, Client(), btnOK, btnCancel);

    connect(edtName, &QLineEdit::editingFinished, this, [this] { edtName->setText(edtName->text().trimmed()); });
    // Names of 32 characters or more are refused as they are typed.
    connect(edtName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // textEdited reports user edits and not setText, so the correction does not call this
        // handler again. A pasted text of 40 characters is cut to 31.
        if (text.trimmed().size() >= kNameLimit) {
            edtName->setText(text.trimmed().left(kNameLimit - 1));
            ShowMessageBox(QStringLiteral("股票池名称最大长度31个字(汉字、英文)!"), QStringLiteral("提示"));
        }
    });
    for (QLineEdit* e : {edtRemark, edtNo})
        connect(e, &QLineEdit::editingFinished, this, [this] { edtRemark->setText(edtRemark->text().trimmed()); });
    // Unticking puts the count back to "0". Save sends that number whatever the box says, and
    // Prepare reads a stored value below 1 as no limit.
    connect(chkLimitStockCount, &QCheckBox::toggled, this, [this](bool on) {
        edtStockCount->setEnabled(on);
        if (!on)
            edtStockCount->setText(QStringLiteral("0"));
    });
    // OK goes through Save, which closes the dialog itself, so a refused input leaves it open.
    connect(btnOK, &QPushButton::clicked, this, [this] { Save(); });
}

// Returns an empty string when there is no dataset, it is closed or it has no rows. Callers that
// convert with toInt then get 0 instead of an error.
QString TfrmAddBaseStockPool::Field(const char* Name) const
{
    return tree_ && tree_->Active() && !tree_->IsEmpty() ? tree_->FieldByName(QString::fromLatin1(Name)).AsString()
                                                         : QString();
}

// The steps depend on each other: the type buttons are set before UpdateCompanyPool, which looks
// at rbNorm, and that runs before the parent pool is selected, which needs the combo's enabled
// state. The dataset pointer is kept and read again by CheckInput, NameTaken and Save, so it must
// outlive them. The caption suffix is appended to the present caption, so a second call on the
// same dialog would add another.
void TfrmAddBaseStockPool::Prepare(bool AddMode, int CompanyRelation, const QString& Rights, TKwDataSet* TreeDataset,
                                   int Level)
{
    addMode_ = AddMode;
    companyRelation_ = CompanyRelation;
    rights_ = Rights;
    tree_ = TreeDataset;
    level_ = Level;
    try {
        const int fund = Field("l_fund_id").toInt();
        // -1 stands for the whole company and -999 for a dimension layer, whose name comes from
        // l_dimlayer_id. Other values are looked up as a fund. A layer that is not found leaves
        // the field blank.
        if (fund == -1) {
            edtFundName->setText(QStringLiteral("全公司"));
        } else if (fund == -999) {
            const std::unique_ptr<TDimensionLayer> layer = GetDimLayerDAOFactory().GetDAO().GetDimLayer(
                Field("l_dimlayer_id").toInt());
            edtFundName->setText(layer ? layer->DimLayerName : QString());
        } else {
            edtFundName->setText(FundName(fund));
        }

        // "X" is the limit pool, "Y" the stop pool, and anything else falls to the recommended
        // one. Save writes the same letters, so both mappings have to agree.
        const QString type = Field("c_stockpool_type");
        (type == QLatin1String("X") ? rbLimit : type == QLatin1String("Y") ? rbStop : rbNorm)->setChecked(true);
        // The type is fixed once a pool exists: the buttons are locked, and Save fills
        // c_stockpool_type when adding alone.
        if (!addMode_) {
            for (QRadioButton* r : {rbNorm, rbLimit, rbStop})
                r->setEnabled(false);
        } else {
            // The digits 2, 3 and 4 in the rights string open the three types. With "34" rbNorm is
            // disabled and the loop below picks rbLimit, the first one open. If none is open, the
            // type taken from the tree row stays checked.
            rbNorm->setEnabled(rights_.contains(QLatin1Char('2')));
            rbLimit->setEnabled(rights_.contains(QLatin1Char('3')));
            rbStop->setEnabled(rights_.contains(QLatin1Char('4')));
            for (QRadioButton* r : {rbNorm, rbLimit, rbStop})
                if (r->isEnabled()) {
                    r->setChecked(true);
                    break;
                }
        }

        // The list is loaded for relation 1 and stays empty otherwise. The first item added to an
        // empty combo becomes current, so a new recommended pool starts with "-1", no parent pool.
        cmbCompanyPool->clear();
        if (companyRelation_ == 1) {
            QString company;
            GetCurrentCompanyNo(company);
            TKWQuery q;
            q.SetSyncReq(true);
            q.SetQueryName(QStringLiteral("STOCKPOOL_POOLINITDATA"));
            q.SetQueryCondition(QStringLiteral("l_company_no=") + QString::number(StrToIntNoComma(company)));
            q.Open();
            cmbCompanyPool->addItem(QStringLiteral("-1|不隶属于任何股票池"));
            for (q.First(); !q.Eof(); q.Next())
                cmbCompanyPool->addItem(q.FieldByName(QStringLiteral("l_serial_id")).AsString() + QLatin1Char('|') +
                                        q.FieldByName(QStringLiteral("vc_trade_name")).AsString());
        }
        // Must follow both the choice of type and the filling of the list, as it may clear the
        // index that the first addItem set.
        UpdateCompanyPool();

        chkLimitStockCount->setChecked(false);
        edtStockCount->setText(QStringLiteral("0"));
        if (addMode_) {
            SetCaption(Caption() + QStringLiteral("- 新增"));
            edtName->clear();
            edtNo->clear();
            edtRemark->clear();
        } else {
            SetCaption(Caption() + QStringLiteral("- 修改"));
            // Kept so that NameTaken can let a pool keep its own name.
            originalName_ = Field("VC_TRADE_NAME");
            edtName->setText(originalName_);
            edtNo->setText(Field("vc_trade_no"));
            edtRemark->setText(Field("vc_remarks"));
            const int limit = Field("l_max_amount").toInt();
            // A stored amount of 0 or less means no limit and leaves the box unticked with "0". An
            // amount of 200 ticks the box, which enables the edit, and shows 200.
            if (limit >= 1) {
                chkLimitStockCount->setChecked(true);
                edtStockCount->setText(QString::number(limit));
            }
            // When the combo is disabled its index has to stay at -1, otherwise Save would send a
            // parent for a pool that may not have one.
            if (cmbCompanyPool->isEnabled())
                SelectComboItemByKey(cmbCompanyPool, Field("l_company_id"));
        }

        // A company-wide pool has no relation to choose. The disabled combo makes CheckInput skip
        // it and Save fall back to "1". For other pools the empty index forces a deliberate choice
        // when adding.
        if (fund == -1) {
            cbbCompanyRelation->setCurrentIndex(-1);
            cbbCompanyRelation->setEnabled(false);
        } else {
            cbbCompanyRelation->setEnabled(true);
            cbbCompanyRelation->setCurrentIndex(-1);
            if (!addMode_)
                SelectComboItemByKey(cbbCompanyRelation, Field("C_COMPANY_RALATION"));
        }
        chkLimitStockCount->setEnabled(HasMenuRight(QStringLiteral("6001"), QStringLiteral("5"), true));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("添加或修改股票池时初始化错误:") + e.message(), 1);
        ShowMessageBox(QStringLiteral("添加或修改股票池时初始化错误!"), QStringLiteral("提示"));
    }
}

void TfrmAddBaseStockPool::UpdateCompanyPool()
{
    // Only a recommended pool hangs under a company pool, and only with relation 1.
    const bool on = companyRelation_ == 1 && rbNorm->isChecked();
    // Clearing the index makes Save send -1 as the parent. Switching back to the recommended type
    // does not restore the earlier choice, so CheckInput then asks for one.
    if (!on)
        cmbCompanyPool->setCurrentIndex(-1);
    cmbCompanyPool->setEnabled(on);
}

// The result is false in every case, so a check can show its message and leave with one return
// statement. Focus may be null.
bool TfrmAddBaseStockPool::Refuse(const QString& Text, QWidget* Focus)
{
    ShowMessageBox(Text, QStringLiteral("提示"));
    if (Focus)
        Focus->setFocus();
    return false;
}

// Stops at the first problem, so the user sees one message at a time. Combos that are disabled do
// not count as missing input. An error thrown by the query below is not caught here but in Save.
bool TfrmAddBaseStockPool::CheckInput()
{
    if (edtName->text().trimmed().isEmpty())
        return Refuse(QStringLiteral("请输入股票池名称!"), edtName);
    if (cmbCompanyPool->isEnabled() && cmbCompanyPool->currentIndex() < 0)
        return Refuse(QStringLiteral("请选择从属股票池!"), cmbCompanyPool);
    if (cbbCompanyRelation->isEnabled() && cbbCompanyRelation->currentIndex() < 0)
        return Refuse(QStringLiteral("请选择与公司同类型股票池关系!"), cbbCompanyRelation);
    if (chkLimitStockCount->isChecked()) {
        // Empty or unreadable text converts to 0 and is refused by the next test.
        const int count = edtStockCount->text().trimmed().toInt();
        if (count <= 0)
            return Refuse(QStringLiteral("请设置股票池的最大股票数量!"), edtStockCount);
        if (count > kMaxPoolSize)
            return Refuse(QStringLiteral("请股票池的最大股票数量不能超过500!"), edtStockCount);
        // An existing pool may already hold stocks, so its limit cannot go below that count: with
        // 120 held, 100 is refused and 120 passes. A new pool has nothing to compare with. The
        // query picks the pool by fund and serial id, and an empty answer counts as 0.
        if (!addMode_) {
            TKWQuery q;
            q.SetSyncReq(true);
            q.SetQueryName(QStringLiteral("STOCKPOOL_POOLCHECKINPUT"));
            q.SetQueryCondition(QStringLiteral("l_fund_id=") + QString::number(Field("l_fund_id").toInt()) + kSep +
                                QStringLiteral("l_serial_id=") + QString::number(Field("l_serial_id").toInt()));
            q.Open();
            const QString current = q.FieldByName(QStringLiteral("A")).AsString();
            if (count < current.toInt())
                return Refuse(
                    QStringLiteral("设置的股票池股票数量限制不能小于股票池当前已有股票数量!\r\n\r\n股票池中现在共有股票 ") +
                        current + QStringLiteral(" 只！"),
                    edtStockCount);
        }
    }
    return true;
}

// Compares the exact text with the rows of the tree dataset, whatever their parent, so a name used
// in another branch is taken too. The loop reads by row index and calls no First or Next, since
// Field depends on the current record. Without an open dataset no name counts as taken.
bool TfrmAddBaseStockPool::NameTaken(const QString& Name)
{
    if (!tree_ || !tree_->Active())
        return false;
    // An unchanged name would otherwise match the pool's own row.
    if (!addMode_ && Name == originalName_)
        return false;
    const int name = tree_->FieldByName(QStringLiteral("VC_TRADE_NAME")).Index();
    for (int i = 0; i < tree_->RecordCount(); ++i)
        if (tree_->ValueAt(i, name).toString() == Name) {
            ShowMessageBox(QStringLiteral("存在同名股票池或维度，请重新输入！"), QStringLiteral("提示"));
            return true;
        }
    return false;
}

void TfrmAddBaseStockPool::Save()
{
    try {
        // NameTaken runs after CheckInput has passed, so the user does not get two messages for
        // one click.
        if (!CheckInput() || NameTaken(edtName->text().trimmed()))
            return;
        // A disabled or empty parent combo gives an empty key, sent as -1, the same value as the
        // list's own "no parent" item.
        const QString parentPool = ItemKey(cmbCompanyPool).isEmpty() ? QStringLiteral("-1") : ItemKey(cmbCompanyPool);
        const QString relation = ItemKey(cbbCompanyRelation).isEmpty() ? QStringLiteral("1") : ItemKey(cbbCompanyRelation);
        RIN_STOCKPOOL row;
        row.vc_trade_name = edtName->text().trimmed();
        row.vc_trade_no = edtNo->text().trimmed();
        row.vc_remarks = edtRemark->text();
        row.l_max_amount = edtStockCount->text().trimmed().toInt();
        row.l_company_id = parentPool.toInt();
        row.c_company_ralation = relation;
        row.l_fund_id = Field("l_fund_id").toInt();
        if (addMode_) {
            row.l_action = 1;
            row.c_stockpool_type = rbStop->isChecked()    ? QStringLiteral("Y")
                                   : rbLimit->isChecked() ? QStringLiteral("X")
                                                          : QStringLiteral("1");
            // A new pool goes to the top when its level is 1 or the current row has no
            // c_trade_type; it then gets parent -1 and root 0. Otherwise the row becomes its
            // parent: a row with serial 42 and root 7 gives parent 42 and root 7.
            const bool top = level_ == 1 || Field("c_trade_type").isEmpty();
            row.l_parent_id = top ? -1 : Field("l_serial_id").toInt();
            row.l_root_id = top ? 0 : Field("l_root_id").toInt();
            row.l_dimlayer_id = Field("l_dimlayer_id").toInt();
            QString op, company;
            GetOperatorNo(op);
            GetCurrentCompanyNo(company);
            row.l_operator_no = op.toInt();
            row.l_company_no = int(StrToIntNoComma(company));
        } else {
            // A modification names the existing row by its serial id and repeats its root and
            // level. Type, parent, layer, operator and company are not filled in for this action.
            row.l_action = 2;
            row.l_serial_id = Field("l_serial_id").toInt();
            row.l_root_id = Field("l_root_id").toInt();
            row.l_level = level_;
        }
        // On failure the dialog stays open with the input intact, so the user can correct it and
        // try again.
        if (!CallPoolService({row}, addMode_ ? QStringLiteral("新增股票池出错:") : QStringLiteral("修改股票池出错:")))
            return;
        done(mrOk);
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("维护股票池失败!") + e.message(), 1);
        ShowMessageBox(QStringLiteral("维护股票池失败!"), QStringLiteral("提示"));
    }
}

}  // namespace risk
