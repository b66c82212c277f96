/*
 * Reads the first sheet of a workbook, turns its rows into TCLASSPOOLIMP records and adds them to
 * lists that belong to the opener. The opener calls SetLists before the import, because Import
 * stores nothing without the first list. btnOKClick hands Import to ImportWorkbook, and a true
 * result saves the two mode buttons to the ini file and closes the dialog with mrOk. Mode() then
 * tells the opener which mode the stored records carry.
 */
#include "orders/combi/frmclasspoolimpentrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/middleware/orderlist.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/workbook.h"
#include "orders/combi/frmcombientrusttrade.h"
#include "orders/combi/templatedialogs.h"
#include "framework/ui/forms/frmwaittipbox.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace orders {

namespace {

const char* const kInfo[] = {
    "  证券导入接口说明:",
    "  支持的文件类型:Excel文件(*.xls|*.xlsx)",
    "  格式说明:",
    "    1.证券代码(必填)",
    "    2.证券名称",
    "    3.交易市场(必填)",
    "    4.委托方向(必填)",
    "    5.价格类型(必填)",
    "    6.委托价格(必填)",
    "    7.委托数量(必填)",
    "    8.委托金额(必填)",
    "  注意:",
    "  1.首行为字段名称,不导入",
    "  2.交易市场列请填写对应的交易市场代码",
    "    如:(1-上交所,2-深交所,H-港交所)",
    "  3.指令模式填写指令的价格类型(如：限价、市价)",
    "    交易模式填写委托的价格类型(如：上交所的五档",
    "    即成剩转等，深交所的对手方最优等)",
    "  4.Excel文件的首行始终不能为空",
    "  5.请参照标准模板格式填写",
};

// One label as typed in the sheet and the code stored for it. Mapped searches a table of these
// from the top.
struct TMap {
    const char* text;
    const char* code;
};
const TMap kMarkets[] = {{"上交所A", "1"}, {"深交所A", "2"}, {"上期所", "3"},
                         {"郑商所", "4"},  {"中金所", "7"},  {"大商所", "9"}};
// Two labels may share a code: "买入开仓" and "BK" both give "V".
const TMap kDirections[] = {{"买入", "1"}, {"卖出", "2"},     {"买入开仓", "V"}, {"BK", "V"},       {"买入平仓", "Y"},
                            {"BP", "Y"},   {"卖出开仓", "X"}, {"SK", "X"},       {"卖出平仓", "W"}, {"SP", "W"}};
const TMap kStockPriceTypes[] = {{"限价", "1"},       {"市价", "5"},     {"五档即成剩撤", "a"}, {"五档即成剩转", "b"},
                                 {"对手方最优", "E"}, {"本方最优", "D"}, {"即成剩撤", "C"},     {"全额成或撤", "F"}};
// The same label has another code here: "限价" is "2" in this table and "1" in the stock table, so
// the table has to be chosen by direction before the lookup.
const TMap kFuturesPriceTypes[] = {{"限价", "2"}, {"任意价", "1"}};

template <size_t N>
QString Mapped(const TMap (&Table)[N], const QString& Text)
{
    for (const TMap& m : Table)
        if (Text == QString::fromUtf8(m.text))
            return QString::fromLatin1(m.code);
    // Text that matches no label passes through unchanged, so a cell that already holds a code,
    // such as "1" or "H" for the market, works as it stands.
    return Text;
}

// A whole number without separators, else "0".
QString WholeOrZero(const QString& Text)
{
    // A quantity that turns into "0" makes Import skip its row, while an amount of "0" is stored.
    return IsIntText(Text) && IsFloatText(Text) ? Text : QStringLiteral("0");
}

const QString kSection = QStringLiteral("EntrustTrade_Action");

}  // namespace

TfrmClassPoolimpEntrust::TfrmClassPoolimpEntrust(QWidget* owner) : TKwForm(owner)
{
    setupUi();
    WaitBox = new risk::TfrmWaitTipBox(this);
    const IniFile ini(TfrmCombiEntrustTrade::ActionIniFile());
    rbAppend->setChecked(ini.readBool(kSection, QStringLiteral("rbAppend"), false));
    rbReplace->setChecked(ini.readBool(kSection, QStringLiteral("rbReplace"), false));
}

void TfrmClassPoolimpEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmClassPoolimpEntrust"));
    SetCaption(QStringLiteral("证券导入"));
    SetClientSize(420, 420);
    auto* layout = new QVBoxLayout(Client());
    mmoInfo = new QPlainTextEdit(Client());
    mmoInfo->setObjectName(QStringLiteral("mmoInfo"));
    mmoInfo->setReadOnly(true);
    QStringList lines;
    for (const char* l : kInfo)
        lines << QString::fromUtf8(l);
    mmoInfo->setPlainText(lines.join(u'\n'));
    layout->addWidget(mmoInfo, 1);
    auto* mode = new QGroupBox(QStringLiteral("根据导入文件路径批量导入"), Client());
    auto* modeRow = new QHBoxLayout(mode);
    rbAppend = new QRadioButton(QStringLiteral("数量模式"), mode);
    rbAppend->setObjectName(QStringLiteral("rbAppend"));
    rbReplace = new QRadioButton(QStringLiteral("金额模式"), mode);
    rbReplace->setObjectName(QStringLiteral("rbReplace"));
    modeRow->addWidget(rbAppend);
    modeRow->addWidget(rbReplace);
    layout->addWidget(mode);
    layout->addWidget(WorkbookFileBox(Client(), edtFilePath, btnOpen, "btnOpen"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnOK = new QPushButton(QStringLiteral("确定"), Client());
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("关闭"), Client());
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetModalResult(btnClose, mrCancel);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnOpen, &QPushButton::clicked, this, [this] { btnOpenClick(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

// The pointers are kept, not owned, so the lists must outlive the import. Import tests just the
// first for null; when it is set, the other two must be set as well.
void TfrmClassPoolimpEntrust::SetLists(TStrOrderList* All, TStrOrderList* Stocks, TStrOrderList* Others)
{
    all_ = All;
    stocks_ = Stocks;
    others_ = Others;
}

void TfrmClassPoolimpEntrust::btnOpenClick()
{
    ChooseWorkbook(this, edtFilePath);
}

void TfrmClassPoolimpEntrust::btnOKClick()
{
    // A false result leaves the dialog open with the chosen path, and the mode is not saved.
    if (!ImportWorkbook(edtFilePath->text(), [this](const QString& Path) { return Import(Path); }))
        return;
    IniFile ini(TfrmCombiEntrustTrade::ActionIniFile());
    ini.writeBool(kSection, QStringLiteral("rbAppend"), rbAppend->isChecked());
    ini.writeBool(kSection, QStringLiteral("rbReplace"), rbReplace->isChecked());
    ini.save();  // the choice is a convenience: a folder that refuses it costs nothing
    done(mrOk);
}

bool TfrmClassPoolimpEntrust::Import(const QString& FileName)
{
    // The box goes whichever way the import ends.
    struct TCloseBox {
        // Runs on each return and also when an exception leaves Import, so the wait box cannot
        // stay on screen.
        risk::TfrmWaitTipBox* box;
        ~TCloseBox() { box->close(); }
    } closeBox{WaitBox};
    std::vector<TWorkbookSheet> book;
    try {
        book = ReadWorkbook(FileName);
    } catch (const KwError&) {
        // The reader's own message is replaced by one general text; exceptions of other types pass
        // through unchanged.
        throw KwError(QStringLiteral("打开EXCEL文件出错"));
    }
    const std::vector<QStringList> empty;
    // A book without sheets is read as zero rows, which avoids calling front() on an empty vector.
    const std::vector<QStringList>& rows = book.empty() ? empty : book.front().Rows;
    const int count = int(rows.size());
    // Mode "2" also applies when neither button is checked.
    const QString mode = rbAppend->isChecked() ? QStringLiteral("1") : QStringLiteral("2");
    // The count includes the heading row, so 501 rows means 500 lines of data and still passes,
    // while 502 is refused. Blank rows count too.
    if (count > 501) {
        ShowMessageBox(QStringLiteral("导入文件证券条数超过500条，不允许导入。"), QStringLiteral("提示"));
        return false;
    }
    int imported = 0;
    bool lastWasTotal = false;
    if (count >= 2) {
        WaitBox->ShowTip(QStringLiteral("正在读取文件..."), true);
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // Starts at 1 because row 0 holds the column names.
        for (int r = 1; r < count; ++r) {
            const QStringList& row = rows[size_t(r)];
            // A row may be shorter than the heading; a missing cell reads as empty text instead of
            // running past the end of the list.
            const auto cell = [&row](int c) { return c < row.size() ? row[c].trimmed() : QString(); };
            const QString code = cell(0);
            if (code.isEmpty())
                continue;
            // Overwritten by each row that has a code, so after the loop it tells whether the last
            // such row was the total line.
            lastWasTotal = code == QStringLiteral("合  计:");
            // A total row is not one of the securities the gauge counts.
            WaitBox->SetProgress(r, 0, lastWasTotal ? count - 2 : count - 1);
            const QString market = Mapped(kMarkets, cell(2));
            const QString direction = Mapped(kDirections, cell(3));
            // Codes "1" and "2" are the plain buy and sell directions and take the stock table;
            // "V", "Y", "X" and "W" take the futures table.
            const QString priceType = (direction == QLatin1String("1") || direction == QLatin1String("2"))
                                          ? Mapped(kStockPriceTypes, cell(4))
                                          : Mapped(kFuturesPriceTypes, cell(4));
            const double price = StrToFloatNoComma(cell(5));
            const QString amount = WholeOrZero(cell(6));
            const QString balance = WholeOrZero(cell(7));
            const RStockinfo* s = stocks->GetStockByReport(market, code);
            const QString inter = s ? GbkDecode(QByteArrayView(s->InterCode)) : QString();
            // An unknown security has no internal code and is skipped here, as is a row whose
            // quantity is zero or not a whole number.
            if (inter.isEmpty() || amount == QLatin1String("0"))
                continue;
            ++imported;
            TStrOrderListNode* node = nullptr;
            if (!all_ || all_->Find(inter, node))
                continue;  // the first row of a security wins
            auto record = std::make_unique<TCLASSPOOLIMP>();
            record->vc_inter_code = inter;
            record->l_Amount = int(StrToIntNoComma(amount));
            record->c_entrust_direction = direction;
            record->c_price = price;
            record->c_PriceType = priceType;
            record->c_action = mode;
            record->c_market_no = market;
            record->en_Balance = StrToFloatNoComma(balance);
            // Two separate records are made because each goes into a different list: one into the
            // full list, its copy into the stock or the other list. release() gives up the
            // dialog's hold on them.
            auto copy = std::make_unique<TCLASSPOOLIMP>(*record);
            // Markets "1", "2" and "H" go to the stock list; "7", for example, goes to the others.
            const bool stock = market == QLatin1String("1") || market == QLatin1String("2") || market == QLatin1String("H");
            all_->Add(inter, record.release());
            (stock ? stocks_ : others_)->Add(inter, copy.release());
            // Set just when a record is stored, so Mode() stays empty if no row was added.
            mode_ = mode;
        }
    }
    WaitBox->SetTip(QStringLiteral("读取文件完成"));
    if (imported > 0) {
        // Takes off the heading and, if present, the closing total line. With 12 rows, a total
        // line and 8 imported, 12 - 2 - 8 gives 2 failed; rows without a code count as failed.
        const int failed = count - (lastWasTotal ? 2 : 1) - imported;
        ShowMessageBox(QStringLiteral("成功导入%1条,失败%2条").arg(imported).arg(failed), QStringLiteral("提示"));
    } else {
        ShowMessageBox(QStringLiteral("请检查导入文件。"), QStringLiteral("提示"));
    }
    // True as soon as there was a row below the heading, even if none was imported, so the dialog
    // then closes.
    return count >= 2;
}

}  // namespace orders
