/*
 * Edits one internal rating of a security and sends it to the back office as a single record.
 * SetMode fixes the operation, the edits (some hidden) hold the values, and btnOkClick turns them
 * into SQL-ready text, packs them and calls svc_dboperate. After a successful reply it announces
 * the changed table and closes; on a reported failure it shows the reason and stays open.
 */
#include "risk/dimensions/frmstockinfoappraise.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/templates/templatepublic.h"
#include "orders/services/enable/ordercall.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");

QLineEdit* NewEdit(QWidget* Parent, const char* Name)
{
    auto* e = new QLineEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    return e;
}

// Gives the bare number the message needs. Text that is not a number becomes "0", as does an empty
// edit, and " 007 " becomes "7", so free text cannot reach an unquoted field.
QString Integer(const QString& Text)
{
    return QString::number(Text.trimmed().toLongLong());
}

}  // namespace

TfrmStockInfoAppraise::TfrmStockInfoAppraise(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    setObjectName(QStringLiteral("frmStockInfoAppraise"));
    SetCaption(QStringLiteral("内部评级"));
    auto* form = new QFormLayout(pnlCtl);
    edtReportCode = NewEdit(pnlCtl, "edtReportCode");
    edtStockName = NewEdit(pnlCtl, "edtStockName");
    edtInterCode = NewEdit(pnlCtl, "edtInterCode");
    bcSerialNo = NewEdit(pnlCtl, "bcSerialNo");
    bcCompanyNo = NewEdit(pnlCtl, "bcCompanyNo");
    bcInsideAppraise = new QComboBox(pnlCtl);
    bcInsideAppraise->setObjectName(QStringLiteral("bcInsideAppraise"));
    bcInappraiseOrgan = NewEdit(pnlCtl, "bcInappraiseOrgan");
    // The limits 128 and 255 are repeated in the field widths of btnOkClick; change them together.
    bcInappraiseOrgan->setMaxLength(128);
    bcSummary = NewEdit(pnlCtl, "bcSummary");
    bcSummary->setMaxLength(255);
    bcOperator = NewEdit(pnlCtl, "bcOperator");
    for (QLineEdit* e : {edtReportCode, edtStockName, bcSerialNo})
        e->setEnabled(false);
    // These edits get no form row but still carry values: btnOkClick reads company, internal code
    // and operator from them.
    for (QLineEdit* e : {edtInterCode, bcCompanyNo, bcOperator})
        e->hide();
    form->addRow(QStringLiteral("证券代码:"), edtReportCode);
    form->addRow(QStringLiteral("证券名称:"), edtStockName);
    form->addRow(QStringLiteral("内部评级序号"), bcSerialNo);
    form->addRow(QStringLiteral("等    级"), bcInsideAppraise);
    form->addRow(QStringLiteral("评级机构"), bcInappraiseOrgan);
    form->addRow(QStringLiteral("备    注"), bcSummary);
    // The blank entry comes first, so a new rating starts without a grade.
    bcInsideAppraise->addItem(QString(), QString());
    QStringList grades;
    try {
        TMemStoreRef<IDictionary> dictionary("Dictionary");
        dictionary->FillItems(grades, 110000);
    } catch (const KwError& e) {
        // Without the dictionary the dialog still opens, offering just the blank grade; SetGrade
        // can add a key of its own.
        WriteDebugLog(e.message());
    }
    // An item "1|AAA" is shown as "AAA" and keeps "1" as its data, which is what gets sent.
    for (const QString& g : grades)
        bcInsideAppraise->addItem(g.section(QLatin1Char('|'), 1), g.section(QLatin1Char('|'), 0, 0));
    btnCheckOk->hide();
    btnCheckReject->hide();
    // This must come after the edits are created, because SetMode writes to bcSerialNo.
    SetMode(1);
}

void TfrmStockInfoAppraise::SetMode(int AMode)
{
    // Outside mode 1, btnOkClick takes the serial number from bcSerialNo, so the rating's own
    // number must replace the placeholder text before OK; the placeholder would convert to 0.
    Mode = AMode;
    if (Mode == 1) {
        lblTitle->setText(QStringLiteral("新增内部评级信息"));
        lblTitleDetail->setText(QStringLiteral("新增内部评级的详细信息"));
        bcSerialNo->setText(QStringLiteral("自动生成"));
    } else if (Mode == 3) {
        lblTitle->setText(QStringLiteral("修改内部评级信息"));
        lblTitleDetail->setText(QStringLiteral("修改内部评级的详细信息"));
    }
}

void TfrmStockInfoAppraise::SetGrade(const QString& Key)
{
    const int at = bcInsideAppraise->findData(Key);
    if (at >= 0) {
        bcInsideAppraise->setCurrentIndex(at);
    } else {
        // A key the list does not know is added as its own caption, so modifying a rating keeps
        // its stored grade instead of silently sending another.
        bcInsideAppraise->addItem(Key, Key);
        bcInsideAppraise->setCurrentIndex(bcInsideAppraise->count() - 1);
    }
}

void TfrmStockInfoAppraise::showEvent(QShowEvent* event)
{
    TfrmBaseMgntOptTemplate::showEvent(event);
    RatingDate = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd"));
}

void TfrmStockInfoAppraise::btnOkClick()
{
    // Covers a call made without showing the dialog, where showEvent has not set the date.
    if (RatingDate.isEmpty())
        RatingDate = GetSystemDateTime().date().toString(QStringLiteral("yyyyMMdd"));
    QString serial;
    try {
        if (Mode == 1) {
            QVariant next;
            // The number is drawn at each OK, so a failed send uses one up and the next attempt
            // takes another.
            SelectSqlValue(QStringLiteral("select SEQTSTOCKAPPRAISE.NextVal from dual"), 20, next);
            serial = Integer(next.toString());
        } else {
            serial = Integer(bcSerialNo->text());
        }
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return;
    }
    const QString grade = bcInsideAppraise->currentData().toString();
    // Every value as the writer reads it: texts as quoted literals, numbers bare. The two
    // long texts get room for their quotes doubled.
    const struct {
        const char* name;
        // Worst case for the summary: 255 quote characters doubled make 510, plus the enclosing
        // pair makes 512.
        int width;
        QString value;
    } fields[] = {
        {"tablename", 50, QStringLiteral("TSTOCKAPPRAISE")},
        {"opttype", 50, QString::number(Mode)},
        {"L_SERIAL_NO", 50, serial},
        {"L_COMPANY_NO", 50, Integer(bcCompanyNo->text())},
        {"L_DATE", 50, Integer(RatingDate)},
        {"VC_INTER_CODE", 50, QuotedSql(edtInterCode->text().trimmed())},
        {"VC_SUMMARY", 2 * 255 + 2, QuotedSql(bcSummary->text())},
        {"C_INSIDE_APPRAISE", 50, QuotedSql(grade)},
        {"VC_INAPPRAISE_ORGAN", 2 * 128 + 2, QuotedSql(bcInappraiseOrgan->text())},
        {"L_OPERATOR_NO", 50, Integer(bcOperator->text())},
    };
    TBiz2Packer packer;
    packer.BeginPack();
    // One table drives both loops: the first declares the fields, the second fills them by name. A
    // new column therefore needs one new entry.
    for (const auto& f : fields)
        packer.AddStrField(f.name, f.width);
    for (const auto& f : fields)
        packer.FindField(f.name)->SetValue(f.value);
    packer.EndPack();
    TBiz2Unpacker reply;
    QString failText;
    if (CallRecordService(QStringLiteral("svc_dboperate"), packer, reply, failText) != 0) {
        ShowMessageBox(failText, kCaption);
        return;
    }
    // A call that succeeds but returns no dataset counts as a failure, and the dialog stays open.
    if (reply.GetDatasetCount() == 0) {
        ShowMessageBox(QStringLiteral("应答中没有ErrCode"), kCaption);
        return;
    }
    SendBaseInfoRefresh(QStringLiteral("TSTOCKAPPRAISE"));
    accept();
}

}  // namespace risk
