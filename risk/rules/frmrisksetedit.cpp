// The risk-set window's changes (add, modify, view, delete, the master switch), its advanced
// query with the history mode, and the review page's decisions.

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/dimframe.h"
#include "risk/rules/frmriscqryset.h"
#include "risk/rules/frmriskbase.h"
#include "risk/rules/frmriskopen.h"
#include "risk/rules/frmrisksetnew.h"
#include "risk/rules/riskset.h"
#include "risk/rules/risksetmodels.h"
#include "risk/stockpool/poolservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTreeWidget>

namespace risk {

namespace {

// A null or closed list and a missing column all read as an empty string. Callers rely on this: an
// empty l_input_no converts to 0, which they treat as a row without a review request.
QString Field(TKwDataSet* List, const char* Name)
{
    TKwField* f = List && List->Active() ? List->FindField(QString::fromLatin1(Name)) : nullptr;
    return f ? f->AsString() : QString();
}

// The kind a new rule starts with, by the chosen node of the type tree.
QString DefaultValveType(const QString& Type, const QString& SubType)
{
    // Subtype "2" settles the kind whatever the type is; the type letter counts only for the other
    // subtypes.
    if (SubType == QLatin1String("2"))
        return QStringLiteral("3");
    if (SubType == QLatin1String("1")) {
        if (Type == QLatin1String("A") || Type == QLatin1String("K"))
            return QStringLiteral("1");
        // The length test is needed because contains() also accepts an empty string and runs such
        // as "BC".
        if (QStringLiteral("BCEFHLMN").contains(Type) && Type.size() == 1)
            return QStringLiteral("2");
        return QString();
    }
    if (Type == QLatin1String("D") || Type == QLatin1String("G"))
        return QStringLiteral("3");
    if (Type == QLatin1String("I") || Type == QLatin1String("J"))
        return QStringLiteral("4");
    if (Type == QLatin1String("K"))
        return QStringLiteral("1");
    if (Type == QLatin1String("M"))
        return QStringLiteral("2");
    return QString();
}

// Uses a query of its own, so the form's open lists keep their rows and cursors. Errors pass to
// the caller, whose catch block reports them.
void ExecBlock(const QString& Sql)
{
    TKWQuery q;
    q.SetSQLText(Sql);
    q.ExecSQL();
}

}  // namespace

// ---- add, modify, view ----------------------------------------------------------------------

void TfrmRiskSetNew::btnAddClick()
{
    // The checks run from cheap to costly, and each one leaves with a message before an editor is
    // built, apart from this one, which is silent.
    if (!FCanMaintain)
        return;
    if (!rbType->isChecked()) {
        ShowMessageBox(QStringLiteral("没有对应类型的设置界面!"));
        return;
    }
    QTreeWidgetItem* node = TreeTypeRisk->currentItem();
    const TRiskNode n = NodeOf(node);
    // Locate does more than test: it moves the list to the chosen type's row, and the subtype
    // check below reads that row. Level 0 is refused before the list is touched.
    if (n.Level == 0 || !QryRiskInterface->Active() ||
        !QryRiskInterface->Locate(QStringLiteral("c_risk_type"), n.RiskType)) {
        ShowMessageBox(QStringLiteral("请选择相应的子类风控后再进行添加操作!"));
        return;
    }
    // A type marked "1" in c_subtype is divided further, so its own node is not specific enough
    // and one of its children has to be chosen.
    if (n.Level == 1 && QryRiskInterface->FieldByName(QStringLiteral("c_subtype")).AsString() == QLatin1String("1")) {
        ShowMessageBox(QStringLiteral("请选择相应的子类风控后再进行添加操作!"));
        return;
    }
    std::unique_ptr<TfrmRiskBase> editor = CreateRuleEditor(n.RiskType);
    if (!editor) {
        ShowMessageBox(QStringLiteral("没有对应类型的设置界面!"));
        return;
    }
    // The tree's list holds only the types' names; the editor needs the whole definition row
    // (levels, denominators, conditions), as a modify passes it.
    if (!ExactlyOneDefinition(n.RiskType))
        return;
    // Zero equals QDialog::Rejected, so an exception before or inside exec() ends like a cancelled
    // dialog and nothing is reloaded.
    int result = 0;
    // The list's updates are held while the dialog is open. EndUpdate stands behind the catch
    // block so that it also runs after an error.
    QryRiskData->BeginUpdate();
    try {
        editor->FNeedCheck = FNeedCheck;
        // The definition goes in before InitRule, the same order as in OpenRuleEditor and
        // btnCheckViewClick.
        PassRiskDefinition(*qryRiskDefine, *editor);
        // A new rule has no row yet, so just its kind and type are passed, as the "name=value"
        // entries that CurrentRowValues produces for an existing one.
        editor->InitRule({QStringLiteral("C_VALVE_TYPE=") + DefaultValveType(n.RiskType, n.SubType),
                          QStringLiteral("c_risk_type=") + n.RiskType},
                         true, false, QStringLiteral("1"), false, false);
        result = editor->exec();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
    QryRiskData->EndUpdate();
    editor.reset();
    if (result != QDialog::Accepted)
        return;
    // With review switched on, the new rule is only a request so far, so the type's list isn't
    // loaded again.
    if (FNeedCheck) {
        ShowMessageBox(QStringLiteral("风控数据已经增加,需要复核!"));
        return;
    }
    rbTypeClick();
}

// Turns the current row into "name=value" entries, such as "l_serial_no=12", in field order. This
// is the form in which InitRule receives a rule, so the row must be the wanted one at the time of
// the call.
QStringList TfrmRiskSetNew::CurrentRowValues(TKwDataSet* List) const
{
    QStringList values;
    for (int i = 0; i < List->FieldCount(); ++i)
        values << List->Fields(i).FieldName() + QLatin1Char('=') + List->Fields(i).AsString();
    return values;
}

// Leaves qryRiskDefine filtered to the type and standing on its row. PassRiskDefinition takes the
// query right afterwards, so each caller has to run this first and stop when it returns false.
bool TfrmRiskSetNew::ExactlyOneDefinition(const QString& RiskType)
{
    // The table is read once and stays open; later calls only change the filter, so definitions
    // changed in the meantime are not seen while it stays open.
    if (!qryRiskDefine->Active()) {
        qryRiskDefine->SetSQLText(QStringLiteral("select * from triskdefine"));
        qryRiskDefine->Open();
    }
    qryRiskDefine->SetFilter(QStringLiteral("c_risk_type = ") + QuotedSql(RiskType));
    qryRiskDefine->SetFiltered(true);
    // No row and duplicate rows are refused alike, since either would leave it unclear which
    // definition applies.
    if (qryRiskDefine->RecordCount() != 1) {
        ShowMessageBox(QStringLiteral("风控定义表数据异常!"));
        return false;
    }
    qryRiskDefine->First();
    return true;
}

// AcquireRecordLock answers with the reason for a refusal, so an empty text means the lock is
// held. Each true result must be matched by ReleaseLock with the same serial number.
bool TfrmRiskSetNew::HoldRecordLock(const QString& SerialNo, const QString& Kind)
{
    const QString refusal = AcquireRecordLock(QStringLiteral("triskcontrol"), SerialNo, Kind, operatorNo_.toInt(),
                                              companyNo_.toInt());
    if (refusal.isEmpty())
        return true;
    ShowMessageBox(refusal);
    return false;
}

void TfrmRiskSetNew::ReleaseLock(const QString& SerialNo)
{
    ReleaseRecordLockOrTell(QStringLiteral("triskcontrol"), SerialNo, operatorNo_.toInt(), companyNo_.toInt());
}

// Tells whether a request for this rule is still undecided (check flag '1'). The query fetches all
// waiting requests and the filter then narrows them to the one rule; converting the number keeps
// the filter expression numeric.
bool TfrmRiskSetNew::HasWaitingChange(const QString& SerialNo)
{
    qryJudgeHaveWFH->Close();
    qryJudgeHaveWFH->SetSQLText(QStringLiteral("select a.l_serial_no, a.l_input_no from tcheckriskcontrol a, tcheck b where "
                                               "a.l_input_no = b.l_input_no and b.c_check_flag = '1'"));
    qryJudgeHaveWFH->Open();
    qryJudgeHaveWFH->SetFilter(QStringLiteral("l_serial_no = ") + QString::number(SerialNo.toLongLong()));
    qryJudgeHaveWFH->SetFiltered(true);
    return qryJudgeHaveWFH->RecordCount() > 0;
}

// The rule may stand on either side of a waiting relation, so both columns are compared.
bool TfrmRiskSetNew::HasWaitingRelation(const QString& SerialNo)
{
    qryJudgeRelationRisk->Close();
    qryJudgeRelationRisk->SetSQLText(QStringLiteral("select a.l_risk_no1, a.l_risk_no2 from tcheckriskrelation a, tcheck b "
                                                    "where a.l_input_no = b.l_input_no and b.c_check_flag = '1'"));
    qryJudgeRelationRisk->Open();
    const QString n = QString::number(SerialNo.toLongLong());
    qryJudgeRelationRisk->SetFilter(QStringLiteral("l_risk_no1 = ") + n + QStringLiteral(" or l_risk_no2 = ") + n);
    qryJudgeRelationRisk->SetFiltered(true);
    return qryJudgeRelationRisk->RecordCount() > 0;
}

void TfrmRiskSetNew::btnModiClick()
{
    if (!FCanMaintain || !QryRiskData->Active() || QryRiskData->IsEmpty())
        return;
    // Both numbers are read before the refresh, because reloading can leave the list on another
    // row.
    const QString inputNo = Field(QryRiskData, "l_input_no");
    const QString serial = Field(QryRiskData, "l_serial_no");
    actRefreshExecute();
    if (!QryRiskData->Active() || QryRiskData->IsEmpty())
        return;
    // The pair is needed to find the same row again: a rule in force has input number 0, while a
    // waiting request carries its own. If either number no longer matches, the row counts as
    // deleted.
    if (!QryRiskData->Locate(QStringLiteral("l_serial_no;l_input_no"),
                             QVariantList{serial.toLongLong(), inputNo.toLongLong()})) {
        ShowMessageBox(QStringLiteral("该条风控已被删除。"));
        QryRiskData->First();
        return;
    }
    // The lock is taken after the refresh and held while the editor is open. From here on, every
    // path has to reach ReleaseLock at the end, so no branch below may return early.
    if (!HoldRecordLock(serial, QStringLiteral("3")))
        return;
    try {
        // Without review, or when the row is itself a waiting request, the editor opens at once.
        // Otherwise a rule in force is checked first: a waiting change may be overwritten after a
        // question, while a waiting relation blocks the edit until it has been decided.
        if (!FNeedCheck || inputNo.toLongLong() != 0) {
            OpenRuleEditor(false);
        } else if (HasWaitingChange(serial)) {
            if (ShowYesNoBox(1, QStringLiteral("已存在该风控未复核记录,将被覆盖!\r\n确定要修改选中的风控设置记录吗?")))
                OpenRuleEditor(false);
        } else if (HasWaitingRelation(serial)) {
            ShowMessageBox(QStringLiteral("存在未复核的记录,关联你所选择的风控\r\n你必须在记录复核之后,才能修改关联风控!"));
        } else {
            OpenRuleEditor(false);
        }
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowDebugMessage(QStringLiteral("打开风控设置修改对话框时发生错误:") + text);
        ShowMessageBox(QStringLiteral("打开风控设置修改对话框时发生错误!"));
    }
    ReleaseLock(serial);
}

// False means that no editor could be shown; true says only that the dialog ran, even if it was
// cancelled.
bool TfrmRiskSetNew::OpenRuleEditor(bool ViewOnly)
{
    if (!QryRiskData->Active() || QryRiskData->IsEmpty())
        return false;
    const QStringList values = CurrentRowValues(QryRiskData);
    const QString type = Field(QryRiskData, "c_risk_type");
    std::unique_ptr<TfrmRiskBase> editor = CreateRuleEditor(type);
    if (!editor) {
        ShowMessageBox(QStringLiteral("没有对应类型的设置界面!"));
        return false;
    }
    editor->FNeedCheck = FNeedCheck;
    // The old state is put into words before the dialog opens, while the list row and the stored
    // parameters still hold it. A view changes nothing and skips this.
    if (!ViewOnly)
        DescribeCurrentRule(editor->FBeforeText, editor->FBeforeParamText);
    if (!ExactlyOneDefinition(type))
        return false;
    PassRiskDefinition(*qryRiskDefine, *editor);
    const QString inputNo = Field(QryRiskData, "l_input_no");
    // Set only for a waiting request; for a rule in force the editor keeps its own initial value.
    if (inputNo.toLongLong() != 0)
        editor->FInputNo = inputNo;
    // A date other than 0 makes OpenParamQuery read the parameters from the history table, so it
    // is passed only while the list itself shows history.
    editor->FHistoryDate = FHistoryMode && QrySet ? DatePickerToInteger(QrySet->DtmDate) : 0;
    // Company -1 marks a template. It is opened with the same second argument and input flag "1"
    // that btnAddClick uses for a new rule, but with the template's values filled in and the last
    // argument set.
    if (Field(QryRiskData, "l_company_no") == QLatin1String("-1"))
        editor->InitRule(values, true, ViewOnly, QStringLiteral("1"), false, true);
    else
        editor->InitRule(values, false, ViewOnly, Field(QryRiskData, "c_input_flag"), inputNo.toLongLong() != 0, false);
    const int result = editor->exec();
    editor.reset();
    // The list is loaded again before the message, so the user sees the current rows behind it. A
    // view or a cancelled dialog leaves the list alone.
    if (result == QDialog::Accepted && !ViewOnly) {
        chkModeClick();
        if (FNeedCheck)
            ShowMessageBox(QStringLiteral("风控设置已修改,需要复核!"));
    }
    return true;
}

// Gives the piece of text for one parameter row. A row of the same type as the one before adds
// only a comma and its value; a new type starts with its label. With letter "H", two rows of type
// "1" holding 5 and 6 give "; 比较的价格:5,6".
QString TfrmRiskSetNew::DescribeRuleParam(const QString& Letter, const QString& PreviousParamType, const QString& Value,
                                          const QString& ParamType)
{
    if (ParamType == PreviousParamType)
        return QLatin1Char(',') + Value;
    struct Label {
        const char* type;
        const char* letters;
        const char* text;
    };
    // Types "1" to "6" mean something different for each risk letter, so their entries name the
    // letters they serve, and "HI" serves both H and I. Types "B" to "I" mean the same everywhere
    // and carry "*". A new parameter type needs an entry here to get a label.
    static const Label labels[] = {
        {"1", "D", "; 行业选择:"},          {"1", "F", "; 控制人员:"},          {"1", "G", "; 股票池类型:"},
        {"1", "H", "; 比较的价格:"},        {"1", "I", "; 交易量对比类型:"},    {"1", "J", "; 反向控制模式:"},
        {"1", "K", "; 控制方式:"},          {"1", "M", "; 信用等级:"},          {"1", "N", "; 存款类型:"},
        {"2", "D", "; 行业占比的下限:"},    {"2", "F", "; 控制方向:"},          {"2", "HI", "; 控制时间:"},
        {"2", "J", "; 信息提示:"},          {"2", "MN", "; 控制类型:"},         {"3", "D", "; 行业占比的上限:"},
        {"3", "F", "; 控制的金额或数量:"},  {"3", "HI", "; 控制委托方向:"},     {"3", "J", "; 比较天数:"},
        {"3", "M", "; 控制范围:"},          {"3", "N", "; 银行控制:"},          {"4", "G", "; 前n日的成交量:"},
        {"4", "H", "; 比较天数:"},          {"4", "J", "; 投资类型:"},          {"4", "M", "; 托管资格:"},
        {"5", "FG", "; 上市首日进行控制:"}, {"5", "H", "; 分子类型/控制价格:"}, {"5", "M", "; 资本充足率范围上限:"},
        {"6", "F", "; 人员方式:"},          {"6", "H", "; 日期类型:"},          {"6", "M", "; 资本充足率范围下限:"},
        {"B", "*", "; 证券内码:"},          {"C", "*", "; 证券类别:"},          {"D", "*", "; 资产类别:"},
        {"E", "*", "; 维度序号:"},          {"F", "*", "; 敞口序号:"},          {"G", "*", "; 分母:"},
        {"H", "*", "; 投资类型:"},          {"I", "*", "; 市场代码:"},
    };
    for (const Label& l : labels) {
        if (ParamType != QLatin1String(l.type))
            continue;
        const QString letters = QString::fromLatin1(l.letters);
        // The length test keeps an empty letter from matching every entry, because contains()
        // finds an empty string in any text.
        if (letters == QLatin1String("*") || (Letter.size() == 1 && letters.contains(Letter)))
            return QString::fromUtf8(l.text) + Value;
    }
    return QString();
}

// Describes the rule as the user sees it in the grid, followed by its stored parameters.
// OpenRuleEditor calls this before an edit to fill the editor's "before" texts.
void TfrmRiskSetNew::DescribeCurrentRule(QString& RowText, QString& ParamText)
{
    QStringList cells;
    const QHeaderView* header = ehGrdData->horizontalHeader();
    // RecNo counts from 1 and model rows from 0, so record 3 is row 2.
    const int row = QryRiskData->RecNo() - 1;
    // Walks the columns in displayed order, which differs from the model's order once the user has
    // moved a column, and leaves out hidden ones.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QModelIndex index = dsRiskData->index(row, logical);
        cells << QLatin1Char('(') + dsRiskData->headerData(logical, Qt::Horizontal).toString() + QLatin1Char('=') +
                     dsRiskData->data(index, Qt::DisplayRole).toString() + QLatin1Char(')');
    }
    RowText = cells.join(QLatin1Char(','));
    ParamText.clear();
    // An error here is only logged: the row text is already complete and the edit goes on without
    // the full parameter text.
    try {
        QryFree->Close();
        // The order matters: DescribeRuleParam joins values with commas only when rows of one type
        // follow each other.
        QryFree->SetSQLText(
            QStringLiteral("select c_param_type, vc_param_value from triskcontrolparam where l_serial_no = %1 "
                           "order by c_param_type, vc_param_value")
                .arg(Field(QryRiskData, "l_serial_no").toLongLong()));
        QryFree->Open();
        const QString letter = Field(QryRiskData, "c_risk_type");
        QString previous;
        for (QryFree->First(); !QryFree->Eof(); QryFree->Next()) {
            const QString type = QryFree->Fields(0).AsString();
            ParamText += DescribeRuleParam(letter, previous, QryFree->Fields(1).AsString(), type);
            previous = type;
        }
        QryFree->Close();
    } catch (const std::exception& e) {
        WriteDebugLog(QString::fromUtf8(e.what()));
    }
}

// ---- delete and the master switch ------------------------------------------------------------

void TfrmRiskSetNew::btnDelClick()
{
    if (!FCanMaintain || !QryRiskData->Active() || QryRiskData->IsEmpty())
        return;
    // Templates are refused before any lock is requested, so this return has nothing to release.
    if (Field(QryRiskData, "l_company_no") == QLatin1String("-1")) {
        ShowMessageBox(QStringLiteral("不能删除模板风控!"));
        return;
    }
    // Kept in variables because the list is reopened at the end, and the lock must still be
    // released for this rule.
    const QString serial = Field(QryRiskData, "l_serial_no");
    const QString inputNo = Field(QryRiskData, "l_input_no");
    if (!HoldRecordLock(serial, QStringLiteral("2")))
        return;
    QString sql;
    try {
        const qint64 n = serial.toLongLong();
        // There are three ways to delete. Without review the rule is removed at once; with review
        // a rule in force (input number 0) gets a deletion request; and a row that is itself a
        // waiting request is withdrawn.
        if (!FNeedCheck) {
            if (ShowYesNoBox(1, QStringLiteral("确定要删除编号为") + serial + QStringLiteral(" 的风控控制项目") +
                                    QLatin1Char('(') + Field(QryRiskData, "vc_summary") + QStringLiteral(")吗?"))) {
                // Taken before the delete, since afterwards there is no rule left to describe in
                // the operation log.
                const QString snapshot = BuildRuleSnapshot(serial);
                // The rule, its parameters and its relations on either side go in one transaction.
                // On an error the block rolls back and raises again; without the raise, the catch
                // block below would never learn of it and the log would record a deletion that
                // didn't happen. One arg() call fills all the %1 places.
                sql = QStringLiteral(" begin delete from TRISKCONTROL where l_serial_no = %1; delete from "
                                     "TRISKCONTROLPARAM where l_serial_no = %1; delete from TRiskRelation where "
                                     "l_risk_no1 = %1 or l_risk_no2 = %1; commit; exception when others then rollback; "
                                     "raise; end;")
                          .arg(n);
                ExecBlock(sql);
                WriteOperationLog(5, QStringLiteral("删除风控"),
                                  QStringLiteral("删除风控") + serial + QStringLiteral("\r\n") + snapshot);
            }
        } else if (inputNo.toLongLong() == 0) {
            // The requester is never shown; it exists only for SubmitDelete, which files the
            // request. The text tells the user whether that worked.
            const auto submit = [&] {
                TfrmRiskBase requester;
                ShowMessageBox(requester.SubmitDelete(serial, QStringLiteral("0")) ? QStringLiteral("删除完成,需要复核!")
                                                                                   : QStringLiteral("删除风控设置失败!"));
            };
            // The same order of checks as in btnModiClick: a waiting change can be replaced after
            // a question, a waiting relation can't.
            if (HasWaitingChange(serial)) {
                if (ShowYesNoBox(1, QStringLiteral("已存在该删除未复核记录,将被覆盖!\r\n确定要删除选中的风控设置记录吗?")))
                    submit();
            } else if (HasWaitingRelation(serial)) {
                ShowMessageBox(
                    QStringLiteral("存在未复核的记录,关联你所选择的风控\r\n你必须在记录复核之后,才能删除关联风控!"));
            } else {
                submit();
            }
        } else if (ShowYesNoBox(1, QStringLiteral("确定要删除该未复核记录吗?"))) {
            // Withdrawing keeps the request row and sets its state to '4'. The test for '1' makes
            // this a no-op when a reviewer has decided the request in the meantime.
            sql = QStringLiteral("update tcheck set c_check_flag = '4' where l_input_no = %1 and c_check_flag = '1'")
                      .arg(inputNo.toLongLong());
            ExecBlock(sql);
        }
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowDebugMessage(QStringLiteral("删除选定的控制失败\r\nError Message:") + text + QStringLiteral("\r\nSql is:") +
                         sql);
        ShowMessageBox(QStringLiteral("删除选定的控制失败!\r\nError Message:") + text);
    }
    // Runs on every path after the lock, refusals and errors included, so the list shows what is
    // really stored.
    ReopenMaintainList();
    ReleaseLock(serial);
}

void TfrmRiskSetNew::btnSwitchClick()
{
    // State 0 means that the switch is on, so a click then stops the rules; any other state starts
    // them again.
    const bool stop = FSwitchState == 0;
    const QString question =
        stop ? QStringLiteral("警告:关闭总开关将会停用当前已经设置为\"启用\"状态的所有风控!\r\n\r\n确定要关闭吗?")
             : QStringLiteral("警告:开启总开关将会启动当前已经设置为\"停用\"状态的所有风控!\r\n\r\n确定要开启吗?");
    if (!ShowYesNoBox(2, question, QStringLiteral("警告")))
        return;
    try {
        // Stopping turns '1' into 'z' and starting turns only 'z' back into '1'. Rules with '1',
        // '1' and some other value become 'z', 'z' and that same value, and later return to
        // exactly what they were. Setting everything to one plain "off" value would lose which
        // rules had been in use. Only the operator's company is touched.
        ExecBlock(QStringLiteral("update triskcontrol set c_switch = '%1' where l_company_no = %2 and c_switch = '%3'")
                      .arg(stop ? QStringLiteral("z") : QStringLiteral("1"))
                      .arg(companyNo_.toInt())
                      .arg(stop ? QStringLiteral("1") : QStringLiteral("z")));
        const QString log = stop ? QStringLiteral("关闭所有启用的风险控制") : QStringLiteral("开启所有启用的风险控制");
        WriteOperationLog(5, log, log);
        // Changed only after the update; if that throws, the state and the caption stay as they
        // were.
        FSwitchState = stop ? 1 : 0;
        UpdateSwitchCaption();
    } catch (const std::exception& e) {
        ShowDebugMessage(QStringLiteral("设置风控总开关[失败]\r\nError Message:") + QString::fromUtf8(e.what()));
    }
    if (QryRiskData->Active())
        ReopenMaintainList();
}

// ---- the advanced query --------------------------------------------------------------------

QString TfrmRiskSetNew::NormaliseRuleNumbers(const QString& Text)
{
    // Accepts numbers separated by commas, blanks or line breaks. Commas become blanks first so
    // that trimming also drops leading and trailing ones: ",101, 102 103," is trimmed to "101  102
    // 103", turns into "101,,102,103" and ends as "101,102,103".
    QString s = Text;
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    s = s.trimmed();
    s.replace(QRegularExpression(QStringLiteral("\\s")), QStringLiteral(","));
    // One pass isn't always enough: four commas in a row become two, and only the next pass leaves
    // one.
    while (s.contains(QStringLiteral(",,")))
        s.replace(QStringLiteral(",,"), QStringLiteral(","));
    return s;
}

void TfrmRiskSetNew::btnQueryClick()
{
    // The form is built on first use and then kept, so the next query opens with the previous
    // choices. RunRuleQuery also reads its conditions from it.
    if (!QrySet) {
        QrySet = new TfrmRiscQrySet(nullptr);
        QrySet->FillChoices(FMenuRights);
    }
    if (QrySet->exec() != QDialog::Accepted)
        return;
    // History mode needs a ticked date before the system date; today's date is answered from the
    // current tables.
    FHistoryMode = QrySet->DtmDate->Checked() && DatePickerToInteger(QrySet->DtmDate) < GetSystemDate();
    // The mode, the buttons and the query flag are set before the list is loaded by chkModeClick,
    // as RunRuleQuery picks its tables by the mode.
    SetMaintainButtons(FHistoryMode);
    FRuleQueryActive = true;
    chkModeClick();
}

void TfrmRiskSetNew::btnRiskAssetValueClick()
{
    TfrmRiskOpen sets(nullptr);
    sets.exec();
}

// Each chosen fund gives one condition on the rule table, whose alias is "a." in every select that
// uses it. They are joined with "or" and without outer brackets, which the caller has to add. No
// choice gives an empty string.
QString TfrmRiskSetNew::BuildFundCondition(TfrmRiscQrySet* Form)
{
    Form->ckcboFund->SyncChecks();
    QStringList funds;
    for (const QString& key : Form->ckcboFund->GetCheckedValues().split(QLatin1Char(','), Qt::SkipEmptyParts))
        funds << GetFundWhereSqlByFundId(key.section(QLatin1Char('|'), 0, 0), 0, QStringLiteral("a."));
    return funds.join(QStringLiteral(" or "));
}

// Works like BuildFundCondition, but on the parameter table's alias b. The caller adds the
// brackets and restricts the parameter types.
QString TfrmRiskSetNew::BuildDimCondition(TfrmRiscQrySet* Form)
{
    Form->ckcboDim->SyncChecks();
    QStringList dims;
    for (const QString& serial : Form->ckcboDim->GetCheckedValues().split(QLatin1Char(','), Qt::SkipEmptyParts))
        dims << QStringLiteral("(b.vc_param_value = ") + QuotedSql(serial.trimmed()) + QLatin1Char(')');
    return dims.join(QStringLiteral(" or "));
}

// Builds a run of " and ..." conditions to be hung behind "where 1 = 1". They name only the
// aliases a (rules) and b (parameters), so the same text serves the current, the history and the
// review tables, as long as the select uses these aliases. Returns false, after a message, only
// for a bad list of rule numbers.
bool TfrmRiskSetNew::BuildRuleConditions(TfrmRiscQrySet* Form, bool History, QString& Conditions)
{
    Conditions.clear();
    const auto add = [&](const QString& c) { Conditions += QStringLiteral(" and ") + c; };
    QString letters;
    for (const QChar c : FMenuRights)
        if (c.isLetter())
            letters += c;
    // Limits the result to the risk types in the user's menu rights: with "AB", only types A and B
    // pass. Without any letter the list becomes '#', which matches no letter type, so such a user
    // finds no rules instead of all of them.
    add(QStringLiteral("instr(%1, a.c_risk_type) > 0").arg(QuotedSql(letters.isEmpty() ? QStringLiteral("#") : letters)));
    const QString numbers = NormaliseRuleNumbers(Form->edtRiskId->text());
    // The tidied text is written back so that the user sees what is searched for.
    Form->edtRiskId->setText(numbers);
    // The numbers go into the statement unquoted, so anything but digits with single commas
    // between them is turned away.
    static const QRegularExpression numberList(QStringLiteral("^\\d+(,\\d+)*$"));
    if (!numbers.isEmpty()) {
        if (!numberList.match(numbers).hasMatch()) {
            ShowMessageBox(QStringLiteral("风控编号只能是以逗号分隔的数字!"));
            return false;
        }
        add(QStringLiteral("a.l_serial_no in (") + numbers + QLatin1Char(')'));
    }
    // The brackets keep the "or" between funds from cutting through the other conditions.
    if (const QString funds = BuildFundCondition(Form); !funds.isEmpty())
        add(QStringLiteral(" (") + funds + QStringLiteral(") "));
    // The commas are taken out so that "A,B" becomes the plain letter set "AB" for instr.
    const QString types = Form->ckcboRiskType->GetCheckedValues().remove(QLatin1Char(','));
    if (!types.isEmpty())
        add(QStringLiteral("instr(%1, a.c_risk_type) > 0").arg(QuotedSql(types)));
    const QString stockTypes = Form->ckcboStockType->GetCheckedValues();
    if (!stockTypes.isEmpty())
        add(QStringLiteral("b.c_param_type = 'C' and instr(%1, b.vc_param_value) > 0").arg(QuotedSql(stockTypes)));
    const QString dimType = Form->DimensionalityFrame->ClassCode().trimmed();
    // In history mode the class, stock and member tables hold rows by day; this ties them to the
    // day of the rule row, as otherwise members of any day would match.
    const QString dayOf = History ? QStringLiteral(" and t.l_date = a.l_date") : QString();
    if (!dimType.isEmpty()) {
        // A company's own class (a four-character code) is type "A" under its class number.
        const QString classSerial = Form->cboDimType->currentText().section(QLatin1Char('|'), 2, 2).trimmed();
        const QString ofClass =
            dimType.size() == 4
                ? QStringLiteral("t.c_trade_type = 'A' and t.l_dimserial_id = %1").arg(QuotedSql(classSerial))
                : QStringLiteral("t.c_trade_type = ") + QuotedSql(dimType);
        // Node numbers are cast to text because parameter values are stored as text.
        const QString nodes = QStringLiteral("select cast(t.l_serial_id as varchar(16)) from ") +
                              (History ? QStringLiteral("thistradetypes") : QStringLiteral("ttradetypes")) +
                              QStringLiteral(" t where ") + ofClass + dayOf;
        // A rule refers to a class in two ways. Parameters of type 'E' hold either a node of the
        // class or the class code with a minus in front, '-X' for class X. Rules of type 'D' keep
        // the node under parameter '2' and the class code, without the minus, under '1'.
        add(QStringLiteral("((b.c_param_type = 'E' and (b.vc_param_value in (%1) or b.vc_param_value = %2)) or "
                           "(a.c_risk_type = 'D' and ((b.c_param_type = '2' and b.vc_param_value in (%1)) or "
                           "(b.c_param_type = '1' and b.vc_param_value = %3))))")
                .arg(nodes, QuotedSql(QLatin1Char('-') + dimType), QuotedSql(dimType)));
    }
    if (const QString dims = BuildDimCondition(Form); !dims.isEmpty())
        add(QStringLiteral("b.c_param_type in ('E', '2') and (") + dims + QLatin1Char(')'));
    const QString code = Form->fmStockCode->GetInterCode().trimmed();
    if (!code.isEmpty()) {
        const QString quoted = QuotedSql(code);
        // With the box ticked, a rule matches when it names the stock itself, the stock's type or
        // a dimension node that contains the stock. Without it, only rules that name the stock
        // directly are found.
        if (Form->chkStock->isChecked()) {
            const QString stocks = History ? QStringLiteral("thisstockinfo") : QStringLiteral("tstockinfo");
            const QString members = History ? QStringLiteral("thistradestock") : QStringLiteral("ttradestock");
            // The multi-argument arg() replaces all markers in one step, so a percent sign inside
            // an inserted text isn't taken for a marker. %4 is empty outside history mode.
            add(QStringLiteral("((b.c_param_type = 'B' and b.vc_param_value = %1) or (b.c_param_type = 'C' and "
                               "b.vc_param_value in (select t.c_stock_type from %2 t where t.vc_inter_code = %1%4)) or "
                               "(b.c_param_type = 'E' and b.vc_param_value in (select cast(t.l_serial_id as varchar(16)) "
                               "from %3 t where t.vc_inter_code = %1%4)))")
                    .arg(quoted, stocks, members, dayOf));
        } else {
            add(QStringLiteral("b.c_param_type = 'B' and b.vc_param_value = ") + quoted);
        }
    }
    const QString states = Form->ckcboRiskStatus->GetCheckedValues().remove(QLatin1Char(','));
    if (!states.isEmpty())
        add(QStringLiteral("instr(%1, a.C_SWITCH) > 0").arg(QuotedSql(states)));
    // Matches the text anywhere in the summary and is not trimmed, so blanks typed by the user
    // count.
    const QString summary = Form->edtSummary->text();
    if (!summary.isEmpty())
        add(QStringLiteral("instr(a.vc_summary, %1) > 0").arg(QuotedSql(summary)));
    return true;
}

void TfrmRiskSetNew::RunRuleQuery()
{
    // Until btnQueryClick has created the form there are no conditions to run.
    if (!QrySet)
        return;
    const QString rules = FHistoryMode ? QStringLiteral("thisriskcontrol") : QStringLiteral("triskcontrol");
    const QString params = FHistoryMode ? QStringLiteral("thisriskcontrolparam") : QStringLiteral("triskcontrolparam");
    // A history rule has rows for several days, so its parameters must be joined by day as well as
    // by number.
    const QString dayJoin = FHistoryMode ? QStringLiteral(" and b.l_date = a.l_date") : QString();
    // The left join keeps rules that have no parameter rows. It also yields one row for each
    // parameter, which "distinct" reduces to one per rule.
    QString select = QStringLiteral("select distinct a.l_serial_no from ") + rules + QStringLiteral(" a left join ") +
                     params + QStringLiteral(" b on a.l_serial_no = b.l_serial_no") + dayJoin +
                     QStringLiteral(" where 1 = 1");
    QString conditions;
    // After a refused rule number the list stays as it is; nothing of the column mode or the base
    // statement has been changed yet.
    if (!BuildRuleConditions(QrySet, FHistoryMode, conditions))
        return;
    select += conditions;
    // Waiting requests are added only for current data, with review on and the box ticked. Their
    // parameters are joined by input number too, so that two requests for one rule don't mix. The
    // same conditions fit because the aliases are the same.
    if (!FHistoryMode && chkMode->isChecked() && FNeedCheck) {
        select += QStringLiteral(" union select distinct a.l_serial_no from tcheckriskcontrol a join tcheck c on "
                                 "a.l_input_no = c.l_input_no and c.c_check_flag = '1' left join tcheckriskcontrolparam b "
                                 "on a.l_input_no = b.l_input_no and a.l_serial_no = b.l_serial_no where 1 = 1") +
                  conditions;
    }
    FColumnMode = QStringLiteral("4");
    SetThresholdColumns(QString(), ehGrdData);
    // FBaseSql is extended here, so it must already end in a where clause that " and" can
    // continue.
    FBaseSql += QStringLiteral(" and l_serial_no in (") + select + QLatin1Char(')');
    const int day = QrySet->DtmDate->Checked() ? DatePickerToInteger(QrySet->DtmDate) : 0;
    if (day != 0 && day != GetSystemDate())
        FBaseSql += QStringLiteral(" and l_date = %1").arg(day);
    // The base statement becomes an inner select and the company condition follows it. As the
    // switch test is appended with "and", CompanyCondition has to supply the where clause itself.
    OpenMaintainList(QStringLiteral(" select * from (") + FBaseSql + QStringLiteral(" order by l_serial_no) ") +
                     CompanyCondition(chkModel->isChecked()) +
                     (chkUse->isChecked() ? QStringLiteral(" and C_SWITCH = '1'") : QString()));
}

// ---- the review page -------------------------------------------------------------------------

void TfrmRiskSetNew::chkCheckedClick()
{
    ReloadReviewPage();
}

namespace {

// The codes of Codes that occur in Text, as a quoted "in" list; empty when none does.
QString CodesIn(const QString& Text, const QString& Codes)
{
    // Only characters from Codes can enter the result, in the order of Codes: "3,1" with codes
    // "1234" gives "'1','3'".
    QStringList found;
    for (const QChar c : Codes)
        if (Text.contains(c))
            found << QLatin1Char('\'') + c + QLatin1Char('\'');
    return found.join(QLatin1Char(','));
}

// A chosen list of operator numbers, whole numbers only.
QString NumbersIn(const QString& Text)
{
    // Takes the part before the bar of each item, so "1001|x,1002|y" gives "1001,1002". Items
    // without a whole number are dropped; if none is left, the result is empty and the caller adds
    // no condition.
    QStringList numbers;
    for (const QString& item : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 n = item.section(QLatin1Char('|'), 0, 0).trimmed().toLongLong(&ok);
        if (ok)
            numbers << QString::number(n);
    }
    return numbers.join(QLatin1Char(','));
}

}  // namespace

void TfrmRiskSetNew::btnCheckQueryClick()
{
    // Kept after the first use, like the form in btnQueryClick, so earlier choices come back.
    if (!QryCheckSet) {
        QryCheckSet = new TfrmRiscQryCheckSet(nullptr);
        QryCheckSet->FillChoices(FMenuRights);
    }
    // With no state chosen, the form opens on state 1, the waiting requests.
    if (QryCheckSet->kwcboCheckFlag->GetCheckedValues().trimmed().isEmpty())
        QryCheckSet->kwcboCheckFlag->SetCheckedValues(QStringLiteral("1"));
    const bool accepted = QryCheckSet->exec() == QDialog::Accepted;
    // The page's boxes follow the states in the form even after a cancel, because the form is kept
    // and its ticks may have changed. Only an accepted dialog goes on to change the query.
    const QString states = QryCheckSet->kwcboCheckFlag->GetCheckedValues();
    chkChecked->setChecked(states.contains(QLatin1Char('2')));
    chkRefused->setChecked(states.contains(QLatin1Char('3')));
    chkInvalid->setChecked(states.contains(QLatin1Char('4')));
    if (!accepted)
        return;
    QString conditions;
    // The review tables are not kept by day, so the conditions are built without history. On a bad
    // rule number the previous review condition stays in force.
    if (!BuildRuleConditions(QryCheckSet, false, conditions))
        return;
    // An empty list means no restriction; without this test the statement would contain "in ()",
    // which is not valid SQL.
    const auto add = [&conditions](const QString& Column, const QString& List) {
        if (!List.isEmpty())
            conditions += QStringLiteral(" and ") + Column + QStringLiteral(" in (") + List + QLatin1Char(')');
    };
    add(QStringLiteral("c.c_check_flag"), CodesIn(states, QStringLiteral("1234")));
    add(QStringLiteral("c.c_input_flag"), CodesIn(QryCheckSet->kwcboInputFlag->GetCheckedValues(), QStringLiteral("1234")));
    add(QStringLiteral("c.l_input_operator"), NumbersIn(QryCheckSet->kwcboInputOperator->GetCheckedValues()));
    add(QStringLiteral("c.l_check_operator"), NumbersIn(QryCheckSet->kwcboCheckOperator->GetCheckedValues()));
    // The conditions use aliases a, b and c, which exist only inside this inner select. The outer
    // list receives just a test on the input number, so it can be added to whatever statement
    // ReloadReviewPage builds.
    FReviewQueryCondition = QStringLiteral(" and l_input_no in (select distinct a.l_input_no from tcheckriskcontrol a join "
                                           "tcheck c on a.l_input_no = c.l_input_no left join tcheckriskcontrolparam b on "
                                           "a.l_input_no = b.l_input_no and a.l_serial_no = b.l_serial_no where 1 = 1") +
                            conditions + QLatin1Char(')');
    ReloadReviewPage();
}

// Ticks every waiting row or, with Reverse, flips each one. Rows already decided are skipped,
// since btnCheckPassClick wouldn't act on them.
void TfrmRiskSetNew::btnSelectAllClick(bool Reverse)
{
    if (!QryCheckRiskData->Active() || QryCheckRiskData->IsEmpty())
        return;
    for (int row = 0; row < QryCheckRiskData->RecordCount(); ++row)
        if (reviewTicks_->IsWaiting(row))
            reviewTicks_->SetSelected(row, Reverse ? !reviewTicks_->IsSelected(row) : true);
}

void TfrmRiskSetNew::btnCheckPassClick(const QString& SenderName)
{
    if (!QryCheckRiskData->Active() || QryCheckRiskData->IsEmpty())
        return;
    // Both buttons share this handler; any sender other than btnCheckPass counts as a refusal.
    const bool pass = SenderName.compare(QLatin1String("btnCheckPass"), Qt::CaseInsensitive) == 0;
    struct Change {
        QString InputNo, SerialNo, InputFlag, InputOperator;
    };
    // The values are copied out first, so the decisions below don't depend on the list's cursor or
    // on its rows staying loaded.
    std::vector<Change> changes;
    const auto value = [&](int row, const char* name) { return dsCheckRiskData->Raw(row, QLatin1StringView(name)); };
    for (int row = 0; row < QryCheckRiskData->RecordCount(); ++row)
        if (reviewTicks_->IsSelected(row) && reviewTicks_->IsWaiting(row))
            changes.push_back({value(row, "l_input_no"), value(row, "l_serial_no"), value(row, "c_input_flag"),
                               value(row, "l_input_operator")});
    // With nothing ticked, the row under the cursor is taken, provided it is still waiting. RecNo
    // counts from 1, and a list without a current record gives a negative row.
    if (changes.empty()) {
        const int row = QryCheckRiskData->RecNo() - 1;
        if (row >= 0 && reviewTicks_->IsWaiting(row))
            changes.push_back({value(row, "l_input_no"), value(row, "l_serial_no"), value(row, "c_input_flag"),
                               value(row, "l_input_operator")});
    }
    if (changes.empty()) {
        ShowMessageBox(QStringLiteral("请先选择记录!"));
        return;
    }
    QStringList inputs;
    for (const Change& c : changes)
        inputs << c.InputNo;
    // The list may be out of date, so the database is asked which of the requests have already
    // been decided. If that can't be found out, the method stops before any decision is sent.
    QSet<QString> decided;
    try {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select t.l_input_no from tcheck t where t.c_check_flag <> '1' and ") +
                     BuildInListCondition(QStringLiteral("t.l_input_no"), 1, inputs));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            decided.insert(q.Fields(0).AsString());
    } catch (const std::exception& e) {
        ShowDebugMessage(QString::fromUtf8(e.what()));
        return;
    }
    // Nobody passes his own change unless the company allows it (parameter 30301).
    const bool ownAllowed = GetSysParameterText(30301, QStringLiteral("0")).trimmed() == QLatin1String("1");
    QStringList done, failed, skipped, own;
    // Each request is decided on its own, so one failure doesn't stop the rest. Every number ends
    // up in exactly one of the four lists.
    for (const Change& c : changes) {
        if (decided.contains(c.InputNo)) {
            skipped << c.InputNo;
            continue;
        }
        // Applies to passing only: an operator may still refuse a request of their own.
        if (pass && !ownAllowed && c.InputOperator == operatorNo_) {
            own << c.InputNo;
            continue;
        }
        (ApplyReviewDecision(c.InputNo, c.SerialNo, pass, c.InputFlag) ? done : failed) << c.InputNo;
    }
    // The three kinds of problem are put into one message. The numbers that went through are named
    // only when there was no problem at all.
    QString message;
    if (!failed.isEmpty())
        message = QStringLiteral("以下记录复核失败:\r\n  (") + failed.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!skipped.isEmpty()) {
        if (!message.isEmpty())
            message += QStringLiteral("\r\n");
        message += QStringLiteral("以下记录已经被他人复核，不能再复核:\r\n") + skipped.join(QLatin1Char(','));
    }
    if (!own.isEmpty()) {
        if (!message.isEmpty())
            message += QStringLiteral("\r\n");
        message += QStringLiteral("以下记录是本人提交的,不能由本人复核:\r\n") + own.join(QLatin1Char(','));
    }
    if (message.isEmpty())
        message = done.join(QLatin1Char(',')) + QStringLiteral("号风控记录:") +
                  (pass ? QStringLiteral("复核通过!") : QStringLiteral("复核拒绝!"));
    ShowMessageBox(message);
    // Loads the page again after any outcome, so that decided requests show their new state.
    chkCheckedClick();
}

bool TfrmRiskSetNew::ApplyReviewDecision(const QString& InputNo, const QString& SerialNo, bool Pass,
                                         const QString& InputFlag)
{
    // The back office decides the change and brings it into force in one transaction; the
    // maker is the one of its request row, whoever asks.
    QString before;
    // Turns false when the old state can't be read. The decision still goes ahead, but no log
    // entry is written, as it would lack its "before" part.
    bool logged = true;
    // Input flag "1" is an addition, which has no earlier state. A deletion or a change needs its
    // snapshot now, because the call below replaces or removes the stored rule.
    if (Pass && InputFlag != QLatin1String("1")) {
        try {
            before = BuildRuleSnapshot(SerialNo);
        } catch (const std::exception& e) {
            WriteDebugLog(QString::fromUtf8(e.what()));
            logged = false;
        }
    }
    RIN_RISKCONTROLCHECK decision;
    decision.c_check_flag = Pass ? QStringLiteral("2") : QStringLiteral("3");
    decision.l_input_no = InputNo.toInt();
    // The array holds the address of the local record, so decision must live until the call has
    // returned.
    const TInterfaceRecord* rows[] = {&decision};
    QString text;
    // Any result but Ok returns false, and the caller then lists the request as failed; the text
    // from the service goes only to the debug log.
    if (CallPoolRows(QStringLiteral("svc_riskcontrolcheck"), rows, text) != TPoolCall::Ok) {
        WriteDebugLog(text);
        return false;
    }
    // A refusal leaves the rule as it was, so no entry is written to the operation log.
    if (Pass && logged) {
        try {
            // After a deletion (flag "2") there is no rule left to read, so its entry uses the
            // snapshot from before. Any flag other than "1" and "2" is logged as a change, with
            // both states.
            const QString after = InputFlag != QLatin1String("2") ? BuildRuleSnapshot(SerialNo) : QString();
            if (InputFlag == QLatin1String("1"))
                WriteOperationLog(5, QStringLiteral("新增风控"),
                                  QStringLiteral("新增风控") + SerialNo + QStringLiteral("\r\n") + after);
            else if (InputFlag == QLatin1String("2"))
                WriteOperationLog(5, QStringLiteral("删除风控"),
                                  QStringLiteral("删除风控") + SerialNo + QStringLiteral("\r\n") + before);
            else
                WriteOperationLog(5, QStringLiteral("修改风控"),
                                  QStringLiteral("修改风控") + SerialNo + QStringLiteral("\r\n修改前：\r\n") + before +
                                      QStringLiteral("\r\n修改后：\r\n") + after);
        } catch (const std::exception& e) {
            // The decision is already in force at this point, so a failed log entry must not turn
            // the result into a failure.
            WriteDebugLog(QString::fromUtf8(e.what()));
        }
    }
    return true;
}

void TfrmRiskSetNew::btnCheckViewClick()
{
    if (!QryCheckRiskData->Active() || QryCheckRiskData->IsEmpty())
        return;
    // Shows a request in the same editor that edits rules, filled from the review list's row.
    const QStringList values = CurrentRowValues(QryCheckRiskData);
    const QString type = Field(QryCheckRiskData, "c_risk_type");
    std::unique_ptr<TfrmRiskBase> editor = CreateRuleEditor(type);
    if (!editor) {
        ShowMessageBox(QStringLiteral("没有对应类型的设置界面!"));
        return;
    }
    editor->FNeedCheck = FNeedCheck;
    if (!ExactlyOneDefinition(type))
        return;
    PassRiskDefinition(*qryRiskDefine, *editor);
    const QString inputNo = Field(QryCheckRiskData, "l_input_no");
    // Ties the editor to this request, so that the values waiting for review are shown and not
    // those of the rule in force.
    editor->FInputNo = inputNo;
    // The third argument opens the editor for viewing, the place where OpenRuleEditor passes
    // ViewOnly. The result of the dialog is therefore ignored and the page isn't loaded again.
    editor->InitRule(values, false, true, Field(QryCheckRiskData, "c_input_flag"), inputNo.toLongLong() != 0, false);
    editor->exec();
}

}  // namespace risk
