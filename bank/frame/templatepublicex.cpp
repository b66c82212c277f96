/*
 * Checks condition texts before they become SQL, and moves values between widgets and plain text.
 * The widget part rests on a pair of routines that read and write one control by its class, and on
 * recursive walks through nested containers built on them. One kind of walk names values by their
 * path of containers, to save and restore a form; the other names them by the field in the help
 * keyword "field|…|column". Reading and writing mirror each other, so a text format or a skip rule
 * changed on one side has to change on the other.
 */
#include "bank/frame/templatepublicex.h"

#include "framework/ui/business/banklists.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/templates/templatepublic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QTextEdit>

namespace bank {

namespace {

// Accepts a bare column or one wrapped in lower(...): " LOWER( vc_name ) " is reduced to "vc_name"
// before the lookup. Fields must already be in lower case, as BuildSqlCondition prepares it.
bool KnownField(const QString& Field, const QSet<QString>& Fields)
{
    static const QRegularExpression lower(QStringLiteral("^\\s*lower\\s*\\(\\s*([^()\\s]+)\\s*\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString column = Field.trimmed();
    if (const QRegularExpressionMatch m = lower.match(column); m.hasMatch())
        column = m.captured(1);
    return Fields.contains(column.toLower());
}

bool KnownOperator(const QString& Operator)
{
    static const QStringList known = {QStringLiteral("="),        QStringLiteral("<>"),       QStringLiteral("!="),
                                      QStringLiteral("<"),        QStringLiteral(">"),        QStringLiteral("<="),
                                      QStringLiteral(">="),       QStringLiteral("IN"),       QStringLiteral("NOT IN"),
                                      QStringLiteral("LIKE"),     QStringLiteral("FULLLIKE"), QStringLiteral("LEFTLIKE"),
                                      QStringLiteral("RIGHTLIKE")};
    // Simplifying first folds inner blanks, so "not   in" matches "NOT IN".
    return known.contains(Operator.simplified().toUpper());
}

// Numbers and string literals, for IN a comma list of them.
bool LiteralValue(const QString& Value)
{
    // The whole text has to match, with a quote inside a string doubled: 12, 'a''b' and 1,'x' are
    // accepted, while an empty value, a bare word or 1 or 2 is not.
    static const QRegularExpression literals(QStringLiteral(
        "^\\s*(?:-?\\d+(?:\\.\\d+)?|'(?:[^']|'')*')\\s*(?:,\\s*(?:-?\\d+(?:\\.\\d+)?|'(?:[^']|'')*')\\s*)*$"));
    return literals.match(Value).hasMatch();
}

}  // namespace

QString BuildSqlCondition(const QString& Text, const QStringList& Fields)
{
    QSet<QString> fields;
    for (const QString& f : Fields)
        fields.insert(f.toLower());
    // A blank text has no items to check. Otherwise the split keeps empty parts, so a trailing "^"
    // adds one more item that must pass the checks like the others.
    if (!Text.trimmed().isEmpty())
        for (const QString& item : Text.split(QLatin1Char('^'))) {
            const QString field = GetSeparatedItem(item, 0, QLatin1Char('|'));
            const QString op = GetSeparatedItem(item, 1, QLatin1Char('|'));
            const QString value = GetSeparatedItem(item, 2, QLatin1Char('|'));
            if (!KnownField(field, fields))
                throw KwError(QStringLiteral("查询条件的字段不可用:") + field);
            if (!KnownOperator(op))
                throw KwError(QStringLiteral("查询条件的比较符不可用:") + op);
            if (!LiteralValue(value))
                throw KwError(QStringLiteral("查询条件的值不可用:") + value);
        }
    // Reached only when each item has passed; one refused item raises before any SQL is built.
    return BuildConditionSql(Text);
}

QString QuoteListItems(const QString& Text, QChar Separator)
{
    return MakeSqlInList(Text, Separator);
}

QString EnsureStatement(const QString& Sql)
{
    // Returned as it came, so that no lone ";" is made out of an empty statement.
    if (Sql.trimmed().isEmpty())
        return Sql;
    QString s = Sql.trimmed();
    // The semicolon is added only where it is missing, so a text that has been through here once
    // comes out the same a second time.
    if (!s.endsWith(QLatin1Char(';')))
        s += QLatin1Char(';');
    return QLatin1Char(' ') + s + QLatin1Char(' ');
}

int ExecuteSqlLogged(const QString& Sql, const QString& Caption, const QString& Operation, int /*LogKind*/,
                     const QString& Detail, bool LogFlag)
{
    // Passes 0 where LogKind might be expected, and turns LogFlag into 1 or 0. Detail moves to the
    // last place in this call.
    return ExecuteSqlWithLog(Sql, Caption, Operation, 0, LogFlag ? 1 : 0, Detail);
}

// With a comma as separator, bold red Arial of 9 points becomes "Arial,9,1000,255". The family is
// written without escaping, so the separator must be a character that does not occur in it.
QString FontToText(const QFont& Font, const QColor& Colour, QChar Separator)
{
    if (Font.family().isEmpty())
        return QString();
    const auto flag = [](bool On) { return On ? QLatin1Char('1') : QLatin1Char('0'); };
    return Font.family() + Separator + QString::number(Font.pointSize()) + Separator + flag(Font.bold()) +
           flag(Font.italic()) + flag(Font.underline()) + flag(Font.strikeOut()) + Separator +
           QString::number(BgrOf(Colour));
}

void TextToFont(QFont& Font, QColor& Colour, const QString& Text, QChar Separator)
{
    if (Text.isEmpty())
        return;
    Font.setFamily(GetSeparatedItem(Text, 0, Separator));
    bool ok = false;
    // An unreadable or non-positive size keeps the font's present one. That covers a font sized in
    // pixels, for which pointSize() gives -1 and FontToText writes that.
    if (const int size = GetSeparatedItem(Text, 1, Separator).toInt(&ok); ok && size > 0)
        Font.setPointSize(size);
    const QString flags = GetSeparatedItem(Text, 2, Separator);
    // A flag missing from a short text reads as an empty string, so that style is switched off and
    // not left as it was.
    const auto on = [&](int At) { return flags.mid(At, 1) == QLatin1String("1"); };
    Font.setBold(on(0));
    Font.setItalic(on(1));
    Font.setUnderline(on(2));
    Font.setStrikeOut(on(3));
    // As with the size, a colour that is no number leaves the caller's colour unchanged.
    if (const qint64 colour = GetSeparatedItem(Text, 3, Separator).toLongLong(&ok); ok)
        Colour = FromBgrValue(colour);
}

QString GetEditNumberText(const TCustomKwEdit* Edit)
{
    QString text = GetControlValueText(Edit);
    switch (Edit->Kind()) {
    case TKwEditKind::keCurrency:
    case TKwEditKind::keExpandCurrency:
    case TKwEditKind::keInteger:
    case TKwEditKind::keNumeric: {
        bool ok = false;
        // The conversion only tests the text. The text itself is returned, so "1,234.50" becomes
        // "1234.50" and keeps its last zero.
        const double v = text.trimmed().remove(QLatin1Char(',')).toDouble(&ok);
        if (!ok || FloatEqual(v, 0))
            return QStringLiteral("0");
        text = text.trimmed().remove(QLatin1Char(','));
        break;
    }
    default:
        break;
    }
    // At most one trailing blank goes, and this matters only for the other kinds, since numeric
    // texts are trimmed above. Their commas stay.
    if (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    return text;
}

// Decides for the walks below whether a widget is entered or read as a value. A class added here
// is no longer saved or looked up as a control itself. Control must not be null.
bool IsTemplateContainer(const QWidget* Control)
{
    if (qobject_cast<const TPanel*>(Control) || qobject_cast<const QGroupBox*>(Control) ||
        qobject_cast<const TTabSheet*>(Control) || qobject_cast<const TPageControl*>(Control) ||
        qobject_cast<const QScrollArea*>(Control))
        return true;
    // Frames: those derived from the platform's frame, and the base frame of the pickers' forms.
    return Control->inherits("TFrame") || TemplateClassName(Control) == u"TFMBASE";
}

QList<QWidget*> ContainerControls(QWidget* Container)
{
    // A scroll area that has no page yet gives an empty list, so the walks simply find nothing
    // there.
    if (auto* scroll = qobject_cast<QScrollArea*>(Container))
        return scroll->widget() ? QList<QWidget*>{scroll->widget()} : QList<QWidget*>{};
    return TemplateChildren(Container);
}

bool IsTimePicker(const QWidget* Picker)
{
    const auto* p = qobject_cast<const QDateTimeEdit*>(Picker);
    // A picker that shows a date section, with or without a time, counts as a date picker; its
    // value then leaves out the time.
    return p && !(p->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

namespace {

QStringList CommaItems(const QString& Text)
{
    QStringList out;
    for (const QString& i : Text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << i.trimmed();
    return out;
}

QString PickerValue(const TCustomKwDateTimePicker* Picker)
{
    // "0" stands for "no value" and cannot be confused with midnight, which is written "000000".
    if (Picker->ShowCheckbox() && !Picker->Checked())
        return QStringLiteral("0");
    if (IsTimePicker(Picker))
        return Picker->time().toString(QStringLiteral("HHmmss"));
    return Picker->date().toString(QStringLiteral("yyyyMMdd"));
}

// Reverses PickerValue. Blank and "0" both mean no value: a time goes to midnight and a date to
// the business date, and a shown tick box is cleared.
void SetPickerValue(TCustomKwDateTimePicker* Picker, const QString& Text)
{
    const QString t = Text.trimmed();
    const bool none = t.isEmpty() || t == u"0";
    if (IsTimePicker(Picker)) {
        const int n = none ? 0 : t.toInt();
        // Taking the digits apart as a number tolerates a lost leading zero: 93005 gives 93005 /
        // 10000 = 9, 930 % 100 = 30 and 93005 % 100 = 5, so 09:30:05.
        Picker->setTime(QTime(n / 10000, n / 100 % 100, n % 100));
    } else if (none) {
        Picker->setDate(QDate::fromString(GetBusinessDateStr(), QStringLiteral("yyyyMMdd")));
    } else {
        Picker->setDate(QDate::fromString(t, QStringLiteral("yyyyMMdd")));
    }
    if (Picker->ShowCheckbox())
        Picker->SetChecked(!none);
}

void Revalidate(QWidget* Control)
{
    // Validation is an interface that some controls implement beside their widget class, hence the
    // dynamic_cast; the others are passed over.
    if (auto* v = dynamic_cast<TKwValidating*>(Control))
        v->Validate();
}

// The column is the third part of the help keyword: "CODE|x|1" gives 1. Without a number there the
// result is -1, which FieldValueOf takes as "use the control's own value".
int ColumnOf(const QWidget* Control)
{
    bool ok = false;
    const int n = GetSeparatedItem(HelpKeyword(Control), 2, QLatin1Char('|')).trimmed().toInt(&ok);
    return ok ? n : -1;
}

// Writes one entry per control under its path, such as "pnlTop.edtCode". RestoreFrom builds the
// same keys with the same skips, so the two must be changed together or saved texts no longer find
// their controls.
void SaveInto(QWidget* Container, const QString& Prefix, bool KwOnly, TkwPackage& Package)
{
    for (QWidget* c : ContainerControls(Container)) {
        // A hidden container is left out with everything inside it.
        if (c->isHidden())
            continue;
        // The sheets are entered directly, so the hidden test above is not applied to the sheets
        // themselves. The prefix takes the page control's name but not the sheet's, so names have
        // to differ across its sheets.
        if (auto* pages = qobject_cast<TPageControl*>(c); pages && pages->count() >= 2) {
            for (int i = 0; i < pages->count(); ++i)
                SaveInto(pages->widget(i), Prefix + c->objectName() + QLatin1Char('.'), KwOnly, Package);
            continue;
        }
        if (IsTemplateContainer(c)) {
            SaveInto(c, Prefix + c->objectName() + QLatin1Char('.'), KwOnly, Package);
            continue;
        }
        // An unnamed control cannot be told from another.
        if (c->objectName().isEmpty() || (KwOnly && !TemplateClassName(c).startsWith(QStringLiteral("TKW"))))
            continue;
        Package.SetValue(Prefix + c->objectName(), GetControlValue(c));
    }
}

bool RestoreFrom(QWidget* Container, const QString& Prefix, bool KwOnly, const TkwPackage& Package)
{
    bool all = true;
    for (QWidget* c : ContainerControls(Container)) {
        if (c->isHidden())
            continue;
        if (auto* pages = qobject_cast<TPageControl*>(c); pages && pages->count() >= 2) {
            // The recursive call stands before "&& all" on purpose: the other way round, one
            // failure would short-circuit the rest and leave later controls unrestored.
            for (int i = 0; i < pages->count(); ++i)
                all = RestoreFrom(pages->widget(i), Prefix + c->objectName() + QLatin1Char('.'), KwOnly, Package) && all;
            continue;
        }
        if (IsTemplateContainer(c)) {
            all = RestoreFrom(c, Prefix + c->objectName() + QLatin1Char('.'), KwOnly, Package) && all;
            continue;
        }
        if (c->objectName().isEmpty() || (KwOnly && !TemplateClassName(c).startsWith(QStringLiteral("TKW"))))
            continue;
        // Declared inside the loop, so no control starts with the value of the one before it.
        QString value;
        Package.GetValue(Prefix + c->objectName(), value);
        all = SetControlValue(c, value) && all;
    }
    return all;
}

}  // namespace

QString GetCheckComboColumnValues(Tkwcheckcombo* Combo, int Column)
{
    // Brings the ticks into line with the text first; without it the loop could read ticks that no
    // longer match what is shown.
    Combo->SyncChecks();
    const QStringList items = Combo->Items();
    QStringList out;
    for (int i = 0; i < items.size(); ++i)
        if (Combo->GetChecked(i))
            out << GetSeparatedItem(items[i], Column, Combo->FMaskChar);
    return out.join(QLatin1Char(','));
}

// Translates column values into keys, because the combo is ticked by key. With "|" as mask
// character, entries "1|A" and "2|B", Column 1 and Values "B", the key handed on is "2".
void SetCheckComboByColumn(Tkwcheckcombo* Combo, int Column, const QString& Values)
{
    if (Values.trimmed().isEmpty()) {
        Combo->SetCheckedValues(QString());
        return;
    }
    const QStringList wanted = CommaItems(Values);
    QStringList keys;
    for (const QString& item : Combo->Items())
        if (wanted.contains(GetSeparatedItem(item, Column, Combo->FMaskChar).trimmed()))
            keys << GetSeparatedItem(item, 0, Combo->FMaskChar);
    // Keys of one character come joined when the combo has no separator.
    Combo->SetCheckedValues(keys.join(Combo->HaveSplitChar() ? QStringLiteral(",") : QString()));
}

// The first matching cast wins, so the platform's own class of a sort is tested before the Qt
// class. A new control class must go above the Qt class it derives from, or it is read as that
// one.
QString GetControlValue(QWidget* Control)
{
    if (auto* e = qobject_cast<TCustomKwEdit*>(Control))
        return GetEditNumberText(e);
    // The pickers (funds, units, dictionaries, …) by their keys.
    if (auto* p = qobject_cast<TBaseControl*>(Control))
        return p->GetValue();
    if (auto* c = qobject_cast<Tkwcheckcombo*>(Control)) {
        // The keys one by one, whether or not the combo joins them with commas.
        const QStringList items = c->Items();
        c->SyncChecks();
        QStringList keys;
        for (int i = 0; i < items.size(); ++i)
            if (c->GetChecked(i))
                keys << GetSeparatedItem(items[i], 0, c->FMaskChar);
        return keys.join(QLatin1Char(','));
    }
    if (auto* p = qobject_cast<TCustomKwDateTimePicker*>(Control))
        return PickerValue(p);
    if (auto* p = qobject_cast<QDateTimeEdit*>(Control))
        return IsTimePicker(p) ? p->time().toString(QStringLiteral("HHmmss"))
                               : p->date().toString(QStringLiteral("yyyyMMdd"));
    if (auto* b = qobject_cast<QCheckBox*>(Control))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (auto* b = qobject_cast<QRadioButton*>(Control))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // Gives the whole entry text, because SetControlValue finds the entry by its text.
    // FieldValueOf reads the same combo through GetValue() instead.
    if (auto* c = qobject_cast<TCustomKwComboBox*>(Control))
        return c->currentText();
    if (auto* c = qobject_cast<QComboBox*>(Control))
        return c->currentText();
    if (auto* m = qobject_cast<QPlainTextEdit*>(Control))
        return m->toPlainText();
    if (auto* m = qobject_cast<QTextEdit*>(Control))
        return m->toPlainText();
    if (auto* e = qobject_cast<QLineEdit*>(Control))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(Control))
        return l->text();
    return QString();
}

// Follows the same rule of order as GetControlValue and takes the texts that one produces. A class
// without a branch gives false, which makes RestoreContainerValues report failure although the
// other controls were set.
bool SetControlValue(QWidget* Control, const QString& Text)
{
    if (auto* e = qobject_cast<TCustomKwEdit*>(Control)) {
        e->SetValueText(Text);
        Revalidate(e);
    } else if (auto* p = qobject_cast<TBaseControl*>(Control)) {
        p->SetValue(Text);
    } else if (auto* c = qobject_cast<Tkwcheckcombo*>(Control)) {
        // GetControlValue puts commas between the keys in every case, so they are taken out for a
        // combo without a separator: "1,3" is set as "13".
        c->SetCheckedValues(c->HaveSplitChar() ? Text : QString(Text).remove(QLatin1Char(',')));
        Revalidate(c);
    } else if (auto* p = qobject_cast<TCustomKwDateTimePicker*>(Control)) {
        SetPickerValue(p, Text);
    } else if (auto* b = qobject_cast<TCustomKwCheckBox*>(Control)) {
        b->setChecked(Text == u"1");
        Revalidate(b);
    } else if (auto* b = qobject_cast<QCheckBox*>(Control)) {
        b->setChecked(Text == u"1");
    } else if (auto* b = qobject_cast<QRadioButton*>(Control)) {
        b->setChecked(Text == u"1");
    } else if (auto* c = qobject_cast<QComboBox*>(Control)) {
        // A text that is not among the entries gives index -1, which clears the selection.
        c->setCurrentIndex(c->findText(Text));
        Revalidate(c);
    } else if (auto* m = qobject_cast<QPlainTextEdit*>(Control)) {
        m->setPlainText(Text);
    } else if (auto* m = qobject_cast<QTextEdit*>(Control)) {
        m->setPlainText(Text);
    } else if (auto* e = qobject_cast<QLineEdit*>(Control)) {
        e->setText(Text);
    } else if (auto* l = qobject_cast<QLabel*>(Control)) {
        l->setText(Text);
    } else {
        return false;
    }
    return true;
}

namespace {

// A control's value as its field gives it: a combo or check combo with a column item gives that
// item of its entry.
QString FieldValueOf(QWidget* Control)
{
    const int column = ColumnOf(Control);
    if (auto* combo = qobject_cast<TCustomKwComboBox*>(Control))
        return column >= 0 ? GetSeparatedItem(combo->currentText(), column, combo->MaskChar) : combo->GetValue();
    if (auto* check = qobject_cast<Tkwcheckcombo*>(Control))
        return column >= 0 ? GetCheckComboColumnValues(check, column) : GetControlValue(check);
    return GetControlValue(Control);
}

// Walks depth first in control order and, unlike SaveInto, includes hidden controls. The help
// keyword of a container itself is not looked at.
void CollectValues(QWidget* Container, QHash<QString, QString>& Values)
{
    for (QWidget* c : ContainerControls(Container)) {
        if (IsTemplateContainer(c)) {
            CollectValues(c, Values);
            continue;
        }
        const QString key = HelpKeyword(c);
        if (key.trimmed().isEmpty())
            continue;
        const QString field = GetSeparatedItem(key, 0, QLatin1Char('|')).trimmed().toUpper();
        // The first control of a field keeps its place, as in GetValueByField; a later one with
        // the same field is not even read.
        if (!field.isEmpty() && !Values.contains(field))
            Values.insert(field, FieldValueOf(c));
    }
}

}  // namespace

QString GetValueByField(const QString& Field, QWidget* Container)
{
    for (QWidget* c : ContainerControls(Container)) {
        // The container is searched for the field before it is entered, because an empty result
        // could not tell a missing field from one with an empty value. Once the field is found
        // inside, the search ends with that container's answer.
        if (IsTemplateContainer(c)) {
            // The first match wins, searched in order: a container without it gives way.
            bool found = false;
            for (QWidget* d : c->findChildren<QWidget*>())
                if (GetSeparatedItem(HelpKeyword(d), 0, QLatin1Char('|'))
                        .trimmed()
                        .compare(Field.trimmed(), Qt::CaseInsensitive) == 0)
                    found = true;
            if (found)
                return GetValueByField(Field, c);
            continue;
        }
        if (GetSeparatedItem(HelpKeyword(c), 0, QLatin1Char('|')).trimmed().compare(Field.trimmed(), Qt::CaseInsensitive) !=
            0)
            continue;
        return FieldValueOf(c);
    }
    return QString();
}

QHash<QString, QString> ValuesByField(QWidget* Container)
{
    QHash<QString, QString> values;
    CollectValues(Container, values);
    return values;
}

QString SaveContainerValues(QWidget* Container, bool KwOnly)
{
    TkwPackage p;
    // The walk starts with an empty prefix, so the keys leave out Container's own name and the
    // text can be restored into a container that is named differently but built alike.
    SaveInto(Container, QString(), KwOnly, p);
    return p.GetText();
}

bool RestoreContainerValues(QWidget* Container, const QString& Text, bool KwOnly)
{
    return RestoreFrom(Container, QString(), KwOnly, TkwPackage::CreateFromText(Text));
}

QString GetFieldLabel(TKwDataSet* DataSet, const QString& Field)
{
    // The datasets carry no display labels: the field name is the label.
    Q_UNUSED(DataSet);
    return Field;
}

}  // namespace bank
