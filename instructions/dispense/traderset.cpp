/*
 * Lets the user switch two flags of a company's operators with status '1' and writes just the
 * differences back. Load fills a query that the grid shows, double clicks step the flags in that
 * query, and the save compares it with a fresh read to build one database block plus matching
 * journal texts. The company number must be known and the widgets built before Load runs. Journal
 * is filled while the block is built and logged only after the block has run.
 */
#include "instructions/dispense/traderset.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace instructions {

namespace {

// These positions serve as indexes into kColumns, as grid columns and as the statement's field
// order, so all three have to change together.
constexpr int kNo = 0, kName = 1, kTrade = 2, kFree = 3;
const QString kCrLf = QStringLiteral("\r\n");

// The statement's fields in their order: number, name and the two flags.
const TDataGridColumn kColumns[] = {
    {"l_operator_no", kwfield::ftInteger, 0, "操作员代码"},
    {"vc_operator_name", kwfield::ftString, 0, "操作员姓名"},
    {"c_trade", kwfield::ftString, 0, "参与交易"},
    {"c_free_entrust", kwfield::ftString, 0, "允许自由委托"},
};

QString FlagWord(int Column, const QString& V)
{
    if (Column == kTrade)
        return V == QLatin1String("1") ? QStringLiteral("参与") : QStringLiteral("不参与");
    return V == QLatin1String("1") ? QStringLiteral("允许") : QStringLiteral("禁止");
}

int FlagColumn(const QString& Field)
{
    return IsField(Field, "C_TRADE") ? kTrade : IsField(Field, "C_FREE_ENTRUST") ? kFree : -1;
}

}  // namespace

// Load and the save both read through this statement, which keeps their rows and aliases
// comparable. The aliases c_trade and c_free_entrust differ from the table's column names, so an
// update has to map them back.
QString TfrmTraderSet::OperatorSql(const QString& CompanyNo)
{
    return QStringLiteral("select b.l_operator_no,\r\n b.vc_operator_name, b.c_Trader_Flag c_trade,b.C_FREETRADE_FLAG "
                          "c_free_entrust\r\nfrom toperator b  \r\n where b.l_company_no  = ") +
           QuotedSql(CompanyNo) + QStringLiteral(" and c_operator_status = '1'  ") + kCrLf +
           QStringLiteral("order by l_operator_no ");
}

TfrmTraderSet::TfrmTraderSet(QWidget* Owner) : TKwForm(Owner)
{
    GetCompanyNo(companyNo_);
    setupUi();
    Load();
}

void TfrmTraderSet::setupUi()
{
    setObjectName(QStringLiteral("frmTraderSet"));
    SetCaption(QStringLiteral("交易员维护"));
    SetBorderIcons(biSystemMenu);
    resize(520, 420);
    auto* outer = new QVBoxLayout(Client());
    // The operators as read, their flags as the user steps them; a save compares them with a
    // fresh read.
    qryOperator = new TKWQuery(this);
    qryOperator->setObjectName(QStringLiteral("qryOperator"));
    qryOperator->SetSyncReq(true);
    model = new TDataGridModel(qryOperator, this);
    // The numbers as stored.
    model->SetShowByKind(false);
    model->Text = [](int, const QString& Field, const QString& Value) -> std::optional<QString> {
        const int flag = FlagColumn(Field);
        return flag < 0 ? std::nullopt : std::optional<QString>(FlagWord(flag, Value.trimmed()));
    };
    model->CellColour = [this](int Row, const QString& Field) {
        if (FlagColumn(Field) < 0)
            return QColor();
        return model->Raw(Row, Field).trimmed() == QLatin1String("0") ? QColor(Qt::red) : QColor(Qt::black);
    };
    dbgTrader = new QTableView(Client());
    dbgTrader->setObjectName(QStringLiteral("dbgTrader"));
    InstallColumns(dbgTrader, model, kColumns);
    dbgTrader->verticalHeader()->hide();
    dbgTrader->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hidden unless parameter 10412 is "1"; the default "0" hides it as well, and StepFlag then
    // refuses the column too.
    ShowColumn(dbgTrader, QStringLiteral("c_free_entrust"),
               GetSysParameterText(10412, QStringLiteral("0")) == QLatin1String("1"));
    connect(dbgTrader, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& I) { StepFlag(I.row(), I.column()); });
    outer->addWidget(dbgTrader, 1);
    auto* bottom = new QHBoxLayout();
    bottom->addWidget(new QLabel(QStringLiteral("提示:"), Client()));
    bottom->addWidget(new QLabel(QStringLiteral("表格中可直接修改交易员属性"), Client()));
    bottom->addStretch();
    btnSave = new QPushButton(QStringLiteral("确认(&O)"), Client());
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), Client());
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(btnSave);
    bottom->addWidget(btnCancel);
    outer->addLayout(bottom);
    connect(btnSave, &QPushButton::clicked, this, [this] {
        try {
            btnSaveClick();
        } catch (const std::exception& e) {
            // The table is unchanged then; the desk reloads it all the same.
            ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
        }
        done(mrOk);
    });
    SetModalResult(btnCancel, mrCancel);
}

void TfrmTraderSet::Load()
{
    const QString sql = OperatorSql(companyNo_);
    WriteDebugLog(QStringLiteral("tradeset ------150-----") + sql);
    qryOperator->Close();
    qryOperator->SetSQLText(sql);
    qryOperator->Open();
    dbgTrader->setEnabled(model->rowCount() > 0);
}

// Trims because fixed-width character columns can come back padded, which would break the
// comparisons with "1".
QString TfrmTraderSet::Flag(int Row, int Column) const
{
    return model->Raw(Row, QString::fromLatin1(kColumns[Column].field)).trimmed();
}

// Changes the flag in the query alone, "1" to "0" and whatever else to "1"; the update of the
// table waits for the save.
void TfrmTraderSet::StepFlag(int Row, int Column)
{
    if ((Column != kTrade && Column != kFree) || Row < 0 || Row >= model->rowCount() ||
        ShownColumnHidden(QString::fromLatin1(kColumns[Column].field)))
        return;
    TKwField* f = qryOperator->FindField(QString::fromLatin1(kColumns[Column].field));
    if (!f)
        return;
    // Records count from 1, so grid row 0 is record 1. The move must come before RowTexts, which
    // takes the texts of the current record and so keeps the other fields.
    qryOperator->SetRecNo(Row + 1);
    TKwRowTexts texts = qryOperator->RowTexts();
    texts.Set(f->Index(), Flag(Row, Column) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
    qryOperator->ModifyRecord(texts);
}

bool TfrmTraderSet::ShownColumnHidden(const QString& Field) const
{
    TKwField* f = qryOperator->FindField(Field);
    return !f || dbgTrader->isColumnHidden(f->Index());
}

// Only builds the block: each changed operator adds one update and one journal text, in the same
// order. Clearing Journal first keeps the texts of an earlier build out.
QString TfrmTraderSet::BuildSaveBlock()
{
    Journal.clear();
    TKWQuery stored;
    stored.SetSQLText(OperatorSql(companyNo_));
    stored.Open();
    QStringList statements;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString no = Flag(r, kNo);
        // An operator gone from the fresh read, for example because the status changed meanwhile,
        // is passed over. A hit also places the cursor that FieldByName reads below.
        if (!stored.Locate(QStringLiteral("l_operator_no"), no.toLongLong()))
            continue;
        QString assignments, changes;
        const std::pair<int, const char*> flags[] = {{kTrade, "C_TRADER_FLAG"}, {kFree, "C_FREETRADE_FLAG"}};
        for (const auto& [column, name] : flags) {
            const QString now = Flag(r, column);
            const QString before = stored
                                       .FieldByName(column == kTrade ? QStringLiteral("c_trade")
                                                                     : QStringLiteral("c_free_entrust"))
                                       .AsString()
                                       .trimmed();
            if (now == before)
                continue;
            assignments += QString::fromLatin1(name) + QLatin1Char('=') + QuotedSql(now) + QLatin1Char(',');
            // Turning c_trade from 1 to 0 adds 参与交易:参与->不参与 here.
            changes += QString::fromUtf8(kColumns[column].title) + QLatin1Char(':') + FlagWord(column, before) +
                       QStringLiteral("->") + FlagWord(column, now) + QLatin1Char(',');
        }
        if (assignments.isEmpty())
            continue;
        // Each part ends in a comma, and the last one would break the SQL. Both texts grow
        // together, so neither is empty at this point.
        assignments.chop(1);
        changes.chop(1);
        // Going through toLongLong lets nothing but a number into the where clause; text that is
        // no number becomes 0.
        const QString statement = QStringLiteral("update toperator set ") + assignments +
                                  QStringLiteral(" where l_operator_no = ") + QString::number(no.toLongLong()) +
                                  QStringLiteral(" and l_company_no = ") + QString::number(companyNo_.toLongLong()) +
                                  QLatin1Char(';');
        QString name;
        GetOperatorName(no, name);
        const QString journal = QStringLiteral("修改交易员：(操作员代码：") + no + QLatin1Char(',') +
                                QStringLiteral("操作员姓名:") + name + QLatin1Char(',') + changes + QLatin1Char(')');
        WriteDebugLog(QStringLiteral("交易员维护日志信息:") + journal);
        WriteDebugLog(QStringLiteral("交易员维护SQL语句:") + statement);
        statements << statement;
        Journal << journal;
    }
    // The updates stand or fall together: an error rolls them back and raise hands it on to the
    // caller. With no changes the block still holds commit, so it stays valid.
    return QStringLiteral("begin \r\n") + statements.join(kCrLf) + (statements.isEmpty() ? QString() : kCrLf) +
           QStringLiteral("   commit;") + kCrLf + QStringLiteral("exception") + kCrLf +
           QStringLiteral("   when others then rollback;") + kCrLf + QStringLiteral("   raise;") + kCrLf +
           QStringLiteral("end;");
}

void TfrmTraderSet::btnSaveClick()
{
    dbgTrader->setEnabled(false);
    // Has to be built before it is run, since afterwards the fresh read would match the grid and
    // Journal would stay empty.
    const QString block = BuildSaveBlock();
    WriteDebugLog(block);
    ExecuteSqlRetry(block, 20);
    // Reached only if the block ran without an exception, so the operation log does not report a
    // save that failed.
    RefreshSharedTable(QStringLiteral("Toperator"));
    for (const QString& text : std::as_const(Journal))
        WriteOperationLog(3, QStringLiteral("交易员属性维护"), text);
}

int ShowTraderSet()
{
    // The unique_ptr owns the dialog, which has no parent to delete it; exec blocks until it
    // closes.
    auto dialog = std::make_unique<TfrmTraderSet>(nullptr);

    dialog->btnSave->setFocus(Qt::OtherFocusReason);
    return dialog->exec();
}

}  // namespace instructions
