#pragma once
// What the dimension windows share: the write block they run, the class number and its key,
// the flag texts, and the login's company and operator as the statements take them.

#include <QString>
#include <QStringList>
#include <QWidget>

class TKWQuery;

namespace risk {

// A tree of dimension nodes has at most four levels (0 to 3).
inline constexpr int kDimTreeDepth = 4;

// " begin <statements> commit; exception when others then rollback; raise; end; "
QString DimWriteBlock(const QStringList& Statements);
// Runs the block; raises KwError with the back office's text.
void RunDimWriteBlock(const QString& Block);

// "1" is "是", anything else "否".
QString DimFlagText(const QString& Flag);
// The class key: the last four digits of the class number.
QString DimClassKey(const QString& ClassNumber);
// The number of the company's next class: the company number followed by the largest key + 1
// in four digits ("0001" for the first). False when the keys are used up or the number would
// no longer fit (ten digits or more).
bool NextDimClassNumber(const QString& CompanyNo, qint64 LargestNumber, QString& Number);

// The login's company and operator numbers as plain digits.
QString DimCompanyNo();
QString DimOperatorNo();

// A synchronous query dataset of a window, by name.
TKWQuery* NewDimQuery(QObject* Owner, const char* Name);
// A captioned control (button, check box) of a window, by name.
template <class W>
W* NewDimControl(QWidget* Parent, const char* Name, const QString& Text)
{
    auto* w = new W(Text, Parent);
    w->setObjectName(QString::fromLatin1(Name));
    return w;
}

}  // namespace risk
