/*
 * Reads pool members from Excel workbooks into Records and passes them to the import engine, which
 * analyses them, shows a report and sends the data once the user confirms. The constructor
 * restores the operator's last settings and the destructor stores them again. btnOKClick copies
 * the choices into Config, then LoadFile picks one of three loaders by the checked mode, and all
 * three end in AddSheetRows. Trouble in loading is raised as KwError, which btnOKClick turns into
 * a log line, a message and a cancelled dialog.
 */
#include "risk/stockpool/frmstockpoolimp.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/workbook.h"
#include "risk/stockpool/frmdimreport.h"
#include "risk/dimensions/riskhelpers.h"
#include "risk/stockpool/frmimppoolselect.h"
#include "risk/stockpool/tradestockfilebase.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace risk {

namespace {

// The constructor reads the settings and the destructor writes them under this section and the
// same key names, so a key changed on one side must change on the other, the spelling
// iDeleteMutext included.
const QString kSection = QStringLiteral("u_StockPool_uStockPoolImp");

const char* const kHelpLines[] = {
    "股票池导入接口说明:",
    "支持的文件类型:Excel文件(*.xls|*.xlsx)",
    "格式说明:",
    "序号　字段名称   是否必填    说明",
    "------------------------------------------",
    "1    证券名称　　   否",
    "2    证券代码　　   是",
    "3　　--    　　     否　　　 备用",
    "4    市场名称　　   是",
    "5    备注　　　　   否",
    "------------------------------------------",
    "",
    "注意:",
    "1.文本文件(*.txt)各个字段之间用逗号隔开,文件的编码必须为'ANSI'格式.",
    "  如:  万  科A,000002,,2,备注",
    "2.首行为字段名称,不导入",
    "3.市场名称必须填写数字,譬如(1、2、5、6...)",
    "4.Excel文件的首行始终不能为空",
    "5.如果是单文件批量导入,则只支持Excel文件且Excel文件的每个Sheet页代",
    "  表一个股票池,Sheet页的名称和股票池的名称相对应",
    "6.如果当前没有选择一个股票池,则\"单个股票池导入\"选项将不可用",
};

// Judges by the text after the last dot, in any letter case: "a.XLSX" passes, "a.xlsx.bak" does
// not. The content is not looked at.
bool IsWorkbookPath(const QString& Path)
{
    const QString suffix = QFileInfo(Path).suffix().toLower();
    return suffix == QLatin1String("xls") || suffix == QLatin1String("xlsx");
}

QString Setting(const char* Key, const char* Default)
{
    QString value;
    GetOperatorParam(kSection, QString::fromLatin1(Key), QString::fromLatin1(Default), value);
    return value;
}

struct PoolRow {
    QString Serial, Name, Path;
};

// The pools of the company level, the dimension layers and the products, each part walked
// from its top pools, in that order; Where narrows the rows.
std::vector<PoolRow> WalkPools(TKWQuery* Query, const QString& Where)
{
    std::vector<PoolRow> rows;
    for (const char* start : {"t1.l_fund_id = -1", "t1.l_fund_id = -999", "t1.l_fund_id not in (-1, -999)"}) {
        Query->Close();
        // Where is pasted after a fixed condition, so it must be empty or begin with " and ". In a
        // hierarchical query without joins the condition is applied after the tree is walked, so a
        // pool it drops still leads to its children: a parent without a stored path does not hide
        // a child that has one.
        Query->SetSQLText(QStringLiteral("select t1.l_fund_id, t1.l_serial_id, t1.vc_trade_name, t1.l_parent_id, "
                                         "t1.vc_file_path from ttradetypes t1 where t1.c_trade_type = '5'") +
                          Where + QStringLiteral(" start with t1.l_parent_id = -1 and ") + QString::fromLatin1(start) +
                          QStringLiteral(" connect by prior t1.l_serial_id = t1.l_parent_id"));
        Query->Open();
        for (Query->First(); !Query->Eof(); Query->Next())
            rows.push_back({Query->FieldByName(QStringLiteral("l_serial_id")).AsString(),
                            Query->FieldByName(QStringLiteral("vc_trade_name")).AsString(),
                            Query->FieldByName(QStringLiteral("vc_file_path")).AsString()});
    }
    return rows;
}

}  // namespace

TfrmStockPoolImp::TfrmStockPoolImp(const TTradeStockConfig& Config, const QString& Serial, QWidget* parent)
    : TKwForm(parent), Config(Config), serial_(Serial)
{
    setObjectName(QStringLiteral("frmStockPoolImp"));
    SetCaption(QStringLiteral("股票池导入"));
    resize(560, 480);
    auto* root = new QVBoxLayout(Client());
    auto* modes = new QGroupBox(QStringLiteral("导入模式"), Client());
    auto* modeLayout = new QVBoxLayout(modes);
    // Radio buttons exclude one another among children of the same parent, so the mode buttons and
    // the append/replace buttons need separate group boxes as parents.
    rbByPath = new QRadioButton(QStringLiteral("根据导入文件路径批量导入"), modes);
    rbByPath->setObjectName(QStringLiteral("rbByPath"));
    rbOneFile = new QRadioButton(QStringLiteral("单文件批量导入"), modes);
    rbOneFile->setObjectName(QStringLiteral("rbOneFile"));
    rbSinglePool = new QRadioButton(QStringLiteral("单个股票池导入"), modes);
    rbSinglePool->setObjectName(QStringLiteral("rbSinglePool"));
    for (QRadioButton* b : {rbByPath, rbOneFile, rbSinglePool})
        modeLayout->addWidget(b);
    auto* ways = new QGroupBox(QStringLiteral("导入方式"), Client());
    auto* wayLayout = new QHBoxLayout(ways);
    rbAppend = new QRadioButton(QStringLiteral("追加方式"), ways);
    rbAppend->setObjectName(QStringLiteral("rbAppend"));
    rbReplace = new QRadioButton(QStringLiteral("替换方式"), ways);
    rbReplace->setObjectName(QStringLiteral("rbReplace"));
    wayLayout->addWidget(rbAppend);
    wayLayout->addWidget(rbReplace);
    auto* top = new QHBoxLayout;
    top->addWidget(modes);
    top->addWidget(ways);
    root->addLayout(top);
    chkDeleteMutex = new QCheckBox(QStringLiteral("删除同级股票池中的相同证券"), Client());
    chkDeleteMutex->setObjectName(QStringLiteral("chkDeleteMutex"));
    chkCheckCount = new QCheckBox(QStringLiteral("检查股票池的股票数量限制"), Client());
    chkCheckCount->setObjectName(QStringLiteral("chkCheckCount"));
    root->addWidget(chkDeleteMutex);
    root->addWidget(chkCheckCount);
    auto* pathRow = new QHBoxLayout;
    edtPath = new QLineEdit(Client());
    edtPath->setObjectName(QStringLiteral("edtPath"));
    btnBrowse = new QPushButton(QStringLiteral("..."), Client());
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    pathRow->addWidget(edtPath, 1);
    pathRow->addWidget(btnBrowse);
    root->addLayout(pathRow);
    memoHelp = new QTextEdit(Client());
    memoHelp->setObjectName(QStringLiteral("memoHelp"));
    memoHelp->setReadOnly(true);
    QString html;
    const int last = int(std::size(kHelpLines)) - 1;
    for (int i = 0; i <= last; ++i) {
        const QString line = QString::fromUtf8(kHelpLines[i]).toHtmlEscaped();
        html += (i == last ? QStringLiteral("<b><font color=\"red\">") + line + QStringLiteral("</font></b>") : line) +
                QStringLiteral("<br>");
    }
    memoHelp->setHtml(html);
    root->addWidget(memoHelp, 1);
    AddOkCancelRow(root, Client(), btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(
            this, QStringLiteral("股票池导入"), QString(),
            QStringLiteral("Excel 93-2003工作簿 (*.xls);;Excel 工作簿 (*.xlsx)"), nullptr, QFileDialog::DontUseNativeDialog);
        if (!file.isEmpty())
            edtPath->setText(file);
    });
    // A change of mode toggles two buttons and so runs ModeChanged twice, which does no harm
    // because it works from the checked state alone. The path edit and browse button must exist
    // before this, as restoring the saved mode below already fires the signal.
    for (QRadioButton* b : {rbByPath, rbOneFile, rbSinglePool})
        connect(b, &QRadioButton::toggled, this, [this] { ModeChanged(); });

    QryFree = new TKWQuery(this);
    QryFree->setObjectName(QStringLiteral("QryFree"));
    QryFree->SetSyncReq(true);

    (Setting("iImpWay", "0") == QLatin1String("1") ? rbReplace : rbAppend)->setChecked(true);
    chkDeleteMutex->setChecked(Setting("iDeleteMutext", "1") == QLatin1String("1"));
    chkCheckCount->setChecked(Setting("iCheckCount", "0") == QLatin1String("1"));
    const QString mode = Setting("iImpMode", "1");
    (mode == QLatin1String("1") ? rbByPath : mode == QLatin1String("2") ? rbOneFile : rbSinglePool)->setChecked(true);

    // The selected pool's stored file, or no single-pool import without a pool.
    bool havePool = false;
    // havePool turns true only when a serial is given and its row is found. A failed query is
    // logged and counts as no pool, so the dialog still opens.
    if (!serial_.isEmpty() && serial_ != QLatin1String("-1")) {
        try {
            SetBoundSql(*QryFree, QStringLiteral("select vc_file_path From ttradetypes where l_serial_id = :serial"),
                        {{QStringLiteral("serial"), serial_.toLongLong()}});
            QryFree->Open();
            havePool = !QryFree->IsEmpty();
            if (havePool && rbSinglePool->isChecked())
                edtPath->setText(QryFree->Fields(0).AsString());
        } catch (const KwError& e) {
            WritePoolLog(QStringLiteral("取股票池导入路径失败:") + e.message(), 1);
        }
    }
    // A saved mode "3" cannot be kept without a pool, so the dialog moves to the one-workbook
    // mode, and the destructor then stores "2" unless the user picks another.
    if (!havePool) {
        rbSinglePool->setEnabled(false);
        if (rbSinglePool->isChecked()) {
            edtPath->clear();
            rbOneFile->setChecked(true);
        }
    }
    ModeChanged();
}

// Runs however the dialog was closed, so the choices are kept after a cancel too. The child
// widgets can still be read here, because Qt deletes them after this body has ended. KwError must
// be caught inside, since an exception leaving a destructor ends the program.
TfrmStockPoolImp::~TfrmStockPoolImp()
{
    try {
        TMemStoreRef<IOperconfigure> params("Operconfigure");
        if (params.get()) {
            params->WriteValue(kSection, QStringLiteral("iImpWay"),
                               rbReplace->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), nullptr);
            params->WriteValue(kSection, QStringLiteral("iDeleteMutext"),
                               chkDeleteMutex->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), nullptr);
            params->WriteValue(kSection, QStringLiteral("iCheckCount"),
                               chkCheckCount->isChecked() ? QStringLiteral("1") : QStringLiteral("0"), nullptr);
            params->WriteValue(kSection, QStringLiteral("iImpMode"),
                               rbByPath->isChecked()    ? QStringLiteral("1")
                               : rbOneFile->isChecked() ? QStringLiteral("2")
                                                        : QStringLiteral("3"),
                               nullptr);
        }
        RefreshSharedTable(QStringLiteral("TOPCONFIG"));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("保存导入设置失败:") + e.message(), 1);
    }
}

// btnOKClick asks for a path whenever the edit is enabled, so this state is also the rule for
// which modes need one.
void TfrmStockPoolImp::ModeChanged()
{
    const bool path = !rbByPath->isChecked();
    edtPath->setEnabled(path);
    btnBrowse->setEnabled(path);
}

// Appends to Records and clears nothing, so loading a sheet twice would double its rows.
// btnOKClick closes the dialog after LoadFile whether that succeeds or raises, which keeps it to
// one load. A sheet with just a heading adds nothing.
void TfrmStockPoolImp::AddSheetRows(const QString& Serial, const std::vector<QStringList>& Rows)
{
    // Row 1 is the heading.
    for (size_t r = 1; r < Rows.size(); ++r) {
        const QStringList& cells = Rows[r];
        // Columns count from 1 as in the help text, and a row too short for the column reads as
        // empty. For the row 万科A, 000002, blank, 2, 备注, cell(2) is the code "000002" and cell(4)
        // the market "2".
        const auto cell = [&cells](int column) { return cells.value(column - 1).trimmed(); };
        // Code and market are the required columns. A row lacking either is passed over without a
        // message, which also drops blank rows inside a sheet.
        if (cell(2).isEmpty() || cell(4).isEmpty())
            continue;
        TStockFileRec* rec = Records.AddRecord(Serial);
        rec->SerialId = Serial;
        rec->InterCode = cell(2);
        rec->MarketNo = cell(4);
        rec->Memo = cell(5);
        // A date cell reads as its day; other texts stay for the analysis to check.
        const auto day = [&cell](int column) {
            const int d = WorkbookDay(cell(column));
            return d ? QString::number(d) : cell(column);
        };
        if (!cell(6).isEmpty())
            rec->BeginDate = day(6);
        if (!cell(7).isEmpty())
            rec->EndDate = day(7);
        rec->StockPower = QStringLiteral("0");
        rec->OpMode = 1;
    }
}

// Each chosen pool takes the first sheet of its own file, whatever that sheet is called. The
// choice comes back as names, so pools that share a name are taken together.
void TfrmStockPoolImp::LoadStoredPaths()
{
    std::vector<PoolRow> pools;
    try {
        // The length test drops null paths as well, since a comparison with null is not true.
        pools = WalkPools(QryFree, QStringLiteral(" and length(t1.vc_file_path) > 0"));
    } catch (const KwError& e) {
        WritePoolLog(QStringLiteral("查询维护了导入路径的股票池出错:") + e.message(), 1);
        throw KwError(QStringLiteral("访问数据库出错"));
    }
    QStringList names, chosen;
    for (const PoolRow& p : pools)
        names << p.Name;
    if (!TfrmImpPoolSelect::Choose(this, names, chosen))
        return;
    for (const PoolRow& p : pools) {
        // Files that are gone or of another kind are passed over.
        if (!chosen.contains(p.Name) || !QFileInfo::exists(p.Path) || !IsWorkbookPath(p.Path))
            continue;
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(p.Path);
        if (!sheets.empty())
            AddSheetRows(p.Serial, sheets.front().Rows);
    }
}

// The choice offers the workbook's sheet names, and the current company's pools are then looked up
// by exact name. A chosen sheet without such a pool is left out silently; if two pools bear its
// name, both receive its rows.
void TfrmStockPoolImp::LoadOneWorkbook()
{
    const std::vector<TWorkbookSheet> sheets = ReadWorkbook(edtPath->text().trimmed());
    QStringList names, chosen;
    for (const TWorkbookSheet& s : sheets)
        names << s.Name;
    if (!TfrmImpPoolSelect::Choose(this, names, chosen))
        return;
    // toInt makes the company a plain number before it joins the SQL text; a text that is not a
    // number becomes 0.
    QString company;
    GetCurrentCompanyNo(company);
    // The chosen sheet names are matched here, never written into the statement.
    for (const PoolRow& p :
         WalkPools(QryFree, QStringLiteral(" and t1.l_company_no = ") + QString::number(company.toInt()))) {
        if (!chosen.contains(p.Name))
            continue;
        const auto sheet = std::find_if(sheets.begin(), sheets.end(),
                                        [&p](const TWorkbookSheet& s) { return s.Name == p.Name; });
        // Guards the dereference below: a chosen name without a sheet stops the whole import
        // instead of skipping the pool.
        if (sheet == sheets.end())
            throw KwError(QStringLiteral("加载数据时出现未知错误"));
        AddSheetRows(p.Serial, sheet->Rows);
    }
}

void TfrmStockPoolImp::LoadFile()
{
    if (rbByPath->isChecked()) {
        LoadStoredPaths();
    } else if (rbOneFile->isChecked()) {
        LoadOneWorkbook();
    } else {
        // serial_ is a real pool here, as the constructor disables this mode without one. The
        // message repeats the suffix as typed, so "a.CSV" is reported as ".CSV".
        const QString path = edtPath->text().trimmed();
        if (!IsWorkbookPath(path))
            throw KwError(QStringLiteral("无法识别的文件类型:") + QLatin1Char('.') + QFileInfo(path).suffix());
        const std::vector<TWorkbookSheet> sheets = ReadWorkbook(path);
        if (!sheets.empty())
            AddSheetRows(serial_, sheets.front().Rows);
    }
}

// mrOk means that the run ended without a KwError. It is also the result when the report was left
// unconfirmed and nothing was sent.
void TfrmStockPoolImp::btnOKClick()
{
    if (edtPath->isEnabled() && edtPath->text().trimmed().isEmpty()) {
        ShowMessageBox(QStringLiteral("请选择导入文件"), QStringLiteral("提示"));
        return;
    }
    Config.DuplicateMode = rbReplace->isChecked() ? 1 : 0;
    Config.ReplaceMode = 1;
    Config.ConvertMarketNoMode = 1;
    Config.ConvertInterCodeMode = 1;
    Config.ConvertBeginDateMode = 0;
    Config.ConvertEndDateMode = 0;
    Config.RemoveMutex = chkDeleteMutex->isChecked();
    Config.CheckLimit = chkCheckCount->isChecked();
    Config.ConvertSerialIdMode = 0;
    try {
        LoadFile();
        TStockImpControl engine;
        // "5" is the trade type WalkPools selects on, so the records and the pools looked up are
        // of one kind. The engine gets the addresses of Config and Records, so Config must be
        // filled in before this call; both are members and outlive the local engine.
        engine.Prepare(QStringLiteral("5"), &Config, QStringLiteral("-1"), nullptr, &Records);
        engine.Analyse();
        engine.BuildSendData();
        TfrmDimReport report(QStringLiteral("股票池"));
        if (engine.MatchRecord(&report, QStringLiteral("股票池导入分析报告（预览，点击【执行操作】按钮确认操作）")) == 1) {
            // The path item must be added before SendData to go out with the members. left(200)
            // keeps at most 200 characters, so a longer path is sent shortened.
            if (rbSinglePool->isChecked()) {
                RIN_STOCKPOOLSTOCK row;
                row.l_serial_id = int(serial_.toLongLong());
                row.vc_imp_file_path = edtPath->text().trimmed().left(200);
                engine.AddSendItem(row);
            }
            engine.SendData();
        }
    } catch (const KwError& e) {
        // A file that cannot be read is told before the dialog closes.
        WritePoolLog(QStringLiteral("股票池导入失败:") + e.message(), 1);
        ShowMessageBox(e.message(), QStringLiteral("提示"));
        done(mrCancel);
        return;
    }
    done(mrOk);
}

}  // namespace risk
