/*
 * Packs position rows into a source dataset and sets up a tree dataset that groups them. The
 * tree's build handler reads the source back by column and makes the fund, class and security
 * nodes. It holds the source by reference, so the source must outlive the tree.
 */
#include "testing/treefixture.h"

#include "framework/data/query/rowpacket.h"

#include <QHash>

namespace testing_support {

void LoadPositions(TKwDataSet& source, const std::vector<PositionRow>& rows)
{
    RowPacketWriter w;
    w.AddField(u"fund", kwfield::ftString, 20);
    w.AddField(u"class", kwfield::ftString, 20);
    w.AddField(u"code", kwfield::ftString, 10);
    w.AddField(u"qty", kwfield::ftFloat);
    for (const PositionRow& r : rows) {
        // A row without a quantity hands over an empty optional, not the text 0.
        std::optional<QString> qty;
        if (r.Qty)
            qty = QString::number(*r.Qty, 'g', 15);
        w.AddRow({r.Fund, r.Class, r.Code, qty});
    }
    source.SetData(w.Finish());
}

void BuildByFundAndClass(TDBTreeNode* root, TKwDataSet& source)
{
    QHash<QString, TjwTreeNode*> funds, classes;
    const int fund = source.FieldByName(QStringLiteral("fund")).Index();
    const int cls = source.FieldByName(QStringLiteral("class")).Index();
    const int code = source.FieldByName(QStringLiteral("code")).Index();
    for (int i = 0; i < source.RecordCount(); ++i) {
        const QString f = source.ValueAt(i, fund).toString();
        const QString c = source.ValueAt(i, cls).toString();
        TjwTreeNode*& fn = funds[f];
        if (!fn)
            fn = root->AddClassNode(nullptr, f);
        // The key holds the fund too, so one class under two funds gets two nodes. The separator
        // keeps fund AB with class C apart from fund A with class BC.
        TjwTreeNode*& cn = classes[f + QChar(1) + c];
        if (!cn)
            cn = root->AddClassNode(fn, c);
        // The row goes to the node as i + 1, while ValueAt counts from 0.
        root->AddStockNode(cn, source.ValueAt(i, code).toString(), -1, i + 1);
    }
}

void SetUpPositionTree(TjwTreeDataSet& tree, TKwDataSet& source)
{
    tree.AddField(QString::fromLatin1(TjwTreeDataSet::kTreeFieldName), kwfield::ftString, 250);
    tree.AddField(QStringLiteral("code"), kwfield::ftString, 10);
    tree.AddField(QStringLiteral("qty"), kwfield::ftFloat);
    tree.SetQueryData(&source);
    tree.SetOnGetFieldGroupType(
        [](const QString& name, TColFieldGroupType& t) { t = name == QLatin1String("qty") ? gtSum : gtCommon; });
    tree.SetBeginBuildTree([&source](TDBTreeNode* root) { BuildByFundAndClass(root, source); });
}

}  // namespace testing_support
