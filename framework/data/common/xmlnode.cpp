/*
 * Steps to a child element, creating it if needed, and reads attributes with a fallback.
 */
#include "framework/data/common/xmlnode.h"

#include <QDomDocument>

QDomElement FindOrAddChildNode(QDomElement Parent, const QString& Name)
{
    if (Parent.isNull())
        return {};
    QDomElement child = Parent.firstChildElement(Name);
    if (child.isNull()) {
        child = Parent.ownerDocument().createElement(Name);
        // Parent is a copied handle to a shared node, so the caller's document changes too.
        Parent.appendChild(child);
    }
    return child;
}

QVariant GetNodeAttribute(const QDomElement& Node, const QString& Name, const QVariant& Default)
{
    if (Node.isNull() || !Node.hasAttribute(Name))
        return Default;
    return Node.attribute(Name);
}
