/*
 * Walks an XML tree with FindOrAddChildNode and reads attributes with GetNodeAttribute, once where
 * the path exists and once where it has to be created. It also pins what both do with a null
 * element, since callers chain them without checking each step.
 */
#include "framework/data/common/xmlnode.h"

#include <QDomDocument>

#include <gtest/gtest.h>

namespace {

TEST(XmlNode, WalksAPathAddingMissingElementsInMemory)
{
    QDomDocument doc;
    // An ASSERT, because without a parsed document the steps below would only see null elements.
    ASSERT_TRUE(doc.setContent(QStringLiteral("<cfg><connection><tuxedo update=\"srv2\"/></connection></cfg>")));
    const QDomElement tuxedo = FindOrAddChildNode(FindOrAddChildNode(doc.documentElement(), QStringLiteral("connection")),
                                                  QStringLiteral("tuxedo"));
    EXPECT_EQ(GetNodeAttribute(tuxedo, QStringLiteral("update"), QString()).toString(), QStringLiteral("srv2"));
    EXPECT_EQ(GetNodeAttribute(tuxedo, QStringLiteral("other"), QStringLiteral("dflt")).toString(), QStringLiteral("dflt"));

    QDomDocument bare;
    ASSERT_TRUE(bare.setContent(QStringLiteral("<cfg/>")));
    const QDomElement added = FindOrAddChildNode(FindOrAddChildNode(bare.documentElement(), QStringLiteral("connection")),
                                                 QStringLiteral("tuxedo"));
    EXPECT_FALSE(added.isNull());
    EXPECT_EQ(added.tagName(), QStringLiteral("tuxedo"));
    EXPECT_TRUE(GetNodeAttribute(added, QStringLiteral("update"), QString()).toString().isEmpty());
    // Asking again finds the element added before instead of adding a second one.
    FindOrAddChildNode(bare.documentElement(), QStringLiteral("connection"));
    // elementsByTagName counts matches at any depth, so 1 rules out a duplicate anywhere in the
    // tree.
    EXPECT_EQ(bare.documentElement().elementsByTagName(QStringLiteral("connection")).size(), 1);

    EXPECT_TRUE(FindOrAddChildNode(QDomElement(), QStringLiteral("x")).isNull());
    // The default comes back as the variant it was, a number here, not as text.
    EXPECT_EQ(GetNodeAttribute(QDomElement(), QStringLiteral("x"), 7).toInt(), 7);
}

}  // namespace
