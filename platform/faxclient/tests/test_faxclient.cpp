// The HylaFAX back-end over stand-in hylafax-client programs that record their arguments
// and print a captured listing.
#include "platform/faxclient/faxclient.h"

#include "framework/data/common/gbktext.h"
#include "testing/testing.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class HylafaxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        home_.writeFile(QStringLiteral("config/faxclient.ini"),
                        "[FaxClient]\nBackend=hylafax\n[HylaFAX]\nHost=faxhost\nCacheMs=60000\n");
        const QString bin = home_.file(QStringLiteral("fakebin"));
        // Each program appends "name args" to calls.log; faxstat prints listing.txt.
        auto script = [&](const char* name, const QByteArray& body) {
            home_.writeFile(QStringLiteral("fakebin/") + QString::fromLatin1(name),
                            "#!/bin/sh\necho \"" + QByteArray(name) + " $*\" >> \"" +
                                home_.file(QStringLiteral("calls.log")).toUtf8() + "\"\n" + body);
            QFile::setPermissions(home_.file(QStringLiteral("fakebin/") + QString::fromLatin1(name)),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        script("sendfax", "echo 'request id is 42 (group id 42) for host faxhost (1 file)'\n");
        script("faxstat", "cat \"" + home_.file(QStringLiteral("listing.txt")).toUtf8() + "\"\n");
        script("faxrm", "exit 0\n");
        script("faxalter", "exit 0\n");
        oldPath_ = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8() + ":" + oldPath_);
        SetFaxParams(0, "", "tarn");
    }
    void TearDown() override { qputenv("PATH", oldPath_); }

    QStringList calls() const
    {
        QFile f(home_.file(QStringLiteral("calls.log")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    static QString tagFor(const QString& op, const QString& file)
    {
        return QStringLiteral("tarn:S:%1:%2")
            .arg(op, QString::fromLatin1(file.toUtf8().toBase64(QByteArray::Base64UrlEncoding)));
    }
    void listing(const QString& lines) { home_.writeFile(QStringLiteral("listing.txt"), lines.toUtf8()); }
    QString query(const char* fax, const QString& file)
    {
        char* text = nullptr;
        EXPECT_TRUE(QueryFaxStr(fax, GbkEncode(file).constData(), "2", &text));
        const QString out = text ? GbkDecode(QByteArrayView(text)) : QString();
        FreeVarMem(text);
        return out;
    }

    testing_support::ScopedProgramDir home_;
    QByteArray oldPath_;
};

TEST_F(HylafaxTest, SendListDeleteAndRaise)
{
    home_.writeFile(QStringLiteral("docs/报价 单.pdf"), "page");
    const QByteArray path = GbkEncode(home_.file(QStringLiteral("docs/报价 单.pdf")));
    ASSERT_TRUE(SendFax("021-5", path.constData(), "2"));
    const QStringList sent = calls();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0], QStringLiteral("sendfax -h faxhost -n -d 021-5 -i ") +
                           tagFor(QStringLiteral("2"), QStringLiteral("报价 单.pdf")) + QLatin1Char(' ') +
                           home_.file(QStringLiteral("docs/报价 单.pdf")));

    // Header lines and other programs' jobs are passed over; the tag brings operator and file back.
    listing(QStringLiteral("JID|Stat|Dial|Pri|Tag|When|Status\n"
                           "41|D|010-1|127|someone else|10:00|\n"
                           "42|R|021-5|127|%1|10:01|\n")
                .arg(tagFor(QStringLiteral("2"), QStringLiteral("报价 单.pdf"))));
    EXPECT_EQ(query("021-5", QStringLiteral("报价")),
              QStringLiteral("<Count>1</Count><Fax>2||021-5|报价 单.pdf|10:01||发送中|127|||42</Fax>"));
    // One listing serves a whole refresh.
    query("021-5", QStringLiteral("报价"));
    EXPECT_EQ(calls().filter(QStringLiteral("faxstat")).size(), 1);
    EXPECT_EQ(calls().filter(QStringLiteral("faxstat"))[0],
              QStringLiteral("faxstat -h faxhost -O JobFmt: %j|%a|%e|%i|%J|%Y|%s -s -d"));

    ASSERT_TRUE(IncPrior(42));
    EXPECT_EQ(calls().last(), QStringLiteral("faxalter -h faxhost -P 63 42"));
    ASSERT_TRUE(DeleteTask(42));
    EXPECT_EQ(calls().last(), QStringLiteral("faxrm -h faxhost 42"));
}

// The fax dialog keeps the server in [config] hostip: the back-end takes it when its own host is
// empty, and its own when both are there.
TEST_F(HylafaxTest, TheDialogsServerServesWhenTheBackEndNamesNone)
{
    home_.writeFile(QStringLiteral("docs/a.pdf"), "page");
    const QByteArray path = GbkEncode(home_.file(QStringLiteral("docs/a.pdf")));
    const struct {
        const char* ini;
        const char* host;
    } cases[] = {
        {"[FaxClient]\nBackend=hylafax\n[HylaFAX]\nHost=\n[config]\nhostip=10.0.0.9\nhostport=9030\n", "10.0.0.9"},
        {"[FaxClient]\nBackend=hylafax\n[HylaFAX]\nHost=faxhost\n[config]\nhostip=10.0.0.9\n", "faxhost"},
    };
    for (const auto& c : cases) {
        home_.writeFile(QStringLiteral("config/faxclient.ini"), c.ini);
        QFile::remove(home_.file(QStringLiteral("calls.log")));
        SetFaxParams(0, "", "tarn");
        ASSERT_TRUE(SendFax("021-5", path.constData(), "2"));
        ASSERT_EQ(calls().size(), 1);
        EXPECT_TRUE(calls()[0].startsWith(QStringLiteral("sendfax -h ") + QLatin1String(c.host) + QLatin1Char(' ')))
            << calls()[0].toStdString();
    }
}

TEST_F(HylafaxTest, JobStatesMapOntoTheSevenTexts)
{
    const struct {
        char state;
        const char* text;
    } cases[] = {{'P', "未发送"}, {'T', "未发送"},   {'S', "待重发"},   {'B', "已分发"}, {'W', "已分发"},
                 {'R', "发送中"}, {'D', "发送成功"}, {'F', "发送失败"}, {'?', "未发送"}};
    QString lines;
    int job = 100;
    for (const auto& c : cases)
        lines += QStringLiteral("%1|%2|021-%1|127|%3|10:00|\n")
                     .arg(job++)
                     .arg(QChar::fromLatin1(c.state))
                     .arg(tagFor(QStringLiteral("2"), QStringLiteral("a.pdf")));
    listing(lines);
    job = 100;
    for (const auto& c : cases) {
        const QString record = query(QString::number(job).prepend(QStringLiteral("021-")).toLatin1().constData(),
                                     QStringLiteral("a.pdf"));
        EXPECT_TRUE(record.contains(QStringLiteral("|") + QString::fromUtf8(c.text) + QStringLiteral("|")))
            << c.state << " " << record.toStdString();
        ++job;
    }
}

TEST_F(HylafaxTest, MissingProgramsRefuse)
{
    qputenv("PATH", home_.file(QStringLiteral("nothing")).toUtf8());
    home_.writeFile(QStringLiteral("docs/a.pdf"), "page");
    EXPECT_FALSE(SendFax("021-5", home_.file(QStringLiteral("docs/a.pdf")).toUtf8().constData(), "2"));
    EXPECT_FALSE(DeleteTask(42));
}

}  // namespace
