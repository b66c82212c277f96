#include "orders/quick/quickentrustservice.h"

#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "orders/services/enable/ordercall.h"

#include <exception>

namespace orders {

namespace {

constexpr int kDecimals = 12;

void PackAction(TBiz2Packer& P, const QString& Action)
{
    TFutureQuickEntrustAction action;
    action.c_action = Action;
    P.BeginPack();
    PackObjectFields(&action, &P, kDecimals);
    PackObjectValues(&action, &P);
}

void PackConfs(TBiz2Packer& P, const std::vector<TFutureQuickConf>& Confs)
{
    P.AddDataset(QLatin1StringView(kRapidConfDataset));
    TObjectRowPacker rows(&P, TFutureQuickConfIn(), kDecimals);
    for (const TFutureQuickConf& c : Confs) {
        TFutureQuickConfIn in;
        CopyQuickConf(in, c);
        rows.Put(in);
    }
}

void PackAccounts(TBiz2Packer& P, const std::vector<TFutureQuickAccountIn>& Accounts)
{
    P.AddDataset(QLatin1StringView(kRapidAccountDataset));
    TObjectRowPacker rows(&P, TFutureQuickAccountIn(), kDecimals);
    for (const TFutureQuickAccountIn& a : Accounts)
        rows.Put(a);
}

QString FieldText(TBiz2Unpacker* Reply, const char* Name)
{
    TBizField* f = Reply->FindField(QLatin1StringView(Name));
    return f ? f->AsString() : QString();
}
int FieldInt(TBiz2Unpacker* Reply, const char* Name)
{
    return int(StrToIntNoComma(FieldText(Reply, Name)));
}
double FieldFloat(TBiz2Unpacker* Reply, const char* Name)
{
    return StrToFloatNoComma(FieldText(Reply, Name));
}

}  // namespace

void CopyQuickConf(TFutureQuickConfIn& Target, const TFutureQuickConf& Source)
{
    Target.l_rapid_id = Source.l_rapid_id;
    Target.l_operator_no = Source.l_operator_no;
    Target.vc_inter_code = Source.vc_inter_code;
    Target.c_entrust_direction = Source.c_entrust_direction;
    Target.c_price_type = Source.c_price_type;
    Target.c_price_mode = Source.c_price_mode;
    Target.c_price_level = Source.c_price_level;
    Target.en_price = Source.en_price;
    Target.en_amount = Source.en_amount;
    Target.en_price_inc = Source.en_price_inc;
    Target.en_amount_inc = Source.en_amount_inc;
    Target.en_remind_price = Source.en_remind_price;
    Target.en_target_amount = Source.en_target_amount;
    Target.c_visible = Source.c_visible;
    Target.vc_rapid_no = Source.vc_rapid_no;
    Target.l_hot_key = Source.l_hot_key;
    Target.c_rapid_type = Source.c_rapid_type;
}

bool ReadQuickConfRow(TFutureQuickConf& Conf, TBiz2Unpacker* Reply)
{
    if (!Reply || Reply->IsEOF())
        return false;
    try {
        Conf.l_rapid_id = FieldInt(Reply, "l_rapid_id");
        Conf.l_operator_no = FieldInt(Reply, "l_operator_no");
        Conf.vc_inter_code = FieldText(Reply, "vc_inter_code");
        Conf.c_entrust_direction = FieldText(Reply, "c_entrust_direction");
        Conf.c_price_type = FieldText(Reply, "c_price_type");
        Conf.c_price_mode = FieldText(Reply, "c_price_mode");
        Conf.c_price_level = FieldText(Reply, "c_price_level");
        Conf.en_price = FieldFloat(Reply, "en_price");
        Conf.en_amount = FieldFloat(Reply, "en_amount");
        Conf.en_price_inc = FieldFloat(Reply, "en_price_inc");
        Conf.en_amount_inc = FieldFloat(Reply, "en_amount_inc");
        Conf.en_remind_price = FieldFloat(Reply, "en_remind_price");
        Conf.en_target_amount = FieldFloat(Reply, "en_target_amount");
        Conf.c_visible = FieldText(Reply, "c_visible");
        Conf.vc_rapid_no = FieldText(Reply, "vc_rapid_no");
        Conf.l_hot_key = FieldInt(Reply, "l_hot_key");
        Conf.c_rapid_type = FieldText(Reply, "c_rapid_type");
        Conf.ErrCode = FieldInt(Reply, "ErrCode");
        Conf.ErrMsg = FieldText(Reply, "ErrMsg");
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int SendQuickSchema(std::vector<TFutureQuickConf>& Confs, const std::vector<TFutureQuickAccountIn>& Accounts,
                    const QString& Action, QString* Failure)
{
    if (Confs.size() != 1 || Accounts.empty())
        return -1;
    TBiz2Packer P;
    PackAction(P, Action);
    PackConfs(P, Confs);
    PackAccounts(P, Accounts);
    P.EndPack();
    TBiz2Unpacker reply;
    QString failure;
    if (CallRowsService(QString::fromLatin1(kRapidSchemaService), P, reply, failure) != 0) {
        if (Failure)
            *Failure = failure;
        return 1;
    }
    if (reply.GetRowCount() != 1)
        return -4;
    for (reply.First(); !reply.IsEOF(); reply.Next()) {
        if (StrToIntNoComma(FieldText(&reply, "ErrCode")) == 0)
            ReadQuickConfRow(Confs.front(), &reply);
        else if (Failure)
            *Failure = FieldText(&reply, "ErrMsg");
    }
    return 0;
}

int AddQuickSchema(std::vector<TFutureQuickConf>& Confs, const std::vector<TFutureQuickAccountIn>& Accounts,
                   QString* Failure)
{
    return SendQuickSchema(Confs, Accounts, QStringLiteral("1"), Failure);
}

int ModifyQuickSchema(std::vector<TFutureQuickConf>& Confs, const std::vector<TFutureQuickAccountIn>& Accounts,
                      QString* Failure)
{
    return SendQuickSchema(Confs, Accounts, QStringLiteral("2"), Failure);
}

int SendQuickConfs(std::vector<TFutureQuickConf>& Confs, const QString& Action)
{
    if (Confs.empty())
        return -1;
    TBiz2Packer P;
    PackAction(P, Action);
    PackConfs(P, Confs);
    P.EndPack();
    TBiz2Unpacker reply;
    QString failure;
    if (CallRowsService(QString::fromLatin1(kRapidConfService), P, reply, failure) != 0)
        return 1;
    if (reply.GetRowCount() != int(Confs.size()))
        return -4;
    std::size_t i = 0;
    for (reply.First(); !reply.IsEOF() && i < Confs.size(); reply.Next(), ++i)
        ReadQuickConfRow(Confs[i], &reply);
    return 0;
}

int DeleteQuickConfs(std::vector<TFutureQuickConf>& Confs)
{
    return SendQuickConfs(Confs, QStringLiteral("3"));
}

int SendQuickAccounts(const std::vector<TFutureQuickAccountIn>& Accounts, const QString& Action, QString* Failure)
{
    if (Accounts.empty())
        return -1;
    TBiz2Packer P;
    PackAction(P, Action);
    PackAccounts(P, Accounts);
    P.EndPack();
    TBiz2Unpacker reply;
    QString failure;
    if (CallRowsService(QString::fromLatin1(kRapidAccountService), P, reply, failure) != 0) {
        if (Failure)
            *Failure = failure;
        return 1;
    }
    // Each account answers in its own row: a refused one was not changed.
    if (reply.GetDatasetCount() > 0)
        for (reply.First(); !reply.IsEOF(); reply.Next())
            if (StrToIntNoComma(FieldText(&reply, "ErrCode")) != 0) {
                if (Failure)
                    *Failure = FieldText(&reply, "ErrMsg");
                return 2;
            }
    return 0;
}

int DeleteQuickAccounts(const std::vector<TFutureQuickAccountIn>& Accounts, QString* Failure)
{
    return SendQuickAccounts(Accounts, QStringLiteral("3"), Failure);
}

}  // namespace orders
