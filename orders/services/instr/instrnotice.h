#pragma once
// Telling the next actors of an issued instruction: its approvers while it waits for approval,
// else the trader it goes to, else (parameter 70014) the dispensers who hand it out. Each gets
// one push "1019" under the filter of its operator number.

#include "framework/data/middleware/layouts/pushinterface.h"

#include <QString>
#include <QStringList>

namespace orders {

// The body of an instruction notice.
using pushes::TOperatorInsMsgDATA;

// The last push's result; -1 when notices are off (70011) or nobody is to be told (operator
// "0" and empty numbers are never recipients). Query failures raise.
int SendInstructionNotice(int InstructionNo, const QString& Key);

// After a modify (70011 on): "1019" to the trader of the latest version that has one; -1
// when notices are off or no version names a trader.
int SendModifiedInstructionNotice(int InstructionNo);

// Values holds the column's text of every row, in row order; true when there is at least one.
bool QueryColumnValues(const QString& Sql, const QString& Column, QStringList& Values);

}  // namespace orders
