// The fax forms of open-fund instructions against the demo back office: the check lines, the
// template a form takes, and the documents made, joined and read back through the DOCX layer.

#include "bank/frame/dealgrid.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/syspublic.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/forms/tests/zipreader.h"
#include "framework/ui/forms/worddocument.h"
#include "instructions/engine/tests/instrengdesk.h"
#include "otc/openfund/faxdocuments.h"
#include "otc/openfund/keygen.h"
#include "otc/openfund/openfundtradeapply.h"
#include "testing/hostexports.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "framework/ui/controls/datagrid.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace otc;
using testing_support::RefuseBoxesDuring;

namespace {

// The main text of a document as one string, paragraphs and cells by "\n".
QString TextOf(const QString& File)
{
    TWordDocument d;
    d.Open(File);
    QStringList out;
    for (const TWordBlock& b : d.Blocks()) {
        if (!b.IsTable)
            out << b.Text;
        // A table row becomes one line with its cells joined by "|", the form in which the tests
        // below look for boxes and labelled cells.
        for (const QStringList& row : b.Rows)
            out << row.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

// Gives each test the demo back office with its template, stamp and seal paths pointed at a
// private temporary folder, so forms can be written and deleted there while the shipped templates
// stay untouched. Instr supplies the instructions the tests print.
class FaxForms : public EngineDesk {
protected:
    // The order matters: the base desk first, then the table changes, then the acting operator,
    // and the cache reload last so that it sees the changed rows.
    void SetUp() override
    {
        EngineDesk::SetUp();
        ASSERT_TRUE(dir_.isValid());
        // The shipped templates, copied where the forms may be written.
        const QDir shipped(QCoreApplication::applicationDirPath() + QStringLiteral("/templates/openfundfax"));
        for (const QString& f : shipped.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(shipped.filePath(f), dir_.filePath(f))) << f.toStdString();
        // Only the folder part of the stored path is replaced, so the file names from the demo
        // data stay in force.
        bo_.exec(QStringLiteral("update tinterfacepath set vc_path = replace(vc_path, 'templates/openfundfax', '%1') "
                                "where c_interface_type = '8'")
                     .arg(dir_.path()));
        bo_.exec(QStringLiteral("update tissuer set vc_pre_stamp = replace(vc_pre_stamp, 'templates/openfundfax', '%1'), "
                                "vc_transactor_stamp = replace(vc_transactor_stamp, 'templates/openfundfax', '%1')")
                     .arg(dir_.path()));
        bo_.exec(QStringLiteral("update tseal set vc_seal_path = replace(vc_seal_path, 'templates/openfundfax', '%1')")
                     .arg(dir_.path()));
        // Operator 2 is the one ActAs takes on below. The change has to come before the reload,
        // since topmenurights is among the cached tables.
        bo_.exec(QStringLiteral("update topmenurights set vc_menu_rights = '123' where l_operator_no = 2 and "
                                "vc_menu_no = '1625'"));
        // Statements that reach the host's SQL hook are run at once against the demo database, and
        // 0 reports success. An exception from ExecSQL is not turned into a code.
        testing_support::host::State().sqlRunner = [](const QString& Sql) {
            TKwDataSet q;
            q.SetSyncReq(true);
            q.SetSQLText(Sql);
            q.ExecSQL();
            return 0;
        };
        ActAs(QStringLiteral("2"));
        RefreshMemStore(QStringLiteral("tcombi,tasset,tfundinfo,toperator,tdictionary,tsysparameter,tmarketinfo,"
                                       "topmenurights,toperconfigure,tentrustdirection,tstockinfo,tstocktype,"
                                       "tunitstock,tcurrencyinfo,totcdeskconfig"));
    }
    void TearDown() override
    {
        // The hook sits in shared state that outlives the fixture, so it is cleared before the
        // base desk is taken down.
        testing_support::host::State().sqlRunner = nullptr;
        EngineDesk::TearDown();
    }
    // The selected instruction as the window hands it over.
    TInstr Instr(const char* No)
    {
        // Reads each column of the instruction with a query of its own, so changes a test made
        // earlier are picked up. CanOperate is set to true whatever the data say; tests for a
        // missing right switch it off. RevokedApplyNo is left for the cancellation test to fill.
        const QString no = QLatin1String(No);
        const auto v = [&](const char* Column) {
            return Scalar(QStringLiteral("select %1 from tinstructionstock where l_daily_instruction_no = %2")
                              .arg(QLatin1String(Column), no));
        };
        TInstr in;
        in.InstrNo = no;
        in.ModifyIndex = v("l_index_daily_modify");
        in.FundId = v("l_fund_id");
        in.CombiId = v("l_basecombi_id");
        in.InterCode = v("vc_inter_code");
        in.InstrDate = v("l_date");
        in.CanOperate = true;
        in.Balance = v("en_balance").toDouble();
        in.Direction = v("c_entrust_direction");
        in.ExecStatus = v("c_entrust_execute_status");
        return in;
    }
    // The folder and everything made in it go away with the fixture object, after TearDown.
    QTemporaryDir dir_;
};

TEST_F(FaxForms, CheckLinesSayWhatAFormLacks)
{
    // Head leaves out the fund and combination ids, which are taken from the instruction when the
    // expected text is built. Fields counts the parts separated by "^".
    struct Case {
        const char* Name;
        const char* Setup;
        const char* No;
        bool CanOperate;
        const char* Head;  // part 1 from the message on
        int Fields;
        const char* Contains;  // in the rest of the line
    };
    // Missing items are listed with a comma after each one, and the agent's items follow an
    // underscore: with only those missing the list starts with "_", and without them there is no
    // underscore. The digit opening the second part is 1 for a complete form, 2 without the right
    // and 0 over the limit.
    const Case cases[] = {
        {"complete", "", "107101", true, "可以直接打印|0|X", 4, "^1|107101|1|^MC10000001|恒远稳健增长混合^"},
        {"no right: parts 1 and 2 only", "", "107101", false,
         "没有操作这条指令的账户组合权限或指令执行人不是本人或指令状态不为有效！|1|X", 2, "^2|107101|1|"},
        {"the agent's items after \"_\"",
         "update tissuer set vc_transactor_phone = '', vc_transactor_fax = '' where l_issuer_id = 9102", "107101", true,
         "以下信息不全:_经办人电话,经办人传真,|2|1", 4, ""},
        {"the trade account alone", "update tfundaccount set vc_trade_account = '' where vc_fund_account = 'MC10000001'",
         "107101", true, "以下信息不全:交易账号,|0|1", 4, ""},
        {"the company's items first",
         "update tissuer set vc_linkman = '', vc_fax = '' where l_issuer_id = 9102; "
         "update tfundaccount set vc_id_no = '' where vc_fund_account = 'MC10000001'",
         "107101", true, "以下信息不全:联系人,联系人传真,证件号码,|2|1", 4, ""},
        {"over the day's limit with 60652 \"2\"", "", "107114", true,
         "在账户[MC10000001]上的申购超当日限额[1,000,000.00CNY],不能打印!|1|X", 4, "^0|107114|1|"},
    };
    for (const Case& c : cases) {
        // A setup may hold several statements; they are split at "; " and run one by one.
        if (*c.Setup)
            for (const QString& s : QString::fromUtf8(c.Setup).split(QStringLiteral("; ")))
                bo_.exec(s);
        TInstr in = Instr(c.No);
        in.CanOperate = c.CanOperate;
        QStringList lines;
        // The call answers true even for forms that cannot be printed, so the verdict has to be
        // read from the line.
        EXPECT_TRUE(CheckPrintInstrs({in}, QStringLiteral("0"), lines));
        ASSERT_EQ(lines.size(), 1) << c.Name;
        const QString line = lines.first();
        // The first part must match exactly, while the rest is only searched for the expected
        // piece.
        EXPECT_EQ(line.section(QLatin1Char('^'), 0, 0),
                  in.FundId + QLatin1Char('|') + in.CombiId + QLatin1Char('|') + QString::fromUtf8(c.Head))
            << c.Name << ": " << line.toStdString();
        EXPECT_EQ(line.count(QLatin1Char('^')) + 1, c.Fields) << c.Name;
        EXPECT_TRUE(line.contains(QString::fromUtf8(c.Contains))) << c.Name << ": " << line.toStdString();
        // Each case from the demo as seeded.
        bo_.exec(QStringLiteral("update tissuer set vc_linkman = '吴磊', vc_fax = '0755-80005679', "
                                "vc_transactor_phone = '021-50001111', vc_transactor_fax = '021-50001112' where "
                                "l_issuer_id = 9102"));
        // Puts back the account fields that two of the cases blank, so no case depends on the one
        // before it.
        bo_.exec(QStringLiteral("update tfundaccount set vc_trade_account = 'MCJY0001', vc_id_no = '91310000MA1K001' "
                                "where vc_fund_account = 'MC10000001' and l_fund_id = 1"));
    }
    // A cancellation refused for its right names the dividend setting.
    TInstr in = Instr("107101");
    // The same instruction and the same missing right as in the second case, but with kind "1" the
    // message has a different wording.
    in.CanOperate = false;
    QStringList lines;
    // value(0) yields an empty text if no line came back, so the check fails without a crash.
    CheckPrintInstrs({in}, QStringLiteral("1"), lines);
    EXPECT_TRUE(lines.value(0).contains(QStringLiteral("指令执行人不是本人或指令委托方向为分红设置！")));
}

TEST_F(FaxForms, TemplatesByMarketIssuerAndFallback)
{
    // Empty files are enough here, because the test compares only the path that is chosen and
    // opens no template.
    for (const char* f : {"申购申请交易.dotx", "明川申购申请交易.dotx", "撤销申购_境外.dotx", "申购申请交易_境外.dotx"})
        QFile(dir_.filePath(QString::fromUtf8(f))).open(QIODevice::WriteOnly);
    struct Case {
        const char* Name;
        const char* Path;
        const char* Kind;
        const char* Direction;
        const char* Market;
        const char* Issuer;
        const char* Found;  // empty: none
    };
    // The marker #ISSUERNAME is replaced by the issuer's name if that file exists and dropped
    // otherwise: with 明川 the name becomes "明川申购申请交易.dotx", with 青松 it falls back to "申购申请交易.dotx".
    // For market "8" the suffix "_境外" goes before the extension. An overseas cancellation takes
    // its name from the direction, so "撤销交易.dotx" becomes "撤销申购_境外.dotx" for "p" and
    // "撤销赎回_境外.dotx" for "q".
    const Case cases[] = {
        {"without the marker: as it stands", "申购申请交易.dotx", "0", "p", "6", "明川", "申购申请交易.dotx"},
        {"the issuer's own", "#ISSUERNAME申购申请交易.dotx", "0", "p", "6", "明川", "明川申购申请交易.dotx"},
        {"else the common one", "#ISSUERNAME申购申请交易.dotx", "0", "p", "6", "青松", "申购申请交易.dotx"},
        {"no issuer: the marker stays", "#ISSUERNAME申购申请交易.dotx", "0", "p", "6", "", ""},
        {"overseas application", "申购申请交易.dotx", "0", "D", "8", "明川", "申购申请交易_境外.dotx"},
        {"overseas cancellation of a subscription", "撤销交易.dotx", "1", "p", "8", "", "撤销申购_境外.dotx"},
        {"overseas cancellation of a redemption", "撤销交易.dotx", "1", "q", "8", "", "撤销赎回_境外.dotx"},
        {"overseas switch: no such form", "转换.dotx", "0", "E", "8", "", ""},
    };
    for (const Case& c : cases) {
        // The cases pass false as the last argument; the call after the loop leaves it out and is
        // expected to raise a box for the missing file.
        const QString found = FaxTemplatePath(dir_.filePath(QString::fromUtf8(c.Path)), QLatin1String(c.Kind),
                                              QLatin1String(c.Direction), QLatin1String(c.Market),
                                              QString::fromUtf8(c.Issuer), false);
        EXPECT_EQ(found, *c.Found ? dir_.filePath(QString::fromUtf8(c.Found)) : QString()) << c.Name;
    }
    const QStringList boxes = RefuseBoxesDuring([&] {
        FaxTemplatePath(dir_.filePath(QStringLiteral("无此模板.dotx")), QStringLiteral("0"), QStringLiteral("p"),
                        QStringLiteral("6"), QString());
    });
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("模板文件不存在"))) << boxes.first().toStdString();
}

TEST_F(FaxForms, ApplicationFormsJoinedPerCompanyAndReadBack)
{
    // The redemption 107113 is given first on purpose, so the sorting by company shows in the keys
    // below.
    const TPrintBatchInstr batch{Instr("107113"), Instr("107101")};
    QString keys, files, groups;
    // Collects any message box raised during the call; the list must stay empty for two complete
    // forms.
    QStringList boxes = RefuseBoxesDuring([&] {
        MakeFaxDocuments(batch, QStringLiteral("0"), keys, files, QStringLiteral("0"), QStringLiteral("0"), groups);
    });
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    // By fund company: 明川 before 青松.
    EXPECT_EQ(keys, QStringLiteral("107101|1|111^107113|1|111^"));
    EXPECT_EQ(groups, QStringLiteral("|1|2"));
    // The parts of files are separated by "^". The first lists the documents to use, here the
    // batch document and then one per company; after it comes one part per form with its file,
    // security code, date and "111".
    const QStringList sections = files.split(QLatin1Char('^'), Qt::SkipEmptyParts);
    ASSERT_EQ(sections.size(), 3) << files.toStdString();
    const QStringList use = sections.first().split(QLatin1Char('|'));
    ASSERT_EQ(use.size(), 3) << files.toStdString();
    EXPECT_TRUE(use[0].endsWith(QStringLiteral("/faxclient_%1/汇总.docx").arg(GetBusinessDate()))) << use[0].toStdString();
    EXPECT_TRUE(QFileInfo(use[1]).fileName().startsWith(QStringLiteral("明川基金管理有限公司_")));
    EXPECT_TRUE(QFileInfo(use[2]).fileName().startsWith(QStringLiteral("青松基金管理有限公司_")));
    const QString first = sections[1].section(QLatin1Char('|'), 0, 0);
    // The third piece of the name is taken from the file itself, since the test cannot know it
    // beforehand; all other pieces are compared.
    EXPECT_EQ(QFileInfo(first).fileName(),
              QStringLiteral("明川基金管理有限公司_明川稳健债券_%1_恒远稳健增长混合_107101_1_111.docx")
                  .arg(QFileInfo(first).fileName().section(QLatin1Char('_'), 2, 2)));
    EXPECT_EQ(sections[1].section(QLatin1Char('|'), 1), QStringLiteral("270001OF|%1|111").arg(GetBusinessDate()));
    // Print mode keeps only the joined documents.
    EXPECT_FALSE(QFileInfo::exists(first));
    for (const QString& f : use)
        EXPECT_TRUE(QFileInfo::exists(f)) << f.toStdString();

    // The batch document holds both forms, each from its own template, the places filled.
    const QString all = TextOf(use[0]);
    EXPECT_TRUE(all.contains(QStringLiteral("明川基金 申购申请表"))) << "the company's own template";
    EXPECT_TRUE(all.contains(QStringLiteral("基金赎回申请表")));
    EXPECT_TRUE(all.contains(QStringLiteral("致：明川基金管理有限公司  吴磊  电话：0755-80005678")));
    EXPECT_TRUE(all.contains(QStringLiteral("投资者名称|恒远稳健增长混合|组合|")));
    EXPECT_TRUE(all.contains(QStringLiteral("基金账号|MC10000001|交易账号|MCJY0001")));
    // 100,000.00 takes eight boxes, so four blanks and the currency sign fill the other five. The
    // numerals in the next check follow the same layout with a cross in place of the sign.
    EXPECT_TRUE(all.contains(QStringLiteral(" | | | |￥|1|0|0|0|0|0|0|0"))) << "100,000.00 in its boxes";
    EXPECT_TRUE(all.contains(QStringLiteral(" | | | |X|壹|零|零|零|零|零|零|零"))) << "and in capital numerals";
    // 30,000 units take seven boxes with the two decimals, leaving six to cross.
    EXPECT_TRUE(all.contains(QStringLiteral("X|X|X|X|X|X|3|0|0|0|0|0|0"))) << "30,000 units crossed in front";
    EXPECT_TRUE(all.contains(QStringLiteral("经办人|林晓|证件类型|身份证")));
    EXPECT_TRUE(all.contains(kwIntToCDate(GetBusinessDate()))) << "the business date in words";
    EXPECT_TRUE(all.contains(QStringLiteral("第1页 共2页")));
    EXPECT_TRUE(all.contains(QStringLiteral("第2页 共2页")));
    // Places are written as "[bm…" in the templates, so any left over would show up here.
    EXPECT_FALSE(all.contains(QStringLiteral("[bm"))) << "every place of the forms filled";
    // The prefixes were drawn, "A1" and "B1", and kept with the instructions.
    EXPECT_TRUE(all.contains(QStringLiteral("前缀：A1")));
    EXPECT_TRUE(all.contains(QStringLiteral("前缀：B1")));
    // The test keys of the subscription's money and the redemption's units, of the desk's today.
    for (const double keyed : {100000.0, 30000.0}) {
        // The key is computed afresh from the same amount, date and currency and must match the
        // printed one. The check for an empty key is needed because the bare label would otherwise
        // satisfy the search.
        const QString key = TKeyGen().GetTestKey(keyed, testing_support::TestBusinessDate(), QStringLiteral("CNY"));
        ASSERT_FALSE(key.isEmpty());
        EXPECT_TRUE(all.contains(QStringLiteral("密押：") + key)) << keyed << " " << key.toStdString();
    }
    // The same value is expected after the second printing below: stored prefixes are used again
    // and no new one is drawn.
    EXPECT_EQ(Scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 60403")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("select vc_pre_faxkey from tinstructionstock where l_daily_instruction_no = 107113")),
              QStringLiteral("B1"));

    // A second printing, to send: the stored prefixes, the seals on their marks, the row forms
    // kept beside the joined ones, which carry their pictures along.
    MakeFaxDocuments(batch, QStringLiteral("0"), keys, files, QStringLiteral("0"), QStringLiteral("1"), groups);
    EXPECT_EQ(Scalar(QStringLiteral("select vc_value from tsysparameter where l_serial_no = 60403")), QStringLiteral("2"));
    EXPECT_EQ(groups, QStringLiteral("|1|2"));
    // The first form's own file, taken from the second part of files. In contrast to the printing
    // above, it must still exist after the call.
    const QString sent = files.section(QLatin1Char('^'), 1, 1).section(QLatin1Char('|'), 0, 0);
    EXPECT_TRUE(sent.contains(QStringLiteral("/发送申请传真/明川基金管理有限公司_"))) << sent.toStdString();
    EXPECT_TRUE(QFileInfo::exists(sent));
    TWordDocument d;
    d.Open(sent);
    // The order is checked too: each seal picture comes directly after the shape that marks its
    // place.
    EXPECT_EQ(d.Shapes(), (QStringList{QStringLiteral("AutoShape 1"), QStringLiteral("预留印鉴.png"),
                                       QStringLiteral("Rectangle 2"), QStringLiteral("经办人签章.png")}));
    const QString summary = files.section(QLatin1Char('|'), 0, 0);
    // A DOCX file is a ZIP archive, so the pictures can be counted by their folder and the PNG
    // signature without opening the document in a word processor.
    const std::map<QString, QByteArray> joined = ReadZip(summary);
    int media = 0;
    for (const auto& [name, bytes] : joined)
        media += name.startsWith(QLatin1String("word/media/")) && bytes.startsWith("\x89PNG") ? 1 : 0;
    EXPECT_EQ(media, 4) << "two seals a form";
    // at() throws when a part is missing, which fails the test at once.
    const QByteArray main = joined.at(QStringLiteral("word/document.xml"));
    const QByteArray rels = joined.at(QStringLiteral("word/_rels/document.xml.rels"));
    // Each picture reference in the main text names an id that must also stand in the
    // relationships part; a joined document that lost or renamed one side would show an empty
    // picture frame.
    static const QRegularExpression embed(QStringLiteral("r:embed=\"([^\"]+)\""));
    int pictures = 0;
    for (auto it = embed.globalMatch(QString::fromUtf8(main)); it.hasNext(); ++pictures)
        EXPECT_TRUE(rels.contains(("Id=\"" + it.next().captured(1) + "\"").toUtf8()));
    // Makes sure the loop above really saw the pictures; with no reference found it would have
    // passed without checking anything.
    EXPECT_EQ(pictures, 4);
}

TEST_F(FaxForms, CancellationFormsAndTheIncompleteLeftOut)
{
    // 107101 lacks its trade account: only 107113 is made, and alone it is the file to use.
    bo_.exec(QStringLiteral("update tfundaccount set vc_trade_account = '' where vc_fund_account = 'MC10000001'"));
    // Both instructions get a number, but only SQ-2 can appear in the result, because the form of
    // 107101 is not made.
    TInstr a = Instr("107101"), b = Instr("107113");
    a.RevokedApplyNo = QStringLiteral("SQ-1");
    b.RevokedApplyNo = QStringLiteral("SQ-2");
    QString keys, files, groups;
    MakeFaxDocuments({a, b}, QStringLiteral("1"), keys, files, QStringLiteral("0"), QStringLiteral("0"), groups);
    EXPECT_EQ(keys, QStringLiteral("107113|1|111^"));
    const QString made = files.section(QLatin1Char('^'), 0, 0);
    // A single form needs no joined document. The first part is then that form's own path followed
    // by a bare "|", which chopped(1) takes off.
    ASSERT_TRUE(made.endsWith(QLatin1Char('|'))) << files.toStdString();
    const QString file = made.chopped(1);
    EXPECT_TRUE(file.endsWith(QStringLiteral("_107113_1_111_撤销.docx"))) << file.toStdString();
    const QString text = TextOf(file);
    EXPECT_TRUE(text.contains(QStringLiteral("交易撤销申请表")));
    EXPECT_TRUE(text.contains(QStringLiteral("原申请单编号：SQ-2")));
    // The check mark stands behind the redemption, the direction of 107113.
    EXPECT_TRUE(text.contains(QStringLiteral("申购   赎回√ 转换   其他  ")));
    EXPECT_TRUE(text.contains(QStringLiteral("单位：点份 点"))) << text.toStdString();

    // None complete: no document.
    b.CanOperate = false;
    MakeFaxDocuments({a, b}, QStringLiteral("1"), keys, files, QStringLiteral("0"), QStringLiteral("0"), groups);
    // With nothing to print, files holds the word "False" and not an empty text. keys still held
    // 107113 from the call before, so this also shows that it is cleared.
    EXPECT_EQ(files, QStringLiteral("False"));
    EXPECT_TRUE(keys.isEmpty());
}

// The window's print actions: the selection's guards, the cancelled applications' numbers asked
// (one a row, none for an overseas row), and the forms gone once seen.
TEST_F(FaxForms, TheWindowGuardsTheSelectionAndAsksForTheCancelledNumbers)
{
    auto a = std::make_unique<TOpenFundTradeApplyForm>();
    a->resize(1300, 700);
    a->show();
    // Queries again each time because a case may have changed the tables, then adds the rows one
    // by one to an emptied selection. The answer is false if a number was not found, so a case
    // cannot run on a smaller selection unnoticed.
    const auto select = [&](std::initializer_list<const char*> Numbers) {
        a->QueryInstructions();
        const int f = a->kwqryInstr->FieldByName(QStringLiteral("l_daily_instruction_no")).Index();
        auto* s = a->dbgrdhInstr->selectionModel();
        s->clearSelection();
        for (const char* no : Numbers)
            for (int r = 0; r < a->kwqryInstr->RecordCount(); ++r)
                if (a->kwqryInstr->TextAt(r, f).trimmed() == QLatin1String(no))
                    s->setCurrentIndex(a->dsInstr->index(r, f), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return s->selectedRows().size() == int(Numbers.size());
    };
    // Typed and Box together decide how a case runs: a number box or none, followed by a refusing
    // message or by the print view.
    struct Case {
        const char* Name;
        const char* Setup;
        std::initializer_list<const char*> Rows;
        const char* Kind;
        const char* Typed;  // into the number box; nullptr: no box expected
        const char* Box;    // the message after it; empty: the print view opens
        const char* Form;   // the form it shows
    };
    // The order of the cases matters, since a setup is not undone: the second moves 160106OF to
    // market "8", the third relies on that, and the fourth moves it back to "6".
    const Case cases[] = {
        {"one count too few",
         "",
         {"107101", "107113"},
         "1",
         "SQ-1",
         "输入的原撤销交易申请单编号个数与选择的指令数量不符！",
         ""},
        {"two markets at once",
         "update tstockinfo set c_market_no = '8' where vc_inter_code = '160106OF'",
         {"107101", "107113"},
         "0",
         nullptr,
         "一次打印多个传真时不能既包含场外又包含境外场外",
         ""},
        {"an overseas row asks no number and takes its own form",
         "",
         {"107113"},
         "1",
         nullptr,
         "",
         "境外基金赎回撤销申请表"},
        {"one number a row",
         "update tstockinfo set c_market_no = '6' where vc_inter_code = '160106OF'",
         {"107101", "107113"},
         "1",
         "SQ-1,SQ-2",
         "",
         "交易撤销申请表"},
    };
    QString shown;
    for (const Case& c : cases) {
        if (*c.Setup)
            bo_.exec(QString::fromUtf8(c.Setup));
        ASSERT_TRUE(select(c.Rows)) << c.Name;
        QStringList seen;
        shown.clear();
        bool asked = false;
        // Has to be installed before the print view opens, because PrintFaxes does not return
        // while a modal dialog is up. The text is read first, and the queued reject closes the
        // dialog once this handler has returned.
        const auto view = [&] {
            testing_support::WhenModalNamed(QStringLiteral("frmPrintView"), [&](QWidget* d) {
                shown = d->findChild<QWidget*>(QStringLiteral("memoView"))->property("plainText").toString();
                QMetaObject::invokeMethod(d, "reject", Qt::QueuedConnection);
            });
        };
        if (c.Typed) {
            testing_support::WhenModal([&](QWidget* box) {
                // Set only when the box really appears; compared below, it also catches a number
                // box that should have come and did not.
                asked = true;
                auto* number = box->findChild<QLineEdit*>(QStringLiteral("edtValue"));
                ASSERT_TRUE(number);
                number->setText(QLatin1String(c.Typed));
                // The next answer must be prepared before OK is clicked, since the click may lead
                // straight on to the message or the print view.
                if (*c.Box)
                    testing_support::AnswerBoxes(&seen, 1);
                else
                    view();
                box->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            });
        } else if (*c.Box) {
            // Here the printing runs inside the helper that answers the boxes, which is why the
            // condition below leaves this branch out. PrintFaxes thus runs once per case.
            seen = RefuseBoxesDuring([&] { a->PrintFaxes(QLatin1String(c.Kind)); });
        } else {
            view();
        }
        if (c.Typed || !*c.Box)
            a->PrintFaxes(QLatin1String(c.Kind));
        EXPECT_EQ(asked, c.Typed != nullptr) << c.Name;
        if (*c.Box) {
            ASSERT_EQ(seen.size(), 1) << c.Name;
            EXPECT_TRUE(seen.first().contains(QString::fromUtf8(c.Box))) << c.Name << ": " << seen.first().toStdString();
            // A refused print must not have opened the view; shown is cleared at the start of each
            // case.
            EXPECT_TRUE(shown.isEmpty()) << c.Name;
        } else {
            EXPECT_TRUE(shown.contains(QString::fromUtf8(c.Form))) << c.Name << ": " << shown.toStdString();
        }
    }
    // shown still holds the text of the last case, where two rows were given "SQ-1,SQ-2"; each
    // number must have reached a form.
    EXPECT_TRUE(shown.contains(QStringLiteral("原申请单编号：SQ-1")));
    EXPECT_TRUE(shown.contains(QStringLiteral("原申请单编号：SQ-2")));
    // Seen, the forms are gone: only the day's folders stay.
    QStringList left;
    // Searches the subfolders as well, since the forms are written into folders of the day. Only
    // documents count: the templates end in .dotx and are not matched.
    for (QDirIterator it(dir_.path(), {QStringLiteral("*.docx")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        left << it.next();
    EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
