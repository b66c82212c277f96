/*
 * Runs the window of interbank inquiries: a list on top and, for its selected row, the entered
 * results, the check records and the pledged bonds below, each with its own query.
 * TBankInquireResult creates the frame and gives it the mode; SetMode fixes pages and rights,
 * SetupFrame builds the statements from them, and QueryData opens the list. From then on the
 * cursor drives everything: queryInfoAfterScroll reopens the details, whose own handlers load the
 * bonds and set the buttons. InScroll and Exporting keep that chain quiet while the cursor moves
 * for other reasons. The user's filter lives in QueryCondition, RepoDays and the check boxes, and
 * takes effect only through BuildExtraCondition, which turns it into Extra.
 */
#include "bank/inquiry/bankinquireresult.h"
#include "bank/frame/accountcaption.h"

#include "framework/ui/controls/datagrid.h"
#include "bank/frame/toolbar.h"
#include "bank/inquiry/bankinquirequery.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/gridfooter.h"
#include "framework/ui/controls/kwcheckbox.h"
#include "framework/data/common/syspublic.h"
#include "framework/ui/controls/kwmemo.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/templates/basemgnttemplateframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace bank {

namespace {

// The list's columns in their order; the fields the list takes but does not show are hidden.
constexpr TDataGridColumn kListColumns[] = {
    {.field = "L_DATE", .title = "下达日期"},
    {.field = "L_INQUIRE_ID", .title = "询价序号"},
    {.field = "L_MODIFY_INDEX", .title = "修改次序"},
    {.field = "L_FUND_ID", .title = "@JJ@序号"},
    {.field = "L_BASECOMBI_ID", .title = "组合序号"},
    {.field = "VC_REPORT_CODE", .title = "证券代码"},
    {.field = "VC_STOCK_NAME", .title = "证券名称"},
    {.field = "C_ENTRUST_DIRECTION", .title = "委托方向"},
    {.field = "EN_RATIO", .title = "收益率(%)"},
    {.field = "L_LEFT_TERM", .title = "剩余期限"},
    {.field = "L_INQUIRE_AMOUNT", .title = ""},
    {.field = "EN_INQUIRE_BALANCE", .title = "回购金额(万元)"},
    {.field = "C_INQUIRE_STATUS", .title = "询价状态"},
    {.field = "C_DISPENSE_STATUS", .title = "分发状态"},
    {.field = "C_EXECUTE_STATUS", .title = "执行状态"},
    {.field = "L_DIRECT_OPERATOR", .title = "询价下达人"},
    {.field = "L_DIRECT_TIME", .title = "下达时间"},
    {.field = "L_DISPENSE_OPERATOR", .title = "询价分发人"},
    {.field = "L_DISPENSE_TIME", .title = "分发时间"},
    {.field = "L_EXECUTE_OPERATOR", .title = "询价确认人"},
    {.field = "L_EXECUTE_TIME", .title = "确认时间"},
    {.field = "L_MODIFY_OPERATOR", .title = "询价修改人"},
    {.field = "L_MODIFY_TIME", .title = "修改时间"},
    {.field = "L_CANCEL_OPERATOR", .title = "询价撤销人"},
    {.field = "L_CANCEL_TIME", .title = "撤销时间"},
    {.field = "VC_OTHER_CONDITION", .title = "其他要求"},
    {.field = "EN_PRICE", .title = "回购利率(%)"},
    {.field = "L_HG_DAYS1", .title = "回购天数下限"},
    {.field = "L_HG_DAYS2", .title = "回购天数上限"},
    {.field = "L_SETTLE_SPEED", .title = "清算速度"},
    {.field = "L_VALID_DATE", .title = "有效日期"},
    {.field = "EN_NET_PRICE", .title = "净价价格"},
    {.field = "C_STOCK_TYPE", .title = "证券类别"},
    {.field = "C_LOCK_FLAG", .title = "锁定"},
    {.field = "C_BUSIN_CLASS", .title = "业务类别"},
    {.field = "C_LEFT_TERM_UNIT", .title = "期限单位"},
    {.field = "C_YIELD_RATIO_TYPE", .title = "收益率类型"},
    {.field = "VC_FUND_CAPTION", .title = "@JJ@名称"},
};
// The list's fields whose shown text is their value's alone, not also the row's direction's.
constexpr char kListByValue[] = "L_DATE L_VALID_DATE L_FUND_ID L_BASECOMBI_ID C_ENTRUST_DIRECTION C_INQUIRE_STATUS "
                                "C_DISPENSE_STATUS C_EXECUTE_STATUS C_BUSIN_CLASS C_YIELD_RATIO_TYPE C_STATUS EN_PRICE "
                                "L_SETTLE_SPEED L_DIRECT_OPERATOR L_DIRECT_TIME L_DISPENSE_OPERATOR L_DISPENSE_TIME "
                                "L_EXECUTE_OPERATOR L_EXECUTE_TIME L_MODIFY_OPERATOR L_MODIFY_TIME L_CANCEL_OPERATOR "
                                "L_CANCEL_TIME";
// Serves both the results grid and the check grid. The empty titles of EN_PRICE and L_AMOUNT are
// filled by TitleGrids, as they depend on the amount setting and the selected row's class.
constexpr TDataGridColumn kResultColumns[] = {
    {.field = "L_FUND_ID", .title = "@JJ@名称"},
    {.field = "L_BASECOMBI_ID", .title = "组合名称"},
    {.field = "VC_REPORT_CODE", .title = "证券代码"},
    {.field = "VC_STOCK_NAME", .title = "证券名称"},
    {.field = "C_BUSIN_CLASS", .title = "业务类别"},
    {.field = "C_ENTRUST_DIRECTION", .title = "委托方向"},
    {.field = "L_RIVAL_NO", .title = "交易对手"},
    {.field = "EN_PRICE", .title = ""},
    {.field = "L_AMOUNT", .title = ""},
    {.field = "EN_BALANCE", .title = "询价金额(元)"},
    {.field = "L_LIQUIDATE_SPEED", .title = "清算速度"},
    {.field = "C_FIRST_SETTLE_TYPE", .title = "首次结算方式"},
    {.field = "C_SECOND_SETTLE_TYPE", .title = "到期结算方式"},
    {.field = "L_FIRST_SETTLE_DATE", .title = "首次交割日"},
    {.field = "L_SECOND_SETTLE_DATE", .title = "到期交割日"},
    {.field = "L_INQUIRE_OPERATOR", .title = "询价交易员"},
    {.field = "L_INQUIRE_TIME", .title = "询价时间"},
    {.field = "C_STATUS", .title = "状态"},
    {.field = "VC_SUMMARY", .title = "备注"},
    {.field = "L_HG_DAYS", .title = "回购天数"},
    {.field = "L_TRADE_DATE", .title = "交易日期"},
    {.field = "L_DAILY_INSTRUCTION_NO", .title = "指令序号"},
    {.field = "VC_RIVAL_OPERATOR", .title = "对手交易员"},
    {.field = "EN_PROFIT_RATIO", .title = "收益率"},
    {.field = "C_PRICE_CONTROL_TYPE", .title = "价格控制方式"},
    {.field = "C_YIELD_RATIO_TYPE", .title = "收益率类型"},
    {.field = "L_VALID_DATE", .title = "有效日期"},
    {.field = "C_OPERATE_TYPE", .title = "操作类型"},
    {.field = "L_CHECK_OPERATOR", .title = "复核人"},
    {.field = "L_CHECK_DATE", .title = "复核日期"},
};
// Shared by the three bond grids. TitleGrids hides or shows C_INVEST_TYPE in them by a system
// parameter.
constexpr TDataGridColumn kMortgageColumns[] = {
    {.field = "L_FUND_ID", .title = "@JJ@名称"},
    {.field = "L_BASECOMBI_ID", .title = "组合名称"},
    {.field = "C_INVEST_TYPE", .title = "投资类型"},
    {.field = "VC_INTER_CODE", .title = "证券代码"},
    {.field = "INTER_CODE", .title = "证券名称"},
    {.field = "EN_RATIO", .title = "抵押比例(%)"},
    {.field = "L_MORTAGAGE_AMOUNT", .title = "券面总额(万元)"},
    {.field = "EN_DEAL_AMOUNT", .title = "可成交金额(万元)"},
    {.field = "C_TRUSTEE", .title = "托管机构"},
};

// The legend colours of the list's boxes.
const QColor kComplete(0, 0, 255), kModify(128, 0, 128), kCancel(128, 128, 128), kRefused(255, 0, 0);

TDataGridOptions GridOptions(TDataGridModel* Model)
{
    return {.model = Model, .rowHeight = 20, .rowColours = true};
}

// An invalid colour leaves the box in the palette's normal text colour. The colour doubles as the
// legend of the rows the box brings in.
TKwCheckBox* StatusBox(QWidget* Parent, QHBoxLayout* Row, const char* Name, const char* Text, const QColor& Colour)
{
    auto* b = new TKwCheckBox(QString::fromUtf8(Text), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    if (Colour.isValid()) {
        QPalette p = b->palette();
        p.setColor(QPalette::WindowText, Colour);
        b->setPalette(p);
    }
    Row->addWidget(b);
    return b;
}

QVBoxLayout* Column(QWidget* W)
{
    auto* box = new QVBoxLayout(W);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    return box;
}

// A title that follows the window's settings, given only when it changes (each change has the
// header measure every title).
void Retitle(TDataGridModel* Model, const char* Field, const QString& Text)
{
    // When the data set has no such field there is no header text to compare with, so the title is
    // handed to the model anyway.
    const TKwField* f = Model->DataSet()->FindField(QLatin1String(Field));
    if (!f || Model->headerData(f->Index(), Qt::Horizontal).toString() != Text)
        Model->SetFieldTitle(QLatin1String(Field), Text);
}

// The parameters are numbered in the order of the values: two values fill p0 and p1. The
// condition's text has to use the same names in the same order.
void BindParams(TKwDataSet* Ds, const TBoundCondition& C)
{
    for (int i = 0; i < C.Values.size(); ++i)
        Ds->ParamByName(QStringLiteral("p%1").arg(i)).Value = C.Values[i];
}

// Active is tested first, so a closed query counts as having no rows and is not asked further.
bool HasRows(TKwDataSet* Ds)
{
    return Ds->Active() && !Ds->IsEmpty();
}

// Gives an empty text for a closed query, an empty one or an unknown field. Callers lean on this:
// a comparison with a code such as "1" then fails, and toInt gives 0.
QString Text(TKwDataSet* Ds, const QString& Field)
{
    if (!HasRows(Ds))
        return QString();
    TKwField* f = Ds->FindField(Field);
    return f ? f->AsString().trimmed() : QString();
}

// Shares its name with the layout helper above and is told apart by its arguments. Gives -1 for a
// missing field, which callers test before using it as a grid column.
int Column(TKwDataSet* Ds, const QString& Field)
{
    TKwField* f = Ds->FindField(Field);
    return f ? f->Index() : -1;
}

// A query opened again (a detail for another row) in one step: its grid resets once and keeps its
// columns' order and hidden ones, which a close apart would clear, to be moved, hidden and
// measured again.
template <class Bind>
void Reopen(TKwDataSet* Ds, Bind&& BindRow)
{
    // BindRow runs between Close and Open, so it may change the statement as well as the
    // parameters. EndUpdate has to be reached on both ways out, or the data set would stay in its
    // update state after a failed open; the error itself goes on to the caller.
    Ds->BeginUpdate();
    try {
        Ds->Close();
        BindRow();
        Ds->Open();
    } catch (...) {
        Ds->EndUpdate();
        throw;
    }
    Ds->EndUpdate();
}

}  // namespace

TfmBankInquireResult::TfmBankInquireResult(QWidget* Parent) : TfmBaseMgntTemplateFrameEx(Parent)
{
    // The name is more than a label: btnQueryClick passes it as the query dialog's CallerName,
    // where it picks the section of the stored toggles and makes the dialog hide the dispense
    // status. A new name here would change both.
    setObjectName(QStringLiteral("fmInquireResult"));
    setupUi();
}

TfmBankInquireResult::~TfmBankInquireResult() = default;

// Builds the fields, queries, models and layout first and connects the handlers last. The mode is
// not known yet, so the code here shows every page, and SetMode later hides what the mode does not
// use.
void TfmBankInquireResult::setupUi()
{
    // The template's main table and the list's fields (the template wraps the statement).
    TSQLParam& t = SQLParser.SQLParam;
    t.TableName = QStringLiteral("tbankinquire");
    t.AllFields = {{QStringLiteral("l_inquire_id"), QStringLiteral("L_INQUIRE_ID"), false},
                   {QStringLiteral("l_modify_index"), QStringLiteral("L_MODIFY_INDEX"), false}};
    // A row is known by its inquiry number and modify index together, as one inquiry can have
    // several versions. QueryData uses the same pair to find its row again.
    t.KeyFields = t.AllFields;
    for (const TDataGridColumn& c : kListColumns)
        queryInfo->AddField(QString::fromLatin1(c.field), kwfield::ftString);
    for (const char* f : {"VC_INTER_CODE", "VC_MIXED_TYPE"})
        queryInfo->AddField(QString::fromLatin1(f), kwfield::ftString);

    qryDetail = new TKWQuery(this);
    qryDetail->setObjectName(QStringLiteral("qryDetail"));
    qryInquireCheck = new TKWQuery(this);
    qryInquireCheck->setObjectName(QStringLiteral("qryInquireCheck"));
    kwqryInquireRepoBond = new TKWQuery(this);
    kwqryInquireRepoBond->setObjectName(QStringLiteral("kwqryInquireRepoBond"));
    kwqryResultRepoBond = new TKWQuery(this);
    kwqryResultRepoBond->setObjectName(QStringLiteral("kwqryResultRepoBond"));
    qryCheckRepoBond = new TKWQuery(this);
    qryCheckRepoBond->setObjectName(QStringLiteral("qryCheckRepoBond"));

    // The list takes a model of its own: the shown texts and the row colours.
    dsInfo = new TDataGridModel(queryInfo, this);
    // The template's cursor connection is cut before the grid takes the new model, and
    // BindGridCursor then ties the grid, the query and the new model together.
    disconnect(queryInfo, &TKwDataSet::CurrentChanged, dbgridEhInfo, nullptr);
    dbgridEhInfo->setModel(dsInfo);
    dbgridEhInfo->setItemDelegate(new TRowColourDelegate(dbgridEhInfo));
    BindGridCursor(dbgridEhInfo, queryInfo, dsInfo, &followList_);

    auto* info = tabInfo->layout();
    // The template's layout lets go of the grid first, because the grid moves into the upper half
    // of the splitter that takes its place.
    info->removeWidget(dbgridEhInfo);
    sptDetail = new QSplitter(Qt::Vertical, tabInfo);
    sptDetail->setObjectName(QStringLiteral("sptDetail"));
    info->addWidget(sptDetail);

    auto* top = new QWidget(sptDetail);
    auto* topBox = Column(top);
    pnlShow = new TPanel(top);
    pnlShow->setObjectName(QStringLiteral("pnlShow"));
    auto* boxes = new QHBoxLayout(pnlShow);
    boxes->setContentsMargins(4, 2, 4, 2);
    chkShowComplete = StatusBox(pnlShow, boxes, "chkShowComplete", "显示已完成", kComplete);
    chkShowModify = StatusBox(pnlShow, boxes, "chkShowModify", "显示已修改", kModify);
    chkShowCancel = StatusBox(pnlShow, boxes, "chkShowCancel", "显示已撤销", kCancel);
    chkShowRefused = StatusBox(pnlShow, boxes, "chkShowRefused", "显示已拒绝", kRefused);
    boxes->addStretch(1);
    topBox->addWidget(pnlShow);
    dbgridEhInfo->setParent(top);
    topBox->addWidget(dbgridEhInfo, 1);
    sptDetail->addWidget(top);

    auto* bottom = new QWidget(sptDetail);
    auto* bottomBox = Column(bottom);
    menLine = new TPlainMemo(bottom);
    menLine->setObjectName(QStringLiteral("menLine"));
    menLine->setReadOnly(true);
    menLine->setFixedHeight(48);  // two lines, as the memos of the other desks
    bottomBox->addWidget(menLine);
    sptRepoBond = new QSplitter(Qt::Vertical, bottom);
    sptRepoBond->setObjectName(QStringLiteral("sptRepoBond"));
    bottomBox->addWidget(sptRepoBond, 1);
    sptDetail->addWidget(bottom);

    pgcDetail = new TPageControl(sptRepoBond);
    pgcDetail->setObjectName(QStringLiteral("pgcDetail"));
    tsInquireResultDetail = pgcDetail->AddPage(QStringLiteral("询价结果"), QStringLiteral("tsInquireResultDetail"));
    tsInquireResultCheck = pgcDetail->AddPage(QStringLiteral("复核信息"), QStringLiteral("tsInquireResultCheck"));
    sptRepoBond->addWidget(pgcDetail);

    dsDetail = new TDataGridModel(qryDetail, this);
    auto* resultBox = Column(tsInquireResultDetail);
    auto* resultBar = new QHBoxLayout;
    resultBar->setContentsMargins(2, 2, 2, 2);
    TToolBar* tbrResult = nullptr;
    AddToolBarPanel(tsInquireResultDetail, resultBar, "pnlResultBar", tbrResult, "tbrResult");
    btnComplete = AddToolBarButton(tbrResult, "btnComplete", QStringLiteral("询价完成(&W)"));
    tbrResult->Relayout();
    tbrResult->setFixedWidth(btnComplete->sizeHint().width());
    resultBar->addStretch(1);
    resultBox->addLayout(resultBar);
    grdDetail = MakeDataGrid(tsInquireResultDetail, QStringLiteral("grdDetail"), GridOptions(dsDetail));
    resultBox->addWidget(grdDetail, 1);
    grdDetailFooter = new TGridFooter(grdDetail, tsInquireResultDetail);
    grdDetailFooter->setObjectName(QStringLiteral("grdDetailFooter"));
    // The footer asks for each column's text when it draws, so nothing is stored here;
    // queryInfoAfterScroll calls for a redraw when another inquiry is selected.
    grdDetailFooter->CellText = [this](int Logical) { return ResultFooterText(Logical); };
    resultBox->addWidget(grdDetailFooter);

    dsInquireCheck = new TDataGridModel(qryInquireCheck, this);
    auto* checkBox = Column(tsInquireResultCheck);
    auto* checkRow = new QHBoxLayout;
    pnlchkBoxes = new TPanel(tsInquireResultCheck);
    pnlchkBoxes->setObjectName(QStringLiteral("pnlchkBoxes"));
    auto* checkBoxes = new QHBoxLayout(pnlchkBoxes);
    checkBoxes->setContentsMargins(4, 2, 4, 2);
    chkShowPass = StatusBox(pnlchkBoxes, checkBoxes, "chkShowPass", "显示复核通过", QColor(0, 128, 0));
    chkShowRefuse = StatusBox(pnlchkBoxes, checkBoxes, "chkShowRefuse", "显示复核拒绝", QColor(255, 0, 0));
    checkRow->addWidget(pnlchkBoxes);
    checkRow->addStretch(1);
    TToolBar* tbrCheck = nullptr;
    pnlCheck = AddToolBarPanel(tsInquireResultCheck, checkRow, "pnlCheck", tbrCheck, "tbrCheck");
    btnOpenCheck = AddToolBarButton(tbrCheck, "btnOpenCheck", QStringLiteral("复核(&C)"));
    tbrCheck->Relayout();
    tbrCheck->setFixedWidth(btnOpenCheck->sizeHint().width());
    checkBox->addLayout(checkRow);
    dbgrInquireCheck = MakeDataGrid(tsInquireResultCheck, QStringLiteral("dbgrInquireCheck"), GridOptions(dsInquireCheck));
    checkBox->addWidget(dbgrInquireCheck, 1);

    pnlResultRepoBond = new TPanel(sptRepoBond);
    pnlResultRepoBond->setObjectName(QStringLiteral("pnlResultRepoBond"));
    pgResultRepoBond = new TPageControl(pnlResultRepoBond);
    pgResultRepoBond->setObjectName(QStringLiteral("pgResultRepoBond"));
    Column(pnlResultRepoBond)->addWidget(pgResultRepoBond);
    sptRepoBond->addWidget(pnlResultRepoBond);
    tabInquireRepoBond = pgResultRepoBond->AddPage(QStringLiteral("指令质押券"), QStringLiteral("tabInquireRepoBond"));
    tabResultRepoBond = pgResultRepoBond->AddPage(QStringLiteral("结果质押券"), QStringLiteral("tabResultRepoBond"));
    tsCheckRepoBond = pgResultRepoBond->AddPage(QStringLiteral("复核质押券"), QStringLiteral("tsCheckRepoBond"));
    // Makes the model, hands it out through the reference and builds its grid. The text function
    // keeps a copy of the pointer, not the reference, so it stays good after this function
    // returns. No direction is passed, since these rows are bonds and not trades.
    const auto mortgageGrid = [this](TTabSheet* Page, const char* Name, TKWQuery* Ds, TDataGridModel*& Model) {
        Model = new TDataGridModel(Ds, this);
        Model->Text = [Model](int Row, const QString& Field, const QString& Value) {
            return InquireDisplayText(TInquireGrid::Mortgage, Field, Value, QString(),
                                      [Model, Row](const QString& F) { return Model->Raw(Row, F); });
        };
        QTableView* g = MakeDataGrid(Page, QString::fromLatin1(Name), GridOptions(Model));
        Column(Page)->addWidget(g);
        return g;
    };
    dbgdInquireRepoBond = mortgageGrid(tabInquireRepoBond, "dbgdInquireRepoBond", kwqryInquireRepoBond, dsInquireRepoBond);
    dbgridResultRepoBond = mortgageGrid(tabResultRepoBond, "dbgridResultRepoBond", kwqryResultRepoBond, dsResultRepoBond);
    dbgrCheckRepoBond = mortgageGrid(tsCheckRepoBond, "dbgrCheckRepoBond", qryCheckRepoBond, dsCheckRepoBond);
    // Each grid shows its table's fields in the table's order; the others stay offered. The
    // account titles are set after the placing, which sets the table's own.
    const auto install = [](QTableView* Grid, TDataGridModel* Model, std::span<const TDataGridColumn> Columns) {
        ArrangeColumns(Grid, Columns, TOtherFields::Offered);
        InstallAccountColumns(Grid, Model, Columns);
    };
    install(dbgridEhInfo, dsInfo, kListColumns);
    install(grdDetail, dsDetail, kResultColumns);
    install(dbgrInquireCheck, dsInquireCheck, kResultColumns);
    for (auto [g, m] : {std::pair{dbgdInquireRepoBond, dsInquireRepoBond}, std::pair{dbgridResultRepoBond, dsResultRepoBond},
                        std::pair{dbgrCheckRepoBond, dsCheckRepoBond}})
        install(g, m, kMortgageColumns);

    // Shown texts by the instruction's direction; others' results red; check states coloured.
    const QString me = [] {
        QString op;
        GetOperatorNo(op);
        return op.trimmed();
    }();
    // A list of thousands of rows repeats its texts: each is made once per opening.
    dsInfo->Text = [this](int Row, const QString& Field, const QString& Value) -> std::optional<QString> {
        // Found by the direction's stored bytes, without making a text of them: a cell is asked
        // for on every paint. A row being edited has no stored bytes: its text, marked apart.
        QByteArrayView stored;
        std::pair<QString, QByteArray> key(Value, QByteArray());
        if (directionCol_ >= 0 && queryInfo->StoredBytesAt(Row, directionCol_, stored))
            key.second = QByteArray::fromRawData(stored.data(), stored.size()).trimmed();
        else if (directionCol_ >= 0)
            key.second = '\0' + queryInfo->TextAt(Row, directionCol_).trimmed().toUtf8();
        // The same number with another unit is another text, so the unit joins the key for this
        // field. The \1 keeps it apart from the direction bytes, so that no two pairs run together
        // into one key.
        if (Field == u"L_LEFT_TERM" && unitCol_ >= 0)
            key.second += '\1' + queryInfo->TextAt(Row, unitCol_).toUtf8();
        // The texts are kept per field under the address of the name's characters, which is
        // cheaper than comparing names on each paint. The entry holds a shared copy of the name;
        // when address or length differ, as for a new entry, it is emptied and taken over for the
        // present field.
        TFieldTexts& kept = listTexts_[Field.constData()];
        if (kept.field.constData() != Field.constData() || kept.field.size() != Field.size()) {
            kept.field = Field;
            kept.texts.clear();
        }
        auto& texts = kept.texts;
        if (const auto known = texts.constFind(key); known != texts.cend())
            return *known;
        const QString direction = directionCol_ >= 0 ? queryInfo->TextAt(Row, directionCol_).trimmed() : QString();
        const std::optional<QString> shown = InquireDisplayText(
            TInquireGrid::List, Field, Value, direction, [this, Row](const QString& F) { return dsInfo->Raw(Row, F); });
        // Up to here the key may still point into the query's own bytes, which is enough for the
        // lookup above. A stored key outlives them, so it needs its own copy, or it would dangle
        // once the query closes.
        key.second.detach();
        texts.insert(std::move(key), shown);
        return shown;
    };
    dsInfo->Colour = [this](int Row) { return ListColour(Row); };
    // Those shown by their value alone: each value's text found by its stored bytes, before a
    // text is made of them.
    const QStringList byValue = QString::fromLatin1(kListByValue).split(u' ');
    // A field belongs in this set only if its text does not depend on the rest of the row.
    // L_LEFT_TERM stays out because its text also takes the unit: one text per value would show
    // the first row's unit for the others.
    dsInfo->SetCaptionFields(QSet<QString>(byValue.cbegin(), byValue.cend()));
    // The direction comes from the list's selected row, not from the result row, so these texts
    // are right only while the results belong to that row. The check grid below works alike.
    dsDetail->Text = [this](int Row, const QString& Field, const QString& Value) {
        return InquireDisplayText(TInquireGrid::Result, Field, Value, Current(QStringLiteral("C_ENTRUST_DIRECTION")),
                                  [this, Row](const QString& F) { return dsDetail->Raw(Row, F); });
    };
    dsDetail->Colour = [this, me](int Row) {
        const QString op = dsDetail->Raw(Row, QStringLiteral("L_INQUIRE_OPERATOR")).trimmed();
        return op != me ? QColor(Qt::red) : QColor();
    };
    dsInquireCheck->Text = [this](int Row, const QString& Field, const QString& Value) {
        return InquireDisplayText(TInquireGrid::Check, Field, Value, Current(QStringLiteral("C_ENTRUST_DIRECTION")),
                                  [this, Row](const QString& F) { return dsInquireCheck->Raw(Row, F); });
    };
    dsInquireCheck->Colour = [this](int Row) {
        const QString s = dsInquireCheck->Raw(Row, QStringLiteral("C_STATUS")).trimmed();
        // Green and red match the two boxes above that grid. A record with status "1", which still
        // waits for its check, falls through to the invalid colour and keeps the normal text.
        return s == u"2" ? QColor(0, 128, 0) : s == u"3" ? QColor(Qt::red) : s == u"4" ? QColor(Qt::gray) : QColor();
    };

    // F5 is the frame's own.
    actRefresh = new QAction(this);
    actRefresh->setObjectName(QStringLiteral("actRefresh"));
    // The window clears the template's refresh key so that this one works: Qt treats a key claimed
    // by two active shortcuts as ambiguous and triggers neither action.
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    actRefresh->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actRefresh);

    // Wraps the handlers, because an exception must not leave a Qt slot. The cursor is restored in
    // case the error came while the wait cursor was set; with none set, the call does nothing.
    // Errors of other types are not caught here.
    const auto guarded = [](const std::function<void()>& Fn) {
        try {
            Fn();
        } catch (const KwError& e) {
            QApplication::restoreOverrideCursor();
            ShowErrorBox(e.message());
        }
    };
    connect(actRefresh, &QAction::triggered, this, [this, guarded] { guarded([this] { RefreshList(); }); });
    // A toggle rebuilds the condition and queries the list again at once. Code that sets one of
    // these boxes itself blocks its signals, as SetupFrame does.
    for (TKwCheckBox* b : {chkShowComplete, chkShowModify, chkShowCancel, chkShowRefused})
        connect(b, &QCheckBox::toggled, this, [this, guarded] { guarded([this] { ApplyStatusFilter(); }); });
    for (TKwCheckBox* b : {chkShowPass, chkShowRefuse})
        connect(b, &QCheckBox::toggled, this, [this, guarded] { guarded([this] { RefreshCheckList(); }); });
    // The template's own query, add, modify and delete (and the list's double click) do not
    // serve this list.
    disconnect(dbgridEhInfo, &QAbstractItemView::doubleClicked, this, nullptr);
    // The template's slots are taken off before the frame's own are connected, otherwise one click
    // would run both.
    for (TToolButton* b : {btnQuery, btnAdd, btnModify, btnDelete})
        disconnect(b, &QToolButton::clicked, this, nullptr);
    connect(btnQuery, &QToolButton::clicked, this, [this, guarded] { guarded([this] { btnQueryClick(); }); });
    connect(btnAdd, &QToolButton::clicked, this, [this, guarded] { guarded([this] { btnAddClick(); }); });
    connect(btnModify, &QToolButton::clicked, this, [this, guarded] { guarded([this] { btnModifyClick(); }); });
    connect(btnDelete, &QToolButton::clicked, this, [this, guarded] { guarded([this] { btnDeleteClick(); }); });
    connect(btnComplete, &QToolButton::clicked, this, [this, guarded] { guarded([this] { btnCompleteClick(); }); });
    connect(btnOpenCheck, &QToolButton::clicked, this, [this, guarded] { guarded([this] { dbgrInquireCheckDblClick(); }); });
    // A double click stands for the button that fits the grid: add in the list, modify in the
    // results, check in the check list. The first two test the button's state, so they cannot get
    // round the rules that disabled it.
    connect(dbgridEhInfo, &QAbstractItemView::doubleClicked, this, [this, guarded] {
        guarded([this] {
            if (Mode == u"1" && btnAdd->isEnabled())
                btnAddClick();
        });
    });
    connect(grdDetail, &QAbstractItemView::doubleClicked, this, [this, guarded] {
        guarded([this] {
            if (Mode == u"1" && btnModify->isEnabled())
                btnModifyClick();
        });
    });
    connect(dbgrInquireCheck, &QAbstractItemView::doubleClicked, this,
            [this, guarded] { guarded([this] { dbgrInquireCheckDblClick(); }); });
    BindLockColumn();
    SetupExport();
    connect(queryInfo, &TKwDataSet::CurrentChanged, this, [this, guarded] { guarded([this] { queryInfoAfterScroll(); }); });
    // Both steps follow the selected result: the first sets the modify and delete buttons by its
    // owner, the second loads its pledged bonds.
    connect(qryDetail, &TKwDataSet::CurrentChanged, this, [this, guarded] {
        guarded([this] {
            qryDetailAfterScroll();
            dsDetailDataChange();
        });
    });
    connect(qryInquireCheck, &TKwDataSet::CurrentChanged, this,
            [this, guarded] { guarded([this] { qryInquireCheckAfterScroll(); }); });
    BindGridCursor(grdDetail, qryDetail, dsDetail, &followList_);
    BindGridCursor(dbgrInquireCheck, qryInquireCheck, dsInquireCheck, &followList_);
    connect(pgcDetail, &QTabWidget::currentChanged, this, [this, guarded] { guarded([this] { pgcDetailChange(); }); });
    FocusedGrid = dbgridEhInfo;
}

// Collects what the statement builders need at the moment of the call. The mode and rights come
// from SetMode, the business date and amount style from SetupFrame, so both have to have set
// theirs before the values are of use.
TInquireListSettings TfmBankInquireResult::Settings() const
{
    TInquireListSettings s;
    s.Mode = Mode;
    s.CheckClasses = CheckClasses;
    s.CheckOwn = CheckOwn;
    s.AllInquiries = MenuRights.contains(QLatin1Char('3'));
    GetOperatorNo(s.OperatorNo);
    s.BusinessDate = BusinessDate;
    s.FaceValue = AmountStyle == u"1";
    // The limit is written for the column a.l_basecombi_id, so a statement that takes it in has to
    // give the table with that column the alias a.
    GetRightLimitSQL(s.RightLimit, QStringLiteral("a.l_basecombi_id"), QStringLiteral("3"), QStringLiteral("2"), QString());
    return s;
}

// Mode "1" is the entry mode with results, bonds and the entry buttons; the others show only the
// checking side. It has to run before SetupFrame, whose statements depend on the mode and rights
// read here.
void TfmBankInquireResult::SetMode(const QString& AMode)
{
    Mode = AMode;
    CheckClasses = GetSysParameterText(60037, QString());
    CheckOwn = GetSysParameterText(30301, QStringLiteral("0")).trimmed() == u"1";
    GetMenuRights(QStringLiteral("5910"), MenuRights);
    const auto show = [this](TPageControl* Pages, TTabSheet* Page, bool On) {
        Pages->setTabVisible(Pages->indexOf(Page), On);
    };
    // Hiding and choosing pages changes the current one, and pgcDetailChange would then query
    // while the window is still being set up.
    const QSignalBlocker quiet(pgcDetail);
    if (Mode == u"1") {
        pnlCheck->hide();
        show(pgcDetail, tsInquireResultDetail, true);
        show(pgResultRepoBond, tabResultRepoBond, true);
        show(pgResultRepoBond, tabInquireRepoBond, true);
        pgcDetail->SetActivePage(tsInquireResultDetail);
        // Checking needs both an inquiry whose class asks for it and the operator's right "5".
        // queryInfoAfterScroll repeats this test for the selected row, so what is set here lasts
        // only until the first one.
        const bool check = CheckRequired && MenuRights.contains(QLatin1Char('5'));
        show(pgcDetail, tsInquireResultCheck, check);
        show(pgResultRepoBond, tsCheckRepoBond, check);
    } else {
        show(pgcDetail, tsInquireResultDetail, false);
        show(pgResultRepoBond, tabResultRepoBond, false);
        show(pgResultRepoBond, tabInquireRepoBond, false);
        show(pgResultRepoBond, tsCheckRepoBond, true);
        show(pgcDetail, tsInquireResultCheck, true);
        pgcDetail->SetActivePage(tsInquireResultCheck);
        for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnModify, btnDelete, btnComplete})
            w->hide();
        pnlCheck->show();
    }
}

// Prepares the statements without opening the list. Amount style and business date come first
// because Settings copies both, and the condition comes last because it reads the boxes set just
// before.
void TfmBankInquireResult::SetupFrame(const QString&)
{
    // Nothing under way yet: no export, scroll or sheet filling.
    Exporting = InScroll = Filling = false;
    // Bond amounts in the unit the operator enters them in.
    GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("BondAmountInputStyle"), QStringLiteral("0"), AmountStyle);
    AmountStyle = AmountStyle.trimmed();
    // By default the list holds the instructions still valid on the business date.
    BusinessDate = GetSystemDate();
    // Kept as text because btnQueryClick later takes it out of the opened statement by an exact
    // match. The list statement has to carry it letter for letter, or the replacement finds
    // nothing.
    DefaultClause = DefaultValidDateClause(BusinessDate);
    // The instructions by the mode, the check rights and the operator's combinations.
    const TInquireListSettings s = Settings();
    ListSql = InquireListSql(s);
    queryInfo->SetSQLText(ListSql);
    // The selected instruction's results.
    qryDetail->SetSQLText(InquireResultSql(s));
    // The captions; results are checked on the window's own page, not through the frame's
    // requests; completed instructions shown at first.
    FRecordCaption = QStringLiteral("询价结果");
    pnlTitle->setText(QStringLiteral("交易员询价"));
    FDefaultInfoPrint.Title = QStringLiteral("交易员询价结果");
    FCheckEnabled = false;
    FCanOperate = true;
    FSearchEnabled = true;
    {
        // Without the blocker, ticking the box would run ApplyStatusFilter and query the list in
        // the middle of the setup.
        const QSignalBlocker quiet(chkShowComplete);
        chkShowComplete->setChecked(true);
    }
    chkShowRefused->hide();
    FocusedGrid = dbgridEhInfo;
    BuildExtraCondition();
}

// Opens the list with the given text and the values of Extra, whose parameters the text must name.
// An error goes on to the caller, and what follows the opening is then skipped.
void TfmBankInquireResult::OpenList(const QString& Sql)
{
    // In one step as the details: the list keeps its columns' order and hidden ones.
    Reopen(queryInfo, [&] {
        queryInfo->SetSQLText(Sql);
        BindParams(queryInfo, Extra);
        // The kept texts belong to the rows being replaced and go with them, so later paints
        // cannot show them for the new rows.
        listTexts_.clear();
    });
    // The positions are looked up after each opening, since they depend on the statement's fields.
    // A missing field gives -1, which the text function tests for.
    directionCol_ = Column(queryInfo, QStringLiteral("C_ENTRUST_DIRECTION"));
    unitCol_ = Column(queryInfo, QStringLiteral("C_LEFT_TERM_UNIT"));
    // Set only after a successful opening. The parameters stay as names in it, so btnQueryClick
    // can change the text and open it again with the same values.
    LastListStatement = Sql;
    TitleGrids();
}

// Opens the list again, returns to the row that was selected and loads its details once.
void TfmBankInquireResult::QueryData()
{
    // The template's wrap of the list (its filter and conditions), then the status filter.
    const TMgntBaseSqls& b = FBaseSqls;
    // "where 1 = 1" lets each added part be empty or begin with its own "and".
    const QString sql = QStringLiteral("select * from (") + ListSql + QStringLiteral(") where 1 = 1 ") + b.InfoFilter +
                        b.InfoCondition + Extra.Sql;
    // The row to come back to; one that went is ignored.
    const QString id = Current(QStringLiteral("L_INQUIRE_ID")), index = Current(QStringLiteral("L_MODIFY_INDEX"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Opening and searching move the cursor, and each move would reload every detail. The flag
    // holds them back until the row is found, and the one call of queryInfoAfterScroll at the end
    // does the work.
    InScroll = true;
    try {
        OpenList(sql);
        QApplication::restoreOverrideCursor();
    } catch (const KwError& e) {
        QApplication::restoreOverrideCursor();
        // After the message the method goes on, so details and buttons are brought in line with
        // whatever the list holds then.
        ShowMessageBox(QStringLiteral("err:") + e.message(), QStringLiteral("提示"));
    }
    if (!id.isEmpty() && HasRows(queryInfo)) {
        const int idCol = Column(queryInfo, QStringLiteral("L_INQUIRE_ID"));
        const int ixCol = Column(queryInfo, QStringLiteral("L_MODIFY_INDEX"));
        for (int r = 0; r < queryInfo->RecordCount(); ++r)
            if (queryInfo->TextAt(r, idCol).trimmed() == id && queryInfo->TextAt(r, ixCol).trimmed() == index) {
                // Record numbers begin at 1 and the loop at 0, so a match at r = 0 selects record
                // 1. Number and modify index must both match, or another version of the same
                // inquiry could be picked.
                queryInfo->SetRecNo(r + 1);
                break;
            }
    }
    InScroll = false;
    queryInfoAfterScroll();
    ApplyLockColumnSetting();
    UpdateButtons();
}

// Works from the selected row and the columns now present, so it is called again after each
// opening and each move. For class "a" the price column is titled as a lending rate.
void TfmBankInquireResult::TitleGrids()
{
    const QString amount = AmountStyle == u"1" ? QStringLiteral("券面金额(万元)") : QStringLiteral("询价数量(张)");
    const QString price = Current(QStringLiteral("C_BUSIN_CLASS")) == u"a" ? QStringLiteral("拆借利率")
                                                                           : QStringLiteral("询价价格");
    Retitle(dsInfo, "L_INQUIRE_AMOUNT", amount);
    for (TDataGridModel* m : {dsDetail, dsInquireCheck}) {
        Retitle(m, "L_AMOUNT", amount);
        Retitle(m, "EN_PRICE", price);
    }
    for (auto [m, g] : {std::pair{dsInquireRepoBond, dbgdInquireRepoBond}, std::pair{dsResultRepoBond, dbgridResultRepoBond},
                        std::pair{dsCheckRepoBond, dbgrCheckRepoBond}}) {
        const int i = Column(m->DataSet(), QStringLiteral("C_INVEST_TYPE"));
        // The flag comes from queryInfoAfterScroll. A bond query without that field gives -1 and
        // is passed over.
        if (i >= 0)
            g->setColumnHidden(i, !InvestTypeShown);
    }
    if (Mode == u"2" || GetSysParameterText(10502, QStringLiteral("0")).trimmed() == u"0") {
        const int i = Column(queryInfo, QStringLiteral("C_LOCK_FLAG"));
        if (i >= 0)
            dbgridEhInfo->setColumnHidden(i, true);
    }
}

// In mode "2" the lock column was already hidden when OpenList called TitleGrids. In the others
// the system parameter is read once more after the query.
void TfmBankInquireResult::ApplyLockColumnSetting()
{
    if (Mode == u"2")
        return;
    TitleGrids();
}

QString TfmBankInquireResult::Current(const QString& Field) const
{
    return Text(queryInfo, Field);
}

// The inquiry status is judged before the execute status: a cancelled inquiry, status "3", stays
// grey even if its execute status is "2". Each colour is that of the box which brings such rows
// in.
QColor TfmBankInquireResult::ListColour(int Row) const
{
    const QString status = dsInfo->Raw(Row, QStringLiteral("C_INQUIRE_STATUS")).trimmed();
    if (status == u"4")
        return kRefused;
    if (status == u"3")
        return kCancel;
    if (status == u"2")
        return kModify;
    if (dsInfo->Raw(Row, QStringLiteral("C_EXECUTE_STATUS")).trimmed() == u"2")
        return kComplete;
    return QColor();
}

// Sums only the amount column, and only for directions "3" and "4", the bond purchase and sale. An
// empty amount counts as 0: rows of 1000, nothing and 2500 give "3,500". Other columns get an
// empty text.
QString TfmBankInquireResult::ResultFooterText(int Logical) const
{
    const QString dir = Current(QStringLiteral("C_ENTRUST_DIRECTION"));
    if ((dir != u"3" && dir != u"4") || !HasRows(qryDetail) || Logical != Column(qryDetail, QStringLiteral("L_AMOUNT")))
        return QString();
    double sum = 0;
    for (int r = 0; r < qryDetail->RecordCount(); ++r)
        sum += qryDetail->TextAt(r, Logical).toDouble();
    return FormatFloatMask(sum, u"##,##0");
}

// Queries with Extra as it stands. Whoever changes a condition has to call BuildExtraCondition
// first, as ApplyStatusFilter does; F5 comes straight here and repeats the last filter.
void TfmBankInquireResult::RefreshList()
{
    QueryData();
    if (!HasRows(queryInfo)) {
        for (TKWQuery* q : {qryDetail, kwqryInquireRepoBond, kwqryResultRepoBond, qryCheckRepoBond})
            q->Close();
        menLine->clear();
    }
    UpdateButtons();
}

void TfmBankInquireResult::ApplyStatusFilter()
{
    BuildExtraCondition();
    RefreshList();
}

// Gathers the boxes, repo days and query condition into one input and keeps the outcome in Extra.
// A condition "l_fund_id|in|12#@" is cut at the "#" into the rows' text and the mixed types "@";
// without a "#" the mixed types are empty.
void TfmBankInquireResult::BuildExtraCondition()
{
    TInquireStatusInput in;
    in.FilterText = FBaseSqls.InfoFilter;
    in.ShowModify = chkShowModify->isChecked();
    in.ShowCancel = chkShowCancel->isChecked();
    in.ShowRefused = chkShowRefused->isChecked();
    in.ShowComplete = chkShowComplete->isChecked();
    in.RepoDays = RepoDays;
    in.Condition = QueryCondition.section(QLatin1Char('#'), 0, 0);
    in.MixedTypes = QueryCondition.section(QLatin1Char('#'), 1);
    Extra = InquireStatusCondition(in);
}

// The statement is built anew each time because the two boxes are part of it, not only of its
// parameters.
void TfmBankInquireResult::RefreshCheckList()
{
    Reopen(qryInquireCheck, [this] {
        qryInquireCheck->SetSQLText(InquireCheckSql(Settings(), chkShowPass->isChecked(), chkShowRefuse->isChecked()));
        qryInquireCheck->ParamByName(QStringLiteral("l_inquire_id")).Value =
            Current(QStringLiteral("L_INQUIRE_ID")).toLongLong();
    });
    TitleGrids();
    if (qryInquireCheck->IsEmpty())
        LoadCheckMortgageBonds(QStringLiteral("-1"), QStringLiteral("0"));
    qryInquireCheckAfterScroll();
}

// Takes the modify index as well, since the bonds belong to one version of the inquiry. An empty
// text would be bound as 0.
void TfmBankInquireResult::LoadInquiryMortgageBonds(const QString& InquireId, const QString& ModifyIndex)
{
    Reopen(kwqryInquireRepoBond, [&] {
        kwqryInquireRepoBond->SetSQLText(InquiryMortgageSql());
        kwqryInquireRepoBond->ParamByName(QStringLiteral("l_inquire_id")).Value = InquireId.toLongLong();
        kwqryInquireRepoBond->ParamByName(QStringLiteral("l_modify_index")).Value = ModifyIndex.toLongLong();
    });
    TitleGrids();
}

void TfmBankInquireResult::LoadResultMortgageBonds(const QString& ResultId)
{
    Reopen(kwqryResultRepoBond, [&] {
        kwqryResultRepoBond->SetSQLText(ResultMortgageSql());
        kwqryResultRepoBond->ParamByName(QStringLiteral("l_inquire_result_id")).Value = ResultId.toLongLong();
    });
    TitleGrids();
}

// A check record is bound by result number and modify id, where LoadResultMortgageBonds needs the
// result number alone.
void TfmBankInquireResult::LoadCheckMortgageBonds(const QString& ResultId, const QString& ModifyId)
{
    Reopen(qryCheckRepoBond, [&] {
        qryCheckRepoBond->SetSQLText(CheckMortgageSql());
        qryCheckRepoBond->ParamByName(QStringLiteral("l_inquire_result_id")).Value = ResultId.toLongLong();
        qryCheckRepoBond->ParamByName(QStringLiteral("l_modify_id")).Value = ModifyId.toLongLong();
    });
    TitleGrids();
}

// Brings everything below the list in line with the selected inquiry: results, bonds, check
// records, memo, titles and buttons. It has to be called by hand after the cursor was moved under
// InScroll, as QueryData does.
void TfmBankInquireResult::queryInfoAfterScroll()
{
    if (Exporting || InScroll)
        return;
    // Reopening the details sets off their own handlers while this runs. The flag refuses a second
    // entry here and tells qryDetailAfterScroll to leave the buttons alone while the results are
    // empty. It is cleared on an error too, or later moves would do nothing.
    InScroll = true;
    try {
        const bool rows = HasRows(queryInfo);
        const QString cls = Current(QStringLiteral("C_BUSIN_CLASS")), dir = Current(QStringLiteral("C_ENTRUST_DIRECTION"));
        // Whether the instruction's class asks for its results to be checked.
        CheckRequired = rows && InquireCheckRequired(cls, CheckClasses);
        // the results follow the instruction
        if (rows)
            Reopen(qryDetail, [this] {
                qryDetail->ParamByName(QStringLiteral("l_inquire_id")).Value =
                    Current(QStringLiteral("L_INQUIRE_ID")).toLongLong();
            });
        else
            qryDetail->Close();
        // A repo's mortgaged bonds, when the system shows them (not for class a); the check pages
        // only in the entry mode for one who may check.
        const bool repo = dir == u"5" || dir == u"6";
        // All four must hold: a selected row, a class other than "a", direction "5" or "6", and
        // the system parameter set to "1". Otherwise the whole bond panel is hidden.
        MortgagesShown = rows && cls != u"a" && repo && GetSysParameterText(10601, QStringLiteral("0")).trimmed() == u"1";
        InvestTypeShown = GetSysParameterText(40301, QStringLiteral("0")).trimmed() == u"1";
        pnlResultRepoBond->setVisible(MortgagesShown);
        if (MortgagesShown) {
            LoadInquiryMortgageBonds(Current(QStringLiteral("L_INQUIRE_ID")), Current(QStringLiteral("L_MODIFY_INDEX")));
            // The page comes forward only while the user moves in the list, so a reload from
            // elsewhere does not take away the bond page being read.
            if (dbgridEhInfo->hasFocus() && pgResultRepoBond->isTabVisible(pgResultRepoBond->indexOf(tabInquireRepoBond)))
                pgResultRepoBond->SetActivePage(tabInquireRepoBond);
        } else {
            kwqryInquireRepoBond->Close();
        }
        if (Mode == u"1") {
            // The right was read once in SetMode, but whether a check is needed changes with the
            // inquiry's class, so the pages are shown or hidden anew for each row.
            const bool check = CheckRequired && MenuRights.contains(QLatin1Char('5'));
            pgcDetail->setTabVisible(pgcDetail->indexOf(tsInquireResultCheck), check);
            pgResultRepoBond->setTabVisible(pgResultRepoBond->indexOf(tsCheckRepoBond), check && cls != u"a");
        }
        // The instruction's check records.
        if (rows)
            RefreshCheckList();
        // The instruction's other requirements under the list.
        menLine->setPlainText(rows ? QStringLiteral("其它要求：") + Current(QStringLiteral("VC_OTHER_CONDITION"))
                                   : QString());
        grdDetailFooter->update();
        TitleGrids();
        dsDetailDataChange();
        qryDetailAfterScroll();
        // Comes last on purpose. The handlers before it set buttons by the result's owner and the
        // check status, and this applies the rules of the inquiry itself over them where those
        // give an answer.
        UpdateButtons();
    } catch (...) {
        InScroll = false;
        throw;
    }
    InScroll = false;
}

// Only the trader who entered a result may change or delete it, and only while the inquiry has
// status "1" and is valid. A valid date equal to the business date still counts; an empty one
// reads as 0 and does not.
void TfmBankInquireResult::qryDetailAfterScroll()
{
    if (InScroll && !HasRows(qryDetail))
        return;
    QString me;
    GetOperatorNo(me);
    const bool own = HasRows(qryDetail) && Text(qryDetail, QStringLiteral("L_INQUIRE_OPERATOR")) == me.trimmed();
    const bool open = Current(QStringLiteral("C_INQUIRE_STATUS")) == u"1" &&
                      Current(QStringLiteral("L_VALID_DATE")).toInt() >= BusinessDate;
    btnModify->setEnabled(open && own);
    btnDelete->setEnabled(open && own);
}

// Loads the pledged bonds of the selected result. The direction is the result's own while the
// class is that of the inquiry, so the panel is shown here as well.
void TfmBankInquireResult::dsDetailDataChange()
{
    if (!pgcDetail->isTabVisible(pgcDetail->indexOf(tsInquireResultDetail)))
        return;
    const QString dir = Text(qryDetail, QStringLiteral("C_ENTRUST_DIRECTION"));
    if (!HasRows(qryDetail) || Current(QStringLiteral("C_BUSIN_CLASS")) == u"a" || (dir != u"5" && dir != u"6") ||
        GetSysParameterText(10601, QStringLiteral("0")).trimmed() != u"1") {
        // Closed so that the bonds of a result selected earlier do not stay on the page.
        kwqryResultRepoBond->Close();
        return;
    }
    pnlResultRepoBond->show();
    LoadResultMortgageBonds(Text(qryDetail, QStringLiteral("L_INQUIRE_RESULT_ID")));
    if (grdDetail->hasFocus())
        pgResultRepoBond->SetActivePage(tabResultRepoBond);
}

void TfmBankInquireResult::qryInquireCheckAfterScroll()
{
    // Adding, modifying and completing work on results, so they are switched off while another
    // page is in front.
    if (pgcDetail->ActivePage() != tsInquireResultDetail) {
        btnAdd->setEnabled(false);
        btnModify->setEnabled(false);
        btnComplete->setEnabled(false);
    }
    if (!pgcDetail->isTabVisible(pgcDetail->indexOf(tsInquireResultCheck)))
        return;
    if (!HasRows(qryInquireCheck)) {
        qryCheckRepoBond->Close();
    } else {
        const QString dir = Text(qryInquireCheck, QStringLiteral("C_ENTRUST_DIRECTION"));
        if (Text(qryInquireCheck, QStringLiteral("C_BUSIN_CLASS")) != u"a" && (dir == u"5" || dir == u"6") &&
            GetSysParameterText(10601, QStringLiteral("0")).trimmed() == u"1") {
            LoadCheckMortgageBonds(Text(qryInquireCheck, QStringLiteral("L_INQUIRE_RESULT_ID")),
                                   Text(qryInquireCheck, QStringLiteral("L_MODIFY_ID")));
            if (dbgrInquireCheck->hasFocus())
                pgResultRepoBond->SetActivePage(tsCheckRepoBond);
        } else {
            qryCheckRepoBond->Close();
        }
    }
    // Only a record with status "1" can be checked. With no record the status is empty, so the
    // button goes off as well.
    const bool waiting = Text(qryInquireCheck, QStringLiteral("C_STATUS")) == u"1";
    btnOpenCheck->setEnabled(waiting);
    // While the check page is in front, the delete button follows the check record; on the results
    // page its state is left to the results' own handler.
    if (pgcDetail->ActivePage() == tsInquireResultCheck)
        btnDelete->setEnabled(waiting);
}

// Reloads the page coming to the front and closes the bonds of the one left behind.
void TfmBankInquireResult::pgcDetailChange()
{
    if (pgcDetail->ActivePage() == tsInquireResultDetail) {
        if (HasRows(queryInfo))
            Reopen(qryDetail, [this] {
                qryDetail->ParamByName(QStringLiteral("l_inquire_id")).Value =
                    Current(QStringLiteral("L_INQUIRE_ID")).toLongLong();
            });
        else
            qryDetail->Close();
        // Focus is given before the bonds are loaded, because dsDetailDataChange brings the
        // results' bond page forward only when this grid has it.
        grdDetail->setFocus();
        dsDetailDataChange();
        qryCheckRepoBond->Close();
    } else {
        RefreshCheckList();
        dbgrInquireCheck->setFocus();
        kwqryResultRepoBond->Close();
    }
    UpdateButtons();
}

// Hands the state of the selected inquiry to InquireButtonRules and applies the answer. It may
// leave a button open.
void TfmBankInquireResult::UpdateButtons()
{
    TInquireButtonInput in;
    in.ListEmpty = !HasRows(queryInfo);
    in.ResultPage = pgcDetail->ActivePage() == tsInquireResultDetail;
    in.InquireStatus = Current(QStringLiteral("C_INQUIRE_STATUS"));
    in.ExecuteStatus = Current(QStringLiteral("C_EXECUTE_STATUS"));
    in.ValidDate = Current(QStringLiteral("L_VALID_DATE")).toInt();
    in.BusinessDate = BusinessDate;
    const TInquireButtons b = InquireButtonRules(in);
    const std::pair<TToolButton*, std::optional<bool>> states[] = {{btnAdd, b.Add},
                                                                   {btnModify, b.Modify},
                                                                   {btnDelete, b.Delete},
                                                                   {btnComplete, b.Complete},
                                                                   {btnOpenCheck, b.OpenCheck}};
    // A button without an answer keeps the state that the result and check handlers gave it;
    // setting it to false here would undo their work.
    for (const auto& [button, on] : states)
        if (on)
            button->setEnabled(*on);
}

void TfmBankInquireResult::btnQueryClick()
{
    // The kept condition, then after the "#" the mixed business types.
    QString condition = QueryCondition.section(QLatin1Char('#'), 0, 0);
    // Goes through the dialog unchanged and comes back behind the "#" of the new condition.
    const QString mixed = QueryCondition.section(QLatin1Char('#'), 1);
    TInquireQueryParams p;
    p.Kind = 0;
    p.Caption = QStringLiteral("银行间交易");
    p.CallerName = objectName();
    p.MixedTypes = mixed;
    QString days;
    // Cancel keeps everything.
    if (ShowInquireQueryDialog(condition, p, days) != 1)
        return;
    // The new condition and repo days filter the list.
    QueryCondition = condition;
    RepoDays = days;
    ApplyStatusFilter();
    // A date condition opens once without the default restriction.
    if (ConditionNamesDate(QueryCondition.section(QLatin1Char('#'), 0, 0))) {
        // ApplyStatusFilter has just opened the list, so this is the statement with the new
        // condition in it. Only this copy loses the default clause: ListSql keeps it, and the next
        // refresh brings it back.
        QString sql = LastListStatement;
        // A blank takes the clause's place, so that the words on either side do not run together.
        sql.replace(DefaultClause, QStringLiteral(" "));
        OpenList(sql);
        // This opening does not go through QueryData, so the details and buttons are brought in
        // line by hand.
        queryInfoAfterScroll();
        UpdateButtons();
    }
}

// ---- the window ----

namespace {

// One row of the detail sheet: the item is the name looked up among the filled values, the caption
// what stands beside it. The names must match those FillInquireDetail stores, or the cell has
// nothing to show.
struct SheetItem {
    const char* item;
    const char* caption;
};
// The cells of the two sheets: caption and the item its macro names.
const SheetItem kSheetHead[] = {
    {"VC_INQUIRE_TYPE", "询价类型"},  {"L_INQUIRE_ID", "询价序号"},
    {"L_MODIFY_INDEX", "修改次序"},   {"L_DATE", "下达日期"},
    {"L_VALID_DATE", "有效日期"},     {"L_FUND_ID", "基金"},
    {"VC_ASSET", "资产单元"},         {"L_BASECOMBI_ID", "组合"},
    {"C_INQUIRE_STATUS", "询价状态"}, {"C_DISPENSE_STATUS", "分发状态"},
    {"C_EXECUTE_STATUS", "执行状态"},
};
// Shown for kind "1" only; any other kind gets the repo items below.
const SheetItem kSheetBond[] = {
    {"C_ENTRUST_DIRECTION", "委托方向"},
    {"VC_BOND_CODE", "债券代码"},
    {"VC_BOND_NAME", "债券名称"},
    {"EN_EXIST_LIMITE", "债券期限"},
    {"EN_YEAR_RATE", "票面利率"},
    {"C_INTEREST_TYPE", "利率类型"},
    {"C_PAY_INTEREST_TYPE", "付息方式"},
    {"EN_PAY_INTEVAL", "付息间隔"},
    {"L_END_DATE", "到期日"},
    {"EN_AMOUNT", "券面金额(万元)"},
    {"L_SETTLE_SPEED", "清算速度"},
    {"L_LEFT_TERM", "剩余期限"},
    {"EN_PRICE1", "净价"},
    {"EN_PROFIT_RATIO", "收益率"},
};
const SheetItem kSheetRepo[] = {
    {"C_REPO_DIRECTION", "回购方向"},    {"L_MINREPO_DAYS", "回购天数下限"}, {"L_MAXREPO_DAYS", "回购天数上限"},
    {"L_REPO_SETTLE_SPEED", "清算速度"}, {"EN_REPO_RATIO", "回购利率"},      {"EN_REPO_AMOUNT", "回购金额(万元)"},
};
const SheetItem kSheetFoot[] = {
    {"VC_SUMMARY", "其它要求"},        {"L_DIRECT_OPERATOR", "下达人"},   {"L_DIRECT_TIME", "下达时间"},
    {"L_DISPENSE_OPERATOR", "分发人"}, {"L_DISPENSE_TIME", "分发时间"},   {"L_EXECUTE_OPERATOR", "执行人"},
    {"L_EXECUTE_TIME", "执行时间"},    {"L_CANCEL_OPERATOR", "撤销人"},   {"L_CANCEL_TIME", "撤销时间"},
    {"VC_PRINT_OPERATOR", "打印人"},   {"VC_PRINT_DATETIME", "打印时间"},
};

}  // namespace

// Shows the filled values as a two-column table and returns when the user closes it. The cells are
// read through ParseCellMacro, so the filling must be over before the call, or they would all be
// empty.
void ShowInquireDetailSheet(QWidget* Owner, const QString& Kind, const TBankInquireResult& Window)
{
    QDialog sheet(Owner);
    sheet.setObjectName(QStringLiteral("frmInquireDetailSheet"));
    sheet.setWindowTitle(Kind == u"1" ? QStringLiteral("债券询价指令明细") : QStringLiteral("回购询价指令明细"));
    auto* grid = new QTableWidget(&sheet);
    grid->setObjectName(QLatin1String(Kind == u"1" ? "kwpggdBondInquireDetail" : "kwpggdMortInquireDetail"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    // The row is added before its items, because QTableWidget takes items only within its present
    // size. For the same reason the column count is set before the first call.
    const auto add = [&](const QString& Caption, const QString& Item) {
        const int r = grid->rowCount();
        grid->setRowCount(r + 1);
        grid->setItem(r, 0, new QTableWidgetItem(Caption));
        grid->setItem(r, 1, new QTableWidgetItem(Window.ParseCellMacro(QStringLiteral("#MC"), Item)));
    };
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("内容")});
    const auto section = [&](const auto& Items) {
        for (const SheetItem& i : Items)
            add(QString::fromUtf8(i.caption), QString::fromLatin1(i.item));
    };
    section(kSheetHead);
    if (Kind == u"1")
        section(kSheetBond);
    else
        section(kSheetRepo);
    // The repo's bonds, one row each from row 22 of the sheet.
    for (int n = 22; Kind == u"2"; ++n) {
        // The bonds are numbered without gaps from 22, and the first missing code ends the loop:
        // with codes at 22, 23 and 25, only the first two are shown.
        QString code;
        if (!Window.fmInquireResult->DetailValueSet.GetValue(QStringLiteral("vc_report_code") + QString::number(n), code))
            break;
        const QString s = QString::number(n);
        add(QStringLiteral("质押券"), QString());
        // The row was added with an empty item; its text is now put together from fund,
        // combination, code, name, amount and ratio, parted by blanks.
        grid->item(grid->rowCount() - 1, 1)
            ->setText(Window.ParseCellMacro(QStringLiteral("#MC"), QStringLiteral("l_fund_id") + s) + QLatin1Char(' ') +
                      Window.ParseCellMacro(QStringLiteral("#MC"), QStringLiteral("l_basecombi_id") + s) + QLatin1Char(' ') +
                      code + QLatin1Char(' ') +
                      Window.ParseCellMacro(QStringLiteral("#MC"), QStringLiteral("vc_stock_name") + s) + QLatin1Char(' ') +
                      Window.ParseCellMacro(QStringLiteral("#MC"), QStringLiteral("l_mortagage_amount") + s) +
                      QLatin1Char(' ') + Window.ParseCellMacro(QStringLiteral("#MC"), QStringLiteral("en_ratio") + s));
    }
    if (Kind == u"2")
        add(QStringLiteral("质押券面总额(万元)"), QStringLiteral("EN_TOTAL_MORT_AMOUNT"));
    section(kSheetFoot);
    grid->resizeColumnsToContents();
    auto* box = new QVBoxLayout(&sheet);
    box->addWidget(grid);
    auto* close = new QPushButton(QStringLiteral("关闭"), &sheet);
    close->setObjectName(QStringLiteral("btnClose"));
    QObject::connect(close, &QPushButton::clicked, &sheet, &QDialog::accept);
    box->addWidget(close);
    sheet.resize(560, 640);
    sheet.exec();
}

// The frame has to exist before FormCreate, which gives it the mode, and FormCreate runs before
// InitTemplateFrames, because the frame's statements depend on that mode and its rights.
TBankInquireResult::TBankInquireResult(QWidget* Owner, const QString& Mode) : TfrmBaseMgntTemplateEx(Owner), FMode(Mode)
{
    setObjectName(QStringLiteral("BankInquireResult"));
    SetCaption(QStringLiteral("银行间询价结果"));
    resize(1090, 569);
    fmInquireResult = new TfmBankInquireResult(tbsBase);
    auto* box = new QVBoxLayout(tbsBase);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(fmInquireResult);
    SetBorderStyle(TFormBorderStyle::bsNone);
    // The frame's F5 serves; the template's refresh takes no key here.
    actRefresh->setShortcut(QKeySequence());
    FormCreate();
    InitTemplateFrames();
    // The frame keeps its own buttons.
    fmInquireResult->pnlQAMD->show();
    fmInquireResult->pnlMode->hide();
    for (TToolButton* b : {fmInquireResult->btnLogout, fmInquireResult->btnCheck, fmInquireResult->btnPreview,
                           fmInquireResult->btnExport, fmInquireResult->btnSelectFields})
        b->hide();
}

TBankInquireResult::~TBankInquireResult() = default;

// Gives the frame its mode and builds the list's pop-up with the one entry that opens the detail
// sheet.
void TBankInquireResult::FormCreate()
{
    fmInquireResult->SetMode(FMode);
    pmShowInquireDetail = new QMenu(this);
    pmShowInquireDetail->setObjectName(QStringLiteral("pmShowInquireDetail"));
    mnuShowInquireDetail = pmShowInquireDetail->addAction(QStringLiteral("查看指令明细(&Q)"));
    mnuShowInquireDetail->setObjectName(QStringLiteral("mnuShowInquireDetail"));
    // This action lies outside the frame's guarded handlers, so it catches the library's errors
    // itself.
    connect(mnuShowInquireDetail, &QAction::triggered, this, [this] {
        try {
            mnuShowInquireDetailClick();
        } catch (const KwError& e) {
            ShowErrorBox(e.message());
        }
    });
    // The checker's list has no pop-up.
    if (FMode != u"2") {
        QTableView* list = fmInquireResult->dbgridEhInfo;
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // For a scrolling view the signal gives the position within the viewport, so it is mapped
        // from there; mapping from the list itself would be off by the header and frame.
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& At) { pmShowInquireDetail->popup(list->viewport()->mapToGlobal(At)); });
    }
}

void TBankInquireResult::closeEvent(QCloseEvent* Event)
{
    fmInquireResult->FreeDetailPackage();
    TfrmBaseMgntTemplateEx::closeEvent(Event);
}

// Answers the sheet's cells from the frame's filled values. Another macro kind, or a call while
// the values are being filled, gives an empty text, so a half-filled set never reaches the sheet.
QString TBankInquireResult::ParseCellMacro(const QString& MacroKind, const QString& Item) const
{
    QString value;
    if (!fmInquireResult->Filling && MacroKind == u"#MC")
        fmInquireResult->DetailValueSet.GetValue(Item, value);
    return value;
}

// Checks the selected inquiry, fills its values and then shows the sheet.
void TBankInquireResult::mnuShowInquireDetailClick()
{
    TfmBankInquireResult* f = fmInquireResult;
    // A detail only for a selected bond, repo or lending instruction.
    if (!f->queryInfo->Active() || f->queryInfo->IsEmpty()) {
        ShowMessageBox(QStringLiteral("当前没有银行间的债券或质押式回购询价指令,无法显示明细!"), QStringLiteral("提示"));
        return;
    }
    // Derived from class and direction together: "1" leads to the bond sheet, "2" to the repo
    // sheet with its pledged bonds, and empty means that the inquiry has no sheet.
    const QString kind = InquireDetailKind(f->Current(QStringLiteral("C_BUSIN_CLASS")),
                                           f->Current(QStringLiteral("C_ENTRUST_DIRECTION")));
    if (kind.isEmpty()) {
        ShowMessageBox(QStringLiteral("当前选择的询价指令分类不正确,不属于债券、质押式回购或信用拆借询价!"),
                       QStringLiteral("提示"));
        return;
    }
    // The flag cleared however the filling ends.
    f->Filling = true;
    // The values are taken from the list's selected row through Current, field by field.
    try {
        FillInquireDetail(
            f->DetailValueSet, kind, [f](const QString& Field) { return f->Current(Field); }, f->BusinessDate);
    } catch (...) {
        f->Filling = false;
        throw;
    }
    // Has to be cleared before the sheet is built, since ParseCellMacro gives nothing while it is
    // set.
    f->Filling = false;
    ShowInquireDetailSheet(this, kind, *this);
}

}  // namespace bank
