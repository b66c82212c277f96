/*
 * Looks up the fixed facts of base-data tables in one constant list, kRows. BaseDataTableInfo
 * copies a matching row into a TBaseDataTable, whose own defaults stand where no row matches;
 * IsBaseDataTable scans the same list for the name alone. IsBaseDataStatusTable keeps a short list
 * of its own, so a table added to one list does not enter the other.
 */
#include "framework/data/common/basedatatables.h"

namespace {

struct Row {
    const char* table;
    // -1 means no review switch. TBaseDataTable starts with the same value, so this number alone
    // does not tell such a row from an unknown table.
    int review;
    const char* menu;
    const char* maintain;
    const char* check;
    const char* status;
    int dictionary;
};

// Names stand in upper case and once each: lookups upper-case the asked name but not the row's,
// and a second row of one name would overwrite the first one's answer.
const Row kRows[] = {
    {"TSTOCKINFO", 30119, "", "", "", "C_STATUS", 10034},
    {"TFEE", 30107, "7010", "1", "2", "C_STATUS", 10034},
    {"TBONDPROPERTY", 30116, "", "", "", "C_STATUS", 10034},
    {"TCONVERTSET", 30102, "", "", "", "C_STATUS", 10034},
    {"TCURRENCYINFO", 30120, "", "", "", "C_STATUS", 10034},
    {"TFUNDINFO", 30111, "7000", "1", "2", "C_FUND_STATUS", 40002},
    {"TINTERESTRATE", 30108, "", "", "", "C_STATUS", 10034},
    {"TMARKETINFO", 30104, "", "", "", "C_STATUS", 10034},
    {"TSTOCKMODEL", 30118, "", "", "", "C_STATUS", 10034},
    {"TSTOCKTYPE", 30117, "", "", "", "C_STATUS", 10034},
    {"TSTOCKHOLDER", 30113, "", "", "", "C_STATUS", 10034},
    {"TENTRUSTSTOCKHOLDER", 30115, "", "", "", "C_STATUS", 10034},
    {"TCOMPANYINFO", 70000, "", "", "", "C_STATUS", 10034},
    {"TOPERATOR", 70001, "8011", "1", "2", "C_OPERATOR_STATUS", 10034},
    {"TASSET", 70004, "7000", "3", "4", "C_STATUS", 10034},
    {"TACCOUNTGROUP", 70005, "7000", "5", "6", "C_STATUS", 10034},
    {"TWORKGROUP", -1, "1512", "1", "", "C_STATUS", 10034},
    {"TOPWORKGROUP", -1, "1512", "1", "", "C_STATUS", 10034},
    {"TRESEARCHREPORT", -1, "9088", "1", "", "C_STATUS", 10034},
    {"TTRADERIVAL", -1, "9030", "1", "2", "C_STATUS", 10034},
    {"TRIVALTRADER", -1, "9030", "1", "2", "C_STATUS", 10034},
    {"TTRADERIVALGROUP", -1, "9031", "1", "2", "C_STATUS", 10034},
    {"TTRADERIVALGROUPDETAIL", -1, "9031", "1", "2", "C_STATUS", 10034},
    {"TRIVALGROUPTEMPLATE", -1, "9032", "1", "2", "C_STATUS", 10034},
    {"TMONITORCONDITION", -1, "9056", "1", "", "C_STATUS", 10034},
    {"TSTRATEGYTRADEING", -1, "9056", "1", "", "C_STATUS", 10034},
    {"TLOANSUBACCOUNT", -1, "9056", "1", "", "C_STATUS", 10034},
    // The keeper of the bounds also reviews them (another keeper than the maker).
    {"TBUSINESSSPECIAL", 30121, "9090", "1", "1", "C_STATUS", 10034},
};

}  // namespace

TBaseDataTable BaseDataTableInfo(const QString& Table)
{
    TBaseDataTable out;
    const QString upper = Table.toUpper();
    for (const Row& r : kRows) {
        const QLatin1String name(r.table);
        if (upper == name) {
            out.MenuNo = QString::fromLatin1(r.menu);
            out.MaintainRight = QString::fromLatin1(r.maintain);
            out.CheckRight = QString::fromLatin1(r.check);
        }
        // Compared as written, unlike the rights above: "tfee" gets menu 7010 with rights 1 and 2
        // but keeps review parameter -1, while "TFEE" also gets 30107.
        if (Table == name) {
            out.ReviewParameter = r.review;
            out.StatusField = QString::fromLatin1(r.status);
            out.StatusDictionary = r.dictionary;
        }
    }
    return out;
}

bool IsBaseDataTable(const QString& Table)
{
    const QString upper = Table.toUpper();
    for (const Row& r : kRows)
        if (upper == QLatin1String(r.table))
            return true;
    return false;
}

bool IsBaseDataStatusTable(const QString& Table)
{
    const QString upper = Table.toUpper();
    // TLOANBORROWERINFO has no row in kRows, so IsBaseDataTable answers false for it and this
    // function true.
    for (const char* t : {"TFUNDINFO", "TASSET", "TCOMPANYINFO", "TACCOUNTGROUP", "TOPERATOR", "TLOANBORROWERINFO"})
        if (upper == QLatin1String(t))
            return true;
    return false;
}
