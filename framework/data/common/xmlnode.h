#pragma once
// Reading settings out of the XML configuration files: a missing element is added in memory
// only, so a caller walks a path without checking every step.

#include <QDomElement>
#include <QString>
#include <QVariant>

// The first child element of Parent named Name; appended (in memory) when there is none.
// A null Parent gives a null element.
QDomElement FindOrAddChildNode(QDomElement Parent, const QString& Name);
// The attribute's text, or Default when the node is null or has no such attribute.
QVariant GetNodeAttribute(const QDomElement& Node, const QString& Name, const QVariant& Default);
