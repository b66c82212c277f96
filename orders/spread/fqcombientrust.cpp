#include "orders/spread/fqcombientrust.h"

#include "framework/data/common/gbktext.h"
#include "orders/combi/combibasketsupport.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/datagrid.h"
#include "framework/ui/controls/kwtranwincontrol.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/forms/skinresmanager.h"
#include "framework/ui/forms/windowmessages.h"
#include "futures/services/futurepublic.h"
#include "orders/multiaccount/frmaddstock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"
#include "orders/spread/fqcombicheck.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace orders {

using combi::Text;

namespace {

using namespace kwfield;

struct TField {
    const char* name;
    uint8_t type;
    int size;
    const char* title;
};

// The row store in its declared order.
const TField kFields[] = {
    {"B_FROZEN_FLAG", ftBoolean, 0, "选"},
    {"VC_INTER_CODE", ftString, 8, ""},
    {"VC_REPORT_CODE", ftString, 20, "证券代码"},
    {"VC_STOCK_NAME", ftString, 50, "证券名称"},
    {"C_PRICE_TYPE", ftString, 40, "价格类型"},
    {"C_MARKET_NO", ftString, 1, "市场"},
    {"C_ENTRUST_DIRECTION", ftString, 20, "委托方向"},
    {"C_PRICE_TYPE_KEY", ftString, 40, ""},
    {"EN_ENTRUST_PRICE", ftFloat, 0, "委托价格"},
    {"L_ENTRUST_AMOUNT", ftFloat, 0, "委托数量"},
    {"EN_BALANCE", ftFloat, 0, "委托金额"},
    {"VC_VALID_TYPE", ftString, 20, ""},
    {"VC_STOCKHOLDER_ID", ftString, 50, "股东账户"},
    {"VC_REPORT_SEAT", ftString, 50, "申报席位"},
    {"VC_CHANNEL_NO", ftString, 50, "券商通道"},
    {"VC_BROKER_NO", ftString, 50, "券商"},
    {"VC_MEMO", ftString, 100, "提示信息"},
    {"C_STOCK_TYPE", ftString, 5, "证券类别"},
    {"VC_BALAANCE_UNIT", ftString, 10, ""},
    {"VC_AMOUNT_UNIT", ftString, 10, ""},
    {"VC_CURRENCY_NO", ftString, 5, ""},
    {"VC_TRADE_CURRENCY_NO", ftString, 5, ""},
    {"C_BUY_DIRECTION", ftString, 2, ""},
    {"L_BUY_UNIT", ftInteger, 0, ""},
    {"L_SALE_UNIT", ftInteger, 0, ""},
    {"EN_UP_PRICE", ftFloat, 0, "最高价格"},
    {"EN_DOWN_PRICE", ftFloat, 0, "最低价格"},
    {"C_ASSET_CLASS", ftString, 2, ""},
    {"EN_INTEREST", ftFloat, 0, ""},
    {"C_NET_PRICE", ftString, 2, ""},
    {"EN_YESTERDAY_CLOSE_PRICE", ftFloat, 0, "昨日收盘价"},
    {"C_LIMIT_FLAF", ftString, 5, ""},
    {"L_ENABLE_AMOUNT", ftFloat, 0, "可卖数量"},
    {"en_uplimited_ratio", ftFloat, 0, ""},
    {"en_downlimited_ratio", ftFloat, 0, ""},
    {"EN_ENABLE_BALANCE", ftFloat, 0, "可用金额"},
    {"EN_WIGHTED_RATIO", ftFloat, 0, "权重(%)"},
    {"C_ERROR_FLAG", ftString, 20, ""},
    {"C_INSTR_PRICETYPE", ftString, 20, ""},
    {"c_old_pricetype", ftString, 20, ""},
    {"c_changed", ftString, 20, ""},
    {"b_Modifyed", ftString, 20, ""},
    {"en_last_price", ftFloat, 0, ""},
    {"cdoubleasset", ftFloat, 0, ""},
    {"en_old_balance2", ftFloat, 0, ""},
    {"en_old_price", ftFloat, 0, ""},
    {"en_old_balance", ftFloat, 0, ""},
    {"C_STOP_FLAG", ftString, 20, ""},
    {"C_STATUS", ftString, 20, ""},
    {"l_Multiple", ftInteger, 0, ""},
    {"EN_Deposit_Ratio", ftFloat, 0, ""},
    {"en_PriceInterval", ftFloat, 0, ""},
    {"l_base_entrust_amount", ftFloat, 0, ""},
    {"l_copy_entrust_amount", ftInteger, 0, ""},
};

// The visible columns in their order, with width and display format.
struct TShown {
    const char* field;
    int width;
    const char* format;
};
const TShown kShown[] = {
    {"B_FROZEN_FLAG", 25, ""},
    {"VC_REPORT_CODE", 54, ""},
    {"VC_STOCK_NAME", 60, ""},
    {"C_ENTRUST_DIRECTION", 61, ""},
    {"C_PRICE_TYPE", 80, ""},
    {"EN_ENTRUST_PRICE", 72, "#,##0.00"},
    {"L_ENTRUST_AMOUNT", 77, "#,##0"},
    {"EN_BALANCE", 92, "#,##0.00"},
    {"L_ENABLE_AMOUNT", 89, "#,##0"},
    {"EN_WIGHTED_RATIO", 70, "#,##0.00"},
    {"EN_ENABLE_BALANCE", 131, "#,##0.00"},
    {"VC_MEMO", 234, ""},
    {"C_MARKET_NO", 72, ""},
};

const QColor kSilver(192, 192, 192);

class TBasketModel : public TKwDataSetModel {
public:
    TBasketModel(TfrmFQCombiEntrust* Form, TKwDataSet* Rows) : TKwDataSetModel(Rows, Form), form_(Form) { }

    QString Field(int Column) const { return DataSet()->Fields(Column).FieldName(); }
    QVariant Value(int Row, const char* Name) const
    {
        TKwField* f = DataSet()->FindField(QString::fromLatin1(Name));
        return f ? DataSet()->ValueAt(Row, f->Index()) : QVariant();
    }
    QString S(int Row, const char* Name) const { return Value(Row, Name).toString(); }
    QString TickText(int Row) const
    {
        return Value(Row, "B_FROZEN_FLAG").toBool() ? QStringLiteral("True") : QStringLiteral("False");
    }
    static const TShown* Shown(const QString& Field)
    {
        for (const TShown& s : kShown)
            if (Field == QLatin1String(s.field))
                return &s;
        return nullptr;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return TKwDataSetModel::data(index, role);
        const QString field = Field(index.column());
        const int row = index.row();
        const bool ticked = Value(row, "B_FROZEN_FLAG").toBool();
        switch (role) {
        case Qt::BackgroundRole:
            if (form_->Loading() || form_->QuoteRefreshing())
                return QVariant();
            if (field == QLatin1String("EN_ENTRUST_PRICE") && ticked && HasKeys(row))
                return DetailFlag(row) != QLatin1String("1") ? QColor(247, 99, 49) : kSilver;
            if (!ticked)
                return kSilver;
            return row % 2 ? QVariant(QColor(239, 244, 248)) : QVariant();
        case Qt::ForegroundRole:
            if (field == QLatin1String("EN_ENTRUST_PRICE") && ticked && HasKeys(row) &&
                DetailFlag(row) != QLatin1String("1"))
                return QColor(Qt::white);
            return QVariant();
        case Qt::DisplayRole: {
            const QVariant v = DataSet()->ValueAt(row, index.column());
            if (field == QLatin1String("B_FROZEN_FLAG"))
                return QString();
            if (field == QLatin1String("EN_WIGHTED_RATIO") && Value(row, "L_ENABLE_AMOUNT").toDouble() == 0)
                return QStringLiteral("N/A");
            // A price by its security's decimals, as the board above shows it.
            if (field == QLatin1String("EN_ENTRUST_PRICE"))
                return v.isNull() ? QString()
                                  : PriceTextWithDecimals(v.toDouble(),
                                                          RowPriceDecimals(S(row, "VC_INTER_CODE"), S(row, "C_MARKET_NO"),
                                                                           S(row, "VC_REPORT_CODE")));
            if (const TShown* s = Shown(field); s && *s->format)
                return v.isNull() ? QString() : FormatFloatMask(v.toDouble(), QString::fromLatin1(s->format));
            if (field == QLatin1String("C_MARKET_NO")) {
                if (form_->Loading())
                    return QString();
                TMemStoreRef<IMarketinfo> markets("Marketinfo");
                const RMarketinfo* m = markets.get() ? markets->GetMarket(v.toString()) : nullptr;
                return m ? Text(m->Name) : v.toString();
            }
            if (field == QLatin1String("C_ENTRUST_DIRECTION")) {
                TMemStoreRef<IEntrustDirection> dirs("EntrustDirection");
                const REntrustDirection* d = dirs.get() ? dirs->GetDirection(S(row, "C_MARKET_NO"), v.toString()) : nullptr;
                return d ? Text(d->Name) : v.toString();
            }
            if (field == QLatin1String("C_PRICE_TYPE")) {
                TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
                const REntrustPriceType* p = details.get()
                                                 ? details->GetPriceType(S(row, "C_MARKET_NO"),
                                                                         S(row, "C_ENTRUST_DIRECTION"), v.toString())
                                                 : nullptr;
                return p ? Text(p->Name) : v.toString();
            }
            return v;
        }
        case Qt::EditRole:
            if (field == QLatin1String("EN_ENTRUST_PRICE"))
                return DataSet()->ValueAt(row, index.column());
            return TKwDataSetModel::data(index, role);
        default:
            return TKwDataSetModel::data(index, role);
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < int(std::size(kFields)) &&
            *kFields[section].title)
            return QString::fromUtf8(kFields[section].title);
        return TKwDataSetModel::headerData(section, orientation, role);
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = TKwDataSetModel::flags(index);
        if (index.isValid() && Field(index.column()) == QLatin1String("EN_ENTRUST_PRICE"))
            return f | Qt::ItemIsEditable;
        return f & ~Qt::ItemIsEditable;
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || Field(index.column()) != QLatin1String("EN_ENTRUST_PRICE"))
            return false;
        return form_->SetPriceText(index.row(), value.toString());
    }

private:
    bool HasKeys(int Row) const
    {
        return !S(Row, "C_MARKET_NO").isEmpty() && !S(Row, "C_ENTRUST_DIRECTION").isEmpty() &&
               !S(Row, "C_PRICE_TYPE").isEmpty();
    }
    QString DetailFlag(int Row) const
    {
        QString flag;
        GetDirectionDetailFlag(S(Row, "C_MARKET_NO"), S(Row, "C_ENTRUST_DIRECTION"), S(Row, "C_PRICE_TYPE"), flag);
        return flag;
    }
    TfrmFQCombiEntrust* form_;
};

// The check-box column draws the skin's pictures; a click turns the row's tick.
class TBasketDelegate : public QStyledItemDelegate {
public:
    TBasketDelegate(TfrmFQCombiEntrust* Form, TBasketModel* Model)
        : QStyledItemDelegate(Form), form_(Form), model_(Model) { }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (form_->Loading() || form_->QuoteRefreshing())
            return;
        try {
            if (model_->Field(index.column()) != QLatin1String("B_FROZEN_FLAG") || model_->rowCount() == 0) {
                QStyledItemDelegate::paint(p, option, index);
                return;
            }
            const QColor back = index.data(Qt::BackgroundRole).value<QColor>();
            p->fillRect(option.rect, back.isValid() ? back : option.palette.base().color());
            QString key, text;
            futures::GetStateIconText(QStringLiteral("1007"), model_->TickText(index.row()), key, text);
            const QRect& r = option.rect;
            DrawSkinImage(key.toLatin1().constData(), r.left() + (r.width() - 10) / 2, r.top() + (r.height() - 16) / 2, p);
        } catch (const std::exception&) {
            // A cell that cannot be drawn stays blank.
        }
    }
    bool editorEvent(QEvent* e, QAbstractItemModel* m, const QStyleOptionViewItem& o, const QModelIndex& index) override
    {
        if (model_->Field(index.column()) != QLatin1String("B_FROZEN_FLAG"))
            return QStyledItemDelegate::editorEvent(e, m, o, index);
        if (e->type() != QEvent::MouseButtonRelease)
            return false;
        form_->SetTicked(index.row(), model_->TickText(index.row()) != QLatin1String("True"));
        return true;
    }

private:
    TfrmFQCombiEntrust* form_;
    TBasketModel* model_;
};

void ReleaseLine(void* Item)
{
    delete static_cast<TCombiStockInfo*>(Item);
}

}  // namespace

// ----- the quote callback -------------------------------------------------------------------

TFutureStockHqCallBack::~TFutureStockHqCallBack()
{
    for (TQueuedQuote& q : TakeAll())
        Free(q);
}

std::int32_t TFutureStockHqCallBack::QueryInterface(const void*, void** object)
{
    if (object)
        *object = this;
    return 0;
}

void TFutureStockHqCallBack::OnHqData(std::int32_t, std::int32_t, void* reply, std::int32_t length)
{
    if (reply && length > 0)
        QueuePushedQuote(reply, length);
    else if (reply)
        HqFreeBuffer(reply);
}

void TFutureStockHqCallBack::QueuePushedQuote(void* Reply, int Length, void (*Release)(void*))
{
    const int type = GetHqReplyType(Reply);
    if (type != 2561 && type != 2575) {
        Release ? Release(Reply) : HqFreeBuffer(Reply);
        return;
    }
    std::lock_guard g(lock_);
    queue_.push_back({type, Reply, Length, Release});
}

std::vector<TQueuedQuote> TFutureStockHqCallBack::TakeAll()
{
    std::lock_guard g(lock_);
    std::vector<TQueuedQuote> out;
    out.swap(queue_);
    return out;
}

int TFutureStockHqCallBack::Pending()
{
    std::lock_guard g(lock_);
    return int(queue_.size());
}

void TFutureStockHqCallBack::Free(TQueuedQuote& Quote)
{
    if (Quote.Reply)
        Quote.Release ? Quote.Release(Quote.Reply) : HqFreeBuffer(Quote.Reply);
    Quote.Reply = nullptr;
}

// ----- the window ---------------------------------------------------------------------------

TfrmFQCombiEntrust* CreateFQCombiEntrust(QWidget* Host, TfrmMainEntrustQuery* EntrustPane)
{
    return new TfrmFQCombiEntrust(Host, EntrustPane);
}

TfrmFQCombiEntrust::TfrmFQCombiEntrust(QWidget* host, TfrmMainEntrustQuery* entrustPane)
    : TKwForm(host), entrustPane_(entrustPane)
{
    LineList.ReleaseProc = &ReleaseLine;
    AccountMode = GetCompanyAccountMode();
    setupUi();
    CreateFields();
    auto prices = std::make_shared<TSpreadPriceSettings>();
    prices->Load();
    prices_ = prices;
    const bool flag = GetCompanyFlag() == QLatin1String("1");
    JudgeCash = flag;
    JudgeSecurities = flag;
    RefreshCheckColumn();
}

TfrmFQCombiEntrust::~TfrmFQCombiEntrust()
{
    destroying_ = true;
    tmrRefreshHQ->stop();
    // A load still running posts nothing to a window that is gone.
    if (job_)
        StopLoadJob(*job_);
    if (copiesJob_)
        StopCopiesJob(*copiesJob_);
    if (send_)
        StopSendJob(*send_);
    UnsubscribeAllQuotes();
    // The code picker answers its focus leaving while it is whole, not in its destruction.
    if (QWidget* f = QApplication::focusWidget(); addDialog_ && f && addDialog_->isAncestorOf(f))
        f->clearFocus();
    addDialog_.reset();
    LineList.Clear();
}

void TfrmFQCombiEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmFQCombiEntrust"));
    SetCaption(QStringLiteral("期现套利组合"));
    auto* layout = new QVBoxLayout(Client());
    layout->setContentsMargins(0, 0, 0, 0);
    grpCombi = new QGroupBox(QStringLiteral("组合委托(共0 条，其中0 条异常)"), Client());
    grpCombi->setObjectName(QStringLiteral("grpCombi"));
    auto* group = new QVBoxLayout(grpCombi);
    dbgrdhEntrust = new QTableView(grpCombi);
    dbgrdhEntrust->setObjectName(QStringLiteral("dbgrdhEntrust"));
    dbgrdhEntrust->verticalHeader()->setDefaultSectionSize(18);
    dbgrdhEntrust->verticalHeader()->hide();
    dbgrdhEntrust->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbgrdhEntrust->horizontalHeader()->setSectionsMovable(true);
    dbgrdhEntrust->horizontalHeader()->setSortIndicatorShown(true);
    dbgrdhEntrust->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhEntrust->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhEntrust->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed |
                                   QAbstractItemView::SelectedClicked);
    group->addWidget(dbgrdhEntrust, 1);
    layout->addWidget(grpCombi, 1);
    pnlBottom = new QWidget(Client());
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto* bottom = new QHBoxLayout(pnlBottom);
    bottom->setContentsMargins(4, 2, 4, 2);
    btnYes = new QPushButton(QStringLiteral("增加证券"), pnlBottom);
    btnYes->setObjectName(QStringLiteral("btnYes"));
    bottom->addWidget(btnYes);
    bottom->addStretch(1);
    layout->addWidget(pnlBottom);
    KwTranWinControl1 = new TKwTranWinControl(Client());
    KwTranWinControl1->setObjectName(QStringLiteral("KwTranWinControl1"));
    KwTranWinControl1->hide();
    Image1 = new QLabel(KwTranWinControl1);
    Image1->setObjectName(QStringLiteral("Image1"));
    tmrRefreshHQ = new QTimer(this);
    tmrRefreshHQ->setObjectName(QStringLiteral("tmrRefreshHQ"));
    tmrRefreshHQ->setInterval(500);
    connect(tmrRefreshHQ, &QTimer::timeout, this, [this] { tmrRefreshHQTimer(); });
    connect(btnYes, &QPushButton::clicked, this, [this] { btnYesClick(); });
    connect(dbgrdhEntrust, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid() && i.column() == ColumnOf(QStringLiteral("EN_ENTRUST_PRICE")))
            PriceDoubleClick(i.row());
    });
    connect(dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column >= 0 && column < Qrybase->FieldCount())
            TitleClick(Qrybase->Fields(column).FieldName());
    });
}

void TfrmFQCombiEntrust::CreateFields()
{
    Qrybase = new TKwDataSet(this);
    Qrybase->setObjectName(QStringLiteral("Qrybase"));
    for (const TField& f : kFields)
        Qrybase->AddField(QString::fromLatin1(f.name), f.type, f.size);
    Qrybase->CreateDataSet();
    auto* model = new TBasketModel(this, Qrybase);
    model_ = model;
    dbgrdhEntrust->setModel(model);
    dbgrdhEntrust->setItemDelegate(new TBasketDelegate(this, model));
    QHeaderView* header = dbgrdhEntrust->horizontalHeader();
    header->setMinimumSectionSize(10);  // the check-box column is 25 wide
    for (int i = 0; i < Qrybase->FieldCount(); ++i)
        dbgrdhEntrust->setColumnHidden(i, true);
    int visual = 0;
    for (const TShown& s : kShown) {
        const int column = ColumnOf(QString::fromLatin1(s.field));
        dbgrdhEntrust->setColumnHidden(column, false);
        header->moveSection(header->visualIndex(column), visual++);
        dbgrdhEntrust->setColumnWidth(column, s.width);
    }
    // Sellable amount and weight only while closing.
    dbgrdhEntrust->setColumnHidden(ColumnOf(QStringLiteral("L_ENABLE_AMOUNT")), true);
    dbgrdhEntrust->setColumnHidden(ColumnOf(QStringLiteral("EN_WIGHTED_RATIO")), true);
    CreateFrozenColumns();
    // The designed widths as the least: a title or a name wider than its column widens it, the
    // standing columns with it.
    KeepColumnsFitted(dbgrdhEntrust);
}

// A second view over the same rows holds the three first columns in place over the grid.
void TfrmFQCombiEntrust::CreateFrozenColumns()
{
    dbgrdhFrozen = new QTableView(dbgrdhEntrust);
    dbgrdhFrozen->setObjectName(QStringLiteral("dbgrdhFrozen"));
    dbgrdhFrozen->setModel(model_);
    dbgrdhFrozen->setSelectionModel(dbgrdhEntrust->selectionModel());
    dbgrdhFrozen->setItemDelegate(dbgrdhEntrust->itemDelegate());
    dbgrdhFrozen->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgrdhFrozen->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgrdhFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgrdhFrozen->setFocusPolicy(Qt::NoFocus);
    dbgrdhFrozen->verticalHeader()->hide();
    dbgrdhFrozen->verticalHeader()->setDefaultSectionSize(18);
    dbgrdhFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgrdhFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgrdhFrozen->setFrameStyle(QFrame::NoFrame);
    dbgrdhFrozen->horizontalHeader()->setSectionsMovable(false);
    for (int i = 0; i < Qrybase->FieldCount(); ++i)
        dbgrdhFrozen->setColumnHidden(i, i != ColumnOf(QStringLiteral("B_FROZEN_FLAG")) &&
                                             i != ColumnOf(QStringLiteral("VC_REPORT_CODE")) &&
                                             i != ColumnOf(QStringLiteral("VC_STOCK_NAME")));
    QHeaderView* header = dbgrdhFrozen->horizontalHeader();
    header->setMinimumSectionSize(10);
    int visual = 0;
    for (const char* f : {"B_FROZEN_FLAG", "VC_REPORT_CODE", "VC_STOCK_NAME"}) {
        const int column = ColumnOf(QString::fromLatin1(f));
        header->moveSection(header->visualIndex(column), visual++);
        dbgrdhFrozen->setColumnWidth(column, dbgrdhEntrust->columnWidth(column));
    }
    connect(dbgrdhFrozen->verticalScrollBar(), &QAbstractSlider::valueChanged, dbgrdhEntrust->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(dbgrdhEntrust->verticalScrollBar(), &QAbstractSlider::valueChanged, dbgrdhFrozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int width) {
        if (!dbgrdhFrozen->isColumnHidden(column)) {
            dbgrdhFrozen->setColumnWidth(column, width);
            PlaceFrozenColumns();
        }
    });
    connect(dbgrdhFrozen, &QTableView::doubleClicked, dbgrdhEntrust, &QTableView::doubleClicked);
    connect(header, &QHeaderView::sectionClicked, dbgrdhEntrust->horizontalHeader(), &QHeaderView::sectionClicked);
    dbgrdhEntrust->installEventFilter(this);
    dbgrdhEntrust->viewport()->stackUnder(dbgrdhFrozen);
    PlaceFrozenColumns();
    dbgrdhFrozen->show();
}

void TfrmFQCombiEntrust::PlaceFrozenColumns()
{
    int width = 0;
    for (const char* f : {"B_FROZEN_FLAG", "VC_REPORT_CODE", "VC_STOCK_NAME"})
        width += dbgrdhEntrust->columnWidth(ColumnOf(QString::fromLatin1(f)));
    dbgrdhFrozen->setGeometry(dbgrdhEntrust->frameWidth(), dbgrdhEntrust->frameWidth(), width,
                              dbgrdhEntrust->viewport()->height() + dbgrdhEntrust->horizontalHeader()->height());
}

bool TfrmFQCombiEntrust::eventFilter(QObject* o, QEvent* e)
{
    if (o == dbgrdhEntrust && (e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest))
        PlaceFrozenColumns();
    return TKwForm::eventFilter(o, e);
}

int TfrmFQCombiEntrust::ColumnOf(const QString& Field) const
{
    TKwField* f = Qrybase->FindField(Field);
    return f ? f->Index() : -1;
}

void TfrmFQCombiEntrust::showEvent(QShowEvent* e)
{
    TKwForm::showEvent(e);
    KwTranWinControl1->hide();
    KwTranWinControl1->setGeometry(grpCombi->geometry());
    LoadBusyPicture(Image1);
    Image1->move((KwTranWinControl1->width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
    dbgrdhEntrust->raise();
}

void TfrmFQCombiEntrust::resizeEvent(QResizeEvent* e)
{
    TKwForm::resizeEvent(e);
    if (KwTranWinControl1 && KwTranWinControl1->isVisible())
        KwTranWinControl1->setGeometry(grpCombi->geometry());
}

void TfrmFQCombiEntrust::ShowBusy()
{
    ShowBusyCover(KwTranWinControl1, Image1, grpCombi->geometry());
    Image1->move((KwTranWinControl1->width() - Image1->width()) / 2, (KwTranWinControl1->height() - Image1->height()) / 2);
    Qrybase->BeginUpdate();
}

void TfrmFQCombiEntrust::HideBusy()
{
    if (Qrybase->IsUpdating())
        Qrybase->EndUpdate();
    HideBusyCover(KwTranWinControl1, Image1);
    dbgrdhEntrust->raise();
    RefreshCheckColumn();
    update();
}

void TfrmFQCombiEntrust::Post(int Message, qint64 LParam)
{
    QCoreApplication::postEvent(this, new TWindowMessageEvent(Message, 0, LParam));
}

// ----- rows ---------------------------------------------------------------------------------

QString TfrmFQCombiEntrust::Str(const char* Field) const
{
    return Qrybase->FieldByName(QString::fromLatin1(Field)).AsString();
}

double TfrmFQCombiEntrust::Num(const char* Field) const
{
    return Qrybase->FieldByName(QString::fromLatin1(Field)).AsFloat();
}

void TfrmFQCombiEntrust::Set(const char* Field, const QVariant& Value)
{
    if (Qrybase->State() == TKwDataSetState::dsBrowse)
        Qrybase->Edit();
    Qrybase->FieldByName(QString::fromLatin1(Field)).SetValue(Value);
}

void TfrmFQCombiEntrust::PostRow()
{
    if (Qrybase->State() != TKwDataSetState::dsBrowse)
        Qrybase->Post();
}

int TfrmFQCombiEntrust::FindRow(const QString& InterCode) const
{
    const int column = Qrybase->FieldByName(QStringLiteral("VC_INTER_CODE")).Index();
    for (int r = 0; r < Qrybase->RecordCount(); ++r)
        if (Qrybase->TextAt(r, column) == InterCode)
            return r + 1;
    return 0;
}

TCombiStockInfo* TfrmFQCombiEntrust::Line(const QString& InterCode)
{
    TStrOrderListNode* node = nullptr;
    return LineList.Find(InterCode, node) ? static_cast<TCombiStockInfo*>(node->Item) : nullptr;
}

TCombiStockInfo* TfrmFQCombiEntrust::RegisterLine(std::unique_ptr<TCombiStockInfo> L)
{
    TCombiStockInfo* raw = L.get();
    LineList.Lock();
    const bool added = LineList.Add(raw->vc_inter_code, raw, false);
    LineList.Unlock();
    if (!added)
        return Line(raw->vc_inter_code);
    L.release();
    return raw;
}

double TfrmFQCombiEntrust::RowBalance(int Kind) const
{
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0)
        return 0;
    const double price = Num(Kind == 1 ? "EN_ENTRUST_PRICE" : "en_last_price");
    const double amount = Num("L_ENTRUST_AMOUNT");
    if (!IsBasketFutureMarket(Str("C_MARKET_NO")))
        return price * amount;
    TCombiStockInfo* l = const_cast<TfrmFQCombiEntrust*>(this)->Line(Str("VC_INTER_CODE"));
    return l ? price * amount * l->Multiple : 0;
}

void TfrmFQCombiEntrust::SetRowTick(const QVariant& On)
{
    Set("B_FROZEN_FLAG", On);
}

// ----- counters and caption -----------------------------------------------------------------

void TfrmFQCombiEntrust::RefreshCheckColumn()
{
    const bool rows = Qrybase->Active() && Qrybase->RecordCount() > 0;
    dbgrdhEntrust->setColumnHidden(ColumnOf(QStringLiteral("B_FROZEN_FLAG")), false);
    dbgrdhEntrust->viewport()->update();
    if (rows)
        RecountRows();
}

void TfrmFQCombiEntrust::RecountRows()
{
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0)
        return;
    TotalRows = Qrybase->RecordCount();
    SelectedRows = AbnormalRows = WeightAbnormalRows = SuspendedRows = 0;
    const auto at = [this](const char* f) { return Qrybase->FieldByName(QString::fromLatin1(f)).Index(); };
    const int tick = at("B_FROZEN_FLAG"), memo = at("VC_MEMO"), weight = at("EN_WIGHTED_RATIO"), stop = at("C_STOP_FLAG");
    for (int r = 0; r < TotalRows; ++r) {
        SelectedRows += Qrybase->ValueAt(r, tick).toBool() ? 1 : 0;
        AbnormalRows += Qrybase->TextAt(r, memo).isEmpty() ? 0 : 1;
        WeightAbnormalRows += Qrybase->ValueAt(r, weight).toDouble() > 100 ? 1 : 0;
        SuspendedRows += Qrybase->TextAt(r, stop) == QLatin1String("1") ? 1 : 0;
    }
    grpCombi->setTitle(CaptionText());
}

QString TfrmFQCombiEntrust::CaptionText() const
{
    if (Totals.FutureDirection == QLatin1String("X"))
        return QStringLiteral("组合委托(共%1条，选中%2条,其中%3条异常)").arg(TotalRows).arg(SelectedRows).arg(AbnormalRows);
    return QStringLiteral("组合委托(共%1条，选中%2条，其中%3条异常,权重异常%4条)")
        .arg(TotalRows)
        .arg(SelectedRows)
        .arg(AbnormalRows)
        .arg(WeightAbnormalRows);
}

// ----- sorting ------------------------------------------------------------------------------

void TfrmFQCombiEntrust::SortByColumn(const QString& Field)
{
    if (Qrybase->IndexFieldNames().isEmpty()) {
        Qrybase->SetIndexFieldNames(Field);
        return;
    }
    const QString name = QStringLiteral("i") + Field;
    bool have = false;
    for (const TKwIndexDef& d : Qrybase->IndexDefs())
        have = have || d.Name == name;
    if (!have)
        Qrybase->AddIndex(name, Field, 0, Field);
    Qrybase->SetIndexFieldNames(QString());
    Qrybase->SetIndexName(name);
}

void TfrmFQCombiEntrust::TitleClick(const QString& Field)
{
    if (!Qrybase->Active() || Qrybase->RecordCount() == 0)
        return;
    sorting_ = true;
    const QString keep = Str("VC_INTER_CODE");
    const int futureRow = FutureCode.isEmpty() ? 0 : FindRow(FutureCode);
    if (!futureRow) {
        SortByColumn(Field);
    } else {
        // The futures row stays out of the sort and comes back first with all its values: the
        // stock rows are sorted here (ascending first, then descending) and written back after it.
        Qrybase->BeginUpdate();
        const int n = Qrybase->RecordCount(), fields = Qrybase->FieldCount();
        const int column = ColumnOf(Field);
        std::vector<std::vector<QVariant>> rows;
        std::vector<QVariant> future;
        for (int r = 0; r < n; ++r) {
            std::vector<QVariant> v(static_cast<size_t>(fields));
            for (int i = 0; i < fields; ++i)
                v[size_t(i)] = Qrybase->ValueAt(r, i);
            (r + 1 == futureRow ? future : rows.emplace_back()) = std::move(v);
        }
        const bool descending = sortedField_ == Field;
        const bool number = Qrybase->Fields(column).DataType() != ftString;
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            const QVariant &x = a[size_t(column)], &y = b[size_t(column)];
            const bool less = number ? x.toDouble() < y.toDouble() : x.toString() < y.toString();
            const bool more = number ? y.toDouble() < x.toDouble() : y.toString() < x.toString();
            return descending ? more : less;
        });
        sortedField_ = descending ? QString() : Field;
        Qrybase->SetIndexName(QString());
        Qrybase->SetIndexFieldNames(QString());
        Qrybase->EmptyDataSet();
        rows.insert(rows.begin(), std::move(future));
        for (const auto& v : rows) {
            Qrybase->Append();
            for (int i = 0; i < fields; ++i)
                Qrybase->Fields(i).SetValue(v[size_t(i)]);
            Qrybase->Post();
        }
        Qrybase->EndUpdate();
    }
    if (const int r = FindRow(keep))
        Qrybase->SetRecNo(r);
    sorting_ = false;
}

// ----- messages -----------------------------------------------------------------------------

void TfrmFQCombiEntrust::customEvent(QEvent* e)
{
    const int message = WindowMessageOf(e->type());
    const qint64 lparam = e->type() >= QEvent::User ? static_cast<TWindowMessageEvent*>(e)->LParam : 0;
    if (destroying_)
        return;
    switch (message) {
    case spreadmsg::BusyEnd:
        HideBusy();
        if (lparam == 1 && SetCombiBoxEnable)
            SetCombiBoxEnable(1);
        return;
    case spreadmsg::RowsReady:
        if (job_) {
            const std::shared_ptr<TLoadJob> job = job_;
            ApplyLoad(*job);
        }
        return;
    case spreadmsg::ShowError:
        ShowMessageBox(LastError, QStringLiteral("提示"));
        return;
    case spreadmsg::ShowServiceError:
        ShowMessageBox(LastServiceError, QStringLiteral("提示"));
        return;
    case spreadmsg::ShowCloseColumns:
    case spreadmsg::HideCloseColumns:
        closeColumns_ = message == spreadmsg::ShowCloseColumns;
        dbgrdhEntrust->setColumnHidden(ColumnOf(QStringLiteral("L_ENABLE_AMOUNT")), !closeColumns_);
        dbgrdhEntrust->setColumnHidden(ColumnOf(QStringLiteral("EN_WIGHTED_RATIO")), !closeColumns_);
        return;
    case spreadmsg::Subscribe:
        SubscribeOne(pendingSubscribe_, true);
        return;
    case spreadmsg::Unsubscribe:
        SubscribeOne(pendingUnsubscribe_, false);
        return;
    case spreadmsg::CalcCopies:
        RecountRows();
        StartCopiesCalc();
        return;
    case spreadmsg::CopiesResult:
        CopiesCalculated();
        return;
    case spreadmsg::SendResults:
        SendFinished();
        return;
    default:
        TKwForm::customEvent(e);
    }
}

// ----- typed prices, ticks and the manual-price list ----------------------------------------

void TfrmFQCombiEntrust::AddManualPrice(const QString& InterCode)
{
    if (InterCode.isEmpty())
        return;
    if (!manualPrices_.contains(InterCode))
        manualPrices_ << InterCode;
    pendingUnsubscribe_ = InterCode;
    Post(spreadmsg::Unsubscribe);
}

void TfrmFQCombiEntrust::PriceDoubleClick(int Row)
{
    if (Row < 0 || Row >= Qrybase->RecordCount())
        return;
    Qrybase->SetRecNo(Row + 1);
    AddManualPrice(Str("VC_INTER_CODE"));
}

bool TfrmFQCombiEntrust::SetPriceText(int Row, const QString& Text)
{
    if (Row < 0 || Row >= Qrybase->RecordCount() || priceTyping_)
        return false;
    priceTyping_ = true;
    Qrybase->SetRecNo(Row + 1);
    const QString code = Str("VC_INTER_CODE");
    // The code keeps its price from now on, whatever the check says.
    AddManualPrice(code);
    TTypedPriceRow row;
    row.InterCode = code;
    row.Market = Str("C_MARKET_NO");
    row.Direction = Str("C_ENTRUST_DIRECTION");
    row.PriceType = Str("C_PRICE_TYPE");
    row.StockType = Str("C_STOCK_TYPE");
    row.UpPrice = Num("EN_UP_PRICE");
    row.DownPrice = Num("EN_DOWN_PRICE");
    row.UpLimitedRatio = Num("en_uplimited_ratio");
    row.DownLimitedRatio = Num("en_downlimited_ratio");
    double price = 0;
    const QString message = CheckTypedPrice(row, Text, price);
    if (!message.isEmpty()) {
        priceTyping_ = false;
        ShowMessageBox(message, QStringLiteral("提示"));
        return false;
    }
    QString memo;
    if (TCombiStockInfo* l = Line(code)) {
        l->en_price = price;
        CheckLine(*l);
        memo = l->Memo;
    }
    Qrybase->BeginUpdate();
    Set("VC_MEMO", memo);
    if (memo.isEmpty())
        SetRowTick(true);
    Set("EN_ENTRUST_PRICE", price);
    PostRow();
    // The price changed: the row's value follows.
    if (!loading_ && !sending_ && !priceChanging_) {
        priceChanging_ = true;
        Set("EN_BALANCE", RowBalance(1));
        PostRow();
        if (TCombiStockInfo* l = Line(code))
            l->en_balance = Num("EN_BALANCE");
        priceChanging_ = false;
    }
    Qrybase->EndUpdate();
    priceTyping_ = false;
    RecountRows();
    return true;
}

void TfrmFQCombiEntrust::SetTicked(int Row, bool On)
{
    if (loading_ || sending_ || sorting_ || !Qrybase->Active() || Qrybase->RecordCount() == 0)
        return;
    if (Row < 0 || Row >= Qrybase->RecordCount())
        return;
    Qrybase->SetRecNo(Row + 1);
    if (On && !Str("VC_MEMO").isEmpty()) {
        SetRowTick(QVariant());
        PostRow();
        return;
    }
    SetRowTick(On);
    PostRow();
    const QString direction = Str("C_ENTRUST_DIRECTION");
    if (direction != QLatin1String("1") && direction != QLatin1String("X")) {
        Post(spreadmsg::CalcCopies);
        return;
    }
    const auto lastOrClose = [this] {
        return Num("en_last_price") > 0 ? Num("en_last_price") : Num("EN_YESTERDAY_CLOSE_PRICE");
    };
    if (!IsBasketFutureMarket(Str("C_MARKET_NO"))) {
        if (On) {
            double value = Num("EN_BALANCE");
            if (Num("EN_ENTRUST_PRICE") == 0 && value == 0)
                value = Num("L_ENTRUST_AMOUNT") * lastOrClose();
            if (Num("EN_ENABLE_BALANCE") < Totals.StockValue + value) {
                SetRowTick(QVariant());
                PostRow();
                ShowMessageBox(QStringLiteral("可用资金不足"), QStringLiteral("提示"));
            } else {
                Totals.StockValue += value;
            }
        } else {
            Totals.StockValue -= Num("EN_BALANCE");
        }
    } else if (On) {
        Totals.FutureMargin = Num("EN_ENTRUST_PRICE") == 0
                                  ? Num("L_ENTRUST_AMOUNT") * lastOrClose() * Num("EN_Deposit_Ratio") * Num("l_Multiple")
                                  : Num("EN_BALANCE") * Num("EN_Deposit_Ratio");
        if (Num("EN_ENABLE_BALANCE") < Totals.FutureMargin) {
            SetRowTick(false);
            PostRow();
            ShowMessageBox(QStringLiteral("期货可用不足"), QStringLiteral("提示"));
        }
    } else {
        Totals.FutureMargin = 0;
    }
    Post(spreadmsg::CalcCopies);
}

// ----- the account and the prices -----------------------------------------------------------

void TfrmFQCombiEntrust::UpdateAsset(int Fund, int Asset, int BaseCombi, const QString& Invest)
{
    FundId = Fund;
    AssetId = Asset;
    BaseCombiId = BaseCombi;
    InvestType = Invest;
}

void TfrmFQCombiEntrust::SetPriceSettings(const TSpreadPriceSettings& Settings)
{
    prices_ = std::make_shared<const TSpreadPriceSettings>(Settings);
}

void TfrmFQCombiEntrust::ClearCombiData(int Fund, int Asset, int BaseCombi, const QString& Invest)
{
    FutureDirection.clear();
    StockDirection.clear();
    loading_ = sending_ = quoteRefresh_ = sorting_ = futureChange_ = stockAdd_ = false;
    manualPrices_.clear();
    TotalRows = SelectedRows = AbnormalRows = WeightAbnormalRows = SuspendedRows = 0;
    FutureCode.clear();
    pendingSubscribe_.clear();
    pendingUnsubscribe_.clear();
    Totals = TCombiDetail();
    UpdateAsset(Fund, Asset, BaseCombi, Invest);
    lastCombiId_ = -1;
    UnsubscribeAllQuotes();
    LineList.Lock();
    LineList.Clear();
    LineList.Unlock();
    Qrybase->EmptyDataSet();
    Qrybase->Close();
    Qrybase->CreateDataSet();
    grpCombi->setTitle(QStringLiteral("组合委托(共0 条，其中0 条异常)"));
    RefreshCheckColumn();
    update();
}

}  // namespace orders
