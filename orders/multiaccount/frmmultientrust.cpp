/*
 * Runs one order ticket that is spread over many accounts. The typed security, direction, amount
 * and price are validated one after another into EntrustInfo, the shared head that the grid
 * calculation, the quote snapshot, the risk trial, the preview and the send read. A security must
 * pass before a direction, because the direction loads the accounts into DetailGrid, and
 * btnCalcClick then divides the order over them. Results come back later through callbacks and a
 * window message: account ticks to AccountsChangedAnswer, the send outcome to SendDone, the trial
 * to WMUser192. Locked pickers are disabled controls, and reset, unlock and validation all read
 * the lock from isEnabled().
 */
#include "orders/multiaccount/frmmultientrust.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/inifile.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/business/k5public.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/controls/kwedit.h"
#include "framework/ui/forms/frmappmsgbox.h"
#include "framework/ui/pickers/baseedit.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "framework/ui/pickers/kwbcstockcode.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/combi/frmpreentrust.h"
#include "orders/desk/entryformbase.h"
#include "orders/multiaccount/frmmaintainstrategy.h"
#include "orders/multiaccount/frmmesfundinfo.h"
#include "orders/multiaccount/frmmespriceamount.h"
#include "orders/multiaccount/frmmultientgrid.h"
#include "orders/multiaccount/frmmultientrustmain.h"
#include "orders/multiaccount/frmparsetmultientrust.h"
#include "orders/multiaccount/strategylist.h"
#include "orders/queries/tradepoints.h"
#include "orders/realdeal/entrustviews.h"
#include "orders/services/entrust/datasetutils.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/entrust/entrustsupport.h"
#include "orders/services/instr/instrrepo.h"
#include "orders/services/instr/instrissue.h"
#include "orders/services/instr/instrsupport.h"
#include "quotes/hqinterface.h"
#include "quotes/hqpacket.h"
#include "quotes/trendform/trendform.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QSet>
#include <QTime>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace orders::multiaccount {

namespace {

// The risk trial's window message.
constexpr int kWmUser192 = riskmsg::MultiTrialDone;

const QString kLockSection = QStringLiteral("TfrmMultiEntrust");
// Stands in a limit row before a security is chosen, and afterwards wherever the limit ratio is
// zero.
const QString kDash = QStringLiteral("——");
const QColor kLightGreen(80, 255, 80);
// Reads four bytes in the host's byte order. The quote records are plain byte arrays, so the bytes
// are copied instead of being read through a cast pointer, which would need an alignment the
// arrays do not promise.
std::uint32_t Word(const unsigned char* p, int offset)
{
    std::uint32_t v = 0;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// Takes the same four bytes as a float bit pattern, not as an integer to be converted; Turnover is
// the quote figure stored this way.
float FloatWord(const unsigned char* p, int offset)
{
    float v = 0;
    std::memcpy(&v, p + offset, sizeof v);
    return v;
}

// Case and surrounding blanks do not matter, and "-1" counts as true. Text outside the known
// words, the empty string included, gives Default: " TRUE " is true, while "2" read with Default
// false is false.
bool IsTrue(const QString& Text, bool Default)
{
    const QString t = Text.trimmed().toLower();
    if (t == u"1" || t == u"true" || t == u"-1")
        return true;
    if (t == u"0" || t == u"false")
        return false;
    return Default;
}

}  // namespace

// The order of the steps matters: setupUi creates pnlGrid, which the grid is built into, and the
// quote pane has to be stored before the first SetQuoteRow, which forwards a row only when the
// pane is set.
TfrmMultiEntrust::TfrmMultiEntrust(QWidget* Owner, TfrmEntrustViewRoot* EntrustView_, trendform::TFrmTrendForm* QuotePanel_)
    : TfrmMultiEntryHead(Owner, {QStringLiteral("1"), kLockSection, QString(), false, false})
{
    setupUi();
    // FormCreate
    DirectionLockKept = true;
    // One share per lot holds until TakeQuoteSnapshot reads the real lot from a quote reply, so a
    // clicked volume is multiplied by 1 at worst and not by an unset value.
    LotSize = 1;
    LastQuotedCode.clear();
    autoPushQuote_ = std::make_unique<TAutoPushHQ>();
    autoPushQuoteEx_ = std::make_unique<TAutoPushHQEx>();
    GetOperatorNo(OperatorNo);
    GetCompanyNo(CompanyNo);
    // the panes the ticket works with, and the quote rows' first captions
    EntrustView = EntrustView_;
    QuotePanel = QuotePanel_;
    SetQuoteRow(1, QStringLiteral("涨停"), kDash, kLightGreen);
    SetQuoteRow(2, QStringLiteral("跌停"), kDash, kLightGreen);
    // Rows 3 and 4 are filled later for a bond with shown interest; the others in this loop are
    // just blanked.
    for (int r = 3; r <= 10; ++r)
        SetQuoteRow(r, QString(), QString(), kLightGreen);
    // the accounts' grid, answering to the ticket
    DetailGrid = CreateMultiEntGrid(pnlGrid, this);
    DetailGrid->SetEntrustKind(EntrustKind);
    // Both callbacks capture this ticket, so the grid must not call them once the ticket is
    // destroyed.
    DetailGrid->OnAccountsChanged = [this](QObject*, double Total) { AccountsChangedAnswer(Total); };
    DetailGrid->OnSendDone = [this](int Code) { SendDone(Code); };
    // Lets eventFilter see the keys pressed in the tree, which move the focus on to the buttons at
    // its top and bottom.
    DetailGrid->dbgEntrust->installEventFilter(this);
}

TfrmMultiEntrust::~TfrmMultiEntrust()
{
    // Pops one override cursor, such as the wait cursor of a risk trial whose closing message has
    // not arrived. With none set, the Qt call does nothing.
    QApplication::restoreOverrideCursor();
}

void TfrmMultiEntrust::setupUi()
{
    setObjectName(QStringLiteral("frmMultiEntrust"));
    SetCaption(QStringLiteral("多账户交易"));
    QFont f(QStringLiteral("宋体"));
    f.setPixelSize(12);
    setFont(f);
    auto* outer = new QVBoxLayout(Client());
    outer->setContentsMargins(0, 0, 0, 0);
    pnlEntrust = new TPanel(Client());
    pnlEntrust->setObjectName(QStringLiteral("pnlEntrust"));
    outer->addWidget(pnlEntrust);
    auto* main = new QVBoxLayout(pnlEntrust);
    main->setContentsMargins(0, 0, 0, 0);
    pnlTop = new TPanel(pnlEntrust);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // A starting height; ApplyTradeStrategyToInputs changes it to 137 or 120 once a trade rule is
    // found.
    pnlTop->setFixedHeight(145);
    pnlGrid = new TPanel(pnlEntrust);
    pnlGrid->setObjectName(QStringLiteral("pnlGrid"));
    main->addWidget(pnlTop);
    main->addWidget(pnlGrid, 1);

    // Creates the head's inputs, so it has to come before the lines that configure bcTradeInput
    // and bcInputPrice.
    BuildHead(entryform::CreateStockPicker(pnlTop), QStringLiteral("股"), QStringLiteral("元"));
    bcTradeInput->ValueEdit()->SetMax(1000000000);
    // Two decimals are the start. bcStockCodeValidate makes them three for a price step from 0.001
    // to below 0.01, goes back to two for one from 0.01 to below 0.1, and leaves the setting alone
    // for other steps.
    bcInputPrice->ValueEdit()->SetNumericPrec(2);
    BuildButtons({{&btnRiskCheck, "btnRiskCheck", QStringLiteral("试算风险"), 226},
                  {&btnsavestrs, "btnsavestrs", QStringLiteral("策略保存"), 302},
                  {&btnCalc, "btnCalc", QStringLiteral("计算"), 378},
                  {&btnYes, "btnYes", QStringLiteral("确定"), 454},
                  {&sbSetParam, "sbSetParam", QStringLiteral("参数定制"), 530},
                  {&btnNo, "btnNo", QStringLiteral("重置"), 606},
                  {&btnMstr, "btnMstr", QStringLiteral("策略维护"), 682},
                  {&btnEntrPreView, "btnEntrPreView", QStringLiteral("委托预览"), 150}},
                 112);
    WireHead();
    connect(btnRiskCheck, &QPushButton::clicked, this, Guarded([this] { btnRiskCheckClick(); }));
    connect(btnEntrPreView, &QPushButton::clicked, this, Guarded([this] { btnEntrPreViewClick(); }));
    ArrangeInputOrder();
}

// ---- settings -------------------------------------------------------------------------------

void TfrmMultiEntrust::SetEntrustKind(quint8 Kind)
{
    // Stored before the parameters are read, because LoadEntryParameters picks its section by this
    // value.
    EntrustKind = Kind;
    DetailGrid->SetEntrustKind(Kind);
    LoadEntryParameters();
}

// Reads the ticket's settings into EntrustParam and copies the fee and odd-lot settings to
// EntrustInfo, since the grid's calculation receives the head and not the parameters. Runs on
// show, after the settings dialog and on a change of the entrust kind.
void TfrmMultiEntrust::LoadEntryParameters()
{
    // The second section is used only for kind 1, and then only if IsModeOneTarget agrees; every
    // other case falls back to the general one.
    const QString section = EntrustKind == 1 && IsModeOneTarget(char(EntrustKind)) ? QStringLiteral("MultiSinInsEntr_Entr")
                                                                                   : QStringLiteral("MultiSingleEntr_Entr");
    const auto read = [&section](const char* key) { return ReadEntryParameter(section, key); };
    bool ok = false;
    // Empty or malformed text reads as order 0. The flag ok is shared with the fee below, so each
    // result must be used before the next conversion overwrites it.
    const int order = read("rgEntInputSequ").toInt(&ok);
    EntrustParam.InputSequence = ok ? order : 0;
    EntrustParam.BuyFeeOn = IsTrue(read("chkisbuy"), false);
    const double fee = read("edtbuyfee").toDouble(&ok);
    EntrustParam.BuyFee = ok ? fee : 0;
    EntrustParam.SellOddLot = IsTrue(read("chksaledotshare"), false);
    // These three come from their own getters and not from the section chosen above.
    EntrustParam.AutoUnitAmount = GetMountAutoSet();
    EntrustParam.SecondConfirm = GetSecConfirm();
    EntrustParam.ResultConfirm = GetResConfirm();
    EntrustInfo.BuyFeeOn = EntrustParam.BuyFeeOn;
    EntrustInfo.BuyFee = EntrustParam.BuyFee;
    EntrustInfo.SellOddLot = EntrustParam.SellOddLot;
}

void TfrmMultiEntrust::sbSetParamClick()
{
    {
        // The inner block destroys the dialog before the parameters are read again.
        TfrmParSetMultiEntrust dialog;
        dialog.SetCaption(QStringLiteral("多账户委托"));
        dialog.SetSection(QStringLiteral("MultiSingleEntr_Entr"));
        dialog.exec();
    }
    // Read again however the dialog was closed; its result is not looked at.
    LoadEntryParameters();
}

// The parameters are loaded before ShowHead because that call takes the input order just read.
void TfrmMultiEntrust::FormShow()
{
    LoadStrategyLists();
    const bool check = GetCompanyFlag() == u"1";
    // Company flag "1" switches on both the share check and the cash check, any other value
    // switches both off. The preview receives the two texts as its StockCheckFlag and
    // CashCheckFlag.
    EntrustInfo.CheckEnableAmount = check ? QStringLiteral("1") : QStringLiteral("0");
    EntrustInfo.CheckEnableBalance = EntrustInfo.CheckEnableAmount;
    LoadEntryParameters();
    ShowHead(EntrustParam.InputSequence);
}

// ---- strategies ----------------------------------------------------------------------------

std::vector<TAccountWeight> TfrmMultiEntrust::AccountWeightsOf(int StrategyId) const
{
    // Although the method is const, the scan moves the shared query's cursor and leaves it at the
    // end, so a caller must not rely on the current row afterwards. A closed query, or a strategy
    // without rows, gives an empty list.
    std::vector<TAccountWeight> rows;
    if (!kwqryFundStr->Active())
        return rows;
    for (kwqryFundStr->First(); !kwqryFundStr->Eof(); kwqryFundStr->Next())
        if (kwqryFundStr->FieldByName(QStringLiteral("l_strategy_id")).AsInteger() == StrategyId)
            rows.push_back({int(kwqryFundStr->FieldByName(QStringLiteral("l_fund_id")).AsInteger()),
                            int(kwqryFundStr->FieldByName(QStringLiteral("l_asset_id")).AsInteger()),
                            kwqryFundStr->FieldByName(QStringLiteral("en_normal_weight")).AsFloat()});
    return rows;
}

void TfrmMultiEntrust::ApplyAccountStrategyOf(int StrategyId)
{
    // The picker's shown text goes along as the strategy's name, so the picker should already
    // stand on this strategy when the method is called.
    DetailGrid->ApplyAccountStrategy(AccountWeightsOf(StrategyId), bcfundstr->Combo()->currentText());
}

// Copies the chosen trade rule from the query into EntrustInfo.TradeStrategy and shapes the amount
// and price inputs to it. Quiet leaves out the message for a rule that cannot be found, as wanted
// when a reset or a pick dialog calls this and not the operator's own choice.
void TfrmMultiEntrust::ApplyTradeStrategyToInputs(bool Quiet)
{
    // amount input shown, price input hidden until the rule asks for a price
    bcTradeInput->show();
    // Hidden first, so a switch from a hand-priced rule to another one does not leave the price
    // input open. btnCalcClick reads its visibility to decide whether a typed limit price takes
    // part.
    bcInputPrice->hide();
    // the chosen trade rule must be in the list
    const int i = bctradestr->ItemIndex();
    // TradeStrategyIds runs parallel to the picker's items. No selection, or an index past the
    // list, becomes id 0.
    TradeStrategyId = i >= 0 && i < TradeStrategyIds.size() ? TradeStrategyIds.at(i).toInt() : 0;
    // Locate does more than test: it places the query on the rule's row, and the field reads below
    // depend on that. If it fails, the method ends with the price input hidden and the rule fields
    // not rewritten.
    if (!kwqryTradeStr->Active() || kwqryTradeStr->IsEmpty() ||
        !kwqryTradeStr->Locate(QStringLiteral("l_strategy_id"), TradeStrategyId)) {
        if (!Quiet)
            ShowMessage(QStringLiteral("该策略设置异常,请重新设置"));
        return;
    }
    // A reference into the head, so the assignments below take effect at once without a copy back.
    RTRADESTRATEGY& t = EntrustInfo.TradeStrategy;
    const auto text = [this](const char* f) { return kwqryTradeStr->FieldByName(QString::fromLatin1(f)).AsString(); };
    t.l_strategy_id = TradeStrategyId;
    t.l_tradestr_id = kwqryTradeStr->FieldByName(QStringLiteral("l_tradestr_id")).AsInteger();
    t.vc_amount_distru = text("vc_amount_distru");
    t.vc_price_mode = text("vc_price_mode");
    t.vc_price_shenzhen = text("vc_price_shenzhen");
    t.vc_price_hangqin = text("vc_price_hangqin");
    t.vc_amount_mode = text("vc_amount_mode");
    t.vc_amount_hangqin = text("vc_amount_hangqin");
    t.vc_price_shanghai = text("vc_price_shanghai");
    // the amount input's caption, decimals and unit follow the rule's amount mode
    QString caption, unit;
    int decimals = 0;
    // When the amount mode has no input layout, the caption, decimals and unit stay as they are.
    if (AmountModeInput(t.vc_amount_mode, caption, decimals, unit)) {
        bcTradeInput->SetCaption(caption);
        bcTradeInput->ValueEdit()->SetNumericPrec(decimals);
        bcTradeInput->SetUnitCaption(unit);
    }
    // a rule priced by hand shows the price input, in a taller panel
    const int height = t.vc_price_mode == u"1" ? 137 : 120;
    if (t.vc_price_mode == u"1")
        bcInputPrice->show();
    // The height is set only when it differs, which avoids laying the window out again for a rule
    // of the same kind.
    if (pnlTop->height() != height)
        pnlTop->setFixedHeight(height);
    // the total shows with the amount input; the next calculation collapses the tree
    Label1->setVisible(bcTradeInput->isVisible());
    CollapseAfterCalc = true;
}

// A cleared picker has index -1, so clearing the list does not raise the missing-rule message.
void TfrmMultiEntrust::bctradestrChange()
{
    if (!kwqryTradeStr->Active() || bctradestr->ItemIndex() < 0)
        return;
    ApplyTradeStrategyToInputs();
    // Set here as well, because ApplyTradeStrategyToInputs returns before its own assignment when
    // the rule is not found.
    CollapseAfterCalc = true;
}

bool TfrmMultiEntrust::bctradestrValidate()
{
    // Validation also fills the head's split strategy, which the preview later receives.
    return ReadSplitStrategy(EntrustInfo.SplitStrategy);
}

// Lets the operator pick an account strategy from a dialog opened on the current one, then puts
// the pick into the picker.
void TfrmMultiEntrust::SpeedButton1Click()
{
    TfrmMESFundInfo form;
    form.SetStrategyMode(2);
    form.PreselectedStrategyId = AccountStrategyId;
    form.exec();
    // An id of zero or less means nothing was picked, and the current strategy stays.
    if (form.SelectedStrategyId <= 0)
        return;
    bcfundstr->SetValue(QString::number(form.SelectedStrategyId));
    // The weights go to the grid at once only in input order 0, and only if the picker really
    // holds the picked id, which the index after SetValue tells. In another order this method just
    // sets the picker.
    if (InputOrder == 0 && bcfundstr->ItemIndex() >= 0) {
        AccountStrategyId = form.SelectedStrategyId;
        ApplyAccountStrategyOf(AccountStrategyId);
    }
}

void TfrmMultiEntrust::SpeedButton2Click()
{
    TfrmMESPriceAmount form;
    form.SetStrategyMode(2);
    form.PreselectedStrategyId = TradeStrategyId;
    // Picking has no cancel of its own: the close button cancels.
    form.btnNo->hide();
    form.btnclose->setText(QStringLiteral("取消"));
    form.exec();
    if (form.SelectedStrategyId <= 0)
        return;
    bctradestr->SetValue(QString::number(form.SelectedStrategyId));
    // An index below 0 means the picker does not hold the picked rule; the inputs are then left
    // alone. Quiet is passed, so no message follows a pick.
    if (bctradestr->ItemIndex() >= 0)
        ApplyTradeStrategyToInputs(true);
}

void TfrmMultiEntrust::btnMstrClick()
{
    {
        // The form is gone at the end of the inner block, before the pickers are loaded again from
        // what it may have changed.
        TfrmMaintainStrategy form;
        form.SetScopeMode(3);
        form.exec();
    }
    ReloadStrategyPickers();
}

// ---- security and direction -----------------------------------------------------------------

bool TfrmMultiEntrust::Idle() const
{
    // Tries the direct parent first and then climbs, since docking can put other widgets between
    // the ticket and the main window. Without a main window among the ancestors, the test on
    // leaving the page drops out.
    const auto* window = qobject_cast<const TfrmMultiEntrustMain*>(parent());
    for (const QObject* p = parent(); p && !window; p = p->parent())
        window = qobject_cast<const TfrmMultiEntrustMain*>(p);
    // While this is true the validators accept everything unread, so that moving the focus in a
    // hidden, never shown or closing ticket raises no messages and loads no accounts.
    return !shownOnce_ || !isVisible() || (window && window->LeavingTradePage);
}

// Keeps each row here as well as passing it to the pane, so QuoteRow can answer when no pane is
// attached. Rows run from 1 to 12; others are ignored.
void TfrmMultiEntrust::SetQuoteRow(int Row, const QString& Caption, const QString& Value, const QColor& Colour)
{
    if (Row < 1 || Row > 12)
        return;
    quoteRows_[Row][0] = Caption;
    quoteRows_[Row][1] = Value;
    if (QuotePanel)
        QuotePanel->SetQuoteField(Row, Caption, Value, 0, Colour, 1);
}

// Joins caption and value with a bar: right after construction row 1 gives "涨停|——". A row outside
// 1 to 12 gives an empty string.
QString TfrmMultiEntrust::QuoteRow(int Row) const
{
    if (Row < 1 || Row > 12)
        return QString();
    return quoteRows_[Row][0] + QLatin1Char('|') + quoteRows_[Row][1];
}

// Called with false when the security is validated, which blanks both rows for stock type "B", and
// with true once a direction is chosen, which shows them for every type.
void TfrmMultiEntrust::ShowLimitRows(bool Always)
{
    const TMultiEntrustInfo& I = EntrustInfo;
    if (!Always && I.StockType == u"B") {
        SetQuoteRow(1, QString(), QString(), kLightGreen);
        SetQuoteRow(2, QString(), QString(), kLightGreen);
        return;
    }
    // The ratio decides whether a limit exists, not the price, so a limit price left beside a zero
    // ratio is not shown.
    const bool up = !FloatEqual(I.UpLimitRatio, 0), down = !FloatEqual(I.DownLimitRatio, 0);
    SetQuoteRow(1, QStringLiteral("涨停"), up ? FormatWithSameDecimals(I.PriceStep, I.UpLimitPrice) : kDash,
                up ? QColor(Qt::red) : kLightGreen);
    SetQuoteRow(2, QStringLiteral("跌停"), down ? FormatWithSameDecimals(I.PriceStep, I.DownLimitPrice) : kDash,
                kLightGreen);
}

// Gathers the typed security's facts from the memory stores, lets CheckSecurityFacts judge them
// and fill the head, then brings quotes, directions and limit rows in line. Returning false keeps
// the security unaccepted.
bool TfrmMultiEntrust::bcStockCodeValidate()
{
    if (Idle())
        return true;
    // The facts are collected apart from the head, which is handed over only with the verdict call
    // below.
    TSecurityFacts facts;
    if (!ReadTypedSecurity(QStringLiteral("证券"), [&facts](const QString& Inter, const RStockinfo& S) {
            facts.MarketNo = GbkDecode(S.Market);
            facts.ReportCode = GbkDecode(S.ReportCode);
            facts.StockName = GbkDecode(S.Name);
            facts.InterCode = Inter;
            facts.AssetClass = GbkDecode(S.AssetClass);
            facts.CurrencyNo = GbkDecode(S.Currency);
            facts.StockType = GbkDecode(S.StockType);
            facts.BuyUnit = S.BuyUnit;
            facts.SaleUnit = S.SellUnit;
            facts.UpLimitPrice = S.UpLimitPrice;
            facts.DownLimitPrice = S.DownLimitPrice;
            facts.UpLimitRatio = S.UpLimitCheck;
            facts.DownLimitRatio = S.DownLimitCheck;
            facts.PreClosePrice = S.PreClosePrice;
            facts.StopFlag = GbkDecode(S.StopFlag);
        }))
        return false;
    const QString inter = facts.InterCode;
    {
        // The store reference lives just for this block. Without the store the price step is 0,
        // and then neither decimals range further down applies.
        TMemStoreRef<IPriceInterval> steps("Priceinterval");
        facts.PriceStep = steps.get() ? steps->GetPriceStep(facts.MarketNo, facts.StockType, facts.UpLimitPrice, 0) : 0;
    }
    if (facts.AssetClass == u"3") {
        TMemStoreRef<IBondproperty> bonds("Bondproperty");
        // The record pointer belongs to the store, so the wanted values are copied while the
        // reference is still held.
        if (const RBondproperty* b = bonds.get() ? bonds->GetBondProperty(inter) : nullptr) {
            facts.BondFound = true;
            facts.BondInterestFlag = GbkDecode(b->InterestFlag);
            facts.BondInterest = b->Interest;
        }
    }
    QString message;
    switch (CheckSecurityFacts(facts, EntrustInfo, message, [this](const QString& q) { return AskYesNo(q); })) {
    case TSecurityVerdict::Declined:
        // When the operator answers the question with no, the whole ticket is reset; a refusal
        // below only clears the interest rows and shows its reason.
        btnNoClick();
        return false;
    case TSecurityVerdict::Refused:
        SetQuoteRow(3, QString(), QString(), kLightGreen);
        SetQuoteRow(4, QString(), QString(), kLightGreen);
        ShowMessage(message);
        return false;
    case TSecurityVerdict::Accepted:
        break;
    }
    TMultiEntrustInfo& I = EntrustInfo;
    // a bond whose interest is shown gets the interest per hundred
    if (I.AssetClass == u"3" && I.BondInterestFlag == u"1") {
        // Caption and figure take a row each: row 3 carries only the caption and row 4 only the
        // value.
        SetQuoteRow(3, QStringLiteral("百元债券利息"), QString(), kLightGreen);
        SetQuoteRow(4, QString(), FormatFloatMask(I.BondInterest, u"#,##0.0000"), Qt::white);
    } else {
        SetQuoteRow(3, QString(), QString(), kLightGreen);
        SetQuoteRow(4, QString(), QString(), kLightGreen);
    }
    // the price's decimals follow the tick; the amount unit is the security type's
    if (FloatGreaterEqual(I.PriceStep, 0.01) && FloatLess(I.PriceStep, 0.1))
        bcInputPrice->ValueEdit()->SetNumericPrec(2);
    else if (FloatGreaterEqual(I.PriceStep, 0.001) && FloatLess(I.PriceStep, 0.01))
        bcInputPrice->ValueEdit()->SetNumericPrec(3);
    {
        TMemStoreRef<IStockType> types("StockType");
        // The type's own unit replaces the shown one only while the input asks for a total amount;
        // in other amount modes the unit set by the trade rule must stay.
        const RStocktype* t = types.get() ? types->GetStockType(I.MarketNo, I.StockType) : nullptr;
        if (t && t->AmountUnit && *t->AmountUnit && bcTradeInput->Caption() == u"委托总量")
            bcTradeInput->SetUnitCaption(GbkDecode(t->AmountUnit));
    }
    // the directions the operator may enter on this security
    bcEntrustDirection->InterCode = I.InterCode;
    // Market and security are both set before RefreshItems, which builds the direction list for
    // them.
    bcEntrustDirection->MarketNo = I.MarketNo;
    bcEntrustDirection->RefreshItems();
    // a new security switches the quote to it
    if (I.InterCode != LastQuotedCode) {
        // NeedQuoteRequest is raised only after the switch succeeded, while LastQuotedCode below
        // is stored either way. A failed switch is therefore not tried again until a different
        // security is entered.
        try {
            SwitchQuoteToSecurity();
            NeedQuoteRequest = true;
        } catch (const std::exception&) {
            // the form works without quotes
        }
        LastQuotedCode = I.InterCode;
    }
    // no limit rows before a direction is chosen
    ShowLimitRows(false);
    ShowDayTradePoints(QuotePanel, I.InterCode, I.MarketNo);
    // a locked direction stays if this security allows it, else the lock goes
    if (!LockedDirection.isEmpty() && !bcEntrustDirection->isEnabled()) {
        // A disabled picker with a remembered direction is a locked one. If the new security does
        // not offer that direction, the index comes back below 0 and the lock has to go.
        bcEntrustDirection->SetValue(LockedDirection);
        if (bcEntrustDirection->ItemIndex() < 0) {
            if (!bcEntrustDirection->Items().isEmpty())
                bcEntrustDirection->SetItemIndex(0);
            // The picker is disabled at this point, so the toggle unlocks it.
            ToggleLock(bcEntrustDirection, btnLockEntrustDir);
            // Makes the next direction validation fail once, so that the direction chosen here in
            // place of the locked one is not accepted without the operator looking at it.
            DirectionLockKept = false;
        }
    } else if (bcEntrustDirection->ItemIndex() < 0 && !bcEntrustDirection->Items().isEmpty()) {
        bcEntrustDirection->SetItemIndex(0);
    }
    // the operator may stop a bond near its end date
    if (ConfirmBondEndDate(I.InterCode, GetServerDateNum(), 2))
        return false;
    // the lines want a new calculation; the direction is validated afresh
    DetailGrid->Calculated = false;
    // The accounts depend on the security as well, so even an unchanged direction must run through
    // its validation again.
    bcEntrustDirection->ResetValidation();
    return true;
}

// Puts the direction into the head, then loads the accounts for it. The grid's change notices stay
// off from the start to the successful end, otherwise the loading itself would count as the
// operator changing accounts.
bool TfrmMultiEntrust::bcEntrustDirectionValidate()
{
    if (Idle() || EntrustInfo.InterCode.isEmpty())
        return true;
    const QString dir = bcEntrustDirection->GetValue();
    DetailGrid->NotifyAccountChanges = false;
    DetailGrid->AccountsChanged = false;
    // the direction is required
    if (dir.isEmpty()) {
        ShowMessage(QStringLiteral("请选择委托方向。"));
        return false;
    }
    // a direction lock just let go stops this pass: the operator chooses again
    if (!DirectionLockKept) {
        // The mark is used up here, so the stop happens once and the next attempt goes through.
        DirectionLockKept = true;
        return false;
    }
    // the direction says buy or sell, the limit rows and the trade unit
    LockedDirection = dir;
    EntrustInfo.EntrustDirection = dir;
    // Derived before the accounts load, since the head passed to the grid carries the side.
    EntrustInfo.IsBuy = IsBuySide(EntrustInfo.MarketNo, dir);
    ShowLimitRows(true);
    EntrustInfo.TradeUnit = GetEntryTradeUnit();
    // the units' trade days for this direction
    RefreshUnitsTradeDays(QStringLiteral("1"));
    // the accounts that may trade the security, with their settings and available figures
    DetailGrid->LoadAccounts(EntrustInfo);
    // LoadAccounts has to come before the settings and the available figures, which are worked out
    // on its rows; a newly loaded tree is collapsed after its first calculation.
    CollapseAfterCalc = true;
    DetailGrid->CheckAccountSettings(EntrustInfo);
    DetailGrid->RefreshEnableFigures(EntrustInfo);
    if (FloatGreater(EntrustInfo.CalcPrice, 0))
        DetailGrid->UpdateEnableBuy(EntrustInfo);
    // a shown price is validated afresh
    if (bcInputPrice->isVisible())
        bcInputPrice->ResetValidation();
    // A false result leaves the change notices off, as the direction has not been accepted yet.
    if (!FillNextStrategyPicker())
        return false;
    DetailGrid->NotifyAccountChanges = true;
    return true;
}

// ---- amount and price ----------------------------------------------------------------------

bool TfrmMultiEntrust::bcTradeInputValidate()
{
    if (Idle())
        return true;
    // The typed text may hold thousands separators, which this conversion accepts.
    double value = StrToFloatNoComma(bcTradeInput->GetValue());
    // The sellable total is passed as a callable, so the accounts are summed only if the check
    // asks for it.
    if (!CheckTypedAmount(
            &AmountFault, EntrustInfo.TradeStrategy.vc_amount_mode, GetEntryTradeUnit(), EntrustParam.AutoUnitAmount,
            EntrustInfo.IsBuy, [this] { return DetailGrid->GetTotalEnableSale(); }, value))
        return false;
    EntrustInfo.InputAmount = value;
    return true;
}

// Stores the price for the calculation and refreshes what each account can buy at it.
bool TfrmMultiEntrust::bcInputPriceValidate()
{
    if (Idle())
        return true;
    double price = 0;
    if (!TakeTypedPrice(EntrustInfo, price))
        return false;
    EntrustInfo.CalcPrice = price;
    // For a bond with shown interest the typed price is without interest, and the entrust price
    // adds it: 101.50 typed with interest 1.20 gives CalcPrice 101.50 and EntrustPrice 102.70.
    if (EntrustInfo.AssetClass == u"3" && EntrustInfo.BondInterestFlag == u"1")
        EntrustInfo.EntrustPrice = price + EntrustInfo.BondInterest;
    // Comes after CalcPrice is stored, because the buyable amounts are worked out from the head.
    DetailGrid->UpdateEnableBuy(EntrustInfo);
    // A new price can alter the accounts' figures, but that is not a change of the participating
    // accounts and must not lead to the recalculation question.
    if (DetailGrid->NotifyAccountChanges)
        DetailGrid->AccountsChanged = false;
    return true;
}

void TfrmMultiEntrust::AmountKey(int Key)
{
    // PageUp and plus step up; whatever other key is passed in steps down.
    const bool up = Key == Qt::Key_PageUp || Key == Qt::Key_Plus;
    const double v = StrToFloatNoComma(bcTradeInput->GetValue());
    bcTradeInput->ValueEdit()->SetAsFloat(StepAmount(v, GetEntryTradeUnit(), up));
}

void TfrmMultiEntrust::PriceKey(int Key)
{
    const bool up = Key == Qt::Key_PageUp || Key == Qt::Key_Plus;
    const double v = StrToFloatNoComma(bcInputPrice->GetValue());
    // The step is worked out from the head, so the price moves by the rules of the validated
    // security.
    bcInputPrice->ValueEdit()->SetAsFloat(StepPrice(EntrustInfo, v, up));
}

// Handles the tree's border keys first, then the head's own keys, and leaves the rest to the base
// class. Returning true swallows the key.
bool TfrmMultiEntrust::eventFilter(QObject* Watched, QEvent* e)
{
    if (DetailGrid && Watched == DetailGrid->dbgEntrust && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QModelIndex at = DetailGrid->dbgEntrust->currentIndex();
        const int rows = DetailGrid->dbgEntrust->model() ? DetailGrid->dbgEntrust->model()->rowCount() : 0;
        // With no current cell the row is -1, so Up then also leaves the tree.
        if (k->key() == Qt::Key_Up && at.row() <= 0) {
            btnCalc->setFocus();
            return true;
        }
        // With 3 rows the last index is 2, so Down on row 2 moves on to the confirm button. Enter
        // does so from any row.
        if ((k->key() == Qt::Key_Down && at.row() >= rows - 1) || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            btnYes->setFocus();
            return true;
        }
    }
    if (HeadKeyFilter(Watched, e))
        return true;
    return TfrmBaseDock::eventFilter(Watched, e);
}

// ---- quotes ---------------------------------------------------------------------------------

void TfrmMultiEntrust::SwitchQuoteToSecurity()
{
    const TMultiEntrustInfo& I = EntrustInfo;
    // No security has been accepted yet, so there is nothing to switch to.
    if (I.MarketNo.isEmpty())
        return;
    if (QuotePanel) {
        QuotePanel->ResSetTrend(I.MarketNo, I.ReportCode, I.StockName, ServerNow(), QString::number(I.PriceStep, 'g', 15));
        QuotePanel->OnPriceClick = [this](QLabel* l) {
            // A text with "-" is a placeholder and not a price; clicking it changes nothing.
            if (l && !l->text().contains(QLatin1Char('-'))) {
                bcInputPrice->SetFocus();
                bcInputPrice->SetValue(l->text());
            }
        };
        QuotePanel->OnVolumeClick = [this](QLabel* l) {
            bool ok = false;
            // Strips the thousands commas. A missing label, a dash or other text that is no number
            // leaves ok false, and the click is dropped.
            const qint64 n = l && !l->text().contains(QLatin1Char('-'))
                                 ? QString(l->text()).remove(QLatin1Char(',')).toLongLong(&ok)
                                 : 0;
            if (!ok)
                return;
            bcTradeInput->SetFocus();
            // Taken before the amount is set, because the quote reply may bring the lot size: a
            // clicked "1,234" with 100 shares per lot becomes 123400.
            TakeQuoteSnapshot(EntrustInfo);
            if (bcTradeInput->Caption() == u"委托总量")
                bcTradeInput->ValueEdit()->SetAsFloat(double(n * LotSize));
        };
    }
    try {
        // Only sends the request; the reply is picked up by this number in TakeQuoteSnapshot.
        QuoteRequestId = HqQueryAsynRealTimeEx(I.MarketNo, I.ReportCode);
    } catch (const EHqException&) {
        // Being negative, this number fails the test for a valid request there, so no reply is
        // fetched.
        QuoteRequestId = -999;  // strategies that need quotes refuse later
    }
}

// Works in two stages. While NeedQuoteRequest is set, the answer to the asynchronous request is
// fetched and its raw record kept; after that, the quote pane's latest record refreshes the
// figures. False means only that the first reply could not be used.
bool TfrmMultiEntrust::TakeQuoteSnapshot(TMultiEntrustInfo& Info)
{
    const auto fill = [&Info](const unsigned char* rec, bool withOpen) {
        // The pane's record is read without its open price, so the open from the first reply
        // stays.
        if (withOpen)
            Info.OpenPrice = Word(rec, 0) / 1000.0;
        // Prices arrive as whole thousandths: 12340 becomes 12.34.
        Info.HighPrice = Word(rec, 4) / 1000.0;
        Info.LowPrice = Word(rec, 8) / 1000.0;
        Info.LastPrice = Word(rec, 12) / 1000.0;
        Info.TotalVolume = Word(rec, 16);
        Info.Turnover = FloatWord(rec, 20);
        for (int i = 0; i < 5; ++i) {
            // Each level takes 8 bytes, price then volume. The first five start at 24 and the next
            // five at 64, so for i = 2 the pairs lie at 40 and 80, and they land in slots 2 and 7.
            Info.BookLevels[size_t(i)] = {Word(rec, 24 + 8 * i) / 1000.0, double(Word(rec, 28 + 8 * i))};
            Info.BookLevels[size_t(5 + i)] = {Word(rec, 64 + 8 * i) / 1000.0, double(Word(rec, 68 + 8 * i))};
        }
        Info.QuotePrice = Info.LastPrice;
    };
    if (NeedQuoteRequest) {
        // Cleared first, so that a failed fetch leaves it false and CheckQuoteForStrategy can
        // refuse rules that need quotes.
        Info.QuoteReceived = false;
        void* reply = nullptr;
        try {
            reply = QuoteRequestId > 0 ? HqGetReply(QuoteRequestId, 0) : nullptr;
        } catch (const EHqException&) {
            reply = nullptr;
        }
        // The order of the tests matters: the reply must be assigned before its record and payload
        // can be asked for, and a null reply must not reach any of them.
        if (!reply || !autoPushQuoteEx_->AssignReply(reply) || !autoPushQuoteEx_->QuoteRecord() ||
            autoPushQuoteEx_->PayloadU16(0) == 0) {
            // The previous close stands in for the quote. NeedQuoteRequest stays set, so the next
            // snapshot looks for the reply again.
            Info.QuotePrice = Info.PreClosePrice;
            return false;
        }
        NeedQuoteRequest = false;
        Info.QuoteReceived = true;
        // Copied into the head, which then keeps its own record independent of the receiving
        // object.
        std::memcpy(Info.RawQuote.Bytes.data(), autoPushQuoteEx_->QuoteRecord(), Info.RawQuote.Bytes.size());
        Info.RawQuote.Present = true;
        // A lot size of 0 would turn every clicked volume into 0, hence the floor of 1.
        LotSize = int(std::max<std::uint32_t>(1, autoPushQuoteEx_->SharesPerLot()));
        fill(Info.RawQuote.Bytes.data(), true);
        return true;
    }
    if (Info.QuoteReceived && QuotePanel) {
        std::array<std::uint8_t, 112> rec{};
        // When the pane has no record for this security, the figures of the last snapshot stay.
        if (QuotePanel->GetLastQuote(Info.MarketNo, Info.ReportCode, nullptr, rec.data()))
            fill(rec.data(), false);
    }
    return true;
}

// Without a received quote, amount modes "4" and "5" and price modes "2" and "4" are refused;
// other rules may go on. The amount is tested first, so its message is the one shown when both
// fail.
bool TfrmMultiEntrust::CheckQuoteForStrategy(const TMultiEntrustInfo& Info, QString& Message) const
{
    Message.clear();
    if (Info.QuoteReceived)
        return true;
    const QString amount = Info.TradeStrategy.vc_amount_mode, price = Info.TradeStrategy.vc_price_mode;
    if (amount == u"4" || amount == u"5") {
        Message = QStringLiteral("行情不满足数量策略");
        return false;
    }
    if (price == u"2" || price == u"4") {
        Message = QStringLiteral("行情不满足价格策略");
        return false;
    }
    return true;
}

// ---- locks ----------------------------------------------------------------------------------

void TfrmMultiEntrust::LockFocusedPicker()
{
    QWidget* focus = QApplication::focusWidget();
    const struct {
        QWidget* Control;
        QPushButton* Button;
    } locks[] = {{bcStockCode, btnLockStockCode},
                 {bcEntrustDirection, btnLockEntrustDir},
                 {bcfundstr, btnLockFundstr},
                 {bctradestr, btnLockTradeStr}};
    // The focus usually sits in an edit inside the picker, hence the ancestor test. A picker
    // already locked is passed over, so this method locks and does not unlock.
    for (const auto& l : locks)
        if (focus && (focus == l.Control || l.Control->isAncestorOf(focus)) && l.Control->isEnabled()) {
            ToggleLock(l.Control, l.Button);
            return;
        }
}

// The enabled pickers are skipped because ToggleLock flips the state and would lock them.
void TfrmMultiEntrust::UnlockAllPickers()
{
    const struct {
        QWidget* Control;
        QPushButton* Button;
    } locks[] = {{bcEntrustDirection, btnLockEntrustDir},
                 {bcStockCode, btnLockStockCode},
                 {bcfundstr, btnLockFundstr},
                 {bctradestr, btnLockTradeStr}};
    for (const auto& l : locks)
        if (!l.Control->isEnabled())
            ToggleLock(l.Control, l.Button);
}

// ---- reset ----------------------------------------------------------------------------------

void TfrmMultiEntrust::btnNoClick()
{
    // locked inputs keep their value, the others are cleared
    if (!bcStockCode->isEnabled())
        bcStockCode->ResetValidation();
    else
        bcStockCode->Clear();
    // A locked direction keeps its value and only has to be validated again, which reloads the
    // accounts.
    if (!bcEntrustDirection->isEnabled()) {
        bcEntrustDirection->ResetValidation();
    } else {
        // The list belongs to a security. With the security locked it can be filled again at once;
        // otherwise it stays empty until one is entered.
        bcEntrustDirection->ClearItems();
        if (!bcStockCode->isEnabled()) {
            bcEntrustDirection->RefreshItems();
            if (!bcEntrustDirection->Items().isEmpty())
                bcEntrustDirection->SetItemIndex(0);
            bcEntrustDirection->ResetValidation();
        }
    }
    if (!bcfundstr->isEnabled()) {
        bcfundstr->ResetValidation();
    } else if (InputOrder == 0) {
        // In input order 0 the list is emptied, in other orders it keeps its items and goes back
        // to the first one.
        bcfundstr->ClearItems();
    } else if (!bcfundstr->Items().isEmpty()) {
        bcfundstr->SetItemIndex(0);
    }
    if (!bctradestr->isEnabled())
        bctradestr->ResetValidation();
    else
        bctradestr->ClearItems();
    // the typed amount and price cleared, and the total
    if (bcTradeInput->isEnabled())
        bcTradeInput->SetValue(QString());
    if (bcInputPrice->isEnabled())
        bcInputPrice->SetValue(QString());
    Label1->setText(QStringLiteral("0"));
    // the focus on the first input not locked
    if (bcStockCode->isEnabled()) {
        bcStockCode->SetFocus();
    } else if (bcEntrustDirection->isEnabled()) {
        bcEntrustDirection->SetFocus();
        // The reset has just emptied an unlocked trade rule picker, so the inputs are brought in
        // line without a message about the missing rule.
        ApplyTradeStrategyToInputs(true);
    } else if (bcfundstr->isEnabled()) {
        bcfundstr->SetFocus();
    } else if (bctradestr->isEnabled()) {
        bctradestr->SetFocus();
        ApplyTradeStrategyToInputs(true);
    } else {
        bcTradeInput->SetFocus();
    }
}

// ---- calculating and sending ----------------------------------------------------------------

void TfrmMultiEntrust::btnCalcClick()
{
    // The chosen strategies were copied into the head as they were picked.
    // the strategy needs the security's quote
    TakeQuoteSnapshot(EntrustInfo);
    QString message;
    // The result of the snapshot is not used, because a missing quote matters only to rules that
    // need one; this check makes that decision.
    if (!CheckQuoteForStrategy(EntrustInfo, message)) {
        ShowMessage(message);
        return;
    }
    // whether a typed limit price goes into the split
    EntrustInfo.LimitPriceShown = bcInputPrice->isVisible();
    // the amounts over the accounts
    if (!DetailGrid->CalcEntrustAmounts(EntrustInfo, message)) {
        ShowMessage(message);
        return;
    }
    // the total of the lines; the first calculation collapses the tree
    Label1->setText(FormatFloatMask(DetailGrid->GetTotalAmount(), u"#,##0"));
    // From now on a change of the ticked accounts leads to the question in AccountsChangedAnswer.
    DetailGrid->Calculated = true;
    // A recalculation that follows a changed tick leaves the tree as it is, so the operator keeps
    // the place just worked in.
    if (!Recalculating && CollapseAfterCalc) {
        DetailGrid->kwtrqryEntrust->FullCollapse(true);
        DetailGrid->kwtrqryEntrust->First();
        CollapseAfterCalc = false;
    }
}

// Before a calculation, or without a changed account, only the total is refreshed. Otherwise the
// operator is asked whether to divide again, and a refusal leaves the change marked for the next
// notice.
void TfrmMultiEntrust::AccountsChangedAnswer(double Total)
{
    // Tells btnCalcClick that it runs as part of a recalculation. The old value comes back on
    // every way out, the early returns included.
    const QScopedValueRollback<bool> busy(Recalculating, true);
    if (!DetailGrid->AccountsChanged || !DetailGrid->Calculated) {
        Label1->setText(FormatFloatMask(Total, u"#,##0"));
        return;
    }
    if (!AskYesNo(QStringLiteral("参与账户发生变化,是否重新计算?")))
        return;
    if (bcTradeInput->isVisible())
        Label1->setText(FormatFloatMask(Total, u"#,##0"));
    // The click runs its handler before returning, so the mark set above still holds during the
    // calculation, and the change is cleared only afterwards.
    btnCalc->click();
    DetailGrid->AccountsChanged = false;
}

// Confirms a closed market once, then checks and sends the lines. A send already running makes a
// further click end without effect.
void TfrmMultiEntrust::btnYesClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active())
        return;
    // Asked once, whatever the number of funds whose market day is over.
    if (GetNextdayEntrConfirm()) {
        // A set, because several asset units can share a fund: rows of funds 7, 7 and 9 lead to
        // two market-day checks, not three.
        QSet<int> funds;
        for (TTreeRowData* r : grid.Rows())
            funds << int(grid.Value(r, "L_FUND_ID"));
        for (int fund : funds)
            if (IsMarketDayOver(EntrustInfo.MarketNo, fund)) {
                if (!ShowYesNoBox(1, QStringLiteral("当前时间已闭市，是否下达隔夜委托？"), QStringLiteral("提示"), true))
                    return;
                // One consent covers the whole order, so the remaining funds are not looked at.
                break;
            }
    }
    // one send at a time; the button and cursor come back when it ends
    if (grid.Sending)
        return;
    grid.Sending = true;
    btnYes->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Gives button and cursor back on each way out of the function, an exception included. That
    // happens as soon as the entrusts are handed over, while Sending goes on holding off a second
    // send.
    struct TRestore {
        QPushButton* b;
        ~TRestore()
        {
            b->setEnabled(true);
            QApplication::restoreOverrideCursor();
        }
    } restore{btnYes};
    // the lines are checked, then sent
    if (grid.CheckEntrusts(EntrustInfo) == -1 ||
        grid.SendGridEntrusts(EntrustInfo, EntrustParam, EntrustParam.SecondConfirm, EntrustParam.ResultConfirm) < 0)
        grid.Sending = false;
}

// Turns the accepted rows into records for the entrust view, so they show there without waiting
// for its refresh, and resets the ticket when all were accepted.
void TfrmMultiEntrust::SendDone(int Code)
{
    // A copy, so the sorting leaves the grid's own rows in their order.
    std::vector<TfrmMultiEntGrid::TSubscribeRow> sent = DetailGrid->dssubscribedata;
    std::sort(sent.begin(), sent.end(),
              [](const auto& a, const auto& b) { return a.l_entrust_serial_no < b.l_entrust_serial_no; });
    // Read once, so all records of one send carry the same date and time.
    const QDateTime stamp = GetSystemDateTime();
    const int today = stamp.toString(QStringLiteral("yyyyMMdd")).toInt();
    // Held as a number, so a leading zero goes: 09:05:07 becomes 90507.
    const int now = stamp.toString(QStringLiteral("HHmmss")).toInt();
    std::vector<RSubscribeData> records;
    for (const auto& r : sent) {
        RSubscribeData d;
        d.l_entrust_serial_no = r.l_entrust_serial_no;
        d.l_report_serial_no = int(r.l_report_serial_no);
        d.l_batch_serial_no = r.l_batch_serial_no;
        d.vc_report_code = EntrustInfo.ReportCode;
        d.vc_stock_name = EntrustInfo.StockName;
        d.vc_inter_code = EntrustInfo.InterCode;
        d.c_entrust_direction = EntrustInfo.EntrustDirection;
        d.en_entrust_amount = r.l_amount;
        d.en_entrust_price = EntrustInfo.InputPrice;
        d.c_market_no = EntrustInfo.MarketNo;
        d.en_entrust_balance = r.l_amount * EntrustInfo.InputPrice;
        d.c_price_type = QStringLiteral("1");
        d.l_entrust_date = today;
        d.l_entrust_time = now;
        d.l_fund_id = int(r.L_FUND_ID);
        d.l_asset_id = int(r.L_ASSET_ID);
        d.l_daily_instruction_no = int(r.L_DAILY_INSTRUCTION_NO);
        d.l_index_daily_modify = int(r.L_INDEX_DAILY_MODIFY);
        d.c_launch_flag = QStringLiteral("3");
        records.push_back(d);
    }
    try {
        if (EntrustView && !records.empty())
            EntrustView->AddLocalEntrusts(records, QStringLiteral("1"));
    } catch (const std::exception&) {
        // the entrust view catches up with its next refresh
    }
    // Only a complete success resets the ticket; after a partial or full refusal the inputs stay
    // for the operator to correct.
    if (Code == 0)
        btnNoClick();
}

// ---- risk trial and saving as an account strategy -------------------------------------------

bool TfrmMultiEntrust::event(QEvent* e)
{
    if (e->type() == WindowMessageType(kWmUser192)) {
        // The cast relies on this event type being used for risk notices alone.
        WMUser192(static_cast<TRiskNotifyEvent*>(e)->WParam);
        return true;
    }
    return TfrmBaseDock::event(e);
}

// Builds one risk record for each entrust row with an amount and starts the trial, whose end
// arrives as a window message. The ticks are not looked at here; only the amount decides.
void TfrmMultiEntrust::btnRiskCheckClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Texts of an earlier trial must go, because WMUser192 shows RiskMessage on step 2 whenever it
    // is not empty.
    RiskMessage.clear();
    RiskErrorText.clear();
    try {
        // One number is drawn per trial and written into all its records, which ties them
        // together.
        const int batch = GetNextSequenceValue(QStringLiteral("SEQGENERAL"));
        const int today = GetServerDateNum();
        std::vector<std::unique_ptr<IN_RISK>> records;
        // The three calls are undone in reverse by the restore and EndUpdate below; a return added
        // in between would leave the tree open and its updating off.
        grid.kwtrqryEntrust->BeginUpdate();
        grid.kwtrqryEntrust->SaveExpandState();
        grid.kwtrqryEntrust->FullExpand(true);
        // The entrust rows only: an account row with price rows holds their sums.
        for (TTreeRowData* r : grid.EntrustRows()) {
            const double amount = std::fabs(grid.Value(r, "EN_AMOUNT"));
            if (FloatEqual(amount, 0))
                continue;
            auto k = std::make_unique<IN_RISK>();
            k->c_preinstruction_flag = QStringLiteral("0");
            k->l_fund_id = int(grid.Value(r, "L_FUND_ID"));
            k->l_asset_id = int(grid.Value(r, "L_ASSET_ID"));
            k->l_basecombi_id = int(grid.Value(r, "L_COMBI_ID"));
            k->l_daily_instruction_no = 0;
            k->vc_inter_code = EntrustInfo.InterCode;
            k->c_entrust_direction = EntrustInfo.EntrustDirection;
            k->l_amount = amount;
            k->en_price = grid.Value(r, "en_entrust_price");
            k->en_balance = k->en_price * amount;
            k->l_daily_maxamount = 0;
            k->vc_other_inter_code = QStringLiteral("0");
            k->c_risk_influence_flag = QStringLiteral("0");
            k->vc_stockholder_id = QStringLiteral(" ");
            k->l_batch_serial_no = k->l_entrust_serial_no = 0;
            k->l_operator_no = OperatorNo.trimmed().toInt();
            k->l_company_no = CompanyNo.trimmed().toInt();
            k->l_iswrite = 0;
            k->c_businflag = QStringLiteral("0");
            k->l_currency_date = k->l_backcurrency_date = today;
            k->l_temp_no = batch;
            k->l_rival_id = 0;
            k->c_busin_class = QStringLiteral("1");
            k->c_risk_type = QStringLiteral("1");
            records.push_back(std::move(k));
        }
        // The old expand state is restored before updates resume, so the opened tree is not
        // painted in between.
        grid.kwtrqryEntrust->RestoreExpandState();
        grid.kwtrqryEntrust->EndUpdate();
        if (records.empty()) {
            RiskMessage = QStringLiteral("委托数量为0,无需试算风险");
            // Called directly instead of returning, so that the wait cursor is taken back along
            // with the message.
            WMUser192(2);
            return;
        }
        std::vector<IN_RISK*> list;
        for (const auto& k : records)
            list.push_back(k.get());
        // Results of the previous trial would otherwise be listed together with the new ones.
        RiskResults.clear();
        RunTotalRiskAndNotify(this, WindowMessageType(kWmUser192), 4, list, RiskResults, RiskCallResult, 2, 1);
    } catch (const std::exception& e) {
        RiskErrorText = QString::fromUtf8(e.what());
        WMUser192(10);
    }
}

// Ends a trial for both the posted message and the direct calls. Steps 1, 2, 4 and 10 take back
// the wait cursor set at the start, so each trial should reach just one of them.
void TfrmMultiEntrust::WMUser192(int Step)
{
    RiskStep = Step;
    if (Step == 1 || Step == 2 || Step == 4 || Step == 10)
        QApplication::restoreOverrideCursor();
    if (Step == 2 && !RiskMessage.isEmpty()) {
        ShowMessage(RiskMessage);
    } else if (Step == 10) {
        ShowMessage(RiskErrorText);
    } else if (Step == 4) {
        // Zero means the trial found nothing to stop the order; any other result opens the list of
        // risk results.
        if (RiskCallResult == 0) {
            ShowMessage(QStringLiteral("试算风险通过,可以下达委托"));
        } else {
            QStringList unselected;
            if (ShowRiskJudgeList(unselected, RiskResults, 0, 1) != 1)
                ShowMessage(QStringLiteral("调用风控失败!"));
        }
    }
}

// Copies the ticked entrust rows into the preview dialog and afterwards acts on how it ended: 1
// brings the edited figures and ticks back into the grid, 2 means the preview has sent the
// entrusts itself.
void TfrmMultiEntrust::btnEntrPreViewClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active())
        return;
    TjwTreeDataSet& tree = *grid.kwtrqryEntrust;
    // the preview is filled over the whole tree opened, its expand state kept
    TfrmPreEntrust preview;
    // Held in an optional so that it can be ended by hand before the dialog opens, and not only at
    // the end of the function.
    std::optional<TTreePass> pass(std::in_place, tree, true);
    preview.SetPickerMode(true);
    // The rows that become entrusts, ticked and with an amount.
    const auto chosen = [&grid] {
        // Builds a fresh list on each call; it is used once to fill the preview and again to take
        // the figures back.
        std::vector<TTreeRowData*> rows;
        for (TTreeRowData* r : grid.EntrustRows())
            if (grid.IsChecked(r) && grid.Value(r, "EN_AMOUNT") > 0)
                rows.push_back(r);
        return rows;
    };
    const TMultiEntrustInfo& c = EntrustInfo;
    for (TTreeRowData* r : chosen()) {
        TTreeRowData* account = grid.AccountOf(r);
        REntrustData d;
        // A price row is known by its caption, since several share one asset unit. An account row
        // leaves the key empty, and the way back matches on the same pair.
        if (account != r)
            d.KeyNo = grid.Caption(r);
        d.FundId = int(grid.Value(r, "L_FUND_ID"));
        d.AssetId = int(grid.Value(r, "L_ASSET_ID"));
        d.BaseCombiId = int(grid.Value(r, "L_COMBI_ID"));
        d.InterCode = c.InterCode;
        d.ReportCode = c.ReportCode;
        d.StockName = c.StockName;
        d.MarketNo = c.MarketNo;
        d.Direction = c.EntrustDirection;
        d.StockType = c.StockType;
        d.EntrustAmount = grid.Value(r, "EN_AMOUNT");
        // The available figures are read from the account row, also for a price row, because they
        // hold for the account as a whole.
        d.EnableAmount = grid.Value(account, c.IsBuy ? "EN_ENABLE_BUY" : "EN_ENABLE_SALE");
        d.EnableBalance = grid.Value(account, "EN_ENABLE_BALANCE");
        d.EntrustPrice = grid.Value(r, "en_entrust_price");
        d.PriceTypeCaption = grid.Text(r, "C_PRICE_TYPE");
        d.PriceTypeKey = grid.Text(r, "C_PRICE_TYPE_KEY");
        d.CurrencyNo = d.TradeCurrencyNo = c.CurrencyNo;
        d.BuyUnit = c.BuyUnit;
        d.SaleUnit = c.SaleUnit;
        d.UpPrice = c.UpLimitPrice;
        d.DownPrice = c.DownLimitPrice;
        d.AssetClass = c.AssetClass;
        d.Interest = c.BondInterest;
        d.NetPriceFlag = c.BondInterestFlag;
        d.PreClosePrice = c.PreClosePrice;
        d.LastPrice = c.QuotePrice;
        d.UpRatio = c.UpLimitRatio;
        d.DownRatio = c.DownLimitRatio;
        d.Channel = grid.Text(r, "vc_broker_channel");
        d.Broker = grid.Text(r, "vc_broker_no");
        d.HolderId = grid.Text(r, "VC_HOLDER_ID");
        d.SeatId = grid.Text(r, "VC_SEAT_ID");
        d.IsBuy = c.IsBuy;
        preview.AddEntrustRow(d);
    }
    // the security and the checks the preview applies
    preview.SetSecurityAndDirection(c.InterCode, c.EntrustDirection, c.IsBuy);
    preview.StockCheckFlag = c.CheckEnableAmount;
    preview.CashCheckFlag = c.CheckEnableBalance;
    preview.SplitStrategy = c.SplitStrategy;
    // Closes the tree pass now, so the grid is back in its normal state while the dialog is open.
    pass.reset();
    preview.exec();
    // a kept preview gives its prices, amounts and ticks back to the grid; a sent one resets the window
    bool reset = false;
    if (preview.ResultCode == 1) {
        bool ticksChanged = false;
        {
            // Each tick set below would otherwise raise its own account notice; the question is
            // asked once after the loop.
            const QScopedValueRollback<bool> quiet(grid.NotifyAccountChanges, false);
            const TTreePass pass(tree, true);
            // The list is complete before the loop starts, so unticking a row does not disturb the
            // iteration.
            for (TTreeRowData* r : chosen()) {
                const bool first = grid.AccountOf(r) == r;
                const QString key = first ? QString() : grid.Caption(r);
                for (int p = 0; p < preview.RowCount(); ++p) {
                    // Both parts are needed: the asset unit alone would match every price row of
                    // an account.
                    if (int(preview.Num(p, "L_ASSET_ID")) != int(grid.Value(r, "L_ASSET_ID")) ||
                        preview.Str(p, "IKeyNo") != key)
                        continue;
                    grid.TakeBackRow(r, preview.Str(p, "C_PRICE_TYPE"), preview.Str(p, "C_PRICE_TYPE_KEY"),
                                     preview.Num(p, "EN_ENTRUST_PRICE"), preview.Num(p, "L_ENTRUST_AMOUNT"));
                    const bool on = preview.IsTicked(p);
                    if (grid.IsChecked(r) != on) {
                        grid.SetChecked(r, on);
                        // Only a changed tick on an account row counts as a change of accounts;
                        // one on a price row does not ask for a new division.
                        ticksChanged = ticksChanged || first;
                    }
                    break;
                }
            }
        }
        grid.dbgEntrust->viewport()->update();
        if (ticksChanged) {
            // Set by hand because the notices were off. AccountsChangedAnswer then asks its
            // question, or just shows the new total if nothing had been calculated.
            grid.AccountsChanged = true;
            AccountsChangedAnswer(grid.GetTotalAmount());
        }
    } else if (preview.ResultCode == 2) {
        // The accepted entrusts show on the window's entrust page at once, as after "确定".
        try {
            // The preview prepared these records itself, so none are built from the grid here.
            std::vector<RSubscribeData> records = preview.SubscribeRecords;
            if (EntrustView && !records.empty())
                EntrustView->AddLocalEntrusts(records, QStringLiteral("1"));
        } catch (const std::exception&) {
            // the entrust view catches up with its next refresh
        }
        // As in SendDone, only a full success resets the ticket; otherwise the grid keeps its
        // rows.
        if (preview.SendResult == 0) {
            btnNoClick();
            reset = true;
        }
    }
    // the grid repaints unless the window was reset
    if (!reset)
        grid.dbgEntrust->viewport()->update();
}

// Offers the ticked accounts as a new account strategy in the strategy dialog, then loads the
// lists again so that a saved one can be picked.
void TfrmMultiEntrust::btnsavestrsClick()
{
    TfrmMultiEntGrid& grid = *DetailGrid;
    if (!grid.kwtrqryEntrust->Active() || grid.Rows().empty()) {
        ShowMessage(QStringLiteral("无数据可生成策略"));
        return;
    }
    TfrmMESFundInfo form;
    form.SetStrategyMode(3);
    std::vector<TPresetWeight> weights;
    // The amounts themselves serve as weights: accounts with 3000 and 1000 shares enter as 3000
    // and 1000, with no scaling done here.
    for (TTreeRowData* r : grid.Rows())
        if (grid.IsChecked(r))
            weights.push_back(
                {int(grid.Value(r, "L_FUND_ID")), int(grid.Value(r, "L_ASSET_ID")), grid.Value(r, "EN_AMOUNT")});
    form.SetPresetWeights(weights);
    form.exec();
    // Done whichever way the dialog ended, since its result is not looked at.
    LoadStrategyLists();
    if (!bcfundstr->Items().isEmpty()) {
        // The selection is restored by position, and only if that position still exists in the new
        // list.
        const int index = bcfundstr->ItemIndex();
        bcfundstr->ClearItems();
        bcfundstr->RefreshItems();
        if (index >= 0 && index < bcfundstr->Items().size())
            bcfundstr->SetItemIndex(index);
    }
}

}  // namespace orders::multiaccount
