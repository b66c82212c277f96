#include "orders/desk/noticefrom.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

namespace {

constexpr TDataGridColumn kColumns[] = {
    {"L_SERIAL_NO", kwfield::ftFloat, 0, "公告序号"},
    {"VC_TITLE", kwfield::ftString, 128, "标题"},
    {"C_ALLOW_LOGIN", kwfield::ftString, 10, "是否允许登录"},
    {"L_BEGIN_DATE", kwfield::ftFloat, 0, "开始日期"},
    {"L_BEGIN_TIME", kwfield::ftFloat, 0, "开始时间"},
    {"L_END_DATE", kwfield::ftFloat, 0, "结束日期"},
    {"L_END_TIME", kwfield::ftFloat, 0, "结束时间"},
    // The content shows in the memo.
    {"VC_CONTENT", kwfield::ftString, 4000, "公告内容", "", 0, false},
};

QString NumberText(const QString& v)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(qint64(d)) : v;
}

// Dates as yyyy-mm-dd (a 0 shows empty), times as hh:nn:ss; the rest as stored.
std::optional<QString> NoticeText(int, const QString& Field, const QString& Value)
{
    const bool date = IsField(Field, "L_BEGIN_DATE") || IsField(Field, "L_END_DATE");
    if (!date && !IsField(Field, "L_BEGIN_TIME") && !IsField(Field, "L_END_TIME"))
        return std::nullopt;
    const QString text = Value.isEmpty() ? Value : NumberText(Value);
    if (date)
        return text == u"0" ? QString() : FormatIntDateText(text);
    // hhnnss keeps its leading zero only when six digits are shown
    return text.isEmpty() ? text : FormatIntTimeText(text.rightJustified(6, QLatin1Char('0')));
}

}  // namespace

TFrmNotice::TFrmNotice(QWidget* owner) : TKwForm(owner)
{
    setupUi();
}

void TFrmNotice::setupUi()
{
    setObjectName(QStringLiteral("FrmNotice"));
    SetCaption(QStringLiteral("公告信息查询"));
    resize(1047, 689);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnl1 = new TPanel(Client());
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setFixedHeight(57);
    auto* top = new QHBoxLayout(pnl1);
    top->addWidget(new QLabel(QStringLiteral("标      题:"), pnl1));
    edtkwedtremarks = new TKwEdit(pnl1);
    edtkwedtremarks->setObjectName(QStringLiteral("edtkwedtremarks"));
    edtkwedtremarks->setFixedWidth(200);
    top->addWidget(edtkwedtremarks);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("日期范围:"), pnl1));
    kwdtmpckr1 = new TKwDateTimePicker(pnl1);
    kwdtmpckr1->setObjectName(QStringLiteral("kwdtmpckr1"));
    kwdtmpckr2 = new TKwDateTimePicker(pnl1);
    kwdtmpckr2->setObjectName(QStringLiteral("kwdtmpckr2"));
    for (TKwDateTimePicker* p : {kwdtmpckr1, kwdtmpckr2}) {
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p->setCalendarPopup(true);
        p->setMinimumWidth(110);
    }
    top->addWidget(kwdtmpckr1);
    top->addWidget(new QLabel(QStringLiteral("-＞"), pnl1));
    top->addWidget(kwdtmpckr2);
    btnquery = new QPushButton(QStringLiteral("查询"), pnl1);
    btnquery->setObjectName(QStringLiteral("btnquery"));
    btnrefresh = new QPushButton(QStringLiteral("显示全部"), pnl1);
    btnrefresh->setObjectName(QStringLiteral("btnrefresh"));
    top->addWidget(btnquery);
    top->addWidget(btnrefresh);
    top->addStretch();
    btnExport = new QPushButton(QStringLiteral("导出"), pnl1);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    top->addWidget(btnExport);
    outer->addWidget(pnl1);
    // The condition row is never squeezed below what its controls need.
    Client()->setMinimumWidth(pnl1->minimumSizeHint().width());

    kwqrybase = new TKWQuery(this);
    kwqrybase->setObjectName(QStringLiteral("kwqrybase"));
    kwqrybase->SetQueryName(QStringLiteral("Notice001"));
    kwqrybase->SetReadOnly(true);
    for (const TDataGridColumn& c : kColumns)
        kwqrybase->AddField(QString::fromLatin1(c.field), c.type, c.size);
    ds1 = new TDataGridModel(kwqrybase, this);
    ds1->setObjectName(QStringLiteral("ds1"));
    // The other fields read as stored, as the list always showed them.
    ds1->SetShowByKind(false);
    ds1->Text = NoticeText;

    dbgrdh1 = MakeDataGrid(
        Client(), QStringLiteral("dbgrdh1"),
        {.model = ds1, .rowHeader = true, .sorting = true, .sortAtOnce = true, .alternateBase = QColor(239, 244, 248)});
    InstallColumns(dbgrdh1, ds1, kColumns);
    outer->addWidget(dbgrdh1, 1);

    mmo1 = new TKwMemo(Client());
    mmo1->setObjectName(QStringLiteral("mmo1"));
    mmo1->setReadOnly(true);
    mmo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mmo1->setFixedHeight(150);
    mmo1->setPlainText(QStringLiteral("公告详细信息:"));
    outer->addWidget(mmo1);

    const auto guarded = [this](void (TFrmNotice::*handler)()) {
        return [this, handler] {
            try {
                (this->*handler)();
            } catch (const std::exception& e) {
                ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
            }
        };
    };
    connect(btnquery, &QPushButton::clicked, this, guarded(&TFrmNotice::btnqueryClick));
    connect(btnrefresh, &QPushButton::clicked, this, guarded(&TFrmNotice::btnrefreshClick));
    connect(btnExport, &QPushButton::clicked, this, guarded(&TFrmNotice::btnExportClick));
    connect(kwqrybase, &TKwDataSet::CurrentChanged, this, [this] { kwqrybaseAfterScroll(); });
    connect(kwqrybase, &TKwDataSet::DataSetChanged, this, [this] { kwqrybaseAfterScroll(); });
    connect(dbgrdh1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (current.isValid() && kwqrybase->Active() && current.row() != kwqrybase->RecNo() - 1)
            kwqrybase->SetRecNo(current.row() + 1);
    });
}

void TFrmNotice::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    if (!shown_) {
        shown_ = true;
        try {
            FormShow();
        } catch (const std::exception& ex) {
            ShowMessageBox(QString::fromUtf8(ex.what()), QStringLiteral("提示"));
        }
    }
}

void TFrmNotice::FormShow()
{
    const QDateTime now = GetSystemDateTime();
    kwdtmpckr1->setDateTime(now);
    kwdtmpckr2->setDateTime(now);
    btnquery->click();
}

QString TFrmNotice::BuildCondition() const
{
    const QChar end(1);
    QString operatorNo;
    GetOperatorNo(operatorNo);
    QString condition = QStringLiteral("l_begin_date=%1").arg(DateTimeToIntDate(kwdtmpckr1->date())) + end +
                        QStringLiteral("l_end_date=%1").arg(DateTimeToIntDate(kwdtmpckr2->date())) + end +
                        QStringLiteral("l_operator_no=") + operatorNo.trimmed() + end;
    // The title travels as a value of its own; the part separator cannot be part of it.
    QString title = edtkwedtremarks->text();
    title.remove(end);
    return condition + QStringLiteral("vc_title=") + title + end;
}

void TFrmNotice::btnqueryClick()
{
    if (kwdtmpckr1->dateTime() > kwdtmpckr2->dateTime()) {
        ShowMessageBox(QStringLiteral("起始日期不能晚于结束日期!"), QStringLiteral("提示"));
        return;
    }
    Reopen(BuildCondition());
}

// Only the title remains, empty: it is a value of the named query, not a filter.
void TFrmNotice::btnrefreshClick()
{
    Reopen(QStringLiteral("vc_title=") + QChar(1));
}

void TFrmNotice::Reopen(const QString& condition)
{
    kwqrybase->Close();
    kwqrybase->SetQueryCondition(condition);
    kwqrybase->Open();
    kwqrybase->First();
    kwqrybaseAfterScroll();
}

void TFrmNotice::btnExportClick()
{
    ShowColumn(dbgrdh1, QStringLiteral("VC_CONTENT"), true);
    struct Rehide {
        QTableView* grid;
        ~Rehide() { ShowColumn(grid, QStringLiteral("VC_CONTENT"), false); }
    } rehide{dbgrdh1};
    QString file;
    TGridExportKind kind = TGridExportKind::Xlsx;
    if (ChooseGridExportFile(this, file, kind))
        ExportGridToFile(dbgrdh1, file, kind);
}

void TFrmNotice::kwqrybaseAfterScroll()
{
    QString content;
    if (kwqrybase->Active() && !kwqrybase->IsEmpty())
        content = kwqrybase->FieldByName(QStringLiteral("VC_CONTENT")).AsString();
    mmo1->setPlainText(QStringLiteral("公告详细信息:\n    ") + content);
}

}  // namespace orders
