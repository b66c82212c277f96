// The inquiry list's operations on its rows: the entry form opened for an add, a modify or a
// check, deleting a result (or requesting it under the check), completing and locking an
// inquiry version.

#include "bank/inquiry/bankinquireresult.h"
#include "bank/inquiry/inquireresultedit.h"
#include "bank/inquiry/inquireresultsave.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"

namespace bank {

namespace {

QString Field(TKwDataSet* Ds, const char* Name)
{
    if (!Ds || Ds->IsEmpty())
        return {};
    TKwField* f = Ds->FindField(QString::fromLatin1(Name));
    return f ? f->AsString().trimmed() : QString();
}

QString FirstText(const QString& Sql, const QList<std::pair<QString, QVariant>>& Values)
{
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(Sql);
    for (const auto& [n, v] : Values)
        q.ParamByName(n).Value = v;
    q.Open();
    return q.IsEmpty() ? QString() : q.Fields(0).AsString().trimmed();
}

int OperatorNumber()
{
    QString op;
    GetOperatorNo(op);
    return op.trimmed().toInt();
}

}  // namespace

QString TfmBankInquireResult::EntryClass() const
{
    if (Current(QStringLiteral("C_BUSIN_CLASS")) == u"a")
        return QStringLiteral("3");
    const QString d = Current(QStringLiteral("C_ENTRUST_DIRECTION"));
    return d == u"3" || d == u"4" ? QStringLiteral("1") : QStringLiteral("2");
}

QString TfmBankInquireResult::InquiryKeyText() const
{
    return Current(QStringLiteral("L_DIRECT_OPERATOR")) + QLatin1Char('^') + Current(QStringLiteral("L_INQUIRE_ID")) +
           QLatin1Char('|') + Current(QStringLiteral("L_MODIFY_INDEX")) + QLatin1Char('|') +
           Current(QStringLiteral("L_FUND_ID")) + QLatin1Char('|') + Current(QStringLiteral("L_BASECOMBI_ID"));
}

void TfmBankInquireResult::btnAddClick()
{
    if (queryInfo->IsEmpty())
        return;
    const QString code = Current(QStringLiteral("VC_INTER_CODE"));
    if (!code.isEmpty()) {
        QString msg;
        if (!CheckEntrustRights(Current(QStringLiteral("L_BASECOMBI_ID")).toInt(), code,
                                Current(QStringLiteral("C_ENTRUST_DIRECTION")), QString(), msg, QStringLiteral("2"),
                                QString())) {
            ShowMessageBox(msg);
            return;
        }
    }
    TfrmBankInquireResultEdit form(window());
    form.SourceDataSet = queryInfo;
    form.EditMode = 1;
    form.AmountInputStyle = AmountStyle;
    form.CheckRequired = CheckRequired;
    form.InquiryKey = InquiryKeyText();
    form.BusinessClass = EntryClass();
    if (form.exec() != mrOk)
        return;
    queryInfoAfterScroll();
    qryDetail->Locate(QStringLiteral("L_INQUIRE_RESULT_ID"), form.ResultKey);
}

void TfmBankInquireResult::btnModifyClick()
{
    if (queryInfo->IsEmpty() || qryDetail->IsEmpty())
        return;
    const QString code = Current(QStringLiteral("VC_INTER_CODE"));
    if (!code.isEmpty()) {
        QString msg;
        if (!CheckEntrustRights(Current(QStringLiteral("L_BASECOMBI_ID")).toInt(), code,
                                Current(QStringLiteral("C_ENTRUST_DIRECTION")), QString(), msg, QStringLiteral("2"),
                                QString())) {
            ShowMessageBox(msg);
            return;
        }
    }
    const QString result = Field(qryDetail, "L_INQUIRE_RESULT_ID");
    TfrmBankInquireResultEdit form(window());
    form.SourceDataSet = qryDetail;
    form.EditMode = 2;
    form.AmountInputStyle = AmountStyle;
    form.CheckRequired = CheckRequired;
    form.InquiryKey = InquiryKeyText();
    form.BusinessClass = EntryClass();
    form.ResultKey = Current(QStringLiteral("EN_RATIO"));
    if (form.exec() != mrOk)
        return;
    queryInfoAfterScroll();
    qryDetail->Locate(QStringLiteral("L_INQUIRE_RESULT_ID"), result);
}

void TfmBankInquireResult::dbgrInquireCheckDblClick()
{
    if (Mode != u"2" || qryInquireCheck->IsEmpty() || Field(qryInquireCheck, "C_STATUS") != u"1")
        return;
    TfrmBankInquireResultEdit form(window());
    form.SourceDataSet = qryInquireCheck;
    form.EditMode = 5;
    form.AmountInputStyle = AmountStyle;
    form.InquiryKey = InquiryKeyText();
    const QString d = Field(qryInquireCheck, "C_ENTRUST_DIRECTION");
    form.BusinessClass = Field(qryInquireCheck, "C_BUSIN_CLASS") == u"a" ? QStringLiteral("3")
                         : d == u"3" || d == u"4"                        ? QStringLiteral("1")
                                                                         : QStringLiteral("2");
    form.ResultKey = Field(qryInquireCheck, "L_INQUIRE_RESULT_ID");
    if (form.exec() != mrOk)
        return;
    RefreshCheckList();
    qryInquireCheck->Locate(QStringLiteral("L_INQUIRE_RESULT_ID"), form.ResultKey);
}

bool TfmBankInquireResult::IsInquiryCompleted(const QString& InquireId, const QString& ModifyIndex) const
{
    return FirstText(QStringLiteral("select c_execute_status from tbankinquire where l_inquire_id = :i and "
                                    "l_modify_index = :m"),
                     {{QStringLiteral("i"), InquireId.toLongLong()}, {QStringLiteral("m"), ModifyIndex.toInt()}}) == u"2";
}

void TfmBankInquireResult::btnDeleteClick()
{
    const bool resultPage = pgcDetail->currentWidget() == tsInquireResultDetail;
    if (resultPage) {
        if (qryDetail->IsEmpty() || !ShowYesNoBox(1, QStringLiteral("确定要删除该记录吗?")))
            return;
        const int inquiry = Current(QStringLiteral("L_INQUIRE_ID")).toInt();
        const qint64 result = Field(qryDetail, "L_INQUIRE_RESULT_ID").toLongLong();
        const bool completed = Current(QStringLiteral("C_EXECUTE_STATUS")) == u"2";
        const int row = qryDetail->RecNo();
        if (CheckRequired) {
            const QString d = Current(QStringLiteral("C_ENTRUST_DIRECTION"));
            const bool repo = Current(QStringLiteral("C_BUSIN_CLASS")) != u"a" && (d == u"5" || d == u"6");
            DeleteRequestBlock(inquiry, result, NextModifyId(inquiry), repo, OperatorNumber()).Run();
        } else {
            DeleteResultBlock(inquiry, result, completed).Run();
        }
        queryInfoAfterScroll();
        if (!completed && qryDetail->RecordCount() > 0)
            qryDetail->SetRecNo(std::min(row, qryDetail->RecordCount()));
        return;
    }
    if (qryInquireCheck->IsEmpty())
        return;
    const QList<std::pair<QString, QVariant>> keys{
        {QStringLiteral("i"), QVariant(Field(qryInquireCheck, "L_INQUIRE_ID").toLongLong())},
        {QStringLiteral("r"), QVariant(Field(qryInquireCheck, "L_INQUIRE_RESULT_ID").toLongLong())},
        {QStringLiteral("m"), QVariant(Field(qryInquireCheck, "L_MODIFY_ID").toInt())}};
    if (FirstText(QStringLiteral("select c_status from tcheckbankinquireresult where l_inquire_id = :i and "
                                 "l_inquire_result_id = :r and l_modify_id = :m"),
                  keys) != u"1") {
        ShowMessageBox(QStringLiteral("该条复核记录状态不是“待复核”，不能进行删除操作！"));
        return;
    }
    if (!ShowYesNoBox(1, QStringLiteral("确定要删除该记录吗?")))
        return;
    TBoundBlock b;
    b.Add(QStringLiteral("update tcheckbankinquireresult set c_status = '4' where l_inquire_id = :i and "
                         "l_inquire_result_id = :r and l_modify_id = :m;"));
    b.Values = keys;
    b.Run();
    RefreshCheckList();
}

void TfmBankInquireResult::btnCompleteClick()
{
    if (queryInfo->IsEmpty())
        return;
    if (qryDetail->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请先输入询价结果信息"));
        return;
    }
    const QString inquiry = Current(QStringLiteral("L_INQUIRE_ID")), index = Current(QStringLiteral("L_MODIFY_INDEX"));
    if (FirstText(QStringLiteral("select count(*) from tcheckbankinquireresult where l_inquire_id = :i and c_status = '1'"),
                  {{QStringLiteral("i"), inquiry.toLongLong()}})
            .toInt() > 0) {
        ShowMessageBox(QStringLiteral("存在未复核的询价结果，无法完成询价指令。"));
        return;
    }
    if (IsInquiryCompleted(inquiry, index)) {
        ShowMessageBox(QStringLiteral("该询价指令其他交易员已经置为完成"));
        RefreshList();
        return;
    }
    try {
        CompleteBlock(inquiry.toInt()).Run();
    } catch (const KwError&) {
        ShowMessageBox(QStringLiteral("置当前询价指令为完成状态失败"));
    }
    RefreshList();
    queryInfo->Locate(QStringLiteral("L_INQUIRE_ID;L_MODIFY_INDEX"), QVariantList{inquiry, index});
}

void TfmBankInquireResult::queryInfoC_LOCK_FLAGChange(const QString& Value)
{
    if (queryInfo->IsEmpty())
        return;
    const int inquiry = Current(QStringLiteral("L_INQUIRE_ID")).toInt(),
              index = Current(QStringLiteral("L_MODIFY_INDEX")).toInt();
    const QString refused = QStringLiteral("提示：锁定银行间指令失败，指令可能已被修改、转发或撤销。");
    if (Value == u"1") {
        if (Current(QStringLiteral("C_INQUIRE_STATUS")) != u"1") {
            ShowMessageBox(refused);
            return;
        }
        try {
            LockBlock(inquiry, index, true).Run();
            if (FirstText(QStringLiteral("select c_lock_flag from tbankinquire where l_inquire_id = :i and l_modify_index "
                                         "= :m and c_inquire_status = '1'"),
                          {{QStringLiteral("i"), inquiry}, {QStringLiteral("m"), index}}) != u"1")
                throw KwError(QStringLiteral("锁定银行间指令失败"));
        } catch (const KwError& e) {
            ShowMessageBox(e.message() + QStringLiteral("\r\n") + refused);
        }
        return;
    }
    try {
        LockBlock(inquiry, index, false).Run();
    } catch (const KwError& e) {
        ShowMessageBox(e.message() + QStringLiteral("\r\n提示：解除锁定银行间指令失败。"));
    }
}

}  // namespace bank
