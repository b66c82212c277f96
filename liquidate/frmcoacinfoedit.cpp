/*
 * Enters or changes one corporate action in a dialog with a tab page for each of nine business
 * types. AddPage lists a page's controls by record field name; the date checks look values up in
 * that list, and the confirm button copies it into the record. CheckDate gathers a page's dates as
 * integers and lets CoacDateMessage judge them, so the rules depend on no widget. Confirming
 * checks the shown page, fills the record, adds the market and key numbers, and closes only when
 * the service accepts. Mode and key numbers have to be set before the dialog runs.
 */
#include "liquidate/frmcoacinfoedit.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/middleware/bizpacket2impl.h"
#include "framework/data/middleware/layouts/liquidateinterface.h"
#include "framework/data/middleware/tuxedo.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/controls/kwdatetimepicker.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/formparamsetting.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "liquidate/liquidatecalls.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace liquidate {

namespace {

// Packs a date as yyyymmdd, 5 March 2024 as 20240305, so that comparing two integers compares the
// dates. An invalid date has year, month and day 0 and gives 0.
int IntOf(const QDate& d)
{
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// Writes a property of the record by its name from a text.
void SetProperty(TInterfaceRecord& Record, const QString& Name, const QString& Value)
{
    // The property is found through the record's own description, ignoring case, and its storage
    // kind decides how the address may be cast. A name without a property changes nothing and is
    // not reported.
    const TKwRecordInfo& info = Record.GetRecordInfo();
    for (int i = 0; i < info.PropCount(); ++i) {
        const TKwPropInfo& p = info.Prop(i);
        if (Name.compare(QLatin1String(p.Name), Qt::CaseInsensitive) != 0)
            continue;
        void* a = p.Address(&Record);
        switch (p.Storage) {
        case TKwPropStorage::Integer:
            *static_cast<int*>(a) = int(Value.trimmed().toDouble());
            break;
        case TKwPropStorage::Double:
            *static_cast<double*>(a) = Value.trimmed().remove(QLatin1Char(',')).toDouble();
            break;
        case TKwPropStorage::Text:
            *static_cast<QString*>(a) = Value.trimmed();
            break;
        default:
            break;
        }
        return;
    }
}

// May be null, at the least when the cache is not available, so callers test it and fall back on
// the market of the stock picker.
const RStockinfo* Stock(const QString& InterCode)
{
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    return stocks.get() ? stocks->GetStock(InterCode) : nullptr;
}

// The check messages of the pages with their own announcement and record dates.
struct TDatedPage {
    int Tag;
    const char* Announce;
    const char* RecordEarly;
    const char* RecordLate;
};
// A type needs an entry here for its announcement and record dates to be checked at all. The three
// listed are also the three pages on which AddPage builds those two pickers.
constexpr TDatedPage kDatedPages[] = {
    {431, "红利公告日期不能大于等于红利上市日期", "红利登记日期不能小于系统初始化日期",
     "红利登记日期不能大于等于红利上市日期"},
    {432, "红股公告日期不能大于等于红股上市日期", "红股登记日期不能小于系统初始化日期",
     "红股登记日期不能大于等于红股上市日期"},
    {433, "红利公告日期不能大于等于红利上市日期", "红利登记日期不能小于系统初始化日期",
     "红利登记日期不能大于等于红利上市日期"},
};

}  // namespace

int CallCorpAction(const TSET_CORPACTIONINFO& Record, QString& Fail)
{
    TBiz2Packer request;
    request.BeginPack();
    PackObjectFields(&Record, &request, 12);
    PackObjectValues(&Record, &request);
    request.EndPack();
    TBiz2Unpacker reply;
    return CallRecordService(QStringLiteral("svc_corpaction"), request, reply, Fail);
}

// Judges one field and returns the message of the first broken rule, or an empty string when the
// date may stand, which includes a field or type without a rule. Dates are yyyymmdd integers. With
// today 20240305, an ex date of 20240305 is refused and 20240306 goes on to the trading-day test.
QString CoacDateMessage(int Tag, const QString& Field, const TCoacDates& d, const std::function<bool(int)>& IsTrade)
{
    const QString f = Field.toUpper();
    int date = 0;
    // The rules are tried in the order listed, so the earlier message wins. The trading-day test
    // comes last and is skipped for a date of 0 or without a calendar function.
    const auto check = [&](std::initializer_list<std::pair<bool, const char*>> rules, int Date) -> QString {
        for (const auto& [refused, message] : rules)
            if (refused)
                return QString::fromUtf8(message);
        if (Date > 0 && IsTrade && !IsTrade(Date))
            return QString::number(Date) + QStringLiteral("是非交易日，请选择交易日！");
        return QString();
    };
    if (f == u"L_EX_DATE")
        return check({{d.Ex <= d.Today, "除权日期不能小于等于系统初始化日期"}}, d.Ex);
    if (f == u"L_DEAL_DATE")
        return check(
            {{d.Deal <= d.Today, "上市日期不能小于等于系统初始化日期"}, {d.Deal <= d.Ex, "上市日期不能小于等于除权日期"}},
            d.Deal);
    for (const TDatedPage& p : kDatedPages) {
        if (p.Tag != Tag)
            continue;
        if (f == u"L_ANNOUNCEMENT_DATE")
            return check({{d.Announce >= d.Deal, p.Announce}}, d.Announce);
        // The record date may be today itself but must stay before the listing date: from 20240305
        // to 20240311 when today is 20240305 and the listing date is 20240312.
        if (f == u"L_RECORD_DATE")
            return check({{d.Record < d.Today, p.RecordEarly}, {d.Record >= d.Deal, p.RecordLate}}, d.Record);
    }
    // The table above has no rule for these fields, so type 433 falls through to here. Starting
    // today is allowed; the end must be a later day.
    if (Tag == 433 && f == u"L_SCRIPSTART_DATE")
        return check({{d.Start < d.Today, "配股开始日期不能小于系统初始化日期"}}, d.Start);
    if (Tag == 433 && f == u"L_SCRIPEND_DATE")
        return check({{d.End <= d.Start, "配股结束日期不能小于等于配股开始日期"}}, d.End);
    if (Tag == 441 && f == u"L_SCRIPSTART_DATE")
        return check({{d.Start < d.Today, "公司合并（要约收购）开始日期不能小于系统初始化日期"}}, d.Start);
    if (Tag == 441 && f == u"L_SCRIPEND_DATE")
        return check({{d.End <= d.Start, "公司合并（要约收购）结束日期不能小于等于配股开始日期"}}, d.End);
    (void)date;
    return QString();
}

QWidget* TfrmCoacInfoEdit::TPage::Field(const char* Name) const
{
    // Null means that this type has no such field. Callers pass the result through qobject_cast,
    // which keeps a null, so one test is enough.
    for (const auto& [key, w] : Fields)
        if (key.compare(QLatin1String(Name), Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

TfrmCoacInfoEdit::TfrmCoacInfoEdit(QWidget* parent) : TfrmBaseMgntOptTemplate(parent)
{
    setObjectName(QStringLiteral("frmCoacInfoEdit"));
    resize(560, 520);
    auto* column = new QVBoxLayout(pnlCtl);
    column->setContentsMargins(8, 8, 8, 8);
    pgType = new TPageControl(pnlCtl);
    pgType->setObjectName(QStringLiteral("pgType"));
    column->addWidget(pgType);
    // Room for the nine pages below, so adding one does not move those already built. The order of
    // calls matters too: ShowOnly takes tab i to be Pages[i].
    Pages.reserve(9);
    AddPage(431, "红利");
    AddPage(432, "红股");
    AddPage(433, "配股配债");
    AddPage(434, "股份拆细");
    AddPage(435, "股份合并");
    AddPage(436, "兑息");
    AddPage(437, "兑付");
    AddPage(440, "公司拆分");
    AddPage(441, "公司合并(要约收购)");
    FormCreate();
}

int TfrmCoacInfoEdit::Today() const
{
    return IntOf(PinnedToday.isValid() ? PinnedToday : ServerNow().date());
}

void TfrmCoacInfoEdit::AddPage(int Tag, const char* Caption)
{
    TTabSheet* sheet = pgType->AddPage(QString::fromUtf8(Caption), QStringLiteral("ts%1").arg(Tag));
    sheet->setProperty("tag", Tag);
    auto* form = new QFormLayout(sheet);
    Pages.push_back(TPage{});
    TPage& page = Pages.back();
    page.Sheet = sheet;
    page.Tag = Tag;
    const QString suffix = QString::number(Tag);
    // Registers a control under its record field. A control that bypasses this is neither found by
    // Field nor sent by btnOkClick, which walks the same list. The type number keeps object names
    // distinct, as in dtpExDate431.
    const auto keyed = [&](QWidget* w, const char* name, const char* key) {
        w->setObjectName(QLatin1String(name) + suffix);
        SetHelpKeyword(w, QString::fromLatin1(key));
        page.Fields.emplace_back(QString::fromLatin1(key), w);
        return w;
    };
    const auto combo = [&](const char* name, const char* key, const char* caption, const QStringList& items) {
        auto* c = new TKwComboBox(sheet);
        keyed(c, name, key);
        c->addItems(items);
        c->setCurrentIndex(0);
        form->addRow(QString::fromUtf8(caption), c);
        return c;
    };
    const auto date = [&](const char* name, const char* key, const char* caption) {
        auto* p = new TKwDateTimePicker(sheet);
        keyed(p, name, key);
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // Dates start at the server's today, which the rules refuse for the ex and listing dates
        // unless PinnedToday is earlier, so these two normally have to be changed before
        // confirming works.
        p->setDate(ServerNow().date());
        p->OnValidate = [this, p](QWidget*, bool& Valid) { Valid = CheckDate(p); };
        form->addRow(QString::fromUtf8(caption), p);
        return p;
    };
    const auto amount = [&](const char* name, const char* key, const char* caption, const char* unit = nullptr) {
        auto* e = new TKwEdit(sheet);
        keyed(e, name, key);
        e->SetKind(TKwEditKind::keNumeric);
        e->SetNumericPrec(8);
        e->DisplayFormat = QStringLiteral("0.00000000");
        e->SetValueText(QStringLiteral("0.00000000"));
        QString label = QString::fromUtf8(caption);
        if (unit)
            label += QStringLiteral(" (") + QString::fromUtf8(unit).trimmed() + QLatin1Char(')');
        form->addRow(label, e);
        return e;
    };
    const auto currency = [&](const char* name, const char* caption) {
        auto* c = new TKwComboBox(sheet);
        keyed(c, name, "VC_CURRENCY");
        c->setProperty("tag", 100);
        form->addRow(QString::fromUtf8(caption), c);
        return c;
    };
    const auto code = [&](const char* name, const char* caption) {
        auto* e = new TKwEdit(sheet);
        keyed(e, name, "VC_SCRIP_CODE");
        e->SetKind(TKwEditKind::keString);
        e->SetMaxLength(20);
        form->addRow(QString::fromUtf8(caption), e);
        return e;
    };

    page.Manvol = combo("cboManvol", "C_MANVOL_FLAG", "选择标志",
                        {QStringLiteral("0|强制执行"), QStringLiteral("1|自发执行"), QStringLiteral("2|选择执行")});
    page.DefaultChosen = combo("cboDefaultChosen", "C_DEFAULT_CHOSEN", "默认选择",
                               {QStringLiteral("0|默认选择"), QStringLiteral("1|可选选择")});
    page.Stock = new TBcStockCode(sheet);
    keyed(page.Stock, "bcStock", "VC_INTER_CODE");
    page.Stock->SetCaptionCode(QStringLiteral("证券代码"));
    page.Stock->SetCaptionName(QStringLiteral("证券名称"));
    form->addRow(page.Stock);
    page.ExDate = date("dtpExDate", "L_EX_DATE", "除权日期:");
    page.DealDate = date("dtpDealDate", "L_DEAL_DATE", "上市日期:");
    page.Execute = new TBcDictionary(sheet);
    keyed(page.Execute, "dctExecute", "C_EXECUTE_FLAG");
    page.Execute->SetCaption(QStringLiteral("实施标志"));
    page.Execute->DictionaryNo = QStringLiteral("60039");
    form->addRow(page.Execute);
    page.Group = combo("cboGroup", "L_CORPACTION_GROUP_NO", "业务组编号", {QStringLiteral("0")});

    switch (Tag) {
    case 431:
        amount("edtDividend", "EN_DIVIDEND_PRICE", "每股红利金额");
        amount("edtTaxPrice", "EN_TAX_PRICE", "税收红利");
        amount("edtTaxRate", "EN_TAX_RATE", "红利税率", "% ");
        currency("cboCurrency", "红利币种");
        date("dtpAnnounce", "L_ANNOUNCEMENT_DATE", "公告日期:");
        date("dtpRecord", "L_RECORD_DATE", "登记日期:");
        break;
    case 432:
        amount("edtStockRate", "EN_STOCK_RATE", "每股红股数量:");
        date("dtpAnnounce", "L_ANNOUNCEMENT_DATE", "公告日期:");
        date("dtpRecord", "L_RECORD_DATE", "登记日期:");
        break;
    case 433:
        amount("edtIssuePrice", "EN_ISSUE_PRICE", "配股/债价格");
        amount("edtStockRate", "EN_STOCK_RATE", "每股配股/债比例");
        code("edtScripCode", "配股/配债代码");
        currency("cboCurrency", "币种");
        date("dtpStart", "L_SCRIPSTART_DATE", "开始日期:");
        date("dtpEnd", "L_SCRIPEND_DATE", "结束日期:");
        date("dtpAnnounce", "L_ANNOUNCEMENT_DATE", "公告日期:");
        date("dtpRecord", "L_RECORD_DATE", "登记日期:");
        break;
    case 434:
    case 435:
        amount("edtSplitRate", "EN_SPLIT_RATE", Tag == 434 ? "每股拆分比例" : "每股合并比例")
            ->setToolTip(QStringLiteral("每份拆分成几份,非拆分增量"));
        break;
    case 436:
        amount("edtDividend", "EN_DIVIDEND_PRICE", "百元付息金额");
        currency("cboCurrency", "兑息币种");
        break;
    case 437:
        amount("edtDividend", "EN_DIVIDEND_PRICE", "百元兑付金额");
        currency("cboCurrency", "兑付币种");
        break;
    case 440:
        code("edtScripCode", "拆分后新证券代码");
        amount("edtSplitRate", "EN_SPLIT_RATE", "每股拆分比例");
        break;
    case 441:
        code("edtScripCode", "收购公司证券代码");
        amount("edtSplitRate", "EN_SPLIT_RATE", "每股收购比例");
        amount("edtIssuePrice", "EN_ISSUE_PRICE", "收购价格");
        currency("cboCurrency", "收购币种");
        date("dtpStart", "L_SCRIPSTART_DATE", "开始日期:");
        date("dtpEnd", "L_SCRIPEND_DATE", "结束日期:");
        break;
    default:
        break;
    }
    // The currency pickers from the cache.
    if (auto* c = qobject_cast<TKwComboBox*>(page.Field("VC_CURRENCY"))) {
        QStringList items;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        if (currencies.get())
            currencies->FillCurrencies(items);
        c->addItem(QString());
        c->addItems(items);
    }
    const int index = int(Pages.size()) - 1;
    connect(page.Manvol, &QComboBox::currentIndexChanged, this, [this, index] {
        ManvolChanged(Pages[size_t(index)]);
        Pages[size_t(index)].ExDate->ResetValidation();
    });
    connect(page.DefaultChosen, &QComboBox::currentIndexChanged, this,
            [this, index] { Pages[size_t(index)].ExDate->ResetValidation(); });
    // The ex date's check depends on other controls: the stock decides whose trading days count,
    // and the selection flag feeds ApplyGroupRule, which runs as part of that check. A change in
    // either therefore resets the ex date's validation.
    page.Stock->OnChange = [this, index](TBcStockCode*) { Pages[size_t(index)].ExDate->ResetValidation(); };
    // The boxes got their first values before the signals were connected, so the enabled state has
    // to be set once by hand.
    ManvolChanged(page);
}

TfrmCoacInfoEdit::TPage* TfrmCoacInfoEdit::ShownPage()
{
    for (TPage& p : Pages)
        if (p.Sheet == pgType->currentWidget())
            return &p;
    return nullptr;
}

TfrmCoacInfoEdit::TPage* TfrmCoacInfoEdit::PageOf(int Tag)
{
    for (TPage& p : Pages)
        if (p.Tag == Tag)
            return &p;
    return nullptr;
}

void TfrmCoacInfoEdit::ShowOnly(int Tag, int Group)
{
    for (int i = 0; i < pgType->count(); ++i)
        pgType->setTabVisible(i, Pages[size_t(i)].Tag == Tag);
    if (TPage* p = PageOf(Tag)) {
        pgType->setCurrentWidget(p->Sheet);
        // The row's group is put in front of the fixed 0, so group 7 leaves the items 7 and 0.
        // When ApplyGroupRule goes back to index 0, it thereby returns to the row's own group.
        p->Group->insertItem(0, QString::number(Group));
        p->Group->setCurrentIndex(0);
    }
}

void TfrmCoacInfoEdit::ManvolChanged(TPage& Page)
{
    // Only flag 2 leaves the default choice open. Otherwise it returns to its first item before
    // being disabled, so no earlier choice stays behind.
    const bool choose = Page.Manvol->GetValue() == u"2";
    if (!choose)
        Page.DefaultChosen->setCurrentIndex(0);
    Page.DefaultChosen->setEnabled(choose);
}

bool TfrmCoacInfoEdit::CheckDate(TKwDateTimePicker* Picker)
{
    TPage* page = nullptr;
    QString field;
    // The picker knows neither its page nor its field, so both are found by its address in the
    // Fields lists. A picker on no page passes.
    for (TPage& p : Pages)
        for (const auto& [key, w] : p.Fields)
            if (w == Picker) {
                page = &p;
                field = key;
            }
    if (!page)
        return true;
    const auto value = [&](const char* name) {
        auto* p = qobject_cast<TKwDateTimePicker*>(page->Field(name));
        return p ? IntOf(p->date()) : 0;
    };
    TCoacDates d;
    d.Today = Today();
    d.Ex = value("L_EX_DATE");
    d.Deal = value("L_DEAL_DATE");
    d.Announce = value("L_ANNOUNCEMENT_DATE");
    d.Record = value("L_RECORD_DATE");
    d.Start = value("L_SCRIPSTART_DATE");
    d.End = value("L_SCRIPEND_DATE");
    const RStockinfo* s = Stock(page->Stock->GetInterCode());
    const QString market = s ? GbkDecode(s->Market) : page->Stock->MarketNo();
    const auto trade = [&](int Date) { return TradeDay ? TradeDay(Date, market) : IsTradeDay(Date, market); };
    const QString message = CoacDateMessage(page->Tag, field, d, trade);
    if (!message.isEmpty()) {
        ShowMessageBox(message, QStringLiteral("提示"));
        Picker->setFocus();
        return false;
    }
    // The group rule runs only once the ex date has passed its own check. As btnOkClick checks the
    // dates again, the rule is also applied right before saving.
    if (field == u"L_EX_DATE")
        ApplyGroupRule(*page);
    return true;
}

void TfrmCoacInfoEdit::ApplyGroupRule(TPage& Page)
{
    // A group applies only under flag 2 and for a row that already has one; otherwise the box
    // returns to its first item and is locked.
    if (Page.Manvol->GetValue() != u"2" || GroupNo == 0) {
        Page.Group->setCurrentIndex(0);
        Page.Group->setEnabled(false);
        return;
    }
    Page.Group->setEnabled(true);
    if (Mode != 3)
        return;
    // Another valid row of the group already the default choice: this one becomes optional.
    TKWQuery q;
    q.SetQueryName(QStringLiteral("CorpActionDefaultChosen"));
    // The parameters are name=value pairs separated by the character with code 1. Group 7, inner
    // group 3 and modification 12 give group_no=7, intergroup_no=3 and modify_no=12.
    q.SetQueryCondition(
        QStringLiteral("group_no=%1\001intergroup_no=%2\001modify_no=%3").arg(GroupNo).arg(InterGroupNo).arg(ModifyNo));
    q.Open();
    if (q.RecordCount() > 0 && q.FieldByName(QStringLiteral("CNT")).AsInteger() > 0) {
        ShowMessageBox(QStringLiteral("该任务组已存在默认选择！"), QStringLiteral("提示"));
        Page.DefaultChosen->SetValue(QStringLiteral("1"));
    }
}

bool TfrmCoacInfoEdit::CheckValues(TPage& Page)
{
    if (auto* tax = qobject_cast<TKwEdit*>(Page.Field("EN_TAX_RATE"))) {
        // Both ends are allowed: 0 and 100 pass, 100.5 and -1 are refused. Pages without this
        // field skip the test.
        const double rate = tax->GetAsFloat();
        if (rate > 100 || rate < 0) {
            ShowMessageBox(rate > 100 ? QStringLiteral("红利税率不能大于100%") : QStringLiteral("红利税率不能小于0%"),
                           QStringLiteral("提示"));
            tax->setFocus();
            return false;
        }
    }
    if (Page.Tag == 434)
        if (auto* split = qobject_cast<TKwEdit*>(Page.Field("EN_SPLIT_RATE"))) {
            const double rate = split->GetAsFloat();
            // FloatEqual also refuses a ratio that exceeds 1 by no more than rounding: 1 is
            // refused, 2 passes.
            if (rate < 1 || FloatEqual(rate, 1)) {
                ShowMessageBox(QStringLiteral("每份拆分的比率不能小于等于1!"), QStringLiteral("提示"));
                split->setFocus();
                return false;
            }
        }
    return true;
}

void TfrmCoacInfoEdit::btnOkClick()
{
    TPage* page = ShownPage();
    if (!page)
        return;
    // The dates are checked again here, including ones the user never touched. This has to come
    // before the fields are read, because the ex date's check can still change the group and the
    // default choice.
    for (const auto& [key, w] : page->Fields)
        if (auto* p = qobject_cast<TKwDateTimePicker*>(w); p && !CheckDate(p))
            return;
    if (!CheckValues(*page))
        return;
    TSET_CORPACTIONINFO r;
    for (const auto& [key, w] : page->Fields) {
        QString field;
        const QString value = ReadControlValue(w, field);
        if (!field.isEmpty())
            SetProperty(r, field.toLower(), value);
    }
    // Must follow the loop, which fills vc_inter_code from the stock picker.
    const RStockinfo* s = Stock(r.vc_inter_code);
    r.c_market_no = s ? GbkDecode(s->Market) : page->Stock->MarketNo();
    r.opttype = Mode;
    r.vc_business_type = QString::number(page->Tag);
    QString op;
    GetOperatorNo(op);
    r.l_operator_no = op.toInt();
    r.l_intergroup_no = InterGroupNo;
    r.l_modify_no = ModifyNo;
    r.l_oldgroup_no = GroupNo;
    if (const TKwField* face = editInfo->Active() ? editInfo->FindField(QStringLiteral("en_face_value")) : nullptr)
        r.en_face_value = face->AsFloat();
    // Covers both a currency box left blank and the types that have no such box; a currency the
    // user picked is kept.
    if (r.vc_currency.isEmpty() && s)
        r.vc_currency = GbkDecode(s->Currency);
    QString fail;
    if (CallCorpAction(r, fail) != 0) {
        ShowErrorBox(fail);
        return;
    }
    accept();
}

int ShowCoacInfoEdit(const QString& QueryName, const QString& TableName, TKeyFields& Keys, int Mode, TKWQuery* DataSet)
{
    TfrmCoacInfoEdit dialog;
    dialog.Mode = Mode;
    if (Mode == 3) {
        dialog.SetCaption(QStringLiteral("修改"));
        dialog.lblTitle->setText(QStringLiteral("修改公司行为数据"));
        dialog.lblTitleDetail->setText(QStringLiteral("修改公司行为的详细信息"));
        if (DataSet && DataSet->Active() && !DataSet->IsEmpty()) {
            dialog.InterGroupNo = int(DataSet->FieldByName(QStringLiteral("L_INTERGROUP_NO")).AsInteger());
            dialog.ModifyNo = int(DataSet->FieldByName(QStringLiteral("L_MODIFY_NO")).AsInteger());
            dialog.GroupNo = int(DataSet->FieldByName(QStringLiteral("L_CORPACTION_GROUP_NO")).AsInteger());
            dialog.ShowOnly(DataSet->FieldByName(QStringLiteral("VC_BUSINESS_TYPE")).AsString().trimmed().toInt(),
                            dialog.GroupNo);
        }
    } else {
        dialog.SetCaption(QStringLiteral("新增"));
        dialog.lblTitle->setText(QStringLiteral("新增公司行为数据"));
        dialog.lblTitleDetail->setText(QStringLiteral("新增公司行为的详细信息"));
    }
    // Mode and the group numbers must be in place by now, because the date checks and btnOkClick
    // read them while the dialog runs. Callers get 0 when ShowOperate reports success and -1
    // otherwise.
    return dialog.ShowOperate(QueryName, TableName, Mode, DataSet, Keys) ? 0 : -1;
}

}  // namespace liquidate
