// The journeys' look over a shown window: a small window with one fault each, as the user would
// meet it, and the same window without it.
#include "client/tests/clienttesting.h"
#include "framework/data/query/kwdataset.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/data/tree/view/kwgridtreeex.h"
#include "framework/ui/forms/kwforms.h"
#include "testing/journeys/desk.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A tree list of balances for the window, the figure in a format given or none, or shown as
// stored by the window's column table.
struct TreeList {
    TKwDataSet source;
    TjwTreeDataSet tree;
    TKwTreeGrid grid;
    TKwGridTreeEx link{&tree};
    // The figure's field and title: a balance by default.
    TreeList(QWidget* window, const QString& format, bool asStored = false,
             const QString& figure = QStringLiteral("en_balance"), const QString& title = QStringLiteral("资产金额"))
        : grid(window)
    {
        grid.setObjectName(QStringLiteral("grdTree"));
        source.AddFieldDef(QStringLiteral("vc_inter_code"), kwfield::ftString, 10);
        source.AddFieldDef(figure, kwfield::ftFloat);
        source.CreateDataSet();
        source.Append();
        source.FieldByName(QStringLiteral("vc_inter_code")).SetValue(QStringLiteral("600000"));
        source.FieldByName(figure).SetValue(1009000.0);
        source.Post();
        tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
        tree.AddField(figure, kwfield::ftFloat);
        tree.FieldByName(figure).DisplayFormat = format;
        tree.FieldByName(figure).DisplayLabel = title;
        tree.FieldByName(figure).ShowsAsStored = asStored;
        tree.SetQueryData(&source);
        tree.SetBeginBuildTree([this](TDBTreeNode* root) {
            if (build)
                return build(root);
            for (int i = 0; i < source.RecordCount(); ++i)
                root->AddStockNode(nullptr, QStringLiteral("600000"), -1, i + 1);
        });
        link.SetDbgridEh(&grid);
        grid.setGeometry(300, 0, 300, 56);
        grid.show();
        tree.Open();
    }
    // The tree built again over these balances, each under its account (empty: at the top).
    void Rebuild(const std::vector<std::pair<QString, double>>& rows)
    {
        tree.Close();
        source.Close();
        source.CreateDataSet();
        for (const auto& [account, balance] : rows) {
            source.Append();
            source.FieldByName(QStringLiteral("vc_inter_code")).SetValue(account);
            source.Fields(1).SetValue(balance);
            source.Post();
        }
        build = [this](TDBTreeNode* root) {
            QHash<QString, TjwTreeNode*> accounts;
            for (int i = 0; i < source.RecordCount(); ++i) {
                const QString account = source.ValueAt(i, 0).toString();
                TjwTreeNode*& parent = accounts[account];
                if (!parent && !account.isEmpty())
                    parent = root->AddClassNode(nullptr, account);
                root->AddStockNode(parent, QStringLiteral("600000"), -1, i + 1);
            }
        };
        tree.Open();
        tree.FullExpand(true);
        grid.setGeometry(300, 0, 300, 160);
    }
    std::function<void(TDBTreeNode*)> build;
};

// A window of a list (a named field and an account balance) over a label and its edit.
struct Fixture {
    TKwDataSet ds;
    TKwDataSetModel model{&ds};
    QWidget window;
    QTableView* grid = new QTableView(&window);
    QLabel* caption = new QLabel(QStringLiteral("证券代码:"), &window);
    QLineEdit* code = new QLineEdit(&window);
    Fixture()
    {
        window.setObjectName(QStringLiteral("frmProbe"));
        grid->setObjectName(QStringLiteral("grdList"));
        code->setObjectName(QStringLiteral("edtCode"));
        caption->setObjectName(QStringLiteral("lblCode"));
        ds.AddFieldDef(QStringLiteral("vc_probe_memo"), kwfield::ftString, 20);
        ds.AddFieldDef(QStringLiteral("en_balance"), kwfield::ftFloat);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName(QStringLiteral("vc_probe_memo")).SetValue(QStringLiteral("备注"));
        ds.FieldByName(QStringLiteral("en_balance")).SetValue(1009000.0);
        ds.Post();
        model.SetFieldTitle(QStringLiteral("vc_probe_memo"), QStringLiteral("备注"));
        model.SetFieldTitle(QStringLiteral("en_balance"), QStringLiteral("指令金额"));
        grid->setModel(&model);
        window.resize(600, 300);
        grid->setGeometry(0, 60, 600, 240);
        caption->setGeometry(4, 8, 80, 24);
        code->setGeometry(90, 8, 120, 24);
    }
    std::unique_ptr<TreeList> tree;
    void AddRow(const QString& memo, double balance)
    {
        ds.Append();
        ds.FieldByName(QStringLiteral("vc_probe_memo")).SetValue(memo);
        ds.FieldByName(QStringLiteral("en_balance")).SetValue(balance);
        ds.Post();
    }
    // The balance column drawn with these texts, row by row.
    void ShowBalances(const QStringList& texts)
    {
        model.SetFieldShownText(QStringLiteral("en_balance"),
                                [texts](int row, const QVariant&) { return texts.value(row); });
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> fault;
    const char* widget;  // empty: no fault expected
    const char* text;
    const char* what;  // the start of the rule's words
};

const Case kCases[] = {
    {"AsBuilt", [](Fixture&) {}, "", "", ""},
    {"AFieldNameTitle",
     [](Fixture& f) { f.model.SetFieldTitle(QStringLiteral("vc_probe_memo"), QStringLiteral("vc_probe_memo")); }, "grdList",
     "vc_probe_memo", "a column title is a field name"},
    {"APlaceholderTitle",
     [](Fixture& f) { f.model.SetFieldTitle(QStringLiteral("vc_probe_memo"), QStringLiteral("@JJ@序号")); }, "grdList",
     "@JJ@序号", "a column title is a field name or a placeholder"},
    {"ALabelOverItsEdit", [](Fixture& f) { f.caption->setGeometry(70, 8, 120, 24); }, "lblCode",
     "证券代码:", "lies over edtCode"},
    // Its box reaches under the edit, its text stops short: nothing shows over anything.
    {"ALabelWhoseBoxAloneReachesTheEdit", [](Fixture& f) { f.caption->setGeometry(4, 8, 120, 24); }, "", "", ""},
    {"ASqueezedEdit", [](Fixture& f) { f.code->setGeometry(90, 8, 120, 6); }, "edtCode", "",
     "an input of 120x6 is below its least size"},
    {"ARawMoneyFigure", [](Fixture& f) { f.model.SetShowByKind(false); }, "grdList", "指令金额",
     "a figure shows without its format: \"1009000\""},
    {"ASmallRawMoneyFigure",
     [](Fixture& f) {
         f.model.SetShowByKind(false);
         f.ds.Edit();
         f.ds.FieldByName(QStringLiteral("en_balance")).SetValue(12.5);
         f.ds.Post();
     },
     "grdList", "指令金额", "a figure shows without its format: \"12.5\""},
    // Money in ten thousands: the window's own decimals, but separators from a thousand up.
    {"TenThousandsInTheWindowsDecimals",
     [](Fixture& f) {
         f.model.SetShowByKind(false);
         f.model.SetFieldTitle(QStringLiteral("en_balance"), QStringLiteral("询价金额(万元)"));
         f.ds.Edit();
         f.ds.FieldByName(QStringLiteral("en_balance")).SetValue(147.0);
         f.ds.Post();
     },
     "", "", ""},
    {"TenThousandsWithoutSeparators",
     [](Fixture& f) {
         f.model.SetShowByKind(false);
         f.model.SetFieldTitle(QStringLiteral("en_balance"), QStringLiteral("询价金额(万元)"));
     },
     "grdList", "询价金额(万元)", "a figure shows without its format: \"1009000\""},
    // The title alone never excuses a raw figure.
    {"ARawFigureTitledAsAVote",
     [](Fixture& f) {
         f.model.SetShowByKind(false);
         f.model.SetFieldTitle(QStringLiteral("en_balance"), QStringLiteral("投票结果"));
     },
     "grdList", "投票结果", "a figure shows without its format: \"1009000\""},
    // A tree grid draws its cells itself; the check reads what it draws.
    {"ARawMoneyFigureInATreeGrid", [](Fixture& f) { f.tree = std::make_unique<TreeList>(&f.window, QString()); }, "grdTree",
     "资产金额", "a figure shows without its format: \"1009000\""},
    // A vote's value is a count or an opinion, whatever its field's name reads like: the
    // window's column table says it shows as stored.
    {"AValueShownAsStoredInATreeGrid", [](Fixture& f) { f.tree = std::make_unique<TreeList>(&f.window, QString(), true); },
     "", "", ""},
    {"AFormattedFigureInATreeGrid",
     [](Fixture& f) { f.tree = std::make_unique<TreeList>(&f.window, QStringLiteral("#,##0.00")); }, "", "", ""},
    // Rows a user cannot tell apart: the same memo, two balances.
    {"TwoRowsAlikeButTheirFigures", [](Fixture& f) { f.AddRow(QStringLiteral("备注"), 2000); }, "grdList", "备注",
     "two rows read alike while their figures differ: \"1,009,000.00\" and \"2,000.00\""},
    {"TwoRowsToldApartByTheirMemo", [](Fixture& f) { f.AddRow(QStringLiteral("备忘"), 2000); }, "", "", ""},
    {"TwoRowsAlikeInTheirFiguresToo", [](Fixture& f) { f.AddRow(QStringLiteral("备注"), 1009000); }, "", "", ""},
    // The user meets the rows he sees: a like row far below is not beside the first.
    {"ALikeRowOutOfView",
     [](Fixture& f) {
         for (int i = 0; i < 40; ++i)
             f.AddRow(QStringLiteral("备注%1").arg(i), 100 + i);
         f.AddRow(QStringLiteral("备注"), 2000);
     },
     "", "", ""},
    // A tree tells a security under two accounts apart by the account above it, not twice
    // under one.
    {"OneSecurityUnderTwoAccounts",
     [](Fixture& f) {
         f.tree = std::make_unique<TreeList>(&f.window, QStringLiteral("#,##0.00"));
         f.tree->Rebuild({{QStringLiteral("恒远稳健增长混合"), 1000.0}, {QStringLiteral("恒远成长先锋混合"), 2000.0}});
     },
     "", "", ""},
    {"OneSecurityTwiceUnderOneAccount",
     [](Fixture& f) {
         f.tree = std::make_unique<TreeList>(&f.window, QStringLiteral("#,##0.00"));
         f.tree->Rebuild({{QStringLiteral("恒远稳健增长混合"), 1000.0}, {QStringLiteral("恒远稳健增长混合"), 2000.0}});
     },
     "grdTree", "600000", "two rows read alike while their figures differ: \"1,000.00\" and \"2,000.00\""},
    // One money column, two decimals ("1,176.00" over a total of "1,952").
    {"AMoneyColumnInTwoDecimals",
     [](Fixture& f) {
         f.AddRow(QStringLiteral("合计"), 1952);
         f.ShowBalances({QStringLiteral("1,176.00"), QStringLiteral("1,952")});
     },
     "grdList", "指令金额", "a figure column shows two formats: \"1,176.00\" and \"1,952\""},
    // A price nobody has reads empty, not as a zero beside the prices.
    {"AZeroPriceBesideAPrice",
     [](Fixture& f) {
         f.tree = std::make_unique<TreeList>(&f.window, QStringLiteral("0.00"), false, QStringLiteral("en_price"),
                                             QStringLiteral("委托价格"));
         f.tree->Rebuild({{QStringLiteral("恒远稳健增长混合"), 10.5}, {QStringLiteral("恒远成长先锋混合"), 0}});
     },
     "grdTree", "委托价格", "a figure column shows two formats: \"10.50\" and \"0.00\""},
    // A dash is a window's own mark of no value, as a classification row draws it.
    {"ADashForNoValue",
     [](Fixture& f) {
         f.AddRow(QStringLiteral("备忘"), 0);
         f.ShowBalances({QStringLiteral("1,009,000.00"), QStringLiteral("-")});
     },
     "", "", ""},
    {"AnEmptyMissingFigure",
     [](Fixture& f) {
         f.AddRow(QStringLiteral("备忘"), 0);
         f.ShowBalances({QStringLiteral("1,009,000.00"), QString()});
     },
     "", "", ""},
    {"AFramedEmbeddedForm",
     [](Fixture& f) {
         // A page holding windows of its own, each with its caption bar.
         auto* page = new TKwForm;
         page->setParent(&f.window, Qt::Widget);
         page->setObjectName(QStringLiteral("frmPage"));
         page->setGeometry(300, 0, 300, 60);
         auto* area = new QMdiArea(page->Client());
         area->setGeometry(page->Client()->rect());
         auto* form = new TKwForm;
         form->setObjectName(QStringLiteral("frmInner"));
         form->SetCaption(QStringLiteral("指令查询"));
         TKwForm::ShowInMdiArea(area, form);
         page->show();
     },
     "frmInner", "指令查询", "an embedded form draws its own frame"},
    {"ABaseCaptionWindow",
     [](Fixture& f) {
         auto* form = new TKwForm(&f.window);
         form->setObjectName(QStringLiteral("frmBaseDock"));
         form->SetCaption(QStringLiteral("frmBaseDock"));
         form->setWindowFlags(Qt::Window);
         form->show();
     },
     "frmBaseDock", "frmBaseDock", "a window shows a base caption"},
};

class WindowCheck : public ::testing::TestWithParam<Case> { };

TEST_P(WindowCheck, NamesTheWindowTheWidgetAndWhatItShows)
{
    const Case& c = GetParam();
    client_testing::ProgramFolder folder;  // the skin library the forms draw with
    Fixture f;
    f.window.show();
    c.fault(f);
    f.window.layout();
    QCoreApplication::processEvents();
    QStringList seen;
    bool matched = false;
    QList<QWidget*> windows{&f.window};
    for (QWidget* w : f.window.findChildren<QWidget*>())
        if (w->isWindow())
            windows << w;
    for (QWidget* w : windows)
        for (const journeys::WindowFault& fault : journeys::WindowFaults(w)) {
            seen << fault.window + QLatin1Char('/') + fault.widget + QLatin1Char('/') + fault.text + QLatin1Char('/') +
                        fault.what;
            matched = matched || (fault.widget == QString::fromUtf8(c.widget) && fault.text == QString::fromUtf8(c.text) &&
                                  fault.what.startsWith(QString::fromUtf8(c.what)));
        }
    if (!*c.widget)
        EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('\n')).toStdString();
    else
        EXPECT_TRUE(matched && seen.size() == 1) << seen.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Faults, WindowCheck, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace
