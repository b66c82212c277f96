/*
 * Sends a batch of entrusts for withdrawal in one call and writes each reply row back into the
 * caller's own records. The order is fixed: optional confirmation, operator and machine identity,
 * the packed serial numbers, the call, a row count check, then each outcome and an optional result
 * box. Replies are paired with entrusts by position alone, so the vector must keep its order from
 * packing to reading. The text helpers serve both the confirmation and the result, and the
 * caller's flags decide which boxes appear and whether account and unit show in them.
 */
#include "orders/quick/urgententrustwithdrawservice.h"

#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/ui/forms/errordlg.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "orders/services/enable/ordercall.h"
#include "orders/services/entrust/frmentrustconfirm.h"

namespace orders {

namespace {

const QChar kCR(u'\r');

// The list dialog's kinds of icon, as ShowEntrustConfirm reads them too.
constexpr int kInfoIcon = 1, kWarningIcon = 3;

}  // namespace

// With both flags off the text has five lines, with both on seven; the last line ends in kCR too.
QString UrgentWithdrawEntrustText(const TUrgentWithdrawEntrust& e, const TUrgentWithdrawActionInfo& Info)
{
    QString text = QStringLiteral("委托方向：") + e.vc_entrust_dir_name + kCR;
    text += QStringLiteral("证券代码：") + e.vc_report_code + QStringLiteral("   ") + e.vc_stock_name + kCR;
    text += QStringLiteral("委托数量：") + BizFloatToString(e.l_entrust_amount) + kCR;
    text += QStringLiteral("委托序号：") + QString::number(e.l_entrust_serial_no) + kCR;
    text += QStringLiteral("委托状态：") + e.vc_entrust_status_name + kCR;
    if (Info.ShowAccount)
        text += QStringLiteral("账    户：") + e.vc_fund_name + kCR;
    if (Info.ShowUnit)
        text += QStringLiteral("单    元：") + e.vc_asset_name + kCR;
    return text;
}

// The cells follow the column order of UrgentWithdrawColumns. Account and unit are filled in
// whatever the flags say, because that spec hides a column by width 0 and never drops it.
// WithMessage adds a tenth cell, for which the caller must append a tenth column.
QString UrgentWithdrawListRow(const TUrgentWithdrawEntrust& e, bool WithMessage)
{
    QStringList cells{QString::number(e.l_entrust_serial_no),
                      e.vc_report_code,
                      e.vc_stock_name,
                      e.vc_entrust_status_name,
                      e.vc_entrust_dir_name,
                      e.vc_fund_name,
                      e.vc_asset_name,
                      BizFloatToString(e.l_entrust_amount),
                      BizFloatToString(e.en_entrust_price)};
    if (WithMessage)
        cells << e.ErrMsg;
    return cells.join(QLatin1Char('|'));
}

// Nine columns parted by '^'. A hidden account or unit keeps its place with width 0 instead of 65,
// so the rows need no variant of their own.
QString UrgentWithdrawColumns(const TUrgentWithdrawActionInfo& Info)
{
    return QStringLiteral("委托序号|65|1^证券代码|65|1^证券名称|65|1^委托状态|65|1^委托方向|65|1^账户名称|") +
           (Info.ShowAccount ? QStringLiteral("65") : QStringLiteral("0")) + QStringLiteral("|1^单元名称|") +
           (Info.ShowUnit ? QStringLiteral("65") : QStringLiteral("0")) + QStringLiteral("|1^委托数量|80|2^委托价格|80|2");
}

// Each shown column of the two adds its 65: 503 + 65 = 568, and 568 + 65 = 633. Result makes a
// difference only when neither is shown.
int UrgentWithdrawListWidth(const TUrgentWithdrawActionInfo& Info, bool Result)
{
    if (Info.ShowAccount && Info.ShowUnit)
        return 633;
    if (Info.ShowAccount || Info.ShowUnit)
        return 568;
    return Result ? 603 : 503;
}

int UrgentWithdrawEntrusts(const std::vector<TUrgentWithdrawEntrust*>& Entrusts, int High,
                           const TUrgentWithdrawActionInfo* Info)
{
    // For an empty vector High is -1 and stops here. A High below the last index is accepted, and
    // then only the first High + 1 entrusts take part.
    if (High < 0 || !Info || High >= int(Entrusts.size()))
        return -1;
    const int count = High + 1;
    if (Info->ConfirmBeforeSend) {
        // One entrust is confirmed as text, several as a list; declining either leaves before
        // anything is packed.
        if (count == 1) {
            if (!ShowEntrustConfirm(UrgentWithdrawEntrustText(*Entrusts[0], *Info), kInfoIcon, QStringLiteral("撤单确认"),
                                    true, QStringLiteral("撤单确认"), true))
                return -1;
        } else {
            QStringList rows;
            for (int i = 0; i < count; ++i)
                rows << UrgentWithdrawListRow(*Entrusts[std::size_t(i)], false);
            if (!ShowErrorDlg(QStringLiteral("共撤单笔数：") + QString::number(count) + QStringLiteral(" 笔"),
                              UrgentWithdrawColumns(*Info), rows, kInfoIcon, QString(),
                              UrgentWithdrawListWidth(*Info, false), QStringLiteral("委托确认"), false, true, QString(), 0))
                return -1;
        }
    }

    // An operator number that is no number sends nothing rather than raising out of here.
    QString op;
    GetOperatorNo(op);
    bool isNumber = false;
    TUrgentWithdrawInDefault head;
    // Empty text, letters and a value too large for int all leave isNumber false.
    head.l_operator_no = op.trimmed().toInt(&isNumber);
    if (!isNumber) {
        ShowInfoBox(QStringLiteral("操作员号[%1]无效").arg(op), QStringLiteral("提示"));
        return -1;
    }
    GetMac(head.vc_mac);
    GetIP(head.vc_ip_address);

    // Serial numbers go out in vector order, which the reply loop below counts on.
    std::vector<int> serials;
    for (int i = 0; i < count; ++i)
        serials.push_back(Entrusts[std::size_t(i)]->l_entrust_serial_no);
    TBiz2Packer packer;
    PackUrgentWithdraw(head, serials, packer);

    TBiz2Unpacker reply;
    QString failure;
    if (CallRowsService(QStringLiteral("svc_urgent_del"), packer, reply, failure) != 0) {
        ShowInfoBox(QStringLiteral("委托异常撤单下达失败:") + failure, QStringLiteral("提示"));
        return -2;
    }
    // Checked before the first Read, so a mismatch changes no record: with three sent and two rows
    // back, position could not tell which entrust is missing.
    if (reply.GetRowCount() != count)
        return -4;

    int successes = 0, failures = 0;
    // The record info covers only the serial number, ErrCode and ErrMsg, so the names, amount and
    // price set by the caller survive for the result texts.
    const TObjectRowReader reader(&reply, TUrgentWithdrawEntrust::StaticRecordInfo());
    reply.First();
    for (int i = 0; i < count && !reply.IsEOF(); ++i, reply.Next()) {
        TUrgentWithdrawEntrust* e = Entrusts[std::size_t(i)];
        try {
            reader.Read(e);
        } catch (const std::exception& ex) {
            WriteDebugLog(QStringLiteral("异常撤单，读取应答出错：") + QString::fromUtf8(ex.what()));
        }
        // ErrCode 0 counts as success. For a single entrust successes is therefore 1 or 0, which
        // the result box tests.
        if (e->ErrCode != 0)
            ++failures;
        else
            ++successes;
    }

    if (Info->ShowResult) {
        if (count == 1) {
            const TUrgentWithdrawEntrust& e = *Entrusts[0];
            if (successes == 1)
                ShowEntrustConfirm(UrgentWithdrawEntrustText(e, *Info), kInfoIcon, QStringLiteral("撤单下达成功。"), false,
                                   QStringLiteral("信息提示"), false);
            else
                ShowEntrustConfirm(UrgentWithdrawEntrustText(e, *Info), kWarningIcon,
                                   QStringLiteral("撤单下达失败。") + QStringLiteral("\n\r") + e.ErrMsg, false,
                                   QStringLiteral("信息提示"), false);
        } else {
            QStringList rows;
            for (int i = 0; i < count; ++i)
                rows << UrgentWithdrawListRow(*Entrusts[std::size_t(i)], true);
            QString subTitle;
            if (failures == 0)
                subTitle = QStringLiteral("撤单成功，共 ") + QString::number(successes) + QStringLiteral(" 笔成功。");
            else if (successes == 0)
                subTitle = QStringLiteral("撤单失败，共 ") + QString::number(failures) + QStringLiteral(" 笔失败。");
            else
                subTitle = QStringLiteral("撤单部分成功，共 ") + QString::number(successes) + QStringLiteral(" 笔成功，") +
                           QString::number(failures) + QStringLiteral(" 笔失败。");
            // The rows carry the message cell either way, so the column is always appended and
            // merely gets width 0 when nothing failed. With a failure and only the account shown
            // the box is 568 + 120 = 688 wide.
            const bool clean = failures == 0;
            ShowErrorDlg(
                subTitle,
                UrgentWithdrawColumns(*Info) + (clean ? QStringLiteral("^说明|0|1") : QStringLiteral("^说明|120|1")), rows,
                clean ? kInfoIcon : kWarningIcon, QString(), UrgentWithdrawListWidth(*Info, true) + (clean ? 0 : 120),
                QStringLiteral("信息提示"), false, false, QString(), 0);
        }
    }
    // Also reached when entrusts were refused; the caller has to look at each ErrCode.
    return 0;
}

}  // namespace orders
