#include "framework/ui/pickers/formparamsetting.h"

#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/kwutils.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

QString HelpKeyword(const QWidget* Control)
{
    return Control ? Control->property("HelpKeyword").toString() : QString();
}
void SetHelpKeyword(QWidget* Control, const QString& Key)
{
    Control->setProperty("HelpKeyword", Key);
}

TRadioGroup::TRadioGroup(const QString& title, QWidget* parent) : QGroupBox(title, parent), group_(new QButtonGroup(this))
{
    new QVBoxLayout(this);
}

void TRadioGroup::SetItems(const QStringList& items)
{
    for (QAbstractButton* b : group_->buttons())
        delete b;
    int i = 0;
    for (const QString& text : items) {
        auto* b = new QRadioButton(text, this);
        group_->addButton(b, i++);
        layout()->addWidget(b);
    }
}

int TRadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = group_->button(index)) {
        b->setChecked(true);
        return;
    }
    group_->setExclusive(false);
    for (QAbstractButton* b : group_->buttons())
        b->setChecked(false);
    group_->setExclusive(true);
}

TSpinEdit::TSpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 99999);
}

TfrmParamSetting::TfrmParamSetting(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    connectSignals();
}

void TfrmParamSetting::setupUi()
{
    setObjectName(QStringLiteral("frmParamSetting"));
    setWindowTitle(QStringLiteral("frmParamSetting"));
    auto* layout = new QVBoxLayout(this);
    pnlBase = new TPanel(this);
    pnlBase->setObjectName(QStringLiteral("pnlBase"));
    Panel2 = new TPanel(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(40);
    BtnYes = new QPushButton(QStringLiteral("确定"), Panel2);
    BtnYes->setObjectName(QStringLiteral("BtnYes"));
    BtnNo = new QPushButton(QStringLiteral("取消"), Panel2);
    BtnNo->setObjectName(QStringLiteral("BtnNo"));
    auto* buttons = new QHBoxLayout(Panel2);
    buttons->addStretch();
    buttons->addWidget(BtnYes);
    buttons->addWidget(BtnNo);
    layout->addWidget(pnlBase, 1);
    layout->addWidget(Panel2);
}

void TfrmParamSetting::connectSignals()
{
    connect(BtnYes, &QPushButton::clicked, this, [this] {
        if (SaveControlValues(pnlBase))
            accept();
    });
    connect(BtnNo, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmParamSetting::FormCreate()
{
    PrepareControls(pnlBase);
    SetSection();
    LoadControlValues(pnlBase);
}

void TfrmParamSetting::SetSection()
{
    section_ = QStringLiteral("Instruction_Direct");
}

QString TfrmParamSetting::ReadValue(const QString& Key) const
{
    QString value;
    pickercache::With<IOperconfigure>("Operconfigure",
                                      [&](IOperconfigure* c) { c->ReadValue(section_, Key, QString(), value); });
    return value;
}

namespace {
bool IsContainer(const QWidget* w)
{
    const QByteArray name = QByteArray(w->metaObject()->className()).toLower();
    return name == "tpagecontrol" || name == "ttabsheet" || name == "tpanel" || name == "tgroupbox";
}
bool ClassIs(const QWidget* w, const char* name)
{
    return QByteArray(w->metaObject()->className()).compare(name, Qt::CaseInsensitive) == 0;
}
// The children in order; a page control's pages are its children here.
QList<QWidget*> ChildControls(QWidget* container)
{
    if (auto* pages = qobject_cast<TPageControl*>(container)) {
        QList<QWidget*> out;
        for (int i = 0; i < pages->count(); ++i)
            out << pages->widget(i);
        return out;
    }
    return container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
}
bool IsTimePicker(const QDateTimeEdit* e)
{
    return !(e->displayedSections() & QDateTimeEdit::DateSections_Mask);
}
int NumberOf(const QString& text, bool& ok)
{
    return QString(text).remove(QLatin1Char(',')).trimmed().toInt(&ok);
}
}  // namespace

void TfrmParamSetting::LoadControlValues(QWidget* Container)
{
    for (QWidget* child : ChildControls(Container)) {
        if (IsContainer(child))
            LoadControlValues(child);
        const QString key = HelpKeyword(child);
        if (!key.isEmpty())
            LoadOne(child, key);  // a value it cannot take leaves that control as designed
    }
}

bool TfrmParamSetting::LoadOne(QWidget* c, const QString& key)
{
    QString value = ReadValue(key);
    const bool flagLike = ClassIs(c, "TKwCheckBox") || ClassIs(c, "TRadioGroup");
    if (flagLike && value.isEmpty()) {
        value = ReadValue(QStringLiteral("DefaultControls"));
        if (value.isEmpty())
            value = QStringLiteral("0");
    }
    bool ok = true;
    if (ClassIs(c, "TKwCheckBox")) {
        static_cast<QCheckBox*>(c)->setChecked(value == QLatin1String("1"));
    } else if (ClassIs(c, "TBcDictionary") || ClassIs(c, "TBaseControl")) {
        static_cast<TBaseControl*>(c)->SetValue(value);
    } else if (ClassIs(c, "TRadioGroup")) {
        const int index = value.trimmed().toInt(&ok);
        if (!ok)
            return false;
        static_cast<TRadioGroup*>(c)->SetItemIndex(index);
    } else if (ClassIs(c, "TKwComboBox")) {
        auto* combo = static_cast<QComboBox*>(c);
        const QString first = value.section(QLatin1Char('|'), 0, 0);
        const bool twoParts = value.contains(QLatin1Char('|'));
        const QString third = value.section(QLatin1Char('|'), 1, 1);
        int found = -1;
        for (int i = 0; i < combo->count() && found < 0; ++i) {
            const QString item = combo->itemText(i);
            if (item.section(QLatin1Char('|'), 0, 0) == first &&
                (!twoParts || item.section(QLatin1Char('|'), 2, 2) == third))
                found = i;
        }
        combo->setCurrentIndex(found);
    } else if (ClassIs(c, "TKwEdit")) {
        static_cast<TKwEdit*>(c)->SetValueText(value);
    } else if (ClassIs(c, "TKwDateTimePicker")) {
        auto* picker = static_cast<QDateTimeEdit*>(c);
        const int n = value.isEmpty() ? 0 : NumberOf(value, ok);
        if (!ok)
            return false;
        if (IsTimePicker(picker)) {
            const QTime t(n / 10000, n / 100 % 100, n % 100);
            if (n < 0 || !t.isValid())
                return false;
            picker->setTime(t);
        } else {
            const QDate d = n == 0 ? QDate(1899, 12, 30) : QDate(n / 10000, n / 100 % 100, n % 100);
            if (!d.isValid())
                return false;
            picker->setDate(d);
        }
    } else if (ClassIs(c, "TBcEdit")) {
        static_cast<TBcEdit*>(c)->SetValue(value);
    }
    return true;
}

bool TfrmParamSetting::SaveControlValues(QWidget* Container)
{
    for (QWidget* child : ChildControls(Container)) {
        if (IsContainer(child))
            SaveControlValues(child);
        const QString key = HelpKeyword(child);
        if (key.isEmpty())
            continue;
        QString text;
        bool stored = true;
        if (ClassIs(child, "TKwCheckBox")) {
            text = BoolToFlag(static_cast<QCheckBox*>(child)->isChecked());
        } else if (ClassIs(child, "TBcDictionary") || ClassIs(child, "TBaseControl")) {
            text = static_cast<TBaseControl*>(child)->GetValue();
        } else if (ClassIs(child, "TRadioGroup")) {
            text = QString::number(static_cast<TRadioGroup*>(child)->ItemIndex());
        } else if (ClassIs(child, "TKwComboBox")) {
            // Key and third code, the pair the load looks an item up by (parts 0 and 2; storing
            // the name would never find the item again).
            const QString item = static_cast<QComboBox*>(child)->currentText();
            text = item.count(QLatin1Char('|')) >= 2
                       ? item.section(QLatin1Char('|'), 0, 0) + QLatin1Char('|') + item.section(QLatin1Char('|'), 2, 2)
                       : static_cast<TKwComboBox*>(child)->GetValue();
        } else if (ClassIs(child, "TKwEdit")) {
            text = static_cast<TKwEdit*>(child)->GetValueText();
        } else if (ClassIs(child, "TKwDateTimePicker")) {
            auto* picker = static_cast<QDateTimeEdit*>(child);
            const QTime t = picker->time();
            const QDate d = picker->date();
            text = QString::number(IsTimePicker(picker) ? t.hour() * 10000 + t.minute() * 100 + t.second()
                                                        : d.year() * 10000 + d.month() * 100 + d.day());
        } else if (ClassIs(child, "TBcEdit")) {
            text = static_cast<TBcEdit*>(child)->GetValue();
        } else {
            stored = false;
        }
        if (stored)
            pickercache::With<IOperconfigure>("Operconfigure",
                                              [&](IOperconfigure* c) { c->WriteValue(section_, key, text, nullptr); });
    }
    return true;
}

void LoadPanelFlags(QWidget* Panel, const QString& Section)
{
    for (QWidget* child : Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString value;
        pickercache::With<IOperconfigure>(
            "Operconfigure", [&](IOperconfigure* c) { c->ReadValue(Section, child->objectName(), QString(), value); });
        if (auto* box = qobject_cast<QCheckBox*>(child)) {
            if (!value.isEmpty())
                box->setChecked(IsValueOne(value));
        } else if (auto* spin = qobject_cast<TSpinEdit*>(child)) {
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            spin->setValue(ok ? n : 60);
        }
    }
}

void SavePanelFlags(QWidget* Panel, const QString& Section, const QString& SpinText)
{
    for (QWidget* child : Panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QString text;
        if (auto* box = qobject_cast<QCheckBox*>(child))
            text = BoolToFlag(box->isChecked());
        else if (qobject_cast<TSpinEdit*>(child))
            text = SpinText;
        else
            continue;
        pickercache::With<IOperconfigure>(
            "Operconfigure", [&](IOperconfigure* c) { c->WriteValue(Section, child->objectName(), text, nullptr); });
    }
}

bool IsValueOne(const QString& Text)
{
    return Text == QLatin1String("1");
}
