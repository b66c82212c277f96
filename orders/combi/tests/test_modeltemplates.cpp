// The model templates: the weight tables of each calculation type, the weights as the services
// take them, and the template window over a real back office as chenjie, zhangwei and the
// administrator see it (the owner rule, calculating and saving, the export that makes a
// template for another program).

#include "orders/combi/frmdimnewmodel.h"
#include "orders/combi/modeltemplates.h"

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/tree/jwtreedataset.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "orders/services/views/tests/viewdesk.h"
#include "testing/drawn.h"
#include "testing/modal.h"
#include "framework/ui/forms/workbook.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace orders;

// Fixed at four decimals, the step the weights are cut to, so a plain text comparison shows a
// wrong last digit. An empty vector gives an empty string.
QString Texts(const std::vector<double>& V)
{
    QStringList out;
    for (double d : V)
        out << QString::number(d, 'f', 4);
    return out.join(u' ');
}

TEST(ModelWeights, EachCalculationTypeSpreadsOneHundred)
{
    struct Case {
        const char* what;
        std::vector<double> weights;
        const char* expected;
    };
    // The weights are worked out while the table is built, before the loop sets its trace. In the
    // manual case 1, 1, 2 the total is 4, so the lines get 25, 25 and 50. Where the total cannot
    // be divided by, as with all zeros, the leading lines get 0 and the last still takes what is
    // left of 100. A value total below 1 (0.2 + 0.3 = 0.5) is expected to go the same way.
    const Case cases[] = {
        {"manual 1, 1, 2", ManualWeights({1, 1, 2}), "25.0000 25.0000 50.0000"},
        {"manual all zero", ManualWeights({0, 0, 0}), "0.0000 0.0000 100.0000"},
        {"manual thirds truncate and the last takes the rest", ManualWeights({1, 1, 1}), "33.3333 33.3333 33.3334"},
        {"equal over three", EqualWeights(3), "33.3333 33.3333 33.3334"},
        {"equal over one", EqualWeights(1), "100.0000"},
        {"by value", ValueWeights({100, 300, 600}), "10.0000 30.0000 60.0000"},
        {"by value, a total below 1", ValueWeights({0.2, 0.3}), "0.0000 100.0000"},
        {"by value, thirds", ValueWeights({5, 5, 5}), "33.3333 33.3333 33.3334"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Texts(c.weights), QString::fromLatin1(c.expected));
        // Summed from the raw doubles and not from the texts, so the four-decimal rounding cannot
        // hide a total that misses 100.
        double sum = 0;
        for (double w : c.weights)
            sum += w;
        EXPECT_NEAR(sum, 100, 1e-9);
    }
    // Kept out of the table, since no weights sum to 0 and the check for 100 would fail.
    EXPECT_TRUE(EqualWeights(0).empty());
}

TEST(ModelWeights, TypedWeightsAndSavedFractions)
{
    // Starts at a value no accepted weight has, so a call that returned true without writing would
    // be caught.
    double w = -1;
    EXPECT_TRUE(TypedWeight(QStringLiteral("12.345678"), w));
    // The digits past the fourth are cut, not rounded: rounding 12.345678 would give 12.3457.
    EXPECT_DOUBLE_EQ(w, 12.3456);
    for (const char* bad : {"-5", "abc", ""})
        EXPECT_FALSE(TypedWeight(QString::fromLatin1(bad), w)) << bad;

    // Puts each weight into a row of its own, lets the list be normalised in place and reads the
    // fractions back in the same order. The rows belong to the local list and are gone when it
    // returns.
    const auto fractions = [](std::vector<double> Percent) {
        TModelStockList list;
        for (double p : Percent) {
            auto i = std::make_unique<TIN_COMBIMODELSTOCKUPDATE>();
            i->en_ratio = p;
            list.push_back(std::move(i));
        }
        NormalizeModelStockRatios(list);
        std::vector<double> out;
        for (const auto& i : list)
            out.push_back(i->en_ratio);
        return out;
    };
    const std::vector<double> a = fractions({20, 30, 50});
    EXPECT_DOUBLE_EQ(a[0], 0.2);
    EXPECT_DOUBLE_EQ(a[1], 0.3);
    // Compared with a tolerance because the last fraction is a remainder, which subtraction can
    // leave a hair off 0.5.
    EXPECT_NEAR(a[2], 0.5, 1e-12);
    // Thirds truncate to 6 decimals; the last takes the difference to 1.
    const std::vector<double> b = fractions({1, 1, 1});
    // The divisor is the sum of the list and not a fixed 100: weights of 1, 1, 1 come out as
    // thirds and not as 0.01 each.
    EXPECT_DOUBLE_EQ(b[0], 0.333333);
    EXPECT_NEAR(b[2], 0.333334, 1e-12);
    EXPECT_TRUE(fractions({}).empty());
}

// Runs the template window as one operator after another over one back office. A test calls As
// first and then Open, changes templates through the window's buttons, and checks the result in
// the tree helpers or, with Scalar, in the database itself.
class TemplateDesk : public ViewDesk {
protected:
    void As(const char* Operator)
    {
        // The operator is switched before the local tables are refreshed, so the window opened
        // next does not work on tables loaded for the operator before.
        ActAs(QString::fromLatin1(Operator));
        RefreshMemStore(u"topmenurights,tdictionary,toperator,tstockinfo,tmarketinfo,tsysteminfo"_qs);
    }
    // The first line of each box.
    static QStringList Boxes(const std::function<void()>& Fn)
    {
        QStringList out;
        // A box without a line break is kept whole. Each box stays one entry, so an unexpected
        // second box makes a comparison with a single message fail.
        for (const QString& b : testing_support::RefuseBoxesDuring(Fn))
            out << b.section(QLatin1Char('\n'), 0, 0);
        return out;
    }
    std::unique_ptr<TfrmDimNew> Open()
    {
        std::unique_ptr<TfrmDimNew> w;
        // The constructor runs inside the box catcher, so a message raised while the window loads
        // fails the test with its text. The window is returned even then.
        const QStringList boxes = testing_support::RefuseBoxesDuring([&] { w = std::make_unique<TfrmDimNew>(); });
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'\n').toStdString();
        return w;
    }
    // Groups and templates, "group/template" one a line.
    static QStringList Tree(TfrmDimNew& W)
    {
        // Goes two levels deep and leaves out the securities below a template. A group without
        // templates still gives its own line, as "2-张伟" does.
        QStringList out;
        for (TjwTreeNode* g : W.kwtrqryCombiStock->GetRootNode()->Children()) {
            out << g->Caption;
            for (TjwTreeNode* t : g->Children())
                out << g->Caption + QLatin1Char('/') + t->Caption;
        }
        return out;
    }
    static TjwTreeNode* TemplateNode(TfrmDimNew& W, const QString& Id)
    {
        // The id is the part of the caption before the first dash: "2" finds "2-陈杰自选". Whole parts
        // are compared, so "1" would not match a caption beginning "10-".
        for (TjwTreeNode* g : W.kwtrqryCombiStock->GetRootNode()->Children())
            for (TjwTreeNode* t : g->Children())
                if (t->Caption.section(QLatin1Char('-'), 0, 0) == Id)
                    return t;
        return nullptr;
    }
    // The template's new weights, "code=weight" in tree order.
    static QStringList NewWeights(TfrmDimNew& W, const QString& Id)
    {
        QStringList out;
        TjwTreeNode* t = TemplateNode(W, Id);
        TjwTreeField* f = W.kwtrqryCombiStock->FindField(QStringLiteral("EN_NEW_RATIO"));
        // An id that is not in the tree walks an empty vector and gives an empty list, so the test
        // fails on the comparison instead of on a null node.
        for (TjwTreeNode* c : t ? t->Children() : std::vector<TjwTreeNode*>())
            out << c->Caption + QLatin1Char('=') + QString::number(W.kwtrqryCombiStock->GetNodeFloat(f, c->RowData), 'f', 4);
        return out;
    }
    // Reads the stored rows past the window, so a check does not depend on what the tree shows.
    // Numbers come back as text, which is why counts are compared with "3" or "0".
    QString Scalar(const QString& Sql) { return bo_.office().database().scalar(Sql).toString(); }
};

TEST_F(TemplateDesk, EachOperatorSeesTheCompanyHisOwnAndWithRightThreeTheOthers)
{
    struct Case {
        const char* op;
        QStringList tree;
    };
    // An operator's own group is listed even when it is empty, as zhangwei's is. The administrator
    // gets chenjie's group because it holds a template, but not zhangwei's empty one.
    const Case cases[] = {
        {"5", {"0-公司级", "0-公司级/1-银行蓝筹", "0-公司级/3-红利精选", "5-陈杰", "5-陈杰/2-陈杰自选"}},
        {"2", {"0-公司级", "0-公司级/1-银行蓝筹", "0-公司级/3-红利精选", "2-张伟"}},
        {"1", {"0-公司级", "0-公司级/1-银行蓝筹", "0-公司级/3-红利精选", "1-系统管理员", "5-陈杰", "5-陈杰/2-陈杰自选"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        As(c.op);
        auto w = Open();
        EXPECT_EQ(Tree(*w), c.tree);
    }
}

// On a wide window the group rows' "-" of each column stands under that column's title, the last
// column's too.
TEST_F(TemplateDesk, TheGroupRowsPlaceholdersStandUnderTheirTitles)
{
    As("5");
    auto w = Open();
    // Wide enough to leave the columns spare room, and shown so that the header and the cells have
    // real positions to measure.
    w->resize(1300, 500);
    w->show();
    TKwTreeGrid* grid = w->dgCombiStock;
    QHeaderView* header = grid->header();
    // Stops the test here if a title differs, because the columns below are looked up by title.
    ASSERT_EQ(testing_support::ShownTitles(grid),
              (QStringList{u"维度"_qs, u"证券名称"_qs, u"交易市场"_qs, u"权重%"_qs, u"更新权重%"_qs}));
    for (const QString& title : {u"证券名称"_qs, u"权重%"_qs, u"更新权重%"_qs}) {
        const int c = testing_support::ColumnTitled(grid, title);
        const QModelIndex group = grid->model()->index(0, c);
        ASSERT_EQ(testing_support::DrawnIn(grid, group).text, u"-"_qs) << title.toStdString();
        // The distance from the column's left edge to the middle of the group cell. A cell 150
        // wide gives about 75 and passes; one stretched to 400 gives about 200 and fails.
        const int fromTitle = grid->visualRect(group).center().x() - header->sectionViewportPosition(c);
        EXPECT_LT(fromTitle, 100) << title.toStdString();
    }
}

TEST_F(TemplateDesk, ChangesFollowTheOwnerRule)
{
    struct Case {
        const char* op;
        const char* paramId;
        const char* message;
    };
    // zhangwei holds no "4"; the administrator sees chenjie's template through "3" but may not change it.
    const Case cases[] = {{"2", "1", "没有对公司级模板操作的权限!"}, {"1", "2", "不能对其它操作员的模板进行操作!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        As(c.op);
        auto w = Open();
        ASSERT_TRUE(w->ExpandTemplate(QString::fromLatin1(c.paramId)));
        // Groups are level 1 and templates level 2. The buttons act on the current node, so the
        // refusals mean something only if the template itself is current.
        ASSERT_EQ(TfrmDimNew::LevelOf(w->CurrentNode()), 2);
        for (QPushButton* b :
             {w->btnEditClass, w->btnDelClass, w->btnAddStock, w->btnCountRatio, w->btnSave, w->btnImport}) {
            // Exactly one box is expected per button: a refusal followed by a question or a second
            // message would fail too.
            const QStringList boxes = Boxes([b] { b->click(); });
            EXPECT_EQ(boxes, QStringList{QString::fromUtf8(c.message)}) << b->text().toStdString();
        }
    }
    // The desk starts with three templates, so none was deleted or added by the refused clicks.
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcombibaseparam")), QStringLiteral("3"));
}

TEST_F(TemplateDesk, CalculatedWeightsAreSavedAsFractions)
{
    As("5");
    auto w = Open();
    // chenjie's equal template, then the company's total-share template.
    ASSERT_TRUE(w->ExpandTemplate(QStringLiteral("2")));
    w->btnCountRatio->click();
    EXPECT_EQ(NewWeights(*w, QStringLiteral("2")), (QStringList{"600000=50.0000", "600519=50.0000"}));
    // Moves the current node to the other template, so the next calculation and the save apply to
    // template 1.
    ASSERT_TRUE(w->ExpandTemplate(QStringLiteral("1")));
    w->btnCountRatio->click();
    // 29352000000 × 7.85 against 25220000000 × 33.60.
    const double a = 29352000000.0 * 7.85, b = 25220000000.0 * 33.60;
    // Cut to four decimals as the window does: a is 230,413,200,000 and b 847,392,000,000, so the
    // first weight is 21.3780 and the last takes the remaining 78.6220.
    const double first = std::trunc(a * 100 / (a + b) * 10000) / 10000;
    EXPECT_EQ(NewWeights(*w, QStringLiteral("1")),
              (QStringList{"600000=" + QString::number(first, 'f', 4), "600036=" + QString::number(100 - first, 'f', 4)}));
    QStringList boxes = Boxes([&] { w->btnSave->click(); });
    EXPECT_EQ(boxes, QStringList{QStringLiteral("保存模板证券成功!")});
    // The tree shows percent and the table holds fractions, 21.3780 being stored as about 0.21378.
    // The tolerance covers a cut at the sixth decimal.
    EXPECT_NEAR(Scalar(QStringLiteral("select en_ratio from tcombidetailparam where l_param_id = 1 and vc_inter_code = "
                                      "'600000SS'"))
                    .toDouble(),
                first / 100, 1e-6);
    EXPECT_NEAR(Scalar(QStringLiteral("select sum(en_ratio) from tcombidetailparam where l_param_id = 1")).toDouble(), 1,
                1e-9);
}

TEST_F(TemplateDesk, AnotherProgramMakesATemplate)
{
    As("5");
    // Each entry is a code and a raw weight split by a bar. Weights 1 and 3 total 4 and are stored
    // as 0.25 and 0.75.
    const char16_t* stocks[] = {u"600000SS|1", u"600036SS|3"};
    // The array goes in as a bare pointer, so the 2 after it must match the number of entries.
    const TAddCombiModelStockRec good{u"外部模板", stocks, 2, u"5", u"1", u"由组合窗口保存"};
    QString why;
    EXPECT_EQ(AddCombiModelStock(good, why), 0) << why.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(d.vc_inter_code || '=' || d.en_ratio, ';') from "
                                    "tcombibaseparam h, tcombidetailparam d where h.vc_model_name = '外部模板' and "
                                    "d.l_param_id = h.l_param_id and h.c_cal_type = '4' and h.l_operator_no = 5")),
              QStringLiteral("600000SS=0.25;600036SS=0.75"));
    // The same name again writes nothing.
    EXPECT_EQ(AddCombiModelStock(good, why), -1);
    EXPECT_EQ(why, QStringLiteral("已经存在同名的模板!"));
    // Weights the service refuses leave no head behind.
    const char16_t* unknown[] = {u"999999SS|1"};
    const TAddCombiModelStockRec bad{u"坏模板", unknown, 1, u"5", u"1", u""};
    EXPECT_EQ(AddCombiModelStock(bad, why), -1);
    EXPECT_TRUE(why.startsWith(QStringLiteral("保存模板出错!"))) << why.toStdString();
    EXPECT_EQ(Scalar(QStringLiteral("select count(*) from tcombibaseparam where vc_model_name = '坏模板'")),
              QStringLiteral("0"));
}

// "导入证券" reads a workbook into the template: a file naming one security twice, or none the
// desk knows, imports nothing and the dialog stays for another file; a good one closes it.
TEST_F(TemplateDesk, AnImportNamingASecurityTwiceOrNoneKeepsItsDialogAndTheTemplate)
{
    struct Case {
        const char* name;
        std::vector<QStringList> rows;  // code, name, market, weight
        const char* told;
        bool closed;
        const char* stored;  // the template's securities afterwards
    };
    // The cases share one database, so their order matters: the three refused files must leave the
    // first two securities in place, and the replacing one comes last because it changes them.
    const Case cases[] = {
        {"a code twice",
         {{u"600036"_qs, u"招商银行"_qs, u"1"_qs, u"40"_qs}, {u"600036"_qs, u"招商银行"_qs, u"1"_qs, u"60"_qs}},
         "请检查模板,模板中有相同的证券代码。",
         false,
         "600000SS,600519SS"},
        {"a code once with its market and once without",
         {{u"600036"_qs, u"招商银行"_qs, u"1"_qs, u"40"_qs}, {u"600036"_qs, u"招商银行"_qs, QString(), u"60"_qs}},
         "请检查模板,模板中有相同的证券代码。",
         false,
         "600000SS,600519SS"},
        {"no security the desk knows",
         {{u"888888"_qs, u"不存在"_qs, u"1"_qs, u"10"_qs}},
         "请检查模板。",
         false,
         "600000SS,600519SS"},
        {"two securities, replacing",
         {{u"600036"_qs, u"招商银行"_qs, u"1"_qs, u"40"_qs}, {u"000001"_qs, u"平安银行"_qs, u"2"_qs, u"60"_qs}},
         "模板导入成功。",
         true,
         "000001SZ,600036SS"},
    };
    As("5");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString book = folder.filePath(QString::fromUtf8(c.name) + u".xlsx"_qs);
        {
            // The inner block destroys the writer before the window opens the same file.
            TWorkbookWriter writer(book);
            const int sheet = writer.AddSheet();
            const QStringList head{u"证券代码"_qs, u"证券名称"_qs, u"交易市场"_qs, u"权重比例"_qs};
            for (int col = 0; col < 4; ++col)
                writer.WriteText(sheet, 0, col, head[col]);
            for (size_t r = 0; r < c.rows.size(); ++r)
                for (int col = 0; col < 4; ++col)
                    writer.WriteText(sheet, int(r) + 1, col, c.rows[r][col]);
            writer.Save();
        }
        auto w = Open();
        ASSERT_TRUE(w->ExpandTemplate(QStringLiteral("2")));
        bool opened = false, stayed = false;
        // Set up before the click, because the click does not return while the modal dialog is
        // open.
        testing_support::WhenModalNamed(u"frmClassPoolimp"_qs, [&](QWidget* d) {
            opened = true;
            auto* dialog = static_cast<TfrmClassPoolimp*>(d);
            dialog->edtFilePath->setText(book);
            dialog->rbReplace->setChecked(true);
            dialog->btnOK->click();
            stayed = dialog->isVisible();
            // A dialog that refused the file must be closed here, or the import click would never
            // come back.
            if (stayed)
                dialog->btnClose->click();
        });
        // The import's own answer, and nothing after it.
        const QStringList told = Boxes([&] { w->btnImport->click(); });
        // Without this, a dialog that never appeared would leave stayed false and look like one
        // that had closed.
        ASSERT_TRUE(opened);
        EXPECT_EQ(told, QStringList{QString::fromUtf8(c.told)});
        EXPECT_EQ(stayed, !c.closed);
        // The inner select sorts the codes first, so the joined text does not depend on the order
        // the rows were stored in.
        EXPECT_EQ(Scalar(QStringLiteral("select group_concat(vc_inter_code, ',') from (select vc_inter_code from "
                                        "tcombidetailparam where l_param_id = 2 order by vc_inter_code)")),
                  QString::fromLatin1(c.stored));
    }
}

}  // namespace
