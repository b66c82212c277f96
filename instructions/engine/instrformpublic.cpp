/*
 * Gives the instruction entry forms their common ground: settings and kept locks read with a
 * fallback for what is absent, coupled account and unit locks, and a quote panel that can be
 * embedded, measured and released. The lock helpers keep no state; they read it from the button
 * captions, so a caption must be looked at again after each toggle. ReleaseQuotePanel writes the
 * width that KeptQuoteWidth reads, which works only if both get the same Section.
 * OpenInstructionForModify and ModifiedHead serve the two ends of a modify, its loading and its
 * report.
 */
#include "instructions/engine/instrformpublic.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/sqlvalue.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/syspublic.h"
#include "framework/ui/pickers/kwbasectrls.h"
#include "orders/queries/forminstrpublic.h"
#include "orders/services/entrust/entrustlock.h"
#include "orders/services/instr/instrrights.h"
#include "quotes/trendform/trendform.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <exception>
#include <utility>

namespace instructions {

QString CacheText(const char* Gbk)
{
    return Gbk ? GbkDecode(Gbk) : QString();
}

QString OperatorSetting(const QString& Section, const QString& Key, const QString& Default)
{
    // Set first, because ReadValue does not run without the cache and the caller must still get
    // Default.
    QString value = Default;
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (config.get())
        config->ReadValue(Section, Key, Default, value);
    return value;
}

int IntOr(const QString& Text, int Default)
{
    // The whole trimmed text must be a number: " 12 " gives 12, while "12.5" and an empty text
    // give Default.
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    return ok ? n : Default;
}

double PledgeRatioOf(const QString& InterCode, int Date)
{
    QString key = InterCode;
    {
        // The StockInfo reference ends with this block, before HgRatio is taken; key holds its own
        // text and needs nothing of the record afterwards.
        TMemStoreRef<IStockInfo> stocks("StockInfo");
        // Without a record or a related code the security's own code stays the key.
        const RStockinfo* s = stocks.get() ? stocks->GetStock(InterCode) : nullptr;
        if (s && QByteArray(s->Market) == "1" && s->FrozenCode && *s->FrozenCode)
            key = GbkDecode(s->FrozenCode);
    }
    TMemStoreRef<IHgRatio> ratios("HgRatio");
    return ratios.get() ? ratios->GetRatio(key, Date) : 0;
}

// exists_ is settled here once, so a lock file created later does not change what Exists answers
// for this object.
TKeptLocks::TKeptLocks(const QString& Section)
    : section_(Section), exists_(QFileInfo::exists(orders::LockConfigFileName())), ini_(orders::LockConfigFileName())
{
}

bool TKeptLocks::Flag(const QWidget* Button, bool Default) const
{
    // The widget's object name is the key in the file, so renaming a widget loses its kept lock.
    return ini_.readBool(section_, Button->objectName(), Default);
}

QString TKeptLocks::Value(const QWidget* Control) const
{
    return ini_.readString(section_, Control->objectName(), QString());
}

void ApplyRemarkLook(QLineEdit* Remark, bool Locked)
{
    QPalette p = Remark->palette();
    // The locked colour comes from the window and not from the remark, whose own palette this
    // function changes; either look can therefore be applied repeatedly with the same result.
    p.setColor(QPalette::Base, Locked ? Remark->window()->palette().color(QPalette::Button) : QColor(Qt::white));
    p.setColor(QPalette::Text, Locked ? QColor(Qt::gray) : QColor(Qt::black));
    Remark->setPalette(p);
    Remark->setFocusPolicy(Locked ? Qt::NoFocus : Qt::StrongFocus);
}

bool ChooseUnitCombiAndTraders(TBcCombi* Combi, TBcTradeOp* Traders, const QString& FundIds, const QString& AssetIds)
{
    // Both filters go in before RefreshItems so that the list is built for this account and unit.
    Combi->FundIds = FundIds;
    Combi->AssetIds = AssetIds;
    Combi->RefreshItems();
    // Leaves the traders as they were when there is no combination.
    if (Combi->Items().isEmpty())
        return false;
    Combi->SetItemIndex(0);
    // Read before SetItems replaces the list the choice was made from.
    const QString chosen = Traders->GetValue();
    QStringList traders;
    orders::GetTradersForAccounts(traders, AssetIds, QStringLiteral("2"));
    Traders->SetItems(traders);
    Traders->SetValue(chosen);
    return true;
}

TPanel* NewQuoteSplitButtons(QSplitter* Splitter, QToolButton*& Close, QToolButton*& Expand)
{
    auto* buttons = new TPanel(Splitter);
    buttons->setObjectName(QStringLiteral("pnlSplitButtons"));
    buttons->setFixedWidth(9);
    auto* layout = new QVBoxLayout(buttons);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    // The loop writes through the caller's two pointers; the stretches added before and after it
    // centre the pair.
    for (QToolButton** b : {&Close, &Expand}) {
        *b = new QToolButton(buttons);
        (*b)->setFixedSize(9, 35);
        (*b)->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(*b);
    }
    layout->addStretch(1);
    Close->setObjectName(QStringLiteral("btnclose"));
    Close->setArrowType(Qt::LeftArrow);
    Expand->setObjectName(QStringLiteral("btnexpand"));
    Expand->setArrowType(Qt::RightArrow);
    Expand->hide();
    return buttons;
}

bool IsLockPressed(const QPushButton* Button)
{
    // The caption is the state itself, so changing or translating it breaks both toggles below.
    return Button->text() == QStringLiteral("解锁");
}

void ToggleAccountLock(TBaseControl* Fund, QPushButton* FundLock, TBaseControl* Asset, QPushButton* AssetLock,
                       const QString& Section)
{
    orders::ToggleControlLock(Fund, FundLock, Section);
    // Judged after the first toggle. With both locked, freeing the account leaves the unit locked
    // alone, so the unit is toggled too; locking the account leaves the unit as it is.
    if (IsLockPressed(AssetLock) && !IsLockPressed(FundLock))
        orders::ToggleControlLock(Asset, AssetLock, Section);
}

void ToggleUnitLock(TBaseControl* Fund, QPushButton* FundLock, TBaseControl* Asset, QPushButton* AssetLock,
                    const QString& Section)
{
    orders::ToggleControlLock(Asset, AssetLock, Section);
    // The mirror case: with both free, locking the unit locks the account as well, while freeing
    // the unit leaves the account locked. Together the two toggles keep a unit from being locked
    // under a free account.
    if (IsLockPressed(AssetLock) && !IsLockPressed(FundLock))
        orders::ToggleControlLock(Fund, FundLock, Section);
}

trendform::TFrmTrendForm* EmbedTrendForm(QWidget* Owner, QWidget* Panel, std::function<void()> Shrink,
                                         std::function<void()> Expand, std::function<void(QLabel*)> Price,
                                         std::function<void(QLabel*)> Volume)
{
    trendform::TFrmTrendForm* trend = nullptr;
    try {
        trend = trendform::GetTrendForm(Owner);
    } catch (const std::exception&) {
        return nullptr;
    }
    if (!trend)
        return nullptr;
    EmbedFormInTab(trend, Panel);
    // The form keeps these callbacks, so whatever they capture must outlive it.
    trend->OnShrinkHost = std::move(Shrink);
    trend->OnExpandHost = std::move(Expand);
    trend->OnPriceClick = std::move(Price);
    trend->OnVolumeClick = std::move(Volume);
    return trend;
}

int KeptQuoteWidth(const QString& Section)
{
    QString width;
    ReadMainLayoutValue(Section, QStringLiteral("FHqWidth"), QStringLiteral("600"), width);
    // The second 600 covers a kept text that is not a number.
    return IntOr(width, 600);
}

void ReleaseQuotePanel(trendform::TFrmTrendForm*& Trend, QWidget* Panel, const QString& Section)
{
    if (Trend)
        WriteMainLayoutValue(Section, QStringLiteral("FHqMode"), QString::number(Trend->ShowMode()));
    // A hidden panel leaves the kept width alone, so the last shown width survives.
    if (!Panel->isHidden())
        WriteMainLayoutValue(Section, QStringLiteral("FHqWidth"), QString::number(Panel->width()));
    trendform::TFrmTrendForm* trend = Trend;
    // Cleared before the release, so code running during it already finds no trend form through
    // the caller's pointer.
    Trend = nullptr;
    trendform::ReleaseTrendForm(trend, Panel);
}

orders::IN_DAILYDIRECT ModifiedHead(const orders::IN_DAILYMODIFY& Modify)
{
    orders::IN_DAILYDIRECT head;
    head.l_index_daily_modify = Modify.l_index_daily_modify;
    head.l_daily_instruction_no = Modify.l_daily_instruction_no;
    head.vc_summary = Modify.vc_summary;
    head.vc_external_no = Modify.vc_modify_reason;
    head.l_operator_no = Modify.l_operator_no;
    head.l_end_date = Modify.l_end_date;
    return head;
}

void OpenInstructionForModify(TKwDataSet& Rows, int DailyInstructionNo, int DailyModifyIndex)
{
    Rows.Close();
    Rows.SetSyncReq(true);
    // The join takes the modify index as well as the number, which keeps lines of other modifies
    // out. The result has one row per stock line with the head repeated. Totals add today's
    // figures to the stored ones: 300 stored and 200 today read as 500.
    SetBoundSql(Rows,
                QStringLiteral(
                    "select a.l_instruction_no, b.l_fund_id, b.l_basecombi_id, a.l_direct_operator, a.l_operator_no, "
                    "a.c_instruction_level, a.l_begin_time, a.l_end_time, a.vc_summary, a.c_trade_reason, a.c_target_type, "
                    "a.en_target_value, a.l_begin_date, a.l_end_date, a.c_deal_execute_status, b.vc_inter_code, "
                    "b.c_entrust_direction, b.c_invest_type, b.c_price_type, b.en_price1, b.l_amount, b.en_balance, "
                    "b.l_today_deal_amount, b.l_today_entrust_amount, (b.l_total_deal_amount+b.l_today_deal_amount) "
                    "l_total_deal_amount, (b.l_today_entrust_amount+b.l_total_entrust_amount) l_total_entrust_amount, "
                    "(b.en_total_deal_balance+b.en_today_deal_balance) en_total_deal_balance, "
                    "(b.en_today_entrust_balance+ b.en_total_entrust_balance) en_total_entrust_balance, a.l_trade_rival_no, "
                    "a.c_entrust_restrict, a.l_limit_operator, a.l_direct_date from tinstruction a, tinstructionstock b "
                    "where a.l_daily_instruction_no=b.l_daily_instruction_no and a.l_index_daily_modify = "
                    "b.l_index_daily_modify and a.l_daily_instruction_no = :no and a.l_index_daily_modify = :modify"),
                {{QStringLiteral("no"), DailyInstructionNo}, {QStringLiteral("modify"), DailyModifyIndex}});
    Rows.Open();
}

}  // namespace instructions
