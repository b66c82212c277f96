#pragma once
// The futures-spot templates of "config/spreadingtrade/combiinfo.ini" that the template
// manager writes: one section per template, "name-number-operator", with its "combiinfo" and
// one stock line per other key.

#include "orders/services/entrust/uentrustpublic.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace orders {

// The file under the program folder.
QString SpreadTemplateFile();

// The templates of one operator in the order of the file; other operators' sections and
// sections whose name has no number are passed over.
std::vector<FQCombiInfo> ReadSpreadTemplates(const QString& Path, const QString& OperatorNo);

// The picker's items: number "|" name, by number ascending.
QStringList SpreadTemplateItems(const std::vector<FQCombiInfo>& Templates);

// Until the template manager comes, the demo's file (two templates of lina) is written when
// there is none.
void InstallDemoSpreadTemplates();

}  // namespace orders
