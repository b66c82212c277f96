/*
 * Builds the risk setting window, with one page that lists rules for maintenance and one that
 * lists changes for review, and fills both from SQL put together at run time. On each page a radio
 * button picks a tree, the current node becomes a condition, the query behind the upper grid is
 * opened, and that list's current record decides which related rules the lower grid shows.
 * Construction makes the widgets and then reads rights and settings; the lists load from a message
 * posted by the first show, so nothing is queried before that. Cell texts go through memos kept
 * per list and column, which have to be dropped whenever a list is opened again. The rights
 * string, the threshold column mode and the flags that hold back queries are shared by both pages.
 */
#include "risk/rules/frmrisksetnew.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/ehlibkw.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/forms/windowmessages.h"
#include "framework/data/common/refnames.h"
#include "risk/dimensions/riskgrid.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/rules/frmriscqryset.h"
#include "risk/rules/frmriskparam.h"
#include "risk/rules/riskrows.h"
#include "risk/rules/riskset.h"
#include "risk/rules/risksetmodels.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace risk {

namespace {

// showEvent posts this number and event() recognises it; both pass it through WindowMessageType,
// so the two ends have to use the same constant.
constexpr int kLoadMessage = riskmsg::LoadRiskSet;

// The object name is more than a label: connectSignals hands it to btnCheckPassClick, which serves
// both the pass and the refuse button.
QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Returns the pointer in its own type, so that making, naming and storing an object fit in one
// expression. It serves widgets, queries and the timer alike.
template <class W>
W* Named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QTableView* Grid(QWidget* parent, const char* name)
{
    auto* g = Named(new QTableView(parent), name);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without tracking Qt reports mouse moves only while a button is held. The moves arrive at the
    // viewport, where eventFilter listens for the cell hints, so it needs the setting as well.
    g->setMouseTracking(true);
    g->viewport()->setMouseTracking(true);
    EnableGridSortMarking(g);
    return g;
}

// Reads the current record as text. A null or closed list and a missing column all give an empty
// string, which callers that need a number turn into 0.
QString Field(TKwDataSet* List, const char* Name)
{
    TKwField* f = List && List->Active() ? List->FindField(QString::fromLatin1(Name)) : nullptr;
    return f ? f->AsString() : QString();
}

// The three radio buttons and their trees of a page ("" the maintenance page, "Check" the
// review page's), stacked in Left.
void BuildTreeChoice(QWidget* Page, QVBoxLayout* Left, const QString& Prefix, QRadioButton* Radios[3], QTreeWidget* Trees[3])
{
    // The order type, fund, product is fixed: the page builders assign the filled arrays to their
    // members by position. With the prefix "Check", index 1 gives the names "rbCheckFund" and
    // "TreeCheckFundRisk".
    static const char* const kinds[] = {"Type", "Fund", "Product"};
    static const char* const captions[] = {"按类别维护", "按账户浏览", "按产品浏览"};
    // The buttons get a loop of their own so that they stand together above the trees. Being
    // children of one parent they exclude each other, which the reload methods rely on when they
    // test isChecked.
    for (int i = 0; i < 3; ++i) {
        Radios[i] = new QRadioButton(QString::fromUtf8(captions[i]), Page);
        Radios[i]->setObjectName(QStringLiteral("rb") + Prefix + QLatin1String(kinds[i]));
        Left->addWidget(Radios[i]);
    }
    // The trees share the remaining height equally, but ShowOnly leaves one of them visible, and
    // that one then takes all of it.
    for (int i = 0; i < 3; ++i) {
        Trees[i] = new QTreeWidget(Page);
        Trees[i]->setObjectName(QStringLiteral("Tree") + Prefix + QLatin1String(kinds[i]) + QStringLiteral("Risk"));
        Trees[i]->setHeaderHidden(true);
        Left->addWidget(Trees[i], 1);
    }
}

// Order and titles of the maintenance grid. ReviewColumns copies this list, so a column added here
// turns up on the review page too unless it is skipped there.
const std::vector<TDataGridColumn>& MaintainColumns()
{
    static const std::vector<TDataGridColumn> columns = {
        {.field = "l_serial_no", .title = "编号"},
        {.field = "c_risk_type", .title = "类型"},
        {.field = "l_company_no", .title = "模版"},
        {.field = "c_switch", .title = "启停"},
        {.field = "vc_summary", .title = "风控说明"},
        {.field = "l_level", .title = "优先级"},
        {.field = "c_layer", .title = "控制层次"},
        {.field = "vc_layer_names", .title = "层次名称"},
        {.field = "vc_effect_range", .title = "作用范围"},
        {.field = "c_compare_direction", .title = "比较方向"},
        {.field = "c_fund_collect", .title = "层次控制"},
        {.field = "c_stock_collect", .title = "证券控制"},
        {.field = "c_control_type", .title = "控制方式"},
        {.field = "en_valve1", .title = "阀值一"},
        {.field = "c_valve1_operation", .title = "操作(阀值一)"},
        {.field = "en_valve2", .title = "阀值二"},
        {.field = "c_valve2_operation", .title = "操作(阀值二)"},
        {.field = "en_valve3", .title = "阀值三"},
        {.field = "c_valve3_operation", .title = "操作(阀值三)"},
        {.field = "c_check_flag", .title = "复核状态"},
        {.field = "c_input_flag", .title = "操作类型"},
        {.field = "vc_remark", .title = "备注"},
        {.field = "l_modify_date", .title = "更新日期"},
        {.field = "l_modify_time", .title = "更新时间"},
        {.field = "l_modify_operator", .title = "操作人"},
    };
    return columns;
}

// The review list: the change's own columns, then the rule's as the maintenance list shows
// them (no template column, the states already in front), then who checked it and when.
const std::vector<TDataGridColumn>& ReviewColumns()
{
    static const std::vector<TDataGridColumn> columns = [] {
        // "Selected" is a constant 0 in the review SQL and KindText gives it no text. It stands
        // first, ahead of the columns that describe the change itself.
        std::vector<TDataGridColumn> c = {{.field = "Selected", .title = "选择"},
                                          {.field = "l_input_no", .title = "复核序号"},
                                          {.field = "c_input_flag", .title = "操作状态"},
                                          {.field = "c_check_flag", .title = "复核状态"}};
        for (const TDataGridColumn& m : MaintainColumns()) {
            const QLatin1String field(m.field);
            if (field == QLatin1String("l_company_no") || field == QLatin1String("c_check_flag") ||
                field == QLatin1String("c_input_flag"))
                continue;
            // The operator column is the one entry whose title differs from the maintenance list;
            // the others are taken over unchanged.
            c.push_back(field == QLatin1String("l_modify_operator") ? TDataGridColumn{.field = m.field, .title = "操作人员"}
                                                                    : m);
        }
        c.insert(c.end(), {{.field = "l_check_operator", .title = "复核人员"},
                           {.field = "l_check_date", .title = "复核日期"},
                           {.field = "l_check_time", .title = "复核时间"}});
        return c;
    }();
    return columns;
}

// Built anew at each call because the flags of the relation column depend on the argument: the
// maintenance page shows it, the review page hides it. The field name "ralation" is the alias
// written in BuildRelatedRulesSql, so both spellings must stay the same.
std::vector<TDataGridColumn> ContactColumns(bool LabelShown)
{
    return {
        {.field = "l_serial_no", .title = "编号"},
        {.field = "ralation", .title = "类型", .shown = LabelShown, .printed = LabelShown, .offered = LabelShown},
        {.field = "c_risk_type", .title = "风控类型"},
        {.field = "c_risk_grade", .title = "风控等级"},
        {.field = "c_switch", .title = "启用"},
        {.field = "vc_summary", .title = "风控说明"},
        {.field = "l_level", .title = "优先级"},
        {.field = "c_layer", .title = "控制层次"},
        {.field = "vc_layer_names", .title = "层次名称"},
        {.field = "vc_effect_range", .title = "作用范围"},
        {.field = "c_compare_direction", .title = "比较方向"},
        {.field = "c_fund_collect", .title = "层次控制"},
        {.field = "c_stock_collect", .title = "证券控制"},
        {.field = "en_valve1", .title = "阀值一"},
        {.field = "c_valve1_operation", .title = "阀值一操作"},
        {.field = "en_valve2", .title = "阀值二"},
        {.field = "c_valve2_operation", .title = "阀值二操作"},
        {.field = "en_valve3", .title = "阀值三"},
        {.field = "c_valve3_operation", .title = "阀值三操作"},
        {.field = "l_modify_date", .title = "修改日期"},
        {.field = "l_modify_time", .title = "修改时间"},
        {.field = "l_modify_operator", .title = "修改人"},
        {.field = "c_control_type", .title = "控制方式"},
        {.field = "vc_remark", .title = "备注"},
    };
}

// "###,##0.##"
QString GroupedNumber(double Value)
{
    return FormatFloatMask(Value, u"###,##0.##");
}

// Fields of a date or time, each of its width with zeros in front, between separators.
QString JoinedDigits(std::initializer_list<std::pair<int, int>> Fields, char Separator)
{
    // The parts of a date or time are never negative.
    char16_t out[32];
    // Counts the characters written so far; a separator goes in front of each field but the first.
    // Fields {9,2}, {5,2}, {0,2} with ':' give "09:05:00". Widths and separators together have to
    // fit the 32 characters of the buffer.
    qsizetype size = 0;
    for (const auto& [n, width] : Fields) {
        if (size > 0)
            out[size++] = char16_t(Separator);
        // An unsigned int has at most ten decimal digits. They come out lowest first and are
        // copied back in reverse below.
        char16_t digits[12];
        int count = 0;
        // The count == 0 test lets the loop run once for zero, which therefore yields the digit
        // "0" instead of nothing.
        for (unsigned rest = unsigned(n); count == 0 || rest > 0; rest /= 10)
            digits[count++] = char16_t(u'0' + rest % 10);
        // Zeros fill the gap between the digits found and the width: 7 in width 2 gets one zero. A
        // number wider than its width is written in full.
        for (int i = count; i < width; ++i)
            out[size++] = u'0';
        while (count > 0)
            out[size++] = digits[--count];
    }
    // The buffer has no terminator, so the length is passed. QString copies the characters, and
    // the local array may go.
    return QString(reinterpret_cast<const QChar*>(out), size);
}

// Keeps a code visible when no text is known for it, where an empty cell would hide that the rule
// holds a value at all.
QString CodeOr(const QString& Text, const QString& Code)
{
    return Text.isEmpty() ? Code : Text;
}

// Looks the code up in a short list in order. CodeOtherwise decides what an unlisted code shows:
// with the switch texts and false, "z" gives "停用" and "9" gives nothing; with true the "9" itself
// would appear.
QString MappedText(const QString& Code, std::initializer_list<std::pair<const char*, const char*>> Map, bool CodeOtherwise)
{
    // The texts are this file's literals: each is decoded once.
    static QHash<const char*, QString> decoded;
    for (const auto& [code, text] : Map)
        if (Code == QLatin1String(code)) {
            // The hash goes by the address of the text and not by its characters, so Map may hold
            // string literals only; a buffer whose address is used again would bring back the
            // earlier text. The hash is shared and has no lock, so this belongs to one thread.
            auto it = decoded.constFind(text);
            if (it == decoded.cend())
                it = decoded.insert(text, QString::fromUtf8(text));
            return *it;
        }
    return CodeOtherwise ? Code : QString();
}

}  // namespace

// The dictionary's text, empty when it has none; the cache is asked once per code and window.
QString TfrmRiskSetNew::DictionaryText(int Dictionary, const QString& Code) const
{
    if (Code.isEmpty())
        return QString();
    // A grid asks for every cell it paints: the lookup makes no key text.
    QHash<QString, QString>& texts = dictionaryTexts_[Dictionary];
    const auto it = texts.constFind(Code);
    if (it != texts.constEnd())
        return *it;
    // The lookup is asked to answer an unknown code with the code itself, so an answer equal to
    // the code is taken as "no text" and emptied. The empty result is stored too, which spares
    // asking again for unknown codes.
    QString text = DictionaryName(Dictionary, Code, TNameFallback::Code);
    if (text == Code)
        text.clear();
    texts.insert(Code, text);
    return text;
}

// Operator names are kept in captions_ under a prefixed key, so operator 1001 is found as
// "op|1001" and cannot meet another kind of key that happens to be the same number.
QString TfrmRiskSetNew::OperatorText(const QString& OperatorNo) const
{
    const QString key = QStringLiteral("op|") + OperatorNo;
    const auto it = captions_.constFind(key);
    if (it != captions_.constEnd())
        return *it;
    const QString text = OperatorName(OperatorNo, TNameFallback::Code);
    captions_.insert(key, text);
    return text;
}

// A range is a string of one-character codes, each translated on its own. If only "1" of the range
// "12" has a text, KeepCodes gives that text followed by ", 2", while without it the second part
// stays empty.
QString TfrmRiskSetNew::EffectRangeText(const QString& Range, bool KeepCodes) const
{
    // The two ways of treating unknown codes give different texts for the same range, hence a
    // cache for each.
    QHash<QString, QString>& known = rangeTexts_[KeepCodes ? 1 : 0];
    if (const auto it = known.constFind(Range); it != known.constEnd())
        return *it;
    QStringList parts;
    for (const QChar c : Range) {
        const QString text = DictionaryText(11005, QString(c));
        parts << (text.isEmpty() && KeepCodes ? QString(c) : text);
    }
    return *known.insert(Range, parts.join(QStringLiteral(", ")));
}

namespace {

}  // namespace

// ---- building the window ---------------------------------------------------------------

TfrmRiskSetNew::TfrmRiskSetNew(QWidget* owner, const QString& ModeText)
    : TKwForm(owner), FStartTick(double(QDateTime::currentMSecsSinceEpoch())), FModeText(ModeText)
{
    // sinceStart_ runs on for the life of the window and also dates the scroll moves for
    // tmrriskTimer. stopwatch_ is restarted by FormCreate, so its trace lines measure single
    // phases.
    sinceStart_.start();
    stopwatch_.start();
    // Has to exist before setupUi, because buildReviewPage installs it on the review model.
    reviewTicks_ = std::make_unique<TReviewTicks>();
    setupUi();
    FormCreate();
}

TfrmRiskSetNew::~TfrmRiskSetNew()
{
    // These two are freed by hand, and deleting a null pointer does nothing. The queries made in
    // setupUi are children of the window and go with it.
    delete QrySet;
    delete QryCheckSet;
}

// The order matters: the queries come first because the page builders wrap them in models, and
// connectSignals comes last because a grid gets the selection model it connects to only when its
// model is set.
void TfrmRiskSetNew::setupUi()
{
    setObjectName(QStringLiteral("frmRiskSetNew"));
    SetCaption(QStringLiteral("风险设置"));
    auto make = [this](const char* name) { return Named(new TKWQuery(this), name); };
    QryRiskData = make("QryRiskData");
    QryRiskContact = make("QryRiskContact");
    QryCheckRiskData = make("QryCheckRiskData");
    QryCheckRiskContact = make("QryCheckRiskContact");
    QryRiskInterface = make("QryRiskInterface");
    QryFundInterface = make("QryFundInterface");
    QryFree = make("QryFree");
    QryRiskSubData = make("QryRiskSubData");
    qryRiskDefine = make("qryRiskDefine");
    qryJudgeHaveWFH = make("qryJudgeHaveWFH");
    qryJudgeRelationRisk = make("qryJudgeRelationRisk");
    qryaccountgrouptype = make("qryaccountgrouptype");
    tmrrisk = Named(new QTimer(this), "tmrrisk");
    tmrrisk->setInterval(100);
    // ShowLevelImages takes entry level + 1, so the root shows the computer icon, the level below
    // it the folder and the next level the second file icon. The first entry only fills the place.
    for (const QStyle::StandardPixmap p :
         {QStyle::SP_FileIcon, QStyle::SP_ComputerIcon, QStyle::SP_DirIcon, QStyle::SP_FileIcon})
        ImageTree.push_back(style()->standardIcon(p));

    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(2, 2, 2, 2);
    PageControl1 = Named(new QTabWidget(Client()), "PageControl1");
    root->addWidget(PageControl1);
    tsRiskSet = buildMaintainPage();
    tsRiskCheck = buildReviewPage();
    PageControl1->addTab(tsRiskSet, QStringLiteral("风控设置"));
    PageControl1->addTab(tsRiskCheck, QStringLiteral("风控复核"));
    // Rule texts, layer names and titles read whole.
    for (QTableView* g : {ehGrdData, ehGridContact, ehGrdCheckData, DBGridEh1})
        KeepColumnsFitted(g);
    // The columns whose cells show a hint under the mouse. eventFilter compares the names without
    // regard to case, so the mixed spelling does no harm. A new name also needs a branch in
    // HintText unless it is an operation column.
    FHintColumns = {QStringLiteral("l_company_no"),       QStringLiteral("C_SWITCH"),
                    QStringLiteral("VC_EFFECT_RANGE"),    QStringLiteral("C_VALVE1_OPERATION"),
                    QStringLiteral("C_VALVE2_OPERATION"), QStringLiteral("C_VALVE3_OPERATION")};
    connectSignals();
    resize(1100, 680);
}

QWidget* TfrmRiskSetNew::buildMaintainPage()
{
    auto* page = Named(new QWidget(PageControl1), "tsRiskSet");
    auto* h = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    QRadioButton* radios[3];
    QTreeWidget* trees[3];
    BuildTreeChoice(page, left, QString(), radios, trees);
    // The assignment goes by position and must follow the order type, fund, product in which
    // BuildTreeChoice fills the arrays.
    std::tie(rbType, rbFund, rbProduct) = std::tie(radios[0], radios[1], radios[2]);
    std::tie(TreeTypeRisk, TreeFundRisk, TreeProductRisk) = std::tie(trees[0], trees[1], trees[2]);
    h->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    btnQuery = Button(page, "btnQuery", QStringLiteral("高级查询"));
    btnAdd = Button(page, "btnAdd", QStringLiteral("增加"));
    btnModi = Button(page, "btnModi", QStringLiteral("修改"));
    btndel = Button(page, "btndel", QStringLiteral("删除"));
    btnView = Button(page, "btnView", QStringLiteral("浏览"));
    BtnOutPut = Button(page, "BtnOutPut", QStringLiteral("导出"));
    btnSwitch = Button(page, "btnSwitch", QStringLiteral("风控总开关(停用)"));
    btnSelectFiled = Button(page, "btnSelectFiled", QStringLiteral("字段选择"));
    btnRiskAssetValue = Button(page, "btnRiskAssetValue", QStringLiteral("敞口维护"));
    for (QPushButton* b :
         {btnQuery, btnAdd, btnModi, btndel, btnView, BtnOutPut, btnSwitch, btnSelectFiled, btnRiskAssetValue})
        bar->addWidget(b);
    bar->addStretch();
    right->addLayout(bar);
    auto* split = new QSplitter(Qt::Vertical, page);
    ehGrdData = Grid(split, "ehGrdData");
    // The grid keeps this model for good; a new list reaches it by closing and opening QryRiskData
    // again. The selection model therefore stays the same, and with it the connection made in
    // connectSignals.
    dsRiskData = MakeRiskGridModel(QryRiskData, this);
    ehGrdData->setModel(dsRiskData);
    auto* lower = new QWidget(split);
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* switches = new QHBoxLayout;
    // The boxes stand over the related rules but change the query of the upper list: chkModel adds
    // the template rules stored under company -1, chkMode the changes awaiting review, and chkUse
    // keeps the rules whose switch is '1'.
    chkModel = Named(new QCheckBox(QStringLiteral("查看模板风控"), lower), "chkModel");
    chkMode = Named(new QCheckBox(QStringLiteral("显示未复核的风控"), lower), "chkMode");
    chkUse = Named(new QCheckBox(QStringLiteral("查看启用的风控"), lower), "chkUse");
    switches->addWidget(new QLabel(QStringLiteral("关联风控:"), lower));
    switches->addStretch();
    for (QCheckBox* c : {chkModel, chkMode, chkUse})
        switches->addWidget(c);
    lv->addLayout(switches);
    ehGridContact = Grid(lower, "ehGridContact");
    dsRiskContact = MakeRiskGridModel(QryRiskContact, this);
    ehGridContact->setModel(dsRiskContact);
    lv->addWidget(ehGridContact, 1);
    // A trace panel, hidden until a key combination in keyPressEvent shows it. The start-up
    // timings are written to it even while it is hidden, so they can be read afterwards.
    MemoSql = Named(new QPlainTextEdit(lower), "MemoSql");
    MemoSql->setVisible(false);
    lv->addWidget(MemoSql);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    right->addWidget(split, 1);
    h->addLayout(right, 4);
    return page;
}

QWidget* TfrmRiskSetNew::buildReviewPage()
{
    auto* page = Named(new QWidget(PageControl1), "tsRiskCheck");
    auto* h = new QHBoxLayout(page);
    auto* left = new QVBoxLayout;
    QRadioButton* radios[3];
    QTreeWidget* trees[3];
    BuildTreeChoice(page, left, QStringLiteral("Check"), radios, trees);
    std::tie(rbCheckType, rbCheckFund, rbCheckProduct) = std::tie(radios[0], radios[1], radios[2]);
    std::tie(TreeCheckTypeRisk, TreeCheckFundRisk, TreeCheckProductRisk) = std::tie(trees[0], trees[1], trees[2]);
    h->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    btnCheckQuery = Button(page, "btnCheckQuery", QStringLiteral("高级查询"));
    btnCheckView = Button(page, "btnCheckView", QStringLiteral("浏览"));
    BtnCheckOutPut = Button(page, "BtnCheckOutPut", QStringLiteral("导出"));
    btnCheckPass = Button(page, "btnCheckPass", QStringLiteral("复核通过"));
    btnCheckRefuse = Button(page, "btnCheckRefuse", QStringLiteral("复核拒绝"));
    btnSelectAll = Button(page, "btnSelectAll", QStringLiteral("全选"));
    btnReverseSelection = Button(page, "btnReverseSelection", QStringLiteral("反选"));
    for (QPushButton* b :
         {btnCheckQuery, btnCheckView, BtnCheckOutPut, btnCheckPass, btnCheckRefuse, btnSelectAll, btnReverseSelection})
        bar->addWidget(b);
    bar->addStretch();
    // Each box brings one state back into the list: OpenReviewList leaves out passed, invalid and
    // refused changes as long as their box is not ticked.
    chkChecked = Named(new QCheckBox(QStringLiteral("显示复核通过的记录"), page), "chkChecked");
    chkInvalid = Named(new QCheckBox(QStringLiteral("显示无效的记录"), page), "chkInvalid");
    chkRefused = Named(new QCheckBox(QStringLiteral("显示已拒绝的记录"), page), "chkRefused");
    for (QCheckBox* c : {chkChecked, chkInvalid, chkRefused})
        bar->addWidget(c);
    right->addLayout(bar);
    auto* split = new QSplitter(Qt::Vertical, page);
    ehGrdCheckData = Grid(split, "ehGrdCheckData");
    ehGrdCheckData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dsCheckRiskData = MakeRiskGridModel(QryCheckRiskData, this);
    // The ticks are held by reviewTicks_ and not by the query, so AfterReviewListOpened has to
    // clear them when a new list replaces the rows they belong to.
    reviewTicks_->Install(dsCheckRiskData);
    ehGrdCheckData->setModel(dsCheckRiskData);
    auto* lower = new QWidget(split);
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->addWidget(new QLabel(QStringLiteral("互斥风控:"), lower));
    DBGridEh1 = Grid(lower, "DBGridEh1");
    dsCheckRiskContact = MakeRiskGridModel(QryCheckRiskContact, this);
    DBGridEh1->setModel(dsCheckRiskContact);
    lv->addWidget(DBGridEh1, 1);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    right->addWidget(split, 1);
    h->addLayout(right, 4);
    return page;
}

void TfrmRiskSetNew::connectSignals()
{
    for (TDataGridModel* m : {dsRiskData, dsRiskContact, dsCheckRiskData, dsCheckRiskContact}) {
        // The pointer is copied into the function below, so each model goes on asking about its
        // own list after the loop has moved on.
        TKwDataSet* list = m->DataSet();
        // The list's own texts, kept by column (TListColumns): asked before any other.
        m->StoredText = [this, list](int row, int column, const QString&) -> std::optional<QString> {
            // The model calls this while Qt is painting, and Qt does not support exceptions that
            // leave a handler it has called. A KwError therefore becomes "no stored text".
            try {
                return GridText(list, row, column);
            } catch (const KwError&) {
                return std::nullopt;
            }
        };
    }
    // Odd record numbers (the first, third, ... row) are tinted.
    dsCheckRiskData->Background = [](int row, const QString&) { return row % 2 == 0 ? QColor(230, 250, 235) : QColor(); };
    // Goes by the stored code and not by the text shown. The states match the check boxes of this
    // page: '2' passed is green, '3' refused is red, '4' invalid is grey, and the rest stay black.
    dsCheckRiskData->Colour = [this](int row) {
        const QString flag = dsCheckRiskData->Raw(row, QLatin1StringView("c_check_flag"));
        if (flag == QLatin1String("2"))
            return QColor(Qt::darkGreen);
        if (flag == QLatin1String("3"))
            return QColor(Qt::red);
        if (flag == QLatin1String("4"))
            return QColor(128, 128, 128);
        return QColor(Qt::black);
    };
    for (QTableView* g : {ehGrdData, ehGridContact, ehGrdCheckData, DBGridEh1}) {
        // setItemDelegate does not take ownership; the delegate is freed because the grid is also
        // its parent.
        g->setItemDelegate(new TRiskSetDelegate(g));
        g->viewport()->installEventFilter(this);
    }
    // clicked is used and not toggled because setChecked does not emit it. FormCreate can thus
    // preset the buttons without starting a query.
    connect(rbType, &QRadioButton::clicked, this, [this] { rbTypeClick(); });
    connect(rbFund, &QRadioButton::clicked, this, [this] { rbFundClick(); });
    connect(rbProduct, &QRadioButton::clicked, this, [this] { rbProductClick(); });
    connect(rbCheckType, &QRadioButton::clicked, this, [this] { rbCheckTypeClick(); });
    connect(rbCheckFund, &QRadioButton::clicked, this, [this] { rbCheckFundClick(); });
    connect(rbCheckProduct, &QRadioButton::clicked, this, [this] { rbCheckProductClick(); });
    const auto onTree = [this](QTreeWidget* tree, auto loader, bool maintain) {
        // The signal also carries the previous node, which is dropped. The lambda keeps copies of
        // the loader and the flag, as onTree has returned long before a node is chosen.
        connect(tree, &QTreeWidget::currentItemChanged, this, [this, loader, maintain](QTreeWidgetItem* node) {
            // FTreeReady stays false until a type view has been shown once, so filling the first
            // tree does not open lists. The node is null when a tree loses its current item.
            if (!FTreeReady || !node)
                return;
            // Choosing a node on the maintenance page ends an advanced query. Otherwise
            // ReloadMaintainPage would run that query again instead of showing the node. The
            // review trees leave the flag alone.
            if (maintain)
                FRuleQueryActive = false;
            (this->*loader)(node);
        });
    };
    onTree(TreeTypeRisk, &TfrmRiskSetNew::ShowTypeNodeRules, true);
    onTree(TreeFundRisk, &TfrmRiskSetNew::ShowFundNodeRules, true);
    onTree(TreeProductRisk, &TfrmRiskSetNew::ShowProductNodeRules, true);
    onTree(TreeCheckTypeRisk, &TfrmRiskSetNew::ShowCheckTypeNodeRules, false);
    onTree(TreeCheckFundRisk, &TfrmRiskSetNew::ShowCheckFundNodeRules, false);
    onTree(TreeCheckProductRisk, &TfrmRiskSetNew::ShowCheckProductNodeRules, false);
    connect(chkMode, &QCheckBox::clicked, this, [this] { chkModeClick(); });
    connect(chkUse, &QCheckBox::clicked, this, [this] { chkModeClick(); });
    connect(chkModel, &QCheckBox::clicked, this, [this] { chkModelClick(); });
    for (QCheckBox* c : {chkChecked, chkInvalid, chkRefused})
        connect(c, &QCheckBox::clicked, this, [this] { chkCheckedClick(); });
    // A page change before LoadAfterShow must not query, since rights and base SQL are still being
    // set up. LoadAfterShow loads whichever page is current by itself.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        if (loaded_)
            PageControl1Change();
    });
    connect(btnQuery, &QPushButton::clicked, this, [this] { btnQueryClick(); });
    connect(btnRiskAssetValue, &QPushButton::clicked, this, [this] { btnRiskAssetValueClick(); });
    connect(btnCheckQuery, &QPushButton::clicked, this, [this] { btnCheckQueryClick(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(); });
    connect(btnModi, &QPushButton::clicked, this, [this] { btnModiClick(); });
    connect(btndel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnView, &QPushButton::clicked, this, [this] { OpenRuleEditor(true); });
    connect(ehGrdData, &QTableView::doubleClicked, this, [this] { ehGrdDataDblClick(); });
    connect(BtnOutPut, &QPushButton::clicked, this, [this] { BtnCheckOutPutClick(false); });
    connect(BtnCheckOutPut, &QPushButton::clicked, this, [this] { BtnCheckOutPutClick(true); });
    connect(btnSwitch, &QPushButton::clicked, this, [this] { btnSwitchClick(); });
    connect(btnSelectFiled, &QPushButton::clicked, this, [this] { ShowColumnChooser(ehGrdData, true, false); });
    connect(btnCheckView, &QPushButton::clicked, this, [this] { btnCheckViewClick(); });
    connect(ehGrdCheckData, &QTableView::doubleClicked, this, &TfrmRiskSetNew::ehGrdCheckDataDblClick);
    // One handler serves both decisions and tells them apart by object name, so renaming either
    // button changes what a click does.
    for (QPushButton* b : {btnCheckPass, btnCheckRefuse})
        connect(b, &QPushButton::clicked, this, [this, b] { btnCheckPassClick(b->objectName()); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { btnSelectAllClick(false); });
    connect(btnReverseSelection, &QPushButton::clicked, this, [this] { btnSelectAllClick(true); });
    connect(tmrrisk, &QTimer::timeout, this, [this] { tmrriskTimer(); });
    // The grids follow their lists' cursors and the other way round.
    const auto follow = [this](QTableView* grid, TKwDataSet* list, auto afterScroll) {
        // Grid rows count from 0 and records from 1, so row 4 moves the cursor to record 5. The
        // move is skipped when the cursor is already there, which keeps the two from answering
        // each other without end.
        connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [list](const QModelIndex& i) {
            if (i.isValid() && list->Active() && i.row() < list->RecordCount() && list->RecNo() != i.row() + 1)
                list->SetRecNo(i.row() + 1);
        });
        connect(list, &TKwDataSet::CurrentChanged, this, afterScroll);
    };
    follow(ehGrdData, QryRiskData, [this] {
        // Every move stamps the clock; the related list follows once the moves stop.
        FLastScrollTick = sinceStart_.elapsed();
        // Starting a running timer begins its interval again, so it cannot fire while moves keep
        // coming faster than 100 ms. The direct call below does something only if FContactDue is
        // already set, as it is just after a list was opened.
        tmrrisk->start();
        QryRiskDataAfterScroll();
    });
    // OpenReviewList moves the cursor inside BeginUpdate and EndUpdate and loads the related rules
    // itself at the end. Without this test those moves would each start a query.
    follow(ehGrdCheckData, QryCheckRiskData, [this] {
        if (!QryCheckRiskData->IsUpdating())
            OpenCheckContact();
    });
    // The two lower grids drive nothing further; they only need their list's cursor to follow the
    // selected row.
    follow(ehGridContact, QryRiskContact, [] {});
    follow(DBGridEh1, QryCheckRiskContact, [] {});
    ehGrdData->setContextMenuPolicy(Qt::CustomContextMenu);
    ehGrdCheckData->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives the requested point in viewport coordinates, so it is the
    // viewport and not the grid that has to map it to the screen.
    connect(ehGrdData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowParamPopup(false, ehGrdData->viewport()->mapToGlobal(p)); });
    connect(ehGrdCheckData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { ShowParamPopup(true, ehGrdCheckData->viewport()->mapToGlobal(p)); });
}

// ---- start-up --------------------------------------------------------------------------

void TfrmRiskSetNew::ehGrdDataDblClick()
{
    // A double click stands for the view button and respects its state, so it opens nothing when
    // that button is disabled.
    if (btnView->isEnabled())
        OpenRuleEditor(true);
}

void TfrmRiskSetNew::ehGrdCheckDataDblClick(const QModelIndex& At)
{
    // A double click on the "Selected" column does not open the viewer; other cells act like the
    // view button. The first two tests protect the Fields() call in the third.
    if (!QryCheckRiskData->Active() || At.column() >= QryCheckRiskData->FieldCount() ||
        QryCheckRiskData->Fields(At.column()).FieldName().compare(QLatin1String("Selected"), Qt::CaseInsensitive) != 0)
        btnCheckViewClick();
}

// Force writes to the panel even while it is hidden. Without it a line is dropped unless the panel
// is visible, so the SQL of a query can be seen only if the panel was open before.
void TfrmRiskSetNew::AddTraceLine(const QString& Text, bool Force)
{
    if (Force || MemoSql->isVisible())
        MemoSql->appendPlainText(Text);
}

void TfrmRiskSetNew::ShowQuerySql(const TKWQuery* Query)
{
    if (MemoSql->isVisible())
        MemoSql->appendPlainText(Query->SQLText());
}

void TfrmRiskSetNew::FormCreate()
{
    // restart() returns the time since the last start and begins again, so this line covers the
    // building of the widgets and the one at the end covers this method.
    AddTraceLine(QStringLiteral("窗体创建前: ") + QString::number(stopwatch_.restart()) + QStringLiteral("ms"), true);
    try {
        // The company number is needed just below for the product view and later in the list
        // queries; the operator number limits the account tree.
        GetCurrentCompanyNo(companyNo_);
        GetCurrentOperatorNo(operatorNo_);
        RestoreGridLayout(ehGrdData, QStringLiteral("riskdesk"), QStringLiteral("frmRiskNew_ehGrdData"));
        RestoreGridLayout(ehGrdCheckData, QStringLiteral("riskdesk"), QStringLiteral("frmRiskNew_ehGrdCheckData"));
        for (QTableView* g : {ehGrdData, ehGridContact, ehGrdCheckData, DBGridEh1}) {
            ResetThresholdColumns(g);
            WidenColumnsToFit(g);  // a stored width never cuts them
        }
        // Product browsing is offered on both pages only if the company record has ProductView set
        // to "1". A missing store, record or value counts as no. The inner block keeps the store
        // reference just as long as the record is read.
        bool productView = false;
        {
            TMemStoreRef<ICompanyinfo> companies("Companyinfo");
            const RCompanyinfo* company = companies.get() ? companies->GetCompany(companyNo_.toInt()) : nullptr;
            productView = company && company->ProductView && QLatin1String(company->ProductView) == QLatin1String("1");
        }
        rbProduct->setVisible(productView);
        rbCheckProduct->setVisible(productView);
        // One string holds two kinds of rights. Digits allow actions: '1' maintain, '2' export,
        // '4' master switch, '8' review. Letters name the risk types the operator may see. "18AF"
        // thus means maintain and review, with types A and F visible.
        GetMenuRights(QStringLiteral("6010"), FMenuRights);
        FTreeReady = false;
        FCurRiskType.clear();
        FCurAccountId.clear();
        FCanMaintain = FMenuRights.contains(QLatin1Char('1'));
        for (QPushButton* b : {btnAdd, btnModi, btndel})
            b->setEnabled(FCanMaintain);
        BtnOutPut->setEnabled(FMenuRights.contains(QLatin1Char('2')));
        BtnCheckOutPut->setVisible(FMenuRights.contains(QLatin1Char('2')));
        btnSwitch->setVisible(FMenuRights.contains(QLatin1Char('4')));
        FCanCheck = FMenuRights.contains(QLatin1Char('8'));
        btnCheckPass->setEnabled(FCanCheck);
        btnCheckRefuse->setEnabled(FCanCheck);
        // Without the review step the second page, the tab bar and the box for unreviewed rules
        // disappear. chkModeClick tests the flag as well, so the review tables stay out of the
        // maintenance list.
        FNeedCheck = GetSysParameter(30401, false).toBool();
        if (!FNeedCheck) {
            PageControl1->setTabVisible(1, false);
            PageControl1->tabBar()->setVisible(false);
            chkMode->setVisible(false);
        }
        // Only the type trees stay visible, which has to agree with the type buttons checked
        // further down.
        for (QTreeWidget* t : {TreeFundRisk, TreeProductRisk})
            t->setVisible(false);
        for (QTreeWidget* t : {TreeCheckFundRisk, TreeCheckProductRisk})
            t->setVisible(false);
        PageControl1->setCurrentWidget(tsRiskSet);
        FRuleQueryActive = false;
        rbType->setChecked(true);
        rbCheckType->setChecked(true);
        // An empty mode means the threshold columns are shown; "4" is the mode that hides them.
        FColumnMode.clear();
        // Lets the first opened list load its related rules at once, without waiting for the
        // timer.
        FContactDue = true;
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowMessageBox(QStringLiteral("打开风控设置界面失败!") + text);
        ShowDebugMessage(QStringLiteral("打开风控设置界面失败!\r\nError Message:") + text);
    }
    AddTraceLine(QStringLiteral("窗体创建后: ") + QString::number(stopwatch_.restart()) + QStringLiteral("ms"), true);
}

void TfrmRiskSetNew::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    // Qt sends a show event each time the window reappears, but the lists are to be loaded once.
    // The message is posted and not handled directly, so control returns to the event loop first;
    // the queue then owns and deletes the event.
    if (loaded_)
        return;
    AddTraceLine(QStringLiteral("窗体显示前: ") + QString::number(stopwatch_.elapsed()) + QStringLiteral("ms"), true);
    // The lists load once the window is on the screen.
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kLoadMessage)));
    AddTraceLine(QStringLiteral("窗体显示后: ") + QString::number(stopwatch_.elapsed()) + QStringLiteral("ms"), true);
}

bool TfrmRiskSetNew::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kLoadMessage)) {
        LoadAfterShow();
        return true;
    }
    return TKwForm::event(e);
}

void TfrmRiskSetNew::LoadAfterShow()
{
    // Two shows before the first message is handled leave two messages in the queue; the second
    // ends here.
    if (loaded_)
        return;
    // Set before the work and not after it, so that a message or page change arriving meanwhile
    // does not load twice. A failed load is therefore not repeated by showing the window again.
    loaded_ = true;
    try {
        QryFree->Close();
        // Two counts in one round trip: rules of this company stopped by the master switch, and
        // definitions that allow more than layer '1'. In SQL a null compared with '1' is not true,
        // so nvl makes a definition without layers count as layered.
        SetBoundSql(*QryFree,
                    QStringLiteral("select (select count(*) from triskcontrol where l_company_no = :company and "
                                   "c_switch = 'z') stopped, (select count(*) from triskdefine where "
                                   "nvl(vc_layers, ' ') <> '1') layered from dual"),
                    {{QStringLiteral("company"), companyNo_.toInt()}});
        QryFree->Open();
        if (QryFree->FieldByName(QStringLiteral("stopped")).AsInteger() > 0)
            FSwitchState = 1;
        UpdateSwitchCaption();
        const bool layered = QryFree->FieldByName(QStringLiteral("layered")).AsInteger() > 0;
        QryFree->Close();
        // ArrangeGrids reads this to hide the layer columns, so it has to be set before the first
        // list opens below.
        layersShown_ = layered;
        // Stays open after loading: LayerNamesText searches it for the name of a layer that
        // applies to the whole company, and gives no name while it is closed.
        qryaccountgrouptype->Close();
        qryaccountgrouptype->SetSQLText(QStringLiteral("select * from taccountgrouptype"));
        qryaccountgrouptype->Open();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowMessageBox(QStringLiteral("打开风控设置界面失败!") + text);
        ShowDebugMessage(QStringLiteral("打开风控设置界面失败!\r\nError Message:") + text);
    }
    // The maintenance page starts through chkModeClick and not through ReloadMaintainPage, because
    // FBaseSql is empty until chkModeClick has put it together.
    if (PageControl1->currentWidget() == tsRiskSet)
        chkModeClick();
    else
        ReloadReviewPage();
    AddTraceLine(QStringLiteral("查询数据: ") + QString::number(sinceStart_.elapsed()) + QStringLiteral("ms"), true);
}

void TfrmRiskSetNew::UpdateSwitchCaption()
{
    // The caption names the action on offer and not the present state: while rules are stopped,
    // state 1, the button offers to enable them.
    btnSwitch->setText(FSwitchState == 1 ? QStringLiteral("风控总开关(启用)") : QStringLiteral("风控总开关(停用)"));
}

void TfrmRiskSetNew::closeEvent(QCloseEvent* e)
{
    for (QTableView* g : {ehGrdData, ehGridContact, ehGrdCheckData, DBGridEh1})
        ResetThresholdColumns(g);
    SaveGridLayout(ehGrdData, QStringLiteral("riskdesk"), QStringLiteral("frmRiskNew_ehGrdData"));
    SaveGridLayout(ehGrdCheckData, QStringLiteral("riskdesk"), QStringLiteral("frmRiskNew_ehGrdCheckData"));
    TKwForm::closeEvent(e);
}

void TfrmRiskSetNew::keyPressEvent(QKeyEvent* e)
{
    // Keeps Ctrl, Alt and Shift and drops other flags such as the keypad's, which would make the
    // exact comparisons below fail.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (e->key() == Qt::Key_F5 && mods == Qt::NoModifier) {
        actRefreshExecute();
        return;
    }
    // Ctrl+F12 works only while one of the two type buttons has the focus, Ctrl+Alt+V whenever the
    // key reaches the window. Both show or hide the trace panel.
    const bool traceKey = (e->key() == Qt::Key_F12 && mods == Qt::ControlModifier &&
                           (rbType->hasFocus() || rbCheckType->hasFocus())) ||
                          (e->key() == Qt::Key_V && mods == (Qt::ControlModifier | Qt::AltModifier));
    if (traceKey) {
        MemoSql->setVisible(!MemoSql->isVisible());
        if (MemoSql->isVisible())
            MemoSql->raise();
        return;
    }
    TKwForm::keyPressEvent(e);
}

// ---- trees -------------------------------------------------------------------------------

TRiskNode TfrmRiskSetNew::NodeOf(QTreeWidgetItem* Node) const
{
    // The level is the number of parents: 0 for "show all", 1 for a type or an account, 2 for what
    // lies below. Type, subtype and account id come from the three data roles the tree builders
    // fill. Without a node the default record is returned.
    TRiskNode n;
    if (!Node)
        return n;
    for (QTreeWidgetItem* p = Node->parent(); p; p = p->parent())
        ++n.Level;
    n.RiskType = Node->data(0, Qt::UserRole).toString();
    n.SubType = Node->data(0, Qt::UserRole + 1).toString();
    n.AccountId = Node->data(0, Qt::UserRole + 2).toString();
    return n;
}

void TfrmRiskSetNew::BuildTypeTree(QTreeWidget* Tree)
{
    // A tree is built once and kept, so a later call costs nothing and the chosen node survives a
    // switch between views.
    if (Tree->topLevelItemCount() > 0)
        return;
    // This query is shared by the type trees and the account trees. It is opened once, stays open,
    // and is rewound with First() for each use.
    if (!QryRiskInterface->Active()) {
        QString letters;
        for (const QChar c : FMenuRights)
            if (c.isLetter())
                letters += c;
        // The letters of the rights string decide which types appear. Without any letter '#' is
        // searched, which matches no type named by a letter, so only the root remains.
        SetBoundSql(
            *QryRiskInterface,
            QStringLiteral("select c_risk_type, vc_risk_name, c_subtype, c_risk_type || '. ' || vc_risk_name "
                           "vc_caption from triskdefine where instr(:letters, c_risk_type) > 0 order by c_risk_type"),
            {{QStringLiteral("letters"), letters.isEmpty() ? QStringLiteral("#") : letters}});
        QryRiskInterface->Open();
    }
    auto* root = new QTreeWidgetItem(Tree, QStringList{QStringLiteral("全部显示")});
    for (QryRiskInterface->First(); !QryRiskInterface->Eof(); QryRiskInterface->Next()) {
        const QString type = QryRiskInterface->FieldByName(QStringLiteral("c_risk_type")).AsString();
        auto* node = new QTreeWidgetItem(
            root, QStringList{QryRiskInterface->FieldByName(QStringLiteral("vc_caption")).AsString()});
        node->setData(0, Qt::UserRole, type);
        // A type marked '1' here is split into absolute and ratio control. The children carry "1"
        // and "2", which NodeCondition compares with c_subtype of the rules.
        if (QryRiskInterface->FieldByName(QStringLiteral("c_subtype")).AsString() == QLatin1String("1")) {
            int sub = 1;
            for (const QString& caption : {QStringLiteral("绝对控制"), QStringLiteral("比例控制")}) {
                auto* child = new QTreeWidgetItem(node, QStringList{caption});
                child->setData(0, Qt::UserRole, type);
                child->setData(0, Qt::UserRole + 1, QString::number(sub++));
            }
        }
    }
    ShowLevelImages(Tree);
    root->setExpanded(true);
}

void TfrmRiskSetNew::BuildAccountTree(QTreeWidget* Tree, bool Products, bool RightsLimited)
{
    // QryRiskInterface must be open before accounts are added below, as its rows become the types
    // under each account. The callers see to this by calling BuildTypeTree first.
    if (Tree->topLevelItemCount() > 0)
        return;
    QString sql;
    TSqlBinds binds{{QStringLiteral("company"), companyNo_.toInt()}};
    if (Products) {
        sql = QStringLiteral("select l_group_id l_id, vc_group_name vc_name from taccountgroup where l_company_no = "
                             ":company and c_group_type = '4' and c_status = '1' order by l_group_id");
    } else {
        sql = QStringLiteral("select a.l_fund_id l_id, a.vc_fund_name vc_name from tfundinfo a where a.l_company_no = "
                             ":company and a.l_fund_id > 0 and a.c_fund_status = :status");
        // Bound here because only the account query has :status; the product query takes the
        // company alone.
        binds.append({QStringLiteral("status"), QString::fromLatin1(kActiveFundStatus)});
        // The maintenance page narrows the accounts to the operator's rights and the review page
        // does not. An empty limit or "0" adds no condition.
        if (RightsLimited) {
            QString limit;
            GetRightLimitSQL(limit, QStringLiteral("a.l_fund_id"), QStringLiteral("1"), QStringLiteral("12"), operatorNo_);
            if (!limit.trimmed().isEmpty() && limit.trimmed() != QLatin1String("0"))
                sql += QStringLiteral(" and (") + limit + QLatin1Char(')');
        }
        sql += QStringLiteral(" order by a.l_fund_id");
    }
    QryFundInterface->Close();
    SetBoundSql(*QryFundInterface, sql, binds);
    QryFundInterface->Open();
    int maxLen = 1;
    for (QryFundInterface->First(); !QryFundInterface->Eof(); QryFundInterface->Next())
        maxLen = std::max(maxLen, int(QryFundInterface->FieldByName(QStringLiteral("l_id")).AsString().size()));
    // Pads the numbers so that the names line up, to at most six characters. If the longest id is
    // "1203" the width is 5, and account "12" gets three spaces before the dash.
    const int width = std::min(maxLen + 1, 6);
    auto* root = new QTreeWidgetItem(Tree, QStringList{QStringLiteral("全部显示")});
    // Puts the risk types under an account. Each child carries the type and the account id, so a
    // node on level 2 says everything its condition needs. The loop runs over another query than
    // the one that lists the accounts, so neither disturbs the other.
    const auto addAccount = [&](const QString& id, const QString& caption) {
        auto* node = new QTreeWidgetItem(root, QStringList{caption});
        node->setData(0, Qt::UserRole + 2, id);
        for (QryRiskInterface->First(); !QryRiskInterface->Eof(); QryRiskInterface->Next()) {
            auto* child = new QTreeWidgetItem(
                node, QStringList{QryRiskInterface->FieldByName(QStringLiteral("vc_caption")).AsString()});
            child->setData(0, Qt::UserRole, QryRiskInterface->FieldByName(QStringLiteral("c_risk_type")).AsString());
            child->setData(0, Qt::UserRole + 2, id);
        }
    };
    // Id "0" stands for the whole company and is no stored account; NodeCondition recognises it
    // and looks for rules that apply to all.
    addAccount(QStringLiteral("0"), QStringLiteral("0").leftJustified(width, QLatin1Char(' ')) + QStringLiteral("-全公司"));
    for (QryFundInterface->First(); !QryFundInterface->Eof(); QryFundInterface->Next()) {
        const QString id = QryFundInterface->FieldByName(QStringLiteral("l_id")).AsString();
        addAccount(id, (id + QStringLiteral("     ")).left(width) + QLatin1Char('-') +
                           QryFundInterface->FieldByName(QStringLiteral("vc_name")).AsString());
    }
    ShowLevelImages(Tree);
    root->setExpanded(true);
}

void TfrmRiskSetNew::ShowLevelImages(QTreeWidget* Tree)
{
    // Nodes still to be visited, each with its level. The order of the visit does not matter, as
    // an icon depends on the level alone.
    std::vector<std::pair<QTreeWidgetItem*, size_t>> open;  // node, level
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        open.emplace_back(Tree->topLevelItem(i), 0);
    while (!open.empty()) {
        const auto [node, level] = open.back();
        open.pop_back();
        // The test allows for trees deeper than the icons: level 2 takes entry 3, the last one,
        // and level 3 would get an empty icon.
        node->setIcon(0, level + 1 < ImageTree.size() ? ImageTree[level + 1] : QIcon());
        for (int i = 0; i < node->childCount(); ++i)
            open.emplace_back(node->child(i), level + 1);
    }
}

namespace {

void ShowOnly(QTreeWidget* Shown, std::initializer_list<QTreeWidget*> All)
{
    for (QTreeWidget* t : All)
        t->setVisible(t == Shown);
    // A tree shown for the first time gets its root as current node. The signal is blocked because
    // the callers open the list themselves right afterwards, and the same query would otherwise
    // run twice.
    if (!Shown->currentItem() && Shown->topLevelItemCount() > 0) {
        const QSignalBlocker quiet(Shown);
        Shown->setCurrentItem(Shown->topLevelItem(0));
    }
}

}  // namespace

void TfrmRiskSetNew::rbTypeClick()
{
    // Override cursors form a stack, so this one needs exactly one restore. The handler below does
    // not rethrow, which lets both paths reach it at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (QryRiskInterface->Active() == false || TreeTypeRisk->topLevelItemCount() == 0) {
            TreeTypeRisk->setUpdatesEnabled(false);
            BuildTypeTree(TreeTypeRisk);
            TreeTypeRisk->setUpdatesEnabled(true);
        }
        // Comes before the list is opened, because it makes sure that the tree has a current node.
        ShowOnly(TreeTypeRisk, {TreeTypeRisk, TreeFundRisk, TreeProductRisk});
        ShowTypeNodeRules(TreeTypeRisk->currentItem());
        for (QPushButton* b : {btnAdd, btnModi, btndel})
            b->setEnabled(FCanMaintain);
        // Runs after the loop so that history mode has the last word and disables the buttons just
        // enabled.
        SetMaintainButtons(FHistoryMode);
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowMessageBox(QStringLiteral("显示风控设置时发生错误:") + text);
        ShowDebugMessage(QStringLiteral("显示风控设置时发生错误!") + text);
    }
    // Repeated for the case that building the tree failed while updates were off; the tree would
    // otherwise stay unpainted.
    TreeTypeRisk->setUpdatesEnabled(true);
    FTreeReady = true;
    QApplication::restoreOverrideCursor();
}

void TfrmRiskSetNew::ShowAccountView(bool Products)
{
    QTreeWidget* tree = Products ? TreeProductRisk : TreeFundRisk;
    try {
        // Opens the list of risk types that BuildAccountTree places under each account, so it has
        // to come first even though this tree is not shown.
        BuildTypeTree(TreeTypeRisk);
        BuildAccountTree(tree, Products, !Products);
        ShowOnly(tree, {TreeTypeRisk, TreeFundRisk, TreeProductRisk});
        ShowNodeRules(tree->currentItem(), Products ? 1 : 0);
        // Rules can be added, changed or deleted in the type view only. SetMaintainButtons keeps
        // to the same rule by testing rbType.
        for (QPushButton* b : {btnAdd, btnModi, btndel})
            b->setEnabled(false);
    } catch (const std::exception& e) {
        const QString text = (Products ? QStringLiteral("按产品浏览发生错误!") : QStringLiteral("按账户浏览发生错误!")) +
                             QString::fromUtf8(e.what());
        ShowDebugMessage(text);
        ShowMessageBox(text);
    }
}

void TfrmRiskSetNew::rbFundClick()
{
    ShowAccountView(false);
}

void TfrmRiskSetNew::rbProductClick()
{
    ShowAccountView(true);
}

void TfrmRiskSetNew::rbCheckTypeClick()
{
    try {
        BuildTypeTree(TreeTypeRisk);
        BuildTypeTree(TreeCheckTypeRisk);
        ShowOnly(TreeCheckTypeRisk, {TreeCheckTypeRisk, TreeCheckFundRisk, TreeCheckProductRisk});
        // The account views of this page switch both decision buttons off, so returning to the
        // type view has to restore them from the right.
        btnCheckPass->setEnabled(FCanCheck);
        btnCheckRefuse->setEnabled(FCanCheck);
        ShowCheckTypeNodeRules(TreeCheckTypeRisk->currentItem());
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowMessageBox(QStringLiteral("复核界面显示风控设置时发生错误:") + text);
        ShowDebugMessage(QStringLiteral("复核界面显示风控设置时发生错误!") + text);
    }
    FTreeReady = true;
}

void TfrmRiskSetNew::ShowReviewAccountView(bool Products)
{
    QTreeWidget* tree = Products ? TreeCheckProductRisk : TreeCheckFundRisk;
    try {
        BuildTypeTree(TreeTypeRisk);
        BuildAccountTree(tree, Products, false);
        ShowOnly(tree, {TreeCheckTypeRisk, TreeCheckFundRisk, TreeCheckProductRisk});
        // Changes are passed or refused in the type view only; browsing by account or product just
        // looks.
        btnCheckPass->setEnabled(false);
        btnCheckRefuse->setEnabled(false);
        OpenReviewList(NodeOf(tree->currentItem()), Products ? 1 : 0);
    } catch (const std::exception& e) {
        const QString text = (Products ? QStringLiteral("复核界面按产品浏览发生错误!") : QString()) +
                             QString::fromUtf8(e.what());
        ShowDebugMessage(text);
        ShowMessageBox(text);
    }
}

void TfrmRiskSetNew::rbCheckFundClick()
{
    ShowReviewAccountView(false);
}

void TfrmRiskSetNew::rbCheckProductClick()
{
    ShowReviewAccountView(true);
}

// ---- list queries -------------------------------------------------------------------------

QString TfrmRiskSetNew::GetFundWhereSqlByFundId(const QString& Id, int Kind, const QString& Alias)
{
    bool ok = false;
    // Only the parsed number goes into the SQL and not the text received. An id that is no number
    // is reported and then answered with a condition that filters nothing.
    const qint64 id = Id.trimmed().toLongLong(&ok);
    if (!ok) {
        const QString text = QStringLiteral("账户编号无效: ") + Id;
        ShowInfoBox(QStringLiteral("取账户条件时出现错误:") + text);
        WriteDebugLog(QStringLiteral("取账户条件时出现错误(GetFundWhereSqlByFundId)") + text);
        return QStringLiteral(" (1=1)");
    }
    // Item and list are both wrapped in commas, so whole ids are compared: ',12,' is found in
    // ',7,12,' but not in ',112,'.
    const QString item = QStringLiteral("',%1,'").arg(id);
    const auto holds = [&](const char* column, const QString& what) {
        return QStringLiteral("instr(',' || %1%2 || ',', %3) > 0").arg(Alias, QString::fromLatin1(column), what);
    };
    // Kind 1 looks for a product by its group id; any other kind looks for an account by its fund
    // id.
    const QString member = Kind == 1 ? QStringLiteral("g.l_group_id") : QStringLiteral("g.l_fund_id");
    // A rule matches by its layer. On layer 1 the account is listed or the rule holds for all
    // (-1), on layer 2 the account is listed, and on layer 4 one of the rule's groups contains it.
    // arg() with all texts at once fills the places in one pass, so a percent sign inside an
    // inserted text is not taken for a place.
    return QStringLiteral(" ((%6c_layer = '1' and (%1 or %2)) or (%6c_layer = '2' and %1) or (%6c_layer = '4' and exists "
                          "(select 1 from tgroupfundcombi g where %3 = %4 and %5))) ")
        .arg(holds("vc_fund_ids", item), holds("vc_fund_ids", QStringLiteral("',-1,'")), member, QString::number(id),
             holds("vc_layer_ids", QStringLiteral("',' || g.l_group_id || ','")), Alias);
}

// Limits lists to the risk types the operator may see, by the same letters as the tree, so "show
// all" cannot reach further than the tree does. The text begins with "and" because the base SQL
// ends in "where 1 = 1".
QString TfrmRiskSetNew::VisibilityCondition() const
{
    QString letters;
    for (const QChar c : FMenuRights)
        if (c.isLetter())
            letters += c;
    return QStringLiteral(" and instr(%1, c_risk_type) > 0")
        .arg(QuotedSql(letters.isEmpty() ? QStringLiteral("#") : letters));
}

// Belongs to the outermost select and brings its own "where". Templates are stored under company
// -1 and come in beside the company's own rules.
QString TfrmRiskSetNew::CompanyCondition(bool Templates) const
{
    const int company = companyNo_.toInt();
    return Templates ? QStringLiteral(" where (l_company_no = %1 or l_company_no = -1)").arg(company)
                     : QStringLiteral(" where (l_company_no = %1)").arg(company);
}

// Turns a node into a condition. Kind is negative for the type tree, 0 for accounts, 1 for
// products. Type F in the type tree gives a condition on c_risk_type alone; the same type under
// account 12 gives the account condition and the type. The root adds nothing.
QString TfrmRiskSetNew::NodeCondition(const TRiskNode& Node, int Kind) const
{
    if (Node.Level == 0)
        return QString();
    const QString type = QStringLiteral(" and c_risk_type = ") + QuotedSql(Node.RiskType);
    if (Kind < 0) {
        if (Node.Level == 1)
            return type;
        return type + QStringLiteral(" and c_subtype = ") + QuotedSql(Node.SubType);
    }
    // The whole company means the rules stored for all accounts or all layer ids, marked -1, and
    // not the rules of all accounts added up.
    const QString account = Node.AccountId == QLatin1String("0")
                                ? QStringLiteral(" and (vc_fund_ids = '-1' or VC_LAYER_IDS = '-1')")
                                : QStringLiteral(" and") + GetFundWhereSqlByFundId(Node.AccountId, Kind);
    return Node.Level == 1 ? account : account + type;
}

void TfrmRiskSetNew::OpenList(TKWQuery* Query, const QString& Sql)
{
    // The statement is traced before Open, so that with the panel visible the text of a failing
    // query is there too.
    Query->Close();
    Query->SetSQLText(Sql);
    ShowQuerySql(Query);
    Query->Open();
}

void TfrmRiskSetNew::OpenMaintainList(const QString& Sql)
{
    // Opening and rewinding the list fires the cursor signal several times. With the flag off
    // those calls of QryRiskDataAfterScroll return at once, and the single call at the end loads
    // the related rules.
    FContactAllowed = false;
    try {
        // The lower list belongs to a rule of the old list, so it is emptied first and shows
        // nothing wrong if the new query fails.
        QryRiskContact->Close();
        QryRiskData->SetQueryHis(FHistoryMode);
        OpenList(QryRiskData, Sql);
        AfterMaintainListOpened();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowDebugMessage(QStringLiteral("查询风控数据失败\r\nError Message:") + text + QStringLiteral("\r\nSql is:") + Sql);
        ShowMessageBox(QStringLiteral("查询风控数据失败!\r\nError Message:") + text);
    }
    // Reached after success and failure alike, since leaving the flag off would stop the lower
    // grid from following the cursor from then on.
    FContactAllowed = true;
    FContactDue = true;
    QryRiskDataAfterScroll();
}

void TfrmRiskSetNew::AfterMaintainListOpened()
{
    // FillLayerNames has to run straight after opening, as it also drops the column positions and
    // texts remembered from the former list.
    QryRiskData->BeginUpdate();
    FillLayerNames(QryRiskData);
    QryRiskData->First();
    QryRiskData->EndUpdate();
    // Collects the type F rules whose parameter of type '3' has the value '3'. ThresholdText shows
    // their thresholds in "万股" instead of the unit the row carries. The history tables are joined
    // on the date as well, because they hold a rule once per day.
    tenThousandShares_.clear();
    QryRiskSubData->Close();
    QryRiskSubData->SetQueryHis(FHistoryMode);
    QryRiskSubData->SetSQLText(
        FHistoryMode ? QStringLiteral("select distinct p.l_serial_no from thisriskcontrolparam p, thisriskcontrol r where "
                                      "p.l_serial_no = r.l_serial_no and p.l_date = r.l_date and r.c_risk_type = 'F' and "
                                      "p.c_param_type = '3' and p.vc_param_value = '3'")
                     : QStringLiteral("select distinct p.l_serial_no from triskcontrolparam p, triskcontrol r where "
                                      "p.l_serial_no = r.l_serial_no and r.c_risk_type = 'F' and p.c_param_type = '3' and "
                                      "p.vc_param_value = '3'"));
    QryRiskSubData->Open();
    for (QryRiskSubData->First(); !QryRiskSubData->Eof(); QryRiskSubData->Next())
        tenThousandShares_.insert(int(QryRiskSubData->Fields(0).AsInteger()));
    ArrangeGrids();
    if (QryRiskData->RecordCount() > 0)
        ehGrdData->selectRow(0);
}

void TfrmRiskSetNew::ArrangeGrids()
{
    // Runs after the lists are opened, as the columns to arrange are those of the open queries.
    ArrangeColumns(ehGrdData, MaintainColumns());
    ArrangeColumns(ehGridContact, ContactColumns(true));
    ArrangeColumns(ehGrdCheckData, ReviewColumns());
    ArrangeColumns(DBGridEh1, ContactColumns(false));
    // Without layered definitions the layer columns say nothing.
    for (QTableView* g : {ehGrdData, ehGridContact}) {
        TKwDataSet* list = ListOf(g);
        if (!list || !list->Active())
            continue;
        for (int i = 0; i < list->FieldCount(); ++i) {
            const QString f = list->Fields(i).FieldName();
            if (!layersShown_ && (f.compare(QLatin1String("vc_layer_names"), Qt::CaseInsensitive) == 0 ||
                                  f.compare(QLatin1String("vc_effect_range"), Qt::CaseInsensitive) == 0))
                g->horizontalHeader()->setSectionHidden(i, true);
        }
    }
    // SetThresholdColumns changes one grid and remembers the mode; here it reaches all four, on
    // top of the new arrangement. Grids whose list is closed are passed over.
    for (QTableView* g : {ehGrdData, ehGridContact, ehGrdCheckData, DBGridEh1})
        ApplyThresholdMode(FColumnMode, g);
}

void TfrmRiskSetNew::ShowNodeRules(QTreeWidgetItem* Node, int Kind)
{
    const TRiskNode n = NodeOf(Node);
    const QString mode = n.RiskType == QLatin1String("I") || n.RiskType == QLatin1String("J") ? QStringLiteral("4")
                                                                                              : QString();
    SetThresholdColumns(mode, ehGrdData);
    // Remembers where the user stands. The type tree always means the whole company, "0"; in the
    // account trees a type is known only on level 2.
    if (Kind < 0) {
        FCurRiskType = n.Level == 0 ? QString() : n.RiskType;
        FCurAccountId = QStringLiteral("0");
    } else {
        FCurRiskType = n.Level == 2 ? n.RiskType : QString();
        FCurAccountId = n.Level == 0 ? QStringLiteral("0") : n.AccountId;
    }
    // The pieces nest: the base SQL ends in "where 1 = 1" and takes the rights and node conditions
    // as further "and" terms, the whole is sorted and wrapped, and the company and switch
    // conditions go on the outer select. FBaseSql must have been set by chkModeClick.
    OpenMaintainList(QStringLiteral("select * from (") + FBaseSql + VisibilityCondition() + NodeCondition(n, Kind) +
                     QStringLiteral(" order by l_serial_no)") + CompanyCondition(chkModel->isChecked()) +
                     (chkUse->isChecked() ? QStringLiteral(" and C_SWITCH = '1'") : QString()));
}

void TfrmRiskSetNew::ShowTypeNodeRules(QTreeWidgetItem* Node)
{
    ShowNodeRules(Node, -1);
}

void TfrmRiskSetNew::ShowFundNodeRules(QTreeWidgetItem* Node)
{
    ShowNodeRules(Node, 0);
}

void TfrmRiskSetNew::ShowProductNodeRules(QTreeWidgetItem* Node)
{
    ShowNodeRules(Node, 1);
}

void TfrmRiskSetNew::chkModeClick()
{
    // The layer names are selected as an empty column because their text is made by LayerNamesOf
    // from the id columns of the same row. The same column text serves both halves of the union
    // below, which have to agree in number and order.
    const QString columns = RuleDisplayColumns() + QStringLiteral(", '' vc_layer_names");
    if (FHistoryMode) {
        FBaseSql = QStringLiteral("select * from (select ") + columns +
                   QStringLiteral(", '0' c_input_flag, '0' c_check_flag, 0 l_input_no from thisriskcontrol a left join "
                                  "toperator b on a.l_modify_operator = b.l_operator_no) where 1 = 1");
    } else if (chkMode->isChecked() && FNeedCheck) {
        // Settled rules without a waiting change, joined with the waiting changes themselves: if
        // rule 15 has one, its row comes from the review tables and the live row is left out.
        // l_input_no is 0 for settled rules and the change's number otherwise, which later decides
        // where BuildRelatedRulesSql looks.
        FBaseSql = QStringLiteral("select * from (select ") + columns +
                   QStringLiteral(", '0' c_input_flag, '0' c_check_flag, 0 l_input_no from triskcontrol a left join "
                                  "toperator b on a.l_modify_operator = b.l_operator_no where not exists (select 1 from "
                                  "tcheckriskcontrol x, tcheck y where x.l_input_no = y.l_input_no and y.c_check_flag = "
                                  "'1' and x.l_serial_no = a.l_serial_no) union all select ") +
                   columns +
                   QStringLiteral(", c.c_input_flag, c.c_check_flag, c.l_input_no from tcheckriskcontrol a join tcheck c "
                                  "on a.l_input_no = c.l_input_no left join toperator b on a.l_modify_operator = "
                                  "b.l_operator_no where c.c_check_flag = '1') where 1 = 1");
    } else {
        FBaseSql = QStringLiteral("select * from (select ") + columns +
                   QStringLiteral(", '0' c_input_flag, '0' c_check_flag, 0 l_input_no from triskcontrol a left join "
                                  "toperator b on a.l_modify_operator = b.l_operator_no) where 1 = 1");
    }
    // The SQL text itself has changed, so a refresh of the open query would not do; the current
    // view has to put its statement together again.
    ReloadMaintainPage();
}

void TfrmRiskSetNew::ReloadMaintainPage()
{
    // An advanced query takes precedence over the trees until a node is chosen. Without one the
    // checked radio button decides, with the account view as the last case.
    if (FRuleQueryActive)
        RunRuleQuery();
    else if (rbType->isChecked())
        rbTypeClick();
    else if (rbProduct->isChecked())
        rbProductClick();
    else
        rbFundClick();
}

void TfrmRiskSetNew::ReloadReviewPage()
{
    if (rbCheckType->isChecked())
        rbCheckTypeClick();
    else if (rbCheckProduct->isChecked())
        rbCheckProductClick();
    else
        rbCheckFundClick();
}

void TfrmRiskSetNew::chkModelClick()
{
    if (TreeTypeRisk->currentItem())
        ShowTypeNodeRules(TreeTypeRisk->currentItem());
}

void TfrmRiskSetNew::SetMaintainButtons(bool History)
{
    // Stored days are for reading only, so whatever would change a rule or mix in waiting changes
    // is switched off.
    if (History) {
        for (QWidget* w : std::initializer_list<QWidget*>{chkMode, btnAdd, btnModi, btndel, btnSwitch})
            w->setEnabled(false);
        return;
    }
    chkMode->setEnabled(FNeedCheck);
    btnSwitch->setEnabled(FMenuRights.contains(QLatin1Char('4')));
    // Having the right is not enough: the buttons work in the type view only, as in
    // ShowAccountView.
    for (QPushButton* b : {btnAdd, btnModi, btndel})
        b->setEnabled(FCanMaintain && rbType->isChecked());
}

void TfrmRiskSetNew::PageControl1Change()
{
    if (PageControl1->currentWidget() == tsRiskCheck) {
        // The review right is asked again on each visit to the page. The reload comes after the
        // buttons are set, so that an account view can switch them off again.
        FCanCheck = HasMenuRight(QStringLiteral("6010"), QStringLiteral("8"), false);
        btnCheckPass->setEnabled(FCanCheck);
        btnCheckRefuse->setEnabled(FCanCheck);
        ReloadReviewPage();
    } else {
        ReloadMaintainPage();
    }
}

void TfrmRiskSetNew::actRefreshExecute()
{
    // Runs the last statement again as it stands, whether a tree node or an advanced query made
    // it. Before the first list there is none, and nothing happens.
    if (QryRiskData->SQLText().trimmed().isEmpty())
        return;
    const QString sql = QryRiskData->SQLText();
    // The same guard as in OpenMaintainList: the related rules are loaded once at the end and not
    // on the cursor moves in between.
    FContactAllowed = false;
    try {
        QryRiskContact->Close();
        QryRiskData->Close();
        QryRiskData->Open();
        AfterMaintainListOpened();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        ShowDebugMessage(QStringLiteral("刷新数据失败\r\nError Message:") + text + QStringLiteral("\r\nSql is:") + sql);
        ShowMessageBox(QStringLiteral("刷新数据失败!\r\nError Message:") + text);
    }
    FContactAllowed = true;
    FContactDue = true;
    QryRiskDataAfterScroll();
}

void TfrmRiskSetNew::ReopenMaintainList()
{
    actRefreshExecute();
}

// ---- review list ------------------------------------------------------------------------

void TfrmRiskSetNew::OpenReviewList(const TRiskNode& Node, int Kind)
{
    const QString mode = Node.RiskType == QLatin1String("I") || Node.RiskType == QLatin1String("J") ? QStringLiteral("4")
                                                                                                    : QString();
    SetThresholdColumns(mode, ehGrdCheckData);
    // Put together once and kept, since nothing in it depends on the node or the boxes. Those
    // conditions are added to the copy below.
    if (FReviewBaseSql.isEmpty())
        FReviewBaseSql = QStringLiteral("select * from (select 0 Selected, c.l_input_no, c.c_input_flag, c.c_check_flag, "
                                        "c.l_check_operator, ") +
                         RuleDisplayColumns() +
                         QStringLiteral(", '' vc_layer_names, c.l_input_operator, c.l_check_date, c.l_check_time from "
                                        "tcheckriskcontrol a join tcheck c on a.l_input_no = c.l_input_no left join "
                                        "toperator b on a.l_modify_operator = b.l_operator_no) where 1 = 1");
    // Each box that is not ticked leaves its state out. With only the refused box ticked, '2' and
    // '4' are excluded and '3' stays beside the waiting changes.
    QString states;
    if (!chkChecked->isChecked())
        states += QStringLiteral(" and c_check_flag <> '2'");
    if (!chkRefused->isChecked())
        states += QStringLiteral(" and c_check_flag <> '3'");
    if (!chkInvalid->isChecked())
        states += QStringLiteral(" and c_check_flag <> '4'");
    const QString sql = QStringLiteral(" select * from ( ") + FReviewBaseSql + VisibilityCondition() +
                        NodeCondition(Node, Kind) + states + FReviewQueryCondition +
                        QStringLiteral(" order by l_input_no)") +
                        QStringLiteral(" where (l_company_no = %1 ) ").arg(companyNo_.toInt());
    try {
        QryCheckRiskContact->Close();
        // Cursor moves during an update do not load related rules, so the list can be opened,
        // rewound and selected without a query for each step.
        QryCheckRiskData->BeginUpdate();
        OpenList(QryCheckRiskData, sql);
        AfterReviewListOpened();
        QryCheckRiskData->EndUpdate();
    } catch (const std::exception& e) {
        // The failure may come before the update began or within it. The test ends the update only
        // if it is still open, which keeps begin and end in balance.
        if (QryCheckRiskData->IsUpdating())
            QryCheckRiskData->EndUpdate();
        const QString text = QString::fromUtf8(e.what());
        ShowDebugMessage(QStringLiteral("查询风控复核数据失败\r\nError Message:") + text + QStringLiteral("\r\nSql is:") +
                         sql);
        ShowMessageBox(QStringLiteral("查询风控复核数据失败!\r\nError Message:") + text);
    }
    // Made up for here in one call. It runs after a failure too and then clears the lower grid.
    OpenCheckContact();
}

void TfrmRiskSetNew::AfterReviewListOpened()
{
    // The ticks belong to the rows of the former list and would otherwise mark other changes.
    reviewTicks_->ClearSelection();
    FillLayerNames(QryCheckRiskData);
    ArrangeGrids();
    if (QryCheckRiskData->RecordCount() > 0) {
        QryCheckRiskData->First();
        ehGrdCheckData->selectRow(0);
    }
}

void TfrmRiskSetNew::OpenCheckContact()
{
    // Closed before the checks, so that an empty review list does not leave the rules of an
    // earlier change on show.
    QryCheckRiskContact->Close();
    if (!QryCheckRiskData->Active() || QryCheckRiskData->IsEmpty())
        return;
    const QString type = Field(QryCheckRiskData, "c_risk_type");
    SetThresholdColumns(type == QLatin1String("I") || type == QLatin1String("J") ? QStringLiteral("4") : QString(),
                        DBGridEh1);
    TSqlBinds binds;
    // The change's own number is passed, so the relations come from those submitted with the
    // change and not from the live ones.
    const QString sql = BuildRelatedRulesSql(Field(QryCheckRiskData, "l_input_no"), Field(QryCheckRiskData, "l_serial_no"),
                                             false, 0, binds);
    SetBoundSql(*QryCheckRiskContact, sql, binds);
    QryCheckRiskContact->Open();
    FillLayerNames(QryCheckRiskContact);
    ArrangeColumns(DBGridEh1, ContactColumns(false));
}

void TfrmRiskSetNew::ShowCheckTypeNodeRules(QTreeWidgetItem* Node)
{
    OpenReviewList(NodeOf(Node), -1);
}

void TfrmRiskSetNew::ShowCheckFundNodeRules(QTreeWidgetItem* Node)
{
    OpenReviewList(NodeOf(Node), 0);
}

void TfrmRiskSetNew::ShowCheckProductNodeRules(QTreeWidgetItem* Node)
{
    OpenReviewList(NodeOf(Node), 1);
}

// ---- grids: texts, layer names, threshold columns --------------------------------------

namespace {

// The ways a column's value becomes text. Outside this file the kinds travel as plain int, as the
// enum is local. A new kind needs an entry in KindOfField and a case in KindText, and one in
// KeptByValue if its text depends on more than its own value.
enum TCellKind : int {
    ckPlain,
    ckLayerNames,
    ckSelected,
    ckValveType,
    ckRange,
    ckDirection,
    ckOperation,
    ckSwitch,
    ckOperator,
    ckCollect,
    ckControl,
    ckGrade,
    ckLayer,
    ckInputFlag,
    ckCheckFlag,
    ckDate,
    ckTime,
    ckCompany,
    ckThreshold
};

// The name is lowered before the lookup, so the keys here must be written in lower case. Names not
// listed are shown as they are stored.
TCellKind KindOfField(const QString& Field)
{
    static const QHash<QString, TCellKind> kinds = {
        {QStringLiteral("vc_layer_names"), ckLayerNames},
        {QStringLiteral("selected"), ckSelected},
        {QStringLiteral("c_valve_type"), ckValveType},
        {QStringLiteral("vc_effect_range"), ckRange},
        {QStringLiteral("c_compare_direction"), ckDirection},
        {QStringLiteral("c_valve1_operation"), ckOperation},
        {QStringLiteral("c_valve2_operation"), ckOperation},
        {QStringLiteral("c_valve3_operation"), ckOperation},
        {QStringLiteral("c_switch"), ckSwitch},
        {QStringLiteral("l_modify_operator"), ckOperator},
        {QStringLiteral("l_check_operator"), ckOperator},
        {QStringLiteral("c_stock_collect"), ckCollect},
        {QStringLiteral("c_fund_collect"), ckCollect},
        {QStringLiteral("c_control_type"), ckControl},
        {QStringLiteral("c_risk_grade"), ckGrade},
        {QStringLiteral("c_layer"), ckLayer},
        {QStringLiteral("c_input_flag"), ckInputFlag},
        {QStringLiteral("c_check_flag"), ckCheckFlag},
        {QStringLiteral("l_modify_date"), ckDate},
        {QStringLiteral("l_date"), ckDate},
        {QStringLiteral("l_check_date"), ckDate},
        {QStringLiteral("l_modify_time"), ckTime},
        {QStringLiteral("l_check_time"), ckTime},
        {QStringLiteral("l_company_no"), ckCompany},
        {QStringLiteral("en_valve1"), ckThreshold},
        {QStringLiteral("en_valve2"), ckThreshold},
        {QStringLiteral("en_valve3"), ckThreshold},
    };
    return kinds.value(Field.toLower(), ckPlain);
}

// Texts that follow from the value alone, of columns whose values are few: a code, a flag,
// an operator, a day. Times and figures are nearly all different, so each is made anew.
bool KeptByValue(int Kind)
{
    // Layer names and thresholds also read other columns of the row, so their own value is no
    // sufficient key. The flag texts differ between lists, which does no harm because each list
    // has its own memos.
    return Kind != ckPlain && Kind != ckLayerNames && Kind != ckTime && Kind != ckThreshold;
}

// A memo holds the texts of a few hundred values; past that a column's values are no codes.
constexpr size_t kMemoLimit = 4096;

}  // namespace

// Open addressing with linear probing. The pointer returned is good until the next Insert or
// Clear, since growing moves the slots.
const QString* TfrmRiskSetNew::TTextMemo::Find(std::string_view Bytes) const
{
    if (slots_.empty())
        return nullptr;
    const std::size_t hash = qHash(QByteArrayView(Bytes.data(), qsizetype(Bytes.size())));
    // The mask replaces a division because the size is a power of two: it starts at 16 and
    // doubles. The search ends at a free slot, and there is one, because Insert keeps at least
    // half of them free.
    for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
        const Slot& s = slots_[i];
        if (!s.Used)
            return nullptr;
        if (s.Hash == hash && s.Bytes == Bytes)
            return &s.Text;
    }
}

const QString& TfrmRiskSetNew::TTextMemo::Insert(std::string_view Bytes, const QString& Text)
{
    // Grows before the table would be more than half full: with 16 slots the ninth entry brings
    // 32, and an empty memo starts at 16. The old slots are moved aside and entered again, as
    // their places depend on the size.
    if (2 * (used_ + 1) > slots_.size()) {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<std::size_t>(16, 2 * slots_.size())));
        // Reset because the entries below are counted again as they go in. They fit the doubled
        // table, so this inner Insert does not grow it once more.
        used_ = 0;
        for (Slot& s : old)
            if (s.Used)
                Insert(s.Bytes, s.Text);
    }
    const std::size_t hash = qHash(QByteArrayView(Bytes.data(), qsizetype(Bytes.size())));
    std::size_t i = hash & (slots_.size() - 1);
    // Stops at a free slot or at the same key. A key already present keeps its first text, and the
    // new one is ignored.
    while (slots_[i].Used && !(slots_[i].Hash == hash && slots_[i].Bytes == Bytes))
        i = (i + 1) & (slots_.size() - 1);
    Slot& s = slots_[i];
    if (!s.Used) {
        s = {hash, std::string(Bytes), Text, true};
        ++used_;
    }
    return s.Text;
}

void TfrmRiskSetNew::TTextMemo::Clear()
{
    slots_.clear();
    used_ = 0;
}

TfrmRiskSetNew::TListColumns& TfrmRiskSetNew::ColumnsOf(TKwDataSet* List) const
{
    // The columns the texts read beside their own and what each column shows, found once per
    // opening of the list.
    if (lastColumns_.first == List && lastColumns_.second->Fields == List->FieldCount())
        return *lastColumns_.second;
    // The address of the entry is kept in lastColumns_, because cells are asked for many times in
    // a row from one list. This needs a map whose entries stay in place when others are added.
    TListColumns& c = listColumns_[List];
    lastColumns_ = {List, &c};
    // A changed number of fields is the only sign of a new layout seen here. Another query with
    // the same number would go unnoticed, which is why FillLayerNames calls ForgetColumns after
    // each opening.
    if (c.Fields != List->FieldCount()) {
        // A column the query does not have is remembered as -1; the readers below take that for an
        // empty value.
        const auto index = [List](const char* name) {
            const TKwField* f = List->FindField(QString::fromLatin1(name));
            return f ? f->Index() : -1;
        };
        // Starting from a fresh record also drops the memos, whose texts belonged to the former
        // columns.
        c = TListColumns();
        c.Fields = List->FieldCount();
        c.SerialNo = index("l_serial_no");
        c.Unit = index("vc_unit");
        c.RiskType = index("c_risk_type");
        c.ValveType = index("c_valve_type");
        c.Layer = index("c_layer");
        c.FundIds = index("vc_fund_ids");
        c.LayerIds = index("vc_layer_ids");
        c.Kinds.resize(size_t(c.Fields));
        c.Texts.resize(size_t(c.Fields));
        c.Values.resize(size_t(c.Fields));
        for (int i = 0; i < c.Fields; ++i)
            c.Kinds[size_t(i)] = KindOfField(List->Fields(i).FieldName());
    }
    return c;
}

void TfrmRiskSetNew::ForgetColumns(TKwDataSet* List)
{
    // The remembered address would point to a freed entry after the erase below, so it goes too.
    if (lastColumns_.first == List)
        lastColumns_ = {nullptr, nullptr};
    listColumns_.erase(List);
}

QString TfrmRiskSetNew::ValueOf(TKwDataSet* List, int Row, int Column)
{
    return Column < 0 ? QString() : List->ValueAt(Row, Column).toString();
}

// Returns the text made earlier for the same stored bytes, or makes it. Comparing bytes spares the
// conversion of the value, which is only done inside make. Rows whose bytes cannot be had are made
// each time.
template <class Make>
QString TfrmRiskSetNew::KeptText(TKwDataSet* List, int Row, int Column, bool Shown, const Make& make) const
{
    QByteArrayView bytes;
    if (Column < 0 || !List->StoredBytesAt(Row, Column, bytes))
        return make();
    TListColumns& c = ColumnsOf(List);
    // The same bytes may have two texts, the one shown in the grid and the plain value, so the two
    // are kept in separate memos.
    TTextMemo& memo = (Shown ? c.Texts : c.Values)[size_t(Column)];
    const std::string_view key(bytes.data(), size_t(bytes.size()));
    if (const QString* text = memo.Find(key))
        return *text;
    const QString text = make();
    // Once the memo is full, new texts are still returned but no longer kept, which bounds the
    // memory for columns with many different values.
    return memo.Size() < kMemoLimit ? memo.Insert(key, text) : text;
}

QString TfrmRiskSetNew::ShortValueOf(TKwDataSet* List, int Row, int Column) const
{
    return KeptText(List, Row, Column, false, [&] { return ValueOf(List, Row, Column); });
}

// Compares the stored bytes with the code directly, for tests that run for each threshold cell.
// Missing columns and rows without stored bytes go through the ordinary value.
bool TfrmRiskSetNew::HoldsCode(TKwDataSet* List, int Row, int Column, const char* Code)
{
    QByteArrayView bytes;
    // A value longer than its field is cut when read: that one is read.
    if (Column >= 0 && List->StoredBytesAt(Row, Column, bytes) &&
        (List->Fields(Column).Size() <= 0 || bytes.size() <= List->Fields(Column).Size()))
        return bytes == Code;
    return ValueOf(List, Row, Column) == QLatin1String(Code);
}

// The grids' way to a text, by column number; CellText is the way by field name. Both end in
// KindText.
QString TfrmRiskSetNew::GridText(TKwDataSet* List, int Row, int Column) const
{
    const TListColumns& c = ColumnsOf(List);
    const int kind = Column >= 0 && Column < c.Fields ? c.Kinds[size_t(Column)] : int(ckPlain);
    // Handled apart because the text comes from three other columns and has a memo of its own
    // keyed by all three.
    if (kind == ckLayerNames)
        return LayerNamesOf(List, Row);
    // Wrapped in a function so that the value is fetched only when the memo has no text for it.
    const auto make = [&] { return KindText(kind, List, Row, List->ValueAt(Row, Column)); };
    return KeptByValue(kind) ? KeptText(List, Row, Column, true, make) : make();
}

// Names what a rule applies to. On layer 1 the account ids "101,205" become two names joined by a
// comma, and "-1" becomes the text for all accounts of the company.
QString TfrmRiskSetNew::LayerNamesText(const QString& Layer, const QString& Funds, const QString& Ids) const
{
    QString text;
    if (Layer == QLatin1String("1") && !Funds.isEmpty()) {
        if (Funds == QLatin1String("-1")) {
            text = QStringLiteral("公司所有账户");
        } else {
            QStringList parts;
            for (const QString& id : Funds.split(QLatin1Char(','), Qt::SkipEmptyParts))
                parts << FundName(id.trimmed().toInt());
            text = parts.join(QLatin1Char(','));
        }
    }
    // Layer ids take precedence: the account names found above are returned only when there are
    // none.
    if (Ids.isEmpty())
        return text;
    QStringList parts;
    if (Layer == QLatin1String("2")) {
        for (const QString& id : Ids.split(QLatin1Char(','), Qt::SkipEmptyParts))
            parts << AssetName(id.trimmed().toInt());
        return parts.join(QLatin1Char(','));
    }
    // Layers other than 2 hold group ids. A group without a name still adds an empty part, so the
    // places in the text match those in the list of ids.
    if (Ids != QLatin1String("-1")) {
        TMemStoreRef<IAccountgroup> groups("Accountgroup");
        for (const QString& id : Ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            QString name;
            if (groups.get())
                groups->GetGroupName(id.trimmed().toInt(), name);
            parts << name;
        }
        return parts.join(QLatin1Char(','));
    }
    // Left is "-1", which means all of a layer. The layer's own name comes from the table opened
    // in LoadAfterShow, searched by layer and c_risk = '1'.
    if (qryaccountgrouptype->Active() &&
        qryaccountgrouptype->Locate(QStringLiteral("c_risk_layer;c_risk"), QVariantList{Layer, QStringLiteral("1")}))
        return QStringLiteral("公司所有") + qryaccountgrouptype->FieldByName(QStringLiteral("vc_type_name")).AsString();
    return QString();
}

QString TfrmRiskSetNew::LayerNamesOf(TKwDataSet* List, int Row) const
{
    const TListColumns& c = ColumnsOf(List);
    if (c.Layer < 0 || c.FundIds < 0 || c.LayerIds < 0)
        return QString();
    // Only called when no name is stored for this combination, so rows with the same accounts cost
    // the lookups once.
    const auto make = [&] {
        return LayerNamesText(ValueOf(List, Row, c.Layer), ValueOf(List, Row, c.FundIds),
                              ValueOf(List, Row, c.LayerIds).trimmed());
    };
    // Many rules name the same accounts, units or groups: each set is named once.
    QByteArrayView layer, funds, ids;
    if (!List->StoredBytesAt(Row, c.Layer, layer) || !List->StoredBytesAt(Row, c.FundIds, funds) ||
        !List->StoredBytesAt(Row, c.LayerIds, ids))
        return make();
    // The three values are joined with a character between them that ids do not contain. Without
    // it "1" with "23" and "12" with "3" would give the same key.
    std::string key;
    key.reserve(size_t(layer.size() + funds.size() + ids.size() + 2));
    key.append(layer.data(), size_t(layer.size())).append(1, '\x01');
    key.append(funds.data(), size_t(funds.size())).append(1, '\x01');
    key.append(ids.data(), size_t(ids.size()));
    TTextMemo& names = ColumnsOf(List).LayerNames;
    if (const QString* text = names.Find(key))
        return *text;
    return names.Insert(key, make());
}

void TfrmRiskSetNew::FillLayerNames(TKwDataSet* List)
{
    // Has to happen after each opening, before a text is asked for, because the positions and
    // memos describe the former columns. It is done for a closed list as well.
    ForgetColumns(List);
    if (!List->Active())
        return;
    // The results are not used here. The loop fills the memo, so that painting and scrolling find
    // the names ready.
    for (int row = 0, count = List->RecordCount(); row < count; ++row)
        LayerNamesOf(List, row);
}

// Remembers the kind under the name as it was spelled, which saves lowering and looking up the
// same field name for each cell.
int TfrmRiskSetNew::KindOf(const QString& Field) const
{
    auto found = fieldKinds_.constFind(Field);
    if (found == fieldKinds_.constEnd())
        found = fieldKinds_.insert(Field, KindOfField(Field));
    return *found;
}

QString TfrmRiskSetNew::CellText(TKwDataSet* List, int Row, const QString& Field, const QVariant& Value) const
{
    return KindText(KindOf(Field), List, Row, Value);
}

QString TfrmRiskSetNew::KindText(int Kind, TKwDataSet* List, int Row, const QVariant& Value) const
{
    // Comes before the conversion to text, because ThresholdText needs the value itself to tell
    // null and figures apart.
    if (Kind == ckThreshold)
        return ThresholdText(List, Row, Value);
    // Whole numbers straight to their digits, as their general conversion would write them.
    const QString v = Value.typeId() == QMetaType::Int        ? QString::number(Value.toInt())
                      : Value.typeId() == QMetaType::LongLong ? QString::number(Value.toLongLong())
                                                              : Value.toString();
    if (Kind == ckPlain)
        return v;
    switch (Kind) {
    case ckLayerNames:
        return LayerNamesOf(List, Row);
    case ckSelected:
        // The constant 0 behind the tick column must not appear as a text.
        return QString();
    case ckValveType:
        return CodeOr(DictionaryText(11004, v), v);
    case ckRange:
        return EffectRangeText(v, true);
    case ckDirection:
        return CodeOr(DictionaryText(11009, v), v);
    case ckOperation:
        return CodeOr(DictionaryText(11006, v), v);
    case ckSwitch:
        return MappedText(v, {{"1", "是"}, {"2", "否"}, {"z", "停用"}}, false);
    case ckOperator:
        // An empty number and "0" stand for no operator and are shown as they are, without a
        // lookup.
        return v.isEmpty() || v == QLatin1String("0") ? v : OperatorText(v);
    case ckCollect:
        return MappedText(v, {{"0", "单独"}, {"1", "汇总"}, {"2", "单独/汇总"}}, false);
    case ckControl:
        return MappedText(
            v, {{"0", "所有"}, {"1", "证券"}, {"2", "证券类别"}, {"3", "维度"}, {"4", "股票池类型"}, {"5", "多维度"}}, true);
    case ckGrade:
        return MappedText(v, {{"1", "政策性"}, {"2", "契约性"}, {"3", "公司内部"}}, true);
    case ckLayer:
        return MappedText(v, {{"1", "账户"}, {"2", "单元"}, {"4", "产品"}}, true);
    case ckInputFlag:
    case ckCheckFlag: {
        // In the lists outside the review page '0' is the constant selected for settled rules and
        // reads "正常". In the review list the same code goes to the dictionary like the others.
        if (List != QryCheckRiskData && v == QLatin1String("0"))
            return QStringLiteral("正常");
        const QString text = DictionaryText(Kind == ckInputFlag ? 10054 : 10055, v);
        return text.isEmpty() ? v : text;
    }
    case ckDate: {
        // Only eight digits make a day; anything else, such as the 0 of a change not yet checked,
        // gives an empty cell.
        if (v.size() != 8)
            return QString();
        const QDate d = DateFromInt(v.toInt());
        return JoinedDigits({{d.year(), 4}, {d.month(), 2}, {d.day(), 2}}, '-');
    }
    case ckTime: {
        if (v.isEmpty())
            return QString();
        // An integer is used directly and spares reading back the text just made from it. A time
        // of 0 is still shown, unlike a day of 0.
        const QTime t = TimeFromInt(Value.typeId() == QMetaType::Int ? Value.toInt() : v.toInt());
        return JoinedDigits({{t.hour(), 2}, {t.minute(), 2}, {t.second(), 2}}, ':');
    }
    case ckCompany:
        // Company -1 marks a template, so this column answers yes or no instead of showing the
        // number.
        return v.isEmpty() ? QString() : (v == QLatin1String("-1") ? QStringLiteral("是") : QStringLiteral("否"));
    default:
        break;
    }
    return ThresholdText(List, Row, Value);
}

QString TfrmRiskSetNew::ThresholdText(TKwDataSet* List, int Row, const QVariant& Value) const
{
    // Tested first because a null would be read as the figure 0 and shown as a real threshold.
    if (Value.isNull())
        return QString();
    // A figure of the list needs no text of its own to be formatted.
    const bool figure = Value.metaType().id() == QMetaType::Double;
    const QString v = figure ? QString() : Value.toString();
    if (!figure && v.isEmpty())
        return QString();
    const TListColumns& c = ColumnsOf(List);
    // The unit comes from the same row; a list without that column gives an empty unit and shows
    // the bare figure.
    const QString unit = ShortValueOf(List, Row, c.Unit);
    bool number = figure;
    const double d = figure ? Value.toDouble() : v.toDouble(&number);
    // A text that is no number is shown as it stands, followed by the unit if there is one.
    if (!number)
        return unit.isEmpty() ? v : v + unit;
    // The rules gathered in AfterMaintainListOpened are given in "万股" whatever unit the row names,
    // unless their valve type is 3. Otherwise the figure takes the row's unit: 12500.5 with "万元"
    // reads "12,500.5万元".
    if (HoldsCode(List, Row, c.RiskType, "F") && !HoldsCode(List, Row, c.ValveType, "3") &&
        tenThousandShares_.contains(ValueOf(List, Row, c.SerialNo).toInt()))
        return GroupedNumber(d) + QStringLiteral("万股");
    return GroupedNumber(d) + unit;
}

// Takes the stored value and not the cell's text, and may word it differently: switch "1" is "是"
// in the cell and "启用" in the hint.
QString TfrmRiskSetNew::HintText(const QString& Field, const QString& Value) const
{
    const QString f = Field.toLower();
    if (IsField(f, "l_company_no"))
        return Value.isEmpty() ? QString() : (Value == QLatin1String("-1") ? QStringLiteral("是") : QStringLiteral("否"));
    if (IsField(f, "c_switch"))
        return MappedText(Value, {{"1", "启用"}, {"2", "未开启"}, {"z", "停用"}}, false);
    // Codes without a text are left out of the hint, whereas the cell keeps them.
    if (IsField(f, "vc_effect_range"))
        return EffectRangeText(Value, false);
    // Reached by the three operation columns. Any other name added to FHintColumns would be looked
    // up in their dictionary unless it gets a branch above.
    return DictionaryText(11006, Value);
}

void TfrmRiskSetNew::SetThresholdColumns(const QString& Mode, QTableView* Grid)
{
    const bool none = Mode == QLatin1String("4");
    // The only difference that counts is whether the thresholds are hidden, so equal states return
    // here and leave the columns alone.
    if (none == (FColumnMode == QLatin1String("4")))
        return;
    FColumnMode = Mode;
    ApplyThresholdMode(Mode, Grid);
}

void TfrmRiskSetNew::ApplyThresholdMode(const QString& Mode, QTableView* Grid)
{
    const bool none = Mode == QLatin1String("4");
    auto* model = dynamic_cast<TKwDataSetModel*>(Grid->model());
    TKwDataSet* list = model ? model->DataSet() : nullptr;
    // A closed list has no columns to work on. The mode is not lost, as ArrangeGrids applies it
    // again once a list is open.
    if (!list || !list->Active())
        return;
    // The operation of the third threshold is missing here on purpose of the loop below: it stays
    // visible and is retitled, since without thresholds it holds the operation for the risk as a
    // whole. With them its title follows the wording of the grid it stands in.
    static const QStringList hidden = {QStringLiteral("en_valve1"),          QStringLiteral("en_valve2"),
                                       QStringLiteral("en_valve3"),          QStringLiteral("c_compare_direction"),
                                       QStringLiteral("c_valve1_operation"), QStringLiteral("c_valve2_operation")};
    for (int i = 0; i < list->FieldCount(); ++i) {
        const QString f = list->Fields(i).FieldName().toLower();
        if (hidden.contains(f))
            Grid->horizontalHeader()->setSectionHidden(i, none);
        else if (IsField(f, "c_valve3_operation"))
            model->setHeaderData(i, Qt::Horizontal,
                                 none ? QStringLiteral("触险操作")
                                      : (Grid == ehGridContact || Grid == DBGridEh1 ? QStringLiteral("阀值三操作")
                                                                                    : QStringLiteral("操作(阀值三)")));
    }
}

// Shows the columns again without touching FColumnMode, so the mode in force is still known and
// the next ArrangeGrids brings it back.
void TfrmRiskSetNew::ResetThresholdColumns(QTableView* Grid)
{
    auto* model = dynamic_cast<TKwDataSetModel*>(Grid->model());
    TKwDataSet* list = model ? model->DataSet() : nullptr;
    if (!list || !list->Active())
        return;
    static const QStringList shown = {QStringLiteral("en_valve1"),          QStringLiteral("en_valve2"),
                                      QStringLiteral("en_valve3"),          QStringLiteral("c_compare_direction"),
                                      QStringLiteral("c_valve1_operation"), QStringLiteral("c_valve2_operation"),
                                      QStringLiteral("c_valve3_operation")};
    for (int i = 0; i < list->FieldCount(); ++i) {
        const QString f = list->Fields(i).FieldName().toLower();
        if (shown.contains(f))
            Grid->horizontalHeader()->setSectionHidden(i, false);
        if (IsField(f, "c_valve3_operation"))
            model->setHeaderData(i, Qt::Horizontal, QStringLiteral("操作(阀值三)"));
    }
}

// Null for a grid without a model or with one of another class; the callers test for it before
// they use the list.
TKwDataSet* TfrmRiskSetNew::ListOf(const QTableView* Grid) const
{
    auto* model = dynamic_cast<TKwDataSetModel*>(Grid->model());
    return model ? model->DataSet() : nullptr;
}

bool TfrmRiskSetNew::eventFilter(QObject* watched, QEvent* e)
{
    // Only moves over the grids' viewports matter here; other events go straight on to the base
    // class.
    if (e->type() != QEvent::MouseMove)
        return TKwForm::eventFilter(watched, e);
    for (QTableView* g : {ehGrdData, ehGridContact, ehGrdCheckData, DBGridEh1}) {
        if (watched != g->viewport())
            continue;
        TKwDataSet* list = ListOf(g);
        if (!list || !list->Active() || list->IsEmpty())
            break;
        // The event comes from the viewport, so its position is already in the coordinates that
        // indexAt expects.
        const QPoint pos = static_cast<QMouseEvent*>(e)->position().toPoint();
        const QModelIndex index = g->indexAt(pos);
        if (!index.isValid() || index.column() >= list->FieldCount())
            break;
        const QString field = list->Fields(index.column()).FieldName();
        bool hinted = false;
        for (const QString& h : FHintColumns)
            hinted = hinted || h.compare(field, Qt::CaseInsensitive) == 0;
        if (!hinted) {
            // Removes the text of the cell left behind, which would otherwise show over columns
            // that have no hint. Forgetting the index lets the same cell give its hint again on
            // return.
            g->setToolTip(QString());
            lastHint_ = QPersistentModelIndex();
            break;
        }
        // A cell is read once, when the mouse comes into it.
        if (lastHintGrid_ == g && lastHint_ == index)
            break;
        lastHintGrid_ = g;
        // Kept as a persistent index, so it stays with its cell when rows move and becomes invalid
        // when the model is reset.
        lastHint_ = index;
        const QString hint = HintText(field, list->ValueAt(index.row(), index.column()).toString());
        g->setToolTip(hint);
        QToolTip::showText(g->viewport()->mapToGlobal(pos), hint, g->viewport());
        break;
    }
    // The move is passed on in all cases, so the grid's own handling of the mouse is not affected.
    return TKwForm::eventFilter(watched, e);
}

// ---- related rules -------------------------------------------------------------------------

QString TfrmRiskSetNew::BuildRelatedRulesSql(const QString& InputNo, const QString& SerialNo, bool History, int Date,
                                             TSqlBinds& Binds)
{
    // Finds the rules paired with one rule, wherever it stands in the pair: with 15 and 22 stored
    // together, asking for 15 lists 22 and asking for 22 lists 15. An empty number counts as 0,
    // which for InputNo means the live relations.
    const qint64 serial = SerialNo.toLongLong();
    const qint64 input = InputNo.toLongLong();
    const QString rules = History ? QStringLiteral("thisriskcontrol") : QStringLiteral("triskcontrol");
    // Replaces whatever the caller's list held. :serial stands twice in the statement but is bound
    // once, by name.
    Binds = {{QStringLiteral("serial"), serial}};
    if (History)
        Binds.append({QStringLiteral("day"), Date});
    // One of three sources is used: the relations of a stored day, those submitted with a change,
    // or the live ones. History takes precedence over a change number, and the day or number is
    // bound only where the text contains it.
    QString pairs;
    if (History)
        pairs = QStringLiteral("select l_risk_no1, l_risk_no2, c_relation_type from thisriskrelation where l_date = :day");
    else if (input == 0)
        pairs = QStringLiteral("select l_risk_no1, l_risk_no2, c_relation_type from triskrelation");
    if (!History && input != 0) {
        pairs = QStringLiteral(
            "select l_risk_no1, l_risk_no2, c_relation_type from tcheckriskrelation where l_input_no = :input");
        Binds.append({QStringLiteral("input"), input});
    }
    const auto display = [](const char* column) { return ThresholdDisplaySql(column, true); };
    // The columns must cover what the grid texts read beside their own: vc_unit for thresholds,
    // and c_layer, vc_fund_ids and vc_layer_ids for the layer names. The unit follows from the
    // valve type: '2' gives "万元", '3' gives "%", and '1' gives "万股" for risk type A only.
    return QStringLiteral("select a.l_serial_no, case when r.c_relation_type = '1' then '互斥' else '联合' end ralation, "
                          "a.c_risk_type, a.c_subtype, a.c_risk_grade, a.c_switch, a.vc_summary, a.l_level, a.c_layer, "
                          "a.vc_fund_ids, a.vc_layer_ids, '' vc_layer_names, a.vc_effect_range, a.c_compare_direction, "
                          "a.c_fund_collect, a.c_stock_collect, a.c_valve_type, ") +
           display("en_valve1") + QStringLiteral(", a.c_valve1_operation, ") + display("en_valve2") +
           QStringLiteral(", a.c_valve2_operation, ") + display("en_valve3") +
           QStringLiteral(", a.c_valve3_operation, a.l_modify_date, a.l_modify_time, a.l_modify_operator, a.c_control_type, "
                          "a.vc_remark, a.l_company_no, a.l_date, a.l_begin_date, a.l_end_date, r.c_relation_type, case "
                          "when a.c_valve_type = '1' and a.c_risk_type = 'A' then '万股' when a.c_valve_type = '2' then "
                          "'万元' when a.c_valve_type = '3' then '%' else '' end vc_unit from ") +
           rules + QStringLiteral(" a join (") + pairs +
           QStringLiteral(") r on (r.l_risk_no1 = :serial and a.l_serial_no = r.l_risk_no2) or (r.l_risk_no2 = :serial "
                          "and a.l_serial_no = r.l_risk_no1)") +
           (History ? QStringLiteral(" where a.l_date = :day") : QString()) +
           QStringLiteral(" order by r.c_relation_type, a.l_serial_no");
}

void TfrmRiskSetNew::tmrriskTimer()
{
    // Waits for a pause in scrolling, so that running through the list does not query for each
    // row. After a last move at 1000 ms, the ticks at 1100 and 1200 do nothing and the one at 1300
    // loads, as more than 200 ms have passed.
    if (sinceStart_.elapsed() - FLastScrollTick > 200) {
        FContactDue = true;
        QryRiskDataAfterScroll();
    }
}

void TfrmRiskSetNew::QryRiskDataAfterScroll()
{
    // Called on each cursor move and by the timer. FContactDue holds the moves back until the
    // timer or a newly opened list sets it; FContactAllowed is off while the upper list is being
    // opened.
    if (!FContactAllowed || !QryRiskData->Active() || QryRiskData->IsEmpty() || !FContactDue)
        return;
    // The timer fires again while a slow answer is awaited: the next tick asks once it is in.
    if (QryRiskContact->Busy())
        return;
    QryRiskContact->Close();
    QryRiskContact->SetQueryHis(FHistoryMode);
    TSqlBinds binds;
    // Settled rules have l_input_no 0 and get the live relations, waiting changes get their own.
    // The date is used in history mode only.
    const QString sql = BuildRelatedRulesSql(Field(QryRiskData, "l_input_no"), Field(QryRiskData, "l_serial_no"),
                                             FHistoryMode, Field(QryRiskData, "l_date").toInt(), binds);
    SetBoundSql(*QryRiskContact, sql, binds);
    QryRiskContact->Open();
    FillLayerNames(QryRiskContact);
    ArrangeColumns(ehGridContact, ContactColumns(true));
    // Cleared and stopped only once the rules are shown. A return further up leaves both as they
    // are, so the timer goes on and brings the next try.
    FContactDue = false;
    tmrrisk->stop();
}

// ---- export and pop-ups -------------------------------------------------------------------

QTableView* TfrmRiskSetNew::ActiveListGrid() const
{
    return PageControl1->currentWidget() == tsRiskCheck ? ehGrdCheckData : ehGrdData;
}

void TfrmRiskSetNew::BtnCheckOutPutClick(bool ReviewPage)
{
    QTableView* grid = ReviewPage ? ehGrdCheckData : ehGrdData;
    TKwDataSet* list = ListOf(grid);
    // Nothing is asked and no file is made when there are no rows to export.
    if (!list || !list->Active() || list->IsEmpty())
        return;
    ExportRiskGridAsked(this, grid, QStringLiteral("文件保存成功!"), QStringLiteral("文件保存失败!\r\nError Message:"));
}

void TfrmRiskSetNew::ShowParamPopup(bool ReviewPage, const QPoint& At)
{
    TKwDataSet* list = ReviewPage ? static_cast<TKwDataSet*>(QryCheckRiskData) : QryRiskData;
    if (!list->Active() || list->IsEmpty())
        return;
    // One pop-up per page, made at the first use and kept, because the two read different
    // parameter tables. It has no parent widget, so the pointer here is its only owner.
    std::unique_ptr<TfrmRiskParam>& popup = ReviewPage ? checkParamPopup_ : paramPopup_;
    if (!popup)
        popup = std::make_unique<TfrmRiskParam>(nullptr, ReviewPage ? QStringLiteral("TCHECKRISKCONTROLPARAM")
                                                                    : QStringLiteral("TRISKCONTROLPARAM"));
    // On the review page the rule number alone does not identify the parameters, as the same rule
    // can have several changes; the change number goes with it.
    if (!popup->LoadParams(Field(list, "l_serial_no"), ReviewPage ? Field(list, "l_input_no") : QString())) {
        ShowMessageBox(QStringLiteral("取控制参数失败!"));
        return;
    }
    QPoint p = At;
    if (const QScreen* screen = QApplication::screenAt(At)) {
        const QRect area = screen->availableGeometry();
        // If the pop-up would pass the right or lower edge of the screen, it opens to the other
        // side of the point. With the point at x 1800, a width of 400 and the edge at 1919, it
        // moves to 1400.
        if (p.x() + popup->width() > area.right())
            p.rx() -= popup->width();
        if (p.y() + popup->height() > area.bottom())
            p.ry() -= popup->height();
    }
    popup->move(p);
    popup->show();
}

}  // namespace risk
