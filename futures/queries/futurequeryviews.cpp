#include "futures/queries/futurequeryviews.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/pickers/upagerbuilder.h"
#include "futures/preentrust/frmfutureentrustmodify.h"
#include "futures/services/futureorderservices.h"
#include "futures/services/futurepublic.h"
#include "futures/services/futuresend.h"
#include "orders/panes/glasshintwindow.h"
#include "orders/realdeal/realdealstoremanager.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QMouseEvent>
#include <QTableView>
#include <QTimer>

#include <cmath>
#include <vector>

namespace futures {

QString GetEntrustModifyStatusName(const QString& Code)
{
    static const QHash<QString, QString> kNames{
        {QStringLiteral("1"), QStringLiteral("新建")},     {QStringLiteral("2"), QStringLiteral("正改")},
        {QStringLiteral("3"), QStringLiteral("已改")},     {QStringLiteral("4"), QStringLiteral("撤单失败")},
        {QStringLiteral("5"), QStringLiteral("内部已撤")}, {QStringLiteral("6"), QStringLiteral("下达失败")},
        {QStringLiteral("7"), QStringLiteral("新单已下")}, {QStringLiteral("8"), QStringLiteral("修改新建")},
        {QStringLiteral("9"), QStringLiteral("撤单已下")}, {QStringLiteral("a"), QStringLiteral("撤单废单")},
        {QStringLiteral("b"), QStringLiteral("撤单成功")}, {QStringLiteral("c"), QStringLiteral("新单废单")},
        {QStringLiteral("-1"), QStringLiteral("混合")}};
    return kNames.value(Code.trimmed(), Code);
}

QString DealRatioText(double Ratio, double BusinAmount)
{
    if (BusinAmount <= 0.000001)
        return QStringLiteral("0%");
    return QLocale(QLocale::English).toString(std::round(Ratio * 100), 'f', 0) + QLatin1Char('%');
}

// ---- trunk ---------------------------------------------------------------------------------

TfrmFutureEntrustViewTrunk::TfrmFutureEntrustViewTrunk(QWidget* root, bool Lite)
    : orders::TfrmEntrustViewTrunk(root, nullptr), lite_(Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureEntrustViewTrunkLite") : QStringLiteral("frmFutureEntrustViewTrunk"));
    SetLayoutKey(objectName());
    if (auto* m = ModelOf(cdsMain))
        m->OnGetText = [this](int row, const QString& field, const QVariant& value, bool& handled) {
            if (field != QLatin1String("en_totaldeal_ratio"))
                return QString();
            handled = true;
            const int code = cdsMain->FieldByName(QStringLiteral("vc_inter_code")).Index();
            if (cdsMain->TextAt(row, code) == QLatin1String(kAllCode))
                return QString();
            const int busin = cdsMain->FieldByName(QStringLiteral("en_busin_amount")).Index();
            return DealRatioText(value.toDouble(), cdsMain->ValueAt(row, busin).toDouble());
        };
}

bool TfrmFutureEntrustViewTrunk::LeafListsAll() const
{
    return ViewMode() == 5 || orders::TfrmEntrustViewTrunk::LeafListsAll();
}

// ---- leaf ----------------------------------------------------------------------------------

TfrmFutureEntrustViewLeaf::TfrmFutureEntrustViewLeaf(QWidget* root, bool Lite)
    : orders::TfrmEntrustViewLeaf(root, nullptr), lite_(Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureEntrustViewLeafLite") : QStringLiteral("frmFutureEntrustViewLeaf"));
    SetCaption(QStringLiteral("期货委托查询_Leaf"));
    SetLayoutKey(Lite ? QStringLiteral("FutureEntrustQueryLeaf") : objectName());
    // the desks' journeys and hosts find the list by its old name
    grdMain->setObjectName(QStringLiteral("dbgEntrust"));
    Pager()->SetPageSize(Lite ? 200 : 100);
    std::vector<orders::TViewColumn> columns{
        {QStringLiteral("l_entrust_serial_no"), QStringLiteral("委托序号"), QStringLiteral("0")},
        {QStringLiteral("vc_entrust_status_name"), QStringLiteral("状态"), QString()},
        {QStringLiteral("vc_report_code"), QStringLiteral("合约代码"), QString()}};
    if (Lite)
        columns.insert(columns.end(), {{QStringLiteral("vc_buysale_name"), QStringLiteral("买卖"), QString()},
                                       {QStringLiteral("vc_openclose_name"), QStringLiteral("开平"), QString()}});
    else
        columns.insert(columns.end(),
                       {{QStringLiteral("vc_stock_name"), QStringLiteral("合约名称"), QString()},
                        {QStringLiteral("vc_fund_name"), QStringLiteral("账户名称"), QString()},
                        {QStringLiteral("vc_asset_name"), QStringLiteral("单元名称"), QString()},
                        {QStringLiteral("vc_entrust_direction_name"), QStringLiteral("委托方向"), QString()}});
    columns.insert(columns.end(),
                   {{QStringLiteral("en_totaldeal_ratio"), QStringLiteral("成交%"), QString()},
                    {QStringLiteral("l_entrust_amount"), QStringLiteral("委托数量"), QStringLiteral("#,##0")},
                    {QStringLiteral("en_entrust_price"), QStringLiteral("委托价格"), QString()},
                    {QStringLiteral("c_price_type"), QStringLiteral("价格类型"), QString()},
                    {QStringLiteral("l_busin_amount"), QStringLiteral("成交数量"), QStringLiteral("#,##0")},
                    {QStringLiteral("en_deal_avg_price"), QStringLiteral("成交均价"), QStringLiteral("###0.000")},
                    {QStringLiteral("l_cancel_amount"), QStringLiteral("撤单数量"), QStringLiteral("#,##0")},
                    {QStringLiteral("l_entrust_time"), QStringLiteral("委托时间"), QString()},
                    {QStringLiteral("c_modify_status"), QStringLiteral("修改状态"), QString()},
                    {QStringLiteral("vc_revoke_cause"), QStringLiteral("说明"), QString()}});
    SetColumns(columns);
    ApplyColumns();
    if (auto* m = ModelOf(cdsMain))
        m->OnGetText = [this](int row, const QString& field, const QVariant& value, bool& handled) -> QString {
            handled = true;
            if (field == QLatin1String("c_modify_status"))
                return GetEntrustModifyStatusName(value.toString());
            if (field == QLatin1String("en_totaldeal_ratio"))
                return DealRatioText(
                    value.toDouble(),
                    cdsMain->ValueAt(row, cdsMain->FieldByName(QStringLiteral("l_busin_amount")).Index()).toDouble());
            if (field == QLatin1String("c_price_type"))
                return PriceTypeName(row, value.toString());
            if (field == QLatin1String("en_entrust_price")) {
                // a market order has no price of its own
                const QString type =
                    cdsMain->TextAt(row, cdsMain->FieldByName(QStringLiteral("c_price_type")).Index()).trimmed();
                if (type == QLatin1String("1"))
                    return lite_ ? PriceTypeName(row, type) : QString();
                return QString::number(value.toDouble(), 'f', 3);
            }
            if (field == QLatin1String("l_entrust_time")) {
                const int t = value.toInt();
                return QStringLiteral("%1:%2:%3")
                    .arg(t / 10000, 2, 10, QLatin1Char('0'))
                    .arg(t / 100 % 100, 2, 10, QLatin1Char('0'))
                    .arg(t % 100, 2, 10, QLatin1Char('0'));
            }
            handled = false;
            return QString();
        };

    auto* buttons = new QWidget(Client());
    buttons->setObjectName(QStringLiteral("pnlButtons"));
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(4, 0, 4, 0);
    const auto box = [&](QCheckBox*& b, const char* name, const char* text) {
        b = new QCheckBox(QString::fromUtf8(text), buttons);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        connect(b, &QCheckBox::clicked, this, [this] { StatusBoxClicked(); });
    };
    box(chkUnComple, "chkUnComple", "未成");
    box(chkfinish, "chkfinish", "已成");
    box(chkwithdraw, "chkwithdraw", "已撤");
    box(chkWaste, "chkWaste", "废单");
    const auto button = [&](QPushButton*& b, const char* name, const char* text) {
        b = new QPushButton(QString::fromUtf8(text), buttons);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
    };
    button(btnWithDraw, "btnWithDraw", "撤单");
    button(btnWithDrawAll, "btnWithDrawAll", "全部撤单");
    button(btnModify, "btnModify", "修改");
    button(btnWithDrawLast, "btnWithDrawLast", "撤最近一笔");
    btnWithDrawLast->setEnabled(false);
    btnWithDrawLast->setVisible(Lite);
    if (Lite)
        row->addWidget(new QLabel(QStringLiteral("F5刷新"), buttons));
    row->addStretch();
    txtPageInfo = new QLabel(QStringLiteral("0/0"), buttons);
    txtPageInfo->setObjectName(QStringLiteral("txtPageInfo"));
    row->addWidget(txtPageInfo);
    if (auto* outer = qobject_cast<QBoxLayout*>(Client()->layout()))
        outer->addWidget(buttons);
    connect(btnWithDraw, &QPushButton::clicked, this, [this] { WithdrawEntrusts(false, 0); });
    connect(btnWithDrawAll, &QPushButton::clicked, this, [this] { WithdrawEntrusts(true, 0); });
    connect(btnModify, &QPushButton::clicked, this, [this] { ModifyEntrusts(); });
    connect(btnWithDrawLast, &QPushButton::clicked, this, [this] { WithdrawLast(); });
    grdMain->installEventFilter(this);
    grdMain->viewport()->installEventFilter(this);
    tmrHintControl = new QTimer(this);
    tmrHintControl->setObjectName(QStringLiteral("tmrHintControl"));
    tmrHintControl->setInterval(60000);
    tmrHintControl->setSingleShot(true);
    // the hint is the grid's child: it goes with the leaf, nothing global stays changed
    connect(tmrHintControl, &QTimer::timeout, this, [this] {
        if (auto* hint = grdMain->findChild<orders::TGlassHintWindow*>())
            hint->hide();
    });
    if (Lite)
        connect(grdMain, &QAbstractItemView::doubleClicked, this, [this] {
            QString on;
            ReadMainLayoutValue(paramSection_.isEmpty() ? QStringLiteral("FutureEntrustViewLeaf") : paramSection_,
                                QStringLiteral("chkDClickWithdraw"), QStringLiteral("0"), on);
            if (on.trimmed() == QLatin1String("1"))
                WithdrawEntrusts(false, 0);
        });
    OpenModify = [this](const QString& Numbers) { ShowFutureEntrustModify(lite_, Numbers); };
}

TfrmFutureEntrustViewLeaf::~TfrmFutureEntrustViewLeaf()
{
    if (boxesLoaded_)
        SaveStatusChecks();
}

void TfrmFutureEntrustViewLeaf::FormShow()
{
    LoadStatusChecks();
    orders::TfrmEntrustViewLeaf::FormShow();
}

void TfrmFutureEntrustViewLeaf::LoadStatusChecks()
{
    if (boxesLoaded_)
        return;
    QCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    const char* keys[] = {"UnComple", "Finish", "WithDraw", "Waste"};
    settingBoxes_ = true;
    for (int i = 0; i < 4; ++i) {
        QString v;
        try {
            ReadMainLayoutValue(LayoutKey(), QStringLiteral("EntTrunkCheckModel_") + QLatin1String(keys[i]),
                                QStringLiteral("0"), v);
        } catch (const KwError&) {
            v = QStringLiteral("0");
        }
        boxes[i]->setChecked(v.trimmed() == QLatin1String("1"));
    }
    settingBoxes_ = false;
    boxesLoaded_ = true;
}

void TfrmFutureEntrustViewLeaf::SaveStatusChecks()
{
    const QCheckBox* boxes[] = {chkUnComple, chkfinish, chkwithdraw, chkWaste};
    const char* keys[] = {"UnComple", "Finish", "WithDraw", "Waste"};
    for (int i = 0; i < 4; ++i) {
        try {
            WriteMainLayoutValue(LayoutKey(), QStringLiteral("EntTrunkCheckModel_") + QLatin1String(keys[i]),
                                 boxes[i]->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        } catch (const KwError&) {
        }
    }
}

void TfrmFutureEntrustViewLeaf::StatusBoxClicked()
{
    if (settingBoxes_)
        return;
    if (Loading()) {
        // a click during a load is undone
        settingBoxes_ = true;
        chkUnComple->setChecked(Request().Unfinished);
        chkfinish->setChecked(Request().Dealt);
        chkwithdraw->setChecked(Request().Withdrawn);
        chkWaste->setChecked(Request().Waste);
        settingBoxes_ = false;
        return;
    }
    Pager()->SetCurrentPage(1);
    Refill();
}

void TfrmFutureEntrustViewLeaf::Refill()
{
    orders::TRefreshEntrustLeafInfo& r = Request();
    r.Unfinished = chkUnComple->isChecked();
    r.Dealt = chkfinish->isChecked();
    r.Withdrawn = chkwithdraw->isChecked();
    r.Waste = chkWaste->isChecked();
    // the extra columns of the futures rows (invest type, deal balance, deal count)
    r.Flag2 = 1;
    orders::TfrmEntrustViewLeaf::Refill();
    ApplyTexts();
}

void TfrmFutureEntrustViewLeaf::ApplyTexts()
{
    const int shown = cdsMain->Active() ? cdsMain->RecordCount() : 0;
    txtPageInfo->setText(QStringLiteral("%1/%2").arg(shown).arg(Pager()->Info().RecordCount));
    if (!lite_ || shown == 0)
        return;
    const int dir = cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).Index();
    const int buysale = cdsMain->FieldByName(QStringLiteral("vc_buysale_name")).Index();
    const int openclose = cdsMain->FieldByName(QStringLiteral("vc_openclose_name")).Index();
    cdsMain->ModifyRows([&](int row, TKwRowTexts& texts) {
        const QString d = cdsMain->TextAt(row, dir);
        texts.Set(buysale, GetFutureBuySellText(d));
        texts.Set(openclose, GetFutureOpenCloseText(d));
    });
}

void TfrmFutureEntrustViewLeaf::LocalChanged(const orders::TEntrustEntities& Records, const QString& Type)
{
    if (Type == QLatin1String("1") || Type == QLatin1String("3"))
        for (const orders::TEntrustStoreEntity* r : Records)
            if (r && !r->c_launch_flag.isEmpty() && Request().LaunchFlags.contains(r->c_launch_flag)) {
                lastBatch_ = r->l_batch_serial_no;
                btnWithDrawLast->setEnabled(true);
            }
    orders::TfrmEntrustViewLeaf::LocalChanged(Records, Type);
}

QString TfrmFutureEntrustViewLeaf::StatusText(const QString& Status) const
{
    QString icon, text;
    GetStateIconText(QStringLiteral("1002"), Status.trimmed(), icon, text);
    return text;
}

QString TfrmFutureEntrustViewLeaf::NothingToWithdrawText(bool All) const
{
    return lite_ && All ? QStringLiteral("没有可以撤销的委托。") : QStringLiteral("没有可以撤销的委托.");
}

void TfrmFutureEntrustViewLeaf::SendWithdraws(const std::vector<orders::RWithdrawItem>& Items)
{
    // each action its own service; the answer is handled before it returns
    TFutureWithdrawService service;
    service.Withdraw(&Items, {}, this);
}

void TfrmFutureEntrustViewLeaf::WithdrawLast()
{
    if (!grdMain->isEnabled())
        return;
    if (!orders::IsTraderOperator()) {
        ShowMessageBox(QStringLiteral("进行此操作，需要交易员权限。"), QStringLiteral("提示"));
        return;
    }
    if (cdsMain->Active() && lastBatch_ > 0 && cdsMain->Locate(QStringLiteral("l_batch_serial_no"), qint64(lastBatch_)) &&
        orders::IsEntrustStatusOpen(cdsMain->FieldByName(QStringLiteral("c_entrust_status")).AsString().trimmed())) {
        WithdrawEntrusts(false, lastBatch_);
        return;
    }
    ShowMessageBox(QStringLiteral("没有可撤销的最近一笔委托。"), QStringLiteral("提示"));
    btnWithDrawLast->setEnabled(false);
}

void TfrmFutureEntrustViewLeaf::ModifyEntrusts()
{
    ModifyLeafEntrusts(*this, GetEntrustModifyStatusName, [this](const QString& Numbers) {
        if (OpenModify)
            OpenModify(Numbers);
    });
}

QString TfrmFutureEntrustViewLeaf::PriceTypeName(int Row, const QString& Type) const
{
    const QString market = cdsMain->TextAt(Row, cdsMain->FieldByName(QStringLiteral("c_market_no")).Index());
    const QString direction = cdsMain->TextAt(Row, cdsMain->FieldByName(QStringLiteral("c_entrust_direction")).Index());
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    const REntrustPriceType* t = details->GetPriceType(market, direction, Type.trimmed());
    return t && t->Name ? GbkDecode(QByteArrayView(t->Name)) : Type;
}

void TfrmFutureEntrustViewLeaf::ShowCauseHint(const QPoint& At)
{
    const QModelIndex index = grdMain->indexAt(At);
    if (!index.isValid() || !cdsMain->Active() || index.row() >= cdsMain->RecordCount())
        return;
    const int status = cdsMain->FieldByName(QStringLiteral("c_entrust_status")).Index();
    const int cause = cdsMain->FieldByName(QStringLiteral("vc_revoke_cause")).Index();
    if (cdsMain->TextAt(index.row(), status).trimmed() != QLatin1String("5"))
        return;
    auto* hint = grdMain->findChild<orders::TGlassHintWindow*>();
    if (!hint)
        hint = new orders::TGlassHintWindow(grdMain);
    hint->ActivateHint(QRect(grdMain->viewport()->mapTo(grdMain, At), QSize(1, 1)), cdsMain->TextAt(index.row(), cause));
    tmrHintControl->start();
}

bool TfrmFutureEntrustViewLeaf::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == grdMain->viewport() && Event->type() == QEvent::MouseButtonRelease)
        ShowCauseHint(static_cast<QMouseEvent*>(Event)->position().toPoint());
    if (Watched == grdMain && Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Delete) {
            btnWithDraw->click();
            return true;
        }
        if (key == Qt::Key_F8) {
            btnModify->click();
            return true;
        }
    }
    return orders::TfrmEntrustViewLeaf::eventFilter(Watched, Event);
}

// ---- roots ---------------------------------------------------------------------------------

TfrmFutureEntrustViewRoot::TfrmFutureEntrustViewRoot(QWidget* owner) : TfrmFutureEntrustViewRoot(owner, false) { }

TfrmFutureEntrustViewRoot::TfrmFutureEntrustViewRoot(QWidget* owner, bool Lite)
    : orders::TfrmEntrustViewRoot(owner, TDeferCreate{}), lite_(Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureEntrustViewRootLite") : QStringLiteral("frmFutureEntrustViewRoot"));
    FormCreate();
}

void TfrmFutureEntrustViewRoot::InitView()
{
    orders::TfrmDataViewRoot::InitView();
    trunk_ = new TfrmFutureEntrustViewTrunk(this, lite_);
    leaf_ = new TfrmFutureEntrustViewLeaf(this, lite_);
    trunk_->SetLeafView(leaf_);
}

void TfrmFutureEntrustViewRoot::RefreshData()
{
    RefreshTrunk();
}

TfrmFutureEntrustViewLeaf* TfrmFutureEntrustViewRoot::FutureLeaf() const
{
    return static_cast<TfrmFutureEntrustViewLeaf*>(leaf_);
}

TKwDataSet& TfrmFutureEntrustViewRoot::Rows()
{
    return *leaf_->cdsMain;
}

QTableView* TfrmFutureEntrustViewRoot::LeafGrid() const
{
    return leaf_->grdMain;
}

TfrmFutureEntrustViewRootLite::TfrmFutureEntrustViewRootLite(QWidget* owner) : TfrmFutureEntrustViewRoot(owner, true)
{
    if (!orders::EntrustStore())
        orders::InitEntrustStoreInstance();
    actWithdraw = new QAction(QStringLiteral("撤单"), this);
    actWithdraw->setShortcut(Qt::Key_Delete);
    actWithdraw->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actWithdraw);
    connect(actWithdraw, &QAction::triggered, this, [this] { WithdrawSelected(); });
}

void TfrmFutureEntrustViewRootLite::RefreshView(QWidget*)
{
    RefreshData();
}

void TfrmFutureEntrustViewRootLite::SetParamSection(const QString& Name)
{
    FutureLeaf()->SetParamSection(Name);
}

TfrmFutureRealDealViewRoot::TfrmFutureRealDealViewRoot(QWidget* owner, const QString& LaunchFlags, bool Lite)
    : orders::TfrmRealDealViewRoot(owner, Lite)
{
    setObjectName(Lite ? QStringLiteral("frmFutureRealDealViewRootLite") : QStringLiteral("frmFutureRealDealViewRoot"));
    SetGroupType(orders::kRealDealGroupInterCode);
    SetLaunchFlags(LaunchFlags);
    SetLayoutSuffix(Lite ? QStringLiteral("_FutureLite") : QStringLiteral("_FutureRealDeal"));
    if (!Lite && RealDealLeaf())
        RealDealLeaf()->grdMain->setObjectName(QStringLiteral("dbgRealDeal"));
}

TKwDataSet& TfrmFutureRealDealViewRoot::Rows()
{
    return *RealDealLeaf()->cdsMain;
}

QTableView* TfrmFutureRealDealViewRoot::LeafGrid() const
{
    return RealDealLeaf() ? RealDealLeaf()->grdMain : nullptr;
}

// ---- creators ------------------------------------------------------------------------------

namespace {

template <class Root>
Root* Configure(Root* root, const QString& Flags, const QString& Suffix, const QString& Key)
{
    root->SetGroupType(1);
    root->SetLaunchFlags(Flags);
    root->SetLayoutSuffix(Suffix);
    root->SetExportLayoutKey(Key);
    root->SetViewMode(5);
    return root;
}

// The roots the exports made, so that their free never takes another window.
std::vector<QPointer<QObject>>& ExportedRoots()
{
    static std::vector<QPointer<QObject>> roots;
    return roots;
}

}  // namespace

TfrmFutureEntrustViewRoot* CreateFutEntrustView(QWidget* Owner, const QString& LaunchFlags)
{
    return Configure(new TfrmFutureEntrustViewRoot(Owner), LaunchFlags, QStringLiteral("_FutureEnt"),
                     QStringLiteral("ExportLayoutName_FutureEnt"));
}

TfrmFutureEntrustViewRoot* CreateQuickEntrustView(QWidget* Owner)
{
    return CreateFutEntrustView(Owner, QStringLiteral("G"));
}

TfrmFutureEntrustViewRoot* CreateMultiEntrustView(QWidget* Owner)
{
    return CreateFutEntrustView(Owner, QStringLiteral("L"));
}

TfrmFutureEntrustViewRootLite* CreateFutEntrustViewLite(QWidget* Owner, const QString& LaunchFlags)
{
    return Configure(new TfrmFutureEntrustViewRootLite(Owner), LaunchFlags, QStringLiteral("_FutureEnt"),
                     QStringLiteral("ExportLayoutName_FutureEnt"));
}

TfrmFutureEntrustViewRoot* ExportFutEntrustRoot(const QString& LaunchFlags, QWidget* Owner, bool Lite)
{
    if (!orders::EntrustStore())
        orders::InitEntrustStoreInstance();
    TfrmFutureEntrustViewRoot* root = Lite ? new TfrmFutureEntrustViewRootLite(Owner) : new TfrmFutureEntrustViewRoot(Owner);
    Configure(root, LaunchFlags, QStringLiteral("_FutEntExport"), QStringLiteral("ExportLayoutName_FutureEntExport"));
    auto& roots = ExportedRoots();
    std::erase_if(roots, [](const QPointer<QObject>& p) { return p.isNull(); });
    roots.emplace_back(root);
    return root;
}

bool FreeExportFutEntrustRoot(QObject* Form, int Kind)
{
    auto* root = qobject_cast<TfrmFutureEntrustViewRoot*>(Form);
    if (!root)
        return false;
    const bool lite = qobject_cast<TfrmFutureEntrustViewRootLite*>(Form) != nullptr;
    if ((Kind == 1 && lite) || (Kind == 2 && !lite))
        return false;
    auto& roots = ExportedRoots();
    const auto it = std::find_if(roots.begin(), roots.end(), [Form](const QPointer<QObject>& p) { return p == Form; });
    if (it == roots.end())
        return false;
    roots.erase(it);
    delete root;
    return true;
}

TfrmFutureRealDealViewRoot* CreateFutureRealDealView(QWidget* Owner, const QString& LaunchFlags)
{
    orders::InitRealDealStoreInstance();
    auto* root = new TfrmFutureRealDealViewRoot(Owner, LaunchFlags);
    root->SetViewMode(5);
    return root;
}

TfrmFutureRealDealViewRoot* CreateQuickEntrustRealDealView(QWidget* Owner)
{
    return CreateFutureRealDealView(Owner, QStringLiteral("G"));
}

TfrmFutureRealDealViewRoot* CreateMultiAccountRealDealView(QWidget* Owner)
{
    // the trunk beside the leaf
    orders::InitRealDealStoreInstance();
    return new TfrmFutureRealDealViewRoot(Owner, QStringLiteral("L"));
}

}  // namespace futures
