/*
 * Produces two codes for fax instructions: a short prefix of a letter and a digit, and a numeric
 * test key. The prefix is read from the instruction's row or, when that is blank, drawn from a
 * shared counter in the system parameters, then turned into letter and digit and saved on the row
 * so later calls reuse it. The test key is separate: weights loaded from the desk configuration
 * are combined with amount, date and currency by a calculation that touches no database. Both
 * routes report missing settings in a message box and return an empty string.
 */
#include "otc/openfund/keygen.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <cmath>

namespace otc {

namespace {

// The block commits its own work; on an error it rolls back and raises again, so the failure still
// reaches the C++ catch.
const char* const kBlockEnd = " commit; exception when others then rollback; raise; end;";

QList<qint64> Numbers(const QString& Text)
{
    // The weights are used by position, so one unreadable item empties the whole list instead of
    // shifting those after it.
    QList<qint64> out;
    for (const QString& item : Text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 v = item.trimmed().toLongLong(&ok);
        if (!ok)
            return {};
        out << v;
    }
    return out;
}

}  // namespace

QString TKeyGen::PrefixOfCount(qint64 Count)
{
    // The second modulo folds negative counts into 0 to 175. The letter changes fastest: 0 gives
    // A1, 21 V1, 22 A2, 175 V8, and 176 starts again at A1.
    const qint64 n = ((Count % 176) + 176) % 176;
    return QString(QChar(char16_t(65 + n % 22))) + QString::number(n / 22 + 1);
}

QString TKeyGen::GetPrefixNum(int InstrNo, int ModifyIndex)
{
    QString prefix;
    {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("select nvl(vc_pre_faxkey, '') from tinstructionstock where l_daily_instruction_no = "
                                    ":no and l_index_daily_modify = :modify"));
        q.ParamByName(QStringLiteral("no")).Value = InstrNo;
        q.ParamByName(QStringLiteral("modify")).Value = ModifyIndex;
        q.Open();
        if (!q.IsEmpty())
            prefix = q.Fields(0).AsString().trimmed();
    }
    if (prefix.isEmpty()) {
        // The counter is raised and its old value read in one block: two stations drawing at once
        // get two values.
        TKwDataSet q;
        q.SetSyncReq(true);
        // With a counter of 41 this returns 41 and leaves 42. A blank value is not raised and
        // comes back empty, which is reported below.
        q.SetSQLText(QStringLiteral("begin select trim(vc_value) into :drawn from tsysparameter where l_serial_no = 60403; "
                                    "update tsysparameter set vc_value = to_char(to_number(trim(vc_value)) + 1) where "
                                    "l_serial_no = 60403 and length(trim(vc_value)) > 0;") +
                     QLatin1String(kBlockEnd));
        TKwParam& drawn = q.ParamByName(QStringLiteral("drawn"));
        drawn.ParamType = ptOutput;
        drawn.DataType = kwfield::ftString;
        try {
            q.ExecSQL();
        } catch (const std::exception& e) {
            ShowMessageBox(QStringLiteral("更新境外开基发送传真次数失败；") + QString::fromUtf8(e.what()),
                           QStringLiteral("提示"));
            ShowMessageBox(QStringLiteral("生成前缀失败"), QStringLiteral("提示"));
            return QString();
        }
        const QString count = q.ParamByName(QStringLiteral("drawn")).Value.toString().trimmed();
        if (count.isEmpty()) {
            ShowMessageBox(QStringLiteral("没有维护系统参数60403"), QStringLiteral("提示"));
            ShowMessageBox(QStringLiteral("生成前缀失败"), QStringLiteral("提示"));
            return QString();
        }
        prefix = count;
    }
    bool integer = false;
    const qint64 n = prefix.toLongLong(&integer);
    // A stored prefix such as B2 is not a number and is returned unchanged. A bare number, stored
    // or just drawn, is converted: 23 becomes B2.
    if (!integer)
        return prefix;
    prefix = PrefixOfCount(n);
    // A failed save is only reported; the caller still gets the prefix.
    try {
        TKwDataSet q;
        q.SetSyncReq(true);
        q.SetSQLText(QStringLiteral("update tinstructionstock set vc_pre_faxkey = :prefix where l_daily_instruction_no = "
                                    ":no and l_index_daily_modify = :modify"));
        q.ParamByName(QStringLiteral("prefix")).Value = prefix;
        q.ParamByName(QStringLiteral("no")).Value = InstrNo;
        q.ParamByName(QStringLiteral("modify")).Value = ModifyIndex;
        q.ExecSQL();
    } catch (const std::exception& e) {
        ShowMessageBox(QString::fromUtf8(e.what()), QStringLiteral("提示"));
    }
    return prefix;
}

// The key is the base plus weighted amount digits, date parts and currency letters; unusable input
// gives an empty string.
QString TKeyGen::TestKeyOf(const TKeyTables& Tables, double Amount, const QDate& Day, const QString& Currency)
{
    const QString code = Currency.trimmed().toUpper();
    if (!Tables.Complete() || !Day.isValid() || code.size() != 3)
        return QString();
    // Sign and fraction are dropped, so -120.75 counts as 120.
    const QString digits = QString::number(static_cast<qulonglong>(std::floor(std::fabs(Amount))));
    if (digits.size() > Tables.Amount.size())
        return QString();
    qint64 key = Tables.Base;
    // Weights run from the units upwards: 120 adds 0, 2 and 1 times the first three.
    for (int i = 0; i < digits.size(); ++i)
        key += qint64(digits.at(digits.size() - 1 - i).digitValue()) * Tables.Amount[i];
    // Monday counts as 1 and Sunday as 7; the year does not enter the key.
    key += Day.dayOfWeek() * Tables.Date[0] + Day.day() * Tables.Date[1] + Day.month() * Tables.Date[2];
    for (int i = 0; i < 3; ++i) {
        const QChar c = code.at(i);
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return QString();
        // A counts as 1, so USD weighs in as 21, 19 and 4.
        key += (c.unicode() - 'A' + 1) * Tables.Currency[i];
    }
    return QString::number(key);
}

QString TKeyGen::GetTestKey(double Amount, const QDate& Day, const QString& Currency)
{
    TKeyTables tables;
    TKwDataSet q;
    q.SetSyncReq(true);
    q.SetSQLText(QStringLiteral("select vc_config_key, vc_config_value from totcdeskconfig where vc_config_key in "
                                "('FaxTestKeyBase', 'FaxTestKeyAmountWeights', 'FaxTestKeyDateWeights', "
                                "'FaxTestKeyCurrencyWeights')"));
    q.Open();
    bool base = false;
    for (q.First(); !q.Eof(); q.Next()) {
        const QString key = q.Fields(0).AsString().trimmed(), value = q.Fields(1).AsString().trimmed();
        if (key == QLatin1String("FaxTestKeyBase"))
            tables.Base = value.toLongLong(&base);
        else if (key == QLatin1String("FaxTestKeyAmountWeights"))
            tables.Amount = Numbers(value);
        else if (key == QLatin1String("FaxTestKeyDateWeights"))
            tables.Date = Numbers(value);
        else
            tables.Currency = Numbers(value);
    }
    // The flag tells a base of 0 that was configured from one that is missing or unreadable.
    if (!base || !tables.Complete()) {
        ShowMessageBox(QStringLiteral("没有维护传真密押的基数和权重"), QStringLiteral("提示"));
        return QString();
    }
    return TestKeyOf(tables, Amount, Day, Currency);
}

}  // namespace otc
