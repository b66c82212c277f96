/*
 * Imports Excel workbooks into the dimension tables, for the class and node chosen in the
 * definition window that DimDefine points to. The OK button runs the import of the ticked radio
 * button; two shortcuts start the tree import. Imports into one node, of node weights, of the
 * benchmark list and of the tree build their own SQL and write it through RunBlock. The imports by
 * sheet and by dimension name hand lines to a TTradeStockImp, whose steps must run in order: pools
 * loaded, lines added, report shown, analysis, execution. ReadList, ReportList and check_ carry
 * the state of the node import between its methods.
 */
#include "risk/dimensions/frmdimimpemp.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/kwcombobox.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/kwpublic.h"
#include "framework/ui/forms/workbook.h"
#include "risk/dimensions/dimpublic.h"
#include "risk/dimensions/frmdimdefine.h"
#include "risk/dimensions/riskhelpers.h"
#include "framework/ui/forms/frmimpreport.h"
#include "framework/ui/forms/frmwaittipbox.h"
#include "risk/stockpool/frmimppoolselect.h"
#include "risk/stockpool/markettransfer.h"
#include "risk/stockpool/tradestockimp.h"

#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace risk {

namespace {

const QString kCaption = QStringLiteral("提示");
const QString kNoReader = QStringLiteral("没有安装Excel！");
const QString kTitleMismatch = QStringLiteral("标题不匹配,导入失败!");
// Counts entries of the statement list, not securities. An accepted security adds two entries (the
// insert and its values) or three when the parent row is flagged too, and a block goes out once
// the list exceeds 500. That is after 251 securities with two entries each (502), or after 167
// with three (501). The adjustment statements added in the flush are not counted.
constexpr int kStatementLinesPerBlock = 500;
// Here one deletion is one entry, and the block goes out as soon as the list reaches 800.
constexpr int kBenchmarkRowsPerBlock = 800;

// A row shorter than the wanted column reads as empty text, so optional columns at the right may
// be missing from the sheet without a bounds check in the callers.
QString Cell(const QStringList& Row, int Column)
{
    return Column < Row.size() ? Row[Column].trimmed() : QString();
}

// Trailing empty rows are not used rows.
int UsedRows(const std::vector<QStringList>& Rows)
{
    // Counts from the end, so an empty row between filled ones stays in the count and callers must
    // deal with it. The title row counts as well: a title, three data rows and two blank rows give
    // 4, and data loops run from 1 to 3. Zero means there is no first row to look at, which is why
    // callers test it before using Rows.front().
    int used = int(Rows.size());
    while (used > 0 && Rows[std::size_t(used - 1)].join(QString()).trimmed().isEmpty())
        --used;
    return used;
}

// Yields the text of a whole number, so the result can stand unquoted in a statement. Text that is
// not a whole number becomes 0: " 12 " gives 12, "-1" stays -1, while "12.5" and empty text both
// give 0.
QString Number(const QString& Text)
{
    return QString::number(Text.trimmed().toLongLong());
}

// A number of the file as the statements take it; false for a text that is none.
bool FileNumber(const QString& Text, double& Value)
{
    bool ok = false;
    Value = QString(Text).remove(QLatin1Char(',')).trimmed().toDouble(&ok);
    return ok && std::isfinite(Value);
}

// Whole values below 1e15 are written as integers, which keeps a large share count out of exponent
// notation: 1000000 gives "1000000". Other values get four decimals, so 12.34567 gives "12.3457".
QString NumberText(double Value)
{
    return Value == std::floor(Value) && std::fabs(Value) < 1e15 ? QString::number(qint64(Value))
                                                                 : QString::number(Value, 'f', 4);
}

// The workbook layer reads both kinds, which stands for a spreadsheet program of version 12.
constexpr int kReaderVersion = 12;

// "text|pattern|…" as the file dialog's filters.
QString DialogFilter(const QString& Pairs)
{
    // Walks the list two parts at a time, the label and then its pattern; an odd part left at the
    // end is ignored. The pairs are joined with ";;", the separator Qt expects between filters.
    const QStringList parts = Pairs.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            continue;
        // Qt takes the patterns from the parentheses of the label. A label that already has them
        // is used alone; otherwise the pattern is appended in parentheses.
        out << (parts[i].contains(QLatin1Char('(')) ? parts[i] : parts[i] + QStringLiteral(" (") + parts[i + 1] + ')');
    }
    return out.join(QStringLiteral(";;"));
}

// The help texts repeat the column order that the import methods read by position. When a column
// moves or a title is renamed, the text, the title check and the column numbers in the matching
// method have to change together.
const QStringList kHelpTrade = {QStringLiteral("数据导入说明："),
                                QStringLiteral("用于数据导入的DBF或EXCEL文件字段或列格式："),
                                QStringLiteral("          DBF     EXCEL             是否必填"),
                                QStringLiteral("第一列    CODE    证券代码             是"),
                                QStringLiteral("第二列    TYPE1   一级维度编号         是"),
                                QStringLiteral("第三列    NAME1   一级维度名称         是"),
                                QStringLiteral("第四列    TYPE2   二级维度编号         否"),
                                QStringLiteral("第五列    NAME2   二级维度名称         否"),
                                QStringLiteral("第六列    TYPE3   三级维度编号         否"),
                                QStringLiteral("第七列    NAME3   三级维度名称         否"),
                                QStringLiteral("第八列    TYPE4   四级维度编号         否"),
                                QStringLiteral("第九列    NAME4   四级维度名称         否"),
                                QStringLiteral("第十列    MARKET  交易市场             是"),
                                QStringLiteral("第十一列  ISOCODE 交易市场ISO标准编码  否"),
                                QStringLiteral("第十二列  REMARK  备注                 否"),
                                QStringLiteral("DBF文件对于字段顺序不要求，以字段名匹配。"),
                                QStringLiteral("EXCEL文件按照顺序匹配。首行为名称,从第二行开始导入"),
                                QStringLiteral("注意：下级维度编号必须是包含上级维度编号的完整形式。")};
const QStringList kHelpBenchmark = {QStringLiteral("数据导入说明："),
                                    QStringLiteral("    用于数据导入的EXCEL文件必须包含以下字段："),
                                    QStringLiteral("第一列：证券代码"),
                                    QStringLiteral("第二列：证券名称"),
                                    QStringLiteral("第三列：交易市场"),
                                    QStringLiteral("以所在列数匹配。"),
                                    QStringLiteral("注意: 对于不在该文件中的维度证券将被删除!"),
                                    QStringLiteral("EXCEL文件按照顺序匹配。首行为名称,从第二行开始导入")};
// The second column has two titles because ImportDimWeights expects a different one for the class
// with key 3: a multiple there, a percentage elsewhere.
const QStringList kHelpWeights = {QStringLiteral("数据导入说明："),
                                  QStringLiteral("    用于数据导入的EXCEL文件必须包含以下字段："),
                                  QStringLiteral("第一列：维度代码"),
                                  QStringLiteral("第二列(非指数维度)：比重(%) "),
                                  QStringLiteral("第二列(指数维度)：基准倍数(倍)"),
                                  QStringLiteral("以所在列数匹配。"),
                                  QStringLiteral("EXCEL文件按照顺序匹配。首行为名称,从第二行开始导入")};
const QStringList kHelpStocks = {QStringLiteral("数据导入说明："),
                                 QStringLiteral("    用于数据导入的 excel 文件必须包含以下列："),
                                 QStringLiteral("证券代码  －－ 第一列"),
                                 QStringLiteral("证券权重  －－ 第二列 "),
                                 QStringLiteral("交易市场  －－ 第三列 "),
                                 QStringLiteral("参考股本  －－ 第四列 "),
                                 QStringLiteral("以列匹配。"),
                                 QStringLiteral("EXCEL文件按照顺序匹配。首行为名称,从第二行开始导入"),
                                 QStringLiteral("EXCEL文件内部不允许存在空行")};
const QStringList kHelpByDim = {QStringLiteral("数据导入说明："),
                                QStringLiteral("    Excel文件的每个TAB页代表一个维度，TAB页的名称与维度的中文说明相对应"),
                                QStringLiteral("    每个TAB页必须包含以下列："),
                                QStringLiteral("证券代码  －－ 第一列，必填项"),
                                QStringLiteral("证券名称  －－ 第二列，可选项"),
                                QStringLiteral("市场代码  －－ 第三列，必填项"),
                                QStringLiteral("市场名称  －－ 第四列，可选项"),
                                QStringLiteral("证券权重  －－ 第五列，可选项 "),
                                QStringLiteral("以列匹配。"),
                                QStringLiteral("每个TAB页按照顺序匹配。首行为名称,从第二行开始导入"),
                                QStringLiteral("TAB页内部不允许存在空行")};

// Built on demand, unlike the constant texts above, because the word for the fund comes from a
// system parameter that is read in the constructor.
QStringList HelpDimData(const QString& FundWord)
{
    return {QStringLiteral("接口说明："),
            QStringLiteral("用于数据导入的 excel 文件必须包含以下列："),
            QStringLiteral("第一列：维度名称(该名称在所在维度类别中唯一)"),
            QStringLiteral("第二列：交易市场(编号)"),
            QStringLiteral("第三列：证券代码"),
            QStringLiteral("第四列：权重"),
            QString(),
            QStringLiteral("注意："),
            QStringLiteral("1.一个导入文件中的维度如果有任意一个维度在系统中不存在，该导入文件不会有数据导入。"),
            QStringLiteral("2.导入时，会先清空导入维度中的所有证券。"),
            QStringLiteral("3.导入维度名在指定的维度类别、") + FundWord +
                QStringLiteral("下唯一，如果存在多个重名维度，则该导入文件不会被导入。")};
}

// Runs a statement that must return vc_inter_code and gives its values as a set, so duplicates
// collapse and later lookups need no further query. A KwError is left to the caller.
QSet<QString> InterCodes(const QString& Sql)
{
    QSet<QString> out;
    TKWQuery q;
    q.SetSQLText(Sql);
    q.Open();
    const int at = q.FieldByName(QStringLiteral("vc_inter_code")).Index();
    for (int r = 0; r < q.RecordCount(); ++r)
        out.insert(q.ValueAt(r, at).toString());
    return out;
}

}  // namespace

TfrmDimImpEmp::TfrmDimImpEmp(QWidget* parent) : TKwForm(parent)
{
    // The controls come first: setupUi creates qryMarketInfo, which is opened below, and the menu
    // actions that SetModes ticks.
    setupUi();
    FundWord = GetSysParameterText(60077, QStringLiteral("基金"));
    // The default passed above does not cover a parameter that is present but blank, so the word
    // is set again here; otherwise labels and log texts would have a gap.
    if (FundWord.trimmed().isEmpty())
        FundWord = QStringLiteral("基金");
    wait_ = new TfrmWaitTipBox(this);
    classRow_ = std::make_unique<TKWQuery>();
    try {
        qryMarketInfo->SetSQLText(
            QStringLiteral("select t.c_market_no, t.vc_market_name, t.vc_iso_market_code from tmarketinfo t"));
        // A failure is only logged and the window still opens. While the query is not active,
        // MarketsOf still resolves the markets it has built in and reports others as unknown.
        qryMarketInfo->Open();
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("读取市场信息出错:") + e.message());
    }
    SetModes();
    transfer_ = std::make_unique<TMarketTransfer>();
}

TfrmDimImpEmp::~TfrmDimImpEmp() = default;

// Builds the whole window in code, then the two mode menus and the connections. The object names
// match the member names.
void TfrmDimImpEmp::setupUi()
{
    setObjectName(QStringLiteral("frmDimImpEmp"));
    SetCaption(QStringLiteral("维度导入"));
    SetBorderStyle(TFormBorderStyle::bsDialog);
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(5, 5, 5, 5);
    auto* top = new QHBoxLayout;
    auto* box = new QGroupBox(QStringLiteral("导入类型"), Client());
    box->setObjectName(QStringLiteral("gbImpType"));
    auto* modes = new QVBoxLayout(box);
    auto radio = [box](const char* Name, const QString& Text) {
        auto* r = new QRadioButton(Text, box);
        r->setObjectName(QString::fromLatin1(Name));
        return r;
    };
    auto modeButton = [box](const char* Name) {
        auto* b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(Name));
        b->setText(QStringLiteral("▼"));
        b->setToolTip(QStringLiteral("设置导入模式"));
        return b;
    };
    RBImpTrade = radio("RBImpTrade", QStringLiteral("维度、证券导入"));
    RBImpTradeStock = radio("RBImpTradeStock", QStringLiteral("证券基准导入"));
    RBImpTradePower = radio("RBImpTradePower", QStringLiteral("维度比重导入"));
    rbTradeStockImp = radio("rbTradeStockImp", QStringLiteral("维度数据导入"));
    RBImpStock = radio("RBImpStock", QStringLiteral("证券导入"));
    sbtnImpMod = modeButton("sbtnImpMod");
    rbImpByDim = radio("rbImpByDim", QStringLiteral("多维度证券导入"));
    sbtnImpModByDim = modeButton("sbtnImpModByDim");
    for (QRadioButton* r : {RBImpTrade, RBImpTradeStock, RBImpTradePower, rbTradeStockImp})
        modes->addWidget(r);
    auto* line = new QFrame(box);
    line->setFrameShape(QFrame::HLine);
    modes->addWidget(line);
    for (auto [r, b] : {std::pair{RBImpStock, sbtnImpMod}, std::pair{rbImpByDim, sbtnImpModByDim}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(r);
        row->addWidget(b);
        row->addStretch();
        modes->addLayout(row);
    }
    // setChecked does not emit clicked, so ModeClicked does not run for this default. The states
    // of the two check boxes below are therefore set by hand to suit it.
    RBImpStock->setChecked(true);
    chkExcelSaveAs = new QCheckBox(QStringLiteral("自动转存文件格式"), box);
    chkExcelSaveAs->setObjectName(QStringLiteral("chkExcelSaveAs"));
    chkExcelSaveAs->setEnabled(false);
    cboLineCheck = new QCheckBox(QStringLiteral("执行标题检查"), box);
    cboLineCheck->setObjectName(QStringLiteral("cboLineCheck"));
    cboLineCheck->setChecked(true);
    modes->addStretch();
    modes->addWidget(chkExcelSaveAs);
    modes->addWidget(cboLineCheck);
    top->addWidget(box);
    REImp = new QTextEdit(Client());
    REImp->setObjectName(QStringLiteral("REImp"));
    REImp->setReadOnly(true);
    REImp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    REImp->setStyleSheet(QStringLiteral("QTextEdit { background: #d4d0c8; }"));
    top->addWidget(REImp, 1);
    root->addLayout(top, 1);
    auto* buttons = new QHBoxLayout;
    KwBitBtn1 = new QPushButton(QStringLiteral("确定"), Client());
    KwBitBtn1->setObjectName(QStringLiteral("KwBitBtn1"));
    KwBitBtn2 = new QPushButton(QStringLiteral("取消"), Client());
    KwBitBtn2->setObjectName(QStringLiteral("KwBitBtn2"));
    buttons->addStretch();
    buttons->addWidget(KwBitBtn1);
    buttons->addWidget(KwBitBtn2);
    root->addLayout(buttons);
    MemoSql = new QPlainTextEdit(Client());
    MemoSql->setObjectName(QStringLiteral("MemoSql"));
    // Hidden until Ctrl+F12 shows it. EchoSql writes to it only while it is visible, so this state
    // also decides whether statements are recorded.
    MemoSql->hide();
    root->addWidget(MemoSql);
    SetClientSize(435, 470);

    pmImp = new QMenu(this);
    pmImp->setObjectName(QStringLiteral("pmImp"));
    mnAppend = pmImp->addAction(QStringLiteral("追加方式导入(&A)"));
    mnAppend->setObjectName(QStringLiteral("mnAppend"));
    mnReplace = pmImp->addAction(QStringLiteral("替换方式导入(&R)"));
    mnReplace->setObjectName(QStringLiteral("mnReplace"));
    pmImpModByDim = new QMenu(this);
    pmImpModByDim->setObjectName(QStringLiteral("pmImpModByDim"));
    mnAppendByDim = pmImpModByDim->addAction(QStringLiteral("追加方式导入(&A)"));
    mnAppendByDim->setObjectName(QStringLiteral("mnAppendByDim"));
    mnReplaceByDim = pmImpModByDim->addAction(QStringLiteral("替换方式导入(&R)"));
    mnReplaceByDim->setObjectName(QStringLiteral("mnReplaceByDim"));
    // A checkable action flips its own tick when chosen, so choosing the ticked one again would
    // clear it. SetModes, run after each choice, puts the ticks back in line with the stored mode.
    for (QAction* a : {mnAppend, mnReplace, mnAppendByDim, mnReplaceByDim})
        a->setCheckable(true);
    qryMarketInfo = NewDimQuery(this, "qryMarketInfo");

    // The choice is stored for the operator first and then read back by SetModes, so ImpMode,
    // ImpModeByDim and the ticks come from the stored value and not from the click. "0" appends
    // and "1" replaces.
    const auto choose = [this](const char* Key, const QString& Value) {
        SetOperatorParam(QStringLiteral("Dim"), QString::fromLatin1(Key), Value);
        SetModes();
    };
    connect(mnAppend, &QAction::triggered, this, [choose] { choose("ImpMode", QStringLiteral("0")); });
    connect(mnReplace, &QAction::triggered, this, [choose] { choose("ImpMode", QStringLiteral("1")); });
    connect(mnAppendByDim, &QAction::triggered, this, [choose] { choose("ImpModeByDim", QStringLiteral("0")); });
    connect(mnReplaceByDim, &QAction::triggered, this, [choose] { choose("ImpModeByDim", QStringLiteral("1")); });
    connect(sbtnImpMod, &QToolButton::clicked, this, [this] { pmImp->popup(sbtnImpMod->mapToGlobal(QPoint(0, 25))); });
    connect(sbtnImpModByDim, &QToolButton::clicked, this,
            [this] { pmImpModByDim->popup(sbtnImpModByDim->mapToGlobal(QPoint(0, 25))); });
    for (QRadioButton* r : {RBImpTrade, RBImpTradeStock, RBImpTradePower, rbTradeStockImp, RBImpStock, rbImpByDim})
        connect(r, &QRadioButton::clicked, this, &TfrmDimImpEmp::ModeClicked);
    connect(chkExcelSaveAs, &QCheckBox::clicked, this, &TfrmDimImpEmp::chkExcelSaveAsClick);
    connect(KwBitBtn1, &QPushButton::clicked, this, &TfrmDimImpEmp::KwBitBtn1Click);
    connect(KwBitBtn2, &QPushButton::clicked, this, [this] { reject(); });
    // These two shortcuts are the callers of ImportTradeTypeTree, which has no radio button. They
    // differ in the kind they pass, which decides how first-level code C is treated.
    auto* tree1 = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), this);
    connect(tree1, &QShortcut::activated, this, [this] { ImportTradeTypeTree(1); });
    auto* tree2 = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O), this);
    connect(tree2, &QShortcut::activated, this, [this] { ImportTradeTypeTree(2); });
}

// Reads both modes from the operator's settings and ticks one action in each menu. Anything other
// than "1", including a missing setting, counts as appending, so a stray value cannot switch on
// the mode that deletes securities first.
void TfrmDimImpEmp::SetModes()
{
    QString mode, byDim;
    GetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpMode"), QStringLiteral("0"), mode);
    GetOperatorParam(QStringLiteral("Dim"), QStringLiteral("ImpModeByDim"), QStringLiteral("0"), byDim);
    ImpMode = mode.trimmed() == QLatin1String("1") ? 1 : 0;
    ImpModeByDim = byDim.trimmed() == QLatin1String("1") ? 1 : 0;
    mnAppend->setChecked(ImpMode == 0);
    mnReplace->setChecked(ImpMode == 1);
    mnAppendByDim->setChecked(ImpModeByDim == 0);
    mnReplaceByDim->setChecked(ImpModeByDim == 1);
}

void TfrmDimImpEmp::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    ShowHelp();
}

// The null pointer stands for the remaining mode, "维度数据导入", whose text has to be built with the
// fund word. The other five point to constants.
void TfrmDimImpEmp::ShowHelp()
{
    const QStringList* lines = RBImpTrade->isChecked()        ? &kHelpTrade
                               : RBImpTradeStock->isChecked() ? &kHelpBenchmark
                               : RBImpTradePower->isChecked() ? &kHelpWeights
                               : RBImpStock->isChecked()      ? &kHelpStocks
                               : rbImpByDim->isChecked()      ? &kHelpByDim
                                                              : nullptr;
    REImp->setPlainText((lines ? *lines : HelpDimData(FundWord)).join(QLatin1Char('\n')));
}

// The save-as box belongs to the first mode: it is enabled there with the operator's stored
// choice, and cleared and disabled for the next three. The two modes with a menu button match
// neither branch, so both boxes stay as the last choice left them. The signal blockers keep the
// box quiet while code, not the operator, changes it.
void TfrmDimImpEmp::ModeClicked()
{
    if (RBImpTrade->isChecked()) {
        QString saved;
        GetOperatorParam(QStringLiteral("DIMIMP"), QStringLiteral("XLSSAVEAS"), QStringLiteral("0"), saved);
        cboLineCheck->setEnabled(true);
        chkExcelSaveAs->setEnabled(true);
        const QSignalBlocker quiet(chkExcelSaveAs);
        chkExcelSaveAs->setChecked(saved == QLatin1String("1"));
    } else if (RBImpTradeStock->isChecked() || RBImpTradePower->isChecked() || rbTradeStockImp->isChecked()) {
        cboLineCheck->setEnabled(true);
        const QSignalBlocker quiet(chkExcelSaveAs);
        chkExcelSaveAs->setChecked(false);
        chkExcelSaveAs->setEnabled(false);
    }
    ShowHelp();
}

// Switching the option on has to be confirmed, and a refusal takes the tick back; switching it off
// asks nothing. The final state is stored in each case, and ModeClicked reads it again when the
// mode is next chosen.
void TfrmDimImpEmp::chkExcelSaveAsClick()
{
    if (!RBImpTrade->isChecked())
        return;
    if (chkExcelSaveAs->isChecked() &&
        !ShowYesNoBox(2,
                      QStringLiteral("该选项仅当Excel文件导入报错时才需要勾选。\n"
                                     "开启后自动将导入文件另存为Excel97-2003格式后进行导入，解决兼容性问题。"),
                      kCaption, 0)) {
        const QSignalBlocker quiet(chkExcelSaveAs);
        chkExcelSaveAs->setChecked(false);
    }
    SetOperatorParam(QStringLiteral("DIMIMP"), QStringLiteral("XLSSAVEAS"),
                     chkExcelSaveAs->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void TfrmDimImpEmp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12 && (event->modifiers() & Qt::ControlModifier)) {
        MemoSql->setVisible(!MemoSql->isVisible());
        return;
    }
    TKwForm::keyPressEvent(event);
}

// Kind says where separators are put around the filter pairs so that they can be joined to others:
// 1 after them, 2 on both sides, 3 before them, and none otherwise. ImportStocksByDim uses 1
// because it appends a further pair.
QString TfrmDimImpEmp::GetExcelFileFilter(int Kind)
{
    const QString f = kReaderVersion >= 12 ? QStringLiteral("Excel 97-2003 工作簿(*.xls)|*.xls|Excel 工作簿(*.xlsx)|*.xlsx")
                                           : QStringLiteral("Excel 97-2003 工作簿(*.xls)|*.xls");
    switch (Kind) {
    case 1:
        return f + QLatin1Char('|');
    case 2:
        return QLatin1Char('|') + f + QLatin1Char('|');
    case 3:
        return QLatin1Char('|') + f;
    default:
        return f;
    }
}

// Returns at once while the memo is hidden, so nothing is collected for later: the memo has to be
// open before the import whose statements are wanted.
void TfrmDimImpEmp::EchoSql(const QString& Sql, const QString& Caption)
{
    if (!MemoSql->isVisible())
        return;
    MemoSql->appendPlainText(QString());
    MemoSql->appendPlainText(QStringLiteral("--") + Caption + QStringLiteral("-->begin"));
    MemoSql->appendPlainText(Sql);
    MemoSql->appendPlainText(QStringLiteral("--") + Caption + QStringLiteral("-->end"));
}

void TfrmDimImpEmp::EchoSql(TKwDataSet* DataSet, const QString& Caption)
{
    EchoSql(DataSet->SQLText(), Caption + DataSet->objectName());
}

// Extra is appended to the filter as it is, so a non-empty one needs Kind 1 to supply the
// separator in front of it. An empty result means the operator cancelled, and the imports then
// stop without a message.
QString TfrmDimImpEmp::ChooseFile(int Kind, const QString& Extra)
{
    return QFileDialog::getOpenFileName(this, QString(), QString(), DialogFilter(GetExcelFileFilter(Kind) + Extra), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

// Fills Sheets from an .xls or .xlsx file, the letter case of the extension being ignored. Other
// extensions are refused whatever CheckExtension says; it only chooses which message appears. When
// reading throws, the operator sees OpenError and the detail goes to the debug log. False means a
// message was already shown, so callers simply return.
bool TfrmDimImpEmp::OpenBook(const QString& FileName, std::vector<TWorkbookSheet>& Sheets, const QString& OpenError,
                             bool CheckExtension)
{
    const QString ext = QLatin1Char('.') + QFileInfo(FileName).suffix().toUpper();
    const bool readable = ext == QLatin1String(".XLS") || ext == QLatin1String(".XLSX");
    if (CheckExtension && !readable) {
        ShowMessageBox(QStringLiteral("不支持当前导入的文件类型<") + ext + QStringLiteral(">!"), kCaption);
        return false;
    }
    if (!readable) {
        ShowMessageBox(kNoReader, kCaption);
        return false;
    }
    try {
        TWaitCursor hourglass;
        Sheets = ReadWorkbook(FileName);
    } catch (const KwError& e) {
        WriteDebugLog(OpenError + QLatin1Char(':') + e.message());
        ShowMessageBox(OpenError, kCaption);
        return false;
    }
    return true;
}

// Copies the tree's current row as trimmed text, so the result stays the same when the tree is
// reloaded or moved. Without a definition window, an open query or a current row it returns the
// node as constructed; CheckNodeStock then refuses an empty serial. A field absent from the query
// reads as empty.
TDimImpNode TfrmDimImpEmp::CurrentNode() const
{
    TDimImpNode n;
    TKWQuery* q = DimDefine ? DimDefine->QryType : nullptr;
    if (!q || !q->Active() || q->IsEmpty() || q->Eof())
        return n;
    const auto field = [q](const char* Name) {
        TKwField* f = q->FindField(QString::fromLatin1(Name));
        return f ? f->AsString().trimmed() : QString();
    };
    n.SerialId = field("l_serial_id");
    n.ParentId = field("l_parent_id");
    n.TradeType = field("c_trade_type");
    n.FundId = field("l_fund_id");
    n.DimLayerId = field("l_dimlayer_id");
    n.TradeName = field("vc_trade_name");
    // The layer number ends up as the last field of the adjustment records, so an empty one is
    // turned into 0.
    if (n.DimLayerId.isEmpty())
        n.DimLayerId = QStringLiteral("0");
    return n;
}

// Returns the window's ClassKey, not its own ClassCode, which is the dimension code. DimSerial and
// the test for class 3 rely on the key.
QString TfrmDimImpEmp::ClassCode() const
{
    return DimDefine ? DimDefine->ClassKey() : QString();
}

// The combo shows the class as parts separated by "|", and the second part is the name. With
// nothing chosen the result is empty.
QString TfrmDimImpEmp::ClassName() const
{
    return DimDefine && DimDefine->cboTradeType->currentIndex() >= 0
               ? DimDefine->cboTradeType->currentText().section(QLatin1Char('|'), 1, 1).trimmed()
               : QString();
}

// The class's number in the tables is the company number with the class key written behind it,
// joined as text and not added: company 12 and key 3 give 123. With no class chosen, the company
// number alone is left.
QString TfrmDimImpEmp::DimSerial() const
{
    return DimCompanyNo() + ClassCode();
}

QString TfrmDimImpEmp::FundText() const
{
    return DimDefine ? DimDefine->cboFund->currentText() : QString();
}

// Turns a market number or name into the market numbers to try; an empty list means the market is
// unknown. Empty text gives Shanghai and then Shenzhen, and CheckNodeStock relies on that order
// because it stops at the first hit. Strict drops the prefixes such as "上交所", the built-in market
// 6 and the lookup by number, but still accepts a name from the market table.
QStringList TfrmDimImpEmp::MarketsOf(const QString& Market, bool Strict) const
{
    const QString one = QStringLiteral("1"), two = QStringLiteral("2");
    if (Market.isEmpty())
        return {one, two};
    if (Market == one || Market == QStringLiteral("上海") || (!Strict && Market.startsWith(QStringLiteral("上交所"))))
        return {one};
    if (Market == two || Market == QStringLiteral("深圳") || (!Strict && Market.startsWith(QStringLiteral("深交所"))))
        return {two};
    if (Market == QLatin1String("5") || Market == QStringLiteral("银行间"))
        return {QStringLiteral("5")};
    if (!Strict && (Market == QLatin1String("6") || Market == QStringLiteral("场外")))
        return {QStringLiteral("6")};
    if (!qryMarketInfo->Active())
        return {};
    const int no = qryMarketInfo->FieldByName(QStringLiteral("c_market_no")).Index();
    const int name = qryMarketInfo->FieldByName(QStringLiteral("vc_market_name")).Index();
    for (int r = 0; r < qryMarketInfo->RecordCount(); ++r)
        if (qryMarketInfo->ValueAt(r, name).toString() == Market)
            return {qryMarketInfo->ValueAt(r, no).toString()};
    // The second pass accepts a market number that the table knows. It runs after the names, so a
    // text that is the name of one market and the number of another resolves by name.
    if (!Strict)
        for (int r = 0; r < qryMarketInfo->RecordCount(); ++r)
            if (qryMarketInfo->ValueAt(r, no).toString() == Market)
                return {Market};
    return {};
}

// Lines begin with "1|" for an accepted row and "0|" for a refused one, followed by the code and
// further fields such as the reason. The report is modal, so the import continues only after it is
// closed.
void TfrmDimImpEmp::ShowReport(const QStringList& Lines)
{
    if (Lines.isEmpty())
        return;
    TfrmImpReport report(this);
    report.ShowResults(Lines);
    report.exec();
}

// Joins the statements into one block, echoes it and runs it. A KwError becomes false with its
// text in Error; nothing is shown here, so the caller has to close its wait box and tell the
// operator.
bool TfrmDimImpEmp::RunBlock(const QStringList& Statements, const QString& Caption, QString& Error)
{
    const QString block = DimWriteBlock(Statements);
    EchoSql(block, Caption);
    try {
        RunDimWriteBlock(block);
    } catch (const KwError& e) {
        Error = e.message();
        return false;
    }
    return true;
}

// Runs the import of the ticked mode and then reloads what it changed: the securities list after
// security imports, the whole class after imports of node weights or the benchmark list. A failed
// or cancelled import reloads nothing here. ImportStocksToNode is missing from that pattern
// because SaveNodeStocks does its own reloading.
void TfrmDimImpEmp::KwBitBtn1Click()
{
    TWaitCursor hourglass;
    if (RBImpStock->isChecked()) {
        if (!DimDefine || !DimDefine->QryType->Active() || DimDefine->QryType->IsEmpty()) {
            ShowMessageBox(QStringLiteral("请先选择待导入证券的维度后再进行导入证券操作"), kCaption);
            return;
        }
        ImportStocksToNode();
    } else if (rbImpByDim->isChecked()) {
        if (ImportStocksByDim() && DimDefine)
            DimDefine->LoadNodeStocks(QString());
    } else if (RBImpTrade->isChecked()) {
        if (DimDefine)
            DimDefine->cboTradeTypeChange();
    } else if (RBImpTradeStock->isChecked() || RBImpTradePower->isChecked()) {
        if ((RBImpTradeStock->isChecked() ? ImportStockBenchmark() : ImportDimWeights()) && DimDefine)
            DimDefine->cboTradeTypeChange();
    } else if (rbTradeStockImp->isChecked()) {
        // Asked in this mode regardless of the menu settings, because ImportDimData loads its
        // pools with the replace argument fixed to true, while "多维度证券导入" follows ImpModeByDim.
        if (!ShowYesNoBox(2, QStringLiteral("本操作会先清空导入文件中包含的维度中的所有证券，是否继续？"), kCaption, 0))
            return;
        if (ImportDimData() && DimDefine)
            DimDefine->LoadNodeStocks(QString());
    }
}

// ---- "证券导入" ----

QString TfrmDimImpEmp::ReadNodeStockRows(const std::vector<QStringList>& Rows)
{
    // Fills ReadList with one "code|weight|market|capital" line for each row that has a code, the
    // market already translated. The result is empty on success, otherwise the text to show. A
    // refusal leaves before ReadList is cleared, so the caller must not use the list then.
    const int used = UsedRows(Rows);
    if (cboLineCheck->isChecked()) {
        const QStringList head = used > 0 ? Rows.front() : QStringList();
        if (used == 0 || Cell(head, 0) != QStringLiteral("证券代码") || Cell(head, 1) != QStringLiteral("证券权重") ||
            Cell(head, 2) != QStringLiteral("交易市场") || Cell(head, 3) != QStringLiteral("参考股本"))
            return kTitleMismatch;
    }
    ReadList.clear();
    QSet<QString> seen;
    for (int r = 1; r < used; ++r) {
        const QStringList& row = Rows[std::size_t(r)];
        const QString code = Cell(row, 0);
        if (code.isEmpty())
            continue;
        const QString line = code + QLatin1Char('|') + Cell(row, 1) + QLatin1Char('|') + transfer_->Translate(Cell(row, 2)) +
                             QLatin1Char('|') + Cell(row, 3);
        // A repeat is marked with "++" instead of dropped, so that SaveNodeStocks can report it.
        // The whole line is compared: a code listed twice with weights 5 and 6 is not marked here
        // and is caught later, when both lines lead to the same security.
        ReadList << (seen.contains(line) ? QStringLiteral("++") + line : line);
        seen.insert(line);
    }
    return QString();
}

// Drives the import into the chosen node: file, rows, checks and writing, operation log, and
// closing the window with accept. Cancelling, a refusal or a failed save leaves the window open
// for another try.
void TfrmDimImpEmp::ImportStocksToNode()
{
    const QString file = ChooseFile(0);
    if (file.isEmpty())
        return;
    std::vector<TWorkbookSheet> sheets;
    if (!OpenBook(file, sheets, QStringLiteral("打开EXCEL文件出错!"), true))
        return;
    const QString refusal = ReadNodeStockRows(sheets.empty() ? std::vector<QStringList>() : sheets.front().Rows);
    // ReadList now holds what is needed, so the workbook can be released before the longer writing
    // phase.
    sheets.clear();
    if (!refusal.isEmpty()) {
        ShowMessageBox(refusal, kCaption);
        return;
    }
    if (ReadList.isEmpty()) {
        ShowMessageBox(QStringLiteral("没有可以导入的证券"), kCaption);
        return;
    }
    // Taken before the save, so the log names the node the import was started on even though the
    // save reloads the definition window's list.
    const TDimImpNode node = CurrentNode();
    QStringList accepted;
    if (!SaveNodeStocks(ReadList, accepted))
        return;
    WriteOperationLog(5, QStringLiteral("维度证券导入"),
                      QStringLiteral("维度类别: ") + ClassName() + QStringLiteral(";维度编号: ") + node.SerialId +
                          QStringLiteral(";维度名称: ") + node.TradeName + QStringLiteral(";导入方式: ") +
                          (ImpMode == 1 ? QStringLiteral("替换方式导入") : QStringLiteral("追加方式导入")) +
                          QStringLiteral("; ") + FundWord + QStringLiteral(": ") + FundText());
    wait_->close();
    accept();
}

// Checks the lines one by one, writes the accepted ones in blocks and shows the report. False
// means that reading the rules failed, a block failed, or no line was accepted; in the last case
// weights of securities already in the node may still have been updated. When a block fails, the
// blocks before it have already been written.
bool TfrmDimImpEmp::SaveNodeStocks(const QStringList& Lines, QStringList& Accepted)
{
    // The rules are gathered in a separate object and moved into check_ only after the reads below
    // succeed, so CheckNodeStock does not work with a half-filled set.
    auto state = std::make_unique<CheckState>();
    state->node = CurrentNode();
    state->replace = ImpMode == 1;
    const TDimImpNode& node = state->node;
    const QString serial = Number(node.SerialId), parent = Number(node.ParentId);
    try {
        classRow_->Close();
        // The class row supplies three switches: c_stock_power lets weights be stored, c_contain
        // demands that the parent holds the security, and c_mutex forbids it in sibling nodes.
        // When no row is found, all three are off.
        SetBoundSql(*classRow_,
                    QStringLiteral("select * from tdimensionclass where c_dimension_code = 'A' and "
                                   "l_company_no = :company and l_dimserial_id = :serial"),
                    {{QStringLiteral("company"), DimCompanyNo().toLongLong()},
                     {QStringLiteral("serial"), DimSerial().trimmed().toLongLong()}});
        classRow_->Open();
        const auto flag = [this](const char* Name) {
            return !classRow_->IsEmpty() &&
                   classRow_->FieldByName(QString::fromLatin1(Name)).AsString().trimmed() == QLatin1String("1");
        };
        state->stockPower = flag("c_stock_power");
        state->contain = flag("c_contain");
        state->mutex = flag("c_mutex");
        // What the counts of each line would ask, read once: the node's securities, its
        // parent's and those of its siblings (itself among them, unless its own are replaced).
        if (!state->replace)
            state->own = InterCodes(QStringLiteral("select vc_inter_code from ttradestock where l_serial_id = ") + serial);
        // A parent of -1 marks a top node, which has nothing above it to contain the security, so
        // the set stays empty and CheckNodeStock skips the test by the same condition.
        if (state->contain && parent != QLatin1String("-1"))
            state->parent = InterCodes(QStringLiteral("select vc_inter_code from ttradestock where l_serial_id = ") +
                                       parent);
        if (state->mutex)
            state->siblings = InterCodes(
                QStringLiteral("select distinct vc_inter_code from ttradestock where l_serial_id in (select distinct "
                               "l_serial_id from ttradetypes where l_parent_id = %1 and c_trade_type = %2 and "
                               "l_fund_id = %3%4)")
                    .arg(parent, QuotedSql(node.TradeType), Number(node.FundId),
                         state->replace ? QStringLiteral(" and l_serial_id <> ") + serial : QString()));
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("维度证券导入时证券检测报错 sql is：") + e.message());
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
    check_ = std::move(state);
    const CheckState& c = *check_;

    // Replace mode: the node's securities go in the first block, so a failed import leaves
    // them where they were.
    QStringList prefix;
    // The prefix only collects the deletion and its adjustment records; nothing is run here. If no
    // line is accepted it is not run at all, and the node keeps its securities.
    if (c.replace) {
        QStringList removed;
        TKWQuery* list = DimDefine ? DimDefine->QryStock : nullptr;
        if (list && list->Active()) {
            const int at = list->FieldByName(QStringLiteral("vc_inter_code")).Index();
            for (int r = 0; r < list->RecordCount(); ++r)
                removed << QStringLiteral("【证券导入】->删除|") + node.TradeType + QLatin1Char('|') + node.FundId +
                               QLatin1Char('|') + node.SerialId + QLatin1Char('|') + list->ValueAt(r, at).toString() +
                               QLatin1Char('|') + node.DimLayerId;
        }
        prefix << QStringLiteral("delete from ttradestock where l_serial_id = ") + serial + QLatin1Char(';');
        prefix << TradeStockAdjustStatements(removed);
    }

    const QString today = GetBusinessDateStr();
    QString op;
    GetCurrentOperatorNo(op);
    op = Number(op);
    ReportList.clear();
    Accepted.clear();
    QSet<QString> accepted;
    QStringList statements, added;
    bool written = false;
    // Writes what has been gathered as one block, with the adjustment records behind the inserts
    // they describe. The deletion prefix goes into the first block alone, since in a later one it
    // would remove what the earlier blocks inserted. After success the lists are emptied for the
    // next block. A failed refresh of the shared table is merely logged, because the data is
    // already written.
    const auto flush = [&]() {
        QStringList block = written ? QStringList() : prefix;
        block << statements << TradeStockAdjustStatements(added);
        QString error;
        if (!RunBlock(block, QStringLiteral("证券导入"), error)) {
            ShowDebugMessage(QStringLiteral("证券导入失败！ErrorMsg :") + error + QStringLiteral("\r\nsql is :") +
                             DimWriteBlock(block));
            wait_->close();
            ShowMessageBox(QStringLiteral("证券导入失败！"), kCaption);
            return false;
        }
        written = true;
        statements.clear();
        added.clear();
        try {
            RefreshSharedTable(QStringLiteral("TTRADESTOCK"));
        } catch (const KwError& e) {
            WriteDebugLog(e.message());
        }
        return true;
    };

    wait_->ShowTip(QStringLiteral("正在进行导入操作..."), true);
    for (int i = 0; i < Lines.size(); ++i) {
        wait_->SetProgress(i + 1, 0, int(Lines.size()));
        const QStringList f = Lines[i].split(QLatin1Char('|'));
        const auto item = [&f](int n) { return n < f.size() ? f[n] : QString(); };
        QString code = item(0);
        const QString market = item(2);
        double number = 0;
        // The file gives a percentage and the table takes a fraction with eight decimals: "5"
        // becomes 0.05000000. A class without security weights, or a text that is no number,
        // stores 0.
        const QString weight = c.stockPower && FileNumber(item(1), number) ? QString::number(number / 100, 'f', 8)
                                                                           : QStringLiteral("0");
        // The capital enters as a number of our own: one that is none counts 0.
        const QString capital = FileNumber(item(3), number) ? NumberText(number) : QStringLiteral("0");
        // Takes the "++" of ReadNodeStockRows off again for the report, and skips the checks, as
        // the first such line has already been handled.
        if (code.startsWith(QStringLiteral("++"))) {
            ReportList << QStringLiteral("0|") + code.mid(2) + QLatin1Char('|') + market + QStringLiteral("|股票代码重复！");
            continue;
        }
        QString reason, interCode, name;
        if (!CheckNodeStock(code, market, reason, interCode, name)) {
            ReportList << QStringLiteral("0|") + code + QLatin1Char('|') + market + QLatin1Char('|') + reason;
        } else if (accepted.contains(interCode)) {
            // Reached when two different lines lead to the same security, for instance one code
            // with two weights. The first line is the one inserted, so the node does not get the
            // security twice.
            ReportList << QStringLiteral("0|") + code + QLatin1Char('|') + market + QStringLiteral("|股票代码重复！");
            continue;
        } else {
            accepted.insert(interCode);
            Accepted << interCode;
            ReportList << QStringLiteral("1|") + code + QLatin1Char('|') + name;
            // One insert split over two list entries. The single arg call fills its markers in one
            // pass, so a "%" inside a value is not taken for a marker. %5 stands twice because
            // l_date and l_add_date both get the business date; the time comes from the database.
            statements << QStringLiteral(" Insert into TTRADESTOCK (l_serial_id,vc_inter_code,en_stock_power,c_contain,"
                                         "l_near_amount, l_date,l_operator_no,l_add_date,l_add_time)")
                       << QStringLiteral(" Values(%1,%2,%3,0,%4, %5,%6,%5,sf_get_inttime);")
                              .arg(serial, QuotedSql(interCode), weight, capital, today, op);
            // Under c_mutex the parent's row for the same security is flagged as well, in the same
            // block as the insert. If the parent does not hold the security, the update simply
            // touches no row.
            if (c.mutex && parent != QLatin1String("-1"))
                statements << QStringLiteral(" update TTRADESTOCK set c_contain = '1' where l_serial_id = %1 and "
                                             "vc_inter_code = %2;")
                                  .arg(parent, QuotedSql(interCode));
            added << QStringLiteral("【证券导入】->增加|") + node.TradeType + QLatin1Char('|') + node.FundId +
                         QLatin1Char('|') + node.SerialId + QLatin1Char('|') + interCode + QLatin1Char('|') +
                         node.DimLayerId;
        }
        if (statements.size() > kStatementLinesPerBlock && !flush())
            return false;
    }
    wait_->close();
    // Nothing was accepted and nothing was written. Weights are still applied, so a file that
    // lists securities already in the node can change their weights although every line is
    // reported as refused. The false result keeps the window open and the operation log unwritten.
    if (statements.isEmpty() && !written) {
        if (c.stockPower)
            UpdateNodeStockWeights(Lines);
        if (DimDefine)
            DimDefine->LoadNodeStocks(QString());
        ShowReport(ReportList);
        return false;
    }
    // A list whose last security filled the last block has nothing left to write.
    if (!statements.isEmpty() && !flush())
        return false;
    // Runs after the last block so that it finds the new rows too. Its result is not used: a
    // failure shows its own message, and the import of the securities still counts as done.
    if (c.stockPower)
        UpdateNodeStockWeights(Lines);
    if (DimDefine)
        DimDefine->LoadNodeStocks(QString());
    ShowReport(ReportList);
    return true;
}

// Finds the security for a report code and then applies the rules held in check_, stopping at the
// first one broken, with its text in Reason. InterCode and Name are filled as soon as the security
// is found, so they may be set although the result is false. Without check_ the lookup alone
// decides.
bool TfrmDimImpEmp::CheckNodeStock(const QString& Code, const QString& Market, QString& Reason, QString& InterCode,
                                   QString& Name)
{
    if (Code.isEmpty()) {
        Reason = QStringLiteral("请输入证券代码！");
        return false;
    }
    const QStringList markets = MarketsOf(Market, false);
    if (markets.isEmpty()) {
        Reason = QStringLiteral("在市场代码不存在！");
        return false;
    }
    TMemStoreRef<IStockInfo> stocks("StockInfo");
    const RStockinfo* found = nullptr;
    for (const QString& m : markets) {
        const RStockinfo* s = stocks.get() ? stocks->GetStockByReport(m, Code) : nullptr;
        const QString type = s && s->StockType ? QString::fromLatin1(s->StockType) : QString();
        // Types "x" and "w" are passed over as if not found, and the next market is tried. With no
        // market given, a code that has such a type in market 1 can still be found in market 2.
        if (s && type != QLatin1String("x") && type != QLatin1String("w")) {
            found = s;
            break;
        }
    }
    if (!found) {
        Reason = QStringLiteral("输入的证券代码不存在！");
        return false;
    }
    InterCode = CacheText(found->InterCode);
    Name = StockName(InterCode);
    if (!check_)
        return true;
    const CheckState& c = *check_;
    if (c.node.SerialId.isEmpty() || c.node.SerialId == QLatin1String("0")) {
        Reason = QStringLiteral("请先选择维度再进行添加证券操作！");
        return false;
    }
    // In replace mode this set was left empty, because the node's present securities are to be
    // deleted and must not block their own return. The sibling query leaves the node out for the
    // same reason.
    if (c.own.contains(InterCode)) {
        Reason = QStringLiteral("当前维度中证券代码已存在！");
        return false;
    }
    if (c.contain && c.node.ParentId != QLatin1String("-1") && !c.parent.contains(InterCode)) {
        Reason = QStringLiteral("上级维度中不包含证券代码 ") + InterCode + QStringLiteral(" ,无法添加证券！");
        return false;
    }
    if (c.mutex && c.siblings.contains(InterCode)) {
        Reason = QStringLiteral("证券代码 ") + InterCode + QStringLiteral(" 已经包含在同级其它维度中,无法添加证券！");
        return false;
    }
    return true;
}

// Sets weights by report code for the securities the node holds now, new ones included. Lines
// without a usable weight or with a code the node does not hold are skipped; a line marked "++"
// does not match either, as the mark is still part of its code. An empty node counts as success,
// while a file without a single usable weight gives false.
bool TfrmDimImpEmp::UpdateNodeStockWeights(const QStringList& Lines)
{
    const QString serial = Number(CurrentNode().SerialId);
    QHash<QString, QString> byCode;
    try {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select a.l_serial_id, a.vc_inter_code, b.vc_report_code from ttradestock a, "
                                    "tstockinfo b where a.vc_inter_code = b.vc_inter_code and a.l_serial_id = ") +
                     serial);
        q.Open();
        const int inter = q.FieldByName(QStringLiteral("vc_inter_code")).Index();
        const int code = q.FieldByName(QStringLiteral("vc_report_code")).Index();
        for (int r = 0; r < q.RecordCount(); ++r) {
            const QString c = q.ValueAt(r, code).toString();
            if (!byCode.contains(c))
                byCode.insert(c, q.ValueAt(r, inter).toString());
        }
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("增加证券权重失败：") + e.message());
        ShowMessageBox(QStringLiteral("增加证券权重失败！"), kCaption);
        return false;
    }
    if (byCode.isEmpty() || Lines.isEmpty())
        return true;
    QStringList statements;
    for (const QString& line : Lines) {
        const auto at = byCode.constFind(line.section(QLatin1Char('|'), 0, 0));
        double weight = 0;
        if (at == byCode.constEnd() || !FileNumber(line.section(QLatin1Char('|'), 1, 1), weight))
            continue;
        statements << QStringLiteral(" update ttradestock set en_stock_power = %1 where l_serial_id = %2 and "
                                     "vc_inter_code = %3;")
                          .arg(QString::number(weight / 100, 'f', 8), serial, QuotedSql(*at));
    }
    if (statements.isEmpty())
        return false;
    QString error;
    if (!RunBlock(statements, QStringLiteral("证券权重"), error)) {
        ShowDebugMessage(QStringLiteral("增加证券权重失败：") + error + QStringLiteral("\r\n") + DimWriteBlock(statements));
        ShowMessageBox(QStringLiteral("增加证券权重失败！"), kCaption);
        return false;
    }
    return true;
}

// ---- "维度比重导入", "证券基准导入", the classification tree ----

bool TfrmDimImpEmp::ImportDimWeights()
{
    const QString file = ChooseFile(0);
    if (file.isEmpty())
        return false;
    std::vector<TWorkbookSheet> sheets;
    if (!OpenBook(file, sheets, QStringLiteral("打开EXCEL文件出错!"), false))
        return false;
    const std::vector<QStringList> rows = sheets.empty() ? std::vector<QStringList>() : sheets.front().Rows;
    const int used = UsedRows(rows);
    // Class key 3 takes a multiple: a whole number from 0 to 2000000, stored as it is. Other
    // classes take a percentage that is stored as a fraction, so the limit of 1 is compared after
    // the division: "12.5" is stored as 0.12500000, and "120" becomes 1.2 and is out of range.
    const bool index = ClassCode() == QLatin1String("3");
    const QString title = index ? QStringLiteral("基准倍数(倍)") : QStringLiteral("比重(%)");
    const QString label = index ? QStringLiteral("基准倍数") : QStringLiteral("比重");
    const double maximum = index ? 2000000 : 1;
    if (cboLineCheck->isChecked() &&
        (used == 0 || Cell(rows.front(), 0) != QStringLiteral("维度代码") || Cell(rows.front(), 1) != title)) {
        ShowMessageBox(kTitleMismatch, kCaption);
        return false;
    }
    // Closes the wait box on whichever return is taken. The success path closes it explicitly as
    // well, since this destructor runs only at the return, after the message and the report have
    // been shown.
    struct Closer {
        TfrmWaitTipBox* box;
        ~Closer() { box->close(); }
    } closer{wait_};
    wait_->ShowTip(QStringLiteral("正在进行导入操作..."), true);
    if (used == 0) {
        ShowMessageBox(QStringLiteral("没有可以导入的") + label, kCaption);
        return false;
    }
    // The same condition reads the known codes and limits the updates, so a code that passes the
    // check below is one the update can reach. Fund -1 restricts both to the company-wide nodes.
    const QString scope = QStringLiteral("c_trade_type = 'A' and l_company_no = %1 and l_dimserial_id = %2 and "
                                         "l_fund_id = -1")
                              .arg(DimCompanyNo(), Number(DimSerial()));
    QSet<QString> codes;
    try {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select L_SERIAL_ID, VC_TRADE_NO from ttradetypes where ") + scope);
        q.Open();
        const int no = q.FieldByName(QStringLiteral("VC_TRADE_NO")).Index();
        for (int r = 0; r < q.RecordCount(); ++r)
            codes.insert(q.ValueAt(r, no).toString());
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
    ReportList.clear();
    QStringList statements;
    for (int r = 1; r < used; ++r) {
        const QString code = Cell(rows[std::size_t(r)], 0);
        if (code.isEmpty())
            continue;
        wait_->SetProgress(r, 0, used);
        const QString value = Cell(rows[std::size_t(r)], 1);
        const QString head = QStringLiteral("0|") + code + QStringLiteral("||");
        if (value.isEmpty()) {
            ReportList << head + label + QStringLiteral("不能为空");
            continue;
        }
        bool ok = false;
        double result = 0;
        // The two kinds are parsed differently: a multiple must be a plain whole number, so "2.5"
        // and "1,000" are refused, while a percentage may have decimals and thousands separators.
        if (index)
            result = double(value.toLongLong(&ok));
        else if ((ok = FileNumber(value, result)))
            result /= 100;
        if (!ok) {
            ReportList << head + label + QStringLiteral("【") + value + QStringLiteral("】不是合法值");
            continue;
        }
        const QString text = index ? QString::asprintf("%d", int(result)) : QString::asprintf("%.8f", result);
        if (result < 0 || result > maximum) {
            ReportList << head + label + QStringLiteral("【") + text + QStringLiteral("】越界");
            continue;
        }
        // The value is checked before the code, so a row with a bad value and an unknown code is
        // reported for its value.
        if (!codes.contains(code)) {
            ReportList << head + QStringLiteral(" 维度代码不存在");
            continue;
        }
        ReportList << QStringLiteral("1|") + code + QStringLiteral("||");
        statements << QStringLiteral(" update ttradetypes set en_trade_power = %1 where %2 and vc_trade_no = %3;")
                          .arg(text, scope, QuotedSql(code));
    }
    if (statements.isEmpty()) {
        ShowMessageBox(QStringLiteral("没有可以导入的") + label, kCaption);
        return false;
    }
    QString error;
    if (!RunBlock(statements, QStringLiteral("维度权重导入"), error)) {
        ShowDebugMessage(QStringLiteral("维度权重导入失败:\n") + DimWriteBlock(statements));
        ShowMessageBox(QStringLiteral("维度权重导入失败！"), kCaption);
        return false;
    }
    WriteOperationLog(5, QStringLiteral("维度权重导入"),
                      QStringLiteral("维度类别: ") + ClassName() + QStringLiteral("; ") + FundWord + QStringLiteral(": ") +
                          FundText());
    wait_->close();
    ShowMessageBox(QStringLiteral("维度权重导入成功"), kCaption);
    ShowReport(ReportList);
    return true;
}

bool TfrmDimImpEmp::ImportStockBenchmark()
{
    // Treats the file as the list of securities to keep. The holdings of the class are read first,
    // rows of the file mark the ones they name, and what stays unmarked is deleted; nothing is
    // ever added. The marks live here in memory, so one pass over the file is enough.
    struct Held {
        QString serial, interCode, reportCode, market;
        bool marked = false;
    };
    std::vector<Held> held;
    const QString sql = QStringLiteral("select a.l_serial_id, a.vc_inter_code, b.vc_report_code, b.c_market_no from "
                                       "ttradestock a, tstockinfo b, ttradetypes c where a.vc_inter_code = "
                                       "b.vc_inter_code and a.l_serial_id = c.l_serial_id and c.c_trade_type = 'A' and "
                                       "c.l_company_no = %1 and c.l_dimserial_id = %2 and c.l_fund_id = -1 "
                                       "order by a.l_serial_id, a.vc_inter_code")
                            .arg(DimCompanyNo(), Number(DimSerial()));
    EchoSql(sql, QStringLiteral("证券基准导入时的先行SQL"));
    try {
        TKWQuery q;
        q.SetSQLText(sql);
        q.Open();
        const int s = q.FieldByName(QStringLiteral("l_serial_id")).Index();
        const int i = q.FieldByName(QStringLiteral("vc_inter_code")).Index();
        const int c = q.FieldByName(QStringLiteral("vc_report_code")).Index();
        const int m = q.FieldByName(QStringLiteral("c_market_no")).Index();
        held.reserve(std::size_t(q.RecordCount()));
        for (int r = 0; r < q.RecordCount(); ++r)
            held.push_back({q.ValueAt(r, s).toString(), q.ValueAt(r, i).toString(), q.ValueAt(r, c).toString(),
                            q.ValueAt(r, m).toString()});
    } catch (const KwError& e) {
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
    const QString file = ChooseFile(0);
    if (file.isEmpty())
        return false;
    std::vector<TWorkbookSheet> sheets;
    if (!OpenBook(file, sheets, QStringLiteral("打开EXCEL文件出错"), false))
        return false;
    const std::vector<QStringList> rows = sheets.empty() ? std::vector<QStringList>() : sheets.front().Rows;
    const int used = UsedRows(rows);
    if (cboLineCheck->isChecked() &&
        (used == 0 || Cell(rows.front(), 0) != QStringLiteral("证券代码") ||
         Cell(rows.front(), 1) != QStringLiteral("证券名称") || Cell(rows.front(), 2) != QStringLiteral("交易市场"))) {
        ShowMessageBox(kTitleMismatch, kCaption);
        return false;
    }
    // With the title check off, an empty sheet ends here as done and deletes nothing. A sheet with
    // just the title row counts as one used row and goes on: no security gets marked, so the whole
    // class is emptied.
    if (used == 0)
        return true;
    // Maps a report code to positions in held, as one code may sit in several nodes and markets.
    // The marks are written back through these positions, so held must not be resized or sorted
    // from here on.
    QHash<QString, std::vector<std::size_t>> byCode;
    for (std::size_t i = 0; i < held.size(); ++i)
        byCode[held[i].reportCode].push_back(i);
    wait_->ShowTip(QStringLiteral("正在读入文件..."), true);
    for (int r = 1; r < used; ++r) {
        wait_->SetProgress(r, 0, used);
        QString market = Cell(rows[std::size_t(r)], 2);
        const QString code = Cell(rows[std::size_t(r)], 0);
        if (!market.isEmpty())
            market = transfer_->Translate(market);
        const auto rowsOf = byCode.constFind(code);
        if (rowsOf == byCode.constEnd())
            continue;
        // The strict lookup gives an empty list for an unknown market. Such a row marks nothing,
        // and unless another row names the security it is deleted.
        QStringList markets = MarketsOf(market, true);
        if (market.isEmpty()) {
            // Shenzhen only when no node holds the code in Shanghai.
            const bool shanghai = std::any_of(rowsOf->begin(), rowsOf->end(),
                                              [&](std::size_t i) { return held[i].market == QLatin1String("1"); });
            // With the market left blank, a code held in market 1 in one node and in market 2 in
            // another is kept in market 1 only, and the other holding counts as unmarked.
            markets = {shanghai ? QStringLiteral("1") : QStringLiteral("2")};
        }
        for (std::size_t i : *rowsOf)
            if (markets.contains(held[i].market))
                held[i].marked = true;
    }
    const TDimImpNode node = CurrentNode();
    // The adjustment records need a type and a fund even when no node is chosen. The defaults A
    // and -1 are the values the holdings were selected by.
    const QString tradeType = node.TradeType.isEmpty() ? QStringLiteral("A") : node.TradeType;
    const QString fund = node.FundId.isEmpty() ? QStringLiteral("-1") : node.FundId;
    wait_->ShowTip(QStringLiteral("正在进行导入操作..."), true);
    QStringList statements, logged;
    int unmarked = 0;
    // Each block carries the adjustment lines of its own deletions.
    const auto flush = [&]() {
        QStringList block = statements;
        block << TradeStockAdjustStatements(logged);
        QString error;
        if (!RunBlock(block, QStringLiteral("证券基准导入"), error)) {
            wait_->close();
            const QString text = QStringLiteral("维度证券基准导入失败\r\n Error Message:") + error;
            ShowDebugMessage(text + QStringLiteral("\r\nsql is:") + DimWriteBlock(block));
            ShowMessageBox(text, kCaption);
            return false;
        }
        statements.clear();
        logged.clear();
        return true;
    };
    for (const Held& h : held) {
        if (h.marked)
            continue;
        // Counts deletions against all holdings, so the bar stops short of the end when some
        // securities are kept.
        wait_->SetProgress(++unmarked, 0, int(held.size()));
        statements << QStringLiteral(" delete from ttradestock where l_serial_id = %1 and vc_inter_code = %2 ;")
                          .arg(Number(h.serial), QuotedSql(h.interCode));
        logged << QStringLiteral("【维度证券基准导入】->删除|") + tradeType + QLatin1Char('|') + fund + QLatin1Char('|') +
                      h.serial + QLatin1Char('|') + h.interCode + QLatin1Char('|') + node.DimLayerId;
        // Blocks are written as they fill. If a later one fails, the deletions of the earlier
        // blocks stay, and the operator sees the error of the one that failed.
        if (statements.size() >= kBenchmarkRowsPerBlock && !flush())
            return false;
    }
    if (!statements.isEmpty() && !flush())
        return false;
    // A file that names everything the class holds removes nothing and leaves no entry in the
    // operation log, although the success message still appears.
    if (unmarked > 0)
        WriteOperationLog(5, QStringLiteral("维度证券基准导入"),
                          QStringLiteral("维度类别: ") + ClassName() + QStringLiteral("; ") + FundWord +
                              QStringLiteral(": ") + FundText());
    wait_->close();
    try {
        RefreshSharedTable(QStringLiteral("TTRADESTOCK"));
    } catch (const KwError& e) {
        WriteDebugLog(e.message());
    }
    ShowMessageBox(QStringLiteral("导入维度证券基准成功"), kCaption);
    return true;
}

// Rebuilds a two-level tree from columns 1 to 3 of the first sheet: the old nodes of the class in
// the chosen fund and their securities are deleted, then first-level and second-level nodes
// inserted. With Kind 2 the first-level node with code C is left out and its second-level nodes
// become top nodes.
void TfrmDimImpEmp::ImportTradeTypeTree(int Kind)
{
    const QString file = ChooseFile(0);
    if (file.isEmpty())
        return;
    std::vector<TWorkbookSheet> sheets;
    if (!OpenBook(file, sheets, QStringLiteral("打开EXCEL文件出错"), false))
        return;
    TWaitCursor hourglass;
    const std::vector<QStringList> rows = sheets.empty() ? std::vector<QStringList>() : sheets.front().Rows;
    // The fund combo shows the number in front of a "|". Empty text falls back to -1, the
    // company-wide tree.
    const QString fundText = FundText().section(QLatin1Char('|'), 0, 0).trimmed();
    const QString fund = Number(fundText.isEmpty() ? QStringLiteral("-1") : fundText);
    const QString type = ClassCode().isEmpty() ? QString() : QStringLiteral("A");
    QString op;
    GetCurrentOperatorNo(op);
    op = Number(op);
    struct Line {
        QString code1, name1, code2, name2;
    };
    std::vector<Line> lines;
    QSet<QString> seen;
    // Kept across the rows on purpose: a blank cell takes the value of the row above, so a
    // first-level title written once applies to the rows below it until the next title.
    Line cur;
    for (int r = 1; r < UsedRows(rows); ++r) {
        const QStringList& row = rows[std::size_t(r)];
        if (!Cell(row, 0).isEmpty()) {
            const QString c = Cell(row, 0);
            // The first column holds the name with its code in parentheses: "制造业(C)" gives the
            // name 制造业 and the code C. Just one character after the parenthesis is taken, and
            // without a parenthesis the code is empty.
            cur.name1 = c.section(QLatin1Char('('), 0, 0);
            const int at = c.indexOf(QLatin1Char('('));
            cur.code1 = at >= 0 ? c.mid(at + 1, 1) : QString();
        }
        if (!Cell(row, 1).isEmpty())
            cur.code2 = Cell(row, 1);
        if (!Cell(row, 2).isEmpty())
            cur.name2 = Cell(row, 2);
        const QString key = QStringList{cur.code1, cur.name1, cur.code2, cur.name2}.join(QLatin1Char('|'));
        if (!seen.contains(key)) {
            seen.insert(key);
            lines.push_back(cur);
        }
    }
    // The class's nodes of the fund only, and in one block: a failure leaves the old tree.
    const QString scope = QStringLiteral("l_fund_id = %1 and c_trade_type = %2 and l_company_no = %3 and "
                                         "l_dimserial_id = %4")
                              .arg(fund, QuotedSql(type), DimCompanyNo(), Number(DimSerial()));
    const QString insert = QStringLiteral(
        "insert into ttradetypes(l_serial_id,c_trade_type,l_parent_id,l_fund_id,vc_trade_no,vc_trade_name,"
        "l_operator_no,en_trade_power,l_root_id,l_date,l_company_no,l_dimserial_id) values( "
        "SeqTradeTypeNo.NextVal,%1,%2,%3,%4,%5,%6,0,0,%7,%8,%9);");
    // Each node is its own root: set by a statement of its own, as the back office defines the
    // sequence's current value only once a statement has drawn it.
    const QString ownRoot = QStringLiteral(
        "update ttradetypes set l_root_id = l_serial_id where l_serial_id = SeqTradeTypeNo.CurrVal;");
    const QString day = Number(GetBusinessDateStr());
    // The securities go first, because their deletion finds the nodes by a subquery that would be
    // empty once the nodes are gone.
    QStringList statements{
        QStringLiteral("delete from ttradestock where l_serial_id in (select l_serial_id from ttradetypes where ") + scope +
            QStringLiteral(");"),
        QStringLiteral("delete from ttradetypes where ") + scope + QLatin1Char(';')};
    // The root update has to follow its insert directly: CurrVal is the number drawn last, so an
    // insert in between would shift the root to the wrong node. Parent is placed unquoted because
    // it is either -1 or a subquery.
    const auto node = [&](const QString& Parent, const QString& Code, const QString& Name) {
        statements << insert.arg(QuotedSql(type), Parent, fund, QuotedSql(Code), QuotedSql(Name), op, day, DimCompanyNo(),
                                 Number(DimSerial()))
                   << ownRoot;
    };
    QSet<QString> firsts, seconds;
    // First-level nodes are placed in the block before any second-level ones, whose parent
    // subquery looks them up while the block runs. A code is inserted once, with the name of its
    // first row.
    for (const Line& l : lines)
        if (!(Kind == 2 && l.code1 == QLatin1String("C")) && !firsts.contains(l.code1)) {
            firsts.insert(l.code1);
            node(QStringLiteral("-1"), l.code1, l.name1);
        }
    for (const Line& l : lines) {
        if (seconds.contains(l.code2))
            continue;
        seconds.insert(l.code2);
        // The parent's serial does not exist until the block runs, so it is found by code and name
        // within the same scope. The old nodes are deleted at the start of the block, so the
        // lookup meets the new ones.
        const QString parent =
            Kind == 2 && l.code1 == QLatin1String("C")
                ? QStringLiteral("-1")
                : QStringLiteral("(select max(l_serial_id) from ttradetypes where vc_trade_no = %1 and vc_trade_name = "
                                 "%2 and %3)")
                      .arg(QuotedSql(l.code1), QuotedSql(l.name1), scope);
        node(parent, l.code2, l.name2);
    }
    wait_->ShowTip(QStringLiteral("正在导入..."), true);
    QString error;
    const bool done = RunBlock(statements, QStringLiteral("分类导入"), error);
    wait_->close();
    // The shared table and the window are refreshed after a failure too; the error is shown last,
    // over the tree as it now stands.
    try {
        RefreshSharedTable(QStringLiteral("TTRADETYPES"));
    } catch (const KwError& e) {
        WriteDebugLog(e.message());
    }
    if (DimDefine)
        DimDefine->cboTradeTypeChange();
    if (!done)
        ShowMessageBox(QStringLiteral("函数ExecuteSQL出错!") + error, kCaption);
}

// ---- "多维度证券导入", "维度数据导入" ----

bool TfrmDimImpEmp::ImportStocksByDim()
{
    // The dialog offers all files as well, but OpenBook still refuses whatever is not .xls or
    // .xlsx and names the extension.
    const QString file = ChooseFile(1, QStringLiteral("所有文件(*.*)|*.*"));
    if (file.isEmpty())
        return false;
    std::vector<TWorkbookSheet> sheets;
    if (!OpenBook(file, sheets, QStringLiteral("打开EXCEL文件出错"), true))
        return false;
    TRiskWaitFrom wait;
    TTradeStockImp imp;
    // The pools must be loaded before the sheets are read, because ReadDimSheets asks the importer
    // to resolve names and to check and take each pool. The last argument is true for replacing,
    // following the mode of this radio button and not ImpMode.
    if (!imp.LoadPools(QStringLiteral("A"), QStringLiteral("-1"), DimSerial(), false, false, ImpModeByDim == 1))
        return false;
    if (!ReadDimSheets(sheets, imp))
        return false;
    // Analysis and execution come after this step, so a false result ends the import before its
    // script is built or run.
    if (!imp.ShowReport(&wait))
        return false;
    TTradeStockImpScript script;
    try {
        imp.Analyse(script, &wait);
        imp.Execute(script, &wait);
    } catch (const KwError& e) {
        wait.Close();
        ShowMessageBox(e.message(), kCaption);
        return false;
    }
    imp.GetPoolNames();
    return true;
}

// Matches the chosen sheets to dimensions by name and hands their rows to the importer in tree
// order. False means a wrong title, no sheet chosen, or a pool the importer did not take; a sheet
// without a matching dimension is only noted as a general error and the others go on.
bool TfrmDimImpEmp::ReadDimSheets(const std::vector<TWorkbookSheet>& Sheets, TTradeStockImp& Imp)
{
    // The titles are checked on the first sheet alone, before the operator chooses, so the check
    // applies even if that sheet is not among the chosen ones.
    if (cboLineCheck->isChecked()) {
        const QStringList head = Sheets.empty() || Sheets.front().Rows.empty() ? QStringList() : Sheets.front().Rows.front();
        const QStringList titles{QStringLiteral("证券代码"), QStringLiteral("证券名称"), QStringLiteral("市场代码"),
                                 QStringLiteral("市场名称"), QStringLiteral("证券权重")};
        for (int c = 0; c < titles.size(); ++c)
            if (Sheets.empty() || Cell(head, c) != titles[c]) {
                ShowMessageBox(kTitleMismatch, kCaption);
                return false;
            }
    }
    QStringList names;
    for (const TWorkbookSheet& s : Sheets)
        names << s.Name;
    QStringList chosen;
    if (!TfrmImpPoolSelect::Choose(this, names, chosen) || chosen.isEmpty())
        return false;
    QHash<QString, std::size_t> sheetOf;
    for (std::size_t i = 0; i < Sheets.size(); ++i) {
        if (!chosen.contains(Sheets[i].Name))
            continue;
        QString serial, error;
        if (Imp.GetDimIdByName(Sheets[i].Name, serial, error))
            sheetOf.insert(serial, i);
        else
            Imp.GeneralErrors << QLatin1Char('|') + Sheets[i].Name + QStringLiteral("|找不到对应的维度");
    }
    // Parents before children, the company-wide trees first.
    QStringList order;
    {
        TKWQuery q;
        q.SetSQLText(QStringLiteral("select l_serial_id, l_parent_id, l_fund_id from ttradetypes where c_trade_type not "
                                    "in ('5', '0') order by l_serial_id"));
        q.Open();
        const int s = q.FieldByName(QStringLiteral("l_serial_id")).Index();
        const int p = q.FieldByName(QStringLiteral("l_parent_id")).Index();
        const int f = q.FieldByName(QStringLiteral("l_fund_id")).Index();
        QHash<QString, QStringList> children;
        std::vector<std::pair<QString, QString>> tops;
        for (int r = 0; r < q.RecordCount(); ++r) {
            const QString parent = q.ValueAt(r, p).toString();
            if (parent == QLatin1String("-1"))
                tops.emplace_back(q.ValueAt(r, s).toString(), q.ValueAt(r, f).toString());
            else
                children[parent] << q.ValueAt(r, s).toString();
        }
        // Puts a node into the order before its children, so a parent's sheet is loaded ahead of
        // theirs. Top nodes start at depth 0 and the walk goes down to kDimTreeDepth; a sheet for
        // a deeper node would not be reached.
        const std::function<void(const QString&, int)> walk = [&](const QString& Serial, int Depth) {
            if (sheetOf.contains(Serial))
                order << Serial;
            if (Depth < kDimTreeDepth)
                for (const QString& c : children.value(Serial))
                    walk(c, Depth + 1);
        };
        // Three passes over the top nodes: fund -1, then -999, then, for the null entry, the funds
        // that are neither. With tops of funds 7, -1 and -999 the trees follow as -1, -999, 7.
        for (const char* fund : std::initializer_list<const char*>{"-1", "-999", nullptr})
            for (const auto& [serial, f] : tops)
                if (fund ? f == QLatin1String(fund) : f != QLatin1String("-1") && f != QLatin1String("-999"))
                    walk(serial, 0);
    }
    TRiskWaitFrom wait;
    int n = 0;
    for (const QString& serial : order) {
        wait.ShowTip(QStringLiteral("正在从文件中加载并分析数据") + QString::number(n) + QLatin1Char('/') +
                         QString::number(order.size()) + QStringLiteral("..."),
                     true);
        wait.SetProgress(n++, 0, int(order.size()));
        // A pool refused here skips just its own sheet, while a failed AddPool below ends the
        // whole import.
        if (!Imp.CheckPool(serial))
            continue;
        const TWorkbookSheet& sheet = Sheets[sheetOf.value(serial)];
        QStringList lines;
        for (int r = 1; r < UsedRows(sheet.Rows); ++r) {
            const QStringList& row = sheet.Rows[std::size_t(r)];
            const QString code = Cell(row, 0), market = transfer_->Translate(Cell(row, 2)), weight = Cell(row, 4);
            // Skips a row only when its five columns are all empty. A row that lacks the code but
            // has something else is passed on, so the importer gets to see it.
            if (code.isEmpty() && market.isEmpty() && weight.isEmpty() && Cell(row, 1).isEmpty() && Cell(row, 3).isEmpty())
                continue;
            lines << QLatin1Char('|') + code + QStringLiteral("||") + market + QStringLiteral("||") + weight;
        }
        if (!Imp.AddPool(serial, lines))
            return false;
    }
    wait.Close();
    return true;
}

// Groups the rows by dimension: Serials[i] and Lines[i] belong together, in the order the
// dimensions first appear. An unknown or ambiguous name throws KwError. ImportDimData calls this
// before it loads any pool, so one bad name keeps the entire file out.
void TfrmDimImpEmp::ReadDimDataRows(const std::vector<QStringList>& Rows, QStringList& Serials,
                                    std::vector<QStringList>& Lines)
{
    struct Named {
        int count = 0;
        QString serial;
    };
    QHash<QString, Named> names;
    TKWQuery q;
    q.SetSQLText(QStringLiteral("select vc_trade_name, count(*) num, max(l_serial_id) l_serial_id from ttradetypes "
                                "where c_trade_type = 'A' and l_fund_id = -1 group by vc_trade_name"));
    q.Open();
    const int n = q.FieldByName(QStringLiteral("vc_trade_name")).Index();
    const int c = q.FieldByName(QStringLiteral("num")).Index();
    const int s = q.FieldByName(QStringLiteral("l_serial_id")).Index();
    // The query groups by name, so the serial it gives is meaningful for a count of 1 only; higher
    // counts are refused below before the serial is used.
    for (int r = 0; r < q.RecordCount(); ++r)
        names.insert(q.ValueAt(r, n).toString(), {q.ValueAt(r, c).toInt(), q.ValueAt(r, s).toString()});
    const QString where = QStringLiteral("维度类别[A]") + FundWord + QStringLiteral("序号[-1]");
    const int used = UsedRows(Rows);
    TRiskWaitFrom wait;
    wait.ShowTip(QStringLiteral("加载数据中......"), true);
    // The name is looked up even when it is empty, so a blank row between the data stops the
    // import unless some node has an empty name.
    for (int r = 1; r < used; ++r) {
        wait.SetProgress(r, 1, used);
        const QStringList& row = Rows[std::size_t(r)];
        const QString name = Cell(row, 0);
        const auto found = names.constFind(name);
        if (found == names.constEnd())
            throw KwError(where + QStringLiteral("不存在维度[") + name + QStringLiteral("]!"));
        if (found->count > 1)
            throw KwError(where + QStringLiteral("维度[") + name + QStringLiteral("]不唯一!"));
        const QString market = transfer_->Translate(Cell(row, 1)), code = Cell(row, 2);
        double weight = 0;
        // A percentage from 0 to 100 becomes a fraction in its shortest form: "5" gives 0.05 and
        // "12.5" gives 0.125. A value outside that range or one that is no number is passed as 0
        // and does not stop the row.
        const QString text = FileNumber(Cell(row, 3), weight) && weight >= 0 && weight <= 100
                                 ? QString::number(weight / 100, 'g', QLocale::FloatingPointShortest)
                                 : QStringLiteral("0");
        // Rows of one dimension need not stand together in the file; a later row joins the group
        // its first row opened. Both lists grow together, which keeps their positions equal.
        int at = int(Serials.indexOf(found->serial));
        if (at < 0) {
            Serials << found->serial;
            Lines.emplace_back();
            at = int(Serials.size()) - 1;
        }
        Lines[std::size_t(at)] << QLatin1Char('|') + code + QStringLiteral("||") + market + QStringLiteral("||") + text +
                                      QLatin1Char('|') + Cell(row, 4);
    }
}

// Imports by dimension name from the first sheet, replacing what the named dimensions hold.
// Reading, grouping, analysis and execution share one try block, so a KwError from any of them
// ends in the same logged and displayed message, including the ones ReadDimDataRows throws for bad
// names.
bool TfrmDimImpEmp::ImportDimData()
{
    const QString file = ChooseFile(0);
    if (file.isEmpty())
        return false;
    const QString ext = QLatin1Char('.') + QFileInfo(file).suffix().toUpper();
    if (ext != QLatin1String(".XLS") && ext != QLatin1String(".XLSX")) {
        ShowMessageBox(QStringLiteral("不支持当前导入的文件类型<") + ext + QStringLiteral(">!"), kCaption);
        return false;
    }
    try {
        std::vector<TWorkbookSheet> sheets;
        {
            TWaitCursor hourglass;
            sheets = ReadWorkbook(file);
        }
        QStringList serials;
        std::vector<QStringList> lines;
        ReadDimDataRows(sheets.empty() ? std::vector<QStringList>() : sheets.front().Rows, serials, lines);
        TTradeStockImp imp;
        // The last argument is fixed to true here: this import replaces whatever mode the menus
        // hold, which is what the question in KwBitBtn1Click announces.
        if (!imp.LoadPools(QStringLiteral("A"), QStringLiteral("-1"), DimSerial(), false, false, true))
            return false;
        for (int i = 0; i < serials.size(); ++i)
            imp.AddPool(serials[i], lines[std::size_t(i)]);
        TRiskWaitFrom wait;
        if (!imp.ShowReport(&wait))
            return false;
        TTradeStockImpScript script;
        imp.Analyse(script, &wait);
        imp.Execute(script, &wait);
        imp.GetPoolNames();
        return true;
    } catch (const KwError& e) {
        const QString text = QStringLiteral("维度数据导入错误:") + e.message();
        WriteDebugLog(text);
        ShowMessageBox(text, kCaption);
        return false;
    }
}

}  // namespace risk
