/*
 * Edits price rules through a row of dependent pickers above a grid, with the dataset behind the
 * grid as the one place the rules are held. Choices flow downwards: market and asset class decide
 * the directions, the direction decides price types and levels, and the price type may fix level
 * and points. While loading_ is set the change handlers stay quiet, so code that fills pickers or
 * rows calls the dependent steps itself, in that order. Choosing a grid row copies its rule back
 * into the pickers. OnRulesChanged follows the add and delete buttons, not SetPriceRules.
 */
#include "orders/combi/combipriceruleeditor.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/refnames.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/middleware/layouts/entrustinterface.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/basecontrol.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrsupport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>

namespace orders {

namespace {

// The part before the first "|", so "3|账户" gives "3".
QString Key(const QString& Item)
{
    return GetSeparatedItem(Item, 0, QLatin1Char('|'));
}

// Returns false and leaves the selection as it was when no item has the key, so the caller chooses
// the fallback: the direction is cleared, while price type and level go to the first item.
bool SelectKey(TBaseControl* P, const QString& K)
{
    const QStringList items = P->Items();
    for (int i = 0; i < items.size(); ++i)
        if (Key(items[i]) == K) {
            P->SetItemIndex(i);
            return true;
        }
    return false;
}

// T needs a constructor taking the parent, and a SetCaption. The parent owns the new picker.
template <class T>
T* Picker(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* p = new T(Parent);
    p->setObjectName(QString::fromLatin1(Name));
    p->SetCaption(Caption);
    return p;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Caption)
{
    auto* b = new QPushButton(Caption, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

// These are column numbers of dsPriceSets and have to follow the order of the AddField calls in
// the constructor. Codes and points come first and display names start at pfMarketName, a split
// the column loops depend on. The order differs from the members of TCombiPriceRule.
enum PriceField {
    pfMarket,
    pfStockType,
    pfDirection,
    pfPriceType,
    pfLevel,
    pfClass,
    pfPoints,
    pfMarketName,
    pfClassName,
    pfDirectionName,
    pfPriceTypeName,
    pfLevelName
};

}  // namespace

// Builds the widgets first, then the dataset and its model, and connects the handlers last, so
// filling the controls here does not start the picker cascade.
TCombiPriceRuleEditor::TCombiPriceRuleEditor(const QString& Caption, bool Points, QWidget* parent)
    : TGroupBox(Caption, parent), points_(Points)
{
    auto* price = new QGridLayout(this);
    bcMarket = Picker<TBcMarket>(this, "bcMarket", QStringLiteral("市    场"));
    bcAssetClass = Picker<TBaseControl>(this, "bcAssetClass", QStringLiteral("资产类别"));
    bcDirection = Picker<TBcEntrustDirection>(this, "bcDirection", QStringLiteral("委托方向"));
    bcPriceType = Picker<TBaseControl>(this, "bcPriceType", QStringLiteral("价格类型"));
    bcPriceLevel = Picker<TBaseControl>(this, "bcPriceLevel", QStringLiteral("委托价格"));
    lblPointsSign = new QLabel(QStringLiteral("+"), this);
    lblPointsSign->setObjectName(QStringLiteral("lblPointsSign"));
    edtPoints = new TKwEdit(this);
    // The object name depends on the mode, so a lookup by name has to use edtPrice with points and
    // edtPoints without.
    edtPoints->setObjectName(Points ? QStringLiteral("edtPrice") : QStringLiteral("edtPoints"));
    edtPoints->SetCaption(QStringLiteral("点"));
    if (Points) {
        edtPoints->SetKind(TKwEditKind::keInteger);
        edtPoints->SetMaxLength(10);
        edtPoints->setMaxLength(10);
        edtPoints->setText(QStringLiteral("0"));
    } else {
        edtPoints->SetKind(TKwEditKind::keNumeric);
        edtPoints->SetNumericPrec(3);
        edtPoints->hide();  // the points column is hidden; a forced level keeps 0
        lblPointsSign->hide();
    }
    auto* unit = new QLabel(QStringLiteral("点"), this);
    unit->setVisible(Points);
    btnaddprice = Button(this, "btnaddprice", QStringLiteral("添加"));
    btndeleteprice = Button(this, "btndeleteprice", QStringLiteral("删除"));
    grdPriceSets = new QTableView(this);
    grdPriceSets->setObjectName(QStringLiteral("grdPriceSets"));
    grdPriceSets->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPriceSets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    price->addWidget(bcMarket, 0, 0);
    price->addWidget(bcAssetClass, 0, 1);
    price->addWidget(bcDirection, 0, 2);
    price->addWidget(bcPriceType, 1, 0);
    price->addWidget(bcPriceLevel, 1, 1);
    auto* pointsRow = new QHBoxLayout;
    pointsRow->addWidget(lblPointsSign);
    pointsRow->addWidget(edtPoints);
    pointsRow->addWidget(unit);
    price->addLayout(pointsRow, 1, 2);
    price->addWidget(btnaddprice, 1, 3);
    price->addWidget(btndeleteprice, 1, 4);
    price->addWidget(grdPriceSets, 2, 0, 1, 5);

    dsPriceSets = new TKwDataSet(this);
    // The order gives the column numbers of PriceField; a new field in between would shift the
    // ones behind it.
    for (const char* n :
         {"c_market_no", "c_stock_type", "c_entrust_direction", "c_price_type", "c_price_type2", "c_asset_class"})
        dsPriceSets->AddField(QString::fromLatin1(n), kwfield::ftString, 10);
    dsPriceSets->AddField(QStringLiteral("en_entrust_price"), kwfield::ftFloat);
    for (const char* n : {"vc_market_name", "vc_class_name", "vc_direction_name", "vc_price_type_name", "vc_level_name"})
        dsPriceSets->AddField(QString::fromLatin1(n), kwfield::ftString, 40);
    dsPriceSets->CreateDataSet();
    auto* priceModel = new TKwDataSetModel(dsPriceSets, this);
    grdPriceSets->setModel(priceModel);
    const char* titles[] = {"市场", "资产类别", "委托方向", "价格类型", "委托价格"};
    // Hides columns 0 to 6, the raw codes and the points, but leaves the points column visible
    // when points are edited.
    for (int c = 0; c < pfMarketName; ++c)
        grdPriceSets->setColumnHidden(c, !(Points && c == pfPoints));
    priceModel->setHeaderData(pfPoints, Qt::Horizontal, QStringLiteral("点数"));
    // Columns 7 to 11 take titles 0 to 4, so the titles have to stay in the order of the name
    // fields.
    for (int c = pfMarketName; c <= pfLevelName; ++c)
        priceModel->setHeaderData(c, Qt::Horizontal, QString::fromUtf8(titles[c - pfMarketName]));
    // moveSection works on visual positions, which still equal the column numbers because nothing
    // was moved before. The column shows last, yet its field number stays pfPoints.
    if (Points)  // the points after the level they add to
        grdPriceSets->horizontalHeader()->moveSection(pfPoints, pfLevelName);

    connect(btnaddprice, &QPushButton::clicked, this, [this] { btnaddpriceClick(); });
    connect(btndeleteprice, &QPushButton::clicked, this, [this] { btndeletepriceClick(); });
    // Has to come after setModel, because the view gets a new selection model with each model it
    // is given.
    connect(grdPriceSets->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& now) { PriceRowChosen(now.row()); });
    // The level picker has no such handler, since no other picker depends on it.
    bcMarket->OnChange = [this](QObject*) {
        if (loading_)
            return;
        bcDirection->ResetValidation();
        bcAssetClassValidate();
    };
    bcAssetClass->OnChange = [this](QObject*) {
        if (!loading_)
            bcAssetClassValidate();
    };
    bcDirection->OnChange = [this](QObject*) {
        if (!loading_)
            bcDirectionValidate();
    };
    bcPriceType->OnChange = [this](QObject*) {
        if (!loading_)
            bcPriceTypeChange();
    };
}

// Reads the code columns, not the display names, and returns a copy in row order, so the index in
// the vector is the row in the grid. Later changes to the dataset do not reach it.
std::vector<TCombiPriceRule> TCombiPriceRuleEditor::PriceRules() const
{
    std::vector<TCombiPriceRule> rules;
    for (int r = 0; r < dsPriceSets->RecordCount(); ++r) {
        const auto t = [&](int f) { return dsPriceSets->TextAt(r, f).trimmed(); };
        // The values follow the member order of TCombiPriceRule, where class comes before
        // direction, not the order of PriceField.
        rules.push_back(
            {t(pfMarket), t(pfStockType), t(pfClass), t(pfDirection), t(pfPriceType), t(pfLevel), t(pfPoints).toDouble()});
    }
    return rules;
}

// Writes into the current record, so it has to run between Insert, Append or Edit and the Post
// that follows. A code without a name is shown as the code itself, which keeps the row readable.
void TCombiPriceRuleEditor::SetPriceRowTexts(const TCombiPriceRule& R)
{
    const QString market = R.Market.isEmpty() ? QString() : MarketName(R.Market);
    const QString cls = R.AssetClass.isEmpty() ? QString() : DictionaryName(10036, R.AssetClass);
    // Direction names are looked up per market and price type names per market and direction, so
    // the codes have to come from the same rule.
    const QString direction = R.Direction.isEmpty() ? QString() : DirectionName(R.Market, R.Direction);
    const QString priceType = R.PriceType.isEmpty() ? QString() : PriceTypeName(R.Market, R.Direction, R.PriceType);
    dsPriceSets->FieldByName(QStringLiteral("vc_market_name")).SetValue(market.isEmpty() ? R.Market : market);
    dsPriceSets->FieldByName(QStringLiteral("vc_class_name")).SetValue(cls.isEmpty() ? R.AssetClass : cls);
    dsPriceSets->FieldByName(QStringLiteral("vc_direction_name")).SetValue(direction.isEmpty() ? R.Direction : direction);
    dsPriceSets->FieldByName(QStringLiteral("vc_price_type_name")).SetValue(priceType.isEmpty() ? R.PriceType : priceType);
    // Unlike the other columns, an unknown level shows as blank, because CombiPriceLevelName
    // returns an empty text for it.
    dsPriceSets->FieldByName(QStringLiteral("vc_level_name")).SetValue(CombiPriceLevelName(R.PriceLevel));
}

void TCombiPriceRuleEditor::AddPriceRow(const TCombiPriceRule& R, bool AtTop)
{
    // Insert places the row before the current record, so the cursor goes to the first one
    // beforehand. An empty dataset has no such record and takes the Append branch.
    if (AtTop && dsPriceSets->RecordCount() > 0) {
        dsPriceSets->First();
        dsPriceSets->Insert();
    } else {
        dsPriceSets->Append();
    }
    dsPriceSets->Fields(pfMarket).SetValue(R.Market);
    dsPriceSets->Fields(pfStockType).SetValue(R.StockType);
    dsPriceSets->Fields(pfClass).SetValue(R.AssetClass);
    dsPriceSets->Fields(pfDirection).SetValue(R.Direction);
    dsPriceSets->Fields(pfPriceType).SetValue(R.PriceType);
    dsPriceSets->Fields(pfLevel).SetValue(R.PriceLevel);
    dsPriceSets->Fields(pfPoints).SetValue(R.Points);
    SetPriceRowTexts(R);
    dsPriceSets->Post();
}

// Replaces the whole set and keeps the given order by appending. Rules with the same key are not
// merged here.
void TCombiPriceRuleEditor::SetPriceRules(const std::vector<TCombiPriceRule>& Rules)
{
    // Keeps PriceRowChosen from rewriting the pickers while rows come and go. The guard restores
    // the former value instead of false, so a caller that used SetLoading(true) stays in loading
    // state afterwards.
    const QScopedValueRollback quiet(loading_, true);
    dsPriceSets->EmptyDataSet();
    for (const TCombiPriceRule& r : Rules)
        AddPriceRow(r, false);
    if (dsPriceSets->RecordCount() > 0)
        dsPriceSets->First();
}

// Refills the directions for the chosen market and class. It ends at the direction picker: price
// types and levels are refilled by bcDirectionValidate, which PriceRowChosen calls itself.
void TCombiPriceRuleEditor::bcAssetClassValidate()
{
    const QScopedValueRollback quiet(loading_, true);
    // Market and stock type are set before RefreshItems, so the refreshed list is built with the
    // new values.
    bcDirection->MarketNo = bcMarket->GetValue();
    // Asset class 3 asks for the directions of stock type 3, any other class for those of type 1.
    bcDirection->StockType = bcAssetClass->GetValue() == u"3" ? QStringLiteral("3") : QStringLiteral("1");
    const QString kept = bcDirection->GetValue();
    bcDirection->RefreshItems();
    QStringList limited;
    // Only directions with keys 1 to 4 stay. Comparing against the split list needs an exact
    // match, so a key such as "12" is dropped, which a search in the plain text would not ensure.
    for (const QString& item : bcDirection->Items())
        if (QStringLiteral("1,2,3,4").split(QLatin1Char(',')).contains(Key(item)))
            limited << item;
    bcDirection->SetItems(limited);
    // With the former direction gone, none is selected instead of silently taking another one.
    if (!SelectKey(bcDirection, kept))
        bcDirection->SetItemIndex(-1);
}

// Refills price types and levels for the direction and keeps the former choices where the new
// lists still offer them.
void TCombiPriceRuleEditor::bcDirectionValidate()
{
    const QScopedValueRollback quiet(loading_, true);
    const QString market = bcMarket->GetValue(), direction = bcDirection->GetValue();
    const QString keptType = bcPriceType->GetValue();
    QStringList types;
    TMemStoreRef<IEntrustDirectionDetail> details("EntrustDirectionDetail");
    // Without a direction or the detail store the list stays empty, and the price type ends up
    // unselected.
    if (details.get() && !direction.isEmpty())
        details->FillPriceTypes(types, market, direction);
    bcPriceType->SetItems(types);
    if (!SelectKey(bcPriceType, keptType))
        bcPriceType->SetItemIndex(types.isEmpty() ? -1 : 0);
    const bool buying = IsBuyingDirection(market, direction);
    lblPointsSign->setText(buying ? QStringLiteral("+") : QStringLiteral("-"));
    const QString keptLevel = bcPriceLevel->GetValue();
    bcPriceLevel->SetItems(CombiPriceLevelItems(buying));
    // Going from buying to selling, level 2 survives, while level 5 is not offered and falls back
    // to the first item, level 1.
    if (!SelectKey(bcPriceLevel, keptLevel))
        bcPriceLevel->SetItemIndex(0);
    // Called directly because loading_ is still set and mutes the price type's own handler.
    bcPriceTypeChange();
}

// A detail flag of "1" means the price type leaves no choice: level 1 and 0 points are set and
// both inputs become read-only. When a later type lifts this, the inputs open again but keep the
// values just set.
void TCombiPriceRuleEditor::bcPriceTypeChange()
{
    QString flag;
    GetDirectionDetailFlag(bcMarket->GetValue(), bcDirection->GetValue(), bcPriceType->GetValue(), flag);
    const bool forced = flag.trimmed() == u"1";
    if (forced) {
        const QScopedValueRollback quiet(loading_, true);
        SelectKey(bcPriceLevel, QStringLiteral("1"));
        edtPoints->setText(QStringLiteral("0"));
    }
    bcPriceLevel->SetReadOnly(forced);
    edtPoints->SetReadOnly(forced);
    // Without points the edit and its sign were hidden by the constructor, and setVisible(true)
    // here would bring them back.
    if (points_) {
        edtPoints->setVisible(!forced);
        lblPointsSign->setVisible(!forced);
    }
}

// Adds the picked rule at the top of the grid, or offers to replace the row that has the same
// market, asset class and direction.
void TCombiPriceRuleEditor::btnaddpriceClick()
{
    const std::pair<TBaseControl*, const char*> required[] = {{bcMarket, "请选择市场"},
                                                              {bcAssetClass, "请选择资产类别"},
                                                              {bcDirection, "请选择委托方向"},
                                                              {bcPriceType, "请选择价格类型"},
                                                              {bcPriceLevel, "请选择委托价格"}};
    // Checked in the order in which the pickers depend on each other; the first empty one gets the
    // message and the focus, and nothing is changed.
    for (const auto& [picker, message] : required)
        if (picker->GetValue().isEmpty()) {
            ShowMessageBox(QString::fromUtf8(message), QStringLiteral("提示"));
            picker->SetFocus();
            return;
        }
    // The stock type stays empty, as the editor has no picker for it. Commas are taken out of the
    // points before conversion, so "1,000" becomes 1000; an empty edit gives 0.
    const TCombiPriceRule rule{bcMarket->GetValue(),
                               QString(),
                               bcAssetClass->GetValue(),
                               bcDirection->GetValue(),
                               bcPriceType->GetValue(),
                               bcPriceLevel->GetValue(),
                               QString(edtPoints->text()).remove(QLatin1Char(',')).trimmed().toDouble()};
    // Adding or editing a row can move the grid's current row, and PriceRowChosen would then
    // overwrite the pickers.
    const QScopedValueRollback quiet(loading_, true);
    grdPriceSets->setUpdatesEnabled(false);
    const std::vector<TCombiPriceRule> rules = PriceRules();
    int same = -1;
    // Runs through to the end, so with several matching rows the last one is replaced.
    for (size_t i = 0; i < rules.size(); ++i)
        if (rules[i].SameKey(rule))
            same = int(i);
    if (same >= 0) {
        if (ShowYesNoBox(1, QStringLiteral("该市场、资产类别及委托方向的价格已经设置,是否替换?"), QStringLiteral("提示"))) {
            // Record numbers start at 1 and vector indexes at 0, so rule 0 is record 1.
            dsPriceSets->SetRecNo(same + 1);
            dsPriceSets->Edit();
            // The key columns already match and are left alone. A stock type that was loaded with
            // the row also survives the replacement.
            dsPriceSets->Fields(pfPriceType).SetValue(rule.PriceType);
            dsPriceSets->Fields(pfLevel).SetValue(rule.PriceLevel);
            dsPriceSets->Fields(pfPoints).SetValue(rule.Points);
            SetPriceRowTexts(rule);
            dsPriceSets->Post();
        }
    } else {
        AddPriceRow(rule, true);
    }
    grdPriceSets->setUpdatesEnabled(true);
    // Also runs after the operator declined to replace, so a listener may find the rules
    // unchanged. The guard above lives until the function ends, so Loading() returns true during
    // this call.
    if (OnRulesChanged)
        OnRulesChanged();
}

void TCombiPriceRuleEditor::btndeletepriceClick()
{
    // With no current row this is -1, and nothing is deleted.
    const int row = grdPriceSets->currentIndex().row();
    if (row >= 0 && row < dsPriceSets->RecordCount()) {
        // The guard ends with this block, so unlike after adding, OnRulesChanged below runs with
        // loading_ back at its former value.
        const QScopedValueRollback quiet(loading_, true);
        dsPriceSets->SetRecNo(row + 1);
        dsPriceSets->Delete();
    }
    if (OnRulesChanged)
        OnRulesChanged();
}

// Copies the rule of the chosen row into the pickers. It does nothing while loading_ is set, which
// is how changes made by the editor itself are kept out.
void TCombiPriceRuleEditor::PriceRowChosen(int Row)
{
    if (loading_ || Row < 0 || Row >= dsPriceSets->RecordCount())
        return;
    const std::vector<TCombiPriceRule> rules = PriceRules();
    const TCombiPriceRule& r = rules[size_t(Row)];
    const QScopedValueRollback quiet(loading_, true);
    // The lists depend on these three values, so they are rebuilt just when one of them differs.
    if (bcMarket->GetValue() != r.Market || bcAssetClass->GetValue() != r.AssetClass ||
        bcDirection->GetValue() != r.Direction) {
        // The order matters: market and class have to be in place before the directions are
        // refilled, and the direction has to be selected before its price types and levels are.
        SelectKey(bcMarket, r.Market);
        SelectKey(bcAssetClass, r.AssetClass);
        bcAssetClassValidate();
        SelectKey(bcDirection, r.Direction);
        bcDirectionValidate();
    }
    SelectKey(bcPriceType, r.PriceType);
    // Runs before level and points are set, because a forced price type resets them to 1 and 0;
    // done this way, the values stored in the row are the ones shown.
    bcPriceTypeChange();
    SelectKey(bcPriceLevel, r.PriceLevel);
    edtPoints->setText(QString::number(r.Points, 'g', 15));
}

}  // namespace orders
