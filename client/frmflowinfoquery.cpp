#include "client/frmflowinfoquery.h"

#include "client/flowinfomgnt.h"
#include "framework/data/common/syspublicdb.h"

#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TfrmFlowInfoQuery::TfrmFlowInfoQuery(QWidget* parent) : TKwForm(parent)
{
    setupUi();
    connectSignals();
}

void TfrmFlowInfoQuery::setupUi()
{
    setObjectName(QStringLiteral("frmFlowInfoQuery"));
    SetCaption(QStringLiteral("成交流水信息查询"));
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    lblSerialNo = new QLabel(QStringLiteral("成交序号："), Client());
    lblSerialNo->setObjectName(QStringLiteral("lblSerialNo"));
    edtSerialNo = new QLineEdit(Client());
    edtSerialNo->setObjectName(QStringLiteral("edtSerialNo"));
    edtSerialNo->setFixedWidth(120);
    btnQuery = new QPushButton(QStringLiteral("查询"), Client());
    btnQuery->setObjectName(QStringLiteral("btnQuery"));
    bar->addWidget(lblSerialNo);
    bar->addWidget(edtSerialNo);
    bar->addWidget(btnQuery);
    bar->addStretch();
    outer->addLayout(bar);
    reInfo = new QTextEdit(Client());
    reInfo->setObjectName(QStringLiteral("reInfo"));
    reInfo->setReadOnly(true);
    reInfo->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(239, 246, 251); }"));
    outer->addWidget(reInfo, 1);
    SetClientSize(640, 400);
}

void TfrmFlowInfoQuery::connectSignals()
{
    connect(btnQuery, &QPushButton::clicked, this, &TfrmFlowInfoQuery::RefreshItems);
    connect(edtSerialNo, &QLineEdit::returnPressed, this, &TfrmFlowInfoQuery::RefreshItems);
}

void TfrmFlowInfoQuery::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    QCoreApplication::postEvent(this, new QEvent(WindowMessageType(kShowRefresh)));
}

void TfrmFlowInfoQuery::customEvent(QEvent* event)
{
    if (event->type() == WindowMessageType(kShowRefresh)) {
        RefreshItems();
        edtSerialNo->setFocus();
        return;
    }
    TKwForm::customEvent(event);
}

QString TfrmFlowInfoQuery::ItemLine(const TFlowInfoItem& item)
{
    const QDate d = QDate::fromString(QString::number(item.date), QStringLiteral("yyyyMMdd"));
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(item.time / 10000, 2, 10, QLatin1Char('0'))
                             .arg(item.time / 100 % 100, 2, 10, QLatin1Char('0'))
                             .arg(item.time % 100, 2, 10, QLatin1Char('0'));
    const QString tag = (item.type == 1 ? QStringLiteral("[委托序号：") : QStringLiteral("[成交序号：")) +
                        QString::number(item.serial) + QLatin1Char(']');
    return QLatin1Char('[') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') + time + QStringLiteral("]: ") +
           FlowInfoMessage(item) + QStringLiteral("  ") + tag;
}

void TfrmFlowInfoQuery::RefreshItems()
{
    QString typed = edtSerialNo->text().trimmed();
    typed.remove(QLatin1Char(','));
    bool filtered = false;
    const int serial = typed.toInt(&filtered);
    reInfo->clear();
    const TFlowInfoMgnt* store = FlowInfoMgnt();
    if (!store)
        return;
    const std::vector<TFlowInfoItem> items = store->GetAllItems();
    for (const TFlowInfoItem& item : items) {
        if (filtered && item.serial != serial)
            continue;
        try {
            QTextCursor c(reInfo->document());
            c.movePosition(QTextCursor::Start);
            QTextCharFormat f;
            f.setForeground(item.businessType == 1 ? QColor(0, 0, 255) : QColor(255, 0, 0));
            f.setBackground(QColor(239, 246, 251));
            const bool first = reInfo->document()->isEmpty();
            c.insertText(ItemLine(item), f);
            if (!first)
                c.insertBlock();
        } catch (const std::exception&) {
            WriteDebugLog(QStringLiteral("加载流水信息时出错！"));
        }
    }
}

TfrmFlowInfoQuery* ShowFlowInfoQuery()
{
    static QPointer<TfrmFlowInfoQuery> form;
    if (!form)
        form = new TfrmFlowInfoQuery();
    form->show();
    form->raise();
    return form;
}
