#include "orders/desk/noticefrom.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/gridexport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace orders {

namespace {

struct TNoticeColumn {
    const char* Field;
    const char* Title;
    uint8_t Type;
    int Size;
};
constexpr TNoticeColumn kColumns[] = {
    {"L_SERIAL_NO", "公告序号", kwfield::ftFloat, 0},         {"VC_TITLE", "标题", kwfield::ftString, 128},
    {"C_ALLOW_LOGIN", "是否允许登录", kwfield::ftString, 10}, {"L_BEGIN_DATE", "开始日期", kwfield::ftFloat, 0},
    {"L_BEGIN_TIME", "开始时间", kwfield::ftFloat, 0},        {"L_END_DATE", "结束日期", kwfield::ftFloat, 0},
    {"L_END_TIME", "结束时间", kwfield::ftFloat, 0},          {"VC_CONTENT", "公告内容", kwfield::ftString, 4000},
};
constexpr int kContentColumn = 7;

QString NumberText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(qint64(d)) : v.toString();
}

// Dates as yyyy-mm-dd (a 0 shows empty), times as hh:nn:ss.
class TNoticeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    int Kind = 0;  // 1 date, 2 time
    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        if (Kind == 0)
            return QStyledItemDelegate::displayText(value, locale);
        const QString text = NumberText(value);
        if (Kind == 1)
            return text == u"0" ? QString() : FormatIntDateText(text);
        // hhnnss keeps its leading zero only when six digits are shown
        return text.isEmpty() ? text : FormatIntTimeText(text.rightJustified(6, QLatin1Char('0')));
    }
};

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
    for (const TNoticeColumn& c : kColumns)
        kwqrybase->AddField(QString::fromLatin1(c.Field), c.Type, c.Size);
    ds1 = new TKwDataSetModel(kwqrybase, this);
    ds1->setObjectName(QStringLiteral("ds1"));

    dbgrdh1 = new QTableView(Client());
    dbgrdh1->setObjectName(QStringLiteral("dbgrdh1"));
    dbgrdh1->setModel(ds1);
    dbgrdh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdh1->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdh1->setSortingEnabled(true);
    dbgrdh1->setAlternatingRowColors(true);
    QPalette palette = dbgrdh1->palette();
    palette.setColor(QPalette::AlternateBase, QColor(239, 244, 248));
    dbgrdh1->setPalette(palette);
    for (int column : {3, 5, 4, 6}) {
        auto* d = new TNoticeDelegate(dbgrdh1);
        d->Kind = column == 3 || column == 5 ? 1 : 2;
        dbgrdh1->setItemDelegateForColumn(column, d);
    }
    dbgrdh1->setColumnHidden(kContentColumn, true);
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
    // Titles belong to the fields, which exist once the query is open.
    for (int i = 0; i < int(std::size(kColumns)); ++i)
        ds1->setHeaderData(i, Qt::Horizontal, QString::fromUtf8(kColumns[i].Title));
    dbgrdh1->setColumnHidden(kContentColumn, true);  // the content shows in the memo
    kwqrybaseAfterScroll();
}

void TFrmNotice::btnExportClick()
{
    dbgrdh1->setColumnHidden(kContentColumn, false);
    struct Rehide {
        QTableView* grid;
        ~Rehide() { grid->setColumnHidden(kContentColumn, true); }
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
