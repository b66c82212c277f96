/*
 * Shows the day's or past entrusts in a grid as single rows or grouped by batch, by instruction or
 * by security and direction, and withdraws the marked ones. CountAndFetch counts the matches, then
 * opens a named query into kwqrybase; GroupEntrusts adds group heads there as extra rows, and
 * BuildTree turns the rows into the tree the grid displays. Mode picks the grouping, Boxes the
 * states wanted, and Shown, Busy and LoadCounter decide whether an event may start a load.
 * Grouping has to finish before the tree opens. Withdrawing goes the opposite way, from tree rows
 * to kwqrybase rows by record number.
 */
#include "orders/queries/unitentrustform.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwbutton.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/queries/formparamsettingentrustdeal.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/send/entrustservices.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <QPointer>

#include <algorithm>
#include <array>
#include <utility>

namespace orders {

namespace {

// Stored names are GBK bytes, so they are decoded before they reach a widget; a null pointer gives
// an empty string.
QString Text(const char* gbk)
{
    return gbk ? GbkDecode(QByteArrayView(gbk)) : QString();
}

// "-1" is the text TMerged leaves where the rows of a group disagree. The OnGetText handlers test
// for it so that the marker itself never stands in a cell they format.
bool Mixed(const QString& s)
{
    return s == QLatin1String("-1");
}

constexpr uint8_t kS = kwfield::ftString, kI = kwfield::ftInteger, kF = kwfield::ftFloat;

// The grid's columns after the tree column, then the row fields it does not show.
const TDataGridColumn kColumns[] = {
    {"l_entrust_serial_no", kI, 0, "委托序号"},
    {"l_batch_serial_no", kI, 0, "委托批号"},
    {"vc_report_code", kS, 0, "证券代码"},
    {"vc_stock_name", kS, 0, "证券名称"},
    {"vc_entrustdir_name", kS, 0, "委托方向"},
    {"c_entrust_status_name", kS, 0, "委托状态"},
    {"l_entrust_amount", kF, 0, "委托数量", "#,##0"},
    {"en_entrust_price", kF, 0, "委托价格", "#,##0.000"},
    {"en_entrust_balance", kF, 0, "委托金额", "#,##0.00"},
    {"l_busin_amount", kF, 0, "成交数量", "#,##0"},
    {"en_deal_avg_price", kF, 0, "成交均价", "#,##0.000"},
    {"l_cancel_amount", kF, 0, "撤单数量", "#,##0"},
    {"c_market_no", kS, 0, "交易市场"},
    {"vc_fund_name", kS, 0, "账户"},
    {"vc_asset_name", kS, 0, "单元"},
    {"l_operator_no", kI, 0, "交易员编号"},
    {"vc_operator_name", kS, 0, "交易员姓名"},
    {"c_price_type", kS, 0, "价格类型"},
    {"vc_trade_currency_no", kS, 0, "币种"},
    {"l_date", kS, 0, "委托日期"},
    {"l_entrust_time", kS, 0, "委托时间"},
    {"vc_revoke_cause", kS, 0, "说明"},
    // not shown
    {"c_entrust_status", kS, 0, "", "", 0, false},
    {"vc_inter_code", kS, 0, "", "", 0, false},
    {"l_layer_num", kI, 0, "", "", 0, false},
    {"vc_identify_field", kS, 0, "", "", 0, false},
    {"b_insert", kI, 0, "", "", 0, false},
    {"vc_layer_caption", kS, 0, "", "", 0, false},
    {"l_daily_instruction_no", kI, 0, "", "", 0, false},
    {"c_entrust_direction", kS, 0, "", "", 0, false},
    {"l_report_serial_no", kI, 0, "", "", 0, false},
    {"c_launch_flag", kS, 0, "", "", 0, false},
    {"l_fund_id", kI, 0, "", "", 0, false},
    {"l_asset_id", kI, 0, "", "", 0, false},
    {"l_index_daily_modify", kI, 0, "", "", 0, false},
};

// These four lists set the positions in the arrays of TEntrustFields and TMerged. WriteTo relies
// on two of them by number: Integers[0] must stay l_operator_no and Texts[2] must stay
// vc_inter_code, so new names belong at the end of a list.
const char* const kSums[] = {"en_entrust_balance", "l_entrust_amount", "l_busin_amount", "l_cancel_amount"};
const char* const kSharedIntegers[] = {"l_operator_no", "l_date", "l_entrust_time"};
const char* const kSharedTexts[] = {"vc_fund_name",          "vc_asset_name",        "vc_inter_code",    "vc_report_code",
                                    "vc_stock_name",         "vc_entrustdir_name",   "c_entrust_status", "c_price_type",
                                    "c_entrust_status_name", "vc_trade_currency_no", "c_market_no"};
const char* const kSharedFloats[] = {"en_entrust_price", "en_deal_avg_price"};

// The fields of kwqrybase, looked up once a walk.
struct TEntrustFields {
    // Binds references to the dataset's fields, not copies of values: after SetRecNo or Next the
    // same object reads the new current row, and SetValue writes to it. One object therefore
    // serves a whole walk over the rows.
    explicit TEntrustFields(TKwDataSet* q)
        : Layer(q->FieldByName(QStringLiteral("l_layer_num"))), Inserted(q->FieldByName(QStringLiteral("b_insert"))),
          Caption(q->FieldByName(QStringLiteral("vc_layer_caption"))),
          Identify(q->FieldByName(QStringLiteral("vc_identify_field"))),
          EntrustNo(q->FieldByName(QStringLiteral("l_entrust_serial_no"))),
          BatchNo(q->FieldByName(QStringLiteral("l_batch_serial_no"))),
          InstructionNo(q->FieldByName(QStringLiteral("l_daily_instruction_no"))),
          InterCode(q->FieldByName(QStringLiteral("vc_inter_code"))),
          ReportCode(q->FieldByName(QStringLiteral("vc_report_code"))),
          Direction(q->FieldByName(QStringLiteral("c_entrust_direction"))),
          DirectionName(q->FieldByName(QStringLiteral("vc_entrustdir_name"))),
          Status(q->FieldByName(QStringLiteral("c_entrust_status"))),
          OperatorName(q->FieldByName(QStringLiteral("vc_operator_name")))
    {
        for (size_t i = 0; i < std::size(kSums); ++i)
            Sums[i] = &q->FieldByName(QString::fromLatin1(kSums[i]));
        for (size_t i = 0; i < std::size(kSharedIntegers); ++i)
            Integers[i] = &q->FieldByName(QString::fromLatin1(kSharedIntegers[i]));
        for (size_t i = 0; i < std::size(kSharedTexts); ++i)
            Texts[i] = &q->FieldByName(QString::fromLatin1(kSharedTexts[i]));
        for (size_t i = 0; i < std::size(kSharedFloats); ++i)
            Floats[i] = &q->FieldByName(QString::fromLatin1(kSharedFloats[i]));
    }
    TKwField &Layer, &Inserted, &Caption, &Identify, &EntrustNo, &BatchNo, &InstructionNo, &InterCode, &ReportCode,
        &Direction, &DirectionName, &Status, &OperatorName;
    TKwField* Sums[std::size(kSums)];
    TKwField* Integers[std::size(kSharedIntegers)];
    TKwField* Texts[std::size(kSharedTexts)];
    TKwField* Floats[std::size(kSharedFloats)];
};

// The merged values of a group's passing rows; the first row gives the start values and a
// value that differs turns to -1 ("-1" for texts) for the rest of the group.
struct TMerged {
    std::array<double, std::size(kSums)> Sums{};
    std::array<qint64, std::size(kSharedIntegers)> Integers{};
    std::array<QString, std::size(kSharedTexts)> Texts;
    std::array<double, std::size(kSharedFloats)> Floats{};
    // Taken from the first passing row and never merged. Direction, InterCode, ReportCode and
    // DirectionName are used for heads in Mode 3, where the key already makes security and
    // direction equal across the group.
    QString OperatorName, Direction, InterCode, ReportCode, DirectionName;
    int Count = 0;

    // Takes the dataset's current row into the group. The sums come before the first-row branch so
    // that the first row counts as well. Two rows of 100 at 5.00 and 200 at 5.10 leave an amount
    // of 300 and a price of -1, which the price column shows as blank.
    void Add(const TEntrustFields& f)
    {
        for (size_t i = 0; i < std::size(kSums); ++i)
            Sums[i] += f.Sums[i]->AsFloat();
        if (Count++ == 0) {
            for (size_t i = 0; i < std::size(kSharedIntegers); ++i)
                Integers[i] = f.Integers[i]->AsInteger();
            for (size_t i = 0; i < std::size(kSharedTexts); ++i)
                Texts[i] = f.Texts[i]->AsString();
            for (size_t i = 0; i < std::size(kSharedFloats); ++i)
                Floats[i] = f.Floats[i]->AsFloat();
            OperatorName = f.OperatorName.AsString();
            Direction = f.Direction.AsString();
            InterCode = f.InterCode.AsString();
            ReportCode = f.ReportCode.AsString();
            DirectionName = f.DirectionName.AsString();
            return;
        }
        for (size_t i = 0; i < std::size(kSharedIntegers); ++i)
            MergeIntegerValue(Integers[i], f.Integers[i]->AsInteger());
        for (size_t i = 0; i < std::size(kSharedTexts); ++i)
            MergeTextValue(Texts[i], f.Texts[i]->AsString());
        for (size_t i = 0; i < std::size(kSharedFloats); ++i)
            MergeFloatValue(Floats[i], f.Floats[i]->AsFloat());
    }
    static void MergeIntegerValue(qint64& Kept, qint64 Value)
    {
        // Once -1, the value stays -1 whatever follows: 7, 7, 9, 7 is kept as 7, 7, -1, -1.
        if (Kept != -1 && Kept != Value)
            Kept = -1;
    }
    static void MergeTextValue(QString& Kept, const QString& Value)
    {
        if (!Mixed(Kept) && Kept != Value)
            Kept = QStringLiteral("-1");
    }
    static void MergeFloatValue(double& Kept, double Value)
    {
        // Prices are compared with FloatEqual, both against the marker and against each other,
        // because they are doubles.
        if (!FloatEqual(Kept, -1) && !FloatEqual(Kept, Value))
            Kept = -1;
    }
    // Writes the merged values on the current row (in edit or insert).
    void WriteTo(const TEntrustFields& f) const
    {
        for (size_t i = 0; i < std::size(kSums); ++i)
            f.Sums[i]->SetValue(Sums[i]);
        for (size_t i = 0; i < std::size(kSharedIntegers); ++i)
            f.Integers[i]->SetValue(Integers[i]);
        for (size_t i = 0; i < std::size(kSharedTexts); ++i)
            f.Texts[i]->SetValue(Texts[i]);
        for (size_t i = 0; i < std::size(kSharedFloats); ++i)
            f.Floats[i]->SetValue(Floats[i]);
        // The trader's name of the first row, none once the traders differ.
        f.OperatorName.SetValue(Integers[0] == -1 ? QStringLiteral("-1") : OperatorName);
        // Texts[2] is the internal code. When the securities differ, the report code is marked as
        // mixed too, even if the report codes themselves happen to be equal and would pass for one
        // security.
        if (Mixed(Texts[2]))
            f.ReportCode.SetValue(QStringLiteral("-1"));
    }
};

// Code "600000" with direction "买入" gives "600000[买入]", the caption of a row or head in Mode 3.
QString SecurityCaption(const QString& ReportCode, const QString& DirectionName)
{
    return ReportCode + QLatin1Char('[') + DirectionName + QLatin1Char(']');
}

}  // namespace

// ---- the window ----------------------------------------------------------------------------

TfrmEntrust::TfrmEntrust(QWidget* owner) : TfrmUnitQueryBase(owner, 0, QStringLiteral("TfrmEntrust"))
{
    // The order matters: FormCreate hides, fills and attaches to widgets such as pnlPager and
    // btnWithDrawSelected that setupUi has just made.
    setupUi();
    FormCreate();
}

TfrmEntrust::~TfrmEntrust()
{
    // An exception leaving a destructor would end the program, so a failure to store the boxes is
    // only logged and the layout is still saved afterwards.
    try {
        const auto write = [](const char* key, bool on) {
            WriteMainLayoutValue(QStringLiteral("UnitEntrustQuery"), QString::fromLatin1(key),
                                 on ? QStringLiteral("1") : QStringLiteral("0"));
        };
        // Before the first FormShow the Boxes have not been read from the layout; writing them
        // then would replace the stored choice with initial values.
        if (Shown) {
            write("UnitEntrustQueryCheck_UnComple", Boxes.UnComple);
            write("UnitEntrustQueryCheck_Finish", Boxes.Finish);
            write("UnitEntrustQueryCheck_WithDraw", Boxes.WithDraw);
            write("UnitEntrustQueryCheck_Waste", Boxes.Waste);
        }
    } catch (const std::exception& e) {
        LogText(QString::fromUtf8(e.what()));
    }
    SaveLayoutAndClose(QStringLiteral("UnitEntrustQuery"), QStringLiteral("保存布局出错:"));
    // Closing during a load would leave the application with the override cursor. The body clears
    // Busy, so this runs once at most and takes back one cursor.
    while (QApplication::overrideCursor() && Busy) {
        QApplication::restoreOverrideCursor();
        Busy = false;
    }
}

// Collects lines in DebugLog while Logging is on; otherwise the text is dropped, so a caller that
// must reach the operator shows a message as well.
void TfrmEntrust::LogText(const QString& Text)
{
    if (Logging)
        DebugLog += Text + QStringLiteral("\r\n");
}

void TfrmEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmEntrust"));
    SetCaption(QStringLiteral("委托查询"));
    btnLocat = new QToolButton(pnl1);
    btnLocat->setObjectName(QStringLiteral("btnLocat"));
    btnLocat->setText(QStringLiteral("定位"));
    // The cast relies on pnl1 having a box layout; with no layout at all the button is simply not
    // inserted.
    if (auto* bar = static_cast<QBoxLayout*>(pnl1->layout()))
        bar->insertWidget(3, btnLocat);

    auto* footer = static_cast<QBoxLayout*>(pnlFooter->layout());
    pnlPager = new QWidget(pnlFooter);
    pnlPager->setObjectName(QStringLiteral("pnlPager"));
    txtPagerInfo = new QLabel(QStringLiteral("0 (笔)"), pnlPager);
    txtPagerInfo->setObjectName(QStringLiteral("txtPagerInfo"));
    btnShowMode = new QToolButton(pnlPager);
    btnShowMode->setObjectName(QStringLiteral("btnShowMode"));
    btnShowMode->setText(QStringLiteral("全部显示"));
    btnShowMode->hide();
    pnlEntBut = new QWidget(pnlFooter);
    pnlEntBut->setObjectName(QStringLiteral("pnlEntBut"));
    auto* buttons = new QHBoxLayout(pnlEntBut);
    buttons->setContentsMargins(0, 0, 0, 0);
    sbSetParam = new QToolButton(pnlEntBut);
    sbSetParam->setObjectName(QStringLiteral("sbSetParam"));
    sbSetParam->setText(QStringLiteral("参数定制"));
    buttons->addWidget(sbSetParam);
    pnlCheckBox = new QWidget(pnlEntBut);
    pnlCheckBox->setObjectName(QStringLiteral("pnlCheckBox"));
    AddStatusBoxes(pnlCheckBox, chkUnComple, chkwithdraw, chkWaste, chkfinish, [this] { StatusBoxClick(); });
    buttons->addWidget(pnlCheckBox);
    btnWithDrawSelected = new QToolButton(pnlEntBut);
    btnWithDrawSelected->setObjectName(QStringLiteral("btnWithDrawSelected"));
    btnWithDrawSelected->setText(QStringLiteral("撤单"));
    buttons->addWidget(btnWithDrawSelected);
    footer->addWidget(pnlPager, 1);
    footer->addWidget(pnlEntBut);

    tmrHintControl = new QTimer(this);
    tmrHintControl->setObjectName(QStringLiteral("tmrHintControl"));
    tmrHintControl->setSingleShot(true);
    tmrHintControl->setInterval(3000);

    AddQueryColumns(kColumns, {"l_entrust_amount", "en_entrust_balance", "l_busin_amount", "l_cancel_amount"});
    kwtrqrybase->SetBeginBuildTree([this](TDBTreeNode* root) { BuildTree(root); });
    // Names are compared in upper case, so the spelling of the query's columns does not matter.
    // Only amounts and balances are summed; prices have no meaningful total.
    kwtrqrybase->SetOnGetFieldGroupType([](const QString& name, TColFieldGroupType& type) {
        static const QStringList summed{u"L_ENTRUST_AMOUNT"_qs, u"EN_ENTRUST_BALANCE"_qs, u"L_BUSIN_AMOUNT"_qs,
                                        u"L_CANCEL_AMOUNT"_qs};
        if (summed.contains(name.toUpper()))
            type = gtSum;
    });

    const auto field = [this](const char* name) -> TjwTreeField& {
        return kwtrqrybase->FieldByName(QString::fromLatin1(name));
    };
    // A group's differing values: blank, or "混合" for market, currency and price type.
    for (const char* name : {"l_entrust_serial_no", "vc_report_code", "vc_stock_name", "vc_entrustdir_name",
                             "l_batch_serial_no", "vc_fund_name", "vc_asset_name", "l_operator_no"})
        field(name).OnGetText = [](int, const QString& own) { return Mixed(own) ? QString() : own; };
    // Needs the row as well as its own text: the name is also blank when the trader number of the
    // same row is mixed.
    field("vc_operator_name").OnGetText = [this](int row, const QString& own) {
        const TjwTreeField* op = kwtrqrybase->FindField(QStringLiteral("l_operator_no"));
        return Mixed(own) || (op && Mixed(kwtrqrybase->TextAt(row, op->Index))) ? QString() : own;
    };
    // Folds two states into one word for display only. Filtering and withdrawing go by
    // c_entrust_status and do not see this text.
    field("c_entrust_status_name").OnGetText = [](int, const QString& own) {
        if (Mixed(own))
            return QString();
        return own == QLatin1String("待报") || own == QLatin1String("正报") ? QStringLiteral("未报") : own;
    };
    for (const char* name : {"en_entrust_price", "en_deal_avg_price"})
        field(name).OnGetText = [](int, const QString& own) {
            const double v = QString(own).remove(QLatin1Char(',')).toDouble();
            return own.isEmpty() || FloatEqual(v, -1) || FloatLess(v, 0) ? QString() : FormatFloatMask(v, u"#,##0.000");
        };
    field("c_market_no").OnGetText = [](int, const QString& own) {
        if (Mixed(own))
            return QStringLiteral("混合");
        return MarketName(own, TNameFallback::Code);
    };
    // An unknown currency keeps its code rather than showing an empty cell.
    field("vc_trade_currency_no").OnGetText = [](int, const QString& own) {
        if (Mixed(own))
            return QStringLiteral("混合");
        QString name;
        TMemStoreRef<ICurrencyinfo> currencies("Currencyinfo");
        currencies->GetCurrencyName(own, name);
        return name.isEmpty() ? own : name;
    };
    // A price type has its name only together with market and direction, so both are read from the
    // same row. If either is mixed, or the market is empty, the cell is blank; a combination with
    // no entry shows the raw code.
    field("c_price_type").OnGetText = [this](int row, const QString& own) {
        if (Mixed(own))
            return QStringLiteral("混合");
        const auto text = [&](const char* name) {
            const TjwTreeField* f = kwtrqrybase->FindField(QString::fromLatin1(name));
            return f ? kwtrqrybase->TextAt(row, f->Index) : QString();
        };
        const QString market = text("c_market_no"), direction = text("c_entrust_direction");
        if (Mixed(market) || Mixed(direction) || market.isEmpty())
            return QString();
        TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
        const REntrustPriceType* t = details->GetPriceType(market, direction, own);
        return t ? Text(t->Name) : own;
    };
    // Besides the marker, "0" counts as no date and is blank, so it is not formatted as one.
    field("l_date").OnGetText = [](int, const QString& own) {
        return own.isEmpty() || Mixed(own) || own == QLatin1String("0") ? QString() : FormatIntDateText(own);
    };
    field("l_entrust_time").OnGetText = [](int, const QString& own) {
        return own.isEmpty() || Mixed(own) ? QString() : FormatIntTimeText(own);
    };

    DBGridEh1->setItemDelegate(new TDetailPaneDelegate(this));
    // Both objects are watched because Qt sends tooltip events to the viewport of a view but key
    // presses to the view itself; eventFilter tells them apart by the watched object.
    DBGridEh1->viewport()->installEventFilter(this);
    DBGridEh1->installEventFilter(this);

    // The tree's totals of the summed columns under the grid.
    AddFooterStrip([this](int logical) {
        // Column 0 is the tree column and has no total, hence the test for logical <= 0. The index
        // is also checked against the field count before it is used.
        if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || logical <= 0 || logical >= kwtrqrybase->FieldCount())
            return QString();
        TjwTreeField& f = kwtrqrybase->Fields(logical);
        const TColumnFooter footer = TDBGridEhFeatures::Of(DBGridEh1)->ColumnFooter(f.FieldName);
        if (footer.ValueType != TFooterValueType::fvtSum)
            return QString();
        // The total comes back as text with separators, so they are removed before it is turned
        // into a number and formatted with the footer's own mask.
        return FormatFloatMask(QString(kwtrqrybase->GetNodeFieldText(&f)).remove(QLatin1Char(',')).toDouble(),
                               footer.DisplayFormat);
    });
    TDBGridEhFeatures::Of(DBGridEh1)->FooterRowCount = 0;

    connect(btnShowMode, &QToolButton::clicked, this, [this] { btnShowModeClick(); });
    connect(sbSetParam, &QToolButton::clicked, this, [this] { sbSetParamClick(); });
    connect(btnWithDrawSelected, &QToolButton::clicked, this, [this] { btnWithDrawSelectedClick(); });
    connect(btnLocat, &QToolButton::clicked, this, [this] { btnLocatClick(); });
    connect(DBGridEh1->header(), &QHeaderView::sectionClicked, this, [this](int c) { dbgrdhbaseTitleClick(c); });
    // Only a double click in the explanation column changes its width; in other columns it does
    // nothing here.
    connect(DBGridEh1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        const TjwTreeField* f = kwtrqrybase->FindField(QStringLiteral("vc_revoke_cause"));
        if (f && i.column() == f->Index)
            DescriptionDoubleClick();
    });
    bcShowModel->OnChange = [this](QObject*) { bcShowModelChange(); };
    bcstckcdQuery->OnValidate = [this](QWidget*, bool&) { bcstckcdQueryValidate(); };
}

void TfrmEntrust::FormCreate()
{
    FillModes();
    CurrentKey.clear();
    ToolBar1->hide();
    pnlPager->hide();
    QString rights5520, rights1811;
    GetMenuRights(QStringLiteral("5520"), rights5520);
    GetMenuRights(QStringLiteral("1811"), rights1811);
    // Either menu's right is enough: the button appears when one of the two strings contains "1".
    // FinishLoading enables it again only if it is visible.
    btnWithDrawSelected->setVisible(rights5520.contains(QLatin1Char('1')) || rights1811.contains(QLatin1Char('1')));
    HideQueryColumns(kColumns);
    CreatePager(pnlPager, [this] { PagerPageChanged(); });
}

void TfrmEntrust::FillModes()
{
    // The number before the bar is the picker's key, not Mode: key 3 is Mode 3 and key 4 is Mode
    // 2. bcShowModelChange does the translation.
    QStringList items{QStringLiteral("1|委托单笔"), QStringLiteral("2|委托合笔"), QStringLiteral("3|证券代码+委托方向")};
    // Grouping by instruction is offered only in this instruction mode, so Mode 2 cannot be picked
    // from the list otherwise.
    if (InstructionMode == 1)
        items << QStringLiteral("4|指令");
    bcShowModel->SetItems(items);
    bcShowModel->SetValue(QStringLiteral("1"));
    Mode = 0;
    bcstckcdQuery->setVisible(true);
    btnLocat->setVisible(true);
}

void TfrmEntrust::FormShow()
{
    const auto box = [](const char* key, const char* fallback) {
        QString value;
        ReadMainLayoutValue(QStringLiteral("UnitEntrustQuery"), QString::fromLatin1(key), QString::fromLatin1(fallback),
                            value);
        return value.trimmed() == QLatin1String("1");
    };
    // The stored boxes are read on the first show only; later shows keep what the operator has set
    // since. With nothing stored, only the box for uncompleted entrusts is ticked.
    if (!Shown) {
        Boxes.UnComple = box("UnitEntrustQueryCheck_UnComple", "1");
        Boxes.Finish = box("UnitEntrustQueryCheck_Finish", "0");
        Boxes.WithDraw = box("UnitEntrustQueryCheck_WithDraw", "0");
        Boxes.Waste = box("UnitEntrustQueryCheck_Waste", "0");
        SetBoxes();
        Pager->Rebuild();
    }
    TfrmMainDetailBase::FormShow();
    RestoreQueryLayout(QStringLiteral("UnitEntrustQuery"), QStringLiteral("恢复布局出错:"));
    // Comes after the layout is restored, since a stored layout may have the unit column visible.
    // In AccountMode 1 it is hidden.
    SetColumnShown(QStringLiteral("vc_asset_name"), AccountMode != 1, AccountMode != 1);
    RestoreModeLock();
    // Set last, so that PagerPageChanged and StatusBoxClick start no load while the window is
    // still being prepared.
    Shown = true;
}

void TfrmEntrust::RestoreModeLock()
{
    try {
        RestoreLockedPicker(bcShowModel, btnShowModelLock, LockSection);
    } catch (const std::exception& e) {
        LogText(QString::fromUtf8(e.what()));
    }
    // Outside the try, so Mode and the locating controls follow the picker even when the stored
    // lock could not be restored.
    bcShowModelChange();
}

// Boxes, not the widgets, is what the conditions are built from. StatusBoxClick copies the widgets
// into it only once a change is accepted, and so it can put the old ticks back with SetBoxes.
void TfrmEntrust::ReadBoxes()
{
    Boxes.UnComple = chkUnComple->isChecked();
    Boxes.WithDraw = chkwithdraw->isChecked();
    Boxes.Waste = chkWaste->isChecked();
    Boxes.Finish = chkfinish->isChecked();
}

void TfrmEntrust::SetBoxes()
{
    chkUnComple->setChecked(Boxes.UnComple);
    chkwithdraw->setChecked(Boxes.WithDraw);
    chkWaste->setChecked(Boxes.Waste);
    chkfinish->setChecked(Boxes.Finish);
}

// Until the search dialog has been made there are no choices, and default ones take their place.
QString TfrmEntrust::BuildConditions() const
{
    return BuildEntrustConditions(SearchForm ? SearchForm->Choices() : TEntrustChoices(), Boxes);
}

TfrmSearchFormBase* TfrmEntrust::SearchDialog()
{
    return MadeSearchDialog(SearchForm, QStringLiteral("委托查询条件明细设置"));
}

void TfrmEntrust::LoadQuery(bool FromDialog)
{
    // A page number belongs to one set of conditions and one grouping. New conditions or another
    // Mode than the last load's start at page 1; a plain refresh stays on its page.
    if (FromDialog || Mode != LoadedMode)
        Pager->Info().CurrentPage = 1;
    // A refresh keeps the expanded groups and the current row; a search from the dialog starts
    // with a collapsed tree.
    KeepTreeState = !FromDialog;
    const TEntrustChoices choices = SearchForm ? SearchForm->Choices() : TEntrustChoices();
    // Only a search from the dialog lets its choices decide between current and historical data. A
    // refresh passes default choices together with the present switch.
    const bool his = EntrustHistorySwitch(FromDialog ? choices : TEntrustChoices(), Today(), kwqrybase->QueryHis());
    // Both datasets get the same switch, so that the row query and the pager do not end up on
    // different data.
    kwqrybase->SetQueryHis(his);
    kwqryPager->SetQueryHis(his);
    CountAndFetch();
}

void TfrmEntrust::PagerPageChanged()
{
    // The pager has already moved when this is called. A refused change leaves without loading and
    // only makes sure that the page number is at least 1.
    if (!Shown || Busy || (LoadCounter > 0 && !CanRefreshNow())) {
        Pager->Info().CurrentPage = qMax(1, Pager->Info().CurrentPage);
        return;
    }
    // Choosing a page ends the display of all rows, and the saved tree state belongs to other
    // rows, so it is not kept.
    ShowAll = false;
    KeepTreeState = false;
    CountAndFetch();
}

void TfrmEntrust::CountAndFetch()
{
    // Paired with EndLoad in FinishLoading. No path between them may return early, or the window
    // would stay in its loading state; the catch below therefore falls through.
    BeginLoad(KeepTreeState);
    QString failure;
    try {
        const QString items = BuildConditions();
        const QString op = OperatorNumberText();
        const bool his = kwqrybase->QueryHis();
        Pager->SetRecordCount(FetchCount(
            his ? QStringLiteral("HisUnitEntrust_GetTotalCountNew") : QStringLiteral("UnitEntrust_GetTotalCountNew"),
            EntrustCountCondition(Mode, items, op), QStringLiteral("entrust_count"), QString()));
        // btnShowModeClick refuses all historical rows during trading hours, but ShowAll may have
        // been set before a search switched to history. Here it is taken back, and the load goes
        // by page.
        if (his && !IsOutsideTradingHours()) {
            ShowAll = false;
            btnShowMode->setText(QStringLiteral("显示全部"));
        }
        // Read after the record count has been set; a page of 0 is raised to 1.
        const int page = qMax(1, Pager->Info().CurrentPage);
        // The tree is closed before the dataset it is built from, which is about to be replaced.
        kwtrqrybase->Close();
        kwqrybase->Close();
        kwqrybase->SetSQL(QStringList());
        if (ShowAll)
            kwqrybase->SetQueryName(his ? QStringLiteral("HisUnitEntrust_GetAllData")
                                        : QStringLiteral("UnitEntrust_GetAllDataNew"));
        else
            kwqrybase->SetQueryName(his ? QStringLiteral("HisUnitEntrust_GetDataByPage")
                                        : QStringLiteral("UnitEntrust_GetDataByPageNew"));
        // Page 0 goes with the queries for all rows; otherwise the page counts from 1. The Mode,
        // conditions and operator are the same as in the count above, so the number of pages fits
        // the rows.
        kwqrybase->SetQueryCondition(EntrustFetchCondition(Mode, items, his, op, ShowAll ? 0 : page, kPageSize));
        kwqrybase->Open();
        TKwField& layer = kwqrybase->FieldByName(QStringLiteral("l_layer_num"));
        // Each loaded row starts as layer 2, a member. GroupEntrusts later raises lone rows to
        // layer 1 and puts heads of layer 1 before the others; in Mode 0 BuildTree does not look
        // at the layer.
        for (kwqrybase->First(); !kwqrybase->Eof(); kwqrybase->Next()) {
            kwqrybase->Edit();
            layer.SetValue(2);
            kwqrybase->Post();
        }
    } catch (const std::exception& e) {
        // The operator would read an empty or stale grid as the answer: he is told.
        failure = QString::fromUtf8(e.what());
        LogText(failure);
        // With kwqrybase closed, FinishLoading skips grouping and the tree, and the grid is left
        // empty instead of half filled.
        kwtrqrybase->Close();
        kwqrybase->Close();
    }
    FinishLoading();
    // Shown after FinishLoading, so EndLoad has run and the window is no longer loading while the
    // operator reads the message.
    if (!failure.isEmpty())
        ShowMessageBox(failure, QStringLiteral("提示"));
}

void TfrmEntrust::FinishLoading()
{
    try {
        kwtrqrybase->Close();
        if (kwqrybase->Active()) {
            // Must come before the tree opens: BuildTree reads the layers, captions and inserted
            // heads that this writes.
            GroupEntrusts();
            kwtrqrybase->Open();
        }
        // If the search dialog hides its trader picker, the trader's number and name are not shown
        // in the grid either.
        if (SearchForm && SearchForm->bcTradeOp->isHidden())
            for (const char* name : {"l_operator_no", "vc_operator_name"})
                SetColumnShown(QString::fromLatin1(name), false, false);
        pnlPager->show();
        Pager->Rebuild();
        // Needs ShownCount from the tree just built and the width of the pager just rebuilt, so it
        // follows both.
        ShowPageInfo();
        ShowFooterRow(kwtrqrybase->Active() && !kwtrqrybase->IsEmpty());
        // Remembers which grouping the rows have; LoadQuery compares it with Mode to decide
        // whether to go back to page 1.
        LoadedMode = Mode;
        ApplyModeColumns();
    } catch (const std::exception& e) {
        LogText(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
    }
    // Stands after the catch, so the load begun in CountAndFetch is ended even when the tree could
    // not be built.
    EndLoad(false);
    if (btnWithDrawSelected->isVisible()) {
        btnWithDrawSelected->setEnabled(true);
        btnWithDrawSelected->setStyleSheet(QString());
    }
}

void TfrmEntrust::RestoreViewState()
{
    try {
        // The old state is used only on a refresh after an earlier load with a state saved. If the
        // former key is no longer among the rows, the first row becomes current.
        if (KeepTreeState && LoadCounter > 0 && SaveDepth > 0 && kwtrqrybase->Active()) {
            RestoreTreeState();
            if (kwtrqrybase->Locate(KeyField, CurrentKey))
                RestoreGridPlace();
            else
                kwtrqrybase->First();
        } else {
            // Saved states that no longer apply are still taken off one by one; left over, they
            // would be mistaken for the state of a later load. The loop ends because each restore
            // lowers SaveDepth.
            while (SaveDepth > 0)
                RestoreTreeState();
            if (kwtrqrybase->Active() && !kwtrqrybase->IsEmpty())
                kwtrqrybase->FullCollapse(true);
        }
    } catch (const std::exception& e) {
        LogText(QStringLiteral("数据标签定位出错") + QString::fromUtf8(e.what()));
        if (kwtrqrybase->Active())
            kwtrqrybase->First();
    }
}

// ---- grouping and tree -----------------------------------------------------------------------

void TfrmEntrust::GroupEntrusts()
{
    // Single entrusts need no heads, so Mode 0 leaves the rows as loaded.
    if (!kwqrybase->Active() || kwqrybase->IsEmpty() || Mode == 0)
        return;
    TKwDataSet* q = kwqrybase;
    const TEntrustFields f(q);
    if (Mode == 3) {
        // The group key of a security and direction in one field.
        for (q->First(); !q->Eof(); q->Next()) {
            // Heads are not entrusts, so only real rows get their key written here.
            if (f.Inserted.AsInteger() != 0)
                continue;
            q->Edit();
            f.Identify.SetValue(f.InterCode.AsString() + QLatin1Char('|') + f.Direction.AsString());
            q->Post();
        }
    }
    // The field whose equal values make a group: batch number, instruction number, or the joined
    // key written above.
    TKwField& group = Mode == 1 ? f.BatchNo : Mode == 2 ? f.InstructionNo : f.Identify;
    const auto loneCaption = [&]() {
        switch (Mode) {
        case 1:
            return f.EntrustNo.AsString();
        case 2:
            return f.InstructionNo.AsString();
        default:
            return SecurityCaption(f.ReportCode.AsString(), f.DirectionName.AsString());
        }
    };
    // Serves both the Single and the TopLevel step: the row gets layer 1 and its own caption, and
    // no head is added. The record number counts from 1.
    const auto lone = [&](int row) {
        q->SetRecNo(row);
        q->Edit();
        f.Layer.SetValue(1);
        f.Caption.SetValue(loneCaption());
        q->Post();
    };
    QString key;
    TMerged merged;
    TLayerRowSteps steps;
    steps.Single = lone;
    // Starting from an empty TMerged keeps the sums and markers of the previous group out of this
    // one.
    steps.BeginRun = [&](const QString& g) {
        key = g;
        merged = TMerged();
    };
    steps.Count = [&](int) {
        // Only rows that pass the status boxes are merged, so a head's totals agree with the
        // members shown under it. Of rows with 100, 200 and 300 where the last is filtered out,
        // the head has 300.
        if (!RowPasses(f.Status.AsString()))
            return false;
        merged.Add(f);
        return true;
    };
    steps.TopLevel = lone;
    // Writes a head from the merged values, on a new row when fresh and otherwise over the
    // existing one. Insert or Edit has to come first, because WriteTo sets field values on the
    // current row.
    steps.WriteLayer = [&](bool fresh) {
        if (fresh)
            q->Insert();
        else
            q->Edit();
        merged.WriteTo(f);
        f.Layer.SetValue(1);
        if (fresh) {
            // Marks the row as made here. BuildTree leaves it out of the count, and
            // CollectWithdrawItems takes it for its members instead of as an entrust.
            f.Inserted.SetValue(1);
            if (Mode == 1)
                f.BatchNo.SetValue(key);
            else if (Mode == 2)
                f.InstructionNo.SetValue(key);
        }
        if (Mode == 3) {
            f.Identify.SetValue(key);
            // The direction is not among the merged texts, so it is set here; the price type
            // column needs it to find a name for the head.
            f.Direction.SetValue(merged.Direction);
            if (fresh) {
                f.InterCode.SetValue(merged.InterCode);
                f.ReportCode.SetValue(merged.ReportCode);
            }
            f.Caption.SetValue(SecurityCaption(merged.ReportCode, merged.DirectionName));
        } else {
            f.Caption.SetValue(key);
        }
        q->Post();
    };
    MakeLayerRows(group, f.Layer, f.Inserted, steps);
}

void TfrmEntrust::BuildTree(TDBTreeNode* Root)
{
    // Cleared before the early return, so an empty result is reported as 0 rows and not with the
    // previous count.
    ShownCount = 0;
    if (!kwqrybase->Active() || kwqrybase->IsEmpty())
        return;
    try {
        const TEntrustFields f(kwqrybase);
        // Field positions are looked up once, and ValueAt then reads by row and position without
        // moving the dataset's current record.
        const int layerIx = f.Layer.Index(), insertedIx = f.Inserted.Index(), statusIx = f.Status.Index(),
                  entrustIx = f.EntrustNo.Index(), batchIx = f.BatchNo.Index(), instrIx = f.InstructionNo.Index(),
                  captionIx = f.Caption.Index();
        TjwTreeNode* head = nullptr;
        for (int row = 0; row < kwqrybase->RecordCount(); ++row) {
            const auto text = [&](int ix) { return kwqrybase->ValueAt(row, ix).toString(); };
            const bool inserted = kwqrybase->ValueAt(row, insertedIx).toInt() != 0;
            // A head skips the status filter, since its merged status may be "-1" and match no
            // box; it was written from passing rows.
            if (!inserted && !RowPasses(text(statusIx)))
                continue;
            if (Mode == 0) {
                // The loop counts from 0 and record numbers from 1, hence row + 1. This number is
                // what later leads from a tree node back to its source row.
                Root->AddStockNode(nullptr, text(entrustIx), -1, row + 1);
                ++ShownCount;
                continue;
            }
            const int layer = kwqrybase->ValueAt(row, layerIx).toInt();
            const int topIx = Mode == 1 ? batchIx : Mode == 2 ? instrIx : captionIx;
            // A layer 1 row becomes the parent of the layer 2 rows after it. Only real entrusts
            // are counted: a head with two members adds 2 to ShownCount, a lone row adds 1.
            if (layer == 1) {
                head = Root->AddStockNode(nullptr, text(topIx), -1, row + 1);
                if (!inserted)
                    ++ShownCount;
            } else if (layer == 2 && head) {
                Root->AddStockNode(head, text(entrustIx), -1, row + 1);
                ++ShownCount;
            } else {
                // A member met before any head goes to the top level, so it is not lost from the
                // grid.
                Root->AddStockNode(nullptr, text(Mode == 2 ? instrIx : entrustIx), -1, row + 1);
                ++ShownCount;
            }
        }
    } catch (const std::exception& e) {
        LogText(QStringLiteral("构建树时出错,") + QString::fromUtf8(e.what()));
        // Passed on so that FinishLoading breaks off its remaining display steps; it still ends
        // the load.
        throw;
    }
}

void TfrmEntrust::ApplyModeColumns()
{
    // Indexed by Mode, so the order here must follow the Mode numbers and not the picker's keys.
    static const char* const titles[] = {"委托序号", "委托批号/委托序号", "指令序号/委托序号", "证券代码+委托方向"};
    kwtrqrybasetheLayerField->DisplayLabel = QString::fromUtf8(titles[qBound(0, Mode, 3)]);
    // By batch the entrust numbers stay in their column; single and by instruction the tree shows them.
    const bool entrustColumn = Mode == 1 || Mode == 3;
    SetColumnShown(QStringLiteral("l_entrust_serial_no"), entrustColumn, entrustColumn);
    SetColumnShown(QStringLiteral("l_batch_serial_no"), Mode == 0 || Mode == 3, Mode == 0 || Mode == 3);
    // The label was changed behind the model's back; this makes the view read the title of column
    // 0 again.
    if (dsbase)
        dsbase->headerDataChanged(Qt::Horizontal, 0, 0);
}

void TfrmEntrust::ShowPageInfo()
{
    const int shown = ShownCount, total = Pager->GetRecordCount();
    // Fewer rows than the count means paging or the status filter is at work: 50 of 230 reads
    // "50/230 (笔)". With all of them there, only one number is shown, and the pager goes away if
    // ShowAll is on.
    if (shown < total) {
        txtPagerInfo->setText(QString::number(shown) + QLatin1Char('/') + QString::number(total) + QStringLiteral(" (笔)"));
    } else {
        if (ShowAll)
            Pager->HideItems();
        txtPagerInfo->setText(QString::number(shown) + QStringLiteral(" (笔)"));
    }
    txtPagerInfo->adjustSize();
    // With all rows shown the label starts at the left edge, otherwise right of the pager's
    // buttons. Its top is chosen so that its bottom lies at 26, whatever the font's height.
    const int left = ShowAll ? 0 : Pager->BarWidth();
    txtPagerInfo->move(left + 2, 26 - txtPagerInfo->height());
    // With a single page there is nothing to switch, but while ShowAll is on the button must stay
    // as the way back to paging.
    if (Pager->Info().PageCount <= 1 && !ShowAll) {
        btnShowMode->hide();
        return;
    }
    // The text names what the next click does, not the present state.
    btnShowMode->setText(ShowAll ? QStringLiteral("显示分页") : QStringLiteral("显示全部"));
    btnShowMode->adjustSize();
    btnShowMode->move(txtPagerInfo->x() + txtPagerInfo->width() + 5, 6);
    btnShowMode->show();
}

void TfrmEntrust::btnShowModeClick()
{
    if (ShowAll) {
        ShowAll = false;
        StartQuery(false);
        return;
    }
    // Tested before ShowAll is set, so a refusal leaves the paged view as it was.
    if (kwqrybase->QueryHis() && !IsOutsideTradingHours()) {
        ShowMessageBox(QStringLiteral("交易时间段不能查询全部历史数据。"), QStringLiteral("提示"));
        return;
    }
    ShowAll = true;
    StartQuery(false);
}

void TfrmEntrust::bcShowModelChange()
{
    // Indexed by the picker's key: "4" gives Mode 2 and "3" gives Mode 3. Text that is no number
    // reads as 0, is raised to 1 and gives Mode 0, so entry 0 is only a filler.
    static const int modes[] = {0, 0, 1, 3, 2};
    const int key = qBound(1, bcShowModel->GetValue().trimmed().toInt(), 4);
    Mode = modes[key];
    // Locating goes by security code, and only single rows and groups by security have one code
    // per top row; by batch or instruction the controls are hidden.
    bcstckcdQuery->setVisible(Mode == 0 || Mode == 3);
    btnLocat->setVisible(Mode == 0 || Mode == 3);
    // Before the first load, as when FormShow restores the lock, the change only sets Mode.
    if (LoadCounter > 0)
        StartQuery(false);
}

void TfrmEntrust::StatusBoxClick()
{
    if (Busy || (LoadCounter > 0 && !CanRefreshNow())) {
        // Refused: the boxes show what the rows were loaded with.
        SetBoxes();
        return;
    }
    ReadBoxes();
    // Another status filter changes the number of pages, so the old page number no longer means
    // the same rows.
    Pager->Info().CurrentPage = 1;
    if (!Shown)
        return;
    KeepTreeState = false;
    kwqrybase->SetQueryHis(EntrustHistorySwitch(TEntrustChoices(), Today(), kwqrybase->QueryHis()));
    kwqryPager->SetQueryHis(kwqrybase->QueryHis());
    CountAndFetch();
}

void TfrmEntrust::bcstckcdQueryValidate()
{
    // While a load runs the tree may be closed or rebuilt, so nothing is searched then.
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty() || Busy)
        return;
    const QString code = bcstckcdQuery->GetInterCode().trimmed();
    if (code.isEmpty())
        return;
    kwtrqrybase->BeginUpdate();
    kwtrqrybase->Locate(QStringLiteral("vc_inter_code"), code);
    kwtrqrybase->EndUpdate();
    // The picker may be validated while the window is hidden; focus moves to the grid only when it
    // can be seen.
    if (isVisible())
        DBGridEh1->setFocus();
}

void TfrmEntrust::btnLocatClick()
{
    bcstckcdQueryValidate();
}

void TfrmEntrust::dbgrdhbaseTitleClick(int Column)
{
    // keys below has entries for Modes 0 to 2 only, so this return also keeps Mode 3 from reading
    // past its end. Column 0 is the tree column, the one title handled here.
    if (Column != 0 || Mode == 3)
        return;
    static const char* const keys[] = {"l_entrust_serial_no", "l_batch_serial_no", "l_daily_instruction_no"};
    kwtrqrybase->SetTreeColumn(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), QString::fromLatin1(keys[Mode]));
}

void TfrmEntrust::DescriptionDoubleClick()
{
    const TjwTreeField* f = kwtrqrybase->FindField(QStringLiteral("vc_revoke_cause"));
    if (!f || !kwtrqrybase->Active() || kwtrqrybase->IsEmpty())
        return;
    // RecNo counts from 1 and TextAt from 0.
    const QString text = kwtrqrybase->TextAt(kwtrqrybase->RecNo() - 1, f->Index);
    const QFontMetrics fm(DBGridEh1->font());
    const int width = DBGridEh1->header()->sectionSize(f->Index);
    const int wanted = qMax(fm.horizontalAdvance(text) + 15, fm.horizontalAdvance(f->DisplayLabel) + 15);
    // A second double click undoes the first: a text 300 pixels wide gives 315, and at 315 the
    // column goes back to 120. An empty text gives 120 as well.
    DBGridEh1->header()->resizeSection(f->Index, width == wanted || text.isEmpty() ? 120 : wanted);
}

bool TfrmEntrust::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        static const int keys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The zero timer lets the grid handle the key first, so the row selected is the one it
        // moved to. Shift is left out because it extends a selection, which ClearAndSelect would
        // destroy.
        if (std::find(std::begin(keys), std::end(keys), key) != std::end(keys) &&
            !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier))
            QTimer::singleShot(0, this, [this] {
                if (QItemSelectionModel* sel = DBGridEh1->selectionModel(); sel && DBGridEh1->currentIndex().isValid())
                    sel->select(DBGridEh1->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            });
    }
    if (watched == DBGridEh1->viewport() && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const TjwTreeField* f = kwtrqrybase->FindField(QStringLiteral("vc_revoke_cause"));
        if (f && DBGridEh1->indexAt(help->pos()).column() == f->Index) {
            QToolTip::showText(help->globalPos(), QStringLiteral("双击显示全部说明"), DBGridEh1->viewport());
            tmrHintControl->start();
            // Returning true ends the event here; otherwise the grid's own tooltip handling would
            // follow.
            return true;
        }
    }
    return TfrmMainDetailBase::eventFilter(watched, event);
}

// ---- withdraw ---------------------------------------------------------------------------------

std::vector<RWithdrawItem> TfrmEntrust::CollectWithdrawItems(QString& Refusal)
{
    std::vector<RWithdrawItem> items;
    TWithdrawRefusals refused;
    TKwDataSet* q = kwqrybase;
    const TEntrustFields f(q);
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    // An entrust can be marked itself and also lie under a marked head; comparing serial numbers
    // keeps it from being sent twice.
    const auto listed = [&items](qint64 no) {
        return std::any_of(items.begin(), items.end(), [no](const RWithdrawItem& i) { return i.l_entrust_serial_no == no; });
    };
    // Weighs the dataset's current row. Members of a head pass true and skip entrusts already
    // taken; marked rows pass false, and the test before push_back still keeps out duplicates.
    // Refusals are noted with their cause and do not stop the remaining rows.
    const auto consider = [&](bool skipListed) {
        const QString status = f.Status.AsString().trimmed();
        const qint64 no = f.EntrustNo.AsInteger();
        if (skipListed && listed(no))
            return;
        if (!IsWithdrawableStatus(status)) {
            refused.NoteStatus(status, f.EntrustNo.AsString());
            return;
        }
        const QString code = f.InterCode.AsString();
        const RStockinfo* s = stocks->GetStock(code);
        if (!IsStockAllowed(code, status)) {
            // A security that is not found has no type, so an empty one is noted.
            refused.NoteType(s ? Text(s->StockType) : QString(), q->FieldByName(QStringLiteral("c_market_no")).AsString());
            return;
        }
        if (!listed(no))
            items.push_back(ReadWithdrawItem(*q));
    };
    // The source rows of the marked tree rows; none marked: the current row.
    std::vector<int> rows;
    if (QItemSelectionModel* sel = DBGridEh1->selectionModel()) {
        // With nothing selected the current row is marked first, so the operator sees which row
        // the withdrawal is about.
        if (!sel->hasSelection() && DBGridEh1->currentIndex().isValid())
            sel->select(DBGridEh1->currentIndex(), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        for (const QModelIndex& i : sel->selectedRows())
            if (TjwTreeNode* n = kwtrqrybase->GetRootNode()->GetVisibleNode(i.row()); n && n->RowData)
                rows.push_back(n->RowData->SourceRecNo);
    }
    if (rows.empty())
        if (TjwTreeNode* n = kwtrqrybase->GetCurrentNode(); n && n->RowData)
            rows.push_back(n->RowData->SourceRecNo);
    // Has to match the grouping in GroupEntrusts. Mode 0 falls to the batch number, but has no
    // heads that would use it.
    TKwField& group = Mode == 2 ? f.InstructionNo : Mode == 3 ? f.Identify : f.BatchNo;
    QStringList heads;
    for (int row : rows) {
        if (row < 1 || row > q->RecordCount())
            continue;
        q->SetRecNo(row);
        // A head is remembered by its key and resolved after the loop, since finding its members
        // moves the record.
        if (f.Inserted.AsInteger() != 0)
            heads << group.AsString();
        else
            consider(false);
    }
    // A head stands for the members after it.
    for (const QString& head : heads) {
        int at = 0;
        // Stops with the record on the head's row, which the caption read below depends on. A key
        // without a layer 1 row is skipped.
        for (int r = 1; r <= q->RecordCount() && at == 0; ++r) {
            q->SetRecNo(r);
            if (f.Layer.AsInteger() == 1 && group.AsString() == head)
                at = r;
        }
        if (at == 0)
            continue;
        // Opens the group in the tree, so the members about to be withdrawn are visible.
        if (kwtrqrybase->Locate(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName),
                                q->FieldByName(QString::fromLatin1(Mode == 3   ? "vc_layer_caption"
                                                                   : Mode == 2 ? "l_daily_instruction_no"
                                                                               : "l_batch_serial_no"))
                                    .AsString()))
            kwtrqrybase->SetExpanded(true);
        // Members follow their head directly, so the walk ends at the first row with another key
        // or at the next inserted head. Rows the status boxes hide are passed over: what is not
        // shown is not withdrawn.
        for (int r = at + 1; r <= q->RecordCount(); ++r) {
            q->SetRecNo(r);
            if (group.AsString() != head || f.Inserted.AsInteger() != 0)
                break;
            if (RowPasses(f.Status.AsString()))
                consider(true);
        }
    }
    // The reasons are handed back only when nothing is left to withdraw; if at least one entrust
    // qualifies, the refused ones are not mentioned.
    Refusal = items.empty() ? refused.Text() : QString();
    return items;
}

void TfrmEntrust::btnWithDrawSelectedClick()
{
    if (Busy || !DBGridEh1->isEnabled())
        return;
    if (!IsTraderOperator()) {
        ShowMessageBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (!kwtrqrybase->Active() || kwtrqrybase->IsEmpty()) {
        ShowMessageBox(QStringLiteral("请选择要撤销的委托。"), QStringLiteral("提示"));
        return;
    }
    if (TjwTreeField* flag = kwtrqrybase->FindField(QStringLiteral("c_launch_flag"));
        flag && flag->AsString().trimmed() == QLatin1String("I")) {
        ShowMessageBox(QStringLiteral("场内基金不允许撤单。"), QStringLiteral("提示"));
        return;
    }
    QString refusal;
    std::vector<RWithdrawItem> items;
    // Collecting expands groups and moves the current row, so it runs inside KeepingTreeState.
    KeepingTreeState([&] { items = CollectWithdrawItems(refusal); });
    if (items.empty()) {
        ShowMessageBox(refusal, QStringLiteral("提示"));
        return;
    }
    if (!ConfirmWithdrawItems(items, AccountMode, QStringLiteral("委托撤单确认"), QStringLiteral("委托撤单确认"),
                              AccountMode == 1 ? 605 : 675, 1))
        return;
    // Made at the first withdrawal and kept in the window for later ones.
    if (!withdrawService_)
        withdrawService_ = std::make_unique<TEntrustWithdrawService>();
    // The callback may come after the window has been destroyed; the QPointer is null by then and
    // the callback returns without touching it.
    QPointer<TfrmEntrust> self(this);
    withdrawService_->SendWithdraws(
        &items,
        [self](int& State, int) {
            if (!self)
                return;
            // State 1 marks the sending as running: Busy then blocks paging, status boxes and a
            // second withdrawal. Any other state releases the window again.
            if (State == 1) {
                self->Busy = true;
                self->btnWithDrawSelected->setEnabled(false);
                return;
            }
            self->Busy = false;
            self->btnWithDrawSelected->setEnabled(true);
        },
        this);
}

}  // namespace orders
