// The stores' day files as a crash, a full disk or a careless edit leaves them: each is set
// aside as found, made afresh and loaded from the back office again, and the shell log says
// so once; the next start finds a sound file and says nothing.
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
    // The record count is a little-endian 32-bit number at byte 4 of the header. The array is
    // taken by value and detaches on data(), so the caller's sound bytes stay as they were.
    qToLittleEndian<quint32>(count, b.data() + 4);
    return b;
}

// One way of spoiling a file: make gets the sound bytes and returns the damaged ones, and found
// labels the case in a failure.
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
         // With records present, ten bytes go from the tail while the count stays. With none there
         // is nothing to cut, so ten blanks are added and the count becomes 1; the empty position
         // file takes this branch.
         return count ? good.left(good.size() - 10) : WithCount(good + QByteArray(10, ' '), 1);
     }},
    {"header claims 2^31 records", [](const QByteArray& good) { return WithCount(good, 0x80000000u); }},
};

class StoreFiles : public OrderDesk {
protected:
    void SetUp() override
    {
        OrderDesk::SetUp();
        RefreshMemStore(QStringLiteral("tfundinfo,tasset"));
        dir_.emplace();
        // The metadata manager is shared by the process, so it is reset once the new program
        // folder is in place; otherwise it would carry the previous test's state into this one.
        MetadataManager().Reset();
    }
    void TearDown() override
    {
        // The manager is reset while the folder still exists, and the folder goes before the desk
        // it was set up on.
        MetadataManager().Reset();
        dir_.reset();
        OrderDesk::TearDown();
    }
    QString Folder() { return CashDataFolder(QStringLiteral("2"), CacheBusinessDate()); }
    // Lays the damaged file over the sound one, opens it as the store does, and checks what was
    // set aside, said and rebuilt; then a second start.
    void Check(const QString& path, const std::function<void()>& open, const std::function<void()>& rebuilt)
    {
        // Read once, ahead of the loop, so that each damage is made from the sound file and not
        // from what the previous round rebuilt.
        const QByteArray good = ReadAll(path);
        ASSERT_FALSE(good.isEmpty());
        for (const Damage& d : kDamages) {
            SCOPED_TRACE(d.found);
            // With a .bad file left over, the next one would be named .bad.1 and the comparison
            // below would read the wrong file.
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
            // Removed so that the check after the second start can tell a new .bad file from the
            // first one.
            QFile::remove(path + QStringLiteral(".bad"));
            testing_support::host::State().logLines.clear();
            open();
            rebuilt();
            EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bad")));
            EXPECT_TRUE(testing_support::host::State().logLines.isEmpty());
        }
    }
    std::optional<testing_support::ScopedProgramDir> dir_;
};

TEST_F(StoreFiles, DamagedMetadataFileIsSetAsideAndRebuiltFromTheFundList)
{
    const QString path = Folder() + QLatin1String(TDataStoreLocalMetedataManager::kFileName);
    std::optional<TDataStoreLocalMetedataManager> m;
    m.emplace();
    m->Prepare();
    const size_t items = CacheFundDates().size() * 3;
    ASSERT_EQ(m->Items().size(), items);
    // The manager is gone before Check overwrites its file, as at the end of a run.
    m.reset();
    Check(
        path,
        [&] {
            // A new manager stands for a new start of the program, since a second Prepare on the
            // same one does nothing.
            m.reset();
            m.emplace();
            m->Prepare();
        },
        [&] {
            EXPECT_TRUE(m->IsFileValid());
            EXPECT_EQ(m->Items().size(), items);
            // The date of the first type 3 item equals the first fund's, which shows the rebuilt
            // items were filled from the fund list and not merely counted.
            EXPECT_EQ(m->GetItemsOfType(3)[0]->l_init_date, CacheFundDates()[0].second);
        });
}

TEST_F(StoreFiles, DamagedPositionFileIsSetAsideAndMadeEmptyForTheNextLoad)
{
    std::optional<TUnitStockLocalService> s;
    // Constructing the service is enough to create the day file, so it can be read by Check
    // straight afterwards; the open step below relies on the same thing.
    s.emplace();
    const QString path = s->FilePath();
    s.reset();
    Check(
        path, [&] { s.reset(); s.emplace(); },
        [&] {
            EXPECT_TRUE(s->CheckDataFile());
            // Nothing is ever saved in this test, so the sound file has no records either and the
            // count is zero after the damage and after the second start alike.
            EXPECT_EQ(s->Table().RecordCount(), 0);
        });
}

}  // namespace
