// Interbank deal confirmations against the demo back office: which business has one and from
// which template, the fields filled from the deal orders and pledged bonds (fee cap, a pledged
// list too long for its field, a template without some fields), the output file's guard, the
// plug-in's export as an outside program calls it and the desk's "打印成交单".
#include "otc/settle/dealconfirm.h"

#include "framework/data/query/ovsdb_reg.h"
#include "framework/ui/controls/containers.h"
#include "framework/ui/forms/worddocument.h"
#include "orders/services/views/tests/viewdesk.h"
#include "otc/settle/outoleprint.h"
#include "otc/settle/outsettlemg.h"
#include "testing/modal.h"
#include "testing/testclock.h"
#include "testing/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace otc;

namespace {

class DealConfirm : public ViewDesk {
protected:
    void SetUp() override
    {
        ViewDesk::SetUp();
        ASSERT_TRUE(out_.isValid());
        // The templates the build ships, where the demo's rows point below the program.
        bo_.exec(QStringLiteral("update tinterfacepath set vc_path = replace(vc_path, 'templates/outsettle', '%1') "
                                "where c_interface_type = '8'")
                     .arg(Templates()));
        RefreshMemStore(QStringLiteral("tsysparameter,tdictionary,topmenurights,tbusinflag"));
    }
    static QString Templates() { return QCoreApplication::applicationDirPath() + QStringLiteral("/templates/outsettle"); }
    QString Out(const char* Name) const { return out_.filePath(QString::fromUtf8(Name)); }
    // The saved document's text: paragraphs and table cells, one line each.
    static QString TextOf(const QString& File)
    {
        TWordDocument d;
        d.Open(File);
        QStringList lines;
        for (const TWordBlock& b : d.Blocks()) {
            if (!b.IsTable)
                lines << b.Text;
            for (const QStringList& r : b.Rows)
                lines << r.join(QLatin1Char('|'));
        }
        return lines.join(QLatin1Char('\n'));
    }
    static QString Today() { return QString::number(testing_support::TestBusinessDate().toString(u"yyyyMMdd").toInt()); }
    QTemporaryDir out_;
};

TEST_F(DealConfirm, OnlyInterbankBondTradesAndReposHaveAConfirmation)
{
    struct Case {
        const char* p40503;
        const char* market;
        int flag;
        const char* file;
        int result;
        const char* msg;
    };
    const Case cases[] = {
        {"0", "5", 40901, "a.docx", -1, "未开启银行间下行接口!"},
        {"1", "1", 40901, "a.docx", -1, "打印成交单只支持银行间业务!"},
        {"1", "5", 41000, "a.docx", -1, "该业务不支持打印成交单！"},
        {"1", "5", 41203, "  ", -1, "请传入成交单模版路径！"},
        {"1", "5", 40902, "a.docx", 0, ""},
        {"1", "5", 41204, "a.docx", 0, ""},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("update tsysparameter set vc_value = '%1' where l_serial_no = 40503")
                 .arg(QLatin1String(c.p40503)),
             QStringLiteral("tsysparameter"));
        QString msg;
        EXPECT_EQ(CheckConfirmSupported(QStringLiteral("D1"), QString::fromLatin1(c.market), c.flag, QStringLiteral("1"),
                                        QString::fromLatin1(c.file), msg),
                  c.result)
            << c.flag;
        EXPECT_EQ(msg, QString::fromUtf8(c.msg)) << c.flag;
    }
}

// The subtype by flag and class; the stored path, else the default file below the program.
TEST_F(DealConfirm, TheTemplateComesByFlagAndClass)
{
    struct Case {
        int flag;
        const char* cls;
        const char* subtype;
    };
    const Case cases[] = {{40901, "2", "8"}, {40902, "O", "9"}, {41201, "O", "h"}, {41204, "Z", "j"}, {41201, "2", "6"},
                          {41202, "O", "g"}, {41203, "Z", "i"}, {41203, "2", "7"}, {41000, "2", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(ConfirmTemplateSubtype(c.flag, QString::fromLatin1(c.cls)), QString::fromLatin1(c.subtype)) << c.flag;
        if (*c.subtype) {
            EXPECT_TRUE(QFile::exists(GetConfirmTemplatePath(c.flag, QString::fromLatin1(c.cls)))) << c.flag << c.cls;
        }
    }
    bo_.exec(QStringLiteral("delete from tinterfacepath where c_interface_type = '8' and c_interface_subtype = 'i'"));
    EXPECT_EQ(GetConfirmTemplatePath(41203, QStringLiteral("Z")),
              QDir(skin_->dir().path()).filePath(QStringLiteral("templates/outsettle/银行间信用拆借拆入成交单.dotx")));
    QString msg;
    EXPECT_EQ(BuildDealConfirmation(QString(), QStringLiteral("TARN192452"), QStringLiteral("5"), 41203, QStringLiteral("1"),
                                    Out("c.docx"), QStringLiteral("管理员"), QStringLiteral("Z"), msg),
              -1);
    EXPECT_EQ(msg, QStringLiteral("找不到成交单模板！"));
    EXPECT_FALSE(QFile::exists(Out("c.docx")));
}

// The DVP buy's deal: the bond fields, none of a repo's; the fee 2.5 per million of face value,
// capped at 1000.
TEST_F(DealConfirm, ABondTradeIsFilledFromItsDealOrder)
{
    QString msg;
    ASSERT_EQ(BuildDealConfirmation(QString(), QStringLiteral("TARN192451"), QStringLiteral("5"), 40901, QStringLiteral("1"),
                                    Out("bond.docx"), QStringLiteral("管理员"), QStringLiteral("2"), msg),
              0)
        << msg.toStdString();
    const QString text = TextOf(Out("bond.docx"));
    for (const char* shown :
         {"成交日期：", "经办人：管理员", "债券代码|240001IB|债券名称|24附息国债01", "券面总额(万元)|100|净价(元)|101.2500",
          "应计利息(元)|0.51230|全价(元)|101.7623", "结算日|", "结算方式|券款对付", "交易手续费(元)|2.50",
          "机构名称|恒远基金管理有限公司|东江银行股份有限公司", "交易员|赵敏|刘洋", "资金账号|955810001|6222000100020003"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("回购利率")));
    EXPECT_TRUE(text.contains(Today().left(4) + QLatin1Char('-') + Today().mid(4, 2) + QLatin1Char('-') + Today().right(2)));

    struct Case {
        const char* face;
        const char* fee;
    };
    for (const Case& c : {Case{"100000000", "250.00"}, Case{"500000000", "1000.00"}, Case{"399996000", "999.99"}}) {
        bo_.exec(QStringLiteral("update tbankselforder set EN_Total_Face_Value = %1 where vc_deal_no = 'TARN192451'")
                     .arg(QLatin1String(c.face)));
        ASSERT_EQ(BuildDealConfirmation(QString(), QStringLiteral("TARN192451"), QStringLiteral("5"), 40901,
                                        QStringLiteral("1"), Out("bond.docx"), QString(), QStringLiteral("2"), msg),
                  0);
        EXPECT_TRUE(TextOf(Out("bond.docx")).contains(QStringLiteral("交易手续费(元)|") + QLatin1String(c.fee))) << c.face;
    }
}

// The pledged repo: its bonds a line each in "sOthers" and their face values summed; three
// lines outgrow the field, so they stand in its place and the field goes; a repo of one day
// pays 0.5 per million of its end amount, a longer one 1.5.
TEST_F(DealConfirm, ARepoListsItsPledgedBonds)
{
    const auto build = [this](QString& Msg) {
        return BuildDealConfirmation(QString(), QStringLiteral("TARN192452"), QStringLiteral("5"), 41201,
                                     QStringLiteral("1"), Out("repo.docx"), QStringLiteral("管理员"), QStringLiteral("2"),
                                     Msg);
    };
    QString msg;
    ASSERT_EQ(build(msg), 0) << msg.toStdString();
    QString text = TextOf(Out("repo.docx"));
    const QString first = MarginBondLine(QStringLiteral("240205"), QStringLiteral("24国开05"), QStringLiteral("150"),
                                         QStringLiteral("95.00"));
    EXPECT_EQ(first.size(), 100);
    EXPECT_TRUE(text.contains(first + QLatin1Char('\n') + QStringLiteral("240001"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("券面总额合计(万元)：220")));
    EXPECT_TRUE(text.contains(QStringLiteral("到期结算金额(元)|2,001,013.70|交易手续费(元)|1.00")));
    EXPECT_FALSE(text.contains(QStringLiteral("债券名称|")));
    TWordDocument doc;
    doc.Open(Out("repo.docx"));
    EXPECT_TRUE(doc.SetText(QStringLiteral("sOthers"), QString())) << "two lines fit: the field stays";

    bo_.exec(QStringLiteral("insert into tmarginbonds (vc_deal_no, l_date, vc_report_code, vc_name, EN_Rate, EN_Qty) "
                            "select vc_deal_no, l_date, '250003', '25附息国债03', 0.97, 300000 from tmarginbonds "
                            "where vc_report_code = '240001'"));
    bo_.exec(QStringLiteral("update tbankselforder set L_Limit_days = 7 where vc_deal_no = 'TARN192452'"));
    ASSERT_EQ(build(msg), 0) << msg.toStdString();
    text = TextOf(Out("repo.docx"));
    EXPECT_TRUE(text.contains(QStringLiteral("25附息国债03"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("券面总额合计(万元)：250")));
    EXPECT_TRUE(text.contains(QStringLiteral("交易手续费(元)|3.00")));
    doc.Open(Out("repo.docx"));
    EXPECT_FALSE(doc.InsertBeforeField(QStringLiteral("sOthers"), QStringLiteral("x"))) << "the field is gone";

    // No bonds: an empty list and a total of 0.
    bo_.exec(QStringLiteral("delete from tmarginbonds"));
    ASSERT_EQ(build(msg), 0);
    EXPECT_TRUE(TextOf(Out("repo.docx")).contains(QStringLiteral("券面总额合计(万元)：0")));
}

// A template may lack fields (this one has only the confirmation number and the fee): the rest
// is skipped and the document still saved.
TEST_F(DealConfirm, FieldsTheTemplateLacksAreSkipped)
{
    QFile::copy(Templates() + QStringLiteral("/银行间债券买卖买入成交单.dotx"), Out("full.dotx"));
    TWordDocument doc;
    doc.Open(Out("full.dotx"));
    TSettleRecord row{{"vc_serial_no", "CF1"}, {"en_fee", "2.50"}, {"l_date", "20270106"}};
    QString msg;
    EXPECT_TRUE(FillConfirmFields(QString(), 40901, QStringLiteral("管理员"), QStringLiteral("2"), doc, row,
                                  QStringLiteral("9"), msg));
    doc.SaveAs(Out("partial.docx"));
    const QString text = TextOf(Out("partial.docx"));
    EXPECT_TRUE(text.contains(QStringLiteral("成交编号：CF1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("投资类型：9"))) << "an unknown investment type shows its code";
    EXPECT_TRUE(text.contains(QStringLiteral("成交日期：2027-01-06")));
}

// The file's folder is made; an old file goes unless another program holds it.
TEST_F(DealConfirm, TheOutputFileIsGuarded)
{
    QString msg;
    const QString nested = out_.filePath(QStringLiteral("a/b/成交单.docx"));
    EXPECT_TRUE(PrepareConfirmFile(nested, msg)) << msg.toStdString();
    EXPECT_TRUE(QDir(out_.filePath(QStringLiteral("a/b"))).exists());
    QFile f(nested);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
    f.close();
    const int fd = ::open(QFile::encodeName(nested).constData(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(PrepareConfirmFile(nested, msg));
    EXPECT_EQ(msg, QStringLiteral("文件：") + nested + QStringLiteral("被占用,请先关闭."));
    EXPECT_TRUE(QFile::exists(nested));
    ::close(fd);
    EXPECT_TRUE(PrepareConfirmFile(nested, msg));
    EXPECT_FALSE(QFile::exists(nested));
}

// The export, as an outside program loads it: the operator and the class read from the deal.
TEST_F(DealConfirm, TheExportWritesTheConfirmationOfADeal)
{
    void* lib = dlopen((QCoreApplication::applicationDirPath() + QStringLiteral("/libotcdesk.so")).toLocal8Bit().constData(),
                       RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    using Export = int (*)(const char16_t*, const char16_t*, const char16_t*, int, const char16_t*, const char16_t*,
                           char16_t*, int);
    const auto print = reinterpret_cast<Export>(dlsym(lib, "printConfirmFile"));
    ASSERT_NE(print, nullptr);
    const std::u16string date = Today().toStdU16String(), file = Out("外部.docx").toStdU16String();
    char16_t msg[64] = {};
    EXPECT_EQ(print(date.c_str(), u"TARN192451", u"5", 40901, u"1", file.c_str(), msg, int(std::size(msg))), 0)
        << QString::fromStdU16String(msg).toStdString();
    EXPECT_TRUE(TextOf(Out("外部.docx")).contains(QStringLiteral("240001IB")));
    EXPECT_EQ(print(date.c_str(), u"NONE", u"5", 40901, u"1", file.c_str(), msg, int(std::size(msg))), -1);
    EXPECT_EQ(QString::fromStdU16String(msg), QStringLiteral("找不到本方成交记录"));
    EXPECT_EQ(print(date.c_str(), u"TARN192451", u"1", 40901, u"1", file.c_str(), msg, int(std::size(msg))), -1);
    EXPECT_EQ(QString::fromStdU16String(msg), QStringLiteral("打印成交单只支持银行间业务!"));
}

// "打印预览": the print view without its own save and fax, "缩放比例:" and "另存为...".
TEST_F(DealConfirm, ThePreviewNeverWritesTheDocumentBack)
{
    QString msg;
    ASSERT_EQ(BuildDealConfirmation(QString(), QStringLiteral("TARN192451"), QStringLiteral("5"), 40901, QStringLiteral("1"),
                                    Out("bond.docx"), QStringLiteral("管理员"), QStringLiteral("2"), msg),
              0);
    TfmOutOlePrint form(nullptr, Out("bond.docx"), QStringLiteral("打印预览"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("打印预览"));
    EXPECT_EQ(form.btnEdit->text(), QStringLiteral("预览"));
    EXPECT_EQ(form.btnSaveAs->text(), QStringLiteral("另存为..."));
    ASSERT_TRUE(form.lblSize);
    EXPECT_EQ(form.lblSize->text(), QStringLiteral("缩放比例:"));
    EXPECT_FALSE(form.btnSave->isVisible());
    EXPECT_FALSE(form.btnSendFax->isVisible());
    EXPECT_FALSE(form.actSave->isEnabled());
    form.btnEdit->click();
    EXPECT_EQ(form.btnEdit->text(), QStringLiteral("编辑"));
    form.SetFullWidthLayout();
    EXPECT_EQ(form.pnlLeft->width(), 10);
    EXPECT_FALSE(form.Printed);
    EXPECT_FALSE(ShowDocumentPreview(Out("无此文件.docx"), QStringLiteral("打印预览"), false));
}

// The preview's answer is whether it printed, however it was closed: printed to the station's
// PDF printer (twice: still true), or closed without printing.
TEST_F(DealConfirm, ThePreviewAnswersWhetherItPrinted)
{
    QString msg;
    ASSERT_EQ(BuildDealConfirmation(QString(), QStringLiteral("TARN192451"), QStringLiteral("5"), 40901, QStringLiteral("1"),
                                    Out("bond.docx"), QStringLiteral("管理员"), QStringLiteral("2"), msg),
              0);
    const QString pdf = Out("printed.pdf");
    skin_->dir().writeFile(QStringLiteral("config/printer.ini"), ("[Pdf]\nFile=" + pdf + "\n").toUtf8());
    for (const int prints : {0, 2}) {
        QFile::remove(pdf);
        testing_support::WhenModal([prints, &pdf](QWidget* w) {
            auto* form = qobject_cast<TfmOutOlePrint*>(w);
            ASSERT_TRUE(form);
            form->cbbPrinters->setCurrentIndex(form->cbbPrinters->findData(pdf));
            form->cbbPrintersChange();
            for (int i = 0; i < prints; ++i)
                form->btnPrint->click();
            form->close();
        });
        EXPECT_EQ(ShowDocumentPreview(Out("bond.docx"), QStringLiteral("打印预览"), true), prints > 0) << prints;
        EXPECT_EQ(QFile::exists(pdf), prints > 0);
    }
}

// The desk's button on the DVP buy and not on a deposit; its file beside the program.
TEST_F(DealConfirm, TheDeskOffersItOnTheBondBuyAndWritesTheOperatorsFile)
{
    ActAs(QStringLiteral("1"));
    RefreshMemStore(QStringLiteral("topmenurights,topfundright"));
    TfmOutSettleMg desk(nullptr, 0, QString());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192409));
    EXPECT_FALSE(desk.btnConfirm->isEnabled());
    ASSERT_TRUE(desk.qryOutSettle->Locate(QStringLiteral("l_serial_no"), 192401));
    ASSERT_TRUE(desk.btnConfirm->isEnabled());
    QString caption;
    testing_support::WhenModal([&caption](QWidget* w) {
        caption = w->windowTitle();
        w->close();
    });
    desk.btnConfirm->click();
    EXPECT_EQ(caption, QStringLiteral("打印预览"));
    EXPECT_TRUE(QFile::exists(skin_->dir().file(QStringLiteral("1_银行间成交单.docx"))));
}

}  // namespace
