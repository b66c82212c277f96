#include "instructions/dispense/traderset.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

namespace instructions {

namespace {

constexpr int kNo = 0, kName = 1, kTrade = 2, kFree = 3;
const QString kCrLf = QStringLiteral("\r\n");

QString FlagWord(int Column, const QString& V)
{
    if (Column == kTrade)
        return V == QLatin1String("1") ? QStringLiteral("参与") : QStringLiteral("不参与");
    return V == QLatin1String("1") ? QStringLiteral("允许") : QStringLiteral("禁止");
}

void SetFlag(QStandardItem* Item, int Column, const QString& V)
{
    Item->setData(V, Qt::UserRole);
    Item->setText(FlagWord(Column, V));
    Item->setForeground(V == QLatin1String("0") ? QBrush(Qt::red) : QBrush(Qt::black));
}

}  // namespace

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
    model = new QStandardItemModel(0, 4, this);
    model->setHorizontalHeaderLabels({QStringLiteral("操作员代码"), QStringLiteral("操作员姓名"), QStringLiteral("参与交易"),
                                      QStringLiteral("允许自由委托")});
    dbgTrader = new QTableView(Client());
    dbgTrader->setObjectName(QStringLiteral("dbgTrader"));
    dbgTrader->setModel(model);
    dbgTrader->verticalHeader()->hide();
    dbgTrader->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgTrader->setColumnHidden(kFree, GetSysParameterText(10412, QStringLiteral("0")) != QLatin1String("1"));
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
    TKWQuery q;
    const QString sql = OperatorSql(companyNo_);
    WriteDebugLog(QStringLiteral("tradeset ------150-----") + sql);
    q.SetSQLText(sql);
    q.Open();
    model->setRowCount(0);
    for (q.First(); !q.Eof(); q.Next()) {
        QList<QStandardItem*> row;
        row << new QStandardItem(q.FieldByName(QStringLiteral("l_operator_no")).AsString())
            << new QStandardItem(q.FieldByName(QStringLiteral("vc_operator_name")).AsString()) << new QStandardItem
            << new QStandardItem;
        SetFlag(row[kTrade], kTrade, q.FieldByName(QStringLiteral("c_trade")).AsString().trimmed());
        SetFlag(row[kFree], kFree, q.FieldByName(QStringLiteral("c_free_entrust")).AsString().trimmed());
        for (QStandardItem* i : std::as_const(row))
            i->setEditable(false);
        model->appendRow(row);
    }
    dbgTrader->setEnabled(model->rowCount() > 0);
}

void TfrmTraderSet::StepFlag(int Row, int Column)
{
    if ((Column != kTrade && Column != kFree) || Row < 0 || Row >= model->rowCount() || dbgTrader->isColumnHidden(Column))
        return;
    QStandardItem* item = model->item(Row, Column);
    SetFlag(item, Column,
            item->data(Qt::UserRole).toString() == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"));
}

QString TfrmTraderSet::BuildSaveBlock()
{
    Journal.clear();
    TKWQuery stored;
    stored.SetSQLText(OperatorSql(companyNo_));
    stored.Open();
    QStringList statements;
    for (int r = 0; r < model->rowCount(); ++r) {
        const QString no = model->item(r, kNo)->text().trimmed();
        if (!stored.Locate(QStringLiteral("l_operator_no"), no.toLongLong()))
            continue;
        QString assignments, changes;
        const std::pair<int, const char*> flags[] = {{kTrade, "C_TRADER_FLAG"}, {kFree, "C_FREETRADE_FLAG"}};
        for (const auto& [column, name] : flags) {
            const QString now = model->item(r, column)->data(Qt::UserRole).toString();
            const QString before = stored
                                       .FieldByName(column == kTrade ? QStringLiteral("c_trade")
                                                                     : QStringLiteral("c_free_entrust"))
                                       .AsString()
                                       .trimmed();
            if (now == before)
                continue;
            assignments += QString::fromLatin1(name) + QLatin1Char('=') + QuotedSql(now) + QLatin1Char(',');
            changes += model->horizontalHeaderItem(column)->text() + QLatin1Char(':') + FlagWord(column, before) +
                       QStringLiteral("->") + FlagWord(column, now) + QLatin1Char(',');
        }
        if (assignments.isEmpty())
            continue;
        assignments.chop(1);
        changes.chop(1);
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
    return QStringLiteral("begin \r\n") + statements.join(kCrLf) + (statements.isEmpty() ? QString() : kCrLf) +
           QStringLiteral("   commit;") + kCrLf + QStringLiteral("exception") + kCrLf +
           QStringLiteral("   when others then rollback;") + kCrLf + QStringLiteral("   raise;") + kCrLf +
           QStringLiteral("end;");
}

void TfrmTraderSet::btnSaveClick()
{
    dbgTrader->setEnabled(false);
    const QString block = BuildSaveBlock();
    WriteDebugLog(block);
    ExecuteSqlRetry(block, 20);
    RefreshSharedTable(QStringLiteral("Toperator"));
    for (const QString& text : std::as_const(Journal))
        WriteOperationLog(3, QStringLiteral("交易员属性维护"), text);
}

int ShowTraderSet()
{
    auto dialog = std::make_unique<TfrmTraderSet>(nullptr);

    dialog->btnSave->setFocus(Qt::OtherFocusReason);
    return dialog->exec();
}

}  // namespace instructions
