// The refresh of cached tables: the list, "全选", and which refresh each entry goes to.
#include "client/refreshmemtables.h"
#include "framework/data/common/kwerror.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(RefreshTables, EntriesGoToTheirRefreshInOrder)
{
    // Entries 0 to 29 are refreshed through the cache; 30 and 31 are the local entrust and deal
    // stores, refreshed by calls into the plug-ins.
    TRefreshForm f;
    ASSERT_EQ(f.Entries.size(), 32u);
    EXPECT_EQ(f.Entries[0].ClassName, QStringLiteral("TSysParameter"));
    EXPECT_EQ(f.Entries[31].Caption, QStringLiteral("成交本地数据"));
    // The boxes stand in three columns, 117 apart: x is 18, 135 and 252. Entry 4 is therefore the
    // second box of the second row, and entry 3 starts that row, one box height plus 3 below the
    // first.
    EXPECT_EQ(f.Entries[4].Box->objectName(), QStringLiteral("chkBox0004"));
    EXPECT_EQ(f.Entries[4].Box->x(), 135);
    EXPECT_EQ(f.Entries[5].Box->x(), 252);
    EXPECT_EQ(f.Entries[3].Box->x(), 18);
    EXPECT_EQ(f.Entries[3].Box->y(), 18 + f.Entries[3].Box->height() + 3);
    EXPECT_TRUE(f.Entries[7].Flag);

    QStringList calls;
    // Every library now claims every export. ListStoreEntries has to run after this, because it is
    // what lists the two stores by the answers.
    f.Exports = [](const QString&, const char*) { return true; };
    f.ListStoreEntries();
    f.CallLibrary = [&](const QString& file, const char* name, const QString&) {
        calls << file + u':' + QLatin1String(name);
    };
    f.RefreshCache = [&](const QString& cls) { calls << u"cache:"_qs + cls; };

    // The second case ticks 31 before 15, yet expects 15's call first: the order is that of
    // Entries, not of the ticking. A store entry makes one call for each plug-in that exports its
    // refresh.
    const struct {
        std::vector<int> checked;
        QStringList calls;
    } cases[] = {
        {{30}, {u"querydesk.dll:FullRefreshEntrustStoreData"_qs, u"futuresdeal.dll:FullRefreshEntrustStoreData"_qs}},
        {{31, 15},
         {u"cache:TStockInfo"_qs, u"querydesk.dll:FullRefreshRealDealStoreData"_qs,
          u"futuresdeal.dll:FullRefreshRealDealStoreData"_qs}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        for (auto& e : f.Entries)
            e.Box->setChecked(false);
        for (int i : c.checked)
            f.Entries[size_t(i)].Box->setChecked(true);
        f.Refresh();
        EXPECT_EQ(calls, c.calls);
    }
    f.chkAll->setChecked(true);
    calls.clear();
    f.Refresh();
    // Thirty cache tables, and two stores in two plug-ins each.
    EXPECT_EQ(calls.size(), 30 + 4);
    f.chkAll->setChecked(false);
    EXPECT_FALSE(f.Entries[9].Box->isChecked());
}

TEST(RefreshTables, TheLocalStoresAreListedOnlyWhenALoadedPlugInRefreshesThem)
{
    TRefreshForm f;
    // isVisible() is true only when the parents are shown as well, so the checks below need the
    // form on screen.
    f.show();
    // The real program folder: neither loaded plug-in keeps an entrust or a deal store yet.
    EXPECT_FALSE(f.Entries[30].Listed);
    EXPECT_FALSE(f.Entries[31].Box->isVisible());
    EXPECT_TRUE(f.Entries[29].Box->isVisible());
    QStringList calls, told;
    f.CallLibrary = [&](const QString& file, const char* name, const QString&) {
        calls << file + u':' + QLatin1String(name);
    };
    f.RefreshCache = [&](const QString& cls) { calls << u"cache:"_qs + cls; };
    f.chkAll->setChecked(true);
    // Both stores are unlisted, so ticking everything still gives 30 calls and not 34.
    f.Refresh();
    EXPECT_EQ(calls.size(), 30) << "only the cache's tables";
    EXPECT_FALSE(calls.join(',').contains(u"Store"_qs));

    // One plug-in with the entrust store: its entry comes, and goes to that plug-in alone.
    f.Exports = [](const QString& file, const char* name) {
        // The name arrives as a plain char pointer; == would compare addresses, qstrcmp compares
        // the text.
        return file == u"querydesk.dll"_qs && qstrcmp(name, "FullRefreshEntrustStoreData") == 0;
    };
    f.ListStoreEntries();
    EXPECT_TRUE(f.Entries[30].Box->isVisible());
    EXPECT_FALSE(f.Entries[31].Box->isVisible());
    for (auto& e : f.Entries)
        e.Box->setChecked(false);
    f.Entries[30].Box->setChecked(true);
    calls.clear();
    f.Refresh();
    EXPECT_EQ(calls, QStringList{u"querydesk.dll:FullRefreshEntrustStoreData"_qs});

    // A library that names the export but cannot give it ends the refresh with its text.
    f.CallLibrary = [](const QString&, const char*, const QString& missing) { throw KwError(missing); };
    f.Inform = [&](const QString& t) { told << t; };
    // The click goes through the button's handler, which catches the KwError and hands its text to
    // Inform. Refresh() itself is called directly in the other cases.
    f.btnRefresh->click();
    EXPECT_EQ(told, QStringList{u"[刷新本地委托数据缓存querydesk.dll]加载FullRefreshEntrustStoreData函数失败!"_qs});
    EXPECT_EQ(f.result(), 0) << "the dialog stays open";
}

}  // namespace
