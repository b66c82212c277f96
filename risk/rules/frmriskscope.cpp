// The scope pickers and list operations every rule form shares.

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwchecklistbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/forms/syspublic.h"
#include "risk/rules/frmriskbase.h"
#include "risk/rules/framenetvalue.h"
#include "risk/rules/riskscope.h"

#include <QComboBox>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>

namespace risk {

namespace {

// A system-wide business switch number; FillOtherSystemAccounts adds nothing while
// CheckBusinessEnabled refuses it.
constexpr int kOtherSystemBusiness = 25;
// A control sits at most this many parents below its tab page.
constexpr int kPageSearchDepth = 7;

// The list operations below compare and return this part of an item, so the key must stand before
// the first bar: "2|单元|2|2" gives "2". An item without a bar is its own key.
QString ItemKey(const QString& Item)
{
    return Item.section(QLatin1Char('|'), 0, 0);
}

// The text is parsed and printed again, so what reaches the SQL is the parsed number and not the
// caller's string: " 007 " becomes "7". Text that is no whole number, the empty one included,
// throws KwError with What in front of it.
QString Number(const QString& Text, const char* What)
{
    bool ok = false;
    const qint64 v = Text.trimmed().toLongLong(&ok);
    if (!ok)
        throw KwError(QString::fromUtf8(What) + Text);
    return QString::number(v);
}

// The user sees the error alone; the debug message also carries the statement.
void ReportAccountTypeFailure(const QString& Error, const QString& Sql)
{
    const QString text = QStringLiteral("获取账户类型出错：") + Error;
    ShowDebugMessage(text + Sql);
    ShowInfoBox(text);
}

}  // namespace

// The fixed items and the rows read from the database share one four-part form, with the layer
// code first, so that SelectRiskComboItem can find either kind by its key.
void TfrmRiskBase::FillLayerCombo(QComboBox* Combo, const QString& Layers)
{
    Combo->clear();
    if (Layers.contains(QLatin1Char('1')))
        Combo->addItem(QStringLiteral("1|账户|1|1"));
    // The comparison is one of text, not of numbers.
    if (Layers.contains(QLatin1Char('2')) && FAccountMode > QLatin1String("1"))
        Combo->addItem(QStringLiteral("2|单元|2|2"));
    if (FGroupLayerOn != QLatin1String("1"))
        return;
    const QString sql = QStringLiteral("select * from taccountgrouptype a where a.c_risk='1' and a.C_GROUP_TYPE='4'  and "
                                       "instr(vc_risk_types,") +
                        QuotedSql(RiskDefine.c_risk_type) + QStringLiteral(")>0");
    try {
        QryFree->Close();
        QryFree->SetSQLText(sql);
        QryFree->Open();
        for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
            Combo->addItem(QryFree->FieldByName(QStringLiteral("c_risk_layer")).AsString() + QLatin1Char('|') +
                           QryFree->FieldByName(QStringLiteral("vc_type_name")).AsString() + QLatin1Char('|') +
                           QryFree->FieldByName(QStringLiteral("c_layer")).AsString() + QLatin1Char('|') +
                           QryFree->FieldByName(QStringLiteral("c_group_type")).AsString());
    } catch (const KwError& e) {
        // The fixed items, and rows added before the failure, stay in the combo.
        ReportAccountTypeFailure(e.message(), sql);
    }
}

// Each item becomes "id|name|number". The company number is checked inside the try block, so a bad
// one is reported like a failed query, with the statement still empty.
void TfrmRiskBase::FillGroupItems(QStringList& Items, const QString& RiskLayer)
{
    QString company;
    GetCurrentCompanyNo(company);
    QString sql;
    try {
        sql = QStringLiteral("select b.l_group_id, b.vc_group_no, b.vc_group_name,b.c_group_type from taccountgrouptype "
                             "a,taccountgroup b\r\nwhere a.c_group_type=b.c_group_type and a.c_risk = '1' and "
                             "a.c_risk_layer = ") +
              QuotedSql(RiskLayer) + QStringLiteral("  and b.l_company_no = ") + Number(company, "公司编号无效: ") +
              QStringLiteral(" order by b.vc_group_no desc");
        QryFree->Close();
        QryFree->SetSQLText(sql);
        QryFree->Open();
    } catch (const KwError& e) {
        ReportAccountTypeFailure(e.message(), sql);
        return;
    }
    // Cleared only once the query is open; after a failure the caller keeps the list it had.
    Items.clear();
    // Read descending and put in front, so the list ends ascending.
    for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
        Items.prepend(QryFree->FieldByName(QStringLiteral("l_group_id")).AsString() + QLatin1Char('|') +
                      QryFree->FieldByName(QStringLiteral("vc_group_name")).AsString() + QLatin1Char('|') +
                      QryFree->FieldByName(QStringLiteral("vc_group_no")).AsString());
}

// Returns true only when items were added. They go behind those already in the combo and
// duplicates are not removed, so a caller that wants a fresh list has to empty it first.
bool TfrmRiskBase::FillAssetItems(const QString& FundIds, Tkwcheckcombo* Combo)
{
    if (FundIds.isEmpty()) {
        Combo->SetItems({});
        return false;
    }
    try {
        // AssetItems runs before SetItems is called, so an error in it leaves the combo as it was.
        Combo->SetItems(Combo->Items() + AssetItems(FundIds));
    } catch (const KwError&) {
        return false;
    }
    return true;
}

void TfrmRiskBase::FillOtherSystemAccounts(QStringList& Items)
{
    if (!CheckBusinessEnabled(kOtherSystemBusiness, false))
        return;
    const QString sql = QStringLiteral("select distinct to_char(l_fund_id)||'|'||vc_fund_name info from sfundinfo");
    try {
        QryFree->Close();
        QryFree->SetSQLText(sql);
        QryFree->Open();
        // Rows are appended to the caller's list; if reading breaks off, those already added
        // remain.
        for (QryFree->First(); !QryFree->Eof(); QryFree->Next())
            Items << QryFree->FieldByName(QStringLiteral("info")).AsString();
    } catch (const KwError& e) {
        const QString text = QStringLiteral("取其它系统的账户代码出错!\r\nerror msg:") + e.message();
        ShowMessageBox(text);
        ShowDebugMessage(text + QStringLiteral("\r\nsql:") + sql);
    }
}

// The first item with the key wins. When none matches, the selection stays unchanged, so the
// caller can't take a return as proof that the key was found.
void TfrmRiskBase::SelectRiskComboItem(QComboBox* Combo, const QString& Key)
{
    for (int i = 0; i < Combo->count(); ++i)
        if (ItemKey(Combo->itemText(i)) == Key) {
            Combo->setCurrentIndex(i);
            return;
        }
}

void TfrmRiskBase::SelectListItem(QListWidget* List, const QString& Key)
{
    for (int i = 0; i < List->count(); ++i)
        if (ItemKey(List->item(i)->text()) == Key) {
            List->setCurrentRow(i);
            return;
        }
}

// Gives the ticked keys in list order, for example "1,3", and an empty string when nothing is
// ticked.
QString TfrmRiskBase::GetCheckedKeys(const TKwCheckListBox* List)
{
    QStringList keys;
    for (int i = 0; i < List->count(); ++i)
        if (List->Checked(i))
            keys << ItemKey(List->item(i)->text());
    return keys.join(QLatin1Char(','));
}

// Ticks are only set here, never taken away, so old ticks must be cleared by the caller. A value
// that has no item in the list is passed over.
void TfrmRiskBase::CheckParamItems(TKwDataSet* Query, TKwCheckListBox* List)
{
    for (Query->First(); !Query->Eof(); Query->Next()) {
        const QString value = Query->FieldByName(QStringLiteral("VC_PARAM_VALUE")).AsString();
        for (int i = 0; i < List->count(); ++i)
            if (ItemKey(List->item(i)->text()) == value) {
                List->SetChecked(i, true);
                break;
            }
    }
}

// Chooses one of three sources: a history date other than 0 wins over Pending, then come the rows
// of a request waiting for review, found by its input number, and last the rules in force. The
// numbers are checked while the bindings are built, so a bad one throws and leaves the query
// closed.
void TfrmRiskBase::OpenParamQuery(TKWQuery* Query, const QString& ParamType, int HistoryDate, bool Pending)
{
    Query->Close();
    const std::pair<QString, QVariant> type{QStringLiteral("type"), ParamType};
    if (HistoryDate != 0)
        SetBoundSql(*Query,
                    QStringLiteral("SELECT * FROM THISRISKCONTROLPARAM WHERE L_DATE = :day AND L_SERIAL_NO = :serial"
                                   " AND C_PARAM_TYPE = :type"),
                    {{QStringLiteral("day"), HistoryDate},
                     {QStringLiteral("serial"), Number(RuleValues.l_serial_no, "风控编号无效: ").toLongLong()},
                     type});
    else if (Pending)
        SetBoundSql(
            *Query,
            QStringLiteral("SELECT * FROM TCHECKRISKCONTROLPARAM WHERE L_INPUT_NO = :input AND C_PARAM_TYPE = :type"),
            {{QStringLiteral("input"), Number(FInputNo, "复核序号无效: ").toLongLong()}, type});
    else
        SetBoundSql(*Query,
                    QStringLiteral("SELECT * FROM TRISKCONTROLPARAM WHERE L_SERIAL_NO = :serial AND C_PARAM_TYPE = :type"),
                    {{QStringLiteral("serial"), Number(RuleValues.l_serial_no, "风控编号无效: ").toLongLong()}, type});
    Query->Open();
}

void TfrmRiskBase::LoadNetValueRows(bool Pending)
{
    // NetValueRows tests the same condition, so a hidden page is neither loaded nor written.
    if (!FNetValueFrame || !pgcMain->isTabVisible(pgcMain->indexOf(tsNetValue)))
        return;
    OpenParamQuery(QryParam, QStringLiteral("N"), FHistoryDate, Pending);
    std::vector<std::pair<QString, QString>> rows;
    for (QryParam->First(); !QryParam->Eof(); QryParam->Next())
        rows.emplace_back(QryParam->FieldByName(QStringLiteral("c_param_direction")).AsString(),
                          QryParam->FieldByName(QStringLiteral("vc_param_value")).AsString());
    // Only a refusal of the rows by the frame is shown here; an error from opening the query goes
    // on to the caller.
    try {
        FNetValueFrame->LoadParamRows(rows);
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
    }
}

QString TfrmRiskBase::NetValueRows() const
{
    QString out;
    if (FNetValueFrame && pgcMain->isTabVisible(pgcMain->indexOf(tsNetValue)))
        FNetValueFrame->BuildParamSql(RuleValues.l_serial_no, out);
    return out;
}

// Acts only when Key is chosen together with other keys. The mix is then replaced by RestoreText,
// which the caller must have kept from before the change.
void TfrmRiskBase::CheckAllItemAlone(Tkwcheckcombo* Combo, const QString& Key, const QString& RestoreText)
{
    if (!IsNotAlone(Combo->text(), Key, QStringLiteral(",")))
        return;
    QString name;
    for (const QString& item : Combo->Items())
        if (ItemKey(item) == QLatin1String("-1")) {
            name = item.section(QLatin1Char('|'), 1, 1);
            break;
        }
    ShowMessageBox(QLatin1Char('"') + name + QStringLiteral("\" 选项只能单独使用，不能和其它项一起选择!"));
    Combo->setText(RestoreText);
}

void TfrmRiskBase::CheckInvestTypeSelection(Tkwcheckcombo* Combo)
{
    if (!IsNotAlone(Combo->text(), QStringLiteral("0"), QStringLiteral(",")))
        return;
    // Unlike CheckAllItemAlone, this needs no earlier text: the exclusive choice "0" wins and the
    // other types are dropped.
    Combo->setText(QStringLiteral("0"));
    ShowMessageBox(QStringLiteral("\"不区分\" 选项只能单独使用，不能和其它投资类型一起选择!"));
}

// A control on a tab page that isn't showing can't take the focus, so its page is brought to the
// front first.
void TfrmRiskBase::FocusOnPage(QWidget* Control)
{
    if (!CanTakeFocus(Control)) {
        QWidget* page = Control->parentWidget();
        QTabWidget* tabs = nullptr;
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page is the ancestor whose
        // parent is such a stack and whose grandparent is the tab widget. The search begins at the
        // control's parent and stops at the nearest match; with nested tabs only the innermost one
        // is switched.
        for (int step = 0; page && step < kPageSearchDepth; ++step, page = page->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
            tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
            if (tabs)
                break;
        }
        if (!tabs)
            return;
        tabs->setCurrentWidget(page);
        // Showing the page may not be enough, for instance when the control itself is disabled.
        if (!CanTakeFocus(Control))
            return;
    }
    Control->setFocus();
    ScrollIntoView(Control);
}

}  // namespace risk
