#include "backoffice/gate/tests/gatetestdb.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace gatetest {

TestDb::TestDb()
{
    clock.now = [] { return QDateTime(QDate(2026, 3, 5), QTime(9, 8, 7)); };
    sqlite3_open(":memory:", &db_);
    gate::RegisterOracleFunctions(db_, &clock);
    for (const char* folder : {"/backoffice/schema", "/backoffice/seed/demo"}) {
        const QDir dir(QStringLiteral(TARN_SOURCE_DIR) + QString::fromLatin1(folder));
        for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile file(f.filePath());
            file.open(QIODevice::ReadOnly);
            exec(QString::fromUtf8(file.readAll()));
        }
    }
    // Fixed business date and a calendar of 2026 whatever day the tests run.
    exec(QStringLiteral("update tsysteminfo set l_init_date = 20260305; update tfundinfo set l_business_date = 20260305;"
                        "delete from TTradeDate; delete from TMarketTradeDay;"
                        "with recursive d(day) as (select '2026-01-01' union all select date(day, '+1 day') from d where day < '2026-12-31')"
                        " insert into TTradeDate select cast(strftime('%Y%m%d', day) as integer),"
                        " case when strftime('%w', day) in ('0', '6') then '0' else '1' end from d;"
                        "insert into TMarketTradeDay select '00', l_date, c_trade_date from TTradeDate;"));
}

TestDb::~TestDb() { sqlite3_close(db_); }

void TestDb::exec(const QString& sql) const
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "") << "\n" << sql.left(300).toStdString();
    sqlite3_free(err);
}

std::vector<QStringList> TestDb::rows(const QString& sql) const
{
    std::vector<QStringList> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db_) << "\n" << sql.toStdString();
        return out;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            row << (sqlite3_column_type(stmt, i) == SQLITE_NULL
                        ? QStringLiteral("<null>")
                        : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i))));
        out.push_back(row);
    }
    sqlite3_finalize(stmt);
    return out;
}

}  // namespace gatetest
