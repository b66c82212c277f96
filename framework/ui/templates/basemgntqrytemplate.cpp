#include "framework/ui/templates/basemgntqrytemplate.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

// Keys that may stay bare in an IN list are whole numbers; anything else is quoted.
QString InList(const QString& keys, bool bareWholeNumbers)
{
    static const QRegularExpression whole(QStringLiteral(R"(^-?\d{1,18}$)"));
    QStringList items;
    for (const QString& raw : keys.split(QLatin1Char(','))) {
        const QString k = raw.trimmed();
        if (k.isEmpty())
            continue;
        items << (bareWholeNumbers && whole.match(k).hasMatch() ? k : QuotedSql(k));
    }
    return QStringLiteral(" (") + items.join(QLatin1Char(',')) + QStringLiteral(") ");
}

QString PartOf(const QString& value, const QString& index)
{
    bool ok = false;
    const int i = index.toInt(&ok);
    return ok && i >= 0 ? value.section(QLatin1Char('|'), i, i) : value;
}

bool IsTimePicker(const QDateTimeEdit* e)
{
    return !(e->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

int PickerNumber(const QDateTimeEdit* p)
{
    if (IsTimePicker(p)) {
        const QTime t = p->time();
        return t.hour() * 10000 + t.minute() * 100 + t.second();
    }
    const QDate d = p->date();
    return d.year() * 10000 + d.month() * 100 + d.day();
}

void SetPickerNumber(QDateTimeEdit* p, int n)
{
    if (IsTimePicker(p))
        p->setTime(QTime(n / 10000, n / 100 % 100, n % 100));
    else
        p->setDate(QDate(n / 10000, n / 100 % 100, n % 100));
}

const char* const kPickers[] = {"TBCDICTIONARY",   "TBCMARKET",    "TBCENTRUSTDIRECTION", "TBCFUTUREKIND",
                                "TBCCOMBI",        "TBCSTOCKTYPE", "TBCSTOCKHOLDER",      "TBCBROKER",
                                "TBCCURRENCYINFO", "TBCSEAT",      "TBCOPERATOR",         "TBCFUND",
                                "TBCASSET",        "TBASECONTROL"};

bool IsPicker(const QString& cls)
{
    for (const char* n : kPickers)
        if (cls == QLatin1String(n))
            return true;
    return false;
}

Tkwcheckcombo* Filter(QWidget* parent, QFormLayout* form, const char* name, const QString& caption, const QString& key,
                      const QStringList& items)
{
    auto* c = new Tkwcheckcombo(parent);
    c->setObjectName(QString::fromLatin1(name));
    SetHelpKeyword(c, key);
    c->SetItems(items);
    form->addRow(caption, c);
    return c;
}

}  // namespace

TfrmBaseMgntQryTemplate::TfrmBaseMgntQryTemplate(QWidget* parent) : Tfrmkwbase(parent)
{
    setupUi();
}

void TfrmBaseMgntQryTemplate::setupUi()
{
    setObjectName(QStringLiteral("frmBaseMgntQryTemplate"));
    SetCaption(QStringLiteral("查询"));
    QVBoxLayout* outer = BeginTemplateColumn(Client(), QStringLiteral("设置查询条件"), pnlTopInfo, lblTitle, lblTitleDetail);

    pnlClient = new TPanel(Client());
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    pnlCtl = new TPanel(pnlClient);
    pnlCtl->setObjectName(QStringLiteral("pnlCtl"));
    client->addWidget(pnlCtl, 1);
    pnlCtlPlus = new TPanel(pnlClient);
    pnlCtlPlus->setObjectName(QStringLiteral("pnlCtlPlus"));
    auto* plus = new QFormLayout(pnlCtlPlus);
    chkcboCheckStatus = Filter(
        pnlCtlPlus, plus, "chkcboCheckStatus", QStringLiteral("复核状态:"), QStringLiteral("c_check_flag|in|1"),
        {QStringLiteral("1|未复核"), QStringLiteral("2|复核通过"), QStringLiteral("3|复核拒绝"), QStringLiteral("4|无效")});
    chkcboOPType = Filter(pnlCtlPlus, plus, "chkcboOPType", QStringLiteral("操作类型:"), QStringLiteral("c_input_flag|in|1"),
                          {QStringLiteral("1|增加操作"), QStringLiteral("2|删除操作"), QStringLiteral("3|修改操作"),
                           QStringLiteral("4|注销操作")});
    chkcboInputOperator = Filter(pnlCtlPlus, plus, "chkcboInputOperator", QStringLiteral("录入员工:"),
                                 QStringLiteral("l_input_operator|in|0"), {});
    chkcboCheckOperator = Filter(pnlCtlPlus, plus, "chkcboCheckOperator", QStringLiteral("复核员工:"),
                                 QStringLiteral("l_check_operator|in|0"), {});
    pnlCtlPlus->hide();
    client->addWidget(pnlCtlPlus);
    outer->addWidget(pnlClient, 1);

    pnlFavorite = new TPanel(Client());
    pnlFavorite->setObjectName(QStringLiteral("pnlFavorite"));
    auto* fav = new QHBoxLayout(pnlFavorite);
    chkFavSave = new QCheckBox(QStringLiteral("同时保存为条件:"), pnlFavorite);
    chkFavSave->setObjectName(QStringLiteral("chkFavSave"));
    cboFavorite = new QComboBox(pnlFavorite);
    cboFavorite->setObjectName(QStringLiteral("cboFavorite"));
    cboFavorite->setEditable(true);
    cboFavorite->lineEdit()->setMaxLength(16);
    spbDefault = new QToolButton(pnlFavorite);
    spbDefault->setObjectName(QStringLiteral("spbDefault"));
    spbDefault->setText(QStringLiteral("设置默认"));
    spbDelete = new QToolButton(pnlFavorite);
    spbDelete->setObjectName(QStringLiteral("spbDelete"));
    spbDelete->setText(QStringLiteral("删除"));
    for (QWidget* w : {static_cast<QWidget*>(chkFavSave), static_cast<QWidget*>(cboFavorite),
                       static_cast<QWidget*>(spbDefault), static_cast<QWidget*>(spbDelete)})
        fav->addWidget(w);
    pnlFavorite->hide();
    outer->addWidget(pnlFavorite);

    pnlBottom = new TPanel(Client());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    spbFav = new QToolButton(pnlBottom);
    spbFav->setObjectName(QStringLiteral("spbFav"));
    spbFav->setText(QStringLiteral("定制>>"));
    spbFav->hide();
    bottom->addWidget(spbFav);
    bottom->addStretch();
    btnOk = new TKwButton(QStringLiteral("确认"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new TKwButton(QStringLiteral("取消"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetModalResult(QDialog::Rejected);
    btnClear = new TKwButton(QStringLiteral("重置"), pnlBottom);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    for (TKwButton* b : {btnOk, btnCancel, btnClear}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addWidget(pnlBottom);

    connect(btnOk, &QPushButton::clicked, this, &TfrmBaseMgntQryTemplate::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnClear, &QPushButton::clicked, this, &TfrmBaseMgntQryTemplate::btnClearClick);
    connect(spbFav, &QToolButton::clicked, this, &TfrmBaseMgntQryTemplate::spbFavClick);
}

void TfrmBaseMgntQryTemplate::FormCreate()
{
    if (created_)
        return;
    created_ = true;
    PrepareDatePickers(pnlCtl);
}

void TfrmBaseMgntQryTemplate::showEvent(QShowEvent* event)
{
    Tfrmkwbase::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmBaseMgntQryTemplate::FormShow()
{
    FormCreate();
    for (TBaseControl* p : pnlCtl->findChildren<TBaseControl*>())
        p->RefreshItems();
    if (!cdsCondition.empty())
        ShowConditions(pnlCtl);
    SetCheckFilters();
}

void TfrmBaseMgntQryTemplate::SetCheckFilters()
{
    if (pageKind_ != 5) {
        pnlCtlPlus->hide();
        return;
    }
    QString op;
    try {
        GetOperatorNo(op);
    } catch (const KwError&) {
        // No operator yet: no operator's settings to read.
    }
    for (Tkwcheckcombo* c : {chkcboInputOperator, chkcboCheckOperator}) {
        QStringList items = c->Items();
        if (!op.isEmpty() && !items.contains(op))
            items << op;
        const QString checked = c->GetCheckedValues();
        c->SetItems(items);
        c->SetCheckedValues(checked);
    }
    pnlCtlPlus->show();
}

void TfrmBaseMgntQryTemplate::btnOkClick()
{
    cdsCondition.clear();
    try {
        BuildConditions();
    } catch (const KwError& e) {
        ShowMessageBox(e.message());
        return;
    }
    if (chkFavSave->isChecked())
        SaveFavourite();
    accept();
}

bool TfrmBaseMgntQryTemplate::SaveFavourite()
{
    const QString name = cboFavorite->currentText().trimmed();
    const QString caption = QStringLiteral("提示");
    if (name.isEmpty()) {
        ShowMessageBox(QStringLiteral("保存条件失败: 名称不能为空"), caption);
        return false;
    }
    const QString value = FavouriteValue();
    const auto find = [this](QStringView tag, const QString& text) -> TkwPackage* {
        for (TkwPackage& e : favourites_) {
            QString v;
            if (e.GetValue(tag, v) && v == text)
                return &e;
        }
        return nullptr;
    };
    TkwPackage* sameName = find(u"Name", name);
    if (TkwPackage* sameValue = find(u"Value", value)) {
        if (sameValue == sameName) {
            ShowMessageBox(QStringLiteral("保存条件失败: 未做修改"), caption);
            return false;
        }
        if (!ShowYesNoBox(1, QStringLiteral("已存在对应的条件,确定修改为当前名称吗?"), caption))
            return false;
        if (sameName) {
            ShowMessageBox(QStringLiteral("保存条件失败: 名称已被其他条件使用"), caption);
            return false;
        }
        sameValue->SetValue(QStringLiteral("Name"), name);
    } else if (sameName) {
        if (!ShowYesNoBox(1, QStringLiteral("已存在该条件名称,确定覆盖吗?"), caption))
            return false;
        sameName->SetValue(QStringLiteral("Value"), value);
    } else {
        TkwPackage entry;
        entry.SetValue(QStringLiteral("ID"), QString());
        entry.SetValue(QStringLiteral("Name"), name);
        entry.SetValue(QStringLiteral("Default"), QStringLiteral("2"));
        entry.SetValue(QStringLiteral("Value"), value);
        favourites_.push_back(entry);
    }
    ShowMessageBox(QStringLiteral("保存条件成功"), caption);
    return true;
}

void TfrmBaseMgntQryTemplate::btnClearClick()
{
    ClearConditions(pnlCtl);
}

void TfrmBaseMgntQryTemplate::spbFavClick()
{
    const bool open = spbFav->text() == QStringLiteral("定制>>");
    spbFav->setText(open ? QStringLiteral("定制<<") : QStringLiteral("定制>>"));
    pnlFavorite->setVisible(open);
    resize(width(), height() + (open ? 1 : -1) * pnlFavorite->sizeHint().height());
}

void TfrmBaseMgntQryTemplate::BuildConditions()
{
    BuildConditionRows(pageKind_ == 5 ? static_cast<QWidget*>(pnlClient) : static_cast<QWidget*>(pnlCtl));
}

void TfrmBaseMgntQryTemplate::BuildConditionRows(QWidget* Container)
{
    for (QWidget* c : TemplateChildren(Container)) {
        const QString cls = TemplateClassName(c);
        if (cls == QLatin1String("TPANEL") || cls == QLatin1String("TFMBASE") || c->inherits("TFrame")) {
            BuildConditionRows(c);
            continue;
        }
        const QString key = HelpKeyword(c);
        if (key.isEmpty())
            continue;
        const QStringList parts = key.split(QLatin1Char('|'));
        QString field = parts.value(0).trimmed();
        const QString org = parts.value(0);
        QString op = parts.value(1);
        const QString quoting = parts.value(2).toUpper();
        const QString casePart = parts.value(3);
        const QString index = parts.value(4);
        const bool quoted = quoting == QLatin1String("1") || quoting == QLatin1String("QUOTEDSTR");
        if (op.isEmpty())
            op = qobject_cast<Tkwcheckcombo*>(c) ? QStringLiteral("IN") : QStringLiteral("=");
        const bool isIn = op.toUpper() == QLatin1String("IN");
        QString read, value;
        bool listDone = false;  // value already is a safe bracketed list

        if (cls == QLatin1String("TKWEDIT")) {
            read = PartOf(GetControlValueText(static_cast<TCustomKwEdit*>(c)), index);
            value = read;
            if (isIn && !read.isEmpty()) {
                op = QStringLiteral("IN");
                value = InList(read, false);
                listDone = true;
            }
        } else if (cls == QLatin1String("TBCEDIT")) {
            read = PartOf(static_cast<TBcEdit*>(c)->GetValue().trimmed(), index);
            value = read;
            if (read.isEmpty())
                continue;
            if (isIn) {
                op = QStringLiteral("IN");
                value = InList(read, false);
                listDone = true;
            } else if (op != QLatin1String("=")) {
                field = QStringLiteral("instr(") + field + QLatin1Char(',') + QuotedSql(read) + QLatin1Char(')');
                value = QStringLiteral("0");
            }
        } else if (IsPicker(cls)) {
            read = PartOf(static_cast<TBaseControl*>(c)->GetValue(), index);
            value = read;
            if (read.isEmpty())
                continue;
            const bool inForm = OneOf(cls, {"TBCOPERATOR", "TBCFUND", "TBCASSET", "TBASECONTROL"});
            if (isIn && inForm) {
                op = QStringLiteral("IN");
                value = InList(read, true);
                listDone = true;
            } else if (cls == QLatin1String("TBASECONTROL") && op == QLatin1String("<")) {
                QString any = QStringLiteral("-1");
                for (const QString& k : read.split(QLatin1Char(','), Qt::SkipEmptyParts))
                    any += QStringLiteral(">0 or instr(") + field + QLatin1Char(',') + QuotedSql(k) + QLatin1Char(')');
                field = any + QStringLiteral("> 0 or 1");
                value = QStringLiteral("0");
            } else if (op != QLatin1String("=")) {
                field = QStringLiteral("instr(") + QuotedSql(QLatin1Char(',') + read + QLatin1Char(',')) +
                        QStringLiteral(",','||") + field + QStringLiteral("||',')");
                value = QStringLiteral("0");
            }
        } else if (cls == QLatin1String("TBCSTOCKCODE")) {
            read = static_cast<TBcStockCode*>(c)->GetInterCode();
            value = read;
        } else if (cls == QLatin1String("TKWCOMBOBOX")) {
            auto* combo = static_cast<TCustomKwComboBox*>(c);
            read = index.isEmpty() ? combo->GetValue() : PartOf(combo->currentText(), index);
            value = read;
        } else if (cls == QLatin1String("TKWDATETIMEPICKER")) {
            auto* p = static_cast<TCustomKwDateTimePicker*>(c);
            if (p->ShowCheckbox() && !p->Checked())
                continue;
            read = QString::number(PickerNumber(p));
            value = read;
        } else if (cls == QLatin1String("TKWCHECKBOX")) {
            read = static_cast<QCheckBox*>(c)->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
            value = read;
        } else if (auto* check = qobject_cast<Tkwcheckcombo*>(c); check && isIn) {
            // The review filters: the checked keys as one IN list.
            read = check->GetCheckedValues();
            value = read;
            if (!read.isEmpty()) {
                QString keys = read;
                if (!check->HaveSplitChar()) {  // one-character keys come joined: "13"
                    QStringList chars;
                    for (QChar ch : read)
                        chars << QString(ch);
                    keys = chars.join(QLatin1Char(','));
                }
                op = QStringLiteral("IN");
                value = InList(keys, !quoted);
                listDone = true;
            }
        } else {
            continue;
        }
        if (field.trimmed().isEmpty() || read.isEmpty() || value.isEmpty() || value == QLatin1String("''"))
            continue;
        if (quoted && !listDone) {
            value = MakeSqlInList(value, QLatin1Char(','));
            if (casePart == QLatin1String("0"))
                field = field.toLower();
            if (op.toUpper() == QLatin1String("IN")) {
                op = QStringLiteral("IN");
                value = QStringLiteral(" (") + value + QStringLiteral(") ");
            }
        } else if (quoted && casePart == QLatin1String("0")) {
            field = field.toLower();
        }
        cdsCondition.push_back(TConditionRow{field, op, value, org, read});
    }
}

void TfrmBaseMgntQryTemplate::ShowConditions(QWidget* Container)
{
    for (QWidget* c : TemplateChildren(Container)) {
        const QString cls = TemplateClassName(c);
        if (cls == QLatin1String("TPAGECONTROL") || cls == QLatin1String("TTABSHEET") || cls == QLatin1String("TPANEL")) {
            ShowConditions(c);
            continue;
        }
        const QString key = HelpKeyword(c);
        if (key.isEmpty())
            continue;
        const QString org = key.section(QLatin1Char('|'), 0, 0);
        const QString op = key.section(QLatin1Char('|'), 1, 1);
        const TConditionRow* row = nullptr;
        for (const TConditionRow& r : cdsCondition)
            if (r.orgfieldname == org && (op.isEmpty() || r.fieldtype.compare(op, Qt::CaseInsensitive) == 0)) {
                row = &r;
                break;
            }
        if (!row)
            continue;
        const QString v = row->orgfieldvalue;
        if (cls == QLatin1String("TKWEDIT"))
            static_cast<TCustomKwEdit*>(c)->SetValueText(v);
        else if (IsPicker(cls) && cls != QLatin1String("TBCCOMBI") && cls != QLatin1String("TBCBROKER"))
            static_cast<TBaseControl*>(c)->SetValue(v);
        else if (cls == QLatin1String("TBCEDIT"))
            static_cast<TBcEdit*>(c)->SetValue(v);
        else if (cls == QLatin1String("TBCSTOCKCODE"))
            static_cast<TBcStockCode*>(c)->SetInterCode(v);
        else if (cls == QLatin1String("TKWCOMBOBOX"))
            static_cast<TCustomKwComboBox*>(c)->SetValue(v);
        else if (cls == QLatin1String("TKWCHECKBOX"))
            static_cast<QCheckBox*>(c)->setChecked(v == QLatin1String("1"));
        else if (cls == QLatin1String("TKWDATETIMEPICKER")) {
            auto* p = static_cast<TCustomKwDateTimePicker*>(c);
            SetPickerNumber(p, v.toInt());
            if (p->ShowCheckbox())
                p->SetChecked(true);
        }
    }
}

void TfrmBaseMgntQryTemplate::ClearConditions(QWidget* Container)
{
    cdsCondition.clear();
    for (QWidget* c : TemplateChildren(Container)) {
        const QString cls = TemplateClassName(c);
        if (cls == QLatin1String("TPAGECONTROL") || cls == QLatin1String("TTABSHEET") || cls == QLatin1String("TPANEL")) {
            ClearConditions(c);
            continue;
        }
        if (cls == QLatin1String("TKWEDIT"))
            static_cast<TCustomKwEdit*>(c)->clear();
        else if (cls == QLatin1String("TBCSTOCKCODE"))
            static_cast<TBcStockCode*>(c)->Clear();
        else if (IsPicker(cls) && cls != QLatin1String("TBCCOMBI") && cls != QLatin1String("TBCBROKER"))
            static_cast<TBaseControl*>(c)->SetValue(QString());
        else if (cls == QLatin1String("TKWCOMBOBOX"))
            static_cast<TCustomKwComboBox*>(c)->setCurrentIndex(-1);
        else if (cls == QLatin1String("TBCEDIT"))
            static_cast<TBcEdit*>(c)->SetValue(QString());
        else if (cls == QLatin1String("TKWDATETIMEPICKER")) {
            auto* p = static_cast<TCustomKwDateTimePicker*>(c);
            p->setDateTime(ServerNow());
            p->SetChecked(false);
        }
    }
}

void TfrmBaseMgntQryTemplate::PrepareDatePickers(QWidget* Container)
{
    for (QWidget* c : TemplateChildren(Container)) {
        const QString cls = TemplateClassName(c);
        if (cls == QLatin1String("TPANEL") || c->inherits("TFrame")) {
            PrepareDatePickers(c);
            continue;
        }
        if (cls != QLatin1String("TKWDATETIMEPICKER"))
            continue;
        auto* p = static_cast<TCustomKwDateTimePicker*>(c);
        if (IsTimePicker(p))
            continue;
        const bool wasChecked = p->Checked();
        p->setDateTime(ServerNow());
        if (!wasChecked)
            p->SetChecked(false);
    }
}
