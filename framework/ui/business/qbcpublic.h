#pragma once
// Pieces the business pickers share: the key filter every picker publishes as
// CustomValue, the separated-list helpers, the pickers' own PNG pictures and a focus
// helper.

#include <QChar>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringView>

class QWidget;

// Keys a picker admits: Include empty admits every key, Exclude empty drops none. Plain
// stored texts; form files keep the two.
class TCustomValue : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Include READ Include WRITE SetInclude)
    Q_PROPERTY(QString Exclude READ Exclude WRITE SetExclude)

public:
    using QObject::QObject;

    QString Include() const { return include_; }
    void SetInclude(const QString& value) { include_ = value; }
    QString Exclude() const { return exclude_; }
    void SetExclude(const QString& value) { exclude_ = value; }

private:
    QString include_;
    QString exclude_;
};

// Part n (from 0) of Text split at Separator; empty when n < 0 or there are fewer parts.
QString GetSeparatedField(QStringView Text, int n, QChar Separator);
// Whole elements only and case-sensitive: 1 is not in "11,12". An empty list gives Default.
bool IsInList(const QString& Key, const QString& List, bool Default, QChar Separator);
// The picture ":/png/<Name>.png" of the pickers' resources; raises KwError naming it.
void LoadPngResource(QPixmap& Picture, const QString& Name);
// Focuses Control when it can take the focus; never raises.
void SafeFocus(QWidget* Control);
