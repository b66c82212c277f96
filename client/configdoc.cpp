#include "client/configdoc.h"

#include "framework/data/common/gbktext.h"
#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

bool TConfigNode::HasAttribute(const QString& name) const
{
    for (const auto& a : Attributes)
        if (a.first == name)
            return true;
    return false;
}

QString TConfigNode::Attribute(const QString& name, const QString& def) const
{
    for (const auto& a : Attributes)
        if (a.first == name)
            return a.second;
    return def;
}

void TConfigNode::SetAttribute(const QString& name, const QString& value)
{
    for (auto& a : Attributes)
        if (a.first == name) {
            a.second = value;
            return;
        }
    Attributes.append({name, value});
}

TConfigNode* TConfigNode::Child(const QString& name) const
{
    for (const auto& c : Children)
        if (c->Name == name)
            return c.get();
    return nullptr;
}

TConfigNode* TConfigNode::AddChild(const QString& name)
{
    Children.push_back(std::make_unique<TConfigNode>(name));
    return Children.back().get();
}

TConfigNode* TConfigNode::FindOrAddChild(const QString& name)
{
    if (TConfigNode* c = Child(name))
        return c;
    return AddChild(name);
}

void TConfigNode::RemoveChild(const TConfigNode* child)
{
    for (auto it = Children.begin(); it != Children.end(); ++it)
        if (it->get() == child) {
            Children.erase(it);
            return;
        }
}

TConfigDocument::TConfigDocument()
{
    Clear();
}

void TConfigDocument::Clear(const QString& rootName)
{
    root_ = std::make_unique<TConfigNode>(rootName);
}

bool TConfigDocument::Load(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return false;
    if (!f.open(QIODevice::ReadOnly))
        throw KwError(QStringLiteral("无法打开文件") + path + QStringLiteral(": ") + f.errorString());
    LoadText(DecodeConfigText(f.readAll()));
    return true;
}

void TConfigDocument::LoadText(const QString& text)
{
    QXmlStreamReader in(text);
    std::unique_ptr<TConfigNode> root;
    std::vector<TConfigNode*> stack;
    while (!in.atEnd()) {
        in.readNext();
        if (in.isStartElement()) {
            if (stack.size() >= TConfigDocument::kMaxDepth) {
                // Deeper than any file of ours: refused before the tree or its write-back grows.
                in.raiseError(QStringLiteral("元素嵌套超过%1层").arg(TConfigDocument::kMaxDepth));
                break;
            }
            TConfigNode* node;
            if (stack.empty()) {
                if (root)
                    break;
                root = std::make_unique<TConfigNode>(in.name().toString());
                node = root.get();
            } else {
                node = stack.back()->AddChild(in.name().toString());
            }
            for (const QXmlStreamAttribute& a : in.attributes())
                node->Attributes.append({a.qualifiedName().toString(), a.value().toString()});
            stack.push_back(node);
        } else if (in.isEndElement()) {
            stack.pop_back();
        } else if (in.isCharacters() && !in.isWhitespace() && !stack.empty()) {
            stack.back()->Text += in.text();
        }
    }
    if (in.hasError() || !root)
        throw KwError(QStringLiteral("XML文件格式错误: ") +
                      (in.hasError() ? in.errorString() + QStringLiteral(" (行%1)").arg(in.lineNumber())
                                     : QStringLiteral("没有根元素")));
    root_ = std::move(root);
}

namespace {

void WriteNode(QXmlStreamWriter& out, const TConfigNode& n)
{
    out.writeStartElement(n.Name);
    for (const auto& a : n.Attributes)
        out.writeAttribute(a.first, a.second);
    if (!n.Text.isEmpty())
        out.writeCharacters(n.Text);
    for (const auto& c : n.Children)
        WriteNode(out, *c);
    out.writeEndElement();
}

}  // namespace

QString TConfigDocument::ToText() const
{
    QString text;
    QXmlStreamWriter out(&text);
    out.setAutoFormatting(true);
    out.writeStartDocument(QStringLiteral("1.0"));
    WriteNode(out, *root_);
    out.writeEndDocument();
    return text;
}

void TConfigDocument::Save(const QString& path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(ToText().toUtf8()) < 0 || !f.commit())
        throw KwError(QStringLiteral("无法保存文件") + path + QStringLiteral(": ") + f.errorString());
}
