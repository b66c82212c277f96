/*
 * Drives the dialog in which a record is added, modified or checked, where checking means
 * approving or refusing a request that was stored earlier. The first show copies the caller's
 * parameters, remembers the original key values and fills the controls according to the mode; a
 * click on a button then validates, builds the SQL texts from the controls and runs the ones the
 * mode needs. Controls are tied to fields only through their help keyword, and the table
 * descriptions supply column names, aliases and keys. With checking enabled, additions and
 * modifications go to a check table plus a row in tcheck, and the real table changes only on
 * approval. The order matters: original keys must be stored before any key condition is built, and
 * the SQL must be rebuilt for each submit.
 */
#include "bank/frame/mgntoptex.h"

#include "bank/frame/checkstore.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/templates/templatepublic.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QVariant>

namespace bank {

namespace {

// Doubles as a marker: RunOperation compares the text of btnOk with this caption to decide whether
// validation is skipped, so setting another text on the button in check mode changes behaviour
// too.
const QString kRefuseCaption = QStringLiteral("复核拒绝(&N)");

// Quotes text for SQL by doubling embedded quotes, so O'Neil becomes 'O''Neil'. The argument is
// taken by value because replace() edits it in place.
QString Literal(QString Text)
{
    return QLatin1Char('\'') + Text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// Accepts optional sign, digits and one decimal point with blanks around: "10", "10.", ".5" and "
// -3 " pass, while an empty text, "1e5" and "1,000" do not. Callers that allow empty values must
// test for them first.
bool IsNumber(const QString& Text)
{
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"));
    return number.match(Text).hasMatch();
}

// Stored and shown values alike: numbers by value (10 and 10.00), the rest as text.
bool SameValue(const QString& A, const QString& B)
{
    // Both sides have to be numbers. An empty text is not one, so "" and "0" are compared as text
    // and differ.
    if (IsNumber(A) && IsNumber(B))
        return FloatEqual(A.toDouble(), B.toDouble());
    return A == B;
}

// The help keyword is a list separated by '|': item 0 is the field alias, item 1 the key flag,
// item 2 the column used to match combo items. "C_TYPE|0|1" therefore means field C_TYPE, a key,
// matched on column 1.
QString KeywordItem(const QWidget* Control, int N)
{
    return GetSeparatedItem(HelpKeyword(Control), N, QLatin1Char('|')).trimmed();
}

// Makes a control read-only and paints its input area in the button colour so that it looks
// inactive. Nothing here undoes it, so a locked control stays locked until other code enables it.
// Check combos and pickers get their own read-only switch in addition to being disabled.
void Lock(QWidget* Control)
{
    Control->setEnabled(false);
    QPalette p = Control->palette();
    p.setColor(QPalette::Base, p.color(QPalette::Button));
    Control->setPalette(p);
    if (auto* check = qobject_cast<Tkwcheckcombo*>(Control))
        check->SetReadOnly(true);
    if (auto* picker = qobject_cast<TBaseControl*>(Control))
        picker->SetReadOnly(true);
}

}  // namespace

TfrmBaseMgntOptTemplateEx::TfrmBaseMgntOptTemplateEx(QWidget* Parent) : TKwForm(Parent)
{
    setupUi();
}

void TfrmBaseMgntOptTemplateEx::setupUi()
{
    setObjectName(QStringLiteral("frmBaseMgntOptTemplateEx"));
    SetCaption(QStringLiteral("操作"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    QVBoxLayout* outer = BeginTemplateColumn(Client(), QStringLiteral("Title Informations"), pnlTopInfo, lblTitle,
                                             lblTitleDetail);
    pnlClient = new TPanel(Client());
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    pnlCtl = new TPanel(pnlClient);
    pnlCtl->setObjectName(QStringLiteral("pnlCtl"));
    client->addWidget(pnlCtl, 1);
    auto* bar = new QFrame(pnlClient);
    bar->setObjectName(QStringLiteral("bvlSplitterBar"));
    bar->setFrameShape(QFrame::HLine);
    client->addWidget(bar);
    outer->addWidget(pnlClient, 1);

    pnlBottom = new TPanel(Client());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->addStretch();
    btnCheck = new TKwBitBtn(QStringLiteral("复核通过(&Y)"), pnlBottom);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnCheck->hide();
    btnOk = new TKwBitBtn(QStringLiteral("确定(&O)"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new TKwButton(QStringLiteral("取消(&C)"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetModalResult(QDialog::Rejected);
    // The casts give the initializer list a single element type. Without autoDefault off, Qt would
    // let Enter in an edit field press one of these buttons and submit or close the dialog.
    for (TKwButton* b : {static_cast<TKwButton*>(btnCheck), static_cast<TKwButton*>(btnOk), btnCancel}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addWidget(pnlBottom);
    // Both buttons share one handler, and the button passed along is what tells refusal from
    // approval in check mode.
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(btnOk); });
    connect(btnCheck, &QPushButton::clicked, this, [this] { btnOkClick(btnCheck); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Runs FormShow once, on the first show caused by the program itself. Spontaneous events, such as
// restoring a minimised window, must not reload the controls, as that would discard what the user
// has typed. Errors end in a message box here because exceptions must not leave a Qt event
// handler.
void TfrmBaseMgntOptTemplateEx::showEvent(QShowEvent* Event)
{
    TKwForm::showEvent(Event);
    if (Event->spontaneous() || shown_)
        return;
    shown_ = true;
    try {
        FormShow();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// Labels given in FFieldLabels, which is looked up by upper-case alias, win over the label of the
// data set.
QString TfrmBaseMgntOptTemplateEx::Label(const QString& Alias) const
{
    const QString label = FFieldLabels.value(Alias.toUpper());
    return label.isEmpty() ? GetFieldLabel(FDataSet, Alias) : label;
}

// Reads the current row of the caller's data set. A missing, closed or empty data set and an
// unknown field all give an empty string, so callers cannot tell those cases from an empty value.
QString TfrmBaseMgntOptTemplateEx::RowField(const QString& Alias) const
{
    if (!FDataSet || !FDataSet->Active() || FDataSet->IsEmpty())
        return QString();
    TKwField* f = FDataSet->FindField(Alias);
    return f ? f->AsString() : QString();
}

// Matches either the alias or the column name of a key, ignoring case, across all tables.
bool TfrmBaseMgntOptTemplateEx::IsKeyAlias(const QString& Alias) const
{
    for (const TSQLParam& t : FTableParams)
        for (const TSQLField& k : t.KeyFields)
            if (k.Alias.compare(Alias, Qt::CaseInsensitive) == 0 || k.Name.compare(Alias, Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

bool TfrmBaseMgntOptTemplateEx::IsKeyControl(const QWidget* Control) const
{
    // An explicit flag in the keyword decides first, and "0" is the one that means key. Only when
    // the flag is something else or absent do the table descriptions decide.
    const QString flag = KeywordItem(Control, 1);
    if (flag == u"0")
        return true;
    if (flag == u"1")
        return false;
    return IsKeyAlias(KeywordItem(Control, 0));
}

// Looks up a key value as it was when the dialog was shown. The table name and column name must
// match exactly, including case; an unknown pair gives an empty string.
QString TfrmBaseMgntOptTemplateEx::Original(const QString& Table, const QString& Field) const
{
    for (const TKeyword& k : FOriginalKeys)
        if (k.TableName == Table && k.FieldName == Field)
            return k.Value;
    return QString();
}

// Turns a control's text into an SQL value. Non-numeric text in a numeric field raises an error
// naming the field's label, while an empty text passes through to SqlFieldValue.
QString TfrmBaseMgntOptTemplateEx::ValueAsSql(const TSQLField& Field, const QString& Value) const
{
    if (!Field.IsString && !Value.trimmed().isEmpty() && !IsNumber(Value))
        throw KwError(QLatin1Char('[') + Label(Field.Alias) + QStringLiteral("]必须是数字"));
    return SqlFieldValue(Field, Value);
}

// Builds the condition that finds the stored record even after its keys were edited in the
// controls. KeyCondition asks by alias but FOriginalKeys is stored by column name, hence the
// translation in the lambda.
QString TfrmBaseMgntOptTemplateEx::OriginalKeyCondition(const TSQLParam& Table) const
{
    return KeyCondition(Table, [&](const QString& Alias) {
        for (const TSQLField& k : Table.KeyFields)
            if (k.Alias == Alias)
                return Original(Table.TableName, k.Name);
        return QString();
    });
}

// Joins the shown values of the described fields into one text, such as "10;AB;", used only to
// notice edits by comparing two snapshots. A control whose field is not in AllFields does not
// affect it.
QString TfrmBaseMgntOptTemplateEx::AllValues() const
{
    const QHash<QString, QString> shown = ValuesByField(pnlCtl);
    QString text;
    for (const TSQLParam& t : FTableParams)
        for (const TSQLField& f : t.AllFields)
            text += shown.value(f.Alias.trimmed().toUpper()) + QLatin1Char(';');
    return text;
}

// Returns the key controls' values as FIELD|value pairs joined by '^', for example
// "C_ID|7^C_TYPE|A". SubmitAdd and SubmitModify use it to hand the new keys back through FKeyText.
// Check mode yields an empty text.
void TfrmBaseMgntOptTemplateEx::CollectPanelValues(QString& Text)
{
    Text.clear();
    if (FMode == 5)
        return;
    QStringList pairs;
    // The lambda receives itself as a parameter because a lambda cannot call itself by name; that
    // is how nested containers are walked.
    const auto walk = [&](auto&& self, QWidget* Container) -> void {
        for (QWidget* c : ContainerControls(Container)) {
            if (IsTemplateContainer(c)) {
                self(self, c);
                continue;
            }
            if (HelpKeyword(c).trimmed().isEmpty() || !IsKeyControl(c))
                continue;
            const QString field = KeywordItem(c, 0);
            pairs << field.toUpper() + QLatin1Char('|') + GetValueByField(field, pnlCtl);
        }
    };
    walk(walk, pnlCtl);
    Text = pairs.join(QLatin1Char('^'));
}

void TfrmBaseMgntOptTemplateEx::LoadControls(TKwDataSet* DataSet, int Mode)
{
    ProcessCtrlValues(DataSet, pnlCtl, Mode);
}

// Walks the controls of a container, including nested ones, and applies one action: 1 loads values
// from the data set, 2 compares the controls with it, 3 locks them, 4 clears those that are not
// keys. The result is the number of controls handled, except that in mode 2 zero also reports a
// mismatch.
int TfrmBaseMgntOptTemplateEx::ProcessCtrlValues(TKwDataSet* DataSet, QWidget* Container, int Mode)
{
    int count = 0;
    try {
        for (QWidget* c : ContainerControls(Container)) {
            if (IsTemplateContainer(c)) {
                const int n = ProcessCtrlValues(DataSet, c, Mode);
                // A zero from a nested container ends the whole comparison, so a mismatch found
                // deep inside still reaches the outermost caller as zero instead of being hidden
                // by matches counted elsewhere.
                if (Mode == 2 && n == 0)
                    return 0;
                count += n;
                continue;
            }
            const QString key = HelpKeyword(c);
            if (key.trimmed().isEmpty() || !IsManagedControl(key))
                continue;
            const QString field = KeywordItem(c, 0);
            const bool isKey = IsKeyControl(c);
            switch (Mode) {
            case 1: {
                // A control whose field is absent from the data set is passed over entirely: its
                // value stays, it is not counted and, even when it is a key, it is not locked.
                TKwField* f = DataSet ? DataSet->FindField(field) : nullptr;
                if (!f)
                    continue;
                const QString value = f->AsString();
                bool ok = false;
                // Combo items can consist of several columns, and the stored value is looked up in
                // the column named by the third keyword item. A missing or non-numeric item means
                // column 0.
                const int column = KeywordItem(c, 2).toInt(&ok);
                if (auto* combo = qobject_cast<TCustomKwComboBox*>(c)) {
                    QStringList items;
                    for (int i = 0; i < combo->count(); ++i)
                        items << combo->itemText(i);
                    combo->setCurrentIndex(FindItemIndexByColumn(value, &items, ok ? column : 0, combo->MaskChar));
                } else if (auto* check = qobject_cast<Tkwcheckcombo*>(c)) {
                    SetCheckComboByColumn(check, ok ? column : 0, value);
                } else {
                    SetControlValue(c, value);
                }
                // Keys stay editable only if the caller allows it and checking is off. With
                // FCheckEnabled set, KeysEditable has no effect and the key is locked once its
                // value is loaded.
                if (isKey && !(FParams.KeysEditable && !FCheckEnabled))
                    Lock(c);
                ++count;
                break;
            }
            case 2: {
                // When an add request is checked by re-entry, date fields are left out of both the
                // comparison and the count, so a difference in them does not block approval.
                if (FReentryCheck && RowField(QStringLiteral("C_INPUT_FLAG")).trimmed() == QLatin1String(kAddRequest) &&
                    IsDateField(key.trimmed()))
                    continue;
                TKwField* f = DataSet ? DataSet->FindField(field) : nullptr;
                const QString stored = f ? f->AsString() : QString();
                const QString shown = GetValueByField(field, pnlCtl);
                const auto* edit = qobject_cast<TCustomKwEdit*>(c);
                // Numeric edits are compared as doubles even when a side is empty, and an empty
                // text converts to 0, so a stored "" matches a shown "0.00". Other controls go
                // through SameValue, where those two would differ.
                const bool same = edit && IsNumericKind(edit->Kind()) ? FloatEqual(stored.toDouble(), shown.toDouble())
                                                                      : SameValue(stored.trimmed(), shown.trimmed());
                if (!same) {
                    // The focus moves to the first control that differs, so the user sees where to
                    // look when SubmitCheck reports the mismatch.
                    c->setFocus();
                    return 0;
                }
                ++count;
                break;
            }
            case 3:
                Lock(c);
                ++count;
                break;
            case 4:
                if (!isKey) {
                    SetControlValue(c, QString());
                    ++count;
                }
                break;
            default:
                break;
            }
        }
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("ProcessCtrlValues函数异常:") + e.message());
    }
    return count;
}

// Prepares the dialog for its mode: 1 adds, 2 modifies a record, 4 modifies a request that is
// still waiting for its check, 5 checks a request. Values set by ShowMgntEditDialog must already
// be in place, since they are copied from FParams here.
void TfrmBaseMgntOptTemplateEx::FormShow()
{
    btnOk->SetModalResult(0);
    btnCheck->SetModalResult(0);
    FMode = FParams.Mode;
    FCaption = FParams.Caption;
    FDataSet = FParams.DataSet;
    FCancelSql = FParams.CancelSql;
    FContinuousAdd = FParams.ContinuousAdd;
    FContext = FParams.Context;
    FExtraColumns = FParams.ExtraColumns;
    FMenuNo = GetSeparatedItem(FParams.Param, 0, QLatin1Char(';'));
    if (FCheckEnabled && !FTableParams.empty())
        FCheckTableName = CheckTableName(FTableParams.front().TableName);
    FLogs.Detail.clear();
    FOptSqls = {};
    FNotToday = false;
    // Compares the date on which the request was entered with the business date. If they differ,
    // RunOperation asks for confirmation before it goes on.
    if (FMode == 5) {
        QVariant date;
        SelectSqlValue(QStringLiteral("select l_input_date from tcheck t where t.l_input_no = :input"), 20, date,
                       {{QStringLiteral("input"), RowField(QStringLiteral("L_INPUT_NO")).toLongLong()}});
        FNotToday = date.toString().trimmed() != GetBusinessDateStr();
    }
    // Comes before any record is loaded, so loaded values replace whatever this step leaves in the
    // controls.
    InitEditControls();
    FOriginalKeys.clear();
    // Remembers the keys from the caller's row before the user can edit them. The queries below
    // and the later update and delete conditions depend on this list.
    for (const TSQLParam& t : FTableParams)
        for (const TSQLField& k : t.KeyFields)
            FOriginalKeys.push_back({t.TableName, k.Name, RowField(k.Alias)});

    const auto titles = [this](const QString& Verb, const QString& Detail) {
        SetCaption(Verb);
        // Titles are replaced only while they still hold the placeholder texts from setupUi, so a
        // title set elsewhere is kept.
        if (lblTitle->text() == u"Title Informations")
            lblTitle->setText(Verb + FCaption);
        if (lblTitleDetail->text() == u"Detail Description")
            lblTitleDetail->setText(Detail + FCaption + QStringLiteral("的详细信息"));
    };
    const QString kind = RowField(QStringLiteral("C_INPUT_FLAG")).trimmed();
    if (FMode == 1) {
        titles(QStringLiteral("新增"), QStringLiteral("增加"));
        PrepareAdd();
    } else if (FMode == 2 || FMode == 4) {
        titles(QStringLiteral("修改"), QStringLiteral("修改"));
        bool loaded = false;
        // Reads the record again by wrapping the list's own query, so that changes made since the
        // list was opened are shown. The conditions use aliases because the outer select sees only
        // the column names the inner query gives out.
        if (FDataSet && !FDataSet->SQLText().trimmed().isEmpty()) {
            QStringList conditions;
            for (const TSQLParam& t : FTableParams)
                for (const TSQLField& k : t.KeyFields)
                    conditions << QLatin1Char(' ') + k.Alias + QStringLiteral(" = ") +
                                      SqlFieldValue(k, Original(t.TableName, k.Name)) + QLatin1Char(' ');
            try {
                TKwDataSet again;
                again.SetSyncReq(true);
                again.SetSQLText(QStringLiteral("select * from  ( ") + FDataSet->SQLText() + QStringLiteral(" ) where ") +
                                 conditions.join(QStringLiteral("  and")));
                again.Open();
                if (!again.IsEmpty()) {
                    LoadControls(&again, 1);
                    loaded = true;
                }
            } catch (const KwError&) {
                // The list's own row stands in.
            }
        }
        if (!loaded)
            LoadControls(FDataSet, 1);
        AfterLoadRecord();
        PrepareModify();
    } else if (FMode == 5) {
        titles(QStringLiteral("复核"), QStringLiteral("复核"));
        btnCheck->show();
        btnOk->setText(kRefuseCaption);
        btnOk->SetModalResult(QDialog::Rejected);
        if (kind == QLatin1String(kAddRequest))
            PrepareAdd();
        else if (kind == QLatin1String(kModifyRequest))
            PrepareModify();
        const bool change = kind != QLatin1String(kDeleteRequest) && kind != QLatin1String(kLogoutRequest);
        // With re-entry, the checker types the values and SubmitCheck compares them with the
        // request, so the request's values must not be shown here. For a modification the official
        // record is loaded as a starting point. Without re-entry, or for a deletion or logout, the
        // request is shown and locked.
        if (FReentryCheck && change) {
            if (kind == QLatin1String(kModifyRequest) && !FTableParams.empty()) {
                const TSQLParam& main = FTableParams.front();
                QStringList conditions;
                for (const TSQLField& k : main.KeyFields)
                    conditions << QStringLiteral("SALIAS.") + k.Name + QLatin1Char('=') +
                                      SqlFieldValue(k, Original(main.TableName, k.Name));
                TKwDataSet official;
                official.SetSyncReq(true);
                // Here FKeyText carries a select statement supplied by the caller, not a list of
                // keys. The conditions use column names, so that select must return the key
                // columns under those names.
                official.SetSQLText(QStringLiteral(" SELECT * FROM ( ") + FKeyText + QStringLiteral(") ") +
                                    QStringLiteral("SALIAS") + QStringLiteral(" WHERE ") +
                                    conditions.join(QStringLiteral(" and ")));
                official.Open();
                LoadControls(&official, 1);
            }
        } else {
            LoadControls(FDataSet, 1);
            LoadControls(FDataSet, 3);
        }
        AfterLoadRecord();
        PrepareCheck();
    }
    // Must stay the last step: the preparation and loading above may change controls, and a
    // snapshot taken earlier would make those changes look like user edits.
    FValuesAtShow = AllValues();
}

// Builds the SQL texts for the possible outcomes in one pass, whatever the mode, and leaves the
// choice to the submit methods. It also fills FLogs.Detail. A value that cannot be converted
// raises an error before anything is executed.
void TfrmBaseMgntOptTemplateEx::BuildOperationSqls()
{
    FInputNo = FCheckEnabled ? NextCheckInputNo() : QStringLiteral("0");
    FOptSqls = {};
    TMgntOptSqls& s = FOptSqls;
    // The journal row's moment: asked of the server only for a request.
    const TCheckStamp stamp = FCheckEnabled ? TCheckStamp::Now() : TCheckStamp{};
    QStringList descriptions;
    QString changes;
    const QString kind = RowField(QStringLiteral("C_INPUT_FLAG")).trimmed();
    // Only these cases log old and new values. Changing a waiting request in mode 4 logs the full
    // list of values instead.
    const bool logChanges = FMode == 2 || (FMode == 5 && kind == QLatin1String(kModifyRequest));
    const QHash<QString, QString> shown = ValuesByField(pnlCtl);
    const auto valueOf = [&shown](const QString& Alias) { return shown.value(Alias.trimmed().toUpper()); };
    // Every value is checked before any text is kept.
    for (const TSQLParam& t : FTableParams) {
        // The returned text is dropped; the call is made for the error it raises on a non-numeric
        // value.
        for (const TSQLField& f : t.AllFields)
            ValueAsSql(f, valueOf(f.Alias));
        OriginalKeyCondition(t);
    }
    for (const TSQLParam& t : FTableParams) {
        QStringList columns, values, described;
        for (const TSQLField& f : t.AllFields) {
            const QString value = valueOf(f.Alias);
            columns << f.Name;
            values << ValueAsSql(f, value);
            described << Label(f.Alias) + QLatin1Char(':') + value;
        }
        const QString description = t.TableName + QStringLiteral(":(") + described.join(QLatin1Char(',')) + QLatin1Char(')');
        descriptions << description;
        const QString columnText = columns.join(QLatin1Char(','));
        QString extraColumns, extraValues;
        // Extra columns come as "NAME=value" pairs separated by commas. "L_A=1,L_B=2" gives the
        // column text "L_A,L_B," and the value text "1,2,", both ready to stand in front of the
        // regular lists. Values enter the SQL as written, after upper-casing, so they must be
        // valid SQL and cannot contain a comma. A name already found in the column text is
        // skipped.
        for (const QString& pair : FExtraColumns.toUpper().split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString column = pair.section(QLatin1Char('='), 0, 0).trimmed();
            if (column.isEmpty() || columnText.contains(column, Qt::CaseInsensitive))
                continue;
            extraColumns += column + QLatin1Char(',');
            extraValues += pair.section(QLatin1Char('='), 1).trimmed() + QLatin1Char(',');
        }
        const QString joinedValues = values.join(QLatin1Char(','));
        s.DirectInsert += QStringLiteral(" insert into ") + t.TableName + QStringLiteral(" (") + extraColumns + columnText +
                          QStringLiteral(") ") + QStringLiteral("  values (") + extraValues + joinedValues +
                          QStringLiteral("); ");
        const QString copy = CheckTableName(t.TableName);
        const QString request = QStringLiteral(" insert into ") + copy + QStringLiteral(" (L_INPUT_NO,") + extraColumns +
                                columnText + QStringLiteral(") values(") + FInputNo + QLatin1Char(',') + extraValues +
                                joinedValues + QStringLiteral("); ");
        // Both request texts carry the same row; they differ only in the tcheck row appended
        // further down, which records the kind of request.
        s.CheckInsertAdd += request;
        s.CheckInsertModify += request;

        // Two conditions are needed because keys can be edited. If a key goes from 7 to 8, the
        // update sets it to 8 where it is still 7, while the counts look for an existing 8.
        const QString originalKey = OriginalKeyCondition(t);
        const QString controlKey = KeyCondition(t, valueOf);
        QString assignments;
        const auto assign = [&](const TSQLField& f) {
            // The value is converted first and IncludeInUpdate then decides, by column name,
            // whether the assignment is kept.
            QString value = ValueAsSql(f, valueOf(f.Alias));
            if (IncludeInUpdate(f.Name, value))
                assignments += QLatin1Char(' ') + f.Name + QStringLiteral(" = ") + value + QLatin1Char(',');
        };
        for (const TSQLField& f : t.UpdateFields)
            assign(f);
        for (const TSQLField& f : t.KeyFields)
            assign(f);
        if (assignments.endsWith(QLatin1Char(',')))
            assignments.chop(1);
        s.DirectUpdate += QStringLiteral(" update ") + t.TableName + QStringLiteral(" set ") + assignments +
                          QStringLiteral(" where ") + originalKey + QStringLiteral("; ");
        // Approving a deletion removes the row. Otherwise the row is kept and its state column is
        // set, and a table without a state column contributes no statement.
        if (FMode == 5 && kind == QLatin1String(kDeleteRequest))
            s.DirectDeleteOrLogout += QStringLiteral(" delete ") + t.TableName + QStringLiteral(" where ") + originalKey +
                                      QStringLiteral("; ");
        else if (!t.StateField.isEmpty())
            s.DirectDeleteOrLogout += QStringLiteral(" update ") + t.TableName + QStringLiteral("    set ") + t.StateField +
                                      QLatin1Char('=') + Literal(t.StateValue) + QStringLiteral(" ") +
                                      QStringLiteral(" where ") + originalKey + QStringLiteral("; ");
        s.CountExisting += QStringLiteral(" (select count(1) from ") + t.TableName + QStringLiteral(" where ") + controlKey +
                           QStringLiteral(") +");
        // Counts requests with the same key that still wait for their check: the check table has
        // no status of its own here, so it is joined to tcheck on the input number. The flag '1'
        // is the one the journal rows below are written with.
        s.CountPending += QStringLiteral(" (select count(1) from ") + copy + QStringLiteral(",tcheck b where ") + copy +
                          QStringLiteral(".l_input_no = b.l_input_no and b.c_check_flag = '1' and ") + controlKey +
                          QStringLiteral(") +");
        // Reads the stored record and lists the fields whose shown value differs, as
        // label:old->new. It is found by the original key, since the edited key may not exist yet.
        if (logChanges) {
            TKwDataSet stored;
            stored.SetSyncReq(true);
            stored.SetSQLText(QStringLiteral(" select * from ") + t.TableName + QStringLiteral(" where ") + originalKey +
                              QLatin1Char(' '));
            stored.Open();
            QString changed;
            if (!stored.IsEmpty())
                for (const TSQLField& f : t.AllFields) {
                    TKwField* field = stored.FindField(f.Name);
                    const QString old = field ? field->AsString() : QString();
                    const QString now = valueOf(f.Alias);
                    if (!SameValue(old.trimmed(), now.trimmed()))
                        changed += Label(f.Alias) + QLatin1Char(':') + old + QStringLiteral("->") + now + QLatin1Char(',');
                }
            if (!changed.isEmpty())
                changes += description + QStringLiteral("操作记录:(") + changed + QStringLiteral("),");
        }
    }
    // Each table added a subquery ending in '+'. The last '+' is blanked and the rest wrapped, so
    // two tables give "select ( (count A) + (count B) ) a from dual", one number for all tables.
    for (QString* count : {&s.CountExisting, &s.CountPending}) {
        if (count->endsWith(QLatin1Char('+')))
            (*count)[count->size() - 1] = QLatin1Char(' ');
        *count = QStringLiteral(" select (") + *count + QStringLiteral(") a from dual ");
    }
    QString extra;
    GetExtraInsertSql(extra);
    s.DirectInsert += EnsureStatement(extra);
    // Cleared so that the insert addition cannot leak into the update text.
    extra.clear();
    GetExtraUpdateSql(extra);
    s.DirectUpdate += EnsureStatement(extra);
    // For approved deletions and logouts FKeyText holds a statement from the caller, which is run
    // along with the generated ones.
    if (FMode == 5 && (kind == QLatin1String(kDeleteRequest) || kind == QLatin1String(kLogoutRequest)))
        s.DirectDeleteOrLogout += EnsureStatement(FKeyText);
    const QString journal = QStringLiteral(" insert into tcheck (l_input_no,l_input_date,     l_input_time,l_input_operator,"
                                           "c_input_flag,c_check_flag)  values (") +
                            FInputNo + QLatin1Char(',') + stamp.Date + QLatin1Char(',') + stamp.Time + QLatin1Char(',') +
                            stamp.Operator;
    s.CheckInsertAdd += journal + QStringLiteral(",'1','1'); ");
    s.CheckInsertModify += journal + QStringLiteral(",'3','1'); ");

    // The text for unchanged data is compared again in SubmitModify to suppress the log entry, so
    // both places must keep the same wording. chopped(1) drops the comma after the last table.
    if (logChanges)
        FLogs.Detail = changes.isEmpty() ? QStringLiteral("数据没有发生变化")
                                         : QLatin1Char('[') + changes.chopped(1) + QLatin1Char(']');
    else if (FMode == 5 && kind == QLatin1String(kDeleteRequest))
        FLogs.Detail = descriptions.join(QLatin1Char(','));
    else
        FLogs.Detail = descriptions.isEmpty() ? QString()
                                              : QLatin1Char('[') + descriptions.join(QLatin1Char(',')) + QLatin1Char(']');
}

qint64 TfrmBaseMgntOptTemplateEx::Count(const QString& Sql) const
{
    QVariant v;
    SelectSqlValue(Sql, 20, v);
    return v.toLongLong();
}

// Compares the keys in the controls with those remembered at show time, ignoring outer blanks and
// number formatting, so 10 and 10.00 count as unchanged.
bool TfrmBaseMgntOptTemplateEx::KeysChanged() const
{
    for (const TSQLParam& t : FTableParams)
        for (const TSQLField& k : t.KeyFields)
            if (!SameValue(Original(t.TableName, k.Name).trimmed(), GetValueByField(k.Alias, pnlCtl).trimmed()))
                return true;
    return false;
}

// Refuses a key that exists in the real tables and, with checking on, one that already waits in a
// request. With checking on only the request is written and the log flag is off; otherwise the
// record is inserted directly.
bool TfrmBaseMgntOptTemplateEx::SubmitAdd()
{
    if (Count(FOptSqls.CountExisting) > 0)
        throw KwError(QStringLiteral("已存在该记录"));
    if (FCheckEnabled) {
        if (Count(FOptSqls.CountPending) > 0)
            throw KwError(QStringLiteral("已存在该未复核记录"));
        ExecuteSqlLogged(CheckBlock({FOptSqls.CheckInsertAdd}), FCaption, QStringLiteral("增加"), FLogs.AddKind,
                         FLogs.Detail, false);
    } else {
        ExecuteSqlLogged(CheckBlock({FOptSqls.DirectInsert}), FCaption, QStringLiteral("增加"), FLogs.AddKind, FLogs.Detail,
                         FLogs.LogEnabled);
    }
    CollectPanelValues(FKeyText);
    return true;
}

// Stores a modification in one of three ways: replacing a waiting request, creating a new request,
// or updating the tables directly. Returns false only if the user declines a question, which
// leaves the dialog open.
bool TfrmBaseMgntOptTemplateEx::SubmitModify()
{
    const bool keysChanged = KeysChanged();
    // The count is made only when the key changed, because with the old key the record would find
    // itself and block its own modification.
    if (keysChanged && Count(FOptSqls.CountExisting) > 0)
        throw KwError(QStringLiteral("已存在该记录"));
    if (FMode == 4) {
        const QString inputNo = QString::number(RowField(QStringLiteral("L_INPUT_NO")).toLongLong());
        if (IsRequestConfirmed(inputNo))
            throw KwError(QStringLiteral("该") + FCaption + QStringLiteral("记录已确认,不能修改"));
        if (keysChanged && Count(FOptSqls.CountPending) > 0)
            throw KwError(QStringLiteral("已存在该未复核记录"));
        // A request keeps its kind when it is replaced: an addition that was never approved must
        // remain one, as there is no real record yet that an update could reach.
        const bool addition = RowField(QStringLiteral("C_INPUT_FLAG")).trimmed() == QLatin1String(kAddRequest);
        ExecuteSqlLogged(CheckBlock({SupersedeSql(FTableParams, inputNo),
                                     addition ? FOptSqls.CheckInsertAdd : FOptSqls.CheckInsertModify}),
                         FCaption, QStringLiteral("修改"), FLogs.ModifyKind, FLogs.Detail, false);
    } else if (FCheckEnabled) {
        if (FKeyText == u"0" && !FTableParams.empty()) {
            const QString key = OriginalKeyCondition(FTableParams.front());
            const struct {
                const char* kind;
                QString name;
            } kinds[] = {{kDeleteRequest, QStringLiteral("删除")}, {kLogoutRequest, QStringLiteral("注销")}};
            // Asks before a waiting deletion or logout of the same record is overridden. The count
            // is evaluated first, so the question appears only if such a request exists.
            for (const auto& k : kinds)
                if (Count(PendingCountSql(FCheckTableName, key,
                                          QStringLiteral(" and b.c_input_flag = '") + QLatin1String(k.kind) +
                                              QStringLiteral("' "))) > 0 &&
                    !ShowYesNoBox(0, QStringLiteral("已存在该") + k.name + QStringLiteral("未复核记录,将被覆盖!") +
                                         QStringLiteral("\r\n") + QStringLiteral("确实要修改选中的") + FCaption +
                                         QStringLiteral("记录吗?")))
                    return false;
        }
        // If nothing was edited since the dialog was shown, no request is written, yet the method
        // still succeeds and the dialog closes.
        if (FValuesAtShow != FValuesAtSubmit) {
            const bool addition = RowField(QStringLiteral("VC_INPUT_FLAG")).trimmed() == u"增加";
            ExecuteSqlLogged(CheckBlock({FCancelSql, addition ? FOptSqls.CheckInsertAdd : FOptSqls.CheckInsertModify}),
                             FCaption, QStringLiteral("修改"), FLogs.ModifyKind, FLogs.Detail, false);
        }
    } else {
        ExecuteSqlLogged(CheckBlock({FOptSqls.DirectUpdate}), FCaption, QStringLiteral("修改"), FLogs.ModifyKind,
                         FLogs.Detail, FLogs.LogEnabled && FLogs.Detail != u"数据没有发生变化");
    }
    CollectPanelValues(FKeyText);
    return true;
}

// Decides a waiting request. Refusal only records the decision; approval sends the decision and
// the change to the real tables in one call.
bool TfrmBaseMgntOptTemplateEx::SubmitCheck(bool Approve)
{
    const QString kind = RowField(QStringLiteral("C_INPUT_FLAG")).trimmed();
    const QString inputNo = QString::number(RowField(QStringLiteral("L_INPUT_NO")).toLongLong());
    const bool change = kind != QLatin1String(kDeleteRequest) && kind != QLatin1String(kLogoutRequest);
    // The comparison with the request applies to additions and modifications only, and not to a
    // refusal, which must be possible whatever the controls contain.
    if (Approve && change && ProcessCtrlValues(FDataSet, pnlCtl, 2) == 0)
        throw KwError(QStringLiteral("输入的内容与原记录不符,请核对后再试"));
    // Asked again right before writing, since another user may have decided the request while this
    // dialog was open.
    if (IsRequestConfirmed(inputNo))
        throw KwError(QStringLiteral("该") + FCaption + QStringLiteral("记录已经确认,不能复核"));
    const TCheckStamp stamp = TCheckStamp::Now();
    if (!Approve) {
        ExecuteSqlLogged(DecideSql(inputNo, false, stamp), FCaption, QStringLiteral("复核"), -1, FLogs.Detail, false);
        return true;
    }
    QString direct, operation;
    int logKind = -1;
    if (kind == QLatin1String(kAddRequest)) {
        direct = FOptSqls.DirectInsert;
        operation = QStringLiteral("增加");
        logKind = FLogs.AddKind;
    } else if (kind == QLatin1String(kModifyRequest)) {
        direct = FOptSqls.DirectUpdate;
        operation = QStringLiteral("修改");
        logKind = FLogs.ModifyKind;
    } else {
        direct = FOptSqls.DirectDeleteOrLogout;
        operation = kind == QLatin1String(kLogoutRequest) ? QStringLiteral("注销") : QStringLiteral("删除");
        logKind = FLogs.DeleteKind;
    }
    ExecuteSqlLogged(CheckBlock({DecideSql(inputNo, true, stamp), direct}), FCaption, operation, logKind, FLogs.Detail,
                     FLogs.LogEnabled);
    return true;
}

// Runs the checks that come before a submit and then hands over to the method for the mode. False
// means the user has to continue in the dialog; errors are thrown and shown by btnOkClick.
bool TfrmBaseMgntOptTemplateEx::RunOperation()
{
    // Taken before BeforeSubmit, so values that step puts into the controls do not count as user
    // edits in SubmitModify.
    FValuesAtSubmit = AllValues();
    BeforeSubmit();
    // In check mode btnOk carries the refusal caption, so validation is skipped for approval as
    // well as refusal.
    if (!pressedRefuse_ && btnOk->text() != kRefuseCaption && ValidateInput() != 1)
        return false;
    if (FNotToday && !ShowYesNoBox(0, QStringLiteral("复核数据不是当日产生的!\r\n确实要复核通过选中的") + FCaption +
                                          QStringLiteral("记录吗?")))
        return false;
    const QString kind = RowField(QStringLiteral("C_INPUT_FLAG")).trimmed();
    const bool counted = FMode != 5 || kind == QLatin1String(kAddRequest) || kind == QLatin1String(kModifyRequest);
    // A negative MaxCount switches the limit off. With a limit of 10, a current count of 10
    // already stops the operation. Checks of deletions and logouts are exempt.
    if (FEnforceMaxCount && counted && FParams.MaxCount >= 0 && GetCurrentCount() >= FParams.MaxCount) {
        ShowMessageBox(FParams.MaxCountMessage, QStringLiteral("提示"));
        return false;
    }
    BuildOperationSqls();
    switch (FMode) {
    case 1:
        return SubmitAdd();
    case 2:
    case 4:
        return SubmitModify();
    case 5:
        return SubmitCheck(!pressedRefuse_);
    default:
        throw KwError(QStringLiteral("非 [新增] [修改] [复核] 操作"));
    }
}

// Handles both submit buttons. The control values are saved first because the steps of an
// operation may rewrite them; after an error they are put back and the dialog stays open for
// another try.
void TfrmBaseMgntOptTemplateEx::btnOkClick(QObject* Sender)
{
    pressedRefuse_ = FMode == 5 && Sender == btnOk;
    const QString saved = SaveContainerValues(pnlCtl, false);
    bool done = false;
    try {
        done = RunOperation();
    } catch (const KwError& e) {
        RestoreContainerValues(pnlCtl, saved, false);
        ShowErrorBox(e.message());
        return;
    }
    if (!pressedRefuse_)
        RestoreContainerValues(pnlCtl, saved, false);
    if (!done)
        return;
    // Continuous adding keeps the dialog open for the next record. The snapshot is renewed so that
    // later comparisons start from the freshly prepared controls.
    if (FMode == 1 && FContinuousAdd) {
        PrepareNextAdd();
        FValuesAtShow = AllValues();
        return;
    }
    accept();
}

// Hands the caller's data to the dialog, runs it and returns 1 if it was accepted, otherwise 0.
// KeyText works both ways: it goes in with a meaning that depends on the mode and comes back
// changed only on acceptance. Logs come back in either case.
int ShowMgntEditDialog(TfrmBaseMgntOptTemplateEx* Dialog, QString& KeyText, const TEditDlgParams& Params,
                       const TSQLParams& Tables, const TCheckOptions& Options, TMgntLogs& Logs)
{
    // The fields must be set before exec(), because showing the dialog triggers FormShow, which
    // reads them.
    Dialog->FParams = Params;
    Dialog->FTableParams = Tables;
    Dialog->FLogs = Logs;
    Dialog->FCheckEnabled = Options.CheckEnabled;
    Dialog->FAllowSelfCheck = Options.AllowSelfCheck;
    Dialog->FReentryCheck = Options.ReentryCheck;
    Dialog->FKeyText = KeyText;
    const bool done = Dialog->exec() == QDialog::Accepted;
    Logs = Dialog->FLogs;
    if (done)
        KeyText = Dialog->FKeyText;
    return done ? 1 : 0;
}

}  // namespace bank
