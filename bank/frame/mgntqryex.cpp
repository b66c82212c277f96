#include "bank/frame/mgntqryex.h"

#include "framework/ui/business/banklists.h"
#include "bank/frame/checkstore.h"
#include "bank/frame/mgntconfig.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/kwpackage.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/controls/kwcheckcombox.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/templates/templatepublic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace bank {

namespace {

QString Literal(QString Text)
{
    return QLatin1Char('\'') + Text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString Unquoted(const QString& Value)
{
    const QString v = Value.trimmed();
    if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
        return v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    return Value;
}

bool NumberList(const QString& Value)
{
    static const QRegularExpression numbers(QStringLiteral("^\\s*-?\\d+(\\.\\d+)?\\s*(,\\s*-?\\d+(\\.\\d+)?\\s*)*$"));
    return numbers.match(Value).hasMatch();
}

QString Item(const QWidget* Control, int N)
{
    return GetSeparatedItem(HelpKeyword(Control), N, QLatin1Char('|')).trimmed();
}

QString OperatorOf(const QWidget* Control)
{
    const QString op = Item(Control, 1);
    if (!op.isEmpty())
        return op;
    return qobject_cast<const Tkwcheckcombo*>(Control) ? QStringLiteral("IN") : QStringLiteral("=");
}

// Only panels and frames hold conditions.
bool ConditionContainer(const QWidget* Control)
{
    return qobject_cast<const TPanel*>(Control) || Control->inherits("TFrame") || TemplateClassName(Control) == u"TFMBASE";
}

QString PackageValue(const QString& Package, const char* Tag)
{
    QString v;
    TkwPackage::CreateFromText(Package).GetValue(QString::fromLatin1(Tag), v);
    return v;
}

QString WithDefault(const QString& Package, const QString& Flag)
{
    return FavouritePackage(PackageValue(Package, "ID"), PackageValue(Package, "Name"), Flag,
                            PackageValue(Package, "Value"));
}

Tkwcheckcombo* Filter(QWidget* Parent, QFormLayout* Form, QLabel*& Label, const char* Name, const QString& Caption,
                      const QString& Key, const QStringList& Items)
{
    auto* c = new Tkwcheckcombo(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    SetHelpKeyword(c, Key);
    c->SetItems(Items);
    Label = new QLabel(Caption, Parent);
    Form->addRow(Label, c);
    return c;
}

}  // namespace

TfrmBaseMgntQryTemplateEx::TfrmBaseMgntQryTemplateEx(QWidget* Parent) : TKwForm(Parent)
{
    setupUi();
}

TfrmBaseMgntQryTemplateEx::~TfrmBaseMgntQryTemplateEx() = default;

TBaseControl* TfrmBaseMgntQryTemplateEx::AddConditionPicker(QFormLayout* Form, TBaseControl* Picker, const char* Name,
                                                            const char* Caption, bool Multi)
{
    Picker->setObjectName(QLatin1String(Name));
    Picker->SetCaption(QString::fromUtf8(Caption));
    Picker->SetMultiSelect(Multi);
    Picker->setMinimumHeight(24);
    Form->addRow(Picker);
    return Picker;
}

TKwDateTimePicker* TfrmBaseMgntQryTemplateEx::AddConditionDate(QFormLayout* Form, const char* Name, const char* Key,
                                                               const char* Caption)
{
    auto* d = new TKwDateTimePicker(pnlCtl);
    d->setObjectName(QLatin1String(Name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->SetShowCheckbox(true);
    SetHelpKeyword(d, QLatin1String(Key));
    Form->addRow(QString::fromUtf8(Caption), d);
    return d;
}

TKwEdit* TfrmBaseMgntQryTemplateEx::AddConditionNumber(QFormLayout* Form, const char* Name, const char* Key,
                                                       const char* Caption, int Lowest)
{
    auto* e = new TKwEdit(pnlCtl);
    e->setObjectName(QLatin1String(Name));
    e->setValidator(new QIntValidator(Lowest, 999999999, e));
    SetHelpKeyword(e, QLatin1String(Key));
    Form->addRow(QString::fromUtf8(Caption), e);
    connect(e, &QLineEdit::editingFinished, this, [e] {
        if (e->text().trimmed().isEmpty())
            e->clear();
    });
    return e;
}

void TfrmBaseMgntQryTemplateEx::setupUi()
{
    setObjectName(QStringLiteral("frmBaseMgntQryTemplateEx"));
    SetCaption(QStringLiteral("查询"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    QVBoxLayout* outer = BeginTemplateColumn(Client(), QStringLiteral("Title Informations"), pnlTopInfo, lblTitle,
                                             lblTitleDetail);
    pnlClient = new TPanel(Client());
    pnlClient->setObjectName(QStringLiteral("pnlClient"));
    auto* client = new QVBoxLayout(pnlClient);
    pnlCtlPlus = new TPanel(pnlClient);
    pnlCtlPlus->setObjectName(QStringLiteral("pnlCtlPlus"));
    auto* plus = new QFormLayout(pnlCtlPlus);
    chkcboCheckStatus = Filter(
        pnlCtlPlus, plus, lblCheckStatus, "chkcboCheckStatus", QStringLiteral("复核状态:"),
        QStringLiteral("c_check_flag|in|1"),
        {QStringLiteral("1|未复核"), QStringLiteral("2|复核通过"), QStringLiteral("3|复核拒绝"), QStringLiteral("4|无效")});
    chkcboOPType = Filter(pnlCtlPlus, plus, lblOPType, "chkcboOPType", QStringLiteral("操作类型:"),
                          QStringLiteral("c_input_flag|in|1"),
                          {QStringLiteral("1|增加操作"), QStringLiteral("2|删除操作"), QStringLiteral("3|修改操作"),
                           QStringLiteral("4|注销操作")});
    chkcboInputOperator = Filter(pnlCtlPlus, plus, lblInputOperator, "chkcboInputOperator", QStringLiteral("录入员工:"),
                                 QStringLiteral("l_input_operator|in|0"), {});
    chkcboCheckOperator = Filter(pnlCtlPlus, plus, lblCheckOperator, "chkcboCheckOperator", QStringLiteral("复核员工:"),
                                 QStringLiteral("l_check_operator|in|0"), {});
    pnlCtlPlus->hide();
    client->addWidget(pnlCtlPlus);
    pnlCtl = new TPanel(pnlClient);
    pnlCtl->setObjectName(QStringLiteral("pnlCtl"));
    client->addWidget(pnlCtl, 1);
    auto* bar = new QFrame(pnlClient);
    bar->setObjectName(QStringLiteral("bvlSplitterBar"));
    bar->setFrameShape(QFrame::HLine);
    client->addWidget(bar);
    outer->addWidget(pnlClient, 1);

    pnlFavorite = new TPanel(Client());
    pnlFavorite->setObjectName(QStringLiteral("pnlFavorite"));
    auto* fav = new QHBoxLayout(pnlFavorite);
    chkFavSave = new QCheckBox(QStringLiteral("同时保存为条件:"), pnlFavorite);
    chkFavSave->setObjectName(QStringLiteral("chkFavSave"));
    cboFavorite = new QComboBox(pnlFavorite);
    cboFavorite->setObjectName(QStringLiteral("cboFavorite"));
    cboFavorite->setEditable(true);
    cboFavorite->setInsertPolicy(QComboBox::NoInsert);
    cboFavorite->setCompleter(nullptr);
    spbDefault = new QToolButton(pnlFavorite);
    spbDefault->setObjectName(QStringLiteral("spbDefault"));
    spbDefault->setText(QStringLiteral("设置默认"));
    spbDelete = new QToolButton(pnlFavorite);
    spbDelete->setObjectName(QStringLiteral("spbDelete"));
    spbDelete->setText(QStringLiteral("删除"));
    fav->addWidget(chkFavSave);
    fav->addWidget(cboFavorite, 1);
    fav->addWidget(spbDefault);
    fav->addWidget(spbDelete);
    pnlFavorite->hide();
    outer->addWidget(pnlFavorite);

    pnlBottom = new TPanel(Client());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    spbFav = new QToolButton(pnlBottom);
    spbFav->setObjectName(QStringLiteral("spbFav"));
    spbFav->setText(QStringLiteral("定制>>"));
    bottom->addWidget(spbFav);
    bottom->addStretch();
    btnOk = new TKwBitBtn(QStringLiteral("确定(&O)"), pnlBottom);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new TKwButton(QStringLiteral("取消(&C)"), pnlBottom);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->SetModalResult(QDialog::Rejected);
    for (TKwButton* b : {static_cast<TKwButton*>(btnOk), btnCancel}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    outer->addWidget(pnlBottom);

    connect(btnOk, &QPushButton::clicked, this, &TfrmBaseMgntQryTemplateEx::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(spbFav, &QToolButton::clicked, this, &TfrmBaseMgntQryTemplateEx::spbFavClick);
    connect(chkFavSave, &QCheckBox::clicked, this, &TfrmBaseMgntQryTemplateEx::chkFavSaveClick);
    connect(cboFavorite, &QComboBox::activated, this, [this] { cboFavoriteSelect(); });
    const auto guarded = [this](void (TfrmBaseMgntQryTemplateEx::*Handler)()) {
        return [this, Handler] {
            try {
                (this->*Handler)();
            } catch (const KwError& e) {
                ShowErrorBox(e.message());
            }
        };
    };
    connect(spbDelete, &QToolButton::clicked, this, guarded(&TfrmBaseMgntQryTemplateEx::spbDeleteClick));
    connect(spbDefault, &QToolButton::clicked, this, guarded(&TfrmBaseMgntQryTemplateEx::spbDefaultClick));
}

void TfrmBaseMgntQryTemplateEx::showEvent(QShowEvent* Event)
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

namespace {

bool IsClearKey(const QEvent* Event)
{
    if (Event->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<const QKeyEvent*>(Event);
    return k->key() == Qt::Key_Z && k->modifiers() == Qt::ControlModifier;
}

}  // namespace

void TfrmBaseMgntQryTemplateEx::keyPressEvent(QKeyEvent* Event)
{
    if (IsClearKey(Event)) {
        ClearAll();
        return;
    }
    TKwForm::keyPressEvent(Event);
}

bool TfrmBaseMgntQryTemplateEx::eventFilter(QObject* Watched, QEvent* Event)
{
    // The dialog sees its keys first: an edit's own undo is not Ctrl+Z here.
    if (IsClearKey(Event)) {
        ClearAll();
        return true;
    }
    return TKwForm::eventFilter(Watched, Event);
}

QWidget* TfrmBaseMgntQryTemplateEx::ConditionPanel() const
{
    return FMode == 3 ? static_cast<QWidget*>(pnlClient) : static_cast<QWidget*>(pnlCtl);
}

void TfrmBaseMgntQryTemplateEx::FormShow()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    SetCaption(QStringLiteral("查询"));
    if (lblTitle->text() == u"Title Informations")
        lblTitle->setText(QStringLiteral("设置查询条件"));
    if (lblTitleDetail->text() == u"Detail Description")
        lblTitleDetail->setText(QStringLiteral("设置") + FCaption + QStringLiteral("的详细查询条件"));
    PrepareShowA();
    const bool check = FMode == 3;
    FTabKey = check ? QStringLiteral("2") : QStringLiteral("1");
    for (Tkwcheckcombo* c : {chkcboCheckStatus, chkcboOPType, chkcboInputOperator, chkcboCheckOperator})
        c->setEnabled(check);
    pnlCtlPlus->setVisible(check);
    pnlCtlPlus->setEnabled(check);
    if (check) {
        if (!FTableParams.empty())
            FCheckTableName = CheckTableName(FTableParams.front().TableName);
        FillOperatorLists();
    }
    if (!FConditionText.isEmpty())
        ApplyConditions(ConditionPanel(), FConditionText);
    LoadFavourites();
    if (check)
        PrepareShowC();
    else
        PrepareShowB();
    adjustSize();
}

void TfrmBaseMgntQryTemplateEx::FillOperatorLists()
{
    for (Tkwcheckcombo* c : {chkcboCheckStatus, chkcboOPType, chkcboInputOperator, chkcboCheckOperator})
        c->SetHaveSplitChar(1);
    chkcboCheckStatus->SetCheckedValues(QString());
    chkcboOPType->SetCheckedValues(QString());
    const QString head = QStringLiteral(" select distinct b.l_operator_no,b.vc_operator_name    from ") + FCheckTableName +
                         QStringLiteral(" a,toperator b,tcheck c ") + QStringLiteral("  where a.l_input_no = c.l_input_no ");
    const QString tail = QStringLiteral("  order by b.l_operator_no ");
    QStringList makers, checkers;
    QueryRowsToList(head + QStringLiteral("    and c.l_input_operator = b.l_operator_no ") + tail, makers, QLatin1Char('|'));
    QueryRowsToList(head + QStringLiteral("    and c.l_check_operator = b.l_operator_no ") + tail, checkers,
                    QLatin1Char('|'));
    chkcboInputOperator->SetItems(makers);
    chkcboCheckOperator->SetItems(checkers);
}

bool TfrmBaseMgntQryTemplateEx::Quoted(const QString& Flag, const QString& Field) const
{
    const QString f = Flag.toUpper();
    if (f == u"0")
        return false;
    if (f == u"1" || f == u"QUOTEDSTR")
        return true;
    const QString name = Field.trimmed().toUpper();
    for (const TSQLParam& t : FTableParams)
        for (const TSQLField& c : t.AllFields)
            if (c.Alias.toUpper() == name)
                return c.IsString;
    return false;
}

QString TfrmBaseMgntQryTemplateEx::CollectConditions(QWidget* Panel)
{
    QString text;
    for (QWidget* c : ContainerControls(Panel)) {
        if (ConditionContainer(c)) {
            const QString inner = CollectConditions(c);
            if (!inner.isEmpty())
                text += inner + QLatin1Char('^');
            continue;
        }
        if (HelpKeyword(c).trimmed().isEmpty())
            continue;
        const QString field = Item(c, 0);
        const QString op = OperatorOf(c);
        const bool quoted = Quoted(Item(c, 2), field);
        bool hasColumn = false;
        const int column = Item(c, 3).toInt(&hasColumn);
        const bool caseless = hasColumn && Item(c, 3) == u"0";
        QString value;
        bool list = false;
        if (auto* e = qobject_cast<TCustomKwEdit*>(c)) {
            value = GetControlValueText(e);
        } else if (auto* combo = qobject_cast<TCustomKwComboBox*>(c)) {
            value = hasColumn ? GetSeparatedItem(combo->currentText(), column, combo->MaskChar) : combo->GetValue();
        } else if (auto* check = qobject_cast<Tkwcheckcombo*>(c)) {
            value = hasColumn ? GetCheckComboColumnValues(check, column) : GetControlValue(check);
            list = true;
        } else if (auto* p = qobject_cast<TCustomKwDateTimePicker*>(c)) {
            if (p->ShowCheckbox() && !p->Checked())
                continue;
            value = GetControlValue(p);
        } else if (qobject_cast<TCustomKwCheckBox*>(c)) {
            value = GetControlValue(c);
        } else {
            continue;
        }
        if (field.isEmpty() || value.isEmpty())
            continue;
        if (caseless)
            value = value.toLower();
        // A value written bare must be a number; anything else goes as a literal.
        if (quoted || !NumberList(value))
            value = list ? QuoteListItems(value, QLatin1Char(',')) : Literal(value);
        if (value.isEmpty() || value == u"''")
            continue;
        text += (caseless ? QStringLiteral("lower(") + field + QLatin1Char(')') : field) + QLatin1Char('|') + op +
                QLatin1Char('|') + value + QLatin1Char('^');
    }
    if (text.endsWith(QLatin1Char('^')))
        text.chop(1);
    return text;
}

struct TConditionItem {
    QString Field, Operator, Value;  // field and operator upper-cased
};

namespace {

std::vector<TConditionItem> ParseConditions(const QString& Text)
{
    std::vector<TConditionItem> items;
    if (!Text.trimmed().isEmpty())
        for (const QString& i : Text.split(QLatin1Char('^')))
            items.push_back({GetSeparatedItem(i, 0, QLatin1Char('|')).trimmed().toUpper(),
                             GetSeparatedItem(i, 1, QLatin1Char('|')).trimmed().toUpper(), i.section(QLatin1Char('|'), 2)});
    return items;
}

}  // namespace

void TfrmBaseMgntQryTemplateEx::ApplyConditions(QWidget* Panel, const QString& Text)
{
    ApplyItems(Panel, ParseConditions(Text));
}

void TfrmBaseMgntQryTemplateEx::ApplyItems(QWidget* Panel, const std::vector<TConditionItem>& Items)
{
    for (QWidget* c : ContainerControls(Panel)) {
        if (ConditionContainer(c)) {
            ApplyItems(c, Items);
            continue;
        }
        if (HelpKeyword(c).trimmed().isEmpty())
            continue;
        const QString field = Item(c, 0).toUpper();
        const QString op = OperatorOf(c).toUpper();
        bool found = false;
        QString value;
        const QString lowered = QStringLiteral("LOWER(") + field + QLatin1Char(')');
        for (const TConditionItem& i : Items)
            if ((i.Field == field || i.Field == lowered) && i.Operator == op) {
                found = true;
                value = Unquoted(i.Value);
                break;
            }
        bool hasColumn = false;
        const int column = Item(c, 3).toInt(&hasColumn);
        if (auto* e = qobject_cast<TCustomKwEdit*>(c)) {
            if (found)
                e->SetValueText(value);
            else
                e->clear();
            e->Validate();
        } else if (auto* combo = qobject_cast<TCustomKwComboBox*>(c)) {
            QStringList entries;
            for (int i = 0; i < combo->count(); ++i)
                entries << combo->itemText(i);
            if (found) {
                combo->setCurrentIndex(FindItemIndexByColumn(value, &entries, hasColumn ? column : 0, combo->MaskChar));
            } else {
                combo->setCurrentIndex(-1);
                combo->SetValue(QString());
            }
            combo->Validate();
        } else if (auto* check = qobject_cast<Tkwcheckcombo*>(c)) {
            const QString keys = found ? QString(value).remove(QLatin1Char('\'')) : QString();
            if (hasColumn)
                SetCheckComboByColumn(check, column, keys);
            else
                SetControlValue(check, keys);
        } else if (auto* p = qobject_cast<TCustomKwDateTimePicker*>(c)) {
            if (found && !value.trimmed().isEmpty())
                SetControlValue(p, value.trimmed());
        } else if (auto* b = qobject_cast<TCustomKwCheckBox*>(c)) {
            b->setChecked(found && value.trimmed() == u"1");
        }
    }
}

void TfrmBaseMgntQryTemplateEx::BuildConditions(QString& Text)
{
    Text = CollectConditions(ConditionPanel());
}

int TfrmBaseMgntQryTemplateEx::IndexOfName(const QString& Name) const
{
    for (int i = 0; i < FFavourites.size(); ++i)
        if (PackageValue(FFavourites[i], "Name") == Name)
            return i;
    return -1;
}

int TfrmBaseMgntQryTemplateEx::IndexOfCondition(const QString& Condition) const
{
    for (int i = 0; i < FFavourites.size(); ++i)
        if (PackageValue(FFavourites[i], "Value") == Condition)
            return i;
    return -1;
}

void TfrmBaseMgntQryTemplateEx::LoadFavourites()
{
    FFavourites.clear();
    cboFavorite->clear();
    QStringList all;
    LoadFavouriteConfigs(FConfigKey, FTabKey, &all);
    for (const QString& p : all) {
        const bool isDefault = PackageValue(p, "Default") == u"1";
        if (isDefault) {
            FFavourites.prepend(p);
            cboFavorite->insertItem(0, PackageValue(p, "Name"));
        } else {
            FFavourites << p;
            cboFavorite->addItem(PackageValue(p, "Name"));
        }
    }
    // A condition that is no favourite stays as the list gave it.
    const int current = IndexOfCondition(CollectConditions(ConditionPanel()));
    cboFavorite->setCurrentIndex(current);
    if (current < 0)
        cboFavorite->setEditText(QString());
    else
        cboFavoriteSelect();
}

void TfrmBaseMgntQryTemplateEx::cboFavoriteSelect()
{
    const int i = cboFavorite->currentIndex();
    if (i < 0 || i >= FFavourites.size()) {
        ClearAll();
        return;
    }
    ApplyConditions(ConditionPanel(), PackageValue(FFavourites[i], "Value"));
    spbDefault->setText(PackageValue(FFavourites[i], "Default") != u"2" ? QStringLiteral("取消默认")
                                                                        : QStringLiteral("设置默认"));
}

void TfrmBaseMgntQryTemplateEx::ClearAll()
{
    ApplyConditions(ConditionPanel(), QString());
    // A date without its condition is one whose tick is off.
    for (TCustomKwDateTimePicker* p : ConditionPanel()->findChildren<TCustomKwDateTimePicker*>())
        if (!HelpKeyword(p).trimmed().isEmpty() && p->ShowCheckbox())
            p->SetChecked(false);
    chkFavSave->setChecked(false);
    cboFavorite->setCurrentIndex(-1);
    cboFavorite->setEditText(QString());
}

void TfrmBaseMgntQryTemplateEx::spbFavClick()
{
    const bool open = spbFav->text() == u"定制>>";
    spbFav->setText(open ? QStringLiteral("定制<<") : QStringLiteral("定制>>"));
    pnlFavorite->setVisible(open);
    adjustSize();
}

void TfrmBaseMgntQryTemplateEx::chkFavSaveClick()
{
    if (chkFavSave->isChecked())
        cboFavorite->setFocus();
    else
        chkFavSave->setFocus();
}

void TfrmBaseMgntQryTemplateEx::btnOkClick()
{
    try {
        BuildConditions(FConditionText);
        if (chkFavSave->isChecked() && !SaveFavourite())
            return;
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
        return;
    }
    accept();
}

void TfrmBaseMgntQryTemplateEx::FailFocus()
{
    if (pnlFavorite->isVisible())
        cboFavorite->setFocus();
}

bool TfrmBaseMgntQryTemplateEx::SaveFavourite()
{
    const QString caption = QStringLiteral("提示");
    const QString name = cboFavorite->currentText().trimmed();
    if (name.isEmpty()) {
        ShowInfoBox(QStringLiteral("保存条件失败: 名称不能为空"), caption);
        FailFocus();
        return false;
    }
    const QString condition = CollectConditions(ConditionPanel());
    const int sameName = IndexOfName(name);
    const int sameCondition = IndexOfCondition(condition);
    if (sameCondition < 0) {
        if (sameName >= 0) {
            if (!ShowYesNoBox(0, QStringLiteral("已存在该条件名称,确定覆盖吗?"), caption))
                return false;
            const QString old = FFavourites[sameName];
            const QString flag = PackageValue(old, "Default");
            const int id = ReplaceFavouriteConfig(PackageValue(old, "ID").toInt(), name, flag, condition, FConfigKey,
                                                  FTabKey);
            FFavourites[sameName] = FavouritePackage(QString::number(id), name, flag, condition);
        } else {
            const int id = InsertFavouriteConfig(name, QStringLiteral("2"), condition, FConfigKey, FTabKey);
            FFavourites << FavouritePackage(QString::number(id), name, QStringLiteral("2"), condition);
            cboFavorite->addItem(name);
        }
        ShowMessageBox(QStringLiteral("保存条件成功"), caption);
        return true;
    }
    if (sameName == sameCondition) {
        ShowInfoBox(QStringLiteral("保存条件失败: 未做修改"), caption);
        FailFocus();
        return false;
    }
    if (!ShowYesNoBox(0, QStringLiteral("已存在对应的条件,确定修改为当前名称吗?"), caption))
        return false;
    if (sameName >= 0) {
        ShowInfoBox(QStringLiteral("保存条件失败: 名称已被其他条件使用"), caption);
        FailFocus();
        return false;
    }
    const QString old = FFavourites[sameCondition];
    const QString flag = PackageValue(old, "Default");
    const int id = ReplaceFavouriteConfig(PackageValue(old, "ID").toInt(), name, flag, condition, FConfigKey, FTabKey);
    FFavourites[sameCondition] = FavouritePackage(QString::number(id), name, flag, condition);
    cboFavorite->setItemText(sameCondition, name);
    ShowMessageBox(QStringLiteral("保存条件成功"), caption);
    return true;
}

void TfrmBaseMgntQryTemplateEx::spbDeleteClick()
{
    const QString name = cboFavorite->currentText().trimmed();
    const int at = IndexOfName(name);
    if (name.isEmpty() || at < 0) {
        cboFavorite->showPopup();
        return;
    }
    DeleteFavouriteConfig(PackageValue(FFavourites[at], "ID").toInt());
    FFavourites.removeAt(at);
    cboFavorite->removeItem(at);
    cboFavorite->setCurrentIndex(FFavourites.isEmpty() ? -1 : 0);
    if (FFavourites.isEmpty())
        cboFavorite->setEditText(QString());
    cboFavoriteSelect();
    ShowMessageBox(QStringLiteral("删除条件成功"), QStringLiteral("提示"));
}

void TfrmBaseMgntQryTemplateEx::spbDefaultClick()
{
    const QString name = cboFavorite->currentText().trimmed();
    const int at = IndexOfName(name);
    if (name.isEmpty() || at < 0) {
        cboFavorite->showPopup();
        return;
    }
    try {
        const bool isDefault = PackageValue(FFavourites[at], "Default") != u"2";
        if (!isDefault) {
            const int top = PackageValue(FFavourites.front(), "ID").toInt();
            SetDefaultFavourite(top, PackageValue(FFavourites[at], "ID").toInt());
            FFavourites[0] = WithDefault(FFavourites[0], QStringLiteral("2"));
            const QString chosen = WithDefault(FFavourites[at], QStringLiteral("1"));
            FFavourites.removeAt(at);
            FFavourites.prepend(chosen);
            cboFavorite->removeItem(at);
            cboFavorite->insertItem(0, name);
            cboFavorite->setCurrentIndex(0);
            ShowMessageBox(QStringLiteral("设置默认条件成功"), QStringLiteral("提示"));
        } else {
            RemoveDefaultFavourite(PackageValue(FFavourites[at], "ID").toInt());
            FFavourites[at] = WithDefault(FFavourites[at], QStringLiteral("2"));
            ShowMessageBox(QStringLiteral("取消默认条件成功"), QStringLiteral("提示"));
        }
        cboFavoriteSelect();
    } catch (const KwError& e) {
        FailFocus();
        throw KwError(QStringLiteral("默认条件操作失败:") + e.message());
    }
}

int ShowMgntQueryDialog(TfrmBaseMgntQryTemplateEx* Dialog, QString& Condition, const TQueryDlgParams& Params,
                        const TSQLParams& Tables)
{
    Dialog->FMode = Params.Mode;
    Dialog->FCaption = Params.Caption;
    Dialog->FConfigKey = Params.ConfigKey;
    Dialog->FContext = Params.Context;
    Dialog->FConditionText = Condition;
    Dialog->FTableParams = Tables;
    if (Dialog->exec() != QDialog::Accepted)
        return 0;
    Condition = Dialog->FConditionText;
    return 1;
}

}  // namespace bank
