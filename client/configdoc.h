#pragma once
// The shell's XML configuration files as a small element tree: elements with attributes in
// their order, text and child elements. Read as UTF-8 (GBK when not valid UTF-8), written as
// UTF-8 with an indented layout, so a hand-edited file stays readable.

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class TConfigNode {
public:
    explicit TConfigNode(QString name) : Name(std::move(name)) { }

    QString Name;
    QString Text;
    QList<QPair<QString, QString>> Attributes;
    std::vector<std::unique_ptr<TConfigNode>> Children;

    bool HasAttribute(const QString& name) const;
    QString Attribute(const QString& name, const QString& def = QString()) const;
    void SetAttribute(const QString& name, const QString& value);
    // The first child element of that name, or nothing.
    TConfigNode* Child(const QString& name) const;
    TConfigNode* AddChild(const QString& name);
    // The child of that name, added when missing.
    TConfigNode* FindOrAddChild(const QString& name);
    void ClearChildren() { Children.clear(); }
    void RemoveChild(const TConfigNode* child);
};

class TConfigDocument {
public:
    // The deepest the shell's files go is Config/history/userid/user.
    static constexpr size_t kMaxDepth = 4;

    TConfigDocument();
    // A document whose root is Config (version 1.0), as the shell creates one.
    void Clear(const QString& rootName = QStringLiteral("Config"));
    // Raises KwError with the parser's message when the file is no XML; false when missing.
    bool Load(const QString& path);
    void LoadText(const QString& text);
    // Creates the folder when needed; raises KwError when the file cannot be written.
    void Save(const QString& path) const;
    QString ToText() const;
    TConfigNode& Root() { return *root_; }
    const TConfigNode& Root() const { return *root_; }

private:
    std::unique_ptr<TConfigNode> root_;
};
