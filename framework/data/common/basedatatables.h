#pragma once
// What the maintenance windows and the back office's table writer both know of a base-data
// table: its review switch (a system parameter), the menu and rights that guard it, and
// its status column with the dictionary of that column's captions.

#include <QString>

struct TBaseDataTable {
    int ReviewParameter = -1;  // -1: the table has no review switch
    QString MenuNo;            // empty: no rights menu
    QString MaintainRight;
    QString CheckRight;
    QString StatusField = QStringLiteral("C_STATUS");
    int StatusDictionary = 10034;
};

// By the table name as written (review switch and status column compare it exactly); the
// rights come by the upper-cased name.
TBaseDataTable BaseDataTableInfo(const QString& Table);
// Whether the table is one of the base-data tables above (any case).
bool IsBaseDataTable(const QString& Table);
// TFUNDINFO, TASSET, TCOMPANYINFO, TACCOUNTGROUP, TOPERATOR, TLOANBORROWERINFO (upper-cased).
bool IsBaseDataStatusTable(const QString& Table);
