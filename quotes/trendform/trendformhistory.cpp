/*
 * Moves the form between instruments, either along the back and forward history or through the
 * user's custom tabs, and keeps that history in the box store. Both routes end in ResSetTrend with
 * market, code, name, server time and price step, and then clear the value rows. customList_ and
 * the tab bar are filled together, so a tab index is also an index into the list.
 */
#include "quotes/trendform/trendformshared.h"
#include "framework/data/common/tarninterface.h"

#include "framework/data/common/debuginterface.h"
#include "framework/ui/pickers/bcstockcodehqpicker.h"
#include "quotes/apphqbox.h"

#include <QTabBar>

namespace trendform {

void TFrmTrendForm::AddToHistory(const QString& market, const QString& code, const QString& name, const QString& step)
{
    history_.Add(name, code, market, step);
}

void TFrmTrendForm::HistoryBack()
{
    if (history_.Back()) {
        OpenHistoryEntry();
        ClearValueRows();
    }
}

void TFrmTrendForm::HistoryForward()
{
    if (history_.Forward()) {
        OpenHistoryEntry();
        ClearValueRows();
    }
}

void TFrmTrendForm::OpenHistoryEntry()
{
    const QString e = history_.Current();
    if (e.isEmpty())
        return;
    // The fields come back in the order AddToHistory passed them: name, code, market, step.
    // ResSetTrend takes the market first, hence the indexes 2, 1, 0.
    const QStringList f = TTrendHistory::Decode(e);
    history_.SetSkip();
    setFocus();
    ResSetTrend(f[2], f[1], f[0], ServerNow(), f[3]);
}

void TFrmTrendForm::LoadHistory()
{
    QString text;
    ReadHqBoxValue(QStringLiteral("现货"), QStringLiteral("HIS"), QString(), text);
    // An empty stored value is not loaded over entries already in memory; it goes in only while
    // the list is still empty.
    if (!text.isEmpty() || history_.Entries().isEmpty())
        history_.Load(text);
}

void TFrmTrendForm::SaveHistory()
{
    WriteHqBoxValue(QStringLiteral("现货"), QStringLiteral("HIS"), history_.Save());
}

void TFrmTrendForm::LoadCustomList()
{
    QString text;
    ReadHqBoxValue(QStringLiteral("现货"), QStringLiteral("LOL"), QString(), text);
    customList_ = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    while (ts->count() > 0)
        ts->removeTab(0);
    for (const QString& e : customList_)
        ts->addTab(THqBoxList::EntryField(e, 0));
}

void TFrmTrendForm::btnSetClick()
{
    TfrmHqBox box(std::make_unique<TBcStockCodeHqPicker>(new TBcStockCode), this);
    if (box.exec() == mrOk)
        LoadCustomList();
}

void TFrmTrendForm::OpenCustomEntry(int tab)
{
    // QTabBar uses -1 for "no current tab", so a negative index is an ordinary input here.
    if (tab < 0 || tab >= customList_.size())
        return;
    try {
        const QString e = customList_.at(tab);
        const QString market = THqBoxList::EntryField(e, 2), code = THqBoxList::EntryField(e, 1);
        // The box stores the master-row key: a report code may repeat across markets.
        TTrendMaster row;
        const bool found = MasterSource() ? MasterSource()(market, code, row)
                                          : CacheMasterByKey(THqBoxList::EntryField(e, 3), row);
        double step = 0;
        if (found)
            step = TickSource() ? TickSource()(row.StockType, 0, row.ReferencePrice)
                                : CacheTick(row.StockType, 0, row.ReferencePrice);
        // Without a master row, or with a tick of zero or less, the step falls back to 0.001 for
        // market H and 0.01 elsewhere.
        if (step <= 0)
            step = market == QLatin1String("H") ? 0.001 : 0.01;
        setFocus();
        ResSetTrend(market, code, THqBoxList::EntryField(e, 0), ServerNow(), QString::number(step));
        ClearValueRows();
    } catch (const std::exception& ex) {
        DebugInfo(kChannel, QString::fromUtf8(ex.what()), 3);
    }
}

}  // namespace trendform
