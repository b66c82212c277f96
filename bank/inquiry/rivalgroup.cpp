/*
 * Lists counterparty templates and opens the dialogs that filter, add and change them; a template
 * ties a fund and its entrust directions to groups of counterparties. The list frame hands
 * ShowRivalGroupQry and ShowRivalGroupOpt to its base class, and the second runs the template
 * dialog in the wanted mode. On OK that dialog passes its fund, groups and directions to
 * RivalTemplateRefusal, which sends the statements of RivalTemplateStatements and compares the
 * result with the fund's stored templates. Only an empty refusal lets the base class go on with
 * the operation. The direction codes are single characters throughout, because stored and chosen
 * directions are compared character by character.
 */
#include "bank/inquiry/rivalgroup.h"

#include "bank/inquiry/traderivalmgnt.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/templates/templatepublic.h"
#include "instructions/shared/instrenable.h"
#include "framework/data/common/refnames.h"

#include <QFormLayout>
#include <QHash>
#include <QLabel>
#include <QSet>
#include <QShowEvent>
#include <QTableView>

#include <map>
#include <set>

namespace bank {

namespace {

// True while ShowRivalGroupOpt has its dialog up. A plain flag without a lock, so it relies on the
// calls coming from the one thread that runs the widgets.
bool g_templateDialogOpen = false;

// Items have the form "code|caption". Each code must stay one character long: a multi-select value
// such as "34" is read as the directions 3 and 4.
const QStringList& Directions()
{
    static const QStringList items{QStringLiteral("1|买入"),     QStringLiteral("2|卖出"),     QStringLiteral("3|债券买入"),
                                   QStringLiteral("4|债券卖出"), QStringLiteral("5|融资回购"), QStringLiteral("6|融券回购"),
                                   QStringLiteral("K|分销买入")};
    return items;
}

// Returns the same concrete type it was given, so a new TBcFund goes straight into a TBcFund*
// member without a cast. Name and Key are read as Latin-1 and so take plain identifiers; the
// Chinese text comes through Caption.
template <typename P>
P* Picker(P* p, const char* Name, const char* Key, const QString& Caption)
{
    p->setObjectName(QString::fromLatin1(Name));
    p->SetCaption(Caption);
    p->setMinimumHeight(24);
    SetHelpKeyword(p, QString::fromLatin1(Key));
    return p;
}

TBaseControl* Fixed(QWidget* Parent, const char* Name, const char* Key, const QString& Caption, const QStringList& Items,
                    bool Multi)
{
    auto* p = Picker(new TBaseControl(Parent), Name, Key, Caption);
    // The list is captured by value: callers pass temporaries and local lists that are gone by the
    // time a refresh runs.
    p->OnRefresh = [Items](QObject* s) { static_cast<TBaseControl*>(s)->SetItems(Items); };
    p->SetItems(Items);
    if (Multi) {
        p->SetMultiSelect(true);
        // Without a separator the chosen codes run together as "34", the form RivalTemplateRefusal
        // expects for its directions.
        p->SetHaveSplitChar(false);
    }
    return p;
}

// The group numbers of a picker's value, each a plain number; nothing when any is not.
QStringList GroupNumbers(const QString& Groups)
{
    // "1,,02" gives {"1", "2"}: empty parts are skipped and each number is written anew, so it can
    // go into SQL text and match a group number used as a key. "1,x" gives an empty list, not
    // {"1"}. "-1" would pass as a number, so callers handle it before they come here.
    QStringList out;
    for (const QString& raw : Groups.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = raw.trimmed().toInt(&ok);
        if (!ok)
            return {};
        out << QString::number(n);
    }
    return out;
}

void Captions(TfrmBaseMgntOptTemplate& Dialog, int Mode)
{
    const char* const texts[3][3] = {{"新增", "新增交易对手模板信息", "新增交易对手模板详细信息"},
                                     {"修改", "修改交易对手模板信息", "修改交易对手模板详细信息"},
                                     {"复核", "复核交易对手模板信息", "复核交易对手模板的详细信息"}};
    // Mode 3 picks the texts for changing and 5 those for checking; every other mode, 1 included,
    // gets the texts for adding.
    const int i = Mode == 3 ? 1 : Mode == 5 ? 2 : 0;
    Dialog.SetCaption(QString::fromUtf8(texts[i][0]));
    Dialog.lblTitle->setText(QString::fromUtf8(texts[i][1]));
    Dialog.lblTitleDetail->setText(QString::fromUtf8(texts[i][2]));
}

// Shows the message itself, so a caller only has to stop on false. "-1" alone and "1,2" are
// accepted, "-1,3" is refused. Whole parts are compared, so a group number that merely contains
// the characters "-1" would not count.
bool GroupValueAccepted(const QString& Value)
{
    if (Value != QLatin1String("-1") && Value.split(QLatin1Char(',')).contains(QStringLiteral("-1"))) {
        ShowMessageBox(QStringLiteral("分组序号-1不能和其他分组序号一起！"), QStringLiteral("提示"));
        return false;
    }
    return true;
}

}  // namespace

void FillGroupPicker(TBaseControl* Picker)
{
    // The entry for all counterparties is added in code and not read from the table, so the picker
    // offers it even when the company has no groups.
    QStringList items{QStringLiteral("-1|所有交易对手")};
    TKwDataSet q;
    q.SetSQLText(QStringLiteral("select l_group_id, vc_group_name from ttraderivalgroup where l_company_no = :company "
                                "order by l_group_id"));
    q.ParamByName(QStringLiteral("company")).Value = LoginCompanyNo();
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        items << q.Fields(0).AsString().trimmed() + QLatin1Char('|') + q.Fields(1).AsString().trimmed();
    Picker->SetItems(items);
}

TRivalTemplateStatements RivalTemplateStatements(const QString& Groups)
{
    TRivalTemplateStatements out;
    // The group list is made of validated numbers only; the rest is bound.
    const QStringList chosen = Groups == QLatin1String("-1") ? QStringList() : GroupNumbers(Groups);
    // One group cannot overlap with itself, and "-1" has been turned into an empty list, so
    // Doubled stays empty in both cases. For "1,2" the query finds the counterparties listed under
    // both; count(distinct) keeps a member stored twice in one group from counting as doubled.
    if (chosen.size() > 1)
        out.Doubled = QStringLiteral("select l_rival_id from ttraderivalgroupdetail where l_group_id in (") +
                      chosen.join(QLatin1Char(',')) +
                      QStringLiteral(") group by l_rival_id having count(distinct l_group_id) > 1 order by l_rival_id");
    // The template's own serial number is left out, or a changed template would clash with its
    // stored self.
    out.Others = QStringLiteral("select vc_group_ids, vc_entrusts from trivalgrouptemplate where l_serial_id <> :serial "
                                "and l_company_no = :company and vc_layer_id = :fund and c_layer_type = :layer");
    // The join to the group table is there for the company condition, which is put on the group
    // and not on the member rows.
    out.Members = QStringLiteral("select d.l_group_id, d.l_rival_id from ttraderivalgroupdetail d, ttraderivalgroup g "
                                 "where g.l_group_id = d.l_group_id and g.l_company_no = :company");
    return out;
}

// The first check that fails gives the text: a counterparty in two of the chosen groups, then "-1"
// next to another template in a shared direction, then counterparties common to both templates in
// a shared direction. Directions no other template uses never lead to a refusal by the last two.
QString RivalTemplateRefusal(int SerialId, const QString& FundId, const QString& LayerType, const QString& Groups,
                             const QString& Directions)
{
    const bool all = Groups == QLatin1String("-1");
    const QStringList chosen = all ? QStringList() : GroupNumbers(Groups);
    const TRivalTemplateStatements statements = RivalTemplateStatements(Groups);
    // The same condition under which RivalTemplateStatements fills Doubled, so an empty statement
    // is never sent.
    if (!all && chosen.size() > 1) {
        const QString doubled = instructions::QryFieldToString(statements.Doubled, 0, QStringLiteral(","));
        if (!doubled.isEmpty())
            return QStringLiteral("所选分组[") + Groups + QStringLiteral("]中存在重复的交易对手[") + doubled +
                   QStringLiteral("]！");
    }

    // The fund's other templates that share one of the chosen directions.
    TKwDataSet q;
    q.SetSQLText(statements.Others);
    q.ParamByName(QStringLiteral("serial")).Value = SerialId;
    q.ParamByName(QStringLiteral("company")).Value = LoginCompanyNo();
    q.ParamByName(QStringLiteral("fund")).Value = FundId;
    q.ParamByName(QStringLiteral("layer")).Value = LayerType;
    q.Open();
    struct Other {
        QString groups, directions;
    };
    std::vector<Other> others;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString theirs = q.Fields(1).AsString().trimmed();
        // Chosen "34" and stored "4K" share direction 4, so that template is kept. The break keeps
        // a template that shares several directions from being added more than once.
        for (const QChar d : Directions)
            if (theirs.contains(d)) {
                others.push_back({q.Fields(0).AsString().trimmed(), theirs});
                break;
            }
    }
    // "-1" covers every counterparty, so it cannot stand beside another template in the same
    // direction, whichever of the two holds it. This must be settled before the member comparison,
    // which looks groups up by number and has no such entry for "-1".
    for (const Other& o : others)
        if (o.groups == QLatin1String("-1") || all)
            return QStringLiteral("在委托方向[") + Directions +
                   (all ? QStringLiteral("]中已存在分组，不能设置-1分组")
                        : QStringLiteral("]中已存在-1的分组，不能设置其他分组"));
    // Nothing shares a direction, so the company's members need not be read. A value of "-1" goes
    // no further than this point either, as the loop above returns for it whenever there are other
    // templates.
    if (others.empty())
        return QString();

    // Members by group, read once.
    QHash<QString, std::set<int>> members;
    TKwDataSet m;
    m.SetSQLText(statements.Members);
    m.ParamByName(QStringLiteral("company")).Value = LoginCompanyNo();
    m.Open();
    for (m.First(); !m.Eof(); m.Next())
        members[m.Fields(0).AsString().trimmed()].insert(int(m.Fields(1).AsInteger()));
    // Both ends of a group's set from the one stored copy: value() would hand out two copies.
    const auto eachMember = [&](const QStringList& groups, const auto& visit) {
        // Groups without members in the company's list are skipped, so a template that still names
        // such a group adds nothing to the comparison.
        for (const QString& g : groups)
            if (const auto it = members.constFind(g); it != members.constEnd())
                for (int r : *it)
                    visit(r);
    };
    std::set<int> mine;
    eachMember(chosen, [&](int r) { mine.insert(r); });
    // Counterparties by direction, in ordered containers: the message lists directions and numbers
    // in a fixed order and names each number once per direction, even when several templates clash
    // over it.
    std::map<QChar, std::set<int>> clash;
    for (const Other& o : others) {
        // Take the chosen directions "34" and members {7, 9}, and another template with "4K" whose
        // group holds 9. The shared directions are "4", and the clash is 9 under direction 4 only.
        QString shared;
        for (const QChar d : Directions)
            if (o.directions.contains(d))
                shared += d;
        eachMember(GroupNumbers(o.groups), [&](int r) {
            if (mine.count(r))
                for (const QChar d : shared)
                    clash[d].insert(r);
        });
    }
    if (clash.empty())
        return QString();
    QString text = QStringLiteral("账户[") + FundId + QLatin1Char(']');
    for (const auto& [d, rivals] : clash) {
        QStringList ids;
        for (int r : rivals)
            ids << QString::number(r);
        text += QStringLiteral("\r\n在委托方向[") + d + QStringLiteral("]不能再设置包含交易对手[") +
                ids.join(QLatin1Char(',')) + QStringLiteral("]的分组");
    }
    return text;
}

// ---- the list ----

TfrmRivalGroupFrame::TfrmRivalGroupFrame(QWidget* Parent) : TfmBaseMgntTemplateFrame(Parent)
{
    setObjectName(QStringLiteral("frmRivalGroupFrame"));
    SetCaption(QStringLiteral("交易对手模板设置"));
    resize(960, 600);
    FormCreate();
    // The cache sits behind a shared pointer because the lambda's captures are const when it is
    // called; copies of the lambda also share the one cache.
    dsInfo->Text = [cache = std::make_shared<QHash<QString, QString>>()](int, const QString& Field,
                                                                         const QString& Value) -> std::optional<QString> {
        const QString f = Field.toLower(), v = Value.trimmed();
        if (f == QLatin1String("c_buy_settlement") || f == QLatin1String("c_sale_settlement"))
            return DictionaryName(40334, v, TNameFallback::Code);
        if (f == QLatin1String("vc_layer_id")) {
            // Each fund's name is looked up once and then kept as long as this lambda lives. A
            // name that came back empty is kept as well, so an unknown fund is not looked up again
            // for every cell.
            auto it = cache->find(v);
            if (it == cache->end())
                it = cache->insert(v, FundName(v, TNameFallback::Empty));
            return *it;
        }
        return Value;
    };
}

void TfrmRivalGroupFrame::InitTemplate()
{
    // The base class goes first, so the names and form functions set below are the ones that
    // stand.
    TfmBaseMgntTemplateFrame::InitTemplate();
    QueryName = QStringLiteral("RivalGroup001");
    TableName = QStringLiteral("TRIVALGROUPTEMPLATE");
    SetFormFunctions(ShowRivalGroupQry, ShowRivalGroupOpt);
}

void TfrmRivalGroupFrame::InitControls()
{
    TfmBaseMgntTemplateFrame::InitControls();
    // The serial number identifies a row; the template dialog carries it in a hidden edit under
    // the same key.
    AddKeyField(QStringLiteral("L_SERIAL_ID"));
}

// The titles are applied after the base class has finished, and again each time a busy phase ends.
void TfrmRivalGroupFrame::EndBusy()
{
    TfmBaseMgntTemplateFrame::EndBusy();
    static constexpr TDataGridColumn kColumns[] = {
        {.field = "l_serial_id", .title = "序号"},
        {.field = "vc_layer_id", .title = "账户"},
        {.field = "vc_group_ids", .title = "允许的对手分组序号"},
        {.field = "vc_entrusts", .title = "委托方向"},
        {.field = "c_buy_settlement", .title = "买入结算方式"},
        {.field = "c_sale_settlement", .title = "卖出结算方式"},
        {.field = "vc_control_rights", .title = "控制结算方式的委托方向"},
        {.field = "vc_remark", .title = "备注"},
    };
    TitleColumns(dsInfo, dbgridEhInfo, kColumns);
}

void TfrmRivalGroupFrame::showEvent(QShowEvent* Event)
{
    TfmBaseMgntTemplateFrame::showEvent(Event);
    // Spontaneous events come from the window system, such as a restore after minimizing. Neither
    // those nor later shows load the list again.
    if (shown_ || Event->spontaneous())
        return;
    // Set before the load, so a load that fails or leads to another show event does not start a
    // second one.
    shown_ = true;
    // What a click on 查询 does, without the refresh pacing a click right after the shell's own
    // load would run into.
    try {
        // An exception must not leave a Qt event handler, so a failed load ends in a message box
        // and the frame stays usable.
        RefreshKeepPosition();
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
    }
}

// ---- the condition dialog ----

TfrmRivalGroupQry::TfrmRivalGroupQry(QWidget* Parent) : TfrmBaseMgntQryTemplate(Parent)
{
    setObjectName(QStringLiteral("frmRivalGroupQry"));
    SetCaption(QStringLiteral("交易对手模板查询"));
    resize(440, 340);
    lblTitle->setText(QStringLiteral("交易对手模板查询"));
    lblTitleDetail->setText(QStringLiteral("交易对手模板查询条件"));
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(16, 8, 16, 8);
    bscntrlDicGroupIds = Picker(new TBaseControl(pnlCtl), "bscntrlDicGroupIds", "vc_group_ids", QStringLiteral("对手分组"));
    // The groups are read when the picker asks for a refresh and not while the dialog is built,
    // unlike the lists made by Fixed.
    bscntrlDicGroupIds->OnRefresh = [](QObject* s) { FillGroupPicker(static_cast<TBaseControl*>(s)); };
    form->addRow(bscntrlDicGroupIds);
    bcfndvc_layer_id = Picker(new TBcFund(pnlCtl), "bcfndvc_layer_id", "vc_layer_id", QStringLiteral("账    户"));
    bcfndvc_layer_id->MarketLimit = QStringLiteral("1,2,5,6");
    form->addRow(bcfndvc_layer_id);
    QStringList directions;
    // Only the directions 3, 4, 5, 6 and K can be searched for; 1 and 2 are offered in the
    // template dialog alone.
    for (const QString& d : Directions())
        if (QStringLiteral("3456K").contains(d.left(1)))
            directions << d;
    bcntrstdrctn1 = Fixed(pnlCtl, "bcntrstdrctn1", "VC_ENTRUSTS|>", QStringLiteral("委托方向"), directions, true);
    form->addRow(bcntrstdrctn1);
    bcdctnrybuy = Picker(new TBcDictionary(pnlCtl), "bcdctnrybuy", "C_BUY_SETTLEMENT", QStringLiteral("买入结算"));
    bcdctnrybuy->DictionaryNo = QStringLiteral("40334");
    form->addRow(bcdctnrybuy);
    bcdctnrysale = Picker(new TBcDictionary(pnlCtl), "bcdctnrysale", "C_SALE_SETTLEMENT", QStringLiteral("卖出结算"));
    bcdctnrysale->DictionaryNo = QStringLiteral("40334");
    form->addRow(bcdctnrysale);
    FormCreate();
}

// Turns the form's result 1 into 0 and any other result into -1. The conditions go back to the
// caller through Rows, as the dialog itself ends with the call.
int ShowRivalGroupQry(const QString& Unused, TConditionPacket& Rows, int PageKind)
{
    TfrmRivalGroupQry dialog;
    return ShowQueryConditionForm(&dialog, Unused, Rows, PageKind) == 1 ? 0 : -1;
}

// ---- the template dialog ----

TfrmRivalGroupOpt::TfrmRivalGroupOpt(QWidget* Parent) : TfrmBaseMgntOptTemplate(Parent)
{
    setObjectName(QStringLiteral("frmRivalGroupOpt"));
    resize(480, 460);
    auto* form = new QFormLayout(pnlCtl);
    form->setContentsMargins(24, 12, 24, 12);
    // A max of 0 means that no length limit is set.
    const auto edit = [this](const char* name, const char* key, int max) {
        auto* e = new TKwEdit(pnlCtl);
        e->setObjectName(QString::fromLatin1(name));
        e->SetKind(TKwEditKind::keString);
        if (max > 0)
            e->SetMaxLength(max);
        SetHelpKeyword(e, QString::fromLatin1(key));
        return e;
    };
    edtSerialId = edit("edtSerialId", "L_SERIAL_ID", 0);
    // The serial number, the company and the layer type are never put into the layout: the code
    // fills them, the user does not.
    edtSerialId->hide();
    bcdtL_COMPANY_NO = edit("bcdtL_COMPANY_NO", "L_COMPANY_NO", 0);
    bcdtL_COMPANY_NO->hide();
    bcdctnryDicLayerType = Fixed(pnlCtl, "bcdctnryDicLayerType", "C_LAYER_TYPE", QStringLiteral("层次类型"),
                                 {QStringLiteral("1|账户编号")}, false);
    bcdctnryDicLayerType->SetEnabled(false);
    bcdctnryDicLayerType->hide();
    bcfndvc_layer_id = Picker(new TBcFund(pnlCtl), "bcfndvc_layer_id", "VC_LAYER_ID", QStringLiteral("账    户"));
    bcfndvc_layer_id->MarketLimit = QStringLiteral("1,2,5,6");
    bcfndvc_layer_id->AllowEmpty = false;
    form->addRow(bcfndvc_layer_id);
    bscntrlDicGroupIds = Picker(new TBaseControl(pnlCtl), "bscntrlDicGroupIds", "VC_GROUP_IDS",
                                QStringLiteral("允许的对手分组"));
    bscntrlDicGroupIds->SetMultiSelect(true);
    bscntrlDicGroupIds->AllowEmpty = false;
    bscntrlDicGroupIds->OnRefresh = [](QObject* s) { FillGroupPicker(static_cast<TBaseControl*>(s)); };
    // Refuses "-1" mixed with other groups while the user is still in the dialog; btnOkClick tests
    // the same rule again before it sends any check.
    bscntrlDicGroupIds->OnValidate = [this](QObject*, bool& Accept) {
        Accept = GroupValueAccepted(bscntrlDicGroupIds->GetValue());
    };
    form->addRow(bscntrlDicGroupIds);
    BcEntrustDirection1 = Fixed(pnlCtl, "BcEntrustDirection1", "VC_ENTRUSTS", QStringLiteral("委托方向"), Directions(),
                                true);
    BcEntrustDirection1->AllowEmpty = false;
    form->addRow(BcEntrustDirection1);
    const QStringList settlements{QStringLiteral("1|见款付券"), QStringLiteral("2|见券付款"), QStringLiteral("3|DVP")};
    bcdctnryBuySettlement = Fixed(pnlCtl, "bcdctnryBuySettlement", "C_BUY_SETTLEMENT", QStringLiteral("买入结算方式"),
                                  settlements, false);
    form->addRow(bcdctnryBuySettlement);
    bcdctnrySaleSettlement = Fixed(pnlCtl, "bcdctnrySaleSettlement", "C_SALE_SETTLEMENT", QStringLiteral("卖出结算方式"),
                                   settlements, false);
    form->addRow(bcdctnrySaleSettlement);
    QStringList controlled;
    for (const QString& d : Directions())
        if (!d.startsWith(QLatin1Char('j')))
            controlled << d;
    BcEntrustDirection2 = Fixed(pnlCtl, "BcEntrustDirection2", "VC_CONTROL_RIGHTS", QStringLiteral("控制结算方式的业务"),
                                controlled, true);
    form->addRow(BcEntrustDirection2);
    edtRemark = edit("edtRemark", "VC_REMARK", 100);
    form->addRow(QStringLiteral("备注"), edtRemark);
    FormCreate();
}

bool TfrmRivalGroupOpt::InitDialog(TKwDataSet* DataSet)
{
    bcdctnryDicLayerType->SetItemIndex(0);
    const bool one = TfrmBaseMgntOptTemplate::InitDialog(DataSet);
    if (Mode == 1) {
        // Defaults for a new template only, set after the base class has prepared the controls so
        // that they stand. Each favours the own side: when buying, the bonds are seen before the
        // money goes out (2); when selling, the money is seen before the bonds go out (1).
        bcdctnryBuySettlement->SetValue(QStringLiteral("2"));
        bcdctnrySaleSettlement->SetValue(QStringLiteral("1"));
    }
    // Set in every mode and after the base class, so the template carries the login company
    // whatever the row held.
    bcdtL_COMPANY_NO->SetValueText(QString::number(LoginCompanyNo()));
    return one;
}

void TfrmRivalGroupOpt::btnOkClick()
{
    try {
        // Must agree with the layer type "1" passed to RivalTemplateRefusal below, or the check
        // would look at other templates than the one being entered.
        bcdctnryDicLayerType->SetValue(QStringLiteral("1"));
        // A new template needs its number before the check, which leaves out the stored row of
        // that number; a fresh one matches none. Every press of OK draws another number, so a
        // refused attempt leaves a gap in the sequence.
        if (Mode == 1) {
            QVariant next;
            SelectSqlValue(QStringLiteral("select SEQGENERAL.nextval from dual"), 20, next);
            edtSerialId->SetValueText(next.toString());
        }
        const QString groups = bscntrlDicGroupIds->GetValue();
        if (!GroupValueAccepted(groups))
            return;
        const QString refusal = RivalTemplateRefusal(edtSerialId->GetValueText().trimmed().toInt(),
                                                     bcfndvc_layer_id->GetValue(), QStringLiteral("1"), groups,
                                                     BcEntrustDirection1->GetValue());
        if (!refusal.isEmpty()) {
            ShowMessageBox(refusal, QStringLiteral("提示"));
            return;
        }
    } catch (const KwError& e) {
        // When the number or one of the checks cannot be read, the dialog stays open and the base
        // class is not called.
        ShowMessageBox(e.message());
        return;
    }
    // Outside the try block, so an error raised by the base class is not caught here but goes on
    // to the caller.
    TfrmBaseMgntOptTemplate::btnOkClick();
}

int ShowRivalGroupOpt(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)
{
    // A second call while the dialog is up returns -1 at once, the same result as a dialog that
    // was not completed.
    if (g_templateDialogOpen)
        return -1;
    g_templateDialogOpen = true;
    // Clears the flag on every way out, an exception included. It is declared before the dialog
    // and so destroyed after it, which keeps the flag set until the dialog is gone.
    struct Closed {
        ~Closed() { g_templateDialogOpen = false; }
    } closed;
    TfrmRivalGroupOpt dialog;
    Captions(dialog, Mode);
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

}  // namespace bank
