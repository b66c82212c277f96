// The store bases: the keyed search, the bases' neutral answers, and the per-day metadata
// file with its three items per fund, kept across runs and rebuilt when its fields are wrong;
// damaged day files set aside and made afresh.
#include "orders/services/store/datastorepublic.h"
#include "orders/services/store/unitstockdatastore.h"

#include "orders/services/entrust/tests/orderdesk.h"
#include "testing/hostexports.h"
#include "testing/testing.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <functional>
#include <optional>

using namespace orders;

namespace {

class TKeyed : public TDataStoreEntityBase {
public:
    explicit TKeyed(double k) : key(k) { }
    double GetKeyValue() const override { return key; }
    double key;
};

struct FindCase {
    const char* name;
    std::vector<double> keys;
    double key;
    bool found;
    int position;
};

class FindStoreEntityTest : public ::testing::TestWithParam<FindCase> { };

TEST_P(FindStoreEntityTest, FindsOrGivesTheInsertPosition)
{
    const FindCase& c = GetParam();
    TDataStoreEntityList list;
    for (double k : c.keys)
        list.push_back(std::make_unique<TKeyed>(k));
    int position = -7;
    EXPECT_EQ(FindStoreEntity(list, position, c.key), c.found);
    EXPECT_EQ(position, c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FindStoreEntityTest,
    ::testing::Values(FindCase{"empty list", {}, 20, false, 0}, FindCase{"middle key", {10, 20, 30}, 20, true, 1},
                      FindCase{"between two keys", {10, 20, 30}, 25, false, 2},
                      FindCase{"below the first", {10, 20, 30}, 5, false, 0},
                      FindCase{"above the last", {10, 20, 30}, 35, false, 3},
                      FindCase{"a half goes away from zero", {10, 20, 30}, 19.5, true, 1},
                      FindCase{"a stored half matches its integer", {10, 19.5, 30}, 20, true, 1},
                      FindCase{"keys beyond 2^53 compare as integers", {1e15, 4e15, 9e15}, 4e15, true, 1},
                      FindCase{"one key, found", {7}, 7, true, 0}, FindCase{"one key, after it", {7}, 8, false, 1}),
    testing_support::ByName());

TEST(DataStoreBases, GroupListBaseStoresNothing)
{
    TDataStoreGroupList list;
    EXPECT_EQ(list.AddGroup(std::make_unique<TDataStoreGroupBase>()), 0);
    EXPECT_EQ(list.IndexOfKey(QStringLiteral("x")), -1);
    EXPECT_EQ(list.GetDefaultIndex(), -1);
    EXPECT_EQ(list.GetGroup(0), nullptr);
    TDataStoreGroupBase group;
    TKeyed e(1);
    EXPECT_EQ(group.AddEntity(&e), -1);
    EXPECT_EQ(group.GetCount(), 0);
}

// The metadata file over the demo desk's funds, in a program folder of its own.
class MetadataFile : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tfundinfo,tasset"));
        dir_.emplace();
        MetadataManager().Reset();
    }
    void TearDown() override
    {
        MetadataManager().Reset();
        dir_.reset();
        OrderDesk::TearDown();
    }
    QString Path() { return CashDataFolder(QStringLiteral("2"), CacheBusinessDate()) + QStringLiteral("metedata.kwd"); }
    std::optional<testing_support::ScopedProgramDir> dir_;
};

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray WithCount(QByteArray b, quint32 count)
{
    qToLittleEndian<quint32>(count, b.data() + 4);
    return b;
}

struct Damage {
    const char* found;
    std::function<QByteArray(const QByteArray&)> make;
};

const Damage kDamages[] = {
    {"empty", [](const QByteArray&) { return QByteArray(); }},
    {"cut in the header", [](const QByteArray& good) { return good.left(20); }},
    {"not a store file", [](const QByteArray&) { return QByteArray("<html>not a store file at all</html>"); }},
    {"cut last record",
     [](const QByteArray& good) {
         // a half-written record the header already counts
         const quint32 count = qFromLittleEndian<quint32>(good.constData() + 4);
         return count ? good.left(good.size() - 10) : WithCount(good + QByteArray(10, ' '), 1);
     }},
    {"header claims 2^31 records", [](const QByteArray& good) { return WithCount(good, 0x80000000u); }},
};

// The stores' day files as a crash, a full disk or a careless edit leaves them: each is set
// aside as found, made afresh and loaded from the back office again, and the shell log says
// so once; the next start finds a sound file and says nothing.
class StoreFiles : public MetadataFile {
protected:
    QString Folder() { return CashDataFolder(QStringLiteral("2"), CacheBusinessDate()); }
    // Lays the damaged file over the sound one, opens it as the store does, and checks what was
    // set aside, said and rebuilt; then a second start.
    void Check(const QString& path, const std::function<void()>& open, const std::function<void()>& rebuilt)
    {
        const QByteArray good = ReadAll(path);
        ASSERT_FALSE(good.isEmpty());
        for (const Damage& d : kDamages) {
            SCOPED_TRACE(d.found);
            QFile::remove(path + QStringLiteral(".bad"));
            const QByteArray found = d.make(good);
            WriteAll(path, found);
            testing_support::host::State().logLines.clear();
            open();
            rebuilt();
            EXPECT_EQ(ReadAll(path + QStringLiteral(".bad")), found);
            const QStringList said = testing_support::host::State().logLines;
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said[0].contains(path + QStringLiteral(".bad"))) << said[0].toStdString();
            QFile::remove(path + QStringLiteral(".bad"));
            testing_support::host::State().logLines.clear();
            open();
            rebuilt();
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
            EXPECT_TRUE(testing_support::host::State().logLines.isEmpty());
        }
    }
};

TEST_F(StoreFiles, DamagedMetadataFileIsSetAsideAndRebuiltFromTheFundList)
{
    const QString path = Folder() + QLatin1String(TDataStoreLocalMetedataManager::kFileName);
    std::optional<TDataStoreLocalMetedataManager> m;
    m.emplace();
    m->Prepare();
    const size_t items = CacheFundDates().size() * 3;
    ASSERT_EQ(m->Items().size(), items);
    m.reset();
    Check(
        path,
        [&] {
            m.reset();
            m.emplace();
            m->Prepare();
        },
        [&] {
            EXPECT_TRUE(m->IsFileValid());
            EXPECT_EQ(m->Items().size(), items);
            EXPECT_EQ(m->GetItemsOfType(3)[0]->l_init_date, CacheFundDates()[0].second);
        });
}

TEST_F(StoreFiles, DamagedPositionFileIsSetAsideAndMadeEmptyForTheNextLoad)
{
    std::optional<TUnitStockLocalService> s;
    s.emplace();
    const QString path = s->FilePath();
    s.reset();
    Check(
        path,
        [&] {
            s.reset();
            s.emplace();
        },
        [&] {
            EXPECT_TRUE(s->CheckDataFile());
            EXPECT_EQ(s->Table().RecordCount(), 0);
        });
}

TEST_F(MetadataFile, NewDayWritesThreeItemsPerFundOnce)
{
    TDataStoreLocalMetedataManager& m = MetadataManager();
    m.Prepare();
    ASSERT_TRUE(QFileInfo::exists(Path())) << Path().toStdString();
    const auto funds = CacheFundDates();
    ASSERT_FALSE(funds.empty());
    ASSERT_EQ(m.Items().size(), funds.size() * 3);
    EXPECT_EQ(m.Items()[0].vc_describe, QStringLiteral("entrust"));
    EXPECT_EQ(m.Items()[2].vc_describe, QStringLiteral("unitstock"));
    EXPECT_EQ(m.GetItemsOfType(3).size(), funds.size());
    EXPECT_EQ(m.GetItemsOfType(3)[0]->l_init_date, funds[0].second);

    // a second Prepare in the process does nothing, even when the file went away
    QFile::remove(Path());
    m.Prepare();
    EXPECT_FALSE(QFileInfo::exists(Path()));
}

TEST_F(MetadataFile, AnEarlierRunsFileIsKeptAndAWrongOneRebuilt)
{
    {
        TDataStoreLocalMetedataManager first;
        first.Prepare();
        first.GetItemsOfType(3)[0]->l_init_date = 19990101;
        first.SaveItems();
    }
    TDataStoreLocalMetedataManager second;
    second.Prepare();
    EXPECT_EQ(second.GetItemsOfType(3)[0]->l_init_date, 19990101) << "the same day's file is loaded";

    // a file of other fields is set aside and made again from the fund list
    QFile::remove(Path());
    ASSERT_TRUE(CreateMemDbfFile(Path(), {QStringLiteral("l_data_type|N|10|0"), QStringLiteral("l_other|N|8|0")}));
    TDataStoreLocalMetedataManager third;
    third.Prepare();
    EXPECT_TRUE(third.IsFileValid());
    EXPECT_EQ(third.GetItemsOfType(3)[0]->l_init_date, CacheFundDates()[0].second);
}

TEST_F(MetadataFile, UpdateItemWithTheSameDayAndOperatorWritesNothing)
{
    TDataStoreLocalMetedataManager& m = MetadataManager();
    m.Prepare();
    const QDateTime before = QFileInfo(Path()).lastModified();
    QFile::remove(Path());
    m.UpdateItem(m.FolderDate(), 3, QStringLiteral("2"));
    EXPECT_FALSE(QFileInfo::exists(Path())) << before.toString().toStdString();
    // another day: the folder and file of that day are made and the items written there
    m.UpdateItem(m.FolderDate() + 1, -1, QStringLiteral("2"));
    EXPECT_TRUE(QFileInfo::exists(m.FilePath())) << m.FilePath().toStdString();
    EXPECT_TRUE(m.FilePath().contains(QString::number(m.FolderDate())));
}

// An operator number that cannot be read, or is no plain number, files nothing: the day file and
// the metadata refuse with a clear error and no folder is made under another name.
TEST_F(MetadataFile, AnUnreadableOperatorFilesNothing)
{
    const QString said = QStringLiteral("读取登录操作员编号失败，本地数据不能保存。");
    for (const char* op : {"", "../2", "2a"}) {
        testing_support::host::State().operatorNo = QString::fromLatin1(op);
        TDataStoreLocalService service(QStringLiteral("x.kwd"), {QStringLiteral("l_x|I|10")});
        EXPECT_EQ(testing_support::ErrorOf([&] { service.Initialize(); }), said) << op;
        EXPECT_EQ(testing_support::ErrorOf([] { MetadataManager().Prepare(); }), said) << op;
        EXPECT_FALSE(QFileInfo::exists(dir_->path() + QStringLiteral("/UserData"))) << op;
    }
    testing_support::host::State().operatorNo = QStringLiteral("2");
    TDataStoreLocalService service;
    service.Initialize();
    EXPECT_EQ(service.OperatorNo(), QStringLiteral("2"));
}

TEST_F(MetadataFile, UnopenableLocalFileSaysWhichFile)
{
    TDataStoreLocalService service;
    service.Initialize();
    EXPECT_EQ(service.OperatorNo(), QStringLiteral("2"));
    EXPECT_TRUE(QFileInfo(CashDataFolder(QStringLiteral("2"), service.BusinessDate())).isDir());
    dir_->writeFile(QStringLiteral("x.kwd"), "not a table");
    struct TService : TDataStoreLocalService {
        void Point(const QString& folder)
        {
            folder_ = folder;
            fileName_ = QStringLiteral("x.kwd");
        }
    } s;
    s.Point(dir_->path());
    EXPECT_EQ(testing_support::ErrorOf([&] { s.OpenDataFile(); }).left(12), QStringLiteral("本地内存数据加载出错: "));
    EXPECT_TRUE(testing_support::ErrorOf([&] { s.OpenDataFile(); }).endsWith(QStringLiteral("\r\nFileName: x.kwd")));
}

}  // namespace
