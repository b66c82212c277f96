/*
 * Helpers shared by the maintenance templates: they turn lists and condition specs into SQL text,
 * run a statement with its log entry, refresh cached tables after a change, and build or walk
 * common pieces of a window. They keep no state of their own between calls. The two refresh
 * functions choose their branch by the upper-case table name and differ in scope, one working
 * mostly on whole tables and the other on one company. Database errors leave as KwError, except in
 * the company lookup, which falls back to 0.
 */
#include "framework/ui/templates/templatepublic.h"

#include "framework/data/common/debuginterface.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/kwforms.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/templates/basemgntqrytemplate.h"

#include <QFormLayout>
#include <QLabel>
#include <QTabBar>
#include <QStringList>
#include <QVBoxLayout>

#include <initializer_list>

namespace {
// Doubles the quotes inside the text, as a single one would end the literal early: O'Neil becomes
// 'O''Neil'.
QString SqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
}  // namespace

// Turns "1,2" into '1','2', ready to stand between the brackets of an IN. An empty list gives an
// empty string, so the caller must not wrap the result in brackets unchecked.
QString MakeSqlInList(const QString& List, QChar Separator)
{
    if (List.isEmpty())
        return QString();
    QString rest = List;
    // With a separator after the last item too, the loop needs no special case for the tail: "1,2"
    // is scanned as "1,2,". A list that already ends in one is left as it is.
    if (!rest.endsWith(Separator))
        rest += Separator;
    QStringList literals;
    qsizetype start = 0;
    for (qsizetype at = rest.indexOf(Separator); at >= 0; at = rest.indexOf(Separator, start)) {
        const QString item = rest.mid(start, at - start);
        // The first empty item ends the scan, so items behind it are not taken.
        if (item.isEmpty())
            break;
        literals << SqlLiteral(item);
        start = at + 1;
    }
    return literals.join(QLatin1Char(','));
}

// Specs are "field|operator|value" joined by "^". Each gives a term that starts with " and ", so
// the result must follow an existing condition such as (1=1). The value is inserted as it stands:
// the caller supplies finished SQL, with text already quoted. For example, c_kind|in|'1','2' gives
// and c_kind in ('1','2'). Neither "^" nor "|" can be part of a value, since both split the text.
// Blank specs give an empty string.
QString BuildConditionSql(const QString& Specs)
{
    if (Specs.trimmed().isEmpty())
        return QString();
    QString terms;
    for (const QString& item : Specs.split(QLatin1Char('^'))) {
        const QStringList parts = item.split(QLatin1Char('|'));
        // value() returns an empty string for a part that is not there, where indexing would run
        // past the list.
        const QString field = parts.value(0);
        const QString op = parts.value(1);
        const QString value = parts.value(2);
        // Upper case is for the comparison only; IN and plain operators are written as given.
        // LEFTLIKE and RIGHTLIKE are named after the side of the wildcard: the first finds texts
        // ending in the value, the second texts beginning with it. FULLLIKE finds a whole item of
        // a comma list by putting commas round both sides: the value '2' does not match "1,12",
        // because ",1,12," has no ",2,", whereas LIKE would match it.
        const QString upper = op.toUpper();
        if (upper == QLatin1String("IN"))
            terms += QStringLiteral(" and ") + field + QLatin1Char(' ') + op + QStringLiteral(" (") + value +
                     QStringLiteral(") ");
        else if (upper == QLatin1String("LIKE"))
            terms += QStringLiteral(" and ") + field + QStringLiteral(" like '%'||") + value + QStringLiteral("||'%' ");
        else if (upper == QLatin1String("FULLLIKE"))
            terms += QStringLiteral(" and ','||") + field + QStringLiteral("||',' like '%,'||") + value +
                     QStringLiteral("||',%' ");
        else if (upper == QLatin1String("LEFTLIKE"))
            terms += QStringLiteral(" and ") + field + QStringLiteral(" like '%'||") + value + QLatin1Char(' ');
        else if (upper == QLatin1String("RIGHTLIKE"))
            terms += QStringLiteral(" and ") + field + QStringLiteral(" like ") + value + QStringLiteral("||'%' ");
        else
            terms += QStringLiteral(" and ") + field + QLatin1Char(' ') + op + QLatin1Char(' ') + value + QLatin1Char(' ');
    }
    return QLatin1Char(' ') + terms + QLatin1Char(' ');
}

// Compares exactly, case included, so callers raise the text to upper case first and the names
// must be written that way.
bool OneOf(const QString& Text, std::initializer_list<const char*> Names)
{
    for (const char* n : Names)
        if (Text == QLatin1String(n))
            return true;
    return false;
}

TKwDateTimePicker* AddTickedDatePicker(QWidget* Parent, QFormLayout* Form, const char* Name, const QString& Key,
                                       const QString& Caption)
{
    auto* p = new TKwDateTimePicker(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    // Only the tick box is turned on; its state is not set here, so a caller that needs a certain
    // one must set it.
    p->SetShowCheckbox(true);
    SetHelpKeyword(p, Key);
    Form->addRow(Caption, p);
    return p;
}

// Pages is an output, set before the page is added. The host's client area must not have a layout
// yet, as a Qt widget takes only one. With the tab hidden, the single page looks like a plain
// panel.
TTabSheet* AddSinglePage(TKwForm* Host, const QString& Caption, const char* PageName, TPageControl*& Pages, bool ShowTab)
{
    auto* outer = new QVBoxLayout(Host->Client());
    outer->setContentsMargins(0, 0, 0, 0);
    Pages = new TPageControl(Host->Client());
    Pages->setObjectName(QStringLiteral("pgMain"));
    TTabSheet* page = Pages->AddPage(Caption, QString::fromLatin1(PageName));
    Pages->tabBar()->setVisible(ShowTab);
    outer->addWidget(Pages);
    return page;
}

int LoginCompanyNo()
{
    QString no;
    try {
        GetCompanyNo(no);
    } catch (const KwError&) {
        // No company yet reads as company 0.
    }
    // Commas are dropped before the conversion, so "7," reads as 7. Empty or non-numeric text
    // gives 0, the same answer as a failed lookup.
    return no.remove(QLatin1Char(',')).toInt();
}

// Tables that depend on each other are refreshed together, so that no cache is left behind its
// partner. The result is true whichever branch runs; a failure could show only as an exception.
bool SendBaseInfoRefresh(const QString& Table)
{
    WriteDebugLog(QStringLiteral("(BaseInfoRefreshMem)发送消息[") + Table + QLatin1Char(']'));
    const QString t = Table.toUpper();
    if (OneOf(t,
              {"TMARKETINFO", "TENTRUSTDIRECTION", "TENTRUSTDIRECTIONDETAIL", "TOTCDESKCONFIG", "THGRATIO",
               "TFUTUREDEPOSITRATIO", "TSYSTEMINFO", "TSTOCKINFO", "TFUTUREKIND", "TISSUER", "TSYSPARAMETER", "TDICTIONARY",
               "TBANKINFO", "TBUSINESSDEALCONFIG", "TBUSINFLAG", "TSTOCKTYPE", "TTRADETYPES", "TPRICEINTERVAL"})) {
        RefreshSharedTable(t);
    } else if (t == QLatin1String("TCURRENCYINFO")) {
        RefreshSharedTable(Table);
    } else if (OneOf(t, {"TBONDPROPERTY", "TWARRANTINFO", "TOPTIONPROPERTY", "TFUTURESINFO"})) {
        RefreshSharedTable(t);
        // The property tables extend the securities, so the securities' table is refreshed after
        // them.
        RefreshSharedTable(QStringLiteral("TSTOCKINFO"));
    } else if (OneOf(t, {"TBROKER", "TBROKERCHANNEL"})) {
        // A change to either table refreshes both, whichever name came in.
        RefreshSharedTable(QStringLiteral("TBROKER"));
        RefreshSharedTable(QStringLiteral("TBROKERCHANNEL"));
    } else if (t == QLatin1String("TTRADESEAT")) {
        RefreshSharedTable(QStringLiteral("TSEAT"));
        RefreshSharedTable(QStringLiteral("TTRADESEAT"));
    } else if (OneOf(t, {"TSTOCKHOLDER", "TENTRUSTSTOCKHOLDER"})) {
        RefreshSharedTable(QStringLiteral("TSTOCKHOLDER"));
        RefreshSharedTable(QStringLiteral("TENTRUSTSTOCKHOLDER"));
    } else if (OneOf(t, {"TSECURITIESBRANCH", "TSECURITIESBRANCHEX", "TCURRENCYRATE"})) {
        // These tables only notify the server; no shared table is refreshed here.
        NotifyServerTableRefresh(Table);
    } else {
        // Tables not named above are refreshed for the logged-in company only, and the log line
        // that follows records that no message was sent.
        RefreshSharedTableForCompany(Table, LoginCompanyNo(), false);
        WriteDebugLog(QStringLiteral("(BaseInfoRefreshMem)不发送消息[") + Table + QLatin1Char(']'));
    }
    return true;
}

// With Cascade, the refresh also runs down to the dependent tables: a fund change reaches TASSET
// and TCOMBI, an asset change reaches TCOMBI. Without it, only the named table is refreshed.
void SendCompanyMsg(const QString& Table, int CompanyNo, bool Cascade)
{
    WriteDebugLog(QStringLiteral("(SendCompanyMsg)发送消息[") + Table + QStringLiteral("][") + QString::number(CompanyNo) +
                  QLatin1Char(']'));
    const QString t = Table.toUpper();
    if (OneOf(t,
              {"TCOMPANYINFO", "TOPERATOR", "TFUTUREDEPOSITRATIO", "TACCOUNTGROUP", "TTRADERIVAL", "TRIVALGROUPTEMPLATE"})) {
        RefreshSharedTableForCompany(Table, CompanyNo, true);
    } else if (t == QLatin1String("TFUNDINFO")) {
        RefreshSharedTableForCompany(Table, CompanyNo, true);
        if (Cascade) {
            RefreshSharedTableForCompany(QStringLiteral("TASSET"), CompanyNo, true);
            RefreshSharedTableForCompany(QStringLiteral("TCOMBI"), CompanyNo, true);
        }
    } else if (t == QLatin1String("TASSET")) {
        RefreshSharedTableForCompany(Table, CompanyNo, true);
        if (Cascade) {
            RefreshSharedTableForCompany(QStringLiteral("TCOMBI"), CompanyNo, true);
            TMemStoreRef<ICompanyinfo> companies("Companyinfo");
            const RCompanyinfo* c = companies->GetCompany(CompanyNo);
            // The company may be absent from the store, hence the null test. Wrapping the mode in
            // a QByteArray makes == compare the text and not an address.
            if (c && QByteArray(c->AccountMode) == "3")
                RefreshSharedTableForCompany(QStringLiteral("TACCOUNTGROUP"), CompanyNo, true);
        }
    } else if (t == QLatin1String("TFEE")) {
        NotifyServerTableRefresh(Table);
    } else {
        // For other tables the caller's company is set aside and -1 is passed.
        RefreshSharedTableForCompany(Table, -1, false);
    }
}

// Returns 1 or throws; there is no failure code. The log entry is written only after the statement
// has run, and only with an operation name and a nonzero log kind. Number is appended to the
// detail unless it is 0.
int ExecuteSqlWithLog(const QString& Statement, const QString& Operation, const QString& Prefix, int Number, int LogKind,
                      const QString& Detail, int /*Unused*/)
{
    try {
        ExecuteSQL(Statement, 20);
        if (!Operation.isEmpty() && LogKind != 0) {
            try {
                WriteOperationLog(LogKind, Prefix + Operation,
                                  Prefix + Operation + QLatin1Char(':') + Detail +
                                      (Number != 0 ? QString::number(Number) : QString()));
            } catch (const KwError& e) {
                // This throw is still inside the outer try, so the handler below catches it and
                // puts its own prefix before the text. By then the statement has already run, so
                // an exception from here does not mean that the SQL failed.
                throw KwError(Prefix + Operation + QStringLiteral("时,记录系统日志出错:") + e.message());
            }
        }
    } catch (const KwError& e) {
        const QString text = Prefix + Operation + QStringLiteral("出错:") + e.message();
        // The statement goes to the debug log only; the exception carries just the message.
        WriteDebugLog(text + QStringLiteral("\r\n") + Statement);
        throw KwError(text);
    }
    return 1;
}

int ShowQueryConditionForm(TfrmBaseMgntQryTemplate* Dialog, const QString& /*Unused*/, TConditionPacket& Packet,
                           int PageKind)
{
    // A null packet opens the dialog with no rows.
    Dialog->cdsCondition = Packet.value_or(TConditionRows{});
    Dialog->SetPageKind(PageKind);
    if (Dialog->exec() == QDialog::Accepted) {
        Packet = Dialog->cdsCondition;
        return 1;
    }
    // The reset keeps a cancel apart from an accepted dialog without conditions, which leaves a
    // packet holding an empty list.
    Packet.reset();
    return 0;
}

// Without CommaUsed the kind does not matter and the text is just trimmed. With it, the number
// kinds lose their grouping commas, "1,234.50" becoming "1234.50", while a string keeps its commas
// because they belong to the text.
QString GetControlValueText(const TCustomKwEdit* Edit)
{
    if (!Edit->CommaUsed)
        return Edit->text().trimmed();
    switch (Edit->Kind()) {
    case TKwEditKind::keCurrency:
    case TKwEditKind::keExpandCurrency:
    case TKwEditKind::keInteger:
    case TKwEditKind::keNumeric:
        return Edit->text().remove(QLatin1Char(','));
    case TKwEditKind::keString:
        return Edit->text().trimmed();
    default:
        return Edit->text();
    }
}

// Builds the title panel at the top and returns the column's layout, to which the caller adds the
// rest below it. The three references are outputs, and Client must not have a layout yet.
QVBoxLayout* BeginTemplateColumn(QWidget* Client, const QString& Title, TPanel*& TopInfo, QLabel*& Label, QLabel*& Detail)
{
    auto* outer = new QVBoxLayout(Client);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* panel = new TPanel(Client);
    panel->setObjectName(QStringLiteral("pnlTopInfo"));
    auto* top = new QVBoxLayout(panel);
    Label = new QLabel(Title, panel);
    Label->setObjectName(QStringLiteral("lblTitle"));
    // The label's font is copied, changed and set back, as it cannot be altered in place.
    QFont bold = Label->font();
    bold.setBold(true);
    Label->setFont(bold);
    Detail = new QLabel(QStringLiteral("Detail Description"), panel);
    Detail->setObjectName(QStringLiteral("lblTitleDetail"));
    top->addWidget(Label);
    top->addWidget(Detail);
    outer->addWidget(panel);
    TopInfo = panel;
    return outer;
}

QString TemplateClassName(const QWidget* Control)
{
    // The name includes the namespace, so a class in basedata begins with "BASEDATA::". A class
    // without Q_OBJECT reports its nearest base that has it.
    return QString::fromLatin1(Control->metaObject()->className()).toUpper();
}

QList<QWidget*> TemplateChildren(QWidget* Container)
{
    // A tab widget keeps its pages inside an internal stack, so its direct children would not be
    // the pages; they are taken by index, in tab order.
    if (auto* pages = qobject_cast<TPageControl*>(Container)) {
        QList<QWidget*> out;
        for (int i = 0; i < pages->count(); ++i)
            out << pages->widget(i);
        return out;
    }
    // One level only; a caller that wants the whole tree must descend itself.
    return Container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}
