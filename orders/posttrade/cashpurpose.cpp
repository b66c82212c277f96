/*
 * Finds the best-ranked purpose template and fills its tags with names looked up in the database
 * and values handed in by the caller. GetPurpose first asks for the template and the names in one
 * joined statement; if that fails, it falls back to GetPurposeTag and LookUpOneByOne, which send
 * separate statements. All of them reopen the same dataset, so values must be copied out before
 * the next Open. Both callbacks have to be set before either public method is called.
 */
#include "orders/posttrade/cashpurpose.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdataset.h"

#include <exception>

namespace orders {

namespace {

// A KwError hands over its text as a QString; for other exceptions what() is read as UTF-8.
QString ErrorText(const std::exception& e)
{
    if (const auto* k = dynamic_cast<const KwError*>(&e))
        return k->message();
    return QString::fromUtf8(e.what());
}

// The matching templates, best first; Columns (", …") adds to each row.
QString PurposeTagSql(int BusinFlag, const QString& Dvp, const QString& BusinClass, const QString& InterCode,
                      const QString& EntrustDirection, const QString& Columns)
{
    // A zero flag or an exclamation mark in a template column matches everything and earns no
    // weight. Each weight exceeds the sum of those below it, so a template that names only the
    // business class (16) beats one that names direction, security and c_dvp (8 + 4 + 2 = 14). The
    // number is filled in first; the five texts then go in together in one pass, so a percent sign
    // followed by a digit inside a value is not taken for a placeholder.
    return QStringLiteral("select vc_purpose, (case when l_busin_flag <> 0 then 32 else 0 end + "
                          "case when c_busin_class <> '!' then 16 else 0 end + "
                          "case when c_entrust_direction <> '!' then 8 else 0 end + "
                          "case when vc_inter_code <> '!' then 4 else 0 end + "
                          "case when c_dvp <> '!' then 2 else 0 end) l_weight%6 from tcashpurpose "
                          "where (l_busin_flag = 0 or l_busin_flag = %1) and (c_busin_class = '!' or c_busin_class = %2) "
                          "and (c_entrust_direction = '!' or c_entrust_direction = %3) "
                          "and (vc_inter_code = '!' or vc_inter_code = %4) and (c_dvp = '!' or c_dvp = %5) "
                          "order by l_weight desc")
        .arg(BusinFlag)
        .arg(QuotedSql(BusinClass), QuotedSql(EntrustDirection), QuotedSql(InterCode), QuotedSql(Dvp), Columns);
}

// The four statements the tags need, each as one column of the template's row.
QString StockSql(const QString& InterCode)
{
    return QStringLiteral("select VC_REPORT_CODE, vc_stock_name from tstockinfo where vc_inter_code = %1")
        .arg(QuotedSql(InterCode));
}

QString DirectionSql(const QString& EntrustDirection)
{
    // The back office keeps one direction table for every market.
    return QStringLiteral(
               "select vc_direction_name vc_entrustdir_name from tentrustdirection where c_entrust_direction = %1")
        .arg(QuotedSql(EntrustDirection));
}

QString FundSql(qlonglong FundId)
{
    return QStringLiteral("select vc_fund_name from tfundinfo where l_fund_id = %1").arg(FundId);
}

QString ClassSql(const QString& BusinClass)
{
    return QStringLiteral("select vc_item_name from tdictionary where l_dictionary_no = 40396 and c_lemma_item = %1")
        .arg(QuotedSql(BusinClass));
}

// Only a number goes into the statement.
bool FundNumber(const TCashPurposeTag& Tag, qlonglong& Fund)
{
    bool number = false;
    // Blanks around the number are accepted, but empty text or 12a gives false, and Fund must then
    // not be used.
    Fund = Tag.FundId.trimmed().toLongLong(&number);
    return number;
}

QString FundNumberError(const TCashPurposeTag& Tag)
{
    return QStringLiteral("基金编号[%1]不是数字").arg(Tag.FundId);
}

}  // namespace

// Used on the template before its tags are filled, so the inserted values keep their own letter
// case. Unlike QString::toUpper it leaves letters outside a-z alone, full-width ones included.
QString AsciiUpper(const QString& Text)
{
    QString t = Text;
    for (QChar& c : t)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    return t;
}

// Text without the tag comes back unchanged. Later occurrences stay: #AMOUNT/#AMOUNT with the
// value 5 becomes 5/#AMOUNT.
QString ReplaceFirstTag(const QString& Text, const QString& Tag, const QString& Value)
{
    const qsizetype at = Text.indexOf(Tag, 0, Qt::CaseInsensitive);
    if (at < 0)
        return Text;
    QString t = Text;
    return t.replace(at, Tag.size(), Value);
}

// The dataset is not owned: nothing here deletes it, so it must outlive this object.
TCashPurposeBase::TCashPurposeBase(TKwDataSet* DataSet) : data_(DataSet)
{
    if (!data_)
        throw KwError(QStringLiteral("DataSetArr未创建"));
}

void TCashPurposeBase::Open(const QString& Sql)
{
    if (!OnOpenQuery)
        throw KwError(QStringLiteral("OnOpenQuery接口没有实现,无法执行sql！"));
    OnOpenQuery(Sql, data_);
}

// Throws when no log callback is set. The catch blocks below log too, so that error leaves
// GetPurposeTag and GetPurpose, whereas a missing query callback ends up as a logged failure.
void TCashPurposeBase::Log(const QString& Text)
{
    if (!OnWriteLog)
        throw KwError(QStringLiteral("OnWriteLog接口没有实现，无法执行写日志!"));
    OnWriteLog(5, Text);
}

// No row is not an error: it gives an empty text, and the tag is later replaced by nothing.
QString TCashPurposeBase::Lookup(const QString& Sql, const QString& Field)
{
    Open(Sql);
    return data_->IsEmpty() ? QString() : data_->FieldByName(Field).AsString();
}

void TCashPurposeBase::LookUpOneByOne(const QString& InterCode, const QString& EntrustDirection, const TCashPurposeTag& Tag,
                                      const QString& BusinClass, QString& ReportCode, QString& StockName,
                                      QString& DirectionName, QString& FundName, QString& ClassDictName)
{
    // Each look-up has its own try block, so an error in one is logged and the next still runs.
    try {
        Open(StockSql(InterCode));
        if (!data_->IsEmpty()) {
            ReportCode = data_->FieldByName(QStringLiteral("VC_REPORT_CODE")).AsString();
            StockName = data_->FieldByName(QStringLiteral("vc_stock_name")).AsString();
        }
        Log(QStringLiteral("查询证券内码%1的证券代码为:%2，证券名称为%3").arg(InterCode, ReportCode, StockName));
    } catch (const std::exception& e) {
        // Clears both, because the code may already have been read when the name failed.
        ReportCode.clear(), StockName.clear();
        Log(QStringLiteral("取股票代码和名称出错:%1").arg(ErrorText(e)));
    }
    try {
        DirectionName = Lookup(DirectionSql(EntrustDirection), QStringLiteral("vc_entrustdir_name"));
        Log(QStringLiteral("查询的委托方向名称为:%1").arg(DirectionName));
    } catch (const std::exception& e) {
        DirectionName.clear();
        Log(QStringLiteral("取委托方向出错:%1").arg(ErrorText(e)));
    }
    try {
        qlonglong fund = 0;
        // Thrown inside the try so that a bad fund number takes the same path as a failed query:
        // empty name, one log line.
        if (!FundNumber(Tag, fund))
            throw KwError(FundNumberError(Tag));
        FundName = Lookup(FundSql(fund), QStringLiteral("vc_fund_name"));
        Log(QStringLiteral("查询的基金名称为:%1").arg(FundName));
    } catch (const std::exception& e) {
        FundName.clear();
        Log(QStringLiteral("取基金名称出错:%1").arg(ErrorText(e)));
    }
    try {
        ClassDictName = Lookup(ClassSql(BusinClass), QStringLiteral("vc_item_name"));
        Log(QStringLiteral("查询的业务分类名称为:%1").arg(ClassDictName));
    } catch (const std::exception& e) {
        ClassDictName.clear();
        Log(QStringLiteral("取业务类别名称出错:%1").arg(ErrorText(e)));
    }
}

// False means either that no template matches or that the query failed; only the second writes an
// error line to the log. Template is empty in both cases.
bool TCashPurposeBase::GetPurposeTag(QString& Template, int BusinFlag, const QString& Dvp, const QString& BusinClass,
                                     const QString& InterCode, const QString& EntrustDirection)
{
    Template.clear();
    const QString sql = PurposeTagSql(BusinFlag, Dvp, BusinClass, InterCode, EntrustDirection, QString());
    try {
        Log(QStringLiteral("取存款用途标签的的sql：%1").arg(sql));
        Open(sql);
        if (data_->IsEmpty())
            return false;
        data_->First();
        Template = AsciiUpper(data_->FieldByName(QStringLiteral("vc_purpose")).AsString());
        Log(QStringLiteral("从Tcashpurpose表中取得的带有标签的用途为：%1").arg(Template));
        return true;
    } catch (const std::exception& e) {
        Template.clear();
        Log(QStringLiteral("GetPurposeTag error:") + ErrorText(e));
        return false;
    }
}

int TCashPurposeBase::GetPurpose(QString& Purpose, int BusinFlag, const QString& Dvp, const TCashPurposeTag& Tag,
                                 const QString& BusinClass, const QString& InterCode, const QString& EntrustDirection)
{
    Purpose.clear();
    QString text, reportCode, stockName, directionName, fundName, classDictName;
    // The template and its look-ups in one trip; when that statement fails, each is asked on
    // its own, so that a failing look-up empties only its own tag.
    qlonglong fund = 0;
    const bool fundNumber = FundNumber(Tag, fund);
    // Each name is a scalar subselect, so a name that is not found gives null instead of losing
    // the template row. A subselect that finds several rows is an error in standard SQL and fails
    // the whole statement; the separate look-ups then take the first row. For a fund id that is no
    // number, null keeps the vc_fund_name column in place for the read below.
    const QString lookUps = QStringLiteral(
                                ", (select VC_REPORT_CODE from tstockinfo where vc_inter_code = %1) vc_report_code, "
                                "(select vc_stock_name from tstockinfo where vc_inter_code = %1) vc_stock_name, (%2) "
                                "vc_entrustdir_name, %3 vc_fund_name, (%4) vc_item_name")
                                .arg(QuotedSql(InterCode), DirectionSql(EntrustDirection),
                                     fundNumber ? QLatin1Char('(') + FundSql(fund) + QLatin1Char(')')
                                                : QStringLiteral("null"),
                                     ClassSql(BusinClass));
    const QString sql = PurposeTagSql(BusinFlag, Dvp, BusinClass, InterCode, EntrustDirection, lookUps);
    bool joined = false;
    try {
        Log(QStringLiteral("取存款用途标签的的sql：%1").arg(sql));
        Open(sql);
        joined = true;
    } catch (const std::exception&) {
        // Not joined: no purpose from the joined tables.
    }
    // These reads stand outside the try, so an exception here reaches the caller and does not
    // start the fallback.
    if (joined) {
        // An empty result is final: the fallback uses the same conditions and would match nothing
        // either.
        if (data_->IsEmpty())
            return 0;
        data_->First();
        const auto field = [this](const char* Name) { return data_->FieldByName(QLatin1String(Name)).AsString(); };
        text = AsciiUpper(field("vc_purpose"));
        Log(QStringLiteral("从Tcashpurpose表中取得的带有标签的用途为：%1").arg(text));
        reportCode = field("vc_report_code");
        stockName = field("vc_stock_name");
        Log(QStringLiteral("查询证券内码%1的证券代码为:%2，证券名称为%3").arg(InterCode, reportCode, stockName));
        directionName = field("vc_entrustdir_name");
        Log(QStringLiteral("查询的委托方向名称为:%1").arg(directionName));
        fundName = field("vc_fund_name");
        Log(fundNumber ? QStringLiteral("查询的基金名称为:%1").arg(fundName)
                       : QStringLiteral("取基金名称出错:%1").arg(FundNumberError(Tag)));
        classDictName = field("vc_item_name");
        Log(QStringLiteral("查询的业务分类名称为:%1").arg(classDictName));
    } else if (!GetPurposeTag(text, BusinFlag, Dvp, BusinClass, InterCode, EntrustDirection)) {
        return 0;
    } else {
        LookUpOneByOne(InterCode, EntrustDirection, Tag, BusinClass, reportCode, stockName, directionName, fundName,
                       classDictName);
    }

    const std::pair<const char*, QString> tags[] = {
        {"#STOCKNAME", stockName},
        {"#ENTRUSTDIR", directionName},
        {"#FUNDNAME", fundName},
        {"#REPORTCODE", reportCode},
        {"#BUSINCLASS", classDictName},
        {"#DEPOSITRATE", Tag.Rate},
        {"#LIMITTIME", Tag.LimitTime},
        {"#AMOUNT", Tag.Amount},
        {"#HGDAYS", Tag.HgDays},
        {"#HGRATE", Tag.Rate},
        {"#BONDTGACC", Tag.BondTrusteeAccount},
    };
    // Tags are filled in array order, each searched for in the text the earlier ones left. No tag
    // is the beginning of another; a new one that starts with an existing tag's full text must
    // stand before it, or the shorter one would replace part of it.
    for (const auto& [tag, value] : tags)
        text = ReplaceFirstTag(text, QLatin1String(tag), value);
    Purpose = text;
    Log(QStringLiteral("标签替换后的还款用途为：%1").arg(Purpose));
    return 1;
}

}  // namespace orders
