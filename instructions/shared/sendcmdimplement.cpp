/*
 * Gives orders::BuildDirectCashTransfer a table of callbacks for SQL, cached names, parameters and
 * service calls, and reduces its answer to a bool. SendCashTransferCommand makes a sender for each
 * call, and Send builds the table and passes it on. The OpenDataSet callback captures the sender
 * and uses its query_, so the table must not be used once the sender is gone.
 */
#include "instructions/shared/sendcmdimplement.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/data/query/kwdataset.h"

#include <exception>

namespace instructions {

namespace {

// A null cache pointer becomes an empty string instead of reaching the decoder.
QString CacheText(const char* gbk)
{
    return gbk ? GbkDecode(gbk) : QString();
}

}  // namespace

TSendCmdImplement::TSendCmdImplement() : query_(std::make_unique<TKwDataSet>()), spare_(std::make_unique<TKwDataSet>()) { }

TSendCmdImplement::~TSendCmdImplement() = default;

orders::TCashTransferCallbacks TSendCmdImplement::Callbacks()
{
    orders::TCashTransferCallbacks c;
    // Every call reuses the one query_, so opening a second statement replaces the rows of the
    // first. The returned pointer stays owned by the sender.
    c.OpenDataSet = [this](const QString& Sql) {
        query_->Close();
        query_->SetSQLText(Sql);
        query_->Open();
        return query_.get();
    };
    // A negative result is raised as an error carrying the statement, so the 0 returned here
    // always means success.
    c.ExecuteSql = [](const QString& Sql) {
        if (ExecuteSQL(Sql, 20) < 0)
            throw KwError(QStringLiteral("执行SQL出错：") + Sql);
        return 0;
    };
    c.Reserved1 = [] {};
    c.Reserved2 = [] {};
    // P is filled only when the portfolio is found; with no cache or an unknown id it is left
    // untouched and the answer is false.
    c.PortfolioLookup = [](int CombiId, orders::TCashTransferPortfolio& P) {
        TMemStoreRef<ICombi> combis("Combi");
        const RCombi* combi = combis.get() ? combis->GetCombi(CombiId) : nullptr;
        if (!combi)
            return false;
        P.CombiName = CacheText(combi->CombiName);
        P.AssetId = combi->AssetId;
        P.FundId = combi->FundId;
        P.AssetName = AssetName(combi->AssetId);
        P.FundName = FundName(combi->FundId);
        return true;
    };
    // An empty list means not found. Otherwise the four texts come in a fixed order, report code,
    // name, market and type, which must be kept because the list has no names.
    c.SecurityLookup = [](const QString& InterCode) {
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
        if (!s)
            return QStringList();
        return QStringList{CacheText(s->ReportCode), CacheText(s->Name), CacheText(s->Market), CacheText(s->StockType)};
    };
    c.EntrustDirectionName = [](const QString& Market, const QString& Direction) {
        return DirectionName(Market, Direction);
    };
    c.Reserved3 = [] {};
    c.SystemParameter = [](int ParamNo, const QString& Default) { return GetSystemParameter(ParamNo, Default).toString(); };
    c.Reserved4 = [] {};
    c.CallTextService = [](const QString& Service, const QString& Request, QString& Reply) {
        return CallService(Service, Request, Reply);
    };
    return c;
}

int TSendCmdImplement::Send(const QString& Key, const QString& BusinClass, QStringList& Messages, const QString& Extra,
                            int Flag)
{
    return orders::BuildDirectCashTransfer(Callbacks(), Key, BusinClass, Messages, Extra, Flag);
}

// Made is cleared first, so it is 0 on every failure. A builder result of 3 gives true with Made
// 3, 0 gives true with Made 0, and -1 gives false with the joined Messages in the log. An
// exception's text goes to the log but is not added to Messages.
bool SendCashTransferCommand(const QString& Key, const QString& BusinClass, QStringList& Messages, const QString& Extra,
                             int Flag, int* Made)
{
    static const QString kFailed = QStringLiteral("调用资金划拨接口失败：");
    if (Made)
        *Made = 0;
    try {
        TSendCmdImplement sender;
        const int sent = sender.Send(Key, BusinClass, Messages, Extra, Flag);
        if (sent >= 0) {
            if (Made)
                *Made = sent;
            return true;
        }
        WriteDebugLog(kFailed + Messages.join(QStringLiteral("\r\n")));
        return false;
    } catch (const std::exception& e) {
        WriteDebugLog(kFailed + QString::fromUtf8(e.what()));
        return false;
    }
}

}  // namespace instructions
