/*
 * Loads, stores and deletes dimension layers, and decides whether a layer may be changed or is in
 * use by risk rules. Reads go through queries; writes travel as one record to a service through
 * SendDimLayer, which shows a failure to the user and does not return it. CanModify fetches the
 * rules that use a layer and lets IContainAccount judge whether its accounts still cover them.
 * Saving and deleting do not ask these checks, so callers have to do so first. Each factory makes
 * its implementation at the first request and hands out the same one afterwards.
 */
#include "risk/dimensions/dimlayer.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/middleware/layouts/riskinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"

#include <QVariant>

namespace risk {

namespace {

// An account list holding this entry covers every account.
const QString kAllAccounts = QStringLiteral("-1");
// For this account type the rules' fund ids are compared, for others their layer ids.
const QString kFundAccountType = QStringLiteral("1");
constexpr int kUsedByRiskRetries = 20;

QString Field(TKwDataSet& Q, const char* Name)
{
    return Q.FieldByName(QLatin1StringView(Name)).AsString();
}

// One call of "svc_dimlayeroperator"; a failed call or a refusal is shown after the prefix.
void SendDimLayer(const RIN_DIMLAYER& Record, const QString& FailPrefix)
{
    TBiz2Packer packer;
    const TInterfaceRecord* rows[] = {&Record};
    orders::PackRecords(rows, packer);
    TBiz2Unpacker reply;
    QString failText;
    // A failed call is shown with the service's own text. A call that succeeds but brings back no
    // dataset is treated as a failure too, with a fixed text.
    if (CallRecordService(QStringLiteral("svc_dimlayeroperator"), packer, reply, failText) != 0)
        ShowMessageBox(FailPrefix + failText, QStringLiteral("提示"));
    else if (reply.GetDatasetCount() == 0)
        ShowMessageBox(FailPrefix + QStringLiteral("应答中没有ErrCode"), QStringLiteral("提示"));
}

class TDimLayerDAO final : public IDimLayerDAO {
public:
    // The query gives one row per account with the layer's own columns on each. The head is read
    // from the first row and the loop then collects the ids, starting with that same row. Returns
    // null when the layer has no row.
    std::unique_ptr<TDimensionLayer> GetDimLayer(int DimLayerId) override
    {
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetQueryName(QStringLiteral("STOCKPOOL_DimensionLayer"));
        q.SetQueryCondition(QStringLiteral("l_dimlayer_id=") + QString::number(DimLayerId));
        q.Open();
        q.First();
        if (q.Eof())
            return nullptr;
        auto layer = std::make_unique<TDimensionLayer>();
        layer->Date = int(q.FieldByName(QStringLiteral("l_date")).AsInteger());
        layer->DimLayerId = int(q.FieldByName(QStringLiteral("l_dimlayer_id")).AsInteger());
        layer->DimLayerName = Field(q, "vc_dimlayer_name");
        layer->AccountSelectType = Field(q, "c_account_select_type");
        layer->AccountType = Field(q, "c_account_type");
        layer->CompanyNo = int(q.FieldByName(QStringLiteral("l_company_no")).AsInteger());
        for (; !q.Eof(); q.Next())
            if (!q.FieldByName(QStringLiteral("vc_account_id")).IsNull())
                layer->Accounts << Field(q, "vc_account_id");
        return layer;
    }

    void SaveDimLayer(const TDimensionLayer& Layer) override
    {
        RIN_DIMLAYER r;
        r.l_date = Layer.Date;
        r.l_dimlayer_id = Layer.DimLayerId;
        r.vc_dimlayer_name = Layer.DimLayerName;
        r.c_account_select_type = Layer.AccountSelectType;
        r.c_account_type = Layer.AccountType;
        r.l_company_no = Layer.CompanyNo;
        // The whole list: the back office keeps every account however long it grows.
        r.vc_account_ids = Layer.Accounts.join(QLatin1Char(','));
        // Action 1 covers both adding and changing; a DimLayerId of 0 marks a new layer. Here the
        // id also chooses the wording of the failure message.
        r.l_action = 1;
        SendDimLayer(r, Layer.DimLayerId == 0 ? QStringLiteral("新增维度操作失败:") : QStringLiteral("修改维度操作失败:"));
    }

    void DeleteDimLayer(int DimLayerId) override
    {
        // Only the id and action 2 are filled in, the other fields keep their defaults.
        RIN_DIMLAYER r;
        r.l_dimlayer_id = DimLayerId;
        r.l_action = 2;
        SendDimLayer(r, QStringLiteral("删除维度操作失败:"));
    }
};

// The order of the four fields must match the header lines in IsUsedByRisk and CanModify, and both
// queries must deliver these column names.
QString RuleLine(TKwDataSet& Q)
{
    return Field(Q, "l_risk_id") + QLatin1Char('|') + Field(Q, "vc_summary") + QLatin1Char('|') + Field(Q, "l_dim_id") +
           QLatin1Char('|') + Field(Q, "vc_trade_name");
}

class TCanEditDimLayer final : public ICanEditDimLayer {
public:
    // Lists every rule parameter that refers to a dimension of the layer, so a rule using two of
    // its dimensions appears twice. Message stays empty when there is none.
    bool IsUsedByRisk(int DimLayerId, QString& Message) override
    {
        Message.clear();
        const QString sql = QStringLiteral(
                                "select a.l_serial_no l_risk_id, a.vc_summary, c.l_serial_id l_dim_id, c.vc_trade_name "
                                "from triskcontrol a, triskcontrolparam b, ttradetypes c "
                                "where a.l_serial_no = b.l_serial_no and b.c_param_type = 'E' "
                                "and b.vc_param_value = to_char(c.l_serial_id) and c.l_dimlayer_id = ") +
                            QString::number(DimLayerId) + QStringLiteral(" order by a.l_serial_no, c.l_serial_id");
        QVariant first;
        // The single value is not used. The call leaves its result in the shared query, which is
        // walked next, so nothing else may use that query in between.
        SelectSqlValue(sql, kUsedByRiskRetries, first);
        TKwDataSet& q = SharedQuery();
        bool used = false;
        for (q.First(); !q.Eof(); q.Next()) {
            if (!used)
                Message = QStringLiteral("以下股票池被风控使用:\r\n风控序号|风控说明|维度序号|维度名称");
            used = true;
            Message += QStringLiteral("\r\n") + RuleLine(q);
        }
        return used;
    }

    // Judges the edited layer as passed in, not the stored one, against the rules that use it. A
    // new layer, with id 0, cannot be in use yet and passes at once.
    bool CanModify(const TDimensionLayer& Layer, QString& Message) override
    {
        Message.clear();
        if (Layer.DimLayerId == 0)
            return true;
        TKWQuery q;
        q.SetSyncReq(true);
        q.SetQueryName(QStringLiteral("STOCKPOOL_CanModifyDimLayer"));
        q.SetQueryCondition(QStringLiteral("l_dimlayer_id=") + QString::number(Layer.DimLayerId));
        q.Open();
        q.First();
        if (q.Eof())
            return true;
        // The header comes before any row is judged, so a passing layer may still carry it.
        Message = QStringLiteral("下列风控使用了当前维度层次下的维度，并且它们涉及的账户不完全包含在修改后的账户列表中: "
                                 "\r\n风控序号|风控说明|涉及的维度序号|维度名称");
        IContainAccount& cover = GetContainAccountFactory().GetDAO();
        for (; !q.Eof(); q.Next()) {
            const bool covered = Layer.AccountType == kFundAccountType
                                     ? cover.ContainsFunds(Layer, Field(q, "vc_fund_ids"))
                                     : cover.ContainsAccounts(Layer, Field(q, "vc_layer_ids"));
            if (!covered) {
                Message += QStringLiteral("\r\n") + RuleLine(q);
                // Stops at the first rule not covered, so Message names one rule even if more
                // would fail.
                return false;
            }
        }
        return true;
    }
};

// Compares whole ids, so "1" is not found in a list holding only "10". Empty Ids split into one
// empty id, which a list of real ids does not contain, and the result is false.
bool AllIn(const QStringList& List, const QString& Ids)
{
    for (const QString& id : Ids.split(QLatin1Char(',')))
        if (!List.contains(id))
            return false;
    return true;
}

class TContainAccount final : public IContainAccount {
public:
    bool ContainsFunds(const TDimensionLayer& Layer, const QString& Ids) override
    {
        // Comes first, so an empty list covers nothing, whatever the account type.
        if (Layer.Accounts.isEmpty())
            return false;
        // For an account type other than funds this answers true without comparing. CanModify does
        // not get here with such a layer, as it sends those to ContainsAccounts.
        if (Layer.AccountType != kFundAccountType || Layer.Accounts.contains(kAllAccounts))
            return true;
        return AllIn(Layer.Accounts, Ids);
    }
    bool ContainsAccounts(const TDimensionLayer& Layer, const QString& Ids) override
    {
        // With accounts 11 and 12, the ids "11,12" are covered and "11,13" are not; adding "-1" to
        // the list covers both.
        return Layer.Accounts.contains(kAllAccounts) || (!Layer.Accounts.isEmpty() && AllIn(Layer.Accounts, Ids));
    }
};

// Impl comes first so that callers name it alone, while Dao is deduced from the slot. The slot
// keeps ownership, so the reference lives as long as the factory.
template <typename Impl, typename Dao>
Dao& MakeOnce(std::unique_ptr<Dao>& Slot)
{
    if (!Slot)
        Slot = std::make_unique<Impl>();
    return *Slot;
}

}  // namespace

// A new layer starts with the current business date; GetDimLayer replaces it with the stored one.
TDimensionLayer::TDimensionLayer() : Date(GetBusinessDate()) { }

void TDimensionLayer::Assign(const TDimensionLayer* Source)
{
    // A null source or the layer itself leaves everything unchanged.
    if (Source && Source != this)
        *this = *Source;
}

// The account list is left out, so two layers that differ only in their accounts give the same
// text.
QString TDimensionLayer::ToText() const
{
    return QStringLiteral("[ 日期=") + QString::number(Date) + QStringLiteral(" ,维度层次序号=") +
           QString::number(DimLayerId) + QStringLiteral(" ,维度层次名称=") + DimLayerName +
           QStringLiteral(" ,帐户选择类型=") + AccountSelectType + QStringLiteral(" ,账户类型=") + AccountType +
           QStringLiteral(" ,所属公司=") + QString::number(CompanyNo) + QStringLiteral(" ]");
}

// Accounts are compared in order as well: the same ids in another sequence make the layers
// unequal.
bool DimLayersEqual(const TDimensionLayer& A, const TDimensionLayer& B)
{
    return A.Date == B.Date && A.DimLayerId == B.DimLayerId && A.DimLayerName == B.DimLayerName &&
           A.AccountType == B.AccountType && A.AccountSelectType == B.AccountSelectType && A.CompanyNo == B.CompanyNo &&
           A.Accounts == B.Accounts;
}

IDimLayerDAO& TDimLayerDAOFactory::GetDAO()
{
    return MakeOnce<TDimLayerDAO>(dao_);
}

ICanEditDimLayer& TCanEditDimLayerFactory::GetDAO()
{
    return MakeOnce<TCanEditDimLayer>(dao_);
}

IContainAccount& TContainAccountFactory::GetDAO()
{
    return MakeOnce<TContainAccount>(dao_);
}

// Never freed: callers may still hold the interfaces while the library unloads.
TDimLayerDAOFactory& GetDimLayerDAOFactory()
{
    // Made at the first call; C++ guarantees that a local static is initialised once even if
    // several threads arrive together.
    static auto* factory = new TDimLayerDAOFactory;
    return *factory;
}

TCanEditDimLayerFactory& GetCanEditDimLayerFactory()
{
    static auto* factory = new TCanEditDimLayerFactory;
    return *factory;
}

TContainAccountFactory& GetContainAccountFactory()
{
    static auto* factory = new TContainAccountFactory;
    return *factory;
}

}  // namespace risk
